#pragma once
// What the user reads of an error that escaped an event handler: a database error's own message
// (composed for the user already, naming the box of its field); any other error, whose text is
// the C++ library's or the system's (often English, "vector::_M_range_check ..."), is told by a
// Portuguese sentence with that text on its "Detalhe:" line, for the support.
#include <QString>
#include <exception>

namespace plexon::ui {

// The message an error escaping a handler is shown with.
QString handlerErrorText(const std::exception& error);
// The message of an error that is not even an exception of the standard library.
QString unknownHandlerErrorText();

// Shows the error in the error box (a database error about a field's value names the field's box
// and puts the focus there afterwards).
void showHandlerError(const std::exception& error);

}  // namespace plexon::ui

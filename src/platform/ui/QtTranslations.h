#pragma once
// Qt's own texts (the buttons of message boxes, the print and file dialogs, the context menu
// of an edit) in the user's language instead of English.
#include <QLocale>

class QTranslator;

namespace plexon::ui {

// Loads Qt's translations for `locale` from Qt's translations folder and installs them on the
// application. Returns the installed translator (owned by the application), or nullptr when
// the folder has no translation for the locale; the texts then stay in English.
QTranslator* installQtTranslations(const QLocale& locale);

}  // namespace plexon::ui

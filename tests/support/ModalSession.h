#pragma once
// A session as the program runs one once a branch is chosen: everything the user does happens
// inside a modal window (the branch form) that stays open all along, each click an action of its
// own. Runs `body` there; messages and the modal windows opened inside it go to the dialog
// handler in place.
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <functional>

namespace plexon::test {

inline void inModalSession(const std::function<void()>& body)
{
    QDialog session;
    const ui::DialogHandler previous = ui::setDialogHandler({});
    ui::DialogHandler inSession = previous;
    inSession.modal = [&](QDialog& d) {
        if (&d != &session) return previous.modal ? previous.modal(d) : int(QDialog::Rejected);
        body();
        return int(QDialog::Accepted);
    };
    ui::setDialogHandler(inSession);
    ui::execModal(session);
    ui::setDialogHandler(previous);
}

}  // namespace plexon::test

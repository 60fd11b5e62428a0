#pragma once
// Handlers of the user entering and leaving a box.
// A check that runs when the user leaves a box: Tab, Shift+Tab, Enter (which moves as Tab
// does), a click on another control, or the form moving the focus. The window giving the
// focus to a message box, a pop-up list or the menu bar is no leaving: the box is not checked
// then. A check that refuses (returns false) has said why; the focus goes back into its box.
// While one check runs, no other box is checked, so one fault gives one message.
#include <functional>

class QWidget;

namespace plexon::ui {

void checkOnLeave(QWidget* box, std::function<bool()> check);

// A handler that runs as the user enters the box (Tab, Enter, a click, the form moving the
// focus). The window getting the focus back from a message box, a pop-up list or the menu bar
// is no entering, nor is the focus going back into a box whose leave check refused it: a handler
// whose message takes the focus away does not run again when it comes back.
void onEnter(QWidget* box, std::function<void()> handler);

// True while a leave check runs (its message may be on screen).
bool leaveCheckRunning();

}  // namespace plexon::ui

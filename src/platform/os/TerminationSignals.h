#pragma once
// The signals by which the system asks the program to end: SIGTERM (a shutdown, a kill), SIGHUP
// (the session or terminal that started it went away) and SIGINT (Ctrl+C in that terminal).
// Each becomes an event of the program's loop: `beforeEnd` runs there, between two events, never
// in the middle of a handler's work, and then the signal ends the process as it would have
// without it, so that whoever sent it sees it so. A second signal ends the process at once; a
// signal ignored by whoever started the program (nohup) stays ignored.
#include <functional>

namespace plexon::os {

// Once per process, after the application object is made.
void endOnTerminationSignals(std::function<void()> beforeEnd);

}  // namespace plexon::os

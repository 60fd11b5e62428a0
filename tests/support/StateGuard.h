#pragma once
// Resets the process-wide state of the libraries up to foundation when a test ends (and when
// it starts, against a test that left something behind): the working context and command
// line, the document names, the parameter and permission caches, the clock, the form instances
// made at start-up, and the database connections.
namespace plexon::test {

class StateGuard {
public:
    StateGuard() { reset(); }
    ~StateGuard() { reset(); }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

    static void reset();
};

}  // namespace plexon::test

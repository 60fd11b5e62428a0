#pragma once
// Makes the permissions of files and folders count for a test as they do for a user who is not
// the superuser: the tests run as root in CI, and root writes wherever it likes. As root, the
// folder `tree` and all in it are given to an unprivileged user (the system's "nobody"), and the
// file system identity of the calling thread becomes that user's until the guard goes (the
// thread's connections already open go on as they are); as any other user, who owns the test's
// folders already, nothing changes. A test then takes away write permission with a chmod.
#include <QString>

namespace plexon::test {

class OrdinaryUser {
public:
    explicit OrdinaryUser(const QString& tree);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool switched_ = false;
};

}  // namespace plexon::test

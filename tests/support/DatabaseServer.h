#pragma once
// Whether this run of the suite keeps its data on the suite's database server (the second pass
// of the tests that store data) instead of in files.
#include <QtGlobal>

namespace plexon::test {

inline bool onDatabaseServer()
{
    return qEnvironmentVariableIsSet("PLEXON_SERVER_SETTINGS");
}

}  // namespace plexon::test

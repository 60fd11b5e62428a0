#pragma once
// Whether this run of the suite keeps its data on the suite's database server (the second pass
// of the tests that store data) instead of in files, and the databases a test process makes
// there of its own.
#include "platform/db/PgRecordLocks.h"
#include "platform/db/ServerSettings.h"

#include <QtGlobal>

namespace plexon::test {

inline bool onDatabaseServer()
{
    return qEnvironmentVariableIsSet("PLEXON_SERVER_SETTINGS");
}

// Whether this run keeps each folder in a database of its own on the server. That changes where
// the tables lie, not what a window writes: the long sweeps over the menu's forms run on files
// and on the server's schemas only.
inline bool onDatabasePerFolder()
{
    return onDatabaseServer() && db::ServerSettings::read(qEnvironmentVariable("PLEXON_SERVER_SETTINGS")).layout ==
                                     db::ServerSettings::Layout::Databases;
}

// The lease of the record locks of a test's workstations: a killed one's records come free within
// a test's wait.
inline constexpr db::LeaseTimes kTestLease{500, 1500};

// The lease times of the program itself (or others) for as long as it lives, then the tests' own.
class ScopedLeaseTimes {
public:
    explicit ScopedLeaseTimes(const db::LeaseTimes& times = {}) { db::setLeaseTimesForTests(times); }
    ~ScopedLeaseTimes() { db::setLeaseTimesForTests(onDatabaseServer() ? kTestLease : db::LeaseTimes{}); }
    ScopedLeaseTimes(const ScopedLeaseTimes&) = delete;
    ScopedLeaseTimes& operator=(const ScopedLeaseTimes&) = delete;
};

// Makes every lease of record locks in the database of a data folder run out, as if the time of a
// lease had passed on the server since its last renewal: the records of a workstation cut off from
// the server are free to take over then, those of a connected one stay held by its locks. Run by
// another workstation than the one cut off (whose next action takes its locks again first).
void runOutLeases(const QString& aliasOrFolder);

// Settings of a database of its own on the server of `base`, named after base's database and
// `suffix`, made now, with `suffix` added to the prefix as well: the server records the prefix
// of each database's workstations, and the folders' own databases (Layout=Databases) are named
// after it. dropDatabasesOf drops it with the folders' databases.
db::ServerSettings withOwnDatabase(const db::ServerSettings& base, const QString& suffix);
// Drops, on the server of `base` (connected to its database), every database whose name starts
// with one of `names` followed by '_', and those named so.
void dropDatabasesOf(const db::ServerSettings& base, const QStringList& names);
// Drops what the folders of a process with the database `own` (from withOwnDatabase) left on the
// server: the schemas in that database and the folders' own databases. The next test case of
// the process then starts on an empty server, as the first one did.
void dropFoldersOf(const db::ServerSettings& own);
// The harness's own statements on the suite's server (`suite`: its host, port and user) go
// through one connection per database, kept for the whole process (to the suite's database,
// where the process's own is made and dropped, and to the process's own), instead of one per
// call; closeKeptConnections closes them. On another server (a test's own) each call has its own.
void keepConnectionsOn(const db::ServerSettings& suite);
void closeKeptConnections();

// The process's own database is lent to the first install of each test case (the main offers it
// as a case starts and takes it back as it ends): making and setting up a database of its own
// costs an install more than most cases do. An install made while another is alive, or after it
// in the same case, names the same folders, and gets a database of its own; so does one on
// another server (a test's own) than `current`'s.
void offerProcessDatabase(const db::ServerSettings& own);
void withdrawProcessDatabase();
// Whether an install may keep its folders in the database `current` names (the process's own,
// not yet lent in this case).
bool takeProcessDatabase(const db::ServerSettings& current);

}  // namespace plexon::test

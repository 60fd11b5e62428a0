#pragma once
// The tables and queries open on an alias. When the alias is re-pointed (another company
// chosen), each of them in the calling thread is closed and opened again, so that it reads
// the new folder; its index, range and filter stay as they were.
#include <QString>

namespace plexon::db {

class Dataset;

namespace openDatasets {
void opened(Dataset* dataset, const QString& aliasOrFolder);
void closed(Dataset* dataset);
// Reopens the datasets open on `alias`. One that cannot be reopened stays closed; the first
// such error is thrown once all have been tried.
void reopenOn(const QString& alias);
// Closes every dataset open in the calling thread (an edit left open is given up, as its cancel
// gives it up), also those that the closing of another opens: before the thread's connections
// close, so that none of them keeps a connection that is gone. A failure is logged.
void closeAllOfThisThread();
}  // namespace openDatasets

}  // namespace plexon::db

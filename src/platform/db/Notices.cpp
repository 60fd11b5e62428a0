/*
 * Each thread appends to its own list, and takeNotices hands that list over and empties it.
 */
#include "platform/db/Notices.h"

#include <utility>

namespace plexon::db {

namespace {
thread_local QStringList notices;
}

void addNotice(const QString& text)
{
    notices << text;
}

QStringList takeNotices()
{
    return std::exchange(notices, {});
}

}  // namespace plexon::db

#pragma once
// What the engine has to tell the user although the action went through (a save whose answer was
// lost with the connection, and which the server, asked again, confirmed as committed). Kept per
// thread until the form that ran the action shows them.
#include <QStringList>

namespace plexon::db {

void addNotice(const QString& text);
// The notices since the last call, oldest first.
QStringList takeNotices();

}  // namespace plexon::db

/*
 * Opens a libpq connection from the installation's server settings and points its search_path at
 * the schema that those settings give for a data folder's canonical path, with public after it.
 * exec runs statements that take no parameters. prepare turns a "?" statement into a named server
 * statement, and run executes it with text values. serverText and serverValues turn a PlainRow
 * into the text and pointer arrays that libpq takes, so the text vector must stay alive while the
 * pointers are used. fillCustomersOnServer has the engine create the customer table, loads
 * generated rows through one prepared insert in a single transaction, then gathers the table's
 * statistics.
 */
#include "ServerPlain.h"

#include "CustomerFixture.h"

#include "platform/db/Database.h"
#include "platform/db/PgStatement.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerSettings.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QFileInfo>
#include <stdexcept>

namespace plexon::bench {

ServerPlain::ServerPlain(const QString& folder)
{
    const auto s = db::ServerSettings::ofInstallation();
    if (!s) throw std::runtime_error("no server settings");
    // These byte arrays must live until PQconnectdbParams returns, because `values` points into
    // them.
    const QByteArray host = s->host.toUtf8(), port = QByteArray::number(s->port), name = s->database.toUtf8(),
                     user = s->user.toUtf8(), password = s->password.toUtf8();
    // Both arrays end in nullptr, which marks their end for libpq. A null password value is not
    // sent as a parameter, so an empty password is left out.
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {host.constData(),
                            port.constData(),
                            name.constData(),
                            user.constData(),
                            password.isEmpty() ? nullptr : password.constData(),
                            nullptr};
    // The last argument 0 keeps dbname from being read as a connection string.
    conn_ = PQconnectdbParams(keys, values, 0);
    // libpq returns a connection object even when connecting fails, so success is judged by its
    // status.
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
    const QString schema = s->schemaOf(QFileInfo(folder).canonicalFilePath());
    // The schema name is quoted, so a folder's schema with odd characters still works as one
    // identifier.
    exec(("SET search_path TO " + db::quoteName(schema).toStdString() + ", public").c_str());
}

ServerPlain::~ServerPlain()
{
    PQfinish(conn_);
}

void ServerPlain::exec(const char* sql)
{
    PGresult* r = PQexec(conn_, sql);
    // Both command and row results count as success, so a SELECT passed here does not throw. The
    // message is copied before PQclear frees the result.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string error = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error(error);
}

std::string ServerPlain::prepare(const std::string& sql)
{
    QStringList names;
    // serverSql rewrites the "?" marks into the server's placeholders. The names it fills are not
    // used here.
    const QByteArray text = db::PgStatement::serverSql(QString::fromStdString(sql), names);
    // The counter gives each prepared statement a new name (plain_1, plain_2, ...), so names never
    // clash on this connection.
    const std::string name = "plain_" + std::to_string(++statements_);
    PGresult* r = PQprepare(conn_, name.c_str(), text.constData(), 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string error = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error(error);
    return name;
}

pg_result* ServerPlain::run(const std::string& name, const std::vector<const char*>& values)
{
    // No formats are given, so values go as text and the result comes back as text.
    return PQexecPrepared(conn_, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
}

std::vector<std::string> serverText(const PlainRow& row)
{
    std::vector<std::string> text;
    // A double is printed with 17 significant digits, which keeps its value through text. Any
    // other type, NULL included, takes s, and serverValues replaces NULL with nullptr.
    for (const PlainValue& v : row)
        text.push_back(v.type == SQLITE_INTEGER ? std::to_string(v.i)
                       : v.type == SQLITE_FLOAT ? QByteArray::number(v.d, 'g', 17).toStdString()
                                                : v.s);
    return text;
}

std::vector<const char*> serverValues(const PlainRow& row, const std::vector<std::string>& text)
{
    std::vector<const char*> values;
    // libpq sends a nullptr value as SQL NULL. Every other pointer points into `text`.
    for (size_t i = 0; i < row.size(); ++i) values.push_back(row[i].type == SQLITE_NULL ? nullptr : text[i].c_str());
    return values;
}

void fillCustomersOnServer(const QString& folder, int rows)
{
    const db::TableDef def = customerDef();
    db::registerTable(def);
    db::Database::at(folder).table(kCustomerTable);  // the engine creates table and indexes
    ServerPlain plain(folder);
    const std::string insert = plain.prepare(insertSql(def));
    // A fixed seed, so every fill generates the same customers.
    CustomerGenerator gen(20261214);
    // All inserts share one transaction, and COMMIT follows the last one.
    plain.exec("BEGIN");
    for (int i = 0; i < rows; ++i) {
        // The two arguments are 1 + i % 4 and 1 + i / 4. For example, i = 5 gives (2, 2), so the
        // second value grows by one every four rows.
        const PlainRow row = toPlain(def, gen.row(1 + i % 4, 1 + i / 4));
        const std::vector<std::string> text = serverText(row);
        PGresult* r = plain.run(insert, serverValues(row, text));
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok) throw std::runtime_error(error);
    }
    plain.exec("COMMIT");
    // The statistics a working server keeps (its autovacuum gathers them soon after a load): both
    // sides are planned on the same figures, not on guesses that depend on the moment they run.
    plain.exec((std::string("ANALYZE ") + kCustomerTable).c_str());
}

}  // namespace plexon::bench

#pragma once
// The plain side of the engine benchmark on a database server: a libpq connection of its own on
// the schema of a data folder, running the statements the engine's would, with values as text.
#include "CustomerFixture.h"

#include <QString>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace plexon::bench {

class ServerPlain {
public:
    // Connects with the installation's server settings to the schema of `folder`.
    explicit ServerPlain(const QString& folder);
    ~ServerPlain();
    ServerPlain(const ServerPlain&) = delete;
    ServerPlain& operator=(const ServerPlain&) = delete;

    void exec(const char* sql);
    // Prepares a statement written with "?" marks under a name; returns the name.
    std::string prepare(const std::string& sql);
    // Runs a prepared statement (values as text, nullptr for NULL); returns its result, cleared
    // by the caller (PQclear).
    pg_result* run(const std::string& name, const std::vector<const char*>& values);

private:
    pg_conn* conn_ = nullptr;
    int statements_ = 0;
};

// A row's values as the server takes them: texts, and nullptr for NULL (pointing into `text`).
std::vector<std::string> serverText(const PlainRow& row);
std::vector<const char*> serverValues(const PlainRow& row, const std::vector<std::string>& text);

// Fills the customer table of a data folder on the server with `rows` generated customers.
void fillCustomersOnServer(const QString& folder, int rows);

}  // namespace plexon::bench

#pragma once
// Where an installation keeps its company data: in a file per data folder (the default), or on
// a database server named by the settings file "plexon-server.ini" in the install folder:
//
//   [Server]
//   Host=db.office.lan        (a host name, or the folder of the server's local socket)
//   Port=5432
//   Database=plexon
//   User=plexon
//   Password=...              (may be left out: the client library's password file is used)
//   Prefix=plexon             (start of the schema names; one schema per data folder)
//   StatementTimeout=60       (seconds a statement may take; a server that does not answer
//                              within it, plus a margin, counts as gone)
//   Layout=Schemas            (Schemas: the folders' schemas all in the database above;
//                              Databases: each folder's schema in a database of its own, named
//                              as the schema and made on first use, so each company is one
//                              database; the database above then only serves to make them)
//
// The first program to use a server records the layout and prefix of its file there; a
// workstation whose file names others is refused (it would work on copies of its own).
//
// Host and Database must be given; a number that does not read whole is refused, naming its key,
// and so is a prefix that the server does not take for a schema name ("pg_...").
// The file holds a password, so it must be readable by its owner only. The variable
// PLEXON_SERVER_SETTINGS may name another settings file, used when the install folder has none.
#include <QString>
#include <optional>

namespace plexon::db {

struct ServerSettings {
    static constexpr const char* kFileName = "plexon-server.ini";

    enum class Layout { Schemas, Databases };

    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;  // never shown or logged
    QString prefix = QStringLiteral("plexon");  // as schema names use it: folded to ASCII
    QString prefixAsWritten;                       // as the file writes it, for messages
    Layout layout = Layout::Schemas;
    int statementTimeout = 60;  // seconds
    QString file;               // the file they were read from

    // The settings of the installation now configured (Paths), or nothing for the embedded
    // engine. Throws DbError when the file is readable by others or names no database.
    static std::optional<ServerSettings> ofInstallation();
    // Reads a settings file (same checks).
    static ServerSettings read(const QString& path);
    // Writes a settings file readable by its owner only; false on a write error.
    bool write(const QString& path) const;

    // The schema that holds a data folder's tables: the same on every workstation whose folders
    // sit at the same place below the program's home folder.
    QString schemaOf(const QString& folder) const;
    // The database that holds a data folder's schema.
    QString databaseOf(const QString& folder) const;
    // "Schemas" or "Databases", as the file writes it.
    QString layoutName() const;
};

}  // namespace plexon::db

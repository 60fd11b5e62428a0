#pragma once
// Errors of the data engine. Their texts are what the forms show and test for:
// a duplicate key is exactly "Key violation.", a record held by another workstation
// "Record locked by another user.". Code asks an error its kind, never compares its text.
#include <QString>
#include <stdexcept>

namespace plexon::db {

inline const QString kKeyViolation = QStringLiteral("Key violation.");
inline const QString kRecordLocked = QStringLiteral("Record locked by another user.");
inline const QString kRecordDeleted = QStringLiteral("Record/Key deleted.");
inline const QString kRecordChanged =
    QStringLiteral("Couldn't perform the edit because another user changed the record.");

class DbError : public std::runtime_error {
public:
    enum class Kind {
        General,        // raised outside the engine without a kind of its own
        KeyViolation,   // a duplicate in the primary key or a unique index
        RecordLocked,   // another user (or cursor) edits the record
        RecordDeleted,  // the record is gone
        RecordChanged,  // another user changed the record while its lock was lost with a connection
        NotFound,       // table, field, index or parameter unknown
        State,          // not allowed in the dataset's state (closed, open, not editing)
        InvalidValue,   // a value or name that does not fit (bad date, empty required field)
        Busy,           // the database stayed locked by another workstation past the wait
        ReadOnly,       // the folder or database file cannot be written
        Damaged,        // the file is no database or its content is damaged
        Io,             // the operating system refused (folder, lock file, disk full)
        RolledBack,     // a unit of work whose inner part failed was rolled back, not committed
        Sql,            // the engine rejected a statement (syntax, other constraints)
        ConnectionLost, // the server went away or stopped answering; the next action connects again
    };

    DbError(const QString& message, Kind kind)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
    {
    }
    explicit DbError(const QString& message) : DbError(message, Kind::General) {}

    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    bool isKeyViolation() const { return kind_ == Kind::KeyViolation; }
    bool isRecordLocked() const { return kind_ == Kind::RecordLocked; }

    static DbError keyViolation() { return DbError(kKeyViolation, Kind::KeyViolation); }
    static DbError recordLocked() { return DbError(kRecordLocked, Kind::RecordLocked); }
    static DbError recordDeleted() { return DbError(kRecordDeleted, Kind::RecordDeleted); }
    static DbError recordChanged() { return DbError(kRecordChanged, Kind::RecordChanged); }

private:
    QString message_;
    Kind kind_;
};

}  // namespace plexon::db

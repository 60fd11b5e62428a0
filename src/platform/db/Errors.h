#pragma once
// Errors of the data engine. Their texts are what the forms show and test for:
// a duplicate key is exactly "Key violation.", a record held by another workstation
// "Record locked by another user.".
#include <QString>
#include <stdexcept>

namespace plexon::db {

inline const QString kKeyViolation = QStringLiteral("Key violation.");
inline const QString kRecordLocked = QStringLiteral("Record locked by another user.");
inline const QString kRecordDeleted = QStringLiteral("Record/Key deleted.");

class DbError : public std::runtime_error {
public:
    enum class Kind { General, KeyViolation, RecordLocked, RecordDeleted, NotFound, State };

    explicit DbError(const QString& message, Kind kind = Kind::General)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
    {
    }

    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    bool isKeyViolation() const { return kind_ == Kind::KeyViolation; }
    bool isRecordLocked() const { return kind_ == Kind::RecordLocked; }

    static DbError keyViolation() { return DbError(kKeyViolation, Kind::KeyViolation); }
    static DbError recordLocked() { return DbError(kRecordLocked, Kind::RecordLocked); }
    static DbError recordDeleted() { return DbError(kRecordDeleted, Kind::RecordDeleted); }

private:
    QString message_;
    Kind kind_;
};

}  // namespace plexon::db

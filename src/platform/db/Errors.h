#pragma once
// Errors of the data engine. Their texts are what the forms show and test for: a duplicate key
// is exactly "Key violation." (messages are built from it), the others say in Portuguese what
// happened and what to do. Code asks an error its kind, never compares its text.
#include <QString>
#include <stdexcept>
#include <utility>

namespace plexon::db {

inline const QString kKeyViolation = QStringLiteral("Key violation.");
inline const QString kRecordLocked =
    QStringLiteral("Outro usuário está alterando este registro. Espere que ele termine e tente de novo.");
inline const QString kRecordDeleted =
    QStringLiteral("Este registro foi excluído por outro usuário, e nada foi gravado nele. Atualize a lista.");
inline const QString kRecordChanged =
    QStringLiteral("Outro usuário alterou este registro enquanto você o editava, e nada foi gravado. Cancele, "
                   "confira o registro como ficou e altere de novo.");

// A write refused inside a read-only scope: a record opened in "Consultar" and the windows opened
// from it (ReadOnlyScope.h).
inline const QString kConsultRefusal =
    QStringLiteral("Em Consultar nada é gravado: para mudar este registro, saia da consulta e abra-o com \"Alterar\".");

// Said of a fault of the program itself (a field or table it names that is not there): what to do.
inline const QString kReportFault = QStringLiteral("Anote esta mensagem e avise o suporte do programa.");
// The engine's own words under the sentence that says what happened, on a line of their own:
// they help the support, the sentence tells the user.
inline QString withDetail(const QString& sentence, const QString& detail)
{
    const QString d = detail.trimmed();
    return d.isEmpty() ? sentence : sentence + QStringLiteral("\nDetalhe: ") + d;
}

// A message composed by withDetail taken apart: its sentence, and the words of its "Detalhe:" line
// (empty when it has none).
inline std::pair<QString, QString> splitDetail(const QString& message)
{
    const qsizetype at = message.indexOf(QStringLiteral("\nDetalhe: "));
    if (at < 0) return {message, {}};
    return {message.left(at), message.mid(at + 10)};
}

// A unit of work that was not committed because a part of it failed; `place` names the data as
// the user knows them (" na empresa DEMO, filial 0001 - MATRIZ"), or is empty.
inline QString rolledBackMessage(const QString& place = {})
{
    return QStringLiteral("Nada foi gravado%1: uma parte da operação falhou, e o que ela já tinha feito foi "
                          "desfeito. Repita a operação; se a falha voltar, confira os dados que ela grava.")
        .arg(place);
}

// A statement the engine refused without a kind of its own (a constraint, a trigger's refusal).
inline QString refusedMessage(const QString& engineText)
{
    return withDetail(QStringLiteral("O banco de dados recusou a operação, e nada dela foi gravado. Confira os dados "
                                     "informados e repita; se a recusa voltar, anote esta mensagem e avise o suporte "
                                     "do programa."),
                      engineText);
}

// Another workstation's write that did not end within the wait (`waited`: "30 segundos"; empty
// when the wait is the server's).
inline QString busyMessage(const QString& waited, const QString& engineText)
{
    return withDetail(QStringLiteral("Outra estação está gravando nestes dados e não terminou %1. Nada foi gravado: "
                                     "repita a operação em instantes.")
                          .arg(waited.isEmpty() ? QStringLiteral("a tempo") : QStringLiteral("em ") + waited),
                      engineText);
}

// Another workstation's write that this one could not wait for: the engine refuses at once, with
// no wait, a write asked while the same connection still reads.
inline QString busyUnwaitedMessage(const QString& engineText)
{
    return withDetail(QStringLiteral("Outra estação está gravando nestes dados, e esta operação não pôde esperar que "
                                     "ela terminasse. Nada foi gravado: repita a operação em instantes."),
                      engineText);
}

class DbError : public std::runtime_error {
public:
    enum class Kind {
        General,        // raised outside the engine without a kind of its own
        KeyViolation,   // a duplicate in the primary key or a unique index
        RecordLocked,   // another user (or cursor) edits the record
        RecordDeleted,  // the record is gone
        RecordChanged,  // another user changed the record while its lock was lost with a connection
        TakenOver,      // another workstation took the record over while this one was cut off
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
        Consulting,     // a write inside a read-only scope (a record in "Consultar"): kConsultRefusal
    };

    DbError(const QString& message, Kind kind)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
    {
    }
    explicit DbError(const QString& message) : DbError(message, Kind::General) {}

    // A value refused for one field: the message is the field's caption, a colon and the detail
    // ("Nome: deve ser preenchido."). The engine knows the field by its stored name; a form that
    // shows the field in a box names it by the box's caption (withCaption).
    static DbError fieldValue(const QString& table, const QString& field, const QString& detail)
    {
        return fieldValue(table, field, detail, field);
    }
    // The table and field of a value refused by fieldValue (empty otherwise).
    const QString& table() const { return table_; }
    const QString& field() const { return field_; }
    DbError withCaption(const QString& caption) const
    {
        if (field_.isEmpty()) return *this;
        DbError e = fieldValue(table_, field_, detail_, caption);
        e.nothingSavedSaid_ = nothingSavedSaid_;
        return e;
    }
    // Whether the message says already that nothing was saved (see saysNothingSaved).
    bool saysNothingSaved() const { return nothingSavedSaid_; }

    // A connection to the database server lost: what happened (`cause`, a sentence), then what it
    // means for the work under way (`consequence`), and the client library's own words.
    static DbError connectionLost(const QString& cause, const QString& consequence, const QString& engineText = {})
    {
        DbError e(withDetail(cause + QLatin1Char(' ') + consequence, engineText), Kind::ConnectionLost);
        e.detail_ = cause;
        e.engineText_ = engineText;
        return e;
    }
    // The same loss told with another consequence: the engine knows whether a unit of work was
    // under way, the connection does not.
    DbError withConsequence(const QString& consequence) const
    {
        return kind_ == Kind::ConnectionLost && !detail_.isEmpty() ? connectionLost(detail_, consequence, engineText_)
                                                                   : *this;
    }

    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    bool isKeyViolation() const { return kind_ == Kind::KeyViolation; }
    bool isRecordLocked() const { return kind_ == Kind::RecordLocked; }

    static DbError keyViolation() { return DbError(kKeyViolation, Kind::KeyViolation); }
    static DbError recordLocked() { return DbError(kRecordLocked, Kind::RecordLocked); }
    static DbError recordDeleted() { return DbError(kRecordDeleted, Kind::RecordDeleted); }
    static DbError recordChanged() { return DbError(kRecordChanged, Kind::RecordChanged); }
    // The record lock went with a connection lost for longer than `lostFor` ("60 segundos"), its
    // lease ran out and another workstation took the record: what was typed here is not stored.
    static DbError takenOver(const QString& lostFor)
    {
        return DbError(QStringLiteral("A conexão desta estação com o servidor de dados ficou interrompida por mais de "
                                      "%1, por isso o registro foi liberado e outra estação passou a usá-lo: nada do "
                                      "que foi digitado nele aqui foi gravado, e ele está como a outra estação o "
                                      "deixou. Cancele e confira o registro.")
                           .arg(lostFor),
                       Kind::TakenOver);
    }

    // A field the database needs a value in (a key field) left empty.
    static DbError emptyField(const QString& table, const QString& field)
    {
        return fieldValue(table, field, QStringLiteral("deve ser preenchido. Preencha-o e grave de novo."));
    }
    // A key field of an edited row changed: the record is filed under its key.
    static DbError keyChanged(const QString& table, const QString& field)
    {
        DbError e = fieldValue(table, field,
                               QStringLiteral("identifica o registro e não muda numa alteração. Nada foi gravado: "
                                              "cancele a alteração e, para outro valor, inclua um registro novo."));
        e.nothingSavedSaid_ = true;
        return e;
    }
    // A record that may move, refused because rows filed under it cannot follow: `message` says
    // which, that nothing was saved and what to do.
    static DbError moveRefused(const QString& message)
    {
        DbError e(message, Kind::InvalidValue);
        e.nothingSavedSaid_ = true;
        return e;
    }
    // A write inside a read-only scope.
    static DbError consulting() { return DbError(kConsultRefusal, Kind::Consulting); }

private:
    QString message_;
    Kind kind_;
    QString table_, field_, detail_, engineText_;
    bool nothingSavedSaid_ = false;

    static DbError fieldValue(const QString& table, const QString& field, const QString& detail,
                              const QString& caption)
    {
        DbError e(caption + QStringLiteral(": ") + detail, Kind::InvalidValue);
        e.table_ = table;
        e.field_ = field;
        e.detail_ = detail;
        return e;
    }
};

// Whether the message of an error of this kind says already that nothing was saved: the engine's
// failures of a write do, a duplicate, a held record or a refused value do not.
inline bool saysNothingSaved(DbError::Kind kind)
{
    switch (kind) {
        case DbError::Kind::Busy:
        case DbError::Kind::ReadOnly:
        case DbError::Kind::Damaged:
        case DbError::Kind::Io:
        case DbError::Kind::RolledBack:
        case DbError::Kind::Sql:
        case DbError::Kind::ConnectionLost:
        case DbError::Kind::RecordDeleted:
        case DbError::Kind::RecordChanged:
        case DbError::Kind::Consulting:
        case DbError::Kind::TakenOver:
            return true;
        default:
            return false;
    }
}

// The error of a unit of work that rolled back, told once: its message, then, unless it says so
// already, what the unit left as it was (`consequence`, "Nada foi gravado: …"), before the
// engine's "Detalhe:" line.
inline DbError withNothingSaved(const DbError& error, const QString& consequence)
{
    if (saysNothingSaved(error.kind()) || error.saysNothingSaved()) return error;
    const auto [sentence, detail] = splitDetail(error.message());
    return DbError(withDetail(sentence + QLatin1Char('\n') + consequence, detail), error.kind());
}

// Why a write failed, in a few words, for a message about a part of an action that was not done
// while the rest was saved ("… não foram corrigidos agora (outra estação está gravando nestes
// dados)"): the error's own message says that nothing was saved, which is not the whole story.
inline QString causeOf(const DbError& error)
{
    switch (error.kind()) {
        case DbError::Kind::Busy:
            return QStringLiteral("outra estação está gravando nestes dados");
        case DbError::Kind::RecordLocked:
            return QStringLiteral("outro usuário está alterando um destes registros");
        case DbError::Kind::TakenOver:
            return QStringLiteral("outra estação passou a usar um destes registros enquanto a conexão estava "
                                  "interrompida");
        case DbError::Kind::ReadOnly:
            return QStringLiteral("o arquivo de dados não pode ser gravado por este usuário");
        case DbError::Kind::Io:
            return QStringLiteral("o arquivo de dados não pôde ser gravado: veja se o disco tem espaço");
        case DbError::Kind::ConnectionLost:
            return QStringLiteral("a conexão com o servidor de dados caiu");
        case DbError::Kind::Consulting:
            return QStringLiteral("o registro está aberto em Consultar");
        default:
            return QStringLiteral("o banco de dados recusou a gravação");
    }
}

}  // namespace plexon::db

#include "platform/db/ServerCopy.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <algorithm>

namespace plexon::db {

namespace {

qint64 rowCount(Engine& engine, const QString& table)
{
    std::unique_ptr<Statement> st = engine.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteName(table)));
    st->step();
    return st->value(0).toLongLong();
}

// The definition a table is made with on the server: the registered one (keys and indexes)
// with the stored columns it does not know, or the stored table as it is.
TableDef definitionOf(Engine& source, const QString& table)
{
    TableDef stored = storedTableDef(source, table);
    const TableDef* registered = findTableDef(table);
    if (!registered) return stored;
    TableDef def = *registered;
    def.name = stored.name;
    for (const FieldDef& f : stored.fields)
        if (!def.findField(f.name)) def.fields.append(f);
    return def;
}

// A digest of a row's values as the program reads them: each value with its length before it.
QByteArray rowDigest(const QVariantList& values)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QVariant& v : values) {
        QByteArray part;
        if (v.isNull())
            part = "N";
        else if (v.typeId() == QMetaType::QByteArray)
            part = "B" + v.toByteArray();
        else if (v.typeId() == QMetaType::Double)
            part = "R" + QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        else
            part = "T" + v.toString().toUtf8();
        hash.addData(QByteArray::number(part.size()) + ':' + part);
    }
    return hash.result();
}

// The digests of every row of a table as the server holds it, in an order of their own (the
// engines order rows differently).
QList<QByteArray> serverDigests(Engine& engine, const TableDef& def, const QString& columns)
{
    std::unique_ptr<Statement> read =
        engine.prepare(QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteName(def.name)));
    QList<QByteArray> digests;
    while (read->step()) {
        QVariantList values;
        for (int i = 0; i < def.fields.size(); ++i) values << read->value(i, def.fields[i].type);
        digests << rowDigest(values);
    }
    std::sort(digests.begin(), digests.end());
    return digests;
}

// The rows of a table in the file, each as the server is to store it: a value the server would
// store otherwise (a date that is no date or not in the stored form, a text longer than its field
// or with a NUL, a number stored as text) stops the copy of the table, naming its row and field.
class FileRows {
public:
    FileRows(Engine& source, const TableDef& def, const QString& columns)
        : def_(def),
          read_(source.prepare(QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteName(def.name))))
    {
    }

    bool next()
    {
        if (!read_->step()) return false;
        ++ordinal_;
        values_.clear();
        for (int i = 0; i < def_.fields.size(); ++i) values_ << checked(i);
        return true;
    }
    // As bound on the server, and as the server reads them back (texts composed, NFC).
    const QVariantList& values() const { return values_; }
    QByteArray digest() const
    {
        QVariantList stored = values_;
        for (QVariant& v : stored)
            if (v.typeId() == QMetaType::QString) v = v.toString().normalized(QString::NormalizationForm_C);
        return rowDigest(stored);
    }

private:
    QVariant checked(int column) const
    {
        const FieldDef& f = def_.fields[column];
        const QVariant raw = read_->value(column);
        const QVariant typed = read_->value(column, f.type);
        if (raw.isNull()) return typed;
        const bool text = raw.typeId() == QMetaType::QString;
        switch (f.type) {
            case FieldType::Date:
            case FieldType::Time:
            case FieldType::DateTime: {
                if (text && raw.toString().isEmpty()) return typed;
                // Only the stored form copies as it is: anything else would be lost or rewritten.
                const QVariant back =
                    typed.isNull() ? QVariant() : QVariant(QString::fromUtf8(boundValue(typed).bytes));
                if (!text || back != raw) refuse(f, raw, QStringLiteral("não é uma data ou hora no formato guardado"));
                return typed;
            }
            case FieldType::Text:
            case FieldType::Memo: {
                const QString s = raw.toString();
                if (s.contains(QChar(0)))
                    refuse(f, raw, QStringLiteral("contém um caractere nulo, que o servidor não guarda"));
                if (f.type == FieldType::Text && f.size > 0 && storedLength(s) > f.size)
                    refuse(
                        f, raw,
                        QStringLiteral("tem %1 caracteres, mais que os %2 do campo").arg(storedLength(s)).arg(f.size));
                return typed;
            }
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc:
            case FieldType::Logical: {
                const qint64 lo = f.type == FieldType::Short ? -32768 : -2147483648LL;
                const qint64 hi = f.type == FieldType::Short ? 32767 : 2147483647LL;
                if (raw.typeId() != QMetaType::LongLong || raw.toLongLong() < lo || raw.toLongLong() > hi)
                    refuse(f, raw, QStringLiteral("não é um número inteiro que o campo guarde"));
                return typed;
            }
            case FieldType::Number:
                if (raw.typeId() != QMetaType::LongLong && raw.typeId() != QMetaType::Double)
                    refuse(f, raw, QStringLiteral("não é um número"));
                return typed;
            case FieldType::Blob:
                return typed;
        }
        return typed;
    }

    [[noreturn]] void refuse(const FieldDef& f, const QVariant& raw, const QString& why) const
    {
        QString shown = raw.toString().left(60);
        shown.replace(QChar(0), QChar(u'\uFFFD'));
        throw DbError(QStringLiteral("A tabela %1 não foi copiada: na %2, o campo %3 traz \"%4\", que %5. Corrija esse "
                                     "valor na pasta e repita a cópia; as tabelas já copiadas ficam como estão.")
                          .arg(def_.name, rowName(), f.name, shown, why),
                      DbError::Kind::InvalidValue);
    }

    // The row by its key, or by its place in the file.
    QString rowName() const
    {
        QStringList key;
        for (const QString& k : def_.primaryKey)
            for (int i = 0; i < def_.fields.size(); ++i)
                if (def_.fields[i].name.compare(k, Qt::CaseInsensitive) == 0)
                    key << def_.fields[i].name + QLatin1Char('=') + read_->value(i).toString();
        return key.isEmpty() ? QStringLiteral("linha %1").arg(ordinal_)
                             : QStringLiteral("linha %1 (%2)").arg(ordinal_).arg(key.join(QLatin1String(", ")));
    }

    const TableDef& def_;
    std::unique_ptr<Statement> read_;
    qint64 ordinal_ = 0;
    QVariantList values_;
};

// How a table came to be on the server.
enum class Outcome { Copied, AlreadyThere };

Outcome copyTable(Engine& source, Database& target, const QString& table, CopiedTable& copied)
{
    const TableDef def = definitionOf(source, table);
    target.ensureTable(def);
    copied = CopiedTable{def.name, rowCount(source, def.name), 0};
    QStringList columns, marks;
    for (const FieldDef& f : def.fields) {
        columns << quoteName(f.name);
        marks << QStringLiteral("?");
    }
    const QString list = columns.join(QLatin1String(", "));
    // A table a run before this one copied and checked is kept as it is; rows that differ from
    // the file's (the company already in use on the server) are never overwritten.
    if (const qint64 there = rowCount(target.engine(), def.name); there > 0) {
        QList<QByteArray> digests;
        for (FileRows rows(source, def, list); rows.next();) digests << rows.digest();
        std::sort(digests.begin(), digests.end());
        if (digests != serverDigests(target.engine(), def, list))
            throw DbError(QStringLiteral("A tabela %1 já tem %2 linhas no servidor, diferentes das da pasta; nada foi "
                                         "copiado dela. Se essas linhas podem ser descartadas, esvazie a tabela no "
                                         "servidor e repita a cópia; as tabelas já copiadas ficam como estão.")
                              .arg(def.name)
                              .arg(there),
                          DbError::Kind::State);
        copied.copiedRows = there;
        return Outcome::AlreadyThere;
    }
    WriteTransaction copy(target);
    Statement& write = target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteName(def.name), list, marks.join(QLatin1String(", "))));
    QList<QByteArray> digests;
    for (FileRows rows(source, def, list); rows.next();) {
        write.reset();
        for (int i = 0; i < def.fields.size(); ++i) write.bind(i + 1, rows.values()[i]);
        write.step();
        digests << rows.digest();
        ++copied.copiedRows;
    }
    // Every row must read on the server as in the file, before the copy counts.
    std::sort(digests.begin(), digests.end());
    if (serverDigests(target.engine(), def, list) != digests)
        throw DbError(QStringLiteral("A tabela %1 não ficou no servidor igual à da pasta: há linhas que diferem. Nada "
                                     "foi copiado dela.")
                          .arg(def.name),
                      DbError::Kind::State);
    copy.commit();
    return Outcome::Copied;
}

}  // namespace

QList<CopiedTable> copyFolderToServer(const QString& folder, const std::function<void(const QString&)>& report)
{
    if (!ServerSettings::ofInstallation())
        throw DbError(QStringLiteral("A instalação não indica um servidor (%1).").arg(ServerSettings::kFileName),
                      DbError::Kind::State);
    const QString local = aliases::resolve(folder);
    if (!SqliteEngine::hasFile(local))
        throw DbError(QStringLiteral("Não há banco de dados na pasta %1.").arg(local), DbError::Kind::NotFound);
    SqliteEngine source(QStringLiteral("plexon-copy-%1").arg(QUuid::createUuid().toString(QUuid::Id128)),
                        SqliteEngine::fileOf(QFileInfo(local).canonicalFilePath()));
    Database& target = Database::at(local);

    QStringList tables;
    {
        std::unique_ptr<Statement> st = source.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        while (st->step()) tables << st->value(0).toString();
    }
    QList<CopiedTable> done;
    for (const QString& table : tables) {
        CopiedTable copied;
        const Outcome outcome = copyTable(source, target, table, copied);
        const qint64 onServer = rowCount(target.engine(), copied.name);
        if (onServer != copied.sourceRows)
            throw DbError(QStringLiteral("A tabela %1 tem %2 linhas na pasta e %3 no servidor.")
                              .arg(copied.name)
                              .arg(copied.sourceRows)
                              .arg(onServer),
                          DbError::Kind::State);
        report(outcome == Outcome::Copied
                   ? QStringLiteral("%1: %2 linhas copiadas, contagem e conteúdo conferidos.").arg(copied.name).arg(onServer)
                   : QStringLiteral("%1: já estava no servidor, igual à pasta (%2 linhas conferidas); mantida.")
                         .arg(copied.name)
                         .arg(onServer));
        done << copied;
    }
    return done;
}

}  // namespace plexon::db

#include "platform/db/ServerCopy.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/SqliteEngine.h"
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
QByteArray rowDigest(const Statement& st, const TableDef& def)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int i = 0; i < def.fields.size(); ++i) {
        const QVariant v = st.value(i, def.fields[i].type);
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

// The digests of every row of a table, in an order of their own (the engines order rows
// differently).
QList<QByteArray> rowDigests(Engine& engine, const TableDef& def, const QString& columns)
{
    std::unique_ptr<Statement> read =
        engine.prepare(QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteName(def.name)));
    QList<QByteArray> digests;
    while (read->step()) digests << rowDigest(*read, def);
    std::sort(digests.begin(), digests.end());
    return digests;
}

CopiedTable copyTable(Engine& source, Database& target, const QString& table)
{
    const TableDef def = definitionOf(source, table);
    target.ensureTable(def);
    CopiedTable copied{def.name, rowCount(source, def.name), 0};
    if (const qint64 there = rowCount(target.engine(), def.name); there > 0)
        throw DbError(
            QStringLiteral("A tabela %1 já tem %2 linhas no servidor; nada foi copiado dela.").arg(def.name).arg(there),
            DbError::Kind::State);
    QStringList columns, marks;
    for (const FieldDef& f : def.fields) {
        columns << quoteName(f.name);
        marks << QStringLiteral("?");
    }
    const QString list = columns.join(QLatin1String(", "));
    std::unique_ptr<Statement> read =
        source.prepare(QStringLiteral("SELECT %1 FROM %2").arg(list, quoteName(def.name)));
    WriteTransaction copy(target);
    Statement& write = target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteName(def.name), list, marks.join(QLatin1String(", "))));
    QList<QByteArray> digests;
    while (read->step()) {
        write.reset();
        for (int i = 0; i < def.fields.size(); ++i) write.bind(i + 1, read->value(i, def.fields[i].type));
        write.step();
        digests << rowDigest(*read, def);
        ++copied.copiedRows;
    }
    // Every row must read on the server as in the file, before the copy counts.
    std::sort(digests.begin(), digests.end());
    if (rowDigests(target.engine(), def, list) != digests)
        throw DbError(QStringLiteral("A tabela %1 não ficou no servidor igual à da pasta: há linhas que diferem. Nada "
                                     "foi copiado dela.")
                          .arg(def.name),
                      DbError::Kind::State);
    copy.commit();
    return copied;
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
        const CopiedTable copied = copyTable(source, target, table);
        const qint64 onServer = rowCount(target.engine(), copied.name);
        if (onServer != copied.sourceRows)
            throw DbError(QStringLiteral("A tabela %1 tem %2 linhas na pasta e %3 no servidor.")
                              .arg(copied.name)
                              .arg(copied.sourceRows)
                              .arg(onServer),
                          DbError::Kind::State);
        report(QStringLiteral("%1: %2 linhas copiadas, contagem e conteúdo conferidos.").arg(copied.name).arg(onServer));
        done << copied;
    }
    return done;
}

}  // namespace plexon::db

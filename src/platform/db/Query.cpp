/*
 * Runs a query's statement and holds its whole result in memory as a navigable dataset. Changing
 * the text or the database closes an open query, and the named and positional values collected by
 * bindValue and addBindValue are matched to the statement's parameters by bindInto at each open or
 * execSql. doOpen works the Layout out once per text and folder, sweeps abandoned provisional rows
 * of the tables it reads, reads every row, types each undeclared column from its first non-null
 * value, and resets the kept statement. The fetch methods and indexOf move pos_ over rows_, and
 * edits, inserts and deletes change only rows_, and only with cached updates on.
 */
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/OpenDatasets.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Statement.h"
#include "platform/db/Values.h"

#include <QRegularExpression>
#include <cctype>

namespace plexon::db {

namespace {
// Field type of a column without a declared type, from its first non-null value.
FieldType typeOfStored(const QVariant& raw)
{
    // Integers give Long, floating values Number, bytes Blob, and anything else, strings included,
    // Text.
    switch (raw.typeId()) {
        case QMetaType::LongLong:
            return FieldType::Long;
        case QMetaType::Double:
            return FieldType::Number;
        case QMetaType::QByteArray:
            return FieldType::Blob;
        default:
            return FieldType::Text;
    }
}
}  // namespace

Query::Query(QObject* parent) : Dataset(parent) {}

Query::Query(const QString& databaseName, const QString& sql, QObject* parent)
    : Dataset(parent), databaseName_(databaseName)
{
    setSql(sql);
}

void Query::setDatabaseName(const QString& aliasOrFolder)
{
    // The rows read from the former database are dropped, so the next open reads from the new one.
    if (active()) close();
    databaseName_ = aliasOrFolder;
}

Database& Query::database() const
{
    return Database::at(databaseName_);
}

void Query::setSql(const QString& sql)
{
    if (active()) close();
    lines_ = QStringList{sql};
}

void Query::addSql(const QString& line)
{
    if (active()) close();
    lines_ << line;
}

void Query::clearSql()
{
    if (active()) close();
    lines_.clear();
    // Unlike setSql, this also drops the parameter values.
    clearBindings();
}

void Query::bindValue(const QString& name, const QVariant& value)
{
    // Names are kept without the colon and matched case-insensitively, so ":Filial" and "filial"
    // set the same parameter, the later value replacing the earlier.
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto& p : named_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    named_.append({key, value});
}

void Query::addBindValue(const QVariant& value)
{
    // These accumulate until clearBindings; each bindInto takes them again from the first.
    positional_ << value;
}

void Query::clearBindings()
{
    named_.clear();
    positional_.clear();
}

QString Query::normalizedSql(const QString& sql)
{
    // The quoted form also takes names a bare word cannot hold: "\"Orca Ofic.DB\"" becomes "\"Orca
    // Ofic\"", and OrcaOfic.db becomes OrcaOfic.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\\.[Dd][Bb]\""));
    static const QRegularExpression bare(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\.[Dd][Bb]\\b"));
    QString s = sql;
    s.replace(quoted, QStringLiteral("\"\\1\""));
    s.replace(bare, QStringLiteral("\\1"));
    return s;
}

namespace {

// Where `word` stands in `text` as a word of its own (no ASCII letter, digit or '_' touching it),
// or -1. A plain search: a statement opened on a wide table asks this for each of its columns.
qsizetype wordIn(QStringView text, QStringView word, Qt::CaseSensitivity cs)
{
    // Only ASCII letters, digits and '_' count as part of a name, so a non-ASCII letter next to
    // the word does not hide it.
    const auto namePart = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 128 && (std::isalnum(u) || u == u'_');
    };
    // Each hit inside a longer name ("Codigo" in "CodigoFilial") is passed over and the search
    // goes on one character further.
    for (qsizetype at = text.indexOf(word, 0, cs); at >= 0; at = text.indexOf(word, at + 1, cs)) {
        const qsizetype end = at + word.size();
        if ((at == 0 || !namePart(text[at - 1])) && (end == text.size() || !namePart(text[end]))) return at;
    }
    return -1;
}

// A result column's name as the statement writes it: an engine that folds unquoted names gives
// them back in lower case ("nome_vende" for "AS NOME_VENDE"), where the statement's own spelling
// is the one to keep.
QString spelledAsWritten(const QString& name, const QString& sql)
{
    // A name with a capital, or found as written, stands. Otherwise the first whole-word match in
    // any case gives the spelling: "nome_vende" against "AS NOME_VENDE" gives "NOME_VENDE", and a
    // name not found is kept as the engine gave it.
    if (name != name.toLower() || wordIn(sql, name, Qt::CaseSensitive) >= 0) return name;
    const qsizetype at = wordIn(sql, name, Qt::CaseInsensitive);
    return at >= 0 ? sql.mid(at, name.size()) : name;
}

}  // namespace

void Query::bindInto(Statement& st) const
{
    int next = 0;
    // Parameters are numbered from 1. A nameless one, or one whose name begins with a digit, takes
    // the next positional value in parameter order, whatever its digits say. A named one is looked
    // up case-insensitively, and one left without a value throws rather than binding null.
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString name = st.parameterName(i);
        if (name.isEmpty() || name.at(0).isDigit()) {
            if (next >= positional_.size())
                throw DbError(QStringLiteral("Erro interno do programa: o parâmetro %1 da consulta ficou sem valor. Informe o suporte.").arg(i), DbError::Kind::NotFound);
            st.bind(i, positional_[next++]);
            continue;
        }
        bool found = false;
        for (const auto& p : named_)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                st.bind(i, p.second);
                found = true;
                break;
            }
        if (!found) throw DbError(QStringLiteral("Erro interno do programa: o parâmetro '%1' da consulta ficou sem valor. Informe o suporte.").arg(name), DbError::Kind::NotFound);
    }
}

int Query::execSql()
{
    if (active()) close();
    Database& db = database();
    const QString text = db.engine().nullsFirst(normalizedSql(sql()));
    // Under a read-only scope, a writing statement is refused before anything else reaches the
    // database.
    checkWritable(db, text);
    db.ensureTablesOf(text);
    // A statement of its own, not the kept one doOpen reuses; it is freed when this returns.
    std::unique_ptr<Statement> statement = db.engine().prepare(text);
    Statement& st = *statement;
    bindInto(st);
    // Any rows the statement gives are stepped through and discarded.
    while (st.step()) {}
    return db.engine().changedRows();
}

void Query::describe(Statement& st, const Engine& engine)
{
    // The result's columns, but a row identity the engine adds to tables ("SELECT *").
    layout_.cols.clear();
    // Columns named like the row identity are left out only when the engine defines one. cols maps
    // each field to its statement column: with the identity at 0 and A, B at 1 and 2, cols is {1,
    // 2}.
    const bool addedIdentity = !engine.rowIdentityDefinition().isEmpty();
    for (int c = 0; c < st.columnCount(); ++c)
        if (!addedIdentity || st.columnName(c).compare(engine.rowIdentity(), Qt::CaseInsensitive) != 0)
            layout_.cols.push_back(c);
    const size_t n = layout_.cols.size();
    layout_.fields.assign(n, FieldDef{});
    layout_.declared.assign(n, false);
    for (size_t c = 0; c < n; ++c) {
        const QString type = st.declaredType(layout_.cols[c]);
        const QString name = spelledAsWritten(st.columnName(layout_.cols[c]), layout_.text);
        // A declared type fixes the field now; the others keep their layout type until doOpen sees
        // a value.
        if (!type.isEmpty()) {
            layout_.fields[c] = fieldFromDeclared(name, type);
            layout_.declared[c] = true;
        } else {
            layout_.fields[c].name = name;
        }
    }
    // This is the statement's full count, the identity included, the figure doOpen compares to
    // notice a changed table.
    layout_.columnCount = st.columnCount();
}

std::vector<FieldDef> Query::doOpen()
{
    Database& db = database();
    const QString source = sql();
    // A fresh Layout has columnCount -1, so the first open of a text on a folder always describes
    // its columns.
    if (layout_.source != source || layout_.folder != db.folder()) {
        layout_ = Layout{};
        layout_.source = source;
        layout_.folder = db.folder();
        layout_.text = db.engine().nullsFirst(normalizedSql(source));
    }
    // The abandoned provisional rows of the tables the text reads are taken over first, so none is
    // read as a record.
    sweepBeforeReading(db, db.ensureTablesOf(layout_.text));
    Statement& st = db.prepare(layout_.text);
    try {
        bindInto(st);
        // A changed table ("SELECT *" after a column was added) describes itself anew.
        if (layout_.columnCount != st.columnCount()) describe(st, db.engine());
        const std::vector<int>& cols = layout_.cols;
        const std::vector<bool>& declared = layout_.declared;
        const int n = int(cols.size());
        std::vector<FieldDef> fields = layout_.fields;
        // The types found from values are per open: each open starts again from the layout's.
        std::vector<bool> typed = declared;  // the others take the type of their first value
        rows_.clear();
        nextId_ = 1;
        while (st.step()) {
            Row row;
            // Ids run 1, 2, 3... in read order, which lets indexOf find row id at id - 1 at once.
            row.id = nextId_++;
            row.values.resize(n);
            for (int c = 0; c < n; ++c) {
                if (declared[c]) {
                    row.values[c] = st.value(cols[c], fields[c].type);
                    continue;
                }
                const QVariant v = st.value(cols[c]);
                if (!typed[c] && !v.isNull()) {
                    fields[c].type = typeOfStored(v);
                    typed[c] = true;
                }
                row.values[c] = v;
            }
            rows_.push_back(std::move(row));
        }
        // The columns without a declared type are converted once their type is known.
        for (int c = 0; c < n; ++c)
            if (!declared[c])
                for (Row& row : rows_) row.values[c] = fromStored(row.values[c], fields[c].type);
        st.reset();  // the kept statement holds no read open, nor a server's result
        pos_ = -1;
        // Only a result read whole is registered as open.
        openDatasets::opened(this, databaseName_);
        return fields;
    } catch (...) {
        // On a failure no partial result remains, the kept statement holds no read open, and the
        // error goes on to the caller.
        st.reset();
        rows_.clear();
        throw;
    }
}

void Query::doClose()
{
    openDatasets::closed(this);
    rows_.clear();
    pos_ = -1;
}

int Query::recordCount()
{
    settle();
    return int(rows_.size());
}

bool Query::fetchFirst(Row& row)
{
    // pos_ is -1 before the first row, so fetchNext from there gives row 0 and fetchPrior gives
    // nothing.
    if (rows_.empty()) return false;
    pos_ = 0;
    row = rows_[0];
    return true;
}

bool Query::fetchLast(Row& row)
{
    if (rows_.empty()) return false;
    pos_ = int(rows_.size()) - 1;
    row = rows_[pos_];
    return true;
}

bool Query::fetchNext(Row& row)
{
    if (pos_ + 1 >= int(rows_.size())) return false;
    row = rows_[++pos_];
    return true;
}

bool Query::fetchPrior(Row& row)
{
    if (pos_ <= 0) return false;
    row = rows_[--pos_];
    return true;
}

int Query::indexOf(qint64 id) const
{
    // Rows are numbered in order when read; only cached inserts and deletes shift them.
    if (id >= 1 && id <= qint64(rows_.size()) && rows_[id - 1].id == id) return int(id - 1);
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[i].id == id) return i;
    return -1;
}

bool Query::fetchById(qint64 id, Row& row)
{
    const int i = indexOf(id);
    if (i < 0) return false;
    row = rows_[i];
    return true;
}

void Query::doPositionOn(const Row& row)
{
    const int i = indexOf(row.id);
    // An id no longer in the result leaves the position where it was.
    if (i >= 0) pos_ = i;
}

void Query::requireCached() const
{
    // Without cached updates, every edit, post and delete of this query throws a State error.
    if (!cachedUpdates_)
        throw DbError(QStringLiteral("Esta consulta é só para leitura, e nada foi alterado. %1").arg(kReportFault),
                      DbError::Kind::State);
}

void Query::doEdit(Row&)
{
    requireCached();
}

Row Query::doPost(bool inserting, const Row&, const Row& after, const QVector<bool>&)
{
    requireCached();
    Row r = after;
    if (inserting) {
        r.id = nextId_++;
        // A new row goes before the current one, or at the end when appending or with no current
        // row. Its id continues after the read ones: with ids 1 to 3 and pos_ 1, the new row gets
        // id 4 at index 1, and id 2 moves to index 2, where indexOf finds it by its scan.
        const int at = pos_ < 0 || appending() ? int(rows_.size()) : pos_;
        rows_.insert(rows_.begin() + at, r);
        pos_ = at;
    } else {
        const int i = indexOf(r.id);
        // A row no longer in the result cannot be posted back.
        if (i < 0) throw DbError::recordDeleted();
        rows_[i] = r;
    }
    return r;
}

Dataset::AfterDelete Query::doDelete(const Row& row, Row& next)
{
    requireCached();
    const int i = indexOf(row.id);
    if (i < 0) throw DbError::recordDeleted();
    rows_.erase(rows_.begin() + i);
    if (rows_.empty()) {
        pos_ = -1;
        return AfterDelete::Empty;
    }
    // The row that took the deleted one's place becomes current, or the one before when the last
    // was deleted: of three rows, deleting index 2 leaves pos_ 1 and gives Preceding.
    const bool following = i < int(rows_.size());
    pos_ = following ? i : i - 1;
    next = rows_[pos_];
    return following ? AfterDelete::Following : AfterDelete::Preceding;
}

}  // namespace plexon::db

#include "platform/db/Table.h"

#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/OpenDatasets.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <limits>
#include <utility>

namespace plexon::db {

namespace {
// Rows asked of a cursor's first window; each window after it asks for more, up to a limit. On a
// server, windows grow faster and larger, and a range's first window is larger.
constexpr int kFirstWindow = 16;
constexpr int kMaxWindow = 512;
constexpr int kServerRangeFirstWindow = 256;
constexpr int kMaxServerWindow = 2048;
constexpr size_t kMaxBuffer = 1024;
// Statement texts of seek windows kept per cursor (a few key lengths in each direction).
constexpr size_t kWindowTextsKept = 16;

QStringList splitFields(const QString& list)
{
    QStringList out;
    for (const QString& f : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << f.trimmed();
    return out;
}

QString rowValue(const QStringList& items)
{
    return items.size() == 1 ? items.first() : QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
}

// SQLite seeks an index on "column op value" only when the left side is the bare indexed column
// or indexed expression: a collation written there ("NOME" COLLATE X) hides the column, so it goes
// on the value instead ("NOME" >= ? COLLATE X), with the same meaning. Returns both sides; a
// unary plus keeps a comparison that only filters from being taken for the seek.
std::pair<QString, QString> comparisonSides(const Engine& engine, const QString& orderExpr, bool seek)
{
    static const QString collate = QLatin1String(" COLLATE ") + QLatin1String(kFoldCollation);
    auto side = [&](const QString& e) { return seek ? e : engine.filterOnly(e); };
    if (orderExpr.endsWith(collate)) return {side(orderExpr.chopped(collate.size())), QLatin1Char('?') + collate};
    return {side(orderExpr), QStringLiteral("?")};
}

QString compareItem(const Engine& engine, const QString& orderExpr, const char* op, bool seek = true)
{
    const auto [left, right] = comparisonSides(engine, orderExpr, seek);
    return left + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + right;
}

// The same on a row value, as a filter only unless `seek`: "(+a, b) >= (?, ? COLLATE X)".
QString compareKey(const Engine& engine, const QStringList& orderExprs, const char* op, bool seek = false)
{
    QStringList left, right;
    for (const QString& e : orderExprs) {
        const auto [l, r] = comparisonSides(engine, e, seek || !left.isEmpty());
        left << l;
        right << r;
    }
    return rowValue(left) + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + rowValue(right);
}

// Rows read with some of a table's fields: the fields by the table's positions, those not read
// given as null.
class ListedRows final : public RawRows {
public:
    ListedRows(std::shared_ptr<const RawRows> read, std::shared_ptr<const QVector<int>> columns,
               std::vector<FieldType> types)
        : read_(std::move(read)), columns_(std::move(columns)), types_(std::move(types))
    {
    }
    int fieldCount() const override { return int(columns_->size()); }
    QVariant value(int row, int field) const override
    {
        const int column = columns_->value(field, -1);
        return column < 0 ? fromStored(QVariant(), types_[size_t(field)]) : read_->value(row, column);
    }
    bool holds(int field) const override { return columns_->value(field, -1) >= 0; }
    bool partial() const override { return true; }

private:
    std::shared_ptr<const RawRows> read_;
    std::shared_ptr<const QVector<int>> columns_;  // per field of the table, its column in the read or -1
    std::vector<FieldType> types_;
};

// The typed values of rows an engine gave decoded, as a read.
class DecodedRows final : public RawRows {
public:
    explicit DecodedRows(int fields) : fields_(fields) {}
    int fieldCount() const override { return fields_; }
    QVariant value(int row, int field) const override { return rows_[size_t(row)].value(field); }
    std::vector<QVector<QVariant>> rows_;

private:
    int fields_;
};

}  // namespace

struct Table::Listed {
    QList<FieldDef> fields;  // in the order of the columns
    std::shared_ptr<const QVector<int>> columns;
    std::vector<FieldType> types;  // of every field of the table
    QString selectSql;
};

Table::Table(QObject* parent) : Dataset(parent) {}

Table::Table(const QString& databaseName, const QString& tableName, QObject* parent)
    : Dataset(parent), databaseName_(databaseName), tableName_(tableName)
{
}

Table::~Table()
{
    lock_.release();
}

void Table::requireOpen()
{
    if (!active()) refuseClosed(QStringLiteral("a operação"));
    settle();
}

void Table::requireClosed() const
{
    if (active())
        throw DbError(withDetail(QStringLiteral("Erro interno do programa: uma tabela aberta não pode mudar de pasta "
                                                "nem de nome. ") + kReportFault,
                                 describedName()),
                      DbError::Kind::State);
}

void Table::setDatabaseName(const QString& aliasOrFolder)
{
    requireClosed();
    databaseName_ = aliasOrFolder;
}

void Table::setTableName(const QString& name)
{
    requireClosed();
    tableName_ = name;
}

QString Table::describedName() const
{
    return tableName_.isEmpty() ? Dataset::describedName() : QStringLiteral("tabela %1").arg(bareTableName(tableName_));
}

Database& Table::database() const
{
    return db_ ? *db_ : Database::at(databaseName_);
}

bool Table::exists() const
{
    return database().tableExists(tableName_);
}

void Table::createTable()
{
    if (active()) close();
    TableDef def = definition_;
    def.name = bareTableName(tableName_);
    Database& db = database();
    db.dropTable(def.name);
    db.ensureTable(def);
}

void Table::deleteTable()
{
    if (active()) close();
    database().dropTable(tableName_);
}

void Table::emptyTable()
{
    Database& db = database();
    db.table(tableName_);
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteName(bareTableName(tableName_))));
    if (active()) first();
}

QStringList Table::indexFields() const
{
    QStringList out;
    for (int i : orderFields_) out << definition_.fields[i].name;
    return out;
}

void Table::setIndexName(const QString& indexName)
{
    indexName_ = indexName;
    indexFieldNames_.clear();
    if (active()) reorder();
}

void Table::setIndexFieldNames(const QString& fields)
{
    indexFieldNames_ = fields;
    indexName_.clear();
    if (active()) reorder();
}

void Table::reorder()
{
    // The same record, among the rows in another order: views reread them.
    moveAmongNewRows([this] {
        resolveOrder();
        if (!isEmpty()) positionAndShow(currentRow());
    });
}

void Table::resolveOrder()
{
    ++shape_;
    orderFields_.clear();
    orderExprs_.clear();
    auto add = [this](const QString& field, bool ci, bool inKey) {
        int i = 0;
        for (; i < definition_.fields.size(); ++i)
            if (definition_.fields[i].name.compare(field, Qt::CaseInsensitive) == 0) break;
        if (i == definition_.fields.size())
            throw DbError(QStringLiteral("A tabela %1 não tem o campo %2, e a operação não foi feita. %3")
                              .arg(tableName_, field, kReportFault),
                          DbError::Kind::NotFound);
        orderFields_ << i;
        orderExprs_ << orderExpression(definition_.fields[i], ci, inKey);
    };
    if (!indexFieldNames_.isEmpty()) {
        const QStringList fields = splitFields(indexFieldNames_);
        const IndexDef* folding = nullptr;
        for (const IndexDef& idx : definition_.indexes)
            if (idx.fields.size() >= fields.size() && idx.caseInsensitive) {
                bool same = true;
                for (int k = 0; k < fields.size(); ++k)
                    same = same && idx.fields[k].compare(fields[k], Qt::CaseInsensitive) == 0;
                if (same) folding = &idx;
            }
        for (const QString& f : fields) add(f, folding && folding->folds(f), false);
    } else if (indexName_.isEmpty()) {
        for (const QString& f : definition_.primaryKey) add(f, false, true);
    } else {
        const IndexDef* idx = definition_.findIndex(indexName_);
        if (!idx)
            throw DbError(withDetail(QStringLiteral("Erro interno do programa: a ordem pedida para a lista não "
                                                    "existe. ") + kReportFault,
                                     QStringLiteral("%1, índice %2").arg(describedName(), indexName_)),
                          DbError::Kind::NotFound);
        for (const QString& f : idx->fields) add(f, idx->folds(f), false);
    }
    resolveListed();
}

void Table::addListedFields(const QStringList& fields)
{
    bool added = false;
    for (const QString& f : fields)
        if (!listedFields_.contains(f, Qt::CaseInsensitive)) {
            listedFields_ << f;
            added = true;
        }
    if (!added || !active()) return;
    ++shape_;
    resolveListed();
}

void Table::resolveListed()
{
    listed_.reset();
    if (listedFields_.isEmpty()) return;
    const QList<FieldDef>& all = definition_.fields;
    QVector<bool> wanted(all.size(), false);
    auto want = [&](const QString& name) {
        for (int i = 0; i < all.size(); ++i)
            if (all[i].name.compare(name, Qt::CaseInsensitive) == 0) wanted[i] = true;
    };
    for (const QString& f : listedFields_) want(f);
    for (const QString& f : definition_.primaryKey) want(f);
    for (int i : orderFields_) wanted[i] = true;
    if (!wanted.contains(false)) return;
    auto listed = std::make_shared<Listed>();
    QVector<int> columns(all.size(), -1);
    QStringList names;
    for (int i = 0; i < all.size(); ++i) {
        listed->types.push_back(all[i].type);
        if (!wanted[i]) continue;
        columns[i] = int(listed->fields.size());
        listed->fields << all[i];
        names << quoteName(all[i].name);
    }
    listed->columns = std::make_shared<const QVector<int>>(std::move(columns));
    listed->selectSql = QStringLiteral("SELECT %1, %2 FROM %3")
                            .arg(rowId_, names.join(QLatin1String(", ")), quoteName(definition_.name));
    listed_ = std::move(listed);
}

std::vector<FieldDef> Table::doOpen()
{
    if (tableName_.isEmpty())
        throw DbError(QStringLiteral("Erro interno do programa: uma lista foi aberta sem o nome da sua tabela. ") +
                          kReportFault,
                      DbError::Kind::InvalidValue);
    db_ = &Database::at(databaseName_);
    definition_ = db_->table(tableName_);
    sweepBeforeReading(*db_, {definition_.name});
    rowId_ = db_->engine().rowIdentity();
    resolveOrder();
    QStringList cols;
    for (const FieldDef& f : definition_.fields) cols << quoteName(f.name);
    columnsSql_ = rowId_ + QLatin1String(", ") + cols.join(QLatin1String(", "));
    selectSql_ = QStringLiteral("SELECT %1 FROM %2").arg(columnsSql_, quoteName(definition_.name));
    selectWhereId_ = selectSql_ + QStringLiteral(" WHERE %1 = ?").arg(rowId_);
    // The stored row comes back from the insert itself, in the columns of a select, or is read
    // by its identity after it (Engine::insertReturnsRow).
    insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoteName(definition_.name), cols.join(QLatin1String(", ")),
                          QStringList(QList<QString>(cols.size(), QStringLiteral("?"))).join(QLatin1String(", ")));
    if (db_->engine().insertReturnsRow())
        insertSql_ += QStringLiteral(" RETURNING %1, %2").arg(rowId_, cols.join(QLatin1String(", ")));
    buf_.clear();
    pos_ = 0;
    chunk_ = kFirstWindow;
    wholeOffered_ = false;
    linkedKey_ = masterKey();
    linkedKnown_ = true;
    openDatasets::opened(this, databaseName_);
    return std::vector<FieldDef>(definition_.fields.begin(), definition_.fields.end());
}

void Table::doClose()
{
    openDatasets::closed(this);
    lock_.release();
    buf_.clear();
    pos_ = 0;
    wholeOffered_ = false;
    db_ = nullptr;
    linkedKnown_ = false;
}

QVariant Table::keyValue(int part, const QVariant& typed) const
{
    const FieldDef& f = definition_.fields[orderFields_[part]];
    QVariant stored = toStored(typed, f);
    if (stored.isNull()) {
        switch (f.type) {
            case FieldType::Date:
            case FieldType::Time:
            case FieldType::DateTime:
                return QString(QLatin1String(""));
            case FieldType::Blob:
                return stored;
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc:
            case FieldType::Logical:
                // A key part on the plain column, which holds no NULL, compares in the
                // column's own type, and a server refuses a value that type cannot hold.
                if (orderExprs_[part] == quoteName(f.name))
                    return f.type == FieldType::Short ? QVariant(int(std::numeric_limits<qint16>::min()))
                                                      : QVariant(std::numeric_limits<qint32>::min());
                return -9.0e307;
            default:
                return -9.0e307;
        }
    }
    return stored;
}

QVariantList Table::orderKey(const Row& row) const
{
    QVariantList key;
    for (int i = 0; i < orderFields_.size(); ++i) key << keyValue(i, row.value(orderFields_[i]));
    key << row.id;
    return key;
}

Table::Where Table::baseWhere(int keyPart, bool ascending, bool texts) const
{
    Where w;
    auto condition = [&](auto&& text) {
        if (texts) w.conditions << text();
    };
    if (hasRange_) {
        const auto& [low, high] = rangeKeys();
        // Leading parts equal at both ends, then the first part that differs, bound the index
        // seek; row values over the remaining parts filter at the ends.
        int j = 0;
        for (; j < low.size() && j < high.size() && low[j] == high[j]; ++j) {
            condition([&] { return compareItem(db_->engine(), orderExprs_[j], "=", j >= keyPart); });
            w.params << low[j];
        }
        w.fixed = low.mid(0, j);
        if (j < low.size()) {
            condition([&] {
                return compareItem(db_->engine(), orderExprs_[j], ">=", j > keyPart || (j == keyPart && !ascending));
            });
            w.params << low[j];
        }
        if (j < high.size()) {
            condition([&] {
                return compareItem(db_->engine(), orderExprs_[j], "<=", j > keyPart || (j == keyPart && ascending));
            });
            w.params << high[j];
        }
        if (low.size() > j + 1) {
            condition([&] { return compareKey(db_->engine(), orderExprs_.mid(0, low.size()), ">="); });
            w.params << low;
        }
        if (high.size() > j + 1) {
            condition([&] { return compareKey(db_->engine(), orderExprs_.mid(0, high.size()), "<="); });
            w.params << high;
        }
    }
    if (filtered_ && !filter_.trimmed().isEmpty()) {
        condition([&] { return QLatin1Char('(') + filter_ + QLatin1Char(')'); });
        w.params << filterParams_;
    }
    if (master_) {
        for (int i = 0; i < detailFields_.size(); ++i) {
            const FieldDef* df = definition_.findField(detailFields_[i]);
            if (!df)
                throw DbError(QStringLiteral("A tabela %1 não tem o campo %2, e a operação não foi feita. %3")
                                  .arg(tableName_, detailFields_[i], kReportFault),
                              DbError::Kind::NotFound);
            condition([&] { return quoteName(df->name) + QLatin1String(" = ?"); });
            QVariant mv;
            if (master_->active() && !master_->isEmpty()) mv = master_->fieldByName(masterFields_[i]).value();
            w.params << (mv.isNull() && !isTextType(df->type) ? QVariant() : toStored(toFieldValue(mv, *df), *df));
        }
    }
    return w;
}

const std::pair<QVariantList, QVariantList>& Table::rangeKeys() const
{
    if (rangeKeysShape_ != shape_) {
        auto keys = [this](const QVariantList& values) {
            QVariantList key;
            for (int i = 0; i < qMin(values.size(), qsizetype(orderFields_.size())); ++i)
                key << keyValue(i, toFieldValue(values[i], definition_.fields[orderFields_[i]]));
            return key;
        };
        rangeKeys_ = {keys(rangeStart_), keys(rangeEnd_)};
        rangeKeysShape_ = shape_;
    }
    return rangeKeys_;
}

Row Table::readRow(Statement& st)
{
    Row r;
    r.id = st.readRow(definition_.fields, r.values);
    return r;
}

std::vector<Row> Table::fetch(bool ascending, const QVariantList* after, bool inclusive, int limit, const Where* extra,
                              bool listed)
{
    listed = listed && listed_;
    auto conditions = [&](int keyPart, bool texts = true) {
        Where w = baseWhere(keyPart, ascending, texts);
        if (extra) {
            w.conditions << extra->conditions;
            w.params << extra->params;
            if (extra->fixed.size() > w.fixed.size()) w.fixed = extra->fixed;
        }
        return w;
    };
    std::vector<Row> rows;
    if (!after) {
        Window whole{conditions(-1)};
        whole.fixedParts = int(whole.where.fixed.size());
        whole.listed = listed;
        readWindow(whole, ascending, limit, rows);
        return rows;
    }
    const int n = int(after->size());
    // Where a row value seeks the index, the rows beyond a key (k0, ..., kn) are one window:
    // "(pf, ..., pn) > (kf, ..., kn)", without the leading parts that the conditions fix at the
    // key's own values. A part that is NULL in a row leaves that row out, as it does below. A
    // search (`inclusive`, for a row or two) keeps the seeks below: a server plans a row value
    // anew at each run, which takes longer than reading a few rows.
    if (!inclusive && db_->engine().seeksRowValues()) {
        const QVariantList fixed = conditions(-1).fixed;
        int from = 0;
        while (from < n - 1 && from < fixed.size() && fixed[from] == after->at(from)) ++from;
        Window window{conditions(from)};
        QStringList parts;
        for (int i = from; i < n; ++i) parts << keyExpression(i);
        window.where.conditions << compareKey(db_->engine(), parts, ascending ? ">" : "<", true);
        window.where.params << after->mid(from);
        window.fixedParts = qMax(from, int(window.where.fixed.size()));
        window.listed = listed;
        readWindow(window, ascending, limit, rows);
        return rows;
    }
    // The rows beyond a key (k0, ..., kn) are those equal to it on parts 0..j-1 and beyond it on
    // part j, for j from n down to 0: one index seek each, read in turn in index order until
    // enough rows came (each window is written only when it is to be read). A single row value
    // "(p0, ..., pn) > (...)" would scan instead on SQLite when p0 is an expression.
    int j = n;
    auto nextWindow = [&](Window& window) {
        while (--j >= 0) {
            const bool orEqual = inclusive && j == n - 1;
            const WindowText shape{j, n, ascending, orEqual, !master_.isNull(), listed};
            const QString* known = extra ? nullptr : knownWindowText(shape);
            Where w = conditions(j, !known);
            if (!orEqual && j < w.fixed.size() && w.fixed[j] == after->at(j)) continue;  // nothing beyond
            for (int i = 0; i < j; ++i) {
                if (!known) w.conditions << compareItem(db_->engine(), keyExpression(i), "=");
                w.params << after->at(i);
            }
            if (!known)
                w.conditions << compareItem(db_->engine(), keyExpression(j),
                                            ascending ? (orEqual ? ">=" : ">") : (orEqual ? "<=" : "<"));
            w.params << after->at(j);
            const int fixedParts = qMax(j, int(w.fixed.size()));
            window = {std::move(w), fixedParts, {}, listed};
            if (known) {
                window.sql = *known;
            } else if (!extra) {
                window.sql = windowSql(window, ascending);
                rememberWindowText(shape, window.sql);
            }
            return true;
        }
        return false;
    };
    Window window;
    while (int(rows.size()) < limit && nextWindow(window))
        readWindow(window, ascending, limit - int(rows.size()), rows);
    return rows;
}

QString Table::keyExpression(int part) const
{
    return part < orderExprs_.size() ? orderExprs_[part] : rowId_;
}

QString Table::orderList(int fixedParts, bool ascending) const
{
    QString list;
    for (int i = fixedParts; i < orderExprs_.size(); ++i)
        list += orderExprs_[i] + (ascending ? QLatin1String(", ") : QLatin1String(" DESC, "));
    return list + rowId_ + (ascending ? QLatin1String("") : QLatin1String(" DESC"));
}

QString Table::windowSql(const Window& window, bool ascending) const
{
    const Where& w = window.where;
    QString sql = window.listed ? listed_->selectSql : selectSql_;
    if (!w.conditions.isEmpty()) sql += QLatin1String(" WHERE ") + w.conditions.join(QLatin1String(" AND "));
    return sql + QLatin1String(" ORDER BY ") + orderList(window.fixedParts, ascending);
}

const QString* Table::knownWindowText(const WindowText& shape) const
{
    if (windowTextsShape_ != shape_) return nullptr;
    for (const auto& [known, sql] : windowTexts_)
        if (known == shape) return &sql;
    return nullptr;
}

void Table::rememberWindowText(const WindowText& shape, const QString& sql)
{
    if (windowTextsShape_ != shape_ || windowTexts_.size() >= kWindowTextsKept) windowTexts_.clear();
    windowTextsShape_ = shape_;
    windowTexts_.emplace_back(shape, sql);
}

void Table::readWindow(const Window& window, bool ascending, int limit, std::vector<Row>& rows)
{
    const Where& w = window.where;
    // A seek for one row writes its limit: a server plans a statement of unknown limit for a tenth
    // of the rows, finds that plan dearer than the one for a single row and so plans the seek anew
    // at every run. A window of more rows binds it: with a known limit above the rows it expects,
    // a server's one plan for all runs sorts the whole range instead of walking the index.
    const bool single = limit == 1;
    Statement& st = db_->prepare((window.sql.isEmpty() ? windowSql(window, ascending) : window.sql) +
                                 (single ? QLatin1String(" LIMIT 1") : QLatin1String(" LIMIT ?")));
    st.bindAll(w.params);
    if (!single) st.bind(int(w.params.size()) + 1, limit);
    rows.reserve(rows.size() + size_t(limit));
    if (!window.listed) {
        st.readRows(definition_.fields, rows);
        st.reset();
        return;
    }
    const size_t from = rows.size();
    st.readRows(listed_->fields, rows);
    st.reset();
    if (from == rows.size()) return;
    // Each row of the read is given by the table's field positions.
    std::shared_ptr<const RawRows> read = rows[from].raw;
    if (!read) {
        auto decoded = std::make_shared<DecodedRows>(int(listed_->fields.size()));
        for (size_t i = from; i < rows.size(); ++i) {
            decoded->rows_.push_back(std::move(rows[i].values));
            rows[i].values = {};
            rows[i].rawRow = int(i - from);
        }
        read = std::move(decoded);
    }
    const auto listedRows = std::make_shared<ListedRows>(read, listed_->columns, listed_->types);
    for (size_t i = from; i < rows.size(); ++i) rows[i].raw = listedRows;
}

int Table::firstWindow() const
{
    return hasRange_ && db_->engine().roundTripPerStatement() ? kServerRangeFirstWindow : kFirstWindow;
}

int Table::nextWindow() const
{
    return db_->engine().roundTripPerStatement() ? qMin(chunk_ * 4, kMaxServerWindow) : qMin(chunk_ * 2, kMaxWindow);
}

bool Table::fetchFirst(Row& row)
{
    chunk_ = firstWindow();
    std::vector<Row> rows = fetch(true, nullptr, false, chunk_);
    startHeld_ = true;
    endHeld_ = int(rows.size()) < chunk_;
    wholeOffered_ = false;
    buf_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    pos_ = 0;
    if (buf_.empty()) return false;
    row = buf_.front();
    return true;
}

bool Table::fetchLast(Row& row)
{
    chunk_ = firstWindow();
    std::vector<Row> rows = fetch(false, nullptr, false, chunk_);
    endHeld_ = true;
    startHeld_ = int(rows.size()) < chunk_;
    wholeOffered_ = false;
    buf_.assign(std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
    if (buf_.empty()) return false;
    pos_ = buf_.size() - 1;
    row = buf_.back();
    return true;
}

bool Table::fetchNext(Row& row)
{
    if (buf_.empty()) return false;
    if (pos_ + 1 >= buf_.size()) {
        if (std::exchange(endHeld_, false)) return false;
        wholeOffered_ = false;
        chunk_ = nextWindow();
        const QVariantList key = orderKey(buf_.back());
        std::vector<Row> rows = fetch(true, &key, false, chunk_);
        endHeld_ = int(rows.size()) < chunk_;
        if (rows.empty()) return false;
        buf_.insert(buf_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        if (buf_.size() > kMaxBuffer) {
            const size_t drop = qMin(buf_.size() - kMaxBuffer / 2, pos_);
            buf_.erase(buf_.begin(), buf_.begin() + drop);
            pos_ -= drop;
            startHeld_ = startHeld_ && drop == 0;
        }
    }
    row = buf_[++pos_];
    return true;
}

bool Table::fetchPrior(Row& row)
{
    if (buf_.empty()) return false;
    if (pos_ == 0) {
        if (std::exchange(startHeld_, false)) return false;
        wholeOffered_ = false;
        chunk_ = nextWindow();
        const QVariantList key = orderKey(buf_.front());
        std::vector<Row> rows = fetch(false, &key, false, chunk_);
        startHeld_ = int(rows.size()) < chunk_;
        if (rows.empty()) return false;
        for (Row& r : rows) buf_.push_front(std::move(r));
        pos_ += rows.size();
        const size_t keep = qMax(pos_ + 1, kMaxBuffer / 2);
        if (buf_.size() > kMaxBuffer && keep < buf_.size()) {
            buf_.resize(keep);
            endHeld_ = false;
        }
    }
    row = buf_[--pos_];
    return true;
}

bool Table::fetchById(qint64 id, Row& row)
{
    Statement& st = db_->prepare(selectWhereId_);
    st.bind(1, id);
    const bool found = st.step();
    if (found) row = readRow(st);
    st.reset();
    return found;
}

bool Table::fetchWhole(Row& row)
{
    const qint64 id = row.id;
    if (!fetchById(id, row)) return false;
    // The cursor's copy too, so that a move back to the record does not read it again.
    for (Row& held : buf_)
        if (held.id == id && held.partial()) held = row;
    return true;
}

void Table::doPositionOn(const Row& row)
{
    buf_.assign(1, row);
    pos_ = 0;
    chunk_ = kFirstWindow;
    startHeld_ = endHeld_ = wholeOffered_ = false;
}

void Table::positionAndShow(const Row& row)
{
    doPositionOn(row);
    setCurrent(row);
}

QVariantList Table::lockKey(const Row& row) const
{
    if (definition_.primaryKey.isEmpty()) return {row.id};
    QVariantList key;
    for (const QString& k : definition_.primaryKey)
        for (int i = 0; i < definition_.fields.size(); ++i)
            if (definition_.fields[i].name.compare(k, Qt::CaseInsensitive) == 0)
                key << toStored(row.value(i), definition_.fields[i]);
    return key;
}

QVariantList Table::storedValues(const Row& row, const QStringList& fields) const
{
    QVariantList values;
    for (const QString& name : fields) {
        int i = 0;
        while (i < definition_.fields.size() && definition_.fields[i].name.compare(name, Qt::CaseInsensitive) != 0) ++i;
        if (i == definition_.fields.size())
            throw DbError(QStringLiteral("O campo %1 não existe na tabela %2.").arg(name, definition_.name),
                          DbError::Kind::NotFound);
        values << toStored(row.value(i), definition_.fields[i]);
    }
    return values;
}

void Table::carryRows(const Row& before, const Row& after)
{
    for (const CarriedRows& c : definition_.carriedRows) {
        if (!c.whenField.isEmpty() && storedValues(before, {c.whenField}).constFirst().toString() != c.whenValue)
            continue;
        if (!db_->tableExists(c.table)) continue;
        const QVariantList from = storedValues(before, c.recordFields), to = storedValues(after, c.recordFields);
        if (from == to) continue;
        QStringList where, sets;
        QVariantList values;
        for (int i = 0; i < c.fields.size(); ++i) {
            where << quoteName(c.fields[i]) + QLatin1String(" = ?");
            if (from[i] != to[i]) {
                sets << quoteName(c.fields[i]) + QLatin1String(" = ?");
                values << to[i];
            }
        }
        const QString table = quoteName(bareTableName(c.table)), condition = where.join(QLatin1String(" AND "));
        if (!c.refusal.isEmpty()) {
            Statement& st = db_->prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition));
            st.bindAll(from);
            st.step();
            const bool has = st.value(0).toLongLong() > 0;
            st.reset();
            if (has) throw DbError::moveRefused(c.refusal);
            continue;
        }
        Statement& st = db_->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1String(", ")), condition));
        st.bindAll(values + from);
        st.step();
        st.reset();
    }
}

void Table::unmarkRow(const Row& row)
{
    if (provisional_) unmarkProvisional(*db_, *provisional_, storedValues(row, provisional_->key));
}

bool Table::holdsProvisionalRow()
{
    return provisional_ && state() == DatasetState::Edit &&
           isProvisional(*db_, *provisional_, storedValues(rowAsRead(), provisional_->key));
}

void Table::holdProvisional(const ProvisionalRows& rows)
{
    // The mark is found held by the lock an edit of the row takes.
    const auto sameNames = [](const QStringList& a, const QStringList& b) {
        if (a.size() != b.size()) return false;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
        return true;
    };
    if (active() && (rows.lockName().compare(definition_.name, Qt::CaseInsensitive) != 0 ||
                     !sameNames(rows.key, definition_.primaryKey)))
        throw DbError(QStringLiteral("Os registros em inclusão de %1 são marcados pela chave da tabela.").arg(tableName_),
                      DbError::Kind::State);
    // Posted again while held (under a new key): its post kept it provisional and in edit.
    if (active() && db_->inTransaction() && provisional_ && holdsProvisionalRow()) return;
    if (!active() || !db_->inTransaction() || state() != DatasetState::Browse || currentRow().id == 0)
        throw DbError(
            QStringLiteral("Um registro em inclusão de %1 é marcado no trabalho que o grava.").arg(tableName_),
            DbError::Kind::State);
    provisional_ = rows;
    markProvisional(*db_, rows, storedValues(currentRow(), rows.key));
    editAgainInUnit();
}

void Table::postProvisional(const ProvisionalRows& rows)
{
    WriteTransaction unit(database());
    post();
    holdProvisional(rows);
    unit.commit();
}

void Table::editAgainInUnit()
{
    // The row just posted, even when the rows were to be read again after the edit (its master
    // moved meanwhile).
    const qint64 posted = currentRow().id;
    settle();
    if (currentRow().id != posted && !gotoBookmark(posted)) throw DbError::recordDeleted();
    // A unit that rolls back takes what it posted (a provisional row's mark with it): the edit
    // begun on the row ends with it, before the post's own undo puts the record back as typed.
    db_->onRollback([self = QPointer<Table>(this), unit = db_->unit()] {
        if (self && self->state() == DatasetState::Edit && self->begunInUnit_ == unit) self->cancel();
    });
    edit();
}

void Table::postHeld()
{
    if (state() != DatasetState::Edit) {
        Dataset::post();
        return;
    }
    WriteTransaction unit(database());
    {
        const QScopedValueRollback<bool> held(postHeld_, true);
        Dataset::post();
    }
    editAgainInUnit();
    unit.commit();
}

void Table::post()
{
    // Whatever route posts it, a row posted before its record's "Gravar" stays provisional and
    // held until that "Gravar".
    if (!savingRecord_ && holdsProvisionalRow())
        postHeld();
    else
        Dataset::post();
}

void Table::moveMark(const Row& before, const Row& after)
{
    if (!provisional_) return;
    const QVariantList from = storedValues(before, provisional_->key);
    const QVariantList to = storedValues(after, provisional_->key);
    if (from == to || !isProvisional(*db_, *provisional_, from)) return;
    unmarkProvisional(*db_, *provisional_, from);
    markProvisional(*db_, *provisional_, to);
}

void Table::doEdit(Row& current)
{
    RecordLock lock = db_->lockRecord(definition_.name, lockKey(current));
    Row fresh;
    if (!fetchById(current.id, fresh)) throw DbError::recordDeleted();
    current = fresh;
    lock_ = std::move(lock);
    begunInUnit_ = db_->unit();
}

Database* Table::enclosingUnit()
{
    return db_->inTransaction() ? db_ : nullptr;
}

Database* Table::unitResumingEdit()
{
    return db_->inTransaction() && begunInUnit_ != db_->unit() ? db_ : nullptr;
}

bool Table::doResumeEdit(const Row& before)
{
    // The lock the post kept for the unit, or taken anew.
    try {
        lock_ = db_->lockRecord(definition_.name, lockKey(before));
    } catch (const DbError& e) {
        if (!e.isRecordLocked()) throw;
        return false;
    }
    begunInUnit_ = 0;
    return true;
}

bool Table::holdsEditedRecord()
{
    if (state() != DatasetState::Edit || !lock_.held()) return false;
    try {
        // The read finds a lost connection and connects again, so that the lock is known lost.
        Row stored;
        const qint64 id = currentRow().id;
        if (!fetchById(id, stored)) return false;
        return !lock_.renew() || fetchById(id, stored);
    } catch (const DbError& e) {
        if (e.isRecordLocked() || e.kind() == DbError::Kind::TakenOver) return false;
        throw;
    }
}

void Table::doCancelEdit()
{
    db_->releaseRecord(lock_);
}

Row Table::doPost(bool inserting, const Row& before, const Row& after, const QVector<bool>& changed)
{
    Row toWrite = after;
    for (int i = 0; i < definition_.fields.size(); ++i) {
        const FieldDef& f = definition_.fields[i];
        if (!toWrite.values[i].isNull() && !(isTextType(f.type) && toWrite.values[i].toString().isEmpty())) continue;
        // A required field, and a key field other than a text (the database refuses a key without
        // a value; an empty text is a key value) or a number the engine gives.
        const bool needed = f.required || (f.type != FieldType::AutoInc && !isTextType(f.type) &&
                                           definition_.isKeyField(f.name));
        if (needed) throw DbError::emptyField(definition_.name, f.name);
    }
    // An edited row keeps the key it was read with, whoever set its fields: the record's other
    // rows are filed under it. A new value of a field declared to move its record gives it a
    // whole key anew, and the rows filed under the old one go with it (carryRows).
    bool moves = false;
    if (!inserting) {
        QString keyChanged;
        bool moved = false;
        for (int i = 0; i < definition_.fields.size(); ++i) {
            const FieldDef& f = definition_.fields[i];
            if (!changed.value(i) || !definition_.isKeyField(f.name) || toStored(after.value(i), f) == toStored(before.value(i), f))
                continue;
            if (definition_.keyMovesRecord(f.name))
                moved = true;
            else if (keyChanged.isEmpty())
                keyChanged = f.name;
        }
        if (!moved && !keyChanged.isEmpty()) throw DbError::keyChanged(definition_.name, keyChanged);
        moves = moved;
    }
    const QString table = quoteName(definition_.name);
    qint64 id = after.id;
    Row stored;
    WriteTransaction post(*db_);
    // A lock that went with a lost connection is taken again, and the row must still be as it
    // was read: another program may have changed it in between.
    if (!inserting && lock_.renew()) {
        if (!fetchById(id, stored)) throw DbError::recordDeleted();
        if (stored.values != before.values) throw DbError::recordChanged();
    }
    if (inserting) {
        QVariantList params;
        for (int i = 0; i < definition_.fields.size(); ++i) {
            const FieldDef& f = definition_.fields[i];
            if (f.type == FieldType::AutoInc && toWrite.values[i].isNull()) {
                Statement& st = db_->prepare(
                    QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(quoteName(f.name), table));
                st.step();
                toWrite.values[i] = st.value(0).toInt();
                st.reset();
            }
            params << toStored(toWrite.values[i], f);
        }
        Statement& st = db_->prepare(insertSql_);
        st.bindAll(params);
        bool found = false;
        if (db_->engine().insertReturnsRow()) {
            found = st.step();
            if (found) stored = readRow(st);
            st.reset();
        } else {
            st.step();
            st.reset();
            found = fetchById(db_->engine().insertedRow(), stored);
        }
        if (!found)
            throw DbError(QStringLiteral("O registro incluído em %1 não foi encontrado depois de gravado, e nada foi "
                                         "gravado. Confira os dados e inclua-o de novo.")
                              .arg(tableName_),
                          DbError::Kind::Io);
    } else {
        QStringList sets;
        QVariantList params;
        for (int i = 0; i < definition_.fields.size(); ++i)
            if (changed.value(i)) {
                sets << quoteName(definition_.fields[i].name) + QLatin1String(" = ?");
                params << toStored(toWrite.values[i], definition_.fields[i]);
            }
        if (!sets.isEmpty()) {
            params << id;
            Statement& st = db_->prepare(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1String(", ")), rowId_));
            st.bindAll(params);
            st.step();
            if (db_->engine().changedRows() == 0) throw DbError::recordDeleted();
        }
    }
    // An update reads back before the commit: the same row, without a read transaction after it.
    if (!inserting && !fetchById(id, stored)) throw DbError::recordDeleted();
    if (moves) carryRows(before, toWrite);
    if (!inserting && postHeld_)
        moveMark(before, stored);
    else if (!inserting && savingRecord_)
        unmarkRow(before);
    post.commit();
    db_->releaseRecord(lock_);
    return stored;
}

Dataset::AfterDelete Table::doDelete(const Row& row, Row& next)
{
    {
        RecordLock lock = db_->lockRecord(definition_.name, lockKey(row));
        WriteTransaction removal(*db_);
        Statement& st =
            db_->prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteName(definition_.name), rowId_));
        st.bind(1, row.id);
        st.step();
        unmarkRow(row);
        removal.commit();
        db_->releaseRecord(lock);
    }
    const QVariantList key = orderKey(row);
    chunk_ = kFirstWindow;
    wholeOffered_ = false;
    std::vector<Row> after = fetch(true, &key, false, chunk_);
    startHeld_ = false;
    endHeld_ = int(after.size()) < chunk_;
    if (!after.empty()) {
        buf_.assign(after.begin(), after.end());
        pos_ = 0;
        next = buf_.front();
        return AfterDelete::Following;
    }
    std::vector<Row> before = fetch(false, &key, false, chunk_);
    startHeld_ = int(before.size()) < chunk_;
    if (!before.empty()) {
        buf_.assign(before.rbegin(), before.rend());
        pos_ = buf_.size() - 1;
        next = buf_.back();
        return AfterDelete::Preceding;
    }
    buf_.clear();
    pos_ = 0;
    return AfterDelete::Empty;
}

void Table::doInitRecord(Row& row)
{
    // A row begun inside a unit of work that fails is cancelled with it, never posted later.
    begunInUnit_ = db_->unit();
    if (begunInUnit_)
        db_->onRollback([self = QPointer<Table>(this)] {
            if (self && self->state() == DatasetState::Insert) self->cancel();
        });
    if (!master_ || !master_->active() || master_->isEmpty()) return;
    for (int i = 0; i < detailFields_.size(); ++i)
        for (int k = 0; k < definition_.fields.size(); ++k)
            if (definition_.fields[k].name.compare(detailFields_[i], Qt::CaseInsensitive) == 0)
                row.values[k] = toFieldValue(master_->fieldByName(masterFields_[i]).value(), definition_.fields[k]);
}

int Table::recordCount()
{
    requireOpen();
    Where w = baseWhere();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteName(definition_.name));
    if (!w.conditions.isEmpty()) sql += QLatin1String(" WHERE ") + w.conditions.join(QLatin1String(" AND "));
    Statement& st = db_->prepare(sql);
    st.bindAll(w.params);
    st.step();
    const int n = st.value(0).toInt();
    st.reset();
    return n;
}

std::vector<qint64> Table::bookmarks()
{
    requireOpen();
    std::vector<qint64> marks;
    // The views hear of a short list that one read just brought whole: its bookmarks are those
    // the statement would give.
    if (wholeOffered_) {
        marks.reserve(buf_.size());
        for (const Row& r : buf_) marks.push_back(r.id);
        return marks;
    }
    const Where w = baseWhere();
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(rowId_, quoteName(definition_.name));
    if (!w.conditions.isEmpty()) sql += QLatin1String(" WHERE ") + w.conditions.join(QLatin1String(" AND "));
    sql += QLatin1String(" ORDER BY ") + orderList(int(w.fixed.size()), true);
    Statement& st = db_->prepare(sql);
    st.bindAll(w.params);
    while (st.step()) marks.push_back(st.value(0).toLongLong());
    st.reset();
    return marks;
}

std::vector<Row> Table::rowsWithBookmarks(const std::vector<qint64>& marks)
{
    requireOpen();
    std::vector<Row> rows;
    if (marks.empty()) return rows;
    const QStringList places(qsizetype(marks.size()), QStringLiteral("?"));
    Statement& st =
        db_->prepare(selectSql_ + QStringLiteral(" WHERE %1 IN (%2)").arg(rowId_, places.join(QLatin1String(", "))));
    for (size_t i = 0; i < marks.size(); ++i) st.bind(int(i) + 1, marks[i]);
    rows.reserve(marks.size());
    while (st.step()) rows.push_back(readRow(st));
    st.reset();
    return rows;
}

void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    ++shape_;
    rangeStart_ = start;
    rangeEnd_ = end;
    hasRange_ = true;
    rowsSelectionChanged();
}

void Table::cancelRange()
{
    ++shape_;
    hasRange_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    rowsSelectionChanged();
}

bool Table::findKey(const QVariantList& values)
{
    requireOpen();
    checkBrowseMode();
    const int n = int(qMin(values.size(), qsizetype(orderFields_.size())));
    if (n == 0) return false;
    Where eq;
    for (int i = 0; i < n; ++i) {
        eq.conditions << compareItem(db_->engine(), orderExprs_[i], "=");
        eq.params << keyValue(i, toFieldValue(values[i], definition_.fields[orderFields_[i]]));
    }
    eq.fixed = eq.params;
    std::vector<Row> rows = fetch(true, nullptr, false, 1, &eq);
    if (rows.empty()) return false;
    positionAndShow(rows.front());
    return true;
}

void Table::findNearest(const QVariantList& values)
{
    requireOpen();
    checkBrowseMode();
    const int n = int(qMin(values.size(), qsizetype(orderFields_.size())));
    QVariantList key;
    for (int i = 0; i < n; ++i) key << keyValue(i, toFieldValue(values[i], definition_.fields[orderFields_[i]]));
    std::vector<Row> rows = fetch(true, n > 0 ? &key : nullptr, true, 1, nullptr, true);
    if (rows.empty())
        last();
    else
        positionAndShow(rows.front());
}

bool Table::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireOpen();
    checkBrowseMode();
    Where w;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef* f = definition_.findField(fields[i]);
        if (!f)
            throw DbError(QStringLiteral("A tabela %1 não tem o campo %2, e a operação não foi feita. %3")
                              .arg(tableName_, fields[i], kReportFault),
                          DbError::Kind::NotFound);
        const QString col = quoteName(f->name);
        const QVariant typed = toFieldValue(values.value(i), *f);
        if (typed.isNull() && !isTextType(f->type)) {
            w.conditions << col + QLatin1String(" IS NULL");
        } else if (isTextType(f->type) && (options.caseInsensitive || options.partialKey)) {
            const QString text = typed.toString();
            const QString lhs =
                options.caseInsensitive ? QStringLiteral("%1(%2)").arg(QLatin1String(kFoldFunction), col) : col;
            const QString value = options.caseInsensitive ? foldText(text) : text;
            if (options.partialKey) {
                // The leading characters compared, not a LIKE on a bound pattern: SQLite prepares
                // such a statement anew each time the pattern is bound.
                w.conditions << QStringLiteral("substr(%1, 1, ?) = ?").arg(lhs);
                w.params << int(value.toUcs4().size()) << value;
            } else {
                w.conditions << lhs + QLatin1String(" = ?");
                w.params << value;
            }
        } else {
            w.conditions << col + QLatin1String(" = ?");
            w.params << toStored(typed, *f);
        }
    }
    std::vector<Row> rows = fetch(true, nullptr, false, 1, &w);
    if (rows.empty()) return false;
    positionAndShow(rows.front());
    return true;
}

void Table::setFilter(const QString& condition, const QVariantList& params)
{
    ++shape_;
    filter_ = condition;
    filterParams_ = params;
    if (filtered_) rowsSelectionChanged();
}

void Table::setFiltered(bool on)
{
    ++shape_;
    filtered_ = on;
    rowsSelectionChanged();
}

void Table::setRangeAndFilter(const QVariantList& start, const QVariantList& end, const QString& condition,
                              const QVariantList& params)
{
    ++shape_;
    hasRange_ = !start.isEmpty() || !end.isEmpty();
    rangeStart_ = start;
    rangeEnd_ = end;
    filter_ = condition;
    filterParams_ = params;
    filtered_ = true;
    rowsSelectionChanged();
}

void Table::rowsSelectionChanged()
{
    if (!active()) return;
    // Other rows: views reread them; a list that the first window held whole gives its bookmarks.
    const QScopedValueRollback<bool> offer(wholeOffered_);
    moveAmongNewRows([this] {
        first();
        wholeOffered_ = startHeld_ && endHeld_;
    });
}

void Table::setMasterSource(Dataset* master, const QString& masterFields, const QString& detailFields)
{
    ++shape_;
    if (master_) disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    linkedKnown_ = false;
    masterFields_ = splitFields(masterFields);
    detailFields_ = splitFields(detailFields.isEmpty() ? masterFields : detailFields);
    if (master_) {
        connect(master_, &Dataset::scrolled, this, &Table::masterMoved);
        connect(master_, &Dataset::dataChanged, this, &Table::masterMoved);
    }
    if (active()) first();
}

QVariantList Table::masterKey() const
{
    QVariantList key;
    if (master_ && master_->active() && !master_->isEmpty())
        for (const QString& f : masterFields_) key << master_->fieldByName(f).value();
    return key;
}

void Table::masterMoved()
{
    if (!active() || pending() || readingPending()) return;
    if (state() != DatasetState::Browse) {
        linkedKnown_ = false;  // the screen ends the edit; the next move reads the rows again
        return;
    }
    // A master whose own rows are pending is not read here: the detail's rows follow it later.
    if (!master_ || !master_->pending()) {
        // A master record with the same linking values (or the same record told twice, moved and
        // changed) keeps the detail's rows and position.
        if (linkedKnown_ && masterKey() == linkedKey_) return;
    }
    linkedKnown_ = false;
    invalidate();  // the detail holds another master's rows: read on first use, views told now
}

void Table::doReadPending()
{
    QVariantList key = masterKey();
    first();
    linkedKey_ = std::move(key);
    linkedKnown_ = true;
}

}  // namespace plexon::db

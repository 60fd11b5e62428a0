/*
 * Builds table definitions by chained calls that check each new field, key and index against what
 * the definition already holds, throwing std::logic_error on a repeat or an unknown field. Keeps
 * one process-wide catalogue of definitions keyed by the bare, upper-cased table name. Provider
 * functions registered before main() are only queued; the first findTableDef or registeredTables
 * call runs them, so their definitions appear there. Stored names are checked separately, and
 * checkedTableDef returns a copy whose table name is bare and validated, throwing DbError at the
 * first bad name.
 */
#include "platform/db/TableDef.h"

#include "platform/db/Errors.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

namespace plexon::db {

namespace {
// Sets only name, type, size and default; every other FieldDef member keeps its own default until
// a later call such as required() changes it.
FieldDef makeField(const QString& name, FieldType type, int size = 0, QVariant def = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.defaultValue = std::move(def);
    return f;
}
}  // namespace

TableDef& TableDef::field(FieldDef def)
{
    // findField compares case-insensitively, so adding "Nome" after "NOME" throws, and the
    // definition is left without the new field.
    if (findField(def.name)) throw std::logic_error(("Definição de tabela errada: campo " + def.name + " repetido em " + name).toStdString());
    fields.append(std::move(def));
    return *this;
}

TableDef& TableDef::text(const QString& f, int size, QVariant def)
{
    return field(makeField(f, FieldType::Text, size, std::move(def)));
}
TableDef& TableDef::shortInt(const QString& f, QVariant def)
{
    return field(makeField(f, FieldType::Short, 0, std::move(def)));
}
TableDef& TableDef::longInt(const QString& f, QVariant def)
{
    return field(makeField(f, FieldType::Long, 0, std::move(def)));
}
TableDef& TableDef::number(const QString& f, QVariant def)
{
    return field(makeField(f, FieldType::Number, 0, std::move(def)));
}
TableDef& TableDef::date(const QString& f)
{
    return field(makeField(f, FieldType::Date));
}
TableDef& TableDef::time(const QString& f)
{
    return field(makeField(f, FieldType::Time));
}
TableDef& TableDef::dateTime(const QString& f)
{
    return field(makeField(f, FieldType::DateTime));
}
TableDef& TableDef::logical(const QString& f, QVariant def)
{
    return field(makeField(f, FieldType::Logical, 0, std::move(def)));
}
TableDef& TableDef::memo(const QString& f)
{
    return field(makeField(f, FieldType::Memo));
}
TableDef& TableDef::blob(const QString& f)
{
    return field(makeField(f, FieldType::Blob));
}
TableDef& TableDef::autoInc(const QString& f)
{
    return field(makeField(f, FieldType::AutoInc));
}

TableDef& TableDef::required(const QString& f)
{
    // The first field matching case-insensitively is marked; an unknown name throws, so required()
    // must follow the field's declaration.
    for (FieldDef& d : fields)
        if (d.name.compare(f, Qt::CaseInsensitive) == 0) {
            d.required = true;
            return *this;
        }
    throw std::logic_error(("Definição de tabela errada: campo " + f + " desconhecido em " + name).toStdString());
}

TableDef& TableDef::key(const QStringList& keyFields)
{
    // Every key field must already be declared, so key() goes after the field calls; the new list
    // replaces any earlier key whole, spelled as given.
    for (const QString& f : keyFields)
        if (!findField(f)) throw std::logic_error(("Definição de tabela errada: campo " + f + " da chave falta em " + name).toStdString());
    primaryKey = keyFields;
    return *this;
}

TableDef& TableDef::index(const QString& indexName, const QStringList& indexFields, bool caseInsensitive, bool unique,
                          const QStringList& exactFields)
{
    // Index names repeat only on an exact match here, unlike field names.
    for (const IndexDef& i : indexes)
        if (i.name == indexName) throw std::logic_error(("Definição de tabela errada: índice " + indexName + " repetido em " + name).toStdString());
    for (const QString& f : indexFields)
        if (!findField(f)) throw std::logic_error(("Definição de tabela errada: campo " + f + " do índice falta em " + name).toStdString());
    IndexDef idx;
    idx.name = indexName;
    idx.fields = indexFields;
    idx.caseInsensitive = caseInsensitive;
    idx.unique = unique;
    idx.exactFields = exactFields;
    indexes.append(idx);
    return *this;
}

const FieldDef* TableDef::findField(const QString& f) const
{
    for (const FieldDef& d : fields)
        if (d.name.compare(f, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const IndexDef* TableDef::findIndex(const QString& indexName) const
{
    // Exact name first, then any case: with "ByName" and "BYNAME" both declared, "BYNAME" finds
    // its own index and "byname" finds the first one declared.
    for (const IndexDef& i : indexes)
        if (i.name == indexName) return &i;
    for (const IndexDef& i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

bool TableDef::isKeyField(const QString& f) const
{
    return primaryKey.contains(f, Qt::CaseInsensitive);
}

TableDef& TableDef::movesRecord(const QString& keyField, const QList<CarriedRows>& carried)
{
    const auto wrong = [this](const QString& what) {
        return std::logic_error(("Definição de tabela errada: " + what + " em " + name).toStdString());
    };
    // The key must be set before movesRecord, since isKeyField reads primaryKey.
    if (!isKeyField(keyField)) throw wrong(keyField + " não é campo da chave");
    for (const CarriedRows& c : carried) {
        // Each carried group pairs its fields with the record's fields one to one, so the two
        // lists must be equal in length and not empty.
        if (c.fields.isEmpty() || c.fields.size() != c.recordFields.size())
            throw wrong("as linhas de " + c.table + " não dizem com que campos seguem o registro");
        for (const QString& f : c.recordFields)
            if (!isKeyField(f)) throw wrong(f + " (das linhas de " + c.table + ") não é campo da chave");
        // A group equal to one already listed is not added twice.
        if (!carriedRows.contains(c)) carriedRows << c;
    }
    movingKeyFields << keyField;
    return *this;
}

bool TableDef::keyMovesRecord(const QString& f) const
{
    return movingKeyFields.contains(f, Qt::CaseInsensitive);
}

namespace {
QHash<QString, TableDef>& catalogue()
{
    static QHash<QString, TableDef> c;
    return c;
}

// Registration functions handed in before main() runs: they are called at the first lookup,
// when every constant their definitions use has been initialised.
QList<void (*)()>& pendingProviders()
{
    static QList<void (*)()> p;
    return p;
}

void runPendingProviders()
{
    while (!pendingProviders().isEmpty()) pendingProviders().takeFirst()();
}
}  // namespace

// The bool result lets a provider be queued by initialising a namespace-scope variable, before
// main() runs.
bool registerTableProvider(void (*provider)())
{
    pendingProviders().append(provider);
    return true;
}

QString bareTableName(const QString& name)
{
    // Trims, then drops one trailing ".db" in any case: " clifor.DB " gives "clifor".
    QString n = name.trimmed();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) n.chop(3);
    return n;
}

namespace {

// What is wrong with a stored name, or nothing.
QString nameFault(const QString& name, bool field)
{
    // ASCII letters, digits and '_' only, not starting with a digit: "2Vias" and "Preço" fail here
    // before their length is checked.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(name).hasMatch())
        return QStringLiteral("use letras sem acento, algarismos e '_', começando por letra ou '_'");
    if (name.size() > kMaxNameLength)
        return QStringLiteral("tem mais de %1 caracteres, que o servidor de dados corta").arg(kMaxNameLength);
    const QString lower = name.toLower();
    // Prefixes are compared on the lower-cased name, so "SQLite_x" is refused as well.
    for (const char* prefix : {"pg_", "sqlite_", "plx_"})
        if (lower.startsWith(QLatin1String(prefix)))
            return QStringLiteral("nomes começados por %1 são dos próprios bancos de dados").arg(QLatin1String(prefix));
    // The columns every row has on one engine or the other.
    if (field)
        for (const char* system : {"rowid", "_rowid_", "oid", "tableoid", "xmin", "xmax", "cmin", "cmax", "ctid"})
            if (lower == QLatin1String(system))
                return QStringLiteral("os bancos de dados guardam esse nome para uma coluna própria");
    return {};
}

QString checkedName(const QString& name, bool field)
{
    const QString fault = nameFault(name, field);
    if (fault.isEmpty()) return name;
    QString shown = name;
    // Control characters become '?' only in the name shown in the message.
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'?';
    throw DbError(QStringLiteral("O nome de %1 '%2' não pode ser usado nos dados: %3. ")
                          .arg(field ? QStringLiteral("campo") : QStringLiteral("tabela"), shown, fault) +
                      kReportFault,
                  DbError::Kind::InvalidValue);
}

}  // namespace

QString checkedTableName(const QString& name)
{
    return checkedName(bareTableName(name), false);
}

TableDef checkedTableDef(const TableDef& def)
{
    TableDef checked = def;
    checked.name = checkedTableName(def.name);
    // Field names are validated but kept as written; only the table name is rewritten: "Clifor.db"
    // becomes "Clifor".
    for (const FieldDef& f : def.fields) checkedName(f.name, true);
    return checked;
}

void registerTable(const TableDef& def)
{
    // A later definition under the same bare name in any case, e.g. "clifor.DB" after "Clifor",
    // replaces the earlier one; the stored definition keeps its name as given.
    catalogue().insert(bareTableName(def.name).toUpper(), def);
}

const TableDef* findTableDef(const QString& name)
{
    // Queued providers run first, so a lookup sees every definition they register.
    runPendingProviders();
    auto& c = catalogue();
    auto it = c.constFind(bareTableName(name).toUpper());
    return it == c.constEnd() ? nullptr : &it.value();
}

QStringList registeredTables()
{
    runPendingProviders();
    QStringList names;
    // Names come from the definitions as registered, so they keep their case and any ".db" suffix.
    for (const TableDef& d : catalogue()) names << d.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace plexon::db

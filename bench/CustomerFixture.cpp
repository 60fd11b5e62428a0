/*
 * Generates a customer table for benchmarks and the raw sqlite3 tools to fill it. customerDef
 * gives the table in the engine's definition form; CustomerGenerator draws repeatable rows from a
 * xorshift seed, one value per field in definition order; toPlain turns those values into sqlite3
 * types and bindRow binds them by position into the statement from insertSql. PlainDb is a raw
 * connection that owns every statement it prepares. CustomerFolder lets the engine create the
 * table and indexes in a temporary folder, then inserts the rows through PlainDb in one
 * transaction. The field order of the definition fixes the column order in every one of these
 * steps.
 */
#include "CustomerFixture.h"

#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <stdexcept>

namespace plexon::bench {

using db::FieldType;
using db::TableDef;

// The key is (Filial, Cod_Clifor); the order of the fields here is the column order used by row,
// toPlain, insertSql and selectColumns.
TableDef customerDef()
{
    return TableDef(kCustomerTable)
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .text("Sistema", 1)
        .text("NOME", 40)
        .text("FANTASIA", 40)
        .text("CIDADE", 40)
        .text("ESTADO", 2)
        .text("COD_CEPEND", 8)
        .text("ENDERECO", 40)
        .text("COMPLEMENTO", 20)
        .text("BAIRRO", 20)
        .longInt("NUMERO")
        .text("TELEFONE1", 15)
        .text("TELEFONE2", 15)
        .text("FAX", 15)
        .text("CGC", 14)
        .text("INSC_EST", 16)
        .date("DATA_ULTC")
        .number("VALOR_ULTC")
        .date("DTMAIORCOM")
        .number("MAIOR_COM")
        .number("ICM")
        .text("NOM_CONTAT", 20)
        .number("LIMITCRED")
        .shortInt("MAXDIASATR")
        .text("OBSERVACAO", 80)
        .date("DATA_CAD")
        .text("CODCONTABI", 15)
        .shortInt("QTD_VISITA")
        .text("CIFFOB", 1)
        .number("DESP_FINAN")
        .longInt("Cod_Vend1")
        .longInt("Cod_Vend2")
        .shortInt("Cod_Regiao")
        .longInt("Cod_Transp")
        .shortInt("Tipo")
        .text("E_Mail", 60)
        .number("COMISSAO")
        .logical("Ativo")
        .date("Data_Renov")
        .logical("Simples")
        .logical("Revenda")
        .text("CodMunicipio", 7)
        .text("InscMunicipal", 20)
        .memo("Obs")
        .key({"Filial", "Cod_Clifor"})
        .index(kNameIndex, {"Filial", "NOME"}, true);
}

namespace {

const QStringList kFirst = {"José",   "João",    "Antônio", "Conceição", "Álvaro",  "Márcia",   "André",   "Lúcia",
                            "Sérgio", "Fábio",   "Inês",    "Tânia",     "Cláudio", "Otávio",   "Ângela",  "Mônica",
                            "Luís",   "Vitória", "Bárbara", "Gonçalo",   "Maria",   "Ana",      "Carlos",  "Paulo",
                            "Pedro",  "Rafael",  "Helena",  "Beatriz",   "Rodrigo", "Fernanda", "Juliana", "Marcos"};
const QStringList kLast = {"da Silva", "Gonçalves", "Araújo",   "Conceição", "Simões",     "Magalhães", "Guimarães",
                           "Brandão",  "Falcão",    "Assunção", "Peçanha",   "Lemos",      "Souza",     "Oliveira",
                           "Pereira",  "Costa",     "Ribeiro",  "Martins",   "Carvalho",   "Almeida",   "Lopes",
                           "Gomes",    "Barbosa",   "Rocha",    "Dias",      "Nascimento", "Andrade",   "Moreira",
                           "Nunes",    "Marques",   "Machado",  "Mendes"};
const QStringList kSuffix = {"", "", "", " Ltda", " ME", " & Cia", " Comércio", " Transportes"};
const QStringList kCity = {"São Paulo", "Belém",   "Maceió",         "Florianópolis", "Goiânia",  "Cuiabá",
                           "Vitória",   "Niterói", "Ribeirão Preto", "Jundiaí",       "Curitiba", "Londrina"};

// Passes text through db::foldText, giving a third spelling of names besides upper case and the
// original.
QString plainLetters(const QString& s)
{
    return db::foldText(s);
}

}  // namespace

// A zero seed becomes 1, because a xorshift state of zero stays zero forever.
CustomerGenerator::CustomerGenerator(unsigned seed) : def_(customerDef()), state_(seed ? seed : 1) {}

// Returns a value from 0 to n - 1; n must be positive.
int CustomerGenerator::pick(int n)
{
    // xorshift32: the same sequence on every platform
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return int(state_ % unsigned(n));
}

QString CustomerGenerator::namePrefix()
{
    QString p = kFirst[pick(kFirst.size())];
    // Half the prefixes add one to four letters of a surname: "Márcia" with "Gu" becomes "Márcia
    // Gu", and may then come out upper case as "MÁRCIA GU".
    if (pick(2)) p += QLatin1Char(' ') + kLast[pick(kLast.size())].left(1 + pick(4));
    switch (pick(3)) {
        case 0:
            return p.toUpper();
        case 1:
            return plainLetters(p);
        default:
            return p;
    }
}

// Draws the name and city first, then one value per field; since every draw advances the same
// state, the same seed and the same sequence of calls give the same rows.
QVariantList CustomerGenerator::row(int filial, int code)
{
    // The name has a first name, two surnames and an optional suffix, as "Ana Costa Lopes Ltda";
    // one in three is upper case.
    QString name = kFirst[pick(kFirst.size())] + QLatin1Char(' ') + kLast[pick(kLast.size())] + QLatin1Char(' ') +
                   kLast[pick(kLast.size())] + kSuffix[pick(kSuffix.size())];
    if (pick(3) == 0) name = name.toUpper();
    const QString city = kCity[pick(kCity.size())];
    QVariantList out;
    for (const db::FieldDef& f : def_.fields) {
        const QString n = f.name.toUpper();
        QVariant v;
        if (n == "FILIAL")
            v = filial;
        else if (n == "COD_CLIFOR")
            v = code;
        else if (n == "NOME")
            v = name.left(40);
        else if (n == "FANTASIA")
            v = name.section(QLatin1Char(' '), 0, 1);
        else if (n == "CIDADE")
            v = city;
        else if (n == "ESTADO")
            v = QStringLiteral("SP");
        else if (n == "E_MAIL")
            v = plainLetters(name.section(QLatin1Char(' '), 0, 0)).toLower() + "@exemplo.com.br";
        else {
            switch (f.type) {
                case FieldType::Text:
                    // One in five text fields is null; the rest hold the field's first three
                    // letters, a dash and a number, cut to the field's size.
                    v = pick(5) == 0 ? QString()
                                     : QStringLiteral("%1-%2").arg(f.name.left(3)).arg(pick(100000)).left(f.size);
                    break;
                case FieldType::Memo:
                    v = pick(4) == 0 ? QStringLiteral("Cliente desde %1, atenção ao crédito.").arg(1990 + pick(35))
                                     : QString();
                    break;
                case FieldType::Short:
                    v = pick(500);
                    break;
                case FieldType::Long:
                case FieldType::AutoInc:
                    v = pick(1000000);
                    break;
                case FieldType::Number:
                    // One in ten numbers is null; the rest fall between 0.00 and 99999.99.
                    v = pick(10) == 0 ? QVariant() : QVariant(pick(10000000) / 100.0);
                    break;
                case FieldType::Date:
                    // Four in five dates are set, up to 8999 days after 2000-01-01; the rest stay
                    // null.
                    if (pick(5)) v = QDate(2000, 1, 1).addDays(pick(9000));
                    break;
                case FieldType::DateTime:
                    v = QDateTime(QDate(2020, 1, 1).addDays(pick(2500)), QTime(pick(24), pick(60), pick(60)));
                    break;
                case FieldType::Logical:
                    // Three in four logical fields are set, true or false in equal shares.
                    if (pick(4)) v = pick(2) == 1;
                    break;
                default:
                    break;
            }
        }
        out << v;
    }
    return out;
}

PlainRow toPlain(const TableDef& def, const QVariantList& typed)
{
    PlainRow row(typed.size());
    for (int i = 0; i < typed.size(); ++i) {
        const QVariant& v = typed[i];
        PlainValue& p = row[i];
        const FieldType t = def.fields[i].type;
        if (v.isNull()) {
            // A null text field becomes an empty text value, bound as '' rather than NULL; null
            // fields of other types bind as NULL.
            p.type = db::isTextType(t) ? SQLITE_TEXT : SQLITE_NULL;
            continue;
        }
        switch (t) {
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc:
                p.type = SQLITE_INTEGER;
                p.i = v.toLongLong();
                break;
            case FieldType::Logical:
                p.type = SQLITE_INTEGER;
                p.i = v.toBool() ? 1 : 0;
                break;
            case FieldType::Number:
                p.type = SQLITE_FLOAT;
                p.d = v.toDouble();
                break;
            case FieldType::Date:
                p.type = SQLITE_TEXT;
                // Dates are stored as ISO text, as "2010-03-05".
                p.s = v.toDate().toString(Qt::ISODate).toStdString();
                break;
            case FieldType::DateTime:
                p.type = SQLITE_TEXT;
                p.s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
                break;
            default:
                p.type = SQLITE_TEXT;
                p.s = v.toString().toStdString();
                break;
        }
    }
    return row;
}

PlainDb::PlainDb(const QString& file)
{
    // Without SQLITE_OPEN_CREATE, a missing file makes the open fail and throws.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    // Waits up to 30 seconds on a locked database before a statement fails as busy.
    sqlite3_busy_timeout(db_, 30000);
    db::registerFolding(db_);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
}

PlainDb::~PlainDb()
{
    // Finalizes every statement prepared through this connection before closing it, so callers
    // must not finalize them themselves.
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
}

sqlite3_stmt* PlainDb::prepare(const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    statements_.push_back(st);
    return st;
}

void PlainDb::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

void bindRow(sqlite3_stmt* st, const PlainRow& row)
{
    for (int i = 0; i < int(row.size()); ++i) {
        const PlainValue& v = row[i];
        switch (v.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(st, i + 1, v.i);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(st, i + 1, v.d);
                break;
            case SQLITE_TEXT:
                // SQLITE_STATIC needs the row's strings to outlive the step; CustomerFolder keeps
                // the row alive until after sqlite3_step.
                sqlite3_bind_text(st, i + 1, v.s.data(), int(v.s.size()), SQLITE_STATIC);
                break;
            default:
                sqlite3_bind_null(st, i + 1);
                break;
        }
    }
}

// Columns and placeholders follow the definition's field order, matching the positions bindRow
// uses.
std::string insertSql(const TableDef& def)
{
    std::string cols, marks;
    for (const db::FieldDef& f : def.fields) {
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += f.name.toStdString();
        marks += "?";
    }
    return "INSERT INTO " + def.name.toStdString() + " (" + cols + ") VALUES (" + marks + ")";
}

// Selects rowid first, followed by the fields in definition order.
std::string selectColumns(const TableDef& def)
{
    std::string cols = "rowid";
    for (const db::FieldDef& f : def.fields) cols += ", " + f.name.toStdString();
    return cols;
}

CustomerFolder::CustomerFolder(int rows)
{
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    const TableDef def = customerDef();
    db::registerTable(def);
    db::Database::at(path()).table(kCustomerTable);  // the engine creates table and indexes
    if (rows == 0) return;                           // filled by the caller (on a database server)

    PlainDb plain(databaseFile());
    sqlite3_stmt* insert = plain.prepare(insertSql(def));
    // A fixed seed gives the same customers in every folder.
    CustomerGenerator gen(20261214);
    plain.exec("BEGIN IMMEDIATE");
    for (int i = 0; i < rows; ++i) {
        // Filial cycles 1 to 4 and the code rises every four rows, so (Filial, Cod_Clifor) never
        // repeats: row 5 gets Filial 2 and code 2.
        const PlainRow row = toPlain(def, gen.row(1 + i % 4, 1 + i / 4));
        bindRow(insert, row);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(plain.handle()));
        sqlite3_reset(insert);
    }
    plain.exec("COMMIT");
}

// The table's database file inside the temporary folder, the one PlainDb opens to fill it.
QString CustomerFolder::databaseFile() const
{
    return QDir(path()).filePath(QLatin1String(db::Database::kFileName));
}

}  // namespace plexon::bench

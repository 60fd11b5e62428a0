/*
 * Reads and writes the rows of ParametrosEmpresa by name for a branch. Reads go through one
 * in-process copy of a single branch's rows, keyed by the folder the alias resolves to and the
 * branch; asking for another folder or branch drops the copy and reloads it with one query, and
 * consultas counts those queries. GravaParametro inserts or updates a row by branch and name
 * inside a write transaction, then drops the copy so the next read sees the write. A read that
 * fails shows a message, and the readers then return false or an empty text.
 */
#include "foundation/ParametrosEmpresa.h"

#include <QDebug>

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"

#include <QByteArray>
#include <QHash>
#include <optional>

namespace plexon::foundation {

namespace {

const QString kTabela = QStringLiteral("ParametrosEmpresa");

// Copied fields of one row (Filial and the two dates are not kept).
struct Parametro {
    int CodParametro = 0;
    QString DescParametro;
    QString ValorStr;
    double ValorNumerico = 0;
    QString ValorWide;
    QByteArray ValorOleObject;
    bool ValorBoolean = false;
};

// At most one copy exists at a time. The resolved folder is part of the key, so an alias that now
// names another company folder forces a reload even for the same branch.
struct Cache {
    QString pasta;  // folder the alias named when the copy was filled
    int filial = 0;
    QHash<QString, Parametro> porNome;
};

std::optional<Cache>& cache()
{
    static std::optional<Cache> c;
    return c;
}

// Counts the queries actually run, that is, cache misses. It rises before the query opens, so a
// failed read counts too.
int& consultas()
{
    static int n = 0;
    return n;
}

// A DbError carries its own message; any other exception gives what(), decoded as local 8-bit
// text.
QString textoErro(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const db::DbError*>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

// The copy for the branch, filled when missing; null when the rows cannot be read.
const Cache* parametrosDaFilial(const QString& Banco, int Filial)
{
    registerParametrosEmpresaTable();
    const QString pasta = db::aliases::resolve(Banco);
    auto& c = cache();
    if (c && c->pasta == pasta && c->filial == Filial) return &*c;
    // The copy is dropped before reading, so a failed read leaves no copy and the next call
    // queries again.
    c.reset();
    try {
        ++consultas();
        db::Query q(Banco, QStringLiteral("SELECT CodParametro, DescParametro, NomeParametro, ValorStr, ValorNumerico, "
                                          "ValorWide, ValorOleObject, ValorBoolean FROM ParametrosEmpresa "
                                          "WHERE Filial = :Filial ORDER BY CodParametro"));
        q.bindValue(QStringLiteral("Filial"), Filial);
        q.open();
        Cache novo{pasta, Filial, {}};
        for (q.first(); !q.eof(); q.next()) {
            const QString nome = q.fieldByName(QStringLiteral("NomeParametro")).asString();
            // With codes 5 and 9 both named "X", the row with code 5 is kept.
            if (novo.porNome.contains(nome)) continue;  // the first in the query's order wins
            novo.porNome.insert(nome, Parametro{
                                          q.fieldByName(QStringLiteral("CodParametro")).asInteger(),
                                          q.fieldByName(QStringLiteral("DescParametro")).asString(),
                                          q.fieldByName(QStringLiteral("ValorStr")).asString(),
                                          q.fieldByName(QStringLiteral("ValorNumerico")).asFloat(),
                                          q.fieldByName(QStringLiteral("ValorWide")).asString(),
                                          q.fieldByName(QStringLiteral("ValorOleObject")).asBytes(),
                                          q.fieldByName(QStringLiteral("ValorBoolean")).asBoolean(),
                                      });
        }
        c = std::move(novo);
        return &*c;
    } catch (const std::exception& e) {
        // Because no copy is stored on failure, every later read retries the query and can show
        // this message again.
        ui::message(QStringLiteral("Erro na abertura da sessão de parametros : ") + textoErro(e));
        return nullptr;
    }
}

const Parametro* procura(const QString& Banco, int Filial, const QString& NomeParametro)
{
    const Cache* c = parametrosDaFilial(Banco, Filial);
    if (!c) return nullptr;
    // Names match exactly, so case and spacing must agree with the stored NomeParametro.
    auto it = c->porNome.constFind(NomeParametro);
    return it == c->porNome.constEnd() ? nullptr : &it.value();
}

}  // namespace

db::TableDef tabelaParametrosEmpresa()
{
    // Rows are keyed by branch and code; the parameter name is not part of the key.
    return db::TableDef(kTabela)
        .longInt(QStringLiteral("Filial"))
        .required(QStringLiteral("Filial"))
        .longInt(QStringLiteral("CodParametro"))
        .required(QStringLiteral("CodParametro"))
        .text(QStringLiteral("DescParametro"), 255)
        .text(QStringLiteral("NomeParametro"), 40)
        .text(QStringLiteral("ValorStr"), 255)
        .number(QStringLiteral("ValorNumerico"))
        .memo(QStringLiteral("ValorWide"))
        .blob(QStringLiteral("ValorOleObject"))
        .logical(QStringLiteral("ValorBoolean"))
        .date(QStringLiteral("DataCadastro"))
        .date(QStringLiteral("DataManutencao"))
        .key({QStringLiteral("Filial"), QStringLiteral("CodParametro")});
}

void registerParametrosEmpresaTable()
{
    // The comma expression runs registerTable once per process, through the static's one-time
    // initialisation.
    static const bool registrada = (db::registerTable(tabelaParametrosEmpresa()), true);
    Q_UNUSED(registrada);
}

// Loads the copy ahead of the first read; a failure is shown here and the readers retry later.
void AbreParametros(const QString& Banco, int Filial)
{
    parametrosDaFilial(Banco, Filial);
}

bool LeParametroLogico(const QString& Banco, int Filial, const QString& NomeParametro)
{
    const Parametro* p = procura(Banco, Filial, NomeParametro);
    // A missing parameter or a failed read gives false.
    return p && p->ValorBoolean;
}

QString LeParametroTexto(const QString& Banco, int Filial, const QString& NomeParametro)
{
    const Parametro* p = procura(Banco, Filial, NomeParametro);
    return p ? p->ValorStr : QString();
}

bool GravaParametro(const QString& Banco, int Filial, const QString& NomeParametro, int CodParametro, bool ValorBoolean,
                    int ValorNumerico, const QString& ValorStr, OnFailure falha)
{
    registerParametrosEmpresaTable();
    static const QString existe = QStringLiteral(
        "SELECT CodParametro FROM ParametrosEmpresa WHERE Filial = :Filial AND NomeParametro = :NomeParametro");
    // The insert writes the name into both DescParametro and NomeParametro, and it leaves
    // ValorWide and ValorOleObject unset.
    static const QString insere = QStringLiteral(
        "INSERT INTO ParametrosEmpresa (Filial, CodParametro, DescParametro, NomeParametro, ValorStr, "
        "ValorNumerico, ValorBoolean) VALUES (:Filial, :CodParametro, :NomeParametro, :NomeParametro, "
        ":ValorStr, :ValorNumerico, :ValorBoolean)");
    // The update sets every row that has this branch and name.
    static const QString atualiza = QStringLiteral(
        "UPDATE ParametrosEmpresa SET Filial = :Filial, CodParametro = :CodParametro, "
        "DescParametro = :NomeParametro, NomeParametro = :NomeParametro, ValorStr = :ValorStr, "
        "ValorNumerico = :ValorNumerico, ValorBoolean = :ValorBoolean "
        "WHERE Filial = :Filial AND NomeParametro = :NomeParametro");

    // Declared outside the try so that the error text can name the statement that was running: the
    // lookup first, then the insert or update.
    QString instrucao;
    try {
        db::Database& banco = db::Database::at(Banco);
        banco.table(kTabela);  // created here when the company folder has none
        db::WriteTransaction transacao(banco);
        {
            instrucao = existe;
            db::Query consulta(Banco, existe);
            consulta.bindValue(QStringLiteral("Filial"), Filial);
            consulta.bindValue(QStringLiteral("NomeParametro"), NomeParametro);
            consulta.open();
            // An empty lookup means no row has this name for the branch, so the row is inserted;
            // otherwise it is updated.
            instrucao = consulta.isEmpty() ? insere : atualiza;
            consulta.close();

            db::Query grava(Banco, instrucao);
            grava.bindValue(QStringLiteral("Filial"), Filial);
            grava.bindValue(QStringLiteral("CodParametro"), CodParametro);
            grava.bindValue(QStringLiteral("NomeParametro"), NomeParametro);
            // A null string is bound as empty text, so the field gets "" rather than null.
            grava.bindValue(QStringLiteral("ValorStr"), ValorStr.isNull() ? QStringLiteral("") : ValorStr);
            // The integer value is stored as a number; the logical value is bound as 1 or 0.
            grava.bindValue(QStringLiteral("ValorNumerico"), double(ValorNumerico));
            grava.bindValue(QStringLiteral("ValorBoolean"), ValorBoolean ? 1 : 0);
            grava.execSql();
            transacao.commit();
        }
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Erro na atualização da tabela de parametros ") + textoErro(e) +
                              QLatin1Char('\n') + instrucao;
        // OnFailure::Show opens a message box; any other value only writes a warning to the log,
        // for callers that have already told the user.
        if (falha == OnFailure::Show)
            ui::message(texto);
        else
            qWarning().noquote() << texto;
        return false;
    }
    // This process reads what it wrote.
    FechaCacheParametros();
    return true;
}

void FechaCacheParametros()
{
    // The next read queries the database again, for whatever folder and branch it names.
    cache().reset();
}

int ConsultasCacheParametros()
{
    return consultas();
}

}  // namespace plexon::foundation

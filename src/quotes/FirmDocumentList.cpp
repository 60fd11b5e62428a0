/*
 * Builds the SQL text and its bound values for the firm editor's document list from the page's
 * filters. The fixed base joins each document to its customer's name on branch and code, and ends
 * in "WHERE 1 = 1" so that every filter can append its own " AND ..." clause. Each clause pushes
 * exactly one value, in the same order as its "?" placeholder. A number box that does not parse
 * stops the build and sets an error, and the chosen order, if any, is appended last.
 */
#include "quotes/FirmDocumentList.h"

#include "platform/db/OrderBy.h"
#include "quotes/DocumentKey.h"

namespace plexon::quotes {

namespace {

// "WHERE 1 = 1" lets every later condition begin with " AND", whether or not another condition
// came before it.
const QString kBase = QStringLiteral(
    "SELECT A.Filial, A.Tipo, A.Codigo, A.Orcamentista, A.Cod_Clifor, A.DataEntrada, A.HoraEntrada, A.Situacao,"
    " A.DataPrevSai, A.HoraPrevSai, B.NOME FROM OrcaOfic A INNER JOIN Clifor B"
    " ON (B.Filial = A.Filial AND B.Cod_Clifor = A.Cod_Clifor) WHERE 1 = 1");

// Returns the ORDER BY clause for the order picked on the page, always with a leading space; any
// other text, empty included, adds no ordering.
QString ordem(const QString& escolhida)
{
    if (escolhida == QLatin1String("Codigo")) return QStringLiteral(" ORDER BY A.Codigo");
    if (escolhida == QLatin1String("Cod Cliente")) return QStringLiteral(" ORDER BY A.Cod_Clifor");
    // The customer-name order is passed through db::foldedOrderBy, and the leading space is added
    // in front of its result.
    if (escolhida == QLatin1String("Nome Cliente"))
        return QLatin1Char(' ') + db::foldedOrderBy(QStringLiteral("ORDER BY B.NOME"));
    if (escolhida == QLatin1String("Data Prevista")) return QStringLiteral(" ORDER BY A.DataPrevSai");
    if (escolhida == QLatin1String("Data Entrada")) return QStringLiteral(" ORDER BY A.DataEntrada");
    return {};
}

}  // namespace

QString NomeTipoOSFirma(const QString& tipo)
{
    if (tipo == kTipoConserto) return QStringLiteral("Conserto");
    if (tipo == kTipoInstalacao) return QStringLiteral("Instalação");
    return {};
}

bool TipoComEncerramento(const QString& tipo)
{
    return tipo == kTipoOrdemServico || tipo == kTipoConserto || tipo == kTipoInstalacao;
}

ConsultaListaFirma MontaListaFirma(const FiltroListaFirma& filtro)
{
    ConsultaListaFirma c;
    c.sql = kBase;
    // A blank box passes and adds nothing. Text such as " 12 " appends the condition and binds 12.
    // Text such as "12a" sets erro, naming the box, and returns false.
    const auto numero = [&](const QString& texto, const QString& condicao, const QString& nome) {
        if (texto.trimmed().isEmpty()) return true;
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        if (!ok) {
            c.erro = QStringLiteral("%1 deve ser um número inteiro.").arg(nome);
            return false;
        }
        c.sql += condicao;
        c.valores << n;
        return true;
    };
    // The checks short-circuit: a bad "Numero OS" skips the check of "Cliente", so erro names only
    // the first bad box, and c is returned holding partial SQL.
    if (!numero(filtro.numeroOs, QStringLiteral(" AND A.Codigo = ?"), QStringLiteral("Numero OS")) ||
        !numero(filtro.cliente, QStringLiteral(" AND A.Cod_Clifor = ?"), QStringLiteral("Cliente")))
        return c;
    if (!filtro.tipo.isEmpty() && filtro.tipo != QLatin1String("Todos")) {
        c.sql += QStringLiteral(" AND A.Tipo = ?");
        // The type is bound by its first three letters: "Conserto" gives "Con" and "Instalação"
        // gives "Ins", the values of kTipoConserto and kTipoInstalacao.
        c.valores << filtro.tipo.left(3);
    }
    if (!filtro.situacao.isEmpty() && filtro.situacao != QLatin1String("Todas")) {
        c.sql += QStringLiteral(" AND A.Situacao = ?");
        // The situation is bound by its first letter: "Encerradas" gives "E" and "Abertas" gives
        // "A".
        c.valores << filtro.situacao.left(1);
    }
    c.sql += ordem(filtro.ordem);
    return c;
}

}  // namespace plexon::quotes

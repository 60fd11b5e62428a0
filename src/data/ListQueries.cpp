/*
 * Returns fixed SQL text for the open-documents list and the product and customer pickers. None of
 * the queries takes parameters.
 */
#include "data/ListQueries.h"

#include <QStringList>

namespace plexon::data {

QString openDocumentsSql()
{
    // Built once, on the first call, and joined with newlines. "Where 0 = 0" lets every filter
    // begin with "and". The IS NULL test keeps rows with no Situacao, which <> 'E' alone would
    // drop.
    static const QStringList linhas{
        QStringLiteral(
            " SELECT Orcaofic.Filial, Orcaofic.Tipo, Orcaofic.Codigo, Orcaofic.DataEntrada, Orcaofic.HoraEntrada, "
            "Orcaofic.Cod_Clifor, "),
        QStringLiteral(" Orcaofic.DataPrevSai, Orcaofic.HoraPrevSai, Orcaofic.Garantia, Clifor.NOME, Clifor.TELEFONE1, "
                       "Clifor.TELEFONE2, Clifor.E_Mail, Orcaofic.Situacao"),
        QStringLiteral(" FROM \"OrcaOfic.DB\" Orcaofic"),
        QStringLiteral(" INNER JOIN \"clifor.DB\" Clifor ON (Orcaofic.Filial = Clifor.Filial AND Orcaofic.Cod_Clifor = "
                       "Clifor.Cod_Clifor)"),
        QStringLiteral(" Where 0 = 0 "),
        QStringLiteral(" and (Orcaofic.Situacao IS NULL or Orcaofic.Situacao <> 'E')"),
        QStringLiteral(" Order by Orcaofic.DataPrevSai"),
    };
    return linhas.join(QLatin1Char('\n'));
}

QString productSelectionSql()
{
    // Aliases the code and name columns to Codigo and Descricao, as the customer query does, so
    // both pickers expose the same two column names.
    return QStringLiteral(
        "SELECT Cod_Reduz as Codigo, Nome1 as Descricao,Unid_Pad, Marca, Referencia, Filial, Situacao, RefFornec, "
        "NOME2, LOCALIZA, OBSERV1  FROM \"ESTPROMA.DB\" Estproma ");
}

QString customerSelectionSql()
{
    return QStringLiteral(
        " SELECT Cod_Clifor as Codigo, Nome as Descricao, FANTASIA, CIDADE, BAIRRO, ENDERECO, NUMERO, COMPLEMENTO, "
        "CGC, TELEFONE1, TELEFONE2, E_Mail, Observacao, Observa2  FROM \"Clifor.DB\" Clifor");
}

}  // namespace plexon::data

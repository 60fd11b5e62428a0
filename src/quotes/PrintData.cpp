/*
 * Fills the datasets the printouts read. The constructor creates the lookup tables and the item
 * print query, which keeps its updates in memory, and three detail tables that follow the query's
 * current row and open and close with it. posiciona puts the header and complement on the document
 * and narrows each lookup to the codes the header holds. preparaItens fills the query and sets
 * every row's tick. removeDesmarcados then drops unticked rows and adds up their worth, which
 * totalCobrado subtracts. Refilling resets that sum, so the removal must come after the filling it
 * applies to.
 */
#include "quotes/PrintData.h"

#include "core/Contexto.h"
#include "core/PrintedTotals.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "quotes/QuoteDatasets.h"

namespace plexon::quotes {

namespace {

using core::Currency;

// Every item of the document, whether or not it has a product (an item typed by hand without
// one, as earlier versions stored it, prints like any other), with the kind it prints under: a
// part ("Peca") as stored, any other item as a service. Joined to its header and, where it has
// one, to its product.
QString sqlImpressao()
{
    // Columns come from the OrcaOfii table definition, each prefixed with alias I, so that
    // TipoItem (matched case-insensitively) can be swapped in place for the Peca/Serv expression.
    QStringList colunas;
    for (const db::FieldDef& f : db::findTableDef(QStringLiteral("OrcaOfii"))->fields)
        colunas << (f.name.compare(QLatin1String("TipoItem"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("CASE WHEN I.TIPOITEM = 'Peca' THEN 'Peca' ELSE 'Serv' END AS TIPOITEM")
                        : QStringLiteral("I.") + f.name);
    // The inner JOIN drops items whose header row is missing; the LEFT JOIN keeps items without a
    // product, whose NIV2 is then null. GEROUOS supplies the IMPRIMIR column that preparaConsulta
    // overwrites in memory.
    return QStringLiteral("SELECT A.*, B.NUMORC, B.GEROUOS AS IMPRIMIR, C.NIVEL2 AS NIV2"
                          "  FROM (SELECT %1 FROM ORCAOFII I"
                          "         WHERE I.FILIAL = :Filial AND I.TIPO = :Tipo AND I.NUMORCA = :Codigo) A"
                          "  JOIN ORCAOFIC B ON B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA"
                          "  LEFT JOIN ESTPROMA C ON C.FILIAL = A.FILIAL AND C.COD_REDUZ = A.COD_REDUZ")
        .arg(colunas.join(QStringLiteral(", ")));
}

Currency valor(db::Dataset& d, const QString& campo)
{
    // Read as a double and converted to Currency.
    return Currency::fromDouble(d.fieldByName(campo).asFloat());
}

// Puts a lookup table on the one row of that key, or on no row at all.
void restringe(db::Table& t, const QVariantList& chave)
{
    if (!t.active()) t.open();
    t.setRange(chave);
}

}  // namespace

DocumentPrintData::DocumentPrintData(db::Table& header, db::Table& complement, db::Table& items, QObject* parent)
    : QObject(parent), tbOrca(header), tbOrca2(complement), tbOrcai(items)
{
    tbCli = tabela("tbCli", QStringLiteral("Clifor"));
    tbObra = tabela("tbObra", QStringLiteral("Endereco"));
    tbEquipa = tabela("tbEquipa", QStringLiteral("Compress"));
    tbEquipe = tabela("tbEquipe", QStringLiteral("Resptec"));
    tbVend = tabela("tbVend", QStringLiteral("VENDEDOR"));
    TbMarca = tabela("TbMarca", QStringLiteral("Marcas"));
    TFilial = tabela("TFilial", QStringLiteral("Filial"));
    // Cached updates keep the ticks and the deleted rows in memory, so nothing reaches ORCAOFII.
    qrImpr = new db::Query(this);
    qrImpr->setObjectName(QStringLiteral("qrImpr"));
    qrImpr->setCachedUpdates(true);
    tbProd = tabela("tbProd", QStringLiteral("Estproma"));
    // Each detail follows the query's current row by matching key fields; tbOpMec maps the query's
    // NumOrca onto its own NumOS.
    tbProd->setMasterSource(qrImpr, QStringLiteral("Filial;Cod_Reduz"), QStringLiteral("Filial;Cod_Reduz"));
    tbGrad = tabela("tbGrad", QStringLiteral("GradeOS"));
    tbGrad->setMasterSource(qrImpr, QStringLiteral("Filial;Tipo;NumOrca;TipoItem;Item"),
                            QStringLiteral("Filial;Tipo;NumOrca;TipoItem;Item"));
    tbOpMec = tabela("tbOpMec", QStringLiteral("OperMeca"));
    tbOpMec->setMasterSource(qrImpr, QStringLiteral("Filial;NumOrca;TipoItem;Item"),
                             QStringLiteral("Filial;NumOS;TipoItem;Item"));
    // The details follow the query: opened with it, closed with it.
    qrImpr->afterOpen = [this](db::Dataset&) {
        for (db::Table* t : {tbProd, tbGrad, tbOpMec}) t->open();
    };
    qrImpr->beforeClose = [this](db::Dataset&) {
        for (db::Table* t : {tbProd, tbGrad, tbOpMec}) t->close();
    };
}

db::Table* DocumentPrintData::tabela(const char* nome, const QString& tabela)
{
    // Parented to this object, so Qt deletes it with the print data.
    auto* t = new db::Table(db::aliases::kBrixel, tabela, this);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

bool DocumentPrintData::posiciona(const DocumentKey& chave)
{
    // Header and complement are the editor's own tables; they are opened here only if the editor
    // has not opened them.
    for (db::Table* t : {&tbOrca, &tbOrca2})
        if (!t->active()) t->open();
    // The header first, so that every lookup reads this document's codes.
    if (!tbOrca.findKey({chave.filial, chave.tipo, chave.codigo})) return false;
    // The lookup keys are read from the header row found, and the branch they use is the header's.
    const int filial = tbOrca.value(QStringLiteral("Filial")).toInt();
    posicionaComplemento(tbOrca2, {filial, tbOrca.value(QStringLiteral("Tipo")).toString(),
                                   tbOrca.value(QStringLiteral("Codigo")).toInt()});
    restringe(*tbEquipe, {tbOrca.value(QStringLiteral("Orcamentista"))});
    restringe(*tbCli, {filial, tbOrca.value(QStringLiteral("Cod_Clifor"))});
    // The job site the header names (none for 0), not merely the customer's first.
    const int obra = tbOrca.value(QStringLiteral("Responsavel")).toInt();
    restringe(*tbObra, {filial, tbOrca.value(QStringLiteral("Cod_Clifor")), obra > 0 ? QVariant(obra) : QVariant()});
    restringe(*tbEquipa, {filial, tbOrca.value(QStringLiteral("Cod_Equipto"))});
    // An empty complement gives a null seller key, so tbVend shows nothing rather than another
    // document's seller.
    restringe(*tbVend, {filial, tbOrca2.isEmpty() ? QVariant() : tbOrca2.value(QStringLiteral("Cod_Vende"))});
    restringe(*TbMarca, {tbOrca.value(QStringLiteral("Cod_MarcaEquip"))});
    // The branch table follows the session's current branch, not the header's.
    restringe(*TFilial, {core::contexto().FilialAtual});
    return true;
}

void DocumentPrintData::preparaConsulta(db::Query& consulta, const DocumentKey& chave, const QString& ordem,
                                        bool marcado)
{
    // Closing and clearing first lets a firm's form's query be refilled after an earlier document,
    // dropping its old SQL.
    consulta.close();
    consulta.clearSql();
    consulta.setCachedUpdates(true);
    // The SQL text is built once per process; ordem is appended as given, so it must be empty or
    // start with a space, as the callers' " ORDER BY" literals do.
    static const QString sql = sqlImpressao();
    consulta.setSql(sql + ordem);
    // The branch is bound from the session context.
    consulta.bindValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    consulta.bindValue(QStringLiteral("Tipo"), chave.tipo);
    consulta.bindValue(QStringLiteral("Codigo"), chave.codigo);
    consulta.open();
    // Every row's tick is written into the cache; with cached updates on, post leaves the table
    // untouched.
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        consulta.edit();
        consulta.setValue(kCampoImprimir, marcado);
        consulta.post();
    }
    consulta.first();
}

void DocumentPrintData::preparaItens(const DocumentKey& chave, const QString& ordem, bool marcado)
{
    preparaConsulta(*qrImpr, chave, ordem, marcado);
    // A new fill starts with nothing left out.
    liquidoDeixado = Currency();
}

void DocumentPrintData::removeDesmarcados()
{
    db::Query& consulta = *qrImpr;
    consulta.first();
    // Unticked rows are deleted without next(), since deletion moves to the following row. For
    // example, a ticked 2 × 10 and an unticked 3 × 5 leave one row and add 15 to liquidoDeixado.
    while (!consulta.eof() && !consulta.isEmpty()) {
        if (consulta.fieldByName(kCampoImprimir).asBoolean()) {
            consulta.next();
            continue;
        }
        liquidoDeixado += valor(consulta, QStringLiteral("Quantidade")) * valor(consulta, QStringLiteral("PrecoUniLiq"));
        consulta.deleteRecord();
    }
    consulta.first();
}

Currency DocumentPrintData::totalCobrado(const core::PrintedTotals& impresso) const
{
    // Zero when the header is closed or empty; otherwise the stored total.
    const Currency guardado =
        tbOrca.active() && !tbOrca.isEmpty() ? valor(tbOrca, QStringLiteral("ValorTotal")) : Currency();
    return impresso.charged(guardado, liquidoDeixado);
}

db::Dataset* DocumentPrintData::dataset(const QString& name)
{
    if (name == QLatin1String("tbOrca")) return &tbOrca;
    if (name == QLatin1String("tbOrca2")) return &tbOrca2;
    if (name == QLatin1String("tbOrcai")) return &tbOrcai;
    if (name == QLatin1String("tbRecep")) return tbEquipe;
    // Any other name is looked up among the direct children by the object name tabela gave them,
    // such as "tbCli" or "qrImpr"; an unknown name gives nullptr.
    return findChild<db::Dataset*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace plexon::quotes

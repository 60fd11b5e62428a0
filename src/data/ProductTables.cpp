/*
 * Describes the product and stock tables as `TableDef` chains. Each chain names its fields with
 * type and width and its primary key; some also add secondary indexes or a key field that an edit
 * may change. `registerProductTables` hands every definition to the database layer, building the
 * classification level tables one per level.
 */
#include "data/ProductTables.h"

#include "platform/db/TableDef.h"

namespace plexon::data {

using db::TableDef;

namespace {

// Product master of a branch. It carries ten price lists, each with its date and commission
// (`LISTA1` to `LISTA10`, `DATA_L1` to `DATA_L10`, `PER_COMIS1` to `PER_COMIS10`), six supplier
// codes, and the last supplier, customer and invoice.
TableDef estproma()
{
    // One row per branch and product, as the key at the end says. The widths bound what may be
    // stored, for example 45 characters of `NOME1` and 8 of `CLAS_FISC`. `Nivel1` to `Nivel5` have
    // the widths 2, 3, 4, 3 and 6 that `classificationLevel` gives its code fields; `Nivel6` has
    // no names table.
    return TableDef("Estproma")
        .shortInt("Filial")
        .longInt("Cod_Reduz")
        .text("NOME2", 35)
        .text("NOME3", 35)
        .text("UNID_PAD", 3)
        .text("UNID_DIPI", 3)
        .number("CONVERSAO")
        .number("PESO")
        .text("SIT_TRIBUT", 1)
        .number("QTD_FIS")
        .number("QTD_MIN")
        .number("QTD_PTOENC")
        .number("QTD_ENC")
        .number("QTD_PED")
        .number("QTD_EMP1")
        .number("QTD_EMP2")
        .number("QTD_EMB")
        .number("PER_IPI_E")
        .number("RED_IPI_E")
        .number("PER_ICM_E")
        .number("RED_ICM_E")
        .date("DATA_ORDC")
        .date("DATA_ENTR")
        .number("QTD_ENTR")
        .number("PRECO_ENTR")
        .number("ULTIMOCUST")
        .text("COMPRADOR", 6)
        .number("PER_IPI_S")
        .number("RED_IPI_S")
        .number("PER_ICM_S")
        .number("RED_ICM_S")
        .number("QTD_VEND")
        .number("PRECO_VEND")
        .date("DATA_VEND")
        .date("DATA_PED")
        .date("DATA_L1")
        .date("DATA_L2")
        .date("DATA_L3")
        .date("DATA_L4")
        .date("DATA_L5")
        .date("DATA_L6")
        .number("LISTA1")
        .number("LISTA2")
        .number("LISTA3")
        .number("LISTA4")
        .number("LISTA5")
        .number("LISTA6")
        .number("PER_COMIS1")
        .number("PER_COMIS2")
        .number("PER_COMIS3")
        .number("PER_COMIS4")
        .number("PER_COMIS5")
        .number("PER_COMIS6")
        .text("GRADE", 1)
        .text("PRECO_S_PC", 1)
        .text("SITUACAO", 1)
        .text("SUBST_TRIB", 1)
        .text("REFERENCIA", 16)
        .text("GRAU", 1)
        .number("TRANSF_ICM")
        .number("PESOBRUTO")
        .number("VALORDIPI")
        .text("TIPO", 1)
        .text("LOCALIZA", 20)
        .text("MARCA", 20)
        .text("CONTRCOMOD", 12)
        .text("OBSERV1", 65)
        .text("OBSERV2", 65)
        .text("LISTAPRECO", 1)
        .longInt("Cod_For1")
        .longInt("Cod_For2")
        .longInt("Cod_For3")
        .longInt("Cod_For4")
        .longInt("Cod_For5")
        .longInt("Cod_For6")
        .longInt("Cod_Ult_Fo")
        .longInt("Cod_Ult_Cl")
        .longInt("Nr_Ult_Nf")
        .text("NOME1", 45)
        .text("Nivel1", 2)
        .text("Nivel2", 3)
        .text("Nivel3", 4)
        .text("Nivel4", 3)
        .text("Nivel5", 6)
        .text("Nivel6", 6)
        .text("CLAS_FISC", 8)
        .number("Multiplicador")
        .number("CT")
        .text("Classe", 2)
        .text("Cod_Onu", 4)
        .date("DATA_L7")
        .date("DATA_L8")
        .date("DATA_L9")
        .date("DATA_L10")
        .number("LISTA7")
        .number("LISTA8")
        .number("LISTA9")
        .number("LISTA10")
        .number("PER_COMIS7")
        .number("PER_COMIS8")
        .number("PER_COMIS9")
        .number("PER_COMIS10")
        .number("Comprimento")
        .text("Producao", 1)
        .text("Lote", 10)
        .date("DataLote")
        .text("Proporcao", 8)
        .text("RefFornec", 16)
        .number("Densidade")
        .text("Origem", 1)
        .number("Margem")
        .text("Din", 5)
        .text("Formula", 10)
        .number("CustoIntermediario")
        .number("TempoOperacao")
        .shortInt("CodCT")
        .number("CustoMedio")
        .number("Largura")
        .text("Pr_cus_zun", 13)
        .text("RegistroMS", 13)
        .text("CodigoDCB", 5)
        .logical("ProdutoControlado")
        .longInt("TipoComplementoNfe")
        .text("Unid_Consumo", 3)
        .number("Qtd_Conv")
        .text("CodServico", 4)
        .longInt("Validade")
        .text("TipoValidade", 1)
        .date("DataCadastro")
        .longInt("Codigo_Markup")
        .text("ClasseDeRisco", 6)
        .text("GrupoEmbalagem", 6)
        .shortInt("Cod_Ferramenta")
        .number("PercPis")
        .number("PercCofins")
        .text("CListServ", 5)
        .text("IssqnRetido", 1)
        .text("TipoItemSped", 2)
        .text("GTIN_cEAN", 14)
        .text("PisAliqQtd", 1)
        .text("CofinsAliqQtd", 1)
        .number("Altura")
        .text("CodOutroSistema", 30)
        .text("CodANP", 9)
        .number("PercConteudoImportado")
        .text("CodAliqZeroPisCofins", 10)
        .number("PercCalcAproxImp")
        .number("VlrParcelaImpFCI")
        .number("VlrMedVendaItImp")
        .key({"Filial", "Cod_Reduz"})
        // The orders of the product list, which shows the active products of a branch: each ends
        // with the situation, kept as stored, so that a typed key passes the inactive products on
        // the index alone instead of reading each of their rows.
        .index("Codigo", {"Filial", "Cod_Reduz", "SITUACAO"})
        .index("Nome", {"Filial", "NOME1", "SITUACAO"}, true, false, {"SITUACAO"})
        .index("Classificacao", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6", "SITUACAO"})
        .index("Classificacao fiscal", {"Filial", "CLAS_FISC", "SITUACAO"})
        .index("Nivel / Alfa", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "NOME1", "SITUACAO"}, true,
               false, {"SITUACAO"})
        .index("referencia do produto", {"Filial", "REFERENCIA", "SITUACAO"}, true, false, {"SITUACAO"})
        .index("Marca do produto", {"Filial", "MARCA", "SITUACAO"}, true, false, {"SITUACAO"})
        .index("Ref Fornec", {"Filial", "RefFornec", "SITUACAO"}, true, false, {"SITUACAO"})
        // The list's filter by a reference as typed ("referencia do produto" ignores case and accents).
        .index("Referencia exata", {"REFERENCIA"});
}

// Monthly stock balance: one row per branch, month ("YYYYMM"), product, size and deposit.
TableDef sldpr()
{
    // `Ano_Mes` is six characters with the year before the month, so text order is month order.
    // `Financeiro` and `Dolar` are defined with 0.0, unlike `Fisico`, `Fisico2` and `Medio`.
    return TableDef("SLDPR")
        .longInt("Filial")
        .text("Ano_Mes", 6)
        .longInt("Cod_Reduz")
        .text("Tamanho", 4)
        .longInt("Cod_Deposi")
        .number("Fisico")
        .number("Fisico2")
        .number("Medio")
        .number("Financeiro", 0.0)
        .number("Dolar", 0.0)
        .key({"Filial", "Ano_Mes", "Cod_Reduz", "Tamanho", "Cod_Deposi"});
}

TableDef histest()
{
    // Keyed by `Est_Hist` alone, with no branch field, so every branch shares the same history
    // codes.
    return TableDef("HISTEST")
        .shortInt("Est_Hist")
        .text("DESCR_HIST", 30)
        .text("ATUCADPROD", 1)
        .number("CONVERSAO")
        .shortInt("Param_Hist")
        .shortInt("Hist_Trans")
        .text("Tipo_EDI", 2)
        .key({"Est_Hist"});
}

TableDef nomLista()
{
    // Keyed by branch and a one-character list code, so each branch names its own lists.
    return TableDef("NOMLISTA").shortInt("Filial").text("Lista", 1).text("Descricao", 20).key({"Filial", "Lista"});
}

// Observation lines of a product, in `Sequencia` order.
TableDef obseProd()
{
    // `Sequencia` is part of the key, so two lines of one product need different numbers.
    return TableDef("ObseProd")
        .longInt("Filial")
        .longInt("Cod_Reduz")
        .shortInt("Sequencia")
        .text("Observacao", 70)
        .key({"Filial", "Cod_Reduz", "Sequencia"});
}

TableDef estpromaFci()
{
    // Same key fields as `Estproma`, so a product has at most one row here per branch.
    return TableDef("estproma_FCI")
        .longInt("Filial")
        .longInt("Cod_Reduz")
        .number("PercConteudoImportado")
        .number("PrecoUnit")
        .date("DataFCI")
        .text("NumeroProt", 60)
        .text("NumeroFCI", 60)
        .key({"Filial", "Cod_Reduz"});
}

TableDef aliqBaseImportacao()
{
    // One import rate per product, country and operation. Because `CodPais` is a key field,
    // `movesRecord` marks it as one that an edit may change.
    return TableDef("ALIQBASE_Importacao")
        .longInt("Filial")
        .longInt("Cod_Reduz")
        .text("CodPais", 4)
        .text("Operacao", 1)
        .number("PercImpImportacao")
        .key({"Filial", "Cod_Reduz", "CodPais", "Operacao"})
        .movesRecord("CodPais");  // a rate's "Alterar" may give it another country
}

TableDef codListaServicos()
{
    // Keyed by the five-character service code, the same width as `Estproma`'s `CListServ`.
    return TableDef("CodListaServicos").text("CListServ", 5).text("Descricao", 255).key({"CListServ"});
}

// Names of one classification level of the branch: `Estniv1` to `ESTNIV5`, each code as wide
// as the product's field of that level.
TableDef classificationLevel(int level)
{
    // Names in level order starting at 1. `level` must be 1 to 5; any other value reads outside
    // both arrays.
    static const char* const names[] = {"Estniv1", "ESTNIV2", "Estniv3", "Estniv4", "ESTNIV5"};
    static const int widths[] = {2, 3, 4, 3, 6};
    // For level 3: table "Estniv3", code field "Nivel3" of width 4, and "Descric3", keyed by
    // branch and "Nivel3".
    const QString code = QStringLiteral("Nivel%1").arg(level);
    return TableDef(QLatin1String(names[level - 1]))
        .shortInt("Filial")
        .text(code, widths[level - 1])
        .text(QStringLiteral("Descric%1").arg(level), 30)
        .key({QStringLiteral("Filial"), code});
}

// Stamp texts printed on the invoice, three lines each; no branch.
TableDef carimbo()
{
    // Built step by step because the description fields come from a loop: `CAR_DESC1` to
    // `CAR_DESC3`, 70 characters each.
    TableDef t("Carimbo");
    t.shortInt("Car_Codigo");
    for (int i = 1; i <= 3; ++i) t.text(QStringLiteral("CAR_DESC%1").arg(i), 70);
    // The key is added last, and the result of that call is what is returned.
    return t.key({"Car_Codigo"});
}

}  // namespace

void registerProductTables()
{
    // Nine fixed tables are registered here, then the five level tables below, fourteen
    // registrations in all for each call.
    for (const TableDef& t : {estproma(), sldpr(), histest(), nomLista(), obseProd(), estpromaFci(),
                              aliqBaseImportacao(), codListaServicos(), carimbo()})
        db::registerTable(t);
    for (int level = 1; level <= 5; ++level) db::registerTable(classificationLevel(level));
}

}  // namespace plexon::data

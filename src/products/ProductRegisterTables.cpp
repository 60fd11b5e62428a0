/*
 * Builds one table definition per product-register table by chaining field calls that end in its
 * key, then hands them all to the database registry in one pass. The builders share no state.
 * registerProductRegisterTables is what registers them, and the header passes it to
 * db::registerTableProvider during static initialisation. Loops produce the numbered columns so
 * their names follow one exact pattern, such as ObsForn1 to ObsForn6 or LISTA1 to LISTA6.
 */
#include "products/ProductRegisterTables.h"

#include "platform/db/TableDef.h"

namespace plexon::products {

using db::TableDef;

namespace {

// The description a product had before the day's last change, one row per product and day.
TableDef spedAlteraProduto()
{
    // With the date in the key, Filial plus Cod_Reduz is not unique here: a product has as many
    // rows as days on which its description changed.
    return TableDef("Sped_AlteraProduto")
        .longInt("Filial")
        .longInt("Cod_Reduz")
        .date("DataAlteracao")
        .text("Descricao", 120)
        .key({"Filial", "Cod_Reduz", "DataAlteracao"});
}

TableDef cstOrigem()
{
    return TableDef("CST_Origem").text("Origem", 1).text("Descricao", 65).key({"Origem"});
}

TableDef estpromaAnp()
{
    // The description column is spelled Descrica in this table, unlike in the other lookups, and
    // queries must use that name.
    return TableDef("EstpromaANP").text("Codigo", 9).text("Descrica", 200).key({"Codigo"});
}

TableDef estpromaAliqZeroContrib()
{
    // The validity dates are plain columns and not part of the key, so each code has one row
    // whatever its period.
    return TableDef("EstpromaAliqZeroContrib")
        .text("Codigo", 10)
        .text("Descricao", 200)
        .date("DataIniVal")
        .date("DataFimVal")
        .key({"Codigo"});
}

TableDef ctDubla()
{
    return TableDef("CTDubla").shortInt("Codigo").text("Nome", 40).key({"Codigo"});
}

TableDef ferramentas()
{
    return TableDef("Ferramentas").shortInt("Codigo").text("Descricao", 40).key({"Codigo"});
}

TableDef estpromaNcm()
{
    return TableDef("EstpromaNCM").text("NCM", 8).text("Descricao", 200).key({"NCM"});
}

// One observation per supplier field `Cod_For1` ... `Cod_For6` of the product.
TableDef obsFornProd()
{
    TableDef t("ObsFornProd");
    t.longInt("Filial").longInt("Cod_Reduz");
    // Makes six columns, ObsForn1 to ObsForn6, whose names the observation dialog binds its six
    // boxes to.
    for (int i = 1; i <= 6; ++i) t.text(QStringLiteral("ObsForn%1").arg(i), 100);
    return t.key({"Filial", "Cod_Reduz"});
}

// ICMS of a product per fiscal region.
TableDef aliqBase()
{
    // Filial is a shortInt here, as in Tamanho, ComissaoProduto and Markup, but a longInt in
    // Sped_AlteraProduto and ObsFornProd. The one-character region in the key gives each product
    // one row per region.
    return TableDef("ALIQBASE")
        .shortInt("Filial")
        .longInt("Cod_Reduz")
        .text("REGIAOFISC", 1)
        .number("ALIQUOTA")
        .number("BASEICMS")
        .number("ALIQCUPOM")
        .shortInt("COD_CARIMB")
        .number("PercSubst")
        .text("ModBc", 1)
        .text("ModBcST", 1)
        .text("CstICMS", 2)
        .text("Base_IsentaOutras", 1)
        .key({"Filial", "Cod_Reduz", "REGIAOFISC"});
}

TableDef tamanho()
{
    TableDef t("Tamanho");
    t.shortInt("Filial").longInt("Cod_Reduz").text("TAMANHO", 4);
    // The loop runs between the fixed columns, so LISTA1 to LISTA6 are declared after TAMANHO and
    // before ParesTalao.
    for (int i = 1; i <= 6; ++i) t.number(QStringLiteral("LISTA%1").arg(i));
    return t.longInt("ParesTalao")
        .text("GTIN_CodEAN", 14)
        .number("QuantPorTalao")
        .text("Grupo", 2)
        .key({"Filial", "Cod_Reduz", "TAMANHO"});
}

// Size grades of the company (no branch).
TableDef tamanhos()
{
    return TableDef("Tamanhos").longInt("Codigo").text("Tamanho", 4).text("Descricao", 20).key({"Codigo"});
}

TableDef comissaoProduto()
{
    TableDef t("ComissaoProduto");
    t.shortInt("Filial").longInt("Cod_Reduz");
    // Ten commission percentages, Per_ComisInt1 to Per_ComisInt10, one row per branch and product.
    for (int i = 1; i <= 10; ++i) t.number(QStringLiteral("Per_ComisInt%1").arg(i));
    return t.key({"Filial", "Cod_Reduz"});
}

// Mark-up models; the product points to one by `Codigo_Markup`.
TableDef markup()
{
    TableDef t("Markup");
    t.shortInt("Filial").longInt("Codigo_Markup").text("Descricao", 40);
    for (int i = 1; i <= 5; ++i) t.number(QStringLiteral("Per_Desconto%1").arg(i));
    // Ten cost and margin percentages follow the five discounts, and each literal becomes a column
    // name through QLatin1String.
    for (const char* campo :
         {"IcmsEntrada", "Ipi", "Subst_Trib", "Dif_Icms", "Pis", "Cofins", "IcmsDebito", "Frete", "Comissoes", "MargemLucro"})
        t.number(QLatin1String(campo));
    // A model's code may be typed over under "Editar": the branch's products that point to it
    // follow it.
    return t.date("DtCadastro")
        .date("DtManutencao")
        .longInt("ModeloCalculo")
        .key({"Filial", "Codigo_Markup"})
        .movesRecord("Codigo_Markup", {{.table = QStringLiteral("Estproma"),
                                         .fields = {"Filial", "Codigo_Markup"},
                                         .recordFields = {"Filial", "Codigo_Markup"}}});
}

}  // namespace

void registerProductRegisterTables()
{
    // Builds every definition into a temporary list and registers each in turn, so a new table
    // needs its builder added to this list to be registered.
    for (const TableDef& t : {spedAlteraProduto(), cstOrigem(), estpromaAnp(), estpromaAliqZeroContrib(), ctDubla(),
                              ferramentas(), estpromaNcm(), obsFornProd(), aliqBase(), tamanho(), tamanhos(),
                              comissaoProduto(), markup()})
        db::registerTable(t);
}

}  // namespace plexon::products

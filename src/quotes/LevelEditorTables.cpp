/*
 * Builds column and key descriptions of four tables with the fluent TableDef builder and hands
 * each to db::registerTable. The builders in the anonymous namespace only describe tables and
 * register nothing themselves. registerLevelEditorTables is the only function here other code can
 * call, and it is guarded so the registration runs once however often it is called.
 */
#include "quotes/LevelEditorTables.h"

#include "platform/db/TableDef.h"

#include <mutex>

namespace plexon::quotes {

using db::TableDef;

namespace {

// Technical sheet of a product, one row per branch, product and variant (`COMPLFICHA`).
TableDef fichaTec()
{
    return TableDef("FICHATEC")
        .shortInt("Filial")
        .longInt("Cod_Reduz")
        .text("COMPLFICHA", 2)
        .key({"Filial", "Cod_Reduz", "COMPLFICHA"});
}

// Components of a sheet; only the first columns are read here.
TableDef fichaTit()
{
    return TableDef("Fichatit")
        .shortInt("Filial")
        .longInt("Cod_Reduz")
        .text("COMPLFICHA", 2)
        .shortInt("OrdComp")
        .longInt("Componente")
        .shortInt("Grupo")
        .number("QUANTIDADE")
        .text("UTILIZACAO", 15)
        .text("OBSERV", 30)
        .number("QT_CANCELA")
        .number("QT_PRODUZ")
        .number("PERCNOGRPO")
        .number("PERCNOPROD")
        .shortInt("APLICACAO")
        .shortInt("QTD_OPERAR")
        .text("IMT", 6)
        .number("Comprimento")
        .text("EmitirOrdServ", 1)
        .memo("Operacoes")
        .text("ImprimirOS", 1)
        .text("CodCor", 6)
        .number("QtdCurso")
        .number("QtdConsu")
        .text("UniConsu", 3)
        .number("QtdPlus")
        .text("UniPlus", 3)
        .number("PercQuebra")
        .longInt("NumCortes")
        .number("UnidPorCorte")
        .longInt("Setor")
        .number("Largura")
        .text("TipoItem", 4)
        .shortInt("OrdemImpressao")
        .key({"Filial", "Cod_Reduz", "COMPLFICHA", "OrdComp"});
}

TableDef profissionais()
{
    // Looked up by `Codigo`; only the name column is declared.
    return TableDef("Profissionais").longInt("Codigo").text("Nome", 40).key({"Codigo"});
}

TableDef aplicacoes()
{
    return TableDef("Aplicacoes").longInt("Codigo").text("Descricao", 20).key({"Codigo"});
}

}  // namespace

void registerLevelEditorTables()
{
    // With std::call_once, a repeated or concurrent call registers nothing twice, and a call
    // arriving during the first waits until all four tables are in. If a registration throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const TableDef& t : {fichaTec(), fichaTit(), profissionais(), aplicacoes()}) db::registerTable(t);
    });
}

}  // namespace plexon::quotes

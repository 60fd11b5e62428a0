#include "customers/SatelliteTables.h"

namespace plexon::customers {

using db::TableDef;

namespace {

// E-mail addresses of a customer or supplier besides its main one, numbered within it; the
// kind "0" customer, "1" accountant, "2" seller, "3" buyer, "4" other.
TableDef nfeEmailClientes()
{
    return TableDef("Nfe_email_clientes")
        .longInt("Filial")
        .longInt("Cliente")
        .longInt("Ordem")
        .text("Tipo", 1)
        .text("Nome", 60)
        .text("Email", 255)
        .date("Dt_manutencao")
        .key({"Filial", "Cliente", "Ordem"})
        .movesRecord("Ordem");  // the user may renumber an address under "Alterar"
}

// Garment measurement sheets of a customer, one per order, keyed by the sheet number the user
// types.
TableDef cliforMedidasConfec()
{
    TableDef t("Clifor_MedidasConfec");
    t.longInt("Filial").longInt("Cod_clifor").date("Data").longInt("Numero").longInt("Ordem").text("Confirma", 1);
    t.text("Feira", 40).date("Embarque_DtPrev").text("EmbarquePago", 1).longInt("Embarque_Vendedor");
    t.text("Jqt_Modelo", 6).text("Jqt_Referencia", 20);
    for (const char* f : {"Jqt_OmbroaOmbro", "Jqt_AlturaCosta", "Jqt_AlturaCotovelo1", "Jqt_AlturaCotovelo2",
                          "Jqt_AlturaCotovelo3", "Jqt_Ombro", "Jqt_OmbroHSeio", "Jqt_ComprimentoManga", "Jqt_Peito",
                          "Jqt_Barriga", "Jqt_AlturaBarriga", "Jqt_Cintura", "Jqt_ACava", "Jqt_Biceps", "Jqt_Pescoco",
                          "Jqt_AnteBraco", "Jqt_Punho"})
        t.number(QLatin1String(f));
    t.text("Jqt_GolaStrech", 1).text("Calca_Modelo", 20).text("Calca_Referencia", 20);
    for (const char* f : {"Calca_Cintura", "Calca_Quadril", "Calca_ComprimetoTotal", "Calca_EntrePerna",
                          "Calca_AlturaJoelho", "Calca_AlturaJoelho2", "Calca_CircCoxa", "Calca_AcJoe", "Calca_AbJoe",
                          "Calca_LarguraPanturrilha", "Calca_BocaPerna"})
        t.number(QLatin1String(f));
    for (const char* f : {"Calca_StrechVirilha", "Calca_CosElastico", "Calca_Forro", "Calca_SanfJoelho"})
        t.text(QLatin1String(f), 1);
    t.number("Peso").number("Altura").text("Aces_BotaNro", 10);
    for (const char* f : {"Aces_Luva", "Aces_Protetor", "Aces_MalaTanque", "Aces_Alforge"}) t.text(QLatin1String(f), 20);
    t.memo("ObsCalca").memo("ObsJaqueta").memo("Cores");
    // The sheet on screen is in edit, and the number typed over it renumbers it.
    return t.key({"Filial", "Cod_clifor", "Numero"}).movesRecord("Numero");
}

}  // namespace

void registerSatelliteTables()
{
    for (const TableDef& t : {nfeEmailClientes(), cliforMedidasConfec()}) db::registerTable(t);
}

}  // namespace plexon::customers

/*
 * Defines the company list, the branch record and the per-branch settings tables as engine table
 * definitions, and registers them. Each builder returns a TableDef by value, so a caller can chain
 * more fields onto it before registering, as done for two module settings tables. Every definition
 * has a single-field key. The per-branch tables use `Filial`, a longInt in Filial, Filial2 and
 * FaturCfg_Numeracoes and a shortInt in the settings tables.
 */
#include "data/FilialTables.h"

#include "platform/db/TableDef.h"

namespace plexon::data {

using db::TableDef;

namespace {

// One row per company; lives in the install folder, not in a company folder.
TableDef empresa()
{
    // `Codigo` is the key, so each company code appears at most once. Directory and name hold at
    // most 30 characters each.
    return TableDef("Empresa")
        .shortInt("Codigo")
        .text("Nome", 30)
        .text("Diretorio", 30)
        .shortInt("Grupo")  // numeric: compared between rows and filtered as "Grupo = n"
        .shortInt("LOJA")
        .logical("MULTIEMPRESAS")
        .logical("CLIENTEUNICO")
        .logical("PRODUTOUNICO")
        .key({"Codigo"});
}

TableDef filial()
{
    // One row per branch, keyed by `Filial`, the field the branch data module's detail tables link
    // on. Each text field holds at most its given number of characters, dates are typed as dates,
    // and `Logomarca` is a blob holding binary data.
    return TableDef("Filial")
        .longInt("Filial")
        .shortInt("FATMODNF")
        .text("NOME", 60)
        .text("FIL_ENDERE", 40)
        .shortInt("FIL_NUMERO")
        .text("FIL_COMPLE", 20)
        .text("FIL_CIDADE", 20)
        .text("FIL_BAIRRO", 17)
        .text("FIL_ESTADO", 2)
        .text("FIL_CEP", 8)
        .text("FIL_FONE", 11)
        .text("FIL_FAX", 11)
        .number("PERCENT_L2")
        .number("PERCENT_L3")
        .number("PERCENT_L4")
        .number("PERCENT_L5")
        .number("PERCENT_L6")
        .text("COMIS_PVE", 1)
        .text("CGC", 18)
        .text("INSCEST", 16)
        .text("INSCMUN", 16)
        .number("PERCL1SCDE")
        .number("PERCL2SCDE")
        .number("PERCL1SCFE")
        .number("PERCL2SCFE")
        .text("TIPO_DUPL", 12)
        .shortInt("FATMODDPL")
        .shortInt("FATMODBLOQ")
        .shortInt("FATQTITNF")
        .shortInt("FATTAM_OBS")
        .text("FATLIMCRED", 1)
        .text("FATDESCPRO", 1)
        .text("FATPRECOCL", 1)
        .text("FATCODREFE", 1)
        .shortInt("FATHISTEST")
        .text("FATNATOPER", 2)
        .text("FATVDACUST", 1)
        .text("FATDIASATR", 1)
        .shortInt("FATOBSCOMP")
        .text("MAOOBRA", 1)
        .text("USATAMANHO", 1)
        .text("USAMETRCUB", 1)
        .text("BLOQSLDNEG", 1)
        .number("PERC_ISSQN")
        .text("USA3NOMENF", 1)
        .text("USAPETICAO", 1)
        .text("USAOS", 1)
        .text("DIRCOBOL", 40)
        .text("INSCSCI", 11)
        .text("DIREMP1", 30)
        .text("DIREMP2", 30)
        .text("DIREMP3", 30)
        .text("MCRE", 10)
        .text("MFAT", 10)
        .text("MEST", 10)
        .text("MESC", 10)
        .text("MPDCP", 10)
        .text("MFOL", 10)
        .text("MCON", 10)
        .text("MPCP", 10)
        .number("PERTRIBFRE")
        .shortInt("MODFICHTEC")
        .shortInt("MODORDSERV")
        .text("OBSERVPROD", 1)
        .text("DADOSPESSO", 1)
        .text("TIPODESCIT", 1)
        .text("TIPOTRIBUT", 2)
        .date("DATAPROCES")
        .number("VELPORTSER")
        .longInt("UltimaNota")
        .longInt("UltOrdComp")
        .longInt("UltOrdServ")
        .longInt("TDoc_Cod")
        .shortInt("Cod_Histo")
        .shortInt("Reduzido")
        .shortInt("Cod_CCusto")
        .longInt("UltimCupom")
        .longInt("UltPedido")
        .shortInt("Est_Hist")
        .text("PortaEcf", 5)
        .text("ModeloEcf", 15)
        .text("Fantasia1", 30)
        .text("Fantasia2", 15)
        .number("PrecoAB")
        .longInt("Cod_Deposi")
        .date("Base")
        .longInt("Nro_Autent")
        .text("Troca_Merc", 1)
        .text("Email", 50)
        .number("Perc_MP135")
        .logical("TermServ")
        .text("Banco", 25)
        .text("Agencia", 25)
        .text("Conta", 10)
        .logical("Simples")
        .shortInt("ModeloNF")
        .logical("FechaCaixa")
        .longInt("Cod_Rural")
        .text("CodMunicipio", 7)
        .number("PercIcmsSimples")
        .text("Cod_CNAE", 7)
        .blob("Logomarca")
        .text("Site_HomePage", 60)
        .number("Per_Pis")
        .number("Per_Cofins")
        .text("SerieNf", 3)
        .text("SerieNfScan", 3)
        .longInt("UltimoNumeroNfScan")
        .text("HabilitaNfScan", 1)
        .date("DhEmiNfeContingencia")
        .text("HrEmiNfeContingencia", 8)
        .text("JustEmiNfeContingencia", 200)
        .text("IeSubstTributaria", 14)
        .text("Crt_CodRegTributario", 1)
        .number("PERC_IRRF")
        .longInt("NumLotePcp")
        .number("Perc_Inss")
        .key({"Filial"});
}

TableDef filial2()
{
    // Complementary branch data on the same key as Filial, so a detail linked on `Filial` finds at
    // most one row per branch.
    return TableDef("Filial2")
        .longInt("Filial")
        .text("SpedCTB_Sign_Nome", 60)
        .text("SpedCTB_Sign_Cpf", 11)
        .text("SpedCTB_NumLivro", 10)
        .text("SpedCTB_NatLivro", 20)
        .date("DataArqConstitutivos")
        .text("Nire", 20)
        .text("Cod_municipal_servicos", 8)
        .text("SpedEFD_IndNatPessJur", 2)
        .text("SpedEFD_AtivPredom", 1)
        .text("DddFone1", 3)
        .text("RPS_RegEspTrib", 1)
        .text("RPS_IncentivCultural", 1)
        .text("RPS_CodTribMun", 20)
        .longInt("RPS_UltimoNum")
        .key({"Filial"});
}

TableDef estoqCfg()
{
    // Written out rather than built with moduleCfg because stock settings carry more fields than
    // the processing date.
    return TableDef("Estoqcfg")
        .shortInt("Filial")
        .text("CRECOB", 1)
        .text("CONTABIL", 1)
        .date("Data")
        .longInt("UltimaNota")
        .number("Perc_MP135")
        .key({"Filial"});
}

// Settings of the suite's other modules: one row per branch; this program reads the
// module's processing date (`Data`) and, where named, one more field.
TableDef moduleCfg(const QString& name)
{
    // Only the table name varies. Because the key is `Filial`, each branch has at most one
    // settings row per module.
    return TableDef(name).shortInt("Filial").date("Data").key({"Filial"});
}

TableDef pedidCfg()
{
    // Last sales-order number of the branch, advanced under a record lock.
    return TableDef("PEDIDCFG").shortInt("Filial").longInt("UltPedido").key({"Filial"});
}

TableDef contCfg()
{
    // Same layout that moduleCfg produces, written out under its own name.
    return TableDef("CONTCFG").shortInt("Filial").date("Data").key({"Filial"});
}

TableDef acesso()
{
    // Function passwords, one row per operation number; not per branch.
    return TableDef("Acesso")
        .longInt("Codigo")
        .text("Descricao", 30)
        .text("Conteudo", 20)
        .text("Inf_Usuario", 1)
        .key({"Codigo"});
}

TableDef faturCfgNumeracoes()
{
    // Keyed by `Filial` alone, so the engine holds one numbering row per branch whatever the
    // `Sistema` and `Serie` values are.
    return TableDef("FaturCfg_Numeracoes")
        .longInt("Filial")
        .longInt("Sistema")
        .text("Serie", 3)
        .longInt("UltimoDoc")
        .key({"Filial"});
}

TableDef codListaServicosIss()
{
    // Service list codes of up to five characters with their descriptions, not tied to any branch.
    return TableDef("CodListaServicosISS").text("CListServISS", 5).text("Descricao", 150).key({"CListServISS"});
}

}  // namespace

// Registers each definition once per call. registerDataTables guards its own call with call_once.
void registerFilialTables()
{
    db::registerTable(empresa());
    db::registerTable(filial());
    db::registerTable(filial2());
    db::registerTable(estoqCfg());
    // Escricfg carries only the key and the processing date.
    db::registerTable(moduleCfg("Escricfg"));
    // CRECFG and FATURCFG each extend the common module layout with one more field before
    // registration.
    db::registerTable(moduleCfg("CRECFG").text("Contabil", 1));
    db::registerTable(moduleCfg("FATURCFG").text("MOCfop", 3));
    db::registerTable(pedidCfg());
    db::registerTable(contCfg());
    db::registerTable(acesso());
    db::registerTable(faturCfgNumeracoes());
    db::registerTable(codListaServicosIss());
}

}  // namespace plexon::data

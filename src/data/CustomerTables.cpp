/*
 * Defines the customer and supplier tables and their small lookups as schema descriptions and
 * registers them. Each builder in the anonymous namespace returns a TableDef made by chained calls
 * that add typed columns (text ones with their width), then the key and any named indexes.
 * registerCustomerTables passes each result to db::registerTable, with the eight accounting-plan
 * level tables last. The data modules open and query these tables by the table, column and index
 * names given here, so renaming one here means renaming its uses.
 */
#include "data/CustomerTables.h"

#include "platform/db/TableDef.h"

namespace plexon::data {

using db::TableDef;

namespace {

// Customer and supplier master, one row per branch and code. Every index starts with Filial, which
// lets the customer list restrict a branch as a range on the leading field of whichever order it
// uses. CGC is 14 characters wide, the width of the Cnpj and Cpf columns of the change log that
// receives its old values.
TableDef clifor()
{
    // Index names are looked up as text elsewhere: the customer list opens on "Nome do
    // Cliente/Fornecedo", so that spelling must stay as it is.
    return TableDef("Clifor")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .text("Sistema", 1)
        .text("NOME", 40)
        .text("FANTASIA", 40)
        .text("CIDADE", 40)
        .text("CID_COB", 40)
        .text("CID_ENT", 40)
        .text("ESTADO", 2)
        .text("EST_COB", 2)
        .text("EST_ENT", 2)
        .text("COD_CEPEND", 8)
        .text("COD_CEPCOB", 8)
        .text("COD_CEPENT", 8)
        .text("ENDERECO", 40)
        .text("END_COB", 40)
        .text("END_ENT", 40)
        .text("COMPLEMENTO", 20)
        .text("COMPLCOB", 20)
        .text("COMPLENT", 20)
        .text("BAIRRO", 20)
        .text("BAICOB", 20)
        .text("BAIENT", 20)
        .longInt("NUMERO")
        .shortInt("NUM_COB")
        .shortInt("NUM_ENT")
        .text("TELEX", 11)
        .text("FAX", 15)
        .text("TELEFONE1", 15)
        .text("TELEFONE2", 15)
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
        .date("DTINILIMAT")
        .date("DT_VALCONC")
        .text("OBSERVACAO", 80)
        .date("DATA_CAD")
        .text("CODCONTABI", 15)
        .shortInt("QTD_VISITA")
        .text("CIFFOB", 1)
        .text("OBSERVCRED", 50)
        .number("DESP_FINAN")
        .longInt("Cod_Vend1")
        .longInt("Cod_Vend2")
        .shortInt("Cod_Regiao")
        .longInt("Cod_Banco")
        .shortInt("Cod_Conc")
        .shortInt("Vct_Codigo")
        .longInt("Cod_Transp")
        .shortInt("Cod_Moeda")
        .shortInt("Tipo")
        .shortInt("MaxDiasPrz")
        .text("DDDFone1", 4)
        .text("DDDFone2", 4)
        .text("DDDFax", 4)
        .text("E_Mail", 60)
        .number("CaixaPostal")
        .number("COMISSAO")
        .text("Placa", 7)
        .text("Veiculo", 20)
        .text("HomePage", 40)
        .text("Agencia", 10)
        .text("Banco", 4)
        .text("Conta", 15)
        .logical("Ativo")
        .text("Observa2", 80)
        .date("Data_Renov")
        .number("Per_Entr")
        .logical("IpiSuspenso")
        .logical("SCI")
        .number("Transf_ICMS")
        .text("Cod_Sintel", 8)
        .text("Sigla_AVEB", 3)
        .longInt("Contrato")
        .text("TipoContrato", 20)
        .text("Cod_Pais", 4)
        .logical("Simples")
        .logical("Revenda")
        .text("Praca_Banc", 6)
        .text("Cod_Sacado", 5)
        .longInt("Ult_Aditivo")
        .number("VlrMinPed")
        .shortInt("Cod_RamoAtiv")
        .text("NumRadio", 10)
        .text("NumOnLine", 10)
        .shortInt("CodEnquadra")
        .text("CodMunicipio", 7)
        .text("CodMuniEnt", 7)
        .text("EmailCompr", 60)
        .text("UsuInclusao", 6)
        .text("InscSuframa", 9)
        .longInt("Cod_Contab")
        .text("CodCarimbosAdiNFE", 100)
        .date("DataAberturaEmp")
        .longInt("Cod_RamoAtiv2")
        .longInt("Cod_RamoAtiv3")
        .text("Web_Factoring", 1)
        .longInt("ListaPrecoPref")
        .text("ConsumidorFinal", 1)
        .text("InscMunicipal", 20)
        .longInt("CodigoWebServiceNFe")
        .text("CodRegiaoFiscal", 1)
        .key({"Filial", "Cod_Clifor"})
        .index("Tipo/Cgc", {"Filial", "Tipo", "CGC"}, true)
        .index("Nome do Cliente/Fornecedo", {"Filial", "NOME"}, true)
        .index("Fantasia/Cidade", {"Filial", "FANTASIA", "CIDADE"}, true)
        .index("Vendedor/Cidade/Nome", {"Filial", "Cod_Vend1", "CIDADE", "NOME"}, true)
        .index("Vendedor/Nome", {"Filial", "Cod_Vend1", "NOME"}, true);
}

// Personal, family and work details of a customer, kept apart from Clifor under the same key, so a
// customer has at most one row; the customer module shows it as a detail of Clifor on Filial and
// Cod_Clifor.
TableDef clifor2()
{
    return TableDef("Clifor2")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .text("NOMEPAI", 35)
        .text("NOMEMAE", 35)
        .text("CONJUGE", 35)
        .text("LOCALTRAB", 35)
        .text("ENDERTRAB", 35)
        .text("CARGO", 20)
        .date("DATAADMIS")
        .text("PROFISSAO", 20)
        .text("CASA", 1)
        .text("LOCALNASC", 20)
        .date("DATANASC")
        .text("ESTCIVIL", 20)
        .date("DTNASCONJ")
        .text("LTRABCONJ", 35)
        .date("DTADMCONJ")
        .text("ETRABCONJ", 35)
        .text("CARGOCONJ", 20)
        .number("SALARCONJ")
        .text("PARENTE", 35)
        .text("ENDPARENT", 35)
        .text("INFORMACO", 70)
        .text("SPC", 70)
        .number("SALARIO")
        .number("CART_IDEN")
        .number("CPROF_NR")
        .number("CPROF_SERI")
        .text("CPROF_UF", 2)
        .text("CAS_CIVIL", 1)
        .text("CAS_RELIG", 1)
        .date("DTAULTPAG")
        .number("VLRULTPAG")
        .text("ENDERANT", 42)
        .text("ENDERANTT", 15)
        .text("EMPREANT", 42)
        .text("EMPREANTT", 15)
        .text("OUTRAREND", 70)
        .text("BANCOS", 65)
        .text("TempoResid", 10)
        .text("TempoTrab", 10)
        .number("VlrAluga")
        .text("Org_EmisRg", 4)
        .text("Sexo", 1)
        .text("CIDADETRA", 20)
        .text("UFTRAB", 2)
        .text("CEPTRAB", 8)
        .text("FONETRAB", 15)
        .text("CIDTRCONJ", 20)
        .text("UFTRACONJ", 2)
        .text("CEPTRCONJ", 8)
        .text("FONTRCONJ", 15)
        .text("REFCOMERC", 65)
        .longInt("Cod_Conven")
        .text("Matricula", 20)
        .text("Tempo_Cons", 5)
        .text("Ini_AtendM", 5)
        .text("Fim_AtendM", 5)
        .text("Ini_AtendT", 5)
        .text("Fim_AtendT", 5)
        .longInt("Cod_GrInst")
        .longInt("Cod_RendaF")
        .longInt("Cod_Freq")
        .longInt("Cod_Divulg")
        .longInt("Cod_Profissao")
        .text("BairroEmprego", 20)
        .text("CpfConjuge", 14)
        .date("DataConcedeSuspIPI")
        .text("PisSuspenso", 1)
        .text("CofinsSuspenso", 1)
        .text("NomeResponsavel", 60)
        .text("CpfResponsavel", 15)
        .longInt("TipoObsItemBenefSaida")
        .key({"Filial", "Cod_Clifor"});
}

// Children of a customer, numbered by Numero within the customer, with the dates, places and
// churches of their sacraments. Before a post, the customer module rewrites each sacrament's flag
// and clears its place and church when its date is empty.
TableDef filhos()
{
    TableDef t("FILHOS");
    // Built through a named variable rather than one chain, because the godparent columns below
    // come from a loop.
    t.shortInt("Filial")
        .longInt("Cod_Clifor")
        .shortInt("Numero")
        .text("NOME", 40)
        .date("DATA_NASC")
        .text("LOCALNASC", 20)
        .text("BATISMO", 1)
        .date("BT_DATA")
        .text("BT_LOCAL", 20)
        .text("BT_IGREJA", 20);
    // Adds BT_PADRIN1 to BT_PADRIN8, 40 characters each, between BT_IGREJA and BT_CELEBRA.
    for (int n = 1; n <= 8; ++n) t.text(QStringLiteral("BT_PADRIN%1").arg(n), 40);
    return t.text("BT_CELEBRA", 40)
        .text("PRIM_COMUN", 1)
        .shortInt("PC_ANO")
        .date("PC_DATA")
        .text("PC_LOCAL", 20)
        .text("PC_IGREJA", 20)
        .text("PC_CELEBRA", 40)
        .text("PC_CATEQUI", 40)
        .text("CRISMA", 1)
        .date("CR_DATA")
        .text("CR_LOCAL", 20)
        .text("CR_IGREJA", 20)
        .text("CR_CELEBRA", 40)
        .text("CR_CATEQUI", 40)
        .text("CR_PADRIN1", 40)
        .text("Sexo", 1)
        .key({"Filial", "Cod_Clifor", "Numero"});
}

// Registry change log: one row per branch, customer and day of change.
TableDef spedAlteraClifor()
{
    // Dt_Altera is part of the key, so a customer has at most one log row per day, and later
    // changes on the same day land in that row. Cnpj and Cpf are both 14 wide, like Clifor.CGC,
    // whose value goes to one or the other by its length.
    return TableDef("Sped_AlteraClifor")
        .longInt("Filial")
        .longInt("Cod_Clifor")
        .date("Dt_Altera")
        .text("AnoMes", 7)
        .text("Nome", 100)
        .text("Cod_Pais", 4)
        .text("Cnpj", 14)
        .text("Ie", 14)
        .text("CodMunic", 10)
        .text("Suframa", 10)
        .text("Endereco", 60)
        .text("Numero", 20)
        .text("Complemento", 40)
        .text("Bairro", 60)
        .text("Cpf", 14)
        .key({"Filial", "Cod_Clifor", "Dt_Altera"});
}

// Code ranges: first, last and last used code of each kind, in their stored order.
TableDef limitCod()
{
    // Seven kinds with three columns each, 21 code columns in all; for the kind "Cli" the loop
    // adds Cod_IniCli, Cod_FimCli and UltCod_Cli, in that order.
    TableDef t("LIMITCOD");
    for (const char* kind : {"Cli", "Ven", "For", "Ban", "Tra", "Out", "Div"}) {
        t.longInt(QStringLiteral("Cod_Ini%1").arg(QLatin1String(kind)))
            .longInt(QStringLiteral("Cod_Fim%1").arg(QLatin1String(kind)))
            .longInt(QStringLiteral("UltCod_%1").arg(QLatin1String(kind)));
    }
    // Filial comes after the 21 code columns and is the whole key, so each branch has a single row
    // of ranges.
    return t.shortInt("Filial").key({"Filial"});
}

// Sellers of each branch, keyed by branch and seller code; the "Nome" index orders them by name
// within the branch.
TableDef vendedor()
{
    return TableDef("VENDEDOR")
        .shortInt("Filial")
        .longInt("Cod_Vende")
        .text("NOME_VENDE", 35)
        .number("COMISSAO")
        .text("CALC_IRPF", 1)
        .longInt("UltiPedido")
        .text("NivelUsuario", 10)
        .text("Observacao", 80)  // printed under the seller's name
        .key({"Filial", "Cod_Vende"})
        .index("Nome", {"Filial", "NOME_VENDE"}, true);
}

// The key spans all four columns, so a customer can hold several group and seller pairs, but not
// the same pair twice. Both moved fields are key fields, so changing either one gives the row a
// different key.
TableDef clprvend()
{
    return TableDef("CLPRVEND")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .text("Nivel2", 3)  // as `ESTNIV2.Nivel2`
        .longInt("Cod_Vende")
        .key({"Filial", "Cod_Clifor", "Nivel2", "Cod_Vende"})
        // A row's "Alterar" gives the customer's group another seller, or the seller another group.
        .movesRecord("Nivel2")
        .movesRecord("Cod_Vende");
}

// Carriers are keyed by code alone, with no branch column, so every branch shares them.
TableDef transpor()
{
    return TableDef("Transpor").longInt("Tr_Codigo").text("TR_NOME", 40).key({"Tr_Codigo"});
}

// Regions are keyed by Cod_Regiao alone, which is also the name of the Clifor column that holds a
// region; all branches share them.
TableDef regiao()
{
    return TableDef("Regiao").shortInt("Cod_Regiao").text("DESCR_REGI", 30).key({"Cod_Regiao"});
}

// Bank places are keyed by a 6-character code, the width of Clifor.Praca_Banc; the customer module
// opens them in the "Nome" order.
TableDef praca()
{
    return TableDef("Praca")
        .text("Cod_Praca", 6)
        .text("Praca_Nome", 40)
        .key({"Cod_Praca"})
        .index("Nome", {"Praca_Nome"}, true);
}

// Municipalities are keyed by the 7-character CoMunicipio, the width of the CodMunicipio columns
// of Clifor and Endereco. CoCep and InFaixa feed the customer module's calculated CalcCep.
TableDef munic()
{
    return TableDef("MUNIC")
        .text("NoMunicipio", 40)
        .text("CoMunicipio", 7)
        .text("InFaixa", 1)
        .text("CoCep", 5)
        .text("CodMunRsGiaB", 7)
        .text("CodMunicDIPJ", 4)
        .key({"CoMunicipio"});
}

// Countries are keyed by a 4-character CODIGO, the width of Clifor.Cod_Pais; the customer module
// opens them in the "ID_NOME" order, by name.
TableDef paises()
{
    return TableDef("PAISES")
        .text("CODIGO", 4)
        .text("NOME", 60)
        .text("CodGiaRS", 3)
        .key({"CODIGO"})
        .index("ID_NOME", {"NOME"}, true);
}

// Names of the levels of the accounting plan, `Conniv1` to `Conniv8`.
TableDef connivN(int n)
{
    // For n = 3 this gives the table Conniv3 with Filial, Nivel3 and a 40-character Descric3,
    // keyed by Filial and Nivel3. The level queries of the customer module select the matching
    // Nivel and Descric columns from the same table.
    const QString nivel = QStringLiteral("Nivel%1").arg(n);
    return TableDef(QStringLiteral("Conniv%1").arg(n))
        .shortInt("Filial")
        .shortInt(nivel)
        .text(QStringLiteral("Descric%1").arg(n), 40)
        .key({"Filial", nivel});
}

// Credit ratings, the lookup of `Clifor.Cod_Conc`.
TableDef conceito()
{
    // There is no branch column, so all branches share the ratings. DESC_CONC is 30 wide, the
    // width of the calculated NomeConc that the customer module copies it into.
    return TableDef("Conceito")
        .shortInt("Cod_Conc")
        .text("DESC_CONC", 30)
        .text("MSG_TELA", 30)
        .number("DESC_NF")
        .number("DESC_DUPL")
        .key({"Cod_Conc"});
}

// Banks of a branch and their collection settings (the `REM_` fields, `NR_REMESSA` and
// `INIARQREM` set up the bank's remittance file); the lookup of `Clifor.Cod_Banco`.
TableDef banco()
{
    // Unlike the other tables here that carry a branch, this one spells the branch column FILIAL,
    // in capitals; the key pairs it with Cod_Banco.
    return TableDef("Banco")
        .shortInt("FILIAL")
        .longInt("Cod_Banco")
        .text("NOME", 40)
        .text("NUMERO", 3)
        .text("AGENCIA", 5)
        .text("NOMEAGENCI", 35)
        .text("ENDERECO", 40)
        .text("CIDADE", 20)
        .text("ESTADO", 2)
        .text("CEP", 8)
        .text("ABREV", 12)
        .text("BCO_CONTA", 6)
        .shortInt("DIA_ACREC")
        .longInt("Tdoc_Cod")
        .longInt("N_S_A")  // "N.S.A": the name rule keeps to letters, digits and "_"
        .text("REM_CONTBC", 12)
        .text("REM_CODCAR", 2)
        .text("REM_CODOCO", 2)
        .text("REM_TIPORG", 2)
        .text("REM_INSTR1", 2)
        .text("REM_INSTR2", 2)
        .longInt("NR_REMESSA")
        .shortInt("REM_DDPROT")
        .text("REM_TPJURO", 1)
        .number("REM_TXJURO")
        .text("REM_TIPCAR", 1)
        .longInt("Contabil")
        .text("INIARQREM", 5)
        .key({"FILIAL", "Cod_Banco"});
}

// Extra addresses and job sites of a customer, numbered 1, 2, 3... within the customer.
TableDef endereco()
{
    // Keyed by branch, customer and Codigo, so the numbering restarts for each customer.
    // CodMunicipio has the 7-character width of MUNIC.CoMunicipio.
    return TableDef("Endereco")
        .longInt("Filial")
        .longInt("Cod_Clifor")
        .longInt("Codigo")
        .text("Endereco", 40)
        .shortInt("Numero")
        .text("Complemento", 20)
        .text("Bairro", 20)
        .text("Cep", 8)
        .text("Cidade", 20)
        .text("Estado", 2)
        .text("Horario", 25)
        .text("Obra", 40)
        .text("Responsavel", 30)
        .text("Fone1", 15)
        .text("Fone2", 15)
        .text("CodMunicipio", 7)
        .key({"Filial", "Cod_Clifor", "Codigo"});
}

// States with their IBGE codes, for the municipality codes.
TableDef uf()
{
    // Keyed by the 2-letter SgUf; CoUf holds a 2-character code for each state.
    return TableDef("UF").text("SgUf", 2).text("CoUf", 2).text("NoUf", 19).key({"SgUf"});
}

// States with their fiscal region and the ICMS rate of sales into them (percent).
TableDef estado()
{
    // Keyed by the 2-character ESTADO, the width of the state columns of Clifor.
    return TableDef("ESTADO")
        .text("ESTADO", 2)
        .text("DESCRICAO", 25)
        .text("REGIAOFISC", 1)
        .number("Icms_Sai")
        .key({"ESTADO"});
}

}  // namespace

// Each builder runs on every call, so each call hands db::registerTable freshly built definitions
// of the same tables.
void registerCustomerTables()
{
    for (const TableDef& t :
         {clifor(), clifor2(), filhos(), spedAlteraClifor(), limitCod(), vendedor(), clprvend(), transpor(), regiao(),
          praca(), munic(), paises(), conceito(), banco(), endereco(), uf(), estado()})
        db::registerTable(t);
    // The plan level tables are built apart because connivN takes the level number; levels 1 to 8
    // give Conniv1 to Conniv8.
    for (int n = 1; n <= 8; ++n) db::registerTable(connivN(n));
}

}  // namespace plexon::data

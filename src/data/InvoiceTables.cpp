/*
 * Declares the invoice tables as chains of columns and registers them with the database layer. Two
 * helpers start a table with the invoice key columns, or those plus the item number. Each table
 * function chains its own columns onto that start and ends with its primary key and any extra
 * indexes. The key lists at namespace scope are also declared in the header, so side tables and
 * other code reuse the same columns in the same order. registerInvoiceTables builds every
 * definition anew on each call and hands them to db::registerTable one at a time.
 */
#include "data/InvoiceTables.h"

#include "platform/db/TableDef.h"

namespace plexon::data {

using db::TableDef;

// These five values identify one invoice. porNota declares the same columns in the same order, and
// side tables keyed with this list pair with their header by exactly these values.
const QStringList kChaveNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA"};
// Built from kChaveNota during dynamic initialization, so it must stay below kChaveNota in this
// file. Namespace-scope objects of one file are initialized in order of definition, so moving it
// above would copy a list not yet constructed.
const QStringList kChaveItemNota = kChaveNota + QStringList{"Num_Item"};

namespace {

// A table whose first columns are the invoice key.
TableDef porNota(const char* nome)
{
    // Declares columns only, not the key, so each caller ends its chain with .key(...). Every
    // caller in this file does. The date column is named DT_ENTRADA here, as in kChaveNota.
    return TableDef(QString::fromLatin1(nome))
        .shortInt("Filial")
        .longInt("Num_Nota")
        .shortInt("Tipo_Nota")
        .longInt("Cod_Clifor")
        .date("DT_ENTRADA");
}

// A table whose first columns are the item key.
TableDef porItem(const char* nome)
{
    // Adds Num_Item directly after the invoice columns, in the same place kChaveItemNota puts it.
    // An item row's first six columns are therefore its whole key.
    return porNota(nome).shortInt("Num_Item");
}

// Invoice header; its history code gives the direction of every item.
TableDef notas()
{
    // Keyed by kChaveNota, so there is one header per invoice. NOTAS3, NOTAS4 and NotasVivaVido
    // use the same key and so hold at most one row each per header. The number after each text
    // column is its size; for example, ChaveAcesso takes 44 and Sequencial is the only dateTime
    // column.
    return porNota("Notas")
        .shortInt("Nat_Oper")
        .shortInt("Est_Hist")
        .shortInt("Ctb_Hist")
        .longInt("Nota_Final")
        .longInt("Cod_Vend1")
        .longInt("Cod_Vend2")
        .longInt("Cod_Vende2")
        .longInt("Tr_Codigo")
        .longInt("Cod_Banco")
        .longInt("NotaCupom")
        .text("SISTEMA", 1)
        .date("DT_LANCAM")
        .date("DT_EMISSAO")
        .number("VLR_NOTA")
        .number("VLR_DESCON")
        .number("VLR_ICMS")
        .number("VLR_IPI")
        .number("VLR_OUTICM")
        .number("VLR_OUTIPI")
        .number("VLR_CREIPI")
        .number("BT_ICMS")
        .number("BI_ICMS")
        .number("BO_ICMS")
        .number("BT_IPI")
        .number("BI_IPI")
        .number("BO_IPI")
        .number("VLR_DOLAR")
        .number("FRETE_NO")
        .number("FRETE_CO")
        .number("ICMS_FRETE")
        .text("COMPLNATOP", 1)
        .number("PERC_ICMS")
        .text("SERIE", 3)
        .text("ESTADO", 2)
        .number("PERC_BONIF")
        .number("VLR_BONIFI")
        .shortInt("FRT_CIFFOB")
        .number("QT_VOLUME")
        .text("ESPEC_VOLU", 15)
        .text("MARCA", 10)
        .text("NUMER_VOLU", 15)
        .number("PESO_BRUT")
        .number("PESO_LIQUI")
        .number("BT_ISSQN")
        .number("PERC_ISSQN")
        .number("VLR_ISSQN")
        .text("OBSERVACAO", 50)
        .number("DESPES_TRI")
        .number("DESPES_ISE")
        .number("BT_SUBSTIT")
        .number("VLR_ICMSUB")
        .number("VLR_FRURAL")
        .number("VLR_INSS")
        .number("VLR_IRRF")
        .longInt("Cod_Contab")
        .text("Prazo", 20)
        .number("Desc_Venc")
        .number("Desp_Financ")
        .shortInt("Vct_Codigo")
        .number("Comis1_Dupli")
        .number("Vlr_EntrDupli")
        .date("Dt_EntrDupli")
        .shortInt("Dias_DescDupli")
        .number("Transf_Icms")
        .longInt("TDoc_Cod")
        .text("TIPO_EDI", 1)
        .number("PercReduBaseIcms")
        .logical("IpiSuspenso")
        .text("OC_DOCLIE", 50)
        .text("Hora_Emissao", 5)
        .logical("RetornoCanhoto")
        .logical("Emissao_AE")
        .text("CPF", 14)
        .text("Resiscomex", 12)
        .text("Cod_Moeda", 3)
        .text("Despsiscom", 11)
        .shortInt("AnoEnt")
        .number("Vlr_MP135")
        .logical("Anulada")
        .shortInt("Loja")
        .text("Emitente", 1)
        .number("VlrNotaDolar")
        .text("Insc_Est", 16)
        .number("Vlr_Seguro")
        .logical("Sintegra")
        .number("Vlr_Vale")
        .number("Vlr_Pis")
        .number("Vlr_Cofins")
        .number("Vlr_ContSocial")
        .number("Bi_SGaucho")
        .longInt("NSU")
        .logical("APrazo")
        .text("StatusCUP", 5)
        .number("PercIcmsSimples")
        .number("ValorIcmsSimples")
        .text("Placa", 7)
        .text("UFPlaca", 2)
        .text("Situacao", 1)
        .dateTime("Sequencial")
        .text("ChaveAcesso", 44)
        .text("Protocolo", 20)
        .longInt("FormaPagto")
        .number("Desp_Aduaneira")
        .number("Vlr_ImpImport")
        .number("Vlr_TotProd")
        .number("PercPis")
        .number("PercCofins")
        .key(kChaveNota);
}

// Invoice items; "AnoMes" lays one product, size and deposit of a month out as one range,
// "Reduzido" a product's items by date.
TableDef notai()
{
    // Keyed by the invoice key plus Num_Item. Both indexes also contain all six key columns, so no
    // two entries collide. AnoMes groups rows by Filial, ANO_MES, Cod_Reduz, TAMANHO and
    // Cod_Deposi, then orders them by Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA and Num_Item.
    // Reduzido moves DT_ENTRADA right after Cod_Reduz, so one product's rows sort by date before
    // invoice number. The index names come from the header constants, so readers and this
    // definition use the same strings.
    return porItem("Notai")
        .shortInt("Parametro")
        .longInt("Cod_Reduz")
        .longInt("Cod_Deposi")
        .longInt("Ord_Compra")
        .shortInt("It_OrdComp")
        .longInt("Cod_Contab")
        .shortInt("Car_Codigo")
        .longInt("ConsCodigo")
        .longInt("ConsPedido")
        .shortInt("ConsItem")
        .longInt("Nota_Saida")
        .text("ANO_MES", 6)
        .text("DESCR_PROD", 60)
        .text("TAMANHO", 4)
        .number("QUANTIDADE")
        .number("PRECO_UNIT")
        .number("BT_ICMS")
        .number("BI_ICMS")
        .number("BO_ICMS")
        .number("BT_IPI")
        .number("BI_IPI")
        .number("BO_IPI")
        .number("VLR_CUSTO")
        .number("VLR_MEDIO")
        .number("CTB_MEDIO")
        .number("VLR_ICMS")
        .number("VLR_IPI")
        .number("VLR_CREIPI")
        .number("VLR_DOLAR")
        .number("FRETE_NO")
        .number("FRETE_CO")
        .number("ICMS_FRETE")
        .number("VLR_DESCIT")
        .text("DESCIT_PV", 1)
        .text("COD_CCUSTO", 10)
        .date("DT_LANCAM")
        .text("COD_VENDA", 1)
        .number("CUSTO_INF")
        .number("ALIQ_ICMS")
        .number("COMPRIMENT")
        .number("LARGURA")
        .number("ALTURA")
        .text("ORDCOMPCLI", 10)
        .number("VLR_COMISS")
        .number("ULTIMOCUST")
        .number("PRECO_VENDA")
        .number("Vlr_inss")
        .number("Vlr_irrf")
        .number("Bt_Substit")
        .number("Vlr_IcmSub")
        .longInt("Cod_Vend2")
        .longInt("Cod_Vend1")
        .number("Per_Comis1")
        .number("Per_Comis2")
        .text("TipoPreco", 1)
        .number("Lista3")
        .text("Unid_Pad", 3)
        .number("QTD_PECAS")
        .text("UnidPreco", 3)
        .shortInt("Cod_Embal")
        .text("Formula", 10)
        .number("Qt_Volumes")
        .number("Lista2")
        .number("DifIcms")
        .text("SIT_TRIBUT", 3)
        .number("Quantidade2")
        .number("Vlr_Remessa")
        .number("VlrComis2")
        .text("CalcIcmIpi", 1)
        .number("AliquotaIPI")
        .shortInt("Nat_Oper")
        .text("ComplNatOp", 1)
        .longInt("NumOS")
        .shortInt("ItemOS")
        .number("Vlr_Mp135")
        .number("Bi_SGaucho")
        .date("Dt_Validade")
        .text("Lote", 20)
        .text("Descr_Pro2", 45)
        .longInt("Cod_Deposi2")
        .date("Data_Ent")
        .number("Desp_Aduaneira")
        .number("Vlr_ImpImport")
        .number("Vlr_Pis")
        .number("Vlr_Cofins")
        .number("Vlr_BaseImpImport")
        .key(kChaveItemNota)
        .index(kIndiceAnoMes, {"Filial", "ANO_MES", "Cod_Reduz", "TAMANHO", "Cod_Deposi", "Num_Nota", "Tipo_Nota",
                               "Cod_Clifor", "DT_ENTRADA", "Num_Item"})
        .index(kIndiceReduzido,
               {"Filial", "Cod_Reduz", "DT_ENTRADA", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "Num_Item"});
}

// First complement of an invoice header, one row per invoice.
TableDef notas3()
{
    // Same key as Notas, so there is at most one row per invoice. RefNfe and ChaveCTe are sized
    // 44, like Notas.ChaveAcesso. The NfReferenciada_* and Exp_* columns are plain columns and
    // take no part in the key.
    return porNota("NOTAS3")
        .text("UFEmbarq", 2)
        .text("XLocEmbarq", 60)
        .text("RefNfe", 44)
        .text("XNotaEmpenho", 22)
        .text("XPedEmpenho", 60)
        .text("XContratoEmpenho", 60)
        .text("VersaoNfe", 5)
        .text("ProtConsultaLoteNfe", 30)
        .number("VlrISSQNRetido")
        .number("VlrBaseISSQNRetido")
        .text("CrtFilial", 1)
        .number("PercMP135")
        .number("VlrDescontoVencto")
        .number("VlrAcrescVencto")
        .number("PercIRRF")
        .text("Redespacho", 30)
        .number("Bt_Substit_Retencao")
        .number("Vlr_IcmSub_Retencao")
        .longInt("FinalidadeNFe")
        .text("ModeloNFe", 3)
        .text("SituacaoDocSped", 2)
        .text("TipoDocImportacao", 1)
        .number("VlrBasePis")
        .number("VlrBaseCofins")
        .date("DataSaida")
        .text("HoraSaida", 5)
        .longInt("Cod_Ecf")
        .longInt("Ecf_CRO")
        .longInt("Ecf_CRZ")
        .longInt("Ecf_Num_Coo_Fin")
        .number("Ecf_Gt_Fin")
        .number("Ecf_Vl_Bruto")
        .text("Ecf_RegistroRedZ", 1)
        .text("ProtocoloCancNFE", 20)
        .text("CstIcms_NF", 3)
        .text("CstIpi_NF", 3)
        .text("CstPis_NF", 3)
        .text("CstCofins_NF", 3)
        .text("SubSerie", 3)
        .text("ChaveCTe", 44)
        .text("TipoCTe", 1)
        .text("ImportadaXmlOutroSist", 1)
        .number("VlrBaseIrrf")
        .number("VlrBaseInss")
        .text("NAT_BC_CRED_PisCofins", 3)
        .date("DataDI")
        .text("ModeloTotalizadorECF_Z", 9)
        .text("CodTotalizadorECF_Z", 7)
        .text("NumTotalizadorECF_Z", 2)
        .text("NfReferenciada_Modelo", 3)
        .text("NfReferenciada_Serie", 3)
        .longInt("NfReferenciada_Numero")
        .date("NfReferenciada_DataEmi")
        .longInt("NfReferenciada_nECF")
        .longInt("NfReferenciada_nCOO")
        .text("Status", 10)
        .text("Csosn_Nf", 3)
        .text("Exp_IndDoc", 1)
        .text("Exp_NroDec", 11)
        .date("Exp_DtDec")
        .text("Exp_NatExp", 1)
        .text("Exp_NroRegExp", 12)
        .date("Exp_DtRegExp")
        .text("Exp_NroConhecEmbar", 18)
        .date("Exp_DtConhecEmbarq")
        .date("Exp_DtAverbacao")
        .text("Exp_TipoConhecEmb", 2)
        .text("Exp_CodPaisDestino", 4)
        .text("PisSuspenso", 1)
        .text("CofinsSupenso", 1)
        .text("TransporRNTC_ANTT", 20)
        .number("Vlr_Cred_IcmsST")
        .longInt("CodEnderecoDestNFe")
        .text("NfGaucha_Paulista", 1)
        .key(kChaveNota);
}

// Second complement of an invoice header, one row per invoice.
TableDef notas4()
{
    // Same key as Notas, so there is at most one row per invoice. RPS_DescricaoServ and
    // RPS_DescricaoServ2 are sized 255, the largest text columns declared in this file.
    return porNota("NOTAS4")
        .text("F130_IDENT_BEM_IMOB", 2)
        .text("F130_IND_UTIL_BEM_IMOB", 1)
        .text("F130_MesAno_OPER_AQUIS", 6)
        .number("F130_VL_OPER_AQUIS")
        .number("F130_PARC_OPER_NAO_BC_")
        .number("F130_VL_BC_CRED")
        .text("F130_IND_NR_PARC", 1)
        .longInt("Num_Pedido_Original")
        .longInt("Num_Pedido_Gerado")
        .text("RPS_Natureza", 3)
        .text("RPS_ItemListaServ", 6)
        .longInt("RPS_NumeroNFS")
        .text("RPS_DescricaoServ", 255)
        .text("RPS_DescricaoServ2", 255)
        .text("RPS_Serie", 4)
        .text("RPS_CodMunPrestServ", 10)
        .text("RPS_Status", 10)
        .longInt("RPS_NumeroRPS")
        .text("RPS_CodTribMun", 10)
        .number("VTotTrib_aproxNFe")
        .number("CSOSN_vBTCredSN")
        .number("PercINSS")
        .text("SpedConferiu", 1)
        .number("RPS_VlrDeducoes")
        .text("Serie2", 3)
        .key(kChaveNota);
}

// Complement of an invoice item, one row per item.
TableDef notai3()
{
    // Same key as Notai, so there is at most one row per item. Unlike Notai, it declares no
    // secondary index.
    return porItem("NOTAI3")
        .text("SitTribut_Ipi", 3)
        .text("SitTribut_Pis", 3)
        .text("SitTribut_Cofins", 3)
        .number("Bt_Icms_Despesas")
        .number("Bi_Icms_Despesas")
        .number("Bo_Icms_Despesas")
        .number("Vlr_Frete")
        .number("Vlr_Outras_Despesas")
        .number("Vlr_Seguro")
        .number("Vlr_Icms_Despesas")
        .text("SitTribut_ISSQN", 3)
        .text("Ncm", 10)
        .text("ModBC_Icms", 1)
        .text("ModBC_IcmsST", 1)
        .number("PercRedBaseCalcICMS")
        .number("PercRedBaseCalcICMS_ST")
        .text("CSOSN", 4)
        .number("CSOSN_pCredSN")
        .number("CSOSN_vCredSN")
        .number("VlrBaseIcmsST_RetAnt")
        .number("VlrIcmsST_RetAnt")
        .number("PercPis")
        .number("PercCofins")
        .text("CListServ", 5)
        .text("CSitTribIssqn", 1)
        .number("VlrIssqn")
        .number("BaseIssqn")
        .number("PercIssqn")
        .text("IssqnRetido", 1)
        .number("VlrIssqnRetido")
        .number("VlrBaseISSQNRetido")
        .text("IndTotal", 1)
        .text("GTIN_cEAN", 14)
        .number("PICMSST")
        .number("VlrBasePis")
        .number("VlrBaseCofins")
        .text("PisAliqQtd", 1)
        .text("CofinsAliqQtd", 1)
        .text("NaoAtualizaSaldos", 1)
        .number("Vlr_Cred_IcmsST")
        .text("NumeroFCI", 60)
        .number("VTotTrib_aproxNFe")
        .key(kChaveItemNota);
}

// Observation lines of an invoice: below 1000 the printed lines, above 1000 complementary ones.
TableDef observacoesNota()
{
    // Declared by hand rather than with porNota. There is no Tipo_Nota column, so rows are matched
    // to an invoice by Filial, Cod_Clifor, Num_Nota and DT_ENTRADA only. The key ends with
    // Seq_Obs, so each sequence number appears once per invoice. The text column shares the
    // table's name and is sized 80.
    return TableDef("OBSERFAT")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .longInt("Num_Nota")
        .date("DT_ENTRADA")
        .shortInt("Seq_Obs")
        .text("OBSERFAT", 80)
        .key({"Filial", "Cod_Clifor", "Num_Nota", "DT_ENTRADA", "Seq_Obs"});
}

// Keyed by the size-3 Codigo alone and has no invoice key columns.
TableDef modelosNotasFiscais()
{
    return TableDef("ModelosNotasFiscais")
        .text("Codigo", 3)
        .text("Descricao", 100)
        .text("Modelo", 3)
        .text("CodigoTabSpedPisCofins", 3)
        .key({"Codigo"});
}

// Declares the invoice columns by hand, with longInt for Filial and Tipo_Nota and the date named
// Dt_Entrada. The key is kChaveNota plus Cod_Carimbo, so one invoice can have several Cod_Carimbo
// values, each only once.
TableDef notasCarimbos()
{
    return TableDef("NOTAS_Carimbos")
        .longInt("Filial")
        .longInt("Num_Nota")
        .longInt("Tipo_Nota")
        .longInt("Cod_Clifor")
        .date("Dt_Entrada")
        .longInt("Cod_Carimbo")
        .text("Origem", 30)
        .key(kChaveNota + QStringList{"Cod_Carimbo"});
}

// The key omits Tipo_Nota and ends with CodigoFormaPgto. For example, an invoice paid with codes 1
// and 3 has two rows, each with its own ValorFormaPgto, and a second row for code 1 would repeat a
// key.
TableDef notasFormasPagamento()
{
    return TableDef("NOTAS_FPG")
        .shortInt("Filial")
        .longInt("Num_Nota")
        .longInt("Cod_Clifor")
        .date("DT_ENTRADA")
        .longInt("CodigoFormaPgto")
        .number("ValorFormaPgto")
        .key({"Filial", "Num_Nota", "Cod_Clifor", "DT_ENTRADA", "CodigoFormaPgto"});
}

// One row per Filial, Num_nota, Cod_clifor and Dt_entrada, with no Tipo_Nota. Chave_nfe is sized
// 44, like Notas.ChaveAcesso.
TableDef nfeBase()
{
    return TableDef("NFeBase")
        .shortInt("Filial")
        .longInt("Num_nota")
        .longInt("Cod_clifor")
        .date("Dt_entrada")
        .text("Chave_nfe", 44)
        .text("Status", 10)
        .text("ProtocoloAutoriza", 20)
        .text("ProtocoloCancela", 20)
        .key({"Filial", "Num_nota", "Cod_clifor", "Dt_entrada"});
}

// Keyed by ChaveAcesso alone, so each received key appears once. Filial, Num_Nota, Cod_Clifor and
// Dt_Entrada are plain columns that take no part in the key.
TableDef nfeRecebidas()
{
    return TableDef("NfeRecebe_nf")
        .text("ChaveAcesso", 44)
        .longInt("Filial")
        .longInt("Num_Nota")
        .longInt("Cod_Clifor")
        .date("Dt_Entrada")
        .date("DataCad")
        .date("DataManutencao")
        .text("Conferida", 1)
        .text("Status", 1)
        .key({"ChaveAcesso"});
}

// Built on porNota and keyed by kChaveNota, so there is at most one row per invoice.
// ChaveValidacaoVivaVido is sized 200.
TableDef notasVivaVido()
{
    return porNota("NotasVivaVido")
        .text("ChaveValidacaoVivaVido", 200)
        .date("DataValidacao")
        .longInt("NumAgencia")
        .key(kChaveNota);
}

// Keyed by the item key plus Seq_Obs, so each item has its own numbered lines. Observacao is sized
// 55, against 80 in OBSERFAT, and each line can carry a Cod_Carimbo.
TableDef observacoesItem()
{
    return TableDef("OBSNOTAI")
        .shortInt("Filial")
        .longInt("Num_Nota")
        .shortInt("Tipo_Nota")
        .longInt("Cod_Clifor")
        .date("Dt_Entrada")
        .shortInt("Num_Item")
        .shortInt("Seq_Obs")
        .text("Observacao", 55)
        .longInt("Cod_Carimbo")
        .key(kChaveItemNota + QStringList{"Seq_Obs"});
}

// Declares the item columns by hand, all as longInt. The key adds Ndi, NAdic and NSeqAdic, so one
// item can have several rows, one for each combination of those three texts.
TableDef nfeItemImportacao()
{
    return TableDef("Nfe_notai_imp")
        .longInt("Filial")
        .longInt("Num_nota")
        .longInt("Tipo_nota")
        .longInt("Cod_clifor")
        .date("Dt_entrada")
        .longInt("Num_item")
        .longInt("Cod_reduz")
        .text("Ndi", 12)
        .date("Ddi")
        .text("Xlocdesemb", 60)
        .text("Ufdesemb", 2)
        .date("Ddesemb")
        .text("Cexportador", 60)
        .text("NAdic", 3)
        .text("NSeqAdic", 3)
        .text("Cfabricante", 60)
        .number("VDescDi")
        .date("Dt_manutencao")
        .key(kChaveItemNota + QStringList{"Ndi", "NAdic", "NSeqAdic"});
}

// Keyed by the item key plus Item, so one invoice item can have several rows, told apart by Item.
TableDef nfeItemCombustivel()
{
    return porItem("nfe_notai_comb")
        .longInt("Item")
        .text("CProdANP", 9)
        .text("CODIF", 21)
        .number("QTemp")
        .text("UFCons", 2)
        .number("QBCProd")
        .number("VAliqProd")
        .number("VCIDE")
        .key(kChaveItemNota + QStringList{"Item"});
}

// Keyed by the item key plus NLote, so there is one row per lot text per item. Parametro and
// Cod_Reduz have the same names and types as in Notai.
TableDef nfeItemMedicamentos()
{
    return porItem("nfe_notai_medicamentos")
        .shortInt("Parametro")
        .longInt("Cod_Reduz")
        .text("NLote", 20)
        .number("QLote")
        .date("DFab")
        .date("DVal")
        .number("VPmc")
        .key(kChaveItemNota + QStringList{"NLote"});
}

// Keyed by the item key only, so there is at most one row per item.
TableDef nfeItemVeiculo()
{
    return porItem("nfe_notai_veic")
        .number("TpOp")
        .text("Chassi", 17)
        .text("CCor", 4)
        .text("XCor", 40)
        .text("Pot", 4)
        .text("CM3", 4)
        .text("PesoL", 9)
        .text("PesoB", 9)
        .text("NSerie", 9)
        .text("TpComb", 8)
        .text("NMotor", 21)
        .text("CMKG", 9)
        .text("Dist", 4)
        .number("RENAVAM")
        .number("AnoMod")
        .number("AnoFab")
        .text("TpPint", 1)
        .number("TpVeic")
        .number("EspVeic")
        .text("VIN", 1)
        .number("CondVeic")
        .number("CMod")
        .text("Cilindradas", 4)
        .text("TipoCombustivel", 2)
        .text("CapacidadeMaxTracao", 9)
        .text("CodigoCor", 2)
        .text("CapacidadeMaxLotacao", 3)
        .text("Restricao", 1)
        .number("VlrIcmsDesoneracao")
        .text("MotivoDesoneracaoIcms", 1)
        .key(kChaveItemNota);
}

// Keyed by Cod_NatOpe with the one-character COMPLNATOP, so one code can have several rows that
// differ only in that character. Notas declares Nat_Oper and COMPLNATOP with the same types.
// AutoIncremento gets its own single-column index, named after it.
TableDef natuoper()
{
    return TableDef("Natuoper")
        .shortInt("Cod_NatOpe")
        .text("COMPLNATOP", 1)
        .text("DESC_NATOP", 40)
        .text("ICMS", 1)
        .text("IPI", 1)
        .text("LEI", 100)
        .text("GERA_DUPL", 1)
        .number("VLR_CONTAB")
        .number("VLR_BASET")
        .number("VLR_IMPOST")
        .number("VLR_BASEI")
        .number("VLR_BASEO")
        .text("EMITCUPFIS", 1)
        .shortInt("NatOpeDipi")
        .text("ICMS_SIMPLES", 1)
        .text("PIS", 1)
        .text("COFINS", 1)
        .autoInc("AutoIncremento")
        .shortInt("Car_codigo")
        .longInt("CodCtbAV")
        .longInt("CodCtbPZ")
        .text("LivroCaixa", 1)
        .text("ApuracaoEPP", 1)
        .logical("Servicos")
        .shortInt("Nat_Subst")
        .text("ComplSubst", 1)
        .shortInt("Est_Hist")
        .logical("BaseSIGA")
        .text("Tipo", 1)
        .text("GIA_Quadro", 1)
        .shortInt("GIA_Campo")
        .text("ISSQN", 1)
        .text("NaoSomaTotalProdServ", 1)
        .text("GeraCredIpiAutomatico", 1)
        .text("GiaB_Anexo2", 1)
        .text("IRRF", 1)
        .text("OmitirDoSintegra", 1)
        .longInt("CfopEntImportXml")
        .text("ComplCfopEntImportXml", 1)
        .text("GeraTribAprox", 1)
        .text("GeraCredIcmsSTAuto", 1)
        .key({"Cod_NatOpe", "COMPLNATOP"})
        .index("AutoIncremento", {"AutoIncremento"}, false, true);
}

// Keyed by Codigo alone. Each logical column is an independent flag, so any combination can be set
// on one code.
TableDef formaPgt()
{
    return TableDef("FormaPgt")
        .shortInt("Codigo")
        .text("Descricao", 30)
        .logical("Pgtocrediario")
        .logical("Pgtonaocrediario")
        .logical("Vendacrediario")
        .logical("Vendanaocrediario")
        .logical("Tef")
        .longInt("TipoTef")
        .text("LancaFluxoCheque", 1)
        .logical("Previsao")
        .key({"Codigo"});
}

// One row per Filial and Cod_Clifor. Prazo (size 20) and Desp_Financ have the same names and types
// as the columns in Notas.
TableDef clifor3()
{
    return TableDef("Clifor3")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .text("Prazo", 20)
        .text("Tabela", 10)
        .number("Desp_Financ")
        .text("Observacao", 50)
        .key({"Filial", "Cod_Clifor"});
}

// Keyed by CodigoCfg alone. Cfop and Complemento are plain columns, so several configurations can
// hold the same pair.
TableDef configCfopItens()
{
    return TableDef("ConfigCfopAutomaticaItensMov")
        .longInt("CodigoCfg")
        .text("TipoProdSped", 2)
        .longInt("Cfop")
        .text("Complemento", 1)
        .text("Ativa", 1)
        .key({"CodigoCfg"});
}

// Keyed by Codigo alone; the ECF_* texts are plain columns.
TableDef ecfEquipamentos()
{
    return TableDef("Ecf_Equipamentos")
        .longInt("Codigo")
        .text("Descricao", 30)
        .text("ECF_Mod", 20)
        .text("ECF_Fab", 20)
        .text("ECF_CX", 3)
        .text("ECF_Serial", 50)
        .key({"Codigo"});
}

// The key is four texts, so one NCM can have rows for several VERSAO, EX and TABELA values, each
// with its own ALIQ_NAC and ALIQ_IMP.
TableDef estpromaIbpt()
{
    return TableDef("estproma_IBPT")
        .text("VERSAO", 10)
        .text("NCM", 10)
        .text("EX", 10)
        .text("TABELA", 10)
        .number("ALIQ_NAC")
        .number("ALIQ_IMP")
        .key({"VERSAO", "NCM", "EX", "TABELA"});
}

}  // namespace

// Each call rebuilds and registers all 23 definitions.
void registerInvoiceTables()
{
    // The braced list is evaluated left to right, so the functions run in the order listed. The
    // loop then registers the definitions in that same order.
    for (const TableDef& t : {notas(),
                              notai(),
                              notas3(),
                              notas4(),
                              notai3(),
                              observacoesNota(),
                              modelosNotasFiscais(),
                              notasCarimbos(),
                              notasFormasPagamento(),
                              nfeBase(),
                              nfeRecebidas(),
                              notasVivaVido(),
                              observacoesItem(),
                              nfeItemImportacao(),
                              nfeItemCombustivel(),
                              nfeItemMedicamentos(),
                              nfeItemVeiculo(),
                              natuoper(),
                              formaPgt(),
                              clifor3(),
                              configCfopItens(),
                              ecfEquipamentos(),
                              estpromaIbpt()})
        db::registerTable(t);
}

}  // namespace plexon::data

/*
 * Describes the quote and service-order tables for the database layer. They are a header keyed by
 * branch, type and number, a one-to-one complement on the same key, and items under the header
 * with their size grid and labour entries. Trips and small code tables for technicians, service
 * types and statuses complete the set. `registerQuoteTables` registers all nine once per process.
 * `tabelaTmpValores` builds a keyless layout and leaves it to its caller.
 */
#include "data/QuoteTables.h"

#include "platform/db/TableDef.h"

#include <mutex>

namespace plexon::data {

using db::TableDef;

namespace {

// Document header: key branch + type ("Orc", "Osv", "Opr") + number.
TableDef orcaOfic()
{
    // One row per document, found by `Filial`, `Tipo` and `Codigo`, which are listed far down the
    // chain. The `Che` and `Ace` logical fields are all defined with false, as are `Complemento`,
    // `Garantia`, `Ativo` and `RegPolicia`, while `GerouOS` has no value given. `Situacao` is
    // defined with "A". `NumOrc`, `Num_Pdcp` and `Num_Pdcp_Serv` are plain long integers.
    return TableDef("OrcaOfic")
        .longInt("Orcamentista")
        .longInt("Cod_Clifor")
        .text("Placa", 8)
        .longInt("KmEntrada")
        .shortInt("PrazoEntrega")
        .logical("Complemento", false)
        .logical("Garantia", false)
        .logical("Ativo", false)
        .shortInt("Vct_Codigo")
        .number("ValorPecas")
        .number("ValorMO")
        .number("ValorTotal")
        .text("NumApolice", 20)
        .date("IniVigencia")
        .date("FimVigencia")
        .longInt("Seguradora")
        .text("NumSinistro", 16)
        .date("DataSinistro")
        .time("HoraSinistro")
        .text("LocalSinistro", 60)
        .logical("RegPolicia", false)
        .shortInt("Velocidade")
        .text("NomeCondut", 40)
        .shortInt("IdadeCondut")
        .text("CNHCondut", 15)
        .date("ValidCNH")
        .text("SitVistoria", 15)
        .text("Evento", 10)
        .longInt("Vistoriador")
        .text("LocalVist", 60)
        .date("DataRecl")
        .time("HoraRecl")
        .date("DataVist")
        .time("HoraVist")
        .date("DataAut")
        .time("HoraAut")
        .longInt("Responsavel")
        .text("QtdComb", 10)
        .logical("CheCapo", false)
        .logical("ChePBrisa", false)
        .logical("CheTeto", false)
        .logical("CheVPortaDE", false)
        .logical("CheVPortaTE", false)
        .logical("ChePLamaTE", false)
        .logical("ChePortaTE", false)
        .logical("CheRVisorE", false)
        .logical("ChePortaDE", false)
        .logical("CheSaiaE", false)
        .logical("ChePLamaDE", false)
        .logical("ChePiscaE", false)
        .logical("CheFarolE", false)
        .logical("CheFaroleteE", false)
        .logical("CheGrade", false)
        .logical("ChePChoqueD", false)
        .logical("CheFaroleteD", false)
        .logical("CheFarolD", false)
        .logical("ChePiscaD", false)
        .logical("CheVidroT", false)
        .logical("CheVPortaTD", false)
        .logical("CheVPortaDD", false)
        .logical("CheRVisorD", false)
        .logical("ChePLamaDD", false)
        .logical("ChePortaDD", false)
        .logical("CheSaiaD", false)
        .logical("ChePortaTD", false)
        .logical("ChePLamaTD", false)
        .logical("CheSinaleiraD", false)
        .logical("CheTampaPMalas", false)
        .logical("ChePChoqueT", false)
        .logical("CheSinaleiraE", false)
        .logical("AceAerofolio", false)
        .logical("AceAntena", false)
        .logical("AceBreakLight", false)
        .logical("AceChRoda", false)
        .logical("AceEstepe", false)
        .logical("AceMacaco", false)
        .logical("AceRadioTF", false)
        .logical("AceRadioCD", false)
        .logical("AceTapetes", false)
        .logical("AceTriangulo", false)
        .longInt("CodCorretora")
        .text("DistrPolicial", 20)
        .date("DataEntrada")
        .time("HoraEntrada")
        .date("DataPrevSai")
        .time("HoraPrevSai")
        .longInt("KmSaida")
        .text("TipoServ", 10)
        .number("ValorFranquia")
        .date("DataEntrOS")
        .time("HoraEntrOS")
        .longInt("KmEntrOS")
        .logical("GerouOS")
        .longInt("NumOS")
        .date("DataFimOS")
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("Codigo")
        .memo("DetAcidente")
        .memo("ObsAcidente")
        .memo("ObsCheckList")
        .memo("Observacoes")
        .memo("ServSolic")
        .memo("ServExec")
        .date("DataOrca")
        .memo("Observacao")
        .text("Situacao", 1, QStringLiteral("A"))
        .text("Prioridade", 10)
        .text("Origem", 3)
        .longInt("NumOrc")
        .longInt("Num_Pdcp")
        .text("Descricao", 50)
        .longInt("Cod_Equipto")
        .text("Serie_Equipto", 15)
        .number("ValDesc")
        .number("PerDesc")
        .longInt("Cod_MarcaEquip")
        .text("ModeloEquip", 20)
        .text("AnoFabricEquip", 4)
        .text("TempoInstalacaoEquip", 20)
        .text("Iluminacao", 40)
        .longInt("Num_Pdcp_Serv")
        .text("TipoSeg", 30)
        .text("CondPgto", 60)
        .key({"Filial", "Tipo", "Codigo"});
}

// One-to-one complement of the header.
TableDef orcaOfic2()
{
    // Same three key fields as `OrcaOfic`, so each header has at most one complement row. It holds
    // three trips as numbered field groups (`Data_Desloc1` to `Data_Desloc3` with their times and
    // kilometres) and two invoices (`Num_Nota1`, `Num_Nota2`).
    return TableDef("OrcaOfic_2")
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("Codigo")
        .date("Data_Desloc1")
        .time("Hora_Saida1")
        .longInt("Km_Saida1")
        .time("Hora_CheCli1")
        .time("Hora_SaiCli1")
        .time("Hora_Chegada1")
        .longInt("Km_Chegada1")
        .date("Data_Desloc2")
        .time("Hora_Saida2")
        .longInt("Km_Saida2")
        .time("Hora_CheCli2")
        .time("Hora_SaiCli2")
        .time("Hora_Chegada2")
        .longInt("Km_Chegada2")
        .date("Data_Desloc3")
        .time("Hora_Saida3")
        .longInt("Km_Saida3")
        .time("Hora_CheCli3")
        .time("Hora_SaiCli3")
        .time("Hora_Chegada3")
        .longInt("Km_Chegada3")
        .longInt("Num_Nota1")
        .date("Data_Nota1")
        .number("Vlr_Nota1")
        .longInt("Num_Nota2")
        .date("Data_Nota2")
        .number("Vlr_Nota2")
        .text("Nome_Clifor", 45)
        .text("End_Clifor", 70)
        .text("CPF_Clifor", 14)
        .text("Autorizante", 40)
        .longInt("NotaEntr")
        .date("DataNotaEntr")
        .text("RetiradoPor", 40)
        .date("DataRetirada")
        .text("Acessorios", 70)
        .text("Mecanico", 40)
        .longInt("Cod_Vende")
        .number("Vlr_Frete")
        .logical("ServInterno")
        .logical("ServExterno")
        .logical("ServEmpresa")
        .shortInt("Status")
        .time("TotalHr")
        .longInt("TotalKm")
        .text("TipoFrete", 3)
        .number("ValorTotKm")
        .number("ValorTotHr")
        .number("ValorTotDesp")
        .text("Obra", 40)
        .text("CidadeObra", 20)
        .memo("ObsComplementar")
        .memo("DefeitoDetectado")
        .number("VlrMinServico")
        .text("Cidade_Clifor", 30)
        .text("Fone_Clifor", 20)
        .text("Email_Clifor", 60)
        .longInt("CodigoMO")
        .longInt("Profissional1")
        .longInt("Profissional2")
        .longInt("Profissional3")
        .longInt("ProfissionalIndica")
        .longInt("CodVendedor2")
        .key({"Filial", "Tipo", "Codigo"});
}

// Items: document key (number as `NumOrca`) + kind ("Peca", "Serv") + item number.
TableDef orcaOfii()
{
    // The key is the header key with the number named `NumOrca`, plus `TipoItem` and `Item`, so a
    // part and a service may share an item number in one document. For a move of `TipoItem`,
    // `GradeOS` rows are matched field for field. `OperMeca` rows are matched with their `NumOS`
    // against the item's `NumOrca`, and only when the header `Tipo` is "Osv", since `OperMeca` has
    // no `Tipo`. `refusal` holds the text shown when such rows block the change.
    return TableDef("OrcaOfii")
        .longInt("Cod_Reduz")
        .number("Quantidade")
        .number("PrecoUniBru")
        .number("ValDesc")
        .number("PerDesc")
        .number("PrecoUniLiq")
        .number("TotalItem")
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("NumOrca")
        .text("TipoItem", 4)
        .shortInt("Item")
        .text("Unid_Pad", 3)
        .text("Referencia", 20)
        .number("HorasTrabalhadas")
        .number("HorasCobradas")
        .longInt("Cod_Vend")
        .text("Descr_Prod2", 60)
        .text("Garantia1", 20)
        .text("Garantia2", 20)
        .text("Garantia3", 20)
        .text("Garantia4", 20)
        .text("Descr_Prod", 60)
        .number("CustoUnit")
        .longInt("Validade")
        .text("TipoValidade", 1)
        .date("DtProxTroca")
        .longInt("Cod_Grupo")
        .longInt("Cod_Contab")
        .text("Dimensoes", 20)
        .text("Posicao", 5)
        .text("Desenho", 15)
        .text("RevDesenho", 5)
        .shortInt("Nivel1")
        .shortInt("Nivel2")
        .shortInt("Nivel3")
        .text("ComplFicha", 2)
        .longInt("FornOC")
        .longInt("NumOC")
        .shortInt("ItemOC")
        .date("DtEntrada")
        .date("DtNecess")
        .date("DtPrevisao")
        .longInt("Setor")
        .time("HorasTrab")
        .time("HorasCobr")
        .longInt("HrTrab")
        .longInt("MnTrab")
        .longInt("HrCobr")
        .longInt("MnCobr")
        .text("TipoCobranca", 10, QStringLiteral("COBRADO"))
        .text("Origem", 1)
        .longInt("Aplicacao")
        .key({"Filial", "Tipo", "NumOrca", "TipoItem", "Item"})
        // A part picked for a service under "Alterar" (or a service for a part) keeps the item's
        // number: its sizes go with it; a service order's service with labour entries, which
        // only a service has, stays a service.
        .movesRecord("TipoItem",
                     {{.table = QStringLiteral("GradeOS"),
                       .fields = {"Filial", "Tipo", "NumOrca", "TipoItem", "Item"},
                       .recordFields = {"Filial", "Tipo", "NumOrca", "TipoItem", "Item"}},
                      {.table = QStringLiteral("OperMeca"),
                       .fields = {"Filial", "NumOS", "TipoItem", "Item"},
                       .recordFields = {"Filial", "NumOrca", "TipoItem", "Item"},
                       .whenField = QStringLiteral("Tipo"),
                       .whenValue = QStringLiteral("Osv"),
                       .refusal = QStringLiteral(
                           "Este serviço tem horas de técnicos lançadas em \"Serviços p/Técnico\", que só um serviço "
                           "tem, e por isso não passa a peça. Nada foi gravado: exclua antes esses lançamentos, ou "
                           "inclua a peça como um item novo.")}})
        .index("DescrProd", {"Filial", "Tipo", "NumOrca", "Descr_Prod"}, true)
        .index("NivelAgrupa", {"Filial", "Tipo", "NumOrca", "Nivel1", "Nivel2", "Nivel3"});
}

// Labour entries of service orders, keyed by document number without the type; `Seq` keeps
// several entries of one item apart.
TableDef operMeca()
{
    // Keyed by branch, `NumOS`, item kind, item and `Seq`, with no document type. That is why
    // `OrcaOfii`'s item move matches these rows only for an "Osv" header. `Inicio` and `Fim` are
    // date-times; the hours are kept both as numbers and as times.
    return TableDef("OperMeca")
        .shortInt("Filial")
        .longInt("NumOS")
        .shortInt("Item")
        .shortInt("Seq")
        .shortInt("CodMecanico")
        .dateTime("Inicio")
        .dateTime("Fim")
        .text("Observacao", 80)
        .text("TipoItem", 4)
        .number("HorasCobradas")
        .number("HorasTrabalhadas")
        .number("ValorServico")
        .time("HorasTrab")
        .time("HorasCobr")
        .memo("ServExec")
        .key({"Filial", "NumOS", "TipoItem", "Item", "Seq"});
}

// Trips of service orders.
TableDef orcaDesloc()
{
    // Keyed by the header key plus `Seq`, one row per trip, with no three-trip limit like
    // `OrcaOfic_2`'s. `QuantHr` and `QuantHrDesloc` are times while `QuantKm` is a long count; the
    // totals are stored fields, not computed here.
    return TableDef("OrcaDesloc")
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("Codigo")
        .shortInt("Seq")
        .date("Data")
        .text("Veiculo", 30)
        .longInt("KmSaiEmp")
        .longInt("KmCheCli")
        .longInt("KmSaiCli")
        .longInt("KmCheEmp")
        .time("HrSaiEmp")
        .time("HrCheCli")
        .time("HrSaiCli")
        .time("HrCheEmp")
        .time("HrIniAlmoco")
        .time("HrFimAlmoco")
        .shortInt("Tecnico1")
        .shortInt("Tecnico2")
        .shortInt("Tecnico3")
        .longInt("QuantKm")
        .time("QuantHr")
        .number("ValorUnKm")
        .number("ValorUnHr")
        .number("ValorDesp")
        .text("Despesas", 40)
        .number("ValorTotKm")
        .number("ValorTotHr")
        .time("QuantHrDesloc")
        .memo("ServExec")
        .key({"Filial", "Tipo", "Codigo", "Seq"});
}

// Technicians; no branch.
TableDef resptec()
{
    // Keyed by a short code alone, with no branch field, so every branch shares one list.
    return TableDef("Resptec")
        .shortInt("Codigo")
        .text("Nome", 40)
        .text("Qualificacao", 30)
        .text("Fone1", 15)
        .text("Fone2", 15)
        .text("Fone3", 15)
        .key({"Codigo"});
}

// Service types; no branch.
TableDef tipoServ()
{
    // `Periodo` is defined with false; `VlrMinServico` has the same name as the field in
    // `OrcaOfic_2`.
    return TableDef("TipoServ")
        .shortInt("Codigo")
        .text("Descricao", 40)
        .logical("Periodo", false)
        .text("Periodicidade", 15)
        .number("VlrMinServico")
        .key({"Codigo"});
}

// Size grid of a part item: one row per size, the quantities adding up to the item's.
TableDef gradeOs()
{
    // `Tamanho` ends the key, so each size appears once per item. The other key fields match
    // `OrcaOfii`'s, which the item move relies on.
    return TableDef("GradeOS")
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("NumOrca")
        .text("TipoItem", 4)
        .shortInt("Item")
        .text("Tamanho", 4)
        .number("Quantidade")
        .key({"Filial", "Tipo", "NumOrca", "TipoItem", "Item", "Tamanho"});
}

TableDef orcaOficStatusOs()
{
    // Only a long code and a 40-character description, with no branch field.
    return TableDef("OrcaOfic_StatusOS").longInt("Codigo").text("Descricao", 40).key({"Codigo"});
}

}  // namespace

void registerQuoteTables()
{
    // `call_once` runs the registrations once per process, even if this function is called again
    // or from several threads at once. A concurrent caller waits until the first run finishes.
    static std::once_flag once;
    std::call_once(once, [] {
        // The definitions are built inside the once block, so later calls build nothing.
        for (const TableDef& t : {orcaOfic(), orcaOfic2(), orcaOfii(), operMeca(), orcaDesloc(), resptec(), tipoServ(),
                                  orcaOficStatusOs(), gradeOs()})
            db::registerTable(t);
    });
}

// Returns a new definition on each call; nothing in this function registers it.
TableDef tabelaTmpValores()
{
    // Eleven numeric columns, `Valor1` to `Valor11`, and no key.
    TableDef t("TMPVALORES");
    for (int n = 1; n <= 11; ++n) t.number(QStringLiteral("Valor%1").arg(n));
    return t;
}

}  // namespace plexon::data

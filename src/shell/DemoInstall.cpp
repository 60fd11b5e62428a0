/*
 * Builds a complete demonstration company the first time an installation runs with an empty
 * company list, and reports whether it did so. CriaInstalacaoDemo returns false at once when the
 * installation's Empresa table already has rows. Otherwise it creates the demo folder and fills
 * its tables in order: configuration, code ranges, states, people, registers, products, prices,
 * documents and their items, totals, stock history and parameters. The anonymous-namespace helpers
 * either build single rows as QVariantMap values or write whole groups of tables through insere.
 * The installation number selects three variants: mark-up or divisor margins, a level-tree or flat
 * quote, and whether a sibling branch folder is also written.
 */
#include "shell/DemoInstall.h"

#include "data/LimitCod.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "products/PriceSheet.h"
#include "products/ProductRegisterTables.h"
#include "quotes/LevelEditorTables.h"
#include "quotes/LevelTree.h"
#include "services/ServiceRegisterTables.h"
#include "shell/DemoRows.h"
#include "shell/FormulariosMenu.h"
#include "shell/DemoServiceOrders.h"
#include "shell/DemoStock.h"

#include <array>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QTime>
#include <QVariantMap>

namespace plexon::shell {

namespace {

// Seller code of the demo. It sits inside the "Ven" code range below and is also recorded there as
// that range's last code used. Every customer built by cliente carries it in Cod_Vend1.
constexpr int kVendedorDemo = 50001;
// Only this installation number makes CriaInstalacaoDemo also write the sibling branch through
// insereFilialIrma.
constexpr int kInstalacaoComFilial = 7;
// Relative folder, joined to the alias drive and then mapped through os::Paths::localPath before
// use.
const QString kDiretorioFilialIrma = QStringLiteral("Brixel\\Filial");

// A customer of the demo seller, with its CPF (11 digits) or CNPJ (14 digits) in `CGC` and its
// phone's area code apart from the number, as the register keeps them.
QVariantMap cliente(int codigo, const QString& nome, const QString& cgc, const QString& bairro, const QString& ddd,
                    const QString& fone, const QString& email)
{
    // Every customer is on branch 1 and has Tipo 1. The street number is 100 plus the code, so
    // customer 2 gets number 102. Cod_Pais "1058" matches the single PAISES row and the default
    // country parameter written later.
    return {{"Filial", 1},
            {"Cod_Clifor", codigo},
            {"Sistema", QStringLiteral("0")},
            {"Tipo", 1},
            {"NOME", nome},
            {"CGC", cgc},
            {"Cod_Vend1", kVendedorDemo},
            {"ENDERECO", QStringLiteral("RUA BARAO DE JAGUARA")},
            {"NUMERO", 100 + codigo},
            {"CIDADE", QStringLiteral("CAMPINAS")},
            {"ESTADO", QStringLiteral("SP")},
            {"Cod_Pais", QStringLiteral("1058")},
            {"BAIRRO", bairro},
            {"DDDFone1", ddd},
            {"TELEFONE1", fone},
            {"E_Mail", email}};
}

// A part (sold by size when `grade`; its stock comes from the invoices) or, in group "90", a
// service, priced on list 1, with every field the register's "Gravar" asks for.
QVariantMap produto(int codigo, const QString& nome, const QString& unidade, double preco,
                    const QString& grupo = QStringLiteral("10"), const QString& referencia = {}, bool grade = false)
{
    // The group decides service or part. Group "90" leaves Origem, CLAS_FISC and the supplier
    // empty and sets TipoItemSped "09" instead of "00". Both price lists get the same price, and
    // the physical and reserved quantities start at zero.
    const bool servico = grupo == QLatin1String("90");
    return {{"Filial", 1},
            {"Cod_Reduz", codigo},
            {"NOME1", nome},
            {"UNID_PAD", unidade},
            {"LISTA1", preco},
            {"LISTA2", preco},
            {"QTD_FIS", 0.0},
            {"QTD_EMP1", 0.0},
            {"NIVEL1", grupo},
            {"REFERENCIA", referencia},
            {"SITUACAO", QStringLiteral("1")},
            {"Origem", servico ? QString() : QStringLiteral("R")},
            {"SUBST_TRIB", QStringLiteral("N")},
            {"CONVERSAO", 1.0},
            {"SIT_TRIBUT", QStringLiteral("0")},
            {"TipoItemSped", servico ? QStringLiteral("09") : QStringLiteral("00")},
            {"CLAS_FISC", servico ? QString() : QStringLiteral("84219999")},
            {"Cod_For1", servico ? QVariant() : QVariant(kFornecedorDemo)},
            {"GRADE", grade ? QStringLiteral("1") : QStringLiteral("0")}};
}

// A payment term of up to three instalments (days after the sale, share of the total).
QVariantMap limite(QVariantMap cliente, double limiteCredito)
{
    // Works on the map passed by value, so the returned customer carries LIMITCRED and the
    // caller's map is left unchanged.
    cliente.insert(QStringLiteral("LIMITCRED"), limiteCredito);
    return cliente;
}

QVariantMap vencimento(int codigo, const QString& descricao, const QList<QPair<int, double>>& parcelas)
{
    // The payment term's code and description. The loop below adds one numbered day/percentage
    // pair per instalment.
    QVariantMap v{{"Filial", 1}, {"Vct_Codigo", codigo}, {"Descricao", descricao}};
    // Field names are numbered from 1. For example, {{30, 50}, {60, 50}} gives VCT_VENC1=30,
    // VCT_PERC1=50, VCT_VENC2=60 and VCT_PERC2=50. Rows with fewer instalments simply lack the
    // higher-numbered fields.
    for (int i = 0; i < parcelas.size(); ++i) {
        v.insert(QStringLiteral("VCT_VENC%1").arg(i + 1), parcelas[i].first);
        v.insert(QStringLiteral("VCT_PERC%1").arg(i + 1), parcelas[i].second);
    }
    return v;
}

// A row of quote 1's level tree (group, subgroup, item) at its net price.
QVariantMap linhaNiveis(int item, std::array<int, 3> niveis, const QString& descricao, double quantidade, double preco,
                        int produto = 0, const QString& segundaLinha = {})
{
    // A product code of 900 or more marks the row "Serv" and anything lower marks it "Peca". This
    // includes the default 0 used by heading rows. Gross and net unit prices are equal, and
    // TotalItem is quantity times price.
    return {{"Filial", 1},
            {"Tipo", QStringLiteral("Orc")},
            {"NumOrca", 1},
            {"TipoItem", produto >= 900 ? QStringLiteral("Serv") : QStringLiteral("Peca")},
            {"Item", item},
            {"Nivel1", niveis[0]},
            {"Nivel2", niveis[1]},
            {"Nivel3", niveis[2]},
            {"Cod_Reduz", produto},
            {"Descr_Prod", descricao},
            {"Descr_Prod2", segundaLinha},
            {"Quantidade", quantidade},
            {"PrecoUniBru", preco},
            {"PrecoUniLiq", preco},
            {"TotalItem", quantidade * preco}};
}

// The document's total as the level editor totals its tree.
void totalizaOrcamentoNiveis(const QString& pasta, const quotes::DocumentKey& documento)
{
    // Finds the header by branch, type and code. If it is missing, the function returns without
    // writing, so a tree inserted without its header is left untotalled.
    db::Table t(pasta, QStringLiteral("OrcaOfic"));
    t.open();
    if (!t.findKey({documento.filial, documento.tipo, documento.codigo})) return;
    t.edit();
    t.setValue(QStringLiteral("ValorTotal"), quotes::TotalizaNiveis(t.database(), documento).total().toDouble());
    t.post();
}

// A quote ("Orc") or service order ("Osv") entered `entrada` days ago; `previsao` days from
// today (negative: past), or no forecast date when null.

QVariantMap documento(const QString& tipo, int codigo, int cliente, int entrada, const QVariant& previsao,
                      const QString& situacao)
{
    // Dates are relative to today. For example, entrada 30 and previsao -20 give a document
    // entered 30 days ago whose forecast exit was 20 days ago. Entry time is fixed at 08:30 and
    // forecast time at 17:00.
    const QDate hoje = os::Clock::today();
    QVariantMap d{{"Filial", 1},
                  {"Tipo", tipo},
                  {"Codigo", codigo},
                  {"Cod_Clifor", cliente},
                  {"DataEntrada", hoje.addDays(-entrada)},
                  {"HoraEntrada", QTime(8, 30)},
                  {"Situacao", situacao}};
    // An empty QVariant, as callers pass with {}, is invalid, so no DataPrevSai or HoraPrevSai
    // field is written.
    if (previsao.isValid()) {
        d.insert("DataPrevSai", hoje.addDays(previsao.toInt()));
        d.insert("HoraPrevSai", QTime(17, 0));
    }
    return d;
}

// The price worksheet's indexes, a mark-up model, and the purchase prices of the parts with the
// margin columns priced as a factor change prices them (mark-ups of 20 to 50 % at the
// installations whose factors are mark-ups, divisors of 0.80 to 0.50 elsewhere).
void inserePlanilhaPrecosDemo(const QString& pasta, int instalacao)
{
    // Two indexes with codes 1 and 2, and one mark-up model with code 1 stored with today as both
    // its registration and maintenance dates.
    insere(pasta, QStringLiteral("Indices"), {{{"Codigo", 1}, {"Indice", 0.9}}, {{"Codigo", 2}, {"Indice", 0.85}}});
    insere(pasta, QStringLiteral("Markup"),
           {{"Filial", 1}, {"Codigo_Markup", 1}, {"Descricao", QStringLiteral("REVENDA PADRÃO")}, {"Ipi", 5.0},
            {"Frete", 3.0}, {"MargemLucro", 30.0}, {"DtCadastro", os::Clock::today()},
            {"DtManutencao", os::Clock::today()}, {"ModeloCalculo", 1}});
    // The four purchase prices use the same codes as parts 101 to 104 inserted into Estproma.
    // Gross and net purchase price are set equal.
    const struct {
        int codigo;
        const char* nome;
        const char* marca;
        double compra;
    } linhas[] = {{101, "FILTRO DE OLEO", "MANN", 24.9}, {102, "CORREIA DENTADA", "GATES", 82.4},
                  {103, "OLEO LUBRIFICANTE 1L", "MOBIL", 27.35}, {104, "LUVA DE PROTECAO", "VOLK", 11.9}};
    QList<QVariantMap> precos;
    for (const auto& l : linhas)
        precos << QVariantMap{{"Filial", 1}, {"Cod_Reduz", l.codigo}, {"Descricao", QString::fromUtf8(l.nome)},
                              {"Marca", QString::fromUtf8(l.marca)}, {"PrecoCompra", l.compra},
                              {"PrecoCompraLiq", l.compra}};
    insere(pasta, QStringLiteral("Precos"), precos);
    // Writes one empty row so the Margens table below has a record to put into edit mode. Each
    // call to GravaFatorMargem receives the table already in edit.
    insere(pasta, QStringLiteral("Margens"), QVariantMap{});
    // Only installations 86 and 239 take the mark-up branch; every other number gets divisor
    // factors.
    const bool markup = instalacao == 86 || instalacao == 239;
    db::Table margens(pasta, QStringLiteral("Margens"));
    margens.open();
    // Seven margin columns. For mark-up installations the value is 15 + 5n, giving 20 at n=1 and
    // 50 at n=7. Elsewhere it is (85 − 5n)/100, giving 0.80 at n=1 and 0.50 at n=7.
    for (int n = 1; n <= 7; ++n) {
        margens.edit();
        products::GravaFatorMargem(margens, instalacao, n, markup ? 15.0 + 5 * n : (85 - 5 * n) / 100.0);
    }
}

// The states with their fiscal regions and the ICMS rates of sales into them from São Paulo:
// region 1 the firm's own state, 2 the South and Southeast, 3 the other states.
void insereEstadosDemo(const QString& pasta)
{
    // All 27 state abbreviations. São Paulo alone is region 1, the southern and southeastern
    // states are region 2, and the rest are region 3.
    static const struct {
        const char* sigla;
        const char* nome;
        int regiao;
    } estados[] = {{"AC", "ACRE", 3},          {"AL", "ALAGOAS", 3},          {"AM", "AMAZONAS", 3},
                   {"AP", "AMAPÁ", 3},         {"BA", "BAHIA", 3},            {"CE", "CEARÁ", 3},
                   {"DF", "DISTRITO FEDERAL", 3}, {"ES", "ESPÍRITO SANTO", 3}, {"GO", "GOIÁS", 3},
                   {"MA", "MARANHÃO", 3},      {"MG", "MINAS GERAIS", 2},     {"MS", "MATO GROSSO DO SUL", 3},
                   {"MT", "MATO GROSSO", 3},   {"PA", "PARÁ", 3},             {"PB", "PARAÍBA", 3},
                   {"PE", "PERNAMBUCO", 3},    {"PI", "PIAUÍ", 3},            {"PR", "PARANÁ", 2},
                   {"RJ", "RIO DE JANEIRO", 2}, {"RN", "RIO GRANDE DO NORTE", 3}, {"RO", "RONDÔNIA", 3},
                   {"RR", "RORAIMA", 3},       {"RS", "RIO GRANDE DO SUL", 2}, {"SC", "SANTA CATARINA", 2},
                   {"SE", "SERGIPE", 3},       {"SP", "SÃO PAULO", 1},        {"TO", "TOCANTINS", 3}};
    // Indexed directly by region number, so slot 0 is padding. SP gets 18, MG gets 12 and AC gets
    // 7. The region itself is stored as text in REGIAOFISC.
    static const double aliquotas[] = {0, 18.0, 12.0, 7.0};
    QList<QVariantMap> linhas;
    for (const auto& e : estados)
        linhas << QVariantMap{{"ESTADO", QString::fromLatin1(e.sigla)}, {"DESCRICAO", QString::fromUtf8(e.nome)},
                              {"REGIAOFISC", QString::number(e.regiao)}, {"Icms_Sai", aliquotas[e.regiao]}};
    insere(pasta, QStringLiteral("ESTADO"), linhas);
}

// Installation 7 copies every saved customer into the sibling company of the fixed folder
// "Brixel\\Filial": its branch, with the customers the demo company has.
void insereFilialIrma(const QList<QVariantMap>& clientes)
{
    // If the folder cannot be created, this throws a DbError carrying only a message, before any
    // branch table is written.
    const QString pasta = os::Paths::localPath(os::Paths::aliasDrive() + kDiretorioFilialIrma);
    if (!os::Paths::ensureDir(pasta)) throw db::DbError(QStringLiteral("Não foi possível criar a pasta %1: verifique o acesso a ela e tente de novo.").arg(pasta));
    // The branch's Filial row stores installation 7 in FATMODNF, the same field the demo company
    // uses for its own installation number.
    insere(pasta, QStringLiteral("Filial"),
           {{"Filial", 1},
            {"FATMODNF", kInstalacaoComFilial},
            {"NOME", QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA - FILIAL")},
            {"FIL_CIDADE", QStringLiteral("CAMPINAS")},
            {"FIL_ESTADO", QStringLiteral("SP")}});
    // The caller passes the full cadastros list, so the branch also receives the supplier row, not
    // only the customers.
    insere(pasta, QStringLiteral("Clifor"), clientes);
}

// The names of the parts' and services' level-1 groups and the goods' origins that the
// product register lists beside their codes.
void insereListasProdutoDemo(const QString& pasta)
{
    // Level-1 groups "10" and "90" match the groups produto assigns to parts and services.
    insere(pasta, QStringLiteral("Estniv1"),
           {{{"Filial", 1}, {"Nivel1", QStringLiteral("10")}, {"Descric1", QStringLiteral("PEÇAS")}},
            {{"Filial", 1}, {"Nivel1", QStringLiteral("90")}, {"Descric1", QStringLiteral("SERVIÇOS")}}});
    // Nine origins, whose position becomes the Origem code 0 to 8. The loop count below has to
    // match this array's length.
    static const char* const origens[] = {
        "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8",
        "Estrangeira - Importação direta, exceto a indicada no código 6",
        "Estrangeira - Adquirida no mercado interno, exceto a do código 7",
        "Nacional, com conteúdo de importação entre 40% e 70%",
        "Nacional, produzida conforme os processos produtivos básicos",
        "Nacional, com conteúdo de importação até 40%",
        "Estrangeira - Importação direta, sem similar nacional (CAMEX)",
        "Estrangeira - Mercado interno, sem similar nacional (CAMEX)",
        "Nacional, com conteúdo de importação superior a 70%"};
    QList<QVariantMap> linhas;
    for (int i = 0; i < 9; ++i)
        linhas << QVariantMap{{"Origem", QString::number(i)}, {"Descricao", QString::fromUtf8(origens[i])}};
    insere(pasta, QStringLiteral("CST_Origem"), linhas);
}

}  // namespace

bool CriaInstalacaoDemo(int instalacao)
{
    // The installation folder that holds the Empresa table, which is separate from the company's
    // own folder.
    const QString pastaInstalacao = os::Paths::installDir();
    {
        db::Table empresas(pastaInstalacao, QStringLiteral("Empresa"));
        empresas.open();
        // An installation that already has companies is left untouched. The enclosing block closes
        // the table before any writing starts.
        if (empresas.recordCount() > 0) return false;
    }
    // On failure this throws with the Io kind, before anything has been written.
    const QString pasta = os::Paths::localPath(os::Paths::aliasDrive() + kDiretorioDemo);
    if (!os::Paths::ensureDir(pasta))
        throw db::DbError(QStringLiteral("Não foi possível criar a pasta da empresa de demonstração %1.").arg(pasta),
                          db::DbError::Kind::Io);

    // January 1st of the current year. It serves as the processing date and as the start date of
    // every configuration table below.
    const QDate inicioDoAno(os::Clock::today().year(), 1, 1);
    insere(pasta, QStringLiteral("Filial"),
           {{"Filial", 1},
            {"FATMODNF", instalacao},
            {"NOME", QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA")},
            {"FIL_ENDERE", QStringLiteral("RUA DAS OFICINAS")},
            {"FIL_NUMERO", 100},
            {"FIL_BAIRRO", QStringLiteral("CENTRO")},
            {"FIL_CIDADE", QStringLiteral("CAMPINAS")},
            {"FIL_ESTADO", QStringLiteral("SP")},
            {"FIL_CEP", QStringLiteral("13010000")},
            {"FIL_FONE", QStringLiteral("1932310000")},
            {"CGC", QStringLiteral("11.222.333/0001-81")},
            {"Email", QStringLiteral("contato@demonstracao.com.br")},
            {"DATAPROCES", inicioDoAno},
            {"BLOQSLDNEG", QStringLiteral("N")},
            {"FATNATOPER", QStringLiteral("02")},
            {"TermServ", false},
            {"Cod_Deposi", 1}});
    insere(pasta, QStringLiteral("Filial2"), {{"Filial", 1}});
    insere(pasta, QStringLiteral("Estoqcfg"),
           {{"Filial", 1}, {"Data", inicioDoAno}, {"CONTABIL", QStringLiteral("N")}});
    // These three configuration tables get the same branch-and-date row.
    for (const char* tabela : {"Escricfg", "CRECFG", "FATURCFG"})
        insere(pasta, QLatin1String(tabela), {{"Filial", 1}, {"Data", inicioDoAno}});
    insere(pasta, QStringLiteral("PEDIDCFG"), {{"Filial", 1}, {"UltPedido", 0}});
    insere(pasta, QStringLiteral("CONTCFG"), {{"Filial", 1}});
    // Code ranges with the last code used of each: customers (the three below), sellers (the
    // one below), suppliers, banks, carriers, others and other creditors.
    QVariantMap faixas{{"Filial", 1}};
    // Each entry becomes three fields. For example, "Cli" gives Cod_IniCli=1, Cod_FimCli=49999 and
    // UltCod_Cli=3, matching the three customers below, so the next customer code taken is 4.
    const struct {
        const char* tipo;
        int inicial, final, ultimo;
    } kFaixas[] = {{"Cli", 1, 49999, 3},          {"Ven", 50000, 50999, kVendedorDemo}, {"For", 60000, 79999, kFornecedorDemo},
                   {"Ban", 81000, 81999, 81000}, {"Tra", 80000, 80999, 80000},        {"Out", 90000, 99999, 90000},
                   {"Div", 82000, 89999, 82000}};
    for (const auto& f : kFaixas) {
        const QString tipo = QString::fromLatin1(f.tipo);
        faixas.insert(QStringLiteral("Cod_Ini") + tipo, f.inicial);
        faixas.insert(QStringLiteral("Cod_Fim") + tipo, f.final);
        faixas.insert(QStringLiteral("UltCod_") + tipo, f.ultimo);
    }
    insere(pasta, QStringLiteral("LIMITCOD"), faixas);
    insereEstadosDemo(pasta);

    // A few customers with open and closed documents.
    const QList<QVariantMap> clientes{limite(cliente(1, QStringLiteral("OFICINA SÃO JORGE LTDA"), QStringLiteral("11444777000161"),
                           QStringLiteral("CENTRO"), QStringLiteral("19"), QStringLiteral("32311111"),
                           QStringLiteral("compras@saojorge.com.br")),
                   500),
            cliente(2, QStringLiteral("MARIA APARECIDA SILVA"), QStringLiteral("52998224725"),
                    QStringLiteral("TAQUARAL"), QStringLiteral("19"), QStringLiteral("991234567"), {}),
            cliente(3, QStringLiteral("TRANSPORTES RODOVALE"), QStringLiteral("12345678000195"),
                    QStringLiteral("JARDIM CHAPADÃO"), QStringLiteral("19"), QStringLiteral("32422222"),
                    QStringLiteral("frota@rodovale.com.br"))};
    // The parts' supplier, a supplier by its code's range.
    QVariantMap fornecedor = cliente(kFornecedorDemo, QStringLiteral("DISTRIBUIDORA DE PEÇAS CAMPINAS LTDA"),
                                     QStringLiteral("45987123000104"), QStringLiteral("VILA INDUSTRIAL"),
                                     QStringLiteral("19"), QStringLiteral("32550000"),
                                     QStringLiteral("vendas@distcampinas.com.br"));
    // The supplier is built like a customer and then retyped to data::Fornecedores. It also loses
    // the seller link that cliente adds.
    fornecedor.insert(QStringLiteral("Tipo"), data::Fornecedores);
    fornecedor.remove(QStringLiteral("Cod_Vend1"));
    // Three customers plus the supplier. Only customer 1 was passed through limite and carries a
    // credit limit of 500.
    const QList<QVariantMap> cadastros = clientes + QList<QVariantMap>{fornecedor};
    insere(pasta, QStringLiteral("Clifor"), cadastros);
    // The sibling branch receives the same list, supplier included.
    if (instalacao == kInstalacaoComFilial) insereFilialIrma(cadastros);
    // The single country row, whose code every customer and the country parameter point to.
    insere(pasta, QStringLiteral("PAISES"), {{"CODIGO", QStringLiteral("1058")}, {"NOME", QStringLiteral("BRASIL")}});
    // The seller of the customers, whose counter numbers the sales orders made from documents.
    insere(pasta, QStringLiteral("VENDEDOR"),
           {{"Filial", 1},
            {"Cod_Vende", kVendedorDemo},
            {"NOME_VENDE", QStringLiteral("CARLOS VENDAS")},
            {"COMISSAO", 3.0},
            {"UltiPedido", 0}});
    // Instalment percentages add up to 100 in each term; for the three-instalment term, 33.33 +
    // 33.33 + 33.34.
    insere(pasta, QStringLiteral("Vencto"),
           {vencimento(1, QStringLiteral("A VISTA"), {{0, 100}}),
            vencimento(2, QStringLiteral("30/60 DIAS"), {{30, 50}, {60, 50}}),
            vencimento(3, QStringLiteral("30/60/90 DIAS"), {{30, 33.33}, {60, 33.33}, {90, 33.34}})});
    // The colour register, for the garment measurement sheets.
    insere(pasta, QStringLiteral("Cores"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("PRETO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("MARROM")}},
            {{"Codigo", 3}, {"Descricao", QStringLiteral("VERMELHO")}}});
    // One document type and one cost centre, both with code 1.
    insere(pasta, QStringLiteral("TIPOD_CC"), {{"TDoc_Cod", 1}, {"TDOC_NOME", QStringLiteral("DUPLICATA")}});
    insere(pasta, QStringLiteral("CustoCC"), {{"Cod_CCusto", 1}, {"NOME_CC", QStringLiteral("OFICINA")}});

    // Technicians, equipment and brands for the documents' header lookups.
    insere(pasta, QStringLiteral("Resptec"),
           {{{"Codigo", 1}, {"Nome", QStringLiteral("JOSÉ CARLOS PEREIRA")}, {"Qualificacao", QStringLiteral("MECÂNICO")}},
            {{"Codigo", 2}, {"Nome", QStringLiteral("ANA PAULA COSTA")}, {"Qualificacao", QStringLiteral("ELETRICISTA")}}});
    // Brand descriptions are the same text that the equipment rows below store in Marca.
    insere(pasta, QStringLiteral("Marcas"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("SCHULZ")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("WEG")}}});
    // Equipment 1 is the machine referenced by service orders 1 and 4 through Cod_Equipto.
    insere(pasta, QStringLiteral("Compress"),
           {{{"Filial", 1}, {"Codigo", 1}, {"Descricao", QStringLiteral("COMPRESSOR DE AR 10 PCM")},
             {"Modelo", QStringLiteral("CSI 10")}, {"Marca", QStringLiteral("SCHULZ")}},
            {{"Filial", 1}, {"Codigo", 2}, {"Descricao", QStringLiteral("MOTOR ELÉTRICO 5 CV")},
             {"Modelo", QStringLiteral("W22")}, {"Marca", QStringLiteral("WEG")}}});
    // The components of equipment 1 are parts 101 and 102, whose product rows are inserted further
    // down.
    insere(pasta, QStringLiteral("CompreIt"),
           {{{"Filial", 1}, {"CodCompressor", 1}, {"Item", 1}, {"CodComponente", 101}, {"Descricao", QStringLiteral("FILTRO DE OLEO")}},
            {{"Filial", 1}, {"CodCompressor", 1}, {"Item", 2}, {"CodComponente", 102}, {"Descricao", QStringLiteral("CORREIA DENTADA")}}});
    // A material sheet of three items: one sent again as a complement, one partly returned.
    insere(pasta, QStringLiteral("FichaMateriais"),
           {{"Filial", 1}, {"Codigo", 1}, {"Descricao", QStringLiteral("REVISÃO DO COMPRESSOR CSI 10")},
            {"Cod_Clifor", 1}, {"Data", os::Clock::today()}});
    // The balance is derived as initial + complement − returned. Item 2 gives 4 + 2 − 1.5 = 4.5,
    // and item 3 gives 3 + 0 − 3 = 0. The separated quantity always equals the initial quantity,
    // and no item starts invoiced.
    const auto itemFicha = [](int item, int produto, const QString& nome, const QString& unidade, double inicial,
                              double complemento, double retorno, double preco) {
        return QVariantMap{{"Filial", 1}, {"Cod_Ficha", 1}, {"Item", item}, {"Cod_Reduz", produto},
                           {"Descricao", nome}, {"Unidade", unidade}, {"Qtd_Inicial", inicial},
                           {"Qtd_Compl", complemento}, {"Qtd_Retorno", retorno},
                           {"Qtd_Saldo", inicial + complemento - retorno}, {"Vlr_Unitario", preco},
                           {"Qtd_Separada", inicial}, {"Faturado", false}};
    };
    insere(pasta, QStringLiteral("FichaMatItens"),
           {itemFicha(1, 101, QStringLiteral("FILTRO DE OLEO"), QStringLiteral("UN"), 2, 0, 0, 38.9),
            itemFicha(2, 103, QStringLiteral("OLEO LUBRIFICANTE 1L"), QStringLiteral("LT"), 4, 2, 1.5, 42.75),
            itemFicha(3, 104, QStringLiteral("LUVA DE PROTECAO"), QStringLiteral("PR"), 3, 0, 3, 18.6)});
    // A user per level, and the credit limit guarded by a function password that asks for one
    // (the README names them), so that a newcomer can try a function password.
    insere(pasta, QStringLiteral("Usuarios"),
           {{{"Codigo", QStringLiteral("SUP")}, {"Senha", QStringLiteral("sup1")}, {"Nivel", QStringLiteral("SUP")}},
            {{"Codigo", QStringLiteral("ADM")}, {"Senha", QStringLiteral("adm1")}, {"Nivel", QStringLiteral("ADM")}},
            {{"Codigo", QStringLiteral("USU")}, {"Senha", QStringLiteral("usu1")}, {"Nivel", QStringLiteral("USU")}}});
    // Function code 136 with Inf_Usuario "S". Conteudo "CREDITO" is the text this function is
    // stored under.
    insere(pasta, QStringLiteral("Acesso"),
           {{"Codigo", 136}, {"Descricao", QStringLiteral("Limite de crédito")}, {"Conteudo", QStringLiteral("CREDITO")},
            {"Inf_Usuario", QStringLiteral("S")}});
    // Qualification descriptions are the same texts stored in the technicians' Qualificacao field
    // above.
    insere(pasta, QStringLiteral("Qualific"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("MECÂNICO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("ELETRICISTA")}}});
    // One visit scheduled for tomorrow for customer 1 with the demo seller. It is for product 902,
    // which the product list below places in the services group.
    insere(pasta, QStringLiteral("AgendaServicos"),
           {{"Filial", 1}, {"Data", os::Clock::today().addDays(1)}, {"Sequencia", 1}, {"Cod_Clifor", 1},
            {"Cod_Vende", kVendedorDemo}, {"Cod_Reduz", 902}, {"TempoAprox", QTime(2, 0)},
            {"PlacaVeiculo", QStringLiteral("ABC1D23")}, {"HoraSaida", QTime(8, 30)},
            {"Observacoes", QStringLiteral("Revisão do compressor na oficina do cliente")}});
    // Two service types with codes 1 and 2.
    insere(pasta, QStringLiteral("TipoServ"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("CONSERTO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("INSTALAÇÃO")}}});
    // Runs before the Profissionais and Aplicacoes rows are written.
    quotes::registerLevelEditorTables();
    insere(pasta, QStringLiteral("Profissionais"),
           {{{"Codigo", 1}, {"Nome", QStringLiteral("JOSÉ CARLOS PEREIRA")}},
            {{"Codigo", 2}, {"Nome", QStringLiteral("ANA PAULA COSTA")}}});
    insere(pasta, QStringLiteral("Aplicacoes"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("MANUTENÇÃO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("REVENDA")}}});
    // Part 104 is the only item sold by size. Codes 901 and 902 are services in group "90", which
    // also makes them count as "Serv" in linhaNiveis, since their codes are 900 or more.
    insere(pasta, QStringLiteral("Estproma"),
           {produto(101, QStringLiteral("FILTRO DE OLEO"), QStringLiteral("UN"), 38.9, QStringLiteral("10"),
                    QStringLiteral("FO-2210")),
            produto(102, QStringLiteral("CORREIA DENTADA"), QStringLiteral("UN"), 129.5, QStringLiteral("10"),
                    QStringLiteral("CD-114")),
            produto(103, QStringLiteral("OLEO LUBRIFICANTE 1L"), QStringLiteral("LT"), 42.75, QStringLiteral("10"),
                    QStringLiteral("OL-15W40")),
            produto(104, QStringLiteral("LUVA DE PROTECAO"), QStringLiteral("PR"), 18.6, QStringLiteral("10"),
                    QStringLiteral("LV-01"), true),
            produto(901, QStringLiteral("MAO DE OBRA MECANICA"), QStringLiteral("HR"), 120, QStringLiteral("90")),
            produto(902, QStringLiteral("REVISAO PREVENTIVA"), QStringLiteral("SV"), 350, QStringLiteral("90"))});
    // The glove's sizes, each a grade of the company as the register makes them.
    products::registerProductRegisterTables();
    // Runs after registerProductRegisterTables. The size codes P, M and G match the TAMANHO values
    // written for the glove below.
    insere(pasta, QStringLiteral("Tamanhos"),
           {{{"Codigo", 1}, {"Tamanho", QStringLiteral("P")}, {"Descricao", QStringLiteral("PEQUENO")}},
            {{"Codigo", 2}, {"Tamanho", QStringLiteral("M")}, {"Descricao", QStringLiteral("MÉDIO")}},
            {{"Codigo", 3}, {"Tamanho", QStringLiteral("G")}, {"Descricao", QStringLiteral("GRANDE")}}});
    // One row per size for part 104, each at the glove's own list price of 18.6.
    QList<QVariantMap> tamanhosLuva;
    for (const char* t : {"P", "M", "G"})
        tamanhosLuva << QVariantMap{{"Filial", 1}, {"Cod_Reduz", 104}, {"TAMANHO", QString::fromLatin1(t)},
                                    {"LISTA1", 18.6}, {"LISTA2", 18.6}};
    insere(pasta, QStringLiteral("Tamanho"), tamanhosLuva);
    // Runs after the parts exist, so the price sheet's codes 101 to 104 refer to rows already in
    // Estproma.
    inserePlanilhaPrecosDemo(pasta, instalacao);
    insereListasProdutoDemo(pasta);
    // Quote 1 was entered 2 days ago with a forecast 5 days ahead and situation "A". Vct_Codigo 2
    // points to the two-instalment payment term.
    QVariantMap orcamento1 = documento(QStringLiteral("Orc"), 1, 1, 2, 5, QStringLiteral("A"));
    orcamento1.insert(QStringLiteral("TipoSeg"), QStringLiteral("10 DIAS ÚTEIS"));
    orcamento1.insert(QStringLiteral("NomeCondut"), QStringLiteral("ROBERTO"));
    orcamento1.insert(QStringLiteral("Vct_Codigo"), 2);
    // Service order 1: a compressor repaired on the customer's site in two trips.
    QVariantMap ordem1 = documento(QStringLiteral("Osv"), 1, 2, 30, -20, QStringLiteral("A"));
    ordem1.insert(QStringLiteral("Orcamentista"), 1);
    ordem1.insert(QStringLiteral("Cod_Equipto"), 1);
    ordem1.insert(QStringLiteral("Serie_Equipto"), QStringLiteral("SCH-558812"));
    ordem1.insert(QStringLiteral("NomeCondut"), QStringLiteral("MARCOS"));
    ordem1.insert(QStringLiteral("Observacoes"), QStringLiteral("Compressor desarmando com sobrecarga."));
    ordem1.insert(QStringLiteral("ServExec"), QStringLiteral("Troca da correia e do filtro; regulagem do pressostato."));
    ordem1.insert(QStringLiteral("CondPgto"), QStringLiteral("30/60 DIAS"));
    // Service order 4 closed yesterday, with its labour, parts and requested services.
    QVariantMap ordem4 = documento(QStringLiteral("Osv"), 4, 2, 3, {}, QStringLiteral("E"));
    ordem4.insert(QStringLiteral("DataFimOS"), os::Clock::today().addDays(-1));
    ordem4.insert(QStringLiteral("Cod_Equipto"), 1);
    ordem4.insert(QStringLiteral("NomeCondut"), QStringLiteral("ROBERTO"));
    ordem4.insert(QStringLiteral("ServSolic"), QStringLiteral("Revisar o compressor e trocar o filtro de óleo."));
    // Six headers: quotes 1 and 2, and service orders 1 to 4.
    insere(pasta, QStringLiteral("OrcaOfic"),
           {orcamento1,
            ordem1,
            documento(QStringLiteral("Osv"), 2, 3, 4, {}, QStringLiteral("A")),
            documento(QStringLiteral("Osv"), 3, 1, 10, -3, QStringLiteral("A")),
            documento(QStringLiteral("Orc"), 2, 3, 40, -30, QStringLiteral("E")),
            ordem4});
    // Quote 1 as the installation's editor keeps it. In the level editor: a group heading, its
    // subgroups priced at what their items add up to, and the items, which detail a subgroup and
    // do not count in the total; in the others, a flat list of items.
    const bool porNiveis = ClasseEditorOrcamento(instalacao, {}) == kCadOrcamentosPorNiveis;
    // Subgroup prices equal the sum of their items. PEÇAS is 2 × 38.9 + 1 × 129.5 = 207.3, and
    // SERVIÇOS is 4 × 120 = 480. The group heading is priced 0 and, having product code 0, is
    // typed "Peca".
    const QList<QVariantMap> orcamento1Itens =
        porNiveis ? QList<QVariantMap>{linhaNiveis(1, {1, 0, 0}, QStringLiteral("REFORMA DO COMPRESSOR"), 1, 0),
                                       linhaNiveis(2, {1, 1, 0}, QStringLiteral("PEÇAS"), 1, 207.3),
                                       linhaNiveis(3, {1, 1, 1}, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 101,
                                                   QStringLiteral("FILTRO DE AR E OLEO")),
                                       linhaNiveis(4, {1, 1, 2}, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 102),
                                       linhaNiveis(5, {1, 2, 0}, QStringLiteral("SERVIÇOS"), 1, 480),
                                       linhaNiveis(6, {1, 2, 1}, QStringLiteral("MAO DE OBRA MECANICA"), 4, 120, 901)}
                  : itensOrcamentoDemo();
    // Quote 1's items share OrcaOfii with the items returned for the service orders.
    insere(pasta, QStringLiteral("OrcaOfii"), orcamento1Itens + itensOrdensServicoDemo());
    // The quote's total is set the way its editor totals it: the level tree through
    // TotalizaNiveis, or the flat list through totalizaItensDemo.
    if (porNiveis)
        totalizaOrcamentoNiveis(pasta, {1, quotes::kTipoOrcamento, 1});
    else
        totalizaItensDemo(pasta, quotes::kTipoOrcamento, 1);
    // Quote 2 is totalled the flat way in both variants.
    totalizaItensDemo(pasta, quotes::kTipoOrcamento, 2);
    completaOrdensServicoDemo(pasta);
    insereHistoricoEstoqueDemo(pasta, instalacao);
    // Registered just before its rows are written.
    foundation::registerParametrosEmpresaTable();
    // The open-orders panel on at start, and Brazil proposed as a new customer's country.
    insere(pasta, QStringLiteral("ParametrosEmpresa"),
           {{{"Filial", 1},
             {"CodParametro", 1},
             {"NomeParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
             {"DescParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
             {"ValorBoolean", true}},
            {{"Filial", 1},
             {"CodParametro", 2},
             {"NomeParametro", QStringLiteral("CodPaisPadraoCadClifor")},
             {"DescParametro", QStringLiteral("CodPaisPadraoCadClifor")},
             {"ValorStr", QStringLiteral("1058")}}});

    // The company row last: a half-made install is created again at the next start.
    insere(pastaInstalacao, QStringLiteral("Empresa"),
           {{"Codigo", 1},
            {"Nome", QStringLiteral("EMPRESA DEMONSTRAÇÃO")},
            {"Diretorio", kDiretorioDemo},
            {"Grupo", 1},
            {"LOJA", 1},
            {"MULTIEMPRESAS", false},
            {"CLIENTEUNICO", false},
            {"PRODUTOUNICO", false}});
    // Reached only when every write above has succeeded. A throw from any of them leaves the
    // Empresa row unwritten, so the next start attempts the whole creation again.
    return true;
}

}  // namespace plexon::shell

#include "shell/DemoInstall.h"

#include "foundation/ParametrosEmpresa.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "products/PriceSheet.h"
#include "quotes/LevelEditorTables.h"
#include "services/ServiceRegisterTables.h"

#include <array>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QTime>
#include <QVariantMap>

namespace plexon::shell {

namespace {

constexpr int kVendedorDemo = 50001;

// Adds the rows to a table that is still empty.
void insere(const QString& pasta, const QString& tabela, const QList<QVariantMap>& linhas)
{
    db::Table t(pasta, tabela);
    t.open();
    if (t.recordCount() > 0) return;
    for (const QVariantMap& valores : linhas) {
        t.insert();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) t.setValue(it.key(), it.value());
        t.post();
    }
}

void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores)
{
    insere(pasta, tabela, QList<QVariantMap>{valores});
}

// A customer of the demo seller, with its CPF (11 digits) or CNPJ (14 digits) in `CGC`.
QVariantMap cliente(int codigo, const QString& nome, const QString& cgc, const QString& bairro, const QString& fone,
                    const QString& email)
{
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
            {"TELEFONE1", fone},
            {"E_Mail", email}};
}

// A part (with its stock; sold by size when `grade`) or, in group "90", a service, priced on
// list 1.
QVariantMap produto(int codigo, const QString& nome, const QString& unidade, double preco, double estoque = 0,
                    const QString& grupo = QStringLiteral("10"), const QString& referencia = {}, bool grade = false)
{
    return {{"Filial", 1},
            {"Cod_Reduz", codigo},
            {"NOME1", nome},
            {"UNID_PAD", unidade},
            {"LISTA1", preco},
            {"LISTA2", preco},
            {"QTD_FIS", estoque},
            {"QTD_EMP1", 0.0},
            {"NIVEL1", grupo},
            {"REFERENCIA", referencia},
            {"SITUACAO", QStringLiteral("1")},
            {"Origem", grupo == QLatin1String("90") ? QString() : QStringLiteral("R")},
            {"GRADE", grade ? QStringLiteral("S") : QStringLiteral("N")}};
}

// A payment term of up to three instalments (days after the sale, share of the total).
QVariantMap limite(QVariantMap cliente, double limiteCredito)
{
    cliente.insert(QStringLiteral("LIMITCRED"), limiteCredito);
    return cliente;
}

QVariantMap vencimento(int codigo, const QString& descricao, const QList<QPair<int, double>>& parcelas)
{
    QVariantMap v{{"Filial", 1}, {"Vct_Codigo", codigo}, {"Descricao", descricao}};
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

// An item of service order 1 (a part or, from product 900 on, a service).
QVariantMap itemOrdemServico(int item, int produto, const QString& descricao, double quantidade, double bruto,
                             double liquido, const QString& referencia = {})
{
    return {{"Filial", 1},           {"Tipo", QStringLiteral("Osv")},
            {"NumOrca", 1},          {"TipoItem", produto >= 900 ? QStringLiteral("Serv") : QStringLiteral("Peca")},
            {"Item", item},          {"Cod_Reduz", produto},
            {"Descr_Prod", descricao}, {"Referencia", referencia},
            {"Quantidade", quantidade}, {"PrecoUniBru", bruto},
            {"PrecoUniLiq", liquido},  {"TotalItem", quantidade * liquido},
            {"Unid_Pad", produto >= 900 ? QStringLiteral("HR") : QStringLiteral("UN")}};
}

// A trip of service order 1, `dias` days ago, with the odometer at leaving the firm.
QVariantMap viagemOrdemServico(int seq, int dias, const QString& veiculo, int km, std::array<int, 3> tecnicos,
                               const QString& despesas)
{
    return {{"Filial", 1},          {"Tipo", QStringLiteral("Osv")},   {"Codigo", 1},
            {"Seq", seq},           {"Data", os::Clock::today().addDays(-dias)},
            {"Veiculo", veiculo},   {"KmSaiEmp", km},                  {"KmCheCli", km + 42},
            {"KmSaiCli", km + 42},  {"KmCheEmp", km + 84},             {"HrSaiEmp", QTime(7, 30)},
            {"HrCheCli", QTime(8, 15)}, {"HrSaiCli", QTime(16, 40)},   {"HrCheEmp", QTime(17, 30)},
            {"HrIniAlmoco", QTime(12, 0)}, {"HrFimAlmoco", QTime(13, 0)}, {"Tecnico1", tecnicos[0]},
            {"Tecnico2", tecnicos[1]}, {"Tecnico3", tecnicos[2]},       {"Despesas", despesas},
            {"QuantKm", 84},        {"ValorUnKm", 1.5},                {"ValorTotKm", 126.0}};
}

// A quote ("Orc") or service order ("Osv") entered `entrada` days ago; `previsao` days from
// today (negative: past), or no forecast date when null.

QVariantMap documento(const QString& tipo, int codigo, int cliente, int entrada, const QVariant& previsao,
                      const QString& situacao)
{
    const QDate hoje = os::Clock::today();
    QVariantMap d{{"Filial", 1},
                  {"Tipo", tipo},
                  {"Codigo", codigo},
                  {"Cod_Clifor", cliente},
                  {"DataEntrada", hoje.addDays(-entrada)},
                  {"HoraEntrada", QTime(8, 30)},
                  {"Situacao", situacao}};
    if (previsao.isValid()) {
        d.insert("DataPrevSai", hoje.addDays(previsao.toInt()));
        d.insert("HoraPrevSai", QTime(17, 0));
    }
    return d;
}

// An item of an invoice (its header made with the first item): entries have parameter 10,
// sales 60; the three ICMS bases carry the item's value.
struct ItemNotaDemo {
    int nota, cliente, diasAtras, historico, natureza, produto;
    const char* descricao;
    double quantidade, preco;
};

// Invoices of the last months with their items, the receivables of two of them and a payment
// made four days late, for the movement query and the credit information.
// The price worksheet's indexes, a mark-up model, and the purchase prices of the parts with the
// margin columns priced as a factor change prices them (mark-ups of 20 to 50 % at the
// installations whose factors are mark-ups, divisors of 0.80 to 0.50 elsewhere).
void inserePlanilhaPrecosDemo(const QString& pasta, int instalacao)
{
    insere(pasta, QStringLiteral("Indices"), {{{"Codigo", 1}, {"Indice", 0.9}}, {{"Codigo", 2}, {"Indice", 0.85}}});
    insere(pasta, QStringLiteral("Markup"),
           {{"Filial", 1}, {"Codigo_Markup", 1}, {"Descricao", QStringLiteral("REVENDA PADRÃO")}, {"Ipi", 5.0},
            {"Frete", 3.0}, {"MargemLucro", 30.0}, {"DtCadastro", os::Clock::today()},
            {"DtManutencao", os::Clock::today()}, {"ModeloCalculo", 1}});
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
    insere(pasta, QStringLiteral("Margens"), QVariantMap{});
    const bool markup = instalacao == 86 || instalacao == 239;
    db::Table margens(pasta, QStringLiteral("Margens"));
    margens.open();
    for (int n = 1; n <= 7; ++n) {
        margens.edit();
        products::GravaFatorMargem(margens, instalacao, n, markup ? 15.0 + 5 * n : (85 - 5 * n) / 100.0);
    }
}

// The names of the parts' and services' level-1 groups and the goods' origins that the
// product register lists beside their codes.
void insereListasProdutoDemo(const QString& pasta)
{
    insere(pasta, QStringLiteral("Estniv1"),
           {{{"Filial", 1}, {"Nivel1", QStringLiteral("10")}, {"Descric1", QStringLiteral("PEÇAS")}},
            {{"Filial", 1}, {"Nivel1", QStringLiteral("90")}, {"Descric1", QStringLiteral("SERVIÇOS")}}});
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

void insereNotasDemo(const QString& pasta)
{
    insere(pasta, QStringLiteral("HISTEST"),
           {{{"Est_Hist", 1}, {"DESCR_HIST", QStringLiteral("COMPRA")}, {"Param_Hist", 10}},
            {{"Est_Hist", 5}, {"DESCR_HIST", QStringLiteral("VENDA")}, {"Param_Hist", 60}}});
    insere(pasta, QStringLiteral("Histcc"),
           {{"Cod_Histo", 1}, {"DESC_HISTO", QStringLiteral("PAGAMENTO")}, {"TIPO_HISTO", QStringLiteral("1")}});
    const ItemNotaDemo itens[] = {
        {1001, 1, 60, 5, 512, 101, "FILTRO DE OLEO", 2, 38.9},
        {1001, 1, 60, 5, 512, 103, "OLEO LUBRIFICANTE 1L", 4, 42.75},
        {1002, 1, 20, 5, 512, 102, "CORREIA DENTADA", 1, 129.5},
        {1003, 3, 10, 5, 512, 101, "FILTRO DE OLEO", 5, 38.9},
        {2001, 3, 45, 1, 112, 103, "OLEO LUBRIFICANTE 1L", 40, 21.0},
    };
    const QDate hoje = os::Clock::today();
    QList<QVariantMap> notas, linhas;
    QMap<int, double> totais;
    int item = 0, anterior = 0;
    for (const ItemNotaDemo& i : itens) {
        const QVariantMap chave{{"Filial", 1}, {"Num_Nota", i.nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", i.cliente},
                                {"DT_ENTRADA", hoje.addDays(-i.diasAtras)}};
        item = i.nota == anterior ? item + 1 : 1;
        if (i.nota != anterior) {
            QVariantMap nota = chave;
            nota.insert({{"Est_Hist", i.historico}, {"Nat_Oper", i.natureza}, {"DT_EMISSAO", hoje.addDays(-i.diasAtras)},
                         {"SISTEMA", QStringLiteral("0")}});
            notas << nota;
        }
        anterior = i.nota;
        const double valor = i.quantidade * i.preco;
        totais[i.nota] += valor;
        QVariantMap linha = chave;
        linha.insert({{"Num_Item", item}, {"Cod_Reduz", i.produto}, {"DESCR_PROD", QString::fromUtf8(i.descricao)},
                      {"ANO_MES", hoje.addDays(-i.diasAtras).toString(QStringLiteral("yyyyMM"))}, {"Cod_Deposi", 1},
                      {"QUANTIDADE", i.quantidade}, {"PRECO_UNIT", i.preco}, {"BT_ICMS", valor},
                      {"Parametro", i.historico == 1 ? 10 : 60}, {"Nat_Oper", i.natureza},
                      {"Unid_Pad", QStringLiteral("UN")}, {"ALIQ_ICMS", 18.0}});
        linhas << linha;
    }
    for (QVariantMap& nota : notas) nota.insert(QStringLiteral("VLR_NOTA"), totais[nota.value("Num_Nota").toInt()]);
    insere(pasta, QStringLiteral("Notas"), notas);
    insere(pasta, QStringLiteral("Notai"), linhas);
    const auto titulo = [&](const char* numero, int nota, int diasEntrada, int diasVencimento) {
        return QVariantMap{{"Filial", 1}, {"SISTEMA", QStringLiteral("0")}, {"Cod_Clifor", 1},
                           {"DUPLICATA", QString::fromLatin1(numero)}, {"DATA_ENT", hoje.addDays(-diasEntrada)},
                           {"DATA_VEN", hoje.addDays(-diasVencimento)}, {"VALOR", totais[nota]},
                           {"TIPO_VCTO", QStringLiteral("P")}, {"Nota", nota}};
    };
    insere(pasta, QStringLiteral("Duplicat"), {titulo("1001-1", 1001, 60, 30), titulo("1002-1", 1002, 20, -10)});
    insere(pasta, QStringLiteral("Baixadpl"),
           {{"Filial", 1}, {"SISTEMA", QStringLiteral("0")}, {"Cod_Clifor", 1}, {"DUPLICATA", QStringLiteral("1001-1")},
            {"DATA_ENT", hoje.addDays(-60)}, {"Num_Seq", 1}, {"DATA_PAG", hoje.addDays(-26)},
            {"VALOR", totais[1001]}, {"Cod_Histo", 1}});
}

}  // namespace

bool CriaInstalacaoDemo(int instalacao)
{
    const QString pastaInstalacao = os::Paths::installDir();
    {
        db::Table empresas(pastaInstalacao, QStringLiteral("Empresa"));
        empresas.open();
        if (empresas.recordCount() > 0) return false;
    }
    const QString pasta = os::Paths::localPath(os::Paths::aliasDrive() + kDiretorioDemo);
    if (!os::Paths::ensureDir(pasta))
        throw db::DbError(QStringLiteral("Não foi possível criar a pasta da empresa de demonstração %1.").arg(pasta),
                          db::DbError::Kind::Io);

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
            {"TermServ", false},
            {"Cod_Deposi", 1}});
    insere(pasta, QStringLiteral("Filial2"), {{"Filial", 1}});
    insere(pasta, QStringLiteral("Estoqcfg"),
           {{"Filial", 1}, {"Data", inicioDoAno}, {"CONTABIL", QStringLiteral("N")}});
    for (const char* tabela : {"Escricfg", "CRECFG", "FATURCFG"})
        insere(pasta, QLatin1String(tabela), {{"Filial", 1}, {"Data", inicioDoAno}});
    insere(pasta, QStringLiteral("PEDIDCFG"), {{"Filial", 1}, {"UltPedido", 0}});
    insere(pasta, QStringLiteral("CONTCFG"), {{"Filial", 1}});
    // Code ranges: customers (the three below used), sellers, suppliers, carriers, banks and
    // other creditors.
    insere(pasta, QStringLiteral("LIMITCOD"),
           {{"Filial", 1},
            {"Cod_IniCli", 1},
            {"Cod_FimCli", 49999},
            {"UltCod_Cli", 3},
            {"Cod_IniVen", 50000},
            {"Cod_FimVen", 50999},
            {"Cod_IniFor", 60000},
            {"Cod_FimFor", 79999},
            {"Cod_IniTra", 80000},
            {"Cod_FimTra", 80999},
            {"Cod_IniBan", 81000},
            {"Cod_FimBan", 81999},
            {"Cod_IniDiv", 82000},
            {"Cod_FimDiv", 89999}});

    // A few customers with open and closed documents, and the open-orders panel on at start.
    insere(pasta, QStringLiteral("Clifor"),
           {limite(cliente(1, QStringLiteral("OFICINA SÃO JORGE LTDA"), QStringLiteral("11444777000161"),
                           QStringLiteral("CENTRO"), QStringLiteral("1932311111"),
                           QStringLiteral("compras@saojorge.com.br")),
                   500),
            cliente(2, QStringLiteral("MARIA APARECIDA SILVA"), QStringLiteral("52998224725"),
                    QStringLiteral("TAQUARAL"), QStringLiteral("19991234567"), {}),
            cliente(3, QStringLiteral("TRANSPORTES RODOVALE"), QStringLiteral("12345678000195"),
                    QStringLiteral("JARDIM CHAPADÃO"), QStringLiteral("1932422222"),
                    QStringLiteral("frota@rodovale.com.br"))});
    insere(pasta, QStringLiteral("PAISES"), {{"CODIGO", QStringLiteral("1058")}, {"NOME", QStringLiteral("BRASIL")}});
    // The seller of the customers, whose counter numbers the sales orders made from documents.
    insere(pasta, QStringLiteral("VENDEDOR"),
           {{"Filial", 1},
            {"Cod_Vende", kVendedorDemo},
            {"NOME_VENDE", QStringLiteral("CARLOS VENDAS")},
            {"COMISSAO", 3.0},
            {"UltiPedido", 0}});
    insere(pasta, QStringLiteral("Vencto"),
           {vencimento(1, QStringLiteral("A VISTA"), {{0, 100}}),
            vencimento(2, QStringLiteral("30/60 DIAS"), {{30, 50}, {60, 50}}),
            vencimento(3, QStringLiteral("30/60/90 DIAS"), {{30, 33.33}, {60, 33.33}, {90, 33.34}})});
    // The colour register, for the garment measurement sheets.
    insere(pasta, QStringLiteral("Cores"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("PRETO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("MARROM")}},
            {{"Codigo", 3}, {"Descricao", QStringLiteral("VERMELHO")}}});
    insere(pasta, QStringLiteral("TIPOD_CC"), {{"TDoc_Cod", 1}, {"TDOC_NOME", QStringLiteral("DUPLICATA")}});
    insere(pasta, QStringLiteral("CustoCC"), {{"Cod_CCusto", 1}, {"NOME_CC", QStringLiteral("OFICINA")}});

    // Technicians, equipment and brands for the documents' header lookups.
    insere(pasta, QStringLiteral("Resptec"),
           {{{"Codigo", 1}, {"Nome", QStringLiteral("JOSÉ CARLOS PEREIRA")}, {"Qualificacao", QStringLiteral("MECÂNICO")}},
            {{"Codigo", 2}, {"Nome", QStringLiteral("ANA PAULA COSTA")}, {"Qualificacao", QStringLiteral("ELETRICISTA")}}});
    insere(pasta, QStringLiteral("Marcas"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("SCHULZ")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("WEG")}}});
    insere(pasta, QStringLiteral("Compress"),
           {{{"Filial", 1}, {"Codigo", 1}, {"Descricao", QStringLiteral("COMPRESSOR DE AR 10 PCM")},
             {"Modelo", QStringLiteral("CSI 10")}, {"Marca", QStringLiteral("SCHULZ")}},
            {{"Filial", 1}, {"Codigo", 2}, {"Descricao", QStringLiteral("MOTOR ELÉTRICO 5 CV")},
             {"Modelo", QStringLiteral("W22")}, {"Marca", QStringLiteral("WEG")}}});
    insere(pasta, QStringLiteral("CompreIt"),
           {{{"Filial", 1}, {"CodCompressor", 1}, {"Item", 1}, {"CodComponente", 101}, {"Descricao", QStringLiteral("FILTRO DE OLEO")}},
            {{"Filial", 1}, {"CodCompressor", 1}, {"Item", 2}, {"CodComponente", 102}, {"Descricao", QStringLiteral("CORREIA DENTADA")}}});
    // A material sheet of three items: one sent again as a complement, one partly returned.
    insere(pasta, QStringLiteral("FichaMateriais"),
           {{"Filial", 1}, {"Codigo", 1}, {"Descricao", QStringLiteral("REVISÃO DO COMPRESSOR CSI 10")},
            {"Cod_Clifor", 1}, {"Data", os::Clock::today()}});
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
    insere(pasta, QStringLiteral("Acesso"),
           {{"Codigo", 136}, {"Descricao", QStringLiteral("Limite de crédito")}, {"Conteudo", QStringLiteral("CREDITO")},
            {"Inf_Usuario", QStringLiteral("S")}});
    insere(pasta, QStringLiteral("Qualific"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("MECÂNICO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("ELETRICISTA")}}});
    insere(pasta, QStringLiteral("AgendaServicos"),
           {{"Filial", 1}, {"Data", os::Clock::today().addDays(1)}, {"Sequencia", 1}, {"Cod_Clifor", 1},
            {"Cod_Vende", kVendedorDemo}, {"Cod_Reduz", 902}, {"TempoAprox", QTime(2, 0)},
            {"PlacaVeiculo", QStringLiteral("ABC1D23")}, {"HoraSaida", QTime(8, 30)},
            {"Observacoes", QStringLiteral("Revisão do compressor na oficina do cliente")}});
    insere(pasta, QStringLiteral("TipoServ"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("CONSERTO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("INSTALAÇÃO")}}});
    quotes::registerLevelEditorTables();
    insere(pasta, QStringLiteral("Profissionais"),
           {{{"Codigo", 1}, {"Nome", QStringLiteral("JOSÉ CARLOS PEREIRA")}},
            {{"Codigo", 2}, {"Nome", QStringLiteral("ANA PAULA COSTA")}}});
    insere(pasta, QStringLiteral("Aplicacoes"),
           {{{"Codigo", 1}, {"Descricao", QStringLiteral("MANUTENÇÃO")}},
            {{"Codigo", 2}, {"Descricao", QStringLiteral("REVENDA")}}});
    insere(pasta, QStringLiteral("Estproma"),
           {produto(101, QStringLiteral("FILTRO DE OLEO"), QStringLiteral("UN"), 38.9, 25, QStringLiteral("10"),
                    QStringLiteral("FO-2210")),
            produto(102, QStringLiteral("CORREIA DENTADA"), QStringLiteral("UN"), 129.5, 6, QStringLiteral("10"),
                    QStringLiteral("CD-114")),
            produto(103, QStringLiteral("OLEO LUBRIFICANTE 1L"), QStringLiteral("LT"), 42.75, 40, QStringLiteral("10"),
                    QStringLiteral("OL-15W40")),
            produto(104, QStringLiteral("LUVA DE PROTECAO"), QStringLiteral("PR"), 18.6, 30, QStringLiteral("10"),
                    QStringLiteral("LV-01"), true),
            produto(901, QStringLiteral("MAO DE OBRA MECANICA"), QStringLiteral("HR"), 120, 0, QStringLiteral("90")),
            produto(902, QStringLiteral("REVISAO PREVENTIVA"), QStringLiteral("SV"), 350, 0, QStringLiteral("90"))});
    inserePlanilhaPrecosDemo(pasta, instalacao);
    insereListasProdutoDemo(pasta);
    QVariantMap orcamento1 = documento(QStringLiteral("Orc"), 1, 1, 2, 5, QStringLiteral("A"));
    orcamento1.insert(QStringLiteral("ValorTotal"), 1580.0);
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
    ordem1.insert(QStringLiteral("ValorTotal"), 554.35);
    insere(pasta, QStringLiteral("OrcaOfic_2"),
           {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"Codigo", 1}, {"Acessorios", QStringLiteral("MANGUEIRA")},
            {"Status", 3}, {"TotalKm", 168}, {"TotalHr", QTime(16, 30)}, {"ValorTotKm", 252.0},
            {"ValorTotHr", 990.0}, {"ValorTotDesp", 38.0}});
    insere(pasta, QStringLiteral("OrcaDesloc"),
           {viagemOrdemServico(1, 29, QStringLiteral("FIORINO ABC-1D23"), 45210, {1, 2, 0}, QStringLiteral("PEDÁGIO")),
            viagemOrdemServico(2, 28, QStringLiteral("FIORINO ABC-1D23"), 45380, {2, 0, 0}, QStringLiteral("ESTACIONAMENTO"))});
    // Service order 4 closed yesterday, with its labour, parts and requested services.
    QVariantMap ordem4 = documento(QStringLiteral("Osv"), 4, 2, 3, {}, QStringLiteral("E"));
    ordem4.insert(QStringLiteral("DataFimOS"), os::Clock::today().addDays(-1));
    ordem4.insert(QStringLiteral("ValorMO"), 480.0);
    ordem4.insert(QStringLiteral("ValorPecas"), 207.3);
    ordem4.insert(QStringLiteral("ValorTotal"), 687.3);
    ordem4.insert(QStringLiteral("Cod_Equipto"), 1);
    ordem4.insert(QStringLiteral("NomeCondut"), QStringLiteral("ROBERTO"));
    ordem4.insert(QStringLiteral("ServSolic"), QStringLiteral("Revisar o compressor e trocar o filtro de óleo."));
    insere(pasta, QStringLiteral("OrcaOfic"),
           {orcamento1,
            ordem1,
            documento(QStringLiteral("Osv"), 2, 3, 4, {}, QStringLiteral("A")),
            documento(QStringLiteral("Osv"), 3, 1, 10, -3, QString()),
            documento(QStringLiteral("Orc"), 2, 3, 40, -30, QStringLiteral("E")),
            ordem4});
    // Quote 1 drawn up in the level editor: a group, its subgroups and their items.
    insere(pasta, QStringLiteral("OrcaOfii"),
           {linhaNiveis(1, {1, 0, 0}, QStringLiteral("REFORMA DO COMPRESSOR"), 1, 1580),
            linhaNiveis(2, {1, 1, 0}, QStringLiteral("PEÇAS"), 1, 1100),
            linhaNiveis(3, {1, 1, 1}, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 101, QStringLiteral("FILTRO DE AR E OLEO")),
            linhaNiveis(4, {1, 1, 2}, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 102),
            linhaNiveis(5, {1, 2, 0}, QStringLiteral("SERVIÇOS"), 1, 480),
            linhaNiveis(6, {1, 2, 1}, QStringLiteral("MAO DE OBRA MECANICA"), 4, 120, 901),
            itemOrdemServico(1, 101, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 38.9, QStringLiteral("FO-2210")),
            itemOrdemServico(2, 102, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 116.55, QStringLiteral("CD-114")),
            itemOrdemServico(3, 901, QStringLiteral("MAO DE OBRA MECANICA"), 3, 120, 120),
            // Service order 4's parts.
            {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"NumOrca", 4}, {"TipoItem", QStringLiteral("Peca")},
             {"Item", 1}, {"Cod_Reduz", 101}, {"Descr_Prod", QStringLiteral("FILTRO DE OLEO")},
             {"Unid_Pad", QStringLiteral("UN")}, {"Quantidade", 2.0}, {"PrecoUniBru", 38.9}, {"PrecoUniLiq", 38.9},
             {"TotalItem", 77.8}},
            {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"NumOrca", 4}, {"TipoItem", QStringLiteral("Peca")},
             {"Item", 2}, {"Cod_Reduz", 102}, {"Descr_Prod", QStringLiteral("CORREIA DENTADA")},
             {"Unid_Pad", QStringLiteral("UN")}, {"Quantidade", 1.0}, {"PrecoUniBru", 139.5}, {"PrecoUniLiq", 129.5},
             {"TotalItem", 129.5}}});
    // A trip of service order 4 to the customer and a workshop operation.
    insere(pasta, QStringLiteral("OrcaDesloc"),
           {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"Codigo", 4}, {"Seq", 1},
            {"Data", os::Clock::today().addDays(-2)}, {"Tecnico1", 1}, {"Tecnico2", 2}, {"QuantHr", QTime(3, 0)},
            {"QuantHrDesloc", QTime(9, 0)}, {"HrIniAlmoco", QTime(12, 0)}, {"HrFimAlmoco", QTime(13, 0)},
            {"QuantKm", 84}, {"ValorTotKm", 67.2}, {"ValorTotHr", 360.0},
            {"ServExec", QStringLiteral("Troca do filtro de óleo e da correia; teste de pressão.")}});
    insere(pasta, QStringLiteral("OperMeca"),
           {{"Filial", 1}, {"NumOS", 4}, {"TipoItem", QStringLiteral("Serv")}, {"Item", 1}, {"Seq", 1},
            {"CodMecanico", 1}, {"Inicio", QDateTime(os::Clock::today().addDays(-1), QTime(14, 10))},
            {"Fim", QDateTime(os::Clock::today().addDays(-1), QTime(15, 35))}, {"ValorServico", 120.0},
            {"ServExec", QStringLiteral("Limpeza do cabeçote na oficina.")}});
    insereNotasDemo(pasta);
    foundation::registerParametrosEmpresaTable();
    insere(pasta, QStringLiteral("ParametrosEmpresa"),
           {{"Filial", 1},
            {"CodParametro", 1},
            {"NomeParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
            {"DescParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
            {"ValorBoolean", true}});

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
    return true;
}

}  // namespace plexon::shell

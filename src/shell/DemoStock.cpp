/*
 * Creates the demo's stock history and runs the stock engine over it. insereNotas writes the stock
 * histories, a payment history, invoice headers and items built from kItens, two receivables and
 * one payment. reconstroiEstoque then switches the shared context to branch 1 of the given
 * installation and rebuilds each month's balance per product and size and each month's average
 * cost. It also writes the physical stock, last cost and mark-up of every purchased product. The
 * invoices must exist before the rebuild, which reads their items. A failing engine step throws
 * db::DbError with a message asking for the demo folder to be deleted and created again.
 */
#include "shell/DemoStock.h"

#include "core/Contexto.h"
#include "data/SaldoEstoque.h"
#include "data/SaldoFisicoMes.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "shell/DemoRows.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <map>
#include <set>

namespace plexon::shell {

namespace {

// Histories 1 and 5 key the purchase and sale rows of HISTEST and of every invoice; every item and
// balance uses deposit 1.
constexpr int kHistoricoCompra = 1;
constexpr int kHistoricoVenda = 5;
constexpr int kDeposito = 1;

// An item of an invoice (its header made with the first item): purchases (history 1, parameter
// 10) carry their cost, sales (history 5, parameter 60) their price; the ICMS base carries the
// item's value.
struct ItemNotaDemo {
    // Rows that share a nota number form one invoice. Only its first row in kItens order makes the
    // header, so all rows of one invoice must keep the same customer, days and history.
    int nota, cliente, diasAtras, historico, natureza, produto;
    const char* descricao;
    const char* tamanho;
    double quantidade, preco;
};

// Three purchases and four sales of the parts over the last three months.
const ItemNotaDemo kItens[] = {
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 101, "FILTRO DE OLEO", "", 30, 21.4},
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 102, "CORREIA DENTADA", "", 8, 74.0},
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 103, "OLEO LUBRIFICANTE 1L", "", 48, 21.0},
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 104, "LUVA DE PROTECAO", "P", 10, 9.5},
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 104, "LUVA DE PROTECAO", "M", 15, 9.5},
    {2001, kFornecedorDemo, 90, kHistoricoCompra, 112, 104, "LUVA DE PROTECAO", "G", 10, 9.5},
    {1001, 1, 60, kHistoricoVenda, 512, 101, "FILTRO DE OLEO", "", 2, 38.9},
    {1001, 1, 60, kHistoricoVenda, 512, 103, "OLEO LUBRIFICANTE 1L", "", 4, 42.75},
    {2002, kFornecedorDemo, 35, kHistoricoCompra, 112, 101, "FILTRO DE OLEO", "", 12, 22.8},
    {2002, kFornecedorDemo, 35, kHistoricoCompra, 112, 103, "OLEO LUBRIFICANTE 1L", "", 24, 22.1},
    {1002, 1, 20, kHistoricoVenda, 512, 102, "CORREIA DENTADA", "", 1, 129.5},
    {1004, 2, 15, kHistoricoVenda, 512, 104, "LUVA DE PROTECAO", "M", 3, 18.6},
    {1004, 2, 15, kHistoricoVenda, 512, 103, "OLEO LUBRIFICANTE 1L", "", 6, 42.75},
    {1003, 3, 10, kHistoricoVenda, 512, 101, "FILTRO DE OLEO", "", 5, 38.9},
};

// The invoices, their items and the receivables of two sales, one paid four days late.
void insereNotas(const QString& pasta)
{
    insere(pasta, QStringLiteral("HISTEST"),
           {{{"Est_Hist", kHistoricoCompra}, {"DESCR_HIST", QStringLiteral("COMPRA")}, {"Param_Hist", 10}},
            {{"Est_Hist", kHistoricoVenda}, {"DESCR_HIST", QStringLiteral("VENDA")}, {"Param_Hist", 60}}});
    insere(pasta, QStringLiteral("Histcc"),
           {{"Cod_Histo", 1}, {"DESC_HISTO", QStringLiteral("PAGAMENTO")}, {"TIPO_HISTO", QStringLiteral("1")}});
    const QDate hoje = os::Clock::today();
    QList<QVariantMap> notas, linhas;
    QMap<int, double> totais;
    QMap<int, int> itensDaNota;
    for (const ItemNotaDemo& i : kItens) {
        const QDate data = hoje.addDays(-i.diasAtras);
        // The key fields, including the entry date counted back from today, are copied into both
        // the header and each item.
        const QVariantMap chave{{"Filial", 1}, {"Num_Nota", i.nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", i.cliente},
                                {"DT_ENTRADA", data}};
        // Item numbers count from 1 within each invoice: the six rows of invoice 2001 get 1 to 6,
        // and the two rows of 1004 get 1 and 2.
        const int item = ++itensDaNota[i.nota];
        if (item == 1) {
            QVariantMap nota = chave;
            nota.insert({{"Est_Hist", i.historico}, {"Nat_Oper", i.natureza}, {"DT_EMISSAO", data},
                         {"SISTEMA", QStringLiteral("0")}});
            notas << nota;
        }
        // The value is quantity × price, e.g. 30 filters at 21.4 give 642. It adds to the invoice
        // total, is the ICMS base, and for purchases is also the informed cost.
        const double valor = i.quantidade * i.preco;
        totais[i.nota] += valor;
        const bool compra = i.historico == kHistoricoCompra;
        QVariantMap linha = chave;
        linha.insert({{"Num_Item", item}, {"Cod_Reduz", i.produto}, {"DESCR_PROD", QString::fromUtf8(i.descricao)},
                      {"TAMANHO", QString::fromLatin1(i.tamanho)},
                      {"ANO_MES", data.toString(QStringLiteral("yyyyMM"))}, {"Cod_Deposi", kDeposito},
                      {"QUANTIDADE", i.quantidade}, {"PRECO_UNIT", i.preco}, {"BT_ICMS", valor},
                      {"Parametro", compra ? 10 : 60}, {"Nat_Oper", i.natureza},
                      {"Unid_Pad", QStringLiteral("UN")}, {"ALIQ_ICMS", 18.0}});
        if (compra) linha.insert(QStringLiteral("CUSTO_INF"), valor);
        linhas << linha;
    }
    // Headers get their total only after every row is summed. Invoice 1001 gets 2 × 38.9 + 4 ×
    // 42.75 = 77.8 + 171 = 248.8.
    for (QVariantMap& nota : notas) nota.insert(QStringLiteral("VLR_NOTA"), totais[nota.value("Num_Nota").toInt()]);
    insere(pasta, QStringLiteral("Notas"), notas);
    insere(pasta, QStringLiteral("Notai"), linhas);
    // A receivable for customer 1 whose value is the invoice's total and whose dates count back
    // from today. A negative count puts the due date ahead, so 1002-1 falls due in 10 days.
    const auto titulo = [&](const char* numero, int nota, int diasEntrada, int diasVencimento) {
        return QVariantMap{{"Filial", 1}, {"SISTEMA", QStringLiteral("0")}, {"Cod_Clifor", 1},
                           {"DUPLICATA", QString::fromLatin1(numero)}, {"DATA_ENT", hoje.addDays(-diasEntrada)},
                           {"DATA_VEN", hoje.addDays(-diasVencimento)}, {"VALOR", totais[nota]},
                           {"TIPO_VCTO", QStringLiteral("P")}, {"Nota", nota}};
    };
    insere(pasta, QStringLiteral("Duplicat"), {titulo("1001-1", 1001, 60, 30), titulo("1002-1", 1002, 20, -10)});
    // Invoice 1001's receivable was due 30 days ago; this payment 26 days ago, four days late,
    // covers its full total. 1002-1 has no payment and stays open.
    insere(pasta, QStringLiteral("Baixadpl"),
           {{"Filial", 1}, {"SISTEMA", QStringLiteral("0")}, {"Cod_Clifor", 1}, {"DUPLICATA", QStringLiteral("1001-1")},
            {"DATA_ENT", hoje.addDays(-60)}, {"Num_Seq", 1}, {"DATA_PAG", hoje.addDays(-26)},
            {"VALOR", totais[1001]}, {"Cod_Histo", 1}});
}

// The months from the first invoice's to today's, oldest first.
QList<QDate> mesesDoHistorico()
{
    const QDate hoje = os::Clock::today();
    // The oldest invoice date is found across all rows and stepped back to the first of its month.
    // The loop then adds each month up to the current one, because that month's first day is never
    // after today.
    QDate mes = hoje.addDays(-kItens[0].diasAtras);
    for (const ItemNotaDemo& i : kItens) mes = std::min(mes, hoje.addDays(-i.diasAtras));
    QList<QDate> meses;
    for (mes = QDate(mes.year(), mes.month(), 1); mes <= hoje; mes = mes.addMonths(1)) meses << mes;
    return meses;
}

void exige(bool feito, const QString& oque)
{
    // A false result from an engine step stops the install through DbError, with the step's
    // description as the detail.
    if (!feito)
        throw db::DbError(db::withDetail(QStringLiteral("O estoque da demonstração não foi calculado, e a demonstração "
                                                        "não foi criada inteira. Apague a pasta da demonstração e "
                                                        "crie-a de novo."),
                                         oque));
}

// Runs the stock engine as branch 1 of the installation: every product and size gets a balance
// in every month, the months' average costs are rebuilt in order, and each product's stock, last
// purchase cost and mark-up follow.
void reconstroiEstoque(const QString& pasta, int instalacao)
{
    // The engine takes the branch and installation from the shared context. They are set for this
    // run and put back by the Restaura destructor, which also runs when exige throws.
    core::Contexto& ctx = core::contexto();
    const int filialAntes = ctx.FilialAtual, instalacaoAntes = ctx.NumeroClienteInstalacao;
    ctx.FilialAtual = 1;
    ctx.NumeroClienteInstalacao = instalacao;
    struct Restaura {
        core::Contexto& ctx;
        int filial, instalacao;
        ~Restaura()
        {
            ctx.FilialAtual = filial;
            ctx.NumeroClienteInstalacao = instalacao;
        }
    } restaura{ctx, filialAntes, instalacaoAntes};

    db::Table itens(pasta, QStringLiteral("Notai")), produtos(pasta, QStringLiteral("Estproma")),
        saldos(pasta, QStringLiteral("SLDPR"));
    // These are the distinct product and size pairs: the gloves give three pairs (P, M, G) and the
    // other parts one each, with an empty size. The last cost is the purchase latest in kItens
    // order, so product 101 ends at 22.8 from invoice 2002.
    std::set<std::pair<int, QString>> linhas;
    std::map<int, double> ultimoCusto;
    for (const ItemNotaDemo& i : kItens) {
        linhas.insert({i.produto, QString::fromLatin1(i.tamanho)});
        if (i.historico == kHistoricoCompra) ultimoCusto[i.produto] = i.preco;
    }
    const QList<QDate> meses = mesesDoHistorico();
    // Balances are built for every month, oldest first, and for every pair, all before any average
    // cost is computed.
    for (const QDate& mes : meses)
        for (const auto& [produto, tamanho] : linhas)
            exige(data::AtualizaSaldoProduto(mes.toString(QStringLiteral("yyyyMM")), produto, tamanho, kDeposito,
                                             saldos, produtos, false),
                  QStringLiteral("saldo do produto %1").arg(produto));
    // The average-cost pass covers the range from the smallest to the largest product code among
    // the pairs, 101 to 104 here. Its month string is MMyyyy, while the balances use yyyyMM.
    const int primeiro = linhas.begin()->first, ultimo = linhas.rbegin()->first;
    for (const QDate& mes : meses)
        exige(data::AtualizaCustoMedio(mes.toString(QStringLiteral("MMyyyy")), primeiro, ultimo, itens, produtos,
                                       saldos),
              QStringLiteral("custo médio de %1").arg(mes.toString(QStringLiteral("MM/yyyy"))));

    // Physical stock is read for the last month in the list, which is today's month.
    const QString mesAtual = meses.last().toString(QStringLiteral("yyyyMM"));
    produtos.open();
    // Only products with a purchase are edited. Each must be found in Estproma under branch 1, or
    // exige throws.
    for (const auto& [produto, custo] : ultimoCusto) {
        exige(produtos.findKey({1, produto}), QStringLiteral("product %1").arg(produto));
        produtos.edit();
        produtos.setValue(QStringLiteral("QTD_FIS"),
                          data::SaldoFisicoMes(pasta, 1, mesAtual, produto, QString(), 0).toDouble());
        produtos.setValue(QStringLiteral("ULTIMOCUST"), custo);
        produtos.setValue(QStringLiteral("PRECO_ENTR"), custo);
        // The mark-up of list 1 over the last cost, as the register's statistics show it.
        produtos.setValue(QStringLiteral("LISTA6"),
                          data::PercentualDiferenca(core::Currency::fromDouble(custo),
                                                    core::Currency::fromDouble(produtos.value("LISTA1").toDouble()))
                              .toDouble());
        produtos.post();
    }
}

}  // namespace

// The invoices go first, since the rebuild reads their items from Notai.
void insereHistoricoEstoqueDemo(const QString& pasta, int instalacao)
{
    insereNotas(pasta);
    reconstroiEstoque(pasta, instalacao);
}

}  // namespace plexon::shell

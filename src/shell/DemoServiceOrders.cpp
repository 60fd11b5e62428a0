/*
 * Builds and stores the demo's service orders and the items of quote 1. The item helper prices
 * each part or service through the shared item pricing code. The trip helper turns odometer and
 * clock readings into km, hours and values through the trip calculations.
 * completaOrdensServicoDemo then writes the trips, sums them into each order's header complement,
 * adds a workshop operation, recomputes every order's item totals and reserves the parts' stock.
 * Headers and items must already be stored, because the totals are read back from them by branch
 * 1, type and number. All dates count back from the clock's today.
 */
#include "shell/DemoServiceOrders.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "quotes/ItemPricing.h"
#include "quotes/StockReservation.h"
#include "quotes/TripCalculations.h"
#include "shell/DemoRows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>

namespace plexon::shell {

namespace {

using core::Currency;

// Hourly rate of 120 and km rate of 1.5, applied to every trip's customer hours and distance.
const Currency kValorHora(120);
const Currency kValorKm = Currency::fromDouble(1.5);

// An item of a document (a part or, from product 900 on, a service) at its net price after a
// percentage discount.
QVariantMap item(const QString& tipo, int ordem, int numero, int produto, const QString& descricao, double quantidade,
                 double bruto, double desconto = 0, const QString& referencia = {})
{
    // The gross price, an empty second amount, the discount percentage and the quantity are passed
    // as currency values; the routine's net unit price and item total are stored next to the gross
    // price and the discount.
    const quotes::PrecoItem preco = quotes::CalculaPrecoLiq(Currency::fromDouble(bruto), Currency(),
                                                            Currency::fromDouble(desconto),
                                                            Currency::fromDouble(quantidade));
    // Codes from 900 up are services, stored as "Serv" with unit HR; lower codes are parts, stored
    // as "Peca" with unit UN. So 901 is labour and 101 is a part.
    const bool servico = produto >= 900;
    return {{"Filial", 1},
            {"Tipo", tipo},
            {"NumOrca", ordem},
            {"TipoItem", servico ? QStringLiteral("Serv") : QStringLiteral("Peca")},
            {"Item", numero},
            {"Cod_Reduz", produto},
            {"Descr_Prod", descricao},
            {"Referencia", referencia},
            {"Quantidade", quantidade},
            {"PrecoUniBru", bruto},
            {"PerDesc", desconto},
            {"PrecoUniLiq", preco.precoUniLiq.toDouble()},
            {"TotalItem", preco.totalItem.toDouble()},
            {"Unid_Pad", servico ? QStringLiteral("HR") : QStringLiteral("UN")}};
}

// One trip's raw readings: the order and sequence, how many days before today, the vehicle, the
// odometer at leaving the firm, the one-way distance to the customer, three technician codes (0
// where unused), the clock times, the lunch break, the expenses and the work done.
struct ViagemDemo {
    int ordem, seq, dias;
    const char* veiculo;
    int km, kmAteCliente;
    std::array<int, 3> tecnicos;
    QTime saiEmp, cheCli, saiCli, cheEmp, iniAlmoco, fimAlmoco;
    const char* despesas;
    double valorDesp;
    const char* servExec;
};

// A trip `dias` days ago with the odometer at leaving the firm; km, hours and values as the trip
// page computes them from the readings.
QVariantMap viagem(const ViagemDemo& v)
{
    // The return reading assumes the same distance back. For 45210 km and 42 km to the customer it
    // is 45210 + 2 × 42 = 45294, and the arrival and departure readings at the customer are both
    // 45252.
    const int kmVolta = v.km + 2 * v.kmAteCliente;
    // When a calculation yields no value, the row stores 0 km or an invalid QTime instead of
    // stopping the install.
    const int km = quotes::quantidadeKm(v.km, kmVolta).value_or(0);
    const QTime fora = quotes::horasDeslocamento(v.saiEmp, v.cheEmp).value_or(QTime());
    const QTime cliente = quotes::horasCliente(v.cheCli, v.saiCli, v.iniAlmoco, v.fimAlmoco).value_or(QTime());
    QVariantMap linha{{"Filial", 1},
                      {"Tipo", QStringLiteral("Osv")},
                      {"Codigo", v.ordem},
                      {"Seq", v.seq},
                      {"Data", os::Clock::today().addDays(-v.dias)},
                      {"Veiculo", QString::fromUtf8(v.veiculo)},
                      {"KmSaiEmp", v.km},
                      {"KmCheCli", v.km + v.kmAteCliente},
                      {"KmSaiCli", v.km + v.kmAteCliente},
                      {"KmCheEmp", kmVolta},
                      {"HrSaiEmp", v.saiEmp},
                      {"HrCheCli", v.cheCli},
                      {"HrSaiCli", v.saiCli},
                      {"HrCheEmp", v.cheEmp},
                      {"Tecnico1", v.tecnicos[0]},
                      {"Tecnico2", v.tecnicos[1]},
                      {"Tecnico3", v.tecnicos[2]},
                      {"Despesas", QString::fromUtf8(v.despesas)},
                      {"ValorDesp", v.valorDesp},
                      {"QuantKm", km},
                      {"ValorUnKm", kValorKm.toDouble()},
                      {"ValorTotKm", quotes::valorTotalKm(km, kValorKm).toDouble()},
                      {"QuantHrDesloc", fora},
                      {"QuantHr", cliente},
                      {"ValorUnHr", kValorHora.toDouble()},
                      {"ValorTotHr", quotes::valorTotalHoras(cliente, kValorHora).toDouble()},
                      {"ServExec", QString::fromUtf8(v.servExec)}};
    // Lunch fields are written only when the lunch start is valid. Trip 2 of order 1 passes
    // invalid times, so its row has no lunch columns.
    if (v.iniAlmoco.isValid()) {
        linha.insert(QStringLiteral("HrIniAlmoco"), v.iniAlmoco);
        linha.insert(QStringLiteral("HrFimAlmoco"), v.fimAlmoco);
    }
    return linha;
}

// The order's header complement with the sums of its trips, created when missing.
void totalizaViagens(const QString& pasta, int ordem, const QVariantMap& complemento)
{
    db::Table t(pasta, QStringLiteral("OrcaOfic_2"));
    t.open();
    // An existing complement is edited and keeps its fields. A missing one first gets the given
    // fields: order 1 gets its accessories and status 3, while order 4 gets only its key.
    if (t.findKey({1, QStringLiteral("Osv"), ordem})) {
        t.edit();
    } else {
        t.insert();
        for (auto it = complemento.cbegin(); it != complemento.cend(); ++it) t.setValue(it.key(), it.value());
    }
    // The trip sums are read from the database under the same key, so the trips must be inserted
    // before this call.
    quotes::TotalizaDeslocamentos(t, quotes::somaDeslocamentos(t.database(), {1, QStringLiteral("Osv"), ordem}));
    t.post();
}

}  // namespace

void totalizaItensDemo(const QString& pasta, const QString& tipo, int codigo)
{
    db::Table t(pasta, QStringLiteral("OrcaOfic"));
    t.open();
    // A missing header makes this return without writing anything.
    if (!t.findKey({1, tipo, codigo})) return;
    t.edit();
    quotes::CalculaTotais(t);
    t.post();
}

QList<QVariantMap> itensOrdensServicoDemo()
{
    // Orders 1 and 4 carry the same filter, belt and labour. Order 1 has 10 percent off the belt
    // and 3 labour hours; order 4 has no discount and 4 hours.
    const QString osv = quotes::kTipoOrdemServico;
    return {item(osv, 1, 1, 101, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 0, QStringLiteral("FO-2210")),
            item(osv, 1, 2, 102, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 10, QStringLiteral("CD-114")),
            item(osv, 1, 3, 901, QStringLiteral("MAO DE OBRA MECANICA"), 3, 120),
            item(osv, 4, 1, 101, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 0, QStringLiteral("FO-2210")),
            item(osv, 4, 2, 102, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 0, QStringLiteral("CD-114")),
            item(osv, 4, 3, 901, QStringLiteral("MAO DE OBRA MECANICA"), 4, 120)};
}

QList<QVariantMap> itensOrcamentoDemo()
{
    // Quote 1 repeats order 4's lines (no discount, 4 labour hours) under the quote type.
    const QString orc = quotes::kTipoOrcamento;
    return {item(orc, 1, 1, 101, QStringLiteral("FILTRO DE OLEO"), 2, 38.9, 0, QStringLiteral("FO-2210")),
            item(orc, 1, 2, 102, QStringLiteral("CORREIA DENTADA"), 1, 129.5, 0, QStringLiteral("CD-114")),
            item(orc, 1, 3, 901, QStringLiteral("MAO DE OBRA MECANICA"), 4, 120)};
}

void completaOrdensServicoDemo(const QString& pasta)
{
    // Order 1 had two trips, 29 and 28 days ago; the second has no lunch and a single technician.
    // Order 4 had one trip 2 days ago, with no expenses.
    const ViagemDemo viagens[] = {
        {1, 1, 29, "FIORINO ABC-1D23", 45210, 42, {1, 2, 0}, QTime(7, 30), QTime(8, 15), QTime(16, 40),
         QTime(17, 30), QTime(12, 0), QTime(13, 0), "PEDÁGIO", 24.0, "Desmontagem do cabeçote e troca da correia."},
        {1, 2, 28, "FIORINO ABC-1D23", 45380, 42, {2, 0, 0}, QTime(8, 0), QTime(8, 45), QTime(11, 15),
         QTime(12, 0), QTime(), QTime(), "ESTACIONAMENTO", 14.0, "Regulagem do pressostato e teste."},
        {4, 1, 2, "FIORINO ABC-1D23", 46020, 42, {1, 2, 0}, QTime(8, 0), QTime(8, 40), QTime(13, 40),
         QTime(14, 20), QTime(12, 0), QTime(13, 0), "", 0.0,
         "Troca do filtro de óleo e da correia; teste de pressão."}};
    QList<QVariantMap> linhas;
    for (const ViagemDemo& v : viagens) linhas << viagem(v);
    // All three trips go in one call, because insere writes nothing once OrcaDesloc has rows.
    insere(pasta, QStringLiteral("OrcaDesloc"), linhas);
    // Each trip-sum pass must follow the insert above so that it can read those trips.
    totalizaViagens(pasta, 1, {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"Codigo", 1},
                               {"Acessorios", QStringLiteral("MANGUEIRA")}, {"Status", 3}});
    totalizaViagens(pasta, 4, {{"Filial", 1}, {"Tipo", QStringLiteral("Osv")}, {"Codigo", 4}});
    // A workshop operation on order 4's labour.
    const QDate ontem = os::Clock::today().addDays(-1);
    insere(pasta, QStringLiteral("OperMeca"),
           {{"Filial", 1}, {"NumOS", 4}, {"TipoItem", QStringLiteral("Serv")}, {"Item", 3}, {"Seq", 1},
            {"CodMecanico", 1}, {"Inicio", QDateTime(ontem, QTime(14, 10))}, {"Fim", QDateTime(ontem, QTime(15, 35))},
            {"ValorServico", 120.0}, {"ServExec", QStringLiteral("Limpeza do cabeçote na oficina.")}});
    // Every order's totals are its items', none for an order without items; the parts of every
    // order, closed ones too, stay reserved on their products.
    for (int ordem : {1, 2, 3, 4}) totalizaItensDemo(pasta, quotes::kTipoOrdemServico, ordem);
    // Only part items are reserved, taken from the same list the items were stored from. Product
    // 101 gets 2 + 2 units reserved and product 102 gets 1 + 1.
    db::Database& banco = db::Database::at(pasta);
    for (const QVariantMap& i : itensOrdensServicoDemo())
        if (i.value(QStringLiteral("TipoItem")) == QLatin1String("Peca"))
            quotes::reservaEstoque(banco, 1, i.value(QStringLiteral("Cod_Reduz")).toInt(),
                                   Currency::fromDouble(i.value(QStringLiteral("Quantidade")).toDouble()));
}

}  // namespace plexon::shell

// A branch's year of service work (20,000 orders with 100,000 items, 5,000 trips, 10,000
// labour entries): the service-order report's rows with each order's line (labour, parts,
// discount, difference, total), sorted by number and by entry date, and the lines of the services
// per technician gathered in listing order, each against the same figures from one SQL statement
// through the sqlite3 C library on the same file; both sides must reach the same orders and
// amounts. Prints the program/plain time ratios at the end.
#include "RatioReporter.h"
#include "Sizes.h"
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "services/ServiceOrderReport.h"
#include "services/ServicosPorTecnico.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>

using namespace plexon;

namespace {

// A smoke run makes a fiftieth of the year.
const int kOrdens = bench::sizeOf(nullptr, 20000, 400);
// Five items per order: 100,000 items on a full run.
constexpr int kItensPorOrdem = 5;
// Trips fall on orders 4, 8, 12 and so on, since preenche puts trip v on order 4v.
const int kViagens = kOrdens / 4;  // on every fourth order
// Half as many operations as orders.
const int kOperacoes = kOrdens / 2;
// Orders cycle through customers as 1 + o % kClientes.
const int kClientes = bench::sizeOf(nullptr, 500, 50);
constexpr int kTecnicos = 20;
// Each case is registered this many times, and the reporter keeps its fastest run.
const int kRepeticoes = bench::runsOf(5);
const QDate kInicioAno(2024, 1, 1);

// Created in main and deleted at its end. The engine writes the data file inside it, and the plain
// side reads that same file.
QTemporaryDir* pasta = nullptr;
// A read-only handle opened on the same file once preenche has committed, so the plain side never
// writes.
sqlite3* plano = nullptr;

void preenche()
{
    db::Database& banco = db::Database::at(pasta->path());
    // Opening each table through the engine creates it before the inserts. VENDEDOR, OrcaOfic_2
    // and Compress get no rows here, but the report and the plain queries join to them.
    for (const char* t :
         {"OrcaOfic", "OrcaOfii", "Clifor", "VENDEDOR", "Resptec", "OrcaDesloc", "OperMeca", "OrcaOfic_2", "Compress"})
        banco.table(QLatin1String(t));
    // Every row of the fill goes into this one transaction, committed at the end.
    db::WriteTransaction transacao(banco);
    db::Statement& cliente =
        banco.prepare("INSERT INTO Clifor (Filial, Cod_Clifor, SISTEMA, NOME, COD_VEND1) VALUES (1, ?, '0', ?, 1)");
    for (int c = 1; c <= kClientes; ++c) {
        cliente.bindAll({c, QStringLiteral("CLIENTE %1").arg(c)});
        cliente.step();
        cliente.reset();
    }
    db::Statement& tecnico = banco.prepare("INSERT INTO Resptec (Codigo, Nome) VALUES (?, ?)");
    for (int t = 1; t <= kTecnicos; ++t) {
        tecnico.bindAll({t, QStringLiteral("TECNICO %1").arg(t)});
        tecnico.step();
        tecnico.reset();
    }
    db::Statement& ordem = banco.prepare(
        "INSERT INTO OrcaOfic (Filial, Tipo, Codigo, Cod_Clifor, DataEntrada, HoraEntrada, DataFimOS, ValorMO, "
        "ValorPecas,"
        " ValorTotal, Prioridade, TipoServ, NomeCondut, ServSolic) VALUES (1, 'Osv', ?, ?, ?, ?, ?, ?, ?, ?, 'NORMAL',"
        " 'REVISAO', 'SOLICITANTE', ?)");
    db::Statement& item = banco.prepare(
        "INSERT INTO OrcaOfii (Filial, Tipo, NumOrca, TipoItem, Item, Cod_Reduz, Descr_Prod, Quantidade, PrecoUniBru,"
        " PrecoUniLiq, TotalItem) VALUES (1, 'Osv', ?, 'Peca', ?, ?, 'PECA', ?, ?, ?, ?)");
    for (int o = 1; o <= kOrdens; ++o) {
        // o % 360 spreads entries over the first 360 days of 2024. For example, o = 400 enters on
        // day 40, February 10.
        const QDate entrada = kInicioAno.addDays(o % 360);
        const double mo = 50 + o % 200;
        const double pecas = 20 + o % 300;
        // Three orders in four get an end date two days after entry, and every fourth one (o % 4
        // == 0) gets NULL, which the plain side keeps through IS NULL. Two orders in three get a
        // requested-service text.
        ordem.bindAll({o, 1 + o % kClientes, entrada, QTime(8, o % 60),
                       o % 4 ? QVariant(entrada.addDays(2)) : QVariant(), mo, pecas, mo + pecas,
                       o % 3 ? QStringLiteral("Trocar filtro e revisar.") : QString()});
        ordem.step();
        ordem.reset();
        for (int i = 1; i <= kItensPorOrdem; ++i) {
            const double bruto = 10 + (o + i) % 50;
            // Odd items get a net price one below gross, so every order has discounted lines. For
            // example, o = 1, i = 1 gives gross 12, net 11 and total 11.
            const double liquido = bruto - (i % 2);
            item.bindAll({o, i, 100 + i, double(i), bruto, liquido, i * liquido});
            item.step();
            item.reset();
        }
    }
    db::Statement& viagem = banco.prepare(
        "INSERT INTO OrcaDesloc (Filial, Tipo, Codigo, Seq, Data, Tecnico1, Tecnico2, Tecnico3, QuantHr, QuantHrDesloc,"
        " HrIniAlmoco, HrFimAlmoco, QuantKm, ValorTotKm, ValorTotHr, ServExec) VALUES (1, 'Osv', ?, 1, ?, ?, ?, 0, ?, "
        "?,"
        " ?, ?, ?, ?, ?, 'VISITA TECNICA')");
    for (int v = 1; v <= kViagens; ++v) {
        // Trip v goes on order 4v, dated on that order's entry day. For example, v = 3 goes on
        // order 12.
        const int o = v * 4;
        // Odd trips get a second technician, 1 + (v + 7) % 20, and even ones get 0. The third slot
        // is always 0, and the plain side's T.COD > 0 drops empty slots.
        viagem.bindAll({o, kInicioAno.addDays(o % 360), 1 + v % kTecnicos, v % 2 ? 1 + (v + 7) % kTecnicos : 0,
                        QTime(2, v % 60), QTime(6, 0), QTime(12, 0), QTime(13, 0), v % 150, 0.8 * (v % 150), 100.0});
        viagem.step();
        viagem.reset();
    }
    db::Statement& operacao = banco.prepare(
        "INSERT INTO OperMeca (Filial, NumOS, TipoItem, Item, Seq, CodMecanico, Inicio, Fim, ValorServico, ServExec)"
        " VALUES (1, ?, 'Serv', 1, ?, ?, ?, ?, ?, 'REPARO')");
    for (int p = 1; p <= kOperacoes; ++p) {
        // 2p mod kOrdens runs over the even numbers with p from 1 to kOrdens / 2, so each odd
        // order gets exactly one operation. For example, p = 3 goes to order 7.
        const int o = 1 + (p * 2) % kOrdens;
        // Operations start between 8:00 and 15:59 on the order's entry day and end 30 to 149
        // minutes later.
        const QDateTime inicio(kInicioAno.addDays(o % 360), QTime(8 + p % 8, p % 60));
        operacao.bindAll({o, p, 1 + p % kTecnicos, inicio, inicio.addSecs(60 * (30 + p % 120)), 80.0});
        operacao.step();
        operacao.reset();
    }
    transacao.commit();
}

services::SelecaoRelOS selecaoOrdens(services::OrdemRelOS ordem)
{
    services::SelecaoRelOS s;
    s.ordem = ordem;
    s.filial = 1;
    s.entradaInicial = kInicioAno;
    // Entries fall within 2024, ends come at most two days later, and codes run from 1 to kOrdens,
    // so these ranges leave out no generated order.
    s.entradaFinal = QDate(2024, 12, 31);
    s.codigoInicial = 0;
    s.codigoFinal = 999999;
    s.saidaInicial = kInicioAno;
    s.saidaFinal = QDate(2025, 1, 31);
    return s;
}

// What a run of the report adds up: its rows and the sums of their amounts, which both sides must
// reach alike.
struct Somas {
    // Both sides are compared with the defaulted ==, so the row count and every Currency sum must
    // match exactly.
    int linhas = 0;
    core::Currency mo, pecas, desconto, diferenca, total;
    bool operator==(const Somas&) const = default;
};

// The report's rows with each order's line as its papers print it: labour and parts at gross
// prices, discount, difference and total.
Somas ordensDoRelatorio(services::OrdemRelOS ordem)
{
    db::Query q;
    q.setDatabaseName(pasta->path());
    const services::SelecaoRelOS selecao = selecaoOrdens(ordem);
    // AbreConsultaRelOS opens the report's rows on q, and LinhaRelOS works out the line of the
    // order q stands on.
    services::AbreConsultaRelOS(q, selecao);
    const services::LinhaRelOS linhas(pasta->path(), selecao);
    Somas s;
    for (q.first(); !q.eof(); q.next()) {
        const services::TotaisGrupo l = linhas.daOrdem(q);
        ++s.linhas;
        s.mo += l.mo;
        s.pecas += l.pecas;
        s.desconto += l.desconto;
        s.diferenca += l.diferenca;
        s.total += l.total;
    }
    return s;
}

void ordensPrograma(benchmark::State& state, services::OrdemRelOS ordem)
{
    // DoNotOptimize keeps the sums from being thrown away, so the whole report is computed on
    // every run.
    for (auto _ : state) benchmark::DoNotOptimize(ordensDoRelatorio(ordem));
}

// The same rows and amounts in one statement: the items of the branch's orders summed by order
// (gross lines to the cent by kind, the discount where a line has one), joined to the orders, which
// lead the read as the report's own do (a plain join had SQLite walk the orders again for each
// customer of the code range when sorting by a date).
const QByteArray kOrdensPlano = QByteArrayLiteral(
    "SELECT O.FILIAL, O.TIPO, O.CODIGO, O.COD_CLIFOR, O.TIPOSERV, O.ORCAMENTISTA, O.NOMECONDUT, O.PRIORIDADE,"
    " O.DATAENTRADA, O.HORAENTRADA, O.DATAFIMOS, O.DATAPREVSAI, O.VALORPECAS, O.VALORMO, O.VALORTOTAL, O.DATAORCA,"
    " O.GARANTIA, O.SITUACAO, O.ORIGEM, O.SERVSOLIC, C.NOME, C.COD_VEND1, V.NOME_VENDE,"
    " COALESCE(I.MO, 0), COALESCE(I.PECAS, 0), COALESCE(I.DESCONTO, 0),"
    " ROUND(O.VALORTOTAL, 2) - COALESCE(I.MO + I.PECAS - I.DESCONTO, 0), ROUND(O.VALORTOTAL, 2)"
    " FROM OrcaOfic O CROSS JOIN Clifor C"
    " LEFT JOIN VENDEDOR V ON V.FILIAL = O.FILIAL AND V.COD_VENDE = C.COD_VEND1"
    " LEFT JOIN (SELECT FILIAL, TIPO, NUMORCA,"
    "   SUM(CASE WHEN TIPOITEM = 'Peca' THEN 0 ELSE ROUND(QUANTIDADE * PRECOUNIBRU, 2) END) AS MO,"
    "   SUM(CASE WHEN TIPOITEM = 'Peca' THEN ROUND(QUANTIDADE * PRECOUNIBRU, 2) ELSE 0 END) AS PECAS,"
    "   CASE WHEN MAX(PRECOUNILIQ <> PRECOUNIBRU)"
    "     THEN SUM(ROUND(QUANTIDADE * PRECOUNIBRU, 2)) - ROUND(SUM(QUANTIDADE * PRECOUNILIQ), 2) ELSE 0 END"
    "     AS DESCONTO"
    "   FROM OrcaOfii WHERE FILIAL = 1 AND TIPO = 'Osv' AND COALESCE(NIVEL3, 0) < 1 GROUP BY FILIAL, TIPO, NUMORCA) I"
    "   ON I.FILIAL = O.FILIAL AND I.TIPO = O.TIPO AND I.NUMORCA = O.CODIGO"
    " WHERE C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR AND O.FILIAL = 1 AND O.TIPO = 'Osv'"
    " AND O.DATAENTRADA BETWEEN '2024-01-01' AND '2024-12-31' AND O.COD_CLIFOR BETWEEN 0 AND 999999"
    " AND (O.DATAFIMOS BETWEEN '2024-01-01' AND '2025-01-31' OR O.DATAFIMOS IS NULL) ORDER BY ");
// Columns 0 to 22 are the order, customer and seller fields. Columns 23 to 27 are labour, parts,
// discount, difference and total, which ordensDoPlano sums.
constexpr int kColunasOrdens = 23;  // before the amounts

Somas ordensDoPlano(services::OrdemRelOS ordem)
{
    // Completes the ORDER BY that kOrdensPlano leaves open: the order's code or its entry date.
    const QByteArray sql = kOrdensPlano + (ordem == services::OrdemRelOS::Numero ? "O.CODIGO" : "O.DATAENTRADA");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(plano, sql.constData(), -1, &st, nullptr);
    Somas s;
    // Each amount is read as a double and turned into Currency, so it sums the same way as the
    // report's lines.
    const auto valor = [st](int coluna) { return core::Currency::fromDouble(sqlite3_column_double(st, coluna)); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The leading columns are fetched as text but not summed, so the plain side still pays for
        // reading every field of a row.
        for (int c = 0; c < kColunasOrdens; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++s.linhas;
        s.mo += valor(kColunasOrdens);
        s.pecas += valor(kColunasOrdens + 1);
        s.desconto += valor(kColunasOrdens + 2);
        s.diferenca += valor(kColunasOrdens + 3);
        s.total += valor(kColunasOrdens + 4);
    }
    sqlite3_finalize(st);
    return s;
}

void ordensPlano(benchmark::State& state, services::OrdemRelOS ordem)
{
    for (auto _ : state) benchmark::DoNotOptimize(ordensDoPlano(ordem));
}

// Each iteration prepares, steps through every row reading `colunas` columns as text, and
// finalizes, so the prepare is part of the time.
void passa(benchmark::State& state, const char* sql, int colunas)
{
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plano, sql, -1, &st, nullptr);
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++linhas;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(linhas);
    }
}

// The lines gathered in listing order, with each technician's share of the parts, as the
// printout takes them.
void tecnicosPrograma(benchmark::State& state)
{
    services::SelecaoServicosTecnico s;
    s.filial = 1;
    s.inicial = kInicioAno;
    s.final = QDate(2024, 12, 31);
    // DoNotOptimize keeps the result from being thrown away, so every run does the full work.
    for (auto _ : state) benchmark::DoNotOptimize(services::GravaServicosTecnico(s));
}

void tecnicosPlano(benchmark::State& state)
{
    // Each trip gives three rows through S.N (technician slots 1 to 3), and each operation one row
    // with N = 0. With T.COD > 0, an even trip yields one row and an odd trip two. INICIO holds a
    // date and time, so the operations' range ends at '2025-01-01' to include December 31.
    passa(state,
          "SELECT R.NOME, T.COD, T.NUMORCA, T.DATA, COALESCE(NULLIF(O2.NOME_CLIFOR, ''), C.NOME), E.DESCRICAO, T.TIPO,"
          " T.QUANTHR, T.TOTALHR, T.VALORHR, T.KM, T.VALORKM, T.SERVEXEC FROM ("
          "  SELECT D.FILIAL, D.CODIGO AS NUMORCA, D.DATA, S.N, CASE S.N WHEN 1 THEN D.TECNICO1 WHEN 2 THEN D.TECNICO2"
          "   ELSE D.TECNICO3 END AS COD, 'EXTERNO' AS TIPO, D.QUANTHR, D.QUANTHRDESLOC AS TOTALHR, D.VALORTOTHR AS "
          "VALORHR,"
          "   D.QUANTKM AS KM, D.VALORTOTKM AS VALORKM, D.SERVEXEC"
          "  FROM OrcaDesloc D, (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3) S"
          "  WHERE D.FILIAL = 1 AND D.TIPO = 'Osv' AND D.DATA BETWEEN '2024-01-01' AND '2024-12-31'"
          "  UNION ALL"
          "  SELECT M.FILIAL, M.NUMOS, M.INICIO, 0, M.CODMECANICO, 'INTERNO', M.INICIO, M.FIM, M.VALORSERVICO, 0, 0,"
          "   M.SERVEXEC FROM OperMeca M WHERE M.FILIAL = 1 AND M.TIPOITEM = 'Serv'"
          "   AND M.INICIO BETWEEN '2024-01-01' AND '2025-01-01') T"
          " JOIN OrcaOfic O ON O.FILIAL = T.FILIAL AND O.TIPO = 'Osv' AND O.CODIGO = T.NUMORCA"
          " LEFT JOIN Clifor C ON C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR"
          " LEFT JOIN OrcaOfic_2 O2 ON O2.FILIAL = O.FILIAL AND O2.TIPO = O.TIPO AND O2.CODIGO = O.CODIGO"
          " LEFT JOIN Compress E ON E.FILIAL = O.FILIAL AND E.CODIGO = O.COD_EQUIPTO"
          " LEFT JOIN Resptec R ON R.CODIGO = T.COD"
          " WHERE T.COD > 0 ORDER BY R.NOME, T.COD, T.NUMORCA, T.N",
          13);
}

}  // namespace

int main(int argc, char** argv)
{
    // PLEXON_HOME points at an empty temporary folder for the whole run, set before the
    // application object is built.
    QTemporaryDir home;
    qputenv("PLEXON_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    pasta = new QTemporaryDir;
    // The alias Brixel is set to the temporary data folder.
    db::aliases::set(QStringLiteral("Brixel"), pasta->path());
    // Branch 1, the branch of every generated row.
    core::contexto().FilialAtual = 1;
    preenche();
    // Opened only after preenche has committed, and read-only.
    sqlite3_open_v2(QString(pasta->path() + "/" + db::Database::kFileName).toUtf8().constData(), &plano,
                    SQLITE_OPEN_READONLY, nullptr);
    using services::OrdemRelOS;
    // Before any timing, both orderings must give equal Somas. If they differ, the run ends with 1
    // and no timings.
    for (const OrdemRelOS ordem : {OrdemRelOS::Numero, OrdemRelOS::DataEntrada})
        if (!(ordensDoRelatorio(ordem) == ordensDoPlano(ordem))) {
            std::fprintf(stderr, "service orders: the plain side's rows or amounts differ from the report's\n");
            return 1;
        }
    const auto porNumero = [](benchmark::State& s) { ordensPrograma(s, OrdemRelOS::Numero); };
    const auto porNumeroPlano = [](benchmark::State& s) { ordensPlano(s, OrdemRelOS::Numero); };
    const auto porEntrada = [](benchmark::State& s) { ordensPrograma(s, OrdemRelOS::DataEntrada); };
    const auto porEntradaPlano = [](benchmark::State& s) { ordensPlano(s, OrdemRelOS::DataEntrada); };
    // The six cases are registered kRepeticoes times. RatioReporter splits each "case/side" name
    // at its last slash and keeps the fastest run of each side.
    for (int rep = 0; rep < kRepeticoes; ++rep) {
        using Caso = std::pair<const char*, void (*)(benchmark::State&)>;
        for (const Caso& c :
             {Caso{"service orders/report", porNumero}, Caso{"service orders/plain", porNumeroPlano},
              Caso{"service orders by entry date/report", porEntrada},
              Caso{"service orders by entry date/plain", porEntradaPlano},
              Caso{"per technician/report", tecnicosPrograma}, Caso{"per technician/plain", tecnicosPlano}})
            benchmark::RegisterBenchmark(c.first, c.second)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    // "report" is the program side, no case is summed, and ratios above 2.0 are marked.
    bench::RatioReporter reporter("report", "fastest of " + std::to_string(kRepeticoes), {}, 2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The plain handle is closed, then the engine's databases, and only then is the folder
    // deleted.
    sqlite3_close(plano);
    db::Database::closeAll();
    delete pasta;
    // Exits with 1 when any run reported an error.
    return reporter.failed() ? 1 : 0;
}

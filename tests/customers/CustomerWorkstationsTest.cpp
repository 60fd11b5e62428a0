// Several workstations including customers in one range at once, each taking the code ranges
// dialog's next code: every code is saved once, with its own personal-data row, and a cancelled
// insert never gives back a code that is saved.
#include "RegisterFixture.h"
#include "support/DatabaseServer.h"
#include "support/OwnServer.h"
#include "support/RefusedWrites.h"
#include "support/Workers.h"

#include "foundation/LogSistema.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgEngine.h"
#include "platform/db/ServerSettings.h"
#include "platform/os/Clock.h"

#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace plexon::test {
namespace {

class CustomerWorkstationsTest : public RegisterFixture {
protected:
    // What the workstation killed in the insert of 451 had written under the code (a contact
    // and a further e-mail), as "abandona" leaves it.
    QStringList satelites451()
    {
        return readRows("Brixel", "SELECT 'CttCliFo', COUNT(*) FROM CttCliFo WHERE Cod_CliFor = 451 UNION ALL "
                                  "SELECT 'Nfe_email_clientes', COUNT(*) FROM Nfe_email_clientes WHERE Cliente = 451");
    }
    // "Gravar" of the new customer on screen, 451, taken over from a workstation that is gone: it
    // is saved once with its own personal data, the rows the other wrote under the code went with
    // its reservation, and the next code offered comes after it.
    void gravaRetomado()
    {
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert) << mensagens.join('|').toStdString();
        EXPECT_EQ(data::DMClifor->TClifor->value("Cod_Clifor").toInt(), 451);
        preencheObrigatorios("CLIENTE RETOMADO");
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, NOME FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000"),
                  QStringList{"451|CLIENTE RETOMADO"});
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2"), QStringList{"451"});
        EXPECT_EQ(satelites451(), QStringList({"CttCliFo|0", "Nfe_email_clientes|0"}));
        EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(), 451);
    }
    // Another workstation takes the next customer code (451) with "Incluir", writes a contact
    // and an e-mail under it and stays in the insert: while it holds the reservation the code is
    // refused; once `termina` ended its hold, the next "Incluir" of that code takes the
    // reservation over with what was written under it and saves, no reservation is left behind
    // and the code is not burned.
    void retomaAbandonada(const std::function<void(QProcess&)>& termina)
    {
        limites();
        QProcess outra;
        outra.start(QStringLiteral(CUSTOMER_WORKER_PATH),
                    {"abandona", install.companyFolder("Plexon\\Emp1"), install.programDir()});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        const QString codigo = QString::fromUtf8(outra.readAllStandardOutput().trimmed());
        ASSERT_EQ(codigo, "451");
        EXPECT_EQ(satelites451(), QStringList({"CttCliFo|1", "Nfe_email_clientes|1"}));
        abre();
        inclui(codigo);
        EXPECT_EQ(mensagens, QStringList{"Codigo ja existe"});
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);

        termina(outra);
        mensagens.clear();
        inclui(codigo);
        gravaRetomado();
        if (outra.state() != QProcess::NotRunning) {
            // The workstation whose reservation was taken over gives up its customer: the code
            // is no longer its own to give back, and the customer saved under it stays whole.
            outra.write("cancela\n");
            ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
            EXPECT_EQ(outra.readAllStandardOutput().trimmed(), "cancelado");
            EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2"), QStringList{"451"});
            EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(), 451);
            outra.closeWriteChannel();
            ASSERT_TRUE(outra.waitForFinished(30000));
            EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
        }
    }
    // Another workstation takes the next customer code (451) with "Incluir" and stays in the
    // insert; a third saves the next one (452) meanwhile; `termina` ends the first one's hold.
    // Then the code ranges dialog offers 451, the lowest abandoned code, before 453: no code is
    // burned, and the dead workstation leaves nothing behind.
    void ofereceCodigoAbandonado(const std::function<void(QProcess&)>& termina)
    {
        limites();
        const QString pasta = install.companyFolder("Plexon\\Emp1");
        QProcess outra;
        outra.start(QStringLiteral(CUSTOMER_WORKER_PATH), {"abandona", pasta, install.programDir()});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "451");
        const auto gravaOutro = [&] {
            const QList<QByteArray> saida =
                runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), 1, {"grava", pasta, install.programDir(), "1"});
            return saida.value(0).trimmed();
        };
        EXPECT_EQ(gravaOutro(), "452");  // the held reservation is not offered

        termina(outra);
        abre();
        respondeDialogos(std::nullopt, 0);
        inclui(QString());
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert) << mensagens.join('|').toStdString();
        EXPECT_EQ(data::DMClifor->TClifor->value("Cod_Clifor").toInt(), 451);
        preencheObrigatorios("CLIENTE RETOMADO");
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(gravaOutro(), "453");
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, NOME FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000 "
                                     "ORDER BY Cod_Clifor"),
                  QStringList({"451|CLIENTE RETOMADO", "452|CLIENTE 452", "453|CLIENTE 453"}));
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2 ORDER BY Cod_Clifor"),
                  QStringList({"451", "452", "453"}));
        EXPECT_EQ(satelites451(), QStringList({"CttCliFo|0", "Nfe_email_clientes|0"}));
        EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(), 453);
        if (outra.state() != QProcess::NotRunning) {
            outra.closeWriteChannel();
            ASSERT_TRUE(outra.waitForFinished(30000));
        }
    }
    // A workstation takes the next code (451) with "Incluir", writes a contact and an e-mail
    // under it and is killed. This one's "Incluir" is offered 451, takes the reservation over and
    // fails at its own (`falha` arms the failure, `repara` takes it away): nothing of the
    // takeover stays, the dead workstation's reservation and rows are there as they were, and the
    // code is offered again and saved. No code is burned.
    void reservaFalhaDepoisDaRetomada(const std::function<void()>& falha, const std::function<void()>& repara)
    {
        limites();
        QProcess outra;
        outra.start(QStringLiteral(CUSTOMER_WORKER_PATH),
                    {"abandona", install.companyFolder("Plexon\\Emp1"), install.programDir()});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "451");
        ASSERT_TRUE(killHolder(outra, "Brixel", "Clifor2", {1, 451}));
        abre();
        respondeDialogos(std::nullopt, 0);
        const auto incluiProximo = [this] {
            mensagens.clear();
            dialogos.inputs = {QString()};
            filho<QPushButton>("BotaoIncluir")->click();
        };
        falha();
        incluiProximo();
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2"), QStringList{"451"});
        EXPECT_EQ(satelites451(), QStringList({"CttCliFo|1", "Nfe_email_clientes|1"}));
        EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(), 451);

        repara();
        incluiProximo();
        gravaRetomado();
    }
};
// On a server of the test's own, which it restarts.
class CustomerServerRestartTest : public OwnServerFirst, public CustomerWorkstationsTest {};
// On the suite's server with short waits: a save waits 2 seconds for another's write lock, a
// session idle inside a unit of work is ended after 3.
class CustomerShortWaitsTest : public ShortStatementLimitFirst, public CustomerWorkstationsTest {};

TEST_F(CustomerWorkstationsTest, WorkstationsTakingTheNextCodeAtOnceEachSaveTheirOwn)
{
    limites();
    constexpr int kEstacoes = 8;
    constexpr int kClientes = 20;
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    const QList<QByteArray> saidas = runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), kEstacoes,
                                                {"grava", pasta, install.programDir(), QString::number(kClientes)});
    QSet<int> codigos;
    for (const QByteArray& saida : saidas) {
        const QList<QByteArray> linhas = saida.trimmed().split('\n');
        EXPECT_EQ(linhas.size(), kClientes);
        for (const QByteArray& l : linhas) codigos.insert(l.toInt());
    }
    ASSERT_EQ(codigos.size(), kEstacoes * kClientes);  // no code saved twice
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000").toInt(),
              kEstacoes * kClientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), kEstacoes * kClientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2 c2 WHERE NOT EXISTS (SELECT 1 FROM Clifor c WHERE c.Filial = "
                    "c2.Filial AND c.Cod_Clifor = c2.Cod_Clifor)")
                  .toInt(),
              0);
    EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(),
              valor("SELECT MAX(Cod_Clifor) FROM Clifor WHERE Cod_Clifor < 1000").toInt());
    EXPECT_EQ(valor("SELECT MAX(Cod_Clifor) FROM Clifor WHERE Cod_Clifor < 1000").toInt(), 450 + kEstacoes * kClientes);
}

TEST_F(CustomerWorkstationsTest, CancelledInsertsNeverGiveBackASavedCode)
{
    // Four workstations insert in one range, each saving or cancelling at random; each checks
    // that the dialog never offers a code it saved before.
    limites();
    constexpr int kEstacoes = 8;
    constexpr int kCiclos = 25;
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    QList<QStringList> argumentos;
    for (int i = 0; i < kEstacoes; ++i)
        argumentos << QStringList{"ciclos", pasta, install.programDir(), QString::number(kCiclos),
                                  QString::number(i + 1)};
    QSet<int> gravados, cancelados;
    for (const QByteArray& saida : runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), argumentos)) {
        const QList<QByteArray> linhas = saida.trimmed().split('\n');
        EXPECT_EQ(linhas.size(), kCiclos);
        for (const QByteArray& l : linhas) {
            const int codigo = l.mid(2).toInt();
            if (l.startsWith("G ")) {
                EXPECT_FALSE(gravados.contains(codigo)) << codigo;
                gravados.insert(codigo);
            } else {
                cancelados.insert(codigo);
            }
        }
    }
    ASSERT_FALSE(gravados.isEmpty());
    ASSERT_FALSE(cancelados.isEmpty());
    QSet<int> salvos;
    for (const QString& c : readRows(
             "Brixel", "SELECT Cod_Clifor FROM Clifor WHERE Filial = 1 AND Cod_Clifor > 450 AND Cod_Clifor < 1000"))
        salvos.insert(c.toInt());
    EXPECT_EQ(salvos, gravados);  // a cancelled code left nothing behind
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), gravados.size());
    // The next code offered lies above every saved one.
    EXPECT_GE(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(),
              *std::max_element(gravados.begin(), gravados.end()));
}

// A workstation killed between "Incluir" and "Gravar": while it lives its code is refused; once
// it is gone, the next "Incluir" of that code takes its reservation over and saves, and nothing
// of the dead workstation is left behind.
TEST_F(CustomerWorkstationsTest, TheReservationOfAWorkstationKilledBeforeGravarIsTakenOver)
{
    retomaAbandonada([](QProcess& outra) { ASSERT_TRUE(killHolder(outra, "Brixel", "Clifor2", {1, 451})); });
}

// The same when the server restarts: the workstation's session and the record lock of its
// reservation end with the restart, though the program still runs. Its reservation stays its own
// while the lease of its lock runs; once that ran out (the workstation cut off for longer), it is
// taken over.
TEST_F(CustomerServerRestartTest, AReservationWhoseSessionEndedWithARestartIsTakenOver)
{
    if (!server) GTEST_SKIP() << "needs a database server";
    const ScopedLeaseTimes program;
    retomaAbandonada([this](QProcess&) {
        server->restart("fast");
        mensagens.clear();
        inclui("451");
        EXPECT_EQ(mensagens, QStringList{"Codigo ja existe"}) << "while its lease runs";
        runOutLeases("Brixel");
    });
}

// No code is burned by a workstation killed after "Incluir": the next "Incluir" offers it.
TEST_F(CustomerWorkstationsTest, TheCodeOfAWorkstationKilledAfterIncluirIsOfferedAgain)
{
    ofereceCodigoAbandonado([](QProcess& outra) { ASSERT_TRUE(killHolder(outra, "Brixel", "Clifor2", {1, 451})); });
}

// Two workstations killed after "Incluir", on 451 and on 452: the next "Incluir" offers the
// lowest abandoned code, 451, and the one after it 452; no code is burned.
TEST_F(CustomerWorkstationsTest, OfTwoAbandonedCodesTheLowestIsOfferedFirst)
{
    limites();
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    QProcess primeira, segunda;
    for (const auto& [outra, codigo] : {std::pair{&primeira, "451"}, std::pair{&segunda, "452"}}) {
        outra->start(QStringLiteral(CUSTOMER_WORKER_PATH), {"abandona", pasta, install.programDir()});
        ASSERT_TRUE(outra->waitForReadyRead(30000)) << outra->readAllStandardError().toStdString();
        ASSERT_EQ(outra->readAllStandardOutput().trimmed(), codigo);
    }
    ASSERT_TRUE(killHolder(primeira, "Brixel", "Clifor2", {1, 451}));
    ASSERT_TRUE(killHolder(segunda, "Brixel", "Clifor2", {1, 452}));

    abre();
    for (const int esperado : {451, 452}) {
        SCOPED_TRACE(esperado);
        respondeDialogos(std::nullopt, 0);
        inclui(QString());
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert) << mensagens.join('|').toStdString();
        EXPECT_EQ(data::DMClifor->TClifor->value("Cod_Clifor").toInt(), esperado);
        preencheObrigatorios(QStringLiteral("CLIENTE %1").arg(esperado));
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    }
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, NOME FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000 "
                                 "ORDER BY Cod_Clifor"),
              QStringList({"451|CLIENTE 451", "452|CLIENTE 452"}));
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2 ORDER BY Cod_Clifor"), QStringList({"451", "452"}));
}

// Nor by an immediate restart of the server, which ends every session with its record locks,
// though the workstation that held the code still runs: once the lease of its lock ran out.
TEST_F(CustomerServerRestartTest, TheCodeHeldWhenTheServerRestartedImmediatelyIsOfferedAgain)
{
    if (!server) GTEST_SKIP() << "needs a database server";
    ofereceCodigoAbandonado([this](QProcess&) {
        server->restart("immediate");
        runOutLeases("Brixel");
    });
}

// The personal-data row of the taker's own reservation refused (a full disk, a table that did
// not open during a restart).
TEST_F(CustomerWorkstationsTest, ADeadWorkstationsCodeStaysOfferedWhenTheTakersReservationIsRefused)
{
    const RefusedWrites recusa{"recusa_clifor2", "Clifor2", "INSERT", "disco cheio"};
    reservaFalhaDepoisDaRetomada([&] { refuseWrites(db::Database::at("Brixel"), recusa); },
                                 [&] { allowWrites(db::Database::at("Brixel"), recusa); });
}

// The connection to the server cut at the COMMIT of the taker's reservation (the unit that
// raises the code ranges), before the server got it.
TEST_F(CustomerWorkstationsTest, ADeadWorkstationsCodeStaysOfferedWhenTheTakersReservationIsCutAtItsCommit)
{
    if (!onDatabaseServer()) GTEST_SKIP() << "needs a database server";
    const std::shared_ptr<void> semCorte(nullptr, [](void*) { db::PgEngine::clearCommitCutForTests(); });
    reservaFalhaDepoisDaRetomada([] { db::PgEngine::cutCommitForTests("LIMITCOD", db::PgEngine::CommitCut::Before); },
                                 [] { ASSERT_FALSE(db::PgEngine::commitCutPending()); });
}

// Eight workstations save customers of one range while the server restarts under them, fast and
// then at once. Each goes on as a user does ("Incluir" again, "Gravar" again, "Cancelar" what
// still cannot be saved). No code is saved twice and none is skipped: the codes whose
// reservations the restarts ended are offered again, and once they are saved every code from the
// range's first free one up to its last used one is a customer.
TEST_F(CustomerServerRestartTest, ServerRestartsDuringEightWorkstationsSavesSkipNoCode)
{
    if (!server) GTEST_SKIP() << "needs a database server";
    limites();
    constexpr int kEstacoes = 8;
    constexpr int kClientes = 9;
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    std::vector<std::unique_ptr<QProcess>> estacoes;
    QList<QByteArray> saidas(kEstacoes);
    for (int i = 0; i < kEstacoes; ++i) {
        estacoes.push_back(std::make_unique<QProcess>());
        QProcess& p = *estacoes.back();
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&saidas, &p, i] { saidas[i] += p.readAllStandardOutput(); });
        p.start(QStringLiteral(CUSTOMER_WORKER_PATH), {"persiste", pasta, install.programDir(), QString::number(kClientes)});
    }
    const auto gravados = [&] {
        int n = 0;
        for (const QByteArray& s : saidas) n += int(s.count('\n'));
        return n;
    };
    int reinicio = 0;
    for (const char* modo : {"fast", "immediate"}) {
        ++reinicio;
        ASSERT_TRUE(QTest::qWaitFor([&] { return gravados() >= reinicio * kEstacoes * kClientes / 3; }, 120000));
        server->restart(modo);
    }
    QSet<int> codigos;
    for (int i = 0; i < kEstacoes; ++i) {
        QProcess& p = *estacoes[size_t(i)];
        if (!p.waitForFinished(120000)) p.kill();
        saidas[i] += p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QByteArray& l : saidas[i].trimmed().split('\n')) {
            EXPECT_FALSE(codigos.contains(l.toInt())) << l.toInt();
            codigos.insert(l.toInt());
        }
    }
    EXPECT_EQ(codigos.size(), kEstacoes * kClientes);

    const int abandonados = valor("SELECT COUNT(*) FROM Clifor2 c2 WHERE NOT EXISTS (SELECT 1 FROM Clifor c WHERE "
                                  "c.Filial = c2.Filial AND c.Cod_Clifor = c2.Cod_Clifor)")
                                .toInt();
    abre();
    for (int i = 0; i < abandonados; ++i) {
        respondeDialogos(std::nullopt, 0);
        inclui(QString());
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert) << mensagens.join('|').toStdString();
        EXPECT_LT(data::DMClifor->TClifor->value("Cod_Clifor").toInt(),
                  valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt() + 1);
        preencheObrigatorios(QStringLiteral("RETOMADO %1").arg(i));
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    }
    const int ultimo = valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt();
    QStringList todos;
    for (int c = 451; c <= ultimo; ++c) todos << QString::number(c);
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000 ORDER BY 1"),
              todos);
    EXPECT_EQ(ultimo, 450 + kEstacoes * kClientes + abandonados);
}

TEST_F(CustomerWorkstationsTest, ACustomerHeldByAnotherWorkstationIsNeitherAlteredNorDeleted)
{
    limites();
    insertRow("Brixel", "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Sexo", "F"}});
    QProcess outra;
    outra.start(QStringLiteral(CUSTOMER_WORKER_PATH), {"segura", install.companyFolder("Plexon\\Emp1"), "5"});
    ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");

    customers::TFoCadastroCliFor& f = abre();
    posiciona(5);
    dialogos.answer = [](const ui::MessageRequest& m) {
        return m.text.contains(QStringLiteral("outro usuário")) ? ui::Cancel : ui::Yes;
    };
    f.BotaoAlterar->click();
    EXPECT_EQ(mensagens, QStringList{"Existe outro usuário alterando este registro"});
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_TRUE(f.BotaoAlterar->isEnabled());

    mensagens.clear();
    dialogos.inputs = {"CLIENTE DUPLICADO"};
    f.BotaoExcluir->click();
    EXPECT_TRUE(mensagens.contains("Existe outro usuário alterando este registro"))
        << mensagens.join('|').toStdString();
    outra.closeWriteChannel();
    ASSERT_TRUE(outra.waitForFinished(30000));
    EXPECT_EQ(outra.exitCode(), 0);
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Sexo FROM Clifor2 WHERE Cod_Clifor = 5"), QStringList{"5|F"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor = 5").toInt(), 1);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM " + foundation::tabelaLogSistema(os::Clock::today()).name + " WHERE Acao = 'X'")
            .toInt(),
        0);

    // Let go, the same customer is deleted.
    mensagens.clear();
    dialogos.inputs = {"CLIENTE DUPLICADO"};
    f.BotaoExcluir->click();
    EXPECT_EQ(mensagens.size(), 1);  // the question only
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor = 5").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2 WHERE Cod_Clifor = 5").toInt(), 0);
}

// Another workstation takes the typed code between the check of "Incluir" and its reservation.
// "Codigo ja existe" is told once the reservation's unit rolled back, so nothing of the company
// is held while the box stays open: another workstation saves a customer within its wait, and the
// record this workstation keeps in edit in another window stays its own past the server's idle
// limit and the lease of its lock, renewed meanwhile. After the box the record is saved, and no
// other box (a connection said to have failed) is shown.
TEST_F(CustomerShortWaitsTest, ACodeTakenBetweenTheCheckAndTheReservationIsToldWithNothingHeld)
{
    limites();
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    const auto outraGrava = [&] {
        return runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), 1, {"grava", pasta, install.programDir(), "1"})
            .value(0)
            .trimmed();
    };
    db::Table outraJanela("Brixel", "Clifor");
    outraJanela.open();
    ASSERT_TRUE(outraJanela.locate(QStringList{"Filial", "Cod_Clifor"}, QVariantList{1, 5}));
    outraJanela.edit();
    outraJanela.setValue("FANTASIA", "GUARDADO");

    abre();
    db::Table& cli = *data::DMClifor->TClifor;
    QMetaObject::Connection tomada;
    tomada = QObject::connect(&cli, &db::Dataset::stateChanged, [&] {
        if (cli.state() != db::DatasetState::Insert) return;
        QObject::disconnect(tomada);
        EXPECT_EQ(outraGrava(), "451") << "the other workstation takes the code after this one's check";
    });
    // Past the server's idle limit and a lease of the record lock, from the box's opening.
    const int caixaAberta =
        onDatabaseServer()
            ? db::pg::idleTransactionLimitMs(db::ServerSettings::read(qEnvironmentVariable("PLEXON_SERVER_SETTINGS"))) +
                  kTestLease.lastsMs() + 500
            : 0;
    int seguraOutra = -1;
    dialogos.answer = [&](const ui::MessageRequest& r) {
        if (r.text != "Codigo ja existe") return ui::Ok;
        EXPECT_EQ(outraGrava(), "452") << "a save of the company waits for nobody while the box is open";
        QTest::qWait(caixaAberta);
        QProcess outra;
        outra.start(QStringLiteral(CUSTOMER_WORKER_PATH), {"segura", pasta, "5"});
        outra.closeWriteChannel();
        EXPECT_TRUE(outra.waitForFinished(30000));
        seguraOutra = outra.exitCode();
        return ui::Ok;
    };
    inclui("451");
    EXPECT_EQ(mensagens, QStringList{"Codigo ja existe"});
    EXPECT_NE(seguraOutra, 0) << "another workstation edited the record held here";
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_TRUE(filho<QPushButton>("BotaoIncluir")->isEnabled()) << "another code may be typed";

    outraJanela.post();
    EXPECT_EQ(mensagens, QStringList{"Codigo ja existe"});
    EXPECT_EQ(readRows("Brixel", "SELECT FANTASIA FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 5"),
              QStringList{"GUARDADO"});
    EXPECT_EQ(readRows("Brixel",
                       "SELECT Cod_Clifor, NOME FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000 "
                       "ORDER BY Cod_Clifor"),
              QStringList({"451|CLIENTE 451", "452|CLIENTE 452"}));
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor2 ORDER BY Cod_Clifor"), QStringList({"451", "452"}));
    EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(), 452);

    mensagens.clear();
    inclui("453");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
}

}  // namespace
}  // namespace plexon::test

// The demonstration install: created only on an install without companies, and enough for the
// first start to go straight to the branch form.
#include "ShellFixture.h"
#include "support/DatabaseServer.h"

#include "core/Validation.h"
#include "foundation/AutorizaSenha.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "data/LimitCod.h"
#include "data/CompanyFolders.h"
#include "data/SaldoFisicoMes.h"
#include "platform/os/Clock.h"
#include "products/CadProduto.h"
#include "quotes/LevelTree.h"
#include "quotes/TripCalculations.h"
#include "platform/db/Query.h"
#include "quotes/CadOrcamentosFervolinhoseCia.h"
#include "quotes/ItemPricing.h"
#include "shell/DemoInstall.h"
#include "shell/FormulariosMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <array>
#include <map>
#include <set>

namespace plexon::test {
namespace {

using core::contexto;

TEST_F(ShellTest, DemoInstallLeadsStraightToTheBranchForm)
{
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    iniciaEmpresas();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(formsModais, 1);
    EXPECT_EQ(contexto().DirEmpresa, "C:\\Plexon\\Demo");
    EXPECT_EQ(contexto().NomeEmpresa, "EMPRESA DEMONSTRAÇÃO");
    EXPECT_EQ(itensFilial(), QStringList{"0001 - EMPRESA DEMONSTRAÇÃO LTDA"});

    shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(contexto().FilialAtual, 1);
    EXPECT_EQ(contexto().NumeroClienteInstalacao, 0);
    // The branch's settings rows are there for the modules.
    for (db::Table* detalhe : {data::DMFilial->TEstoqCfg, data::DMFilial->TEscriCfg, data::DMFilial->TCreCfg,
                               data::DMFilial->TFaturCfg, data::DMFilial->TPedidCfp}) {
        detalhe->open();
        EXPECT_EQ(detalhe->recordCount(), 1) << detalhe->objectName().toStdString();
    }
    data::DMFilial->TLimitCod->open();
    EXPECT_EQ(data::DMFilial->TLimitCod->fieldByName("Cod_FimCli").asInteger(), 49999);
}

TEST_F(ShellTest, DemoInstallIsMadeOnce)
{
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    EXPECT_FALSE(shell::CriaInstalacaoDemo());
    db::Table filiais(install.companyFolder("Plexon\\Demo"), "Filial");
    filiais.open();
    EXPECT_EQ(filiais.recordCount(), 1);
}

TEST_F(ShellTest, DemoInstallLeavesAnInstallWithCompaniesAlone)
{
    empresa({7, "Cliente Real", "Real\\Dados"});
    EXPECT_FALSE(shell::CriaInstalacaoDemo());
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    EXPECT_EQ(empresas.recordCount(), 1);
    EXPECT_FALSE(QDir(install.dataRoot() + "/C/Plexon/Demo").exists());
}

TEST_F(ShellTest, DemoInstallCompletesAHalfMadeInstall)
{
    // A first run that stopped after the branch table: the company row is still missing.
    filial("Plexon\\Demo", 1, "EMPRESA DEMONSTRAÇÃO LTDA");
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    db::Table filiais(install.companyFolder("Plexon\\Demo"), "Filial");
    filiais.open();
    EXPECT_EQ(filiais.recordCount(), 1);
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    EXPECT_EQ(empresas.recordCount(), 1);
}

// The demo of an installation, its branch accepted.
// Each installation's demo is tried in files and on the server's schemas: a database per folder
// changes where its tables lie, which the demo install's own tests cover in that layout.
constexpr const char* kDemoOnSchemas = "tried in files and on the folders' schemas";

class DemoInstallationTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void entra(int instalacao)
    {
        ASSERT_TRUE(shell::CriaInstalacaoDemo(instalacao));
        iniciaEmpresas();
        shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
    }
    static int conta(const QString& sql)
    {
        db::Query q(db::aliases::kBrixel, sql);
        q.open();
        return q.field(0).asInteger();
    }

    // The demo agrees with its documents: each product's reservation is what the parts of the
    // service orders hold (closed ones too), every service order has a situation, and every
    // document's stored totals are its items': as the main editor totals them, or the level
    // quote's the rows it is made of (those without rows under them).
    void confereDocumentos(int instalacao)
    {
        db::Query reservas(db::aliases::kBrixel,
                           "SELECT P.Cod_Reduz, P.QTD_EMP1, (SELECT SUM(I.Quantidade) FROM OrcaOfii I WHERE I.Filial ="
                           " P.Filial AND I.Cod_Reduz = P.Cod_Reduz AND I.Tipo = 'Osv' AND I.TipoItem = 'Peca')"
                           " FROM Estproma P WHERE P.Filial = 1");
        reservas.open();
        int reservados = 0;
        for (reservas.first(); !reservas.eof(); reservas.next()) {
            SCOPED_TRACE(reservas.field(0).asInteger());
            EXPECT_FALSE(reservas.field(1).isNull());
            EXPECT_DOUBLE_EQ(reservas.field(1).asFloat(), reservas.field(2).asFloat());
            reservados += reservas.field(1).asFloat() > 0;
        }
        EXPECT_GT(reservados, 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv' AND (Situacao IS NULL OR Situacao = '')"), 0);

        const bool porNiveis = shell::ClasseEditorOrcamento(instalacao, {}) == shell::kCadOrcamentosPorNiveis;
        db::Query documentos(db::aliases::kBrixel, "SELECT Tipo, Codigo, ValorPecas, ValorMO, ValorTotal, ValorFranquia"
                                                   " FROM OrcaOfic WHERE Filial = 1 ORDER BY Tipo, Codigo");
        documentos.open();
        int vistos = 0;
        for (documentos.first(); !documentos.eof(); documentos.next(), ++vistos) {
            const quotes::DocumentKey chave{1, documentos.field(0).asString(), documentos.field(1).asInteger()};
            SCOPED_TRACE((chave.tipo + QString::number(chave.codigo)).toStdString());
            const auto valor = [&](int campo) { return core::Currency::fromDouble(documentos.field(campo).asFloat()); };
            EXPECT_FALSE(documentos.field(4).isNull());
            if (porNiveis && chave.tipo == quotes::kTipoOrcamento) {
                EXPECT_EQ(valor(4), totalDasFolhas(chave));
                continue;
            }
            for (int campo : {2, 3}) EXPECT_FALSE(documentos.field(campo).isNull()) << campo;
            const quotes::TotaisDocumento itens =
                quotes::somaItens(db::Database::at(db::aliases::kBrixel), chave, valor(5));
            EXPECT_EQ(valor(2), itens.pecas);
            EXPECT_EQ(valor(3), itens.servicos);
            EXPECT_EQ(valor(4), itens.total);
        }
        EXPECT_EQ(vistos, 6);
    }

    // A level tree's value: the rows without rows under them, each at its total.
    static core::Currency totalDasFolhas(const quotes::DocumentKey& chave)
    {
        db::Query linhas(db::aliases::kBrixel, "SELECT Nivel1, Nivel2, Nivel3, TotalItem FROM OrcaOfii"
                                               " WHERE Filial = ? AND Tipo = ? AND NumOrca = ?");
        linhas.addBindValue(chave.filial);
        linhas.addBindValue(chave.tipo);
        linhas.addBindValue(chave.codigo);
        linhas.open();
        std::map<std::array<int, 3>, core::Currency> valores;
        std::set<std::array<int, 3>> comFilhos;
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            const std::array<int, 3> n{linhas.field(0).asInteger(), linhas.field(1).asInteger(), linhas.field(2).asInteger()};
            valores[n] = core::Currency::fromDouble(linhas.field(3).asFloat());
            if (n[2] > 0) comFilhos.insert({n[0], n[1], 0});
            if (n[1] > 0) comFilhos.insert({n[0], 0, 0});
        }
        core::Currency total;
        for (const auto& [n, v] : valores)
            if (!comFilhos.count(n)) total += v;
        return total;
    }
};

TEST_P(DemoInstallationTest, RunsAsTheInstallationWithWhatItsEditorsPickFrom)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << kDemoOnSchemas;
    entra(GetParam());
    EXPECT_EQ(contexto().NumeroClienteInstalacao, GetParam());

    // Every customer and supplier has a valid CPF or CNPJ, and every customer a seller whose
    // counter numbers orders.
    db::Query clientes(db::aliases::kBrixel, "SELECT C.NOME, C.CGC, C.Tipo, V.UltiPedido FROM Clifor C LEFT JOIN"
                                             " VENDEDOR V ON V.Filial = C.Filial AND V.Cod_Vende = C.Cod_Vend1");
    clientes.open();
    ASSERT_FALSE(clientes.isEmpty());
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const QString nome = clientes.fieldByName("NOME").asString(), cgc = clientes.fieldByName("CGC").asString();
        EXPECT_TRUE(cgc.size() == 14 ? core::ValidaCnpj(cgc, false) : core::ValidaCpf(cgc, false)) << nome.toStdString();
        if (clientes.fieldByName("Tipo").asInteger() == data::Clientes) {
            EXPECT_FALSE(clientes.fieldByName("UltiPedido").isNull()) << nome.toStdString();
        }
    }
    for (const char* sql : {"SELECT COUNT(*) FROM Resptec", "SELECT COUNT(*) FROM Compress WHERE Filial = 1",
                            "SELECT COUNT(*) FROM Marcas", "SELECT COUNT(*) FROM Vencto WHERE Filial = 1",
                            "SELECT COUNT(*) FROM Profissionais", "SELECT COUNT(*) FROM Aplicacoes",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 = '90'",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND GRADE = '1'",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND GRADE = '0'",
                            // the equipment register's component choice and the agenda have something to show
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND Origem = 'R'",
                            "SELECT COUNT(*) FROM CompreIt WHERE Filial = 1 AND CodCompressor = 1",
                            "SELECT COUNT(*) FROM Qualific", "SELECT COUNT(*) FROM AgendaServicos WHERE Filial = 1"})
        EXPECT_GT(conta(sql), 0) << sql;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// The demo's credit limit asks its function password and a user: each demo user, one per level,
// is granted it with the password the README gives.
TEST_P(DemoInstallationTest, AFunctionPasswordCanBeTriedWithTheDemoUsers)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << kDemoOnSchemas;
    entra(GetParam());
    for (const char* nivel : {"SUP", "ADM", "USU"}) {
        SCOPED_TRACE(nivel);
        dialogs.modal = [nivel](QDialog& d) {
            d.findChild<QLineEdit*>("EdSenha")->setText("credito");
            d.findChild<QLineEdit*>("edUsuario")->setText(nivel);
            d.findChild<QLineEdit*>("edSenhaUsu")->setText(QString(nivel).toLower() + "1");
            d.findChild<QPushButton*>("btnOK")->click();
            return d.result();
        };
        EXPECT_TRUE(foundation::AutorizaSenha(136));
        EXPECT_EQ(contexto().NivelUsuario, nivel);
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Installations, DemoInstallationTest, ::testing::Values(0, 7, 8, 81, 163));

// Every screen reads the same stock: the product's own figure (the part picker), the month's
// balances (the balance consultation) and the invoice items (the stock card), which the
// purchases value at their cost.
TEST_P(DemoInstallationTest, EveryPartsStockAgreesWithItsBalancesAndItsInvoices)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << kDemoOnSchemas;
    entra(GetParam());
    const QString mes = os::Clock::today().toString("yyyyMM");
    db::Query partes(db::aliases::kBrixel, "SELECT Cod_Reduz, QTD_FIS, CustoMedio, ULTIMOCUST FROM Estproma"
                                           " WHERE Filial = 1 AND NIVEL1 <> '90' ORDER BY Cod_Reduz");
    partes.open();
    ASSERT_FALSE(partes.isEmpty());
    for (partes.first(); !partes.eof(); partes.next()) {
        const int codigo = partes.field(0).asInteger();
        SCOPED_TRACE(codigo);
        const double fisico = partes.field(1).asFloat();
        EXPECT_GT(fisico, 0);
        EXPECT_DOUBLE_EQ(data::SaldoFisicoMes(db::aliases::kBrixel, 1, mes, codigo, QString(), 0).toDouble(), fisico);
        db::Query movimento(db::aliases::kBrixel,
                            "SELECT SUM(CASE WHEN Parametro < 50 THEN QUANTIDADE ELSE -QUANTIDADE END),"
                            " COUNT(DISTINCT ANO_MES) FROM Notai WHERE Filial = 1 AND Cod_Reduz = ?");
        movimento.addBindValue(codigo);
        movimento.open();
        EXPECT_DOUBLE_EQ(movimento.field(0).asFloat(), fisico);
        EXPECT_GT(partes.field(2).asFloat(), 0) << "average cost";
        // Each purchase costs its quantity times its price: the average lies within the prices paid.
        db::Query compras(db::aliases::kBrixel, "SELECT MIN(PRECO_UNIT), MAX(PRECO_UNIT) FROM Notai"
                                                " WHERE Filial = 1 AND Cod_Reduz = ? AND Parametro < 50");
        compras.addBindValue(codigo);
        compras.open();
        EXPECT_GE(partes.field(2).asFloat(), compras.field(0).asFloat() - 0.0001) << "average cost";
        EXPECT_LE(partes.field(2).asFloat(), compras.field(1).asFloat() + 0.0001) << "average cost";
        EXPECT_GT(partes.field(3).asFloat(), 0) << "last cost";
        // Every month from the first purchase on has its balance, the cost of the stock with it.
        db::Query meses(db::aliases::kBrixel, "SELECT COUNT(DISTINCT Ano_Mes), MIN(Medio) FROM SLDPR"
                                              " WHERE Filial = 1 AND Cod_Reduz = ? AND Ano_Mes >= (SELECT MIN(ANO_MES)"
                                              " FROM Notai WHERE Filial = 1 AND Cod_Reduz = ?)");
        meses.addBindValue(codigo);
        meses.addBindValue(codigo);
        meses.open();
        EXPECT_GE(meses.field(0).asInteger(), movimento.field(1).asInteger());
        EXPECT_GT(meses.field(1).asFloat(), 0);
    }
    // The purchases come from a supplier, the parts' first supplier.
    EXPECT_GT(conta("SELECT COUNT(*) FROM Notas WHERE Filial = 1 AND Est_Hist = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Notas N JOIN Clifor C ON C.Filial = N.Filial AND C.Cod_Clifor = N.Cod_Clifor"
                    " WHERE N.Filial = 1 AND N.Est_Hist = 1 AND C.Tipo = 3"),
              conta("SELECT COUNT(*) FROM Notas WHERE Filial = 1 AND Est_Hist = 1"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Estproma P JOIN Clifor C ON C.Filial = P.Filial AND C.Cod_Clifor = P.Cod_For1"
                    " WHERE P.Filial = 1 AND P.NIVEL1 <> '90' AND C.Tipo = 3"),
              conta("SELECT COUNT(*) FROM Estproma WHERE Filial = 1 AND NIVEL1 <> '90'"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_P(DemoInstallationTest, ServiceOrdersCarryWhatTheEditorComputes)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << kDemoOnSchemas;
    entra(GetParam());
    // Parts and labour add up to the total, as the items do: the service orders' and, where the
    // main editor keeps it, the quote's (the level editor's quote has a test of its own).
    const bool porNiveis = GetParam() == 81;
    db::Query ordens(db::aliases::kBrixel,
                     QStringLiteral("SELECT O.Tipo, O.Codigo, O.ValorPecas, O.ValorMO, O.ValorTotal, SUM(I.TotalItem)"
                                    " FROM OrcaOfic O JOIN OrcaOfii I ON I.Filial = O.Filial AND I.Tipo = O.Tipo"
                                    " AND I.NumOrca = O.Codigo WHERE O.Filial = 1 AND O.Tipo IN (%1)"
                                    " GROUP BY O.Tipo, O.Codigo, O.ValorPecas, O.ValorMO, O.ValorTotal")
                         .arg(porNiveis ? QStringLiteral("'Osv'") : QStringLiteral("'Osv', 'Orc'")));
    ordens.open();
    ASSERT_FALSE(ordens.isEmpty());
    int documentos = 0;
    for (ordens.first(); !ordens.eof(); ordens.next(), ++documentos) {
        SCOPED_TRACE((ordens.field(0).asString() + QString::number(ordens.field(1).asInteger())).toStdString());
        EXPECT_GT(ordens.field(2).asFloat(), 0);
        EXPECT_GT(ordens.field(3).asFloat(), 0);
        EXPECT_NEAR(ordens.field(2).asFloat() + ordens.field(3).asFloat(), ordens.field(4).asFloat(), 0.001);
        EXPECT_NEAR(ordens.field(5).asFloat(), ordens.field(4).asFloat(), 0.001);
    }
    EXPECT_EQ(documentos, porNiveis ? 2 : 3);
    // Every trip has the hours the trip page computes from its clock readings, and the order the
    // trips' sums.
    db::Query viagens(db::aliases::kBrixel, "SELECT HrSaiEmp, HrCheEmp, HrCheCli, HrSaiCli, HrIniAlmoco, HrFimAlmoco,"
                                            " QuantHrDesloc, QuantHr FROM OrcaDesloc WHERE Filial = 1");
    viagens.open();
    ASSERT_FALSE(viagens.isEmpty());
    for (viagens.first(); !viagens.eof(); viagens.next()) {
        const auto hora = [&](int i) { return viagens.field(i).asTime(); };
        EXPECT_EQ(hora(6), quotes::horasDeslocamento(hora(0), hora(1)));
        EXPECT_EQ(hora(7), quotes::horasCliente(hora(2), hora(3), hora(4), hora(5)));
        EXPECT_GT(QTime(0, 0).secsTo(hora(7)), 0);
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 C WHERE C.TotalKm <> (SELECT SUM(D.QuantKm) FROM OrcaDesloc D"
                    " WHERE D.Filial = C.Filial AND D.Tipo = C.Tipo AND D.Codigo = C.Codigo)"),
              0);
    confereDocumentos(GetParam());
}

// The installations scripts/demo.sh offers beyond those above, each installed once: their
// documents agree with their items and reservations.
class DemoDocumentsTest : public DemoInstallationTest {};

TEST_P(DemoDocumentsTest, TheDocumentsAgreeWithTheirItemsAndTheReservations)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << kDemoOnSchemas;
    entra(GetParam());
    confereDocumentos(GetParam());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Installations, DemoDocumentsTest, ::testing::Values(191, 207, 302));

// The level editor's quote keeps the total the editor gives it at the next row saved: only group
// and subgroup rows count, and each subgroup is priced at what its items add up to.
TEST_F(DemoInstallationTest, TheLevelQuoteHasTheTotalItsEditorComputes)
{
    entra(81);
    const quotes::DocumentKey orcamento{1, quotes::kTipoOrcamento, 1};
    db::Query cabecalho(db::aliases::kBrixel, "SELECT ValorTotal FROM OrcaOfic WHERE Filial = 1 AND Tipo = 'Orc'"
                                              " AND Codigo = 1");
    cabecalho.open();
    const double total = quotes::TotalizaNiveis(db::Database::at(db::aliases::kBrixel), orcamento).total().toDouble();
    EXPECT_GT(total, 0);
    EXPECT_DOUBLE_EQ(cabecalho.field(0).asFloat(), total);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii S WHERE S.Filial = 1 AND S.Tipo = 'Orc' AND S.NumOrca = 1"
                    " AND S.Nivel2 > 0 AND S.Nivel3 = 0 AND ABS(S.TotalItem - (SELECT SUM(I.TotalItem) FROM OrcaOfii I"
                    " WHERE I.Filial = S.Filial AND I.Tipo = S.Tipo AND I.NumOrca = S.NumOrca AND I.Nivel1 = S.Nivel1"
                    " AND I.Nivel2 = S.Nivel2 AND I.Nivel3 > 0)) > 0.001"),
              0);
}

TEST_P(DemoInstallationTest, TheRegistersFindEveryListTheyOffer)
{
    entra(GetParam());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ESTADO"), 27);
    EXPECT_GT(conta("SELECT COUNT(DISTINCT REGIAOFISC) FROM ESTADO"), 1);
    db::Query faixas(db::aliases::kBrixel, "SELECT * FROM LIMITCOD WHERE Filial = 1");
    faixas.open();
    for (const char* tipo : {"Cli", "Ven", "For", "Ban", "Tra", "Out", "Div"}) {
        const QString t = QString::fromLatin1(tipo);
        const qint64 ultimo = faixas.fieldByName("UltCod_" + t).asInteger();
        EXPECT_GE(ultimo, faixas.fieldByName("Cod_Ini" + t).asInteger()) << tipo;
        EXPECT_LE(ultimo, faixas.fieldByName("Cod_Fim" + t).asInteger()) << tipo;
    }
    EXPECT_EQ(data::DMFilial->TFilial->fieldByName("FATNATOPER").asString().size(), 2);
    // The glove's sizes are grades of the company.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Tamanho T JOIN Tamanhos G ON G.Tamanho = T.TAMANHO"
                    " WHERE T.Filial = 1 AND T.Cod_Reduz = 104"),
              3);
    // The phone's area code apart, as the register keeps it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clifor WHERE DDDFone1 IS NULL OR LENGTH(TELEFONE1) > 9"), 0);
    // The fixed sibling folder installation 7 copies customers into is there with its database.
    EXPECT_EQ(static_cast<bool>(data::driveFolder("Brixel\\Filial")), GetParam() == 7);
}

// Installation 7 copies a saved customer into its sibling company's folder: the first customer
// saved there, typed as a newcomer types one (the country as proposed), says nothing and is in
// both folders.
TEST_F(DemoInstallationTest, ACustomerSavedAtSevenIsCopiedWithoutAWord)
{
    entra(7);
    data::DMClifor = new data::TDMClifor;  // made at start-up by the program
    const auto libera = qScopeGuard([] {
        delete customers::FoCadastroCliFor;
        delete std::exchange(data::DMClifor, nullptr);
    });
    customers::AbreCadastroCliFor();
    customers::TFoCadastroCliFor* f = customers::FoCadastroCliFor;
    ASSERT_NE(f, nullptr);
    respostas = {"4"};
    f->findChild<QPushButton*>("BotaoIncluir")->click();
    ASSERT_EQ(f->ModoDocumento, "I") << mensagens.join('|').toStdString();
    QApplication::setActiveWindow(f);
    const auto digita = [f](const char* caixa, const char* texto) {
        auto* e = f->findChild<QLineEdit*>(caixa);
        ASSERT_NE(e, nullptr) << caixa;
        e->setFocus();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    digita("EdNome", "OFICINA NOVA LTDA");
    digita("EdEstado", "SP");
    EXPECT_EQ(f->findChild<QLineEdit*>("edCodPais")->text(), "1058");
    f->findChild<QPushButton*>("BotaoGravar")->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor = 4 AND Cod_Pais = '1058'"), 1);
    const data::CompanyFolder irma = data::driveFolder("Brixel\\Filial");
    ASSERT_TRUE(irma);
    db::Query copiado(irma.folder, "SELECT NOME FROM Clifor WHERE Cod_Clifor = 4");
    copiado.open();
    EXPECT_EQ(copiado.field(0).asString(), "OFICINA NOVA LTDA");
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A price changed on list 1 is saved at the first "Gravar": the demo's products have every field
// that "Gravar" asks for.
TEST_P(DemoInstallationTest, AFirstPriceChangeIsSaved)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto restaura = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    entra(GetParam());
    products::AbreCadProduto();
    QCoreApplication::processEvents();
    products::TFoCadProduto* f = products::FoCadProduto;
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    f->findChild<QPushButton*>("BotaoAlterar")->click();
    ASSERT_EQ(f->ModoDocumento, "A");
    f->PageControl1->setCurrentWidget(f->TsListaPreco);
    QApplication::setActiveWindow(f);
    auto* lista1 = f->findChild<QLineEdit*>("DbeLISTA1");
    ASSERT_NE(lista1, nullptr);
    lista1->setFocus();
    lista1->selectAll();
    QTest::keyClicks(lista1, "39,90");
    QTest::keyClick(lista1, Qt::Key_Tab);
    f->findChild<QPushButton*>("BotaoGravar")->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Estproma WHERE Cod_Reduz = 101 AND LISTA1 = 39.9"), 1);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DemoInstallationTest, TheFirmEditorSavesADocumentMadeOfTheDemoData)
{
    entra(163);
    auto* form = new quotes::TFoCadOrcamentosFervolinhoseCia;
    quotes::FoCadOrcamentosFervolinhoseCia = form;
    form->show();
    form->BtnIncluir->click();  // the type chooser closed: "Conserto"
    form->CbxCliente->setFocus();
    form->CbxCliente->setCurrentIndex(form->CbxCliente->findData(2));
    EXPECT_TRUE(form->CbxClienteExit());  // the customer has a CPF
    form->EdDataServico->setText(form->EdDataEntrada->text());
    form->EdHoraServico->setText("14:00");
    form->EdIluminacao->setText("LED");
    for (QComboBox* lookup : {form->CbxRecepcao, form->CbxEquipamento, form->CbxMarca}) {
        ASSERT_GT(lookup->count(), 1) << lookup->objectName().toStdString();
        lookup->setCurrentIndex(lookup->count() - 1);
    }
    form->EdModelo->setText("CSI 10");
    form->EdSerie->setText("A-1234");
    form->CbxAnoFabric->setCurrentIndex(form->CbxAnoFabric->findText("2020"));
    form->EdTempoInstalacao->setText("2 ANOS");
    form->MmMaterial->setPlainText("ESCADA");
    form->BtnGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Con' AND Cod_Clifor = 2 AND Cod_Equipto > 0"
                    " AND Cod_MarcaEquip > 0"),
              1);
    delete form;
}

}  // namespace
}  // namespace plexon::test

// "Gravar" of the customer register: the checks that stop it, the rights of a rating change
// and of an alteration, the record written as one unit, the kind repair, and the checks on
// leaving the CPF/CNPJ and date boxes.
#include "RegisterFixture.h"
#include "foundation/ConfigFiles.h"
#include "platform/db/Errors.h"
#include "platform/db/PgEngine.h"
#include "platform/db/WriteWait.h"
#include "foundation/TabelasAcesso.h"
#include "platform/os/Clock.h"
#include "support/DatabaseServer.h"
#include "support/BoundBoxes.h"
#include "support/HeldWriteLock.h"
#include "support/ModalSession.h"
#include "support/NestedLoopOpening.h"
#include "support/RefusedWrites.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace plexon::test {
namespace {

using customers::FoCadastroCliFor;
using customers::TFoCadastroCliFor;

class CustomerSaveTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        limites();
    }
    TFoCadastroCliFor& novo(const QString& codigo = "123")
    {
        TFoCadastroCliFor& f = abre();
        inclui(codigo);
        EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
        preencheObrigatorios();
        mensagens.clear();
        return f;
    }
    QStringList logs()
    {
        return readRows("Brixel", "SELECT Acao, Log FROM " + foundation::tabelaLogSistema(os::Clock::today()).name +
                                      " WHERE Acao <> 'A'");
    }
    int clientes(int codigo)
    {
        return valor("SELECT COUNT(*) FROM Clifor WHERE Filial = 1 AND Cod_Clifor = ?", {codigo}).toInt();
    }
    void caixa(const char* nome, const QString& texto) { filho<QLineEdit>(nome)->setText(texto); }
    static db::DatasetState tbObsCliState(TFoCadastroCliFor& f) { return f.tbObsCli->state(); }
    // Types the text into the observation memo of the register in front, as a user does.
    QPlainTextEdit* digitaMemo(TFoCadastroCliFor& f, const QString& texto)
    {
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        auto* memo = filho<QPlainTextEdit>("DBMemoObsCli");
        ui::focusBox(memo);
        QTest::keyClicks(memo, texto);
        return memo;
    }
};

TEST_F(CustomerSaveTest, ANewCustomerIsSavedWithItsBoxesAndTheListStandsOnIt)
{
    TFoCadastroCliFor& f = novo();
    caixa("EdEmail", "ana@x.com.br");
    caixa("EdEndereco", "RUA A");
    caixa("MeNumero", "15");
    caixa("MeNumeroCob", " 1 2");
    caixa("MeCgc", "12345678909");
    caixa("EdFone1", "3333-4444");
    caixa("MeDataCad", "02/03/2025");
    filho<QCheckBox>("CbxIcmsBaseReduzida")->setChecked(true);
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel",
                       "SELECT NOME, ESTADO, Cod_Pais, E_Mail, ENDERECO, NUMERO, NUM_COB, NUM_ENT, CGC, TELEFONE1, "
                       "DATA_CAD, ICM, Sistema, Tipo, Ativo FROM Clifor WHERE Cod_Clifor = 123"),
              QStringList{"NOVO CLIENTE|RS|1058|ana@x.com.br|RUA A|15|12|0|12345678909|3333-4444|02/03/2025|1|0|1|True"});
    EXPECT_EQ(readRows("Brixel", "SELECT Sexo, Casa FROM Clifor2 WHERE Cod_Clifor = 123"), QStringList{"M|P"});
    EXPECT_EQ(logs(), QStringList{"I|Inclusão Cliente | 123 |NOVO CLIENTE Cgc 12345678909"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Sped_AlteraClifor").toInt(), 0);  // a new customer is not logged
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(data::DMClifor->TCliFor2->state(), db::DatasetState::Browse);
    EXPECT_EQ(customers::CodCliforGravado, 123);
    EXPECT_EQ(atual(), 123);
    EXPECT_EQ(data::DMClifor->TClifor->indexName(), "Nome do Cliente/Fornecedo");
    EXPECT_EQ(f.windowTitle(), "Cadastro de Clientes");
}

TEST_F(CustomerSaveTest, ChecksThatStopTheSaveLeaveTheRecordBeingTyped)
{
    struct Caso {
        const char* caixa;
        QString texto;
        QString mensagem;
        ui::MsgKind tipo;
    };
    const QList<Caso> casos{
        {"EdEmail", "ana.x.com", "Verifique o campo email, falta o caracter @!", ui::MsgKind::Error},
        {"EdEmail", "joão@x.com", "Verifique o campo email, contém caractéres inválidos para o tipo de campo!",
         ui::MsgKind::Error},
        {"EdEmail", "ana(x)@x.com", "Verifique o campo email, contém caractéres inválidos para o tipo de campo!",
         ui::MsgKind::Error},
        {"EdNome", "", "O campo NOME deve ser preenchido!", ui::MsgKind::Plain},
        {"EdNome", "   ", "O campo NOME deve ser preenchido!", ui::MsgKind::Plain},
        {"EdEstado", "", "O campo ESTADO (UF) deve ser preenchido!", ui::MsgKind::Plain},
        {"edCodPais", "", "O campo CODIGO DO PAIS deve ser preenchido!", ui::MsgKind::Plain},
        {"MeDataCad", "31/02/2025", "Data Cadastro: 31/02/2025 não é uma data válida.", ui::MsgKind::Error},
        {"MeNumeroEnt", "1a", "Número de entrega: 1a não é um número inteiro válido.", ui::MsgKind::Error},
    };
    TFoCadastroCliFor& f = novo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        preencheObrigatorios();
        caixa("EdEmail", "");
        caixa("MeDataCad", "01/01/2025");
        caixa("MeNumeroEnt", "");
        caixa(c.caixa, c.texto);
        mensagens.clear();
        dialogos.kinds.clear();
        grava();
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(c.mensagem)) << mensagens[0].toStdString();
        EXPECT_EQ(dialogos.kinds[0], c.tipo);
        EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
        EXPECT_EQ(f.ModoCadastroClifor(), "I");
        EXPECT_EQ(clientes(123), 0);
    }
    caixa("MeNumeroEnt", "");
    caixa("EdEmail", "ana@x.com");
    grava();
    EXPECT_EQ(clientes(123), 1);
}

// A refused save names the box as the user reads it and leaves the focus in that box, not on
// "Gravar": what the user types next corrects the box rather than pressing "Gravar" again.
TEST_F(CustomerSaveTest, ARefusalNamesItsBoxAndPutsTheFocusInIt)
{
    struct Caso {
        const char* caixa;
        QString texto;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"EdNome", "", "O campo NOME deve ser preenchido!"},
        {"EdEstado", "", "O campo ESTADO (UF) deve ser preenchido!"},
        {"edCodPais", "", "O campo CODIGO DO PAIS deve ser preenchido!"},
        {"MeNumeroCob", "99999", "Número de cobrança: 99999 não cabe no campo, que vai de -32768 a 32767."},
        {"MeNumeroEnt", "1a", "Número de entrega: 1a não é um número inteiro válido."},
    };
    TFoCadastroCliFor& f = novo();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* gravar = filho<QPushButton>("BotaoGravar");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        preencheObrigatorios();
        caixa("MeNumeroCob", "");
        caixa("MeNumeroEnt", "");
        caixa(c.caixa, c.texto);
        mensagens.clear();
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>(c.caixa));
        EXPECT_EQ(clientes(123), 0);
    }
    // Typing a name with a space goes into the box.
    caixa("MeNumeroEnt", "");
    caixa("EdNome", "");
    mensagens.clear();
    QTest::mouseClick(gravar, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "ANA SILVA");
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "ANA SILVA");
    EXPECT_EQ(mensagens, QStringList{"O campo NOME deve ser preenchido!"});
    EXPECT_EQ(clientes(123), 0);
}

// The CPF/CNPJ and CEP boxes keep the digits of what is typed or pasted, so that the number is
// whole for the checks and the save (a formatted CNPJ is longer than the field). More digits
// than the field holds are refused, never cut: a paste whole, typing at the first digit too many.
TEST_F(CustomerSaveTest, TheCnpjAndCepBoxesKeepTheDigitsOfWhatIsTypedOrPasted)
{
    struct Caso {
        const char* caixa;
        QString digitado;
        QString guardado;
        std::optional<QString> colado{};  // what a paste leaves, where it differs
    };
    const QList<Caso> casos{
        {"MeCgc", "11.444.777/0001-61", "11444777000161"},
        {"MeCGC_Frente", "123.456.789-09", "12345678909"},
        {"EdCepEnd", "90.010-150", "90010150"},
        {"EdCepCob", "13.010-000", "13010000"},
        {"EdCepEnt", "13010-000", "13010000"},
        {"MeCgc", "11.444.777/0001-619", "11444777000161", ""},
        {"EdCepEnt", "13010-0001", "13010000", ""},
    };
    TFoCadastroCliFor& f = novo();
    QApplication::setActiveWindow(&f);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado.toStdString());
        auto* e = filho<QLineEdit>(c.caixa);
        e->clear();
        QApplication::clipboard()->setText(c.digitado);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), c.colado.value_or(c.guardado));
        e->clear();
        QTest::keyClicks(e, c.digitado);
        EXPECT_EQ(e->text(), c.guardado);
    }
    // The CPF of customer 1 typed formatted: the duplicate is found on leaving the box.
    auto* cgc = filho<QLineEdit>("MeCgc");
    cgc->clear();
    cgc->setFocus();
    mensagens.clear();
    QTest::keyClicks(cgc, "123.456.789-01");
    QTest::keyClick(cgc, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.contains("CNPJ ja cadastrado no cliente: 1")) << mensagens.join('|').toStdString();
}

TEST_F(CustomerSaveTest, AnEmptyNumberBecomesZeroAndIsWarnedWhenTheStreetIsFilled)
{
    TFoCadastroCliFor& f = novo();
    caixa("EdEndereco", "RUA A");
    caixa("MeNumero", "");
    caixa("EdEndEnt", "RUA B");
    caixa("MeNumeroEnt", " ");
    grava();
    EXPECT_EQ(mensagens, (QStringList{"Falta o numero no endereco RUA A", "Falta o numero no endereco RUA B"}));
    EXPECT_EQ(readRows("Brixel", "SELECT NUMERO, NUM_COB, NUM_ENT FROM Clifor WHERE Cod_Clifor = 123"),
              QStringList{"0|0|0"});
    EXPECT_EQ(f.ModoCadastroClifor(), "");
}

TEST_F(CustomerSaveTest, InstallationChecksOfTheCustomerFirms)
{
    struct Caso {
        int instalacao;
        QString codigo;
        std::function<void()> preenche;
        QStringList mensagens;
        bool gravado;
    };
    auto credito = [this](double valor) {
        return [this, valor] {
            QLocale local;
            local.setNumberOptions(QLocale::OmitGroupSeparator);
            caixa("DbeValorCredito", local.toString(valor, 'f', 2));
        };
    };
    const QList<Caso> casos{
        {51, "123", [] {}, {"CPF/CNPJ em branco!"}, false},
        {51, "124", [this] { caixa("edCodPais", "1063"); }, {"CEP em branco!"}, false},
        {51, "125", [this] { caixa("edCodPais", "1063"); caixa("EdCepEnd", "90000000"); }, {}, true},
        {51, "950", [] {}, {}, true},  // sundry creditors need no document nor postal code
        {51, "126", [this, credito] { caixa("MeCgc", "12345678909"); caixa("EdCepEnd", "90000000"); credito(1000.01)(); },
         {"Limite de crédito não pode ser maior que R$ 1.000,00"}, false},
        {51, "127", [this, credito] { caixa("MeCgc", "12345678909"); caixa("EdCepEnd", "90000000"); credito(1000.00)(); },
         {}, true},
        {163, "128", [] {}, {"CPF/CNPJ em branco!"}, false},
        {163, "129", [this] { caixa("MeCgc", "12345678909"); caixa("EdCepEnd", "9"); caixa("EdFone1", "1"); },
         {"Fone2 em branco!"}, false},
        {163, "945000", [] {}, {}, true},
        {73, "130", [] {}, {"Inscrição Estadual em branco!", "Região em branco!"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        SCOPED_TRACE(c.codigo.toStdString());
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        novo(c.codigo);
        c.preenche();
        grava();
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(clientes(c.codigo.toInt()), c.gravado ? 1 : 0);
        EXPECT_EQ(estadoClifor(), c.gravado ? db::DatasetState::Browse : db::DatasetState::Insert);
        if (!c.gravado) FoCadastroCliFor->BotaoCancelarClick();
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
}

TEST_F(CustomerSaveTest, InstallationFiftyOneAsksTheAlterationPasswordForANewCustomer)
{
    core::contexto().NumeroClienteInstalacao = 51;
    core::contexto().CodUsuario = "ANA";
    senha(41, "ALTERA");
    respondeDialogos(std::nullopt);
    novo("950");
    grava();
    EXPECT_EQ(clientes(950), 0);
    EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
    respondeDialogos(QString("ALTERA"));
    grava();
    EXPECT_EQ(clientes(950), 1);
    EXPECT_EQ(readRows("Brixel", "SELECT UsuInclusao FROM Clifor WHERE Cod_Clifor = 950"), QStringList{"ANA"});
}

TEST_F(CustomerSaveTest, SistemaFollowsTheCustomerRange)
{
    for (const auto& [codigo, sistema] : {std::pair{"20010", "1"}, std::pair{"960", "0"}, std::pair{"1500", "1"}}) {
        novo(codigo);
        grava();
        EXPECT_EQ(readRows("Brixel", QString("SELECT Sistema FROM Clifor WHERE Cod_Clifor = %1").arg(codigo)),
                  QStringList{sistema})
            << codigo;
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
    core::contexto().NumeroClienteInstalacao = 132;  // sundry creditors count as customers there
    db::Database::at("Brixel").exec("UPDATE LIMITCOD SET Cod_IniDiv = 1000, Cod_FimDiv = 1999 WHERE Filial = 1");
    novo("1501");
    grava();
    EXPECT_EQ(readRows("Brixel", "SELECT Sistema FROM Clifor WHERE Cod_Clifor = 1501"), QStringList{"0"});
}

TEST_F(CustomerSaveTest, ARefusedRatingPasswordKeepsTheOldRatingAndSavesTheRest)
{
    insertRow("Brixel", "Conceito", {{"Cod_Conc", 1}, {"DESC_CONC", "BOM"}});
    insertRow("Brixel", "Conceito", {{"Cod_Conc", 2}, {"DESC_CONC", "RUIM"}});
    db::Database::at("Brixel").exec("UPDATE Clifor SET Cod_Conc = 1 WHERE Cod_Clifor = 5");
    senha(215, "CONCEITO");
    respondeDialogos(std::nullopt);
    abre();
    altera(5);
    auto* conceito = filho<QComboBox>("DBLCBoxConceito");
    conceito->setCurrentIndex(conceito->findData(2));
    caixa("EdNome", "BRUNO C");
    caixa("edCodPais", "1058");
    grava();
    EXPECT_EQ(mensagens, QStringList{"Atenção : como você não digitou a senha para alterar conceito, este permanece "
                                     "igual a :\n\n1-BOM"});
    EXPECT_EQ(readRows("Brixel", "SELECT NOME, Cod_Conc FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C|1"});
    EXPECT_EQ(logs(), QStringList{"E|Edição de Cliente | 5 |BRUNO C Cgc 11222333000181"});
}

// A refused alteration password saves nothing, and the log says the alteration was refused; given,
// the customer is saved with the line of its alteration.
TEST_F(CustomerSaveTest, ARefusedAlterationPasswordSavesNothingAndLogsTheRefusal)
{
    senha(41, "ALTERA");
    respondeDialogos(std::nullopt);
    abre();
    altera(5);
    caixa("EdNome", "BRUNO C");
    caixa("edCodPais", "1058");
    grava();
    EXPECT_EQ(logs(), QStringList{"E|Edição de Cliente recusada | 5 |BRUNO C Cgc 11222333000181"});
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
    EXPECT_EQ(estadoClifor(), db::DatasetState::Edit);
    EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "A");

    respondeDialogos(QString("ALTERA"));
    grava();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C"});
    EXPECT_EQ(readRows("Brixel", "SELECT Nome, Cod_Clifor FROM Sped_AlteraClifor"), QStringList{"BRUNO COSTA|5"});
    EXPECT_EQ(logs(), (QStringList{"E|Edição de Cliente recusada | 5 |BRUNO C Cgc 11222333000181",
                                   "E|Edição de Cliente | 5 |BRUNO C Cgc 11222333000181"}));
}

TEST_F(CustomerSaveTest, ARefusedChangeLogWriteSavesNothing)
{
    db::Database& base = db::Database::at("Brixel");
    base.ensureTable(base.table("Sped_AlteraClifor"));
    const RefusedWrites recusa{"recusa_sped", "Sped_AlteraClifor", "INSERT", "disco cheio"};
    refuseWrites(base, recusa);
    insertRow("Brixel", "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 5}, {"PROFISSAO", "PEDREIRO"}});
    abre();
    altera(5);
    data::DMClifor->TCliFor2->edit();
    caixa("DbeProfissao", "ARQUITETO");
    caixa("EdNome", "BRUNO C");
    caixa("edCodPais", "1058");
    grava();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(data::kFalhaLogAlteraClifor)) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains("disco cheio"));
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
    EXPECT_EQ(readRows("Brixel", "SELECT PROFISSAO FROM Clifor2 WHERE Cod_Clifor = 5"), QStringList{"PEDREIRO"});
    EXPECT_EQ(estadoClifor(), db::DatasetState::Edit);
    EXPECT_EQ(data::DMClifor->TCliFor2->state(), db::DatasetState::Edit);

    allowWrites(base, recusa);
    mensagens.clear();
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C"});
    EXPECT_EQ(readRows("Brixel", "SELECT PROFISSAO FROM Clifor2 WHERE Cod_Clifor = 5"), QStringList{"ARQUITETO"});
}

// The log line of "Gravar" is written in the save's unit: when it cannot be written, or the unit
// cannot begin (another workstation writing, waited for up to the limit the message names), one
// message says why and that nothing was saved, the customer is still being altered as typed, with
// no log line, and "Gravar" once the cause is gone saves the customer with its line.
TEST_F(CustomerSaveTest, ALogLineThatCannotBeWrittenEndsTheSaveWithNothingSaved)
{
    db::setWriteWaitMsForTests(1000);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    const db::TableDef log = foundation::tabelaLogSistema(os::Clock::today());
    db::Database& base = db::Database::at("Brixel");
    base.ensureTable(log);
    const RefusedWrites recusa{"recusa_log", log.name, "INSERT", "disco cheio"};
    struct Caso {
        const char* nome;
        bool soArquivo;  // the embedded engine's own wait; the server's is its lock timeout
        std::function<std::shared_ptr<void>()> impede;  // what stops the line, until released
        QString motivo;
    };
    const Caso casos[] = {
        {"another workstation writing", true,
         [] { return std::make_shared<HeldWriteLock>("Brixel"); },
         db::busyMessage("1 segundo", "database is locked")},  // the save's unit could not begin
        {"the database refusing the line", false,
         [&] {
             refuseWrites(base, recusa);
             return std::shared_ptr<void>(nullptr, [&](void*) { allowWrites(base, recusa); });
         },
         "Erro ao gravar log de sistema : \n" + db::refusedMessage("disco cheio") + "\n"},
    };
    abre();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.soArquivo && onDatabaseServer()) continue;
        base.exec("UPDATE Clifor SET NOME = 'BRUNO COSTA' WHERE Cod_Clifor = 5");
        base.exec("DELETE FROM " + log.name);
        altera(5);
        QLineEdit* nome = filho<QLineEdit>("EdNome");
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, "BRUNO C");
        caixa("edCodPais", "1058");
        mensagens.clear();
        {
            const std::shared_ptr<void> impedido = caso.impede();
            grava();
        }
        ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
        EXPECT_EQ(mensagens[0], caso.motivo);
        EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
        EXPECT_EQ(logs(), QStringList{});
        EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "A");
        EXPECT_EQ(nome->text(), "BRUNO C");

        mensagens.clear();
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C"});
        EXPECT_EQ(logs(), QStringList{"E|Edição de Cliente | 5 |BRUNO C Cgc 11222333000181"});
        EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "");
    }
}

// The connection to the server lost while "Gravar" commits: the register says what the server
// did. Not committed: nothing saved, the customer still being altered, and "Gravar" again saves
// it; committed: saved, the edit over, and a message says so.
TEST_F(CustomerSaveTest, ASaveWhoseCommitIsCutOffSaysWhetherItWasSaved)
{
    if (!onDatabaseServer()) GTEST_SKIP() << "needs a database server";
    abre();
    altera(5);
    const std::shared_ptr<void> semCorte(nullptr, [](void*) { db::PgEngine::clearCommitCutForTests(); });
    QLineEdit* nome = filho<QLineEdit>("EdNome");
    for (const auto& [caixa, texto] : {std::pair{"EdNome", "BRUNO C"}, {"edCodPais", "1058"}}) {
        QLineEdit* box = filho<QLineEdit>(caixa);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, texto);
    }
    db::PgEngine::cutCommitForTests("Clifor", db::PgEngine::CommitCut::Before);
    grava();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("o servidor confirmou: a operação não foi gravada")) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains("clique em Gravar de novo"));
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
    EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "A");
    EXPECT_EQ(nome->text(), "BRUNO C");

    mensagens.clear();
    db::PgEngine::cutCommitForTests("Clifor", db::PgEngine::CommitCut::After);
    grava();
    EXPECT_FALSE(db::PgEngine::commitCutPending());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("o servidor confirmou: a operação foi gravada por inteiro"))
        << mensagens[0].toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C"});
    EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
}

TEST_F(CustomerSaveTest, CustomersWithoutAKindGetTheKindOfTheirRangeUnlogged)
{
    cliente(1, {600, "SEM TIPO A", "", "", "1", 0, 0, true});
    cliente(1, {1500, "SEM TIPO B", "", "", "2", 0, 0, true});
    cliente(1, {960, "SEM TIPO C", "", "", "3", -1, 0, true});
    novo();
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Tipo FROM Clifor WHERE Cod_Clifor IN (600, 960, 1500) "
                                 "ORDER BY Cod_Clifor"),
              (QStringList{"600|1", "960|6", "1500|2"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Sped_AlteraClifor").toInt(), 0);
    EXPECT_EQ(clientes(123), 1);
    EXPECT_EQ(atual(), 123);
}

// A code outside every range stays without a kind, the customers after it are repaired, and
// the user hears of it once, not after every save; a code found outside later is named alone.
TEST_F(CustomerSaveTest, ACustomerOutsideEveryRangeIsNamedOnceAndTheOthersAreRepaired)
{
    const QString corrigidos = " Os demais cadastros sem tipo foram corrigidos.";
    const QString janela = " As faixas são as da janela \"Intervalo de Codigos\" (\"Incluir\" com o código vazio).";
    cliente(1, {95000, "FORA", "", "", "0", 0, 0, true});
    cliente(1, {601, "DEPOIS", "", "", "9", 0, 0, true});
    cliente(1, {1500, "VENDEDOR", "", "", "9", 0, 0, true});
    novo();
    grava();
    EXPECT_EQ(mensagens, QStringList{"O código 95000 está fora de todas as faixas de código e ficou sem tipo." +
                                     corrigidos + janela});
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Tipo FROM Clifor WHERE Cod_Clifor IN (601, 1500, 95000) "
                                 "ORDER BY Cod_Clifor"),
              (QStringList{"601|1", "1500|2", "95000|0"}));
    EXPECT_EQ(clientes(123), 1);
    EXPECT_EQ(atual(), 123);

    mensagens.clear();
    altera(123);
    caixa("EdNome", "NOVO CLIENTE ALTERADO");
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 123"), QStringList{"NOVO CLIENTE ALTERADO"});

    cliente(1, {96000, "FORA 2", "", "", "1", 0, 0, true});
    cliente(1, {97000, "FORA 3", "", "", "2", -1, 0, true});
    cliente(1, {602, "SEM TIPO", "", "", "3", 0, 0, true});
    altera(123);
    caixa("EdNome", "NOVO CLIENTE");
    grava();
    EXPECT_EQ(mensagens, QStringList{"Os códigos 96000, 97000 estão fora de todas as faixas de código e ficaram sem "
                                     "tipo." + corrigidos + janela});
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Tipo FROM Clifor WHERE Tipo <= 0 OR Cod_Clifor = 602 "
                                 "ORDER BY Cod_Clifor"),
              (QStringList{"602|1", "95000|0", "96000|0", "97000|-1"}));

    // Nothing else without a kind: the new code is named without a word on the others.
    mensagens.clear();
    cliente(1, {98000, "FORA 4", "", "", "4", 0, 0, true});
    altera(123);
    caixa("EdNome", "NOVO CLIENTE");
    grava();
    EXPECT_EQ(mensagens,
              QStringList{"O código 98000 está fora de todas as faixas de código e ficou sem tipo." + janela});
}

// A row held by another workstation, or another workstation's write that starts right after the
// customer's own save and outlasts the wait, ends the kind repair with nothing repaired; the
// message says that the customer was saved and what was not done, never that nothing was saved.
TEST_F(CustomerSaveTest, ARowHeldByAnotherWorkstationEndsTheRepairAndTheSavedCustomerStays)
{
    db::setWriteWaitMsForTests(300);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    cliente(1, {600, "SEM TIPO A", "", "", "1", 0, 0, true});
    cliente(1, {601, "SEM TIPO B", "", "", "2", 0, 0, true});
    struct Caso {
        const char* nome;
        bool soArquivo;
        std::function<std::shared_ptr<void>()> impede;  // what keeps the repair from its rows
        QString causa;
    };
    const Caso casos[] = {
        {"a row held by another workstation", false,
         [] {
             auto outraEstacao = std::make_shared<db::Table>("Brixel", "Clifor");
             outraEstacao->open();
             EXPECT_TRUE(outraEstacao->locate(QStringList{"Filial", "Cod_Clifor"}, QVariantList{1, 601}));
             outraEstacao->edit();
             return std::shared_ptr<void>(outraEstacao.get(), [outraEstacao](void*) { outraEstacao->cancel(); });
         },
         "outro usuário está alterando um destes registros"},
        {"another workstation writing once the customer is saved", true,
         [] {
             // Taken as soon as the save's unit is over, within the same click.
             auto outra = std::make_shared<std::unique_ptr<HeldWriteLock>>();
             auto espera = std::make_shared<QTimer>();
             espera->setInterval(0);
             QObject::connect(espera.get(), &QTimer::timeout, [outra, t = espera.get()] {
                 if (*outra || db::Database::at("Brixel").inTransaction()) return;
                 if (readRows("Brixel", "SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor = 123") != QStringList{"1"}) return;
                 *outra = std::make_unique<HeldWriteLock>("Brixel");
                 t->stop();
             });
             espera->start();
             return std::shared_ptr<void>(outra.get(), [outra, espera](void*) { espera->stop(); outra->reset(); });
         },
         "outra estação está gravando nestes dados"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.soArquivo && onDatabaseServer()) continue;
        novo();
        {
            const std::shared_ptr<void> impedido = caso.impede();
            grava();
        }
        EXPECT_EQ(mensagens, QStringList{"O cadastro foi gravado, mas os cadastros sem tipo não foram corrigidos agora (" +
                                         caso.causa + "); serão corrigidos na próxima gravação."});
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Tipo FROM Clifor WHERE Cod_Clifor IN (600, 601) "
                                     "ORDER BY Cod_Clifor"),
                  (QStringList{"600|0", "601|0"}));  // the unit took back the repair of 600
        EXPECT_EQ(clientes(123), 1);
        EXPECT_EQ(logs(), QStringList{"I|Inclusão Cliente | 123 |NOVO CLIENTE Cgc "});
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
        EXPECT_EQ(atual(), 123);
        // The customer removed as its deletion removes it, its personal data with it.
        for (const char* tabela : {"Clifor", "Clifor2"})
            db::Database::at("Brixel").exec(QStringLiteral("DELETE FROM %1 WHERE Cod_Clifor = 123").arg(tabela));
        db::Database::at("Brixel").exec("DELETE FROM " + foundation::tabelaLogSistema(os::Clock::today()).name);
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
}

// Each "Gravar" is an action with the whole wait for another workstation's write, also in a
// session (a modal window open all along) where an earlier one waited the limit out, and with
// the list on screen: under a write that outlasts the limit the save waits for it, says so and
// saves nothing, its log line neither; under one that ends sooner it waits and saves the
// customer with its line.
TEST_F(CustomerSaveTest, EachSaveWaitsForAnotherWorkstationsWriteUpToTheLimit)
{
    if (onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
    constexpr int kLimite = 400;
    db::setWriteWaitMsForTests(kLimite);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    inModalSession([&] {
        TFoCadastroCliFor& f = abre();
        QApplication::setActiveWindow(&f);
        altera(5);
        caixa("EdNome", "BRUNO C");
        caixa("edCodPais", "1058");
        auto* gravar = filho<QPushButton>("BotaoGravar");
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            mensagens.clear();
            {
                const HeldWriteLock outra("Brixel");
                QTest::mouseClick(gravar, Qt::LeftButton);
            }
            EXPECT_EQ(mensagens, QStringList{db::busyMessage("0,4 segundo", "database is locked")});
            EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
            EXPECT_EQ(logs(), QStringList{});
            EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "A");
        }
        mensagens.clear();
        QElapsedTimer relogio;
        relogio.start();
        {
            const HeldWriteLock outra("Brixel", kLimite / 3);
            QTest::mouseClick(gravar, Qt::LeftButton);
        }
        EXPECT_GE(relogio.elapsed(), kLimite / 3 - 20);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C"});
        EXPECT_EQ(logs(), QStringList{"E|Edição de Cliente | 5 |BRUNO C Cgc 11222333000181"});
        EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "");
    });
}

// The register opened modally runs an event loop of its own: its "Gravar" is an action of its
// own, with the whole wait, though the click that opened the register had spent two thirds of its
// limit. Under another workstation's write that lasts half the limit, the save waits for it and
// stores the customer with its log line.
TEST_F(CustomerSaveTest, ASaveInTheModalRegisterHasTheWholeWaitWhateverItsOpenerSpent)
{
    if (onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
    constexpr int kLimite = 1500;
    db::setWriteWaitMsForTests(kLimite);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    qint64 gravacao = -1;
    const qint64 abertura = openFromAnActionThatSpentTwoThirds("Brixel", customers::AbreCadastroCliForModal, [&] {
        TFoCadastroCliFor& f = *FoCadastroCliFor;
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        escolheOrdem(customers::kOrdemCodigo);
        QTest::keyClicks(filho<QLineEdit>("EdClifor"), "5");
        ASSERT_EQ(atual(), 5);
        QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
        QTest::keyClicks(filho<QLineEdit>("EdNome"), " ME");
        QTest::keyClicks(filho<QLineEdit>("edCodPais"), "1058");
        {
            const HeldWriteLock outra("Brixel", kLimite / 2);
            QElapsedTimer relogio;
            relogio.start();
            QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
            gravacao = relogio.elapsed();
        }
    }, [&] {
        const QStringList vistas = mensagens;
        dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };  // an edit left open is given up
        FoCadastroCliFor->close();
        mensagens = vistas;
    });
    EXPECT_GE(abertura, kLimite * 2 / 3 - 20);
    EXPECT_GE(gravacao, kLimite / 2 - 20);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA ME"});
    EXPECT_EQ(logs(), QStringList{"E|Edição de Cliente | 5 |BRUNO COSTA ME Cgc 11222333000181"});
    EXPECT_EQ(FoCadastroCliFor, nullptr);
}

// A save whose customer row is refused stores no log line either: one message, nothing saved,
// and "Gravar" once the refusal is gone saves the customer with its one line.
TEST_F(CustomerSaveTest, ASaveWhoseCustomerIsRefusedLogsNothing)
{
    db::Database& base = db::Database::at("Brixel");
    const struct {
        const char* nome;
        const char* evento;
        std::function<void()> abreRegistro;
        QString linha;
    } casos[] = {
        {"new", "INSERT", [this] { novo(); }, "I|Inclusão Cliente | 123 |NOVO CLIENTE Cgc "},
        {"changed", "UPDATE",
         [this] {
             abre();
             altera(5);
             caixa("EdNome", "BRUNO C");
             caixa("edCodPais", "1058");
         },
         "E|Edição de Cliente | 5 |BRUNO C Cgc 11222333000181"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RefusedWrites recusa{"recusa_clifor", "Clifor", caso.evento, "disco cheio"};
        caso.abreRegistro();
        refuseWrites(base, recusa);
        mensagens.clear();
        grava();
        EXPECT_EQ(mensagens, QStringList{db::refusedMessage("disco cheio")});
        EXPECT_EQ(logs(), QStringList{});
        allowWrites(base, recusa);
        mensagens.clear();
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(logs(), QStringList{caso.linha});
        base.exec("DELETE FROM " + foundation::tabelaLogSistema(os::Clock::today()).name);
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
}

// A part of the save's unit that fails in its middle (the memo, written after the log line and the
// personal data, before the customer) leaves nothing of the unit: one message, which says what
// failed and that nothing was saved, no customer and no log line, the record still being typed;
// "Gravar" once the cause is gone saves the customer with its memo and its one line.
TEST_F(CustomerSaveTest, AMemoThatFailsInTheMiddleOfTheSaveLeavesNothing)
{
    db::Database& base = db::Database::at("Brixel");
    base.ensureTable(base.table("ObserCli"));
    const RefusedWrites recusa{"recusa_obs", "ObserCli", "INSERT", "disco cheio"};
    const struct {
        const char* nome;
        std::function<void()> impede, libera;
        QString mensagem;
        QStringList memos;  // left in the table by the failed save
    } casos[] = {
        {"refused by the database", [&] { refuseWrites(base, recusa); }, [&] { allowWrites(base, recusa); },
         db::refusedMessage("disco cheio"), {}},
        {"written meanwhile under the code",
         [] { insertRow("Brixel", "ObserCli", {{"Filial", 1}, {"Cod_Clifor", 123}, {"Observacoes", "OUTRA"}}); },
         [&] { base.exec("DELETE FROM ObserCli"); },
         "Registro ja existe - Key violation.\nTabela : ObserCli\n" + db::rolledBackMessage(), {"OUTRA"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFoCadastroCliFor& f = novo();
        digitaMemo(f, "Prefere entregas pela manha");
        caso.impede();
        grava();
        EXPECT_EQ(mensagens, QStringList{caso.mensagem});
        EXPECT_EQ(clientes(123), 0);
        EXPECT_EQ(logs(), QStringList{});
        EXPECT_EQ(readRows("Brixel", "SELECT Observacoes FROM ObserCli"), caso.memos);
        EXPECT_EQ(f.ModoCadastroClifor(), "I");
        EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);

        caso.libera();
        mensagens.clear();
        grava();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(clientes(123), 1);
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Observacoes FROM ObserCli"),
                  QStringList{"123|Prefere entregas pela manha"});
        EXPECT_EQ(logs(), QStringList{"I|Inclusão Cliente | 123 |NOVO CLIENTE Cgc "});
        base.exec("DELETE FROM " + foundation::tabelaLogSistema(os::Clock::today()).name);
        FoCadastroCliFor->close();
        liberaExclusoes();
        base.exec("DELETE FROM ObserCli");
        base.exec("DELETE FROM Clifor2 WHERE Cod_Clifor = 123");
        base.exec("DELETE FROM Clifor WHERE Cod_Clifor = 123");
    }
}

TEST_F(CustomerSaveTest, LeavingTheCpfOrCnpjChecksItsDigitsAndLooksForAnotherCustomer)
{
    foundation::GravaIni("00000000000191", customers::kSecaoCadastroClientes, customers::kChaveCnpjIsento,
                         install.programDir(), foundation::kConfigBrixelIni);
    cliente(1, {1200, "OUTRO TIPO", "", "", "00000000000191", 2, 0, true});
    cliente(1, {1300, "VENDEDOR", "", "", "22333444000155", 3, 0, true});
    struct Caso {
        QString filial;
        int instalacao;
        QString codigo;
        QString texto;
        QStringList mensagens;
        bool aceito;
    };
    const QList<Caso> casos{
        {"LOJA", 0, "1500", "12345678901", {"CPF Invalido"}, true},
        {"LOJA", 0, "1501", "11222333000182", {"C.G.C. Invalido"}, true},
        {"LOJA", 0, "1502", "11222333000181", {"CNPJ ja cadastrado no cliente: 5"}, false},  // same kind
        {"LOJA", 0, "1503", "22333444000155", {"C.G.C. Invalido", "CNPJ ja cadastrado no cliente: 33"}, false},
        {"LOJA", 0, "124", "11222333000181", {}, true},   // a customer: another kind
        {"LOJA", 0, "1504", "00000000000191", {}, true},  // the exempt number
        {"LOJA", 0, "1505", "", {}, true},
        {"DORVALIS MATRIZ", 0, "945001", "123", {}, true},
        {"LOJA", 123, "1506", "123", {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        core::contexto().NomeFilial = c.filial;
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        TFoCadastroCliFor& f = novo(c.codigo);
        caixa("MeCgc", c.texto);
        EXPECT_EQ(f.MeCgcExit(f.MeCgc), c.aceito);
        EXPECT_EQ(mensagens, c.mensagens);
        f.BotaoCancelarClick();
        f.close();
        liberaExclusoes();
    }
}

TEST_F(CustomerSaveTest, BothCpfOrCnpjBoxesShowOneNumberAndAreCheckedOnLeaving)
{
    TFoCadastroCliFor& f = novo("1500");
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* frente = filho<QLineEdit>("MeCGC_Frente");
    frente->setFocus();
    QTest::keyClicks(frente, "11222333000181");
    EXPECT_EQ(f.MeCgc->text(), "11222333000181");
    filho<QLineEdit>("EdNome")->setFocus();
    EXPECT_EQ(mensagens, QStringList{"CNPJ ja cadastrado no cliente: 5"});
    EXPECT_TRUE(frente->hasFocus());
}

TEST_F(CustomerSaveTest, LeavingAWrongRegistrationDateSendsTheFocusBack)
{
    TFoCadastroCliFor& f = novo();
    EXPECT_TRUE(f.MeDataCadExit());
    caixa("MeDataCad", "31/02/2025");
    EXPECT_FALSE(f.MeDataCadExit());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Data Invalida:"));
}

// The observation memo typed for a new customer is saved with it; one left empty writes no row;
// a cancelled alteration leaves the memo as it was, a saved one stores what the box holds, also
// nothing; and each customer's memo is its own.
TEST_F(CustomerSaveTest, TheObservationMemoIsSavedWithANewCustomerAndCancelledWithIt)
{
    TFoCadastroCliFor& f = novo();
    QPlainTextEdit* memo = digitaMemo(f, "Prefere entregas pela manha");
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Observacoes FROM ObserCli"),
              QStringList{"123|Prefere entregas pela manha"});

    inclui("124");
    preencheObrigatorios();
    grava();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ObserCli WHERE Cod_Clifor = 124").toInt(), 0);

    posiciona(123);
    QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
    ui::focusBox(memo);
    QTest::keyClicks(memo, " e a tarde");
    QTest::mouseClick(filho<QPushButton>("BotaoCancelar"), Qt::LeftButton);
    EXPECT_EQ(tbObsCliState(f), db::DatasetState::Browse);
    EXPECT_EQ(readRows("Brixel", "SELECT Observacoes FROM ObserCli WHERE Cod_Clifor = 123"),
              QStringList{"Prefere entregas pela manha"});

    // A new customer after one with a memo starts with an empty one, stored under it alone.
    inclui("125");
    preencheObrigatorios();
    EXPECT_EQ(memo->toPlainText(), "");
    ui::focusBox(memo);
    QTest::keyClicks(memo, "Cliente de balcao");
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, Observacoes FROM ObserCli ORDER BY Cod_Clifor"),
              QStringList({"123|Prefere entregas pela manha", "125|Cliente de balcao"}));

    // Emptied on an alteration, the memo is stored empty.
    posiciona(123);
    QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), "Prefere entregas pela manha");
    ui::focusBox(memo);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
    EXPECT_EQ(f.ModoCadastroClifor(), "") << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor, COALESCE(Observacoes, '') FROM ObserCli ORDER BY Cod_Clifor"),
              QStringList({"123|", "125|Cliente de balcao"}));
}

// Every box bound to a field, typed on "Alterar" and saved by "Gravar", is in the stored row: the
// two state-registration boxes each, the observation memo of its own table, the combos and the
// check boxes.
TEST_F(CustomerSaveTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 600}, {"NOME", "TODAS AS CAIXAS"}, {"Tipo", 1},
                                   {"ESTADO", "RS"}, {"Cod_Pais", "1058"}, {"Ativo", true}});
    TFoCadastroCliFor& f = abre();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    BoundBoxesForm form;
    form.form = &f;
    form.fields = &f.fields();
    form.edit = [&] {
        posiciona(600);
        QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
        ASSERT_EQ(f.ModoCadastroClifor(), "A");
    };
    form.save = [&] {
        QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
        EXPECT_EQ(f.ModoCadastroClifor(), "") << mensagens.join('|').toStdString();
        if (f.ModoCadastroClifor() == "A") QTest::mouseClick(filho<QPushButton>("BotaoCancelar"), Qt::LeftButton);
    };
    form.typed = {{"MeCGC_Frente", "11444777000161"}};
    const QStringList conferidas = checkBoundBoxesRoundTrip(form);
    for (const char* caixa : {"DBEdit82", "EdInscEst", "DBMemoObsCli", "DbeValorCredito", "DbcAtivo"})
        EXPECT_TRUE(conferidas.contains(caixa)) << caixa;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test

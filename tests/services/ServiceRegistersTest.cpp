// The four code registers of the service workshop: codes of new records, Incluir and Cancelar,
// Alterar, Excluir, the qualification kept as text, the brand search, the editable grids and
// which forms the menu builds anew.
#include "ServiceFixture.h"

#include "services/ServiceRegisters.h"
#include "shell/FormulariosMenu.h"
#include "support/Workers.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/DatabaseServer.h"
#include "support/NestedLoopOpening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace plexon::test {
namespace {

using services::SimpleRegisterForm;

// The four registers the tests drive. Each one needs a case in abre, since each is opened a
// different way and is reached through its own global pointer.
enum class Registro { Tecnico, Qualificacao, Marca, TipoServico };

// One row of a table-driven test. It names the register, a trace label, the table that stores it,
// the description field read back by SQL and the edit box that is typed into. campo and caixa must
// name the same field, since the tests type into caixa and read campo back.
struct RegisterCase {
    Registro registro;
    const char* nome;
    const char* tabela;
    const char* campo;  // the description edited
    const char* caixa;  // its edit box
};

// These are the registers whose form proposes the code itself at Incluir. The qualification is
// left out because its code box is typed by the user, as AQualificationTakesTheTypedCode shows.
// Tests that need all four registers insert it themselves.
const RegisterCase kRegistrosNumerados[] = {
    {Registro::Tecnico, "tecnico", "Resptec", "Nome", "EdNome"},
    {Registro::Marca, "marca", "Marcas", "Descricao", "EdDescricao"},
    {Registro::TipoServico, "tipo", "TipoServ", "Descricao", "EdDescricao"},
};

// Adds three things to the fixture: closing any register form a test left open, opening a register
// the way the menu does, and reading the stored codes back.
class ServiceRegistersTest : public ServiceFixture {
protected:
    void TearDown() override
    {
        confirmaTudo();  // a record a test left being typed is given up with its window
        // A null pointer here means that register was never opened in this test, so it is skipped.
        // The forms close before the base TearDown flushes deferred deletes, so what their close
        // posts is processed within this test.
        for (QWidget* w : std::initializer_list<QWidget*>{services::foCadResptec, services::FoCadQualificacao,
                                                          services::FoCadTipoServico})
            if (w) w->close();
        if (services::foCadMarcas) services::foCadMarcas->close();
        // The brand form is deleted and its pointer cleared, because abre builds one only when the
        // pointer is null. Otherwise the next test would get back this test's form.
        delete std::exchange(services::foCadMarcas, nullptr);
        ServiceFixture::TearDown();
    }

    // Opens the register as the menu does (the brand register modeless, so the test can work it).
    SimpleRegisterForm* abre(Registro r)
    {
        // Technician, qualification and service type go through their menu entry, which sets the
        // register's global pointer, and that pointer is returned. The brand form is built and
        // shown modeless here, because the menu shows it modally and the test could not work it.
        switch (r) {
            case Registro::Tecnico:
                shell::FormularioMenu(shell::kCadResptec)();
                return services::foCadResptec;
            case Registro::Qualificacao:
                shell::FormularioMenu(shell::kCadQualificacao)();
                return services::FoCadQualificacao;
            case Registro::Marca:
                // Built once and reused while the pointer stays set; TearDown deletes it.
                if (!services::foCadMarcas) services::foCadMarcas = new services::TfoCadMarcas;
                services::foCadMarcas->show();
                return services::foCadMarcas;
            case Registro::TipoServico:
                shell::FormularioMenu(shell::kCadTipoServico)();
                return services::FoCadTipoServico;
        }
        // Reached only for a value outside the four enumerators.
        return nullptr;
    }
    // Returns the stored codes of a table as text, in ascending order, one per row. An empty list
    // means the table has no rows.
    QStringList codigos(const char* tabela)
    {
        return linhas(QStringLiteral("SELECT Codigo FROM %1 ORDER BY Codigo").arg(QLatin1String(tabela)));
    }
    // Seeds a qualification straight into Qualific, bypassing the form, for the technician's
    // lookup and for the lists.
    void qualificacao(int codigo, const QString& descricao)
    {
        insertRow("Brixel", "Qualific", {{"Codigo", codigo}, {"Descricao", descricao}});
    }
};

// The proposal follows the highest stored code, not the number of rows. With rows 1 and 7 stored,
// the next code is 7 + 1 = 8; counting rows would have given 3.
TEST_F(ServiceRegistersTest, TheFirstRecordOfAnEmptyTableGetsCodeOneAndTheNextTheHighestPlusOne)
{
    for (const RegisterCase& c : kRegistrosNumerados) {
        SCOPED_TRACE(c.nome);
        SimpleRegisterForm* f = abre(c.registro);
        clica(f, "BotaoIncluir");
        // The code is shown at Incluir, before anything is typed; an empty table gives 1.
        EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), "1");
        digita(f, c.caixa, QStringLiteral("PRIMEIRO"));
        clica(f, "BotaoGravar");
        EXPECT_FALSE(f->editing());
        // The row is inserted behind the form's back.
        insertRow("Brixel", c.tabela, {{"Codigo", 7}, {c.campo, "SETE"}});
        // The form's dataset is reread so that the row with code 7 is among the rows it holds.
        f->tabela->refresh();
        clica(f, "BotaoIncluir");
        digita(f, c.caixa, QStringLiteral("OITAVO"));
        clica(f, "BotaoGravar");
        // Trace: 1 came from the empty table, 7 was inserted directly, and 8 is 7 + 1.
        EXPECT_EQ(codigos(c.tabela), (QStringList{"1", "7", "8"}));
        EXPECT_EQ(linhas(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = 8").arg(QLatin1String(c.campo), QLatin1String(c.tabela))),
                  QStringList{"OITAVO"});
        // Neither save may raise a message box.
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    }
}

TEST_F(ServiceRegistersTest, ACodeAnotherWorkstationTakesAfterIncluirIsPassedOverAtGravar)
{
    // The registers numbered at "Gravar": the code shown at "Incluir" is only a proposal.
    const RegisterCase casos[] = {
        {Registro::Marca, "marca", "Marcas", "Descricao", "EdDescricao"},
        {Registro::TipoServico, "tipo", "TipoServ", "Descricao", "EdDescricao"},
    };
    for (const RegisterCase& c : casos) {
        SCOPED_TRACE(c.nome);
        SimpleRegisterForm* f = abre(c.registro);
        clica(f, "BotaoIncluir");
        EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), "1");
        // The worker process runs a "codigo" job against the same company folder and stores its
        // own row. The first line of its output is the code that row got.
        const QList<QByteArray> outra = runWorkers(QStringLiteral(SERVICE_WORKER_PATH),
                                                   {{"codigo", pasta, c.tabela, c.campo, "DA OUTRA ESTACAO"}});
        // The worker took 1, the same code this form proposed, so the two stations really collide
        // on it.
        ASSERT_EQ(outra.value(0).trimmed(), "1");
        digita(f, c.caixa, QStringLiteral("DESTA ESTACAO"));
        clica(f, "BotaoGravar");
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_FALSE(f->editing());
        // Trace: the form showed 1 and the worker stored 1. At Gravar the brand or type is
        // numbered anew as 2, with no key-violation message.
        EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, %1 FROM %2 ORDER BY Codigo").arg(QLatin1String(c.campo),
                                                                                       QLatin1String(c.tabela))),
                  (QStringList{"1|DA OUTRA ESTACAO", "2|DESTA ESTACAO"}));
    }
}

TEST_F(ServiceRegistersTest, IncluirThenCancelarLeavesNoRecord)
{
    for (const RegisterCase& c : kRegistrosNumerados) {
        SCOPED_TRACE(c.nome);
        SimpleRegisterForm* f = abre(c.registro);
        clica(f, "BotaoIncluir");
        digita(f, c.caixa, QStringLiteral("DESISTIDO"));
        clica(f, "BotaoCancelar");
        EXPECT_FALSE(f->editing());
        // No row remains, even for the technician, whose record is posted at Incluir.
        EXPECT_TRUE(codigos(c.tabela).isEmpty());
        // Incluir is enabled again only once the form has fully left edit mode.
        EXPECT_TRUE(filho<QPushButton>(f, "BotaoIncluir")->isEnabled());
    }
}

TEST_F(ServiceRegistersTest, AfterCancelarOfAnIncluirTheBoxesShowTheSelectedRow)
{
    insertRow("Brixel", "Resptec", {{"Codigo", 1}, {"Nome", "ANA"}});
    insertRow("Brixel", "Resptec", {{"Codigo", 2}, {"Nome", "BETO"}});
    SimpleRegisterForm* f = abre(Registro::Tecnico);
    auto* grade = filho<QTableView>(f, "DBGrid1");
    grade->setFocus();
    // Home followed by Down moves the grid to its second row. The assertion below confirms the
    // boxes followed the grid there.
    QTest::keyClick(grade, Qt::Key_Home);
    QTest::keyClick(grade, Qt::Key_Down);
    ASSERT_EQ(filho<QLineEdit>(f, "EdNome")->text(), "BETO");
    clica(f, "BotaoIncluir");
    // The proposed code is 3, the highest stored code 2 plus 1.
    EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), "3");
    clica(f, "BotaoCancelar");
    // Cancelar removes the record with code 3 that Incluir had posted.
    EXPECT_EQ(codigos("Resptec"), (QStringList{"1", "2"}));
    // The test accepts either row as current after Cancelar. It only checks that the boxes match
    // the grid's current row. The code is row + 1 because codes 1 and 2 sit at rows 0 and 1.
    const int linha = grade->currentIndex().row();
    ASSERT_GE(linha, 0);
    const QString nome = linha == 0 ? "ANA" : "BETO";
    EXPECT_EQ(filho<QLineEdit>(f, "EdNome")->text(), nome);
    EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), QString::number(linha + 1));
}

TEST_F(ServiceRegistersTest, TheTechnicianIsPostedAtIncluirAndTheListWaitsUntilGravar)
{
    SimpleRegisterForm* f = abre(Registro::Tecnico);
    clica(f, "BotaoIncluir");
    // Code 1 is already stored before Gravar, so the technician's record exists from Incluir
    // onward.
    EXPECT_EQ(codigos("Resptec"), QStringList{"1"});
    // While the record is being typed, the list, its buttons and Fechar are disabled, so the user
    // cannot move off the posted record.
    for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoFechar", "DBGrid1"})
        EXPECT_FALSE(filho<QWidget>(f, b)->isEnabled()) << b;
    EXPECT_TRUE(filho<QWidget>(f, "PanelCadastro")->isEnabled());
    // The technician's code comes from the form and is never typed.
    EXPECT_FALSE(filho<QWidget>(f, "EdCodigo")->isEnabled());
    digita(f, "EdNome", QStringLiteral("JOAO"));
    clica(f, "BotaoGravar");
    for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoFechar", "DBGrid1"})
        EXPECT_TRUE(filho<QWidget>(f, b)->isEnabled()) << b;
    // Gravar is disabled again once the form is out of edit mode.
    EXPECT_FALSE(filho<QWidget>(f, "BotaoGravar")->isEnabled());
}

// "Gravar" refuses a technician without a name and a qualification without its code or its
// description, as the other registers refuse an empty box: the message names the box, the focus
// goes to it, and nothing is stored (a code is never numbered by the database on its own).
TEST_F(ServiceRegistersTest, AnEmptyNameDescriptionOrCodeIsRefusedNamingTheBox)
{
    // Each case fills some boxes but leaves the required one empty. It expects the one message
    // naming that box, with focus on it.
    struct Caso {
        Registro registro;
        const char* tabela;
        QList<QPair<const char*, QString>> digitado;
        const char* caixa;
        QString mensagem;
    };
    // The second case shows that a name of only spaces counts as empty.
    const QList<Caso> casos{
        {Registro::Tecnico, "Resptec", {{"EdFone1", "5133334444"}}, "EdNome", "O campo NOME deve ser preenchido!"},
        {Registro::Tecnico, "Resptec", {{"EdNome", "   "}}, "EdNome", "O campo NOME deve ser preenchido!"},
        {Registro::Qualificacao, "Qualific", {{"EdDescricao", "PINTOR"}}, "EdCodigo", "O campo CÓDIGO deve ser preenchido!"},
        {Registro::Qualificacao, "Qualific", {{"EdCodigo", "4"}}, "EdDescricao",
         "O campo DESCRIÇÃO deve ser preenchido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        SimpleRegisterForm* f = abre(c.registro);
        // The window must be active for focusWidget to report where the focus went.
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        clica(f, "BotaoIncluir");
        for (const auto& [caixa, texto] : c.digitado) digita(f, caixa, texto);
        // Only the messages raised by Gravar are compared.
        mensagens.clear();
        QTest::mouseClick(filho<QPushButton>(f, "BotaoGravar"), Qt::LeftButton);
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>(f, c.caixa));
        EXPECT_TRUE(f->editing());
        clica(f, "BotaoCancelar");
        // Nothing stays stored after Cancelar, including the technician posted at Incluir.
        EXPECT_TRUE(codigos(c.tabela).isEmpty());
        // Each case closes its form, so the next case gets one built anew by the menu.
        f->close();
    }
}

TEST_F(ServiceRegistersTest, CancelarAfterAlterarKeepsTheTechnicianAsItWas)
{
    insertRow("Brixel", "Resptec", {{"Codigo", 3}, {"Nome", "JOAO"}, {"Fone1", "5133334444"}});
    SimpleRegisterForm* f = abre(Registro::Tecnico);
    // With a single row in the table, Alterar acts on code 3.
    clica(f, "BotaoAlterar");
    // "A" is the value ModoDocumento holds while a record is altered.
    EXPECT_EQ(f->ModoDocumento, "A");
    digita(f, "EdNome", QStringLiteral("OUTRO"));
    clica(f, "BotaoCancelar");
    // Cancelar restores the name, and Fone1, which was not touched, stays as well.
    EXPECT_EQ(linhas("SELECT Codigo, Nome, Fone1 FROM Resptec"), QStringList{"3|JOAO|5133334444"});
}

// Each register asks before its window's close gives up the record being included or altered,
// whether its boxes lie beside the list (technicians, qualifications) or on a page of their own:
// "Não" keeps the window with what was typed, "Sim" closes it and nothing typed is stored.
TEST_F(ServiceRegistersTest, ClosingOverARecordBeingTypedAsksFirstInEveryRegister)
{
    // The three numbered registers plus the qualification, which is inserted second.
    QList<RegisterCase> cases(std::begin(kRegistrosNumerados), std::end(kRegistrosNumerados));
    cases.insert(1, {Registro::Qualificacao, "qualificacao", "Qualific", "Descricao", "EdDescricao"});
    struct Gesture {
        const char* botao;
        const char* pergunta;
    };
    const Gesture gestos[] = {
        {"BotaoAlterar", "Cancelar a alteração em andamento e fechar a janela?"},
        {"BotaoIncluir", "Cancelar a inclusão em andamento e fechar a janela?"},
    };
    for (const RegisterCase& c : cases) {
        // Each table gets one row at code 4, before both gestures, so that Alterar has a row to
        // edit.
        insertRow("Brixel", c.tabela, {{"Codigo", 4}, {c.campo, "QUARTO"}});
        const QString guardado = QStringLiteral("SELECT Codigo, %1 FROM %2 ORDER BY Codigo").arg(c.campo, c.tabela);
        for (const Gesture& g : gestos) {
            SCOPED_TRACE(std::string(c.tabela) + " " + g.botao);
            SimpleRegisterForm* f = abre(c.registro);
            QApplication::setActiveWindow(f);
            QTest::mouseClick(filho<QPushButton>(f, g.botao), Qt::LeftButton);
            ASSERT_TRUE(f->editing());
            // Typing "X" gives the close something typed that it could lose.
            QTest::keyClicks(filho<QLineEdit>(f, c.caixa), "X");
            mensagens.clear();
            // The close's question is answered No.
            dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
            // close() returns false because the window refused to close.
            EXPECT_FALSE(f->close());
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(g.pergunta)});
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->editing());
            EXPECT_TRUE(filho<QLineEdit>(f, c.caixa)->text().contains('X')) << "kept as typed";
            confirmaTudo();
            // Answered Yes, the same close goes through.
            EXPECT_TRUE(f->close());
            EXPECT_FALSE(f->isVisible());
            // Both gestures leave the stored row as it was. The altered "X" is discarded, and the
            // record from the inclusion is not stored.
            EXPECT_EQ(linhas(guardado), QStringList{"4|QUARTO"});
            // The No answer is cleared, so the next gesture or register starts without it.
            dialogos.answer = {};
        }
    }
}

// The technician stores the qualification's description text, not its code. Renaming qualification
// 2 therefore leaves "MECÂNICO" on the technician.
TEST_F(ServiceRegistersTest, TheTechnicianKeepsTheQualificationTextWhenTheQualificationIsRenamed)
{
    qualificacao(1, QStringLiteral("ELETRICISTA"));
    qualificacao(2, QStringLiteral("MECÂNICO"));
    SimpleRegisterForm* t = abre(Registro::Tecnico);
    clica(t, "BotaoIncluir");
    digita(t, "EdNome", QStringLiteral("MARIA"));
    auto* combo = filho<QComboBox>(t, "DBLookupComboBox1");
    // The lookup lists both seeded qualifications.
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText(QStringLiteral("MECÂNICO")));
    clica(t, "BotaoGravar");
    t->close();

    SimpleRegisterForm* q = abre(Registro::Qualificacao);
    // The dataset is moved to code 2 so that Alterar works on that row.
    ASSERT_TRUE(q->tabela->locate(QStringLiteral("Codigo"), 2));
    clica(q, "BotaoAlterar");
    // At Alterar the code box is disabled, although Incluir enables it for qualifications.
    EXPECT_FALSE(filho<QLineEdit>(q, "EdCodigo")->isEnabled());
    digita(q, "EdDescricao", QStringLiteral("MECÂNICO DE MOTORES"));
    clica(q, "BotaoGravar");
    EXPECT_EQ(linhas("SELECT Descricao FROM Qualific WHERE Codigo = 2"), QStringList{"MECÂNICO DE MOTORES"});
    EXPECT_EQ(linhas("SELECT Nome, Qualificacao FROM Resptec"), QStringList{"MARIA|MECÂNICO"});
}

TEST_F(ServiceRegistersTest, AQualificationTakesTheTypedCodeAndARepeatedCodeStaysInEdit)
{
    qualificacao(5, QStringLiteral("SOLDADOR"));
    SimpleRegisterForm* q = abre(Registro::Qualificacao);
    clica(q, "BotaoIncluir");
    EXPECT_TRUE(filho<QLineEdit>(q, "EdCodigo")->isEnabled());
    digita(q, "EdCodigo", QStringLiteral("5"));
    digita(q, "EdDescricao", QStringLiteral("PINTOR"));
    clica(q, "BotaoGravar");
    // A repeated code 5 brings up the key-violation message naming the table. The form stays in
    // edit with what was typed, so the code can be corrected.
    EXPECT_EQ(mensagens, QStringList{"Registro ja existe - Key violation.\nTabela : Qualific"});
    EXPECT_TRUE(q->editing());
    digita(q, "EdCodigo", QStringLiteral("6"));
    clica(q, "BotaoGravar");
    EXPECT_FALSE(q->editing());
    // Code 6 goes through, and the existing 5 is untouched.
    EXPECT_EQ(linhas("SELECT Codigo, Descricao FROM Qualific ORDER BY Codigo"), (QStringList{"5|SOLDADOR", "6|PINTOR"}));
}

TEST_F(ServiceRegistersTest, ExcluirDeletesOnlyWhenConfirmedWithTheRegistersQuestion)
{
    struct Case {
        Registro registro;
        const char* tabela;
        const char* campo;
        const char* pergunta;
    };
    // Each register words its question differently, so each case carries its own text.
    const Case cases[] = {
        {Registro::Tecnico, "Resptec", "Nome", "Confirma eliminação deste registro ?"},
        {Registro::Qualificacao, "Qualific", "Descricao", "Confirma eliminação deste registro ?"},
        {Registro::Marca, "Marcas", "Descricao", "Confirma exclusão do registro?"},
        {Registro::TipoServico, "TipoServ", "Descricao", "Confirma exclusão do registro ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabela);
        insertRow("Brixel", c.tabela, {{"Codigo", 4}, {c.campo, "QUARTO"}});
        SimpleRegisterForm* f = abre(c.registro);
        mensagens.clear();
        // Answering No first leaves the row in place.
        dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
        clica(f, "BotaoExcluir");
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.pergunta)});
        EXPECT_EQ(codigos(c.tabela), QStringList{"4"});
        // With Yes, the same button deletes the row.
        confirmaTudo();
        clica(f, "BotaoExcluir");
        EXPECT_TRUE(codigos(c.tabela).isEmpty());
        dialogos.answer = {};
    }
}

TEST_F(ServiceRegistersTest, TheBrandSearchMovesToTheExactCodeOrTheFirstDescriptionBeginningWithTheText)
{
    // Codes 10 and 12 sit beside code 1, so the code search is shown to be exact and not a prefix
    // match.
    const std::pair<int, const char*> marcas[] = {{1, "WEG"}, {2, "Bosch"}, {3, "Atlas Copco"}, {10, "BRASTEMP"}, {12, "Schulz"}};
    for (const auto& [codigo, descricao] : marcas) insertRow("Brixel", "Marcas", {{"Codigo", codigo}, {"Descricao", descricao}});
    SimpleRegisterForm* f = abre(Registro::Marca);
    // atual reads the code of the dataset's current row.
    auto atual = [f] { return f->tabela->value(QStringLiteral("Codigo")).toInt(); };

    struct Case {
        const char* caixa;
        const char* texto;
        int esperado;
        // ordem is 1 for the code search and 2 for the description search. It is the list order
        // the box's Enter handler switches to.
        int ordem;
    };
    // Matching ignores case: "br" finds "BRASTEMP" and "atl" finds "Atlas Copco". The code search
    // takes "1" as code 1, not 10 or 12. For "11" the list stays on 12 from the case before.
    const Case cases[] = {
        {"EdPesqDescricao", "br", 10, 2},  // "Bosch" comes before, "BRASTEMP" begins with it
        {"EdPesqDescricao", "SCH", 12, 2},
        {"EdPesqDescricao", "atl", 3, 2},
        {"EdPesqCodigo", "1", 1, 1},
        {"EdPesqCodigo", "12", 12, 1},
        {"EdPesqCodigo", "11", 12, 1},  // no such code: the list stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto);
        QLineEdit* e = filho<QLineEdit>(f, c.caixa);
        // The Enter handler runs before any typing, as focusing the box would, so the list order
        // is set first.
        if (c.ordem == 2) f->EdPesqDescricaoEnter(); else f->EdPesqCodigoEnter();
        EXPECT_EQ(f->ordem(), c.ordem);
        e->setText(QString::fromUtf8(c.texto));
        // The change handler is called directly after setText, and the search runs on the new
        // text.
        if (c.ordem == 2) f->EdPesqDescricaoChange(); else f->EdPesqCodigoChange();
        EXPECT_EQ(atual(), c.esperado);
    }
    EXPECT_TRUE(mensagens.isEmpty());
    // A code that is no number is refused and the list stays.
    digita(f, "EdPesqCodigo", QStringLiteral("1a"));
    // Run through runGuarded, the handler's refusal of "1a" ends up as the recorded message below.
    SimpleRegisterForm::runGuarded([f] { f->EdPesqCodigoChange(); });
    EXPECT_EQ(mensagens, QStringList{"'1a' não é um número inteiro válido."});
    // The list stays on 12, left there by the last case of the table.
    EXPECT_EQ(atual(), 12);
}

TEST_F(ServiceRegistersTest, TheBrandFormIsKeptAndShownModallyAgainWhileTheOthersAreBuiltAnew)
{
    QPointer<services::TfoCadMarcas> primeira;
    // The menu shows the brand form modally and returns only once it closes. The check and the
    // close are therefore queued to run inside its event loop.
    QTimer::singleShot(0, [&] {
        primeira = services::foCadMarcas;
        ASSERT_TRUE(primeira);
        EXPECT_TRUE(primeira->isModal());
        primeira->close();
    });
    shell::FormularioMenu(shell::kCadMarcas)();
    // The second opening is closed in the same way.
    QTimer::singleShot(0, [&] { services::foCadMarcas->close(); });
    shell::FormularioMenu(shell::kCadMarcas)();
    // The QPointer is still set and points at the same object, so the form was hidden and reused,
    // not deleted.
    EXPECT_TRUE(primeira);
    EXPECT_EQ(services::foCadMarcas, primeira.data());

    // For the other registers, the closed form is deleted once deferred deletes are flushed, which
    // leaves the QPointer null. The menu then builds a new, visible form.
    for (Registro r : {Registro::Tecnico, Registro::Qualificacao, Registro::TipoServico}) {
        QPointer<SimpleRegisterForm> antes = abre(r);
        antes->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(antes);
        SimpleRegisterForm* depois = abre(r);
        ASSERT_NE(depois, nullptr);
        EXPECT_TRUE(depois->isVisible());
    }
}

// The brand register, modal, runs an event loop of its own: its "Gravar" is an action of its own,
// with the whole wait, though the click that opened the register had spent two thirds of its
// limit. Under another workstation's write that lasts half the limit, the save waits for it and
// stores the brand.
TEST_F(ServiceRegistersTest, ASaveInTheModalBrandRegisterHasTheWholeWaitWhateverItsOpenerSpent)
{
    // The test measures the embedded engine's own wait, so it is skipped on a database server.
    if (onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
    constexpr int kLimite = 1500;
    db::setWriteWaitMsForTests(kLimite);
    // The empty shared_ptr's deleter puts the write wait back to 0 when the test leaves, even when
    // an ASSERT returns early.
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    qint64 gravacao = -1;
    // The brand register is opened from an action that has already spent two thirds of the limit,
    // 1000 of 1500 ms. The first lambda works the modal form; the second closes it.
    const qint64 abertura = openFromAnActionThatSpentTwoThirds(pasta, services::AbreCadMarcas, [&] {
        SimpleRegisterForm* f = services::foCadMarcas;
        ASSERT_TRUE(f && f->isModal() && f->isVisible());
        QTest::mouseClick(filho<QPushButton>(f, "BotaoIncluir"), Qt::LeftButton);
        QTest::keyClicks(filho<QLineEdit>(f, "EdDescricao"), "WEG");
        {
            // Another writer holds the write lock for 750 ms. That is more than the 500 ms the
            // opener had left, so the save only gets through with a wait of its own.
            const HeldWriteLock outra(pasta, kLimite / 2);
            QElapsedTimer relogio;
            relogio.start();
            QTest::mouseClick(filho<QPushButton>(f, "BotaoGravar"), Qt::LeftButton);
            gravacao = relogio.elapsed();
        }
    }, [&] {
        // The messages are saved and put back, so the question raised by closing does not count in
        // the final check.
        const QStringList vistas = mensagens;
        confirmaTudo();  // an edit left open is given up
        services::foCadMarcas->close();
        mensagens = vistas;
    });
    // The bounds are 1500 × 2 / 3 = 1000 ms less 20 ms for the opening, and 750 ms less 20 ms for
    // the save.
    EXPECT_GE(abertura, kLimite * 2 / 3 - 20);
    EXPECT_GE(gravacao, kLimite / 2 - 20);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Descricao FROM Marcas")), QStringList{"1|WEG"});
    // The brand form is kept after closing, but it is hidden.
    EXPECT_FALSE(services::foCadMarcas->isVisible());
}

TEST_F(ServiceRegistersTest, TheServiceTypeStartsWithoutPeriodAndItsMinimumValueIsEditedInPlaceOnTheList)
{
    SimpleRegisterForm* f = abre(Registro::TipoServico);
    // The list page shows until Incluir switches to the edit page, and Gravar switches back.
    EXPECT_TRUE(f->isPageVisible(f->listPage()));
    clica(f, "BotaoIncluir");
    EXPECT_FALSE(f->isPageVisible(f->listPage()));
    digita(f, "EdDescricao", QStringLiteral("REVISÃO"));
    // Under the pt-BR locale set by the fixture, "1.250,50" is 1250.5, which reads back as
    // "1250,5".
    digita(f, "EdVlrMinServico", QStringLiteral("1.250,50"));
    clica(f, "BotaoGravar");
    EXPECT_TRUE(f->isPageVisible(f->listPage()));
    // Periodo is stored False because the type starts without a period.
    EXPECT_EQ(linhas("SELECT Codigo, Descricao, Periodo, VlrMinServico FROM TipoServ"), QStringList{"1|REVISÃO|False|1250,5"});

    auto* grade = filho<QTableView>(f, "DBGrid1");
    // "80,00" typed into the value cell is stored as 80 and shown again with two decimals.
    EXPECT_TRUE(typeIntoCell(grade, 0, 2, QStringLiteral("80,00")));
    EXPECT_TRUE(typeIntoCell(grade, 0, 1, QStringLiteral("REVISÃO GERAL"), OpenCell::F2));
    EXPECT_EQ(linhas("SELECT Descricao, VlrMinServico FROM TipoServ"), QStringList{"REVISÃO GERAL|80"});
    EXPECT_EQ(grade->model()->index(0, 2).data().toString(), "80,00");
}

TEST_F(ServiceRegistersTest, AQualificationIsTypedOverOnItsList)
{
    insertRow("Brixel", "Qualific", {{"Codigo", 1}, {"Descricao", "ELETRICISTA"}});
    auto* grade = filho<QTableView>(abre(Registro::Qualificacao), "DBGrid1");
    EXPECT_TRUE(typeIntoCell(grade, 0, 1, QStringLiteral("ELETRICISTA PREDIAL"), OpenCell::TypeOver));
    EXPECT_EQ(linhas("SELECT Codigo, Descricao FROM Qualific"), QStringList{"1|ELETRICISTA PREDIAL"});
}

// A description typed in the list goes through the form's own checks; a cell refused (empty, or
// longer than the field) keeps what was typed, open to be corrected.
TEST_F(ServiceRegistersTest, AQualificationTypedOnItsListIsCheckedAndARefusedCellKeepsItsText)
{
    struct Caso {
        QString digitado;
        QString mensagem;
        QString corrigido;  // what the user leaves in the cell after the message
    };
    // The phrase is repeated three times and cut to 120 characters. The message gives the field's
    // room as 30.
    const QString longa = QStringLiteral("ELETRICISTA DE ALTA TENSÃO E SUBESTAÇÕES ").repeated(3).left(120);
    const QList<Caso> casos{
        {QString(), "O campo DESCRIÇÃO deve ser preenchido!", "ELETRICISTA"},
        {longa, "Descrição: o texto tem 120 caracteres e cabem 30. Encurte-o e grave de novo.", longa.left(30)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.size());
        // The row is seeded anew for each case, because the end of each case deletes every
        // qualification.
        qualificacao(1, "ELETRICISTA");
        SimpleRegisterForm* f = abre(Registro::Qualificacao);
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        auto* grade = filho<QTableView>(f, "DBGrid1");
        mensagens.clear();
        // The typing itself goes through; the refusal comes afterwards, as a message.
        ASSERT_TRUE(typeIntoCell(grade, 0, 1, c.digitado, OpenCell::F2));
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        // The stored row keeps the old description.
        EXPECT_EQ(linhas("SELECT Codigo, Descricao FROM Qualific"), QStringList{"1|ELETRICISTA"});
        QApplication::processEvents();  // the cell opens again once its editor has closed
        QLineEdit* editor = nullptr;
        // The visible line editor among the viewport's children is the reopened cell.
        for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "the refused cell is open again";
        EXPECT_EQ(editor->text(), c.digitado);
        // Shortened (or filled) in place, the text is stored.
        QTest::keyClick(editor, Qt::Key_End);
        // Backspaces run from the typed length down to the corrected length. There are none for
        // the empty case (0 is not above 11), and 90 for the long one, which leaves its first 30
        // characters.
        for (int i = c.digitado.size(); i > c.corrigido.size(); --i) QTest::keyClick(editor, Qt::Key_Backspace);
        // The empty case is then filled with "ELETRICISTA PREDIAL".
        if (c.digitado.isEmpty()) QTest::keyClicks(editor, c.corrigido + " PREDIAL");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const QString guardado = c.digitado.isEmpty() ? c.corrigido + " PREDIAL" : c.corrigido;
        EXPECT_EQ(linhas("SELECT Codigo, Descricao FROM Qualific"), QStringList{"1|" + guardado});
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The table is emptied so that the next case can seed code 1 again without a collision.
        db::Database::at(QStringLiteral("Brixel")).exec(QStringLiteral("DELETE FROM Qualific"), {});
    }
}

// Every box bound to a field of each register, typed on "Alterar" and saved by "Gravar", is in
// the stored row.
TEST_F(ServiceRegistersTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    // Each table gets one row, so Alterar on the first row has something to edit in every
    // register.
    qualificacao(1, "ELETRICISTA");
    qualificacao(2, "PINTOR");
    insertRow("Brixel", "Resptec", {{"Codigo", 1}, {"Nome", "MARIA"}, {"Qualificacao", "ELETRICISTA"}});
    insertRow("Brixel", "Marcas", {{"Codigo", 1}, {"Descricao", "ACME"}});
    insertRow("Brixel", "TipoServ", {{"Codigo", 1}, {"Descricao", "REVISÃO"}, {"Periodo", false}});
    for (Registro r : {Registro::Tecnico, Registro::Qualificacao, Registro::Marca, Registro::TipoServico}) {
        SimpleRegisterForm* f = abre(r);
        SCOPED_TRACE(f->windowTitle().toStdString());
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // This bundles the form, its field bindings and the edit and save gestures for
        // checkBoundBoxesRoundTrip, which drives them.
        BoundBoxesForm form;
        form.form = f;
        form.fields = &f->fields();
        form.edit = [&] {
            f->tabela->first();
            QTest::mouseClick(f->BotaoAlterar, Qt::LeftButton);
            ASSERT_EQ(f->ModoDocumento, "A");
        };
        form.save = [&] {
            QTest::mouseClick(f->BotaoGravar, Qt::LeftButton);
            EXPECT_TRUE(f->ModoDocumento.isEmpty()) << mensagens.join('|').toStdString();
            // A save that was refused is cancelled, so the next round starts outside edit mode.
            if (f->editing()) QTest::mouseClick(f->BotaoCancelar, Qt::LeftButton);
        };
        EXPECT_FALSE(checkBoundBoxesRoundTrip(form).isEmpty());
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The code of a stored service type or qualification is its identity: its cell in the list takes
// no typing however the cell is opened, the row keeps its code and nothing is said; the other
// cells of the row still take theirs.
TEST_F(ServiceRegistersTest, TheCodeCellOfAnEditableListTakesNoTyping)
{
    qualificacao(2, "ELETRICISTA");
    insertRow("Brixel", "TipoServ", {{"Codigo", 2}, {"Descricao", "REVISÃO"}, {"Periodo", false}});
    for (const auto& [registro, tabela] :
         {std::pair{Registro::TipoServico, "TipoServ"}, std::pair{Registro::Qualificacao, "Qualific"}}) {
        SimpleRegisterForm* f = abre(registro);
        SCOPED_TRACE(f->windowTitle().toStdString());
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        auto* grade = filho<QTableView>(f, "DBGrid1");
        // All three ways of opening the code cell must fail to open it for typing.
        for (OpenCell como : {OpenCell::DoubleClick, OpenCell::F2, OpenCell::TypeOver})
            EXPECT_FALSE(typeIntoCell(grade, 0, 0, QStringLiteral("7"), como)) << int(como);
        EXPECT_EQ(codigos(tabela), QStringList{"2"});
        // The list still shows code 2.
        EXPECT_EQ(grade->model()->index(0, 0).data().toString(), "2");
        // The description cell in the same row still takes typing.
        EXPECT_TRUE(typeIntoCell(grade, 0, 1, QStringLiteral("GERAL"), OpenCell::F2));
        EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Descricao FROM %1").arg(QLatin1String(tabela))),
                  QStringList{"2|GERAL"});
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ServiceRegistersTest, TheBrandAndTechnicianListsAreReadOnly)
{
    insertRow("Brixel", "Marcas", {{"Codigo", 1}, {"Descricao", "WEG"}});
    insertRow("Brixel", "Resptec", {{"Codigo", 1}, {"Nome", "ANA"}});
    for (Registro r : {Registro::Marca, Registro::Tecnico}) {
        auto* grade = filho<QTableView>(abre(r), "DBGrid1");
        // Column 1, the description, has no editable flag in either list.
        EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, 1)) & Qt::ItemIsEditable);
    }
}

TEST_F(ServiceRegistersTest, ClosingWhileIncludingATechnicianRemovesTheRecordIncluirPosted)
{
    SimpleRegisterForm* f = abre(Registro::Tecnico);
    clica(f, "BotaoIncluir");
    confirmaTudo();
    mensagens.clear();
    f->close();
    // The inclusion question is asked once and answered Yes.
    EXPECT_EQ(mensagens, QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
    // The record that Incluir posted is gone.
    EXPECT_TRUE(codigos("Resptec").isEmpty());
}

// A workstation killed in "Incluir" of a technician at installation 163 left the record
// "Incluir" posted: while it lived the code was its own; once it is gone the register opened
// anew lists no empty technician, and its "Incluir" takes that code again.
TEST_F(ServiceRegistersTest, TheTechnicianOfAWorkstationKilledInIncluirIsTakenOver)
{
    insertRow("Brixel", "Resptec", {{"Codigo", 1}, {"Nome", "ANA"}});
    QProcess outra;
    // The worker runs a "tecnico" job in the same folder. It prints the code it posted and keeps
    // running while holding it.
    outra.start(QStringLiteral(SERVICE_WORKER_PATH), {"tecnico", pasta, "163"});
    // It waits up to 60 s for the worker's first output.
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    // The worker took 2, the stored 1 plus 1.
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "2") << outra.readAllStandardError().toStdString();
    SimpleRegisterForm* f = abre(Registro::Tecnico);
    clica(f, "BotaoIncluir");
    // While the worker lives, this form skips its code 2 and proposes 3.
    EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), "3") << "its code is its own while it lives";
    clica(f, "BotaoCancelar");
    f->close();

    // killHolder ends the worker that holds code 2 of Resptec.
    ASSERT_TRUE(killHolder(outra, "Brixel", "Resptec", {2}));
    f = abre(Registro::Tecnico);
    // The register opened anew lists only the stored technician, with no empty record 2.
    EXPECT_EQ(f->tabela->recordCount(), 1);
    EXPECT_EQ(codigos("Resptec"), QStringList{"1"});
    clica(f, "BotaoIncluir");
    // Code 2 is proposed again, now that nothing holds it.
    EXPECT_EQ(filho<QLineEdit>(f, "EdCodigo")->text(), "2");
    digita(f, "EdNome", QStringLiteral("BETO"));
    clica(f, "BotaoGravar");
    EXPECT_EQ(linhas("SELECT Codigo, Nome FROM Resptec ORDER BY Codigo"), (QStringList{"1|ANA", "2|BETO"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

}  // namespace
}  // namespace plexon::test

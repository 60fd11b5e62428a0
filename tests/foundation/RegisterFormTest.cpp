// The register base: list and record pages, `Editavel` and its buttons, Enter moving on except
// inside memos, errors of a handler shown instead of thrown, closing that hides the form or
// frees it and clears its form variable; and the controls bound to the fields of a record.
#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/QtPrint.h"  // readable texts in failures
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace plexon::test {
namespace {

using foundation::RegisterForm;

// A register that the menu would create into its form variable and that goes away on close.
class FreedRegister : public RegisterForm {
public:
    static inline FreedRegister* variable = nullptr;
    static inline int closes = 0;
    FreedRegister() { freeOnClose(variable); }

protected:
    void FormClose() override { ++closes; }
};

// Creates the form into its variable when there is none and shows it, as the main menu does.
template <class Form>
Form* openOnce(Form*& variable)
{
    if (!variable) variable = new Form;
    variable->show();
    return variable;
}

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RegisterFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::DialogHandler h;
        h.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return r.buttons == ui::Ok ? ui::Ok : resposta;
        };
        ui::setDialogHandler(h);
    }
    void TearDown() override
    {
        ui::setDialogHandler({});
        db::Database::closeAll();
    }
    QStringList mensagens;
    ui::Button resposta = ui::No;  // to a question
};

TEST_F(RegisterFormTest, PagesEditableButtonsAndTheErrorBoundary)
{
    RegisterForm form;
    QWidget* geral = form.addPage("TabGeral", "Geral");
    QWidget* itens = form.addPage("TabItens", "Itens");
    int cliques = 0;
    QPushButton* gravar = form.makeButton(geral, "btGravar", "Gravar", [&] { ++cliques; });
    QPushButton* falha = form.makeButton(geral, "btFalha", "Falha", [] { throw db::DbError("Key violation."); });
    form.trackEditavel(gravar);
    form.show();

    EXPECT_TRUE(form.isPageVisible(form.listPage()));
    EXPECT_FALSE(form.isPageVisible(geral));
    form.showPages({geral}, geral);
    EXPECT_FALSE(form.isPageVisible(form.listPage()));
    EXPECT_TRUE(form.isPageVisible(geral));
    EXPECT_FALSE(form.isPageVisible(itens));
    EXPECT_EQ(form.PageControl1->currentWidget(), geral);

    form.setEditavel(false);
    EXPECT_FALSE(gravar->isEnabled());
    form.setEditavel(true);
    gravar->click();
    EXPECT_EQ(cliques, 1);
    falha->click();
    EXPECT_EQ(mensagens, QStringList{"Key violation."});

    form.close();
    EXPECT_FALSE(form.isVisible());
    form.showList();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.listPage());
    EXPECT_FALSE(form.isPageVisible(geral));
}

// A record in "Consultar" writes nothing while its pages show, through any button of the form;
// the list shown again (a form closed while consulting, opened again on its list) and a record
// altered write.
TEST_F(RegisterFormTest, ARecordInConsultarWritesNothingWhileItsPagesShow)
{
    TempDir dir;
    const QString antes = db::aliases::resolve(db::aliases::kBrixel);
    db::aliases::set(db::aliases::kBrixel, dir.path());
    db::registerTable(db::TableDef("Consultado").longInt("Codigo").key({"Codigo"}));
    {
        RegisterForm form;
        QWidget* pagina = form.addPage("TabGeral", "Geral");
        int codigo = 0;
        const auto grava = [&] {
            db::Database::at(db::aliases::kBrixel).exec("INSERT INTO Consultado (Codigo) VALUES (?)", {++codigo});
        };
        QPushButton* naPagina = form.makeButton(pagina, "btGrava", "Grava", grava);
        QPushButton* naLista = form.makeButton(form.listPage(), "btGravaLista", "Grava", grava);
        form.show();
        form.ModoDocumento = foundation::kConsultMode;
        form.showPages({pagina}, pagina);
        QTest::mouseClick(naPagina, Qt::LeftButton);
        EXPECT_EQ(mensagens, QStringList{db::kConsultRefusal});
        form.showList();
        QTest::mouseClick(naLista, Qt::LeftButton);
        form.ModoDocumento = foundation::kAlterMode;
        form.showPages({pagina}, pagina);
        QTest::mouseClick(naPagina, Qt::LeftButton);
    }
    EXPECT_EQ(mensagens, QStringList{db::kConsultRefusal});
    EXPECT_EQ(readRows(dir.path(), "SELECT Codigo FROM Consultado ORDER BY Codigo"), QStringList({"2", "3"}));
    db::aliases::set(db::aliases::kBrixel, antes);
}

TEST_F(RegisterFormTest, AGuardedButtonOfAnyWindowShowsTheErrorOfItsHandler)
{
    QWidget janela;
    int cliques = 0;
    QPushButton* ok = foundation::guardedButton(&janela, "BtnOK", "OK", [&] { ++cliques; });
    QPushButton* falha =
        foundation::guardedButton(&janela, "BtnFalha", "Falha", [] { throw db::DbError("Key violation."); });
    EXPECT_EQ(janela.findChild<QPushButton*>("BtnOK"), ok);
    EXPECT_EQ(ok->text(), "OK");
    ok->click();
    EXPECT_EQ(cliques, 1);
    falha->click();
    EXPECT_EQ(mensagens, QStringList{"Key violation."});

    // An error of the C++ library is told in Portuguese, its English words on the "Detalhe:" line.
    QPushButton* biblioteca = foundation::guardedButton(&janela, "BtnBiblioteca", "Biblioteca", [] {
        const std::vector<int> dois{1, 2};
        (void)dois.at(3);
    });
    janela.show();
    mensagens.clear();
    QTest::mouseClick(biblioteca, Qt::LeftButton);
    ASSERT_EQ(mensagens.size(), 1);
    const auto [frase, detalhe] = db::splitDetail(mensagens[0]);
    EXPECT_EQ(frase, "O programa encontrou um erro inesperado, e a operação em andamento foi interrompida. Anote esta "
                     "mensagem e avise o suporte do programa.");
    EXPECT_TRUE(detalhe.startsWith("vector::_M_range_check")) << detalhe.toStdString();
}

TEST_F(RegisterFormTest, AFormFreedOnCloseClearsItsVariableAndTheNextOpeningIsFresh)
{
    FreedRegister::closes = 0;
    QPointer<FreedRegister> first = openOnce(FreedRegister::variable);
    first->addPage("TabGeral", "Geral");
    first->showPages({first->PageControl1->widget(1)}, first->PageControl1->widget(1));

    first->close();
    EXPECT_EQ(FreedRegister::closes, 1) << "the close handler still runs";
    EXPECT_EQ(FreedRegister::variable, nullptr) << "cleared at once, before the deletion";
    QPointer<FreedRegister> second = openOnce(FreedRegister::variable);
    EXPECT_NE(second, first);
    processDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->PageControl1->count(), 1) << "the new form starts from its design";
    EXPECT_EQ(FreedRegister::variable, second);

    // Another instance going away leaves the variable to the form it holds.
    delete new FreedRegister;
    EXPECT_EQ(FreedRegister::variable, second);
    // Deleted without a close (the program ending), the form still clears its variable.
    delete second;
    EXPECT_EQ(FreedRegister::variable, nullptr);
}

TEST_F(RegisterFormTest, AFormKeptOnCloseIsHiddenAndShownAgainAsItWasLeft)
{
    RegisterForm* variable = nullptr;
    QPointer<RegisterForm> form = openOnce(variable);
    QWidget* geral = form->addPage("TabGeral", "Geral");
    form->showPages({geral}, geral);
    form->close();
    processDeferredDeletes();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(variable, form);
    EXPECT_EQ(openOnce(variable), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageControl1->currentWidget(), geral);
    delete form;
}

TEST_F(RegisterFormTest, EnterMovesToTheNextControlExceptInAMemo)
{
    RegisterForm form;
    auto* layout = new QVBoxLayout(form.listPage());
    auto* primeiro = new QLineEdit;
    auto* memo = new QPlainTextEdit;
    auto* ultimo = new QLineEdit;
    for (QWidget* w : QList<QWidget*>{primeiro, memo, ultimo}) layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);
    primeiro->setFocus();
    QTest::keyClick(primeiro, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "\n");
}

TEST_F(RegisterFormTest, BoundControlsShowAndWriteTheirFields)
{
    TempDir dir;
    db::Database::at(dir.path())
        .ensureTable(db::TableDef("Ficha")
                         .longInt("Codigo")
                         .text("Nome", 10)
                         .date("Data")
                         .time("Hora")
                         .number("Valor")
                         .logical("Ativo")
                         .memo("Obs")
                         .text("Origem", 3)
                         .key({"Codigo"}));
    db::Table t(dir.path(), "Ficha");
    t.open();
    t.insert();
    t.setValue("Codigo", 1);
    t.setValue("Nome", "ANA");
    t.setValue("Data", QDate(2026, 12, 14));
    t.setValue("Hora", QTime(9, 5));
    t.setValue("Valor", 12.5);
    t.setValue("Ativo", true);
    t.setValue("Obs", "linha 1\nlinha 2");
    t.setValue("Origem", "GAR");
    t.post();

    foundation::FieldBindings campos;
    QLineEdit nome, data, hora, valor;
    QCheckBox ativo;
    QPlainTextEdit obs;
    QComboBox origem;
    origem.addItem("Orçamento", "ORC");
    origem.addItem("Garantia", "GAR");
    const QList<QPair<QWidget*, QString>> ligacoes{{&nome, "Nome"},    {&data, "Data"},   {&hora, "Hora"},
                                                   {&valor, "Valor"},  {&ativo, "Ativo"}, {&obs, "Obs"},
                                                   {&origem, "Origem"}};
    for (const auto& [controle, campo] : ligacoes) campos.bind(controle, &t, campo);
    campos.load();
    EXPECT_EQ(nome.text(), "ANA");
    EXPECT_EQ(data.text(), "14/12/2026");
    EXPECT_EQ(hora.text(), "09:05");
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(obs.toPlainText(), "linha 1\nlinha 2");
    EXPECT_EQ(origem.currentText(), "Garantia");

    t.edit();
    nome.setText("BRUNO");
    data.setText("01/02/2027");
    hora.clear();
    ativo.setChecked(false);
    origem.setCurrentIndex(0);
    campos.store();
    t.post();
    EXPECT_EQ(t.value("Nome").toString(), "BRUNO");
    EXPECT_EQ(t.value("Data").toDate(), QDate(2027, 2, 1));
    EXPECT_TRUE(t.fieldByName("Hora").isNull());
    EXPECT_FALSE(t.value("Ativo").toBool());
    EXPECT_EQ(t.value("Origem").toString(), "ORC");

    t.edit();
    data.setText("31/02/2027");
    EXPECT_THROW(campos.store(), db::DbError);
    t.cancel();
    nome.setText(QString(300, 'X'));  // the box takes no more than the field's 10 characters
    EXPECT_EQ(nome.text(), "XXXXXXXXXX");
    EXPECT_EQ(t.value("Data").toDate(), QDate(2027, 2, 1));

    campos.setReadOnly(true);
    EXPECT_TRUE(nome.isReadOnly());
    EXPECT_FALSE(ativo.isEnabled());
}

// A bad date or number is said as the user leaves its box, in the box's own caption, once; the
// focus stays there. The save refuses it with the same words.
TEST_F(RegisterFormTest, BoundDateAndNumberBoxesAreCheckedOnLeaving)
{
    TempDir dir;
    db::Database::at(dir.path())
        .ensureTable(db::TableDef("Nota").longInt("Codigo").date("DataNota").number("Frete").key({"Codigo"}));
    db::Table t(dir.path(), "Nota");
    t.open();
    t.insert();
    t.setValue("Codigo", 1);

    QWidget janela;
    auto* data = new QLineEdit(&janela);
    auto* frete = new QLineEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    auto* rotuloData = new QLabel("Data Nota:", &janela);
    rotuloData->setBuddy(data);
    auto* rotuloFrete = new QLabel("Valor &Frete", &janela);
    rotuloFrete->setBuddy(frete);
    auto* layout = new QVBoxLayout(&janela);
    for (QWidget* w : std::initializer_list<QWidget*>{rotuloData, data, rotuloFrete, frete, outro})
        layout->addWidget(w);
    foundation::FieldBindings campos;
    campos.bind(data, &t, "DataNota");
    campos.bind(frete, &t, "Frete");
    janela.show();
    QApplication::setActiveWindow(&janela);

    const struct {
        QLineEdit* caixa;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {data, "31/02/2026", "Data Nota: 31/02/2026 não é uma data válida."},
        {frete, "abc", "Valor Frete: abc não é um número válido."},
    };
    for (const auto& c : casos) {
        mensagens.clear();
        c.caixa->setFocus();
        c.caixa->setText(c.texto);
        QTest::keyClick(c.caixa, Qt::Key_Tab);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(QApplication::focusWidget(), c.caixa);
        try {
            campos.store();
            ADD_FAILURE() << c.texto << " was saved";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        c.caixa->clear();
    }
    mensagens.clear();
    data->setFocus();
    data->setText("28/02/2026");
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), frete);
}

}  // namespace
}  // namespace plexon::test

namespace plexon::test {
namespace {

// A register of masters whose page edits the master's people, a detail table with its own
// "Incluir", "Gravar" and "Cancelar"; the register's "Gravar" refuses while a person is typed.
// The master is known by `chave` (its key fields).
class PeopleRegister : public RegisterForm {
public:
    PeopleRegister(const QString& folder, const QStringList& chave)
        : mestre(folder, "Mestre"), pessoa(folder, "Pessoa")
    {
        pessoa.setMasterSource(&mestre, "Codigo", "Mestre");
        lista = new QTableView(listPage());
        lista->setObjectName("lista");
        ui::bindTableView(lista, new ui::DatasetModel(&mestre, {{"Codigo", 60}}, this));
        (new QVBoxLayout(listPage()))->addWidget(lista);
        pagina = addPage("TabPessoas", "Pessoas");
        nome = new QLineEdit(pagina);
        nome->setObjectName("nome");
        fields().bind(nome, &pessoa, "Nome");
        incluir = makeButton(pagina, "incluir", "Incluir", [this] {
            pessoa.insert();
            pessoa.setValue("Mestre", mestre.value("Codigo"));
            fields().load();
        });
        gravarPessoa = makeButton(pagina, "gravarPessoa", "Gravar", [this] {
            if (pessoa.state() != db::DatasetState::Insert) return;
            fields().store(&pessoa);
            pessoa.post();
        });
        gravar = makeButton(pagina, "gravar", "Gravar", [this] {
            if (detailEditsClosed()) ++gravacoes;
        });
        auto* layout = new QVBoxLayout(pagina);
        for (QWidget* w : QList<QWidget*>{nome, incluir, gravarPessoa, gravar}) layout->addWidget(w);
        cancelar = makeButton(pagina, "cancelar", "Cancelar", [this] {
            cancelDetailEdits();
            ++cancelamentosDoMestre;
        });
        cancelsRecord(cancelar);
        layout->addWidget(cancelar);
        addDetailEdit({"Pessoas", nome, [this] { return pessoa.state() == db::DatasetState::Insert; },
                       [this] {
                           pessoa.cancel();
                           ++cancelamentos;
                       },
                       {nome, gravarPessoa}});
        detailsFollow(&mestre, chave);
        mestre.open();
        pessoa.open();
    }
    db::Table mestre, pessoa;
    QTableView* lista;
    QWidget* pagina;
    QLineEdit* nome;
    QPushButton *incluir, *gravarPessoa, *gravar, *cancelar;
    int gravacoes = 0, cancelamentos = 0, cancelamentosDoMestre = 0;
};

// A master known by one key field, and one known by two whose first (the branch) every master
// shares: either way another master is another record.
class DetailEditTest : public RegisterFormTest, public ::testing::WithParamInterface<QStringList> {};

TEST_P(DetailEditTest, ADetailEditBelongsToTheMasterOnScreen)
{
    TempDir dir;
    db::Database& banco = db::Database::at(dir.path());
    const QStringList chave = GetParam();
    banco.ensureTable(db::TableDef("Mestre").longInt("Filial").longInt("Codigo").key(chave));
    banco.ensureTable(db::TableDef("Pessoa").longInt("Mestre").text("Nome", 20).key({"Mestre", "Nome"}));
    for (int codigo : {1, 2}) banco.exec("INSERT INTO Mestre (Filial, Codigo) VALUES (1, ?)", {codigo});
    const auto pessoas = [&banco] {
        QStringList linhas;
        db::Query q(banco.folder(), "SELECT Mestre, Nome FROM Pessoa ORDER BY Mestre, Nome");
        q.open();
        for (q.first(); !q.eof(); q.next()) linhas << q.field(0).asString() + "|" + q.field(1).asString();
        return linhas;
    };
    PeopleRegister form(dir.path(), chave);
    form.show();
    form.showPages({form.pagina}, form.pagina);

    // "Gravar" of the register is refused while a person is typed, and the person is kept.
    QTest::mouseClick(form.incluir, Qt::LeftButton);
    QTest::keyClicks(form.nome, "ANA");
    QTest::mouseClick(form.gravar, Qt::LeftButton);
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Pessoas\"."});
    EXPECT_EQ(form.gravacoes, 0);
    EXPECT_EQ(form.nome->text(), "ANA");
    EXPECT_EQ(form.pessoa.state(), db::DatasetState::Insert);
    QTest::mouseClick(form.gravarPessoa, Qt::LeftButton);
    QTest::mouseClick(form.gravar, Qt::LeftButton);
    EXPECT_EQ(form.gravacoes, 1);
    EXPECT_EQ(pessoas(), QStringList{"1|ANA"});

    // A click on the list waits for the person typed: said, and the person brought forward.
    mensagens.clear();
    QTest::mouseClick(form.incluir, Qt::LeftButton);
    QTest::keyClicks(form.nome, "BIA");
    form.PageControl1->setTabVisible(0, true);
    form.PageControl1->setCurrentWidget(form.listPage());
    QTest::mouseClick(form.lista->viewport(), Qt::LeftButton, {}, form.lista->visualRect(form.lista->model()->index(1, 0)).center());
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Pessoas\"."});
    EXPECT_EQ(form.mestre.value("Codigo").toInt(), 1);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.pagina);
    EXPECT_EQ(form.nome->text(), "BIA");
    EXPECT_EQ(form.cancelamentos, 0);
    // Another master reached all the same (not by the user) cancels the person typed under the first.
    ASSERT_TRUE(form.mestre.locate("Codigo", 2));
    EXPECT_EQ(form.cancelamentos, 1);
    EXPECT_EQ(form.pessoa.state(), db::DatasetState::Browse);
    QTest::mouseClick(form.gravarPessoa, Qt::LeftButton);
    EXPECT_EQ(pessoas(), QStringList{"1|ANA"}) << "nothing written under master 2 nor 1";
    mensagens.clear();

    // Coming back to the same master keeps the edit; the master's own "Cancelar" acts and takes
    // it along; closing asks first, and cancels it too once the user agrees.
    QTest::mouseClick(form.incluir, Qt::LeftButton);
    QTest::keyClicks(form.nome, "CAIO");
    ASSERT_TRUE(form.mestre.locate("Codigo", 2));
    EXPECT_EQ(form.cancelamentos, 1);
    QTest::mouseClick(form.cancelar, Qt::LeftButton);
    EXPECT_EQ(form.cancelamentosDoMestre, 1);
    EXPECT_EQ(form.cancelamentos, 2);
    QTest::mouseClick(form.incluir, Qt::LeftButton);
    QTest::keyClicks(form.nome, "DORA");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_FALSE(form.close()) << "Não keeps the window";
    EXPECT_EQ(mensagens, QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.nome->text(), "DORA");
    EXPECT_EQ(form.cancelamentos, 2);
    resposta = ui::Yes;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(form.cancelamentos, 3);
    EXPECT_EQ(pessoas(), QStringList{"1|ANA"});
}

// While a detail edit is open, nothing else on the form acts: a button (clicked, pressed by a key),
// a list, a grid's header; each says so once and brings the edit forward with the focus in its
// box. Its own buttons act, pages change and boxes take typing; a disabled button stays silent.
TEST_F(RegisterFormTest, AnOpenDetailEditRefusesWhatWouldEndIt)
{
    TempDir dir;
    db::Database& banco = db::Database::at(dir.path());
    banco.ensureTable(db::TableDef("Mestre").longInt("Filial").longInt("Codigo").key({"Codigo"}));
    banco.ensureTable(db::TableDef("Pessoa").longInt("Mestre").text("Nome", 20).key({"Mestre", "Nome"}));
    for (int codigo : {1, 2}) banco.exec("INSERT INTO Mestre (Filial, Codigo) VALUES (1, ?)", {codigo});
    PeopleRegister form(dir.path(), {"Codigo"});
    QWidget* outra = form.addPage("TabOutra", "Outra");
    auto* caixa = new QLineEdit(outra);
    int acoes = 0;
    QPushButton* acao = form.makeButton(outra, "acao", "Ação", [&] { ++acoes; });
    QPushButton* desligado = form.makeButton(outra, "desligado", "Desligado", [&] { ++acoes; });
    desligado->setEnabled(false);
    auto* layout = new QVBoxLayout(outra);
    for (QWidget* w : QList<QWidget*>{caixa, acao, desligado}) layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);
    form.showPages({form.pagina, outra}, form.pagina);
    form.PageControl1->setTabVisible(0, true);
    QTest::mouseClick(form.incluir, Qt::LeftButton);
    QTest::keyClicks(form.nome, "ANA");

    const QString recusa = QStringLiteral("Grave ou cancele antes a edição aberta em \"Pessoas\".");
    const auto refused = [&](const char* what, const std::function<void()>& user) {
        SCOPED_TRACE(what);
        mensagens.clear();
        user();
        EXPECT_EQ(mensagens, QStringList{recusa});
        EXPECT_EQ(form.PageControl1->currentWidget(), form.pagina);
        EXPECT_EQ(QApplication::focusWidget(), form.nome);
        EXPECT_EQ(form.nome->text(), "ANA");
        EXPECT_EQ(form.pessoa.state(), db::DatasetState::Insert);
    };
    // The page changes and its box takes typing: the person stays as typed.
    form.PageControl1->setCurrentWidget(outra);
    QTest::keyClicks(caixa, "x");
    EXPECT_EQ(caixa->text(), "x");
    refused("a click", [&] { QTest::mouseClick(acao, Qt::LeftButton); });
    form.PageControl1->setCurrentWidget(outra);
    acao->setFocus();
    refused("the space bar", [&] { QTest::keyClick(acao, Qt::Key_Space); });
    form.PageControl1->setCurrentWidget(outra);
    mensagens.clear();
    QTest::mouseClick(desligado, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty());
    form.PageControl1->setCurrentWidget(form.listPage());
    refused("a list's row", [&] {
        QTest::mouseClick(form.lista->viewport(), Qt::LeftButton, {},
                          form.lista->visualRect(form.lista->model()->index(1, 0)).center());
    });
    EXPECT_EQ(form.mestre.value("Codigo").toInt(), 1);
    form.PageControl1->setCurrentWidget(form.listPage());
    form.lista->setFocus();
    refused("a key on the list", [&] { QTest::keyClick(form.lista, Qt::Key_Down); });
    form.PageControl1->setCurrentWidget(form.listPage());
    refused("the list's header", [&] {
        QHeaderView* titulos = form.lista->horizontalHeader();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(0) + 5, 5));
    });
    refused("the record's save", [&] { QTest::mouseClick(form.gravar, Qt::LeftButton); });
    EXPECT_EQ(acoes, 0);
    EXPECT_EQ(form.gravacoes, 0);

    // Its own button acts; then the rest acts again.
    mensagens.clear();
    QTest::mouseClick(form.gravarPessoa, Qt::LeftButton);
    EXPECT_EQ(form.pessoa.state(), db::DatasetState::Browse);
    form.PageControl1->setCurrentWidget(outra);
    QTest::mouseClick(acao, Qt::LeftButton);
    EXPECT_EQ(acoes, 1);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A register of records typed on one page (a code, a kind chosen from a list, a name), with a
// detail table of their people typed in a panel of its own. The buttons sit beside the pages, and
// the handlers leave the focus where the user cannot type: the register's on the button pressed,
// the detail's "Incluir" on a button of its panel, its "Alterar" on the person's key, which is
// locked while the person is altered.
class TypingRegister : public RegisterForm {
public:
    explicit TypingRegister(const QString& folder) : record(folder, "Ficha"), person(folder, "Pessoa")
    {
        person.setMasterSource(&record, "Codigo", "Ficha");
        page = addPage("TabFicha", "Ficha");
        code = box(page, "code", &record, "Codigo");
        kind = new QComboBox(page);
        kind->setObjectName("kind");
        kind->addItem("CLIENTE", "C");
        kind->addItem("FORNECEDOR", "F");
        fields().bind(kind, &record, "Tipo");
        name = box(page, "name", &record, "Nome");
        panel = new QWidget(page);
        pick = new QPushButton("Escolher", panel);
        personKey = box(panel, "personKey", &person, "Numero");
        personName = box(panel, "personName", &person, "Nome");
        savePerson = makeButton(panel, "savePerson", "Gravar", [this] {
            fields().store(&person);
            person.post();
            panel->setEnabled(false);
        });
        auto* panelLayout = new QVBoxLayout(panel);
        for (QWidget* w : QList<QWidget*>{pick, personKey, personName, savePerson}) panelLayout->addWidget(w);
        auto* pageLayout = new QVBoxLayout(page);
        for (QWidget* w : QList<QWidget*>{code, kind, name, panel}) pageLayout->addWidget(w);

        auto* bar = new QWidget(this);
        layout()->addWidget(bar);
        auto* barLayout = new QHBoxLayout(bar);
        const auto button = [&](const char* id, const char* caption, std::function<void()> handler) {
            QPushButton* b = makeButton(bar, id, caption, std::move(handler));
            barLayout->addWidget(b);
            return b;
        };
        include = button("include", "Incluir", [this] {
            record.insert();
            fields().load();
            ModoDocumento = foundation::kIncludeMode;
            showPages({page}, page);
        });
        alter = button("alter", "Alterar", [this] {
            record.edit();
            fields().load();
            ModoDocumento = foundation::kAlterMode;
            showPages({page}, page);
        });
        // An "Alterar" that puts the focus itself, the cursor at the start of the box.
        alterHere = button("alterHere", "Alterar Aqui", [this] {
            record.edit();
            fields().load();
            ModoDocumento = foundation::kAlterMode;
            showPages({page}, page);
            name->setFocus();
            name->setCursorPosition(0);
        });
        // An "Alterar" that has the user choose the kind first.
        alterKind = button("alterKind", "Alterar Tipo", [this] {
            record.edit();
            fields().load();
            ModoDocumento = foundation::kAlterMode;
            showPages({page}, page);
            kind->setFocus();
        });
        save = button("save", "Gravar", [this] {
            fields().store(&record);
            record.post();
            ModoDocumento.clear();
        });
        includePerson = button("includePerson", "Incluir Pessoa", [this] {
            person.insert();
            person.setValue("Ficha", record.value("Codigo"));
            person.setValue("Numero", 1);
            fields().load();
            panel->setEnabled(true);
            pick->setFocus();
        });
        alterPerson = button("alterPerson", "Alterar Pessoa", [this] {
            person.edit();
            fields().load();
            panel->setEnabled(true);
            personKey->setFocus();
        });
        panel->setEnabled(false);
        addDetailEdit({"Pessoas", personName, [this] { return person.state() != db::DatasetState::Browse; },
                       [this] { person.cancel(); }, {panel}});
        record.open();
        person.open();
    }

    QLineEdit* box(QWidget* parent, const char* objectName, db::Dataset* dataset, const char* field)
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(objectName);
        fields().bind(e, dataset, field);
        return e;
    }

    db::Table record, person;
    QWidget *page, *panel;
    QLineEdit *code, *name, *personKey, *personName;
    QComboBox* kind;
    QPushButton *pick, *savePerson, *include, *alter, *alterHere, *alterKind, *save, *includePerson, *alterPerson;

protected:
    // Closing gives up the record being typed, as its "Cancelar" would.
    void FormClose() override
    {
        record.cancel();
        ModoDocumento.clear();
        showList();
    }
};

class TypingRegisterTest : public RegisterFormTest {
protected:
    void SetUp() override
    {
        RegisterFormTest::SetUp();
        db::Database& database = db::Database::at(dir.path());
        database.ensureTable(db::TableDef("Ficha").longInt("Codigo").text("Tipo", 1).text("Nome", 20).key({"Codigo"}));
        database.ensureTable(
            db::TableDef("Pessoa").longInt("Ficha").longInt("Numero").text("Nome", 20).key({"Ficha", "Numero"}));
        database.exec("INSERT INTO Ficha (Codigo, Tipo, Nome) VALUES (1, 'C', 'ANA')");
        form = std::make_unique<TypingRegister>(dir.path());
        form->show();
        QApplication::setActiveWindow(form.get());
        form->record.first();
    }
    void TearDown() override
    {
        form.reset();
        RegisterFormTest::TearDown();
    }
    // The rows of a table, "key|name" each.
    QStringList rows(const QString& sql) const
    {
        QStringList out;
        db::Query q(dir.path(), sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) out << q.field(0).asString() + "|" + q.field(1).asString();
        return out;
    }
    // A button pressed: the focus lands in the box, what is typed next there is what its save
    // stores.
    struct Typed {
        const char* action;
        QPushButton* TypingRegister::*button;
        QLineEdit* TypingRegister::*focus;
        const char* typed;
        QStringList stored;
    };
    void pressAndType(const Typed& c, QPushButton* saves, const QString& sql)
    {
        SCOPED_TRACE(c.action);
        QTest::mouseClick(form.get()->*c.button, Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, form.get()->*c.focus) << (focus ? focus->objectName().toStdString() : "nothing");
        QTest::keyClicks(focus, c.typed);
        QTest::mouseClick(saves, Qt::LeftButton);
        EXPECT_EQ(rows(sql), c.stored);
    }

    TempDir dir;
    std::unique_ptr<TypingRegister> form;
};

// The register's own rule, whichever button puts the record in "I" or "A": the focus goes to the
// first box of the page that takes typing, which is the key for a new record and, for an altered
// one, the name (the key is locked, and the kind's list shows its choice: a letter typed there
// would pick another kind); the cursor at the end of what the box holds, also in a box the form
// put the focus in itself. A list the form has the user choose in first keeps the focus.
TEST_F(TypingRegisterTest, AfterIncluirAndAlterarOfARecordTheFocusIsInItsFirstBoxThatTakesTyping)
{
    const Typed cases[] = {
        {"Incluir", &TypingRegister::include, &TypingRegister::code, "2", {"1|ANA", "2|"}},
        {"Alterar", &TypingRegister::alter, &TypingRegister::name, " MARIA", {"1|ANA MARIA", "2|"}},
        {"Alterar, the focus put by the form", &TypingRegister::alterHere, &TypingRegister::name, " SILVA",
         {"1|ANA MARIA SILVA", "2|"}},
    };
    for (const Typed& c : cases) {
        form->record.first();
        pressAndType(c, form->save, "SELECT Codigo, Nome FROM Ficha ORDER BY Codigo");
    }
    form->record.first();
    QTest::mouseClick(form->alterKind, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form->kind);
    QTest::keyClick(form->kind, Qt::Key_Down);
    QTest::mouseClick(form->save, Qt::LeftButton);
    EXPECT_EQ(rows("SELECT Codigo, Tipo FROM Ficha ORDER BY Codigo"), (QStringList{"1|F", "2|"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A detail edit opened by its button takes the focus in its first box that takes typing,
// wherever the handler left it: on a button of its panel after "Incluir", on its locked key after
// "Alterar". What is typed next is the person stored.
TEST_F(TypingRegisterTest, ADetailEditOpenedByItsButtonTakesTheFocusInItsFirstBoxThatTakesTyping)
{
    QTest::mouseClick(form->alter, Qt::LeftButton);
    const Typed cases[] = {
        {"Incluir", &TypingRegister::includePerson, &TypingRegister::personKey, "7", {"17|"}},
        {"Alterar", &TypingRegister::alterPerson, &TypingRegister::personName, "BIA", {"17|BIA"}},
    };
    for (const Typed& c : cases) pressAndType(c, form->savePerson, "SELECT Numero, Nome FROM Pessoa ORDER BY Numero");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Closing the window over a record being included or altered asks first: "Não" keeps the
// window with what was typed, "Sim" gives the record up and nothing of it is stored.
TEST_F(TypingRegisterTest, ClosingOverARecordBeingTypedAsksFirst)
{
    struct Case {
        const char* action;
        QPushButton* TypingRegister::*button;
        const char* typed;
        const char* question;
    };
    const Case cases[] = {
        {"Incluir", &TypingRegister::include, "2", "Cancelar a inclusão em andamento e fechar a janela?"},
        {"Alterar", &TypingRegister::alter, " MARIA", "Cancelar a alteração em andamento e fechar a janela?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->record.first();
        QTest::mouseClick(form.get()->*c.button, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        mensagens.clear();
        resposta = ui::No;
        EXPECT_FALSE(form->close());
        EXPECT_EQ(mensagens, QStringList{c.question});
        EXPECT_TRUE(form->isVisible());
        EXPECT_NE(form->record.state(), db::DatasetState::Browse) << "the record still being typed";
        resposta = ui::Yes;
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(rows("SELECT Codigo, Nome FROM Ficha ORDER BY Codigo"), QStringList{"1|ANA"});
    }
    // A window with nothing being typed closes without a word.
    form->show();
    mensagens.clear();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Closing the window over a record being altered and pressing Enter on the question, as a user
// does on any box: the program's real box answers "Não", and the window stays with the record as
// typed, which its "Gravar" stores.
TEST_F(TypingRegisterTest, EnterOnTheClosingQuestionKeepsTheRecordAsTyped)
{
    QTest::mouseClick(form->alter, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), " MARIA");
    const QStringList asked = pressingOnRealBoxes(Qt::Key_Return, [&] { EXPECT_FALSE(form->close()); });
    EXPECT_EQ(asked, QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->name->text(), "ANA MARIA");
    QTest::mouseClick(form->save, Qt::LeftButton);
    EXPECT_EQ(rows("SELECT Codigo, Nome FROM Ficha ORDER BY Codigo"), QStringList{"1|ANA MARIA"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, DetailEditTest,
                         ::testing::Values(QStringList{"Codigo"}, QStringList{"Filial", "Codigo"}),
                         [](const ::testing::TestParamInfo<QStringList>& i) { return i.param.join("").toStdString(); });

}  // namespace
}  // namespace plexon::test

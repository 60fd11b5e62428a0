// The register's pop-up menu opens the credit information, the movement query and the two
// listings for the customer the list stands on.
#include "RegisterFixture.h"

#include "customers/ConsultaMovProduto.h"
#include "customers/InfCadastrais.h"
#include "customers/RelCadCliFor.h"
#include "customers/RelClientesPorCidade.h"
#include "customers/AtualizaCodMunicipio.h"
#include "customers/ConsultaCadastroNfe.h"
#include "foundation/LayoutGrid.h"
#include "foundation/Permissoes.h"
#include "platform/os/Clock.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/ControlledPermissions.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

using namespace plexon;
using namespace plexon::customers;

namespace {

using CustomerMenuTest = test::RegisterFixture;

// Looks the action up first in the pop-up menu itself, then in each submenu, and stops at the
// first hit. A missing name records a test failure and returns null.
QAction* item(TFoCadastroCliFor& f, const char* nome)
{
    QAction* a = f.PopupLista->findChild<QAction*>(QLatin1String(nome));
    if (!a)
        for (QMenu* sub : f.PopupLista->findChildren<QMenu*>())
            if ((a = sub->findChild<QAction*>(QLatin1String(nome)))) break;
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

TEST_F(CustomerMenuTest, TheItemsOpenTheirWindowsForTheCurrentCustomer)
{
    TFoCadastroCliFor& f = abre();
    posiciona(120);
    ASSERT_EQ(f.DbGrid_FoCadastroCliFor->contextMenuPolicy(), Qt::CustomContextMenu);

    // The credit window opens non-modally, with its search box and its query both on code 120.
    item(f, "MnDadosCadastrais")->trigger();
    ASSERT_NE(foInfCadastrais, nullptr);
    EXPECT_TRUE(foInfCadastrais->isVisible());
    EXPECT_EQ(foInfCadastrais->edPesq->text(), "120");
    EXPECT_EQ(foInfCadastrais->qrClientes->fieldByName("COD_CLIFOR").asInteger(), 120);
    foInfCadastrais->close();

    QString cliente, produto;
    // The movement query opens modally; the handler copies its customer and product boxes, and the
    // product must be empty.
    modal = [&](QDialog& d) {
        if (auto* janela = qobject_cast<TfoConsultaMovProduto*>(&d)) {
            cliente = janela->eCliente->text();
            produto = janela->eProduto->text();
        }
    };
    item(f, "MnMovimentacaoCliente")->trigger();
    EXPECT_EQ(cliente, "120");
    EXPECT_EQ(produto, "");

    item(f, "MnRelCadastroCompleto")->trigger();
    ASSERT_NE(FoRelCadCliFor, nullptr);
    EXPECT_TRUE(FoRelCadCliFor->isVisible());
    EXPECT_EQ(FoRelCadCliFor->windowTitle(), "Relatorio do Cadastro - Completo");
    FoRelCadCliFor->close();
    item(f, "MnRelPorCidade")->trigger();
    ASSERT_NE(foRelClientesPorCidade, nullptr);
    EXPECT_EQ(foRelClientesPorCidade->windowTitle(), "Clientes por Cidade");
    foRelClientesPorCidade->close();
    // After the pending deletions run, the listing's global pointer is null, so closing the window
    // frees it and clears that pointer.
    liberaExclusoes();
    EXPECT_EQ(foRelClientesPorCidade, nullptr) << "closing frees it";
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(CustomerMenuTest, RefusedPermissionsOpenNothing)
{
    // With no grants, every guarded item shows exactly one "não possui permissão" message. No
    // modal dialog opens and no global form is created.
    test::controlledPermissions();
    TFoCadastroCliFor& f = abre();
    posiciona(120);
    int modais = 0;
    modal = [&](QDialog&) { ++modais; };
    const char* guardados[] = {"MnLogAlteracao", "MnMovimentacaoCliente", "MnTrocarSistema", "MnDadosCadastrais",
                               "MnRelCadastroCompleto", "MnRelPorCidade"};
    for (const char* nome : guardados) {
        mensagens.clear();
        item(f, nome)->trigger();
        ASSERT_EQ(mensagens.size(), 1) << nome;
        EXPECT_TRUE(mensagens[0].contains("não possui permissão")) << nome << mensagens[0].toStdString();
    }
    mensagens.clear();
    // The municipality button names the refused permission itself, AcessoAtualizarCodMunicipio.
    filho<QPushButton>("BtnAtualizaMunicipios")->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("AcessoAtualizarCodMunicipio"));
    EXPECT_EQ(modais, 0);
    EXPECT_EQ(foInfCadastrais, nullptr);
    EXPECT_EQ(FoRelCadCliFor, nullptr);
    EXPECT_EQ(foAtualizaCodMunicipio, nullptr);
}

TEST_F(CustomerMenuTest, TheChangeLogShowsTheCustomersRowsOnly)
{
    test::controlledPermissions({"AcessoConsultaLogAlteraClifor", "AcessoAtualizarCodMunicipio"});
    // Four log rows: two for code 120 in branch 1, one for 120 in branch 2 and one for 121. Only
    // the first two may appear, by date (day 3, then day 9).
    for (auto [filial, codigo, dia, nome] : {std::tuple{1, 120, 3, "HELENA ANTIGA"}, std::tuple{1, 120, 9, "HELENA M"},
                                             std::tuple{2, 120, 4, "OUTRA FILIAL"}, std::tuple{1, 121, 4, "IGOR"}})
        test::insertRow("Brixel", "Sped_AlteraClifor",
                        {{"Filial", filial}, {"Cod_Clifor", codigo}, {"Dt_Altera", QDate(2026, 3, dia)}, {"Nome", nome}});
    TFoCadastroCliFor& f = abre();
    posiciona(120);
    QString titulo, painel;
    QStringList nomes, colunas;
    // Reads the dialog's title, panel and grid; the grid's column 1 holds the previous name.
    modal = [&](QDialog& d) {
        titulo = d.windowTitle();
        painel = d.findChild<QLabel*>("PanelTitulo")->text();
        auto* grade = d.findChild<QTableView*>("GridLog");
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < grade->model()->rowCount(); ++r) nomes << grade->model()->index(r, 1).data().toString();
    };
    item(f, "MnLogAlteracao")->trigger();
    // The title joins the code with the customer's current name, not with a logged one.
    EXPECT_EQ(titulo, "Cliente : 120 - HELENA MOTA");
    EXPECT_EQ(painel, "Log de Alteração de Clientes e Fornecedores :");
    EXPECT_EQ(nomes, QStringList({"HELENA ANTIGA", "HELENA M"}));
    EXPECT_EQ(colunas, QStringList({"Data Altera", "Nome Anterior", "Cod Pais", "Cnpj", "Insc Est", "Cod Municipio",
                                    "Suframa", "Endereco", "Numero", "Complemento", "Bairro"}));

    // The municipality-code form, granted, opens modally.
    QString janela;
    modal = [&](QDialog& d) { janela = d.windowTitle(); };
    filho<QPushButton>("BtnAtualizaMunicipios")->click();
    EXPECT_EQ(janela, "Cadastrar Código do Município no Cliente");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(CustomerMenuTest, EmailsOfTheSelectedRowsGoToTheClipboard)
{
    // Codes 1 and 20 get valid addresses, 5 an empty one and 12 one without "@".
    for (auto [codigo, email] : {std::pair{1, "ana@x.com"}, std::pair{5, ""}, std::pair{12, "semarroba"},
                                 std::pair{20, "daniel@y.com"}})
        valor("UPDATE Clifor SET E_Mail = ? WHERE Filial = 1 AND Cod_Clifor = ?", {email, codigo});
    TFoCadastroCliFor& f = abre();
    QApplication::clipboard()->setText("antes");
    // With nothing selected the item only warns, and the clipboard keeps its earlier text.
    f.DbGrid_FoCadastroCliFor->clearSelection();
    item(f, "MnCopiarEmails")->trigger();
    EXPECT_EQ(mensagens, QStringList({"Nenhum registro selecionado..."}));
    EXPECT_EQ(QApplication::clipboard()->text(), "antes");

    // Rows of codes 20, 1, 5 and 12 (the list is in code order), selected in that order.
    QItemSelectionModel* selecao = f.DbGrid_FoCadastroCliFor->selectionModel();
    // Rows 3, 0, 1, 2 hold codes 20, 1, 5, 12. The copy follows the selection order, so daniel
    // comes before ana, while codes 5 and 12 are dropped.
    for (int linha : {3, 0, 1, 2})
        selecao->select(f.DbGrid_FoCadastroCliFor->model()->index(linha, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    struct Caso {
        bool quebra;
        QString esperado;
    };
    for (const Caso& c : {Caso{true, "daniel@y.com;\r\nana@x.com;\r\n"}, Caso{false, "daniel@y.com;ana@x.com;"}}) {
        mensagens.clear();
        int pergunta = 0;
        // The first confirmation (copy?) is always answered Yes. The second (line breaks?) follows
        // quebra, giving "\r\n" or nothing after each ";". Three messages result: both questions
        // and the closing note.
        dialogos.answer = [&](const ui::MessageRequest& m) {
            if (m.kind != ui::MsgKind::Confirmation) return ui::Ok;
            return ++pergunta == 1 || c.quebra ? ui::Yes : ui::No;
        };
        item(f, "MnCopiarEmails")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), c.esperado);
        ASSERT_EQ(mensagens.size(), 3);
        EXPECT_EQ(mensagens[0], "Confirma copiar os emails dos registros selecionados para área de transferência?\n"
                                "Serão omitidos os que estejam em branco e sem o caracter @");
        EXPECT_EQ(mensagens[2], "Ok, os emails dos registros selecionados estão na sua área de transferência; Use o "
                                "comando CTRL+V para colar onde quiser!");
    }
    item(f, "MnSelecionarNenhum")->trigger();
    EXPECT_FALSE(selecao->hasSelection());
    item(f, "MnSelecionarTodos")->trigger();
    EXPECT_EQ(selecao->selectedRows().size(), f.DbGrid_FoCadastroCliFor->model()->rowCount());
}

TEST_F(CustomerMenuTest, TheSystemSwitchTakesZeroOrOneOnly)
{
    TFoCadastroCliFor& f = abre();
    posiciona(47);
    // Confirmations are answered Yes and everything else Ok. The typed "2" is refused with
    // "Sistema incorreto" and Sistema stays 0. The prompt offers "0" as its default.
    dialogos.answer = [](const ui::MessageRequest& m) { return m.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok; };
    dialogos.inputs = {"2"};
    item(f, "MnTrocarSistema")->trigger();
    EXPECT_EQ(mensagens.value(0), "Tem certeza que desja alterar o sistema deste registro?\n\nInforme : \n"
                                  "0 para CLIENTES\n1 para FORNECEDORES");
    EXPECT_EQ(mensagens.value(1), "Sistema incorreto");
    EXPECT_EQ(dialogos.prompts, QStringList({"Informe o sistema :/Sistema :"}));
    EXPECT_EQ(dialogos.defaults, QStringList({"0"}));
    EXPECT_EQ(valor("SELECT Sistema FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 47").toString(), "0");
    // "1" is accepted and stored. The second run adds only its confirmation, so the count reaches
    // three.
    dialogos.inputs = {"1"};
    item(f, "MnTrocarSistema")->trigger();
    EXPECT_EQ(valor("SELECT Sistema FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 47").toString(), "1");
    EXPECT_EQ(mensagens.size(), 3);
}

// Closing the form writes the grid's layout file in IniDir, named after the grid. Restoring the
// columns deletes that file, warns and closes the form. Once freed, the form has not written the
// file again.
TEST_F(CustomerMenuTest, RestoringTheColumnsRemovesTheLayoutAndClosesWithoutSavingOne)
{
    TFoCadastroCliFor* f = &abre();
    const QString arquivo = foundation::IniDir() + f->DbGrid_FoCadastroCliFor->objectName() + ".ini";
    f->close();
    liberaExclusoes();
    ASSERT_TRUE(QFile::exists(arquivo)) << "closing saves the layout";
    f = &abre();
    QPointer<TFoCadastroCliFor> vivo(f);
    item(*f, "MnRestauraColunas")->trigger();
    liberaExclusoes();
    EXPECT_EQ(mensagens, QStringList({"Para concluir esta alteração, a tela será fechada!!!"}));
    EXPECT_TRUE(vivo.isNull());
    EXPECT_FALSE(QFile::exists(arquivo));
}

// The change of the ICMS transfer rate is logged with the save that stores it; a "Cancelar"
// leaves no line of it.
TEST_F(CustomerMenuTest, TheIcmsTransferChangeIsLogged)
{
    // The clock is fixed in March 2026, so the log goes to LogSys_03_2026 under user ANA.
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    core::contexto().CodUsuario = "ANA";
    TFoCadastroCliFor& f = abre();
    const QString linhaDoIcms = "FoCadastroCliFor|E|ANA|Alterou % de Transf. de Icms de 10 para 12,5| 47 |FABIO NUNES "
                                "Cgc 33444555000100";
    const auto linhasDoIcms = [] {
        return test::readRows("Brixel", "SELECT Janela, Acao, Usuario, Log FROM LogSys_03_2026 WHERE Acao = 'E' AND "
                                        "Log LIKE 'Alterou%'");
    };
    // Entering and leaving with "10" unchanged logs nothing, and leaving with "12,5" writes
    // nothing yet. Only "Gravar" writes the line; "Cancelar" leaves none.
    for (const bool grava : {false, true}) {
        SCOPED_TRACE(grava);
        posiciona(47);
        altera(47);
        f.DbeTransfIcmsEnter("10");
        f.DbeTransfIcmsExit("10");
        f.DbeTransfIcmsEnter("10");
        f.DbeTransfIcmsExit("12,5");
        EXPECT_EQ(linhasDoIcms(), QStringList{});
        filho<QLineEdit>("edCodPais")->setText("1058");
        filho<QPushButton>(grava ? "BotaoGravar" : "BotaoCancelar")->click();
        EXPECT_EQ(linhasDoIcms(), grava ? QStringList{linhaDoIcms} : QStringList{});
    }
}

TEST_F(CustomerMenuTest, TheRegistryLookupPassesFourArgumentsAndFillsTheBoxesFromTheAnswer)
{
    TFoCadastroCliFor& f = abre();
    posiciona(47);
    altera(47);
    // No CPF/CNPJ: asked for, nothing started.
    filho<QLineEdit>("MeCGC_Frente")->setText("");
    // With an empty CPF/CNPJ the button only asks for it and starts nothing.
    filho<QPushButton>("BtnConsultaCadastro")->click();
    EXPECT_EQ(mensagens, QStringList({"Preencha o cnpj"}));

    // A stand-in program records its arguments.
    test::TempDir dir;
    const QString registro = dir.file("argumentos.txt");
    const QString script = dir.file("consulta.sh");
    {
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The script writes each argument in brackets, one per line, to the record file; the
        // owner-execute permission lets it run.
        s.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '%1'\n").arg(registro).toUtf8());
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    os::IniFile ini(os::Paths::installFile(kArquivoCfgNfe));
    ini.writeString(kSecaoAcessoNfe, "Caminho", dir.path() + "/");
    ini.writeString(kSecaoAcessoNfe, "NomeApp", "consulta.sh");
    filho<QLineEdit>("MeCGC_Frente")->setText("33444555000100");
    filho<QLineEdit>("edCodPais")->setText("0639");
    // The lookup empties the clipboard before running, so this older answer is never applied.
    QApplication::clipboard()->setText("Nome@DE ANTES");
    mensagens.clear();
    filho<QPushButton>("BtnConsultaCadastro")->click();
    QFile r(registro);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // The arguments are the fixed "NFe_Cadastro" and "Brixel", the branch 1 and the CNPJ.
    EXPECT_EQ(QString::fromUtf8(r.readAll()), "[NFe_Cadastro]\n[Brixel]\n[1]\n[33444555000100]\n");
    // The clipboard was emptied first and the program left nothing: nothing changes.
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "FABIO NUNES");
    EXPECT_EQ(filho<QLineEdit>("edCodPais")->text(), "0639");
    EXPECT_TRUE(mensagens.isEmpty());

    // Applying an answer fills the named boxes and resets the country to 1058, replacing the 0639
    // typed before.
    f.AplicaRespostaCadastro("Nome@ACME LTDA\r\nUf@SC\r\nCodMunic@4205407\r\n");
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "ACME LTDA");
    EXPECT_EQ(filho<QLineEdit>("EdEstado")->text(), "SC");
    EXPECT_EQ(filho<QLineEdit>("DbeCodunicipioEndClifor")->text(), "4205407");
    EXPECT_EQ(filho<QLineEdit>("edCodPais")->text(), "1058");

    // A program that cannot start is reported, and the boxes stay as they were.
    ini.writeString(kSecaoAcessoNfe, "NomeApp", "nao_existe.sh");
    // A NomeApp that cannot be started produces one message naming the program, and the boxes keep
    // their values.
    mensagens.clear();
    filho<QPushButton>("BtnConsultaCadastro")->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("A consulta do cadastro não foi concluída: o programa ")) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains("nao_existe.sh"));
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "ACME LTDA");

    // Without "CfgNfe.ini" nothing starts.
    QFile::remove(registro);
    QFile::remove(os::Paths::installFile(kArquivoCfgNfe));
    // Without the settings file nothing runs, so the record file is not created again.
    filho<QPushButton>("BtnConsultaCadastro")->click();
    EXPECT_FALSE(QFile::exists(registro));
}

TEST_F(CustomerMenuTest, TheMunicipalityBangsWorkWhileEditing)
{
    test::insertRow("Brixel", "UF", {{"SgUf", "RS"}, {"CoUf", "43"}, {"NoUf", "RIO GRANDE DO SUL"}});
    test::insertRow("Brixel", "MUNIC", {{"CoMunicipio", "4300604"}, {"NoMunicipio", "ALVORADA"}});
    test::insertRow("Brixel", "MUNIC", {{"CoMunicipio", "4304606"}, {"NoMunicipio", "CANOAS"}});
    abre();
    posiciona(47);
    // Browsing: the "!" fills nothing.
    filho<QPushButton>("BtnBuscaMunicipio")->click();
    // While browsing, the button fills nothing.
    EXPECT_EQ(filho<QLineEdit>("DbeCodunicipioEndClifor")->text(), "");
    altera(47);
    filho<QPushButton>("BtnBuscaMunicipio")->click();
    // While editing, it fills the code box and also sets the combo to the same municipality.
    EXPECT_EQ(filho<QLineEdit>("DbeCodunicipioEndClifor")->text(), "4300604");
    EXPECT_EQ(filho<QComboBox>("DblCodMunicEndCliente")->currentData().toString(), "4300604");
    filho<QLineEdit>("EdCidEnt")->setText("Canoas");
    filho<QLineEdit>("EdEstEnt")->setText("RS");
    // The delivery button uses the delivery city and state; the typed "Canoas" still finds the
    // "CANOAS" row.
    filho<QPushButton>("BtnBuscaMunicipioEnt")->click();
    EXPECT_EQ(filho<QLineEdit>("DbeCodunicipioEndEntregaClifor")->text(), "4304606");
    preencheObrigatorios("FABIO NUNES");
    grava();
    EXPECT_EQ(valor("SELECT CodMunicipio FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 47").toString(), "4300604");
}

TEST_F(CustomerMenuTest, TheStampPickerWritesTheChosenCodesAndTheSellerDashEmptiesTheSeller)
{
    for (int codigo : {3, 7, 9})
        test::insertRow("Brixel", "Carimbo",
                        {{"Car_Codigo", codigo}, {"CAR_DESC1", QStringLiteral("CARIMBO %1").arg(codigo)}});
    abre();
    posiciona(47);
    altera(47);
    QStringList titulos;
    // In the picker, rows 2 and 0 (codes 9 and 3) are each added with BtnSel, then Btn_sel
    // confirms.
    modal = [&](QDialog& d) {
        auto* lista = d.findChild<QTableView*>("DbgLista");
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            titulos << lista->model()->headerData(c, Qt::Horizontal).toString();
        for (int linha : {2, 0}) {
            lista->setCurrentIndex(lista->model()->index(linha, 0));
            d.findChild<QAbstractButton*>("BtnSel")->click();
        }
        d.findChild<QAbstractButton*>("Btn_sel")->click();
    };
    filho<QPushButton>("BtnPesqCarimbo")->click();
    EXPECT_EQ(titulos, QStringList({"Codigo", "Descricao", "Linha 1", "Linha 2", "Linha 3"}));
    // The chosen codes are joined with commas in the order they were picked.
    EXPECT_EQ(filho<QLineEdit>("DbeCodCarimbosAdiNFE")->text(), "9,3");
    // The seller's dash button empties the seller, which is saved as NULL.
    filho<QPushButton>("BtnLimpaVendedor")->click();
    preencheObrigatorios("FABIO NUNES");
    grava();
    EXPECT_EQ(valor("SELECT CodCarimbosAdiNFE FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 47").toString(), "9,3");
    EXPECT_TRUE(valor("SELECT Cod_Vend1 FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 47").isNull());
}

class OpenedAddresses : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { abertos << url.toString(); }

public:
    QStringList abertos;
};

TEST_F(CustomerMenuTest, ThePresetLinkGetsTheCnpjOnTheClipboardAndOpensOnlyWhenSet)
{
    OpenedAddresses enderecos;
    QDesktopServices::setUrlHandler("https", &enderecos, "open");
    TFoCadastroCliFor& f = abre();
    posiciona(47);
    // With the link parameter empty the item opens nothing; once it is set, the item opens that
    // address and the customer's CNPJ is left on the clipboard.
    foundation::parametros().LinkConsCnpjSitCadFinanc.clear();
    item(f, "MnSituacaoCadastral")->trigger();
    foundation::parametros().LinkConsCnpjSitCadFinanc = "https://consulta.example/situacao";
    item(f, "MnSituacaoCadastral")->trigger();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(enderecos.abertos, QStringList({"https://consulta.example/situacao"}));
    EXPECT_EQ(QApplication::clipboard()->text(), "33444555000100");
    // The TecVivaVido integration follows its parameter; its entry does nothing.
    foundation::parametros().IntegrarTecVivaVido = false;
    // The menu re-reads IntegrarTecVivaVido each time it is about to show, enabling or disabling
    // the integration submenu.
    emit f.PopupLista->aboutToShow();
    EXPECT_FALSE(f.PopupLista->findChild<QMenu*>("MnIntegracao")->isEnabled());
    foundation::parametros().IntegrarTecVivaVido = true;
    emit f.PopupLista->aboutToShow();
    EXPECT_TRUE(f.PopupLista->findChild<QMenu*>("MnIntegracao")->isEnabled());
    item(f, "MnAtualizarTecVivaVido")->trigger();
    EXPECT_TRUE(mensagens.isEmpty());
}

}  // namespace

#include "CustomerMenuTest.moc"

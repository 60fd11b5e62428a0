// The firm editor through its controls: numbering over every type of the branch, the list of
// every branch with its filters, the header checks, the CPF/CNPJ requirement, cancel, close,
// alter and delete with their passwords, a document of another branch, and the panel's opening.
#include "FirmFixture.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "platform/db/Errors.h"
#include "platform/print/ReportOutput.h"
#include "quotes/FirmHeaderChecks.h"
#include "support/BoundBoxes.h"
#include "support/RefusedWrites.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace plexon::test {
namespace {

using quotes::TFoCadOrcamentosFervolinhoseCia;

// Empty subclass that gives these tests their own suite name over FirmFixture's form, data helpers
// and message capture.
class CadOrcamentosFervolinhoseCiaTest : public FirmFixture {};

TEST_F(CadOrcamentosFervolinhoseCiaTest, IncludeNumbersOverEveryTypeOfTheBranchAndFillsItsDefaults)
{
    // Branch 1 already holds an Osv 7 and an Orc 30, and branch 2 holds a Con 50. The new number
    // is 31, one past the highest of branch 1 over every type; branch 2's 50 is left out.
    documento("Osv", 7);
    documento("Orc", 30);
    cliente(2, 5, "OUTRA FILIAL", "1");
    documento("Con", 50, {{"Filial", 2}});
    abre();
    // The fixture's type chooser picks the radio button named here when Incluir opens it.
    tipoEscolhido = "RbInstalacao";
    // Incluir writes the header row at once. The checks below read Seguradora, Situacao and
    // HoraEntrada from the database before any Gravar.
    form->BtnIncluir->click();

    ASSERT_EQ(pagina(), form->TsAbertura);
    EXPECT_TRUE(form->isPageVisible(form->TsEncerramento));
    // The first tab stays hidden while a document is being included.
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->ModoDocumento, "I");
    EXPECT_EQ(form->EdNumero->text(), "31");
    EXPECT_EQ(form->LbTipo->text(), "Instalação");
    EXPECT_EQ(form->EdPrazoEntrega->text(), "Segurado");
    EXPECT_EQ(form->EdDataEntrada->text(), "14/12/2026");
    EXPECT_EQ(cabecalho("Seguradora", "Ins", 31), "700000");
    EXPECT_EQ(cabecalho("Situacao", "Ins", 31), "A");
    EXPECT_EQ(cabecalho("HoraEntrada", "Ins", 31).left(5), "09:41");
    // Garantia and CheCapo start as 0 in the stored row.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 31 AND Garantia = 0 AND CheCapo = 0"), 1);
    preencheCabecalho();
    form->BtnGravar->click();
    ASSERT_EQ(pagina(), form->listPage()) << mensagens.join('|').toStdString();

    // Numbering counts over every type, so the Con that follows Ins 31 gets 32.
    tipoEscolhido = "RbConserto";
    form->BtnIncluir->click();
    EXPECT_EQ(form->EdNumero->text(), "32");  // a "Con" never shares a number with an "Ins"
    EXPECT_EQ(form->LbTipo->text(), "Conserto");
    EXPECT_EQ(cabecalho("Tipo", "Con", 32), "Con");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheFirstDocumentOfABranchIsNumberOneAndClosingTheChooserKeepsConserto)
{
    abre();
    // When the chooser returns no choice, a document is still created: a Con numbered 1, because
    // the branch has none yet.
    tipoEscolhido = "nenhum";  // the chooser closed without a choice
    form->BtnIncluir->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Filial = 1 AND Tipo = 'Con' AND Codigo = 1"), 1);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, SavingCollectsEveryFailureIntoOneMessageThenSavesAndListsTheDocument)
{
    abre();
    form->BtnIncluir->click();
    // Gravar on an untouched new document collects every failed check into one message instead of
    // stopping at the first.
    form->BtnGravar->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(
        mensagens[0].startsWith("Erros encontrados impedem de gravar a OS : \n\n Cliente não foi selecionado!"));
    EXPECT_TRUE(mensagens[0].endsWith("\n Ferramentas / MAterial não está preenchido!"));
    // Two line breaks follow the heading and one comes before each later failure, so 12 breaks
    // mean 1 + 10 = 11 failures.
    EXPECT_EQ(mensagens[0].count('\n'), 12);  // eleven failures
    EXPECT_EQ(pagina(), form->TsAbertura);
    // A refused save writes none of the header's fields.
    EXPECT_EQ(cabecalho("Iluminacao", "Con", 1), "");

    mensagens.clear();
    // Two filter boxes are filled first so the save can be seen emptying them.
    form->EFtNumOs->setText("99");
    form->CbxTipo->setCurrentIndex(1);
    preencheCabecalho();
    // The reception entry with data 2 is the value that ends up in Orcamentista.
    form->CbxRecepcao->setCurrentIndex(form->CbxRecepcao->findData(2));
    form->EdSolicitante->setText("JOÃO");
    form->EdCondPgto->setText("30 DIAS");
    form->CkGarantia->setChecked(true);
    form->MmServSolic->setPlainText("TROCAR GÁS");
    form->BtnGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(form->ModoDocumento, "");
    EXPECT_EQ(form->EFtNumOs->text(), "");  // the four filters emptied
    EXPECT_EQ(form->CbxTipo->currentIndex(), -1);
    // After the save, the list query is positioned on the saved document, with its customer's name
    // taken from the join.
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 1);
    EXPECT_EQ(form->qrOrc->fieldByName("NOME").asString(), "ANA SILVA");
    const QStringList esperados{"5",  "2",   "JOÃO", "30 DIAS", "2026-12-20", "LED",        "3", "4",
                                "X1", "S-9", "2010", "2 ANOS",  "ESCADA",     "TROCAR GÁS", "0"};
    const QStringList campos{"Cod_Clifor",     "Orcamentista",         "NomeCondut",     "CondPgto",    "DataPrevSai",
                             "Iluminacao",     "Cod_Equipto",          "Cod_MarcaEquip", "ModeloEquip", "Serie_Equipto",
                             "AnoFabricEquip", "TempoInstalacaoEquip", "Observacao",     "ServSolic",   "Vistoriador"};
    // left() keeps only as many characters as the expected text. A value stored with more, such as
    // a time after a date, still matches.
    for (int i = 0; i < campos.size(); ++i)
        EXPECT_EQ(cabecalho(campos[i], "Con", 1).left(esperados[i].size()), esperados[i]) << campos[i].toStdString();
    // The checked Garantia box is stored as 1.
    EXPECT_EQ(conta("SELECT Garantia FROM OrcaOfic WHERE Codigo = 1"), 1);
}

// The document's number, clicked after "Alterar", takes no key: the document and its items stay
// under their number.
TEST_F(CadOrcamentosFervolinhoseCiaTest, AStrayKeyAfterAlterarLeavesTheNumberAndTheRowsUnderIt)
{
    documento("Con", 1);
    item("Con", 1, 1, "Serv", 9, 1, 50);
    item("Con", 1, 2, "Serv", 9, 2, 25);
    abre();
    // The form is shown and made active so mouse clicks and keys reach its widgets.
    test::showActive(form.data());
    // Each edit positions the list on document 1 and enters Alterar. The ASSERT returns only from
    // the lambda.
    const auto edita = [&] {
        posiciona(1);
        QTest::mouseClick(form->BtnAlterar, Qt::LeftButton);
        ASSERT_EQ(form->ModoDocumento, "A");
    };
    const auto grava = [&] {
        QTest::mouseClick(form->BtnGravar, Qt::LeftButton);
        EXPECT_EQ(form->ModoDocumento, "") << mensagens.join('|').toStdString();
    };
    edita();
    // Clicking into the number, pressing End and typing 5 still leaves the text as 1, because the
    // box takes no key in Alterar.
    QTest::mouseClick(form->EdNumero, Qt::LeftButton);
    QTest::keyClick(form->EdNumero, Qt::Key_End);
    QTest::keyClicks(form->EdNumero, "5");
    EXPECT_EQ(form->EdNumero->text(), "1");
    grava();
    // The header and its two items stay under number 1, and no row exists under any other number.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo <> 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE NumOrca = 1"), 2);

    test::expectBoxesChecked(
        test::checkKeptBoxesUnchanged({.form = form.data(), .fields = &form->fields(), .edit = edita, .save = grava}),
        {"EdNumero"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, APastServiceDateFailsOnlyWhenRetyped)
{
    // The stored service date counts as past for this test.
    documento("Con", 1, {{"DataPrevSai", QDate(2026, 12, 1)}});
    abre();
    posiciona(1);
    form->BtnAlterar->click();
    // Entering and leaving the date box without typing leaves DataServicoAlterada false, so Gravar
    // does not judge the old past date.
    form->EdDataServicoEnter();
    form->EdDataServicoExit();  // entered and left untouched
    form->BtnGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    ASSERT_EQ(pagina(), form->listPage());

    posiciona(1);
    form->BtnAlterar->click();
    EXPECT_FALSE(form->DataServicoAlterada);
    form->EdDataServicoEnter();
    // Typing a date marks it as changed, and the check against the current date then refuses the
    // save. The stored date is left as it was.
    form->EdDataServico->setText("02/12/2026");
    form->EdDataServicoExit();
    form->BtnGravar->click();
    EXPECT_EQ(mensagens,
              QStringList{"Erros encontrados impedem de gravar a OS : \n\n Data de agendamento da OS não pode "
                          "ser menor que a data atual!"});
    EXPECT_EQ(cabecalho("DataPrevSai", "Con", 1), "2026-12-01");

    // A document opened again starts with the flag cleared.
    form->BtnCancelar->click();
    // Reopening through Alterar clears DataServicoAlterada, so a date changed in an earlier edit
    // is not judged again.
    posiciona(1);
    form->BtnAlterar->click();
    EXPECT_FALSE(form->DataServicoAlterada);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheServiceDateTakesBareDigitsAndRefusesAWrongDateOnce)
{
    documento("Con", 1);
    abre();
    posiciona(1);
    form->BtnAlterar->click();
    // The window must be active for setFocus and the key clicks below to land.
    QApplication::setActiveWindow(form);
    QLineEdit* data = form->EdDataServico;
    // Clears the box, moves to its start and types the digits as a user would.
    const auto digita = [data](const char* digitos) {
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        QTest::keyClick(data, Qt::Key_Home);
        QTest::keyClicks(data, QString::fromLatin1(digitos));
    };
    // Eight bare digits fill the dd/MM/yyyy mask, and the separators come from the mask.
    digita("20122026");
    EXPECT_EQ(data->text(), "20/12/2026");
    // Leaving with Tab validates the date, and a valid date gives no message.
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();

    // Keys typed while the message is open do not land in the box.
    digita("32132026");
    // While the message is open, the fixture's reply types 10 at the start of the box. The text
    // afterwards still reads 32/13/2026, so those keys did not land.
    resposta = [data](const ui::MessageRequest&) {
        QTest::keyClick(data, Qt::Key_Home);
        QTest::keyClicks(data, QStringLiteral("10"));
        return ui::Ok;
    };
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(data->text(), "32/13/2026");
    // Focus returns to the date box so the user can correct it, and the single Tab produced only
    // one message.
    EXPECT_EQ(QApplication::focusWidget(), data);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheBareMaskOfTheServiceDateAndTimeCountsAsEmpty)
{
    documento("Con", 1);
    abre();
    posiciona(1);
    form->BtnAlterar->click();
    // A box that holds only the mask's separators counts as empty, and both failures go into one
    // message.
    form->EdDataServico->setText("  /  /    ");
    form->EdHoraServico->setText("  :  ");
    form->BtnGravar->click();
    EXPECT_EQ(mensagens, QStringList{"Erros encontrados impedem de gravar a OS : \n\n Data de serviço não está "
                                     "preenchida!\n Hora de serviço não está preenchida!"});
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, CancelRemovesANewDocumentWithItsItemsAndKeepsAnAlteredOne)
{
    // With Ins 1 stored, the new document takes number 2. Its item is written straight into
    // OrcaOfii as Con 2.
    documento("Ins", 1);
    abre();
    form->BtnIncluir->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 2"), 1);
    item("Con", 2, 1, "Serv", 9, 1, 50);
    // Cancelling an inclusion deletes the header that Incluir wrote and every item under it.
    form->BtnCancelar->click();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);

    posiciona(1);
    form->BtnAlterar->click();
    // Cancel drops the altered field, and the stored row keeps its earlier value.
    form->EdIluminacao->setText("OUTRA");
    form->BtnCancelarClick();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 1"), 1);
    EXPECT_EQ(cabecalho("Iluminacao", "Ins", 1), "LED");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ACustomerWithoutCpfCnpjIsRefusedOnLeavingEitherBox)
{
    abre();
    form->BtnIncluir->click();
    // Customer 6 has no CPF/CNPJ. Leaving the code box returns false, shows the message and clears
    // both the code and the name box.
    form->EdCodCliente->setText("6");
    EXPECT_FALSE(form->EdCodClienteExit());
    EXPECT_EQ(mensagens, QStringList{"Cliente sem CPF/CNPJ"});
    EXPECT_FALSE(form->CbxCliente->currentData().isValid());
    EXPECT_EQ(form->EdCodCliente->text(), "");

    mensagens.clear();
    // Choosing the same customer in the name box is refused the same way on leaving it.
    form->CbxCliente->setCurrentIndex(form->CbxCliente->findData(6));
    EXPECT_FALSE(form->CbxClienteExit());
    EXPECT_EQ(mensagens, QStringList{"Cliente sem CPF/CNPJ"});

    mensagens.clear();
    // A customer with a CPF/CNPJ is accepted and fills the name box and both phone labels.
    form->EdCodCliente->setText("5");
    EXPECT_TRUE(form->EdCodClienteExit());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(form->CbxCliente->currentText(), "ANA SILVA");
    EXPECT_EQ(form->LbFone1->text(), "3333-1111");
    EXPECT_EQ(form->LbFone2->text(), "9999-2222");

    // An unknown code gives its own message. The list was still empty after the accepted customer,
    // so only this message is compared.
    form->EdCodCliente->setText("77");
    EXPECT_FALSE(form->EdCodClienteExit());
    EXPECT_EQ(mensagens, QStringList{"Cliente não encontrado!"});
}

// Tab out of the code box gives one message (the box the user went to loses the focus to the
// message box too, which is no leaving of it), and the focus is back in the code box.
TEST_F(CadOrcamentosFervolinhoseCiaTest, ACustomerWithoutCpfCnpjGivesOneMessageWhenTheUserTabsOut)
{
    abre();
    form->BtnIncluir->click();
    QApplication::setActiveWindow(form);
    resposta = respondeComoCaixaReal;
    form->EdCodCliente->setFocus();
    form->EdCodCliente->setText("6");
    // One Tab runs the exit check once, and the focus is put back into the code box.
    QTest::keyClick(form->EdCodCliente, Qt::Key_Tab);
    EXPECT_EQ(mensagens, QStringList{"Cliente sem CPF/CNPJ"});
    EXPECT_EQ(QApplication::focusWidget(), form->EdCodCliente);
    EXPECT_FALSE(form->CbxCliente->currentData().isValid());
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheServiceAddressListsTheChosenCustomersAddresses)
{
    // Only customer 5's address can be listed, because the document belongs to customer 5.
    // Customer 6's address stays out.
    insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 1}, {"Endereco", "RUA A"}, {"Cidade", "LAGES"}});
    insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 6}, {"Codigo", 1}, {"Endereco", "RUA B"}});
    documento("Con", 1, {{"Vistoriador", 1}});
    abre();
    posiciona(1);
    form->BtnAlterar->click();
    EXPECT_EQ(form->CbxEnderecoServico->count(), 2);  // the own address (empty) and RUA A
    // The address entry joins the street and the city with a dash.
    EXPECT_EQ(form->CbxEnderecoServico->currentText(), "RUA A - LAGES");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ClosingNeedsTheExecutedServicesAndSavesAsGravar)
{
    documento("Con", 1);
    abre();
    posiciona(1);
    form->BtnAlterar->click();
    // Closing is refused without executed services, and the stored Situacao stays A.
    form->BtnEncerrar->click();
    EXPECT_EQ(mensagens, QStringList{"Favor preencher os serviços executados para concluir esta OS!"});
    EXPECT_EQ(cabecalho("Situacao", "Con", 1), "A");

    // A header that fails its checks is not closed.
    mensagens.clear();
    form->MmServExec->setPlainText("TROCA DO COMPRESSOR");
    // Services are typed but the model is cleared, so closing runs the header checks and fails.
    // Situacao stays A in the dataset, and the Fim OS box goes back to its bare mask.
    form->EdModelo->clear();
    form->BtnEncerrar->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(pagina(), form->TsAbertura);
    EXPECT_EQ(form->tbOrca->value("Situacao").toString(), "A");
    EXPECT_TRUE(quotes::SoMascara(form->EdDataFimOS->text())) << form->EdDataFimOS->text().toStdString();

    mensagens.clear();
    form->EdModelo->setText("X2");
    // Once the checks pass, closing saves as Gravar does and returns to the list. It stores
    // Situacao E, the end date and the executed services.
    form->BtnEncerrar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(cabecalho("Situacao", "Con", 1), "E");
    EXPECT_EQ(cabecalho("DataFimOS", "Con", 1), "2026-12-14");
    EXPECT_EQ(cabecalho("ServExec", "Con", 1), "TROCA DO COMPRESSOR");
}

// A closing whose save is refused (a full disk, another workstation writing): one message, the
// document open on screen with "Fim OS" empty again and the executed services as typed; a
// "Gravar" afterwards stores them and the document still open.
TEST_F(CadOrcamentosFervolinhoseCiaTest, ARefusedClosingLeavesTheDocumentOpen)
{
    documento("Con", 1);
    abre();
    posiciona(1);
    clica(form->BtnAlterar);
    clicaAba(form->PageControl1, form->TsEncerramento);
    form->MmServExec->setFocus();
    // The services are typed into the closing page through the keyboard.
    QTest::keyClicks(form->MmServExec, "TROCA DO COMPRESSOR");
    // refuseWrites makes UPDATEs of OrcaOfic fail with the detail "disco cheio", which splitDetail
    // separates from the message below.
    const RefusedWrites recusa{"recusa_encerramento", "OrcaOfic", "UPDATE", "disco cheio"};
    refuseWrites(banco(), recusa);

    clica(form->BtnEncerrar);

    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(db::splitDetail(mensagens[0]).second, "disco cheio");
    // The dataset stays in Edit so the user can keep working, and nothing reached the stored row.
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);
    EXPECT_EQ(form->tbOrca->value("Situacao").toString(), "A");
    EXPECT_TRUE(quotes::SoMascara(form->EdDataFimOS->text())) << form->EdDataFimOS->text().toStdString();
    EXPECT_EQ(form->MmServExec->toPlainText(), "TROCA DO COMPRESSOR");
    EXPECT_EQ(cabecalho("Situacao", "Con", 1), "A");

    // With writes allowed again, Gravar stores the typed services but does not close the document:
    // Situacao stays A and DataFimOS stays empty.
    allowWrites(banco(), recusa);
    mensagens.clear();
    clicaAba(form->PageControl1, form->TsAbertura);
    clica(form->BtnGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(cabecalho("Situacao", "Con", 1), "A");
    EXPECT_EQ(cabecalho("DataFimOS", "Con", 1), "");
    EXPECT_EQ(cabecalho("ServExec", "Con", 1), "TROCA DO COMPRESSOR");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, AlteringAClosedDocumentOfThisEditorAsksPassword154)
{
    // Password 154 guards altering a closed document (Situacao E). A wrong password keeps the list
    // page and shows "Senha invalida".
    senha(154, "ABRE");
    documento("Ins", 1, {{"DataFimOS", QDate(2026, 12, 1)}, {"Situacao", "E"}});
    abre();
    posiciona(1);
    senhaDigitada = "ERRADA";
    form->BtnAlterar->click();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(mensagens, QStringList{"Senha invalida"});
    senhaDigitada = "ABRE";
    form->BtnAlterar->click();
    EXPECT_EQ(pagina(), form->TsAbertura);
    EXPECT_EQ(form->ModoDocumento, "A");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, DeleteAsksPassword153AndRefusesASettledDocument)
{
    senha(153, "APAGA");
    // Document 1 is settled (Situacao B). After the confirmation, deletion is refused before any
    // password is asked.
    documento("Con", 1, {{"DataFimOS", QDate(2026, 12, 1)}, {"Situacao", "B"}});
    // Document 2 has a part item for product 20 and a labour entry in OperMeca under the same
    // number.
    documento("Ins", 2);
    item("Ins", 2, 1, "Peca", 20, 2, 10);
    produto(20, 0);
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 2}, {"TipoItem", "Serv"}, {"Item", 1}, {"Seq", 1}});
    abre();
    posiciona(1);
    form->BtnExcluir->click();
    EXPECT_EQ(mensagens, (QStringList{"Confirma exclusão do registro ?", "Ordem de serviço já foi baixada"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 1"), 1);

    mensagens.clear();
    posiciona(2);
    // A wrong password for 153 leaves document 2 in place.
    senhaDigitada = "NAO";
    form->BtnExcluir->click();
    EXPECT_EQ(mensagens, (QStringList{"Confirma exclusão do registro ?", "Senha invalida"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 2"), 1);

    posiciona(2);
    // With the right password the header and its items are deleted. Product 20's reservation stays
    // 0 and the OperMeca row is kept.
    senhaDigitada = "APAGA";
    form->BtnExcluir->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_EQ(reservado(20), 0);                           // an "Ins" part held nothing
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 1);  // labour entries belong to service orders only

    mensagens.clear();
    // Answering No to the confirmation ends the deletion there, with no further message.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    posiciona(1);
    form->BtnExcluir->click();
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro ?"});
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, DeletingAServiceOrderHereReleasesTheStockItsPartsHold)
{
    // The order's part item holds 5 of product 20. Deleting the order from this editor brings the
    // reserved amount down to 0.
    produto(20, 5);
    documento("Osv", 3);
    item("Osv", 3, 1, "Peca", 20, 5, 10);
    abre();
    posiciona(3);
    form->BtnExcluir->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(reservado(20), 0);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheListColumnsAreTitledInWords)
{
    abre();
    // The grid's header titles are read from its model, one column at a time.
    const QAbstractItemModel* modelo = form->DBGrid1->model();
    QStringList titulos;
    for (int c = 0; c < modelo->columnCount(); ++c) titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Tipo", "Número", "Cliente", "Nome do Cliente", "Data Entrada", "Hora Entrada",
                                    "Situação", "Data Serviço", "Hora Serviço"}));
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheListShowsEveryBranchAndTypeAndFiltersThem)
{
    // The documents span branches 1 and 2 and three types. Without any branch filter the list
    // shows 1 to 4.
    cliente(2, 8, "CLIENTE DA FILIAL 2", "1");
    documento("Con", 1, {{"DataPrevSai", QDate(2026, 12, 22)}});
    documento("Ins", 2, {{"Cod_Clifor", 6}, {"Situacao", "E"}, {"DataPrevSai", QDate(2026, 12, 21)}});
    documento("Orc", 3);
    documento("Con", 4, {{"Filial", 2}, {"Cod_Clifor", 8}});
    documento("Con", 5, {{"Cod_Clifor", 99}});  // no such customer: the inner join leaves it out
    abre();
    const auto codigos = [this] {
        QList<int> c;
        for (form->qrOrc->first(); !form->qrOrc->eof(); form->qrOrc->next())
            c << form->qrOrc->fieldByName("Codigo").asInteger();
        return c;
    };
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3, 4}));

    // The type filter keeps the Conserto documents of both branches.
    form->CbxTipo->setCurrentText("Conserto");
    form->BtnFiltrar->click();
    EXPECT_EQ(codigos(), (QList<int>{1, 4}));
    form->CbxTipo->setCurrentText("Todos");
    // Encerradas keeps only document 2, the one with Situacao E.
    form->CbxSituacao->setCurrentText("Encerradas");
    form->BtnFiltrar->click();
    EXPECT_EQ(codigos(), QList<int>{2});
    form->CbxSituacao->setCurrentText("Todas");
    // Customer 5 owns documents 1 and 3, and ordering by Data Prevista puts 3 before 1.
    form->EftClifor->setText("5");
    form->CbxOrdenar->setCurrentText("Data Prevista");
    form->BtnFiltrar->click();
    EXPECT_EQ(codigos(), (QList<int>{3, 1}));
    form->EftClifor->clear();
    // A number filter that is not a whole number is refused with a message. The list keeps the
    // rows of the previous filter.
    form->EFtNumOs->setText("4 OR 1 = 1");
    form->BtnFiltrar->click();
    EXPECT_EQ(mensagens, QStringList{"Numero OS deve ser um número inteiro."});
    EXPECT_EQ(codigos(), (QList<int>{3, 1}));  // the list stays
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ADocumentOfAnotherBranchIsEditedInItsOwnBranch)
{
    // Two documents share number 4, one on each branch, and posiciona(4, 2) picks branch 2's.
    cliente(2, 8, "CLIENTE DA FILIAL 2", "123");
    insere("Compress", {{"Filial", 2}, {"Codigo", 3}, {"Descricao", "AR CONDICIONADO"}});  // equipment is per branch
    documento("Con", 4, {{"Filial", 2}, {"Cod_Clifor", 8}});
    documento("Con", 4);  // the same number on the current branch
    abre();
    posiciona(4, 2);
    form->BtnAlterar->click();
    // The customer box is filled from the document's branch, so branch 1's customer 5 is not
    // offered.
    EXPECT_EQ(form->CbxCliente->currentText(), "CLIENTE DA FILIAL 2");
    EXPECT_EQ(form->CbxCliente->findData(5), -1);  // the current branch's customers are not offered
    // The new item takes the document's branch. 2 at 15 gives a ValorTotal of 30 on branch 2's
    // header, and branch 1's document 4 is left untouched.
    itens().IncluirClick();
    EXPECT_EQ(form->tbOrcai->value("Filial").toInt(), 2);
    form->tbOrcai->setValue("TipoItem", "Serv");
    form->tbOrcai->setValue("Cod_Reduz", 9);
    itens().EdQuantidade->setText("2");
    itens().EdPrecoUniBru->setText("15");
    itens().GravarClick();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Filial = 2 AND NumOrca = 4"), 1);
    EXPECT_EQ(cabecalho("ValorTotal", "Con", 4, 2), "30");
    EXPECT_EQ(cabecalho("ValorTotal", "Con", 4, 1), "");
    form->BtnGravar->click();
    EXPECT_EQ(pagina(), form->listPage()) << mensagens.join('|').toStdString();
    EXPECT_EQ(cabecalho("Cod_Clifor", "Con", 4, 2), "8");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheEquipmentListIsTheDocumentsBranchs)
{
    // Equipment code 3 means CALDEIRA on branch 2 and AR CONDICIONADO on branch 1, so each
    // document shows its own branch's list.
    insere("Compress", {{"Filial", 2}, {"Codigo", 3}, {"Descricao", "CALDEIRA"}});
    cliente(2, 8, "CLIENTE DA FILIAL 2", "123");
    documento("Con", 4, {{"Filial", 2}, {"Cod_Clifor", 8}});
    documento("Con", 5);
    abre();
    posiciona(4, 2);
    form->BtnConsultar->click();
    EXPECT_EQ(form->CbxEquipamento->currentText(), "CALDEIRA");
    EXPECT_EQ(form->CbxEquipamento->findText("AR CONDICIONADO"), -1);
    form->BtnCancelar->click();
    posiciona(5);
    form->BtnConsultar->click();
    EXPECT_EQ(form->CbxEquipamento->currentText(), "AR CONDICIONADO");
    EXPECT_EQ(form->CbxEquipamento->findText("CALDEIRA"), -1);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ADocumentRemovedMeanwhileIsNotOpened)
{
    documento("Con", 1);
    abre();
    // Each pass adds document 2, refreshes the list onto it, and deletes it behind the list before
    // clicking.
    for (QPushButton* b : {form->BtnAlterar, form->BtnConsultar}) {
        mensagens.clear();
        documento("Con", 2);
        form->BtnFiltrar->click();
        posiciona(2);
        banco().exec(QStringLiteral("DELETE FROM OrcaOfic WHERE Codigo = 2"));  // another workstation
        b->click();
        EXPECT_EQ(mensagens, QStringList{"Registro não encontrado."});
        EXPECT_EQ(pagina(), form->listPage());
        // The failed open reloads the list, which leaves only document 1.
        EXPECT_EQ(form->qrOrc->recordCount(), 1);  // the list renewed
    }
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ConsultShowsTheDocumentWithItsControlsDisabled)
{
    documento("Con", 1);
    abre();
    posiciona(1);
    // Consultar opens in mode Cons with the editing controls disabled and only Cancelar enabled.
    // Going back to the list enables them again.
    form->BtnConsultar->click();
    EXPECT_EQ(form->ModoDocumento, "Cons");
    EXPECT_EQ(pagina(), form->TsAbertura);
    EXPECT_EQ(form->EdModelo->text(), "X1");
    for (QWidget* w : QList<QWidget*>{form->EdModelo, form->CbxCliente, form->BtnGravar, form->BtnEncerrar,
                                      form->MmServExec, itens().BtnIncItem})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->BtnCancelar->isEnabled());
    form->BtnCancelar->click();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_TRUE(form->EdModelo->isEnabled());
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, PrintPreviewsTheWorkOrderOfTheListRow)
{
    documento("Con", 1);
    documento("Ins", 2);
    abre();
    posiciona(2);
    QStringList janelas;
    // The object name of every modal dialog is recorded, so exactly one print preview must open.
    modal = [&janelas](QDialog& d) { janelas << d.objectName(); };
    form->btImprimir->click();
    EXPECT_EQ(janelas, QStringList{print::kPreviewObjectName});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ThePanelOpensTheEditorFilteredOnTheChosenDocument)
{
    documento("Con", 1);
    documento("Ins", 2);
    // The panel's entry creates the editor, sets the shared pointer and fills the number and
    // customer filters. It leaves the type blank, so only document 2 is listed.
    form = quotes::CriaEditorFirmaNoDocumento(2, 5);
    form->show();
    EXPECT_EQ(quotes::FoCadOrcamentosFervolinhoseCia, form.data());
    EXPECT_EQ(form->EFtNumOs->text(), "2");
    EXPECT_EQ(form->EftClifor->text(), "5");
    EXPECT_EQ(form->CbxTipo->currentText(), "");
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
    EXPECT_EQ(form->qrOrc->fieldByName("Tipo").asString(), "Ins");
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ThePanelsEntryWaitsUntilTheModalEditorCloses)
{
    documento("Con", 1);
    documento("Con", 2);
    int linhas = -1;
    bool modal = false;
    // The zero timer fires inside the modal loop that AbreOSFervolinhoseCia runs. That lets it
    // inspect the open editor and close it so the call can return.
    QTimer::singleShot(0, [&] {
        TFoCadOrcamentosFervolinhoseCia* aberto = quotes::FoCadOrcamentosFervolinhoseCia;
        ASSERT_NE(aberto, nullptr);
        modal = aberto->isVisible() && aberto->windowModality() == Qt::ApplicationModal;
        linhas = aberto->qrOrc->recordCount();
        aberto->BtnFechar->click();
    });
    quotes::AbreOSFervolinhoseCia(2, 5);
    EXPECT_TRUE(modal);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(quotes::FoCadOrcamentosFervolinhoseCia, nullptr);  // released when it closed
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, ClosingReleasesTheEditorAndDropsADocumentBeingIncluded)
{
    abre();
    form->BtnIncluir->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    // Closing schedules the editor's deletion, and processing DeferredDelete carries it out. That
    // releases the pointer and drops the document being included.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(quotes::FoCadOrcamentosFervolinhoseCia, nullptr);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
}

TEST_F(CadOrcamentosFervolinhoseCiaTest, TheNewCustomerButtonOpensTheRegisterModallyAndRefreshesTheCustomers)
{
    // A local data module is set as the global DMClifor for the register to use, and it is unset
    // again before it is destroyed.
    data::TDMClifor dm;
    data::DMClifor = &dm;
    abre();
    form->BtnIncluir->click();
    bool modalAberto = false;
    // Runs inside the register's modal loop: a customer is saved in the meantime and the register
    // is closed.
    QTimer::singleShot(0, [&] {
        customers::TFoCadastroCliFor* cadastro = customers::FoCadastroCliFor;
        ASSERT_NE(cadastro, nullptr);
        modalAberto = cadastro->isModal() && cadastro->isVisible();
        cliente(1, 7, "CARLOS NOVO", "98765432100");  // saved in the register meanwhile
        cadastro->close();
    });
    form->BtnNovoCliente->click();
    data::DMClifor = nullptr;
    EXPECT_TRUE(modalAberto);
    EXPECT_EQ(customers::FoCadastroCliFor, nullptr);
    EXPECT_TRUE(mensagens.isEmpty());
    // The customer box was reloaded after the register closed, so the customer saved in the
    // meantime is offered.
    EXPECT_EQ(form->CbxCliente->count(), 4);
    EXPECT_GE(form->CbxCliente->findText("CARLOS NOVO", Qt::MatchContains), 0);
}

}  // namespace
}  // namespace plexon::test

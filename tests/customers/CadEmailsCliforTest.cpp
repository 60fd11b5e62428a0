// The further e-mail addresses of a customer: numbering, the kinds, the main e-mail filled by the
// first customer address, and the refused save without a kind.
#include "SatelliteFixture.h"

#include "customers/CadEmailsClifor.h"
#include "platform/db/Errors.h"
#include "customers/CadastroCliForSatelites.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace plexon;
using namespace plexon::customers;

namespace {

const QString kEmailAdicionado = QStringLiteral("O email também foi adicionado ao cadastro do cliente!!!");

class CadEmailsCliforTest : public test::SatelliteFixture {
protected:
    // The form for the customer the register stands on.
    std::unique_ptr<TFoCadEmailsClifor> janela(int codigo)
    {
        abre();
        posiciona(codigo);
        return std::make_unique<TFoCadEmailsClifor>(data::DMClifor->TClifor, 1, codigo);
    }
    void inclui(TFoCadEmailsClifor& f, int tipo, const QString& endereco)
    {
        f.BtnIncluirClick();
        f.DbcTipo->setCurrentIndex(tipo);
        f.DbeEmail->setText(endereco);
        f.BtnGravarClick();
    }
    QStringList emails(int cliente = 5)
    {
        return test::readRows("Brixel",
                              "SELECT Ordem, Tipo, Email FROM Nfe_email_clientes WHERE Filial = 1 AND Cliente = ? "
                              "ORDER BY Ordem",
                              {cliente});
    }
};

TEST_F(CadEmailsCliforTest, IncluirNumbersAfterTheHighestOrdem)
{
    struct Caso {
        QList<int> existentes;
        QString proxima;
    };
    int cliente = 0;
    for (const Caso& c : {Caso{{}, "1"}, Caso{{1, 2, 7}, "8"}}) {
        cliente = cliente == 0 ? 1 : 5;
        for (int o : c.existentes) email(o, "1", QStringLiteral("a%1@x.com").arg(o), cliente);
        auto f = janela(cliente);
        f->BtnIncluirClick();
        EXPECT_EQ(f->DbeOrdem->text(), c.proxima);
        EXPECT_TRUE(f->TabCadastro->isVisibleTo(f.get()) || f->PageControl1->currentWidget() == f->TabCadastro);
        EXPECT_FALSE(f->PageControl1->isTabVisible(0));
        f->BtnCancelarClick();
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabConsulta);
    }
    EXPECT_EQ(emails(5), QStringList({"1|1|a1@x.com", "2|1|a2@x.com", "7|1|a7@x.com"})) << "Cancelar leaves no row";
}

TEST_F(CadEmailsCliforTest, OnlyTheFirstCustomerAddressFillsAnEmptyMainEmail)
{
    auto f = janela(5);
    for (int tipo = 1; tipo <= 4; ++tipo) inclui(*f, tipo, QStringLiteral("outro%1@x.com").arg(tipo));
    EXPECT_EQ(emailPrincipal(5), "") << "kinds 1 to 4 never touch the customer";
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();

    inclui(*f, 0, "compras@bc.com.br");
    EXPECT_EQ(emailPrincipal(5), "compras@bc.com.br");
    EXPECT_EQ(mensagens, QStringList{kEmailAdicionado});
    inclui(*f, 0, "segundo@bc.com.br");
    EXPECT_EQ(emailPrincipal(5), "compras@bc.com.br");
    EXPECT_EQ(mensagens, QStringList{kEmailAdicionado}) << "a filled main e-mail is left without a message";
    EXPECT_EQ(emails().size(), 6);
    EXPECT_EQ(emails().last(), "6|0|segundo@bc.com.br");
}

// A customer address that the empty main e-mail would take, longer than that field holds, is
// refused naming the box: neither the address nor a cut main e-mail is stored, and the address
// stays being typed for the user to shorten. A main e-mail already filled leaves it free.
TEST_F(CadEmailsCliforTest, AnAddressLongerThanTheMainEmailIsRefusedAndNothingIsStored)
{
    const QString longo = QStringLiteral("financeiro.contas.a.pagar.matriz@transportesrodoviariosdosul.com.br");
    ASSERT_EQ(longo.size(), 67);
    auto f = janela(5);
    f->show();
    auto* gravar = f->findChild<QPushButton*>("BtnGravar");
    QTest::mouseClick(f->findChild<QPushButton*>("BtnIncluir"), Qt::LeftButton);
    f->DbcTipo->setCurrentIndex(0);
    f->DbeEmail->setText(longo);
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_EQ(mensagens, QStringList{"E-mail: o texto tem 67 caracteres e cabem 60. Encurte-o e grave de novo."});
    EXPECT_TRUE(emails().isEmpty());
    EXPECT_EQ(emailPrincipal(5), "");
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabCadastro);

    mensagens.clear();
    db::Database::at("Brixel").exec("UPDATE Clifor SET E_Mail = 'bc@bc.com.br' WHERE Filial = 1 AND Cod_Clifor = 5");
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_EQ(mensagens, QStringList{});
    EXPECT_EQ(emails(), QStringList{"1|0|" + longo});
    EXPECT_EQ(emailPrincipal(5), "bc@bc.com.br");
}

TEST_F(CadEmailsCliforTest, ASaveWithoutKindIsRefusedAndAlterDatesTheRow)
{
    auto f = janela(5);
    f->BtnIncluirClick();
    f->DbeEmail->setText("sem@tipo.com");
    f->BtnGravarClick();
    EXPECT_EQ(mensagens, QStringList{"Selecione o tipo de cadastro..."});
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabCadastro);
    f->BtnCancelarClick();
    EXPECT_TRUE(emails().isEmpty());

    os::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    inclui(*f, 2, "vendas@bc.com.br");
    os::Clock::setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
    f->BtnAlterarClick();
    f->DbeNome->setText("VENDEDOR JOSE");
    f->BtnGravarClick();
    os::Clock::reset();
    EXPECT_EQ(test::readRows("Brixel", "SELECT Nome, Dt_manutencao FROM Nfe_email_clientes WHERE Cliente = 5"),
              QStringList{"VENDEDOR JOSE|15/04/2026"});
}

// An address's "Alterar" opens its number ("Ordem") for typing with the cursor in it, as "Incluir"
// opens it: the number typed renumbers the row; one another address of the customer has is
// refused by the database, with the row as stored and the page open.
TEST_F(CadEmailsCliforTest, ANumberTypedUnderAlterarRenumbersTheAddress)
{
    email(1, "1", "contador@bc.com.br");
    email(2, "2", "vendas@bc.com.br");
    auto f = janela(5);
    test::showActive(f.get());
    const auto altera = [&](int linha, const QString& ordem) {
        QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, test::cellCentre(f->DBGrid1, linha, 1));
        QTest::mouseClick(f->BtnAlterar, Qt::LeftButton);
        ASSERT_FALSE(f->DbeOrdem->isReadOnly());
        // "Alterar" puts the cursor in the number, not in the kind's list.
        ASSERT_EQ(QApplication::focusWidget(), f->DbeOrdem);
        f->DbeOrdem->selectAll();
        QTest::keyClicks(f->DbeOrdem, ordem);
        QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    };
    altera(1, "5");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(emails(), QStringList({"1|1|contador@bc.com.br", "5|2|vendas@bc.com.br"}));
    altera(1, "1");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(db::kKeyViolation)) << mensagens[0].toStdString();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabCadastro);
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(emails(), QStringList({"1|1|contador@bc.com.br", "5|2|vendas@bc.com.br"}));
}

// Every box of an address row, typed on "Alterar" and saved by "Gravar", is in the stored row.
TEST_F(CadEmailsCliforTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    email(1, "1", "contador@bc.com.br");
    auto f = janela(5);
    test::showActive(f.get());
    const auto edita = [&] {
        QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, test::cellCentre(f->DBGrid1, 0, 1));
        QTest::mouseClick(f->BtnAlterar, Qt::LeftButton);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabCadastro);
    };
    const auto grava = [&] {
        QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabConsulta) << mensagens.join('|').toStdString();
    };
    test::expectBoxesChecked(
        test::checkBoundBoxesRoundTrip({.form = f.get(), .fields = &f->campos(), .edit = edita, .save = grava}),
        {"DbcTipo", "DbeNome", "DbeEmail"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadEmailsCliforTest, WhileTheRegisterTypesTheRecordItsEmailBoxTakesTheAddress)
{
    TFoCadastroCliFor& f = abre();
    altera(5);
    modal = [&](QDialog& d) { inclui(static_cast<TFoCadEmailsClifor&>(d), 0, "novo@bc.com.br"); };
    f.PopupLista->findChild<QAction*>("MnCadastroEmails")->trigger();
    EXPECT_EQ(f.EdEmail->text(), "novo@bc.com.br");
    EXPECT_EQ(mensagens, QStringList{kEmailAdicionado});
    preencheObrigatorios("BRUNO COSTA");
    mensagens.clear();
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(emailPrincipal(5), "novo@bc.com.br") << "the register's save keeps it";
    EXPECT_EQ(emails(), QStringList{"1|0|novo@bc.com.br"});
}

// The address of kind "0" fills the register's empty e-mail box when the box holds it, up to the
// last character the box takes; a longer one is left out, said so.
TEST_F(CadEmailsCliforTest, TheRegistersEmailBoxTakesAnAddressAsLongAsItHoldsAndNoLonger)
{
    const QString dominio = QStringLiteral("@bc.com.br");
    for (const int tamanho : {14, 60, 61}) {
        SCOPED_TRACE(tamanho);
        const QString endereco = QString(tamanho - dominio.size(), u'a') + dominio;
        TFoCadastroCliFor& f = abre();
        posiciona(5);
        QTest::mouseClick(f.findChild<QPushButton*>("BotaoAlterar"), Qt::LeftButton);
        ASSERT_EQ(f.ModoCadastroClifor(), "A");
        ASSERT_TRUE(f.EdEmail->text().isEmpty());
        modal = [&](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("BtnIncluir"), Qt::LeftButton);
            auto* tipo = d.findChild<QComboBox*>("DbcTipo");
            tipo->setFocus();
            QTest::keyClick(tipo, Qt::Key_Home);
            QTest::keyClicks(d.findChild<QLineEdit*>("DbeEmail"), endereco);
            QTest::mouseClick(d.findChild<QPushButton*>("BtnGravar"), Qt::LeftButton);
        };
        mensagens.clear();
        f.PopupLista->findChild<QAction*>("MnCadastroEmails")->trigger();
        if (tamanho <= 60) {
            EXPECT_EQ(f.EdEmail->text(), endereco);
            EXPECT_EQ(mensagens, QStringList{kEmailAdicionado});
        } else {
            EXPECT_TRUE(f.EdEmail->text().isEmpty());
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].startsWith("O e-mail incluído tem 61 caracteres")) << mensagens[0].toStdString();
        }
        QTest::mouseClick(f.findChild<QPushButton*>("BotaoCancelar"), Qt::LeftButton);
        db::Database::at(QStringLiteral("Brixel")).exec(QStringLiteral("DELETE FROM Nfe_email_clientes"));
    }
}

}  // namespace

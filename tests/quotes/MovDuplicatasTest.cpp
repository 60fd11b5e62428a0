// The receivables dialog: the balance cycle, the key mirror, the accounting batch written with
// the last receivable, and what it refuses.
#include "OrderFixture.h"
#include "platform/db/Table.h"
#include "quotes/MovDuplicatas.h"
#include "support/RefusedWrites.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <optional>

namespace plexon::test {
namespace {

using quotes::TFoMovDuplicatas;

// The fixture opens the Brixel Duplicat table and owns the dialog built on it. TearDown destroys
// the dialog before the table because the dialog is constructed from a reference to that table.
class MovDuplicatasTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Contabil "S" turns on the accounting batch. The test that switches it to 'N' sees no
        // Loteictb rows. Account 1101 is the one whose name "CAIXA" the dialog shows in Label2.
        insere("CRECFG", {{"Filial", 1}, {"Contabil", "S"}});
        insere("Contas", {{"Filial", 1}, {"Cod_Reduz", 1101}, {"NOME", "CAIXA"}});
        duplicatas = std::make_unique<db::Table>("Brixel", "Duplicat");
        duplicatas->open();
    }
    void TearDown() override
    {
        dialogo.reset();
        duplicatas.reset();
        OrderFixture::TearDown();
    }
    // The order 57 of customer 12 with a total of `total`, its first receivable pre-filled.
    TFoMovDuplicatas& abre(double total)
    {
        // The balance lives in quotes::SaldoDuplicatas and is set before the first receivable is
        // inserted with the whole of it. So the dialog opens with number "000057" and Edit1
        // showing 150.
        quotes::SaldoDuplicatas = core::Currency::fromDouble(total);
        quotes::IncluiDuplicata(*duplicatas, 57, quotes::SaldoDuplicatas);
        // The 12 shows up both as Cod_Clifor in duplica2 and as the debited account in Loteictb.
        // The date 10/12/2026 ends DOCUMENTO as 261210, while DATA_ENT follows the fixture's fixed
        // clock, 14/12/2026.
        dialogo =
            std::make_unique<TFoMovDuplicatas>(*duplicatas, quotes::PedidoDuplicatas{57, 12, 12, QDate(2026, 12, 10)});
        dialogo->show();
        return *dialogo;
    }
    // DBEdit40 holds the receivable number, DBEdit41 its value and DBEdit42 its due date.
    void preenche(const QString& numero, const QString& valor, const QString& vencimento)
    {
        dialogo->DBEdit40->setText(numero);
        dialogo->DBEdit41->setText(valor);
        dialogo->DBEdit42->setText(vencimento);
    }
    QStringList receber()
    {
        return linhas(
            "SELECT DUPLICATA, VALOR, VALOR_MERC, VALOR_NOTA, Saldo, Nota, DEVE_JURO, DATA_ENT, DATA_VEN"
            " FROM Duplicat ORDER BY DUPLICATA");
    }
    QStringList lancamentos()
    {
        return linhas("SELECT Cod_Reduz, VLR_CONTAB, D_C FROM Loteictb ORDER BY Autoincremento");
    }

    std::unique_ptr<db::Table> duplicatas;
    std::unique_ptr<TFoMovDuplicatas> dialogo;
};

// A single receivable for the whole 150, due on the clock's day, closes the dialog accepted. It
// writes a debit on 12 (D_C 0) and a credit on the Edit2 account (D_C 1), both carrying the same
// DOCUMENTO.
TEST_F(MovDuplicatasTest, OneReceivableDueTodayEndsWithTheCashPostings)
{
    abre(150);
    EXPECT_EQ(dialogo->DBEdit40->text(), "000057");
    EXPECT_EQ(dialogo->Edit1->text().trimmed(), core::Currency(150).toString(2));
    preenche("000057", "150", "14/12/2026");
    dialogo->Edit2->setText("1101");
    EXPECT_EQ(dialogo->Label2->text(), "CAIXA");

    dialogo->BotaoGravarClick();

    EXPECT_EQ(mensagens, QStringList({"Duplicata gravada"}));
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(receber(), QStringList({"000057|150|150|150|150|57|N|14/12/2026|14/12/2026"}));
    EXPECT_EQ(linhas("SELECT Duplicata, Cod_Clifor, Data_Ven FROM duplica2"), QStringList({"000057|12|14/12/2026"}));
    EXPECT_EQ(lancamentos(), QStringList({"12|150|0", "1101|150|1"}));
    EXPECT_EQ(linhas("SELECT DOCUMENTO FROM Loteictb"), QStringList(2, "000057*000012*261210"));
}

// After 100 of the 150 is saved, the dialog stays open, offers the next number "000057/2" and
// pre-fills the remaining 50.
TEST_F(MovDuplicatasTest, MixedDueDatesSplitTheBalanceAndPostFourTimes)
{
    abre(150);
    preenche("000057A", "100", "14/12/2026");
    dialogo->BotaoGravarClick();
    EXPECT_EQ(dialogo->DBEdit40->text(), "000057/2");
    EXPECT_EQ(core::Currency::parse(dialogo->DBEdit41->text()), 50);
    EXPECT_TRUE(dialogo->isVisible());

    preenche("000057B", "50", "14/01/2027");
    dialogo->Edit2->setText("1101");
    dialogo->Edit3->setText("1201");
    dialogo->BotaoGravarClick();

    // VALOR_NOTA is the balance before each save (150, then 50). VALOR_MERC is filled only on the
    // first receivable.
    EXPECT_EQ(receber(), QStringList({"000057A|100|150|150|100|57|N|14/12/2026|14/12/2026",
                                      "000057B|50||50|50|57|N|14/12/2026|14/01/2027"}));
    // The 100 due on the clock's day is credited to the Edit2 account and the 50 due later to the
    // Edit3 account, each as its own debit/credit pair. All four rows are written only when the
    // balance reaches zero.
    EXPECT_EQ(lancamentos(), QStringList({"12|100|0", "1101|100|1", "12|50|0", "1201|50|1"}));
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

// No number is typed, so each save keeps the offered one: 000057, then 000057/2, then 000057/3.
// VALOR_NOTA drops 150, 100, 50, and the third save empties the balance and accepts the dialog.
TEST_F(MovDuplicatasTest, EachInstallmentIsOfferedANumberOfItsOwn)
{
    abre(150);
    for (const char* vencimento : {"14/01/2027", "14/02/2027", "14/03/2027"}) {
        dialogo->DBEdit41->setText("50");
        dialogo->DBEdit42->setText(QLatin1String(vencimento));
        dialogo->BotaoGravarClick();
    }
    EXPECT_EQ(mensagens, QStringList({"Duplicata gravada", "Duplicata gravada", "Duplicata gravada"}));
    EXPECT_EQ(linhas("SELECT DUPLICATA, VALOR_NOTA FROM Duplicat ORDER BY DATA_VEN"),
              QStringList({"000057|150", "000057/2|100", "000057/3|50"}));
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

TEST_F(MovDuplicatasTest, ANumberAlreadyUsedIsRefusedAndCanBeChanged)
{
    abre(150);
    preenche("000057", "100", "20/12/2026");
    dialogo->BotaoGravarClick();
    mensagens.clear();

    preenche("000057", "50", "20/01/2027");
    dialogo->BotaoGravarClick();
    // A repeated number is refused before anything is written. The dialog stays open with the
    // typed values, so only the number needs changing.
    EXPECT_EQ(mensagens, QStringList({"Duplicata ja existe"}));
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Loteictb"), 0);

    dialogo->DBEdit40->setText("000057B");
    dialogo->BotaoGravarClick();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 2);
    // Both receivables fall after the clock's day. The 100 and the 50 appear as one pair of 150 on
    // the debit side and on account 0.
    EXPECT_EQ(lancamentos(), QStringList({"12|150|0", "0|150|1"}));  // an empty account box posts account 0
}

TEST_F(MovDuplicatasTest, WithoutAccountingTheDialogClosesWithoutPostings)
{
    banco().exec("UPDATE CRECFG SET Contabil = 'N'");
    abre(80);
    preenche("000057", "80", "14/12/2026");
    dialogo->BotaoGravarClick();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Loteictb"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Lotectb"), 0);
}

// No receivable is below zero or above the balance: refused on leaving the value and on saving.
TEST_F(MovDuplicatasTest, AValueBelowZeroOrAboveTheBalanceIsRefusedOnLeavingAndOnSaving)
{
    const struct {
        core::Currency valor;
        const char* mensagem;
    } casos[] = {{core::Currency::fromRaw(1500100), "Valor maior que o saldo"},
                 {core::Currency::fromRaw(-100000), "O valor da duplicata não pode ser negativo."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        mensagens.clear();
        abre(150);
        preenche("000057", c.valor.toString(2, false), "14/12/2026");
        // DBEdit41Exit returns false when it refuses the value. The save repeats the same check
        // and shows the same message.
        EXPECT_FALSE(dialogo->DBEdit41Exit());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});

        dialogo->BotaoGravarClick();
        EXPECT_EQ(mensagens.last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
        EXPECT_TRUE(dialogo->isVisible());
        // Dropping the dialog and cancelling the table's pending insert lets the next case start
        // again from abre with an empty Duplicat.
        dialogo.reset();
        duplicatas->cancel();
    }
}

TEST_F(MovDuplicatasTest, AccountBoxesTakeWholeNumbersOnly)
{
    abre(150);
    // Typed keys pass through the box's filter, which drops every non-digit, so "1a1-01" becomes
    // "1101".
    QTest::keyClicks(dialogo->Edit2, "1a1-01");
    EXPECT_EQ(dialogo->Edit2->text(), "1101");

    dialogo->Edit3->setText("12a");  // pasted past the box's check
    // setText bypasses the filter, so the exit check and then the save each refuse "12a" and
    // nothing is written.
    EXPECT_FALSE(dialogo->Edit3Exit());
    EXPECT_EQ(mensagens, QStringList({"Conta inválida: informe o número reduzido da conta"}));
    mensagens.clear();
    preenche("000057", "150", "14/12/2026");
    dialogo->BotaoGravarClick();
    EXPECT_EQ(mensagens, QStringList({"Conta inválida: informe o número reduzido da conta"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);

    mensagens.clear();
    dialogo->Edit3->setText("999");
    // An account number missing from Contas still lets Edit3Exit return true, after warning "Conta
    // não cadastrada".
    EXPECT_TRUE(dialogo->Edit3Exit());
    EXPECT_EQ(mensagens, QStringList({"Conta não cadastrada"}));
}

TEST_F(MovDuplicatasTest, CancelKeepsTheSavedReceivablesAndPostsNothing)
{
    abre(150);
    preenche("000057A", "100", "14/12/2026");
    dialogo->BotaoGravarClick();
    dialogo->BotaoCancelarClick();
    // Cancel rejects the dialog, keeps the receivable already saved, writes no postings since
    // those go only with the last receivable, and leaves the table in Browse.
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Loteictb"), 0);
    EXPECT_EQ(duplicatas->state(), db::DatasetState::Browse);
}

TEST_F(MovDuplicatasTest, AFailingPostingKeepsTheLastReceivableOnScreen)
{
    // The refusal matches only credit rows (NEW.D_C = 1), yet Duplicat, duplica2 and the debit row
    // all stay empty. The whole save is undone, not just the credit.
    const RefusedWrites falha{"falha", "Loteictb", "INSERT", "falha injetada", "NEW.D_C = 1"};
    refuseWrites(banco(), falha);
    abre(150);
    preenche("000057", "150", "14/12/2026");
    dialogo->BotaoGravarClick();

    EXPECT_TRUE(mensagens.last().contains("falha injetada")) << mensagens.last().toStdString();
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM duplica2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Loteictb"), 0);
    // The table stays in Insert with the typed values, so the same click can save once the refusal
    // is lifted.
    EXPECT_EQ(duplicatas->state(), db::DatasetState::Insert);

    allowWrites(banco(), falha);
    dialogo->BotaoGravarClick();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
    EXPECT_EQ(lancamentos(), QStringList({"12|150|0", "0|150|1"}));
}

// A receivable whose key mirror cannot be written (its due date left empty, or the write refused)
// saves nothing: not the receivable, not its mirror, and the balance stays; one message tells the
// user why and that nothing was saved, never "Duplicata gravada", and saves it once it is put right.
TEST_F(MovDuplicatasTest, AReceivableWhoseMirrorFailsSavesNothingAndSaysSo)
{
    struct Caso {
        const char* nome;
        QString vencimento;
        std::optional<RefusedWrites> recusa;
        QString mensagem;
    };
    // The due-date case builds its message from the field error followed by
    // db::rolledBackMessage(). The refused case uses db::refusedMessage() with the trigger's text.
    const Caso casos[] = {
        {"due date empty", "", std::nullopt,
         "Vencimento: deve ser preenchido. Preencha-o e grave de novo.\n" + db::rolledBackMessage()},
        {"mirror refused", "14/01/2027", RefusedWrites{"falha", "duplica2", "INSERT", "falha injetada"},
         db::refusedMessage("falha injetada")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens.clear();
        if (caso.recusa) {
            banco().table("duplica2");
            refuseWrites(banco(), *caso.recusa);
        }
        abre(300);
        preenche("000057", "300", caso.vencimento);
        // This goes through the button's click instead of calling BotaoGravarClick directly.
        dialogo->BotaoGravar->click();

        EXPECT_EQ(mensagens, QStringList{caso.mensagem});
        EXPECT_TRUE(dialogo->isVisible());
        // Edit1 still shows 300, so the failed save did not consume any of the balance.
        EXPECT_EQ(dialogo->Edit1->text().trimmed(), core::Currency(300).toString(2));
        EXPECT_EQ(duplicatas->state(), db::DatasetState::Insert);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM duplica2"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Loteictb"), 0);

        if (caso.recusa) allowWrites(banco(), *caso.recusa);
        mensagens.clear();
        dialogo->DBEdit42->setText("14/01/2027");
        dialogo->BotaoGravar->click();
        EXPECT_EQ(mensagens, QStringList({"Duplicata gravada"}));
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        EXPECT_EQ(receber(), QStringList({"000057|300|300|300|300|57|N|14/12/2026|14/01/2027"}));
        EXPECT_EQ(linhas("SELECT Duplicata, Data_Ven FROM duplica2"), QStringList({"000057|14/01/2027"}));
        dialogo.reset();
        // Each case reuses order 57 and number 000057. Without emptying these tables, the next
        // case would meet "Duplicata ja existe".
        for (const char* tabela : {"Duplicat", "duplica2", "Loteictb", "Lotectb"})
            banco().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    }
}

}  // namespace
}  // namespace plexon::test

// The mark-up models: the next code of the branch, what an edit changes, the delete with its
// confirmation, and the action log of each.
#include "ProductFixture.h"
#include "platform/db/Errors.h"
#include "products/CadMarkup.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"

#include <QRadioButton>
#include <QTest>

namespace plexon::test {
namespace {

using products::TfoCadMarkup;

// Each test starts with the clock fixed at 15/06/2026 10:00 and a mark-up form already shown. That
// date is the one the expected rows give to models saved through the form.
class CadMarkupTest : public ProductFixture {
protected:
    void SetUp() override
    {
        ProductFixture::SetUp();
        // The clock is fixed before the form is made, so every date written by "Gravar" is
        // 15/06/2026 and can be compared as text.
        os::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        form = new TfoCadMarkup;
        form->FormShow();
    }
    void TearDown() override
    {
        // Teardown runs in the same order as reabre: the form is closed and liberaExclusoes runs
        // before the fixture tears down. The clock is reset last.
        form->close();
        liberaExclusoes();
        ProductFixture::TearDown();
        os::Clock::reset();
    }
    // Writes the Markup row straight into Brixel with both dates equal to `cadastro`. An edit then
    // shows up as DtManutencao moving away from DtCadastro. Ipi, MargemLucro and ModeloCalculo
    // stay unset, so readRows shows them as empty fields.
    void modelo(int filial, int codigo, const QString& descricao, QDate cadastro = QDate(2026, 1, 10))
    {
        insertRow("Brixel", "Markup", {{"Filial", filial}, {"Codigo_Markup", codigo}, {"Descricao", descricao},
                                       {"DtCadastro", cadastro}, {"DtManutencao", cadastro}});
    }
    QStringList modelos()
    {
        // One "|"-joined string per row, ordered by branch and code. A row made by modelo(2, 1,
        // "OUTRA") reads "2|1|OUTRA|||10/01/2026|10/01/2026|".
        return readRows("Brixel", "SELECT Filial, Codigo_Markup, Descricao, Ipi, MargemLucro, DtCadastro, DtManutencao, "
                                  "ModeloCalculo FROM Markup ORDER BY Filial, Codigo_Markup");
    }
    // Rows inserted after SetUp are only seen by a new form, so the old one is closed,
    // liberaExclusoes runs, and a fresh form is shown.
    void reabre()
    {
        form->close();
        liberaExclusoes();
        form = new TfoCadMarkup;
        form->FormShow();
    }
    TfoCadMarkup* form;
};

// The next code is counted per branch. Branch 2 already holds codes 1 and 7, yet branch 1's two
// new models get 1 and 2, not 8 and 9.
TEST_F(CadMarkupTest, ABranchsFirstModelIsOneBesideOtherBranchesModels)
{
    modelo(2, 1, "OUTRA");
    modelo(2, 7, "OUTRA 7");
    reabre();
    for (const char* descricao : {"varejo", "ATACADO"}) {
        // Each pass is one "Incluir"-"Gravar" cycle. While Modo is "I", Incluir is hidden and
        // Gravar is shown.
        form->BtnIncluirClick();
        EXPECT_EQ(form->Modo, "I");
        EXPECT_FALSE(form->BtnIncluir->isVisibleTo(form));
        EXPECT_TRUE(form->BtnGravar->isVisibleTo(form));
        form->DbeDescricao->setText(QString(descricao).toUpper());
        form->findChild<QLineEdit*>("DbeIpi")->setText("5");
        form->DbeMargemLucro->setText("30");
        form->RbModeloCalculo->setChecked(true);
        form->BtnGravarClick();
    }
    EXPECT_EQ(modelos(), (QStringList{"1|1|VAREJO|5|30|15/06/2026|15/06/2026|1", "1|2|ATACADO|5|30|15/06/2026|15/06/2026|1",
                                      "2|1|OUTRA|||10/01/2026|10/01/2026|", "2|7|OUTRA 7|||10/01/2026|10/01/2026|"}));
    EXPECT_EQ(logAcoes("I"), (QStringList{"I|Inclusão de Markup  |Codigo 1 |Descrição VAREJO",
                                          "I|Inclusão de Markup  |Codigo 2 |Descrição ATACADO"}));
    // After the last Gravar the form has left inclusion, with Modo back to "".
    EXPECT_EQ(form->Modo, "");
}

// An edit moves DtManutencao to the fixed date (15/06/2026) and keeps DtCadastro at 10/01/2026.
TEST_F(CadMarkupTest, EditingChangesTheMaintenanceDateOnly)
{
    modelo(1, 1, "VAREJO");
    reabre();
    form->BtnEditarClick();
    EXPECT_EQ(form->Modo, "A");
    // The '.' is replaced by the current locale's decimal point, so the box reads 12.5 in any
    // locale. The stored value is 12.5.
    form->DbeMargemLucro->setText(QString("12.5").replace('.', QLocale().decimalPoint()));
    form->BtnGravarClick();
    EXPECT_EQ(modelos(), QStringList{"1|1|VAREJO||12.5|10/01/2026|15/06/2026|"});
    EXPECT_EQ(logAcoes("E"), QStringList{"E|Edição de Markup  |Codigo 1 |Descrição VAREJO"});
    // A cancelled edit leaves the row as it was.
    form->BtnEditarClick();
    // 99 is typed and then cancelled, so the stored 12.5 must survive.
    form->DbeMargemLucro->setText("99");
    form->BtnCancelarClick();
    EXPECT_EQ(modelos(), QStringList{"1|1|VAREJO||12.5|10/01/2026|15/06/2026|"});
}

// A model's code may be typed over under "Editar", as under "Incluir": the model moves to it with
// the branch's products that point to it (another branch's stay); a code the branch has already
// is refused by the database, and nothing moves.
TEST_F(CadMarkupTest, ACodeTypedUnderEditarMovesTheModelWithItsProducts)
{
    modelo(1, 3, "VAREJO");
    modelo(1, 5, "ATACADO");
    modelo(2, 3, "OUTRA");
    // Products 901 and 902 of branch 1 point to models 3 and 5. Product 901 of branch 2 points to
    // branch 2's own model 3, the one that must not move.
    for (const auto& [filial, codigo] : {std::pair{1, 901}, {1, 902}, {2, 901}})
        insertRow("Brixel", "Estproma", {{"Filial", filial}, {"Cod_Reduz", codigo}, {"Codigo_Markup", codigo == 902 ? 5 : 3}});
    reabre();
    // The form must be shown and active for QTest's mouse and key events to reach its widgets.
    showActive(form);
    // Drives the real widgets. selectAll before keyClicks makes the typed code replace the old one
    // instead of being appended. An ASSERT inside the lambda only leaves the lambda, so the caller
    // checks Modo again.
    const auto edita = [this](const QString& codigo) {
        QTest::mouseClick(form->BtnEditar, Qt::LeftButton);
        ASSERT_EQ(form->Modo, "A");
        ASSERT_FALSE(form->DbeCodigo_Markup->isReadOnly());
        form->DbeCodigo_Markup->setFocus();
        form->DbeCodigo_Markup->selectAll();
        QTest::keyClicks(form->DbeCodigo_Markup, codigo);
        QTest::mouseClick(form->BtnGravar, Qt::LeftButton);
    };
    const auto produtos = [] {
        return readRows("Brixel", "SELECT Filial, Cod_Reduz, Codigo_Markup FROM Estproma WHERE Cod_Reduz > 900 "
                                  "ORDER BY Filial, Cod_Reduz");
    };
    ASSERT_EQ(form->DbeCodigo_Markup->text(), "3");
    // 3 becomes 8: the model and branch 1's product 901 follow it. Product 902 stays on 5 and
    // branch 2's 901 stays on 3.
    edita("8");
    EXPECT_EQ(form->Modo, "") << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Filial, Codigo_Markup, Descricao FROM Markup ORDER BY Filial, Codigo_Markup"),
              QStringList({"1|5|ATACADO", "1|8|VAREJO", "2|3|OUTRA"}));
    EXPECT_EQ(produtos(), QStringList({"1|901|8", "1|902|5", "2|901|3"}));
    EXPECT_EQ(logAcoes("E"), QStringList{"E|Edição de Markup  |Codigo 8 |Descrição VAREJO"});

    ASSERT_EQ(form->DbeCodigo_Markup->text(), "8");
    // 8 becomes 5, which collides with ATACADO. There is exactly one message carrying the
    // key-violation text, and the form stays in "A". After Cancelar, both tables are as before.
    edita("5");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(db::kKeyViolation)) << mensagens[0].toStdString();
    EXPECT_EQ(form->Modo, "A");
    QTest::mouseClick(form->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(readRows("Brixel", "SELECT Filial, Codigo_Markup FROM Markup ORDER BY Filial, Codigo_Markup"),
              QStringList({"1|5", "1|8", "2|3"}));
    EXPECT_EQ(produtos(), QStringList({"1|901|8", "1|902|5", "2|901|3"}));
}

// Every box of a model, typed on "Editar" and saved by "Gravar", is in the stored row.
TEST_F(CadMarkupTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    modelo(1, 1, "VAREJO");
    reabre();
    showActive(form);
    const auto edita = [&] {
        // Clicks row 0, column 1 of the grid first, so each edit starts on the model row.
        QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(form->DBGrid1, 0, 1));
        QTest::mouseClick(form->BtnEditar, Qt::LeftButton);
        ASSERT_EQ(form->Modo, "A");
    };
    const auto grava = [&] {
        QTest::mouseClick(form->BtnGravar, Qt::LeftButton);
        EXPECT_EQ(form->Modo, "") << mensagens.join('|').toStdString();
        // A refused Gravar leaves Modo at "A". Cancelar brings the form back so the next box's
        // edit can start.
        if (!form->Modo.isEmpty()) QTest::mouseClick(form->BtnCancelar, Qt::LeftButton);
    };
    // The helper types each bound box through `edita`, saves through `grava`, and returns the
    // names it checked. The five named boxes must be among them.
    const QStringList conferidas =
        checkBoundBoxesRoundTrip({.form = form, .fields = &form->campos(), .edit = edita, .save = grava});
    expectBoxesChecked(conferidas, {"DbeDescricao", "DbePer_Desconto1", "DbePer_Desconto5", "DbeIpi", "DbeMargemLucro"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadMarkupTest, ExcluirAsksFirstAndLogsBeforeDeleting)
{
    // On an empty table, Excluir asks nothing.
    form->BtnExcluirClick();
    EXPECT_TRUE(mensagens.isEmpty());
    modelo(1, 1, "VAREJO");
    reabre();
    // The reply to the confirmation comes from dialogos.answer. No keeps the row; the next Yes
    // deletes it.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
    form->BtnExcluirClick();
    EXPECT_EQ(mensagens, QStringList{"Tem certeza que deseja remover o registro de markup deste produto?"});
    EXPECT_EQ(modelos().size(), 1);
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    form->BtnExcluirClick();
    EXPECT_TRUE(modelos().isEmpty());
    // One line, after the delete: neither the empty table nor the answer No logged anything.
    EXPECT_EQ(logAcoes("X"), QStringList{"X|Exclusão de Markup  |Codigo 1 |Descrição VAREJO"});
}

// A filled code box is used first. Once it is cleared, the lower-case "atacadi" finds ATACADISTA
// (3) and not ATACADO (2).
TEST_F(CadMarkupTest, LocalizaFindsByCodeThenByDescription)
{
    modelo(1, 1, "VAREJO");
    modelo(1, 2, "ATACADO");
    modelo(1, 3, "ATACADISTA");
    reabre();
    form->EdCodigo->setText("2");
    form->BtnLocalizaClick();
    EXPECT_EQ(form->tbMarkup->value("Codigo_Markup").toInt(), 2);
    form->EdCodigo->clear();
    form->EdDescricao->setText("atacadi");
    form->BtnLocalizaClick();
    EXPECT_EQ(form->tbMarkup->value("Codigo_Markup").toInt(), 3);
    EXPECT_EQ(form->DbeDescricao->text(), "ATACADISTA");
}

TEST_F(CadMarkupTest, TheRegistersDollarButtonOpensTheModelsAndRefreshesItsCombo)
{
    products::TFoCadProduto& f = abre();
    // Product 101 of branch 1, switched to "Alterar" so BtnMarkup can open the models.
    ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    clica("BotaoAlterar");
    // The modal hook runs while the mark-up form is open. It adds "NOVO", and on return the
    // register's combo holds two items, "NOVO" at index 1.
    modal = [](QDialog& d) {
        auto* m = qobject_cast<TfoCadMarkup*>(&d);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->windowTitle(), "Cadastro e Consulta de Markup :");
        m->BtnIncluirClick();
        m->DbeDescricao->setText("NOVO");
        m->BtnGravarClick();
    };
    clica("BtnMarkup");
    auto* combo = filho<QComboBox>("DbcCodigo_Markup");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "NOVO");
}

}  // namespace
}  // namespace plexon::test

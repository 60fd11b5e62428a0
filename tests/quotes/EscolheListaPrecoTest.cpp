// The price-list and document-type choosers: what they offer, what OK and Cancel leave for the
// caller, and what stays between two shows.
#include "QuoteFixture.h"
#include "quotes/EscolheDocumento.h"
#include "quotes/EscolheListaPreco.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace plexon::test {
namespace {

class EscolheListaPrecoTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // CampoListaPreco is a global and keeps its value from one test to the next, so each test
        // starts with it emptied.
        quotes::CampoListaPreco.clear();
        lista(1, "1", "VAREJO");
        lista(1, "3", "ATACADO");
        // Code "A" names no price field and list 5 belongs to branch 2; neither is expected among
        // the offered items.
        lista(1, "A", "CODIGO ERRADO");
        lista(2, "5", "OUTRA FILIAL");
    }
    void lista(int filial, const char* codigo, const char* descricao)
    {
        insere("NOMLISTA", {{"Filial", filial}, {"Lista", codigo}, {"Descricao", descricao}});
    }
    QStringList oferecidas(QDialog& d)
    {
        // Collects every entry of the dialog's lookup combo as text, in display order.
        auto* combo = d.findChild<QComboBox*>("DBLookupComboBox1");
        QStringList itens;
        for (int i = 0; i < combo->count(); ++i) itens << combo->itemText(i);
        return itens;
    }
};

TEST_F(EscolheListaPrecoTest, OffersTheBranchListsWithListOneChosenAndOkNamesThePriceField)
{
    QStringList itens;
    QString preEscolhida;
    // The handler runs while the dialog is open. It records the offered items and the preselected
    // text, picks ATACADO (list code 3) and presses BitBtn1, so the call returns the field name
    // "Lista3".
    modal = [&](QDialog& d) {
        itens = oferecidas(d);
        auto* combo = d.findChild<QComboBox*>("DBLookupComboBox1");
        preEscolhida = combo->currentText();
        combo->setCurrentIndex(combo->findText("ATACADO"));
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    EXPECT_EQ(quotes::EscolheListaPreco(), "Lista3");
    EXPECT_EQ(quotes::CampoListaPreco, "Lista3");
    EXPECT_EQ(itens, (QStringList{"VAREJO", "ATACADO"}));  // a code that names no price field is left out
    EXPECT_EQ(preEscolhida, "VAREJO");
    EXPECT_FALSE(quotes::foEscolheListaPreco->tbNomLista->active());  // closed with the dialog
}

TEST_F(EscolheListaPrecoTest, ClosingWithoutOkKeepsTheFieldChosenBefore)
{
    quotes::CampoListaPreco = QStringLiteral("Lista2");
    // reject() closes the dialog without OK, so the call returns empty text and the global keeps
    // its earlier value.
    modal = [](QDialog& d) { d.reject(); };
    EXPECT_EQ(quotes::EscolheListaPreco(), "");
    EXPECT_EQ(quotes::CampoListaPreco, "Lista2");
}

TEST_F(EscolheListaPrecoTest, WithoutListsOkChoosesNothing)
{
    banco().exec("DELETE FROM NOMLISTA");
    int resultado = -1;
    modal = [&](QDialog& d) {
        d.findChild<QPushButton*>("BitBtn1")->click();
        // Checks visibility right after the click; if the dialog has closed, its result code is
        // taken instead.
        resultado = d.isVisible() ? 0 : d.result();
    };
    EXPECT_EQ(quotes::EscolheListaPreco(), "");
    EXPECT_EQ(resultado, 0);  // still open
    EXPECT_EQ(quotes::CampoListaPreco, "");
}

TEST(CampoDaListaPreco, OnlyTheTenPriceFieldsCanBeNamed)
{
    // Each pair maps a code to the field it names. Codes 1 to 10 give ListaN, surrounding spaces
    // are trimmed (" 3 " gives Lista3), and 0, 11, letters, empty text and trailing extra text all
    // give an empty name.
    const QList<std::pair<QString, QString>> casos{{"1", "Lista1"},   {"9", "Lista9"}, {"10", "Lista10"},
                                                   {" 3 ", "Lista3"}, {"0", ""},       {"11", ""},
                                                   {"A", ""},         {"", ""},        {"1; DROP", ""}};
    for (const auto& [codigo, campo] : casos)
        EXPECT_EQ(quotes::campoDaListaPreco(codigo), campo) << codigo.toStdString();
}

class EscolheDocumentoTest : public QuoteFixture {};

TEST_F(EscolheDocumentoTest, OkGivesTheTypeAndTheLastChoiceStaysSelected)
{
    QString preEscolhido;
    modal = [&](QDialog& d) {
        preEscolhido = d.findChild<QRadioButton*>("rbOrdemServico")->isChecked() ? "Osv" : "Orc";
        d.findChild<QRadioButton*>("rbOrcamento")->setChecked(true);
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    // Deleting the kept dialog and clearing its pointer makes EscolheTipoDocumento build a new
    // one, so the first show starts from its default selection.
    delete quotes::foEscolheDocumento;
    quotes::foEscolheDocumento = nullptr;
    EXPECT_EQ(quotes::EscolheTipoDocumento(), "Orc");
    EXPECT_EQ(preEscolhido, "Osv");  // a new dialog offers the service order

    // The second show starts with rbOrcamento checked from the first call; choosing the service
    // order here also updates TipoDocumentoEscolhido.
    modal = [&](QDialog& d) {
        preEscolhido = d.findChild<QRadioButton*>("rbOrcamento")->isChecked() ? "Orc" : "Osv";
        d.findChild<QRadioButton*>("rbOrdemServico")->setChecked(true);
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    EXPECT_EQ(quotes::EscolheTipoDocumento(), "Osv");
    EXPECT_EQ(preEscolhido, "Orc");
    EXPECT_EQ(quotes::TipoDocumentoEscolhido, "Osv");
}

TEST_F(EscolheDocumentoTest, CancelReturnsNothingAndLeavesTheTypeChosenBefore)
{
    quotes::TipoDocumentoEscolhido = QStringLiteral("Orc");
    // The service order is checked but BitBtn2 cancels, so neither the return value nor
    // TipoDocumentoEscolhido takes it.
    modal = [](QDialog& d) {
        d.findChild<QRadioButton*>("rbOrdemServico")->setChecked(true);
        d.findChild<QPushButton*>("BitBtn2")->click();
    };
    EXPECT_EQ(quotes::EscolheTipoDocumento(), "");
    EXPECT_EQ(quotes::TipoDocumentoEscolhido, "Orc");
}

TEST_F(EscolheDocumentoTest, CaptionsFollowTheInstallationAtEachShow)
{
    QStringList textos;
    // At each show the handler records both captions without pressing a button, so two shows
    // append four texts in order.
    modal = [&](QDialog& d) {
        textos << d.findChild<QRadioButton*>("rbOrcamento")->text()
               << d.findChild<QRadioButton*>("rbOrdemServico")->text();
    };
    // The installation number is changed between the two calls; installation 197 gives the first
    // pair of captions and installation 8 the second, so the captions are set again at each show.
    core::contexto().NumeroClienteInstalacao = 197;
    quotes::EscolheTipoDocumento();
    core::contexto().NumeroClienteInstalacao = 8;
    quotes::EscolheTipoDocumento();
    EXPECT_EQ(textos, (QStringList{"Marcação", "Consulta", "Orçamento", "Ordem Serviço"}));
}

}  // namespace
}  // namespace plexon::test

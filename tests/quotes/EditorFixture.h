/*
 * Adds three Clifor rows and one Resptec row to the QuoteFixture data before each test. A test
 * then creates and shows the editor with abre(), inserts OrcaOfic headers with documento(), and
 * drives the editor's list and dialogs through the remaining helpers. escolheTipo only stores a
 * handler in modal, so it has to be called before the action that opens the type dialog. TearDown
 * releases the editor before the base teardown runs, so the form is destroyed while the rows it
 * reads still exist.
 */
#pragma once
// Fixture of the main editor's tests: a few customers and a technician, the editor created and
// shown on demand, documents written directly and found in the list.
#include "QuoteFixture.h"
#include "quotes/CadOrcamentos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

namespace plexon::test {

using quotes::TfoCadOrcamentos;

class EditorFixture : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // Codes 5 and 6 carry SISTEMA "0" and code 7 carries "1", so tests have rows with both
        // values of that field.
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "ANA SILVA"}, {"SISTEMA", "0"}});
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 6}, {"NOME", "BRUNO COSTA"}, {"SISTEMA", "0"}});
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 7}, {"NOME", "FORNECEDOR X"}, {"SISTEMA", "1"}});
        insere("Resptec", {{"Codigo", 2}, {"Nome", "CARLOS"}});
    }
    void TearDown() override
    {
        form.reset();
        QuoteFixture::TearDown();
    }

    TfoCadOrcamentos& abre()
    {
        form = std::make_unique<TfoCadOrcamentos>();
        form->show();
        return *form;
    }
    void documento(const QString& tipo, int codigo, int cliente, const QDate& data, const QVariantMap& extra = {})
    {
        QVariantMap v{
            {"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Cod_Clifor", cliente}, {"DataEntrada", data}};
        // Entries in extra are inserted after the five base columns and replace any with the same
        // key; for example {"Filial", 2} moves the document to branch 2.
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
    }
    // Reads the code on the row where the editor's qrOrc query stands; it only works after abre()
    // has created the form.
    int codigoAtual() { return form->qrOrc->fieldByName("Codigo").asInteger(); }
    void escolheTipo(const char* botao)
    {
        modal = [botao](QDialog& d) {
            d.findChild<QRadioButton*>(botao)->setChecked(true);
            d.findChild<QPushButton*>("BitBtn1")->click();
        };
    }
    void posicionaNaLista(int codigo)
    {
        form->Edit1->setText(QString::number(codigo));
        // Edit1Change is called explicitly after setText, so the search runs whether or not a text
        // signal triggers it; the assertion records a fatal failure if the list did not stop on
        // that code.
        form->Edit1Change();
        ASSERT_EQ(codigoAtual(), codigo);
    }
    QWidget* pagina() { return form->PageControl1->currentWidget(); }

    std::unique_ptr<TfoCadOrcamentos> form;
};

}  // namespace plexon::test

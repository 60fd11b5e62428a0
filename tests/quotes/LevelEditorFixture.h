/*
 * Opens the level editor on a test company that has customer 5 and technician 2, and answers the
 * password and document-type dialogs automatically. abre creates the form and registers it in the
 * global foCadOrcamentosPorNiveis. documento and senha insert the rows a test needs, and
 * posicionaNaLista moves the document list to a code. TearDown deletes the form before the base
 * fixture tears down the company.
 */
#pragma once
// The level editor opened on a test company: a customer and a technician, function passwords,
// the document-type chooser answered, and the document list positioned by number.
#include "LevelFixture.h"
#include "foundation/TabelasAcesso.h"
#include "quotes/CadOrcamentosPorNiveis.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace plexon::test {

using quotes::TfoCadOrcamentosPorNiveis;

class LevelEditorFixture : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "ANA SILVA"}, {"TELEFONE1", "3333-1111"}});
        insere("Resptec", {{"Codigo", 2}, {"Nome", "CARLOS"}, {"Qualificacao", "TÉCNICO"}});
        // Every password dialog records what was typed in senhaDigitada. The document-type chooser
        // selects the radio button named by tipoEscolhido and presses BitBtn1.
        modal = respondeSenhaETipo(&senhaDigitada, &tipoEscolhido, "BitBtn1");
    }
    void TearDown() override
    {
        // form is a QPointer, so if the form was already destroyed this deletes null.
        delete form.data();
        LevelFixture::TearDown();
    }

    TfoCadOrcamentosPorNiveis& abre()
    {
        form = new TfoCadOrcamentosPorNiveis;
        // The global lets editor code that reaches the form through it find this instance.
        quotes::foCadOrcamentosPorNiveis = form;
        form->show();
        return *form;
    }
    void documento(const QString& tipo, int codigo, const QVariantMap& extra = {})
    {
        QVariantMap v{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Cod_Clifor", 5}};
        // Entries in extra replace the defaults with the same key, since QVariantMap::insert
        // overwrites.
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
    }
    void senha(int operacao, const QString& conteudo)
    {
        banco().ensureTable(foundation::tabelaUsuarios());  // the password dialog reads the users
        insere("Acesso", {{"Codigo", operacao}, {"Descricao", "TESTE"}, {"Conteudo", conteudo}, {"Inf_Usuario", "N"}});
    }
    void posicionaNaLista(int codigo)
    {
        form->Edit1->setText(QString::number(codigo));
        // The change handler is called directly to filter the list. The assertion fails if no
        // document with that code became current.
        form->Edit1Change();
        ASSERT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
    }
    QLineEdit* campo(const char* nome) { return form->findChild<QLineEdit*>(nome); }
    QWidget* pagina() { return form->PageControl1->currentWidget(); }

    QPointer<TfoCadOrcamentosPorNiveis> form;
    // Unless a test changes it, the chooser picks the work-order radio button.
    const char* tipoEscolhido = "rbOrdemServico";
    QString senhaDigitada;
};

}  // namespace plexon::test

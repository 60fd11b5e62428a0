/*
 * Builds a level-editor quote (Orc 1) with its branch, customer, payment term, freight complement
 * and nine tree rows, under a Brazilian Portuguese default locale and a printout registry holding
 * the firm's forms; TearDown restores both. imprime prints end to end: it sets the installation
 * number and installs a modal hook that answers the save dialog with a fresh temporary file. The
 * hook also gives the firm's form to aoMostrar and then to the test's Escolha before clicking
 * Imprimir, and counts previews while triggering their save-PDF action.
 * LevelPrint::btnImpOrcaClick starts the chain, and the saved PDF's text is returned. formularios,
 * previews and ultimoPdf hold each print's state for the tests to inspect.
 */
#pragma once
// A quote of the level editor (Orc 1) drawn as a tree: two groups, three subgroups and four
// items, one item with a second description line; its customer, payment term, complement with
// freight and the branch; printed through the level editor's real hand-over into the firm's
// form, whose dialog the test answers, and read back from the preview's PDF.
#include "../quotes/QuoteFixture.h"

#include "PdfText.h"
#include "core/Contexto.h"
#include "foundation/PrintoutForms.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/print/PagedDocument.h"
#include "printouts/EmiteOrcamentoNiveis.h"
#include "printouts/FirmPrintouts.h"
#include "quotes/LevelEditorTables.h"
#include "quotes/LevelPrintChoice.h"
#include "support/StateGuard.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace plexon::test {

// One row of the quote's tree.
struct TreeRow {
    // Rows with zero in nivel2 are groups and rows with zero in nivel3 are subgroups, e.g. {2, 1,
    // 1, 0} is subgroup 1 of group 1.
    int item, nivel1, nivel2, nivel3;
    const char* descricao;
    double quantidade, preco;
    // Row 3 is the only one with a second description line. Group and subgroup rows keep produto
    // 0, so they have no Cod_Reduz.
    const char* segunda = "";
    int produto = 0;
};

// The rows are inserted in this order by SetUp, and each TotalItem is quantity × price: row 3
// gives 8 × 45.5 = 364.
inline const TreeRow kQuoteTree[] = {
    {1, 1, 0, 0, "ESTRUTURA METALICA", 1, 5000},
    {2, 1, 1, 0, "COLUNAS", 4, 300},
    {3, 1, 1, 1, "PERFIL U 100", 8, 45.5, "ACO GALVANIZADO", 11},
    {4, 1, 1, 2, "PARAFUSO M12", 32, 2.35, "", 12},
    {5, 1, 2, 0, "VIGAS", 2, 800},
    {6, 1, 2, 1, "PERFIL I 150", 6, 120, "", 13},
    {7, 2, 0, 0, "COBERTURA", 1, 2500},
    {8, 2, 1, 0, "TELHAS", 50, 50},
    {9, 2, 1, 1, "TELHA TRAPEZOIDAL", 50, 42, "", 14},
};

class LevelPrintoutFixture : public QuoteFixture {
protected:
    void SetUp() override
    {
        // StateGuard is reset before the base SetUp and again after the base TearDown (629), so
        // each test starts and ends with it cleared.
        StateGuard::reset();
        QuoteFixture::SetUp();
        quotes::registerLevelEditorTables();
        // The previous default locale is saved so TearDown can restore it; setDefault changes
        // QLocale's default for the whole process.
        localeAnterior = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Clears the printout registry before registering the firm's printouts; TearDown clears it
        // again.
        foundation::unregisterPrintoutForms();
        printouts::registerFirmPrintouts();

        // The branch values here are the ones LetterheadsTest expects in its lines.
        insere("Filial", {{"Filial", 1},
                          {"NOME", "METALURGICA MODELO LTDA"},
                          {"FIL_ENDERE", "RUA DAS FLORES"},
                          {"FIL_NUMERO", 120},
                          {"FIL_COMPLE", "SALA 2"},
                          {"FIL_BAIRRO", "CENTRO"},
                          {"FIL_CEP", "89010000"},
                          {"FIL_CIDADE", "BLUMENAU"},
                          {"FIL_ESTADO", "SC"},
                          {"FIL_FONE", "4733221100"},
                          {"Email", "contato@modelo.com.br"},
                          {"Site_HomePage", "www.modelo.com.br"}});
        cliente({{"NOM_CONTAT", "PAULO"}, {"TELEFONE1", "4799887766"}, {"E_Mail", "ana@silva.com.br"},
                 {"CIDADE", "JOINVILLE"}, {"ESTADO", "SC"}});
        insere("Vencto", {{"Filial", 1}, {"Vct_Codigo", 2}, {"Descricao", "30/60 DIAS"}});
        documento(1, 7500, "JOSE");
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}, {"Vlr_Frete", 150.0}});
        for (const TreeRow& r : kQuoteTree) linha(1, r);
    }

    void TearDown() override
    {
        foundation::unregisterPrintoutForms();
        QLocale::setDefault(localeAnterior);
        QuoteFixture::TearDown();
        StateGuard::reset();
    }

    void cliente(const QVariantMap& campos)
    {
        QVariantMap c{{"Filial", 1}, {"Cod_Clifor", 5}, {"SISTEMA", "0"}, {"NOME", "ANA SILVA"}};
        // insert replaces an existing key, so callers can override the defaults, including NOME.
        for (auto it = campos.begin(); it != campos.end(); ++it) c.insert(it.key(), it.value());
        insere("Clifor", c);
    }

    void documento(int codigo, double total, const QString& contato)
    {
        // DataEntrada is fixed, so the printed date of issue does not depend on when the test
        // runs.
        insere("OrcaOfic", {{"Filial", 1},
                            {"Tipo", "Orc"},
                            {"Codigo", codigo},
                            {"Cod_Clifor", 5},
                            {"DataEntrada", QDate(2024, 3, 5)},
                            {"NomeCondut", contato},
                            {"CondPgto", "ENTRADA + 30 DIAS"},
                            {"TipoSeg", "30 DIAS"},
                            {"ValorTotal", total},
                            {"Observacao", "Validade da proposta: 15 dias.\nFrete por conta do cliente."},
                            {"Observacoes", "Pintura epoxi cinza.\nSoldar com eletrodo 7018."}});
    }

    void linha(int documento, const TreeRow& r)
    {
        // Gross and net prices are the same, and TotalItem is computed here instead of by the
        // printout.
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Orc"},
                            {"NumOrca", documento},
                            {"TipoItem", "Peca"},
                            {"Item", r.item},
                            {"Nivel1", r.nivel1},
                            {"Nivel2", r.nivel2},
                            {"Nivel3", r.nivel3},
                            {"Cod_Reduz", r.produto},
                            {"Descr_Prod", r.descricao},
                            {"Descr_Prod2", r.segunda},
                            {"Quantidade", r.quantidade},
                            {"PrecoUniBru", r.preco},
                            {"PrecoUniLiq", r.preco},
                            {"TotalItem", r.quantidade * r.preco}});
    }

    using Escolha = std::function<void(printouts::TfoEmiteOrcamentoNiveis&)>;

    // Prints document `codigo` at the installation through the level editor's "Imprimir": the
    // form gets `escolha` and "Imprimir"; the preview saves its PDF, whose text returns.
    QString imprime(int instalacao, const Escolha& escolha, int codigo = 1)
    {
        core::contexto().NumeroClienteInstalacao = instalacao;
        // The pre-increment gives each print its own file: impressao1, impressao2, and so on.
        const QString arquivo = pasta.file(QStringLiteral("impressao%1").arg(++impressoes));
        // Reset per call, so a test reads the previews of its latest print only.
        previews = 0;
        // escolha is captured by reference, which stays valid because the hook is cleared at 701
        // before imprime returns.
        modal = [this, &escolha, arquivo](QDialog& d) {
            if (auto* escolhe = qobject_cast<QFileDialog*>(&d)) {
                escolhe->selectFile(arquivo);
                d.setResult(QDialog::Accepted);
            } else if (auto* form = qobject_cast<printouts::TfoEmiteOrcamentoNiveis*>(&d)) {
                formularios << form;
                // aoMostrar runs before escolha, so a test's choice can override adjustments made
                // for every print.
                aoMostrar(*form);
                escolha(*form);
                form->btImprimir->click();
            } else if (d.objectName() == print::kPreviewObjectName) {
                ++previews;
                // When salvaPdf is false the preview writes nothing, and imprime returns an empty
                // string.
                if (salvaPdf) d.findChild<QAction*>(print::kSavePdfActionName)->trigger();
            }
        };
        db::Table tbOrca(db::aliases::kBrixel, QStringLiteral("OrcaOfic"));
        db::Table tbOrca2(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"));
        db::Table tbOrcai(db::aliases::kBrixel, QStringLiteral("OrcaOfii"));
        quotes::LevelPrint impressao(tbOrca, tbOrca2, tbOrcai, nullptr);
        impressao.btnImpOrcaClick({1, QStringLiteral("Orc"), codigo}, 2);
        modal = {};
        // The PDF is expected at the chosen file name plus ".pdf".
        const QString pdf = arquivo + QStringLiteral(".pdf");
        ultimoPdf = pdf;
        return QFile::exists(pdf) ? pdfText(pdf) : QString();
    }

    static Escolha orcamento(std::initializer_list<const char*> caixas, const QString& carta = {})
    {
        QStringList nomes;
        for (const char* c : caixas) nomes << QLatin1String(c);
        // Memo1 always receives carta, so the default empty string clears it. Clicking toggles a
        // box, so naming a box that is already checked unchecks it.
        return [nomes, carta](printouts::TfoEmiteOrcamentoNiveis& f) {
            f.Memo1->setPlainText(carta);
            f.RadioGroup1_0->click();
            for (const QString& n : nomes) f.findChild<QCheckBox*>(n)->click();
        };
    }
    static Escolha fichaDeProducao()
    {
        // Picks the second radio option and leaves the check boxes as the form set them.
        return [](printouts::TfoEmiteOrcamentoNiveis& f) { f.RadioGroup1_1->click(); };
    }

    // The line of the text that holds `trecho` (empty when none).
    static QString linhaCom(const QString& texto, const QString& trecho)
    {
        // Returns the first matching line of the text.
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(trecho)) return l;
        return {};
    }

    std::function<void(printouts::TfoEmiteOrcamentoNiveis&)> aoMostrar = [](auto&) {};
    QList<QPointer<QDialog>> formularios;
    int previews = 0;
    int impressoes = 0;
    bool salvaPdf = true;  // false: the preview closes without writing its PDF
    QString ultimoPdf;
    TempDir pasta;
    QLocale localeAnterior;
};

}  // namespace plexon::test

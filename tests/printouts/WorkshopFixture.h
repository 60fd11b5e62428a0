#pragma once
// The workshop documents of the quote fixtures (PrintoutFixture::oficina) printed through the
// main editor's real "Imprimir": the list row chosen, the firm's form answered by the test, the
// preview saving its PDF, whose text (pdftotext -layout) comes back.
#include "../quotes/PrintoutFixture.h"

#include "LayoutCheck.h"
#include "LongTexts.h"
#include "PdfText.h"
#include "foundation/PrintoutForms.h"
#include "platform/print/PagedDocument.h"
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/FirmPrintouts.h"
#include "quotes/CadOrcamentos.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace plexon::test {

class WorkshopFixture : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        foundation::unregisterPrintoutForms();
        printouts::registerFirmPrintouts();
        oficina();
    }
    void TearDown() override
    {
        editor.reset();
        foundation::unregisterPrintoutForms();
        PrintoutFixture::TearDown();
    }

    using Escolha = std::function<void(printouts::FirmPrintoutFrame&)>;

    // Prints the document through the editor's list "Imprimir" at the installation: the firm's
    // form gets `escolha` and its "Imprimir"; returns the preview's text (empty: no preview).
    QString imprime(int instalacao, const QString& tipo, int codigo, const Escolha& escolha = {})
    {
        core::contexto().NumeroClienteInstalacao = instalacao;
        editor = std::make_unique<quotes::TfoCadOrcamentos>();
        editor->show();
        editor->Edit1->setText(QString::number(codigo));
        editor->Edit1Change();
        EXPECT_EQ(editor->qrOrc->fieldByName("Codigo").asInteger(), codigo);
        EXPECT_EQ(editor->qrOrc->fieldByName("Tipo").asString(), tipo);
        const QString arquivo = pasta.file(QStringLiteral("impressao%1").arg(++impressoes));
        previews = 0;
        modal = [this, &escolha, arquivo](QDialog& d) {
            if (auto* salva = qobject_cast<QFileDialog*>(&d)) {
                salva->selectFile(arquivo);
                d.setResult(QDialog::Accepted);
            } else if (auto* form = qobject_cast<printouts::FirmPrintoutFrame*>(&d)) {
                formularios << form;
                if (aoMostrar) aoMostrar(*form);
                if (escolha) escolha(*form);
                form->btImprimir->click();
            } else if (d.objectName() == print::kPreviewObjectName) {
                ++previews;
                if (salvaPdf) d.findChild<QAction*>(print::kSavePdfActionName)->trigger();
            } else if (outroModal) {
                outroModal(d);
            }
        };
        editor->btnImpOrca->click();
        modal = [](QDialog& d) { confirmaImpressao(d); };
        const QString pdf = arquivo + QStringLiteral(".pdf");
        ultimoPdf = pdf;
        return QFile::exists(pdf) ? pdfText(pdf) : QString();
    }

    // Chooses the item of the form's " Formulário " group.
    static Escolha item(int indice, const QString& aprovadoPor = {})
    {
        return [indice, aprovadoPor](printouts::FirmPrintoutFrame& f) {
            f.findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(indice))->click();
            if (auto* aprovado = f.findChild<QLineEdit*>(QStringLiteral("Edit1")); aprovado && aprovado->isVisible())
                aprovado->setText(aprovadoPor);
        };
    }

    // The line of the text that holds `trecho` (empty when none).
    static QString linhaCom(const QString& texto, const QString& trecho)
    {
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(trecho)) return l;
        return {};
    }

    // Prints the document with a memo of 60 lines in `campo` of the service order 16: one line
    // an unbroken e-mail address, one ending in CR LF. Each line must print whole, in order, in
    // each of the document's `copias`, and the layout check must find no text over another and
    // none past the page. The memo is left a word long. Returns the text printed.
    QString confereMemoDeSessentaLinhas(int instalacao, int documento, const char* campo, int copias = 1)
    {
        SCOPED_TRACE(QStringLiteral("documento %1, %2").arg(documento).arg(QLatin1String(campo)).toStdString());
        const MemoDeSessentaLinhas memo;
        executa(QStringLiteral("UPDATE OrcaOfic SET %1 = ? WHERE Codigo = 16").arg(QLatin1String(campo)), {memo.memo});
        LayoutWatch watch;
        const QString texto = imprime(instalacao, QStringLiteral("Osv"), 16, item(documento));
        EXPECT_EQ(previews, 1);
        guardaPdf(QStringLiteral("MemoLongo_%1_%2_%3").arg(instalacao).arg(documento).arg(QLatin1String(campo)));
        EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
        memo.confere(texto, copias);
        executa(QStringLiteral("UPDATE OrcaOfic SET %1 = 'curto' WHERE Codigo = 16").arg(QLatin1String(campo)));
        return texto;
    }

    // Compares with the golden file of tests/printouts and keeps the PDF where
    // PLEXON_REPORT_PDF_DIR asks (to look at the pages), as the long memos' printouts are kept.
    void confere(const QString& texto, const QString& nome)
    {
        guardaPdf(nome);
        comparaComGolden(texto.toUtf8(), nome + QStringLiteral(".txt"));
    }
    void guardaPdf(const QString& nome) const
    {
        const QString guarda = qEnvironmentVariable("PLEXON_REPORT_PDF_DIR");
        if (!guarda.isEmpty()) QFile::copy(ultimoPdf, guarda + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
    }

    std::unique_ptr<quotes::TfoCadOrcamentos> editor;
    std::function<void(printouts::FirmPrintoutFrame&)> aoMostrar;
    std::function<void(QDialog&)> outroModal;  // any other modal form the print shows
    QList<QPointer<QDialog>> formularios;
    int previews = 0;
    int impressoes = 0;
    bool salvaPdf = true;  // false: the preview closes without writing its PDF
    QString ultimoPdf;
    TempDir pasta;
};

}  // namespace plexon::test

// The print set-up dialog: its printer list, the buttons preset from the print state, the
// suggested line counts, its labels and the state "OK" leaves for the engine.
#include "PrintFixture.h"

#include "foundation/TipoImpr.h"
#include "platform/os/Encoding.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace plexon;
using namespace plexon::foundation;
using namespace plexon::core;

namespace {

class TipoImprTest : public test::PrintFixture {
protected:
    // Each test starts from the print fixture's state and then replaces its modal hook, so every
    // dialog the form opens is run by this lambda instead of waiting for a user.
    void SetUp() override
    {
        PrintFixture::SetUp();
        // Print dialogs opened by the form are recorded and accepted.
        dialogs.modal = [this](QDialog& d) {
            // Each modal dialog's object name is recorded in order, so tests can count how often
            // the print dialog opened. A print dialog also gets arquivoPdf as its output file when
            // a test set one, and Accepted is returned as though the user confirmed.
            modais << d.objectName();
            if (auto* pd = qobject_cast<QPrintDialog*>(&d); pd && !arquivoPdf.isEmpty())
                pd->printer()->setOutputFileName(arquivoPdf);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    // Looks up a child of the form by object name. A missing widget is reported as a test failure
    // naming it, and nullptr is then returned to the caller.
    template <typename W>
    W* w(const char* nome)
    {
        W* widget = form.findChild<W*>(nome);
        EXPECT_NE(widget, nullptr) << nome;
        return widget;
    }
    QComboBox* lista() { return w<QComboBox>("ComboBox1"); }
    QComboBox* portas() { return w<QComboBox>("ComboBox2"); }
    QString linhas() { return w<QLineEdit>("MaskEdit1")->text(); }
    static QStringList itens(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // Picks a list entry by its exact text and then runs the form's change handler directly, as a
    // user's choice would. If the entry is absent, the assertion fails and the helper returns
    // before changing anything.
    void escolhe(const QString& entrada)
    {
        const int i = lista()->findText(entrada);
        ASSERT_GE(i, 0) << qPrintable(entrada);
        lista()->setCurrentIndex(i);
        form.ComboBox1Change();
    }
    void ok() { w<QPushButton>("Button1")->click(); }
    void clica(const char* botao) { w<QRadioButton>(botao)->click(); }

    // Writes a printer list file at the local folder mapped from a Windows path, creating the
    // folders first. The text is encoded as Windows-1252, so entries such as "Balcão" are stored
    // in that encoding.
    static void arquivoDeImpressoras(const QString& caminhoWindows, const QString& texto)
    {
        const QString local = os::Paths::localPath(caminhoWindows);
        QDir().mkpath(QFileInfo(local).path());
        grava(local, os::toWindows1252(texto));
    }

    TfoTipoImpr form;
    QStringList modais;
    QString arquivoPdf;
};

// The three fixed entries the form appends after any printer list, in this order.
const QStringList kFixas{"BROWSER", "EXCEL", "VISUALIZAR"};

TEST_F(TipoImprTest, PrinterListFileOfDriveCComesFirstAndItsLinesAreThePorts)
{
    // The trailing empty line yields no entry, so two ports are expected. The company file's
    // "Outra" must not appear, because the drive C file is read instead.
    arquivoDeImpressoras("C:\\Printers.txt", "LPT1\r\n\\\\SERVIDOR\\EPSON\r\n\r\n");
    arquivoDeImpressoras("C:\\Brixel\\Emp1\\Printers.txt", "Outra\r\n");
    form.FormShow();
    EXPECT_EQ(itens(lista()), QStringList({"LPT1", "\\\\SERVIDOR\\EPSON"}) + kFixas);
    // The hidden port combo mirrors the visible list entry for entry. The system printer names box
    // stays empty when a list file is used.
    EXPECT_EQ(itens(portas()), itens(lista()));
    EXPECT_TRUE(portas()->isHidden());
    EXPECT_EQ(w<QListWidget>("ListBox1")->count(), 0);

    escolhe("\\\\SERVIDOR\\EPSON");
    ok();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(impressao().PortaImpressora, "\\\\SERVIDOR\\EPSON");
    EXPECT_EQ(impressao().ImpressoraEscolhida, "\\\\SERVIDOR\\EPSON");
    EXPECT_EQ(impressao().DestinoImpressao, kDestinoImpressora);
}

TEST_F(TipoImprTest, CompanyPrinterListIsReadWhenDriveCHasNone)
{
    arquivoDeImpressoras("C:\\Brixel\\Emp1\\Printers.txt", "Balcão\r\nLPT2");
    form.FormShow();
    EXPECT_EQ(itens(lista()), QStringList({"Balcão", "LPT2"}) + kFixas);
}

TEST_F(TipoImprTest, WithoutAListFileTheSystemPrintersAreListedWithTheirPort)
{
    // The third printer has a 60-character port. The expected ports show that a trailing ':' is
    // dropped ("LPT1:" becomes "LPT1") and a long port is cut to 50 characters. The true flag
    // marks the current printer, which is selected in ListBox1.
    print::setPrinterSource([] {
        return QList<print::PrinterInfo>{{"EPSON", "LPT1:", false},
                                         {"Laser", "Laser_do_escritorio", true},
                                         {"Longa", QString(60, 'P') + ":", false}};
    });
    form.FormShow();
    EXPECT_EQ(
        itens(lista()),
        QStringList({"EPSON on LPT1:", "Laser on Laser_do_escritorio", "Longa on " + QString(60, 'P') + ":"}) + kFixas);
    EXPECT_EQ(itens(portas()), QStringList({"LPT1", "Laser_do_escritorio", QString(50, 'P')}) + kFixas);
    auto* nomes = w<QListWidget>("ListBox1");
    ASSERT_EQ(nomes->count(), 3);
    EXPECT_EQ(nomes->currentItem()->text(), "Laser") << "the current printer is selected";

    escolhe("EPSON on LPT1:");
    ok();
    EXPECT_EQ(impressao().PortaImpressora, "LPT1");
    EXPECT_EQ(impressao().ImpressoraEscolhida, "EPSON on LPT1:");
}

// The first showing selects VISUALIZAR. A later showing of the same form keeps the last choice,
// while a fresh form under a terminal server leaves the list with no selection (-1).
TEST_F(TipoImprTest, FirstShowingSelectsThePreviewExceptInATerminalServerStart)
{
    form.FormShow();
    EXPECT_EQ(lista()->currentText(), "VISUALIZAR");
    EXPECT_EQ(portas()->currentText(), "VISUALIZAR");
    escolhe("EXCEL");
    ok();
    form.FormShow();
    EXPECT_EQ(lista()->currentText(), "EXCEL") << "the chosen position carries over";

    TfoTipoImpr outro;
    contexto().TerminalServer = true;
    outro.FormShow();
    EXPECT_EQ(outro.findChild<QComboBox*>("ComboBox1")->currentIndex(), -1);
}

// In text mode the stored 99 is replaced by 66 in both the field and the state. For EXCEL and
// BROWSER, "012" is typed both before and after the choice, so neither the change handler nor OK
// keeps it; 90 is stored either way. VISUALIZAR keeps the typed 40, and a drawn job's showing
// keeps it too.
TEST_F(TipoImprTest, TextModeAlwaysReopensWith66LinesAndExportsTake90)
{
    impressao().ModoImpressao = QLatin1Char('T');
    impressao().LinhasPorPagina = 99;
    form.FormShow();
    EXPECT_EQ(linhas(), "066");
    EXPECT_EQ(impressao().LinhasPorPagina, 66);

    for (const char* entrada : {"EXCEL", "BROWSER"}) {
        SCOPED_TRACE(entrada);
        w<QLineEdit>("MaskEdit1")->setText("012");
        escolhe(entrada);
        w<QLineEdit>("MaskEdit1")->setText("012");
        ok();
        EXPECT_EQ(impressao().LinhasPorPagina, 90);
    }
    escolhe("VISUALIZAR");
    w<QLineEdit>("MaskEdit1")->setText("040");
    ok();
    EXPECT_EQ(impressao().LinhasPorPagina, 40);

    impressao().ModoImpressao = QLatin1Char('G');
    form.FormShow();
    EXPECT_EQ(linhas(), "040") << "a drawn job keeps the last count";
}

TEST_F(TipoImprTest, OkMapsTheButtonsAndTheEntryToThePrintState)
{
    arquivoDeImpressoras("C:\\Printers.txt", "LPT1\r\n");
    // modo is 'T' or 'G', orientacao is 'R' or 'P', and destino is the single-character
    // destination the engine reads.
    struct Caso {
        const char* nome;
        const char* passo;  // pitch button
        bool grafico;
        bool paisagem;
        const char* entrada;
        bool terminalServer;
        QString comando;
        char16_t modo, orientacao, destino;
    };
    // A port gives 'I', the preview gives 'V', the browser '@' and the spreadsheet '$'. Only text
    // to a port on a terminal server becomes 'T'; drawn jobs there stay 'I'. Pitch alone picks the
    // compression command in every case.
    const Caso casos[] = {
        {"condensed text to a port", "rbCompacta", false, false, "LPT1", false, kComandoCompactado, u'T', u'R', u'I'},
        {"normal text preview", "rbNormal", false, false, "VISUALIZAR", false, kComandoNormal, u'T', u'R', u'V'},
        {"browser", "rbCompacta", false, false, "BROWSER", false, kComandoCompactado, u'T', u'R', u'@'},
        {"spreadsheet", "rbNormal", false, false, "EXCEL", false, kComandoNormal, u'T', u'R', u'$'},
        {"text to a port on a terminal server", "rbCompacta", false, false, "LPT1", true, kComandoCompactado, u'T',
         u'R', u'T'},
        {"preview on a terminal server", "rbCompacta", false, false, "VISUALIZAR", true, kComandoCompactado, u'T', u'R',
         u'V'},
        {"drawn landscape on a terminal server", "rbNormal", true, true, "LPT1", true, kComandoNormal, u'G', u'P',
         u'I'},
        {"drawn portrait", "rbCompacta", true, false, "LPT1", false, kComandoCompactado, u'G', u'R', u'I'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One form serves all cases; each case shows it again after setting the terminal server
        // flag, so that flag applies to the showing.
        contexto().TerminalServer = c.terminalServer;
        form.FormShow();
        escolhe(c.entrada);
        clica(c.passo);
        if (c.grafico) {
            clica("rbGrafico");
            clica(c.paisagem ? "rbPaisagem" : "rbRetrato");
        } else {
            clica("rbTexto");
        }
        ok();
        const EstadoImpressao& e = impressao();
        EXPECT_EQ(e.ComandoCompressao, c.comando);
        EXPECT_EQ(e.ModoImpressao, QChar(c.modo));
        EXPECT_EQ(e.OrientacaoImpressao, QChar(c.orientacao));
        EXPECT_EQ(e.DestinoImpressao, QChar(c.destino));
        EXPECT_EQ(e.PortaImpressora, c.entrada);
    }
}

TEST_F(TipoImprTest, GraphicModeSuggestsLinesByPitchAndOrientationAndOpensThePrintDialog)
{
    form.FormShow();
    // The orientation group is only visible in drawn mode. Switching to drawn checks portrait,
    // disables the list, opens PrintDialog1 once and suggests 070 for normal pitch.
    auto* orientacao = w<QGroupBox>("GroupBox3");
    EXPECT_FALSE(orientacao->isVisibleTo(&form));
    clica("rbNormal");
    clica("rbGrafico");
    EXPECT_TRUE(orientacao->isVisibleTo(&form));
    EXPECT_TRUE(w<QRadioButton>("rbRetrato")->isChecked());
    EXPECT_FALSE(lista()->isEnabled());
    EXPECT_EQ(modais, QStringList{"PrintDialog1"});
    EXPECT_EQ(linhas(), "070");

    struct Caso {
        const char* passo;
        const char* linhas;
    };
    // The clicks are cumulative, so each row is judged against the previous pitch and orientation.
    // Normal portrait gives 70, normal landscape 50, condensed landscape 73 and condensed portrait
    // 99.
    const Caso casos[] = {{"rbPaisagem", "050"}, {"rbCompacta", "073"}, {"rbRetrato", "099"}, {"rbNormal", "070"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        clica(c.passo);
        EXPECT_EQ(linhas(), c.linhas);
    }

    // Choosing the preview goes back to text with its 66 lines.
    lista()->setEnabled(true);
    // The list is re-enabled first because drawn mode disabled it.
    escolhe("VISUALIZAR");
    EXPECT_TRUE(w<QRadioButton>("rbTexto")->isChecked());
    EXPECT_FALSE(orientacao->isVisibleTo(&form));
    EXPECT_TRUE(lista()->isEnabled());
    EXPECT_EQ(linhas(), "066");
    clica("rbCompacta");
    EXPECT_EQ(linhas(), "066") << "pitch suggests nothing in text mode";
}

TEST_F(TipoImprTest, ThePrinterChosenInThePrintDialogIsWhereDrawnPagesGo)
{
    // The temporary folder gives the file path that the modal hook writes into each accepted print
    // dialog.
    test::TempDir pasta;
    arquivoPdf = pasta.file("saida.pdf");
    form.FormShow();
    ASSERT_EQ(lista()->currentText(), "VISUALIZAR") << "the first showing's entry";
    clica("rbGrafico");
    // The chosen file is stored in the print state as soon as drawn mode is picked, before OK is
    // pressed.
    EXPECT_EQ(impressao().ImpressoraGrafica.outputFile, arquivoPdf);

    // Entering the list while drawing opens the print dialog again.
    form.ComboBox1Enter();
    EXPECT_EQ(modais, QStringList({"PrintDialog1", "PrintDialog1"}));

    // The file chosen there is where the job goes, not the preview the disabled list shows.
    ok();
    EXPECT_EQ(impressao().ModoImpressao, QLatin1Char('G'));
    EXPECT_EQ(impressao().DestinoImpressao, kDestinoImpressora);
    EXPECT_EQ(impressao().ImpressoraGrafica.outputFile, arquivoPdf);

    // A later showing whose print dialog is not answered keeps the preview.
    impressao().ModoImpressao = QLatin1Char('T');
    form.FormShow();
    // From here on, print dialogs return Rejected, so no new graphic printer is taken and OK
    // leaves the preview destination.
    dialogs.modal = [](QDialog&) { return int(QDialog::Rejected); };
    clica("rbGrafico");
    ok();
    EXPECT_EQ(impressao().DestinoImpressao, kDestinoVisualizar);
}

TEST_F(TipoImprTest, LabelsTellWhereTextJobsAreSpooled)
{
    form.FormShow();
    auto* ts = w<QLabel>("LblMostraTs");
    auto* pasta = w<QLabel>("lDirImpress");
    EXPECT_EQ(ts->text(), "*** Impressão Local");
    EXPECT_EQ(ts->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(ts->font().bold());
    // The folder the spool files really go to, not the setting's "c:\".
    EXPECT_EQ(pasta->text(), "Dir. de impressão: " + QDir::toNativeSeparators(os::Paths::localPath("c:\\")));

    contexto().TerminalServer = true;
    // The folder setting is written and the parameter cache is closed, so the next showing reads
    // the new value and reports the \\tsclient folder.
    ASSERT_TRUE(GravaParametro("Brixel", 1, "DirImpTmp", 90, false, 0, "Relatorios"));
    FechaCacheParametros();
    form.FormShow();
    EXPECT_EQ(ts->text(), "*** Impressão via TS Habilitada");
    EXPECT_EQ(ts->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(pasta->text(), "Dir. de impressão:  em \\\\tsclient\\Relatorios");

    // An empty Servidor.txt in the program folder is enough to show terminal server printing as
    // disabled.
    grava(os::Paths::programFile("Servidor.txt"), "");
    form.FormShow();
    EXPECT_EQ(ts->text(), "*** Impressão via TS Desabilitada");

    // Clicking the label turns terminal server printing off and hides the label.
    QTest::mouseClick(ts, Qt::LeftButton);
    EXPECT_FALSE(contexto().TerminalServer);
    EXPECT_TRUE(ts->isHidden());
}

TEST_F(TipoImprTest, AMissingOrZeroLineCountIsRefusedWithAMessage)
{
    form.FormShow();
    impressao().LinhasPorPagina = 66;
    impressao().DestinoImpressao = kDestinoImpressora;
    // Empty input, letters, all zeros and a lone space are all refused. The result is reset before
    // each try, so an earlier acceptance cannot pass the check.
    for (const char* texto : {"", "abc", "000", " "}) {
        SCOPED_TRACE(texto);
        mensagens.clear();
        form.setResult(0);
        w<QLineEdit>("MaskEdit1")->setText(texto);
        ok();
        EXPECT_EQ(mensagens, QStringList{kMensagemLinhasInvalidas});
        EXPECT_NE(form.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_EQ(impressao().DestinoImpressao, kDestinoImpressora) << "nothing is written";
    }
}

TEST_F(TipoImprTest, CancelEscAndTheCloseBoxLeaveWithoutTouchingThePrintState)
{
    EXPECT_EQ(form.windowTitle(), "Tipo de Impressão");
    EXPECT_EQ(form.objectName(), "foTipoImpr");
    impressao().DestinoImpressao = kDestinoImpressora;
    // Cancel button, Escape key and window close are tried in turn through the same modal hook.
    const std::function<void(QDialog&)> saidas[] = {
        [](QDialog& d) { d.findChild<QPushButton*>("BtnCancelar")->click(); },
        [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& sai : saidas) {
        // The result starts at -1, so any Rejected result must come from the exit itself. Picking
        // VISUALIZAR first shows that a changed entry is not written when the dialog is left this
        // way.
        dialogs.modal = [&](QDialog& d) {
            d.setResult(-1);
            d.show();
            auto* entradas = d.findChild<QComboBox*>("ComboBox1");
            entradas->setCurrentIndex(entradas->findText("VISUALIZAR"));
            sai(d);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        };
        EXPECT_EQ(EscolheTipoImpressao(), QDialog::Rejected);
        EXPECT_EQ(impressao().DestinoImpressao, kDestinoImpressora) << "nothing is written";
    }
}

// EscolheTipoImpressao shows the shared foTipoImpr form, which returns the same instance on every
// call, preset from the print state. Its dialog result is passed back to the caller.
TEST_F(TipoImprTest, EscolheTipoImpressaoShowsTheProcessDialogAndReturnsItsResult)
{
    impressao().ModoImpressao = QLatin1Char('T');
    impressao().ComandoCompressao = kComandoNormal;
    dialogs.modal = [](QDialog& d) {
        EXPECT_EQ(d.objectName(), "foTipoImpr");
        EXPECT_TRUE(d.findChild<QRadioButton*>("rbNormal")->isChecked()) << "preset from the report";
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->currentText(), "VISUALIZAR");
        d.findChild<QPushButton*>("Button1")->click();
        return d.result();
    };
    EXPECT_EQ(EscolheTipoImpressao(), QDialog::Accepted);
    EXPECT_EQ(impressao().DestinoImpressao, kDestinoVisualizar);
    EXPECT_EQ(impressao().ComandoCompressao, kComandoNormal);
    EXPECT_EQ(&foTipoImpr(), &foTipoImpr());
}

}  // namespace

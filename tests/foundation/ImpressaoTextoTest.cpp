// The text-report engine: spool files compared byte for byte with golden files, the page
// buffer's bounds, every destination, terminal-server folders, the job guard, and drawn pages
// on a printer or in the preview.
#include "CupsServer.h"
#include "PdfText.h"
#include "PrintFixture.h"
#include "TextPageCheck.h"

#include "foundation/ConfigFiles.h"
#include "foundation/TipoImpr.h"
#include "platform/os/Encoding.h"
#include "platform/os/IniFile.h"
#include "platform/print/PagedDocument.h"
#include "platform/print/PrintError.h"

#include "support/Golden.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

using namespace plexon;
using namespace plexon::foundation;
using namespace plexon::core;

namespace {

using ImpressaoTextoTest = test::PrintFixture;

// Appends the name to the golden folder, whose path is pasted in as a string literal when the code
// is compiled, so a missing folder shows up only as a failed comparison.
QString golden(const QString& nome)
{
    return QStringLiteral(PLEXON_GOLDEN_DIR "/") + nome;
}

// Hands the bytes to the comparison unchanged, so a difference in encoding, padding or line ends
// fails the test just as a wrong character does.
void comparaComGolden(const QByteArray& obtido, const QString& nome)
{
    test::compareWithGolden(obtido, golden(nome));
}

// Looks only at top-level windows that are visible, so a window that still exists but has been
// hidden or closed counts as absent and returns nullptr.
QWidget* janela(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

// Returns the message of a print::PrintError thrown by the step; any other exception passes
// through. The "(no error)" text lets an EXPECT_EQ print a readable mismatch when the step throws
// nothing.
QString esperaErro(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const print::PrintError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

TEST_F(ImpressaoTextoTest, OnePageReportMatchesItsGoldenSpoolFile)
{
    configura(kDestinoVisualizar);
    relatorioUmaPagina();

    // The whole port string is compared, so the spool file must get the same folder and name on
    // every run of the fixture.
    EXPECT_EQ(impressao().PortaImpressora, "c:\\TMP453560562673611111111.IMP");
    comparaComGolden(le(spool()), "relatorio_uma_pagina.IMP");
    // After a one-page report the page counter reads 2, one past the page that was flushed.
    EXPECT_EQ(impressao().PaginaAtual, 2);
    EXPECT_FALSE(ImpressaoEmAndamento());
}

TEST_F(ImpressaoTextoTest, TwoPageReportMatchesItsGoldenSpoolFile)
{
    configura(kDestinoVisualizar, kComandoNormal);
    relatorioDuasPaginas();
    comparaComGolden(le(spool()), "relatorio_duas_paginas.IMP");
}

TEST_F(ImpressaoTextoTest, HeaderLayoutEndsEachRightHandTextAtTheReportWidth)
{
    configura(kDestinoVisualizar, QString());
    // Page length 8 and width 60: the dashes checked below are 60 long and each page ends after 8
    // spool lines.
    comecaRelatorio(8, 60);
    // With a subtitle the header takes five lines (two information lines, title, subtitle,
    // dashes), and the current line is left on the dashes.
    ImprimeCabecalho("TITULO", "SUB");
    EXPECT_EQ(impressao().LinhaAtual, 5) << "the header leaves the line on its dashes";
    ImprimeCabecalho("TITULO", "");
    EXPECT_EQ(impressao().LinhaAtual, 4);
    terminaRelatorio();

    // 17 pieces: 2 pages × 8 lines, plus the empty piece after the last CRLF.
    const QStringList linhas = os::fromWindows1252(le(spool())).split("\r\n");
    ASSERT_EQ(linhas.size(), 17);  // two pages of 8 lines, no pitch command, and the end
    // Each right-hand text ends at column 60: 9 characters, 35 spaces and a 16-character date
    // field.
    EXPECT_EQ(linhas[0], "OS:MATRIZ" + QString(35, ' ') + "DATA.:05/03/2024");
    // 32 + 12 + 16 = 60, the same right edge as the line above.
    EXPECT_EQ(linhas[1], "SISTEMA: BRIXEL INFORMATICA LTDA" + QString(12, ' ') + "HORA.:  13:30:15");
    // The page number is zero-padded to ten digits: 6 + 38 + 16 = 60.
    EXPECT_EQ(linhas[2], "TITULO" + QString(38, ' ') + "PAG..:0000000001");
    // A subtitle is padded with spaces to the full width (3 + 57), unlike the blank line below.
    EXPECT_EQ(linhas[3], "SUB" + QString(57, ' '));
    EXPECT_EQ(linhas[4], QString(60, '-'));
    EXPECT_EQ(linhas[5], " ") << "a blank line is one blank";
    // On page 2 the title is index 10 (8 + 2 information lines), and the dashes follow it directly
    // because there is no subtitle.
    EXPECT_EQ(linhas[10], "TITULO" + QString(38, ' ') + "PAG..:0000000002");
    EXPECT_EQ(linhas[11], QString(60, '-'));
    EXPECT_EQ(linhas[16], "");
}

// A text that starts with a control character is one cell, the text after it included: the
// next column is still free and the line reaches the printer whole.
TEST_F(ImpressaoTextoTest, AControlCharacterKeepsTheTextAfterItInItsOneCell)
{
    configura(kDestinoVisualizar, QString());
    comecaRelatorio(6, 40);
    ImprimeCabecalho("T", "");
    ImprimeTexto(6, 1, QString(QChar(15)) + "ABC");
    // The whole string, control character included, is stored in column 1's single cell.
    EXPECT_EQ(impressao().BufferPagina.celula(6, 1), QString(QChar(15)) + "ABC");
    // Column 2 stays blank, so the next write can use it even though the text in column 1 is four
    // characters long.
    EXPECT_EQ(impressao().BufferPagina.celula(6, 2), " ");
    ImprimeTexto(6, 2, "X");
    terminaRelatorio();
    // The line is 40 wide, and the control cell and "X" take two columns, so 38 spaces of padding
    // follow.
    EXPECT_TRUE(
        le(spool()).endsWith("\x0f"
                             "ABCX" +
                             QByteArray(38, ' ') + "\r\n"))
        << le(spool()).toStdString();
}

TEST_F(ImpressaoTextoTest, WritesOutsideThePageAreClippedNeverACrash)
{
    configura(kDestinoVisualizar, QString());
    // Page length 3 and width 300, but the checks below show the buffer still takes rows up to
    // 5000; only row and column bounds clip.
    comecaRelatorio(3, 300);
    // Row 0 is below the first row and is dropped.
    ImprimeTexto(0, 1, "linha zero");
    ImprimeTexto(5001, 1, "alem da ultima linha");
    ImprimeTexto(-7, -7, "negativos");
    // "a" lands in column −1 and "b" in column 0, both dropped, so column 1 gets "c" and "def"
    // follow it.
    ImprimeTexto(1, -1, "abcdef");  // columns -1 and 0 fall off the left edge
    // X, Y and Z fill columns 298–300; W would be column 301 and is dropped.
    ImprimeTexto(2, 298, "XYZW");   // only XYZ fit
    ImprimeTexto(3, 301, "fora");
    ImprimeTexto(3, 0, QString(QChar(15)));  // a control cell outside the page
    // Row 5000, column 300 is the last cell the buffer keeps.
    ImprimeTexto(5000, 300, "!");
    EXPECT_EQ(impressao().BufferPagina.celula(1, 1), "c");
    EXPECT_EQ(impressao().BufferPagina.celula(2, 300), "Z");
    EXPECT_EQ(impressao().BufferPagina.celula(5000, 300), "!");
    EXPECT_EQ(impressao().BufferPagina.celula(5001, 1), " ");
    EXPECT_EQ(impressao().BufferPagina.celula(1, 301), " ");

    // Width and page length beyond the buffer are cut to it.
    impressao().LarguraRelatorio = 400;
    impressao().TamanhoPagina = 6000;
    impressao().PaginaAtual = 1;
    terminaRelatorio();
    const QStringList linhas = os::fromWindows1252(le(spool())).split("\r\n");
    // The 6000-line page is cut to 5000 rows, and one empty piece follows the final CRLF.
    ASSERT_EQ(linhas.size(), 5001);
    // The width of 400 is cut to 300: "cdef" plus 296 spaces.
    EXPECT_EQ(linhas[0], "cdef" + QString(296, ' '));
    EXPECT_EQ(linhas[1], QString(297, ' ') + "XYZ");
    // Index 4999 is row 5000: 299 spaces, then "!" in column 300.
    EXPECT_EQ(linhas[4999], QString(299, ' ') + "!");
}

TEST_F(ImpressaoTextoTest, PreviewShowsTheSpoolAndOlderSpoolFilesAreCleaned)
{
    // Maps the Windows-style folder onto the test's local folder, where the spool of a preview is
    // written.
    const QString pasta = os::Paths::localPath("C:\\");
    QDir().mkpath(pasta);
    // The first file has the TMP prefix but a number different from the one this run's spool name
    // starts with, so it is removed. The second shares that number and stays. A name outside the
    // TMP pattern is left alone.
    grava(pasta + "/TMP4535500001.IMP", "ontem");
    grava(pasta + "/TMP4535600001.IMP", "hoje");
    grava(pasta + "/Outro.IMP", "de outro programa");

    configura(kDestinoVisualizar);
    relatorioUmaPagina();

    EXPECT_FALSE(QFile::exists(pasta + "/TMP4535500001.IMP"));
    EXPECT_TRUE(QFile::exists(pasta + "/TMP4535600001.IMP"));
    EXPECT_TRUE(QFile::exists(pasta + "/Outro.IMP"));
    QWidget* preview = janela("PreviewImpressao");
    ASSERT_NE(preview, nullptr);
    // Titled with the report's name, not its temporary file's.
    EXPECT_EQ(preview->windowTitle(), "RELAÇÃO DE ORÇAMENTOS");
    // The preview text box shows the spool decoded, with the report's accented characters intact.
    EXPECT_TRUE(preview->findChild<QPlainTextEdit*>("TextoImpressao")->toPlainText().contains("José da Conceição"));
}

TEST_F(ImpressaoTextoTest, LocalSpoolFollowsThePrintFolderSettingWhenItIsSafe)
{
    // The print-folder setting is read from the installation folder's ini file.
    os::IniFile ini(os::Paths::installFile("ConfigBrixel.ini"));
    // A drive-letter folder is mapped under the data root as /D/Spool/Relat, where the spool file
    // is then found.
    ASSERT_TRUE(ini.writeString("DirImpTmp", "Dir", "D:\\Spool\\Relat"));
    configura(kDestinoVisualizar);
    relatorioUmaPagina();
    EXPECT_TRUE(impressao().PortaImpressora.startsWith("D:\\Spool\\Relat\\TMP45356"));
    EXPECT_TRUE(QFileInfo(os::Paths::dataRoot() + "/D/Spool/Relat/" + QFileInfo(spool()).fileName()).isFile());

    // A folder that climbs out of its drive with ".." is refused.
    ASSERT_TRUE(ini.writeString("DirImpTmp", "Dir", "D:\\Spool\\..\\..\\Fora"));
    // The port is cleared first, so the check below shows that the refused start set no port.
    impressao().PortaImpressora.clear();
    // The start throws before the job is marked as running, so nothing is left in progress.
    EXPECT_EQ(esperaErro([] { IniciaImpressao(); }),
              "Pasta de impressão inválida em ConfigBrixel.ini: \"D:\\Spool\\..\\..\\Fora\".");
    EXPECT_FALSE(ImpressaoEmAndamento());
    EXPECT_TRUE(impressao().PortaImpressora.isEmpty());
}

TEST_F(ImpressaoTextoTest, PrinterDestinationWritesTheSameBytesToItsPort)
{
    // The printer port gets the same golden bytes as the preview spool, so the destination changes
    // only where the bytes go.
    configura(kDestinoImpressora, kComandoCompactado, "SAIDA.PRN");  // an entry of Printers.txt
    relatorioUmaPagina();
    comparaComGolden(le(os::Paths::programFile("SAIDA.PRN")), "relatorio_uma_pagina.IMP");
    EXPECT_EQ(janela("PreviewImpressao"), nullptr);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ImpressaoTextoTest, AnEmptyPortIsLpt1AndAnUnconfiguredPortFailsAtTheFirstPage)
{
    // No port is configured, so the port falls back to LPT1.
    configura(kDestinoImpressora);
    comecaRelatorio(10, 80);
    // The first header only fills the page buffer, so nothing is sent to the port yet.
    ImprimeCabecalho("T", "");
    EXPECT_TRUE(ImpressaoEmAndamento());
    // The second header flushes page 1, and only then is the unconfigured port found and reported.
    EXPECT_EQ(esperaErro([] { ImprimeCabecalho("T", ""); }),
              "Erro de entrada/saída na impressão em LPT1: A porta LPT1 não está configurada (seção [Portas] de "
              "ConfigBrixel.ini).");
    EXPECT_FALSE(ImpressaoEmAndamento()) << "the job ends with its error";

    // Once the [Portas] entry for LPT1 points at /dev/null, a whole report runs to its end.
    ASSERT_TRUE(os::IniFile(os::Paths::programFile("ConfigBrixel.ini")).writeString("Portas", "LPT1", "/dev/null"));
    relatorioUmaPagina();
    EXPECT_FALSE(ImpressaoEmAndamento());
}

TEST_F(ImpressaoTextoTest, APortThatLeavesItsFolderIsRefused)
{
    // The port name climbs out of the program folder with "..".
    configura(kDestinoImpressora, kComandoCompactado, "..\\..\\Fora.prn");
    comecaRelatorio(5, 40);
    EXPECT_EQ(
        esperaErro([] {
            // Two headers, so that page 1 is flushed and the port is actually opened.
            ImprimeCabecalho("T", "");
            ImprimeCabecalho("T", "");
        }),
        "Erro de entrada/saída na impressão em ..\\..\\Fora.prn: Destino de impressão inválido: ..\\..\\Fora.prn");
    // The resolved place outside the folder was never created.
    EXPECT_FALSE(QFile::exists(QFileInfo(os::Paths::programDir() + "/../../Fora.prn").absoluteFilePath()));
}

TEST_F(ImpressaoTextoTest, BrowserAndExcelDestinationsOpenTheirExports)
{
    configura(kDestinoBrowser);
    relatorioUmaPagina();
    // The export keeps the spool's name with ".IMP" swapped for ".HTM".
    const QString html = spool().chopped(4) + ".HTM";
    // aberturas records each file handed over to be opened; the browser destination opens exactly
    // one.
    ASSERT_EQ(aberturas.arquivos, QStringList{html});
    const QString pagina = os::fromWindows1252(le(html));
    EXPECT_TRUE(pagina.contains("José da Conceição Açougue")) << qPrintable(pagina);
    // The control character from the spool is left out of the page.
    EXPECT_FALSE(pagina.contains(QChar(15)));

    configura(kDestinoExcel);
    relatorioUmaPagina();
    const QString csv = spool().chopped(4) + ".CSV";
    // The list keeps growing across reports, so the CSV is the second file opened.
    ASSERT_EQ(aberturas.arquivos.size(), 2);
    EXPECT_EQ(aberturas.arquivos[1], csv);
    // A report line goes into the CSV as one quoted field ending in CRLF.
    EXPECT_TRUE(os::fromWindows1252(le(csv)).contains(
        "\"000124  Padaria Pão de Açúcar           Encerrado        987,00\"\r\n"));
}

// ---- terminal server ----------------------------------------------------------------------

class TerminalServerPrintTest : public test::PrintFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the terminal-server flag and the client's drive folder
        // are added on top of it.
        PrintFixture::SetUp();
        contexto().TerminalServer = true;
        QDir().mkpath(os::Paths::localPath("\\\\tsclient\\C"));  // the client's drive C
    }
    // Only the marker's first line is meant to name the folder; the second line is there to show
    // that the rest is ignored.
    static void marcador(const QByteArray& primeiraLinha)
    {
        grava(os::Paths::localPath(kMarcadorClienteTS), primeiraLinha + "\r\nsegunda linha\r\n");
    }
};

TEST_F(TerminalServerPrintTest, WithoutMarkerTheSpoolGoesToTheClientDriveAndTheUserIsTold)
{
    configura(kDestinoTerminalServer);
    comecaRelatorio(24, 80);
    ImprimeCabecalho("T", "");
    ImprimeCabecalho("T", "");  // flushes page 1 with the progress window following it
    QWidget* progresso = janela("JanelaProgressoImpressao");
    ASSERT_NE(progresso, nullptr);
    // The progress window's title gives the page and the line reached when page 1 was flushed.
    EXPECT_EQ(progresso->windowTitle(), "Pagina: 1   Linha: 24");
    EXPECT_EQ(progresso->size(), QSize(300, 32));
    terminaRelatorio();

    // The progress window is gone once the report ends.
    EXPECT_EQ(janela("JanelaProgressoImpressao"), nullptr);
    EXPECT_EQ(impressao().PortaImpressora, "\\\\tsclient\\C\\TMP453560562673611111111.IMP");
    EXPECT_TRUE(QFile::exists(os::Paths::dataRoot() + "/tsclient/C/TMP453560562673611111111.IMP"));
    // Without a marker no client folder is recorded, and the spool goes to the root of drive C on
    // the client.
    EXPECT_TRUE(contexto().DirCobol.isEmpty());
    // The user is told once, with an information message, where the file was written.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0],
              "O relatorio já pode ser impresso...\n \no arquivo foi gerado na pasta\n \nC:\\\n \n"
              "Minimize o Remote Desktop, e dê um duplo clique no\n \nícone ImpTmp do seu desktop.");
    EXPECT_EQ(tiposMensagem[0], ui::MsgKind::Information);
    EXPECT_EQ(janela("PreviewImpressao"), nullptr);
}

TEST_F(TerminalServerPrintTest, TheClientMarkerNamesTheFolder)
{
    QDir().mkpath(os::Paths::localPath("\\\\tsclient\\D\\Impressoes"));
    marcador("D:\\Impressoes");
    configura(kDestinoVisualizar);
    relatorioUmaPagina();
    // The marker's "D:\Impressoes" loses its colon and becomes the share path D\Impressoes, under
    // which the spool is written.
    EXPECT_EQ(contexto().DirCobol, "D\\Impressoes");
    EXPECT_EQ(impressao().PortaImpressora, "\\\\tsclient\\D\\Impressoes\\TMP453560562673611111111.IMP");
    comparaComGolden(le(spool()), "relatorio_uma_pagina.IMP");
    EXPECT_NE(janela("PreviewImpressao"), nullptr) << "a preview in a terminal-server start is shown too";
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(TerminalServerPrintTest, TheParameterFolderIsCreatedOnTheShare)
{
    // With only the company parameter set, the spool goes to that folder on the share, which is
    // created when missing.
    ASSERT_TRUE(GravaParametro("Brixel", 1, "DirImpTmp", 90, false, 0, "Relatorios"));
    configura(kDestinoTerminalServer);
    relatorioUmaPagina();
    EXPECT_EQ(impressao().PortaImpressora, "\\\\tsclient\\Relatorios\\TMP453560562673611111111.IMP");
    EXPECT_TRUE(QFileInfo(spool()).isFile());
}

// The program folder's setting names the client folder over the company parameter, so the spool
// lands in the folder the print set-up shows ("Dir. de impressão:  em \\tsclient\...").
TEST_F(TerminalServerPrintTest, TheProgramFolderSettingOverridesTheParameterFolder)
{
    ASSERT_TRUE(GravaParametro("Brixel", 1, "DirImpTmp", 90, false, 0, "Relatorios"));
    // The client folder is set in the program folder's ini file as well as in the company
    // parameter.
    ASSERT_TRUE(GravaIni("Spool", "DirImpTmpTS", "Dir", os::Paths::programDir(), "ConfigBrixel.ini"));
    configura(kDestinoTerminalServer);
    relatorioUmaPagina();
    EXPECT_EQ(impressao().PortaImpressora, "\\\\tsclient\\Spool\\TMP453560562673611111111.IMP");
    EXPECT_TRUE(QFileInfo(spool()).isFile());
    // The parameter's folder is never created on the share, so the setting is used in place of it,
    // not as well as it.
    EXPECT_FALSE(QFileInfo::exists(os::Paths::dataRoot() + "/tsclient/Relatorios"));
}

TEST_F(TerminalServerPrintTest, FoldersThatLeaveTheShareAreRefusedBeforeAnythingIsWritten)
{
    struct Caso {
        const char* nome;
        QByteArray marcador;    // first line of the client's marker file, or nothing
        const char* parametro;  // company parameter DirImpTmp
        const char* mensagem;
    };
    const Caso casos[] = {
        {"marker climbs", "C:\\..\\..\\etc", nullptr,
         "Pasta de impressão inválida em \\\\tsClient\\C\\ImpTmp.txt: \"C\\..\\..\\etc\"."},
        {"marker is a dot", ".", nullptr, "Pasta de impressão inválida em \\\\tsClient\\C\\ImpTmp.txt: \".\"."},
        {"parameter climbs", QByteArray(), "..\\Fora", "Pasta de impressão inválida em DirImpTmp: \"..\\Fora\"."},
        {"parameter with a drive", QByteArray(), "C:\\x", "Pasta de impressão inválida em DirImpTmp: \"C:\\x\"."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The marker is removed on every pass, so a case without one really runs with none.
        QFile::remove(os::Paths::localPath(kMarcadorClienteTS));
        if (!caso.marcador.isNull()) marcador(caso.marcador);
        // A case with no parameter writes an empty one, so no earlier case's value is left behind.
        ASSERT_TRUE(GravaParametro("Brixel", 1, "DirImpTmp", 90, false, 0, caso.parametro ? caso.parametro : ""));
        // Called after each write and before the start that reads the parameter.
        FechaCacheParametros();
        configura(kDestinoTerminalServer);
        EXPECT_EQ(esperaErro([] { IniciaImpressao(); }), caso.mensagem);
        EXPECT_FALSE(ImpressaoEmAndamento());
        EXPECT_EQ(janela("JanelaProgressoImpressao"), nullptr);
    }
    // None of the refused folders was created, on the share or outside it.
    EXPECT_FALSE(QFileInfo::exists(os::Paths::dataRoot() + "/Fora"));
    EXPECT_FALSE(QFileInfo::exists(os::Paths::dataRoot() + "/tsclient/Fora"));
    EXPECT_FALSE(QFileInfo::exists(os::Paths::dataRoot() + "/etc"));
}

TEST_F(TerminalServerPrintTest, NoSecondReportStartsWhileAJobProcessesEvents)
{
    configura(kDestinoTerminalServer);
    QString recusaInicio;
    int resultadoEscolha = -1;
    // A zero timer fires the first time the event loop runs, which here happens during the first
    // job's page flushes, so both calls land while that job is in progress.
    QTimer::singleShot(0, [&] {
        resultadoEscolha = EscolheTipoImpressao();
        recusaInicio = esperaErro([] { IniciaImpressao(); });
    });
    relatorioDuasPaginas();

    EXPECT_EQ(recusaInicio, kMensagemEmAndamento);
    // The print-type choice is refused as well and returns Rejected without a dialog.
    EXPECT_EQ(resultadoEscolha, QDialog::Rejected);
    ASSERT_GE(mensagens.size(), 2);
    // The first message shown is the refusal.
    EXPECT_EQ(mensagens[0], kMensagemEmAndamento);
    // The first job went on undisturbed: both pages are in its spool file.
    const QByteArray bytes = le(spool());
    // Both pages of the first job reached its spool file: 24 line ends in all.
    EXPECT_EQ(bytes.count("\r\n"), 24);
    EXPECT_TRUE(bytes.contains("PAG..:0000000002"));
    EXPECT_FALSE(ImpressaoEmAndamento());
}

TEST_F(ImpressaoTextoTest, AJobLeftOpenByAStoppedReportDoesNotBlockTheNext)
{
    configura(kDestinoVisualizar);
    // The job is started and never ended, as a report stopped halfway would leave it.
    comecaRelatorio(5, 40);
    EXPECT_TRUE(ImpressaoEmAndamento());
    // The next report still produces exactly the golden bytes, so nothing of the abandoned job
    // gets into them.
    relatorioUmaPagina();  // the first report never finished
    comparaComGolden(le(spool()), "relatorio_uma_pagina.IMP");
}

// ---- drawn on a printer -------------------------------------------------------------------

TEST_F(ImpressaoTextoTest, GraphicJobDrawsEveryPageThroughThePrinterPath)
{
    test::TempDir pasta;
    const QString pdf = pasta.file("relatorio.pdf");
    configura(kDestinoImpressora, kComandoCompactado);
    impressao().ModoImpressao = QLatin1Char('G');
    impressao().OrientacaoImpressao = QLatin1Char('P');
    // The second member is the PDF file the drawn pages are written to.
    impressao().ImpressoraGrafica = {QString(), pdf};
    relatorioDuasPaginas();

    EXPECT_FALSE(ImpressaoEmAndamento());
    QProcess texto;
    // Extracts the PDF's text with its layout to standard output; form feeds separate the pages.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains("OS:MATRIZ")) << qPrintable(lido);
    EXPECT_TRUE(lido.contains("PAG..:0000000001"));
    EXPECT_TRUE(lido.contains("PAG..:0000000002"));
    EXPECT_TRUE(lido.contains("Peça 09")) << qPrintable(lido);
    EXPECT_EQ(lido.count(QChar('\f')), 2) << "two pages";
}

// The pitch and the orientation choose the font: condensed 7 points in portrait and 8 in
// landscape, normal 12 in both. Measured on the drawn page: a fixed-pitch character is 0.6 of
// the point size wide.
TEST_F(ImpressaoTextoTest, GraphicJobFontSizeFollowsPitchAndOrientation)
{
    const struct {
        QString pitch;
        char orientacao;
        double pontos;
    } casos[] = {{kComandoCompactado, 'R', 7},
                 {kComandoCompactado, 'P', 8},
                 {kComandoNormal, 'R', 12},
                 {kComandoNormal, 'P', 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pontos);
        test::TempDir pasta;
        const QString pdf = pasta.file("relatorio.pdf");
        configura(kDestinoImpressora, c.pitch);
        impressao().ModoImpressao = QLatin1Char('G');
        impressao().OrientacaoImpressao = QLatin1Char(c.orientacao);
        impressao().ImpressoraGrafica = {QString(), pdf};
        relatorioDuasPaginas();

        QProcess caixas;
        // Word bounding boxes for page 1 only.
        caixas.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        ASSERT_TRUE(caixas.waitForFinished());
        static const QRegularExpression palavra(
            R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">PAG\.\.:0000000001</word>)re");
        const QRegularExpressionMatch m = palavra.match(QString::fromUtf8(caixas.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        const double largura = m.captured(2).toDouble() - m.captured(1).toDouble();
        // The matched word is 16 characters, so its width ÷ 16 is one character's width, and ÷ 0.6
        // gives the point size. At 7 points the word is 16 × 0.6 × 7 = 67.2 wide, which gives back
        // 7.
        EXPECT_NEAR(largura / 16 / 0.6, c.pontos, 0.25);
    }
}

// A drawn page keeps the lines a report writes below its length (no line is lost: the font is
// fitted to them) and marks with "…" in its last column a line that goes on past the width;
// a text page marks the cut alike and keeps its length.
TEST_F(ImpressaoTextoTest, NoLineWrittenIsLostAndALineCutAtTheWidthIsMarked)
{
    auto relatorio = [] {
        comecaRelatorio(20, 40);
        ImprimeCabecalho(QStringLiteral("FECHAMENTO"), QString());
        ImprimeTexto(10, 1, QStringLiteral("LINHA QUE PASSA DA LARGURA DA PAGINA DO RELATORIO"));
        ImprimeTexto(20, 1, QStringLiteral("ULTIMA LINHA DA PAGINA"));
        ImprimeTexto(23, 1, QStringLiteral("Usuario"));
        terminaRelatorio();
    };
    test::TempDir pasta;
    const QString pdf = pasta.file("relatorio.pdf");
    configura(kDestinoImpressora, kComandoNormal);
    impressao().ModoImpressao = QLatin1Char('G');
    impressao().ImpressoraGrafica = {QString(), pdf};
    test::DrawnPageWatch watch;
    relatorio();
    ASSERT_EQ(watch.pages.size(), 1);
    EXPECT_EQ(watch.pages[0].lines.size(), 23);
    EXPECT_EQ(watch.pages[0].lines[9].last(), kMarcaCorte);
    // The 39 characters that fit, plus the mark in column 40, make the width exactly.
    EXPECT_EQ(watch.faults, QStringList{", page 1, line 10: cut at column 40: "
                                        "\"LINHA QUE PASSA DA LARGURA DA PAGINA DO\u2026\""});
    const QString lido = test::pdfText(pdf);
    EXPECT_TRUE(lido.contains("Usuario")) << qPrintable(lido);
    EXPECT_TRUE(lido.contains(QStringLiteral("DA PAGINA DO\u2026"))) << qPrintable(lido);

    configura(kDestinoVisualizar);
    relatorio();
    const QStringList linhas = os::fromWindows1252(le(spool())).split("\r\n");
    // The text page keeps its 20-line length, so the line written at 23 is not in the spool.
    EXPECT_EQ(linhas.size(), 21) << "20 lines and the end of the last";
    // The text page marks the cut line in the same way as the drawn page.
    EXPECT_EQ(linhas[9], QStringLiteral("LINHA QUE PASSA DA LARGURA DA PAGINA DO\u2026"));
}

class NoPrinterTest : public test::PrintFixture {
protected:
    test::NoCupsScheduler semImpressoras;
};

TEST_F(NoPrinterTest, TheGraphicPreviewNeedsNoPrinterAndSavesItsPagesAsPdf)
{
    // The first two checks confirm that no printer and no default printer are visible.
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
    ASSERT_TRUE(QPrinterInfo::defaultPrinterName().isEmpty());
    test::TempDir pasta;
    const QString pdf = pasta.file("previa.pdf");
    QStringList modais;
    int paginas = -1;
    // Stands in for every modal dialog. A file dialog is given the PDF path and accepted; the
    // preview is shown, its pages counted, and its save-as-PDF action triggered, which opens the
    // file dialog from inside it.
    dialogs.modal = [&](QDialog& d) {
        modais << d.objectName();
        if (auto* arquivo = qobject_cast<QFileDialog*>(&d)) {
            arquivo->selectFile(pdf);
            return int(QDialog::Accepted);
        }
        if (d.objectName() == print::kPreviewObjectName) {
            d.show();
            if (auto* previa = d.findChild<QPrintPreviewWidget*>()) {
                previa->updatePreview();
                paginas = previa->pageCount();
            }
            d.findChild<QAction*>(print::kSavePdfActionName)->trigger();
        }
        return int(QDialog::Rejected);  // the print dialog of "Grafico" is closed
    };

    // The first showing selects "VISUALIZAR"; then the user chooses "Grafico".
    configura(kDestinoImpressora, kComandoCompactado);
    TfoTipoImpr tipo;
    // The first showing selects the preview destination, as the assertions below confirm.
    tipo.FormShow();
    tipo.findChild<QRadioButton*>("rbGrafico")->click();
    tipo.findChild<QPushButton*>("Button1")->click();
    // Picking the graphic mode still leaves the destination on the preview, with mode 'G'.
    ASSERT_EQ(impressao().DestinoImpressao, kDestinoVisualizar);
    ASSERT_EQ(impressao().ModoImpressao, QLatin1Char('G'));

    relatorioDuasPaginas();
    EXPECT_TRUE(mensagens.isEmpty()) << qPrintable(mensagens.join('\n'));
    EXPECT_FALSE(ImpressaoEmAndamento());
    // The modal order shows the print dialog first, then the preview, then the save dialog opened
    // from inside the preview.
    EXPECT_EQ(modais, QStringList({"PrintDialog1", print::kPreviewObjectName, "SaveFileDialog"}));
    // The preview built both pages even though there is no printer.
    EXPECT_EQ(paginas, 2);
    const QString lido = test::pdfText(pdf);
    EXPECT_TRUE(lido.contains("PAG..:0000000001")) << qPrintable(lido);
    EXPECT_TRUE(lido.contains("PAG..:0000000002"));
    EXPECT_TRUE(lido.contains("Peça 09"));
    EXPECT_EQ(lido.count(QChar('\f')), 2) << "two pages";
}

}  // namespace

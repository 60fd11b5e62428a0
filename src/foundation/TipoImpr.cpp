/*
 * Dialog where the user picks how to print: pitch, graphic or text mode, orientation, lines per
 * page, and a printer or one of the fixed entries for browser, Excel or preview. FormShow copies
 * the current print state from impressao() into the controls and fills the printer list, either
 * from a Printers.txt file or, when none can be read, from the system printers. Button1Click
 * checks the line count and writes the choices back into that state, together with a destination
 * code. ComboBox2 is filled in step with ComboBox1 and holds the port or the same text at each
 * index, so the two must always be filled in the same order. foTipoImpr keeps one shared instance,
 * which is deleted when the application shuts down.
 */
#include "foundation/TipoImpr.h"

#include "core/Contexto.h"
#include "core/Text.h"
#include "foundation/ConfigFiles.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/Parametros.h"
#include "platform/os/Encoding.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// Sets the object name and returns the same widget, so creating and naming a widget fit in one
// expression.
template <typename W>
W* nomeia(W* widget, const char* nome)
{
    widget->setObjectName(QLatin1String(nome));
    return widget;
}

// Changes only the WindowText role of the label's palette and leaves the other roles as they were.
void pinta(QLabel* label, const QString& texto, Qt::GlobalColor cor)
{
    label->setText(texto);
    QPalette paleta = label->palette();
    paleta.setColor(QPalette::WindowText, cor);
    label->setPalette(paleta);
}

// The printer list file: "C:\Printers.txt", else Printers.txt in the company folder. Each
// non-blank line is an entry. Nothing when neither exists or the one found cannot be read.
std::optional<QStringList> leListaDeImpressoras()
{
    // Tried first, so a file found here wins over the one in the company folder.
    QString arquivo = os::Paths::localPath(QStringLiteral("C:\\Printers.txt"));
    if (!QFileInfo(arquivo).isFile()) {
        const auto naEmpresa = os::Paths::childPath(contexto().DirEmpresa, QStringLiteral("Printers.txt"));
        // childPath may yield nothing, and then there is no list to read.
        if (!naEmpresa || !QFileInfo(*naEmpresa).isFile()) return std::nullopt;
        arquivo = *naEmpresa;
    }
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList linhas;
    // Split on LF; the CR left by CRLF line ends is chopped next, so no entry ends with a CR.
    for (QString linha : os::fromWindows1252(file.readAll()).split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        // Blank and whitespace-only lines are skipped, but the lines that are kept are not
        // trimmed.
        if (!linha.trimmed().isEmpty()) linhas.append(linha);
    }
    return linhas;
}

// The port behind a system printer's display name: the text after the first " on ", at
// most 50 characters, without ":".
QString portaDoNome(const QString& nome)
{
    const int posicao = PosicaoTexto(nome, QStringLiteral(" on "));
    return RetiraCaractere(nome.mid(posicao + 3, 50), QLatin1Char(':'));
}

}  // namespace

QString LinhasSugeridas(bool compactada, bool paisagem)
{
    // Compressed pitch fits more lines: 99 portrait and 73 landscape, against 70 and 50 for normal
    // pitch, always as three digits to fill MaskEdit1.
    if (compactada) return paisagem ? QStringLiteral("073") : QStringLiteral("099");
    return paisagem ? QStringLiteral("050") : QStringLiteral("070");
}

TfoTipoImpr::TfoTipoImpr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foTipoImpr"));
    setWindowTitle(QStringLiteral("Tipo de Impressão"));

    // The widgets are created first because dispoe lays them out and liga connects them through
    // the member pointers.
    montaGrupos();
    montaImpressora();
    dispoe();
    liga();
}

// The three groups: pitch, output mode with the lines per page, orientation (hidden).
void TfoTipoImpr::montaGrupos()
{
    GroupBox1 = nomeia(new QGroupBox(this), "GroupBox1");
    rbCompacta = nomeia(new QRadioButton(QStringLiteral("Compactada"), GroupBox1), "rbCompacta");
    rbNormal = nomeia(new QRadioButton(QStringLiteral("Normal"), GroupBox1), "rbNormal");
    auto* pitch = new QVBoxLayout(GroupBox1);
    pitch->addWidget(rbCompacta);
    pitch->addWidget(rbNormal);

    GroupBox2 = nomeia(new QGroupBox(this), "GroupBox2");
    rbGrafico = nomeia(new QRadioButton(QStringLiteral("Grafico"), GroupBox2), "rbGrafico");
    rbTexto = nomeia(new QRadioButton(QStringLiteral("Texto"), GroupBox2), "rbTexto");
    auto* rotuloLinhas = new QLabel(QStringLiteral("Linhas por pagina"), GroupBox2);
    MaskEdit1 = nomeia(new QLineEdit(GroupBox2), "MaskEdit1");
    // The validator also allows empty text, which Button1Click rejects unless an export entry is
    // chosen.
    MaskEdit1->setMaxLength(3);
    MaskEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), MaskEdit1));
    rotuloLinhas->setBuddy(MaskEdit1);
    auto* modo = new QGridLayout(GroupBox2);
    modo->addWidget(rbGrafico, 0, 0);
    modo->addWidget(rbTexto, 1, 0);
    modo->addWidget(rotuloLinhas, 0, 1);
    modo->addWidget(MaskEdit1, 1, 1);

    GroupBox3 = nomeia(new QGroupBox(this), "GroupBox3");
    rbRetrato = nomeia(new QRadioButton(QStringLiteral("Retrato"), GroupBox3), "rbRetrato");
    rbPaisagem = nomeia(new QRadioButton(QStringLiteral("Paisagem"), GroupBox3), "rbPaisagem");
    auto* orientacao = new QVBoxLayout(GroupBox3);
    orientacao->addWidget(rbRetrato);
    orientacao->addWidget(rbPaisagem);
    // Stays hidden until mostraOrientacao shows it for graphic mode.
    GroupBox3->hide();
}

// The printer list, the OK button and the two labels of the print folder.
void TfoTipoImpr::montaImpressora()
{
    ComboBox1 = nomeia(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(320);
    ComboBox2 = nomeia(new QComboBox(this), "ComboBox2");
    // ComboBox2 and ListBox1 stay hidden and only hold per-entry data kept alongside ComboBox1.
    ComboBox2->hide();
    ListBox1 = nomeia(new QListWidget(this), "ListBox1");
    ListBox1->hide();

    Button1 = ui::namedButton(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setDefault(true);
    BtnCancelar = ui::namedButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));

    LblMostraTs = nomeia(new QLabel(this), "LblMostraTs");
    QFont negrito = LblMostraTs->font();
    negrito.setBold(true);
    LblMostraTs->setFont(negrito);
    LblMostraTs->hide();
    lDirImpress = nomeia(new QLabel(this), "lDirImpress");
}

// The groups above, the printer line below, then the labels.
void TfoTipoImpr::dispoe()
{
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GroupBox1);
    grupos->addWidget(GroupBox2);
    grupos->addWidget(GroupBox3);
    auto* impressora = new QHBoxLayout;
    impressora->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Impressora"), ComboBox1));
    impressora->addWidget(ComboBox1, 1);
    impressora->addWidget(Button1);
    impressora->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grupos);
    layout->addLayout(impressora);
    layout->addWidget(LblMostraTs);
    layout->addWidget(lDirImpress);
}

// The handlers.
void TfoTipoImpr::liga()
{
    connect(rbGrafico, &QRadioButton::clicked, this, &TfoTipoImpr::rbGraficoClick);
    connect(rbTexto, &QRadioButton::clicked, this, &TfoTipoImpr::rbTextoClick);
    connect(rbRetrato, &QRadioButton::clicked, this, &TfoTipoImpr::rbRetratoClick);
    connect(rbPaisagem, &QRadioButton::clicked, this, &TfoTipoImpr::rbPaisagemClick);
    connect(rbCompacta, &QRadioButton::clicked, this, &TfoTipoImpr::rbCompactaClick);
    connect(rbNormal, &QRadioButton::clicked, this, &TfoTipoImpr::rbNormalClick);
    connect(ComboBox1, &QComboBox::activated, this, &TfoTipoImpr::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TfoTipoImpr::Button1Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Focus-in on the combo and clicks on the label are caught in eventFilter, because neither
    // widget emits a signal for them here.
    ComboBox1->installEventFilter(this);
    LblMostraTs->installEventFilter(this);
}

bool TfoTipoImpr::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblMostraTs && event->type() == QEvent::MouseButtonRelease) {
        LblMostraTsClick();
        // Consumed, so the label gets no further handling.
        return true;
    }
    if (watched == ComboBox1 && event->type() == QEvent::FocusIn) {
        // Only when the user enters the list, not when the window gets the focus back.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            ComboBox1Enter();
    }
    return QDialog::eventFilter(watched, event);
}

void TfoTipoImpr::FormShow()
{
    const Contexto& c = contexto();
    const EstadoImpressao& e = impressao();

    LeDiretorioImpressao();
    const Parametros& p = parametros();
    LblMostraTs->show();
    pinta(LblMostraTs, QStringLiteral("*** Impressão Local"), Qt::blue);
    // The folder the spool files really go to, not the setting's Windows form.
    lDirImpress->setText(QStringLiteral("Dir. de impressão: ") + QDir::toNativeSeparators(os::Paths::localPath(p.DirImpTmp)));
    // Under Terminal Server the red label replaces the local one; a SERVIDOR.TXT beside the
    // program then changes that label's text, but not the folder line.
    if (c.TerminalServer) {
        pinta(LblMostraTs, QStringLiteral("*** Impressão via TS Habilitada"), Qt::red);
        lDirImpress->setText(p.PastaImpressaoTS.isEmpty()
                                 ? QStringLiteral("Dir. de impressão:  \\\\tsclient\\c")
                                 : QStringLiteral("Dir. de impressão:  em \\\\tsclient\\") + p.PastaImpressaoTS);
    }
    if (QFileInfo::exists(os::Paths::programFile(QStringLiteral("SERVIDOR.TXT"))))
        pinta(LblMostraTs, QStringLiteral("*** Impressão via TS Desabilitada"), Qt::red);

    // Reset on each show, so a print-dialog choice from an earlier show does not stop the fixed
    // entries from setting the destination.
    impressoraDoDialogo_ = false;
    // Kept before clearing so the same position can be selected again after refilling; it only
    // points at the same entry if the list comes back in the same order.
    const int lembrada = ComboBox1->currentIndex();
    ComboBox1->clear();
    ComboBox2->clear();
    ListBox1->clear();
    const auto lista = leListaDeImpressoras();
    if (lista) {
        ComboBox1->addItems(*lista);
        ComboBox2->addItems(*lista);
    }

    // When the stored command matches neither constant, both radios keep their earlier state.
    if (e.ComandoCompressao == kComandoCompactado)
        rbCompacta->setChecked(true);
    else if (e.ComandoCompressao == kComandoNormal)
        rbNormal->setChecked(true);
    if (e.ModoImpressao == QLatin1Char('T')) {
        rbTexto->setChecked(true);
        GroupBox3->hide();
        ComboBox1->setEnabled(true);
    } else if (e.ModoImpressao == QLatin1Char('G')) {
        rbGrafico->setChecked(true);
        // The stored orientation is applied only when one of the two radios was already checked;
        // on a first show mostraOrientacao checks Retrato instead.
        if (rbRetrato->isChecked() || rbPaisagem->isChecked())
            (e.OrientacaoImpressao == QLatin1Char('P') ? rbPaisagem : rbRetrato)->setChecked(true);
        mostraOrientacao();
    }

    // e refers to the same state, so in text mode the edit below always shows 066.
    if (rbTexto->isChecked()) impressao().LinhasPorPagina = 66;
    // Zero-padded to three digits: 66 becomes "066".
    MaskEdit1->setText(QStringLiteral("%1").arg(e.LinhasPorPagina, 3, 10, QLatin1Char('0')));

    // System printers are used only when no list file was read: ListBox1 gets the raw names with
    // the default's row made current, ComboBox1 the display names and ComboBox2 their ports.
    if (!lista) {
        for (const print::PrinterInfo& impressora : print::systemPrinters()) {
            ListBox1->addItem(impressora.name);
            if (impressora.isDefault) ListBox1->setCurrentRow(ListBox1->count() - 1);
            ComboBox1->addItem(impressora.displayName());
            ComboBox2->addItem(portaDoNome(impressora.displayName()));
        }
    }
    // The fixed entries always come last, whichever source filled the list.
    for (const QString& fixa : {kEntradaBrowser, kEntradaExcel, kEntradaVisualizar}) {
        ComboBox1->addItem(fixa);
        ComboBox2->addItem(fixa);
    }

    int posicao = lembrada;
    // With nothing remembered, outside Terminal Server the last fixed entry is selected, while
    // under Terminal Server nothing is.
    if (posicao < 0 && !c.TerminalServer) posicao = ComboBox1->count() - 1;
    // A remembered index past the new end selects nothing: index 5 in a four-entry list gives -1.
    ComboBox1->setCurrentIndex(posicao < ComboBox1->count() ? posicao : -1);
    ComboBox2->setCurrentIndex(ComboBox1->currentIndex());
}

void TfoTipoImpr::mostraOrientacao()
{
    GroupBox3->show();
    if (!rbRetrato->isChecked() && !rbPaisagem->isChecked()) rbRetrato->setChecked(true);
}

void TfoTipoImpr::sugereLinhas()
{
    MaskEdit1->setText(LinhasSugeridas(rbCompacta->isChecked(), rbPaisagem->isChecked()));
}

void TfoTipoImpr::abreDialogoImpressora()
{
    print::GraphicPrinter& escolhida = impressao().ImpressoraGrafica;
    QPrinter impressora(QPrinter::HighResolution);
    // Starts from the last choice, a named printer or an output file, whichever one is set.
    if (!escolhida.printerName.isEmpty()) impressora.setPrinterName(escolhida.printerName);
    if (!escolhida.outputFile.isEmpty()) impressora.setOutputFileName(os::Paths::localPath(escolhida.outputFile));
    impressora.setPageOrientation(rbPaisagem->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setObjectName(QStringLiteral("PrintDialog1"));
    // Cancelling leaves the earlier choice and impressoraDoDialogo_ unchanged.
    if (ui::execModal(dialogo) != QDialog::Accepted) return;
    // A PDF with a file name is stored as the output file with the printer name cleared; anything
    // else stores the printer name with the file cleared.
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty())
        escolhida = {QString(), impressora.outputFileName()};
    else
        escolhida = {impressora.printerName(), QString()};
    impressoraDoDialogo_ = true;
}

void TfoTipoImpr::rbGraficoClick()
{
    mostraOrientacao();
    sugereLinhas();
    // In graphic mode the printer comes from the print dialog opened next, so the list is locked.
    ComboBox1->setEnabled(false);
    abreDialogoImpressora();
}

void TfoTipoImpr::rbTextoClick()
{
    GroupBox3->hide();
    ComboBox1->setEnabled(true);
    // Text mode sets 66 lines as a default that the user can still edit.
    MaskEdit1->setText(QStringLiteral("066"));
    MaskEdit1->setReadOnly(false);
}

void TfoTipoImpr::rbRetratoClick()
{
    sugereLinhas();
}
void TfoTipoImpr::rbPaisagemClick()
{
    sugereLinhas();
}

void TfoTipoImpr::rbCompactaClick()
{
    // Pitch changes suggest a line count only in graphic mode and leave the text-mode count alone.
    if (rbGrafico->isChecked()) sugereLinhas();
}

void TfoTipoImpr::rbNormalClick()
{
    if (rbGrafico->isChecked()) sugereLinhas();
}

void TfoTipoImpr::ComboBox1Change()
{
    const QString entrada = ComboBox1->currentText();
    // Picking a fixed entry forces text mode and runs the same setup as clicking Texto.
    if (entrada == kEntradaVisualizar || entrada == kEntradaBrowser || entrada == kEntradaExcel) {
        rbTexto->setChecked(true);
        rbTextoClick();
    }
}

void TfoTipoImpr::ComboBox1Enter()
{
    // Entering the list in graphic mode opens the print dialog.
    if (rbGrafico->isChecked()) abreDialogoImpressora();
}

void TfoTipoImpr::LblMostraTsClick()
{
    // Turns Terminal Server printing off in the shared context and records in
    // terminalServerOffForRun that the user switched it off.
    contexto().TerminalServer = false;
    contexto().terminalServerOffForRun = true;
    LblMostraTs->hide();
}

void TfoTipoImpr::Button1Click()
{
    const QString entrada = ComboBox1->currentText();
    const bool exportacao = entrada == kEntradaBrowser || entrada == kEntradaExcel;
    // Browser and Excel exports ignore the edit and always store 90 lines.
    int linhas = 90;
    if (!exportacao) {
        bool numero = false;
        linhas = MaskEdit1->text().trimmed().toInt(&numero);
        // Accepts 1 to 999; empty or non-numeric text fails toInt, and the error is shown without
        // closing the dialog.
        if (!numero || linhas < 1 || linhas > 999) {
            ui::error(kMensagemLinhasInvalidas);
            return;
        }
    }

    EstadoImpressao& e = impressao();
    e.ComandoCompressao = rbNormal->isChecked() ? kComandoNormal : kComandoCompactado;
    e.ModoImpressao = rbGrafico->isChecked() ? QLatin1Char('G') : QLatin1Char('T');
    e.OrientacaoImpressao = rbPaisagem->isChecked() ? QLatin1Char('P') : QLatin1Char('R');
    e.LinhasPorPagina = linhas;
    e.ImpressoraEscolhida = entrada;
    // Realigned before reading, so the port comes from the same index as the chosen entry.
    ComboBox2->setCurrentIndex(ComboBox1->currentIndex());
    e.PortaImpressora = ComboBox2->currentText();

    QChar destino = kDestinoImpressora;
    // A print-dialog choice in graphic mode keeps the printer destination and skips the
    // fixed-entry checks below; otherwise a fixed entry picks its own destination and any other
    // entry stays on the printer.
    if (e.ModoImpressao == QLatin1Char('G') && impressoraDoDialogo_)
        destino = kDestinoImpressora;
    else if (entrada == kEntradaVisualizar)
        destino = kDestinoVisualizar;
    else if (entrada == kEntradaBrowser)
        destino = kDestinoBrowser;
    else if (entrada == kEntradaExcel)
        destino = kDestinoExcel;
    // Example: under Terminal Server, text mode with a listed printer goes to
    // kDestinoTerminalServer, while graphic printing and the fixed entries keep their destination.
    if (destino == kDestinoImpressora && e.ModoImpressao == QLatin1Char('T') && contexto().TerminalServer)
        destino = kDestinoTerminalServer;
    e.DestinoImpressao = destino;
    accept();
}

TfoTipoImpr& foTipoImpr()
{
    // The dialog has no parent. QPointer turns null if the dialog is deleted elsewhere, so the
    // next call builds a new one, and the post routine deletes any live instance when
    // QCoreApplication shuts down.
    static QPointer<TfoTipoImpr> dialogo;
    if (!dialogo) {
        dialogo = new TfoTipoImpr;
        qAddPostRoutine([] { delete dialogo.data(); });
    }
    return *dialogo;
}

}  // namespace plexon::foundation

/*
 * Builds the forms for the two quote letters. A shared frame keeps each letter text in a rich-text
 * box backed by a file in the program folder, and two subclasses add their own controls and choose
 * which letter is built. Each box is filled from its file when it is made, or from the layout's
 * default text if there is no file. The texts are written back before every print and whenever the
 * form closes, and the "N" button round-trips a text through the micro editor. prepareReport
 * gathers the datasets and the boxes' HTML into one shared LetterSources and passes it to the
 * subclass's report, which adds its own fields.
 */
#include "printouts/EmiteOrcamentoDalvo.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/Rtf.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileNameDialog.h"
#include "printouts/DalvoReports.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/MicroEditorTxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace plexon::printouts {

namespace dalvo_form {

// The layout's default texts when no file holds the firm's own yet (settings TextoPrezados and
// TextoVantagens, "\n" for a new paragraph).
QString defaultText(const QString& formClass, const QString& file)
{
    // The file name picks the text: the opening text for the Prezados file, the advantages text
    // for any other name.
    const bool prezados = file == kRtfPrezados;
    const QString fallback =
        prezados ? QStringLiteral("Atendendo à solicitação de V.Sas., temos a satisfação de apresentar nossa proposta "
                                  "para o fornecimento dos produtos relacionados abaixo.")
                 : QStringLiteral("Produtos de fabricação própria, com controle de qualidade em todas as etapas.\\n"
                                  "Entrega rápida, com frota própria.\\n"
                                  "Assistência técnica na obra sempre que for necessária.");
    // The setting stores a literal backslash-n per paragraph. The replace turns each one into a
    // real newline, so the three fallback advantage sentences become three lines once setPlainText
    // shows them.
    return firmLayoutText(formClass, prezados ? QStringLiteral("TextoPrezados") : QStringLiteral("TextoVantagens"),
                          fallback)
        .replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// Returns false after showing the RTF error, so the caller can fall back to the default text.
bool loadInto(QTextEdit& box, const QString& file)
{
    try {
        print::loadRtfFile(letterTextFile(file), *box.document());
        return true;
    } catch (const print::RtfError& e) {
        ui::error(e.message());
        return false;
    }
}

// A failed save is only reported. Callers carry on, so a following print reads whatever the file
// held before.
void saveFrom(const QTextEdit& box, const QString& file)
{
    try {
        print::saveRtfFile(*box.document(), letterTextFile(file));
    } catch (const print::RtfError& e) {
        ui::error(e.message());
    }
}

// The box's text as the report prints it.
QString html(const QTextEdit* box)
{
    // A null box gives an empty string. The second letter has no opening-text box, so this is how
    // its missing text reaches the sources.
    return box ? box->document()->toHtml() : QString();
}

}  // namespace dalvo_form

using namespace dalvo_form;

// The boxes, the editor and the report all resolve a text's file through here, so they always
// share one path.
QString letterTextFile(const QString& name)
{
    return os::Paths::programFile(name);
}

// The constructor makes tbNivel2 follow the current row of qrImpress: it matches the query's
// Filial and NIV2 against the table's Filial and Nivel2, so it holds the product group of the item
// under the cursor.
LetterPrintoutFrame::LetterPrintoutFrame(const QString& formClass, QWidget* parent)
    : FirmPrintoutFrame(formClass, QStringLiteral("Emissão de Orçamentos"), parent), formClass_(formClass)
{
    qrImpr->setObjectName(QStringLiteral("qrImpress"));
    tbNivel2 = new db::Table(db::aliases::kBrixel, QStringLiteral("ESTNIV2"), this);
    tbNivel2->setObjectName(QStringLiteral("tbNivel2"));
    tbNivel2->setMasterSource(qrImpr, QStringLiteral("Filial;NIV2"), QStringLiteral("Filial;Nivel2"));
    // These hooks tie the group table's opening and closing to the query's own. They only fire on
    // later opens and closes, hence the extra check in prepareReport.
    qrImpr->afterOpen = [this](db::Dataset&) { tbNivel2->open(); };
    qrImpr->beforeClose = [this](db::Dataset&) { tbNivel2->close(); };
}

QTextEdit* LetterPrintoutFrame::letterTextBox(const QString& caption, const QString& boxName, const QString& buttonName,
                                              const QString& file, QToolButton*& button)
{
    // Adds, in order: a row with a bold caption, a stretch and the bold "N" button, then the box
    // beneath it. The button goes back through the reference parameter so the caller's member gets
    // it.
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);
    row->addStretch();
    button = new QToolButton(this);
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("N"));
    button->setFont(bold);
    button->setToolTip(QStringLiteral("Chama o Micro Edtor de Texto"));
    row->addWidget(button);
    controles()->addLayout(row);
    auto* box = new QTextEdit(this);
    box->setObjectName(boxName);
    box->setMinimumSize(460, 90);
    controles()->addWidget(box);
    // A file that exists and loads wins over the layout settings. A missing file, or one that
    // fails to load, leaves the default text in the box.
    if (!QFile::exists(letterTextFile(file)) || !loadInto(*box, file)) box->setPlainText(defaultText(formClass_, file));
    // The lambda captures box and file by value, so each "N" button edits only its own box and
    // file.
    connect(button, &QToolButton::clicked, this, [this, box, file] { editaTexto(box, file); });
    return box;
}

void LetterPrintoutFrame::editaTexto(QTextEdit* box, const QString& file)
{
    // Saving first lets the editor open what is typed in the box now. If the editor cannot load
    // the file, the box stays untouched. If the editor does not write the file back, the box is
    // not reloaded.
    saveFrom(*box, file);
    TfoMicroEditorTxt editor(this);
    if (!editor.carrega(letterTextFile(file))) return;
    ui::execModal(editor);
    if (editor.grava(letterTextFile(file))) loadInto(*box, file);
}

void LetterPrintoutFrame::done(int result)
{
    // Whatever closes the form, the texts go to their files for the next print.
    if (RtfPrezados) saveFrom(*RtfPrezados, kRtfPrezados);
    // RtfPrezados is null on the second letter, so only RtfVantagens is saved unchecked; both
    // subclasses create it.
    saveFrom(*RtfVantagens, kRtfVantagens);
    FirmPrintoutFrame::done(result);
}

std::unique_ptr<print::BandedReport> LetterPrintoutFrame::prepareReport()
{
    // Covers the query having been opened before the afterOpen hook existed, so the report can
    // still read each item's group.
    if (qrImpr->active() && !tbNivel2->active()) tbNivel2->open();
    // The report prints the texts as they are in the files (saved from the boxes first).
    if (RtfPrezados) saveFrom(*RtfPrezados, kRtfPrezados);
    saveFrom(*RtfVantagens, kRtfVantagens);
    // The braced list fills the fields in declaration order and leaves grupos, material and foto
    // at their defaults. The subclass's report sets the ones its letter uses.
    auto sources = std::make_shared<LetterSources>(LetterSources{
        *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("tbObra")),
        editorDataset(QStringLiteral("TFilial")), *tbNivel2, formClass_, html(RtfPrezados), html(RtfVantagens)});
    return report(sources);
}

void LetterPrintoutFrame::imprime()
{
    const std::unique_ptr<print::BandedReport> letter = prepareReport();
    print::ReportDocument document(letter->title());
    document.append(*letter);
    print::previewReport(document);
    // Lets the preview paint before the modal question blocks.
    QApplication::processEvents();
    if (!ui::confirm(QStringLiteral("Desejas Imprimir?"))) return;
    try {
        // Printing happens only after a Yes, and a print failure is shown rather than thrown on.
        print::printReport(document);
    } catch (const print::PrintError& e) {
        ui::error(e.message());
    }
}

// ---- the first letter -----------------------------------------------------------------------

TfoEmiteOrcamentoDalvo::TfoEmiteOrcamentoDalvo(QWidget* parent)
    : LetterPrintoutFrame(QStringLiteral("TfoEmiteOrcamentoDalvo"), parent)
{
    RtfPrezados = letterTextBox(QStringLiteral("PREZADOS SENHORES:"), QStringLiteral("RtfPrezados"),
                                QStringLiteral("btEditaPrezados"), kRtfPrezados, btEditaPrezados);
    RtfVantagens = letterTextBox(QStringLiteral("VANTAGENS TÉCNICAS:"), QStringLiteral("RtfVantagens"),
                                 QStringLiteral("btEditaVantagens"), kRtfVantagens, btEditaVantagens);
    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir Grupos de Produtos e Serviços"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    controles()->addWidget(CheckBox1);
}

std::unique_ptr<print::BandedReport> TfoEmiteOrcamentoDalvo::report(std::shared_ptr<LetterSources> sources)
{
    // The check box decides whether the first letter prints its group headings.
    sources->grupos = CheckBox1->isChecked();
    return dalvoLetter(sources);
}

// ---- the second letter ----------------------------------------------------------------------

TfoEmiteOrcamentoDalvoTec::TfoEmiteOrcamentoDalvoTec(QWidget* parent)
    : LetterPrintoutFrame(QStringLiteral("TfoEmiteOrcamentoDalvoTec"), parent)
{
    auto* label = new QLabel(QStringLiteral("Descrição do Material"), this);
    controles()->addWidget(label);
    auto* row = new QHBoxLayout;
    // The material title starts with this text and goes to the report only through report().
    Edit1 = new QLineEdit(QStringLiteral("DISTANCIADORES PLÁSTICOS"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(Edit1, 1);
    btBuscarFoto = new QPushButton(QStringLiteral("Buscar Foto"), this);
    btBuscarFoto->setObjectName(QStringLiteral("btBuscarFoto"));
    row->addWidget(btBuscarFoto);
    controles()->addLayout(row);
    RtfVantagens = letterTextBox(QStringLiteral("VANTAGENS TÉCNICAS:"), QStringLiteral("RtfVantagens"),
                                 QStringLiteral("btEditaVantagens"), kRtfVantagens, btEditaVantagens);
    // The picture button is wired here; no other control of this subclass has a handler.
    connect(btBuscarFoto, &QPushButton::clicked, this, &TfoEmiteOrcamentoDalvoTec::btBuscarFotoClick);
}

void TfoEmiteOrcamentoDalvoTec::btBuscarFotoClick()
{
    // The formats this platform reads; PCX, animated cursors and metafiles have no reader here.
    const auto file = ui::askOpenFileName(
        QStringLiteral("Buscar Foto"),
        QStringLiteral("Imagens (*.gif *.jpg *.jpeg *.bmp *.png *.ico *.cur);;GIF (*.gif);;JPEG (*.jpg *.jpeg);;"
                       "Bitmaps (*.bmp);;PNG (*.png);;Ícones (*.ico);;Cursores (*.cur)"));
    // Returns with no file when the dialog is cancelled, leaving the current picture as it is.
    if (!file) return;
    QImage image;
    // An unreadable file is reported and also leaves the previous picture in place.
    if (!image.load(*file)) {
        ui::error(QStringLiteral("Não foi possível ler a imagem %1.").arg(*file));
        return;
    }
    foto = image;
}

std::unique_ptr<print::BandedReport> TfoEmiteOrcamentoDalvoTec::report(std::shared_ptr<LetterSources> sources)
{
    sources->material = Edit1->text();
    // The picture is read only when the report is built, so the most recent successful choice is
    // what prints.
    sources->foto = foto;
    return dalvoTecLetter(sources);
}

}  // namespace plexon::printouts

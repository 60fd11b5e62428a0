/*
 * Builds the rich-text editor dialog in code: a tool bar for file, clipboard, style and alignment,
 * a tool bar for colour, font and size, and a QTextEdit stacked with no margins. Every style
 * control writes through aplica or alinha, which merge the change into the editor and then call
 * AtualizaBotoesEditor. That refresh also runs on each text, cursor, selection and format change,
 * so the controls mirror the format at the cursor. The atualizando_ flag is raised only during the
 * refresh, so a control it sets is not read back as a user edit. RTF loading and saving go through
 * print::loadRtfFile and print::saveRtfFile, and their RtfError is shown to the user.
 */
#include "printouts/MicroEditorTxt.h"

#include "foundation/ArmazenamentoForm.h"
#include "platform/print/Rtf.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileNameDialog.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QPixmap>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace plexon::printouts {

namespace {

// One filter shared by the open and save dialogs, so they offer only .rtf files.
const QString kFiltroRtf = QStringLiteral("Arquivos RichText (*.rtf)");

// A 14-by-14 pixel square filled with the colour, used as the colour box's item icon.
QIcon amostraDeCor(const QColor& cor)
{
    QPixmap p(14, 14);
    p.fill(cor);
    return QIcon(p);
}

}  // namespace

// Built once on the first call and kept for the rest of the run; this order is the order of the
// colour box's items.
const QList<std::pair<QColor, QString>>& TfoMicroEditorTxt::cores()
{
    // Sixteen colours. Each QColor becomes its item's data, which is how AtualizaBotoesEditor
    // finds the entry matching the text's colour with findData.
    static const QList<std::pair<QColor, QString>> lista = {
        {Qt::black, QStringLiteral("Preto")},          {QColor(128, 0, 0), QStringLiteral("Marrom")},
        {QColor(0, 128, 0), QStringLiteral("Verde")},  {QColor(128, 128, 0), QStringLiteral("Oliva")},
        {QColor(0, 0, 128), QStringLiteral("Azul-marinho")}, {QColor(128, 0, 128), QStringLiteral("Roxo")},
        {QColor(0, 128, 128), QStringLiteral("Azul-petróleo")}, {QColor(128, 128, 128), QStringLiteral("Cinza")},
        {QColor(192, 192, 192), QStringLiteral("Prata")}, {QColor(255, 0, 0), QStringLiteral("Vermelho")},
        {QColor(0, 255, 0), QStringLiteral("Lima")},   {QColor(255, 255, 0), QStringLiteral("Amarelo")},
        {QColor(0, 0, 255), QStringLiteral("Azul")},   {QColor(255, 0, 255), QStringLiteral("Fúcsia")},
        {QColor(0, 255, 255), QStringLiteral("Água")}, {Qt::white, QStringLiteral("Branco")},
    };
    return lista;
}

TfoMicroEditorTxt::TfoMicroEditorTxt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfoMicroEditorTxt"));
    setWindowTitle(QStringLiteral("Editor de Textos Avançado"));
    resize(640, 420);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAcceptRichText(true);

    auto* arquivo = new QToolBar(this);
    arquivo->setObjectName(QStringLiteral("ToolBar1"));
    // Adds a tool-bar action whose tooltip is its text. SP_CustomBase stands for "no icon", so
    // those actions show their text only.
    auto acao = [this, arquivo](const char* nome, const QString& texto, QStyle::StandardPixmap icone = QStyle::SP_CustomBase) {
        QAction* a = icone == QStyle::SP_CustomBase ? arquivo->addAction(texto)
                                                     : arquivo->addAction(style()->standardIcon(icone), texto);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(texto);
        return a;
    };
    btNovo = acao("btNovo", QStringLiteral("Novo"), QStyle::SP_FileIcon);
    btAbrir = acao("btAbrir", QStringLiteral("Abrir"), QStyle::SP_DialogOpenButton);
    btSalvar = acao("btSalvar", QStringLiteral("Salvar"), QStyle::SP_DialogSaveButton);
    arquivo->addSeparator();
    btColar = acao("btColar", QStringLiteral("Colar"));
    btCopiar = acao("btCopiar", QStringLiteral("Copiar"));
    btRecortar = acao("btRecortar", QStringLiteral("Recortar"));
    arquivo->addSeparator();
    btNegrito = acao("btNegrito", QStringLiteral("N"));
    btItalico = acao("btItalico", QStringLiteral("I"));
    btSublinhado = acao("btSublinhado", QStringLiteral("S"));
    // These are checkable so AtualizaBotoesEditor can show the style at the cursor. They are wired
    // to triggered, not toggled, so the refresh's setChecked calls apply no format.
    for (QAction* a : {btNegrito, btItalico, btSublinhado}) a->setCheckable(true);
    btNegrito->setToolTip(QStringLiteral("Negrito"));
    btItalico->setToolTip(QStringLiteral("Itálico"));
    btSublinhado->setToolTip(QStringLiteral("Sublinhado"));
    // Each style button shows its letter in the style it applies, starting from the dialog's own
    // font.
    QFont negrito = font();
    negrito.setBold(true);
    btNegrito->setFont(negrito);
    QFont italico = font();
    italico.setItalic(true);
    btItalico->setFont(italico);
    QFont sublinhado = font();
    sublinhado.setUnderline(true);
    btSublinhado->setFont(sublinhado);
    arquivo->addSeparator();
    btEsquerda = acao("btEsquerda", QStringLiteral("Esquerda"));
    btCentro = acao("btCentro", QStringLiteral("Centro"));
    btDireita = acao("btDireita", QStringLiteral("Direita"));
    // A QActionGroup is exclusive by default, so checking one alignment clears the other two.
    auto* alinhamentos = new QActionGroup(this);
    for (QAction* a : {btEsquerda, btCentro, btDireita}) {
        a->setCheckable(true);
        alinhamentos->addAction(a);
    }
    arquivo->addSeparator();
    btFechar = acao("btFechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);

    auto* formato = new QToolBar(this);
    formato->setObjectName(QStringLiteral("ToolBar2"));
    cbCor = new QComboBox(formato);
    cbCor->setObjectName(QStringLiteral("cbCor"));
    for (const auto& [cor, nome] : cores()) cbCor->addItem(amostraDeCor(cor), nome, cor);
    cbFonte = new QFontComboBox(formato);
    cbFonte->setObjectName(QStringLiteral("cbFonte"));
    seTamanho = new QSpinBox(formato);
    seTamanho->setObjectName(QStringLiteral("seTamanho"));
    // Sizes are whole points from 6 to 72; a text size outside this range is shown clamped.
    seTamanho->setRange(6, 72);
    formato->addWidget(cbCor);
    formato->addWidget(cbFonte);
    formato->addWidget(seTamanho);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(arquivo);
    layout->addWidget(formato);
    layout->addWidget(RichEdit1);

    // New clears the text at once, without asking about unsaved changes.
    connect(btNovo, &QAction::triggered, RichEdit1, &QTextEdit::clear);
    connect(btAbrir, &QAction::triggered, this, &TfoMicroEditorTxt::abre);
    connect(btSalvar, &QAction::triggered, this, &TfoMicroEditorTxt::salva);
    connect(btColar, &QAction::triggered, RichEdit1, &QTextEdit::paste);
    connect(btCopiar, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(btRecortar, &QAction::triggered, RichEdit1, &QTextEdit::cut);
    // Close accepts the dialog; the text stays in RichEdit1 for the caller to read.
    connect(btFechar, &QAction::triggered, this, &QDialog::accept);
    connect(btNegrito, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        aplica(f);
    });
    connect(btItalico, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        aplica(f);
    });
    connect(btSublinhado, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        aplica(f);
    });
    // AlignAbsolute keeps left and right literal instead of mirroring them in right-to-left text.
    connect(btEsquerda, &QAction::triggered, this, [this] { alinha(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(btCentro, &QAction::triggered, this, [this] { alinha(Qt::AlignHCenter); });
    connect(btDireita, &QAction::triggered, this, [this] { alinha(Qt::AlignRight | Qt::AlignAbsolute); });
    // activated fires only on a user's choice, not on the refresh's setCurrentIndex, so no guard
    // is needed here; textActivated below behaves the same way.
    connect(cbCor, &QComboBox::activated, this, [this](int i) {
        QTextCharFormat f;
        f.setForeground(cbCor->itemData(i).value<QColor>());
        aplica(f);
    });
    connect(cbFonte, &QFontComboBox::textActivated, this, [this](const QString& familia) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{familia});
        aplica(f);
    });
    // valueChanged also fires when AtualizaBotoesEditor sets the value. Without the atualizando_
    // check, every cursor move would stamp the shown size onto the text.
    connect(seTamanho, &QSpinBox::valueChanged, this, [this](int tamanho) {
        if (atualizando_) return;
        QTextCharFormat f;
        f.setFontPointSize(tamanho);
        aplica(f);
    });
    // Four signals feed the refresh so the controls follow typing, moving, selecting and format
    // changes alike.
    connect(RichEdit1, &QTextEdit::textChanged, this, &TfoMicroEditorTxt::AtualizaBotoesEditor);
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TfoMicroEditorTxt::AtualizaBotoesEditor);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TfoMicroEditorTxt::AtualizaBotoesEditor);
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, &TfoMicroEditorTxt::AtualizaBotoesEditor);
}

void TfoMicroEditorTxt::showEvent(QShowEvent* event)
{
    // The stored placement is applied before the base class shows the window, so the window does
    // not first appear at its default geometry.
    foundation::ConfiguraArmazenamentoForm(objectName(), this);
    QDialog::showEvent(event);
    // Brings the controls in line with the cursor's format before the user first sees them, then
    // puts the caret in the text.
    AtualizaBotoesEditor();
    RichEdit1->setFocus();
}

void TfoMicroEditorTxt::aplica(const QTextCharFormat& format)
{
    // Merges only the properties set in format, so a bold change keeps colour and font. With no
    // selection, the change applies to the text typed next at the cursor.
    RichEdit1->mergeCurrentCharFormat(format);
    AtualizaBotoesEditor();
}

void TfoMicroEditorTxt::alinha(Qt::Alignment alignment)
{
    // setAlignment acts on every paragraph the selection touches, or on the cursor's paragraph
    // when nothing is selected.
    RichEdit1->setAlignment(alignment);
    AtualizaBotoesEditor();
}

void TfoMicroEditorTxt::AtualizaBotoesEditor()
{
    // Raised for the whole refresh; the size box's handler ignores the changes the refresh causes.
    atualizando_ = true;
    const QTextCharFormat f = RichEdit1->currentCharFormat();
    // Weights above Bold, such as ExtraBold, also check the bold button.
    btNegrito->setChecked(f.fontWeight() >= QFont::Bold);
    btItalico->setChecked(f.fontItalic());
    btSublinhado->setChecked(f.fontUnderline());
    const QFont fonte = f.font();
    cbFonte->setCurrentFont(fonte);
    // pointSizeF is not positive when the format has no point size (unset, or given in pixels), so
    // the editor's own font size is shown instead. A size of 11.5 points shows as 12.
    seTamanho->setValue(qRound(fonte.pointSizeF() > 0 ? fonte.pointSizeF() : RichEdit1->font().pointSizeF()));
    // Text with no colour of its own counts as black. A colour not among the sixteen makes
    // findData return -1, which leaves the box with no item selected.
    const QColor cor = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    cbCor->setCurrentIndex(cbCor->findData(cor));
    const Qt::Alignment a = RichEdit1->alignment();
    // Centre is tested first, then right or trailing; anything else, justified text included,
    // checks left.
    if (a & Qt::AlignHCenter)
        btCentro->setChecked(true);
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        btDireita->setChecked(true);
    else
        btEsquerda->setChecked(true);
    atualizando_ = false;
}

bool TfoMicroEditorTxt::carrega(const QString& path)
{
    try {
        print::loadRtfFile(path, *RichEdit1->document());
    } catch (const print::RtfError& e) {
        ui::error(e.message());
        // On failure the error is shown and the controls are not refreshed.
        return false;
    }
    AtualizaBotoesEditor();
    return true;
}

bool TfoMicroEditorTxt::grava(const QString& path)
{
    try {
        print::saveRtfFile(*RichEdit1->document(), path);
    } catch (const print::RtfError& e) {
        ui::error(e.message());
        return false;
    }
    return true;
}

void TfoMicroEditorTxt::abre()
{
    // An empty optional means the user cancelled, and nothing changes.
    const auto arquivo = ui::askOpenFileName(QStringLiteral("Abrir"), kFiltroRtf);
    if (!arquivo) return;
    // carrega shows its own error, so its result is not needed here.
    carrega(*arquivo);
    RichEdit1->setFocus();
}

void TfoMicroEditorTxt::salva()
{
    const auto escolhido = ui::askSaveFileName(QStringLiteral("Salvar"), QString(), kFiltroRtf, QString());
    if (!escolhido) return;
    QString arquivo = *escolhido;
    // Adds the extension only when it is missing, in any case: "carta" becomes "carta.rtf", while
    // "carta.RTF" stays as typed.
    if (!arquivo.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".rtf");
    grava(arquivo);
}

}  // namespace plexon::printouts

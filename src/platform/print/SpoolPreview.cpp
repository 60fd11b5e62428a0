/*
 * Builds the preview window of a spool file. It holds a read-only, non-wrapping text view in a
 * fixed-pitch font, filled once from the file through spoolText, with a print button that goes
 * through the system print dialog and a close button. showSpoolPreview creates the window without
 * a parent and lets it delete itself when closed.
 */
#include "platform/print/SpoolPreview.h"

#include "platform/print/SpoolFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::print {

SpoolPreview::SpoolPreview(const QString& localPath, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PreviewImpressao"));
    setWindowTitle(title);

    texto_ = new QPlainTextEdit(this);
    texto_->setObjectName(QStringLiteral("TextoImpressao"));
    texto_->setReadOnly(true);
    texto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is preferred, with the system's fixed font as the fallback.
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    texto_->setFont(font);

    QFile file(localPath);
    // A file that cannot be opened leaves the view empty, with no error shown.
    if (file.open(QIODevice::ReadOnly)) texto_->setPlainText(spoolText(file.readAll()));

    auto* imprimir = ui::namedButton(this, QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"));
    auto* fechar = ui::namedButton(this, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"));
    connect(imprimir, &QPushButton::clicked, this, &SpoolPreview::BotaoImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto_);
    layout->addLayout(ui::buttonRow({imprimir, fechar}));
    resize(900, 650);
}

QString SpoolPreview::text() const
{
    return texto_->toPlainText();
}

void SpoolPreview::BotaoImprimirClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // The text is printed only when the dialog is accepted.
    if (ui::execModal(dialog) == QDialog::Accepted) texto_->print(&printer);
}

SpoolPreview* showSpoolPreview(const QString& localPath, const QString& title)
{
    auto* preview = new SpoolPreview(localPath, title);
    // With no parent, closing is what frees the window, and the returned pointer is not valid
    // after that.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

}  // namespace plexon::print

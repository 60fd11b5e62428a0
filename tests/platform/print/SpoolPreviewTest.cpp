// The preview window of a spool file.
#include "platform/os/Encoding.h"
#include "platform/print/SpoolPreview.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace plexon;

namespace {

TEST(SpoolPreviewTest, ShowsTheSpoolTextInAFixedPitchFontAndClosesItself)
{
    test::TempDir dir;
    QFile spool(dir.file("TMP4535605625.IMP"));
    ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
    spool.write(QByteArray("\x0f\x1b"
                           "2") +
                os::toWindows1252("OS:Matriz        DATA.:05/03/2024\r\nAção\r\n"));
    spool.close();

    // The first argument is the file read; the second becomes the window title as given.
    QPointer<print::SpoolPreview> preview = print::showSpoolPreview(spool.fileName(), "C:\\TMP4535605625.IMP");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->objectName(), "PreviewImpressao");
    EXPECT_EQ(preview->windowTitle(), "C:\\TMP4535605625.IMP");
    EXPECT_TRUE(preview->isVisible());
    auto* texto = preview->findChild<QPlainTextEdit*>("TextoImpressao");
    ASSERT_NE(texto, nullptr);
    // The bytes before the text are left out and each CR LF shows as LF.
    EXPECT_EQ(texto->toPlainText(), "OS:Matriz        DATA.:05/03/2024\nAção\n");
    EXPECT_TRUE(texto->isReadOnly());
    const QFontMetrics metrics(texto->font());
    // Ten narrow and ten wide letters taking the same width is how the test tells the font is
    // fixed-pitch.
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("MMMMMMMMMM")) << "fixed pitch";

    preview->findChild<QPushButton*>("BotaoFechar")->click();
    // Closing is expected to delete the window through a posted deferred delete; delivering those
    // events now is what lets the QPointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

}  // namespace

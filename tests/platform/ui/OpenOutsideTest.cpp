// Handing addresses and files to the desktop: web addresses and the program's own export files
// are opened, anything else is refused with a message. Every scheme the cases use is caught by
// a handler of the test, so nothing is ever launched.
#include "platform/os/Paths.h"
#include "platform/ui/OpenOutside.h"
#include "support/RecordedDialogs.h"
#include "support/TempDir.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QUrl>

using namespace plexon;

namespace {

class OpenOutsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.file("dados/C/Rel"));
        export_ = write("dados/C/Rel/TMP4535605625.HTM");
        registered = write("dados/C/Rel/TMP4535605626.CSV");
        ui::registerExportFile(export_);
        ui::registerExportFile(registered);
    }

    QString write(const QString& name)
    {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        return f.fileName();
    }

    test::TempDir dir;
    os::ScopedPaths paths{os::PathSettings{.home = dir.path()}};
    // Every scheme the cases use.
    test::UrlCatcher catcher{{"http", "https", "file", "ftp", "mailto", "javascript", "plexon-teste"}};
    test::RecordedDialogs dialogs;
    QString export_;
    QString registered;
};

TEST_F(OpenOutsideTest, OnlyWebAddressesAndTheProgramsOwnExportsAreOpened)
{
    const QString beside = write("dados/C/Rel/Outro.HTM");  // in the export folder, not written as an export
    const struct {
        QString text;
        QUrl opens;  // empty: refused
    } cases[] = {
        {"https://exemplo.com.br/consulta?cnpj=1", QUrl("https://exemplo.com.br/consulta?cnpj=1")},
        {"http://exemplo.com.br", QUrl("http://exemplo.com.br")},
        {"HTTPS://Exemplo.com.br/a", QUrl("https://exemplo.com.br/a")},
        {"  https://exemplo.com.br/  ", QUrl("https://exemplo.com.br/")},
        {export_, QUrl::fromLocalFile(export_)},
        {"C:\\Rel\\TMP4535605625.HTM", QUrl::fromLocalFile(export_)},
        {"c:\\rel\\tmp4535605626.csv", QUrl::fromLocalFile(registered)},
        {QUrl::fromLocalFile(export_).toString(), QUrl::fromLocalFile(export_)},
        {"https://", {}},
        {"https:exemplo", {}},
        {"ftp://exemplo.com.br/a.txt", {}},
        {"mailto:contato@exemplo.com.br", {}},
        {"javascript:alert(1)", {}},
        {"plexon-teste://pedido/12", {}},
        {"file:///etc/passwd", {}},
        {"/bin/sh", {}},
        {beside, {}},
        {"C:\\Rel\\Outro.HTM", {}},
        {"C:\\Rel", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        catcher.opened.clear();
        dialogs.texts.clear();
        const bool opened = ui::openOutside(c.text);
        if (c.opens.isEmpty()) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(catcher.opened.isEmpty());
            EXPECT_EQ(dialogs.texts, QStringList{ui::kMensagemAberturaRecusada.arg(c.text)});
            EXPECT_EQ(dialogs.kinds.last(), ui::MsgKind::Warning);
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(catcher.opened, QList<QUrl>{c.opens});
            EXPECT_TRUE(dialogs.texts.isEmpty()) << dialogs.texts.join('\n').toStdString();
        }
    }
}

TEST_F(OpenOutsideTest, AnExportReplacedOrRemovedAfterItWasWrittenIsRefused)
{
    // Replaced by a link to another file: the desktop would open what the link names.
    const QString target = write("alvo.desktop");
    ASSERT_TRUE(QFile::remove(export_));
    ASSERT_TRUE(QFile::link(target, export_));
    EXPECT_FALSE(ui::openOutside(export_));

    // A link written in the export's place is not recorded either.
    ui::registerExportFile(export_);
    EXPECT_FALSE(ui::openOutside(export_));

    ASSERT_TRUE(QFile::remove(registered));
    EXPECT_FALSE(ui::openOutside(registered));

    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(dialogs.texts.size(), 3);
}

}  // namespace

// Where raw text for a port goes, and what is refused.
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/print/PrintPort.h"
#include "platform/print/Printers.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

using namespace plexon;
using print::PortTarget;

namespace {

class PrintPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = print::setPrinterSource([] {
            return QList<print::PrinterInfo>{{"Epson LX-300", "EPSON_LX300", true}, {"Laser", "Laser", false}};
        });
    }
    void TearDown() override { print::setPrinterSource(previous); }

    void setPort(const QString& key, const QString& value)
    {
        ASSERT_TRUE(os::IniFile(os::Paths::programFile("ConfigBrixel.ini")).writeString("Portas", key, value));
    }

    test::TestInstall install;
    print::PrinterSource previous;
};

TEST_F(PrintPortTest, PortsResolveToTheirTargets)
{
    setPort("LPT1", "/dev/usb/lp0");
    setPort("LPT2", "epson_lx300");
    setPort("COM1", "FilaNova");
    struct Case {
        const char* port;
        PortTarget::Kind kind;
        QString path;
    };
    const QString data = os::Paths::dataRoot();
    const Case cases[] = {
        {"LPT1", PortTarget::Kind::Device, "/dev/usb/lp0"},
        {"lpt1:", PortTarget::Kind::Device, "/dev/usb/lp0"},
        {"", PortTarget::Kind::Device, "/dev/usb/lp0"},    // no port: LPT1
        {"LPT2", PortTarget::Kind::Queue, "EPSON_LX300"},  // the queue as the system spells it
        {"COM1", PortTarget::Kind::Queue, "FilaNova"},     // a queue that may be added later
        {"/dev/ttyUSB0", PortTarget::Kind::Device, "/dev/ttyUSB0"},
        {"/dev/null", PortTarget::Kind::Device, "/dev/null"},
        {"EPSON_LX300", PortTarget::Kind::Queue, "EPSON_LX300"},
        {"laser", PortTarget::Kind::Queue, "Laser"},
        {"\\\\SERVIDOR\\EPSON_LX300", PortTarget::Kind::Queue, "EPSON_LX300"},
        {"RELAT.TXT", PortTarget::Kind::File, os::Paths::programDir() + "/RELAT.TXT"},
        {"Saida\\rel.txt", PortTarget::Kind::File, os::Paths::programDir() + "/Saida/rel.txt"},
        {"C:\\Saida\\rel.txt", PortTarget::Kind::File, data + "/C/Saida/rel.txt"},
        {"\\\\SERVIDOR\\Outra", PortTarget::Kind::File, data + "/unc/servidor/Outra"},
        {"BROWSER", PortTarget::Kind::File, os::Paths::programDir() + "/BROWSER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PortTarget t = print::resolvePort(c.port);
        EXPECT_EQ(t.kind, c.kind) << qPrintable(t.error);
        EXPECT_EQ(t.path, c.path);
    }
}

TEST_F(PrintPortTest, PathsThatLeaveTheirFolderOrReachSystemFilesAreRefused)
{
    setPort("LPT3", "/etc/passwd");
    setPort("LPT4", "fila com espaco");
    const char* refused[] = {
        "/etc/passwd",
        "/dev/sda",
        "/dev/mem",
        "//host/x/../y",
        "..\\Fora.txt",
        "Saida\\..\\..\\x",
        "C:\\..\\..\\etc\\passwd",
        "\\\\tsclient\\C\\..\\..\\x",
        ".",
        "C:\\a\\.\\b",
        "LPT3",
        "LPT4",
        "LPT9",  // not configured
    };
    for (const char* port : refused) {
        SCOPED_TRACE(port);
        const PortTarget t = print::resolvePort(port);
        EXPECT_EQ(t.kind, PortTarget::Kind::Invalid) << qPrintable(t.path);
        EXPECT_FALSE(t.error.isEmpty());
    }
    EXPECT_EQ(print::resolvePort("LPT9").error,
              "A porta LPT9 não está configurada (seção [Portas] de ConfigBrixel.ini).");
}

}  // namespace

// Raw output to files and devices; failures reach the report as PrintError at the first write.
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/print/PrintError.h"
#include "platform/print/Printers.h"
#include "platform/print/RawOutput.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace plexon;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RawOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
    }
    void TearDown() override { print::setPrinterSource(previous); }
    test::TestInstall install;
    print::PrinterSource previous;
};

TEST_F(RawOutputTest, BytesReachTheFileUnchangedAndReplaceWhatWasThere)
{
    const QString path = os::Paths::programFile("SAIDA.PRN");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteudo antigo e mais longo");
    old.close();

    print::RawOutput out;
    out.openPort("SAIDA.PRN", "OS");
    const QByteArray bytes(
        "\x0f\x1b"
        "2linha \xe7\xe3o\r\n\x1a");
    out.write(bytes);
    out.close();
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(readAll(path), bytes);
}

TEST_F(RawOutputTest, DeviceOutputGoesToTheConfiguredDevice)
{
    ASSERT_TRUE(os::IniFile(os::Paths::programFile("ConfigBrixel.ini")).writeString("Portas", "LPT1", "/dev/null"));
    print::RawOutput out;
    out.openPort("", "OS");
    EXPECT_EQ(out.target(), "LPT1");
    EXPECT_NO_THROW(out.write("abc\r\n"));
    EXPECT_NO_THROW(out.close());
}

TEST_F(RawOutputTest, AFailureToOpenIsReportedByTheFirstWrite)
{
    struct Case {
        const char* port;
        const char* message;
    };
    const Case cases[] = {
        {"C:\\NaoExiste\\saida.prn",
         "Erro de entrada/saída na impressão em C:\\NaoExiste\\saida.prn: o destino não pôde ser aberto para "
         "gravação.\nDetalhe: "},
        {"LPT2",
         "Erro de entrada/saída na impressão em LPT2: A porta LPT2 não está configurada (seção [Portas] de "
         "ConfigBrixel.ini)."},
        {"..\\fora.prn",
         "Erro de entrada/saída na impressão em ..\\fora.prn: Destino de impressão inválido: ..\\fora.prn"},
        {"/dev/usb/lp7", "Erro de entrada/saída na impressão em /dev/usb/lp7: dispositivo /dev/usb/lp7 não encontrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        print::RawOutput out;
        EXPECT_NO_THROW(out.openPort(c.port, "OS"));
        try {
            out.write("x");
            ADD_FAILURE() << "no error";
        } catch (const print::PrintError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << qPrintable(e.message());
        }
        EXPECT_FALSE(out.isOpen()) << "the output is closed after the error";
        EXPECT_NO_THROW(out.close());
    }
    EXPECT_FALSE(QFile::exists(os::Paths::dataRoot() + "/fora.prn"));
    EXPECT_FALSE(QFile::exists(os::Paths::programDir() + "/../fora.prn"));
}

TEST_F(RawOutputTest, WritingWithoutAJobIsAnError)
{
    print::RawOutput out;
    EXPECT_THROW(out.write("x"), print::PrintError);
}

}  // namespace

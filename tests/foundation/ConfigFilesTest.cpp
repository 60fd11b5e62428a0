// The ini helpers and the print folders read from the configuration files.
#include "ParameterFixture.h"

#include "foundation/ConfigFiles.h"

#include <QDir>
#include <QFile>

using namespace plexon;
using foundation::GravaIni;
using foundation::LeDiretorioImpressao;
using foundation::LeIni;
using foundation::parametros;

namespace {

using ConfigFilesTest = test::ParameterFixture;

// LeIni reads "" whether the file, the section or the key is missing.
TEST_F(ConfigFilesTest, MissingFileSectionOrKeyReadsEmpty)
{
    const QString arquivo = pastaEmpresa() + "/BrixelCfg.cfg";
    EXPECT_EQ(LeIni(arquivo, "BrixelIntegrado", "MarcouPar_46"), "");
    // GravaIni takes the value, section, key, folder and file name. DirEmpresa is the Windows form
    // of the folder whose local path is pastaEmpresa().
    ASSERT_TRUE(GravaIni("True", "BrixelIntegrado", "MarcouPar_46", core::contexto().DirEmpresa, "BrixelCfg.cfg"));
    EXPECT_EQ(LeIni(arquivo, "Outra", "MarcouPar_46"), "");
    EXPECT_EQ(LeIni(arquivo, "BrixelIntegrado", "Outra"), "");
}

TEST_F(ConfigFilesTest, WrittenValuesReadBackByWindowsOrLocalPath)
{
    // The folder in Windows form, the file read back by its local path and by its Windows path.
    ASSERT_TRUE(GravaIni("Ação 1", "Secao", "Chave", "C:\\Brixel\\Emp1", "Config.ini"));
    ASSERT_TRUE(GravaIni("outra", "Secao", "Outra", pastaEmpresa(), "Config.ini"));
    ASSERT_TRUE(GravaIni("Ação 2", "Secao", "Chave", "C:\\Brixel\\Emp1", "Config.ini"));
    EXPECT_EQ(LeIni(pastaEmpresa() + "/Config.ini", "Secao", "Chave"), "Ação 2");
    EXPECT_EQ(LeIni("C:\\Brixel\\Emp1\\Config.ini", "Secao", "Outra"), "outra");
    EXPECT_EQ(LeIni("c:\\brixel\\emp1\\config.ini", "secao", "chave"), "Ação 2") << "Windows names ignore case";
}

TEST_F(ConfigFilesTest, WritesStayInsideTheNamedFolder)
{
    // Refused names: one that climbs out of the folder, an absolute drive path, an empty name, and
    // a nested climb out of the folder.
    for (const QString& nome :
         {QString("..\\Fora.ini"), QString("C:\\Fora.ini"), QString(""), QString("a\\..\\..\\b.ini")}) {
        SCOPED_TRACE(qPrintable(nome));
        EXPECT_FALSE(GravaIni("x", "Secao", "Chave", core::contexto().DirEmpresa, nome));
    }
    EXPECT_FALSE(QFile::exists(QDir(pastaEmpresa()).filePath("../Fora.ini")));
    // A name that stays inside the folder is accepted, and its subfolder is created.
    EXPECT_TRUE(GravaIni("x", "Secao", "Chave", core::contexto().DirEmpresa, "sub\\Dentro.ini"));
    EXPECT_EQ(LeIni(pastaEmpresa() + "/sub/Dentro.ini", "Secao", "Chave"), "x");
}

TEST_F(ConfigFilesTest, PrintFoldersFollowTheirPrecedence)
{
    struct Caso {
        const char* nome;
        const char* iniInstalacao;  // [DirImpTmp] Dir of the install folder's ConfigBrixel.ini
        const char* iniPrograma;    // [DirImpTmpTS] Dir of the program folder's ConfigBrixel.ini
        const char* parametro;      // company parameter DirImpTmp of the branch
        const char* dirImpTmp;
        const char* dirImpTmpTS;
        const char* pastaTS;
    };
    // What each case shows: the install ini sets DirImpTmp only. A branch parameter sets
    // PastaImpressaoTS only. The program ini sets both DirImpTmpTS and PastaImpressaoTS and wins
    // over the parameter. With nothing set, the values are "c:\\", "" and "C".
    const Caso casos[] = {
        {"nothing anywhere", nullptr, nullptr, nullptr, "c:\\", "", "C"},
        {"install ini", "D:\\Spool", nullptr, nullptr, "D:\\Spool", "", "C"},
        {"parameter", nullptr, nullptr, "ImpFilial", "c:\\", "", "ImpFilial"},
        {"program ini beats parameter", nullptr, "ImpTS", "ImpFilial", "c:\\", "ImpTS", "ImpTS"},
        {"program ini alone", "E:\\Tmp", "ImpTS", nullptr, "E:\\Tmp", "ImpTS", "ImpTS"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts clean. Both ini files and the parameter rows are removed, and the
        // parameter cache is closed so the next read sees the new state.
        QFile::remove(os::Paths::installFile("ConfigBrixel.ini"));
        QFile::remove(os::Paths::programFile("ConfigBrixel.ini"));
        apagaLinhas();
        foundation::FechaCacheParametros();
        if (caso.iniInstalacao) {  // the install folder as the system names it
            ASSERT_TRUE(GravaIni(caso.iniInstalacao, "DirImpTmp", "Dir", "C:\\Arquivos de programas\\BRIXEL",
                                 "ConfigBrixel.ini"));
        }
        if (caso.iniPrograma) {
            ASSERT_TRUE(GravaIni(caso.iniPrograma, "DirImpTmpTS", "Dir", os::Paths::programDir(), "ConfigBrixel.ini"));
        }
        if (caso.parametro) insereLinha(1, 30, "DirImpTmp", caso.parametro);

        // The print folders are read into parametros().
        LeDiretorioImpressao();
        EXPECT_EQ(parametros().DirImpTmp, caso.dirImpTmp);
        EXPECT_EQ(parametros().DirImpTmpTS, caso.dirImpTmpTS);
        EXPECT_EQ(parametros().PastaImpressaoTS, caso.pastaTS);
    }
    // No source, and no missing source, produces a message.
    EXPECT_TRUE(mensagens.isEmpty());
}

}  // namespace

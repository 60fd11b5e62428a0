// The company parameter store: the per-branch copy, exact names, failures and the writer.
#include "ParameterFixture.h"
#include "support/TableChecks.h"

using namespace plexon;
using foundation::ConsultasCacheParametros;
using foundation::FechaCacheParametros;
using foundation::GravaParametro;
using foundation::LeParametroLogico;
using foundation::LeParametroTexto;

namespace {

// The alias every read and write in this file goes through; the fixture points it at the temporary
// company folder and drops the parameter copy whenever it changes.
const QString kBrixel = QStringLiteral("Brixel");

using ParametrosEmpresaTest = test::ParameterFixture;

TEST_F(ParametrosEmpresaTest, DefinitionHoldsItsValues)
{
    // The definition is registered before the shared checker receives it, together with a fresh
    // folder of its own, so the check never touches the fixture's company table.
    foundation::registerParametrosEmpresaTable();
    test::checkTableDefinition(tmp.mkdir("definicao"), foundation::tabelaParametrosEmpresa());
}

TEST_F(ParametrosEmpresaTest, MissingParameterReadsAsFalseOrEmptyWithoutMessage)
{
    // With no rows at all, an absent name gives the type's default (false for the logical read,
    // empty text for the text read).
    EXPECT_FALSE(LeParametroLogico(kBrixel, 1, "NaoExiste"));
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "NaoExiste"), "");
    // A missing parameter is not an error: the message recorder must stay empty.
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosEmpresaTest, OneQueryServesAllReadsOfABranchUntilDropped)
{
    // Rows go in through the fixture's direct insert, so the store's copy is not involved until
    // the first read below.
    insereLinha(1, 1, "ModeloOs_Orcam", "Modelo A", false);
    insereLinha(1, 2, "ExibeOsAbertoInicializacao", "", true);
    insereLinha(2, 1, "ModeloOs_Orcam", "Modelo B", false);
    // The counter is read after the inserts, so every difference below counts only the queries
    // made by the reads themselves.
    const int antes = ConsultasCacheParametros();

    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Modelo A");
    EXPECT_TRUE(LeParametroLogico(kBrixel, 1, "ExibeOsAbertoInicializacao"));
    EXPECT_FALSE(LeParametroLogico(kBrixel, 1, "NaoExiste"));
    // Worked number: three reads of branch 1, one of them for a missing name, leave the difference
    // at 1, so one query fills the copy for the whole branch.
    EXPECT_EQ(ConsultasCacheParametros() - antes, 1);

    // Another workstation changes the row: this process sees it only after the drop.
    db::Database::at(kBrixel).exec(
        "UPDATE ParametrosEmpresa SET ValorStr = 'Novo' WHERE Filial = 1 AND CodParametro = 1");
    // The update went straight to the database, so the copy still answers "Modelo A" and the count
    // stays at 1.
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Modelo A");
    EXPECT_EQ(ConsultasCacheParametros() - antes, 1);
    // Dropping the copy is what makes the next read query again: the count becomes 2 and the new
    // text appears.
    FechaCacheParametros();
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Novo");
    EXPECT_EQ(ConsultasCacheParametros() - antes, 2);

    // Another branch reads its own rows.
    EXPECT_EQ(LeParametroTexto(kBrixel, 2, "ModeloOs_Orcam"), "Modelo B");
    // Branch 2 has no row with this name, so it reads false even though branch 1 holds it as true;
    // the copy is kept per branch.
    EXPECT_FALSE(LeParametroLogico(kBrixel, 2, "ExibeOsAbertoInicializacao"));
    // Branch 2's first read fills its own copy, which is the third query.
    EXPECT_EQ(ConsultasCacheParametros() - antes, 3);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosEmpresaTest, AnotherCompanyFolderIsReadAfterTheCompanyChoice)
{
    insereLinha(1, 1, "DirImpTmp", "Emp1");
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "DirImpTmp"), "Emp1");
    // The company choice points the alias at the new folder and drops the copy, so the insert and
    // the read below both reach the second folder's table.
    escolheEmpresa("C:\\Brixel\\Emp2");
    insereLinha(1, 1, "DirImpTmp", "Emp2");
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "DirImpTmp"), "Emp2");
    // The alias is matched without regard to letter case, while parameter names are not (next
    // test).
    EXPECT_EQ(LeParametroTexto("BRIXEL", 1, "DirImpTmp"), "Emp2") << "the alias in any letter case";
}

TEST_F(ParametrosEmpresaTest, NamesMatchWithTheirExactLetterCase)
{
    insereLinha(1, 1, "GravacaoItensOS", "Por Níveis");
    insereLinha(1, 2, "IntegrarTecVivaVido", "", true);
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "GravacaoItensOS"), "Por Níveis");
    // Lower-case and upper-case forms of a stored name read as missing, giving empty text.
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "gravacaoitensos"), "");
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "GRAVACAOITENSOS"), "");
    EXPECT_TRUE(LeParametroLogico(kBrixel, 1, "IntegrarTecVivaVido"));
    // One changed letter is enough for the logical read to fall back to false.
    EXPECT_FALSE(LeParametroLogico(kBrixel, 1, "integrarTecVivaVido"));
}

TEST_F(ParametrosEmpresaTest, OfTwoRowsWithOneNameTheLowerCodeWins)
{
    insereLinha(1, 9, "ModeloOs_Orcam", "Nove");
    insereLinha(1, 4, "ModeloOs_Orcam", "Quatro");
    insereLinha(1, 6, "ModeloOs_Orcam", "Seis");
    // Codes 9, 4 and 6 are inserted in that order, yet the read gives "Quatro" (code 4), so
    // insertion order plays no part.
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Quatro");
}

TEST_F(ParametrosEmpresaTest, UnreadableTableShowsTheErrorReturnsDefaultsAndTriesAgain)
{
    insereLinha(1, 1, "ModeloOs_Orcam", "Modelo A", true);
    // From here the alias names a file instead of a folder, and every open of the table fails.
    tornaTabelaIlegivel();
    const int antes = ConsultasCacheParametros();

    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "");
    EXPECT_FALSE(LeParametroLogico(kBrixel, 1, "ModeloOs_Orcam"));
    // A failed fill is not remembered: the second read tries again and shows a second message.
    ASSERT_EQ(mensagens.size(), 2) << "each read tries to fill the copy again";
    EXPECT_TRUE(mensagens[0].startsWith("Erro na abertura da sessão de parametros : ")) << qPrintable(mensagens[0]);
    // The message must be longer than its fixed prefix, so the error text itself follows it.
    EXPECT_GT(mensagens[0].size(), QString("Erro na abertura da sessão de parametros : ").size());
    // Two failed reads count as two queries.
    EXPECT_EQ(ConsultasCacheParametros() - antes, 2);

    // Choosing the company again restores the alias and drops the copy; the read then succeeds and
    // adds no message.
    escolheEmpresa("C:\\Brixel\\Emp1");
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Modelo A");
    EXPECT_EQ(mensagens.size(), 2);
}

TEST_F(ParametrosEmpresaTest, WritingCreatesTheTableInsertsThenUpdatesTheSameRow)
{
    // The store has not been written yet, so the table does not exist before the first write.
    ASSERT_FALSE(db::Database::at(kBrixel).tableExists("ParametrosEmpresa"));
    ASSERT_TRUE(GravaParametro(kBrixel, 3, "DirImpTmp", 12, false, 5, "Spool"));
    EXPECT_TRUE(db::Database::at(kBrixel).tableExists("ParametrosEmpresa"));
    // Row fields are code, description, name, text, number and logical; the writer fills the
    // description with the name, stores 5 as the number and shows the logical value as False.
    EXPECT_EQ(linhas(3), QStringList{"12|DirImpTmp|DirImpTmp|Spool|5|False"});

    // The same branch and code take the update path: text, number and logical value change in
    // place and the row count stays at one.
    ASSERT_TRUE(GravaParametro(kBrixel, 3, "DirImpTmp", 12, true, 7, "Outro"));
    EXPECT_EQ(linhas(3), QStringList{"12|DirImpTmp|DirImpTmp|Outro|7|True"});
    // A write to branch 3 leaves branch 1 empty.
    EXPECT_TRUE(linhas(1).isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosEmpresaTest, ValuesWithQuotesSurviveAWriteAndARead)
{
    // Apostrophes, double quotes and statement text in the values must all be stored and read back
    // unchanged.
    const QString valores[] = {"D'Ávila", "x'; DROP TABLE ParametrosEmpresa; --", "'", "a\"b''c"};
    int codigo = 1;
    for (const QString& v : valores) {
        // The name carries an apostrophe too, so names are checked as well as values.
        const QString nome = QString("Par'%1").arg(codigo);
        ASSERT_TRUE(GravaParametro(kBrixel, 1, nome, codigo, false, 0, v)) << qPrintable(v);
        // The second identical write goes through the update path rather than the insert.
        ASSERT_TRUE(GravaParametro(kBrixel, 1, nome, codigo, false, 0, v)) << "the update path too";
        EXPECT_EQ(LeParametroTexto(kBrixel, 1, nome), v);
        ++codigo;
    }
    // Four names with codes 1 to 4 give four rows, and the table is still there after the value
    // holding statement text.
    EXPECT_EQ(linhas(1).size(), 4);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosEmpresaTest, AWriteIsReadBackAtOnceByThisProcess)
{
    insereLinha(1, 1, "ModeloOs_Orcam", "Antigo");
    // This read fills the copy before the write happens.
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Antigo");
    ASSERT_TRUE(GravaParametro(kBrixel, 1, "ModeloOs_Orcam", 1, false, 0, "Novo"));
    // The write refreshes the copy, so the new text is seen at once without a drop.
    EXPECT_EQ(LeParametroTexto(kBrixel, 1, "ModeloOs_Orcam"), "Novo");
}

TEST_F(ParametrosEmpresaTest, AFailedWriteShowsTheErrorAndTheStatementWithoutItsValues)
{
    // The insert below uses code 46 of branch 1 under another name, so it fails on the key.
    insereLinha(1, 46, "OutroParametro", "x");  // code 46 of branch 1 is taken
    EXPECT_FALSE(GravaParametro(kBrixel, 1, "TransportaObsItensPedidoParaNf", 46, true, 0, "segredo"));
    ASSERT_EQ(mensagens.size(), 1);
    // The failure message is a fixed prefix, then a newline, then the statement that failed.
    const QString prefixo = "Erro na atualização da tabela de parametros Key violation.\n";
    ASSERT_TRUE(mensagens[0].startsWith(prefixo)) << qPrintable(mensagens[0]);
    const QString instrucao = mensagens[0].mid(prefixo.size());
    EXPECT_TRUE(instrucao.startsWith("INSERT INTO ParametrosEmpresa")) << qPrintable(instrucao);
    // The statement appears with its named placeholders, such as :ValorStr.
    EXPECT_TRUE(instrucao.contains(":ValorStr"));
    // The bound values are kept out of the message, so the text passed to the write never appears.
    EXPECT_FALSE(instrucao.contains("segredo"));
    // The existing row is unchanged; its description and number are empty because the fixture's
    // insert does not set them.
    EXPECT_EQ(linhas(1), QStringList{"46||OutroParametro|x||False"}) << "nothing else written";
}

}  // namespace

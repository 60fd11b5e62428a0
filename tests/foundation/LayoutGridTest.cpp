// Grid layouts in the ini folder: saving, restoring, the layout a design change invalidates,
// deleting, and names that would lead out of the folder.
#include "foundation/LayoutGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/os/QtPrint.h"
#include "platform/ui/DatasetModel.h"
#include "support/RecordedDialogs.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <memory>
#include <stdexcept>

namespace plexon::foundation {
// Lets gtest print a column as field/title/width, with "/oculta" added for a hidden one, so a
// failed comparison of column lists shows which column differs.
inline void PrintTo(const ColunaGrid& c, std::ostream* os)
{
    *os << c.Campo.toStdString() << "/" << c.Titulo.toStdString() << "/" << c.Largura << (c.Visivel ? "" : "/oculta");
}
}  // namespace plexon::foundation

namespace plexon::test {
namespace {

using foundation::ColunaGrid;
using foundation::ColunasDoGrid;

// Design columns every grid starts with unless a test passes others, given as field, width and
// title, as the expected values below show (Cod is 60 wide and titled Código).
const QList<ui::GridColumn> kDesenho{{"Cod", 60, "Código"}, {"Nome", 200, "Nome"}, {"Cidade", 120, "Cidade"}};

// Each test gets a fresh install and a one-row Itens table read through query, and it owns the
// grids it makes in grades so that the pointers handed out stay valid.
class LayoutGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Uf is registered although kDesenho leaves it out, so a design can name a field the saved
        // layout never had; the "gained a column" and "no field matches" cases rely on it.
        db::registerTable(
            db::TableDef("Itens").longInt("Cod").text("Nome", 40).text("Cidade", 30).text("Uf", 2).key({"Cod"}));
        db::Database& banco = db::Database::at(pasta());
        banco.table("Itens");
        banco.exec("INSERT INTO Itens (Cod, Nome, Cidade, Uf) VALUES (1, 'A', 'B', 'SP')");
        // The query holds all four fields; the design passed to each grid decides which of them
        // become columns.
        query = std::make_unique<db::Query>(pasta(), "SELECT Cod, Nome, Cidade, Uf FROM Itens");
        query->open();
    }
    void TearDown() override
    {
        // Order matters: the grids go before the query their models read, and the query goes
        // before the databases are closed.
        grades.clear();
        query.reset();
        db::Database::closeAll();
    }

    // A grid named like the registers' grids, with the design columns given.
    QTableView* grade(const QList<ui::GridColumn>& desenho = kDesenho, const QString& nome = "DBGridItens")
    {
        // The view is owned by grades, and the model is parented to the view, so the model is
        // destroyed with it.
        auto view = std::make_unique<QTableView>();
        // The object name picks the layout file, which arquivo shows to be ini/<name>.ini.
        view->setObjectName(nome);
        ui::bindTableView(view.get(), new ui::DatasetModel(query.get(), desenho, view.get()));
        grades.push_back(std::move(view));
        return grades.back().get();
    }
    QString arquivo(const QString& nome = "DBGridItens") const { return install.programFile("ini/" + nome + ".ini"); }
    QString pasta() const { return install.companyFolder("Plexon\\Teste"); }

    TestInstall install;
    std::unique_ptr<db::Query> query;
    std::vector<std::unique_ptr<QTableView>> grades;
};

TEST_F(LayoutGridTest, SavedLayoutRestoresOrderWidthsAndHiddenColumns)
{
    QTableView* g = grade();
    // Cidade is moved to visual position 0, while the resize and hide below still use logical
    // indexes: Nome is 1 and Cod is 0.
    g->horizontalHeader()->moveSection(2, 0);      // Cidade first
    g->horizontalHeader()->resizeSection(1, 250);  // Nome wider
    foundation::DefineColunaVisivel(g, 0, false);  // Cod hidden
    foundation::SalvaLayoutGrid(true, g);
    ASSERT_TRUE(QFile::exists(arquivo()));

    // Expected columns are in visual order: Cidade first, then Cod hidden but keeping its width of
    // 60, then Nome at 250.
    const QList<ColunaGrid> esperado{
        {"Cidade", "Cidade", 120, true}, {"Cod", "Código", 60, false}, {"Nome", "Nome", 250, true}};
    EXPECT_EQ(ColunasDoGrid(g), esperado);

    QTableView* outra = grade();
    // A second grid with the same name starts from the design; only VerificaLayoutGrid applies the
    // saved file.
    EXPECT_EQ(ColunasDoGrid(outra).first().Campo, "Cod") << "design before loading";
    foundation::VerificaLayoutGrid(outra);
    EXPECT_EQ(ColunasDoGrid(outra), esperado);
    // Logical index 0 is still Cod, although it now sits at visual position 1.
    EXPECT_TRUE(outra->horizontalHeader()->isSectionHidden(0));
    foundation::DefineColunaVisivel(outra, 0, true);
    EXPECT_EQ(outra->columnWidth(0), 60) << "a column shown again keeps its width";
    // Loading a valid layout leaves its file in place, unlike the rejected layouts below.
    EXPECT_TRUE(QFile::exists(arquivo()));
}

TEST_F(LayoutGridTest, SaveOnlyWhenAskedAndDeleteBringsTheDesignBack)
{
    QTableView* g = grade();
    g->horizontalHeader()->moveSection(2, 0);
    // With false nothing is written, so no file exists yet.
    foundation::SalvaLayoutGrid(false, g);
    EXPECT_FALSE(QFile::exists(arquivo()));
    foundation::SalvaLayoutGrid(true, g);
    // Once the file is gone, loading has nothing to apply and the next grid keeps the design
    // order, with Cod first.
    foundation::ApagaLayoutGrid(g);
    EXPECT_FALSE(QFile::exists(arquivo()));
    QTableView* outra = grade();
    foundation::VerificaLayoutGrid(outra);
    EXPECT_EQ(ColunasDoGrid(outra).first().Campo, "Cod");
}

TEST_F(LayoutGridTest, LayoutOfAnotherDesignIsDeletedAndTheDesignStays)
{
    struct Caso {
        const char* nome;
        QList<ui::GridColumn> desenhoNovo;
    };
    // Each case saves a layout made from kDesenho and loads it into a grid of another design; the
    // third has three columns like kDesenho but none of its fields.
    const QList<Caso> casos{
        {"design gained a column",
         {{"Cod", 60, "Código"}, {"Nome", 200, "Nome"}, {"Cidade", 120, "Cidade"}, {"Uf", 30, "UF"}}},
        {"design lost a column", {{"Cod", 60, "Código"}, {"Nome", 200, "Nome"}}},
        {"no field matches", {{"Uf", 30, "UF"}, {"Uf", 31, "UF 2"}, {"Uf", 32, "UF 3"}}},
    };
    for (const Caso& c : casos) {
        QTableView* antiga = grade();
        // Widening Nome to 333 makes the saved layout differ from the design, so an applied layout
        // would show up in the comparison.
        antiga->horizontalHeader()->resizeSection(1, 333);
        foundation::SalvaLayoutGrid(true, antiga);
        QTableView* nova = grade(c.desenhoNovo);
        // Taken before loading, so the comparison afterwards shows that loading changed nothing.
        const QList<ColunaGrid> desenho = ColunasDoGrid(nova);
        foundation::VerificaLayoutGrid(nova);
        // The rejected file is deleted, so the next case saves afresh.
        EXPECT_FALSE(QFile::exists(arquivo())) << c.nome;
        EXPECT_EQ(ColunasDoGrid(nova), desenho) << c.nome;
    }
}

TEST_F(LayoutGridTest, EmptyOrUnreadableFileIsDeleted)
{
    // The ini folder is made first so that the unreadable file can be written into it.
    QDir().mkpath(install.programFile("ini"));
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("lixo\r\n");
    f.close();
    QTableView* g = grade();
    foundation::VerificaLayoutGrid(g);
    EXPECT_FALSE(QFile::exists(arquivo()));
    // The grid keeps its three design columns.
    EXPECT_EQ(ColunasDoGrid(g).size(), 3);
}

TEST_F(LayoutGridTest, TitlesKeepTheirAccentsInTheFile)
{
    const QString path = install.programFile("colunas.cfg");
    // The CR LF in the second title comes back as two spaces, so a title never spans lines in the
    // file.
    const QList<ColunaGrid> colunas{{"Cod", "Código", 60, true}, {"Obs", "Observação\r\nlonga", 300, false}};
    foundation::GravaColunas(path, colunas);
    const auto lidas = foundation::LeColunas(path);
    ASSERT_TRUE(lidas);
    EXPECT_EQ(*lidas, (QList<ColunaGrid>{{"Cod", "Código", 60, true}, {"Obs", "Observação  longa", 300, false}}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The title is stored in Windows-1252, one byte per accented letter, and not in UTF-8.
    EXPECT_TRUE(
        f.readAll().contains("Titulo=C\xf3"
                             "digo\r\n"))
        << "Windows-1252";
    // A missing file reads as an empty result.
    EXPECT_FALSE(foundation::LeColunas(install.programFile("nao-existe.cfg")));
}

TEST_F(LayoutGridTest, NamesThatLeaveTheFolderAreRefused)
{
    // A file beside the ini folder that a crafted name would reach.
    const QString alvo = install.programFile("alvo.ini");
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Each name would reach outside ini or is not a plain name: the parent through either slash,
    // the parent itself, empty, drive-relative, a subfolder. Saving throws, and deleting or
    // loading leaves alvo alone.
    for (const QString nome : {"../alvo", "..\\alvo", "..", "", "C:alvo", "a/b"}) {
        QTableView* g = grade(kDesenho, nome);
        EXPECT_THROW(foundation::SalvaLayoutGrid(true, g), std::runtime_error) << nome.toStdString();
        foundation::ApagaLayoutGrid(g);
        foundation::VerificaLayoutGrid(g);
        EXPECT_TRUE(QFile::exists(alvo)) << nome.toStdString();
    }
    // None of the refused names left a file in ini.
    EXPECT_EQ(QDir(install.programFile("ini")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
    // A name that climbs out even through a subfolder gives an empty result; otherwise folder,
    // name and extension are joined.
    EXPECT_FALSE(foundation::ArquivoLayout(foundation::IniDir(), "x/../../y", ".ini"));
    EXPECT_EQ(foundation::ArquivoLayout(foundation::IniDir(), "Relatorio", ".cfg"),
              install.programFile("ini/Relatorio.cfg"));
}

// A layout that cannot be written (the program folder's "ini" cannot be made: here a file stands
// in its place, as a folder without write permission would refuse it) is a convenience lost, never
// a failure of the window: nothing is shown or thrown, and the grid keeps its columns.
TEST_F(LayoutGridTest, ALayoutThatCannotBeWrittenIsOnlyLogged)
{
    // The program folder is made so that a plain file named ini can sit where the folder would be.
    QDir().mkpath(install.programDir());
    QFile f(install.programFile("ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Records any dialog, so the test can check that none was shown.
    RecordedDialogs dialogos;
    QTableView* g = grade();
    g->horizontalHeader()->moveSection(2, 0);

    // With no readable folder, loading leaves the moved column in place.
    foundation::VerificaLayoutGrid(g);
    EXPECT_NO_THROW(foundation::SalvaLayoutGrid(true, g));
    // GravaLayout reports the failure through its return value, while SalvaLayoutGrid does not
    // throw.
    EXPECT_FALSE(foundation::GravaLayout(arquivo(), ColunasDoGrid(g)));

    EXPECT_TRUE(dialogos.texts.isEmpty()) << dialogos.texts.join('|').toStdString();
    EXPECT_EQ(ColunasDoGrid(g).first().Campo, "Cidade");
    // The blocking file is neither removed nor replaced.
    EXPECT_TRUE(QFileInfo(install.programFile("ini")).isFile());
}

}  // namespace
}  // namespace plexon::test

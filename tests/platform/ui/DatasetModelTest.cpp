// The grid model over a dataset: rows and columns as read, and the grid's current row and the
// dataset's current record kept together both ways.
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QTableView>

namespace plexon::test {
namespace {

class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::registerTable(db::TableDef("GradeTeste")
                              .shortInt("Codigo")
                              .text("Nome", 20)
                              .number("Valor")
                              .logical("Ativo")
                              .key({"Codigo"}));
        tabela.open();
        for (auto [codigo, nome] : {std::pair{1, "Alfa"}, {2, "Beta"}, {3, "Gama"}}) {
            tabela.insert();
            tabela.setValue("Codigo", codigo);
            tabela.setValue("Nome", nome);
            tabela.setValue("Valor", codigo * 1.5);
            if (codigo < 3) tabela.setValue("Ativo", codigo == 1);  // the third stays NULL
            tabela.post();
        }
    }
    void TearDown() override { db::Database::closeAll(); }

    QString texto(int row, int col) const { return modelo.index(row, col).data().toString(); }
    QString nomeAtual() { return tabela.fieldByName("Nome").asString(); }

    TempDir dir;
    db::Table tabela{dir.path(), "GradeTeste"};
    ui::DatasetModel modelo{&tabela, {{"Codigo", 42}, {"Nome", 200, "Nome da empresa"}}};
};

TEST_F(DatasetModelTest, ShowsTheRowsAndColumnsAsRead)
{
    ASSERT_EQ(modelo.rowCount(), 3);
    ASSERT_EQ(modelo.columnCount(), 2);
    EXPECT_EQ(texto(0, 0), "1");
    EXPECT_EQ(texto(2, 1), "Gama");
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Codigo");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome da empresa");
    EXPECT_EQ(modelo.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(modelo.index(0, 1).data(Qt::TextAlignmentRole).isValid());
}

TEST_F(DatasetModelTest, FollowsPostsFiltersAndCloseKeepingTheCurrentRecord)
{
    ASSERT_TRUE(tabela.locate("Codigo", 2));
    tabela.insert();
    tabela.setValue("Codigo", 0);
    tabela.setValue("Nome", "Zero");
    tabela.post();
    EXPECT_EQ(modelo.rowCount(), 4);
    EXPECT_EQ(texto(0, 1), "Zero");
    ASSERT_TRUE(tabela.locate("Codigo", 2));

    tabela.close();
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.currentRow(), -1);
    tabela.setFilter("Codigo >= ?", {2});
    tabela.setFiltered(true);
    tabela.open();
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(texto(0, 1), "Beta");
    EXPECT_EQ(modelo.currentRow(), 0);
}

TEST_F(DatasetModelTest, ViewAndDatasetMoveTogether)
{
    QTableView view;
    ui::bindTableView(&view, &modelo);
    EXPECT_GE(view.columnWidth(0), 42);  // widened when the title needs it
    EXPECT_EQ(view.columnWidth(1), 200);
    EXPECT_EQ(view.currentIndex().row(), modelo.currentRow());

    ASSERT_TRUE(tabela.locate("Nome", "Gama"));
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

    view.setCurrentIndex(modelo.index(1, 1));
    EXPECT_EQ(nomeAtual(), "Beta");

    // Reading the rows again leaves the dataset where it was.
    modelo.reload();
    EXPECT_EQ(nomeAtual(), "Beta");
    EXPECT_EQ(view.currentIndex().row(), 1);
}

// A logical field reads as a check mark, not as the words "True" and "False".
TEST_F(DatasetModelTest, LogicalFieldIsACheckMark)
{
    ui::DatasetModel comAtivo{&tabela, {{"Codigo", 42}, {"Ativo", 44, "Garantia"}}};
    const auto marca = [&](int row) { return comAtivo.index(row, 1).data(Qt::CheckStateRole); };
    EXPECT_EQ(marca(0), QVariant(Qt::Checked));
    EXPECT_EQ(marca(1), QVariant(Qt::Unchecked));
    EXPECT_FALSE(marca(2).isValid());  // NULL: neither
    for (int row = 0; row < 3; ++row) EXPECT_EQ(comAtivo.index(row, 1).data().toString(), "") << row;
    EXPECT_FALSE(comAtivo.flags(comAtivo.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
}

// Tab leaves a grid for the next control instead of walking its cells.
TEST_F(DatasetModelTest, TabLeavesTheGrid)
{
    QTableView view;
    ui::bindTableView(&view, &modelo);
    EXPECT_FALSE(view.tabKeyNavigation());
}

}  // namespace
}  // namespace plexon::test

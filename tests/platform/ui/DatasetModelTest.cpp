// The grid model over a dataset: rows and columns as read, and the grid's current row and the
// dataset's current record kept together both ways.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Errors.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/FieldBoxes.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <tuple>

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
                              .date("Data")
                              .key({"Codigo"})
                              .index("PorNome", {"Nome"}, true));
        tabela.open();
        for (auto [codigo, nome] : {std::pair{1, "Alfa"}, {2, "Beta"}, {3, "Gama"}}) {
            tabela.insert();
            tabela.setValue("Codigo", codigo);
            tabela.setValue("Nome", nome);
            tabela.setValue("Valor", codigo * 1.5);
            if (codigo < 3) tabela.setValue("Ativo", codigo == 1);  // the third stays NULL
            if (codigo != 2) tabela.setValue("Data", QDate(2026, codigo, 5));
            tabela.post();
        }
    }
    void TearDown() override { db::Database::closeAll(); }

    QString texto(int row, int col) const { return modelo.index(row, col).data().toString(); }
    // Rows after the three of every test: codes 10 to 309, named "Item 390" down to "Item 091", so
    // that by name they list after "Gama" in the reverse order of their codes.
    void itensLongos()
    {
        for (int codigo = 10; codigo < 310; ++codigo)
            insertRow(dir.path(), "GradeTeste",
                      {{"Codigo", codigo}, {"Nome", QString("Item %1").arg(400 - codigo, 3, 10, QChar('0'))}});
    }
    static int linhaDoItem(int numero) { return 3 + numero - 91; }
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

TEST_F(DatasetModelTest, ANewOrderOrRangeOfTheTableShowsInTheGrid)
{
    insertRow(dir.path(), "GradeTeste", {{"Codigo", 4}, {"Nome", "Aaron"}});
    tabela.refresh();
    ASSERT_EQ(texto(0, 1), "Alfa");
    tabela.setIndexName("PorNome");
    EXPECT_EQ(texto(0, 1), "Aaron");
    EXPECT_EQ(texto(3, 1), "Gama");
    tabela.setIndexFieldNames("Codigo");
    EXPECT_EQ(texto(3, 1), "Aaron");
    tabela.setRange({2}, {3});
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(texto(0, 1), "Beta");
    tabela.cancelRange();
    EXPECT_EQ(modelo.rowCount(), 4);
    tabela.setFilter("Codigo <> ?", {1});
    tabela.setFiltered(true);
    EXPECT_EQ(modelo.rowCount(), 3);
    tabela.setFilter("Codigo > ?", {2});
    EXPECT_EQ(modelo.rowCount(), 2);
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

// A list read again without the grid's current row: the view makes another row current, which
// moves no dataset, and the grid then selects the record the dataset stands on.
TEST_F(DatasetModelTest, ANarrowerListWithoutTheGridsRowLeavesTheDatasetOnItsRecord)
{
    QTableView view;
    ui::bindTableView(&view, &modelo);
    ASSERT_TRUE(tabela.locate("Nome", "Gama"));
    ASSERT_EQ(view.currentIndex().row(), 2);
    tabela.setRangeAndFilter({}, {}, "Codigo >= ?", {3});
    EXPECT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(nomeAtual(), "Gama");
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// A filter or an order that changes the rows: the grid has the new rows when the table moves to
// its record among them, and selects that record's row. A list the filter narrows to a few rows
// shows rows written since when read again.
TEST_F(DatasetModelTest, NewRowsAreInTheGridWhenTheTableMovesAmongThem)
{
    itensLongos();
    tabela.refresh();
    QTableView view;
    ui::bindTableView(&view, &modelo);
    ASSERT_TRUE(tabela.locate("Codigo", 200));
    ASSERT_EQ(view.currentIndex().row(), 200 - 10 + 3);
    std::vector<int> linhasAoMover;
    QObject::connect(&tabela, &db::Dataset::scrolled, &view, [&] { linhasAoMover.push_back(modelo.rowCount()); });

    tabela.setRangeAndFilter({}, {}, "Codigo >= ?", {300});
    EXPECT_EQ(linhasAoMover, std::vector<int>{10});
    ASSERT_EQ(modelo.rowCount(), 10);
    EXPECT_EQ(texto(0, 0), "300");
    EXPECT_EQ(texto(9, 1), "Item 091");
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));

    // By name the same record (code 300, "Item 100") is the last of the ten.
    tabela.setIndexName("PorNome");
    EXPECT_EQ(linhasAoMover, (std::vector<int>{10, 10}));
    EXPECT_EQ(texto(0, 1), "Item 091");
    EXPECT_EQ(view.currentIndex().row(), 9);
    EXPECT_EQ(nomeAtual(), "Item 100");

    insertRow(dir.path(), "GradeTeste", {{"Codigo", 310}, {"Nome", "Item 000"}});
    modelo.reload();
    ASSERT_EQ(modelo.rowCount(), 11);
    EXPECT_EQ(texto(0, 1), "Item 000");
    EXPECT_EQ(view.currentIndex().row(), 10);
    tabela.setRangeAndFilter({}, {}, "Codigo >= ?", {309});
    ASSERT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(texto(1, 1), "Item 091");
}

// A logical field reads as a check mark, not as the words "True" and "False".
TEST_F(DatasetModelTest, LogicalFieldIsACheckMark)
{
    ui::DatasetModel comAtivo{&tabela, {{"Codigo", 42}, {"Ativo", 44, "Garantia"}}};
    const auto marca = [&](int row) { return comAtivo.index(row, 1).data(Qt::CheckStateRole); };
    EXPECT_EQ(marca(0), QVariant(Qt::Checked));
    EXPECT_EQ(marca(1), QVariant(Qt::Unchecked));
    EXPECT_EQ(marca(2), QVariant(Qt::Unchecked));  // NULL: an empty box too, so that every row has one
    for (int row = 0; row < 3; ++row) EXPECT_EQ(comAtivo.index(row, 1).data().toString(), "") << row;
    EXPECT_FALSE(comAtivo.flags(comAtivo.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
}

// A click on another row of a grid whose record is in edit does not end the edit behind the
// form's back: without the form's say the grid stays; with it, the form ends the edit its own
// way and the grid moves on. A read-only grid is never typed into.
TEST_F(DatasetModelTest, AGridLeavesARecordInEditOnlyThroughTheForm)
{
    QTableView view;
    view.resize(400, 300);
    ui::bindTableView(&view, &modelo);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    view.show();
    ASSERT_TRUE(tabela.locate("Codigo", 1));
    tabela.edit();
    tabela.setValue("Nome", "Alfa editado");
    const auto clica = [&](int row) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(modelo.index(row, 1)).center());
    };
    clica(2);
    EXPECT_EQ(tabela.state(), db::DatasetState::Edit);
    EXPECT_EQ(nomeAtual(), "Alfa editado");
    EXPECT_EQ(view.currentIndex().row(), 0);
    int perguntas = 0;
    modelo.leavingEdit = [&] {
        ++perguntas;
        tabela.post();
        return true;
    };
    clica(2);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(tabela.state(), db::DatasetState::Browse);
    EXPECT_EQ(nomeAtual(), "Gama");
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(readRows(dir.path(), "SELECT Nome FROM GradeTeste WHERE Codigo = 1"), QStringList{"Alfa editado"});
}

// A detail whose record is in edit when its master moves (a click on the master's grid) keeps
// the record as typed: its rows are read for the new master once the form's cancel (or save)
// ended the edit, never by dropping it.
TEST_F(DatasetModelTest, AMasterMovedWhileItsDetailEditsKeepsTheDetailsRecord)
{
    QTableView view;
    view.resize(400, 300);
    ui::bindTableView(&view, &modelo);
    view.show();
    db::Query detalhe(dir.path(), "SELECT Codigo, Nome FROM GradeTeste WHERE Codigo = :Codigo");
    detalhe.setCachedUpdates(true);
    QObject::connect(&tabela, &db::Dataset::scrolled, &detalhe, [&] {
        detalhe.bindValue("Codigo", tabela.fieldByName("Codigo").value());
        detalhe.invalidate();
    });
    ASSERT_TRUE(tabela.locate("Codigo", 1));
    detalhe.open();
    ASSERT_EQ(detalhe.fieldByName("Nome").asString(), "Alfa");
    detalhe.edit();
    detalhe.setValue("Nome", "Alfa digitado");

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(modelo.index(2, 1)).center());
    ASSERT_EQ(nomeAtual(), "Gama");
    EXPECT_EQ(detalhe.state(), db::DatasetState::Edit);
    EXPECT_EQ(detalhe.fieldByName("Nome").asString(), "Alfa digitado");

    detalhe.cancel();
    EXPECT_EQ(detalhe.state(), db::DatasetState::Browse);
    EXPECT_EQ(detalhe.fieldByName("Nome").asString(), "Gama");
}

// Tab leaves a grid for the next control instead of walking its cells.
TEST_F(DatasetModelTest, TabLeavesTheGrid)
{
    QTableView view;
    ui::bindTableView(&view, &modelo);
    EXPECT_FALSE(view.tabKeyNavigation());
}

// Over a query the model formats each cell when the view asks for it: the texts, check marks and
// alignment are those of the same rows read through a table.
TEST_F(DatasetModelTest, QueryCellsReadInPlaceShowAsTheTableDoes)
{
    const QList<ui::GridColumn> colunas{{"Codigo"}, {"Nome"}, {"Valor"}, {"Ativo"}, {"Data"}};
    ui::DatasetModel daTabela{&tabela, colunas};
    db::Query consulta(dir.path(), "SELECT * FROM GradeTeste ORDER BY Codigo");
    consulta.open();
    ui::DatasetModel daConsulta{&consulta, colunas};
    ASSERT_EQ(daConsulta.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < colunas.size(); ++col)
            for (int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole), int(Qt::TextAlignmentRole)})
                EXPECT_EQ(daConsulta.index(row, col).data(role), daTabela.index(row, col).data(role))
                    << row << "," << col << " role " << role;
    EXPECT_EQ(daConsulta.index(0, 2).data().toString(), QString("1").append(QLocale().decimalPoint()).append("5"));
    EXPECT_EQ(daConsulta.index(0, 4).data().toString(), "05/01/2026");
    EXPECT_EQ(daConsulta.index(1, 4).data().toString(), "");
}

// A column with decimals shows its numbers with the thousands separator and that many decimals,
// over a table and over a query alike; NULL stays empty.
TEST_F(DatasetModelTest, ANumberColumnWithDecimalsShowsThemAndTheThousands)
{
    tabela.insert();
    tabela.setValue("Codigo", 4);
    tabela.setValue("Valor", 1234.5);
    tabela.post();
    tabela.insert();
    tabela.setValue("Codigo", 5);
    tabela.post();
    const QList<ui::GridColumn> colunas{{"Codigo"}, {"Valor", 0, {}, 2}};
    db::Query consulta(dir.path(), "SELECT * FROM GradeTeste ORDER BY Codigo");
    consulta.open();
    tabela.first();
    for (db::Dataset* d : {static_cast<db::Dataset*>(&tabela), static_cast<db::Dataset*>(&consulta)}) {
        ui::DatasetModel m{d, colunas};
        ASSERT_EQ(m.rowCount(), 5);
        EXPECT_EQ(m.index(0, 1).data().toString(), QLocale().toString(1.5, 'f', 2));
        EXPECT_EQ(m.index(3, 1).data().toString(), QLocale().toString(1234.5, 'f', 2));
        EXPECT_NE(m.index(3, 1).data().toString().indexOf(QLocale().groupSeparator()), -1);
        EXPECT_EQ(m.index(4, 1).data().toString(), "");
        EXPECT_EQ(m.index(3, 0).data().toString(), "4");
    }
}

// A column that shows its numbers' own decimals: at least the column's, more where the value has
// them, up to the money type's four.
TEST_F(DatasetModelTest, ANumberColumnWithItsOwnDecimalsShowsWhatTheValueHas)
{
    const double valores[] = {2.375, 38.4757, 20, 1234.5, 0.12346};
    int codigo = 10;
    for (double v : valores) {
        tabela.insert();
        tabela.setValue("Codigo", codigo++);
        tabela.setValue("Valor", v);
        tabela.post();
    }
    db::Query consulta(dir.path(), "SELECT * FROM GradeTeste WHERE Codigo >= 10 ORDER BY Codigo");
    consulta.open();
    ui::DatasetModel m{&consulta, {{"Codigo"}, {"Valor", 0, {}, 2, true}}};
    const QLocale l;
    const QStringList esperados{l.toString(2.375, 'f', 3), l.toString(38.4757, 'f', 4), l.toString(20.0, 'f', 2),
                                l.toString(1234.5, 'f', 2), l.toString(0.1235, 'f', 4)};
    ASSERT_EQ(m.rowCount(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) EXPECT_EQ(m.index(i, 1).data().toString(), esperados[i]) << i;
}

// The grid and a query's current record follow each other; a cached delete and a close show at once.
TEST_F(DatasetModelTest, QueryRowsFollowTheCurrentRecordDeletesAndClose)
{
    db::Query consulta(dir.path(), "SELECT Codigo, Nome FROM GradeTeste ORDER BY Nome DESC");
    consulta.setCachedUpdates(true);
    consulta.open();
    ui::DatasetModel daConsulta{&consulta, {{"Codigo"}, {"Nome"}}};
    QTableView view;
    ui::bindTableView(&view, &daConsulta);
    EXPECT_EQ(view.currentIndex().row(), 0);

    view.setCurrentIndex(daConsulta.index(2, 1));
    EXPECT_EQ(consulta.fieldByName("Nome").asString(), "Alfa");
    consulta.prior();
    EXPECT_EQ(view.currentIndex().row(), 1);

    consulta.deleteRecord();  // Beta
    ASSERT_EQ(daConsulta.rowCount(), 2);
    EXPECT_EQ(daConsulta.index(1, 1).data().toString(), "Alfa");
    EXPECT_EQ(daConsulta.currentRow(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);

    consulta.close();
    EXPECT_EQ(daConsulta.rowCount(), 0);
    EXPECT_EQ(daConsulta.currentRow(), -1);
}

// A detail query opened again on each record of its master: the grid shows each time the rows
// read, more or fewer than before, keeps its column widths, and selects the current record; a
// row chosen in the grid still moves the query.
TEST_F(DatasetModelTest, AQueryOpenedAgainShowsItsNewRowsInTheSameColumns)
{
    db::Query consulta(dir.path(), "SELECT Codigo, Nome FROM GradeTeste WHERE Codigo >= :De ORDER BY Codigo");
    consulta.bindValue("De", 1);
    consulta.open();
    ui::DatasetModel daConsulta{&consulta, {{"Codigo", 42}, {"Nome", 200}}};
    QTableView view;
    ui::bindTableView(&view, &daConsulta);
    view.setColumnWidth(1, 150);  // as a user leaves it
    struct Caso {
        int de;
        QStringList nomes;
    };
    for (const Caso& c : {Caso{3, {"Gama"}}, Caso{1, {"Alfa", "Beta", "Gama"}}, Caso{4, {}}, Caso{2, {"Beta", "Gama"}}}) {
        consulta.bindValue("De", c.de);
        consulta.reopen();
        ASSERT_EQ(daConsulta.rowCount(), c.nomes.size()) << "from " << c.de;
        QStringList vistos;
        for (int r = 0; r < daConsulta.rowCount(); ++r) vistos << daConsulta.index(r, 1).data().toString();
        EXPECT_EQ(vistos, c.nomes);
        EXPECT_EQ(view.currentIndex().row(), c.nomes.isEmpty() ? -1 : 0) << "from " << c.de;
        EXPECT_EQ(view.columnWidth(1), 150);
    }
    view.setCurrentIndex(daConsulta.index(1, 0));
    EXPECT_EQ(consulta.fieldByName("Nome").asString(), "Gama");
}

// A list far longer than a screen: a search that moves the table far down selects the row of the
// record found, showing that record's texts, and choosing a row far down moves the table there.
TEST_F(DatasetModelTest, ASearchFarDownALongListSelectsTheRowOfTheRecordFound)
{
    itensLongos();
    tabela.close();
    tabela.setIndexName("PorNome");
    tabela.open();
    ASSERT_EQ(modelo.rowCount(), 303);
    QTableView view;
    ui::bindTableView(&view, &modelo);
    EXPECT_EQ(texto(0, 1), "Alfa");

    tabela.findNearest({"item 35"});
    ASSERT_EQ(nomeAtual(), "Item 350");
    EXPECT_EQ(view.currentIndex().row(), linhaDoItem(350));
    EXPECT_EQ(texto(linhaDoItem(350), 0), "50");
    EXPECT_EQ(texto(linhaDoItem(350), 1), "Item 350");
    EXPECT_EQ(texto(302, 1), "Item 390");

    view.setCurrentIndex(modelo.index(linhaDoItem(120), 1));
    EXPECT_EQ(nomeAtual(), "Item 120");
    EXPECT_EQ(tabela.fieldByName("Codigo").asInteger(), 280);
    tabela.next();
    EXPECT_EQ(view.currentIndex().row(), linhaDoItem(121));
}

// A record found far down a shown list is brought into sight, and so is the same record found
// again after the user scrolled away from it.
TEST_F(DatasetModelTest, TheRowOfARecordFoundComesIntoSight)
{
    itensLongos();
    tabela.close();
    tabela.setIndexName("PorNome");
    tabela.open();
    QTableView view;
    ui::bindTableView(&view, &modelo);
    view.resize(300, 200);
    view.show();
    const auto emVista = [this, &view](int linha) {
        return view.viewport()->rect().intersects(view.visualRect(modelo.index(linha, 0)));
    };
    ASSERT_FALSE(emVista(linhaDoItem(350)));

    tabela.findNearest({"item 35"});
    EXPECT_EQ(view.currentIndex().row(), linhaDoItem(350));
    EXPECT_TRUE(emVista(linhaDoItem(350)));

    view.scrollToTop();
    ASSERT_FALSE(emVista(linhaDoItem(350)));
    tabela.findNearest({"item 35"});
    EXPECT_TRUE(emVista(linhaDoItem(350)));
}

// What another workstation writes shows once the table is refreshed: a changed row with its new
// texts, a new row in its place, a deleted row gone. The table stays on its record.
TEST_F(DatasetModelTest, RowsChangedByAnotherWorkstationShowAfterRefresh)
{
    itensLongos();
    tabela.close();
    tabela.setIndexName("PorNome");
    tabela.open();
    ASSERT_TRUE(tabela.locate("Codigo", 2));
    ASSERT_EQ(texto(1, 1), "Beta");
    ASSERT_EQ(texto(linhaDoItem(300), 1), "Item 300");

    db::Database& outra = db::Database::at(dir.path());
    outra.exec("UPDATE GradeTeste SET Nome = ? WHERE Codigo = ?", {"Item 300 novo", 100});
    outra.exec("UPDATE GradeTeste SET Nome = ? WHERE Codigo = ?", {"Beta nova", 2});
    outra.exec("DELETE FROM GradeTeste WHERE Codigo = ?", {3});
    insertRow(dir.path(), "GradeTeste", {{"Codigo", 400}, {"Nome", "Delta"}});
    tabela.refresh();

    ASSERT_EQ(modelo.rowCount(), 303);
    EXPECT_EQ(texto(1, 1), "Beta nova");
    EXPECT_EQ(texto(2, 1), "Delta");
    EXPECT_EQ(texto(3, 1), "Item 091");  // "Gama" is gone
    EXPECT_EQ(texto(linhaDoItem(300), 1), "Item 300 novo");
    EXPECT_EQ(modelo.currentRow(), 1);
    EXPECT_EQ(nomeAtual(), "Beta nova");
}

// A calculated field shows, on every row, the value computed from that row, whether the row is
// near the top or far down the list, over a table and over a query; the dataset stays on its
// record and its own calculated value is its own.
TEST_F(DatasetModelTest, CalculatedFieldsShowTheValueOfEachRowShown)
{
    itensLongos();
    db::Table comCalculo{dir.path(), "GradeTeste"};
    db::Query consulta{dir.path(), "SELECT Codigo, Nome FROM GradeTeste ORDER BY Codigo"};
    for (db::Dataset* d : {static_cast<db::Dataset*>(&comCalculo), static_cast<db::Dataset*>(&consulta)}) {
        db::FieldDef rotulo;
        rotulo.name = "Rotulo";
        rotulo.type = db::FieldType::Text;
        rotulo.size = 30;
        d->addCalculatedField(rotulo);
        d->onCalcFields = [](db::Dataset& ds) {
            ds.setValue("Rotulo", ds.value("Nome").toString() + "/" + QString::number(ds.value("Codigo").toInt() * 2));
        };
        d->open();
        ui::DatasetModel m{d, {{"Codigo"}, {"Rotulo"}}};
        ASSERT_EQ(m.rowCount(), 303);
        EXPECT_EQ(m.index(1, 1).data().toString(), "Beta/4");
        EXPECT_EQ(m.index(250, 1).data().toString(), "Item 143/514");
        EXPECT_EQ(m.index(302, 1).data().toString(), "Item 091/618");
        EXPECT_EQ(m.index(0, 1).data().toString(), "Alfa/2");
        EXPECT_EQ(d->value("Codigo").toInt(), 1);
        EXPECT_EQ(d->value("Rotulo").toString(), "Alfa/2");
    }
}

// A grid over a detail: the master moves while the grid's page is hidden, then the grid is read
// (its page shown, or the model asked by code) or was shown all along: it lists the current
// master's rows, in the view too.
TEST_F(DatasetModelTest, AGridOfADetailShowsTheCurrentMastersRowsWhenRead)
{
    db::registerTable(db::TableDef("GradeItem").shortInt("Codigo").shortInt("Item").text("Descr", 20).key({"Codigo", "Item"}));
    for (auto [codigo, item, descr] : {std::tuple{1, 1, "Alfa 1"}, {1, 2, "Alfa 2"}, {2, 1, "Beta 1"}})
        insertRow(dir.path(), "GradeItem", {{"Codigo", codigo}, {"Item", item}, {"Descr", descr}});
    struct Leitura {
        const char* nome;
        bool visivel;  // the grid's page shown while the master moves
        std::function<void(QTabWidget&)> le;
    };
    const Leitura leituras[] = {
        {"page shown after", false, [](QTabWidget& abas) { abas.setCurrentIndex(1); }},
        {"model asked by code", false, [](QTabWidget&) {}},
        {"page shown all along", true, [](QTabWidget&) {}},
    };
    const std::pair<std::function<void()>, QStringList> movimentos[] = {
        {[this] { tabela.locate("Codigo", 2); }, {"Beta 1"}},
        {[this] { tabela.last(); }, {}},
        {[this] { tabela.locate("Codigo", 2); tabela.first(); }, {"Alfa 1", "Alfa 2"}},
    };
    for (const Leitura& l : leituras)
        for (const auto& [move, esperado] : movimentos) {
            SCOPED_TRACE(l.nome);
            tabela.first();
            db::Table itens(dir.path(), "GradeItem");
            itens.setMasterSource(&tabela, "Codigo", "Codigo");
            itens.open();
            ui::DatasetModel grade(&itens, {{"Descr", 100}});
            QTabWidget abas;
            abas.addTab(new QLabel("lista"), "Lista");
            auto* view = new QTableView;
            ui::bindTableView(view, &grade);
            abas.addTab(view, "Itens");
            abas.setCurrentIndex(l.visivel ? 1 : 0);
            abas.show();
            tabela.locate("Codigo", 2);  // a move the grid may or may not have shown
            move();
            l.le(abas);
            QStringList linhas;
            for (int r = 0; r < grade.rowCount(); ++r) linhas << grade.index(r, 0).data().toString();
            EXPECT_EQ(linhas, esperado);
            abas.setCurrentIndex(1);
            EXPECT_EQ(view->verticalHeader()->count(), esperado.size());  // the view heard of them
            EXPECT_EQ(view->currentIndex().row(), esperado.isEmpty() ? -1 : 0);
            abas.setCurrentIndex(0);
        }
}

// A search typed in a list (findNearest) reaches a record of which the list shows two fields: the
// record then gives every field it holds, and is edited, left for another and deleted whole.
TEST_F(DatasetModelTest, ARecordFoundInTheListIsWholeForWhatFollows)
{
    QTableView view;
    ui::bindTableView(&view, &modelo);
    tabela.setIndexName("PorNome");
    const auto gravado = [this] {
        return readRows(dir.path(), "SELECT Codigo, Nome, CAST(Valor * 10 AS INTEGER), CASE WHEN Data IS NULL THEN 0 "
                                    "ELSE 1 END FROM GradeTeste ORDER BY Codigo");
    };
    const QDate marco(2026, 3, 5);
    struct Caso {
        const char* nome;
        std::function<void()> depois;
        QString nome_;  // of the current record after it, with its value and date
        QVariant valor, data;
        QStringList linhas;  // as stored after it
    };
    const QStringList todas = {"1|Alfa|15|1", "2|Beta|30|0", "3|Gama|45|1"};
    const Caso casos[] = {
        {"read", [] {}, "Gama", 4.5, marco, todas},
        {"edited",
         [this] {
             tabela.edit();
             tabela.setValue("Valor", 9);
             tabela.post();
         },
         "Gama", 9.0, marco, {todas[0], todas[1], "3|Gama|90|1"}},
        {"insert cancelled",
         [this] {
             tabela.insert();
             tabela.cancel();
         },
         "Gama", 4.5, marco, todas},
        {"left and back",
         [this] {
             tabela.prior();
             tabela.next();
         },
         "Gama", 4.5, marco, todas},
        {"deleted", [this] { tabela.deleteRecord(); }, "Beta", 3.0, QVariant(), {todas[0], todas[1]}},
        {"deleted by another workstation first",
         [this] { db::Database::at(dir.path()).exec("DELETE FROM GradeTeste WHERE Codigo = ?", {3}); }, "Gama",
         QVariant(), QVariant(), {todas[0], todas[1]}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Database::at(dir.path()).exec("DELETE FROM GradeTeste");
        for (const QString& linha : todas) {
            const QStringList v = linha.split('|');
            insertRow(dir.path(), "GradeTeste",
                      {{"Codigo", v[0].toInt()},
                       {"Nome", v[1]},
                       {"Valor", v[2].toInt() / 10.0},
                       {"Data", v[3] == "1" ? QVariant(QDate(2026, v[0].toInt(), 5)) : QVariant()}});
        }
        tabela.refresh();
        tabela.findNearest({"gam"});
        ASSERT_EQ(view.currentIndex().row(), 2);
        c.depois();
        EXPECT_EQ(nomeAtual(), c.nome_);
        EXPECT_EQ(tabela.value("Valor").isNull() ? QVariant() : QVariant(tabela.value("Valor").toDouble()), c.valor);
        EXPECT_EQ(tabela.value("Data").isNull() ? QVariant() : tabela.value("Data"), c.data);
        EXPECT_EQ(gravado(), c.linhas);
    }
}

// A field the list alone shows (an item's kind, titled "Tipo") is named in an error about its
// value by its column's title, not by the stored name; a box showing the field names it first.
TEST_F(DatasetModelTest, AFieldTheListAloneShowsIsNamedByItsColumnTitle)
{
    QTableView lista;
    ui::bindTableView(&lista, new ui::DatasetModel(&tabela, {{"Codigo", 40, "Código"}, {"Nome", 100}}, &lista));
    lista.show();
    const db::DbError recusa = db::DbError::keyChanged("GradeTeste", "Codigo");
    const QString detalhe = QStringLiteral(": identifica o registro e não muda numa alteração. Nada foi gravado: "
                                           "cancele a alteração e, para outro valor, inclua um registro novo.");
    EXPECT_EQ(ui::namingTheBox(recusa).message(), "Código" + detalhe);
    EXPECT_TRUE(ui::namingTheBox(recusa).saysNothingSaved());
    QLineEdit caixa;
    ui::showsField(&caixa, &tabela, "Codigo", "Código do item");
    caixa.show();
    EXPECT_EQ(ui::namingTheBox(recusa).message(), "Código do item" + detalhe);
}

}  // namespace
}  // namespace plexon::test

// Details read on first use: after the master moves, whatever reads a detail (a field, the
// navigation, a count, a list's bookmarks, an edit, an insert, a delete, a detail of the
// detail, a query that follows the master) finds the current master's rows, never the rows of
// the record it was on.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <functional>

using namespace plexon::db;

namespace {

// Orders and their items, with a query and a detail of the detail following them.
struct Pedidos {
    Pedidos()
    {
        registerTable(TableDef("Pedido").shortInt("Filial").longInt("Numero").key({"Filial", "Numero"}));
        registerTable(TableDef("PedidoItem")
                          .shortInt("Filial")
                          .longInt("Numero")
                          .shortInt("Item")
                          .text("Descr", 20)
                          .key({"Filial", "Numero", "Item"}));
        registerTable(TableDef("ItemNota")
                          .shortInt("Filial")
                          .longInt("Numero")
                          .shortInt("Item")
                          .text("Nota", 20)
                          .key({"Filial", "Numero", "Item"}));
        for (int n : {1, 2, 3}) plexon::test::insertRow(dir.path(), "Pedido", {{"Filial", 1}, {"Numero", n}});
        // Order 1 has two items, order 2 one, order 3 none.
        for (auto [n, i, d] : {std::tuple{1, 1, "A1"}, {1, 2, "A2"}, {2, 1, "B1"}})
            plexon::test::insertRow(dir.path(), "PedidoItem", {{"Filial", 1}, {"Numero", n}, {"Item", i}, {"Descr", d}});
        for (auto [n, i, d] : {std::tuple{1, 1, "nota A1"}, {2, 1, "nota B1"}})
            plexon::test::insertRow(dir.path(), "ItemNota", {{"Filial", 1}, {"Numero", n}, {"Item", i}, {"Nota", d}});
        itens.setMasterSource(&pedido, "Filial;Numero", "Filial;Numero");
        // A query on the master's values, read again when the master moves (as a register does).
        consulta.setSql("SELECT Descr FROM PedidoItem WHERE Filial = :F AND Numero = :N ORDER BY Item");
        consulta.beforeOpen = [this](Dataset&) {
            consulta.bindValue("F", pedido.value("Filial"));
            consulta.bindValue("N", pedido.value("Numero"));
        };
        QObject::connect(&pedido, &Dataset::scrolled, &consulta, [this] { consulta.invalidate(); });
        // A detail of the detail.
        notas.setMasterSource(&itens, "Filial;Numero;Item", "Filial;Numero;Item");
        for (Dataset* ds : std::initializer_list<Dataset*>{&pedido, &itens, &consulta, &notas}) ds->open();
    }
    ~Pedidos() { Database::closeAll(); }

    static QStringList descricoes(Dataset& ds, const char* campo = "Descr")
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.value(campo).toString();
        return out;
    }
    QStringList gravados(int numero)
    {
        return plexon::test::readRows(
            dir.path(), "SELECT Descr FROM PedidoItem WHERE Filial = 1 AND Numero = ? ORDER BY Item", {numero});
    }

    plexon::test::TempDir dir;
    Table pedido{dir.path(), "Pedido"};
    Table itens{dir.path(), "PedidoItem"};
    Query consulta{dir.path(), QString()};
    Table notas{dir.path(), "ItemNota"};
};

class DetailReadTest : public ::testing::Test {};

struct Movimento {
    const char* nome;
    std::function<void(Table&)> move;
    int numero;  // the order it lands on
};

struct Leitor {
    const char* nome;
    // Reads the details; returns what it saw, checked against the order's items (or, for the
    // writers, against the rows stored afterwards).
    std::function<QStringList(Pedidos&)> le;
};

TEST_F(DetailReadTest, EveryReaderAfterTheMasterMovedSeesTheCurrentMastersRows)
{
    const QMap<int, QStringList> itensDo{{1, {"A1", "A2"}}, {2, {"B1"}}, {3, {}}};
    const Movimento movimentos[] = {
        {"next", [](Table& m) { m.next(); }, 2},
        {"last", [](Table& m) { m.last(); }, 3},
        {"locate", [](Table& m) { m.locate("Numero", 2); }, 2},
        {"findKey", [](Table& m) { m.findKey({1, 3}); }, 3},
        {"next twice", [](Table& m) { m.next(); m.next(); }, 3},
    };
    using T = Pedidos;
    const Leitor leitores[] = {
        {"field", [](T& t) {
             Table& d = t.itens;
             return d.isEmpty() ? QStringList() : QStringList{d.value("Descr").toString()};
         }},
        {"navigation", [](T& t) {
             Table& d = t.itens; return T::descricoes(d); }},
        {"eof and count", [](T& t) {
             Table& d = t.itens;
             QStringList out;
             if (!d.eof()) out << d.value("Descr").toString();
             if (d.recordCount() > 1) {
                 d.next();
                 out << d.value("Descr").toString();
             }
             return out;
         }},
        {"bookmarks", [](T& t) {
             Table& d = t.itens;
             QStringList out;
             for (const Row& r : d.rowsWithBookmarks(d.bookmarks())) out << r.values[d.fieldByName("Descr").index()].toString();
             std::sort(out.begin(), out.end());
             return out;
         }},
        {"query", [](T& t) {
             Query& q = t.consulta; return T::descricoes(q); }},
        {"query count", [](T& t) {
             Query& q = t.consulta;
             QStringList out;
             for (int i = 0; i < q.recordCount(); ++i) out << q.rowAt(i).values[0].toString();
             return out;
         }},
        {"detail of the detail", [](T& t) {
             Table& d = t.itens;
             Table& n = t.notas;
             QStringList out;
             if (!n.isEmpty()) out << n.value("Nota").toString().mid(5);
             if (d.recordCount() > 1) out << d.value("Descr").toString().replace('1', '2');
             return out;
         }},
        {"edit", [](T& t) {
             Table& d = t.itens;
             if (!d.isEmpty()) {
                 d.edit();
                 d.setValue("Descr", d.value("Descr").toString() + "*");
                 d.post();
             }
             // The first item of the current order is the one edited.
             QStringList out = t.gravados(t.pedido.value("Numero").toInt());
             if (!out.isEmpty() && !out[0].endsWith('*')) return QStringList{"not edited"};
             for (QString& s : out) s.remove('*');
             return out;
         }},
        {"insert", [](T& t) {
             Table& d = t.itens;
             d.insert();  // the link's values come from the current master
             d.setValue("Item", 9);
             d.setValue("Descr", "novo");
             d.post();
             QStringList out = t.gravados(t.pedido.value("Numero").toInt());
             out.removeAll("novo");
             return out;
         }},
        {"delete", [](T& t) {
             Table& d = t.itens;
             QStringList out;
             if (!d.isEmpty()) {
                 out << d.value("Descr").toString();
                 d.deleteRecord();
             }
             return out + t.gravados(t.pedido.value("Numero").toInt());
         }},
    };
    for (const Movimento& m : movimentos)
        for (const Leitor& l : leitores) {
            SCOPED_TRACE(std::string(m.nome) + " / " + l.nome);
            Pedidos p;
            // The details read on the first order, as a screen showing them would have.
            ASSERT_EQ(p.notas.value("Nota").toString(), "nota A1");
            ASSERT_EQ(Pedidos::descricoes(p.itens), itensDo[1]);
            ASSERT_EQ(Pedidos::descricoes(p.consulta), itensDo[1]);
            m.move(p.pedido);
            ASSERT_EQ(p.pedido.value("Numero").toInt(), m.numero);
            EXPECT_EQ(l.le(p), itensDo[m.numero]);
        }
}

TEST_F(DetailReadTest, AMoveIsAnnouncedAtOnceAndReadOnlyOnUse)
{
    Pedidos p;
    int avisos = 0;
    QObject::connect(&p.itens, &Dataset::dataChanged, [&] { ++avisos; });
    p.pedido.next();
    EXPECT_EQ(avisos, 1);  // views hear of the other rows when the master moves
    EXPECT_TRUE(p.itens.pending());
    EXPECT_TRUE(p.consulta.pending());
    EXPECT_TRUE(p.notas.pending());  // follows its own pending master without reading it
    EXPECT_EQ(p.notas.value("Nota").toString(), "nota B1");
    EXPECT_FALSE(p.itens.pending());
    EXPECT_EQ(avisos, 1);  // reading the rows announced tells nothing more
    // The master read again on the same record keeps the detail's rows.
    p.pedido.refresh();
    EXPECT_FALSE(p.itens.pending());
    EXPECT_EQ(p.itens.value("Descr").toString(), "B1");
    // A closed detail is no longer pending; opened, it reads the current master's rows.
    p.pedido.next();
    p.itens.close();
    EXPECT_FALSE(p.itens.pending());
    p.itens.open();
    EXPECT_TRUE(p.itens.isEmpty());
}

TEST_F(DetailReadTest, ADetailInEditIsNotLeftWhenTheMasterMoves)
{
    Pedidos p;
    p.itens.edit();
    p.itens.setValue("Descr", "A1 editado");
    p.pedido.next();  // the screen posts the detail itself, before or after
    EXPECT_EQ(p.itens.state(), DatasetState::Edit);
    p.itens.post();
    EXPECT_EQ(p.gravados(1), (QStringList{"A1 editado", "A2"}));
    EXPECT_EQ(Pedidos::descricoes(p.itens), QStringList{"B1"});
    p.pedido.prior();  // back on the order the edit was made on
    EXPECT_EQ(Pedidos::descricoes(p.itens), (QStringList{"A1 editado", "A2"}));
}

TEST_F(DetailReadTest, CalculatedFieldsAreComputedForTheRecordRead)
{
    Pedidos p;
    p.itens.close();
    int calculos = 0;
    p.itens.addCalculatedField(FieldDef{"Rotulo", FieldType::Text, 30});
    p.itens.onCalcFields = [&](Dataset& ds) {
        ++calculos;
        ds.setValue("Rotulo", "item " + ds.value("Descr").toString());
    };
    p.itens.open();
    p.itens.last();
    p.itens.first();
    EXPECT_EQ(calculos, 0);  // not read yet
    EXPECT_EQ(p.itens.value("Rotulo").toString(), "item A1");
    EXPECT_EQ(p.itens.value("Rotulo").toString(), "item A1");
    EXPECT_EQ(calculos, 1);
    p.pedido.next();
    EXPECT_EQ(p.itens.value("Rotulo").toString(), "item B1");
    p.pedido.last();
    EXPECT_TRUE(p.itens.value("Rotulo").toString().isEmpty());
}

}  // namespace

// The locks of bound boxes: a box built read-only or kept read-only takes no typing in any mode; a
// box of the table's key takes none while its record is altered and is as it was before once the
// alteration ends; and what the form computes into a box that takes no typing is stored with what
// the user typed. Typed as the user types, the records read back from the table.
#include "foundation/FieldBindings.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace plexon::test {
namespace {

class FieldBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database::at(dir.path())
            .ensureTable(db::TableDef("Taxa")
                             .text("Pais", 4)
                             .text("Nome", 20)
                             .number("Total")
                             .memo("Obs")
                             .text("Origem", 3)
                             .key({"Pais"}));
        tabela = std::make_unique<db::Table>(dir.path(), "Taxa");
        tabela->open();
        for (const char* pais : {"1058", "1600"}) {
            tabela->insert();
            tabela->setValue("Pais", pais);
            tabela->setValue("Nome", "PAIS " + QString(pais));
            tabela->setValue("Total", 10);
            tabela->setValue("Origem", "IMP");
            tabela->post();
        }
        tabela->first();
        layout = new QVBoxLayout(&janela);
    }
    void TearDown() override
    {
        tabela.reset();
        db::Database::closeAll();
    }

    template <class Box>
    Box* caixa(const char* nome)
    {
        auto* b = new Box(&janela);
        b->setObjectName(nome);
        layout->addWidget(b);
        return b;
    }
    QComboBox* origem()
    {
        auto* c = caixa<QComboBox>("origem");
        c->addItem("Importação", "IMP");
        c->addItem("Nacional", "NAC");
        return c;
    }
    // Binds each box to its field, shows the window and loads the current record.
    void liga(foundation::FieldBindings& campos, const QList<QPair<QWidget*, const char*>>& caixas)
    {
        for (const auto& [caixa, campo] : caixas) campos.bind(caixa, tabela.get(), campo);
        mostra();
        campos.load();
    }
    void mostra()
    {
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // What the user's keys leave in a line edit or memo: Ctrl+A, then the text.
    static QString digita(QWidget* box, const QString& texto)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, texto);
        if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    }
    // Whether the user can change the box: typing, or for a combo picking another item.
    static bool aceitaDigitacao(QWidget* box)
    {
        if (auto* c = qobject_cast<QComboBox*>(box)) return c->isEnabled();
        const QString antes = qobject_cast<QLineEdit*>(box) ? static_cast<QLineEdit*>(box)->text()
                                                            : static_cast<QPlainTextEdit*>(box)->toPlainText();
        const QString depois = digita(box, "7");
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->setText(antes);
        else
            static_cast<QPlainTextEdit*>(box)->setPlainText(antes);
        return depois != antes;
    }
    QString guardado(const QString& pais, const char* campo)
    {
        db::Table t(dir.path(), "Taxa");
        t.open();
        return t.findKey({pais}) ? t.value(campo).toString() : QStringLiteral("(sem linha)");
    }

    RecordedDialogs dialogos;
    QStringList& mensagens = dialogos.texts;
    TempDir dir;
    std::unique_ptr<db::Table> tabela;
    QWidget janela;
    QVBoxLayout* layout = nullptr;
};

// A box built read-only and one the form keeps read-only (line edits, a memo, a combo) take no
// typing whatever the mode: consulted, editable again, while the record is altered and after.
TEST_F(FieldBindingsTest, ABoxBuiltOrKeptReadOnlyStaysSoInEveryMode)
{
    auto* construida = caixa<QLineEdit>("construida");
    construida->setReadOnly(true);
    auto* memo = caixa<QPlainTextEdit>("memo");
    memo->setReadOnly(true);
    auto* mantida = caixa<QLineEdit>("mantida");
    auto* combo = origem();
    auto* livre = caixa<QLineEdit>("livre");
    foundation::FieldBindings campos;
    liga(campos, {{construida, "Total"}, {memo, "Obs"}, {mantida, "Nome"}, {combo, "Origem"}, {livre, "Nome"}});
    campos.keepReadOnly(mantida);
    campos.keepReadOnly(combo);

    const QList<QWidget*> travadas{construida, memo, mantida, combo};
    const auto confere = [&](const char* quando) {
        SCOPED_TRACE(quando);
        for (QWidget* w : travadas) EXPECT_FALSE(aceitaDigitacao(w)) << w->objectName().toStdString();
    };
    confere("as built");
    campos.setReadOnly(true);
    campos.setReadOnly(false);
    confere("after a consultation");
    EXPECT_TRUE(aceitaDigitacao(livre));
    tabela->edit();
    confere("while altered");
    campos.setReadOnly(false);
    confere("made editable while altered");
    tabela->cancel();
    confere("after the alteration");
    tabela->edit();
    campos.setReadOnly(true);
    tabela->post();
    campos.setReadOnly(false);
    confere("after an alteration consulted");
    EXPECT_TRUE(aceitaDigitacao(livre));
    const QList<foundation::FieldBindings::Bound> ligadas = campos.bound();
    for (const foundation::FieldBindings::Bound& b : ligadas)
        EXPECT_EQ(b.keptReadOnly, travadas.contains(b.control)) << b.control->objectName().toStdString();
}

// A box of the key takes no typing while its record is altered, whether it is entered as saved
// or as cancelled, and is then as it was before: editable (the next record's key is typed at
// its inclusion), read-only when built so or consulted. A state change that alters nothing (the
// table closed and opened again) leaves its lock as it is.
TEST_F(FieldBindingsTest, AKeyBoxIsLockedWhileItsRecordIsAlteredAndThenAsItWasBefore)
{
    auto* pais = caixa<QLineEdit>("pais");
    auto* construida = caixa<QLineEdit>("construida");
    construida->setReadOnly(true);
    auto* nome = caixa<QComboBox>("nome");
    nome->addItem("PAIS 1058", "1058");
    nome->addItem("PAIS 1600", "1600");
    foundation::FieldBindings campos;
    liga(campos, {{pais, "Pais"}, {construida, "Pais"}, {nome, "Pais"}});

    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "saved" : "cancelled");
        tabela->edit();
        for (QWidget* w : QList<QWidget*>{pais, construida, nome})
            EXPECT_FALSE(aceitaDigitacao(w)) << w->objectName().toStdString();
        campos.setReadOnly(false);  // the form's boxes made editable for the alteration
        EXPECT_FALSE(aceitaDigitacao(pais));
        EXPECT_FALSE(aceitaDigitacao(nome));
        if (grava)
            tabela->post();
        else
            tabela->cancel();
        EXPECT_TRUE(aceitaDigitacao(pais));
        EXPECT_TRUE(aceitaDigitacao(nome));
        EXPECT_FALSE(aceitaDigitacao(construida));
    }
    tabela->insert();
    EXPECT_TRUE(aceitaDigitacao(pais)) << "a new record's key is typed";
    tabela->cancel();

    // Consulted: read-only when the table is closed and opened again, and before, during and
    // after an alteration made by code.
    campos.setReadOnly(true);
    tabela->close();
    tabela->open();
    EXPECT_FALSE(aceitaDigitacao(pais));
    EXPECT_FALSE(aceitaDigitacao(nome));
    tabela->edit();
    tabela->cancel();
    EXPECT_FALSE(aceitaDigitacao(pais));
    EXPECT_FALSE(aceitaDigitacao(nome));
    // Made editable while an alteration lasts: the key stays locked until it ends.
    tabela->edit();
    campos.setReadOnly(false);
    EXPECT_FALSE(aceitaDigitacao(pais));
    tabela->cancel();
    EXPECT_TRUE(aceitaDigitacao(pais));
    // Kept read-only while locked: so after the alteration too.
    tabela->edit();
    campos.keepReadOnly(pais);
    tabela->cancel();
    EXPECT_FALSE(aceitaDigitacao(pais));
}

// What the form computes into a box kept read-only (a total from the readings) is stored with
// what the user typed beside it, a locked key is not, whatever was put in its box; a new record
// takes the key typed in its box.
TEST_F(FieldBindingsTest, AFigureTheFormPutsInABoxKeptReadOnlyIsStored)
{
    auto* pais = caixa<QLineEdit>("pais");
    auto* total = caixa<QLineEdit>("total");
    auto* nome = caixa<QLineEdit>("nome");
    foundation::FieldBindings campos;
    ASSERT_TRUE(tabela->findKey({"1600"}));
    liga(campos, {{pais, "Pais"}, {total, "Total"}, {nome, "Nome"}});
    campos.keepReadOnly(total);

    tabela->edit();
    EXPECT_EQ(digita(nome, "ESTADOS UNIDOS"), "ESTADOS UNIDOS");
    total->setText("99");  // computed by the form
    campos.store();
    tabela->post();
    EXPECT_EQ(guardado("1600", "Nome"), "ESTADOS UNIDOS");
    EXPECT_EQ(guardado("1600", "Total"), "99");

    // A lookup beside the key that writes into its locked box (a name list picking another
    // country) changes no key: the row stays under its own.
    tabela->edit();
    pais->setText("2496");
    EXPECT_EQ(digita(nome, "EUA"), "EUA");
    campos.store();
    tabela->post();
    EXPECT_EQ(guardado("1600", "Nome"), "EUA");
    EXPECT_EQ(guardado("2496", "Pais"), "(sem linha)");

    tabela->insert();
    campos.load();
    EXPECT_EQ(digita(pais, "2496"), "2496");
    campos.store();
    tabela->post();
    EXPECT_EQ(guardado("2496", "Pais"), "2496");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// What a window asks before giving up a row always open: the boxes differ from the record only
// once something is typed (a number shown as loaded, a combo untouched, a memo as read are not),
// a text the field cannot take counts, a key locked beside a change does not; nor does a record
// that is not being edited.
TEST_F(FieldBindingsTest, TheBoxesDifferFromTheRecordOnlyOnceSomethingIsTyped)
{
    auto* pais = caixa<QLineEdit>("pais");
    auto* total = caixa<QLineEdit>("total");
    auto* obs = caixa<QPlainTextEdit>("obs");
    QComboBox* fonte = origem();
    foundation::FieldBindings campos;
    liga(campos, {{pais, "Pais"}, {total, "Total"}, {obs, "Obs"}, {fonte, "Origem"}});
    tabela->edit();
    tabela->setValue("Total", 12.5);
    tabela->setValue("Obs", "linha 1\nlinha 2");
    campos.load();
    EXPECT_FALSE(campos.differs());

    const struct {
        const char* what;
        std::function<void()> type;
        bool differs;
    } cases[] = {
        {"a number", [&] { digita(total, "13"); }, true},
        {"a number that is none", [&] { digita(total, "abc"); }, true},
        {"the number as shown", [&] { digita(total, total->text()); }, false},
        {"a memo", [&] { digita(obs, "outra"); }, true},
        {"a combo", [&] { QTest::keyClick(fonte, Qt::Key_Down); }, true},
        {"a key locked while the record is altered", [&] { pais->setText("2496"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        campos.load();
        c.type();
        EXPECT_EQ(campos.differs(), c.differs);
        EXPECT_EQ(campos.differs(tabela.get()), c.differs);
    }
    campos.load();
    digita(total, "13");
    tabela->cancel();
    EXPECT_FALSE(campos.differs()) << "no record in edit";
}

// A box bound to a date field is the program's one date box, whatever form made it (a plain line
// edit): the date is typed as digits, as in every other date box, and stored.
TEST_F(FieldBindingsTest, ABoxOfADateFieldTakesTheDateTypedAsDigits)
{
    db::Database::at(dir.path()).ensureTable(db::TableDef("Ficha").longInt("Numero").date("Data").key({"Numero"}));
    db::Table fichas(dir.path(), "Ficha");
    fichas.open();
    fichas.insert();
    fichas.setValue("Numero", 7);
    auto* data = caixa<QLineEdit>("data");
    foundation::FieldBindings campos;
    campos.bind(data, &fichas, "Data");
    mostra();
    campos.load();
    data->setFocus();
    QTest::keyClick(data, Qt::Key_Home);
    QTest::keyClicks(data, "17122026");
    EXPECT_EQ(data->text(), "17/12/2026");
    QTest::keyClick(data, Qt::Key_Tab);  // checked as the user leaves it
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    campos.store();
    fichas.post();
    EXPECT_EQ(readRows(dir.path(), "SELECT Numero, Data FROM Ficha"), QStringList{"7|17/12/2026"});
}

}  // namespace
}  // namespace plexon::test

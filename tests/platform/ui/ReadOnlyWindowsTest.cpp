// Windows that write nothing: a window consulting a record and every window opened from it, as
// the user drives them (clicks delivered through the application), with the refusal told once an
// action and the rows read back.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReadOnlyWindows.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace plexon::test {
namespace {

class ReadOnlyWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::registerTable(db::TableDef("PrecoConsulta").shortInt("Codigo").number("Preco").key({"Codigo"}));
        insertRow(dir.path(), "PrecoConsulta", {{"Codigo", 1}, {"Preco", 42.75}});
        form.setObjectName("form");
        grava = botao(&form, "grava");
        abre = botao(&form, "abre");
        form.show();
        // Each click of "grava" makes two writes, each refused one told on its own: the refusal is
        // shown once all the same.
        QObject::connect(grava, &QPushButton::clicked, [this] {
            for (double preco : {50.0, 51.0}) escreve(preco);
        });
    }
    void TearDown() override { db::Database::closeAll(); }

    static QPushButton* botao(QWidget* janela, const char* nome)
    {
        if (!janela->layout()) new QVBoxLayout(janela);
        auto* b = new QPushButton(QString::fromLatin1(nome), janela);
        b->setObjectName(QString::fromLatin1(nome));
        janela->layout()->addWidget(b);
        return b;
    }
    // A button of the window whose click writes the price.
    QPushButton* gravacao(QWidget* janela, const char* nome, double valor)
    {
        QPushButton* b = botao(janela, nome);
        QObject::connect(b, &QPushButton::clicked, [this, valor] { escreve(valor); });
        return b;
    }
    void escreve(double preco)
    {
        try {
            db::Database::at(dir.path()).exec("UPDATE PrecoConsulta SET Preco = ?", {preco});
        } catch (const db::DbError& e) {
            ui::error(e.message());
        }
    }
    QString preco() { return readRows(dir.path(), "SELECT Preco FROM PrecoConsulta").value(0); }

    TempDir dir;
    RecordedDialogs dialogos;
    QWidget form;
    QPushButton* grava = nullptr;
    QPushButton* abre = nullptr;
    bool consultando = false;
    ui::ConsultingWindow consulta{&form, [this] { return consultando; }};
};

TEST_F(ReadOnlyWindowsTest, AConsultingWindowWritesNothingAndSaysSoOnceAnAction)
{
    QTest::mouseClick(grava, Qt::LeftButton);
    EXPECT_EQ(preco(), "51");
    EXPECT_TRUE(dialogos.texts.isEmpty());

    consultando = true;
    EXPECT_TRUE(ui::readOnlyWindow(&form));
    QTest::mouseClick(grava, Qt::LeftButton);
    EXPECT_EQ(preco(), "51");
    EXPECT_EQ(dialogos.texts, QStringList{db::kConsultRefusal});
    QTest::mouseClick(grava, Qt::LeftButton);
    EXPECT_EQ(dialogos.texts, QStringList({db::kConsultRefusal, db::kConsultRefusal})) << "told again at the next click";

    consultando = false;
    QTest::mouseClick(grava, Qt::LeftButton);
    EXPECT_EQ(preco(), "51");
    dialogos.texts.clear();
    escreve(60);
    EXPECT_EQ(preco(), "60");
    EXPECT_TRUE(dialogos.texts.isEmpty());
}

// A window shown from the consultation stays read-only until it is hidden, after the consultation
// has ended; one shown before it, and the consulting window once it has ended, write.
TEST_F(ReadOnlyWindowsTest, AWindowOpenedFromTheConsultationWritesNothingUntilItIsClosed)
{
    QWidget antes;
    QPushButton* gravaAntes = gravacao(&antes, "gravaAntes", 70);
    antes.show();
    QWidget aberta;
    QPushButton* gravaAberta = gravacao(&aberta, "gravaAberta", 80);
    QObject::connect(abre, &QPushButton::clicked, [&aberta] { aberta.show(); });

    consultando = true;
    QTest::mouseClick(abre, Qt::LeftButton);
    ASSERT_TRUE(aberta.isVisible());
    consultando = false;
    EXPECT_TRUE(ui::readOnlyWindow(&aberta));
    QTest::mouseClick(gravaAberta, Qt::LeftButton);
    EXPECT_EQ(preco(), "42.75");
    EXPECT_EQ(dialogos.texts, QStringList{db::kConsultRefusal});

    consultando = true;
    QTest::mouseClick(gravaAntes, Qt::LeftButton);
    EXPECT_EQ(preco(), "70") << "a window not opened from the consultation";

    aberta.close();
    consultando = false;
    QTest::mouseClick(grava, Qt::LeftButton);
    EXPECT_EQ(preco(), "51");
    aberta.show();
    EXPECT_FALSE(ui::readOnlyWindow(&aberta));
    QTest::mouseClick(gravaAberta, Qt::LeftButton);
    EXPECT_EQ(preco(), "80");
}

// A window run modally from the consultation writes nothing, while another window's event inside
// it is an action of its own and writes.
TEST_F(ReadOnlyWindowsTest, AWindowRunModallyFromTheConsultationWritesNothing)
{
    QWidget outra;
    QPushButton* gravaOutra = gravacao(&outra, "gravaOutra", 90);
    outra.show();
    QDialog dialogo;
    QPushButton* gravaDialogo = gravacao(&dialogo, "gravaDialogo", 95);
    QObject::connect(abre, &QPushButton::clicked, [&dialogo] { ui::execModal(dialogo); });
    QStringList precos;
    dialogos.modal = [&](QDialog& d) {
        d.show();
        QTest::mouseClick(gravaDialogo, Qt::LeftButton);
        precos << preco();
        QTest::mouseClick(gravaOutra, Qt::LeftButton);
        precos << preco();
        d.hide();
        return int(QDialog::Accepted);
    };
    consultando = true;
    QTest::mouseClick(abre, Qt::LeftButton);
    EXPECT_EQ(precos, QStringList({"42.75", "90"}));
    EXPECT_EQ(dialogos.texts, QStringList{db::kConsultRefusal});
    EXPECT_FALSE(ui::readOnlyWindow(&dialogo)) << "no longer once it has closed";
}

}  // namespace
}  // namespace plexon::test

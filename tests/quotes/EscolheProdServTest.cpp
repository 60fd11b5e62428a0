// The product and service picker through its controls: the part and service searches, what
// "OK" writes into the item for each editor and installation, the observations pop-up, Enter.
#include "QuoteFixture.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ProductSources.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace plexon::test {
namespace {

using quotes::EditorServido;
using quotes::TfoEscolheProdServ;

class EscolheProdServTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // Branch-1 products: 5, 10 and 15 lack Nivel1 "90" and list as parts, while 3, 7 and 9
        // carry "90" and list as services, as the grid expectations below show.
        produto(5, "ARRUELA LISA", "A-05", "", 1.5, 1.75, "", 10, 4);
        produto(10, "PARAFUSO SEXTAVADO", "P-10", "01", 2.25, 2.5, "AÇO INOX", 3, 0);
        produto(15, "PORCA", "B-15", "02", 0.3333, 0.4, "", 1, 1);  // no group: a part
        produto(3, "ALINHAMENTO", "", "90", 80, 90, "", 0, 0);
        produto(7, "INSTALACAO ELETRICA", "", "90", 150, 175, "", 0, 0);
        produto(9, "LIMPEZA", "", "90", 40, 45, "", 0, 0);
        // This row sits on branch 2, so neither grid should show it.
        insere("Estproma", {{"Filial", 2}, {"Cod_Reduz", 11}, {"NOME1", "PARAFUSO DE OUTRA FILIAL"}});
        // The sources are parented to dono, which lives as long as the fixture, and are built for
        // the main editor; one test rebuilds them for another editor.
        fontes = quotes::criaFontesProdutos(&dono, EditorServido::Principal);
        item.open();
        // The item is left in insert state so that OK has a record to write into; TearDown cancels
        // it unless it is back in Browse.
        item.insert();
    }
    void TearDown() override
    {
        if (item.state() != db::DatasetState::Browse) item.cancel();
        QuoteFixture::TearDown();
    }

    void produto(int codigo, const char* nome, const char* referencia, const char* nivel, double lista1, double lista2,
                 const char* nome3, double fisico, double reservado)
    {
        QVariantMap v{{"Filial", 1},       {"Cod_Reduz", codigo},  {"NOME1", nome},    {"REFERENCIA", referencia},
                      {"LISTA1", lista1},  {"LISTA2", lista2},     {"UNID_PAD", "PC"}, {"NOME3", nome3},
                      {"QTD_FIS", fisico}, {"QTD_EMP1", reservado}};
        // Nivel1 is left out when nivel is empty, so that column stays null instead of holding
        // empty text.
        if (*nivel) v.insert("Nivel1", nivel);
        insere("Estproma", v);
    }

    // Shows the picker; `acao` works it while it is open. Returns the modal result.
    int escolhe(const std::function<void(TfoEscolheProdServ&)>& acao, EditorServido editor = EditorServido::Principal,
                const QString& modoItem = {})
    {
        // The shown dialog is cast to the picker so that the action can reach its controls;
        // mostraEscolheProdServ returns the modal result.
        modal = [&](QDialog& d) { acao(static_cast<TfoEscolheProdServ&>(d)); };
        return quotes::mostraEscolheProdServ(fontes.tbPec, fontes.qrServ, item, editor, modoItem);
    }
    // The texts of one column of a grid, top to bottom.
    static QStringList coluna(const QTableView* grade, int c)
    {
        QStringList textos;
        for (int r = 0; r < grade->model()->rowCount(); ++r) textos << grade->model()->index(r, c).data().toString();
        return textos;
    }
    int pecaAtual() { return fontes.tbPec->fieldByName("Cod_Reduz").asInteger(); }
    // The part table reads Cod_Reduz and the service query reads COD_REDUZ, each as that source
    // names the column.
    int servicoAtual() { return fontes.qrServ->fieldByName("COD_REDUZ").asInteger(); }
    QString campo(const char* nome) { return item.fieldByName(nome).asString(); }

    QObject dono;
    quotes::ProductSources fontes{};
    db::Table item{QStringLiteral("Brixel"), QStringLiteral("OrcaOfii")};
};

TEST_F(EscolheProdServTest, PartCodeFindsTheCodeOrTheNextHigherAndOkCopiesThePart)
{
    QStringList grade;
    const int resultado = escolhe([&](TfoEscolheProdServ& d) {
        grade = coluna(d.DBGridPec, 0);
        d.EdCodPec->setText("10");
        EXPECT_EQ(pecaAtual(), 10);
        // No part has code 12, so the search lands on the next higher code, 15, and that part is
        // the one OK copies.
        d.EdCodPec->setText("12");
        EXPECT_EQ(pecaAtual(), 15);
        d.BtOkPec->click();
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(grade, (QStringList{"5", "10", "15"}));  // no services, no other branch
    EXPECT_EQ(campo("TipoItem"), "Peca");
    EXPECT_EQ(item.fieldByName("Cod_Reduz").asInteger(), 15);
    EXPECT_EQ(campo("Referencia"), "B-15");
    // The unit price is product 15's LISTA1 value, 0.3333, as the default installation uses the
    // first list.
    EXPECT_DOUBLE_EQ(item.fieldByName("PrecoUniBru").asFloat(), 0.3333);
    EXPECT_EQ(campo("Unid_Pad"), "PC");
    EXPECT_EQ(campo("Descr_Prod"), "PORCA");
    // Product 15 has no NOME3, so the second description stays null.
    EXPECT_TRUE(item.fieldByName("Descr_Prod2").isNull());
    EXPECT_EQ(quotes::foEscolheProdServ, nullptr);
}

TEST_F(EscolheProdServTest, PartSearchesMoveTheGridByTheirOwnIndex)
{
    struct Caso {
        const char* campo;
        const char* texto;
        int esperado;
    };
    const QList<Caso> casos{
        {"EdRefPec", "B", 15},       // "B-15" is the first reference at or after "B"
        {"EdRefPec", "P-1", 10},     //
        {"EdNomePec", "por", 15},    // names ignore case
        {"EdNomePec", "PARAF", 10},  //
        {"EdNomePec", "ZZZ", 15},    // beyond the last name: the last part
        {"EdCodPec", "1", 5},        //
    };
    escolhe([&](TfoEscolheProdServ& d) {
        for (const Caso& c : casos) {
            d.findChild<QLineEdit*>(c.campo)->setText(c.texto);
            EXPECT_EQ(pecaAtual(), c.esperado) << c.campo << " " << c.texto;
        }
    });
    // None of these searches raises a message, not even the name beyond the last one.
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(EscolheProdServTest, EnteringAPartFieldEmptiesTheOthersAndOrdersTheGrid)
{
    escolhe([&](TfoEscolheProdServ& d) {
        // Focus changes only reach widgets in the active window, so the picker is activated first
        // and the field-entry handlers actually run.
        QApplication::setActiveWindow(&d);
        d.EdCodPec->setFocus();
        d.EdCodPec->setText("10");
        d.EdNomePec->setFocus();
        EXPECT_EQ(d.EdCodPec->text(), "");
        // Column 2 holds the names, now in name order.
        EXPECT_EQ(coluna(d.DBGridPec, 2), (QStringList{"ARRUELA LISA", "PARAFUSO SEXTAVADO", "PORCA"}));
        EXPECT_EQ(pecaAtual(), 10);  // the part stays highlighted
    });
}

TEST_F(EscolheProdServTest, AWrongCodeShowsTheConversionErrorAndTheGridStays)
{
    escolhe([&](TfoEscolheProdServ& d) {
        d.EdCodPec->setText("10");
        // The valid code first moves the grid to 10; the invalid text then raises the conversion
        // message and leaves the grid where it was. The service field below works the same way.
        d.EdCodPec->setText("10x");
        EXPECT_EQ(pecaAtual(), 10);
        d.EdCodServ->setText("7");
        d.EdCodServ->setText("7x");
        EXPECT_EQ(servicoAtual(), 7);
    });
    // The messages are collected in the order they were raised.
    EXPECT_EQ(mensagens,
              (QStringList{"'10x' não é um número inteiro válido.", "'7x' não é um número inteiro válido."}));
}

TEST_F(EscolheProdServTest, ServiceSearchByExactCodeOrByNamePrefixIgnoringCase)
{
    const int resultado = escolhe([&](TfoEscolheProdServ& d) {
        EXPECT_EQ(d.DBGridServ->model()->rowCount(), 3);
        d.EdCodServ->setText("9");
        EXPECT_EQ(servicoAtual(), 9);
        d.EdCodServ->setText("8");  // no service 8: the list stays
        EXPECT_EQ(servicoAtual(), 9);
        // EdNomeServEnter is called directly, as entering the field would do, before the name is
        // typed.
        d.EdNomeServEnter();
        // "inst" matches "INSTALACAO ELETRICA" by prefix regardless of case; "xyz" matches nothing
        // and the list stays on 7.
        d.EdNomeServ->setText("inst");
        EXPECT_EQ(servicoAtual(), 7);
        d.EdNomeServ->setText("xyz");
        EXPECT_EQ(servicoAtual(), 7);
        d.BtOkServ->click();
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(campo("TipoItem"), "Serv");
    EXPECT_EQ(item.fieldByName("Cod_Reduz").asInteger(), 7);
    // 150 is service 7's LISTA1 value.
    EXPECT_DOUBLE_EQ(item.fieldByName("PrecoUniBru").asFloat(), 150);
    EXPECT_EQ(campo("Descr_Prod"), "INSTALACAO ELETRICA");
    EXPECT_EQ(campo("Unid_Pad"), "PC");
}

TEST_F(EscolheProdServTest, ServiceNameFieldOrdersTheListByName)
{
    escolhe([&](TfoEscolheProdServ& d) {
        d.EdNomeServEnter();
        EXPECT_EQ(coluna(d.DBGridServ, 1), (QStringList{"ALINHAMENTO", "INSTALACAO ELETRICA", "LIMPEZA"}));
    });
}

// What "OK" writes for each editor and installation.
struct CasoInstalacao {
    // One row of the table: the installation and editor, the item mode, whether the part tab or
    // the service tab is used, the code to type, and the expected price and descriptions. An empty
    // descricao2 means the typed second line must survive.
    const char* nome;
    int instalacao;
    EditorServido editor;
    const char* modoItem;
    bool peca;
    int codigo;
    double preco;
    const char* descricao;
    const char* descricao2;
};

TEST_F(EscolheProdServTest, OkFollowsTheEditorAndTheInstallation)
{
    // Under 224 the main editor takes LISTA2 (part 10 gives 2.5, service 7 gives 175) while the
    // firm editor keeps LISTA1. 191 moves NOME3 into the second line only in the main editor. In
    // the level editor, modes I2 and I3 prefix the name with three and six spaces, and mode A
    // leaves the description as typed.
    const QList<CasoInstalacao> casos{
        {"standard part", 0, EditorServido::Principal, "", true, 10, 2.25, "PARAFUSO SEXTAVADO", ""},
        {"224 part: second list", 224, EditorServido::Principal, "", true, 10, 2.5, "PARAFUSO SEXTAVADO", ""},
        {"224 service: second list", 224, EditorServido::Principal, "", false, 7, 175, "INSTALACAO ELETRICA", ""},
        {"224 firm editor: first list", 224, EditorServido::Firma, "", true, 10, 2.25, "PARAFUSO SEXTAVADO", ""},
        {"191 part: third name below", 191, EditorServido::Principal, "", true, 10, 2.25, "PARAFUSO SEXTAVADO",
         "AÇO INOX"},
        {"191 part without a third name", 191, EditorServido::Principal, "", true, 5, 1.5, "ARRUELA LISA", ""},
        {"191 in the level editor", 191, EditorServido::PorNiveis, "I1", true, 10, 2.25, "PARAFUSO SEXTAVADO", ""},
        {"level editor, new subgroup", 0, EditorServido::PorNiveis, "I2", true, 10, 2.25, "   PARAFUSO SEXTAVADO", ""},
        {"level editor, new item", 0, EditorServido::PorNiveis, "I3", false, 7, 150, "      INSTALACAO ELETRICA", ""},
        {"level editor, changed row", 0, EditorServido::PorNiveis, "A", true, 10, 2.25, "COMO ESTAVA", ""},
    };
    for (const CasoInstalacao& c : casos) {
        // Each failure is labelled with the case name.
        SCOPED_TRACE(c.nome);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        item.cancel();
        // Each case starts from a fresh inserted row with both descriptions pre-filled, so a case
        // that does not write them still shows the old text.
        item.insert();
        item.setValue("Descr_Prod", "COMO ESTAVA");
        item.setValue("Descr_Prod2", "LINHA DIGITADA");
        const int resultado = escolhe(
            [&](TfoEscolheProdServ& d) {
                if (c.peca) {
                    d.EdCodPec->setText(QString::number(c.codigo));
                    d.BtOkPec->click();
                } else {
                    d.EdCodServ->setText(QString::number(c.codigo));
                    d.BtOkServ->click();
                }
            },
            c.editor, c.modoItem);
        EXPECT_EQ(resultado, QDialog::Accepted);
        EXPECT_EQ(item.fieldByName("Cod_Reduz").asInteger(), c.codigo);
        EXPECT_DOUBLE_EQ(item.fieldByName("PrecoUniBru").asFloat(), c.preco);
        EXPECT_EQ(campo("Descr_Prod"), c.descricao);
        // Only a third name replaces the second line typed.
        EXPECT_EQ(campo("Descr_Prod2"), *c.descricao2 ? c.descricao2 : "LINHA DIGITADA");
    }
}

TEST_F(EscolheProdServTest, FecharLeavesTheItemAndTheNextCallMakesANewPicker)
{
    TfoEscolheProdServ* primeiro = nullptr;
    const int resultado = escolhe([&](TfoEscolheProdServ& d) {
        primeiro = &d;
        // BtFechar closes without copying, so Cod_Reduz stays null and the global picker pointer
        // is cleared.
        d.BtFechar->click();
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_TRUE(item.fieldByName("Cod_Reduz").isNull());
    EXPECT_EQ(quotes::foEscolheProdServ, nullptr);
    QTest::qWait(0);  // the closed picker is released
    TfoEscolheProdServ* segundo = nullptr;
    escolhe([&](TfoEscolheProdServ& d) { segundo = &d; });
    EXPECT_NE(segundo, nullptr);
    EXPECT_NE(quotes::foEscolheProdServ, primeiro);
}

TEST_F(EscolheProdServTest, EmptyListsCopyEmptyValues)
{
    // With Estproma emptied, OK still accepts and marks the item as a part, writing a null code
    // and an empty description.
    banco().exec("DELETE FROM Estproma");
    const int resultado = escolhe([&](TfoEscolheProdServ& d) { d.BtOkPec->click(); });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(campo("TipoItem"), "Peca");
    EXPECT_TRUE(item.fieldByName("Cod_Reduz").isNull());
    EXPECT_EQ(campo("Descr_Prod"), "");
}

TEST_F(EscolheProdServTest, ObservationsOfThePartShowInOrderEachOnItsLine)
{
    // Sequence 2 is inserted before sequence 1, and product 5 has an observation of its own; the
    // message holds only product 10's lines, sorted by Sequencia, each after a line break.
    insere("ObseProd", {{"Filial", 1}, {"Cod_Reduz", 10}, {"Sequencia", 2}, {"Observacao", "USAR TORQUE 20 NM"}});
    insere("ObseProd", {{"Filial", 1}, {"Cod_Reduz", 10}, {"Sequencia", 1}, {"Observacao", "ROSCA FINA"}});
    insere("ObseProd", {{"Filial", 1}, {"Cod_Reduz", 5}, {"Sequencia", 1}, {"Observacao", "OUTRA PEÇA"}});
    escolhe([&](TfoEscolheProdServ& d) {
        d.EdCodPec->setText("10");
        d.ObservacoesDoProduto1->trigger();
    });
    EXPECT_EQ(mensagens, QStringList{"\nROSCA FINA\nUSAR TORQUE 20 NM"});
}

TEST_F(EscolheProdServTest, FreeQuantityShowsAsBalance)
{
    escolhe([&](TfoEscolheProdServ& d) {
        d.EdCodPec->setText("5");
        // SaldoFisico is QTD_FIS minus QTD_EMP1; product 5 has 10 and 4, giving 6.
        EXPECT_DOUBLE_EQ(fontes.tbPec->fieldByName("SaldoFisico").asFloat(), 6);
        const QAbstractItemModel* m = d.DBGridPec->model();
        // Column 5 of the part grid carries the balance under the header "Saldo".
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), "Saldo");
    });
}

TEST_F(EscolheProdServTest, EnterMovesToTheNextField)
{
    escolhe([&](TfoEscolheProdServ& d) {
        QApplication::setActiveWindow(&d);
        d.EdCodPec->setFocus();
        // Return in the code field moves focus to EdRefPec, the next part field.
        QTest::keyClick(d.EdCodPec, Qt::Key_Return);
        EXPECT_TRUE(d.EdRefPec->hasFocus());
        EXPECT_TRUE(d.isVisible());  // Enter in a field never closes the picker
    });
}

TEST_F(EscolheProdServTest, Installation160StartsOnThePartCode)
{
    // Installation 160 puts the initial focus on EdCodPec.
    core::contexto().NumeroClienteInstalacao = 160;
    escolhe([&](TfoEscolheProdServ& d) {
        QApplication::setActiveWindow(&d);
        EXPECT_EQ(d.focusWidget(), d.EdCodPec);
    });
}

TEST_F(EscolheProdServTest, TheLevelEditorListsEveryProductAndKeepsItsPosition)
{
    QObject outro;
    // The sources are rebuilt for the level editor under another parent and reopened, and
    // findKey({1, 7}) places the part table on product 7. That is a service code, which this
    // editor can reach because it lists all six products.
    fontes = quotes::criaFontesProdutos(&outro, EditorServido::PorNiveis);
    quotes::reabreFontesProdutos(*fontes.tbPec, *fontes.qrServ);
    fontes.tbPec->findKey({1, 7});
    escolhe(
        [&](TfoEscolheProdServ& d) {
            EXPECT_EQ(d.DBGridPec->model()->rowCount(), 6);
            EXPECT_EQ(pecaAtual(), 7);  // not read again
        },
        EditorServido::PorNiveis, "I1");
}

}  // namespace
}  // namespace plexon::test

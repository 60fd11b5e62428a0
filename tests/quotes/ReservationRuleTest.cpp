// One rule for the stock a service order's part holds, whatever stores it and whatever takes it
// away: the part holds its quantity as typed (zero and below included) and gives back exactly
// that, so every way in and every way out leave the product's reservation where it started.
#include "LevelFixture.h"
#include "platform/db/Table.h"
#include "quotes/DocumentConversion.h"
#include "quotes/DocumentItems.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/LevelRowSave.h"
#include "quotes/TechnicalSheet.h"

#include <functional>
#include <memory>

namespace plexon::test {
namespace {

using core::Currency;
using quotes::DocumentItems;
using quotes::DocumentKey;
using quotes::VerificacaoSaldo;

// Product whose reservation (QTD_EMP1) every path is measured on; each case resets it to 7 first.
constexpr int kProduto = 100;
constexpr double kReservadoAntes = 7;

class ReservationRuleTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // Stock row of the product on branch 1; the technical sheet path expands product 10 into
        // one unit of it per unit.
        insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", kProduto}, {"QTD_FIS", 100}, {"Nivel1", "01"}});
        produto(10, "CONJUNTO", "001", 500);  // its sheet: one unit of the product
        ficha(10, "");
        componente(10, "", 1, kProduto, 1);
    }
    // A new document of that type; its items open in `itens`.
    DocumentKey novo(const QString& tipo)
    {
        // numero grows with each call, so every new document in a test gets its own code and doc
        // always points at the latest one.
        doc = {1, tipo, ++numero};
        insere("OrcaOfic", {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", numero}, {"Cod_Clifor", 5}});
        // A fresh items table on index NivelAgrupa, ranged to the document's key, so first() lands
        // on this document's first item.
        itens = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfii"));
        itens->setIndexName(QStringLiteral("NivelAgrupa"));
        itens->open();
        itens->setRange({doc.filial, doc.tipo, doc.codigo});
        return doc;
    }
    // A part of the product in insert state, as the editor's panel leaves it.
    void parte(Currency quantidade, int nivel1 = 0)
    {
        itens->append();
        for (const auto& [campo, v] : QList<std::pair<const char*, QVariant>>{
                 {"Filial", 1},
                 {"Tipo", doc.tipo},
                 {"NumOrca", doc.codigo},
                 {"TipoItem", "Peca"},
                 {"Item", DocumentItems(banco(), doc).proximoNumero()},
                 {"Nivel1", nivel1},
                 {"Cod_Reduz", kProduto},
                 {"Quantidade", quantidade.toDouble()},
                 {"PrecoUniLiq", 10}})
            itens->setValue(QLatin1String(campo), v);
    }
    // Appends a part and saves it as new (no previous state), refusing when the balance check
    // fails unless told otherwise.
    void grava(Currency quantidade, VerificacaoSaldo verificacao = VerificacaoSaldo::Recusa)
    {
        parte(quantidade);
        DocumentItems(banco(), doc).grava(*itens, std::nullopt, verificacao);
    }
    // Deletes the first item in the range; in the single-part paths that is the only part.
    void excluiPrimeiro()
    {
        itens->first();
        DocumentItems(banco(), doc).exclui(*itens);
    }
    void excluiDocumento() { quotes::DocumentRemoval(banco()).excluiDocumento(doc); }
    // A quote with the part, converted by `converte` into a service order that becomes `doc`.
    void convertido(Currency quantidade, const std::function<quotes::Conversao(const DocumentKey&)>& converte)
    {
        const DocumentKey orcamento = novo("Orc");
        grava(quantidade);
        // The conversion must report Gerado; doc then moves to the generated service order, so the
        // later removal acts on the order, not on the quote.
        const quotes::Conversao c = converte(orcamento);
        // ASSERT_EQ inside this void helper returns only from the helper, not from the enclosing
        // test.
        ASSERT_EQ(c.resultado, quotes::Conversao::Resultado::Gerado);
        doc = {1, "Osv", c.numero};
    }
    // The document open in a header table in edit state, as the level editor holds it.
    db::Table& cabecalho()
    {
        // Reopened on every call and left in edit state; a missing document is reported through
        // EXPECT_TRUE but does not stop the step.
        cab = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
        cab->open();
        EXPECT_TRUE(cab->findKey({doc.filial, doc.tipo, doc.codigo}));
        cab->edit();
        return *cab;
    }

    DocumentKey doc;
    int numero = 0;
    std::unique_ptr<db::Table> itens;
    std::unique_ptr<db::Table> cab;
};

TEST_F(ReservationRuleTest, EveryWayInAndOutReturnsTheReservationToItsStart)
{
    struct Caminho {
        const char* nome;
        std::function<void(Currency)> guarda;  // leaves the part stored
        std::function<void()> tira;            // takes it away
        // Used for the path that stores a second part of 5: after storing, 7 + q + 5 is expected,
        // for example 15 when q is 3.
        double outros = 0;  // what other parts of the product stored with it hold
    };
    const QList<Caminho> caminhos{
        {"save, delete",
         [this](Currency q) {
             novo("Osv");
             grava(q);
         },
         [this] { excluiPrimeiro(); }},
        {"save without check (firm items), delete",
         [this](Currency q) {
             novo("Osv");
             grava(q, VerificacaoSaldo::Nenhuma);
         },
         [this] { excluiPrimeiro(); }},
        {"alter from 1, delete",
         [this](Currency q) {
             novo("Osv");
             grava(Currency(1));
             itens->first();
             // The stored state before the edit: type, item, product, quantity 1 and price 10; the
             // save must move the reservation by the difference from it.
             const quotes::ItemGuardado anterior{"Peca", itens->value("Item").toInt(), kProduto, Currency(1),
                                                 Currency(10)};
             itens->edit();
             itens->setValue("Quantidade", q.toDouble());
             // With q = -2, the reservation goes from 8 after the first save to the expected 5, a
             // move of -3.
             DocumentItems(banco(), doc).grava(*itens, anterior, VerificacaoSaldo::Recusa);
         },
         [this] { excluiPrimeiro(); }},
        {"bulk quantity from 1, bulk delete",
         [this](Currency q) {
             novo("Osv");
             grava(Currency(1));
             // Changes stored item 1 from quantity 1 to q directly in storage, without an open
             // row.
             DocumentItems(banco(), doc).alteraQuantidade("Peca", 1, q, VerificacaoSaldo::Recusa);
         },
         [this] { DocumentItems(banco(), doc).excluiGuardado("Peca", 1); }},
        {"equipment components, delete",
         [this](Currency q) {
             novo("Osv");
             DocumentItems(banco(), doc)
                 .incluiItens({{"Peca", kProduto, q, Currency(10), "UN", "PECA"}}, VerificacaoSaldo::Recusa);
         },
         [this] { excluiPrimeiro(); }},
        {"save, document removal",
         [this](Currency q) {
             novo("Osv");
             grava(q);
             // A second part of 5 in the same document; removing the document must give back both,
             // returning to 7.
             grava(Currency(5));
         },
         [this] { excluiDocumento(); },
         5},
        {"Gerar OS, document removal",
         [this](Currency q) {
             convertido(q, [this](const DocumentKey& o) { return quotes::geraOrdemServico(banco(), o); });
         },
         [this] { excluiDocumento(); }},
        {"copy into a service order, document removal",
         [this](Currency q) {
             convertido(q, [this](const DocumentKey& o) { return quotes::copiaDocumento(banco(), o); });
         },
         [this] { excluiDocumento(); }},
        {"level row, level row delete",
         [this](Currency q) {
             novo("Osv");
             parte(q, 1);
             // Saves the level-one row as a new group, with the header in edit state as the level
             // editor holds it.
             quotes::gravaLinhaNivel(*itens, cabecalho(), std::nullopt, quotes::kModoNovoGrupo, 0);
         },
         [this] {
             itens->first();
             // Uses a freshly opened header, not the one the save used.
             quotes::excluiLinhaNivel(*itens, cabecalho());
         }},
        {"technical sheet rows, their removal",
         [this](Currency q) {
             novo("Osv");
             // Expands product 10 at quantity q; its sheet holds one unit of the product, so the
             // reservation moves by q.
             quotes::ExpandeFichaTecnica(banco(), doc, {1, "Peca", 10, QString(), q}, false);
         },
         [this] { quotes::RemoveLinhasFicha(banco(), doc, 1, "Peca"); }},
    };
    for (const Caminho& c : caminhos) {
        for (const int q : {3, 0, -2}) {
            SCOPED_TRACE(::testing::Message() << c.nome << ", quantity " << q);
            // Resetting to 7 before every case stops one path's leftover from skewing the next.
            banco().exec("UPDATE Estproma SET QTD_EMP1 = ? WHERE Cod_Reduz = ?", {kReservadoAntes, kProduto});
            c.guarda(Currency(q));
            // Quantity is held as typed: 3 gives 10, 0 leaves 7 and -2 gives 5, and each removal
            // must bring it back to 7.
            EXPECT_DOUBLE_EQ(reservado(kProduto), kReservadoAntes + q + c.outros);
            c.tira();
            EXPECT_DOUBLE_EQ(reservado(kProduto), kReservadoAntes);
        }
    }
}

TEST_F(ReservationRuleTest, AQuoteHoldsNothingWhateverItsParts)
{
    for (const int q : {3, 0, -2}) {
        // For a quote, the reservation must stay at 7 after both the save and the document
        // removal, for each of 3, 0 and -2.
        banco().exec("UPDATE Estproma SET QTD_EMP1 = ? WHERE Cod_Reduz = ?", {kReservadoAntes, kProduto});
        novo("Orc");
        grava(Currency(q));
        EXPECT_DOUBLE_EQ(reservado(kProduto), kReservadoAntes) << q;
        excluiDocumento();
        EXPECT_DOUBLE_EQ(reservado(kProduto), kReservadoAntes) << q;
    }
}

}  // namespace
}  // namespace plexon::test

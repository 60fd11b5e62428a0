/*
 * Extends the quote fixture for sales-order tests. SetUp keeps the inherited dialog handler but
 * replaces its input box: each prompt is logged to perguntas and answered from the respostas
 * queue. It also freezes the clock at 14/12/2026 09:41:30 and writes branch 1 with its FATURCFG
 * row. The helpers then add customers, sellers, documents and items on top of that branch, and
 * linhas reads Brixel rows back as strings.
 */
#pragma once
// Fixtures of the sales-order tests: the quote fixture plus answers for the input boxes, and
// writers for a branch with its invoicing settings, a customer with its seller and payment
// term, and documents with their items.
#include "QuoteFixture.h"
#include "platform/os/Clock.h"
#include "support/Rows.h"

#include <QDateTime>

namespace plexon::test {

class OrderFixture : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // Starting from manipulador() keeps whatever other handlers QuoteFixture installed, so
        // only the input box is overridden.
        ui::DialogHandler h = manipulador();
        h.input = [this](const ui::InputRequest& r) {
            perguntas << r.title + QLatin1Char('/') + r.prompt + QLatin1Char('/') + r.defaultValue;
            // An empty queue answers as a cancelled box. A test that gives fewer answers than
            // prompts sees the later prompts cancelled, not blocked.
            if (respostas.isEmpty()) return ui::InputAnswer{false, {}};
            return ui::InputAnswer{true, respostas.takeFirst()};
        };
        ui::setDialogHandler(h);
        // The frozen clock makes dates the code writes from "today" predictable, such as DATA_ENT
        // 14/12/2026 and the "due today" cases.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 41, 30)));
        insere("Filial", {{"Filial", 1}, {"FIL_ESTADO", "SP"}, {"FATNATOPER", "10"}, {"FATHISTEST", 7}});
        insere("FATURCFG", {{"Filial", 1}, {"MOCfop", "933"}});
    }
    void TearDown() override
    {
        os::Clock::reset();
        QuoteFixture::TearDown();
    }

    // Customer 5 of seller 3 (last order 56), state SP, payment term 2.
    void cliente(int codigo = 5, const QString& nome = QStringLiteral("Oficina Alfa"), const QString& estado = "SP",
                 int vendedor = 3)
    {
        insere("Clifor", {{"Filial", 1},
                          {"Cod_Clifor", codigo},
                          {"NOME", nome},
                          {"ESTADO", estado},
                          {"Cod_Vend1", vendedor},
                          {"COMISSAO", 2.5},
                          {"Cod_Transp", 8},
                          {"Vct_Codigo", 2},
                          {"NOM_CONTAT", "Carla"}});
    }
    // Unlike the other writers, this one goes through insertRow into the given folder rather than
    // insere. UltiPedido is the number the next order follows.
    void vendedor(const QString& pasta, int codigo = 3, int ultimo = 56)
    {
        insertRow(pasta, "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", codigo}, {"UltiPedido", ultimo}});
    }
    // Writes the OrcaOfic header and an OrcaOfic_2 row with the same branch, type and code. Keys
    // in complemento are inserted last, so they add columns to OrcaOfic_2 and can also replace
    // those three key values.
    void documento(int codigo, int codClifor = 5, const QString& tipo = "Osv", double valorMO = 0,
                   const QVariantMap& complemento = {})
    {
        insere("OrcaOfic",
               {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Cod_Clifor", codClifor}, {"ValorMO", valorMO}});
        QVariantMap c{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}};
        for (auto it = complemento.begin(); it != complemento.end(); ++it) c.insert(it.key(), it.value());
        insere("OrcaOfic_2", c);
    }
    // Each item goes to OrcaOfii under document numero. Its descriptions "Produto n" and "Detalhe
    // n" are derived from the product code, so tests can recognise them in output.
    void item(int numero, const QString& tipoItem, int item, int produto, double quantidade, double preco,
              const QString& tipo = "Osv")
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", tipo},
                            {"NumOrca", numero},
                            {"TipoItem", tipoItem},
                            {"Item", item},
                            {"Cod_Reduz", produto},
                            {"Quantidade", quantidade},
                            {"PrecoUniLiq", preco},
                            {"Descr_Prod", QStringLiteral("Produto %1").arg(produto)},
                            {"Descr_Prod2", QStringLiteral("Detalhe %1").arg(produto)},
                            {"Unid_Pad", "UN"}});
    }
    // Each row is read from Brixel with bound values v and returned as one string per row. The
    // tests compare these against "a|b|c" text.
    QStringList linhas(const QString& sql, const QVariantList& v = {}) { return readRows("Brixel", sql, v); }

    QStringList perguntas;  // input boxes shown: "title/prompt/default"
    QStringList respostas;  // answers taken in turn; none left: cancelled
};

}  // namespace plexon::test

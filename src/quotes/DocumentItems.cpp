/*
 * Writes the item rows of one quote or service order together with what hangs on them: the part's
 * stock reservation, its size grid, its labour entries and the header totals. Each change opens a
 * WriteTransaction and moves the reservation through reservaPeca or liberaPeca before the item
 * rows are written. It commits only at the end, so a refused check returns before the commit with
 * nothing kept. The ...ETotaliza methods and the methods working on stored items finish with
 * gravaTotais inside the same unit, after the item rows are written. The free functions choose the
 * stock check for a branch, format the shortfall and add the trip service item.
 */
#include "quotes/DocumentItems.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/ItemPricing.h"
#include "quotes/StockReservation.h"

namespace plexon::quotes {

using core::Currency;

namespace {

// Products whose Estproma.Nivel1, trimmed, equals this group skip the free-quantity check in
// reservaPeca and are reserved whatever the stock.
const QString kGrupoServico = QStringLiteral("90");
constexpr int kCodigoServicoDeslocamento = 9;

Currency moeda(const QVariant& v)
{
    return Currency::fromDouble(v.toDouble());
}

// Calls ensureTablesOf for the statement before running it with `valores` bound in order; every
// INSERT, UPDATE and DELETE written out in this file runs through here.
void executa(db::Database& banco, const QString& sql, const QVariantList& valores)
{
    banco.ensureTablesOf(sql);
    banco.exec(sql, valores);
}

// Runs `unidade`, a unit of work of its own: an error that ends it is passed on saying, once,
// that nothing of it was saved (the unit rolled back whole).
template <class Unidade>
auto nadaGravadoNoErro(db::Database& banco, Unidade&& unidade)
{
    // `propria` is taken before the unit runs. When the caller already holds a transaction, the
    // error is rethrown untouched, since the caller's unit decides what is undone; only an
    // outermost unit adds the nothing-saved message.
    const bool propria = !banco.inTransaction();
    try {
        return unidade();
    } catch (const db::DbError& e) {
        if (!propria) throw;
        throw db::withNothingSaved(
            e, QStringLiteral("Nada foi gravado: o item e os totais do documento ficaram como estavam."));
    }
}

}  // namespace

DocumentItems::DocumentItems(db::Database& banco, DocumentKey documento)
    : banco_(banco), documento_(std::move(documento))
{
}

bool DocumentItems::itemReserva(const QString& tipoItem) const
{
    return documento_.tipo == kTipoOrdemServico && tipoItem == kTipoItemPeca;
}

int DocumentItems::proximoNumero() const
{
    // MAX(ITEM) is taken over every item kind of the document, so parts and services share one
    // sequence. With Peca items 1 and 2 and a Serv item 5, the next is 6.
    db::Query q(banco_.folder(), QStringLiteral("SELECT MAX(ITEM) AS ULTIMO FROM ORCAOFII"
                                                " WHERE FILIAL = ? AND NUMORCA = ? AND TIPO = ?"));
    q.addBindValue(documento_.filial);
    q.addBindValue(documento_.codigo);
    q.addBindValue(documento_.tipo);
    q.open();
    return q.field(0).asInteger() + 1;
}

GradeItem DocumentItems::grade(const QString& tipoItem, int item) const
{
    GradeItem linhas;
    if (!banco_.tableExists(QStringLiteral("GradeOS"))) return linhas;
    db::Query q(banco_.folder(), QStringLiteral("SELECT Tamanho, Quantidade FROM GradeOS WHERE Filial = ? AND Tipo = ?"
                                                " AND NumOrca = ? AND TipoItem = ? AND Item = ? ORDER BY Tamanho"));
    for (const QVariant& v : QVariantList{documento_.filial, documento_.tipo, documento_.codigo, tipoItem, item})
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next())
        linhas.append({q.field(0).asString(), Currency::fromDouble(q.field(1).asFloat())});
    return linhas;
}

bool DocumentItems::gradeFecha(const GradeItem& grade, Currency quantidade)
{
    // Compares exactly, so an empty grid adds up only for a zero quantity, and sizes of 1.5 and
    // 2.5 close an item of 4.
    Currency soma;
    for (const LinhaGrade& l : grade) soma += l.quantidade;
    return soma == quantidade;
}

ResultadoGravacao DocumentItems::reservaPeca(int codReduz, Currency quantidade, VerificacaoSaldo verificacao)
{
    // A zero quantity reserves nothing and reports no shortfall; `gravado` stays false here
    // because the callers set it themselves.
    if (quantidade == Currency()) return {};
    bool verifica = verificacao != VerificacaoSaldo::Nenhuma;
    if (verifica) {
        // Services filed as parts are not counted in stock.
        db::Query grupo(banco_.folder(),
                        QStringLiteral("SELECT Nivel1 FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"));
        grupo.addBindValue(documento_.filial);
        grupo.addBindValue(codReduz);
        grupo.open();
        // The check stays on when the product is not found in Estproma; it is dropped only for a
        // product whose group is kGrupoServico.
        verifica = grupo.isEmpty() || grupo.field(0).asString().trimmed() != kGrupoServico;
    }
    if (!verifica) {
        quotes::reservaEstoque(banco_, documento_.filial, codReduz, quantidade);
        return {};
    }
    ResultadoGravacao r;
    // reservaSeHouverSaldo reports the short free quantity. When it does, only Aviso goes on to
    // reserve through reservaEstoque; with Recusa the result carries the shortfall and the caller
    // returns before its commit.
    r.saldoCurto = reservaSeHouverSaldo(banco_, documento_.filial, codReduz, quantidade);
    if (r.saldoCurto && verificacao == VerificacaoSaldo::Aviso)
        quotes::reservaEstoque(banco_, documento_.filial, codReduz, quantidade);
    return r;
}

void DocumentItems::liberaPeca(int codReduz, Currency quantidade)
{
    if (quantidade != Currency()) liberaEstoque(banco_, documento_.filial, codReduz, quantidade);
}

void DocumentItems::removeDependentes(const QString& tipoItem, int item)
{
    const QVariantList chave{documento_.filial, documento_.tipo, documento_.codigo, tipoItem, item};
    executa(banco_,
            QStringLiteral("DELETE FROM GradeOS WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ?"
                           " AND Item = ?"),
            chave);
    // Labour entries in OperMeca exist only for non-part items of a service order and are keyed by
    // NumOS, without the document type.
    if (documento_.tipo == kTipoOrdemServico && tipoItem != kTipoItemPeca)
        executa(banco_,
                QStringLiteral("DELETE FROM OperMeca WHERE Filial = ? AND NumOS = ? AND TipoItem = ? AND Item = ?"),
                {documento_.filial, documento_.codigo, tipoItem, item});
}

ResultadoGravacao DocumentItems::grava(db::Table& itens, const std::optional<ItemGuardado>& anterior,
                                       VerificacaoSaldo verificacao, const std::optional<GradeItem>& grade)
{
    const QString tipoItem = itens.value(QStringLiteral("TipoItem")).toString();
    const int item = itens.value(QStringLiteral("Item")).toInt();
    db::WriteTransaction transacao(banco_);
    // The old reservation is released before the new one is checked, so the check counts the
    // item's own earlier stock as free. A part edited from 5 to 7 releases 5, then reserves 7
    // against a free quantity that includes those 5.
    if (anterior && itemReserva(anterior->tipoItem)) liberaPeca(anterior->codReduz, anterior->quantidade);
    ResultadoGravacao r;
    if (itemReserva(tipoItem)) {
        r = reservaPeca(itens.value(QStringLiteral("Cod_Reduz")).toInt(),
                        moeda(itens.value(QStringLiteral("Quantidade"))), verificacao);
        // Returning before the commit drops the release above together with the transaction, so
        // the stored item keeps its reservation.
        if (r.saldoCurto && verificacao == VerificacaoSaldo::Recusa) return r;
    }
    if (grade) {
        // Rows left by an earlier item of the same number go too.
        const QString apaga = QStringLiteral(
            "DELETE FROM GradeOS WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ? AND Item = ?");
        const QVariantList doc{documento_.filial, documento_.tipo, documento_.codigo};
        // The grid is deleted under both keys, because an edit that changed TipoItem or Item would
        // otherwise leave the old key's rows behind.
        if (anterior) executa(banco_, apaga, doc + QVariantList{anterior->tipoItem, anterior->item});
        executa(banco_, apaga, doc + QVariantList{tipoItem, item});
        for (const LinhaGrade& l : *grade)
            executa(banco_,
                    QStringLiteral("INSERT INTO GradeOS (Filial, Tipo, NumOrca, TipoItem, Item, Tamanho, Quantidade)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    doc + QVariantList{tipoItem, item, l.tamanho, l.quantidade.toDouble()});
    }
    itens.post();
    transacao.commit();
    r.gravado = true;
    return r;
}

ResultadoGravacao DocumentItems::gravaETotaliza(db::Table& itens, const std::optional<ItemGuardado>& anterior,
                                                VerificacaoSaldo verificacao, const std::optional<GradeItem>& grade)
{
    return nadaGravadoNoErro(banco_, [&] {
        // This outer transaction wraps grava's own, so the item, its reservation and the totals
        // commit together; a refusal returns before this commit.
        db::WriteTransaction transacao(banco_);
        ResultadoGravacao r = grava(itens, anterior, verificacao, grade);
        if (!r.gravado) return r;
        gravaTotais();
        transacao.commit();
        return r;
    });
}

ResultadoGravacao DocumentItems::incluiItens(const QList<NovoItem>& novos, VerificacaoSaldo verificacao,
                                             int* produtoCurto)
{
    db::WriteTransaction transacao(banco_);
    for (const NovoItem& n : novos) {
        if (itemReserva(n.tipoItem)) {
            const ResultadoGravacao r = reservaPeca(n.codReduz, n.quantidade, verificacao);
            if (r.saldoCurto && verificacao == VerificacaoSaldo::Recusa) {
                // On refusal the product is named, and the return skips the commit, so the items
                // and reservations of earlier entries in `novos` go as well.
                if (produtoCurto) *produtoCurto = n.codReduz;
                return r;
            }
        }
        // proximoNumero runs inside the transaction for each insert and sees the rows already
        // added, so a document whose highest item is 3 gets 4 and 5 for two new items. Gross and
        // net price are both `preco`, and the total is quantity x price, e.g. 2 x 10.00 = 20.00.
        executa(banco_,
                QStringLiteral("INSERT INTO OrcaOfii (Filial, Tipo, NumOrca, TipoItem, Item, Cod_Reduz, Quantidade,"
                               " PrecoUniBru, PrecoUniLiq, TotalItem, Unid_Pad, Descr_Prod, TipoCobranca)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {documento_.filial, documento_.tipo, documento_.codigo, n.tipoItem, proximoNumero(), n.codReduz,
                 n.quantidade.toDouble(), n.preco.toDouble(), n.preco.toDouble(), (n.quantidade * n.preco).toDouble(),
                 n.unidPad, n.descrProd, QStringLiteral("COBRADO")});
    }
    gravaTotais();
    transacao.commit();
    ResultadoGravacao r;
    r.gravado = true;
    return r;
}

void DocumentItems::exclui(db::Table& itens)
{
    const QString tipoItem = itens.value(QStringLiteral("TipoItem")).toString();
    const int item = itens.value(QStringLiteral("Item")).toInt();
    db::WriteTransaction transacao(banco_);
    if (itemReserva(tipoItem))
        liberaPeca(itens.value(QStringLiteral("Cod_Reduz")).toInt(), moeda(itens.value(QStringLiteral("Quantidade"))));
    removeDependentes(tipoItem, item);
    itens.deleteRecord();
    transacao.commit();
}

void DocumentItems::excluiETotaliza(db::Table& itens)
{
    nadaGravadoNoErro(banco_, [&] {
        db::WriteTransaction transacao(banco_);
        exclui(itens);
        gravaTotais();
        transacao.commit();
    });
}

std::optional<ItemGuardado> DocumentItems::leItem(const QString& tipoItem, int item) const
{
    db::Query q(banco_.folder(), QStringLiteral("SELECT Cod_Reduz, Quantidade, PrecoUniLiq FROM OrcaOfii"
                                                " WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ?"
                                                " AND Item = ?"));
    for (const QVariant& v : QVariantList{documento_.filial, documento_.tipo, documento_.codigo, tipoItem, item})
        q.addBindValue(v);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return ItemGuardado{tipoItem, item, q.field(0).asInteger(), Currency::fromDouble(q.field(1).asFloat()),
                        Currency::fromDouble(q.field(2).asFloat())};
}

ResultadoGravacao DocumentItems::alteraQuantidade(const QString& tipoItem, int item, Currency quantidade,
                                                  VerificacaoSaldo verificacao)
{
    db::WriteTransaction transacao(banco_);
    const std::optional<ItemGuardado> guardado = leItem(tipoItem, item);
    if (!guardado) return {};
    ResultadoGravacao r;
    if (itemReserva(tipoItem)) {
        const Currency antes = guardado->quantidade, depois = quantidade;
        // Only the difference moves. Going from 5 to 8 reserves 3 with the check, going from 8 to
        // 5 releases 3 without one, and an unchanged quantity releases zero, which liberaPeca
        // skips.
        if (depois > antes) {
            r = reservaPeca(guardado->codReduz, depois - antes, verificacao);
            if (r.saldoCurto && verificacao == VerificacaoSaldo::Recusa) return r;
        } else {
            liberaPeca(guardado->codReduz, antes - depois);
        }
    }
    // The total uses the stored net price: a quantity of 4 at 12.50 stores 50.00.
    executa(banco_,
            QStringLiteral("UPDATE OrcaOfii SET Quantidade = ?, TotalItem = ? WHERE Filial = ? AND Tipo = ?"
                           " AND NumOrca = ? AND TipoItem = ? AND Item = ?"),
            {quantidade.toDouble(), (guardado->precoUniLiq * quantidade).toDouble(), documento_.filial, documento_.tipo,
             documento_.codigo, tipoItem, item});
    gravaTotais();
    transacao.commit();
    r.gravado = true;
    return r;
}

bool DocumentItems::excluiGuardado(const QString& tipoItem, int item)
{
    db::WriteTransaction transacao(banco_);
    const std::optional<ItemGuardado> guardado = leItem(tipoItem, item);
    if (!guardado) return false;
    if (itemReserva(tipoItem)) liberaPeca(guardado->codReduz, guardado->quantidade);
    removeDependentes(tipoItem, item);
    executa(banco_,
            QStringLiteral(
                "DELETE FROM OrcaOfii WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ? AND Item = ?"),
            {documento_.filial, documento_.tipo, documento_.codigo, tipoItem, item});
    gravaTotais();
    transacao.commit();
    return true;
}

void DocumentItems::gravaTotais()
{
    const QVariantList chave{documento_.filial, documento_.tipo, documento_.codigo};
    db::Query franquia(banco_.folder(), QStringLiteral("SELECT ValorFranquia FROM OrcaOfic"
                                                       " WHERE Filial = ? AND Tipo = ? AND Codigo = ?"));
    for (const QVariant& v : chave) franquia.addBindValue(v);
    franquia.open();
    if (franquia.isEmpty()) return;
    // somaItens totals the stored items with the header's ValorFranquia; the query is closed
    // before the header row it read is updated.
    const TotaisDocumento t = somaItens(banco_, documento_, Currency::fromDouble(franquia.field(0).asFloat()));
    franquia.close();
    executa(banco_,
            QStringLiteral("UPDATE OrcaOfic SET ValorPecas = ?, ValorMO = ?, ValorTotal = ?"
                           " WHERE Filial = ? AND Tipo = ? AND Codigo = ?"),
            QVariantList{t.pecas.toDouble(), t.servicos.toDouble(), t.total.toDouble()} + chave);
}

void assumeTotaisGravados(db::Dataset& cabecalho)
{
    cabecalho.takeStoredValues({QStringLiteral("ValorPecas"), QStringLiteral("ValorMO"), QStringLiteral("ValorTotal")});
}

VerificacaoSaldo verificacaoSaldo(db::Database& banco, const DocumentKey& documento, VerificacaoSaldo daInstalacao)
{
    if (documento.tipo != kTipoOrdemServico || daInstalacao == VerificacaoSaldo::Nenhuma)
        return VerificacaoSaldo::Nenhuma;
    // A folder without the Filial table, a missing branch row, or any BLOQSLDNEG other than
    // exactly "S" (no trimming) also means no check.
    if (!banco.tableExists(QStringLiteral("Filial"))) return VerificacaoSaldo::Nenhuma;
    db::Query q(banco.folder(), QStringLiteral("SELECT BLOQSLDNEG FROM Filial WHERE Filial = ?"));
    q.addBindValue(documento.filial);
    q.open();
    return !q.isEmpty() && q.field(0).asString() == QLatin1String("S") ? daInstalacao : VerificacaoSaldo::Nenhuma;
}

QString mensagemSaldoInsuficiente(Currency livre)
{
    return QStringLiteral("Saldo insuficiente: %1").arg(livre.toString(2, true), 12);
}

bool incluiServicoDeslocamento(db::Database& banco, const DocumentKey& documento, Currency valorMO,
                               Currency valorDeslocamentos)
{
    // Only a document with no labour value and a positive trip total gets the item; any labour, or
    // a zero or negative trip total, returns false.
    if (valorMO != Currency() || valorDeslocamentos <= Currency()) return false;
    // A single service line of quantity 1 priced at the trip total. Services never reserve, so no
    // check can refuse it and the result is ignored.
    DocumentItems(banco, documento)
        .incluiItens({{kTipoItemServico, kCodigoServicoDeslocamento, Currency(1), valorDeslocamentos,
                       QStringLiteral("UN"), QStringLiteral("SERVICO")}},
                     VerificacaoSaldo::Nenhuma);
    return true;
}

}  // namespace plexon::quotes

/*
 * Removes a quote or service order with every row stored under it, in one write transaction while
 * holding the header's record lock. A full deletion also clears the links that other documents and
 * sales orders keep to it and lets a callback remove its receivables; cancelling an insert only
 * removes the rows. removeLinhas is shared with the sweep of abandoned provisional documents,
 * which documentosEmInclusao describes and registers.
 */
#include "quotes/DocumentRemoval.h"

#include "quotes/LabourHours.h"

#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/RecordLock.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/SalesOrder.h"
#include "quotes/StockReservation.h"

namespace plexon::quotes {

namespace {

// Runs a statement, creating the tables it names when the folder has none yet.
void executaRemocao(db::Database& banco, const QString& sql, const QVariantList& valores)
{
    banco.ensureTablesOf(sql);
    banco.exec(sql, valores);
}

}  // namespace

DocumentRemoval::DocumentRemoval(db::Database& banco, ExclusaoDuplicatas duplicatas)
    : banco_(banco), duplicatas_(std::move(duplicatas))
{
}

bool DocumentRemoval::excluiDocumento(const DocumentKey& chave, const std::function<void()>& registra)
{
    return remove(chave, true, registra);
}

bool DocumentRemoval::cancelaInclusao(const DocumentKey& chave)
{
    // Skips the unlinking, receivables and sales-order steps, removing only the rows and the
    // header.
    return remove(chave, false);
}

bool DocumentRemoval::remove(const DocumentKey& chave, bool excluindo, const std::function<void()>& registra)
{
    // The header's record lock keeps the document from going while another workstation edits it.
    db::RecordLock trava = db::RecordLock::acquire(banco_.recordLocks(), QStringLiteral("OrcaOfic"),
                                                   {chave.filial, chave.tipo, chave.codigo});
    // The lock is declared before the transaction, so it is released only after the transaction
    // object is destroyed.
    db::WriteTransaction transacao(banco_);
    db::Query cabecalho(banco_.folder(), QStringLiteral("SELECT Cod_Clifor, Num_Pdcp FROM OrcaOfic"
                                                        " WHERE Filial = ? AND Tipo = ? AND Codigo = ?"));
    cabecalho.addBindValue(chave.filial);
    cabecalho.addBindValue(chave.tipo);
    cabecalho.addBindValue(chave.codigo);
    cabecalho.open();
    // A document already gone returns false with nothing changed.
    if (cabecalho.isEmpty()) return false;
    const int codClifor = cabecalho.fieldByName(QStringLiteral("Cod_Clifor")).asInteger();
    // Customer and sales-order number are read before the header row is deleted, because the
    // receivables callback needs them.
    const int numPdcp = cabecalho.fieldByName(QStringLiteral("Num_Pdcp")).asInteger();
    cabecalho.close();

    if (excluindo) {
        // Deleting a service order clears GerouOS and NumOS on the quotes that name it, and
        // deleting a quote clears NumOrc on the service orders that name it; a production order
        // has neither link.
        if (chave.tipo == kTipoOrdemServico)
            executaRemocao(banco_,
                    QStringLiteral("UPDATE OrcaOfic SET GerouOS = ?, NumOS = NULL"
                                   " WHERE Filial = ? AND Tipo = ? AND NumOS = ?"),
                    {false, chave.filial, kTipoOrcamento, chave.codigo});
        else if (chave.tipo == kTipoOrcamento)
            executaRemocao(banco_,
                    QStringLiteral("UPDATE OrcaOfic SET NumOrc = NULL WHERE Filial = ? AND Tipo = ? AND NumOrc = ?"),
                    {chave.filial, kTipoOrdemServico, chave.codigo});
        // Receivables carry the sales order's number, not the document's.
        if (numPdcp > 0 && duplicatas_) duplicatas_(banco_, chave.filial, codClifor, numPdcp);
        // The sales orders made from it stay, but no longer name it: its number is given again
        // to the next document (the highest plus one), which has no order of its own.
        executaRemocao(banco_, QStringLiteral("UPDATE Pdcps SET ChaveOrcOsv = NULL WHERE Filial = ? AND ChaveOrcOsv = ?"),
                       {chave.filial, ChaveOrcOsv(chave)});
    }
    removeLinhas(chave);
    executaRemocao(banco_, QStringLiteral("DELETE FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?"),
                   {chave.filial, chave.tipo, chave.codigo});
    db::unmarkProvisional(banco_, documentosEmInclusao(), {chave.filial, chave.tipo, chave.codigo});
    // registra runs before the commit, so whatever it writes commits together with the removal.
    if (registra) registra();
    transacao.commit();
    return true;
}

void DocumentRemoval::removeLinhas(const DocumentKey& chave)
{
    if (chave.tipo == kTipoOrdemServico) {
        // Reservations are released first, because liberaReservas reads the part rows of OrcaOfii
        // that are deleted below.
        liberaReservas(chave);
        executaRemocao(banco_, QStringLiteral("DELETE FROM OperMeca WHERE Filial = ? AND NumOS = ?"),
                {chave.filial, chave.codigo});
        db::unmarkUnder(banco_, entradasEmInclusao(), {chave.filial, chave.codigo});
    }
    const QVariantList doc{chave.filial, chave.tipo, chave.codigo};
    executaRemocao(banco_, QStringLiteral("DELETE FROM GradeOS WHERE Filial = ? AND Tipo = ? AND NumOrca = ?"), doc);
    executaRemocao(banco_, QStringLiteral("DELETE FROM OrcaOfii WHERE Filial = ? AND Tipo = ? AND NumOrca = ?"), doc);
    executaRemocao(banco_, QStringLiteral("DELETE FROM OrcaDesloc WHERE Filial = ? AND Tipo = ? AND Codigo = ?"), doc);
    // The header row itself is not deleted here; remove deletes it afterwards.
    executaRemocao(banco_, QStringLiteral("DELETE FROM OrcaOfic_2 WHERE Filial = ? AND Tipo = ? AND Codigo = ?"), doc);
}

const db::ProvisionalRows& documentosEmInclusao()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("OrcaOfic"),
        {QStringLiteral("Filial"), QStringLiteral("Tipo"), QStringLiteral("Codigo")},
        [](db::Database& banco, const QVariantList& chave) {
            // The sweep builds a DocumentRemoval from the database alone and removes the lines of
            // the abandoned key, given as Filial, Tipo, Codigo.
            DocumentRemoval(banco).removeLinhas({chave[0].toInt(), chave[1].toString(), chave[2].toInt()});
        },
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kDocumentosEmInclusaoKind = db::registerProvisionalKind(&documentosEmInclusao);
}  // namespace

int removeDocumentosAbandonados(db::Database& banco, int filial)
{
    // The `Filial = ?` filter limits the sweep to the given branch; sweepAbandoned's result is
    // returned as is.
    return db::sweepAbandoned(banco, documentosEmInclusao(), QStringLiteral("Filial = ?"), {filial});
}

void DocumentRemoval::liberaReservas(const DocumentKey& chave)
{
    // Quantities are summed per product, so two part lines of one product holding 2 and 3 give a
    // single release of 5.
    db::Query pecas(banco_.folder(), QStringLiteral("SELECT Cod_Reduz, SUM(Quantidade) AS Reservado FROM OrcaOfii"
                                                    " WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ?"
                                                    " GROUP BY Cod_Reduz"));
    pecas.addBindValue(chave.filial);
    pecas.addBindValue(chave.tipo);
    pecas.addBindValue(chave.codigo);
    pecas.addBindValue(QStringLiteral("Peca"));
    pecas.open();
    for (pecas.first(); !pecas.eof(); pecas.next())
        liberaEstoque(banco_, chave.filial, pecas.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                      core::Currency::fromDouble(pecas.fieldByName(QStringLiteral("Reservado")).asFloat()));
}

}  // namespace plexon::quotes

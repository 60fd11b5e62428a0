/*
 * Builds the quote editors' list query and their header, complement and item tables, and moves
 * them between documents. The item table is tied to the header by master fields, so it follows
 * whichever header row is current. The complement is ranged on a document key, and keys are read
 * from either the list or the header. Including a header appends it, lets a callback fill it and
 * posts it with a numbering routine that sets the number and registers the document as being
 * included. Cancelling reverses that, and both steps clear the form's document mode on the way
 * out.
 */
#include "quotes/QuoteDatasets.h"

#include "core/DatasetHelpers.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"

namespace plexon::quotes {

namespace {

// Every table is opened on the same alias and owned by `dono`, so it is deleted with that object.
db::Table* tabela(QObject* dono, const QString& nomeTabela, const QString& nome)
{
    auto* t = new db::Table(db::aliases::kBrixel, nomeTabela, dono);
    t->setObjectName(nome);
    return t;
}

}  // namespace

void criaDatasetsOrcamento(QObject* dono, db::Query*& qrOrc, db::Table*& tbOrca, db::Table*& tbOrca2,
                           db::Table*& tbOrcai, const QString& indiceItens)
{
    qrOrc = new db::Query(dono);
    qrOrc->setObjectName(QStringLiteral("qrOrc"));
    tbOrca = tabela(dono, QStringLiteral("OrcaOfic"), QStringLiteral("tbOrca"));
    tbOrca2 = tabela(dono, QStringLiteral("OrcaOfic_2"), QStringLiteral("tbOrca2"));
    tbOrcai = tabela(dono, QStringLiteral("OrcaOfii"), QStringLiteral("tbOrcai"));
    // An empty `indiceItens` leaves the item table on the index its constructor gave it.
    if (!indiceItens.isEmpty()) tbOrcai->setIndexName(indiceItens);
    // Pairs header fields Filial;Tipo;Codigo with item fields Filial;Tipo;NumOrca, in that order,
    // so the item rows shown are those whose NumOrca equals the current header's Codigo.
    tbOrcai->setMasterSource(tbOrca, QStringLiteral("Filial;Tipo;Codigo"), QStringLiteral("Filial;Tipo;NumOrca"));
}

void reabreLista(db::Query& lista, const QString& sql, const QVariantList& valores)
{
    // Closed first so that the new SQL and bindings take effect on the next open.
    lista.close();
    lista.clearSql();
    // Old bindings are cleared so that values from the previous SQL do not shift the new ones.
    lista.clearBindings();
    lista.setSql(sql);
    // Values bind by position in list order, so they must match the order of the placeholders in
    // `sql`.
    for (const QVariant& v : valores) lista.addBindValue(v);
    lista.open();
}

void abreTabelasOrcamento(db::Table* tbOrca, db::Table* tbOrca2, db::Table* tbOrcai)
{
    // Tables already open are not opened again, so they keep their position and any pending edit.
    for (db::Table* t : {tbOrca, tbOrca2, tbOrcai})
        if (!t->active()) t->open();
}

bool posicionaComplemento(db::Table& complemento, const DocumentKey& chave)
{
    // Opened on demand, so the range can be set even before the editor has opened the table.
    if (!complemento.active()) complemento.open();
    // The range is given as branch, type and code, so the active index must start with those
    // fields in that order.
    complemento.setRange({chave.filial, chave.tipo, chave.codigo});
    return !complemento.isEmpty();
}

DocumentKey chaveDaLista(db::Dataset& lista)
{
    // Checked before any fieldByName, so no field is read from a closed list or from one without
    // rows.
    if (!lista.active() || lista.isEmpty()) return {};
    return {lista.fieldByName(QStringLiteral("Filial")).asInteger(),
            lista.fieldByName(QStringLiteral("Tipo")).asString(),
            lista.fieldByName(QStringLiteral("Codigo")).asInteger()};
}

DocumentKey chaveDoCabecalho(db::Dataset& cabecalho)
{
    return {cabecalho.value(QStringLiteral("Filial")).toInt(), cabecalho.value(QStringLiteral("Tipo")).toString(),
            cabecalho.value(QStringLiteral("Codigo")).toInt()};
}

bool incluiCabecalho(foundation::RegisterForm& form, db::Table& tbOrca, int filial, const QString& tipo, int limite,
                     const std::function<void()>& preenche, int& numero,
                     NumeracaoDocumento numeracao)
{
    // A new document a workstation left when it died is taken over first: its number is free again.
    removeDocumentosAbandonados(tbOrca.database(), filial);
    tbOrca.append();
    tbOrca.setValue(QStringLiteral("Filial"), filial);
    tbOrca.setValue(QStringLiteral("Tipo"), tipo);
    // An empty callback is skipped, and the header is then posted with only branch and type set;
    // when one is given, it runs after those two are set and can read them.
    if (preenche) preenche();
    try {
        // Marked and held under its record lock from the transaction that posts it until its save
        // or cancel.
        numero = numeracao == NumeracaoDocumento::PorFilial
                     ? postWithNewBranchNumber(tbOrca, &documentosEmInclusao())
                     : postWithNewNumber(tbOrca, limite, &documentosEmInclusao());
    } catch (const db::DbError& e) {
        // Nothing was written: the new header is dropped and the list stays.
        tbOrca.cancel();
        // With the mode cleared, the form no longer counts as including, and the caller sees
        // false.
        form.ModoDocumento.clear();
        ui::error(e.message());
        return false;
    }
    return true;
}

void cancelaCabecalho(foundation::RegisterForm& form, db::Table& tbOrca, db::Table& tbOrca2,
                      const std::function<void()>& atualizaLista)
{
    // The key is read before the cancels, while the header still holds the values of the document
    // being dropped.
    const DocumentKey chave = chaveDoCabecalho(tbOrca);
    tbOrca2.cancel();
    tbOrca.cancel();
    // Only a document being included is removed and the list refreshed; a document opened for edit
    // keeps its row.
    if (form.ModoDocumento == foundation::kIncludeMode) {
        DocumentRemoval(tbOrca.database()).cancelaInclusao(chave);
        atualizaLista();
    }
    form.ModoDocumento.clear();
}

}  // namespace plexon::quotes

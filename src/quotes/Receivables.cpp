/*
 * Writes and removes the receivables side of a sales order. It matches receivables by branch,
 * system "0", customer and a number prefix, copies a receivable's six key fields into its
 * complement table, and posts an order's accounting batch. The delete and the count on Duplicat
 * share one condition and one value list, so they always select the same rows.
 * GravaLancamentosDuplicata works inside one write transaction: it clears the document's earlier
 * postings, makes sure the day's batch header exists, then appends one pair of postings for each
 * non-zero part.
 */
#include "quotes/Receivables.h"

#include "core/DatasetHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/db/Values.h"

#include <utility>

namespace plexon::quotes {

namespace {

// Kept as text to match the one-character Sistema field it is compared with.
const QString kSistema = QStringLiteral("0");
// Batch type, settlement number and business code stamped on the header and on every posting; the
// settlement number also selects the postings to delete.
constexpr int kTipoLote = 2;
constexpr int kNumBaixa = 1;
constexpr int kCodNegocio = 1;

const QStringList& chaveDuplica2()
{
    static const QStringList campos{"Filial", "Sistema", "Data_Ven", "Duplicata", "Cod_Clifor", "Data_Ent"};
    return campos;
}

QString seisDigitos(int numero)
{
    // Zero-padded to six places: 57 gives "000057"; a longer number keeps all its digits.
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// The receivables of an order's number: the condition and its values.
QString duplicatasDoNumero()
{
    // The value list built below must follow these four placeholders in order.
    return QStringLiteral(" FROM Duplicat WHERE Filial = ? AND SISTEMA = ? AND Cod_Clifor = ? AND DUPLICATA LIKE ?") +
           QLatin1String(db::kLikeEscape);
}

QVariantList valoresDoNumero(int filial, int codClifor, int numero)
{
    // A prefix pattern on the six-digit number, so order 57 matches "000057" and its installments
    // "000057/2", "000057/3".
    return {filial, kSistema, codClifor, db::prefixPattern(seisDigitos(numero))};
}

}  // namespace

QString NumeroDuplicata(int numeroPedido, int parcela)
{
    // Installment 1, or any value below 2, gives the bare number; order 57 with installment 3
    // gives "000057/3".
    if (parcela > 1) return seisDigitos(numeroPedido) + QLatin1Char('/') + QString::number(parcela);
    return seisDigitos(numeroPedido);
}

void registerReceivableTables()
{
    // duplica2 holds only the six key fields, in the same order LocalizaOuIncluiDuplicata copies
    // them.
    db::registerTable(db::TableDef("duplica2")
                          .shortInt("Filial")
                          .text("Sistema", 1)
                          .date("Data_Ven")
                          .text("Duplicata", 10)
                          .longInt("Cod_Clifor")
                          .date("Data_Ent")
                          .key(chaveDuplica2()));
    db::registerTable(db::TableDef("Lotectb")
                          .shortInt("Filial")
                          .longInt("Num_Lote")
                          .shortInt("Tipo_Lote")
                          .date("Dt_Movim")
                          .key({"Filial", "Num_Lote", "Tipo_Lote"}));
    db::registerTable(db::TableDef("TIPOD_CC").longInt("TDoc_Cod").text("TDOC_NOME", 30).key({"TDoc_Cod"}));
    db::registerTable(db::TableDef("CustoCC").shortInt("Cod_CCusto").text("NOME_CC", 30).key({"Cod_CCusto"}));
}

void ExcluiDuplicatasOrcamento(db::Database& banco, int filial, int codClifor, int numero)
{
    // Returns quietly when the table is missing instead of running the DELETE.
    if (!banco.tableExists(QStringLiteral("Duplicat"))) return;
    banco.exec(QStringLiteral("DELETE") + duplicatasDoNumero(), valoresDoNumero(filial, codClifor, numero));
}

bool TemDuplicatasPedido(db::Database& banco, int filial, int codClifor, int numero)
{
    if (!banco.tableExists(QStringLiteral("Duplicat"))) return false;
    // The count uses the same condition as the delete, with values bound positionally.
    db::Query q(banco.folder(), QStringLiteral("SELECT COUNT(*)") + duplicatasDoNumero());
    for (const QVariant& v : valoresDoNumero(filial, codClifor, numero)) q.addBindValue(v);
    q.open();
    return q.field(0).asInteger() > 0;
}

void LocalizaOuIncluiDuplicata(db::Dataset& origem, db::Table& destino)
{
    QVariantList chave;
    // Values are read in key order, the same order findKey compares them on destino.
    for (const QString& campo : chaveDuplica2()) chave << origem.value(campo);
    destino.open();
    if (!destino.findKey(chave)) {
        destino.append();
        for (int i = 0; i < chave.size(); ++i) destino.setValue(chaveDuplica2()[i], chave[i]);
        try {
            // On a failed post the pending row is cancelled before the error is passed on.
            destino.post();
        } catch (...) {
            destino.cancel();
            throw;
        }
    }
    destino.close();
}

QString DocumentoLancamento(const LancamentosDuplicata& l)
{
    // Order 57 for customer 12 gives "000057*000012*" followed by the emission date as YYMMDD.
    return NumeroDuplicata(l.numeroPedido) + QLatin1Char('*') + seisDigitos(l.codClifor) + QLatin1Char('*') +
           l.dtEmissao.toString(QStringLiteral("yyMMdd"));
}

void GravaLancamentosDuplicata(db::Database& banco, const LancamentosDuplicata& l)
{
    const QString documento = DocumentoLancamento(l);
    // The batch number is the emission date read as a yyyyMMdd integer, so every order emitted on
    // one day shares one batch per branch.
    const int numeroLote = l.dtEmissao.toString(QStringLiteral("yyyyMMdd")).toInt();
    db::WriteTransaction transacao(banco);
    banco.ensureTablesOf(QStringLiteral("SELECT * FROM Loteictb"));
    // Removing this document's earlier postings first means a second run replaces its lines rather
    // than adding to them.
    banco.exec(QStringLiteral("DELETE FROM Loteictb WHERE Filial = ? AND Cod_Clifor = ? AND DOCUMENTO = ?"
                              " AND Num_Baixa = ?"),
               {l.filial, l.codClifor, documento, kNumBaixa});

    db::Table lote(banco.folder(), QStringLiteral("Lotectb"));
    lote.open();
    // Keyed by branch, day and batch type; only the first order of a day creates the header.
    if (!lote.findKey({l.filial, numeroLote, kTipoLote})) {
        lote.append();
        lote.setValue(QStringLiteral("Filial"), l.filial);
        lote.setValue(QStringLiteral("Num_Lote"), numeroLote);
        lote.setValue(QStringLiteral("Tipo_Lote"), kTipoLote);
        lote.setValue(QStringLiteral("Dt_Movim"), l.dtEmissao);
        lote.post();
    }

    struct Lancamento {
        int conta;
        core::Currency valor;
        int debitoCredito;
    };
    QList<Lancamento> lancamentos;
    // Each non-zero part gives two postings of the same value: the customer's code with D_C 0,
    // then the part's account with D_C 1; a cash total of 100 and a credit total of 0 give two
    // postings.
    if (l.totalAVista != 0)
        lancamentos << Lancamento{l.codClifor, l.totalAVista, 0} << Lancamento{l.contaAVista, l.totalAVista, 1};
    if (l.totalAPrazo != 0)
        lancamentos << Lancamento{l.codClifor, l.totalAPrazo, 0} << Lancamento{l.contaAPrazo, l.totalAPrazo, 1};
    db::Table itens(banco.folder(), QStringLiteral("Loteictb"));
    itens.open();
    for (const Lancamento& lanc : lancamentos) {
        itens.append();
        const QList<std::pair<QString, QVariant>> valores{
            {QStringLiteral("Filial"), l.filial},
            {QStringLiteral("Num_Lote"), numeroLote},
            {QStringLiteral("Tipo_Lote"), kTipoLote},
            {QStringLiteral("Cod_Reduz"), lanc.conta},
            {QStringLiteral("VLR_CONTAB"), lanc.valor.toDouble()},
            {QStringLiteral("D_C"), lanc.debitoCredito},
            {QStringLiteral("DT_MOVIM"), l.dtEmissao},
            {QStringLiteral("DOCUMENTO"), documento},
            {QStringLiteral("Num_Baixa"), kNumBaixa},
            {QStringLiteral("HISTORICO"),
             QStringLiteral("EMISSAO DUPLICATA NUMERO: ") + NumeroDuplicata(l.numeroPedido)},
            {QStringLiteral("Cod_Clifor"), l.codClifor},
            {QStringLiteral("DT_LANCAM"), os::Clock::today()},
            {QStringLiteral("ANO_MES"), l.dtEmissao.toString(QStringLiteral("yyyyMM"))},
            {QStringLiteral("CodNegocio"), kCodNegocio},
        };
        for (const auto& [campo, valor] : valores) itens.setValue(campo, valor);
        itens.post();
    }
    // Any exception before this leaves the transaction uncommitted.
    transacao.commit();
}

}  // namespace plexon::quotes

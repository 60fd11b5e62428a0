/*
 * Extends the shared movement module for the order screens. It registers which side rows are
 * deleted before an invoice or an item, and hooks the invoice post so the automatic observation
 * lines get written. It also adds calculated fields to invoices, items, products and order
 * headers. The two observation tables split one table by sequence and refresh after each invoice
 * post. The monthly balance is computed only while TSaldoProd is open.
 */
#include "data/DMMovPed.h"

#include "core/Contexto.h"
#include "data/InvoiceObservations.h"
#include "data/MovementCalculations.h"
#include "data/SaldoFisicoMes.h"
#include "platform/os/Clock.h"

namespace plexon::data {

namespace {

// Reads the field as a double and turns it into Currency. A null value reads as 0.
core::Currency dinheiro(db::Dataset& ds, const char* campo)
{
    return core::Currency::fromDouble(ds.value(QLatin1String(campo)).toDouble());
}

}  // namespace

TDMMovPed::TDMMovPed(QObject* parent) : MovementDataModule(QStringLiteral("DMMovPed"), parent)
{
    apagaAntes(TNotas, kChaveNota,
               {QStringLiteral("NOTAS3"), QStringLiteral("NOTAS4"), QStringLiteral("NotasVivaVido"),
                QStringLiteral("NOTAS_Carimbos")});
    apagaAntes(TNotai, kChaveItemNota,
               {QStringLiteral("NOTAI3"), QStringLiteral("nfe_notai_veic"), QStringLiteral("nfe_notai_medicamentos"),
                QStringLiteral("Nfe_notai_imp"), QStringLiteral("nfe_notai_comb")});

    // Runs inside the invoice header's post, so the observation lines go into the same transaction
    // as the header. The installation, branch name, today's date and parameter reader are taken
    // from the current context at each post.
    TNotas->withinPost = [this](bool, const db::Row&) {
        const core::Contexto& c = core::contexto();
        AcrescentaObservacoesNota(*TNotas, TNotas->databaseName(),
                                  {c.NumeroClienteInstalacao, c.NomeFilial, os::Clock::today(), LeParametroLogico});
    };
    TNotas->addCalculatedField(calculatedField(QStringLiteral("CALC_CategoriaNF"), db::FieldType::Text, 10));
    // Recomputed for each record from the access key, protocol, status and series. The field holds
    // up to 10 characters.
    TNotas->onCalcFields = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("CALC_CategoriaNF"), CategoriaNF(ds.value(QStringLiteral("ChaveAcesso")).toString(),
                                                                    ds.value(QStringLiteral("Protocolo")).toString(),
                                                                    ds.value(QStringLiteral("StatusCUP")).toString(),
                                                                    ds.value(QStringLiteral("SERIE")).toString()));
    };
    TNotai->addCalculatedField(calculatedField(QStringLiteral("Vlr_TotItem"), db::FieldType::Number));
    // The item total is worked out in Currency from the ICMS bases, the IPI value and the ICMS
    // substitution value, then stored as a double.
    TNotai->onCalcFields = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("Vlr_TotItem"),
                    VlrTotItem(dinheiro(ds, "Bt_Icms"), dinheiro(ds, "Bi_Icms"), dinheiro(ds, "Bo_Icms"),
                               dinheiro(ds, "Vlr_Ipi"), dinheiro(ds, "Vlr_IcmSub"))
                        .toDouble());
    };

    // Observation lines below 1000 are printed; the complementary ones start at 1000, so that
    // no line falls between the two.
    const QString chaveObs = QStringLiteral("Filial;Cod_Clifor;Num_Nota;DT_ENTRADA");
    TObserfat = tabela("TObserfat", QStringLiteral("Obserfat"));
    TObserfat->setFilter(QStringLiteral("Seq_Obs < ?"), {kSeqObsComplementares});
    TObsCompl = tabela("TObsCompl", QStringLiteral("Obserfat"));
    TObsCompl->setFilter(QStringLiteral("Seq_Obs >= ?"), {kSeqObsComplementares});
    for (UnitOfWorkTable* obs : {TObserfat, TObsCompl}) {
        obs->setMasterSource(TNotas, chaveObs, chaveObs);
        obs->setFiltered(true);
    }
    // Refreshes each open observation table so the lines written during withinPost are shown.
    // Closed tables stay closed.
    TNotas->afterPost = [this](db::Dataset&) {
        for (UnitOfWorkTable* obs : {TObserfat, TObsCompl})
            if (obs->active()) obs->refresh();
    };

    TEstProma = tabela("TEstProma", QStringLiteral("Estproma"));
    TSaldoProd = tabela("TSaldoProd", QStringLiteral("sldpr"));
    TEstProma->addCalculatedField(calculatedField(QStringLiteral("SaldoMes"), db::FieldType::Number));
    TEstProma->onCalcFields = [this](db::Dataset& ds) {
        // While the balance table is closed, no balance lookup runs and the field is left unset.
        if (!TSaldoProd->active()) return;
        // Balance for the product's branch and reduced code in the current month, with the month
        // passed as year and month in six digits.
        const core::Currency saldo =
            SaldoFisicoMes(TSaldoProd->databaseName(), ds.value(QStringLiteral("Filial")).toInt(),
                           os::Clock::today().toString(QStringLiteral("yyyyMM")),
                           ds.value(QStringLiteral("Cod_Reduz")).toInt(), QString(), 0);
        ds.setValue(QStringLiteral("SaldoMes"), saldo.toDouble());
    };

    // Columns named one by one: orders and customers share `Filial`, `Cod_Clifor` and `Cod_Vend1`.
    QPdcps = new db::Query(
        db::aliases::kBrixel,
        QStringLiteral(
            "Select P.Filial, P.Sistema, P.Num_Pdcp, P.Cod_Clifor, P.Nat_Oper, P.Dt_Emissao, P.DataAutoriza,\n"
            "P.Dt_iniEnt, P.Cod_Vend1, P.OrdCompCli, C.Nome, C.CGC, P.Situacao\n"
            "From Pdcps P, Clifor C\n"
            "Where C.Filial = P.Filial\n"
            "and C.Cod_Clifor = P.Cod_Clifor"),
        this);
    QPdcps->setObjectName(QStringLiteral("QPdcps"));
    QPdcps->addCalculatedField(calculatedField(QStringLiteral("SituacaoPedido"), db::FieldType::Text, 20));
    // The order status text is derived from the `Situacao` code for each record.
    QPdcps->onCalcFields = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("SituacaoPedido"), SituacaoPedido(ds.value(QStringLiteral("Situacao")).toString()));
    };
}

}  // namespace plexon::data

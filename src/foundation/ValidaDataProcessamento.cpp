/*
 * Refuses a posting dated before a processing date. The branch's date in `Filial` and the module's
 * own date in its configuration table are both read fresh on each call. Every refusal shows its
 * message, and the other check still runs.
 */
#include "foundation/ValidaDataProcessamento.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// One row per module: the configuration table holding its `Data`, whether that table is keyed by
// branch, and the refusal text.
struct DataDoModulo {
    const char* modulo;
    const char* tabela;
    bool porFilial;
    const char* mensagem;
};

const DataDoModulo kModulos[] = {
    {"ESTOQUE", "Estoqcfg", true, "Lançamento no estoque menor que a data de processamento"},
    {"FATURAMENTO", "FATURCFG", true, "Lançamento no faturamento menor que a data de processamento"},
    {"FINANCEIRO", "CRECFG", true, "Lançamento no financeiro menor que a data de processamento"},
    {"ESCRITA", "Escricfg", true, "Lançamento na escrita fiscal menor que a data de processamento"},
    {"CONTABILIDADE", "CONTCFG", false, "Lançamento na contabilidade menor que a data de processamento"},
};

// The date field of the branch's row (or of the table's first row); null when there is none.
QDate leData(const QString& tabela, const QString& campo, bool porFilial)
{
    db::Table t(db::aliases::kBrixel, tabela);
    t.open();
    // A keyed table is searched for the current branch. Otherwise any row will do, and the row the
    // table opens on is read.
    const bool achou = porFilial ? t.findKey({contexto().FilialAtual}) : !t.isEmpty();
    return achou ? t.fieldByName(campo).asDate() : QDate();
}

// True when the posting falls before the date; a missing date refuses nothing.
bool antesDe(const QDateTime& lancamento, const QDate& data)
{
    // Midnight of the date is compared, so any time on the date itself passes. For example, date
    // 10/03 and posting 10/03 08:00: 00:00 > 08:00 is false, so the posting is valid.
    return data.isValid() && data.startOfDay() > lancamento;
}

}  // namespace

bool ValidaDataProcessamento(const QString& Modulo, const QDateTime& DataLancamento)
{
    bool valido = true;
    if (Modulo != QLatin1String("CONTABILIDADE") &&
        antesDe(DataLancamento, leData(QStringLiteral("Filial"), QStringLiteral("DataProces"), true))) {
        valido = false;
        ui::message(QStringLiteral("Lancamento menor que a data de processamento"));
    }
    for (const DataDoModulo& m : kModulos) {
        // A module name not in the list matches no row, so it gets only the branch check.
        if (Modulo != QLatin1String(m.modulo)) continue;
        if (antesDe(DataLancamento, leData(QLatin1String(m.tabela), QStringLiteral("Data"), m.porFilial))) {
            valido = false;
            ui::message(QString::fromUtf8(m.mensagem));
        }
    }
    return valido;
}

}  // namespace plexon::foundation

#pragma once
// The observation lines that are added to an invoice (`OBSERFAT`) each time its header is
// posted: a holiday notice, the IPI suspension text, the customer's purchase order and the
// customer code, by installation. Lines below sequence 1000 are the printed observations;
// from 1000 on they are the complementary ones, which this never touches.
#include <QDate>
#include <QString>
#include <functional>

namespace plexon::db {
class Dataset;
}

namespace plexon::data {

// First sequence of the complementary observations.
inline constexpr int kSeqObsComplementares = 1000;

struct ContextoObservacoes {
    int instalacao = 0;  // NumeroClienteInstalacao
    QString nomeFilial;
    QDate hoje;
    // Company parameter of the current branch (read only when a rule needs it).
    std::function<bool(const QString&)> leParametroLogico;
};

// Adds or updates the invoice's automatic lines in `databaseName`. `nota` shows the invoice
// header as posted. Each line is added once however often the header is posted; new lines
// take the sequence after the last printed line, or the first free one below 1000 when that
// would reach the complementary observations.
void AcrescentaObservacoesNota(db::Dataset& nota, const QString& databaseName, const ContextoObservacoes& contexto);

}  // namespace plexon::data

#include "data/DMMovEst.h"

namespace plexon::data {

TDMMovEst::TDMMovEst(QObject* parent) : MovementDataModule(QStringLiteral("DMMovEst"), parent)
{
    const QStringList ladosDoItem{QStringLiteral("nfe_notai_veic"), QStringLiteral("nfe_notai_medicamentos"),
                                  QStringLiteral("Nfe_notai_imp")};
    apagaAntes(TNotas, kChaveNota, {QStringLiteral("NOTAS3"), QStringLiteral("NOTAS4")});
    // The item's complement goes with its own side rows, as deleting it alone does.
    apagaAntes(TNotai, kChaveItemNota, ladosDoItem + QStringList{QStringLiteral("NOTAI3")});
    apagaAntes(TNotai_3, kChaveItemNota, ladosDoItem);

    TDuplicata->afterInsert = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("Tdoc_Cod"), 1);
        ds.setValue(QStringLiteral("Cod_Histo"), 1);
    };
}

}  // namespace plexon::data

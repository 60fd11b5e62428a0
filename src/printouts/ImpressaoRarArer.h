#pragma once
// The production order of the firm whose documents are made to order: the editor fills the
// form's memory table `Jtmp` with every item twice (copy 1, then copy 2) and the form goes
// straight to the preview of `RepOrdemProducao`, one complete document per copy; the form itself
// is never shown and lives for that one print.
#include "foundation/PrintoutForms.h"

#include <QObject>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

class TfoImpressaoRarArer : public QObject, public foundation::PrintoutForm {
    Q_OBJECT
public:
    explicit TfoImpressaoRarArer(QObject* parent = nullptr);
    ~TfoImpressaoRarArer() override;

    db::Dataset* memoryTable() override;
    void present(foundation::EditorDatasets& editor) override;

    // The production order over the memory table and the editor's datasets.
    std::unique_ptr<print::BandedReport> RepOrdemProducao(foundation::EditorDatasets& editor);

    db::Query* Jtmp;

private:
    db::Query* semDados_;  // stands for a dataset the editor does not publish
};

// Fields of the memory table.
inline const QString kJtmpCopia = QStringLiteral("JtmpCopia");
inline const QString kJtmpQuantidade = QStringLiteral("JtmpQuantidade");
inline const QString kJtmpReferencia = QStringLiteral("JtmpReferencia");
inline const QString kJtmpDescricao = QStringLiteral("JtmpDescricao");
inline const QString kJtmpObs = QStringLiteral("JtmpObs");

// The "Finalidade" boxes marked for the header's `Origem`: {Pedido, Estoque}.
std::pair<bool, bool> productionOrderPurpose(const QString& origem);

// A quantity as the order prints it: to four decimals ("0.0000").
QString productionOrderQuantity(const QVariant& quantity);

}  // namespace plexon::printouts

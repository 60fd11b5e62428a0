#pragma once
// The order-movement data module. Of its datasets only the monthly stock balance is ever
// opened: the quote editor opens `TSldProd` while it is shown and passes it to SaldoFisicoMes
// when it saves a part item. Created at start-up into `DMMovPed`, alive until the end; the
// dataset is on the alias "Brixel" and starts closed.
#include "platform/db/Table.h"

#include <QObject>

namespace plexon::data {

class TDMMovPed : public QObject {
    Q_OBJECT
public:
    explicit TDMMovPed(QObject* parent = nullptr);

    // `SLDPR` on its primary key (branch, month, product, size, deposit), no range or filter.
    db::Table* TSldProd;
};

// The instance created at start-up.
inline TDMMovPed* DMMovPed = nullptr;

}  // namespace plexon::data

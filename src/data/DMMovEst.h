#pragma once
// The stock movement data module: invoices, their items and receivables as the suite's stock
// screens adopt them. Deleting an invoice takes its header complements, deleting an item its
// complement with the vehicle, medicine and import rows, deleting a receivable its
// complement; a receivable inserted here starts with document type 1 and history code 1.
// Created at start-up into `DMMovEst`, alive until the end; every dataset starts closed.
#include "data/MovementDataModule.h"

namespace plexon::data {

class TDMMovEst : public MovementDataModule {
    Q_OBJECT
public:
    explicit TDMMovEst(QObject* parent = nullptr);
};

// The instance created at start-up.
inline TDMMovEst* DMMovEst = nullptr;

}  // namespace plexon::data

#pragma once
// The printed list of the equipment of every branch, by description and model.
#include "platform/print/BandedReport.h"

#include <memory>

namespace plexon::services {

std::unique_ptr<print::BandedReport> RelacaoEquipamentos(const QString& banco);

}  // namespace plexon::services

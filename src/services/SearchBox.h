#pragma once
// The search boxes of the service registers' lists: by code the typed text must be a whole
// number (otherwise the conversion error is raised, as the list cannot move), by a text column
// the list moves to the first row that begins with it, letter case ignored.
#include <QString>

namespace plexon::ui {
class DatasetModel;
}

namespace plexon::services {

void PesquisaNaLista(ui::DatasetModel& modelo, const QString& campo, bool porCodigo, const QString& texto);

}  // namespace plexon::services

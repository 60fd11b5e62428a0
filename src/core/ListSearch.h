#pragma once
// The search box of the document and register lists: as the user types, the list moves to the
// first row that matches in the column of the chosen order.
#include <QString>

namespace plexon::ui {
class DatasetModel;
}

namespace plexon::core {

enum class BuscaLista {
    Codigo,  // the text read as a whole number equals the column's number
    Data,    // a whole "dd/MM/yyyy" date equals the column's date; a shorter text is still being typed
    Inicio,  // the column begins with the text, letter case ignored
};

// Moves the model's dataset to the first row of the list whose column `campo` matches; a text
// that cannot match (not a number, not a date) leaves the list where it is.
void PosicionaLista(ui::DatasetModel& modelo, const QString& campo, BuscaLista busca, const QString& texto);

}  // namespace plexon::core

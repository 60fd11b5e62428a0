#pragma once
// The search boxes of the service registers' lists: by code the typed text must be a whole
// number (otherwise the conversion error is raised, as the list cannot move), by a text column
// the list moves to the first row that begins with it, letter case ignored.
#include <QString>

#include <functional>

class QLineEdit;
class QObject;
class QTableView;

namespace plexon::ui {
class DatasetModel;
class OrderedGridModel;
}  // namespace plexon::ui

namespace plexon::services {

void PesquisaNaLista(ui::DatasetModel& modelo, const QString& campo, bool porCodigo, const QString& texto);

// A list's search box: typing runs `busca` behind the forms' error boundary; `filtro` (the form)
// gets its events, to empty it when it is entered.
QLineEdit* caixaPesquisa(const QString& nome, QObject* filtro, std::function<void()> busca);
// A read-only list grid over the model; a click on a title runs `titulo` with the column behind
// the error boundary.
QTableView* gradeOrdenada(const QString& nome, ui::OrderedGridModel* modelo, std::function<void(int)> titulo);

}  // namespace plexon::services

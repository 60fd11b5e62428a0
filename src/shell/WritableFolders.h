#pragma once
// The folders and files a workstation writes its work to: the program folder (layouts, the last
// company), and while the data is kept in files, the install folder, the chosen company's folder
// and the work tables' folder, with the data files in them (the database file, its log and the
// log's index). One this user cannot write (a folder made read-only, a share mounted so, a data
// file of another user's or made read-only) is said once, as the program opens the company, in
// one message that names each by what it is and where it lies; what cannot be written
// afterwards (a window's layout) is only logged.
#include <QList>
#include <QString>

namespace plexon::shell {

struct LugarGravado {
    QString descricao;     // what it is to the user: "pasta do programa", "pasta da empresa DEMO"
    QString caminho;       // where it lies (local path)
    bool arquivo = false;  // a data file in one of the folders, rather than a folder
};

// The folders and data files the program writes to once the company `nomeEmpresa` in
// `pastaEmpresa` is open, each folder followed by its data files.
QList<LugarGravado> lugaresGravados(const QString& nomeEmpresa, const QString& pastaEmpresa);

// The message naming the folders and files this user cannot write; empty when there are none.
QString mensagemLugaresSemGravacao(const QList<LugarGravado>& semGravacao);

// Says, in one message, which of the folders and files this user cannot write (a file only when
// its folder can be written: the folder's line says it all), each once in the program's run.
// Returns those that cannot be written.
QList<LugarGravado> avisaLugaresSemGravacao(const QList<LugarGravado>& lugares);

}  // namespace plexon::shell

#pragma once
// The folders a workstation writes its work to: the program folder (layouts, work tables, the
// last company), and while the data is kept in files, the install folder and the chosen company's
// folder. One this user cannot write (a folder made read-only, a share mounted so) is said once,
// as the program opens the company, in one message that names each such folder by what it is and
// where it lies; what cannot be written afterwards (a window's layout) is only logged.
#include <QList>
#include <QString>

namespace plexon::shell {

struct PastaGravada {
    QString descricao;  // what it is to the user: "pasta do programa", "pasta da empresa DEMO"
    QString caminho;    // where it lies (local path)
};

// The folders the program writes to once the company `nomeEmpresa` in `pastaEmpresa` is open.
QList<PastaGravada> pastasGravadas(const QString& nomeEmpresa, const QString& pastaEmpresa);

// The message naming the folders this user cannot write; empty when there are none.
QString mensagemPastasSemGravacao(const QList<PastaGravada>& semGravacao);

// Says, in one message, which of the folders this user cannot write, each folder once in the
// program's run. Returns the folders that cannot be written.
QList<PastaGravada> avisaPastasSemGravacao(const QList<PastaGravada>& pastas);

}  // namespace plexon::shell

#pragma once
// The copies of a saved product into the other stores' folders: which folders an installation
// copies to, and the copy of one product into one folder as one unit of work there.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace plexon::products {

// A store or company that receives the copy.
struct LojaDestino {
    QString numero;   // as the caption shows it
    QString pasta;    // its data folder
    QString windows;  // its folder as the messages name it (drive + folder)
};

// The stores of the copy made by the save itself: installations 51 and 124 stores 1 to 7
// ("Brixel\Loja0" + number), installations 65 and 111 stores 0 and 1 but the current one
// ("Brixel\Tolmo0" + number), each on the current company's drive. A store whose folder holds
// no database is left out (an installation with fewer stores).
QList<LojaDestino> LojasDaCopiaDireta(int instalacao, int lojaAtual);

// The companies of the company list but the current store, for a product register shared by
// the companies; a company whose folder is refused is reported and left out.
QList<LojaDestino> EmpresasDaReplica();

// What stopped a copy: the table, whether its rows were being deleted, the engine's text.
struct FalhaCopia {
    QString tabela;
    bool apagando = false;
    QString erro;
};

// Copies the rows of `tabelas` whose `campos` equal `valores`, in this order, from the current
// company's folder into `pasta`: with `substitui` the rows there are deleted first (each under its
// record lock). One unit of work in the target: a failure leaves it as it was.
std::optional<FalhaCopia> CopiaLinhasParaPasta(const QString& pasta, const QStringList& tabelas,
                                               const QStringList& campos, const QVariantList& valores,
                                               bool substitui);

// Copies the rows of (`filial`, `codigo`) of `tabelas`, in this order, from the current
// company's folder into `pasta`: with `substitui` the rows there are deleted first (each under
// its record lock). One unit of work in the target: a failure leaves it as it was.
std::optional<FalhaCopia> CopiaProdutoParaPasta(const QString& pasta, const QStringList& tabelas, int filial,
                                                int codigo, bool substitui);

}  // namespace plexon::products

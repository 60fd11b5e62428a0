#pragma once
// The sizes of a product and the company's size grades: the pieces of a bulk size text, the
// grade of a size text registered once under the first free code, and the copy of a new grade
// into the other stores.
#include <QString>
#include <QStringList>

namespace plexon::products {

// The most characters a size holds.
inline constexpr int kMaxCaracteresTamanho = 4;
// Grade codes run from 1 to this.
inline constexpr int kUltimoCodigoGrade = 999;

// The pieces of a bulk size text, cut at each comma with their blanks kept (" M" stays " M");
// pieces with nothing but blanks in them are left out.
QStringList PecasTamanhos(const QString& texto);

// What registering a size text as a grade came to.
struct GradeTamanho {
    enum class Situacao { JaExistia, Criada, SemCodigo } situacao = Situacao::JaExistia;
    int codigo = 0;  // the new grade's code (Criada)
};

// Registers `tamanho` in `Tamanhos` of the current company under the first free code from 1 on,
// unless a grade with that text exists. The text is checked again and the code taken inside one
// write transaction (joining the caller's), so two workstations registering sizes at once get
// different codes and one grade per text. With codes 1 to 999 all taken nothing is written.
GradeTamanho RegistraGradeTamanho(const QString& tamanho);

// Copies the grade `codigo` into the other stores: installation 51 its stores 1 to 7 (the
// current one included), the others every company of the company list but the current store.
// Each store is one unit of work of its own; the first failure is shown with the engine's text
// and stops the copies left.
void ReplicaTamanhosLojas(int codigo);

}  // namespace plexon::products

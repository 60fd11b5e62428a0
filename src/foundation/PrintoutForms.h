#pragma once
// The hand-over between a document editor and the printout forms made for particular firms.
// The editor publishes its open datasets, positioned on the document, by their component names
// (the contract below); the forms' module registers each form by its class name. An editor asks
// for a form by name, fills the form's item query (or memory table) and presents it; the form
// reads the editor's datasets while it is shown. An editor never depends on the forms' module,
// and the forms never on the editor.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db

namespace plexon::foundation {

// One dataset of the contract: the component name a form asks for, its table and where the
// editor puts it before presenting a form.
struct PublishedDataset {
    const char* name;
    const char* table;
    const char* position;
};

// What an editor publishes to a printout form. Every dataset is positioned on the document being
// printed; a lookup that finds nothing is left empty, never on another document's row. An editor
// publishes the names it has (the level editor has no equipment, the main editor no payment
// term) and answers nullptr for the others.
inline constexpr std::array<PublishedDataset, 11> kPublishedDatasets{{
    {"tbOrca", "OrcaOfic", "the document header"},
    {"tbOrca2", "OrcaOfic_2", "the header's complement (walk-in customer, trip totals)"},
    {"tbOrcai", "OrcaOfii", "the header's items"},
    {"tbCli", "Clifor", "the customer: header's Filial and Cod_Clifor"},
    {"tbObra", "Endereco", "the job site: customer's Filial and Cod_Clifor, header's Responsavel (none for 0)"},
    {"tbEquipa", "Compress", "the equipment: header's Filial and Cod_Equipto"},
    {"tbEquipe", "Resptec", "the person who drew the document up: header's Orcamentista (also tbRecep)"},
    {"tbVend", "VENDEDOR", "the seller: header's Filial and complement's Cod_Vende"},
    {"TbMarca", "Marcas", "the equipment brand: header's Cod_MarcaEquip"},
    {"TFilial", "Filial", "the current branch, the firm's letterhead"},
    {"TVencto", "Vencto", "the payment term: list row's Filial and Vct_Codigo (level editor)"},
}};

// The datasets an editor publishes, by the names of kPublishedDatasets.
class EditorDatasets {
public:
    virtual ~EditorDatasets() = default;
    virtual db::Dataset* dataset(const QString& name) = 0;
};

class PrintoutForm {
public:
    virtual ~PrintoutForm() = default;
    // The form's item query (cached updates), which the editor closes, rewrites and opens
    // before presenting the form; nullptr for a form that takes a memory table instead.
    virtual db::Query* itemQuery() { return nullptr; }
    // The form's memory table, which the editor empties and appends to; nullptr when none.
    virtual db::Dataset* memoryTable() { return nullptr; }
    // Shows the form modally (or its report's preview) over the editor's datasets.
    virtual void present(EditorDatasets& editor) = 0;
};

using PrintoutFormFactory = std::function<std::unique_ptr<PrintoutForm>()>;

// Registers the form of that class name. A form is created at its first print and reused until
// the end of the program, unless `createdEachTime`: then every print gets a fresh form, freed
// when that print ends, so that nothing chosen or typed in one print carries over to the next.
void registerPrintoutForm(const QString& formClass, PrintoutFormFactory factory, bool createdEachTime = false);
void unregisterPrintoutForms();  // tests only
// The class names of the forms registered, in no particular order.
QStringList registeredPrintoutForms();

// One print's use of a form: a form created for the print is freed when the use ends.
class PrintoutFormUse {
public:
    PrintoutFormUse() = default;
    PrintoutFormUse(PrintoutForm* kept, std::unique_ptr<PrintoutForm> ownForm);
    PrintoutFormUse(PrintoutFormUse&&) noexcept;
    PrintoutFormUse& operator=(PrintoutFormUse&&) noexcept;
    ~PrintoutFormUse();

    explicit operator bool() const { return form_ != nullptr; }
    PrintoutForm* operator->() const { return form_; }
    PrintoutForm* get() const { return form_; }

private:
    PrintoutForm* form_ = nullptr;
    std::unique_ptr<PrintoutForm> own_;
};

// The form of that class name for one print; empty when no module registered it.
PrintoutFormUse printoutForm(const QString& formClass);

// What the editor shows when the firm's form is not part of this program; it names the form
// by its window title.
QString printoutUnavailableMessage(const QString& formClass);

}  // namespace plexon::foundation

#pragma once
// The hand-over between a document editor and the printout forms made for particular firms.
// The editor publishes its open datasets, positioned on the document (header, complement,
// customer, staff, seller, branch ...), by their component names; the forms' module registers
// each form by its class name. An editor asks for a form by name, fills the form's item query
// (or memory table) and presents it; the form reads the editor's datasets while it is shown.
// An editor never depends on the forms' module, and the forms never on the editor.
#include <QString>
#include <functional>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db

namespace plexon::foundation {

// What an editor publishes: its datasets by component name ("tbOrca", "tbCli", "TFilial"...);
// nullptr for a name it does not have.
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

// Registers the form of that class name. A form is created at its first use and then reused
// until the end of the program, unless `createdEachTime` (then a new one is made per print).
void registerPrintoutForm(const QString& formClass, PrintoutFormFactory factory, bool createdEachTime = false);
void unregisterPrintoutForms();  // tests only

// The form of that class name; nullptr when no module registered it.
PrintoutForm* printoutForm(const QString& formClass);
// Releases a form made for one print.
void releasePrintoutForm(const QString& formClass);

// What the editor shows when the firm's form is not part of this program; it names the form
// by its window title.
QString printoutUnavailableMessage(const QString& formClass);

}  // namespace plexon::foundation

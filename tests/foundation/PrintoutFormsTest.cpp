// The hand-over of a document to a firm's printout form: a form kept for the whole run, or a
// fresh one for every print that is gone when the print ends.
#include "foundation/PrintoutForms.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QString>

namespace plexon::test {
namespace {

using foundation::PrintoutForm;

// A form that remembers what was typed into it and counts the forms alive.
class TypedForm : public PrintoutForm {
public:
    // Adds one to the fixture's counter on construction and takes one off on destruction, so
    // `alive` counts the forms that exist.
    explicit TypedForm(int& alive) : alive_(alive) { ++alive_; }
    ~TypedForm() override { --alive_; }
    // Does nothing; these tests watch only lifetimes and `typed`.
    void present(foundation::EditorDatasets&) override {}
    QString typed;

private:
    // Bound to the fixture's counter by reference.
    int& alive_;
};

class PrintoutFormsTest : public ::testing::Test {
protected:
    // Unregisters the forms so no registration carries into the next test.
    void TearDown() override { foundation::unregisterPrintoutForms(); }
    // The factory captures `this` to give each new form the fixture's counter; `createdEachTime`
    // picks between a fresh form per print and one kept form.
    void registers(bool createdEachTime)
    {
        foundation::registerPrintoutForm(
            "TfoTeste", [this] { return std::make_unique<TypedForm>(alive); }, createdEachTime);
    }
    int alive = 0;
};

TEST_F(PrintoutFormsTest, AFormCreatedEachTimeIsFreshForEveryPrintAndGoneWhenItEnds)
{
    registers(true);
    {
        // The use ends with this scope.
        foundation::PrintoutFormUse primeira = foundation::printoutForm("TfoTeste");
        ASSERT_TRUE(primeira);
        static_cast<TypedForm*>(primeira.get())->typed = "OBRA NOVA";
        EXPECT_EQ(alive, 1);
    }
    // The end of the use destroyed the per-print form.
    EXPECT_EQ(alive, 0);
    foundation::PrintoutFormUse segunda = foundation::printoutForm("TfoTeste");
    ASSERT_TRUE(segunda);
    // An empty `typed` proves this is a new instance.
    EXPECT_EQ(static_cast<TypedForm*>(segunda.get())->typed, "");
    EXPECT_EQ(alive, 1);
}

TEST_F(PrintoutFormsTest, AKeptFormIsMadeOnceAndOutlivesEachPrint)
{
    registers(false);
    PrintoutForm* primeira = nullptr;
    {
        foundation::PrintoutFormUse uso = foundation::printoutForm("TfoTeste");
        primeira = uso.get();
        static_cast<TypedForm*>(primeira)->typed = "OBRA NOVA";
    }
    // The kept form outlives the end of its use.
    EXPECT_EQ(alive, 1);
    foundation::PrintoutFormUse segunda = foundation::printoutForm("TfoTeste");
    EXPECT_EQ(segunda.get(), primeira);
    EXPECT_EQ(static_cast<TypedForm*>(segunda.get())->typed, "OBRA NOVA");
    // A name never registered gives an empty use.
    EXPECT_FALSE(foundation::printoutForm("TfoOutro"));
}

TEST(PublishedDatasetsTest, EveryNameIsPublishedOnceWithItsTable)
{
    QSet<QString> nomes;
    for (const foundation::PublishedDataset& d : foundation::kPublishedDatasets) {
        EXPECT_FALSE(QString(d.table).isEmpty()) << d.name;
        nomes << d.name;
    }
    // The set equals the list's size only when no name repeats.
    EXPECT_EQ(nomes.size(), int(foundation::kPublishedDatasets.size()));
    for (const char* nome : {"tbOrca", "tbOrca2", "tbOrcai", "tbCli", "tbObra", "tbEquipa", "tbEquipe", "tbVend",
                             "TbMarca", "TFilial", "TVencto"})
        EXPECT_TRUE(nomes.contains(nome)) << nome;
}

}  // namespace
}  // namespace plexon::test

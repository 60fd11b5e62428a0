// Whether an extra address of a customer may be deleted.
#include "CompanyFolderTest.h"

#include "data/EnderecoUso.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"

using namespace plexon;

namespace {

class EnderecoUsoTest : public test::CompanyFolderTest {
protected:
    // Adds an invoice in NOTAS3 for branch 1 and type 1. An empty QVariant leaves
    // CodEnderecoDestNFe NULL.
    void nota(int numero, int cliente, QVariant endereco)
    {
        test::insertRow(pasta, "NOTAS3",
                        {{"Filial", 1},
                         {"Num_Nota", numero},
                         {"Tipo_Nota", 1},
                         {"Cod_Clifor", cliente},
                         {"DT_ENTRADA", QDate(2026, 3, 1)},
                         {"CodEnderecoDestNFe", endereco}});
    }
    // This member holds the text and kind of each message shown while the test runs.
    test::RecordedDialogs dialogs;
};

TEST_F(EnderecoUsoTest, AnAddressNoInvoiceNamesMayBeDeleted)
{
    nota(1, 10, 2);   // another address of the customer
    nota(2, 11, 1);   // the same address number of another customer
    nota(3, 10, {});  // no destination address
    // No invoice pairs customer 10 with address 1, so the deletion is allowed without any message.
    EXPECT_TRUE(data::VerificaUsoEndereco(10, 1));
    EXPECT_TRUE(dialogs.texts.isEmpty());
}

TEST_F(EnderecoUsoTest, InvoicesNamingTheAddressPreventItsDeletionAndAreCounted)
{
    nota(1, 10, 1);
    nota(2, 10, 1);
    nota(3, 10, 2);
    EXPECT_FALSE(data::VerificaUsoEndereco(10, 1));
    ASSERT_EQ(dialogs.texts.size(), 1);
    // Only invoices 1 and 2 match customer 10 with address 1, so the message reports 2
    // occurrences.
    EXPECT_EQ(dialogs.texts[0],
              "Uma ou mais ocorrências impedem que o endereço seja excluido : \n\n"
              "Encontrada(s) 2 ocorrência(s) para este endereço em notas fiscais...");
    EXPECT_EQ(dialogs.kinds[0], ui::MsgKind::Plain);
}

}  // namespace

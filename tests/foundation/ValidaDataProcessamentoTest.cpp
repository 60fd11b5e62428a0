// The processing-date check of a posting, per module.
#include "foundation/ValidaDataProcessamento.h"

#include "core/Contexto.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/StateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace plexon;
using foundation::ValidaDataProcessamento;

namespace {

const QString kFilial = "Lancamento menor que a data de processamento";
const QString kEstoque = "Lançamento no estoque menor que a data de processamento";
const QString kFaturamento = "Lançamento no faturamento menor que a data de processamento";
const QString kFinanceiro = "Lançamento no financeiro menor que a data de processamento";
const QString kEscrita = "Lançamento na escrita fiscal menor que a data de processamento";
const QString kContabilidade = "Lançamento na contabilidade menor que a data de processamento";

// Builds a moment in the same month and year that grava writes, so only day and time vary; em(11,
// 23, 59) is one minute before a module date of the 12th.
QDateTime em(int dia, int hora = 0, int minuto = 0)
{
    return QDateTime(QDate(2026, 3, dia), QTime(hora, minuto));
}

class ValidaDataProcessamentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the "Brixel" alias at the temporary folder, so every table the check or grava
        // opens lives there.
        db::aliases::set("Brixel", dir.path());
        // The check reads the current branch from the context, so each test starts on branch 1.
        core::contexto().FilialAtual = 1;
        // Every message the check shows must be a plain one answered with Ok; RecordedDialogs
        // keeps their texts in order for the cases to compare.
        dialogs.answer = [](const ui::MessageRequest& r) {
            EXPECT_EQ(r.kind, ui::MsgKind::Plain);
            return ui::Ok;
        };

        // Branch 1 processes from the 10th, its modules from the 12th (accounting the 14th);
        // branch 2 and its modules from the 20th.
        grava("Filial", 1, "DataProces", 10);
        grava("Filial", 2, "DataProces", 20);
        for (const char* t : {"Estoqcfg", "FATURCFG", "CRECFG", "Escricfg"}) {
            grava(t, 1, "Data", 12);
            grava(t, 2, "Data", 20);
        }
        grava("CONTCFG", 1, "Data", 14);
    }
    // Resets shared state, such as the current branch a test changed, so it does not carry into
    // the next test.
    void TearDown() override { test::StateGuard::reset(); }

    // Sets the date field of the branch's row, inserting the row when missing.
    static void grava(const QString& tabela, int filial, const QString& campo, int dia)
    {
        db::Table t("Brixel", tabela);
        t.open();
        // A branch row found by its key is edited, so calling grava again for the same row
        // overwrites its date.
        if (t.findKey({filial})) {
            t.edit();
        } else {
            t.insert();
            t.setValue("Filial", filial);
        }
        t.setValue(campo, QDate(2026, 3, dia));
        t.post();
    }

    test::TempDir dir;
    test::RecordedDialogs dialogs;
    // A reference to the recorded texts; they accumulate across calls, so tests clear it between
    // checks.
    QStringList& mensagens = dialogs.texts;
};

TEST_F(ValidaDataProcessamentoTest, ChecksTheBranchAndTheModuleDates)
{
    struct Caso {
        const char* modulo;
        QDateTime lancamento;
        bool valido;
        QStringList mostradas;
    };
    // Example: ESTOQUE at 23:59 on the 9th is before branch 1's 10th and its module's 12th, so
    // both texts appear, branch first, and the result is false.
    const Caso casos[] = {
        {"ESTOQUE", em(12), true, {}},
        {"ESTOQUE", em(12, 8, 30), true, {}},
        {"ESTOQUE", em(11, 23, 59), false, {kEstoque}},
        {"ESTOQUE", em(9, 23, 59), false, {kFilial, kEstoque}},
        {"FATURAMENTO", em(11), false, {kFaturamento}},
        {"FATURAMENTO", em(12), true, {}},
        {"FINANCEIRO", em(11), false, {kFinanceiro}},
        {"FINANCEIRO", em(9), false, {kFilial, kFinanceiro}},
        {"ESCRITA", em(11), false, {kEscrita}},
        {"ESCRITA", em(30), true, {}},
        {"CONTABILIDADE", em(9), false, {kContabilidade}},  // the branch date is not checked
        {"CONTABILIDADE", em(13), false, {kContabilidade}},
        {"CONTABILIDADE", em(14), true, {}},
        {"PEDIDOS", em(9), false, {kFilial}},  // other modules: only the branch date
        {"PEDIDOS", em(10), true, {}},
        {"estoque", em(11), true, {}},  // module names are exact
    };
    for (const Caso& caso : casos) {
        // Labels any failure with the module and moment of the case being checked.
        SCOPED_TRACE(std::string(caso.modulo) + " " + caso.lancamento.toString("dd/MM/yyyy HH:mm").toStdString());
        // Cleared per case so each comparison sees only that call's messages.
        mensagens.clear();
        EXPECT_EQ(ValidaDataProcessamento(caso.modulo, caso.lancamento), caso.valido);
        EXPECT_EQ(mensagens, caso.mostradas);
    }
}

TEST_F(ValidaDataProcessamentoTest, ReadsTheCurrentBranchsDates)
{
    core::contexto().FilialAtual = 2;
    // Branch 2 starts on the 20th for both branch and module, so the 15th fails both.
    EXPECT_FALSE(ValidaDataProcessamento("ESTOQUE", em(15)));
    EXPECT_EQ(mensagens, (QStringList{kFilial, kEstoque}));
    mensagens.clear();
    EXPECT_TRUE(ValidaDataProcessamento("ESTOQUE", em(20)));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ValidaDataProcessamentoTest, SeesAnotherWorkstationsNewDate)
{
    EXPECT_TRUE(ValidaDataProcessamento("ESTOQUE", em(13)));
    // The row is rewritten after a call already passed, so the check must read the stored date on
    // each call.
    grava("Estoqcfg", 1, "Data", 15);  // the stock module closes up to the 14th elsewhere
    EXPECT_FALSE(ValidaDataProcessamento("ESTOQUE", em(13)));
    EXPECT_EQ(mensagens, QStringList{kEstoque});
}

TEST_F(ValidaDataProcessamentoTest, ABranchWithoutDatesRefusesNothing)
{
    // Branch 3 has no rows in any of the tables, so even the 1st passes with no message.
    core::contexto().FilialAtual = 3;
    EXPECT_TRUE(ValidaDataProcessamento("ESTOQUE", em(1)));
    EXPECT_TRUE(mensagens.isEmpty());
}

}  // namespace

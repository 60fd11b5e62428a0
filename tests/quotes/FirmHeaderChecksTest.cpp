// The firm editor's plain rules: the thirteen header checks collected into one message, the
// bare mask counting as empty, and the list query built from its filters with bound values.
#include "quotes/FirmDocumentList.h"
#include "quotes/FirmHeaderChecks.h"

#include <gtest/gtest.h>

namespace plexon::test {
namespace {

using namespace quotes;

// Every check uses this fixed day, which equals completo()'s entry date.
const QDate kHoje(2026, 12, 14);

// Fills every field that the empty-header test lists, so a test that changes one field sees only
// that field's error.
CabecalhoFirma completo()
{
    CabecalhoFirma c;
    c.codClifor = 5;
    c.dataEntrada = "14/12/2026";
    c.dataServico = "20/12/2026";
    c.horaServico = "08:30";
    c.iluminacao = "LED";
    c.equipamento = 3;
    c.marca = 2;
    c.modelo = "X1";
    c.serie = "S-9";
    c.ano = "2010";
    c.tempoInstalacao = "2 ANOS";
    c.ferramentas = "ESCADA";
    return c;
}

TEST(FirmHeaderChecksTest, ACompleteHeaderPasses)
{
    EXPECT_TRUE(ErrosCabecalhoFirma(completo(), kHoje).isEmpty());
}

TEST(FirmHeaderChecksTest, AnEmptyHeaderListsEveryFailureInOrder)
{
    // A default CabecalhoFirma fails the eleven fill checks in this order; neither date check adds
    // a message.
    CabecalhoFirma c;
    EXPECT_EQ(
        ErrosCabecalhoFirma(c, kHoje),
        (QStringList{" Cliente não foi selecionado!", " Data de serviço não está preenchida!",
                     " Hora de serviço não está preenchida!", " Iluminação não está preenchida!",
                     " Equipamento não está preenchido!", " Marca não está preenchida!",
                     " Modelo do equipamento não está preenchido!", " Num série do equipamento não está preenchido!",
                     " Ano fabric. do equip. não está preenchido!", " Tempo instalação do equip. não está preenchido!",
                     " Ferramentas / MAterial não está preenchido!"}));
}

TEST(FirmHeaderChecksTest, TheDatesAreCheckedOnlyWhereTheyApply)
{
    struct Caso {
        bool incluindo;
        QString entrada;
        bool alterada;
        QString servico;
        QStringList erros;
    };
    const QString futuraEntrada = " Data de entrada da OS não pode ser maior que a data atual!";
    const QString passadoServico = " Data de agendamento da OS não pode ser menor que a data atual!";
    // Entry date 15/12 is after today (14/12) and fails only when incluindo is true. Service date
    // 01/12 fails only when dataServicoAlterada is set. A bare-mask service date gives only the
    // fill error, not the past-date one.
    const QList<Caso> casos{
        {true, "15/12/2026", false, "20/12/2026", {futuraEntrada}},
        {false, "15/12/2026", false, "20/12/2026", {}},  // only a new document's entry date
        {true, "14/12/2026", false, "01/12/2026", {}},   // an untouched past service date passes
        {false, "14/12/2026", true, "01/12/2026", {passadoServico}},
        {false, "14/12/2026", true, "14/12/2026", {}},  // today is not in the past
        {true, "14/12/2026", true, "  /  /    ", {" Data de serviço não está preenchida!"}},
    };
    for (const Caso& caso : casos) {
        CabecalhoFirma c = completo();
        c.incluindo = caso.incluindo;
        c.dataEntrada = caso.entrada;
        c.dataServicoAlterada = caso.alterada;
        c.dataServico = caso.servico;
        EXPECT_EQ(ErrosCabecalhoFirma(c, kHoje), caso.erros)
            << caso.entrada.toStdString() << " " << caso.servico.toStdString();
    }
}

TEST(FirmHeaderChecksTest, TheBareMaskCountsAsEmpty)
{
    // Each string in the first loop is a bare mask; a single digit or letter, as in the second
    // loop, is enough to count as filled.
    for (const char* vazio : {"", "  /  /    ", "  :  ", "__/__/____"}) EXPECT_TRUE(SoMascara(vazio)) << vazio;
    for (const char* cheio : {"01/  /    ", "8:00", "x"}) EXPECT_FALSE(SoMascara(cheio)) << cheio;
    CabecalhoFirma c = completo();
    c.horaServico = "  :  ";
    EXPECT_EQ(ErrosCabecalhoFirma(c, kHoje), QStringList{" Hora de serviço não está preenchida!"});
}

TEST(FirmHeaderChecksTest, TheMessageHoldsOneLinePerFailure)
{
    // The message is a heading, a blank line, then each error on its own line.
    EXPECT_EQ(MensagemErrosOS({" A!", " B!"}), "Erros encontrados impedem de gravar a OS : \n\n A!\n B!");
}

TEST(FirmDocumentListTest, FiltersAddBoundConditionsInOrder)
{
    struct Caso {
        FiltroListaFirma filtro;
        QString condicoes;
        QVariantList valores;
    };
    const QList<Caso> casos{
        {{}, "", {}},
        {{"12", "5", "Instalação", "Encerradas", "Codigo"},
         " AND A.Codigo = ? AND A.Cod_Clifor = ? AND A.Tipo = ? AND A.Situacao = ? ORDER BY A.Codigo",
         {12, 5, "Ins", "E"}},
        {{"", "", "Todos", "Todas", "Data Prevista"}, " ORDER BY A.DataPrevSai", {}},
        {{" 7 ", "", "Conserto", "Abertas", "Qualquer"},
         " AND A.Codigo = ? AND A.Tipo = ? AND A.Situacao = ?",
         {7, "Con", "A"}},
        {{"", "", "", "", "Cod Cliente"}, " ORDER BY A.Cod_Clifor", {}},
    };
    for (const Caso& caso : casos) {
        const ConsultaListaFirma c = MontaListaFirma(caso.filtro);
        EXPECT_TRUE(c.erro.isEmpty());
        // Only the text after "WHERE 1 = 1" is compared, so the select part can change without
        // breaking the test.
        EXPECT_TRUE(c.sql.endsWith("WHERE 1 = 1" + caso.condicoes)) << c.sql.toStdString();
        EXPECT_EQ(c.valores, caso.valores) << c.sql.toStdString();
    }
}

TEST(FirmDocumentListTest, TextThatIsNoWholeNumberNeverReachesTheQuery)
{
    // Text that is not a whole number produces an error message, and that text does not appear in
    // the SQL.
    const ConsultaListaFirma c = MontaListaFirma({"1 OR 1=1", "", "", "", "Codigo"});
    EXPECT_EQ(c.erro, "Numero OS deve ser um número inteiro.");
    EXPECT_FALSE(c.sql.contains("1=1"));
    EXPECT_EQ(MontaListaFirma({"", "abc", "", "", ""}).erro, "Cliente deve ser um número inteiro.");
}

TEST(FirmDocumentListTest, TypeNamesAndClosableTypes)
{
    EXPECT_EQ(NomeTipoOSFirma("Con"), "Conserto");
    EXPECT_EQ(NomeTipoOSFirma("Ins"), "Instalação");
    EXPECT_EQ(NomeTipoOSFirma("Orc"), "");
    // Con, Ins and Osv can be closed and Orc cannot, while only Con and Ins have display names.
    for (const char* t : {"Con", "Ins", "Osv"}) EXPECT_TRUE(TipoComEncerramento(t));
    EXPECT_FALSE(TipoComEncerramento("Orc"));
}

}  // namespace
}  // namespace plexon::test

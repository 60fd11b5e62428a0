// Loading the parameters at a branch acceptance: the one-time correction and its marker, the
// seven variables, and the hooks into the working context.
#include "ParameterFixture.h"

#include "core/ContextEvents.h"
#include "foundation/ConfigFiles.h"

#include <QFile>

using namespace plexon::core;

using namespace plexon;
using core::contexto;
using foundation::CarregaParametros;
using foundation::ConsultasCacheParametros;
using foundation::LeIni;
using foundation::parametros;

namespace {

// Adds helpers for the configuration file in the company folder and for accepting a branch the way
// the program does.
class ParametrosTest : public test::ParameterFixture {
protected:
    // The file is located from the context's company folder, so changing the company moves the
    // marker with it.
    QString cfg() const { return pastaEmpresa() + "/BrixelCfg.cfg"; }
    // Empty text when the file or the key is absent, which is how the tests below see "no marker".
    QString marca() const { return LeIni(cfg(), "BrixelIntegrado", "MarcouPar_46"); }
    void aceitaFilial(int filial)
    {
        // The branch is set before loading because the load, and the one-time correction, use the
        // context's branch.
        contexto().FilialAtual = filial;
        CarregaParametros();
    }
};

// The correction's row: code 46, the name repeated as its description, empty text, number 0 and
// the logical value True.
const QString kLinhaPar46 = "46|TransportaObsItensPedidoParaNf|TransportaObsItensPedidoParaNf||0|True";

TEST_F(ParametrosTest, ANewCompanyFolderGetsTheCorrectionOnceForTheFirstBranchAccepted)
{
    // A new company folder has no configuration file yet, hence no marker.
    ASSERT_FALSE(QFile::exists(cfg()));
    // Branch 2 is the first branch accepted, so the correction goes to branch 2, not to branch 1.
    aceitaFilial(2);
    EXPECT_EQ(linhas(2), QStringList{kLinhaPar46});
    EXPECT_EQ(marca(), "True");
    EXPECT_TRUE(QFile::exists(cfg())) << "the marker lives in the company folder";

    // Branch 1 accepted later gets nothing, because the marker belongs to the folder, not to the
    // branch.
    aceitaFilial(1);
    aceitaFilial(2);
    EXPECT_TRUE(linhas(1).isEmpty()) << "once marked, no branch of the folder is written again";
    EXPECT_EQ(linhas(2), QStringList{kLinhaPar46});
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosTest, TheMarkerCountsOnlyWhenItReadsExactlyTrue)
{
    struct Caso {
        const char* valor;
        bool corrige;
    };
    // Only the exact text "True" skips the correction; "true", "TRUE", "1" and empty text all run
    // it again.
    const Caso casos[] = {{"True", false}, {"true", true}, {"TRUE", true}, {"1", true}, {"", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        // Rows are cleared in each case so the count below reflects only this acceptance.
        apagaLinhas();
        // The marker is planted with the same section, key and file name that the load reads.
        ASSERT_TRUE(foundation::GravaIni(caso.valor, "BrixelIntegrado", "MarcouPar_46", contexto().DirEmpresa,
                                         "BrixelCfg.cfg"));
        aceitaFilial(1);
        EXPECT_EQ(linhas(1).size(), caso.corrige ? 1 : 0);
        // Whatever the marker held before, a load that ran the correction leaves it at exactly
        // "True".
        EXPECT_EQ(marca(), "True");
    }
}

TEST_F(ParametrosTest, TheMarkerIsNotWrittenWhenTheParameterWriteFails)
{
    // Code 46 is taken by another name, so the correction's insert fails on the key.
    insereLinha(1, 46, "OutroParametro", "x");  // the correction's code is taken: its insert fails
    aceitaFilial(1);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Erro na atualização da tabela de parametros Key violation.\n"));
    // A failed correction leaves the marker unwritten, so the next acceptance tries again.
    EXPECT_EQ(marca(), "");

    // Tried again at each acceptance, but the user is told once in the run.
    aceitaFilial(1);
    // Two more failing acceptances still leave a single message: the error is shown once per run,
    // not once per attempt.
    aceitaFilial(1);
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_EQ(marca(), "");

    // Once the conflicting row is gone, the next acceptance succeeds, writes the row and sets the
    // marker.
    apagaLinhas();
    aceitaFilial(1);
    EXPECT_EQ(linhas(1), QStringList{kLinhaPar46}) << "the correction is tried again";
    EXPECT_EQ(marca(), "True");
}

TEST_F(ParametrosTest, LoadsTheSevenVariablesOfTheAcceptedBranchWithOneQuery)
{
    // The marker is set first so the correction does not add a row of its own to branch 1.
    foundation::GravaIni("True", "BrixelIntegrado", "MarcouPar_46", contexto().DirEmpresa, "BrixelCfg.cfg");
    insereLinha(1, 1, "GravacaoItensOS", "Por Níveis");
    insereLinha(1, 2, "CodigoVendedorPadraoClifor", "17");
    insereLinha(1, 3, "LinkConsCnpjSitCadFinanc", "https://consulta.example/?doc=");
    insereLinha(1, 4, "IntegrarTecVivaVido", "", true);
    insereLinha(1, 5, "NaoLancaCliforContaContabil", "", true);
    insereLinha(1, 6, "PermSelListaPrecoPorCliente1a10", "", true);
    insereLinha(1, 7, "CadCliforMarcaRevendaAutomaticamente", "", true);
    insereLinha(2, 1, "GravacaoItensOS", "Padrao");

    // The snapshot comes after the inserts, so the difference counts only the load's queries.
    const int antes = ConsultasCacheParametros();
    aceitaFilial(1);
    // All seven values of the branch come from one query.
    EXPECT_EQ(ConsultasCacheParametros() - antes, 1);
    // The checks after accepting branch 2 read through this same reference, so the load must
    // overwrite the one object that parametros() returns.
    const foundation::Parametros& p = parametros();
    EXPECT_EQ(p.GravacaoItensOS, "Por Níveis");
    EXPECT_EQ(p.CodigoVendedorPadraoClifor, "17");
    EXPECT_EQ(p.LinkConsCnpjSitCadFinanc, "https://consulta.example/?doc=");
    EXPECT_TRUE(p.IntegrarTecVivaVido);
    EXPECT_TRUE(p.NaoLancaCliforContaContabil);
    EXPECT_TRUE(p.PermSelListaPrecoPorCliente1a10);
    EXPECT_TRUE(p.CadCliforMarcaRevendaAutomaticamente);

    // Branch 2 has only one row: the others fall back to their defaults, not to branch 1's.
    aceitaFilial(2);
    // The one row branch 2 has replaces the value that branch 1 left.
    EXPECT_EQ(p.GravacaoItensOS, "Padrao");
    // Values absent from branch 2 are reset to their defaults, not kept from branch 1.
    EXPECT_EQ(p.CodigoVendedorPadraoClifor, "");
    EXPECT_EQ(p.LinkConsCnpjSitCadFinanc, "");
    EXPECT_FALSE(p.IntegrarTecVivaVido);
    EXPECT_FALSE(p.NaoLancaCliforContaContabil);
    EXPECT_FALSE(p.PermSelListaPrecoPorCliente1a10);
    EXPECT_FALSE(p.CadCliforMarcaRevendaAutomaticamente);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ParametrosTest, TheCreditBureauAddressDefaultsToTheInstallationSetting)
{
    // The installation setting lives in a file in the program folder, not in the company folder.
    ASSERT_TRUE(foundation::GravaIni("https://bureau.example/consulta", foundation::kSecaoLinkConsulta,
                                     foundation::kChaveLinkConsulta, os::Paths::programDir(),
                                     foundation::kConfigBrixelIni));
    aceitaFilial(1);
    // With no company row, the link falls back to the installation setting.
    EXPECT_EQ(parametros().LinkConsCnpjSitCadFinanc, "https://bureau.example/consulta");

    // A row of the branch, written later, takes precedence once the branch is accepted again.
    insereLinha(1, 3, "LinkConsCnpjSitCadFinanc", "https://da-empresa.example/");
    aceitaFilial(1);
    EXPECT_EQ(parametros().LinkConsCnpjSitCadFinanc, "https://da-empresa.example/");
}

TEST_F(ParametrosTest, AnUnreadableTableLeavesTheDefaultsNotThePreviousValues)
{
    insereLinha(1, 1, "GravacaoItensOS", "Por Níveis");
    insereLinha(1, 4, "IntegrarTecVivaVido", "", true);
    aceitaFilial(1);
    ASSERT_TRUE(parametros().IntegrarTecVivaVido);

    // Messages are cleared so the check below looks only at this acceptance.
    tornaTabelaIlegivel();
    mensagens.clear();
    aceitaFilial(1);
    // A failed load resets the values to their defaults instead of keeping the ones loaded before.
    EXPECT_EQ(parametros().GravacaoItensOS, "");
    EXPECT_FALSE(parametros().IntegrarTecVivaVido);
    ASSERT_FALSE(mensagens.isEmpty());
    // Only the last message is checked: the correction may fail on the same table too, adding one
    // before it.
    EXPECT_TRUE(mensagens.last().startsWith("Erro na abertura da sessão de parametros : "));
}

TEST_F(ParametrosTest, TheWorkingContextDropsTheCacheAndLoadsTheParameters)
{
    foundation::hookParametersToContext();
    foundation::hookParametersToContext();  // a second call adds nothing
    insereLinha(1, 1, "GravacaoItensOS", "Por Níveis");

    // The notification alone loads the parameters; the test never calls the load itself.
    core::notifyContext(core::ContextEvent::BranchAccepted);
    EXPECT_EQ(parametros().GravacaoItensOS, "Por Níveis");
    // Two rows of branch 1: the inserted one plus the correction's.
    EXPECT_EQ(linhas(1).size(), 2) << "the correction ran once";

    const int antes = ConsultasCacheParametros();
    foundation::LeParametroTexto("Brixel", 1, "GravacaoItensOS");
    // The read right after the load is served from the copy the load filled.
    EXPECT_EQ(ConsultasCacheParametros(), antes) << "served from the copy";
    // The company-chosen event drops the copy, so the next read queries again and the count grows
    // by exactly 1.
    core::notifyContext(core::ContextEvent::CompanyChosen);
    foundation::LeParametroTexto("Brixel", 1, "GravacaoItensOS");
    EXPECT_EQ(ConsultasCacheParametros() - antes, 1) << "the company choice dropped the copy";
}

}  // namespace

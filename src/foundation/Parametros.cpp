#include "foundation/Parametros.h"
#include "platform/db/Database.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "foundation/ConfigFiles.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/os/Paths.h"

#include <QFileInfo>
#include <QSet>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

const QString kArquivoCfg = QStringLiteral("BrixelCfg.cfg");
const QString kSecaoCfg = QStringLiteral("BrixelIntegrado");
const QString kMarcaPar46 = QStringLiteral("MarcouPar_46");

// Gives the branch "TransportaObsItensPedidoParaNf" once per company folder. The marker is
// written only after the parameter, so a failed write is tried again at the next acceptance;
// its error box is shown once per run and folder, later failures are only logged. A company
// folder this user cannot write was named when the company opened: its failure is only logged.
void CorrigeParametro46(const Contexto& c)
{
    static QSet<QString> falhouNestaExecucao;
    const auto arquivo = os::Paths::childPath(c.DirEmpresa, kArquivoCfg);
    if (!arquivo || LeIni(*arquivo, kSecaoCfg, kMarcaPar46) == QLatin1String("True")) return;
    const bool jaAvisado =
        falhouNestaExecucao.contains(*arquivo) || !os::Paths::canWriteIn(QFileInfo(*arquivo).absolutePath());
    if (!GravaParametro(db::aliases::kBrixel, c.FilialAtual, QStringLiteral("TransportaObsItensPedidoParaNf"), 46, true,
                        0, {}, jaAvisado ? OnFailure::LogOnly : OnFailure::Show)) {
        falhouNestaExecucao.insert(*arquivo);
        return;
    }
    GravaIni(QStringLiteral("True"), kSecaoCfg, kMarcaPar46, c.DirEmpresa, kArquivoCfg);
}

}  // namespace

Parametros& parametros()
{
    static Parametros p;
    return p;
}

void CarregaParametros()
{
    const Contexto& c = contexto();
    FechaCacheParametros();
    CorrigeParametro46(c);

    const int filial = c.FilialAtual;
    auto texto = [&](const char* nome) { return LeParametroTexto(db::aliases::kBrixel, filial, QLatin1String(nome)); };
    auto logico = [&](const char* nome) {
        return LeParametroLogico(db::aliases::kBrixel, filial, QLatin1String(nome));
    };
    Parametros& p = parametros();
    p.GravacaoItensOS = texto("GravacaoItensOS");
    p.CodigoVendedorPadraoClifor = texto("CodigoVendedorPadraoClifor");
    p.LinkConsCnpjSitCadFinanc = texto("LinkConsCnpjSitCadFinanc");
    if (p.LinkConsCnpjSitCadFinanc.isEmpty())
        p.LinkConsCnpjSitCadFinanc =
            LeIni(os::Paths::programFile(kConfigBrixelIni), kSecaoLinkConsulta, kChaveLinkConsulta);
    p.IntegrarTecVivaVido = logico("IntegrarTecVivaVido");
    p.NaoLancaCliforContaContabil = logico("NaoLancaCliforContaContabil");
    p.PermSelListaPrecoPorCliente1a10 = logico("PermSelListaPrecoPorCliente1a10");
    p.CadCliforMarcaRevendaAutomaticamente = logico("CadCliforMarcaRevendaAutomaticamente");
}

void hookParametersToContext()
{
    static const bool ligado = [] {
        onContextChange(ContextEvent::CompanyChosen, FechaCacheParametros);
        onContextChange(ContextEvent::BranchAccepted, CarregaParametros);
        return true;
    }();
    Q_UNUSED(ligado);
}

}  // namespace plexon::foundation

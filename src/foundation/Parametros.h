#pragma once
// The company parameters that modules read from variables, loaded after each branch
// acceptance, and the print folders read from the configuration files.
#include <QString>

namespace plexon::foundation {

struct Parametros {
    // Loaded by CarregaParametros; a text without a row is empty, a logical one false.
    QString GravacaoItensOS;             // "Por Níveis" selects the level editor
    QString CodigoVendedorPadraoClifor;  // seller proposed for a new customer
    QString LinkConsCnpjSitCadFinanc;    // credit-bureau inquiry address (installation default)
    bool IntegrarTecVivaVido = false;
    bool NaoLancaCliforContaContabil = false;
    bool PermSelListaPrecoPorCliente1a10 = false;
    bool CadCliforMarcaRevendaAutomaticamente = false;

    // Set by LeDiretorioImpressao.
    QString DirImpTmp;         // local folder of the text-print spool files
    QString DirImpTmpTS;       // terminal-server client folder from the program folder's ini
    QString PastaImpressaoTS;  // folder under the terminal-server client share
};

// The one set of parameter variables of the process.
Parametros& parametros();

// Loads the parameters of the accepted branch (FilialAtual of the company folder DirEmpresa):
// drops the parameter cache, applies once per company folder the correction that gives the
// branch the parameter "TransportaObsItensPedidoParaNf" (marker `MarcouPar_46` in
// "BrixelCfg.cfg", written only when the parameter was written), then reads the seven
// variables. Read errors are reported by the store and leave the readers' defaults.
void CarregaParametros();

// Hooks the parameter store into the working context: the cache is dropped when a company is
// chosen and the parameters are loaded when a branch is accepted. Called once at start-up.
void hookParametersToContext();

// Where the installation keeps the default address of the credit-bureau inquiry:
// "ConfigBrixel.ini" of the program folder, this section and key (empty when unset).
inline const QString kSecaoLinkConsulta = QStringLiteral("ConsultaSituacaoFinanceira");
inline const QString kChaveLinkConsulta = QStringLiteral("Link");

}  // namespace plexon::foundation

#pragma once
// The working context: the process-wide values that the company choice, the branch choice and
// a start by the suite's parent program fill, and that every module reads instead of asking
// again. Plain values, no behaviour; one instance for the whole run.
#include <QString>
#include <QStringList>
#include <array>

namespace plexon::core {

// A company of the list offered at the last company choice.
struct EmpresaDaTabela {
    QString Codigo;     // LOJA formatted "%2.2d"
    QString Diretorio;  // folder relative to the alias drive
    QString Nome;
};

inline constexpr int kMaxEmpresas = 50;

struct Contexto {
    // Company context, filled at each company choice.
    QString DirEmpresa;          // alias drive + Diretorio, Windows form, no trailing separator
    bool EmpresaMatriz = false;  // DirEmpresa upper-cased contains "MATRIZ"
    int LojaAtual = 0;
    QString NomeEmpresa;  // upper-cased
    int QtdEmpresas = 0;  // companies offered (after the group filter)
    // Offered companies in table order; slot 0 is the first. Emptied at each choice.
    std::array<EmpresaDaTabela, kMaxEmpresas> TabelaEmpresas{};
    QString DirMatriz;  // Diretorio of the offered company whose LOJA is 0
    bool MultiEmpresas = false;
    bool ClienteUnico = false;     // one customer register for all companies
    bool ProdutoUnico = false;     // one product register for all companies
    bool EmpresaDbAberta = false;  // the install folder's company table is open

    // Branch context, filled when a branch is accepted.
    int FilialAtual = 0;
    int NumeroClienteInstalacao = 0;  // FATMODNF: the customer-variant number
    QString NomeFilial;
    QString CodSistema;        // "OS"
    QString CodSistemaModulo;  // copy of CodSistema
    QString DirCobol;
    bool TerminalServer = false;
    // The user switched terminal-server printing off in the print set-up: it stays off for the
    // rest of the run, whatever a later branch acceptance reads.
    bool terminalServerOffForRun = false;
    QString SistemaClifor;  // "0" customers, "1" suppliers

    // User context, filled by a start from the parent program.
    bool ExecutadoPorOsExec = false;
    bool ControlaPermissoes = false;
    QString DirBaseLogin;  // login base folder of the parent program, ends with "\"
    QString CodUsuario;
    QString NivelUsuario;  // "SUP" holds every named permission
    QString TabelaAcesso;
    QString RegistroAcesso;
    QString OperacaoAcesso;

    // Results that search dialogs leave for their caller.
    int CodCliforPesquisado = 0;
    QString NomeCliforPesquisado;
    QString ResultadoSelecaoMultipla;
};

// The one working context of the process.
Contexto& contexto();

// Command line as the program received it, without the program's name.
void storeCommandLine(const QStringList& argumentos);
// Argument n (1 is the first after the program's name), trimmed; empty when missing.
QString commandLineArgument(int n);
// True when the suite's parent program started this one: argument 1 is exactly "Os_Exec".
bool startedByOsExec();

inline const QString kOsExec = QStringLiteral("Os_Exec");

}  // namespace plexon::core

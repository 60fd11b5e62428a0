#pragma once
// How the two kinds of document are named on screen. The main menu sets the words of the
// installation each time it shows; the editors and reports title themselves with them
// ("Relatório de " + NomeDocOrdemServico, "Cadastro de " + NomeDocOrcamento).
#include <QString>

namespace plexon::core {

struct NomesDocumento {
    QString NomeDocOrcamento;     // with a trailing blank
    QString NomeDocOrdemServico;  // with a trailing blank
};

// The installation that books appointments and consultations instead of quotes and orders.
inline constexpr int kInstalacaoMarcacoes = 197;

// "Marcação " / "Consulta " at kInstalacaoMarcacoes, "Orçamento " / "Ordem de Serviço "
// elsewhere.
NomesDocumento NomesDocumentoDaInstalacao(int instalacao);

// The words in use; the standard ones until the menu first shows.
NomesDocumento& nomesDocumento();

}  // namespace plexon::core

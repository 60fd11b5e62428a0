/*
 * Picks the two document names by installation and keeps one shared copy that the menu overwrites
 * and screens read.
 */
#include "core/NomesDocumento.h"

namespace plexon::core {

NomesDocumento NomesDocumentoDaInstalacao(int instalacao)
{
    if (instalacao == kInstalacaoMarcacoes) return {QStringLiteral("Marcação "), QStringLiteral("Consulta ")};
    return {QStringLiteral("Orçamento "), QStringLiteral("Ordem de Serviço ")};
}

NomesDocumento& nomesDocumento()
{
    // Built on the first call, with the standard names; callers change it through the returned
    // reference.
    static NomesDocumento nomes = NomesDocumentoDaInstalacao(0);
    return nomes;
}

}  // namespace plexon::core

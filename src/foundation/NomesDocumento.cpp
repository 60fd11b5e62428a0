/*
 * Picks the document names by installation; the shared pair starts as installation 0's names and
 * is returned by reference, so callers can replace it.
 */
#include "foundation/NomesDocumento.h"

namespace plexon::foundation {

NomesDocumento NomesDocumentoDaInstalacao(int instalacao)
{
    if (instalacao == kInstalacaoMarcacoes) return {QStringLiteral("Marcação "), QStringLiteral("Consulta ")};
    return {QStringLiteral("Orçamento "), QStringLiteral("Ordem de Serviço ")};
}

NomesDocumento& nomesDocumento()
{
    static NomesDocumento nomes = NomesDocumentoDaInstalacao(0);
    return nomes;
}

}  // namespace plexon::foundation

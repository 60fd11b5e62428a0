/*
 * Keeps one process-wide list of actions, each with its event and an id. AvisaContexto runs the
 * actions of one event in the order they were added. RemoveAcaoContexto drops an action by the id
 * that AoMudarContexto returned.
 */
#include "core/ContextoEventos.h"

#include <vector>

namespace plexon::core {

namespace {
struct Acao {
    int id;
    EventoContexto evento;
    AcaoContexto acao;
};

std::vector<Acao>& acoes()
{
    static std::vector<Acao> lista;
    return lista;
}
}  // namespace

int AoMudarContexto(EventoContexto evento, AcaoContexto acao)
{
    // Ids count up from 1 and are shared by all events.
    static int ultimo = 0;
    acoes().push_back({++ultimo, evento, std::move(acao)});
    return ultimo;
}

void RemoveAcaoContexto(int id)
{
    std::erase_if(acoes(), [id](const Acao& a) { return a.id == id; });
}

void AvisaContexto(EventoContexto evento)
{
    // A copy, so that an action may add or remove actions.
    const std::vector<Acao> lista = acoes();
    for (const Acao& a : lista)
        if (a.evento == evento && a.acao) a.acao();
}

}  // namespace plexon::core

/*
 * Keeps a process-wide list of (id, event, action) entries. onContextChange appends an entry with
 * a rising id, and removeContextAction erases by id. notifyContext runs the matching actions in
 * insertion order over a snapshot of the list.
 */
#include "core/ContextEvents.h"

#include <vector>

namespace plexon::core {

namespace {
struct Acao {
    int id;
    ContextEvent evento;
    ContextAction acao;
};

std::vector<Acao>& acoes()
{
    static std::vector<Acao> lista;
    return lista;
}
}  // namespace

int onContextChange(ContextEvent evento, ContextAction acao)
{
    // Ids start at 1 and are never reused, so 0 never names an action.
    static int ultimo = 0;
    acoes().push_back({++ultimo, evento, std::move(acao)});
    return ultimo;
}

void removeContextAction(int id)
{
    // An unknown id changes nothing.
    std::erase_if(acoes(), [id](const Acao& a) { return a.id == id; });
}

void notifyContext(ContextEvent evento)
{
    // A copy, so that an action may add or remove actions.
    const std::vector<Acao> lista = acoes();
    // Empty actions are skipped, and an action removed by an earlier one during this call still
    // runs, because the snapshot still holds it.
    for (const Acao& a : lista)
        if (a.evento == evento && a.acao) a.acao();
}

}  // namespace plexon::core

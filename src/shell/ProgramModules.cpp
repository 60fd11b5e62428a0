/*
 * Creates the program's shared data modules and the price-list chooser in their globals, and
 * LiberaModulosPrograma releases them in reverse order. A CompanyChosen hook closes the tables of
 * three modules, so that a newly chosen company's data is read afresh.
 */
#include "shell/ProgramModules.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "data/DMAS.h"
#include "data/DMClifor.h"
#include "data/DMMovEst.h"
#include "data/DMMovPed.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "quotes/EscolheListaPreco.h"

#include <utility>

namespace plexon::shell {

namespace {
int ganchoEmpresa = -1;
}

void CriaModulosPrograma()
{
    data::DMClifor = new data::TDMClifor;
    foundation::LimiteCodigo = new foundation::TLimiteCodigo;
    data::DMMovEst = new data::TDMMovEst;
    data::DMMovPed = new data::TDMMovPed;
    // DMMovPed reads its flags for the branch current at call time.
    data::DMMovPed->LeParametroLogico = [](const QString& nome) {
        return foundation::LeParametroLogico(db::aliases::kBrixel, core::contexto().FilialAtual, nome);
    };
    data::DMAS = new data::TDMAS;
    quotes::foEscolheListaPreco = new quotes::TfoEscolheListaPreco;
    ganchoEmpresa = core::onContextChange(core::ContextEvent::CompanyChosen, [] {
        data::DMClifor->FechaTabelas();
        data::DMMovEst->FechaTabelas();
        data::DMMovPed->FechaTabelas();
    });
}

void LiberaModulosPrograma()
{
    // The hook is removed first, because it uses modules that are deleted right after.
    core::removeContextAction(std::exchange(ganchoEmpresa, -1));
    delete std::exchange(quotes::foEscolheListaPreco, nullptr);
    delete std::exchange(data::DMAS, nullptr);
    delete std::exchange(data::DMMovPed, nullptr);
    delete std::exchange(data::DMMovEst, nullptr);
    delete std::exchange(foundation::LimiteCodigo, nullptr);
    delete std::exchange(data::DMClifor, nullptr);
}

}  // namespace plexon::shell

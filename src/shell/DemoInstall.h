#pragma once
// The demonstration install: one company with one branch, so that a first start of the program
// on an empty install folder goes straight to the branch form, and a few customers with open
// quotes and service orders for the menu's open-orders panel.
#include <QString>

namespace plexon::shell {

inline const QString kDiretorioDemo = QStringLiteral("Plexon\\Demo");

// When the install folder's company table has no rows: adds the demonstration company (code 1,
// folder kDiretorioDemo below the alias drive) and fills its company folder with branch 1 of
// the given installation number (0 the standard one), its module settings, three customers
// with CPF/CNPJ and their seller, payment terms, technicians, equipment and brands, parts (one
// sold by size) and services, the customers' documents (four open, one closed, dated from
// today; service order 1 with parts, a service and two trips) and the parameter that shows the
// open-orders panel. Returns true when it created them;
// an install with companies is left alone. Throws db::DbError when the folders cannot be written.
bool CriaInstalacaoDemo(int instalacao = 0);

}  // namespace plexon::shell

/*
 * Keeps the installed dialog opener in a function-local static and hands CNPJ inquiries to it,
 * while Sintegra pages go to the desktop browser.
 */
#include "customers/ConsultaCnpj.h"

#include "customers/ComprovanteCnpj.h"
#include "platform/ui/OpenOutside.h"

namespace plexon::customers {

namespace {

AbridorConsultaCnpj& abridorConsultaCnpj()
{
    static AbridorConsultaCnpj abridor;
    return abridor;
}

}  // namespace

void defineAbridorConsultaCnpj(AbridorConsultaCnpj abridor)
{
    abridorConsultaCnpj() = std::move(abridor);
}

void ConsultaCnpj(const QString& Cnpj, bool Preencher, const AlvosConsultaCnpj& alvos)
{
    // Both checks must pass: a 14-character CNPJ and an installed opener. Otherwise nothing opens
    // and nothing is reported.
    if (Cnpj.size() != 14 || !abridorConsultaCnpj()) return;
    abridorConsultaCnpj()(Cnpj, Preencher, alvos);
}

bool ConsultaSintegra(const QString& Uf)
{
    const QUrl pagina = EnderecoSintegra(Uf);
    return !pagina.isEmpty() && ui::openOutside(pagina.toString());
}

}  // namespace plexon::customers

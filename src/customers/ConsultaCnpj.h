#pragma once
// The register's two web inquiries of a firm's registry data: the federal revenue's CNPJ page in
// a dialog with its own browser (built in a library of its own, which the program installs, so
// that nothing else links the browser engine), and the state's Sintegra page in the desktop's
// browser.
#include <QString>
#include <functional>

class QLineEdit;

namespace plexon::customers {

// The register's boxes the dialog's "Marcar no Cliente" fills.
struct AlvosConsultaCnpj {
    QLineEdit *cnpj, *nome, *endereco, *numero, *complemento, *bairro, *cep, *cidade, *estado;
};

using AbridorConsultaCnpj = std::function<void(const QString& cnpj, bool preencher, const AlvosConsultaCnpj& alvos)>;
// Installs the dialog (the program does at start-up; none: the inquiry opens nothing).
void defineAbridorConsultaCnpj(AbridorConsultaCnpj abridor);

// Opens the dialog on `Cnpj` when it has exactly 14 characters; any other length does nothing.
void ConsultaCnpj(const QString& Cnpj, bool Preencher, const AlvosConsultaCnpj& alvos);

// Opens the Sintegra page of the state (its setting) in the browser; an abbreviation outside
// the 27, or one without a page, does nothing. True when a page was handed over.
bool ConsultaSintegra(const QString& Uf);

}  // namespace plexon::customers

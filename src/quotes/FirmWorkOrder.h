#pragma once
// The work-order form of the firm editor's documents ("Con" repair, "Ins" installation): a
// portrait page with a short copy of the order on top (page header) and the full order below
// it (title), the customer's previous order, and two ruled blocks filled in by hand. The full
// order prints every line of its memos: long ones run on to a next page, under the short copy.
//
// The data is read once, when the form is asked for, into plain texts; each lookup reads only
// the row of its own key, so a lookup that finds nothing prints empty fields.
#include "quotes/DocumentKey.h"

#include <QString>
#include <memory>
#include <optional>

namespace plexon::print {
class BandedReport;
}

namespace plexon::quotes {

// An address as the form prints it, with its two phones.
struct EnderecoImpresso {
    QString endereco, numero, complemento, bairro, cidade, estado;
    QString fone1, fone2;
};

// "RUA, 12 COMPLEMENTO BAIRRO - CIDADE / UF": complement and district only when filled.
QString linhaEndereco(const EnderecoImpresso& e);
// "FONE1  -  FONE2": the first phone, and the separator and second phone when it is filled.
QString linhaFones(const EnderecoImpresso& e);

// The customer's previous order: the last by number of the same branch and customer, with
// another number and an entry date not later than this document's. All empty when none.
struct UltimaOrdemServico {
    QString numero, data, equipamento, servicosExecutados;
    bool operator==(const UltimaOrdemServico&) const = default;
};
UltimaOrdemServico BuscaUltimaOS(const DocumentKey& chave);

// Everything the form prints, as text.
struct DadosOrdemServicoFirma {
    QString nomeFilial;
    QString codigo, dataEntrada;
    QString cliente;  // "code - name"
    QString enderecoCliente, fonesCliente;
    QString enderecoServico, fonesServico;  // the extra address chosen, or the customer's
    QString solicitante;
    QString servicosSolicitados;
    QString dataPrevista, horaPrevista;
    QString equipamento, marca, anoFabricacao, modelo, serie, tempoInstalacao, iluminacao;
    QString ferramentas;
    UltimaOrdemServico ultima;
};

// The data of that document; none when the document is not in the header table.
std::optional<DadosOrdemServicoFirma> LeOrdemServicoFirma(const DocumentKey& chave);

// The form over those texts.
std::unique_ptr<print::BandedReport> CriaOrdemServicoFirma(const DadosOrdemServicoFirma& dados);

// Previews the form of that document; a document no longer there, or an engine or print
// error, is shown in a message box.
void ImprimeOrdemServicoFirma(const DocumentKey& chave);

}  // namespace plexon::quotes

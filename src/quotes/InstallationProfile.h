#pragma once
// What the installations made for particular firms change in the main quote editor, as one
// table of switches: an installation without a row gets the standard profile.
#include <QList>
#include <QString>

namespace plexon::quotes {

struct OriginOption {
    QString texto;
    QString valor;
};

// What a part's save does when its quantity exceeds the free stock (with `BloqSldNeg` on).
enum class SaldoDoItem {
    Recusa,      // refuses the save
    Aviso,       // warns and saves
    SaldoDoMes,  // warns against the month's physical balance instead, and saves
};

struct InstallationProfile {
    // Layout.
    bool mostraGrade = true;         // the size-grid group
    bool mostraEquipamento = false;  // equipment, serial, "Quantidades", accessories
    QString rotuloAcessorios = QStringLiteral("Acessórios");
    bool mostraVendedor = false;        // seller of the complement
    bool mostraObra = false;            // job site and the "Transporte..." memo; list orders by job site
    bool marcacoes = false;             // appointments and consultations instead of quotes and orders
    bool mostraPrevisaoEntrega = true;  // group " Previsão Entrega " and "Prazo Entrega"
    bool mostraCondicaoEPrazo = true;   // the payment condition and "Prazo Entrega"
    bool mostraServicoEmpresa = false;  // group " Serviço " with "Equip. Pertis"
    bool mostraBotaoGerar = true;
    bool mostraPedido = false;          // order number on the header
    bool mostraPagamentoENotas = true;  // freight, payment, entry, invoices, collection
    bool mostraComplemento = true;      // page "Complemento"
    bool mostraDeslocamentos = false;   // page "Deslocamentos"
    bool mostraCamposNota7 = false;     // "Nº RAT", minimum labour value
    bool totaisDeslocamentoEditaveis = false;
    bool pagamentoNoEncerramento = false;  // the closing page's payment group opens for unsettled orders
    QString rotuloEncerrarOS = QStringLiteral("Encerrar OS");  // the closing page's button
    QString tituloOrigem = QStringLiteral(" Origem da O.S. ");
    QList<OriginOption> origens{{QStringLiteral("Orçamento"), QStringLiteral("ORC")},
                                {QStringLiteral("Garantia"), QStringLiteral("GAR")},
                                {QStringLiteral("Revisão"), QStringLiteral("REV")},
                                {QStringLiteral("Contrato Manut."), QStringLiteral("CTT")}};
    bool origemSoEmOrdemServico = true;  // the origin group shows for service orders only
    // Captions of the items page: the picker button and the parts and services totals.
    QString rotuloPecasServicos = QStringLiteral("Peças / Serviços");
    QString rotuloPecas = QStringLiteral("Peças");
    QString rotuloServicos = QStringLiteral("Serviços");

    // Behaviour.
    QString tipoFixo;                        // type of every new document; empty: the user chooses
    QString origemInicial;                   // origin of a new document
    bool copiaClienteDaLista = true;         // a new document takes customer and plate of the list row
    bool encerramentoSempre = false;         // page "Encerramento" for every type
    bool recusaAlterarEncerrada = false;     // "Ordem de serviço já encerrada"
    bool permissoesOsEncerrada = false;      // "AlteraOsEncerrada" and "AlteraClienteOS"
    bool habilitaClienteNaInclusao = false;  // include enables the customer search again
    bool baixaComDataOrcamento = false;      // save: a dated quote is settled ("B")
    bool servicoDeslocamento = false;        // save: trip totals become a service item
    bool obraNoComplemento = false;          // save: job site name and city into the complement
    bool mostraMargem = true;                // the contribution-margin button of the list

    // Items (the size check applies where the size grid shows).
    SaldoDoItem saldoDoItem = SaldoDoItem::Recusa;
    bool componentesSoNaProducao = false;  // equipment components start at 0 unless the origin is "PRO"
};

// The profile of the installation number.
const InstallationProfile& installationProfile(int instalacao);

}  // namespace plexon::quotes

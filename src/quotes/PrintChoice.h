#pragma once
// Which printout a document gets. First the choice of the list's "Imprimir" button, by the
// company parameter `ModeloOs_Orcam`, the installation and the branch name; then, on the
// "Impressão" page, the output of its "Imprimir" button by installation, document type, the
// rows left ticked and the "Impressão Tipo Texto" box. First match wins in both tables.
#include <QString>

namespace plexon::quotes {

enum class Impressao {
    Eletronica,       // the electronics workshop's one-page service sheet
    FormularioFirma,  // a printout form made for the firm (through the hand-over)
    OrdemProducao,    // the production order in two copies (a firm's form, created each time)
    PaginaImpressao,  // the editor's own "Impressão" page
};

struct EscolhaImpressao {
    Impressao tipo = Impressao::PaginaImpressao;
    QString formulario;  // class name of the firm's form
    QString consulta;    // name of the form's item query ("qrImpr" or "qrImpress")
    QString ordem;       // ORDER BY clause of the item query
};

inline const QString kModeloEletronica = QStringLiteral("Eletrônica");

EscolhaImpressao escolheImpressao(const QString& modeloOsOrcam, int instalacao, const QString& nomeFilial);

enum class SaidaImpressao {
    OrcamentoPadrao,     // RLOrcamentoPadrao
    Texto163,            // text layout of installation 163 (short work order for service orders)
    TextoMaoObra173,     // text layout of materials and labour
    OrcBellrind,         // RepOrcBellrind
    OsvBellrind,         // RepOsvBellrind
    OsvInterna,          // ask "Impressão em Meia Página": half page, or full page (+ stockroom)
    OsvInternaSemAlmox,  // the same; the full page goes without the stockroom form
    TextoPadrao,         // the standard text printout
    Telvo,               // RepTelvo
    Tolmosco,            // RepTolmosco
    Nenhuma,             // no printout for this quote
};

SaidaImpressao escolheSaida(int instalacao, const QString& tipo, bool restamLinhas, bool impressaoTipoTexto);

// The "Impressão Tipo Texto" box is offered for quotes of installations other than 163 and 191.
bool ofereceTipoTexto(int instalacao, const QString& tipo);

}  // namespace plexon::quotes

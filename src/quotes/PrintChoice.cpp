/*
 * Two decision tables for printing, each written as ordered checks where the first match returns:
 * escolheImpressao for the list's button, and escolheSaida for the print page's button.
 * ofereceTipoTexto decides whether the text-printout box is offered. Document types are compared
 * with the "Orc" and "Osv" constants, case-sensitively.
 */
#include "quotes/PrintChoice.h"

namespace plexon::quotes {

namespace {

const QString kOrc = QStringLiteral("Orc");
const QString kOsv = QStringLiteral("Osv");

// Always yields FormularioFirma; the Latin-1 conversion only needs to handle the plain ASCII
// literals passed to it here.
EscolhaImpressao formulario(const char* classe, const char* consulta, const char* ordem)
{
    return {Impressao::FormularioFirma, QString::fromLatin1(classe), QString::fromLatin1(consulta),
            QString::fromLatin1(ordem)};
}

}  // namespace

EscolhaImpressao escolheImpressao(const QString& modeloOsOrcam, int instalacao, const QString& nomeFilial)
{
    // The company parameter wins over the installation: a match returns Eletronica with an empty
    // form, query and order, whatever the installation.
    if (modeloOsOrcam == kModeloEletronica) return {Impressao::Eletronica, {}, {}, {}};
    switch (instalacao) {
        case 7:
            return formulario("TfoImpressaoZenobar", "qrImpr", " ORDER BY TIPOITEM, DESCR_PROD");
        case 8:
            return formulario("TfoImpressaoPertis", "qrImpr", " ORDER BY TIPOITEM, ITEM");
        // Case-sensitive substring test on the branch name: "X DALVO-TEC" gets the Tec form, while
        // "dalvo-tec" gets the plain one.
        case 191:
            return nomeFilial.contains(QStringLiteral("DALVO-TEC"), Qt::CaseSensitive)
                       ? formulario("TfoEmiteOrcamentoDalvoTec", "qrImpress", " ORDER BY NIV2, ITEM")
                       : formulario("TfoEmiteOrcamentoDalvo", "qrImpress", " ORDER BY NIV2, ITEM");
        case 207:
            // Only the form's class name is filled; the production order is built from the
            // editor's items table, so it needs neither query nor order.
            return {Impressao::OrdemProducao, QStringLiteral("TfoImpressaoRarArer"), {}, {}};
        case 302:
            return formulario("TfoImpressaoSolvatric", "qrImpr", " ORDER BY ITEM");
        default:
            // Any installation not listed gets the editor's own page, with qrImpr ordered by item
            // kind and then item.
            return {
                Impressao::PaginaImpressao, {}, QStringLiteral("qrImpr"), QStringLiteral(" ORDER BY TIPOITEM, ITEM")};
    }
}

SaidaImpressao escolheSaida(int instalacao, const QString& tipo, bool restamLinhas, bool impressaoTipoTexto)
{
    const bool orcamento = tipo == kOrc;
    // Installations 75 and 163 match before the type is looked at, so both quotes and service
    // orders go to their layouts.
    if (instalacao == 75) return SaidaImpressao::OrcamentoPadrao;
    if (instalacao == 163) return SaidaImpressao::Texto163;
    if (tipo == kOsv && instalacao == 173) return SaidaImpressao::TextoMaoObra173;
    // Here a quote goes to OrcBellrind; otherwise rows still ticked mean OsvBellrind, and none
    // left means the internal sheet. For example, 302, "Osv" and every row unticked gives
    // OsvInternaSemAlmox.
    if (instalacao == 253 || instalacao == 113 || instalacao == 302) {
        if (orcamento) return SaidaImpressao::OrcBellrind;
        if (restamLinhas) return SaidaImpressao::OsvBellrind;
        return instalacao == 302 ? SaidaImpressao::OsvInternaSemAlmox : SaidaImpressao::OsvInterna;
    }
    // Past this point only quotes remain, and a ticked text box sends them to the standard text
    // too; 173 "Osv" never gets here because the labour layout matched earlier.
    if (!orcamento) return SaidaImpressao::TextoPadrao;
    if (impressaoTipoTexto) return SaidaImpressao::TextoPadrao;
    if (instalacao == 173) return SaidaImpressao::Telvo;
    if (instalacao == 65) return SaidaImpressao::Tolmosco;
    return SaidaImpressao::Nenhuma;
}

bool ofereceTipoTexto(int instalacao, const QString& tipo)
{
    return tipo == kOrc && instalacao != 163 && instalacao != 191;
}

}  // namespace plexon::quotes

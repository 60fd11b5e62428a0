// The two decision tables of printing: the list's "Imprimir" and the "Impressão" page's.
#include "quotes/PrintChoice.h"

#include <gtest/gtest.h>

namespace plexon::quotes {
namespace {

// Table of escolheImpressao cases: the model, installation and branch name select a print type,
// and for some types a form, query and ORDER BY. Choices that are not a form leave formulario
// empty, and the electronic one leaves all three strings empty.
TEST(PrintChoiceTest, ListButtonChoosesByModelInstallationAndBranchName)
{
    struct Case {
        QString modelo;
        int instalacao;
        QString filial;
        Impressao tipo;
        QString formulario;
        QString consulta;
        QString ordem;
    };
    const Case cases[] = {
        {"Eletrônica", 7, "MATRIZ", Impressao::Eletronica, "", "", ""},
        {"eletrônica", 0, "MATRIZ", Impressao::PaginaImpressao, "", "qrImpr", " ORDER BY TIPOITEM, ITEM"},
        {"ELETRÔNICA", 0, "MATRIZ", Impressao::PaginaImpressao, "", "qrImpr", " ORDER BY TIPOITEM, ITEM"},
        {"", 7, "MATRIZ", Impressao::FormularioFirma, "TfoImpressaoZenobar", "qrImpr",
         " ORDER BY TIPOITEM, DESCR_PROD"},
        {"", 8, "MATRIZ", Impressao::FormularioFirma, "TfoImpressaoPertis", "qrImpr", " ORDER BY TIPOITEM, ITEM"},
        {"", 191, "FILIAL DALVO-TEC", Impressao::FormularioFirma, "TfoEmiteOrcamentoDalvoTec", "qrImpress",
         " ORDER BY NIV2, ITEM"},
        {"", 191, "DALVO-TEC", Impressao::FormularioFirma, "TfoEmiteOrcamentoDalvoTec", "qrImpress",
         " ORDER BY NIV2, ITEM"},
        {"", 191, "Dalvo-Tec Centro", Impressao::FormularioFirma, "TfoEmiteOrcamentoDalvo", "qrImpress",
         " ORDER BY NIV2, ITEM"},
        {"", 207, "MATRIZ", Impressao::OrdemProducao, "TfoImpressaoRarArer", "", ""},
        {"", 302, "MATRIZ", Impressao::FormularioFirma, "TfoImpressaoSolvatric", "qrImpr", " ORDER BY ITEM"},
        {"", 253, "MATRIZ", Impressao::PaginaImpressao, "", "qrImpr", " ORDER BY TIPOITEM, ITEM"},
    };
    for (const Case& c : cases) {
        const EscolhaImpressao e = escolheImpressao(c.modelo, c.instalacao, c.filial);
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(c.modelo).arg(c.instalacao).arg(c.filial).toStdString());
        EXPECT_EQ(e.tipo, c.tipo);
        EXPECT_EQ(e.formulario, c.formulario);
        EXPECT_EQ(e.consulta, c.consulta);
        EXPECT_EQ(e.ordem, c.ordem);
    }
}

// escolheSaida depends on the installation, the document type and two flags, rows and text box.
// For 173 "Orc" with rows, the text box turns Telvo into TextoPadrao. For 0 "Orc" with rows and no
// text box the result is Nenhuma.
TEST(PrintChoiceTest, PageButtonChoosesByInstallationTypeRowsAndTextBox)
{
    using S = SaidaImpressao;
    struct Case {
        int instalacao;
        const char* tipo;
        bool linhas;
        bool texto;
        S saida;
    };
    const Case cases[] = {
        {75, "Osv", true, false, S::OrcamentoPadrao}, {163, "Orc", false, false, S::Texto163},
        {163, "Osv", true, true, S::Texto163},        {173, "Osv", true, false, S::TextoMaoObra173},
        {173, "Orc", true, false, S::Telvo},          {173, "Orc", true, true, S::TextoPadrao},
        {253, "Orc", true, true, S::OrcBellrind},     {113, "Orc", false, false, S::OrcBellrind},
        {253, "Osv", true, false, S::OsvBellrind},    {253, "Osv", false, false, S::OsvInterna},
        {113, "Osv", false, false, S::OsvInterna},    {302, "Osv", false, false, S::OsvInternaSemAlmox},
        {302, "Orc", true, false, S::OrcBellrind},    {65, "Orc", true, false, S::Tolmosco},
        {65, "Osv", true, false, S::TextoPadrao},     {0, "Orc", true, false, S::Nenhuma},
        {0, "Orc", true, true, S::TextoPadrao},       {0, "Osv", false, false, S::TextoPadrao},
        {207, "Opr", true, false, S::TextoPadrao},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 linhas=%3 texto=%4")
                         .arg(c.instalacao)
                         .arg(c.tipo)
                         .arg(c.linhas)
                         .arg(c.texto)
                         .toStdString());
        EXPECT_EQ(escolheSaida(c.instalacao, QString::fromLatin1(c.tipo), c.linhas, c.texto), c.saida);
    }
}

// The text box is offered for "Orc" at installations 0 and 173, not at 163 or 191, and not for an
// "Osv" at 0.
TEST(PrintChoiceTest, TextBoxIsOfferedForQuotesOutside163And191)
{
    EXPECT_TRUE(ofereceTipoTexto(0, "Orc"));
    EXPECT_TRUE(ofereceTipoTexto(173, "Orc"));
    EXPECT_FALSE(ofereceTipoTexto(163, "Orc"));
    EXPECT_FALSE(ofereceTipoTexto(191, "Orc"));
    EXPECT_FALSE(ofereceTipoTexto(0, "Osv"));
}

}  // namespace
}  // namespace plexon::quotes

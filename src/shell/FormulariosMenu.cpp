/*
 * Maps each menu form class to a callable that opens its form, using a function-local table that
 * DefineFormularioMenu can change, so FormularioMenu and FormulariosDoMenu see every later change.
 * A second, fixed table gives the installation rules of the forms whose modules keep some, and a
 * swappable callback holds the editor that the open-orders panel uses. ClasseEditorOrcamento and
 * ClasseRelatorioOS choose which of the alternative quote editors and service-order reports an
 * installation gets. MenuAbreNaInstalacao and RegrasDoMenu both go through those two choosers, so
 * the menu's rules and what it opens always agree.
 */
#include "shell/FormulariosMenu.h"

#include "core/NomesDocumento.h"
#include "customers/CadastroCliFor.h"
#include "customers/PageRules.h"
#include "products/CadProduto.h"
#include "products/ProductPageRules.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/CadOrcamentosFervolinhoseCia.h"
#include "quotes/CadOrcamentosPorNiveis.h"
#include "quotes/EditorInstallationRules.h"
#include "services/CadEquipamentos.h"
#include "services/CadFichaMateriais.h"
#include "services/MovAgendaServicos.h"
#include "services/RelAgendaConsultas.h"
#include "services/RelItensUsadosEmOS.h"
#include "services/RelOS.h"
#include "services/RelServicosPorTecnico.h"
#include "services/ServiceRegisters.h"

#include <QHash>
#include <utility>

namespace plexon::shell {

namespace {

// Built on the first call and returned by non-const reference, so entries that
// DefineFormularioMenu adds or removes are seen by every later lookup and listing.
QHash<QString, AbreFormulario>& tabela()
{
    // One line per module form, added when the module's form exists.
    static QHash<QString, AbreFormulario> formularios{
        {kCadastroCliFor, [] { customers::AbreCadastroCliFor(); }},
        {kCadProduto, [] { products::AbreCadProduto(); }},
        {kCadOrcamentos, [] { MostraUnico(quotes::foCadOrcamentos); }},
        {kCadOrcamentosPorNiveis, [] { MostraUnico(quotes::foCadOrcamentosPorNiveis); }},
        {kCadOrcamentosFervolinhoseCia, [] { quotes::AbreCadOrcamentosFervolinhoseCia(); }},
        {kCadResptec, [] { MostraUnico(services::foCadResptec); }},
        {kCadQualificacao, [] { MostraUnico(services::FoCadQualificacao); }},
        {kCadMarcas, [] { services::AbreCadMarcas(); }},
        {kCadTipoServico, [] { MostraUnico(services::FoCadTipoServico); }},
        {kCadEquipamentos, [] { MostraUnico(services::FoCadEquipamentos); }},
        {kCadFichaMateriais, [] { MostraUnico(services::FoCadFichaMateriais); }},
        {kMovAgendaServicos, [] { MostraUnico(services::foMovAgendaServicos); }},
        {kRelOS, [] { MostraUnico(services::foRelOS); }},
        {kRelOSFervolinhosCia, [] { MostraUnico(services::foRelOSFervolinhosCia); }},
        {kRelAgendaConsultas, [] { MostraUnico(services::foRelAgendaConsultas); }},
        {kRelItensUsadosEmOS, [] { MostraUnico(services::foRelItensUsadosEmOS); }},
        {kRelServicosPorTecnico, [] { MostraUnico(services::foRelServicosPorTecnico); }},
    };
    return formularios;
}

// The installation rules of the forms whose modules keep some.
const QHash<QString, std::function<QList<core::InstallationRule>()>>& regras()
{
    // Unlike the form table this one is const: no entry point changes it. The entries mix lambdas
    // and plain functions, and both become the same std::function type.
    static const QHash<QString, std::function<QList<core::InstallationRule>()>> tabela{
        {kCadastroCliFor, [] { return customers::RegrasDeInstalacaoCliFor(); }},
        {kCadProduto, [] { return products::RegrasDeInstalacaoProduto().todas(); }},
        {kCadOrcamentos, quotes::RegrasDeInstalacaoOrcamentos},
        {kCadOrcamentosPorNiveis, quotes::RegrasDeInstalacaoNiveis},
        {kCadEquipamentos, [] { return QList<core::InstallationRule>{services::kComponentesLivres}; }},
    };
    return tabela;
}

// Starts as the firm's service-order editor and is returned by reference, so DefineEditorDoPainel
// replaces the one value that EditorDoPainel reads.
AbreDocumentoPainel& editorDoPainel()
{
    static AbreDocumentoPainel abre = quotes::AbreOSFervolinhoseCia;
    return abre;
}

}  // namespace

AbreFormulario FormularioMenu(const QString& classe)
{
    // An unknown class gives a default-constructed, empty function, so callers must test it before
    // calling it.
    return tabela().value(classe);
}

QStringList FormulariosDoMenu()
{
    // The hash keys come out in no fixed order. The case-sensitive sort makes the order stable:
    // "TFoCadProduto" comes before "TfoCadMarcas" because 'F' sorts below 'f'.
    QStringList classes = tabela().keys();
    classes.sort();
    return classes;
}

AbreFormulario DefineFormularioMenu(const QString& classe, AbreFormulario abre)
{
    // take removes the old entry and returns it, or an empty function if there was none. Because
    // the new entry is inserted only when it is non-empty, passing {} leaves the class with no
    // entry.
    AbreFormulario anterior = tabela().take(classe);
    if (abre) tabela().insert(classe, std::move(abre));
    return anterior;
}

QList<core::InstallationRule> RegrasDoFormulario(const QString& classe)
{
    const auto regra = regras().value(classe);
    // A class with no rule provider gives an empty list, not an error.
    return regra ? regra() : QList<core::InstallationRule>{};
}

QList<core::InstallationRule> RegrasDoMenu()
{
    // The quote editor is chosen with an empty GravacaoItensOS, so only the installation number
    // decides it. The lambda turns the two-argument chooser into the int-only shape that
    // ClasseRelatorioOS already has.
    return core::rulesOfChoice(QStringLiteral("OrdemServio1"), [](int n) { return ClasseEditorOrcamento(n, {}); }) +
           core::rulesOfChoice(QStringLiteral("OrdemServio2"), ClasseRelatorioOS);
}

// Each of the three quote editors opens only where ClasseEditorOrcamento picks it. At 163, for
// example, TFoCadOrcamentosFervolinhoseCia gives true and TfoCadOrcamentos gives false.
bool MenuAbreNaInstalacao(const QString& classe, int instalacao)
{
    // The windows among which the two service-order items choose.
    if (QStringList{kCadOrcamentos, kCadOrcamentosPorNiveis, kCadOrcamentosFervolinhoseCia}.contains(classe))
        return ClasseEditorOrcamento(instalacao, {}) == classe;
    // The agenda report is in this group, so at the installation that gets the agenda report, the
    // standard TfoRelOS does not open. Classes in neither group open at every installation.
    if (QStringList{kRelOS, kRelOSFervolinhosCia, kRelAgendaConsultas}.contains(classe))
        return ClasseRelatorioOS(instalacao) == classe;
    return true;
}

AbreDocumentoPainel EditorDoPainel()
{
    return editorDoPainel();
}

AbreDocumentoPainel DefineEditorDoPainel(AbreDocumentoPainel abre)
{
    // Returns the previous editor, so the caller can put it back later.
    return std::exchange(editorDoPainel(), std::move(abre));
}

QString ClasseEditorOrcamento(int instalacao, const QString& GravacaoItensOS)
{
    // The firm installation is checked before anything else, so at 163 even "Por Níveis" still
    // gives the firm editor.
    if (instalacao == kInstalacaoEditorFirma) return kCadOrcamentosFervolinhoseCia;
    switch (instalacao) {
        case 81:
        case 171:
        case 113:
        case 224:
            return kCadOrcamentosPorNiveis;
        default:
            // The comparison is exact: "por níveis", or the value with a trailing blank, gives the
            // main editor.
            return GravacaoItensOS == kGravacaoPorNiveis ? kCadOrcamentosPorNiveis : kCadOrcamentos;
    }
}

QString ClasseRelatorioOS(int instalacao)
{
    // The firm is tested first, so its report wins over the agenda report.
    if (instalacao == kInstalacaoEditorFirma) return kRelOSFervolinhosCia;
    if (instalacao == core::kInstalacaoMarcacoes) return kRelAgendaConsultas;
    return kRelOS;
}

}  // namespace plexon::shell

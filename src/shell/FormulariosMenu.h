#pragma once
// The module forms that the main menu opens, by form class. An entry creates its form when
// needed and shows it (modally where the module says so); a class whose module has no form yet
// has no entry, and its menu item stays disabled. Modules are wired in the table of
// FormulariosMenu.cpp as their forms land; tests put their own entries with DefineFormularioMenu.
#include "core/InstallationRules.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::shell {

using AbreFormulario = std::function<void()>;

// The entry of the class; empty when there is none.
AbreFormulario FormularioMenu(const QString& classe);
// The classes that have an entry, in name order.
QStringList FormulariosDoMenu();
// Replaces the entry of the class ({} removes it); returns the previous one.
AbreFormulario DefineFormularioMenu(const QString& classe, AbreFormulario abre);

// A document picked in the open-orders panel: the firm editor opens filtered on its number and
// customer.
using AbreDocumentoPainel = std::function<void(int codigo, int codClifor)>;
AbreDocumentoPainel EditorDoPainel();
AbreDocumentoPainel DefineEditorDoPainel(AbreDocumentoPainel abre);

// Form classes of the menu.
inline const QString kCadastroCliFor = QStringLiteral("TFoCadastroCliFor");
inline const QString kCadEquipamentos = QStringLiteral("TFoCadEquipamentos");
inline const QString kCadResptec = QStringLiteral("TfoCadResptec");
inline const QString kCadFichaMateriais = QStringLiteral("TFoCadFichaMateriais");
inline const QString kCadMarcas = QStringLiteral("TfoCadMarcas");
inline const QString kCadProduto = QStringLiteral("TFoCadProduto");
inline const QString kCadQualificacao = QStringLiteral("TFoCadQualificacao");
inline const QString kCadTipoServico = QStringLiteral("TFoCadTipoServico");
inline const QString kMovAgendaServicos = QStringLiteral("TfoMovAgendaServicos");
inline const QString kConsultaAgendaServicos = QStringLiteral("TfoConsultaAgendaServicos");
inline const QString kCadOrcamentos = QStringLiteral("TfoCadOrcamentos");
inline const QString kCadOrcamentosPorNiveis = QStringLiteral("TfoCadOrcamentosPorNiveis");
inline const QString kCadOrcamentosFervolinhoseCia = QStringLiteral("TFoCadOrcamentosFervolinhoseCia");
inline const QString kRelOS = QStringLiteral("TfoRelOS");
inline const QString kRelOSFervolinhosCia = QStringLiteral("TfoRelOSFervolinhosCia");
inline const QString kRelAgendaConsultas = QStringLiteral("TfoRelAgendaConsultas");
inline const QString kRelItensUsadosEmOS = QStringLiteral("TfoRelItensUsadosEmOS");
inline const QString kRelServicosPorTecnico = QStringLiteral("TfoRelServicosPorTecnico");

// The installation with its own editor and service-order report.
inline constexpr int kInstalacaoEditorFirma = 163;
// The value of the company parameter `GravacaoItensOS` that selects the level editor (exact).
inline const QString kGravacaoPorNiveis = QStringLiteral("Por Níveis");

// The quote editor of the installation: the firm editor at 163; the level editor at 81, 171,
// 113 and 224 or when `GravacaoItensOS` is exactly "Por Níveis"; the main editor otherwise.
QString ClasseEditorOrcamento(int instalacao, const QString& GravacaoItensOS);
// The service-order report: the firm's at 163, the agenda report at 197, the standard otherwise.
QString ClasseRelatorioOS(int instalacao);

// What the menu's form of the class shows only at some installations (its pages, buttons and the
// windows they open), from the rules its module keeps.
QList<core::InstallationRule> RegrasDoFormulario(const QString& classe);
// The menu's own: the window its service-order items open ("OrdemServio1", "OrdemServio2").
QList<core::InstallationRule> RegrasDoMenu();
// Whether the menu opens the form of the class at the installation (`GravacaoItensOS` unset).
bool MenuAbreNaInstalacao(const QString& classe, int instalacao);

// Creates the form into its variable when there is none, then shows it and brings it to the
// front: the shape of most entries.
template <class Form>
void MostraUnico(Form*& instancia)
{
    if (!instancia) instancia = new Form;
    instancia->show();
    instancia->raise();
    instancia->activateWindow();
}

}  // namespace plexon::shell

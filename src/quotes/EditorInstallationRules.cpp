/*
 * Builds the installation rules of the quote editors. Each named page or button gets a function of
 * the installation number n that reads the profile flag or printout choice deciding it, and that
 * function is handed to core::rulesOfSwitch or core::rulesOfChoice. The main editor's rules
 * combine one switch per profile flag with two printout choices, and the level editor has a single
 * choice.
 */
#include "quotes/EditorInstallationRules.h"

#include "quotes/InstallationProfile.h"
#include "quotes/LevelPrintChoice.h"
#include "quotes/PrintChoice.h"

namespace plexon::quotes {

QList<core::InstallationRule> RegrasDeInstalacaoOrcamentos()
{
    // The editor's pages and buttons that the profile shows or hides.
    const QList<std::pair<QString, bool InstallationProfile::*>> partes{
        {QStringLiteral("TabComplemento"), &InstallationProfile::mostraComplemento},
        {QStringLiteral("TabDeslocamentos"), &InstallationProfile::mostraDeslocamentos},
        {QStringLiteral("TabSheet8"), &InstallationProfile::encerramentoSempre},
        {QStringLiteral("BtnGerarOS"), &InstallationProfile::mostraBotaoGerar},
        {QStringLiteral("Button7"), &InstallationProfile::mostraMargem},
        {QStringLiteral("btnQuantidades"), &InstallationProfile::mostraEquipamento},
        {QStringLiteral("btnItensEquip"), &InstallationProfile::mostraEquipamento},
    };
    QList<core::InstallationRule> regras;
    for (const auto& [parte, campo] : partes)
        regras += core::rulesOfSwitch(parte, [campo](int n) { return installationProfile(n).*campo; });
    regras += core::rulesOfChoice(QStringLiteral("btnImpOrca"),
                                  [](int n) { return escolheImpressao(QString(), n, QString()).formulario; });
    // Every output of the page's "Imprimir", by document kind, rows left and the text box.
    regras += core::rulesOfChoice(QStringLiteral("Button19"), [](int n) {
        QString saidas;
        for (const QString& tipo : {QStringLiteral("Orc"), QStringLiteral("Osv")})
            for (const bool restam : {false, true})
                for (const bool texto : {false, true})
                    saidas += QString::number(int(escolheSaida(n, tipo, restam, texto))) + QLatin1Char(' ');
        return saidas;
    });
    return regras;
}

QList<core::InstallationRule> RegrasDeInstalacaoNiveis()
{
    return core::rulesOfChoice(QStringLiteral("btImprimir"), [](int n) {
        const std::optional<FormularioNiveis> f = escolheImpressaoNiveis(n);
        // An installation that has no level form gives an empty text.
        return f ? f->formulario : QString();
    });
}

}  // namespace plexon::quotes

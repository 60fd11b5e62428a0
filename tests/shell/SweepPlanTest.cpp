// The sweeps' plan (FormVariants.h) sees every rule by which a menu form shows some part only at
// some installations: the rule tables the modules keep are each the rules of their form in
// shell::RegrasDoFormulario, every header that declares such a table is one of them, and each
// rule holds at an installation where the plan sweeps that form.
#include "FormVariants.h"

#include "customers/PageRules.h"
#include "products/ProductPageRules.h"
#include "quotes/EditorInstallationRules.h"
#include "services/CadEquipamentos.h"
#include "shell/FormulariosMenu.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace plexon::test {
namespace {

using core::InstallationRule;

// The rule tables of the modules, by the header that declares each, and the menu form that keeps
// it.
struct TabelaDeRegras {
    QString cabecalho;  // under src/
    QString formulario;
    QList<InstallationRule> regras;
};

QList<TabelaDeRegras> tabelas()
{
    return {
        {"customers/PageRules.h", shell::kCadastroCliFor, customers::RegrasDeInstalacaoCliFor()},
        {"products/ProductPageRules.h", shell::kCadProduto, products::RegrasDeInstalacaoProduto().todas()},
        {"quotes/EditorInstallationRules.h", shell::kCadOrcamentos, quotes::RegrasDeInstalacaoOrcamentos()},
        {"quotes/EditorInstallationRules.h", shell::kCadOrcamentosPorNiveis, quotes::RegrasDeInstalacaoNiveis()},
        {"services/CadEquipamentos.h", shell::kCadEquipamentos, {services::kComponentesLivres}},
    };
}

QString numeros(const QList<int>& instalacoes)
{
    QStringList l;
    for (int n : instalacoes) l << QString::number(n);
    return l.join(QStringLiteral(", "));
}

TEST(SweepPlanTest, EveryFormKeepingInstallationRulesHasItsVariantsInThePlan)
{
    const SweepPlan& plano = sweepPlan();
    for (const TabelaDeRegras& t : tabelas()) {
        SCOPED_TRACE(t.formulario.toStdString());
        EXPECT_FALSE(t.regras.isEmpty());
        QStringList doMenu;
        for (const InstallationRule& r : shell::RegrasDoFormulario(t.formulario)) doMenu << ruleIdentity(r);
        const QList<int> varridas = plano.sweptAt.value(t.formulario);
        for (const InstallationRule& r : t.regras) {
            EXPECT_TRUE(doMenu.contains(ruleIdentity(r)))
                << ruleIdentity(r).toStdString() << " is missing from the form's rules the sweeps read";
            const bool varrida = std::any_of(varridas.begin(), varridas.end(), [&](int n) { return r.holdsAt(n); });
            const bool aberta = std::any_of(r.installations.begin(), r.installations.end(), [&](int n) {
                return shell::MenuAbreNaInstalacao(t.formulario, n);
            });
            if (aberta) {
                EXPECT_TRUE(varrida) << ruleIdentity(r).toStdString() << " holds at no installation the form is swept at ("
                                     << numeros(varridas).toStdString() << "), only at "
                                     << numeros(r.installations).toStdString();
            }
        }
    }
    // Every header of the modules that declares installation rules is one of the tables above.
    QStringList cabecalhos;
    for (const TabelaDeRegras& t : tabelas()) cabecalhos << t.cabecalho;
    const QDir fonte(QStringLiteral(PLEXON_SOURCE_DIR));
    static const QRegularExpression declara(QStringLiteral("core::InstallationRule\\b"));
    QDirIterator arquivos(fonte.path(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString caminho = fonte.relativeFilePath(arquivos.next());
        if (caminho.startsWith(QLatin1String("core/")) || caminho.startsWith(QLatin1String("shell/"))) continue;
        QFile f(fonte.filePath(caminho));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        if (declara.match(QString::fromUtf8(f.readAll())).hasMatch()) {
            EXPECT_TRUE(cabecalhos.contains(caminho)) << caminho.toStdString() << " declares installation rules of a form";
        }
    }
}

}  // namespace
}  // namespace plexon::test

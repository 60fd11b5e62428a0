// The sweeps' plan (FormVariants.h) sees every rule by which a menu form shows some part only at
// some installations: the rule tables the modules keep are each the rules of their form in
// shell::RegrasDoFormulario, every header that declares such a table is one of them, and each
// rule holds at an installation where the plan sweeps that form.
#include "CodeInstallations.h"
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
#include <QSet>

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

// The product register keeps its rules as members of one struct, which todas() lists again for the
// plan and the sweeps: a member left out of that list (the price worksheet at 86, the stock card by
// colour at 51, the prices button at 193) would be swept nowhere, and nothing above would see it.
// The struct holds rules only, so its size counts them.
TEST(SweepPlanTest, EveryRuleTheProductRegisterDeclaresIsInTheListThePlanReads)
{
    constexpr std::size_t declaradas = sizeof(products::RegrasInstalacaoProduto) / sizeof(InstallationRule);
    static_assert(sizeof(products::RegrasInstalacaoProduto) % sizeof(InstallationRule) == 0,
                  "the product register's rule struct holds rules only");
    QSet<QString> listadas;
    for (const InstallationRule& r : products::RegrasDeInstalacaoProduto().todas()) listadas << ruleIdentity(r);
    EXPECT_EQ(std::size_t(listadas.size()), declaradas)
        << "a rule of products::RegrasInstalacaoProduto is missing from todas() (or listed twice)";
}

// How the installation tests are read from a form's code: each statement one test, with every
// form of comparison the code uses.
TEST(SweepPlanTest, TheInstallationTestsOfTheCodeAreReadStatementByStatement)
{
    const QHash<QString, int> constantes{{"kInstalacaoFirma", 163}, {"kInstalacaoOutra", 5}};
    struct Caso {
        const char* codigo;
        QList<QList<int>> testes;
    } casos[] = {
        {"if (c.NumeroClienteInstalacao == 7) move(0, 50);", {{7}}},
        {"if (contexto().NumeroClienteInstalacao != 123) return pgto;", {{123}}},
        {"const int instalacao = c.NumeroClienteInstalacao;\nif (instalacao == 51 && inclusao) {", {{51}}},
        {"if (c.instalacao == 97 && c.loja == 4) {", {{97}}},
        {"const bool isento = c.NumeroClienteInstalacao == 78 || c.NumeroClienteInstalacao == 212 ||\n"
         "    c.NumeroClienteInstalacao == 260;",
         {{78, 212, 260}}},
        {"if (naInstalacao({102, 147, 180})) {\n x = 1;\n}\nif (instalacaoProduto({8, 150})) y();", {{102, 147, 180}, {8, 150}}},
        {"return instalacao == kInstalacaoFirma ? a : b;", {{163}}},
        {"if (instalacao == core::kInstalacaoOutra) return;", {{5}}},
        {"if (instalacao == 7) a(); else if (instalacao == 123) b();", {{7}, {123}}},
        {"const int kInstalacaoFirma = 163; LojaAtual == 2; instalacaoAtual();", {}},
        {"if (7 == contexto().NumeroClienteInstalacao || kInstalacaoFirma == c.instalacao) a();", {{7, 163}}},
        {"switch (c.NumeroClienteInstalacao) {\n    case 171:\n    case 113:\n        return a;\n"
         "    case kInstalacaoFirma: {\n        b();\n        return c;\n    }\n    default:\n        return d;\n}\n"
         "switch (tipo) {\n    case 8:\n        return e;\n}",
         {{171, 113}, {163}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QList<QList<int>> lidos;
        for (const CodeInstallationTest& t : installationTestsIn("f.cpp", c.codigo, constantes)) lidos << t.installations;
        EXPECT_EQ(lidos, c.testes);
    }
    const QList<CodeInstallationTest> linhas = installationTestsIn("f.cpp", "a();\nb();\nif (instalacao == 9) c();", {});
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].where, "f.cpp:3");
}

// Every test of the installation in the code of a menu form on the way of "Consultar" is met
// where the plan consults the form whole: at one of the installations it names at which the menu
// opens the form. Every form's code is known, and every line of it that compares the
// installation is one the reading takes.
TEST(SweepPlanTest, EveryInstallationTestOfAFormsCodeIsMetWhereTheFormIsConsultedWhole)
{
    const SweepPlan& plano = sweepPlan();
    static const QRegularExpression comparaInstalacao(QStringLiteral(
        "(NumeroClienteInstalacao|\\binstalacao\\w*)\\s*(==|!=|<|>)|(==|!=|<|(?<!-)>)\\s*[\\w.>()-]*"
        "(NumeroClienteInstalacao|\\binstalacao\\w*)|(naInstalacao|instalacaoProduto)\\((?!std::)"));
    // The installation kept under a name the reading does not follow.
    static const QRegularExpression copiaInstalacao(
        QStringLiteral("\\b(?!instalacao)(\\w+)\\s*=\\s*(?:\\w+::|\\w+(?:\\(\\))?(?:\\.|->))*NumeroClienteInstalacao\\s*;"));
    static const QRegularExpression escolheInstalacao(
        QStringLiteral("\\bswitch\\s*\\(\\s*[\\w.>()-]*?(NumeroClienteInstalacao|\\binstalacao\\w*)\\s*\\)"));
    for (const QString& form : shell::FormulariosDoMenu()) {
        SCOPED_TRACE(form.toStdString());
        const QStringList arquivos = sourceFiles(formSources().value(form));
        ASSERT_FALSE(arquivos.isEmpty()) << "the form's source files are not known";
        const QList<CodeInstallationTest> testes = installationTestsOf(form);
        QSet<QString> lidos;
        for (const CodeInstallationTest& t : testes) lidos << t.where;
        for (const QString& arquivo : arquivos) {
            if (isEditStep(arquivo)) continue;
            QFile f(QDir(QStringLiteral(PLEXON_SOURCE_DIR)).filePath(arquivo));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < linhas.size(); ++i) {
                const QString l = linhas[i].section(QStringLiteral("//"), 0, 0);
                EXPECT_FALSE(copiaInstalacao.match(l).hasMatch())
                    << arquivo.toStdString() << ":" << i + 1 << " keeps the installation under a name the reading of "
                    << "the code does not follow: " << linhas[i].trimmed().toStdString();
                const bool escolha = escolheInstalacao.match(l).hasMatch();
                if (!escolha &&
                    (!comparaInstalacao.match(l).hasMatch() || l.contains(QLatin1String("NumeroClienteInstalacao)"))))
                    continue;
                // A statement read may begin on an earlier line; a switch's tests are its cases,
                // the first on a line after it.
                bool lido = false;
                for (int j = escolha ? i + 3 : i; j >= 0 && j >= i - 2 && !lido; --j)
                    lido = lidos.contains(QStringLiteral("%1:%2").arg(arquivo).arg(j + 1));
                EXPECT_TRUE(lido) << arquivo.toStdString() << ":" << i + 1 << " compares the installation in a way "
                                  << "the reading of the code does not take: " << linhas[i].trimmed().toStdString();
            }
        }
        // Where the plan consults the form whole.
        QList<int> consultado;
        for (const SweepRun& r : plano.runs)
            if (const FormSweep* f = r.find(form); f && f->consultedWholly()) consultado << r.installation;
        for (const CodeInstallationTest& t : testes) {
            QList<int> abertas;
            for (int n : t.installations)
                if (shell::MenuAbreNaInstalacao(form, n)) abertas << n;
            if (abertas.isEmpty()) continue;
            const bool varrido = std::any_of(abertas.begin(), abertas.end(), [&](int n) { return consultado.contains(n); });
            EXPECT_TRUE(varrido) << t.where.toStdString() << " tests installations " << numeros(abertas).toStdString()
                                 << ", at none of which the form is consulted whole (it is at "
                                 << numeros(consultado).toStdString() << ")";
        }
    }
}

}  // namespace
}  // namespace plexon::test

/*
 * Builds the sweep plan once, from the menu's forms, each form's installation rules and the
 * installations its code tests. planeja gathers every installation any rule names, plus 0, and
 * groups each form's installations by the set of rules holding there. It then picks installations
 * greedily until each such set has one. At a pick, a form met for the first time is swept whole
 * and takes that installation as its demo; its later variants go into runs under that demo and
 * carry only parts not swept before. sweepPlan caches the result, and runsOfDemo and demos read
 * the runs in the order planeja appended them.
 */
#include "FormVariants.h"

#include "CodeInstallations.h"

#include "shell/FormulariosMenu.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace plexon::test {

namespace {

using core::InstallationRule;

// One menu form. Its code tests are appended to its own rules, so one index range serves both,
// split at primeiroTeste.
struct Formulario {
    QString classe;
    // Its rules, and after them its code's tests of the installation as rules holding there
    // (`part` naming where the test is), from `primeiroTeste` on.
    QList<InstallationRule> regras;
    // Index of the first appended code test. It equals the rule count when there are none, so
    // ehTeste is false for every rule of the form's own.
    qsizetype primeiroTeste = 0;
    bool ehTeste(int i) const { return i >= primeiroTeste; }
    // The rules holding at the installation, by index; empty list and false: not opened there.
    QList<int> variante(int instalacao, bool* aberto) const
    {
        *aberto = shell::MenuAbreNaInstalacao(classe, instalacao);
        // Indexes come out ascending, so two installations with the same rules holding give equal
        // lists and share one map key.
        QList<int> v;
        for (int i = 0; *aberto && i < regras.size(); ++i)
            if (regras[i].holdsAt(instalacao)) v << i;
        return v;
    }
};

SweepPlan planeja()
{
    QList<Formulario> formularios;
    // Installation 0 is always a candidate, even when no rule names it.
    QSet<int> nomeadas{0};
    for (const InstallationRule& r : shell::RegrasDoMenu())
        for (int n : r.installations) nomeadas << n;
    for (const QString& classe : shell::FormulariosDoMenu()) {
        Formulario f{classe, shell::RegrasDoFormulario(classe)};
        // Taken before the tests are appended, so it marks where they start.
        f.primeiroTeste = f.regras.size();
        for (const CodeInstallationTest& t : installationTestsOf(classe)) f.regras.append({t.where, t.installations});
        formularios.append(f);
        for (const InstallationRule& r : formularios.last().regras)
            for (int n : r.installations) nomeadas << n;
    }
    // Sorted so that the greedy pick, which replaces only on a strictly larger count, keeps the
    // lowest installation among equals.
    QList<int> candidatas = nomeadas.values();
    std::sort(candidatas.begin(), candidatas.end());

    // Each form's variants: the installations giving each set of rules holding.
    using Chave = QPair<QString, QList<int>>;
    // Example: a form whose one rule holds at 5 and 9 gets key {} for the candidates where it
    // opens and nothing holds, and key {0} for 5 and 9.
    QMap<Chave, QList<int>> porVariante;
    for (const Formulario& f : formularios)
        for (int n : candidatas) {
            bool aberto = false;
            const QList<int> v = f.variante(n, &aberto);
            if (aberto) porVariante[{f.classe, v}] << n;
        }
    // The variants that no chosen installation has swept yet; the loop ends when this is empty.
    QSet<Chave> faltam(porVariante.keyBegin(), porVariante.keyEnd());
    // The missing variants installation n would sweep, at most one per form. It is recomputed on
    // each call, so keys already removed drop out.
    const auto cobertas = [&](int n) {
        QList<Chave> c;
        for (const Formulario& f : formularios) {
            bool aberto = false;
            const Chave k{f.classe, f.variante(n, &aberto)};
            if (aberto && faltam.contains(k)) c << k;
        }
        return c;
    };

    // The installations run: 0 first, then each time the one standing for the most variants
    // not swept yet (the lowest number of those standing for as many).
    SweepPlan plano;
    QSet<QString> inteiros, partesVarridas;
    QMap<QString, int> demoDoFormulario;
    int proxima = 0;
    // Each greedy pick removes at least one key: every key left was recorded at some candidate,
    // and cobertas of that candidate still returns it.
    while (!faltam.isEmpty()) {
        if (proxima < 0)
            for (int n : candidatas)
                if (proxima < 0 || cobertas(n).size() > cobertas(proxima).size()) proxima = n;
        const int n = proxima;
        proxima = -1;
        SweepRun run{n, n, {}};
        QMap<int, SweepRun> porDemo;  // the forms swept in part, by the demo that swept them whole
        for (const Chave& k : cobertas(n)) {
            faltam.remove(k);
            // The search always finds the form, because every key's class came from formularios.
            const Formulario& f = *std::find_if(formularios.begin(), formularios.end(),
                                                [&](const Formulario& x) { return x.classe == k.first; });
            QStringList partes, descricao;
            bool testeNovo = false;
            for (int i : k.second) {
                const QString id = f.classe + ruleIdentity(f.regras[i]);
                if (f.ehTeste(i)) {
                    descricao << QStringLiteral("code at ") + f.regras[i].part;
                    // A test already met in an earlier variant of this form adds nothing; a new
                    // one makes the form consulted whole.
                    testeNovo = testeNovo || !partesVarridas.contains(id);
                } else {
                    descricao << ruleIdentity(f.regras[i]) + (f.regras[i].hides ? QStringLiteral(" (hidden)") : QString());
                    // Hidden parts appear in the description but are never added to the parts
                    // swept.
                    if (!f.regras[i].hides && !partesVarridas.contains(id)) partes << f.regras[i].part;
                }
                // Marked on the whole sweep too, so parts covered then are not swept again in
                // later variants.
                partesVarridas << id;
            }
            const bool inteiro = !inteiros.contains(f.classe);
            plano.sweptAt[f.classe] << n;
            plano.variants << QStringLiteral("%1 at %2: %3%4")
                                  .arg(f.classe)
                                  .arg(n)
                                  .arg(descricao.isEmpty() ? QStringLiteral("standard")
                                                           : descricao.join(QStringLiteral(", ")),
                                       inteiro ? QStringLiteral(", swept whole")
                                       : partes.isEmpty() && !testeNovo
                                           ? QStringLiteral(", nothing new to sweep")
                                           : (testeNovo ? QStringLiteral(", consulted whole") : QString()) +
                                                 (partes.isEmpty() ? QString()
                                                                   : QStringLiteral(", swept in ") +
                                                                         partes.join(QStringLiteral(", "))));
            // Example: a form first met at 0 is swept whole in run {0, 0}. Its variant at 5 with a
            // new part A becomes a run {installation 5, demo 0} holding only A.
            if (inteiro) {
                inteiros << f.classe;
                demoDoFormulario[f.classe] = n;
                run.forms.append({f.classe, true, {}});
            } else if (!partes.isEmpty() || testeNovo) {
                // Always found, because a form's first variant, which stored its demo, comes
                // before any later one.
                const int demo = demoDoFormulario.value(f.classe);
                porDemo[demo].installation = n;
                porDemo[demo].demo = demo;
                porDemo[demo].forms.append({f.classe, false, partes, testeNovo});
            }
        }
        if (!run.forms.isEmpty()) {
            // What this installation's own demo can sweep of the forms swept whole elsewhere
            // is swept in that demo's runs: their data is there.
            plano.runs << run;
        }
        // Partial runs follow the installation's own run, one run per demo, in ascending demo
        // order because porDemo is a QMap.
        for (const SweepRun& r : porDemo) plano.runs << r;
    }
    return plano;
}

}  // namespace

QString ruleIdentity(const core::InstallationRule& r)
{
    // Example: part A that opens B gives "A > B"; without opens, just "A".
    return r.opens.isEmpty() ? r.part : r.part + QStringLiteral(" > ") + r.opens;
}

const FormSweep* SweepRun::find(const QString& form) const
{
    // Linear scan that returns the first entry for that class, or nullptr when the run has none.
    for (const FormSweep& f : forms)
        if (f.form == form) return &f;
    return nullptr;
}

QList<SweepRun> SweepPlan::runsOfDemo(int demo) const
{
    QList<SweepRun> r;
    for (const SweepRun& run : runs)
        if (run.demo == demo) (run.installation == demo ? r.prepend(run) : r.append(run));
    return r;
}

QList<int> SweepPlan::demos() const
{
    QList<int> d;
    for (const SweepRun& run : runs)
        if (run.installation == run.demo && !d.contains(run.demo)) d << run.demo;
    return d;
}

const SweepPlan& sweepPlan()
{
    // Built on the first call and kept for the rest of the process; the language runs a
    // function-local static's initialisation only once.
    static const SweepPlan plano = planeja();
    return plano;
}

}  // namespace plexon::test

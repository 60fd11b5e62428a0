#pragma once
// The installations the sweeps run as, derived from the rules by which the menu's forms show
// some pages, buttons and windows only at some installations (shell::RegrasDoFormulario and
// the menu's own choice of editor and report): every distinct set of such parts a form shows
// somewhere is swept once, at one installation that stands for it. A form is swept whole the
// first time; where a later variant differs from those swept already only in some parts, only
// those parts are swept there. An installation added to a rule later is swept without a word
// here. The installations the form's own code tests (CodeInstallations.h) are variants too:
// where one of those tests is met for the first time, the form is consulted whole.
#include "core/InstallationRules.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace plexon::test {

// What a sweep tries of one form at an installation.
struct FormSweep {
    QString form;       // the menu's form class
    bool whole = true;  // all of it; else only `parts` (object names, and what lies inside them)
    QStringList parts;
    // Its code tests the installation (CodeInstallations.h) where no part of its own differs:
    // consulted whole there.
    bool consultedWhole = false;
    bool consultedWholly() const { return whole || consultedWhole; }
    // What the sweeps that include and alter try (empty when only "Consultar" is swept).
    bool edited() const { return whole || !parts.isEmpty(); }
};

// An installation to run as, and the forms to sweep there. `demo` is the installation whose
// demo install the run uses: its own where it sweeps a form whole (a form the menu opens first
// there, with its own demo data), else that of the run that swept its forms whole.
struct SweepRun {
    int installation = 0;
    int demo = 0;
    QList<FormSweep> forms;
    const FormSweep* find(const QString& form) const;
};

struct SweepPlan {
    QList<SweepRun> runs;  // in order; the standard installation 0 first
    // For the note: each form's variants, the installation standing for each and what it shows.
    QStringList variants;
    // Each form's variants by the installation standing for each.
    QMap<QString, QList<int>> sweptAt;
    // The runs of one demo install, its own first.
    QList<SweepRun> runsOfDemo(int demo) const;
    // The installations with a demo install of their own.
    QList<int> demos() const;
};

// The plan for the menu's forms (shell::FormulariosDoMenu()).
const SweepPlan& sweepPlan();

// A rule's identity: its part and what it opens.
QString ruleIdentity(const core::InstallationRule& rule);

}  // namespace plexon::test

#pragma once
// What a form shows only at some installations (the variants made for particular firms): a
// page, a button, a panel, or the window a button or menu item opens there. A form keeps its
// rules in one table, or in a function of the installation number, and asks it at the
// installation running; the tests read the same rules to try each form once for every set of
// parts it shows somewhere.
#include <QList>
#include <QString>
#include <functional>

namespace plexon::core {

struct InstallationRule {
    QString part;              // object name of the page, button, panel or menu item
    QList<int> installations;  // where the rule holds
    QString opens = {};        // the window the part opens there, when that is what differs
    bool hides = false;        // the part shows everywhere but at those installations

    bool holdsAt(int instalacao) const { return installations.contains(instalacao); }
    // At the installation of the branch accepted.
    bool holds() const;
};

// Every installation number a branch can hold (its `FATMODNF` is a small integer).
inline constexpr int kInstallationNumbers = 32768;

// A part shown or not by a function of the installation: the rule of the installations where
// it goes otherwise than at the standard installation 0 (none when it never does).
QList<InstallationRule> rulesOfSwitch(const QString& part, const std::function<bool(int)>& shows);
// A part whose window (or what else it opens) a function of the installation chooses: a rule
// for each choice other than the standard installation's, holding where it is made.
QList<InstallationRule> rulesOfChoice(const QString& part, const std::function<QString(int)>& opens);

}  // namespace plexon::core

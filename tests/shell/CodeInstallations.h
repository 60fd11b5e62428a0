#pragma once
// The installations a menu form's own code tests on the way of "Consultar": the comparisons of
// the installation number (`NumeroClienteInstalacao`, a variable or member `instalacao`) with a
// number or a named `kInstalacao…` constant, whichever side stands first, the cases of a switch
// on it, and the lists handed to the forms' helpers (`naInstalacao({…})`,
// `instalacaoProduto({…})`) in the source files of the form, read from the sources under src/.
// Each statement that tests the installation is one test: the installations it names behave
// alike there. The sweeps' plan reads them so that a form is consulted at every installation at
// which its code goes otherwise. The steps of "Incluir", "Alterar", the save, "Excluir" and the
// copies a save makes (files named after them) are not on that way: a consulted record runs none.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace plexon::test {

struct CodeInstallationTest {
    QString where;             // "file:line" under src/
    QList<int> installations;  // named by the statement, in order
};

// The tests in one source text; `constants` gives the number of each named constant.
QList<CodeInstallationTest> installationTestsIn(const QString& file, const QString& text,
                                                const QHash<QString, int>& constants);

// The source files (patterns under src/) that hold the code of each menu form: the form, the
// pages, windows and helpers that are its own.
const QHash<QString, QStringList>& formSources();

// Of the form's source files, those of the steps a consulted record does not run.
bool isEditStep(const QString& file);

// The files under src/ that the patterns match (every file for none).
QStringList sourceFiles(const QStringList& patterns);

// The tests of the form's own code (formSources()) but its edit steps, read once.
QList<CodeInstallationTest> installationTestsOf(const QString& form);

}  // namespace plexon::test

#pragma once
// Fixtures of the access tests: a temporary installation whose folders map the system's
// Windows paths, a company folder behind the alias "Brixel", a login base of the parent
// program written row by row, every message box recorded and the global state reset at the end.
#include "core/Contexto.h"
#include "foundation/FormSenha.h"
#include "foundation/Permissoes.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "support/LoginBase.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace plexon::test {

class AccessFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        aliasAnterior = db::aliases::resolve(QStringLiteral("Brixel"));
        db::aliases::set(QStringLiteral("Brixel"), os::Paths::localPath(kDirEmpresa));
    }

    void TearDown() override
    {
        StateGuard::reset();
        db::aliases::set(QStringLiteral("Brixel"), aliasAnterior);
    }

    // Answers the modal forms while the message boxes are still recorded.
    void respondeModal(std::function<int(QDialog&)> modal) { dialogs.modal = std::move(modal); }

    // Rows of a table of the company folder as "a|b|c", in the given order.
    QStringList linhas(const QString& tabela, const QString& campos, const QString& ordem)
    {
        return readRows(QStringLiteral("Brixel"),
                        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(campos, tabela, ordem));
    }

    bool existe(const QString& tabela) { return db::Database::at(QStringLiteral("Brixel")).tableExists(tabela); }

    inline static const QString kDirEmpresa = QStringLiteral("C:\\Brixel\\Emp1");
    inline static const QString kDirBaseLogin = QStringLiteral("C:\\Brixel\\BaseLogin\\");

    TempDir tmp;
    os::ScopedPaths caminhos{os::PathSettings{.home = tmp.path()}};
    RecordedDialogs dialogs;
    QStringList& mensagens = dialogs.texts;
    QList<ui::MsgKind>& tipos = dialogs.kinds;
    QString aliasAnterior;
};

}  // namespace plexon::test

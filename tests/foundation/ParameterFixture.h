#pragma once
// A temporary installation with one company folder ("C:\Brixel\Emp1", the alias Brixel
// pointing at it), branch 1 accepted, and every message box recorded.
#include "core/Contexto.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

namespace plexon::test {

class ParameterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        escolheEmpresa(QStringLiteral("C:\\Brixel\\Emp1"));
        core::contexto().FilialAtual = 1;
    }

    void TearDown() override { StateGuard::reset(); }

    // What the company choice does for these tests: the context names the folder and the
    // alias points at it.
    void escolheEmpresa(const QString& dirEmpresa)
    {
        core::contexto().DirEmpresa = dirEmpresa;
        db::aliases::set(QStringLiteral("Brixel"), os::Paths::localPath(dirEmpresa));
        foundation::FechaCacheParametros();
    }

    // The alias names a folder that cannot exist (a file stands where it should be), so the
    // parameter table cannot be opened.
    void tornaTabelaIlegivel()
    {
        QFile bloqueio(tmp.file(QStringLiteral("bloqueio")));
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        db::aliases::set(QStringLiteral("Brixel"), tmp.file(QStringLiteral("bloqueio")));
        foundation::FechaCacheParametros();
    }

    QString pastaEmpresa() const { return os::Paths::localPath(core::contexto().DirEmpresa); }

    // A row written as another program of the suite would, straight into the table.
    void insereLinha(int filial, int codigo, const QString& nome, const QString& valorStr, bool valorBoolean = false)
    {
        foundation::registerParametrosEmpresaTable();
        db::Query q(QStringLiteral("Brixel"),
                    QStringLiteral("INSERT INTO ParametrosEmpresa (Filial, CodParametro, NomeParametro, ValorStr, "
                                   "ValorBoolean) VALUES (?, ?, ?, ?, ?)"));
        for (const QVariant& v :
             {QVariant(filial), QVariant(codigo), QVariant(nome), QVariant(valorStr), QVariant(valorBoolean ? 1 : 0)})
            q.addBindValue(v);
        q.execSql();
    }

    void apagaLinhas()
    {
        foundation::registerParametrosEmpresaTable();
        db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM ParametrosEmpresa")).execSql();
    }

    // Rows of the branch as "Cod|Desc|Nome|ValorStr|ValorNumerico|ValorBoolean", by code.
    QStringList linhas(int filial)
    {
        return readRows(QStringLiteral("Brixel"),
                        QStringLiteral("SELECT CodParametro, DescParametro, NomeParametro, ValorStr, ValorNumerico, "
                                       "ValorBoolean FROM ParametrosEmpresa WHERE Filial = ? ORDER BY CodParametro"),
                        {filial});
    }

    TempDir tmp;
    os::ScopedPaths caminhos{os::PathSettings{.home = tmp.path()}};
    RecordedDialogs dialogs;
    QStringList& mensagens = dialogs.texts;
};

}  // namespace plexon::test

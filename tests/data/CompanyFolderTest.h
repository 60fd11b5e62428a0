#pragma once
// A test on a fresh company folder that the alias "Brixel" points at, with every table of the
// data library registered.
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

namespace plexon::test {

class CompanyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        pasta = install.companyFolder("Plexon\\Alfa");
        db::aliases::set(db::aliases::kBrixel, pasta);
    }

    db::Database& db() { return db::Database::at(pasta); }

    // Rows of `tabela` that meet `condicao`.
    int linhas(const QString& tabela, const QString& condicao = "1 = 1")
    {
        db::Query q(pasta, QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(tabela, condicao));
        q.open();
        return q.value("N").toInt();
    }

    TestInstall install;
    QString pasta;
};

}  // namespace plexon::test

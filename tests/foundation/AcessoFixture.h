/*
 * Test fixtures for access checks. BaseLoginTeste makes sure the four login-base tables exist in a
 * folder and adds groups, memberships, per-group permissions and catalogue entries one row at a
 * time. AcessoFixture points the alias "Brixel" at the mapped company path inside a temporary home
 * and records every message box's text and kind, answering Ok. It can also answer modal forms.
 * TearDown undoes the global state in turn: the password form, the permission cache, the context,
 * the clock, open databases, the alias and the dialog handler.
 */
#pragma once
// Fixtures of the access tests: a temporary installation whose folders map the system's
// Windows paths, a company folder behind the alias "Brixel", a login base of the parent
// program written row by row, and every message box recorded.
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
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace plexon::test {

// The parent program's login base in a data folder, with the rows each test adds.
class BaseLoginTeste {
public:
    // Creates any missing table among the four that the tests write to.
    explicit BaseLoginTeste(const QString& pasta) : pasta_(pasta)
    {
        db::Database& banco = db::Database::at(pasta_);
        for (const db::TableDef& t : {foundation::tabelaGruposPorUsuario(), foundation::tabelaPermissoesPorGrupo(),
                                      foundation::tabelaGruposUsuarios(), foundation::tabelaPermissoes()})
            banco.ensureTable(t);
    }

    void grupo(int codigo, const QString& ativo)
    {
        insere("GruposUsuarios", {"CodigoGrupo", "DescGrupo", "Ativo"},
               {codigo, QStringLiteral("Grupo %1").arg(codigo), ativo});
    }
    void membro(int filial, const QString& usuario, int grupo)
    {
        insere("GruposPorUsuario", {"CodFilGrupo", "CodUsuario", "CodGrupo"}, {filial, usuario, grupo});
    }
    void permissao(int grupo, const QString& nome)
    {
        insere("PermissoesPorGrupo", {"CodGrupoUsuario", "Permissao", "NomePermissao", "DescPermissao"},
               {grupo, ++numero_, nome, QString()});
    }
    void catalogo(const QString& nome, const QString& descricao)
    {
        insere("permissoes", {"NomePermissao", "DescPermissao"}, {nome, descricao});
    }

private:
    // `campos` and `valores` are matched by position, so `valores` needs an entry for each field.
    // The table is opened for each row and closed when `t` goes out of scope.
    void insere(const char* tabela, const QStringList& campos, const QVariantList& valores)
    {
        db::Table t(pasta_, QLatin1String(tabela));
        t.open();
        t.insert();
        for (int i = 0; i < campos.size(); ++i) t.setValue(campos[i], valores[i]);
        t.post();
    }

    QString pasta_;
    int numero_ = 0;
};

class AcessoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::DialogHandler h;
        h.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            tipos << r.kind;
            return ui::Ok;
        };
        // Keeps the handler in place before the test so that TearDown can restore it.
        anterior = ui::setDialogHandler(h);
        aliasAnterior = db::aliases::resolve(QStringLiteral("Brixel"));
        db::aliases::set(QStringLiteral("Brixel"), os::Paths::localPath(kDirEmpresa));
    }

    void TearDown() override
    {
        // Deletes and clears the global password form that a test may have created, so the next
        // test starts without one.
        delete foundation::FormSenha;
        foundation::FormSenha = nullptr;
        foundation::FechaCachePermissoes();
        core::contexto() = core::Contexto{};
        os::Clock::reset();
        // Databases are closed before the alias and handler are restored, so no open handle
        // outlives the folder the alias pointed to.
        db::Database::closeAll();
        db::aliases::set(QStringLiteral("Brixel"), aliasAnterior);
        ui::setDialogHandler(anterior);
    }

    // Installs a modal answer while keeping the message recorder.
    void respondeModal(std::function<int(QDialog&)> modal)
    {
        ui::DialogHandler h;
        h.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            tipos << r.kind;
            return ui::Ok;
        };
        h.modal = std::move(modal);
        // Replaces the handler from SetUp with one that keeps the same recorder. `anterior` is not
        // touched, so TearDown still restores the handler from before the test.
        ui::setDialogHandler(h);
    }

    // Rows of a table of the company folder as "a|b|c", in the given order.
    QStringList linhas(const QString& tabela, const QString& campos, const QString& ordem)
    {
        db::Query q(QStringLiteral("Brixel"),
                    QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(campos, tabela, ordem));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList valores;
            // Each value is read as a string, so a NULL field becomes an empty part between the
            // bars.
            for (int i = 0; i < q.fieldCount(); ++i) valores << q.field(i).asString();
            out << valores.join(QLatin1Char('|'));
        }
        return out;
    }

    bool existe(const QString& tabela) { return db::Database::at(QStringLiteral("Brixel")).tableExists(tabela); }

    inline static const QString kDirEmpresa = QStringLiteral("C:\\Brixel\\Emp1");
    inline static const QString kDirBaseLogin = QStringLiteral("C:\\Brixel\\BaseLogin\\");

    TempDir tmp;
    // Must be declared after `tmp`, whose path it uses as the home that Windows paths such as
    // kDirEmpresa map into.
    os::ScopedPaths caminhos{os::PathSettings{.home = tmp.path()}};
    QStringList mensagens;
    QList<ui::MsgKind> tipos;
    ui::DialogHandler anterior;
    QString aliasAnterior;
};

}  // namespace plexon::test

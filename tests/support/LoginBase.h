#pragma once
// The parent program's login base in a data folder, written row by row: groups, their members
// per branch, the permissions each group holds and the catalogue of keys.
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "support/Rows.h"

#include <QString>
#include <QVariantList>

namespace plexon::test {

// The parent program's login base in a data folder, with the rows each test adds.
class LoginBase {
public:
    explicit LoginBase(const QString& pasta) : pasta_(pasta)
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
    void insere(const char* tabela, const QStringList& campos, const QVariantList& valores)
    {
        insertRow(pasta_, QLatin1String(tabela), campos, valores);
    }

    QString pasta_;
    int numero_ = 0;
};

}  // namespace plexon::test

/*
 * Resolves source and target folders and moves rows of registered tables between them by key. Each
 * table name is checked against the registered definitions, and each key field is mapped to the
 * definition's spelling before any folder is opened. Both cursors then open with the same bound
 * filter, so the delete and copy loops only see the rows of that key. An unknown table or field
 * throws db::DbError to the caller.
 */
#include "foundation/CopiaEntrePastas.h"

#include "core/Contexto.h"
#include "data/CompanyFolders.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

namespace plexon::foundation {

namespace {

// The key as a filter with bound values.
QString condicaoDasColunas(const QStringList& campos)
{
    QStringList partes;
    // Each column is quoted and bound: ["Filial", "Codigo"] gives "Filial" = ? AND "Codigo" = ?,
    // with the values bound in the same order.
    for (const QString& c : campos) partes << QStringLiteral("\"%1\" = ?").arg(c);
    return partes.join(QStringLiteral(" AND "));
}

void abreFiltrada(db::Table& tabela, const QStringList& campos, const QVariantList& valores)
{
    tabela.setFilter(condicaoDasColunas(campos), valores);
    tabela.setFiltered(true);
    tabela.open();
}

// Only tables this system defines are copied.
const db::TableDef& definicaoRegistrada(const QString& tabela)
{
    const db::TableDef* definicao = db::findTableDef(tabela);
    if (!definicao)
        throw db::DbError(QStringLiteral("Tabela desconhecida: ") + tabela, db::DbError::Kind::NotFound);
    return *definicao;
}

// The key fields as the table names them.
QStringList colunasDaChave(const QString& tabela, const QStringList& campos)
{
    const db::TableDef& definicao = definicaoRegistrada(tabela);
    QStringList colunas;
    for (const QString& c : campos) {
        const db::FieldDef* campo = definicao.findField(c);
        if (!campo)
            throw db::DbError(db::withDetail(QStringLiteral("Erro interno do programa: a cópia entre pastas pede um "
                                                            "campo que a tabela não tem. ") +
                                                 db::kReportFault,
                                             QStringLiteral("tabela %1, campo %2").arg(definicao.name, c)),
                              db::DbError::Kind::NotFound);
        // The definition's spelling of the field, not the caller's, goes into the filter.
        colunas << campo->name;
    }
    return colunas;
}

}  // namespace

std::optional<QString> PastaEmpresaCopia(const QString& diretorio)
{
    const data::CompanyFolder empresa = data::companyFolder(diretorio);
    if (!empresa) {
        ui::message(empresa.refusal, ui::MsgKind::Error);
        return std::nullopt;
    }
    return empresa.folder;
}

std::optional<QString> PastaSobUnidade(const QString& relativo)
{
    const QString unidade = os::Paths::localPath(core::contexto().DirEmpresa.left(3));
    if (unidade.isEmpty()) return std::nullopt;
    const std::optional<QString> pasta = os::Paths::childPath(unidade, relativo);
    if (!pasta || !db::Database::hasDatabase(*pasta)) return std::nullopt;
    return pasta;
}

void CopiaCampos(db::Dataset& origem, db::Table& destino)
{
    for (const db::FieldDef& f : destino.definition().fields) {
        // Auto-increment fields and fields the source lacks are skipped; every other field of the
        // target takes the source's value.
        if (f.type == db::FieldType::AutoInc || !origem.findField(f.name)) continue;
        destino.setValue(f.name, origem.value(f.name));
    }
}

void ApagaLinhas(const QString& pasta, const QString& tabela, const QStringList& campos, const QVariantList& valores)
{
    db::Table alvo(pasta, definicaoRegistrada(tabela).name);
    // Each delete removes the current row from the filtered cursor, so the loop repeats until none
    // is left.
    abreFiltrada(alvo, colunasDaChave(tabela, campos), valores);
    while (!alvo.isEmpty()) alvo.deleteRecord();
}

int CopiaLinhas(const QString& origem, const QString& destino, const QString& tabela, const QStringList& campos,
                const QVariantList& valores)
{
    const QString nome = definicaoRegistrada(tabela).name;
    const QStringList colunas = colunasDaChave(tabela, campos);
    db::Table fonte(origem, nome);
    abreFiltrada(fonte, colunas, valores);
    db::Table alvo(destino, nome);
    abreFiltrada(alvo, colunas, valores);
    int copiadas = 0;
    // The target is only inserted into: rows already there for the key stay, so a caller that
    // wants a replace runs ApagaLinhas first.
    for (fonte.first(); !fonte.eof(); fonte.next()) {
        alvo.insert();
        CopiaCampos(fonte, alvo);
        alvo.post();
        ++copiadas;
    }
    return copiadas;
}

}  // namespace plexon::foundation

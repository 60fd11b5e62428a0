/*
 * Handles a company's size grades. It cuts a bulk size text into pieces, registers a size text in
 * Tamanhos under the lowest free code, and copies one grade into the other stores' databases.
 */
#include "products/SizeGrades.h"

#include "core/Contexto.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"
#include "products/ProductStoreCopies.h"

namespace plexon::products {

QStringList PecasTamanhos(const QString& texto)
{
    QStringList pecas;
    // "P,,M" gives P and M; "P, M" gives P and " M".
    for (const QString& p : texto.split(u','))
        if (!p.trimmed().isEmpty()) pecas << p;
    return pecas;
}

GradeTamanho RegistraGradeTamanho(const QString& tamanho)
{
    db::Database& banco = db::Database::at(db::aliases::kBrixel);
    db::WriteTransaction unidade(banco);
    db::Query existente(banco.folder(), QStringLiteral("SELECT Codigo FROM Tamanhos WHERE Tamanho = ?"));
    existente.addBindValue(tamanho);
    existente.open();
    // A grade with this text exists, so the result stays JaExistia with code 0.
    if (!existente.isEmpty()) {
        unidade.commit();  // nothing written: the caller's unit goes on
        return {};
    }
    // The codes in use in order: the first gap from 1 on is the free code.
    db::Query usados(banco.folder(), QStringLiteral("SELECT Codigo FROM Tamanhos WHERE Codigo BETWEEN 1 AND ? "
                                                    "ORDER BY Codigo"));
    usados.addBindValue(kUltimoCodigoGrade);
    usados.open();
    int livre = 1;
    // With codes 1, 2 and 4 in use, livre stops at 3; with all of 1 to 999 taken it reaches 1000
    // and the result is SemCodigo.
    for (usados.first(); !usados.eof() && usados.field(0).asInteger() == livre; usados.next()) ++livre;
    if (livre > kUltimoCodigoGrade) {
        unidade.commit();
        return {GradeTamanho::Situacao::SemCodigo, 0};
    }
    db::Table grades(banco.folder(), QStringLiteral("Tamanhos"));
    grades.open();
    grades.insert();
    grades.setValue(QStringLiteral("Codigo"), livre);
    grades.setValue(QStringLiteral("Tamanho"), tamanho);
    grades.setValue(QStringLiteral("Descricao"), tamanho);
    grades.post();
    unidade.commit();
    return {GradeTamanho::Situacao::Criada, livre};
}

void ReplicaTamanhosLojas(int codigo)
{
    const core::Contexto& c = core::contexto();
    const QList<LojaDestino> lojas =
        c.NumeroClienteInstalacao == 51 ? LojasDaCopiaDireta(51, c.LojaAtual) : EmpresasDaReplica();
    const db::Database* atual = &db::Database::at(db::aliases::kBrixel);
    for (const LojaDestino& loja : lojas) {
        // The current store already holds it: copied onto itself, its delete would lose it.
        if (&db::Database::at(loja.pasta) == atual) continue;
        if (const std::optional<FalhaCopia> falha = CopiaLinhasParaPasta(
                loja.pasta, {QStringLiteral("Tamanhos")}, {QStringLiteral("Codigo")}, {codigo}, true)) {
            ui::error(falha->erro);
            return;
        }
    }
}

}  // namespace plexon::products

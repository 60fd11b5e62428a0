/*
 * Writes equipment records and their CompreIt components. A component of an equipment with no code
 * yet is posted under a negative provisional code, held by a record lock and marked provisional.
 * postNewEquipment then moves those components to the equipment's new code, in the same
 * transaction as the equipment's post. Each write function runs its steps inside a
 * WriteTransaction that is committed only after the last step.
 */
#include "services/EquipmentRecords.h"

#include "core/SequenceNumbering.h"
#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/RecordLock.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"

#include <algorithm>

namespace plexon::services {

namespace {

const QString kCodigoField = QStringLiteral("Codigo");
const QString kFilialField = QStringLiteral("Filial");
const QString kCodCompressor = QStringLiteral("CodCompressor");

int maxOfQuery(const QString& banco, const QString& sql, const QVariantList& valores)
{
    db::Query q(banco, sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    // Returns the first column of the result as an integer; the values are bound in order to the ?
    // placeholders.
    return q.field(0).asInteger();
}

// The components kept under a provisional code, held under its own lock (kReservaComponentes)
// until the equipment they are entered for is saved or given up.
const db::ProvisionalRows& componentesProvisorios()
{
    // Describes CompreIt rows keyed by Filial and CodCompressor; the static is built on the first
    // call.
    static const db::ProvisionalRows linhas{QStringLiteral("CompreIt"), {kFilialField, kCodCompressor}, {},
                                            kReservaComponentes};
    return linhas;
}
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kComponentesProvisoriosKind = db::registerProvisionalKind(&componentesProvisorios);

}  // namespace

int nextEquipmentCode(const QString& banco, int filial)
{
    // The next code is the branch's highest code plus one; for example, codes up to 41 give 42.
    return maxOfQuery(banco, QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM COMPRESS WHERE FILIAL = ?"), {filial}) + 1;
}

// Returns the Item given to the posted component. When codigo is not 0, Item comes from the next
// number in that equipment's sequence. When codigo is 0, a provisional code is made and the
// component becomes Item 1.
int postComponent(db::Table& compon, int filial, int& codigo, db::RecordLock& reserva)
{
    compon.setValue(kFilialField, filial);
    if (codigo != 0) {
        compon.setValue(kCodCompressor, codigo);
        return core::postWithNextSequence(compon, QStringLiteral("Item"), QStringLiteral("Filial = ? AND CodCompressor = ?"),
                                          {filial, codigo});
    }
    db::Database& banco = compon.database();
    db::WriteTransaction unidade(banco);
    // Those of an equipment never saved (its workstation died) go first.
    db::sweepAbandoned(banco, componentesProvisorios(), QStringLiteral("Filial = ?"), {filial});
    const int menor = maxOfQuery(banco.folder(),
                                 QStringLiteral("SELECT MIN(CodCompressor) FROM CompreIt WHERE Filial = ?"), {filial});
    // The provisional code goes below both 0 and the lowest code in use. For example, a lowest
    // code of -3 gives -4, and a lowest code of 5 gives -1.
    const int provisorio = std::min(menor, 0) - 1;
    // The lock is taken before the post and stays in minha. It moves into reserva only after the
    // commit, so a failure before then leaves reserva unchanged.
    db::RecordLock minha = banco.lockRecord(kReservaComponentes, {filial, provisorio});
    compon.setValue(kCodCompressor, provisorio);
    // The code was unused until now, so this component is Item 1.
    compon.setValue(QStringLiteral("Item"), 1);
    compon.post();
    db::markProvisional(banco, componentesProvisorios(), {filial, provisorio});
    unidade.commit();
    // codigo is changed only after the commit; the caller reads it as the equipment's component
    // code from then on.
    codigo = provisorio;
    reserva = std::move(minha);
    return 1;
}

int postNewEquipment(db::Table& compr, int codigoComponentes)
{
    db::WriteTransaction unidade(compr.database());
    const int filial = compr.value(kFilialField).toInt();
    const int codigo = nextEquipmentCode(compr.database().folder(), filial);
    compr.setValue(kCodigoField, codigo);
    compr.post();
    // Components are moved only when there are any (code not 0) and they are not already under the
    // new code. They then move from the provisional code to the new one, and their provisional
    // mark is removed.
    if (codigoComponentes != 0 && codigoComponentes != codigo) {
        db::Query move(compr.database().folder(),
                       QStringLiteral("UPDATE CompreIt SET CodCompressor = ? WHERE Filial = ? AND CodCompressor = ?"));
        for (const QVariant& v : {QVariant(codigo), QVariant(filial), QVariant(codigoComponentes)}) move.addBindValue(v);
        move.execSql();
        db::unmarkProvisional(compr.database(), componentesProvisorios(), {filial, codigoComponentes});
    }
    unidade.commit();
    return codigo;
}

void removeComponents(const QString& banco, int filial, int codigo)
{
    db::Database& database = db::Database::at(banco);
    db::WriteTransaction unidade(database);
    // Deletes every component of the equipment in that branch.
    database.exec(QStringLiteral("DELETE FROM CompreIt WHERE Filial = ? AND CodCompressor = ?"), {filial, codigo});
    // Those of an equipment given up were provisional: their mark goes with them.
    if (codigo < 0) db::unmarkProvisional(database, componentesProvisorios(), {filial, codigo});
    unidade.commit();
}

void deleteEquipment(db::Table& compr)
{
    // The components are removed before the equipment record, and the commit comes only after
    // both.
    db::WriteTransaction unidade(compr.database());
    removeComponents(compr.database().folder(), compr.value(kFilialField).toInt(), compr.value(kCodigoField).toInt());
    compr.deleteRecord();
    unidade.commit();
}

}  // namespace plexon::services

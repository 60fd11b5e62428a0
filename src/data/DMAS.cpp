/*
 * Reads the invoice items of one balance key (a branch, month, product, size and deposit) for the
 * stock-balance rebuild. montaSqlItens builds the select once, taking its WHERE and ORDER BY from
 * the "AnoMes" index of Notai, and the constructor keeps it. LeItens binds the key, walks the rows
 * in index order and drops the items that move nothing. dmas() hands out the shared instance and
 * creates it on first use.
 */
#include "data/DMAS.h"

#include "data/DataTables.h"
#include "data/InvoiceTables.h"
#include "data/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"

#include <QCoreApplication>
#include <QDate>

namespace plexon::data {

namespace {

// Columns of the item select, in this order.
enum Coluna {
    NumNota,
    TipoNota,
    CodClifor,
    DtEntrada,
    NumItem,
    Quantidade,
    Quantidade2,
    CustoInf,
    VlrCusto,
    VlrMedio,
    // Reads n.Filial, which is null exactly when the left join found no Notas header for the item.
    TemNota,
    EstHist,
    // Reads h.Est_Hist, which is null when HISTEST has no row for the header's history code.
    TemHistorico,
    ParamHist,
    NaoAtualiza
};

// Must equal the number of values LeItens binds, and those values go in the order of these leading
// index fields.
constexpr int kFixedParts = 5;  // Filial, ANO_MES, Cod_Reduz, TAMANHO, Cod_Deposi

QString montaSqlItens()
{
    // Registers the data tables first so that findTableDef can find the definition of Notai.
    registerDataTables();
    const QStringList termos =
        db::indexOrderTerms(*db::findTableDef(QStringLiteral("Notai")), kIndiceAnoMes, QStringLiteral("i"));
    QStringList onde, ordem;
    // The first five index terms become equality conditions such as "i.Filial = ?", in index
    // order. The terms from the sixth on become the ORDER BY, so rows come back in index order.
    for (int k = 0; k < termos.size(); ++k)
        (k < kFixedParts ? onde : ordem) << (k < kFixedParts ? termos[k] + QLatin1String(" = ?") : termos[k]);
    // Filled with n for Notas and with c for NOTAI3, so both joins match the item on the same five
    // invoice fields.
    const QString chaveNota = QStringLiteral(
        "%1.Filial = i.Filial AND %1.Num_Nota = i.Num_Nota AND %1.Tipo_Nota = i.Tipo_Nota"
        " AND %1.Cod_Clifor = i.Cod_Clifor AND %1.DT_ENTRADA = i.DT_ENTRADA");
    return QStringLiteral(
               "SELECT i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.DT_ENTRADA, i.Num_Item, i.QUANTIDADE,"
               " i.Quantidade2, i.CUSTO_INF, i.VLR_CUSTO, i.VLR_MEDIO, n.Filial, n.Est_Hist, h.Est_Hist,"
               " h.Param_Hist, c.NaoAtualizaSaldos"
               " FROM Notai i"
               " LEFT JOIN Notas n ON %1"
               " LEFT JOIN HISTEST h ON h.Est_Hist = n.Est_Hist"
               " LEFT JOIN NOTAI3 c ON %2 AND c.Num_Item = i.Num_Item"
               " WHERE %3 ORDER BY %4")
        .arg(chaveNota.arg(QLatin1Char('n')), chaveNota.arg(QLatin1Char('c')), onde.join(QLatin1String(" AND ")),
             ordem.join(QLatin1String(", ")));
}

QString dataMostrada(const QVariant& armazenada)
{
    return db::fromStored(armazenada, db::FieldType::Date).toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

QString ItemEstoque::descricao() const
{
    // Takes DT_ENTRADA, Num_Nota, Tipo_Nota, Num_Item and Cod_Clifor from positions 4, 1, 2, 5 and
    // 3 of the key.
    return QStringLiteral("%1 %2-%3/%4 %5")
        .arg(dataMostrada(chave[4]), chave[1].toString(), chave[2].toString(), chave[5].toString(),
             chave[3].toString());
}

TDMAS::TDMAS(QObject* parent) : QObject(parent), sqlItens_(montaSqlItens())
{
    setObjectName(QStringLiteral("DMAS"));
}

ItensDoMes TDMAS::LeItens(db::Database& database, const ChaveSaldo& chave, int instalacao) const
{
    static const QDate corte131(2003, 12, 31);
    ItensDoMes lidos;
    db::Statement& st = database.prepare(sqlItens_);
    // A null size is bound as an empty string, because an equality with NULL never matches in SQL
    // and the rows without sizes would be lost.
    st.bindAll({chave.filial, chave.anoMes, chave.codReduz, chave.tamanho.isNull() ? QStringLiteral("") : chave.tamanho,
                chave.codDeposito});
    while (st.step()) {
        using db::FieldType;
        const QVariantList key{chave.filial,
                               st.value(NumNota, FieldType::Long),
                               st.value(TipoNota, FieldType::Short),
                               st.value(CodClifor, FieldType::Long),
                               st.value(DtEntrada),
                               st.value(NumItem, FieldType::Short)};
        // The checks run in this order, so an item without a header is listed in semNota even when
        // a later check would also drop it.
        if (st.value(TemNota).isNull()) {
            lidos.semNota << QStringLiteral("%1-%2-%3-%4")
                                 .arg(key[1].toString(), key[2].toString(), key[3].toString(), dataMostrada(key[4]));
            continue;
        }
        if (st.value(NaoAtualiza, FieldType::Text).toString() == QLatin1String("S")) continue;
        // At installation 131, only items entered on or after 31/12/2003 count.
        if (instalacao == 131 && !(db::fromStored(key[4], FieldType::Date).toDate() >= corte131)) continue;
        if (st.value(TemHistorico).isNull()) {
            qCWarning(lcData) << "stock history code" << st.value(EstHist) << "of invoice" << key
                              << "is not in HISTEST; its items move nothing";
            continue;
        }
        ItemEstoque item;
        item.paramHist = st.value(ParamHist, FieldType::Short).toInt();
        // entrada() counts only values below 50 as entries, so an item with 50 would otherwise be
        // counted as an exit.
        if (item.paramHist == 50) continue;
        item.chave = key;
        item.quantidade = st.value(Quantidade, FieldType::Number).toDouble();
        item.quantidade2 = st.value(Quantidade2, FieldType::Number).toDouble();
        item.custoInf = st.value(CustoInf, FieldType::Number).toDouble();
        item.vlrCusto = st.value(VlrCusto, FieldType::Number).toDouble();
        item.vlrMedio = st.value(VlrMedio, FieldType::Number).toDouble();
        lidos.itens.push_back(std::move(item));
    }
    // Resets the statement so the same prepared statement can be bound and stepped again on the
    // next call.
    st.reset();
    return lidos;
}

TDMAS& dmas()
{
    // Created only when start-up has not already set DMAS; the application object owns it.
    if (!DMAS) DMAS = new TDMAS(QCoreApplication::instance());
    return *DMAS;
}

}  // namespace plexon::data

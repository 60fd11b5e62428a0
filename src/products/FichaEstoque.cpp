/*
 * Builds a month's stock card for one product. The constructor first reads the previous month's
 * `SLDPR` rows and derives the opening average cost from them. It then reads the month's invoice
 * items and applies each one to a running balance, so the two reads must stay in that order. The
 * filter's `aceita` decides which sizes and deposits count in both reads, and `segundaUnidade`
 * picks the quantity columns. `numeroFicha` and `blocoPrecos` format the numbers the card writes.
 */
#include "products/FichaEstoque.h"

#include "data/DataTables.h"
#include "data/InvoiceTables.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "products/ProductStock.h"

#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <charconv>

namespace plexon::products {

using core::Currency;
using db::FieldType;

namespace fichaestoque {

// Columns of the line select, in this order.
enum ColunaLinha {
    // `TemNota` is the header's `Filial` and `TemClifor` is `c.Filial`; either is null when its
    // LEFT JOIN finds no row, and `leLinhas` tests them for just that.
    DtEntrada,
    NumNota,
    TipoNota,
    CodClifor,
    Tamanho,
    Deposito,
    Quantidade,
    Quantidade2,
    VlrMedio,
    BtIcms,
    BiIcms,
    BoIcms,
    TemNota,
    EstHist,
    Ordem,
    ParamHist,
    TemClifor,
    Nome
};

constexpr int kPartesFixas = 3;  // Filial, ANO_MES, Cod_Reduz of the "AnoMes" index

// The month's items of one product along the items' "AnoMes" index, each with its header, the
// header's history and the item's customer or supplier.
QString sqlLinhas()
{
    data::registerDataTables();
    const QStringList termos =
        db::indexOrderTerms(*db::findTableDef(QStringLiteral("Notai")), data::kIndiceAnoMes, QStringLiteral("i"));
    QStringList onde;
    // The first three index terms become equalities, bound as branch, month and product. The
    // remaining terms form the ORDER BY, so the items come in index order within the month.
    for (int k = 0; k < kPartesFixas; ++k) onde << termos[k] + QLatin1String(" = ?");
    return QStringLiteral(
               "SELECT i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.TAMANHO, i.Cod_Deposi, i.QUANTIDADE,"
               " i.Quantidade2, i.VLR_MEDIO, i.BT_ICMS, i.BI_ICMS, i.BO_ICMS, n.Filial, n.Est_Hist, n.OC_DOCLIE,"
               " h.Param_Hist, c.Filial, c.NOME"
               " FROM Notai i"
               " LEFT JOIN Notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
               " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA"
               " LEFT JOIN HISTEST h ON h.Est_Hist = n.Est_Hist"
               " LEFT JOIN Clifor c ON c.Filial = i.Filial AND c.Cod_Clifor = i.Cod_Clifor"
               " WHERE %1 ORDER BY %2")
        .arg(onde.join(QLatin1String(" AND ")), termos.mid(kPartesFixas).join(QLatin1String(", ")));
}

// Bound with the month before the card's month; its rows give the opening quantity and value.
const QString kSqlAbertura = QStringLiteral(
    "SELECT Tamanho, Cod_Deposi, Fisico, Fisico2, Medio FROM SLDPR WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ?"
    " ORDER BY Tamanho, Cod_Deposi");

bool aceita(const FiltroFicha& filtro, const QString& tamanho, int deposito)
{
    // An empty function means no filter, and every row counts.
    return !filtro.aceita || filtro.aceita(tamanho, deposito);
}

// The unit price of a line: the three ICMS bases over the quantity, each as money; 0 when the
// quantity is 0 at four decimals.
Currency precoUnitario(const db::Statement& st)
{
    const Currency quantidade = Currency::fromDouble(st.value(Quantidade).toDouble());
    if (quantidade == 0) return {};
    const Currency bases = Currency::fromDouble(st.value(BtIcms).toDouble()) +
                           Currency::fromDouble(st.value(BiIcms).toDouble()) +
                           Currency::fromDouble(st.value(BoIcms).toDouble());
    return bases / quantidade;
}

}  // namespace fichaestoque

FiltroFicha filtroTamanhoDeposito(const QString& tamanho, int depositoInicial, int depositoFinal, bool segundaUnidade)
{
    FiltroFicha f;
    f.segundaUnidade = segundaUnidade;
    // The range applies only when both bounds are nonzero. For example, bounds 0 and 5 accept
    // every deposit.
    const bool faixa = depositoInicial != 0 && depositoFinal != 0;
    // Captured by value, so the filter stays valid after the arguments are gone.
    f.aceita = [=](const QString& t, int deposito) {
        if (!tamanho.isEmpty() && t != tamanho) return false;
        return !faixa || (deposito >= depositoInicial && deposito <= depositoFinal);
    };
    return f;
}

QString LinhaFicha::avisoNotaFaltando() const
{
    return QStringLiteral("Nota nao cadastrada: %1-%2 %3 %4")
        .arg(numNota)
        .arg(tipoNota)
        .arg(codClifor)
        .arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

FichaEstoque::FichaEstoque(const QString& banco, int filial, int codReduz, const QString& anoMes, FiltroFicha filtro)
    : filtro_(std::move(filtro))
{
    leAbertura(banco, filial, codReduz, MesAnterior(anoMes));
    // The opening average is the value itself unless both value and quantity are nonzero. Example:
    // value 100 and quantity 4 give 25, while value 100 and quantity 0 give 100.
    custoFinal_ = valorInicial_;
    if (valorInicial_ != 0 && quantidadeInicial_ != 0) custoFinal_ = valorInicial_ / quantidadeInicial_;
    // The running balance starts at the opening quantity; `leLinhas` adds to it.
    saldoFinal_ = quantidadeInicial_;
    leLinhas(banco, filial, codReduz, anoMes);
}

void FichaEstoque::leAbertura(const QString& banco, int filial, int codReduz, const QString& mesAnterior)
{
    using namespace fichaestoque;
    db::Database& database = db::Database::at(banco);
    database.ensureTablesOf(kSqlAbertura);
    db::Statement& st = database.prepare(kSqlAbertura);
    const auto libera = qScopeGuard([&] { st.reset(); });
    st.bindAll({filial, mesAnterior, codReduz});
    while (st.step()) {
        if (!aceita(filtro_, st.value(0, FieldType::Text).toString(), st.value(1).toInt())) continue;
        // Column 3 is `Fisico2` and column 2 is `Fisico`; every kept size and deposit row is
        // summed.
        quantidadeInicial_ += st.value(filtro_.segundaUnidade ? 3 : 2).toDouble();
        valorInicial_ += st.value(4).toDouble();
    }
}

void FichaEstoque::leLinhas(const QString& banco, int filial, int codReduz, const QString& anoMes)
{
    using namespace fichaestoque;
    // Static: built on the first card only.
    static const QString sql = sqlLinhas();
    db::Database& database = db::Database::at(banco);
    database.ensureTablesOf(sql);
    db::Statement& st = database.prepare(sql);
    const auto libera = qScopeGuard([&] { st.reset(); });
    st.bindAll({filial, anoMes, codReduz});
    while (st.step()) {
        if (!aceita(filtro_, st.value(Tamanho, FieldType::Text).toString(), st.value(Deposito).toInt())) continue;
        LinhaFicha l;
        l.data = st.value(DtEntrada, FieldType::Date).toDate();
        l.numNota = st.value(NumNota).toInt();
        l.tipoNota = st.value(TipoNota).toInt();
        l.codClifor = st.value(CodClifor).toInt();
        // The name is set only when the `Clifor` row was found, so an empty registered name stays
        // distinct from a missing one.
        if (!st.value(TemClifor).isNull()) l.nomeClifor = st.value(Nome, FieldType::Text).toString();
        l.temNota = !st.value(TemNota).isNull();
        // Header fields are read only when the header exists; otherwise `estHist`, `ordem` and
        // `paramHist` keep their defaults.
        if (l.temNota) {
            l.estHist = st.value(EstHist).toInt();
            l.ordem = st.value(Ordem, FieldType::Text).toString();
            if (!st.value(ParamHist).isNull()) l.paramHist = st.value(ParamHist).toInt();
        }
        l.quantidade = st.value(filtro_.segundaUnidade ? Quantidade2 : Quantidade).toDouble();
        l.precoUnitario = precoUnitario(st);
        l.vlrMedio = st.value(VlrMedio).toDouble();
        // A history parameter below 50 adds the quantity and one above 50 subtracts it; exactly 50
        // or no parameter leaves the balance as it is. Example: balance 10, an item of 3 with
        // parameter 20 gives 13, then an item of 2 with parameter 70 gives 11.
        if (l.paramHist && *l.paramHist < 50) saldoFinal_ += l.quantidade;
        if (l.paramHist && *l.paramHist > 50) saldoFinal_ -= l.quantidade;
        l.saldo = saldoFinal_;
        // Each kept line's `Vlr_Medio` replaces the average, even when it is 0, so the closing
        // average is the last line's.
        custoFinal_ = l.vlrMedio;
        linhas_.push_back(std::move(l));
    }
}

QString numeroFicha(double valor, int largura, int casas)
{
    // std::to_chars writes what printf writes, without its format parsing, and the text is made
    // in one piece: a page of the card writes a hundred numbers.
    char digitos[400];
    // Fixed notation with `casas` decimals; `to_chars` always writes '.' as the decimal point,
    // whatever the locale.
    const auto [fim, erro] = std::to_chars(digitos, digitos + sizeof digitos, valor, std::chars_format::fixed, casas);
    const QString ponto = QLocale().decimalPoint();
    // When the buffer is too small, the text falls back to asprintf with the same width and then
    // swaps the point.
    if (erro != std::errc{}) return QString::asprintf("%*.*f", largura, casas, valor).replace(QLatin1Char('.'), ponto);
    const qsizetype tamanho = fim - digitos;
    // Padding goes on the left up to `largura`, and a longer text is not cut. Example: 3.14159
    // with width 8 and 2 decimals is "3.14" plus 4 leading spaces.
    const qsizetype brancos = std::max<qsizetype>(largura - tamanho, 0);
    // A decimal point of more than one character cannot be written one QChar per digit, so this
    // path uses a replace.
    if (ponto.size() != 1)
        return QString(brancos, QLatin1Char(' ')) + QString::fromLatin1(digitos, tamanho).replace(QLatin1Char('.'), ponto);
    // Single-character point: the spaces are filled first, then the digits are copied with '.'
    // swapped for the locale's point.
    QString texto(brancos + tamanho, Qt::Uninitialized);
    QChar* letra = std::fill_n(texto.data(), brancos, QLatin1Char(' '));
    for (const char* c = digitos; c != fim; ++c) *letra++ = *c == '.' ? ponto.front() : QChar(QLatin1Char(*c));
    return texto;
}

std::array<QString, 5> blocoPrecos(int instalacao, const std::array<double, 5>& listas, double ultimoCusto)
{
    std::array<QString, 5> r;
    const auto dinheiro = [](double v) { return Currency::fromDouble(v); };
    // Installation 8 writes all five lists through `Currency::toString`, right-justified to 10.
    // Installation 113 writes the cost, list 1 and their ratio at four decimals. Installation 191
    // writes the first four lists at two decimals and leaves the fifth empty. Any other
    // installation leaves all five empty.
    switch (instalacao) {
        case 8:
            for (size_t i = 0; i < r.size(); ++i)
                r[i] = dinheiro(listas[i]).toString(2, true).rightJustified(10);
            break;
        case 113: {
            const Currency custo = dinheiro(ultimoCusto), lista1 = dinheiro(listas[0]);
            r[0] = numeroFicha(custo.toDouble(), 10, 4);
            r[1] = numeroFicha(lista1.toDouble(), 10, 4);
            // The ratio stays empty when either value is 0. Example: cost 5 and list 1 at 10 give
            // "0.5000" padded to 10.
            if (custo != 0 && lista1 != 0) r[2] = numeroFicha((custo / lista1).toDouble(), 10, 4);
            break;
        }
        case 191:
            for (size_t i = 0; i < 4; ++i) r[i] = numeroFicha(dinheiro(listas[i]).toDouble(), 10, 2);
            break;
        default:
            break;
    }
    return r;
}

}  // namespace plexon::products

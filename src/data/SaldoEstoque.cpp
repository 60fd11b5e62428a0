/*
 * Rebuilds the monthly balance rows of `SLDPR` from the items that `dmas().LeItens` returns for a
 * row's key. AtualizaSaldoProduto redoes one row: the previous month's `Fisico` and `Fisico2` plus
 * the month's movements. AtualizaCustoMedio redoes every row of a month in a code range and
 * carries the stock value through CustoMedio, writing each item's cost to `Notai` and the average
 * to `Estproma`. Both run their work inside emTransacao after preparaTabelas and hold their data
 * messages until the transaction is over. Afterwards they refresh the caller's tables through
 * releSeEscrita.
 */
#include "data/SaldoEstoque.h"

#include "core/Arredonda.h"
#include "core/Contexto.h"
#include "data/DMAS.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressWindow.h"

#include <QLocale>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace plexon::data {

using core::Arredonda;
using core::Currency;

namespace {

// Installation number for which AtualizaSaldoProduto creates no progress window.
constexpr int kInstalacaoSemAndamento = 135;
// Cap on the invoice lines avisaNotasFaltando lists; any more are shown as one final "...".
constexpr int kMaxNotasListadas = 30;

// Reads the month's row and the previous month's row of one key in one pass; AtualizaSaldoProduto
// fills the second `?` of the IN list with mesAnterior.
const QString kSqlSaldosDaLinha = QStringLiteral(
    "SELECT Ano_Mes, Fisico, Fisico2 FROM SLDPR WHERE Filial = ? AND Ano_Mes IN (?, ?) AND Cod_Reduz = ?"
    " AND Tamanho = ? AND Cod_Deposi = ?");
// A new row starts with Medio, Financeiro and Dolar at 0.
const QString kSqlInsereSaldo = QStringLiteral(
    "INSERT INTO SLDPR (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio, Financeiro, Dolar)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
const QString kSqlGravaFisico = QStringLiteral(
    "UPDATE SLDPR SET Fisico = ?, Fisico2 = ? WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ? AND Tamanho = ?"
    " AND Cod_Deposi = ?");
// Used when an existing row's balance ends at zero, so that its Medio is cleared as well.
const QString kSqlZeraSaldo = QStringLiteral(
    "UPDATE SLDPR SET Fisico = 0, Fisico2 = 0, Medio = 0 WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ?"
    " AND Tamanho = ? AND Cod_Deposi = ?");
const QString kSqlGravaSaldo = QStringLiteral(
    "UPDATE SLDPR SET Fisico = ?, Fisico2 = ?, Medio = ? WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ?"
    " AND Tamanho = ? AND Cod_Deposi = ?");
// For each row of month s, joins the same key in month a, which is bound first with the previous
// month; a's columns are null when that month has no row. Ordering by code keeps each product's
// rows together, and the product lookup in AtualizaCustoMedio depends on that.
const QString kSqlLinhasDoMes = QStringLiteral(
    "SELECT s.Cod_Reduz, s.Tamanho, s.Cod_Deposi, a.Filial, a.Fisico, a.Fisico2, a.Medio FROM SLDPR s"
    " LEFT JOIN SLDPR a ON a.Filial = s.Filial AND a.Ano_Mes = ? AND a.Cod_Reduz = s.Cod_Reduz"
    " AND a.Tamanho = s.Tamanho AND a.Cod_Deposi = s.Cod_Deposi"
    " WHERE s.Filial = ? AND s.Ano_Mes = ? AND s.Cod_Reduz >= ? AND s.Cod_Reduz <= ?"
    " ORDER BY s.Cod_Reduz, s.Tamanho, s.Cod_Deposi");
const QString kSqlCustosProduto =
    QStringLiteral("SELECT ULTIMOCUST, CustoMedio FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?");
const QString kSqlGravaCustoMedio =
    QStringLiteral("UPDATE Estproma SET CustoMedio = ? WHERE Filial = ? AND Cod_Reduz = ?");
const QString kSqlGravaQtdFis = QStringLiteral("UPDATE Estproma SET QTD_FIS = ? WHERE Filial = ? AND Cod_Reduz = ?");
const QString kSqlGravaCustoItem = QStringLiteral(
    "UPDATE Notai SET VLR_CUSTO = ?, VLR_MEDIO = ? WHERE Filial = ? AND Num_Nota = ? AND Tipo_Nota = ?"
    " AND Cod_Clifor = ? AND DT_ENTRADA = ? AND Num_Item = ?");

// "YYYYMM" of the month before `anoMes` ("YYYYMM"); December of the year before for January.
QString mesAnterior(const QString& anoMes)
{
    // Example: "202401" gives ano 2024 and mes 0, which wraps to month 12 of 2023, so the result
    // is "202312"; the `arg` padding keeps the parts at four and two digits.
    int ano = anoMes.left(4).toInt();
    int mes = anoMes.mid(4, 2).toInt() - 1;
    if (mes < 1) {
        mes = 12;
        --ano;
    }
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

QVariantList chaveSql(const ChaveSaldo& c)
{
    // Values follow the order of the WHERE placeholders: filial, month, code, size, deposit. A
    // null size is bound as an empty string, because `Tamanho = NULL` would match no row.
    return {c.filial, c.anoMes, c.codReduz, c.tamanho.isNull() ? QStringLiteral("") : c.tamanho, c.codDeposito};
}

Currency quantidade(const QVariant& armazenada)
{
    // Stored balances pass through Currency so that sums use its fixed decimals; a null column
    // gives 0.
    return Currency::fromDouble(armazenada.toDouble());
}

// The two balances of a row, carried through its items as four-decimal values, so that both
// rebuilds arrive at the same figures.
struct Saldo {
    Currency fisico;
    Currency fisico2;

    void movimenta(const ItemEstoque& item)
    {
        // Entries add both quantities and exits subtract them; ItemEstoque::entrada decides which
        // an item is.
        const Currency q = Currency::fromDouble(item.quantidade);
        const Currency q2 = Currency::fromDouble(item.quantidade2);
        fisico += item.entrada() ? q : -q;
        fisico2 += item.entrada() ? q2 : -q2;
    }
};

// The stock value at average cost of a row, carried through its items; gives each item the
// cost and the average cost it leaves.
class CustoMedio {
public:
    // `valor` is the previous month's stock value (its `Medio` column) and `saldo` its balances;
    // both are zero when there is no previous row.
    CustoMedio(double valor, Saldo saldo) : valor_(valor), saldo_(saldo) {}

    struct Produto {
        double ultimoCusto = 0;
        double custoMedio = 0;
    };

    // Entry: the cost typed on the item (`CUSTO_INF`) or the one stored; history parameter 2
    // values it at the current average cost (or, with no value yet, the product's last cost or
    // average cost).
    void entrada(const ItemEstoque& item, const Produto& produto, double& vlrCusto, double& vlrMedio)
    {
        // `f` is the balance before this item moves it.
        const double f = saldo_.fisico.toDouble();
        if (item.custoInf != 0) vlrCusto = item.custoInf;
        // Example for history 2: with value 100 on balance 10, an entry of 5 costs 5 × 100 / 10 =
        // 50 and the value becomes 150, so the average of 10 holds. With no value yet, the seeded
        // cost becomes the value itself, and it is added again below only when the balance is
        // positive.
        if (item.paramHist == 2) {
            if (valor_ == 0) {
                vlrCusto = Arredonda(produto.ultimoCusto * item.quantidade, core::CasasQuantidade);
                if (vlrCusto == 0) vlrCusto = Arredonda(produto.custoMedio * item.quantidade, core::CasasQuantidade);
                valor_ = vlrCusto;
            }
            if (f > 0) vlrCusto = Arredonda(item.quantidade * valor_ / f, core::CasasQuantidade);
            // A negative balance drops the value, and the entry's cost is then not added.
            if (f < 0) valor_ = 0;
        }
        // Any other entry adds its cost (typed, stored or computed) to the value. Example: value
        // 100 on 10, plus an entry of 5 at 60, gives 160 on 15, an average of 160 / 15 rounded.
        if (item.paramHist != 2 || f > 0) valor_ += vlrCusto;
        saldo_.movimenta(item);
        // The average after the entry is the value over the new balance; it is 0 unless both are
        // positive.
        vlrMedio = medio();
    }

    // Exit: from a positive balance with a value it takes its share of the value at the average
    // cost, and the whole value when it takes the whole balance or more; from a zero or negative
    // balance, or a stock without value, it takes nothing, so that no negative cost is written
    // and no exit adds to the value.
    void saida(const ItemEstoque& item, double& vlrCusto, double& vlrMedio)
    {
        const Currency q = Currency::fromDouble(item.quantidade);
        // `f` is the balance before the exit, and vlrMedio gets the average before it.
        const double f = saldo_.fisico.toDouble();
        if (saldo_.fisico > 0 && valor_ > 0) {
            vlrMedio = Arredonda(valor_ / f, core::CasasQuantidade);
            // Example: with value 150 on 15, an exit of 20 takes all 150 and leaves value 0.
            if (q >= saldo_.fisico) {
                vlrCusto = Arredonda(valor_, core::CasasQuantidade);
                valor_ = 0;
            } else {
                // An exit of 4 from the same stock takes 4 × 150 / 15 = 40 and leaves 110. The
                // clamp keeps a rounded share between 0 and the remaining value.
                vlrCusto = std::clamp(Arredonda(item.quantidade * valor_ / f, core::CasasQuantidade), 0.0, valor_);
                valor_ -= vlrCusto;
            }
        } else {
            vlrCusto = 0;
            vlrMedio = 0;
        }
        // The balance moves after costing in every case, so an exit from zero stock still lowers
        // it.
        saldo_.movimenta(item);
    }

    const Saldo& saldo() const { return saldo_; }
    // The rounded stock value; AtualizaCustoMedio writes it to the row's Medio.
    double valor() const { return Arredonda(valor_, core::CasasQuantidade); }

private:
    double medio() const
    {
        const double f = saldo_.fisico.toDouble();
        if (f == 0 || valor_ <= 0) return 0;
        return std::max(0.0, Arredonda(valor_ / f, core::CasasQuantidade));
    }

    double valor_;
    Saldo saldo_;
};

// Runs `trabalho` as one write transaction on `database`. An error rolls everything back and is
// shown; the result is then false.
bool emTransacao(db::Database& database, const std::function<void()>& trabalho)
{
    try {
        // Locals of the try block are destroyed before a handler runs, so the transaction has
        // ended before the error box appears. Only DbError and std::exception are caught; any
        // other exception leaves this function.
        db::WriteTransaction tx(database);
        trabalho();
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        ui::error(e.message());
    } catch (const std::exception& e) {
        ui::error(QString::fromUtf8(e.what()));
    }
    return false;
}

// The tables a rebuild reads and writes, created when missing, before its transaction.
void preparaTabelas(db::Database& database)
{
    for (const char* nome : {"Notai", "Notas", "HISTEST", "NOTAI3", "SLDPR", "Estproma"})
        database.table(QLatin1String(nome));
}

// Shows the invoices whose header is missing, in one box.
void avisaNotasFaltando(const QStringList& semNota)
{
    if (semNota.isEmpty()) return;
    // Example: 45 missing invoices show the first 30 and then a "..." line.
    QStringList linhas = semNota.mid(0, kMaxNotasListadas);
    if (semNota.size() > kMaxNotasListadas) linhas << QStringLiteral("...");
    ui::message(QStringLiteral("Nota nao cadastrada:") + linhas.join(QLatin1Char('\n')));
}

// Reads the caller's table `t` again when its current record is one the rebuild wrote
// (`escrita` tells), so that it shows it as written; a pending edit is the caller's own.
void releSeEscrita(db::Table& t, const std::function<bool(db::Table&)>& escrita)
{
    // Skipped when the table is empty or in insert or edit, so a pending change of the caller is
    // not thrown away.
    if (t.state() == db::DatasetState::Browse && !t.isEmpty() && escrita(t)) t.refresh();
}

bool naFaixa(db::Table& t, const char* campo, int inicial, int final)
{
    // Inclusive range on the field's integer value; equal bounds test a single code.
    const int codigo = t.value(QLatin1String(campo)).toInt();
    return codigo >= inicial && codigo <= final;
}

}  // namespace

bool AtualizaSaldoProduto(const QString& anoMes, int codReduz, const QString& tamanho, int codDeposito,
                          db::Table& saldos, db::Table& produtos, bool atualizaProduto)
{
    const core::Contexto& ctx = core::contexto();
    const int instalacao = ctx.NumeroClienteInstalacao;
    std::unique_ptr<ui::ProgressWindow> andamento;
    // `andamento` stays null at that installation, and the item loop checks for that.
    if (instalacao != kInstalacaoSemAndamento) {
        andamento = std::make_unique<ui::ProgressWindow>(QStringLiteral("Andamento..."));
        andamento->show();
    }
    const ChaveSaldo chave{ctx.FilialAtual, anoMes, codReduz, tamanho, codDeposito};
    db::Database& database = saldos.database();
    ItensDoMes lidos;
    Saldo saldo;
    const bool ok = emTransacao(database, [&] {
        preparaTabelas(database);
        bool existe = false;
        db::Statement& linhas = database.prepare(kSqlSaldosDaLinha);
        QVariantList args = chaveSql(chave);
        // Inserts the previous month after anoMes, which gives filial, month, previous month,
        // code, size and deposit for the six placeholders.
        args.insert(2, mesAnterior(anoMes));
        linhas.bindAll(args);
        // The month's own row only marks that it exists. A previous-month row seeds both balances;
        // without one they start at zero.
        while (linhas.step()) {
            if (linhas.value(0).toString() == anoMes)
                existe = true;
            else
                saldo = {quantidade(linhas.value(1)), quantidade(linhas.value(2))};
        }
        linhas.reset();

        // Items are summed in the order LeItens gives them. `lidos` lives outside the lambda so
        // that missing invoices can be reported after the commit.
        lidos = dmas().LeItens(database, chave, instalacao);
        for (const ItemEstoque& item : lidos.itens) {
            if (andamento && andamento->due()) andamento->step(item.descricao());
            saldo.movimenta(item);
        }

        // A zero physical balance clears the second balance too.
        if (saldo.fisico == 0) saldo.fisico2 = 0;
        // There are three outcomes. A missing row is inserted with the new balances. An existing
        // row that reaches zero goes through kSqlZeraSaldo, which also clears Medio. Otherwise
        // only Fisico and Fisico2 change and Medio stays.
        if (!existe) {
            db::Statement& st = database.prepare(kSqlInsereSaldo);
            st.bindAll(chaveSql(chave) << saldo.fisico.toDouble() << saldo.fisico2.toDouble());
            st.step();
        } else if (saldo.fisico == 0) {
            db::Statement& st = database.prepare(kSqlZeraSaldo);
            st.bindAll(chaveSql(chave));
            st.step();
        } else {
            db::Statement& st = database.prepare(kSqlGravaFisico);
            // The SET values come before the key, in the order of the statement's placeholders.
            st.bindAll(QVariantList{saldo.fisico.toDouble(), saldo.fisico2.toDouble()} << chaveSql(chave));
            st.step();
        }
        if (atualizaProduto) {
            db::Statement& st = database.prepare(kSqlGravaQtdFis);
            // QTD_FIS is written in the same transaction, so it is kept or rolled back together
            // with the row.
            st.bindAll({saldo.fisico.toDouble(), chave.filial, codReduz});
            st.step();
        }
    });
    // The progress window is destroyed before any message box is shown.
    andamento.reset();
    // After a failure the error has already been shown, and no data messages follow.
    if (!ok) return false;
    avisaNotasFaltando(lidos.semNota);
    if ((instalacao == 73 || instalacao == 83 || instalacao == 221 || instalacao == 304) && saldo.fisico < 0)
        ui::message(
            QStringLiteral("Produto sem saldo: ") +
            QString::asprintf("%12.2f", saldo.fisico.toDouble()).replace(QLatin1Char('.'), QLocale().decimalPoint()));
    releSeEscrita(saldos, [&](db::Table& t) {
        // Compares the caller's current record with the rebuilt key; naFaixa with equal bounds
        // compares the code.
        return t.value("Filial").toInt() == chave.filial && t.value("Ano_Mes").toString() == anoMes &&
               naFaixa(t, "Cod_Reduz", codReduz, codReduz) && t.value("Tamanho").toString() == tamanho &&
               t.value("Cod_Deposi").toInt() == codDeposito;
    });
    if (atualizaProduto)
        releSeEscrita(produtos, [&](db::Table& t) {
            return t.value("Filial").toInt() == chave.filial && naFaixa(t, "Cod_Reduz", codReduz, codReduz);
        });
    return true;
}

bool AtualizaCustoMedio(const QString& anoMes, int codInicial, int codFinal, db::Table& itens, db::Table& produtos,
                        db::Table& saldos)
{
    const core::Contexto& ctx = core::contexto();
    const int instalacao = ctx.NumeroClienteInstalacao;
    // Example: "012024" ("MMYYYY") becomes "202401", the "YYYYMM" form that the rows and the
    // checks below use.
    const QString mes = anoMes.mid(2, 4) + anoMes.left(2);
    // A plain string comparison is valid because both sides are six-digit "YYYYMM"; "200412"
    // itself is refused.
    if (instalacao == 121 && mes <= QLatin1String("200412")) {
        ui::message(QStringLiteral("Periodo indisponível"));
        return false;
    }
    if ((instalacao == 74 || instalacao == 131) && mes <= QLatin1String("200312")) return false;

    db::Database& database = saldos.database();
    QStringList semNota;
    const bool ok = emTransacao(database, [&] {
        preparaTabelas(database);
        struct Linha {
            ChaveSaldo chave;
            double valor = 0;
            Saldo saldo;
        };
        std::vector<Linha> linhas;
        db::Statement& st = database.prepare(kSqlLinhasDoMes);
        // Binds the previous month for the join first, then the branch, the month and the
        // inclusive code range.
        st.bindAll({mesAnterior(mes), ctx.FilialAtual, mes, codInicial, codFinal});
        // Every row is collected, and the statement reset, before any row is updated.
        while (st.step()) {
            Linha l;
            l.chave = {ctx.FilialAtual, mes, st.value(0).toInt(), st.value(1).toString(), st.value(2).toInt()};
            // A null joined Filial means there is no previous-month row, so the value and balances
            // stay zero.
            if (!st.value(3).isNull()) {
                l.valor = st.value(6).toDouble();
                l.saldo = {quantidade(st.value(4)), quantidade(st.value(5))};
            }
            linhas.push_back(std::move(l));
        }
        st.reset();

        std::optional<CustoMedio::Produto> produto;
        int codProduto = 0;
        for (const Linha& linha : linhas) {
            // Costs are read once per product code. Because rows are ordered by code, a product's
            // later rows reuse them, including a CustoMedio already updated from deposit 1 in this
            // loop. A product that is not found gives zero costs.
            if (!produto || codProduto != linha.chave.codReduz) {
                codProduto = linha.chave.codReduz;
                db::Statement& p = database.prepare(kSqlCustosProduto);
                p.bindAll({ctx.FilialAtual, codProduto});
                produto = p.step() ? CustoMedio::Produto{p.value(0).toDouble(), p.value(1).toDouble()}
                                   : CustoMedio::Produto{};
                p.reset();
            }
            // Each row carries its own value and balance, seeded from the previous month.
            CustoMedio custo(linha.valor, linha.saldo);
            ItensDoMes lidos = dmas().LeItens(database, linha.chave, instalacao);
            semNota << lidos.semNota;
            for (const ItemEstoque& item : lidos.itens) {
                // Starts from the stored cost and average, so a plain entry with no typed cost
                // keeps its stored cost.
                double vlrCusto = item.vlrCusto, vlrMedio = item.vlrMedio;
                if (item.entrada())
                    custo.entrada(item, *produto, vlrCusto, vlrMedio);
                else
                    custo.saida(item, vlrCusto, vlrMedio);
                // An item whose figures do not change is not rewritten.
                if (vlrCusto == item.vlrCusto && vlrMedio == item.vlrMedio) continue;
                db::Statement& u = database.prepare(kSqlGravaCustoItem);
                u.bindAll(QVariantList{vlrCusto, vlrMedio} << item.chave);
                u.step();
            }

            const Saldo& saldo = custo.saldo();
            // A zero balance writes a zero second balance and a zero value.
            const bool zerado = saldo.fisico == 0;
            const double medio = zerado ? 0 : custo.valor();
            db::Statement& u = database.prepare(kSqlGravaSaldo);
            u.bindAll(QVariantList{saldo.fisico.toDouble(), zerado ? 0 : saldo.fisico2.toDouble(), medio}
                      << chaveSql(linha.chave));
            u.step();
            // Only deposit 1 with a positive balance and value sets the product's CustoMedio.
            // Example: value 110 on balance 11 gives 10.
            if (linha.chave.codDeposito == 1 && saldo.fisico > 0 && medio > 0) {
                produto->custoMedio = Arredonda(medio / saldo.fisico.toDouble(), core::CasasQuantidade);
                db::Statement& p = database.prepare(kSqlGravaCustoMedio);
                p.bindAll({produto->custoMedio, ctx.FilialAtual, codProduto});
                p.step();
            }
        }
    });
    if (!ok) return false;
    avisaNotasFaltando(semNota);
    // The items and the balances name their month field differently ("ANO_MES" and "Ano_Mes").
    // Each predicate captures `campoMes` by value.
    const auto doMes = [&](const char* campoMes) {
        return [=](db::Table& t) {
            return t.value("Filial").toInt() == ctx.FilialAtual && t.value(QLatin1String(campoMes)).toString() == mes &&
                   naFaixa(t, "Cod_Reduz", codInicial, codFinal);
        };
    };
    releSeEscrita(itens, doMes("ANO_MES"));
    releSeEscrita(saldos, doMes("Ano_Mes"));
    releSeEscrita(produtos, [&](db::Table& t) {
        return t.value("Filial").toInt() == ctx.FilialAtual && naFaixa(t, "Cod_Reduz", codInicial, codFinal);
    });
    return true;
}

Currency PercentualDiferenca(Currency base, Currency valor)
{
    // Returns the default Currency when either side is zero.
    if (base == 0 || valor == 0) return Currency();
    // Example: base 80 and value 100 give (100 / 80 − 1) × 100 = 25; a value of 60 gives −25.
    return Currency::fromDouble(Arredonda((valor.toDouble() / base.toDouble() - 1) * 100, core::CasasQuantidade));
}

}  // namespace plexon::data

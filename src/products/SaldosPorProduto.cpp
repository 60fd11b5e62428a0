/*
 * Builds the balance consultation of one product and month into the work table Tmp019.
 * TamanhosDoProduto fixes which size lands in which of the ten columns, and TextosCores gives each
 * colour code its text. LeSaldosLoja runs one statement per store database and places each balance
 * and on-approval sum in its colour's row. ResultadoSaldos gathers every store's rows through
 * acrescenta, merging those with the same store and colour, and grava replaces the work table's
 * rows with them; limpa empties what was gathered before the next consultation.
 */
#include "products/SaldosPorProduto.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "data/CompanyFolders.h"
#include "data/DataTables.h"
#include "data/InvoiceTables.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Paths.h"

#include <QScopeGuard>

namespace plexon::products {

namespace saldosporproduto {

// The on-approval deliveries.
constexpr int kHistCondicional1 = 54;
constexpr int kHistCondicional2 = 55;
constexpr int kLojasNumeradas = 7;

// The month's balances (part 0) and the on-approval sums by colour and size (part 1), one
// statement, in no particular order. The items are sought along their "Reduzido" index (branch,
// product).
QString sqlSaldosLoja()
{
    // The data tables are registered first so that findTableDef can find the definition of
    // "Notai"; the terms of its "Reduzido" index, qualified by the alias A, replace %1 and %2.
    data::registerDataTables();
    const QStringList termos =
        db::indexOrderTerms(*db::findTableDef(QStringLiteral("Notai")), data::kIndiceReduzido, QStringLiteral("A"));
    // The six placeholders are bound in this order: Filial, Ano_Mes and Cod_Reduz of SLDPR, the
    // two index terms, then COD_VENDA. Part 1 groups by deposit and size, and LeSaldosLoja reads
    // its Cod_Deposi column as the colour code.
    return QStringLiteral(
               "SELECT 0 AS Parte, Cod_Deposi, Tamanho, Fisico AS Quantidade FROM SLDPR"
               " WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ?"
               " UNION ALL"
               " SELECT 1, A.Cod_Deposi, A.TAMANHO, SUM(A.QUANTIDADE) FROM Notai A"
               " JOIN Notas B ON B.Filial = A.Filial AND B.Num_Nota = A.Num_Nota AND B.Tipo_Nota = A.Tipo_Nota"
               " AND B.Cod_Clifor = A.Cod_Clifor AND B.DT_ENTRADA = A.DT_ENTRADA"
               " WHERE %1 = ? AND %2 = ? AND (B.Est_Hist = %3 OR B.Est_Hist = %4)"
               " AND (A.COD_VENDA = ? OR A.COD_VENDA IS NULL)"
               " GROUP BY A.Cod_Deposi, A.TAMANHO")
        .arg(termos[0], termos[1])
        .arg(kHistCondicional1)
        .arg(kHistCondicional2);
}

// Sizes with a grade in Tamanhos come first by their lowest grade code, and those without one come
// last by their text: with P at code 3, M at code 1 and XG without a grade, the order is M, P, XG.
const QString kSqlTamanhos = QStringLiteral(
    "SELECT t.TAMANHO, MIN(g.Codigo) FROM Tamanho t LEFT JOIN Tamanhos g ON g.Tamanho = t.TAMANHO"
    " WHERE t.Filial = ? AND t.Cod_Reduz = ? GROUP BY t.TAMANHO"
    " ORDER BY CASE WHEN MIN(g.Codigo) IS NULL THEN 1 ELSE 0 END, MIN(g.Codigo), t.TAMANHO");

// The column (0-based) of a size: its position among the product's sizes, stopping at the first
// equal text, or the first ("Qtd") for no size of a product without sizes; -1 for a size the
// product lacks; kColunasTamanho or more for one beyond the tenth, which has no column.
int colunaTamanho(const QStringList& tamanhos, const QString& tamanho)
{
    // With tamanhos {"P", "M"}, "M" gives 1 and "G" gives -1; an empty size gets column 0 only
    // when the product has no sizes at all.
    if (tamanho.isEmpty() && tamanhos.isEmpty()) return 0;
    return int(tamanhos.indexOf(tamanho));
}

}  // namespace saldosporproduto

using namespace saldosporproduto;

// The key CodCor and Loja matches the merge in ResultadoSaldos::acrescenta, which keeps one row
// per store and colour code before grava inserts them.
db::TableDef tmp019Definition()
{
    db::TableDef def(kTmp019);
    def.text("Cor", 20).shortInt("Loja");
    for (int n = 1; n <= kColunasTamanho; ++n) def.number(QStringLiteral("Tamanho%1").arg(n));
    for (int n = 1; n <= kColunasTamanho; ++n) def.number(QStringLiteral("T%1Condic").arg(n));
    def.longInt("Codigo").longInt("CodCor");
    return def.key({"CodCor", "Loja"});
}

QStringList TamanhosDoProduto(int filial, int codReduz)
{
    db::Query q(db::aliases::kBrixel, kSqlTamanhos);
    q.addBindValue(filial);
    q.addBindValue(codReduz);
    q.open();
    QStringList tamanhos;
    for (q.first(); !q.eof(); q.next()) tamanhos << q.field(0).asString();
    return tamanhos;
}

// All colours are read once, so every store's rows share the same texts; a code 12 named AZUL
// gives "AZUL (12)".
TextosCores::TextosCores()
{
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Descricao FROM Cores"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int codigo = q.field(0).asInteger();
        textos_.insert(codigo, QStringLiteral("%1 (%2)").arg(q.field(1).asString()).arg(codigo));
    }
}

QString AvisoTamanhoNaoCadastrado(const QString& tamanho, double fisico)
{
    return QStringLiteral("Tamanho: ") + tamanho + QStringLiteral(" está com saldo de: ") +
           core::Currency::fromDouble(fisico).toString(2, true).rightJustified(10) +
           QStringLiteral(" mas não está cadastrado.");
}

SaldosLoja LeSaldosLoja(const LojaSaldo& loja, bool propria, int filial, const QString& anoMes, int codReduz,
                        const QStringList& tamanhos, const TextosCores& cores)
{
    static const QString sql = sqlSaldosLoja();
    db::Database& banco = db::Database::at(loja.pasta);
    if (propria) banco.ensureTablesOf(sql);
    db::Statement& st = banco.prepare(sql);
    // The statement that prepare hands back is reset on every way out of this function, a throw
    // from step included, so the next read on this database starts it afresh.
    const auto libera = qScopeGuard([&] { st.reset(); });
    st.bindAll({filial, anoMes, codReduz, filial, codReduz, QString()});

    SaldosLoja r;
    QMap<std::pair<int, QString>, double> naoCadastrados;  // reported by colour, then size
    QHash<int, size_t> linhaDaCor;
    // A row is made on a colour's first appearance and found again through linhaDaCor. That hash
    // keeps indexes rather than references because push_back may move r.linhas.
    const auto linha = [&](int cor) -> LinhaSaldo& {
        auto it = linhaDaCor.find(cor);
        if (it == linhaDaCor.end()) {
            it = linhaDaCor.insert(cor, r.linhas.size());
            r.linhas.push_back({cor, loja.loja, cores.texto(cor), {}, {}});
        }
        return r.linhas[*it];
    };
    while (st.step()) {
        const bool condicional = st.value(0).toInt() == 1;
        const int cor = st.value(1).toInt();
        const QString tamanho = st.value(2, db::FieldType::Text).toString();
        const double quantidade = st.value(3).toDouble();
        const int n = colunaTamanho(tamanhos, tamanho);
        // So a colour whose only on-approval sums are 0 gets no row.
        if (condicional && quantidade == 0) continue;  // a sum of 0 leaves the rows as they are
        // The colour's row is made before the column is checked, so balances only in sizes without
        // a column still give the colour a row with its columns empty.
        LinhaSaldo& l = linha(cor);
        if (n >= 0) {
            // Sizes past the tenth column are dropped without a message.
            if (n < kColunasTamanho) (condicional ? l.condicional : l.tamanho)[n] = quantidade;
        } else if (!condicional && propria && !tamanho.isEmpty() && quantidade > 0) {
            // Only the own store's positive balances in a named size are reported. Keyed by colour
            // and size, the messages come out in that order, and a repeated pair keeps the last
            // quantity.
            naoCadastrados.insert({cor, tamanho}, quantidade);
        }
    }
    for (auto it = naoCadastrados.cbegin(); it != naoCadastrados.cend(); ++it)
        r.avisos << AvisoTamanhoNaoCadastrado(it.key().second, it.value());
    return r;
}

QList<LojaSaldo> LojasNumeradas(int lojaAtual)
{
    QList<LojaSaldo> lojas;
    for (int s = 1; s <= kLojasNumeradas; ++s) {
        if (s == lojaAtual) continue;
        // For s 3 this is "BRIXEL\LOJA03"; the store's name stays empty.
        const data::CompanyFolder pasta = data::driveFolder(QString::asprintf("BRIXEL\\LOJA%2.2d", s));
        lojas << LojaSaldo{s, {}, pasta.folder, pasta.refusal};
    }
    return lojas;
}

QList<LojaSaldo> LojasDaListaEmpresas(int lojaAtual)
{
    db::Query q(os::Paths::installDir(), QStringLiteral("SELECT LOJA, Nome, Diretorio FROM Empresa ORDER BY Codigo"));
    q.open();
    QList<LojaSaldo> lojas;
    for (q.first(); !q.eof(); q.next()) {
        LojaSaldo l{q.field(0).asInteger(), q.field(1).asString(), {}, {}};
        // The current store stays in the list, with no folder and no refusal.
        if (l.loja != lojaAtual) {
            // Named by the company list itself: the folder's checks but the listing.
            const data::CompanyFolder pasta = data::driveFolder(q.field(2).asString());
            l.pasta = pasta.folder;
            l.recusa = pasta.refusal;
        }
        lojas << l;
    }
    return lojas;
}

ResultadoSaldos::ResultadoSaldos() : tabela_(std::make_unique<db::Table>())
{
    tabela_->setDefinition(tmp019Definition());
    core::CriaTabelaTemporaria(kTmp019, *tabela_);
}

ResultadoSaldos::~ResultadoSaldos() = default;

QString ResultadoSaldos::pasta() const
{
    return tabela_->databaseName();
}

QString ResultadoSaldos::sqlLinhas()
{
    // Colour texts sort under db::kFoldCollation, with ties broken by store and then by colour
    // code.
    return QStringLiteral("SELECT * FROM %1 ORDER BY Cor COLLATE %2, Loja, CodCor").arg(kTmp019, db::kFoldCollation);
}

void ResultadoSaldos::limpa()
{
    linhas_.clear();
}

void ResultadoSaldos::acrescenta(const std::vector<LinhaSaldo>& linhas)
{
    for (const LinhaSaldo& l : linhas) {
        auto it = linhas_.find({l.loja, l.codCor});
        if (it == linhas_.end()) {
            linhas_.insert({l.loja, l.codCor}, l);
            continue;
        }
        // Two companies of the list under one store number share its rows.
        for (int n = 0; n < kColunasTamanho; ++n) {
            // A later row fills each column that holds a value, 0 included, and leaves the others
            // as merged so far: store 2, colour 5 with Tamanho1 3, then with Tamanho2 4, becomes
            // one row with both.
            if (l.tamanho[n]) it->tamanho[n] = l.tamanho[n];
            if (l.condicional[n]) it->condicional[n] = l.condicional[n];
        }
    }
}

void ResultadoSaldos::grava()
{
    db::Database& banco = tabela_->database();
    QStringList campos{QStringLiteral("CodCor"), QStringLiteral("Loja"), QStringLiteral("Cor")};
    for (int n = 1; n <= kColunasTamanho; ++n) campos << QStringLiteral("Tamanho%1").arg(n);
    for (int n = 1; n <= kColunasTamanho; ++n) campos << QStringLiteral("T%1Condic").arg(n);
    const QString insere = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(kTmp019, campos.join(QLatin1String(", ")),
                                    QStringList(campos.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    // The delete and the inserts run inside one write transaction, committed only after the last
    // row.
    db::WriteTransaction unidade(banco);
    banco.exec(QStringLiteral("DELETE FROM ") + kTmp019);
    db::Statement& st = banco.prepare(insere);
    for (const LinhaSaldo& l : linhas_) {
        QVariantList valores{l.codCor, l.loja, l.cor};
        // An empty column is bound as a null QVariant.
        for (const auto& v : l.tamanho) valores << (v ? QVariant(*v) : QVariant());
        for (const auto& v : l.condicional) valores << (v ? QVariant(*v) : QVariant());
        st.reset();
        st.bindAll(valores);
        while (st.step()) {}
    }
    st.reset();
    unidade.commit();
}

}  // namespace plexon::products

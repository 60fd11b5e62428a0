// The balance consultation's "Todas as Lojas" against the same queries through the sqlite3 C
// library: a company list of the own store and eight others, each store's folder a copy of one
// generated company (products with none, two or three sizes in two colours, a year of balances,
// invoice items of every history, some delivered on approval). The program's side is "OK" of the
// form on a product with three sizes; the plain side runs the sizes and colours queries, then per
// store its balances and its on-approval sums, on connections and statements kept open, as the
// program keeps its own. Ends with the RatioReporter table (goal 1.5x).
//
// Sizes from the environment (defaults as the goal states them): PLEXON_BENCH_STORES (other stores,
// 8), PLEXON_BENCH_PRODUCTS (50000), PLEXON_BENCH_ITEMS (invoice items a store, 500000),
// PLEXON_BENCH_RUNS (5).
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "data/InvoiceTables.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "products/ConsSaldosPorProduto.h"
#include "products/ProductRegisterTables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>

using namespace plexon;
using namespace plexon::bench;

namespace {

// Counts only the stores other than the own one, so each store loop below runs from 1 to kLojas +
// 1, and store 1 is the generated model itself.
const int kLojas = sizeOf("PLEXON_BENCH_STORES", 8, 2);
const int kProdutos = sizeOf("PLEXON_BENCH_PRODUCTS", 50000, 500);
const int kItens = sizeOf("PLEXON_BENCH_ITEMS", 500000, 5000);
const int kRepeticoes = sizeOf("PLEXON_BENCH_RUNS", 5, 1);
// The consulted month kAnoMes, the form's "06/kAno" and the fixed clock in main all fall in this
// year; balances are generated for all twelve of its months, so the consulted month always has
// rows.
constexpr int kAno = 2026;
// Colour codes run from 1 to kCores, but the Cores table gets only two rows; a higher count would
// give rows whose colour has no name, and the result's Cor would be left empty.
constexpr int kCores = 2;
// The invoice count is kItens divided by this, rounded up, and the last invoice may hold fewer
// items: with 5003 items there are 1001 invoices, the last with three.
constexpr int kItensPorNota = 5;
const QString kAnoMes = QStringLiteral("202606");

// The consulted product has three sizes, as every product whose code leaves 2 divided by 3.
int produtoConsultado()
{
    // Takes the multiple of 3 just under half the products and adds 2: with 50000 products, 50000
    // / 2 / 3 * 3 = 24999, plus 2 is 25001, and 25001 % 3 == 2.
    return kProdutos / 2 / 3 * 3 + 2;
}

const QStringList& tamanhosDe(int produto)
{
    // The lists are static so the returned references stay valid; "nenhum" holds one empty string,
    // so callers still loop once and write balances with an empty size.
    static const QStringList nenhum{""}, dois{"P", "M"}, tres{"P", "M", "G"};
    // Remainder 0 gives no sizes, 1 gives two sizes and 2 gives three.
    return produto % 3 == 0 ? nenhum : produto % 3 == 1 ? dois : tres;
}

QString pastaLoja(int loja)
{
    // Pads the store number to two digits, so store 3 becomes "BENCH\LOJA03"; the same text goes
    // into Empresa.Diretorio and, prefixed with "C:\", through os::Paths::localPath.
    return QStringLiteral("BENCH\\LOJA%1").arg(loja, 2, 10, QLatin1Char('0'));
}

// Writes the generated company into `pasta` (tables made by the engine, rows by plain SQL).
void geraEmpresa(const QString& pasta)
{
    // The engine creates every table with its own columns and indexes, so the rows written by
    // plain SQL below land in the layout the consultation reads.
    db::Database& engine = db::Database::at(pasta);
    for (const char* t : {"Notas", "Notai", "Estproma", "SLDPR", "Tamanho", "Tamanhos", "Cores"})
        engine.table(QLatin1String(t));
    // DT_ENTRADA is stored through db::toStored with this field's definition, so Notas and Notai
    // carry the same stored text that the join B.DT_ENTRADA = A.DT_ENTRADA compares.
    const db::FieldDef* campoData = db::findTableDef(QStringLiteral("Notai"))->findField(QStringLiteral("DT_ENTRADA"));
    PlainDb plain(QDir(pasta).filePath(QLatin1String(db::Database::kFileName)));
    // All of the company's rows go in one transaction, committed at the end.
    plain.exec("BEGIN IMMEDIATE");
    plain.exec("INSERT INTO Cores (Codigo, Descricao) VALUES (1, 'AZUL'), (2, 'VERDE')");
    plain.exec("INSERT INTO Tamanhos (Codigo, Tamanho, Descricao) VALUES (1, 'P', 'P'), (2, 'M', 'M'), (3, 'G', 'G')");
    sqlite3_stmt* prod = plain.prepare("INSERT INTO Estproma (Filial, Cod_Reduz, NOME1, LISTA1) VALUES (1, ?, ?, 10)");
    sqlite3_stmt* tam = plain.prepare("INSERT INTO Tamanho (Filial, Cod_Reduz, TAMANHO) VALUES (1, ?, ?)");
    sqlite3_stmt* saldo = plain.prepare(
        "INSERT INTO SLDPR (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio, Financeiro, Dolar)"
        " VALUES (1, ?, ?, ?, ?, ?, 0, 0, 0, 0)");
    // The UTF-8 buffer is destroyed when the lambda returns, so SQLITE_TRANSIENT makes SQLite copy
    // the text.
    const auto texto = [](sqlite3_stmt* st, int pos, const QString& s) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, pos, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    // Each insert must finish with SQLITE_DONE; the reset lets the same statement be bound again
    // for the next row.
    const auto passo = [&plain](sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(plain.handle()));
        sqlite3_reset(st);
    };
    // A fixed seed gives the same company on every run.
    std::mt19937 aleatorio(44);
    for (int p = 1; p <= kProdutos; ++p) {
        const std::string nome = "PRODUTO " + std::to_string(p);
        sqlite3_bind_int(prod, 1, p);
        sqlite3_bind_text(prod, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
        passo(prod);
        // Each size gets one Tamanho row (none for the empty size) and 12 months × kCores balance
        // rows, so a three-size product gets 3 Tamanho rows and 3 × 12 × 2 = 72 SLDPR rows.
        for (const QString& t : tamanhosDe(p)) {
            if (!t.isEmpty()) {
                sqlite3_bind_int(tam, 1, p);
                texto(tam, 2, t);
                passo(tam);
            }
            for (int mes = 1; mes <= 12; ++mes)
                for (int cor = 1; cor <= kCores; ++cor) {
                    texto(saldo, 1, QStringLiteral("%1%2").arg(kAno).arg(mes, 2, 10, QLatin1Char('0')));
                    sqlite3_bind_int(saldo, 2, p);
                    texto(saldo, 3, t);
                    sqlite3_bind_int(saldo, 4, cor);
                    // Fisico falls between 0.00 and 49.99, in hundredths.
                    sqlite3_bind_double(saldo, 5, int(aleatorio() % 5000) / 100.0);
                    passo(saldo);
                }
        }
    }
    sqlite3_stmt* nota = plain.prepare(
        "INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist) VALUES (1, ?, 1, ?, ?, ?)");
    sqlite3_stmt* item = plain.prepare(
        "INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item, ANO_MES, Cod_Reduz, TAMANHO,"
        " Cod_Deposi, QUANTIDADE, COD_VENDA) VALUES (1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Histories are drawn from these four; the on-approval query counts only 54 and 55.
    const int historicos[] = {1, 60, 54, 55};
    // Invoice n takes items n*5+1 to n*5+5, and the loop stops once kItens is covered.
    for (int n = 0; n * kItensPorNota < kItens; ++n) {
        // Days stop at 28, so every month gives a valid date.
        const QDate dia(kAno, 1 + int(aleatorio() % 12), 1 + int(aleatorio() % 28));
        const QString data = db::toStored(dia, *campoData).toString();
        const int cliente = 1 + int(aleatorio() % 500);
        sqlite3_bind_int(nota, 1, n + 1);
        sqlite3_bind_int(nota, 2, cliente);
        texto(nota, 3, data);
        sqlite3_bind_int(nota, 4, historicos[aleatorio() % 4]);
        passo(nota);
        for (int k = 1; k <= kItensPorNota && n * kItensPorNota + k <= kItens; ++k) {
            const int p = 1 + int(aleatorio() % unsigned(kProdutos));
            const QStringList& t = tamanhosDe(p);
            sqlite3_bind_int(item, 1, n + 1);
            sqlite3_bind_int(item, 2, cliente);
            texto(item, 3, data);
            sqlite3_bind_int(item, 4, k);
            texto(item, 5, dia.toString(QStringLiteral("yyyyMM")));
            sqlite3_bind_int(item, 6, p);
            // Picks one of the product's own sizes, or the empty size for a product without sizes.
            texto(item, 7, t[int(aleatorio() % unsigned(t.size()))]);
            sqlite3_bind_int(item, 8, 1 + int(aleatorio() % kCores));
            // Quantities run from 1.00 to 3.99.
            sqlite3_bind_double(item, 9, 1 + int(aleatorio() % 300) / 100.0);
            // COD_VENDA is NULL, empty or "S" in equal shares; the on-approval query binds "" and
            // also accepts NULL, so it counts two of the three kinds.
            const unsigned venda = aleatorio() % 3;
            if (venda == 0)
                sqlite3_bind_null(item, 10);
            else
                sqlite3_bind_text(item, 10, venda == 1 ? "" : "S", -1, SQLITE_STATIC);
            passo(item);
        }
    }
    // The consulted product: its items of every history in both colours and sizes.
    for (int k = 0; k < 60; ++k) {
        // Month, history, size and colour all cycle with k; because 4, 3 and 2 divide 12,
        // histories 54 and 55 fall on k mod 12 = 2, 3, 6, 7, 10, 11. These cover each size-colour
        // pair once, so each pair gets 5 on-approval units on top of the random items.
        const int n = kItens / kItensPorNota + 1 + k;
        const QString data = db::toStored(QDate(kAno, 1 + k % 12, 10), *campoData).toString();
        sqlite3_bind_int(nota, 1, n);
        sqlite3_bind_int(nota, 2, 7);
        texto(nota, 3, data);
        sqlite3_bind_int(nota, 4, historicos[k % 4]);
        passo(nota);
        sqlite3_bind_int(item, 1, n);
        sqlite3_bind_int(item, 2, 7);
        texto(item, 3, data);
        sqlite3_bind_int(item, 4, 1);
        texto(item, 5, QStringLiteral("%1%2").arg(kAno).arg(1 + k % 12, 2, 10, QLatin1Char('0')));
        sqlite3_bind_int(item, 6, produtoConsultado());
        texto(item, 7, tamanhosDe(produtoConsultado())[k % 3]);
        sqlite3_bind_int(item, 8, 1 + k % kCores);
        sqlite3_bind_double(item, 9, 1);
        sqlite3_bind_null(item, 10);
        passo(item);
    }
    plain.exec("COMMIT");
    // Gives the planner statistics; they live in the file, so every copied store carries them.
    plain.exec("ANALYZE");
}

// The install: a company list of the own store 1 and the others, every store folder a copy.
class Instalacao {
public:
    // Each store folder, the install database and the company list are built under casa_'s path.
    Instalacao()
    {
        os::Paths::configure({casa_.path(), QString(), QString(), QString(), QString()});
        // The table definitions must be registered before geraEmpresa asks the engine for tables
        // and looks up Notai's fields.
        data::registerDataTables();
        products::registerProductRegisterTables();
        const QString modelo = pasta(1);
        geraEmpresa(modelo);
        // The engine's connections are closed so the model file is complete before it is copied.
        db::Database::closeAll();
        const QString arquivo = QDir(modelo).filePath(QLatin1String(db::Database::kFileName));
        db::Database& instalacao = db::Database::at(os::Paths::installDir());
        instalacao.table(QStringLiteral("Empresa"));
        // Store 1 uses the model folder as it is; every later store gets a copy. Each Empresa row
        // has Codigo and LOJA equal to the store number, which Plain relies on when it pairs
        // stores by position.
        for (int loja = 1; loja <= kLojas + 1; ++loja) {
            if (loja > 1 && !QFile::copy(arquivo, QDir(pasta(loja)).filePath(QLatin1String(db::Database::kFileName))))
                throw std::runtime_error("cannot copy the store's database");
            instalacao.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, Diretorio, LOJA) VALUES (?, ?, ?, ?)"),
                            {loja, QStringLiteral("LOJA %1").arg(loja), pastaLoja(loja), loja});
        }
        core::Contexto& c = core::contexto();
        // Filial 1 matches the Filial written on every generated row.
        c.FilialAtual = 1;
        c.NumeroClienteInstalacao = 207;
        c.LojaAtual = 1;
        // The current company folder is store 1's, in the same Windows-style form as
        // Empresa.Diretorio.
        c.DirEmpresa = QStringLiteral("C:\\") + pastaLoja(1);
        db::aliases::set(db::aliases::kBrixel, modelo);
    }
    // Maps a store's folder to a local path and creates it; the generator and Plain both reach the
    // store files through this, so they open the same databases.
    static QString pasta(int loja)
    {
        const QString local = os::Paths::localPath(QStringLiteral("C:\\") + pastaLoja(loja));
        QDir().mkpath(local);
        return local;
    }

private:
    // Deleted with the Instalacao, so main closes every connection before resetting it.
    QTemporaryDir casa_;
};

// Global so main can choose when it is destroyed.
std::unique_ptr<Instalacao> instalacao;

// "OK" of the consultation over every store; the rows the grid shows.
int programa()
{
    // The form is built and filled in once (all stores, the consulted month and product) and
    // reused, so each timed call is only the OK click and the grid's row count.
    static products::TfoConsSaldosPorProduto* f = [] {
        auto* form = new products::TfoConsSaldosPorProduto;
        form->chkTodasAsLojas->setChecked(true);
        form->meMesAno->setText(QStringLiteral("06/%1").arg(kAno));
        form->Edit1->setText(QString::number(produtoConsultado()));
        return form;
    }();
    f->BtnOKClick();
    return f->DBGrid2->model()->rowCount();
}

// The same queries through the sqlite3 C library: the statements of every store prepared once.
// As the consultation must, the rows are gathered by colour and store, written into a result table
// of the same shape in a work database of its own (no disk flush at its commits, as the program's
// work tables) and read back in the grid's order.
class Plain {
public:
    Plain()
    {
        // Sizes with a code in Tamanhos come first, ordered by that code, and sizes without one
        // come last, ordered by name: P, M and G with codes 1, 2 and 3 give P, M, G.
        const QString ordem = QStringLiteral(
            " ORDER BY CASE WHEN MIN(g.Codigo) IS NULL THEN 1 ELSE 0 END, MIN(g.Codigo),"
            " t.TAMANHO");
        instalacao_ = std::make_unique<PlainDb>(arquivo(os::Paths::installDir()));
        empresas_ = instalacao_->prepare("SELECT LOJA, Nome, Diretorio FROM Empresa ORDER BY Codigo");
        // The first two of the index's order terms, with alias A, become the filial and product
        // expressions of the WHERE, so the query is written in the same terms as the index
        // kIndiceReduzido.
        const QStringList termos =
            db::indexOrderTerms(*db::findTableDef(QStringLiteral("Notai")), data::kIndiceReduzido, QStringLiteral("A"));
        // Sums the product's item quantities whose invoice has history 54 or 55 and whose
        // COD_VENDA equals ?3 or is NULL, grouped by COD_DEPOSI (the colour here) and size.
        const std::string condicional =
            QStringLiteral(
                "SELECT SUM(A.QUANTIDADE) TOTCOND, A.COD_DEPOSI, A.TAMANHO FROM NOTAI A, NOTAS B"
                " WHERE %1 = ?1 AND B.FILIAL = A.FILIAL AND B.NUM_NOTA = A.NUM_NOTA"
                " AND B.TIPO_NOTA = A.TIPO_NOTA AND B.COD_CLIFOR = A.COD_CLIFOR"
                " AND B.DT_ENTRADA = A.DT_ENTRADA AND (B.EST_HIST = 54 OR B.EST_HIST = 55)"
                " AND %2 = ?2 AND (A.COD_VENDA = ?3 OR A.COD_VENDA IS NULL)"
                " GROUP BY A.COD_DEPOSI, A.TAMANHO")
                .arg(termos[0], termos[1])
                .toStdString();
        // Each store gets its own connection, with statements prepared once and reused by every
        // run; sizes and colours are read only from store 1.
        for (int loja = 1; loja <= kLojas + 1; ++loja) {
            Loja l;
            l.banco = std::make_unique<PlainDb>(arquivo(Instalacao::pasta(loja)));
            l.saldos = l.banco->prepare(
                "SELECT * FROM SLDPR WHERE FILIAL = ?1 AND ANO_MES = ?2 AND COD_REDUZ = ?3 ORDER BY COD_DEPOSI, "
                "TAMANHO");
            l.condicional = l.banco->prepare(condicional);
            if (loja == 1) {
                tamanhos_ = l.banco->prepare(
                    ("SELECT t.TAMANHO, MIN(g.Codigo) FROM Tamanho t LEFT JOIN Tamanhos g ON g.Tamanho = t.TAMANHO"
                     " WHERE t.Filial = ?1 AND t.Cod_Reduz = ?2 GROUP BY t.TAMANHO" +
                     ordem)
                        .toStdString());
                cores_ = l.banco->prepare("SELECT Codigo, Descricao FROM Cores");
            }
            lojas_.push_back(std::move(l));
        }
        // Column positions in "SELECT *" are looked up once on store 1; every store is a copy, so
        // the layout is the same for all.
        for (const char* nome : {"Cod_Deposi", "Tamanho", "Fisico"}) colunasSaldo_.push_back(coluna(lojas_[0].saldos, nome));
        preparaResultado();
    }
    // The rows read.
    int run()
    {
        int linhas = 0;
        std::vector<std::string> tamanhos;
        // Filial 1 and the consulted product; the position of each size read becomes its column in
        // the result.
        sqlite3_bind_int(tamanhos_, 1, 1);
        sqlite3_bind_int(tamanhos_, 2, produtoConsultado());
        while (sqlite3_step(tamanhos_) == SQLITE_ROW) {
            tamanhos.emplace_back(texto(tamanhos_, 0));
            ++linhas;
        }
        sqlite3_reset(tamanhos_);
        std::map<int, std::string> cores;
        while (sqlite3_step(cores_) == SQLITE_ROW) {
            const int codigo = sqlite3_column_int(cores_, 0);
            // Labels a colour as its description followed by the code, as "AZUL (1)".
            cores[codigo] = texto(cores_, 1) + " (" + std::to_string(codigo) + ")";
            ++linhas;
        }
        sqlite3_reset(cores_);
        std::vector<int> numeros;
        // Empresa is read in Codigo order, the same order in which lojas_ was filled, so
        // numeros[i] is the LOJA of lojas_[i].
        while (sqlite3_step(empresas_) == SQLITE_ROW) {
            numeros.push_back(sqlite3_column_int(empresas_, 0));
            ++linhas;
        }
        sqlite3_reset(empresas_);
        // By store and colour: the balance and on-approval sum of each size column.
        std::map<std::pair<int, int>, Linha> resultado;
        // Maps a size to its result column: with no sizes, only the empty size gets column 0, and
        // a size not in the list gives -1, which is dropped.
        const auto coluna = [&tamanhos](const std::string& tamanho) {
            if (tamanhos.empty()) return tamanho.empty() ? 0 : -1;
            const auto it = std::find(tamanhos.begin(), tamanhos.end(), tamanho);
            return it == tamanhos.end() ? -1 : int(it - tamanhos.begin());
        };
        const QByteArray mes = kAnoMes.toUtf8();
        // Rows are gathered in a map keyed by (LOJA, colour), so each store and colour gives one
        // result row, in key order.
        for (size_t i = 0; i < lojas_.size(); ++i) {
            Loja& l = lojas_[i];
            const int numero = numeros[i];
            sqlite3_bind_int(l.saldos, 1, 1);
            sqlite3_bind_text(l.saldos, 2, mes.constData(), int(mes.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(l.saldos, 3, produtoConsultado());
            while (sqlite3_step(l.saldos) == SQLITE_ROW) {
                ++linhas;
                double soma = 0;  // the whole row read, as "SELECT *" asks
                for (int c = 0; c < sqlite3_column_count(l.saldos); ++c) soma += sqlite3_column_double(l.saldos, c);
                benchmark::DoNotOptimize(soma);
                const int cor = sqlite3_column_int(l.saldos, colunasSaldo_[0]);
                const int n = coluna(texto(l.saldos, colunasSaldo_[1]));
                // operator[] creates the row even when the size has no column, so every store and
                // colour with a balance row appears in the result.
                Linha& linha = resultado[{numero, cor}];
                if (n >= 0 && n < kColunas) linha.valores[size_t(n)] = sqlite3_column_double(l.saldos, colunasSaldo_[2]);
            }
            sqlite3_reset(l.saldos);
            sqlite3_bind_int(l.condicional, 1, 1);
            sqlite3_bind_int(l.condicional, 2, produtoConsultado());
            // An empty ?3 counts items whose COD_VENDA is empty or NULL, but not "S".
            sqlite3_bind_text(l.condicional, 3, "", 0, SQLITE_STATIC);
            while (sqlite3_step(l.condicional) == SQLITE_ROW) {
                ++linhas;
                const double soma = sqlite3_column_double(l.condicional, 0);
                // Zero sums are skipped before the lookup, so they never create a row on their
                // own.
                if (soma == 0) continue;
                const int n = coluna(texto(l.condicional, 2));
                Linha& linha = resultado[{numero, sqlite3_column_int(l.condicional, 1)}];
                // On-approval sums go into the second half of the values, after the kColunas
                // balances.
                if (n >= 0 && n < kColunas) linha.valores[size_t(kColunas + n)] = soma;
            }
            sqlite3_reset(l.condicional);
        }
        linhas += gravaResultado(resultado, cores);
        return linhas;
    }

    // The rows of the result table at the last run.
    int resultRows() const { return resultRows_; }

private:
    // Ten size columns, matching Tamanho1..Tamanho10 and T1Condic..T10Condic in the result table;
    // sizes beyond the tenth are dropped.
    static constexpr int kColunas = 10;
    struct Loja {
        std::unique_ptr<PlainDb> banco;
        sqlite3_stmt* saldos = nullptr;
        sqlite3_stmt* condicional = nullptr;
    };
    struct Linha {
        // An unset value is bound as NULL, so a size with no balance stays empty rather than zero.
        std::array<std::optional<double>, 2 * kColunas> valores{};  // the balances, then the sums
    };
    static QString arquivo(const QString& pasta)
    {
        return QDir(pasta).filePath(QLatin1String(db::Database::kFileName));
    }
    // A NULL column gives an empty string; the length comes from sqlite3_column_bytes.
    static std::string texto(sqlite3_stmt* st, int c)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return t ? std::string(t, size_t(sqlite3_column_bytes(st, c))) : std::string();
    }
    // Compares names without regard to case and throws if the column is missing.
    static int coluna(sqlite3_stmt* st, const char* nome)
    {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (QString::fromUtf8(sqlite3_column_name(st, c)).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return c;
        throw std::runtime_error(std::string("no column ") + nome);
    }
    // The result table, in a work database of its own.
    void preparaResultado()
    {
        // PlainDb opens files only for reading and writing, without creating them, so the file
        // must exist first.
        const QString arquivoTrabalho = trabalho_.filePath(QStringLiteral("trabalho.sqlite"));
        QFile vazio(arquivoTrabalho);  // an empty file is an empty database
        if (!vazio.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create the work database");
        vazio.close();
        resultadoDb_ = std::make_unique<PlainDb>(arquivoTrabalho);
        // Overrides the FULL setting PlainDb applies to every connection.
        resultadoDb_->exec("PRAGMA synchronous=OFF");
        // The insert lists CodCor, Loja and Cor, then the 20 value columns, so values[v] binds at
        // position v + 4; Codigo is never bound and stays NULL.
        std::string colunas = "Cor VARCHAR(20), Loja SMALLINT";
        std::string nomes = "CodCor, Loja, Cor", marcas = "?, ?, ?";
        for (const char* f : {"Tamanho%1", "T%1Condic"})
            for (int n = 1; n <= kColunas; ++n) {
                const std::string nome = QString::fromLatin1(f).arg(n).toStdString();
                colunas += ", " + nome + " DOUBLE";
                nomes += ", " + nome;
                marcas += ", ?";
            }
        // The key (CodCor, Loja) allows one row per colour and store, like the map's key.
        resultadoDb_->exec(
            ("CREATE TABLE Tmp019 (" + colunas + ", Codigo INTEGER, CodCor INTEGER, PRIMARY KEY (CodCor, Loja))").c_str());
        // BEGIN and COMMIT are prepared statements, so each run reuses them like the other
        // statements.
        comeca_ = resultadoDb_->prepare("BEGIN IMMEDIATE");
        esvazia_ = resultadoDb_->prepare("DELETE FROM Tmp019");
        insere_ = resultadoDb_->prepare("INSERT INTO Tmp019 (" + nomes + ") VALUES (" + marcas + ")");
        termina_ = resultadoDb_->prepare("COMMIT");
        // Reads rows in the grid's order: colour name with the PTBR_CI collation, then store, then
        // colour code.
        le_ = resultadoDb_->prepare("SELECT * FROM Tmp019 ORDER BY Cor COLLATE PTBR_CI, Loja, CodCor");
    }
    // Writes the rows in one transaction and reads them back in order; the rows read.
    int gravaResultado(const std::map<std::pair<int, int>, Linha>& resultado, const std::map<int, std::string>& cores)
    {
        // Each run clears the previous run's rows inside the same transaction, so the table holds
        // only this run's result.
        passo(comeca_);
        passo(esvazia_);
        for (const auto& [chave, linha] : resultado) {
            const auto cor = cores.find(chave.second);
            // A colour code missing from Cores gets an empty name.
            const std::string nome = cor == cores.end() ? std::string() : cor->second;
            sqlite3_bind_int(insere_, 1, chave.second);
            sqlite3_bind_int(insere_, 2, chave.first);
            sqlite3_bind_text(insere_, 3, nome.c_str(), int(nome.size()), SQLITE_TRANSIENT);
            for (size_t v = 0; v < linha.valores.size(); ++v)
                if (linha.valores[v])
                    sqlite3_bind_double(insere_, int(v) + 4, *linha.valores[v]);
                else
                    sqlite3_bind_null(insere_, int(v) + 4);
            passo(insere_);
        }
        passo(termina_);
        resultRows_ = passa(le_, {});
        return resultRows_;
    }
    // Resets before checking the result, so a failed statement can still be stepped again; the
    // error text comes from the work database, the only connection whose statements use this.
    void passo(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(resultadoDb_->handle()));
    }
    // Binds the integers to positions 1, 2, and so on, then reads every column of every row as a
    // double so each value is actually fetched; returns the number of rows.
    static int passa(sqlite3_stmt* st, std::initializer_list<int> inteiros)
    {
        int i = 0;
        for (int v : inteiros) sqlite3_bind_int(st, ++i, v);
        int linhas = 0;
        double soma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < sqlite3_column_count(st); ++c) soma += sqlite3_column_double(st, c);
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(soma);
        return linhas;
    }
    std::unique_ptr<PlainDb> instalacao_;
    sqlite3_stmt* empresas_ = nullptr;
    sqlite3_stmt* tamanhos_ = nullptr;
    sqlite3_stmt* cores_ = nullptr;
    std::vector<Loja> lojas_;
    std::vector<int> colunasSaldo_;  // Cod_Deposi, Tamanho and Fisico in "SELECT *"
    QTemporaryDir trabalho_;
    std::unique_ptr<PlainDb> resultadoDb_;
    sqlite3_stmt *comeca_ = nullptr, *esvazia_ = nullptr, *insere_ = nullptr, *termina_ = nullptr, *le_ = nullptr;
    int resultRows_ = 0;
};

// Built after the install, because its constructor opens the store files.
std::unique_ptr<Plain> plain;

int ladoPlain()
{
    return plain->run();
}

// Each benchmark iteration calls f once; benchmarks are named "case/side".
void registraCaso(const std::string& caso, const std::string& lado, int (*f)())
{
    registra(caso + "/" + lado, [f](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(f());
    });
}

}  // namespace

int main(int argc, char** argv)
{
    // Lets the form run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Fixes the clock inside the consulted year and month.
    os::Clock::setFixed(QDateTime(QDate(kAno, 6, 30), QTime(12, 0)));
    // Prints any message the program raises and answers Ok, so no dialog waits for a user.
    ui::setDialogHandler({.message = [](const ui::MessageRequest& r) {
        std::printf("message: %s\n", qPrintable(r.text));
        return ui::Ok;
    }});

    std::printf("Generating a store of %d products and %d invoice items, copied to %d other stores...\n", kProdutos,
                kItens, kLojas);
    std::fflush(stdout);
    instalacao = std::make_unique<Instalacao>();
    plain = std::make_unique<Plain>();
    // Each side runs once before timing; a different row count between the grid and the result
    // table exits with 1 before anything is timed.
    const int linhasGrade = programa();
    const int linhasPlain = ladoPlain();
    std::printf("program: %d grid rows; plain: %d rows read, %d of them the result's%s\n", linhasGrade, linhasPlain,
                plain->resultRows(), plain->resultRows() == linhasGrade ? "" : " (NOT THE SAME NUMBER OF ROWS)");
    if (plain->resultRows() != linhasGrade) return 1;

    // Each side is registered kRepeticoes times, and the reporter compares the fastest run of
    // each.
    for (int r = 0; r < kRepeticoes; ++r) {
        registraCaso("todas as lojas", "program", programa);
        registraCaso("todas as lojas", "plain", ladoPlain);
    }
    RatioReporter reporter("program", "fastest of each side");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    // Teardown order: the plain connections, then the engine's, then the install, whose temporary
    // folder is deleted last.
    plain.reset();
    db::Database::closeAll();
    instalacao.reset();
    return reporter.failed() ? 1 : 0;
}

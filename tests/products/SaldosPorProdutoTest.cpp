// The balance consultation: size columns, colour rows and on-approval quantities of the own store,
// the other stores of installation 51 and of the company list, the column choices, the box of
// "Todas as Lojas" by installation and permission, a store that cannot be read, and workstations
// consulting and posting at once.
#include "StockFixture.h"

#include "products/ConsSaldosPorProduto.h"
#include "support/Workers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>

namespace plexon::test {
namespace {

using products::foConsSaldosPorProduto;
using products::TfoConsSaldosPorProduto;

const QString kMes = QStringLiteral("202603");

// An on-approval delivery (or another invoice) of one item.
struct Entrega {
    int nota;
    int produto;
    int cor;
    QString tamanho;
    double quantidade;
    int historico = 54;
    QVariant codVenda{};
    QDate data{2025, 6, 1};  // on-approval quantities count on every date
};

class SaldosPorProdutoTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "AZUL"}, {2, "VERDE"}, {3, "PRETO"}})
            insertRow("Brixel", "Cores", {{"Codigo", codigo}, {"Descricao", nome}});
    }
    void TearDown() override
    {
        delete foConsSaldosPorProduto;
        StockFixture::TearDown();
    }

    // The product's sizes, each a grade of the company in this order.
    void tamanhos(int produto, const QStringList& lista)
    {
        for (const QString& t : lista) {
            insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", produto}, {"TAMANHO", t}});
            if (readRows("Brixel", "SELECT Codigo FROM Tamanhos WHERE Tamanho = ?", {t}).isEmpty())
                insertRow("Brixel", "Tamanhos", {{"Codigo", ++grades_}, {"Tamanho", t}, {"Descricao", t}});
        }
    }
    static void saldoEm(const QString& pasta, int produto, int cor, const QString& tamanho, double fisico,
                        const QString& anoMes = kMes)
    {
        insertRow(pasta, "SLDPR",
                  {{"Filial", 1},
                   {"Ano_Mes", anoMes},
                   {"Cod_Reduz", produto},
                   {"Tamanho", tamanho},
                   {"Cod_Deposi", cor},
                   {"Fisico", fisico}});
    }
    static void entregaEm(const QString& pasta, const Entrega& e)
    {
        insertRow(pasta, "Notas",
                  {{"Filial", 1},
                   {"Num_Nota", e.nota},
                   {"Tipo_Nota", 1},
                   {"Cod_Clifor", 500},
                   {"DT_ENTRADA", e.data},
                   {"Est_Hist", e.historico}});
        insertRow(pasta, "Notai",
                  {{"Filial", 1},
                   {"Num_Nota", e.nota},
                   {"Tipo_Nota", 1},
                   {"Cod_Clifor", 500},
                   {"DT_ENTRADA", e.data},
                   {"Num_Item", 1},
                   {"Cod_Reduz", e.produto},
                   {"ANO_MES", e.data.toString("yyyyMM")},
                   {"TAMANHO", e.tamanho},
                   {"Cod_Deposi", e.cor},
                   {"QUANTIDADE", e.quantidade},
                   {"COD_VENDA", e.codVenda}});
    }
    // A store's data folder with a product row, so that it holds a database, and with its
    // balance and invoice tables unless `semSaldos`.
    QString loja(const QString& pasta, bool semSaldos = false)
    {
        const QString local = install.companyFolder(pasta);
        insertRow(local, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "DA LOJA"}});
        if (!semSaldos) db::Database::at(local).ensureTablesOf(QStringLiteral("SELECT 1 FROM SLDPR, Notas, Notai"));
        return local;
    }
    // The company list of three stores, the current one being store 1.
    void listaDeEmpresas(bool semSaldosEmp3 = false)
    {
        core::contexto().NumeroClienteInstalacao = 207;
        core::contexto().LojaAtual = 1;
        const char* pastas[] = {"Plexon\\Emp1", "Plexon\\Emp2", "Plexon\\Emp3"};
        const char* nomes[] = {"LOJA CENTRO", "LOJA NORTE", "LOJA SUL"};
        for (int i = 0; i < 3; ++i)
            insertRow(install.installDir(), "Empresa",
                      {{"Codigo", i + 1}, {"Nome", nomes[i]}, {"Diretorio", pastas[i]}, {"LOJA", i + 1}});
        emp2 = loja("Plexon\\Emp2");
        emp3 = loja("Plexon\\Emp3", semSaldosEmp3);
    }

    // The consultation as the register opens it, run on the month with "OK".
    TfoConsSaldosPorProduto& consulta(int produto = 101, bool todas = false)
    {
        products::AbreConsSaldosPorProduto(produto);
        EXPECT_NE(foConsSaldosPorProduto, nullptr);
        TfoConsSaldosPorProduto& f = *foConsSaldosPorProduto;
        f.meMesAno->setText("03/2026");
        f.chkTodasAsLojas->setChecked(todas);
        f.BtnOK->click();
        return f;
    }
    // The titles of the result grid's shown columns.
    static QStringList titulos(TfoConsSaldosPorProduto& f)
    {
        QAbstractItemModel* m = f.DBGrid2->model();
        QStringList t;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!f.DBGrid2->isColumnHidden(c)) t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    }
    // The first titles of every column, shown or not.
    static QStringList primeirosTitulos(TfoConsSaldosPorProduto& f, int n)
    {
        QStringList t;
        for (int c = 0; c < n; ++c) t << f.DBGrid2->model()->headerData(c, Qt::Horizontal).toString().trimmed();
        return t;
    }
    // The grid's rows as "colour|store|title:value ..." of the shown columns that hold a value.
    static QStringList grade(TfoConsSaldosPorProduto& f)
    {
        QAbstractItemModel* m = f.DBGrid2->model();
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList valores;
            for (int c = 2; c < m->columnCount(); ++c) {
                const QString v = m->index(r, c).data().toString();
                if (!f.DBGrid2->isColumnHidden(c) && !v.isEmpty())
                    valores << m->headerData(c, Qt::Horizontal).toString() + ':' + v;
            }
            linhas << m->index(r, 0).data().toString() + '|' + m->index(r, 1).data().toString() + '|' +
                          valores.join(' ');
        }
        return linhas;
    }

    QString emp2, emp3;

private:
    int grades_ = 0;
};

// The own store, product by product.
struct CasoProprio {
    const char* nome;
    int produto;
    QStringList tamanhos;
    QList<std::tuple<int, QString, double>> saldos;  // colour, size, Fisico
    QList<Entrega> entregas;
    QStringList titulos;  // the first six
    QStringList linhas;
    QStringList mensagens;
};

TEST_F(SaldosPorProdutoTest, OwnStoreRowsBySizeAndColour)
{
    QStringList onze;
    for (int i = 1; i <= 11; ++i) onze << QStringLiteral("N%1").arg(i);
    const CasoProprio casos[] = {
        {"a product without sizes fills Qtd and its on-approval column",
         102,
         {},
         {{1, "", 5}, {2, "", 7}},
         {{11, 102, 1, "", 2}},
         {"Cor", "Lj.", "Qtd", "Con", "", "Con"},
         {"AZUL (1)|1|Qtd:5,00 Con:2,00", "VERDE (2)|1|Qtd:7,00"},
         {}},
        {"the eleventh size has no column",
         103,
         onze,
         {{1, "N1", 1}, {1, "N10", 10}, {1, "N11", 9}},
         {},
         {"Cor", "Lj.", "N1", "Con", "N2", "Con"},
         {"AZUL (1)|1|N1:1,00 N10:10,00"},
         {}},
        {"sizes in the order of their grades, a balance in an unknown size reported when positive",
         105,
         {"P", "M", "G"},
         {{1, "G", 2}, {1, "XG", 3}, {1, "XS", 0}, {1, "XL", -2}, {1, "", 4}},
         {},
         {"Cor", "Lj.", "P", "Con", "M", "Con"},
         {"AZUL (1)|1|G:2,00"},
         {"Tamanho: XG está com saldo de:       3,00 mas não está cadastrado."}},
        {"on approval: histories 54 and 55 unsold, every date; a sum of 0 changes no row",
         110,
         {"P", "M"},
         {{1, "P", 4}},
         {{1, 110, 1, "P", 2},
          {2, 110, 1, "P", 1, 55, "", QDate(2024, 1, 5)},
          {3, 110, 1, "M", 5, 54, "S"},
          {4, 110, 1, "M", 3, 60},
          {5, 110, 2, "M", 1},
          {6, 110, 2, "M", -1},
          {7, 110, 3, "P", 6}},
         {"Cor", "Lj.", "P", "Con", "M", "Con"},
         {"AZUL (1)|1|P:4,00 Con:3,00", "PRETO (3)|1|Con:6,00"},
         {}},
        {"two deposits without a colour name stay two rows",
         101,
         {"P"},
         {{7, "P", 1}, {8, "P", 2}, {2, "P", 3}},
         {},
         {"Cor", "Lj.", "P", "Con", "", "Con"},
         {"|1|P:1,00", "|1|P:2,00", "VERDE (2)|1|P:3,00"},
         {}},
    };
    for (const CasoProprio& c : casos) {
        SCOPED_TRACE(c.nome);
        tamanhos(c.produto, c.tamanhos);
        for (const auto& [cor, tamanho, fisico] : c.saldos) saldoEm("Brixel", c.produto, cor, tamanho, fisico);
        saldoEm("Brixel", c.produto, 1, c.tamanhos.value(0), 50, "202602");  // another month
        for (const Entrega& e : c.entregas) entregaEm("Brixel", e);
        mensagens.clear();
        TfoConsSaldosPorProduto& f = consulta(c.produto);
        EXPECT_EQ(primeirosTitulos(f, 6), c.titulos);
        EXPECT_EQ(grade(f), c.linhas);
        EXPECT_EQ(mensagens, c.mensagens);
        f.BtnFechar->click();
        liberaExclusoes();
    }
}

TEST_F(SaldosPorProdutoTest, Installation51ReadsTheOtherNumberedStoresOwnRowsCarryTheCurrentStore)
{
    core::contexto().NumeroClienteInstalacao = 51;
    core::contexto().LojaAtual = 3;
    core::contexto().NivelUsuario = "ADM";
    tamanhos(101, {"P"});
    saldoEm("Brixel", 101, 1, "P", 50);
    for (int s = 1; s <= 7; ++s) {
        const QString pasta = loja(QString::asprintf("BRIXEL\\LOJA%02d", s));
        saldoEm(pasta, 101, s == 2 ? 2 : 1, "P", s);
        saldoEm(pasta, 101, 1, "XG", 8);     // not a size of the product: its colour row only, no message
        saldoEm(pasta, 102, 1, "", 10 + s);  // a product without sizes
    }
    entregaEm(install.companyFolder("BRIXEL\\LOJA04"), {1, 101, 1, "P", 2});

    TfoConsSaldosPorProduto& f = consulta(101, true);
    EXPECT_TRUE(f.chkTodasAsLojas->isVisible());
    EXPECT_EQ(grade(f),
              (QStringList{"AZUL (1)|1|P:1,00", "AZUL (1)|2|", "AZUL (1)|3|P:50,00", "AZUL (1)|4|P:4,00 Con:2,00",
                           "AZUL (1)|5|P:5,00", "AZUL (1)|6|P:6,00", "AZUL (1)|7|P:7,00", "VERDE (2)|2|P:2,00"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // The other stores' rows without a size of a product without sizes show under "Qtd".
    f.BtnFechar->click();
    liberaExclusoes();
    TfoConsSaldosPorProduto& g = consulta(102, true);
    EXPECT_EQ(grade(g), (QStringList{"AZUL (1)|1|Qtd:11,00", "AZUL (1)|2|Qtd:12,00", "AZUL (1)|4|Qtd:14,00",
                                     "AZUL (1)|5|Qtd:15,00", "AZUL (1)|6|Qtd:16,00", "AZUL (1)|7|Qtd:17,00"}));
    // Unticked: the own store only.
    g.chkTodasAsLojas->setChecked(false);
    g.BtnOK->click();
    EXPECT_TRUE(grade(g).isEmpty());
}

TEST_F(SaldosPorProdutoTest, BeforeOKTheSizeColumnsHaveNoTitles)
{
    tamanhos(101, {"P", "M"});
    products::AbreConsSaldosPorProduto(101);
    ASSERT_NE(foConsSaldosPorProduto, nullptr);
    TfoConsSaldosPorProduto& f = *foConsSaldosPorProduto;
    EXPECT_EQ(primeirosTitulos(f, 6), (QStringList{"Cor", "Lj.", "", "", "", ""}));
    f.meMesAno->setText("03/2026");
    f.BtnOK->click();
    EXPECT_EQ(primeirosTitulos(f, 6), (QStringList{"Cor", "Lj.", "P", "Con", "M", "Con"}));
}

TEST_F(SaldosPorProdutoTest, CompanyListSkipsTheCurrentStoreAndNamesTheStores)
{
    listaDeEmpresas();
    tamanhos(101, {"P", "M"});
    saldoEm("Brixel", 101, 1, "P", 5);
    saldoEm(emp2, 101, 1, "M", 6);
    saldoEm(emp3, 101, 2, "P", 7);
    entregaEm(emp3, {1, 101, 2, "M", 1});

    TfoConsSaldosPorProduto& f = consulta(101, true);
    EXPECT_EQ(grade(f),
              (QStringList{"AZUL (1)|1|P:5,00 Nome Loja:LOJA CENTRO", "AZUL (1)|2|M:6,00 Nome Loja:LOJA NORTE",
                           "VERDE (2)|3|P:7,00 Con:1,00 Nome Loja:LOJA SUL"}));
    EXPECT_EQ(titulos(f).last(), "Nome Loja");
    EXPECT_EQ(f.ProgressBar1->maximum(), 3);
    EXPECT_EQ(f.ProgressBar1->value(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Only sizes: the colour column hidden too leaves the store, the first size and its name.
    f.chkOcultarTamanhos->setChecked(true);
    f.ChkOcultarCor->setChecked(true);
    f.BtnOK->click();
    EXPECT_EQ(titulos(f), (QStringList{"Lj.", "P", "Nome Loja"}));
    f.chkOcultarTamanhos->setChecked(false);
    f.BtnOK->click();
    EXPECT_EQ(titulos(f).size(), 22);  // every column but the colour
    EXPECT_EQ(titulos(f).first(), "Lj.");
}

TEST_F(SaldosPorProdutoTest, OnApprovalItemsWithoutASaleCodeCountInEveryStore)
{
    // Items brought from elsewhere may hold no sale code at all (NULL), not an empty one.
    listaDeEmpresas();
    tamanhos(101, {"P"});
    saldoEm("Brixel", 101, 1, "P", 5);
    saldoEm(emp2, 101, 1, "P", 6);
    for (const QString& pasta : {QStringLiteral("Brixel"), emp2}) {
        entregaEm(pasta, {1, 101, 1, "P", 2});
        entregaEm(pasta, {2, 101, 1, "P", 3, 55});
        entregaEm(pasta, {3, 101, 1, "P", 4, 54, "S"});  // sold
        db::Database::at(pasta).exec(QStringLiteral("UPDATE Notai SET COD_VENDA = NULL WHERE Num_Nota = 2"));
    }
    TfoConsSaldosPorProduto& f = consulta(101, true);
    EXPECT_EQ(grade(f), (QStringList{"AZUL (1)|1|P:5,00 Con:5,00 Nome Loja:LOJA CENTRO",
                                     "AZUL (1)|2|P:6,00 Con:5,00 Nome Loja:LOJA NORTE"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(SaldosPorProdutoTest, AStoreThatCannotBeReadEndsTheRunKeepingTheRowsReadBefore)
{
    listaDeEmpresas(true);
    tamanhos(101, {"P"});
    saldoEm("Brixel", 101, 1, "P", 5);
    saldoEm(emp2, 101, 1, "P", 6);
    entregaEm(emp3, {9, 110, 1, "P", 1});
    // The third store lacks the balances: its query fails with the engine's error.
    TfoConsSaldosPorProduto& f = consulta(101, true);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("SLDPR", Qt::CaseInsensitive)) << mensagens[0].toStdString();
    EXPECT_EQ(grade(f),
              (QStringList{"AZUL (1)|1|P:5,00 Nome Loja:LOJA CENTRO", "AZUL (1)|2|P:6,00 Nome Loja:LOJA NORTE"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_FALSE(db::Database::at(emp3).tableExists("SLDPR"));  // nothing is made in another store

    // A company folder that is not there is refused in the same way.
    insertRow(install.installDir(), "Empresa",
              {{"Codigo", 4}, {"Nome", "LOJA OESTE"}, {"Diretorio", "Plexon\\Emp4"}, {"LOJA", 4}});
    saldoEm(emp3, 101, 1, "P", 7);
    mensagens.clear();
    f.BtnOK->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("Plexon\\Emp4")) << mensagens[0].toStdString();
    EXPECT_EQ(grade(f).size(), 3);
}

// Who is offered "Todas as Lojas".
struct CasoCaixa {
    int instalacao;
    const char* nivel;
    bool controladas;  // the parent program started this run with permissions
    bool permissao;    // the user's group holds AcessoCnsSldProdTodasLjs
    bool visivel;
};

TEST_F(SaldosPorProdutoTest, TheAllStoresBoxByInstallationLevelAndPermission)
{
    const CasoCaixa casos[] = {
        {207, "USU", false, false, true}, {329, "", false, false, true},    {51, "ADM", false, false, true},
        {51, "SUP", false, false, true},  {51, "USU", false, false, false}, {1, "SUP", false, false, false},
        {51, "SUP", true, false, false},  {207, "SUP", true, false, false}, {207, "USU", true, true, true},
    };
    LoginBase base = controlledPermissions();
    base.permissao(1, "AcessoConsultaSaldoProduto");
    for (const CasoCaixa& c : casos) {
        SCOPED_TRACE(testing::Message() << c.instalacao << ' ' << c.nivel << ' ' << c.controladas << c.permissao);
        if (c.permissao) base.permissao(1, "AcessoCnsSldProdTodasLjs");  // the last case only
        core::Contexto& ctx = core::contexto();
        ctx.ExecutadoPorOsExec = ctx.ControlaPermissoes = c.controladas;
        foundation::FechaCachePermissoes();
        ctx.NumeroClienteInstalacao = c.instalacao;
        ctx.NivelUsuario = c.nivel;
        TfoConsSaldosPorProduto& f = consulta(101);
        EXPECT_EQ(f.chkTodasAsLojas->isVisible(), c.visivel);
        // The progress bar shows only where it moves: the company list's run.
        EXPECT_EQ(f.ProgressBar1->isVisible(), c.visivel && c.instalacao != 51);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        f.BtnFechar->click();
        liberaExclusoes();
    }
}

TEST_F(SaldosPorProdutoTest, TheRegisterOpensOneConsultationBehindItsPermissionAndKeepsTheBoxes)
{
    abre();
    QAction* item = products::FoCadProduto->PopupLista->findChild<QAction*>("MnConsultaSaldo");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QPointer<TfoConsSaldosPorProduto> f = foConsSaldosPorProduto;
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Consulta de Saldos por Produto");
    EXPECT_EQ(f->meMesAno->text(), "03/2026");
    EXPECT_TRUE(f->Edit1->text().isEmpty());  // emptied on entry, the list staying on the product
    EXPECT_EQ(f->TEstproma->value("Cod_Reduz"), products::FoCadProduto->TEstProma->value("Cod_Reduz"));
    item->trigger();
    EXPECT_EQ(foConsSaldosPorProduto, f.data());
    f->ChkOcultarCor->setChecked(true);
    f->chkOcultarTamanhos->setChecked(true);
    f->BtnFechar->click();
    EXPECT_EQ(foConsSaldosPorProduto, nullptr);
    liberaExclusoes();
    EXPECT_TRUE(f.isNull());
    TfoConsSaldosPorProduto& g = consulta();
    EXPECT_TRUE(g.ChkOcultarCor->isChecked());
    EXPECT_TRUE(g.chkOcultarTamanhos->isChecked());
    EXPECT_FALSE(g.chkTodasAsLojas->isChecked());
    g.BtnFechar->click();
    liberaExclusoes();

    LoginBase base = controlledPermissions();
    mensagens.clear();
    products::AbreConsSaldosPorProduto(101);
    EXPECT_EQ(foConsSaldosPorProduto, nullptr);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("AcessoConsultaSaldoProduto"));
}

TEST_F(SaldosPorProdutoTest, SearchBoxesMoveTheProductList)
{
    TfoConsSaldosPorProduto& f = consulta(101);
    f.Edit1Enter();
    f.Edit1->setText("110");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 110);
    f.Edit2Enter();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    f.Edit2->setText("OLEO");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 103);
    f.Edit3Enter();
    EXPECT_EQ(f.TEstproma->indexName(), "Referencia do produto");
    f.Edit3->setText("CD");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 102);
    f.Edit1Enter();
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    f.Edit1->setText("1x");  // the conversion error, the list stays
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("1x")) << mensagens[0].toStdString();
    f.Edit1->setText("110");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 110);
}

// Two programs consult different products at once, each into its own work table: every result
// either read back is its own product's.
TEST_F(SaldosPorProdutoTest, TwoProgramsConsultingAtOnceEachSeeTheirOwnResult)
{
    tamanhos(101, {"P"});
    saldoEm("Brixel", 101, 1, "P", 4);
    saldoEm("Brixel", 102, 2, "", 9);
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    const QList<QByteArray> saidas =
        runWorkers(QStringLiteral(BALANCE_WORKER_PATH), {{"consulta", pasta, install.programDir(), "101", "40"},
                                                         {"consulta", pasta, install.programDir(), "102", "40"}});
    ASSERT_EQ(saidas.size(), 2);
    const QList<QByteArray> esperado{"AZUL (1)|1|4|0", "VERDE (2)|1|9|0"};
    for (int w = 0; w < 2; ++w) {
        const QList<QByteArray> linhas = saidas[w].trimmed().split('\n');
        EXPECT_EQ(linhas.size(), 40);
        for (const QByteArray& l : linhas) EXPECT_EQ(l, esperado[w]);
    }
}

// A store's program delivers on approval (the item and the lower balance in one transaction)
// while "Todas as Lojas" reads that store again and again: each run ends cleanly and shows the
// store wholly before or wholly after each delivery.
TEST_F(SaldosPorProdutoTest, AStorePostingWhileAllStoresReadItIsShownWhollyBeforeOrAfter)
{
    listaDeEmpresas();
    tamanhos(101, {"P"});
    saldoEm(emp2, 101, 1, "P", 100);
    saldoEm(emp3, 101, 1, "P", 1);
    QProcess outra;
    outra.start(QStringLiteral(STOCK_WORKER_PATH), {"condicional", emp2, "1000", "60"});
    ASSERT_TRUE(outra.waitForStarted());
    TfoConsSaldosPorProduto& f = consulta(101, true);
    QAbstractItemModel* m = f.DBGrid2->model();
    double entregue = 0;
    for (bool ultimo = false; !ultimo;) {
        outra.waitForFinished(1);
        ultimo = outra.state() == QProcess::NotRunning;  // this run starts after the last delivery
        f.BtnOK->click();
        ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        m = f.DBGrid2->model();
        ASSERT_EQ(m->rowCount(), 2);
        const double fisico = QLocale().toDouble(m->index(0, 2).data().toString());
        const double condicional = QLocale().toDouble(m->index(0, 3).data().toString());
        EXPECT_EQ(m->index(0, 1).data().toString(), "2");
        EXPECT_EQ(fisico + condicional, 100);
        EXPECT_GE(condicional, entregue);
        entregue = condicional;
    }
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_EQ(outra.readAllStandardOutput().trimmed(), "postado");
    EXPECT_EQ(entregue, 60);
}

}  // namespace
}  // namespace plexon::test

// Standardised text reports: the column choice kept in RelCfg, its three answers, and the text
// printed in the chosen columns at positions taken from their widths.
#include "core/Contexto.h"
#include "foundation/ReportColumns.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/LayoutGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TableDef.h"
#include "platform/os/Encoding.h"
#include "platform/os/Paths.h"
#include "platform/os/QtPrint.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/TestInstall.h"
#include "support/TempDir.h"
#include "PdfText.h"
#include "TextPageCheck.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace plexon::core;

namespace plexon::test {
namespace {

using core::contexto;
using foundation::impressao;
using foundation::TFoColunasRelatorio;

// Fixture: a seven-row table Itens seen through a three-column grid, with every dialog answered in
// code. The print set-up dialog copies the fixture's fields into impressao(). Any other modal
// dialog is taken as the column window and handed to `escolha`.
class ReportColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The insert below never fills Obs, so that column is empty on every row; the width cases
        // further down depend on that.
        db::registerTable(db::TableDef("Itens").longInt("Cod").text("Nome", 40).text("Cidade", 30).text("Obs", 60).key({"Cod"}));
        db::Database& banco = db::Database::at(install.companyFolder("Plexon\\Teste"));
        banco.table("Itens");
        // Odd codes get CAMPINAS and even codes SÃO PAULO, so row 1 prints CAMPINAS and row 2
        // prints SÃO PAULO.
        for (int i = 1; i <= 7; ++i)
            banco.exec("INSERT INTO Itens (Cod, Nome, Cidade) VALUES (?, ?, ?)",
                       {i, QStringLiteral("Cliente número %1").arg(i), i % 2 ? "CAMPINAS" : "SÃO PAULO"});
        // ORDER BY Cod keeps the printed rows in code order 1..7, which the line-index checks rely
        // on.
        query = std::make_unique<db::Query>(install.companyFolder("Plexon\\Teste"),
                                            "SELECT Cod, Nome, Cidade, Obs FROM Itens ORDER BY Cod");
        query->open();
        grade = std::make_unique<QTableView>();
        grade->setObjectName("DBGridItens");
        // The grid shows Cod, Nome and Cidade at 60, 120 and 90 pixels with their titles; Obs is
        // selected by the query but has no grid column here.
        ui::bindTableView(
            grade.get(),
            new ui::DatasetModel(query.get(), {{"Cod", 60, "Código"}, {"Nome", 120, "Nome"}, {"Cidade", 90, "Cidade"}},
                                 grade.get()));
        // These two values form the start of the first header line, "OS:LOJA CENTRO".
        contexto().CodSistema = "OS";
        contexto().NomeFilial = "LOJA CENTRO";
        // The modal handler overwrites the global print settings, so they are copied here and put
        // back in TearDown.
        estadoAnterior = std::make_unique<foundation::EstadoImpressao>(impressao());

        // Only confirmations depend on `confirma`; every other message is acknowledged with Ok.
        // All of them are still recorded in `mensagens`.
        dialogs.answer = [this](const ui::MessageRequest& r) {
            return r.kind == ui::MsgKind::Confirmation ? (confirma ? ui::Yes : ui::No) : ui::Ok;
        };
        dialogs.modal = [this](QDialog& d) {
            if (d.objectName() == "foTipoImpr") {
                // What the print set-up leaves: here a text job into a file of the program folder.
                compressaoPedida = impressao().ComandoCompressao;
                modoPedido = impressao().ModoImpressao;
                auto& e = impressao();
                e.ModoImpressao = modo;
                e.DestinoImpressao = destino;
                // The PDF path is only used by drawn ('G') jobs; text jobs go to the file named by
                // `porta`.
                e.ImpressoraGrafica = {QString(), pdf};
                e.OrientacaoImpressao = orientacao;
                e.LinhasPorPagina = linhasPorPagina;
                e.PortaImpressora = porta;
                return int(QDialog::Accepted);
            }
            // The cast assumes the only other modal dialog shown during these tests is the column
            // window.
            auto& janela = static_cast<TFoColunasRelatorio&>(d);
            ++escolhas;
            // The window's columns are captured before `escolha` changes them, so this shows the
            // choice loaded from RelCfg or taken from the grid.
            colunasDaJanela = foundation::ColunasDoGrid(janela.grade());
            arquivoAoAbrir = QFile::exists(cfg());
            if (escolha) escolha(janela);
            // The button clicked inside `escolha` sets the result returned here.
            return d.result();
        };
    }

    void TearDown() override
    {
        // The grid is destroyed before the query because its model reads from that query.
        impressao() = *estadoAnterior;
        grade.reset();
        query.reset();
        db::Database::closeAll();
        contexto().CodSistema.clear();
        contexto().NomeFilial.clear();
    }

    // The layout file is named after the report name passed to ConfiguraColunasRelatorio, not
    // after the grid.
    QString cfg() const { return install.programFile("RelCfg/RelItens.cfg"); }
    // Runs the whole flow synchronously: the set-up dialog, the column window and the confirmation
    // all happen through the handlers above, before this returns.
    void emite(std::function<void(TFoColunasRelatorio&)> acao)
    {
        escolha = std::move(acao);
        foundation::ConfiguraColunasRelatorio("Relação de Itens", grade.get(), "RelItens");
    }
    static void clica(TFoColunasRelatorio& j, const char* nome) { j.findChild<QPushButton*>(nome)->click(); }
    // Triggers the menu action whose text equals the column title, toggling that column's
    // visibility.
    static void alterna(TFoColunasRelatorio& j, const QString& titulo)
    {
        for (QAction* a : j.findChild<QMenu*>("MenuColunas")->actions())
            if (a->text() == titulo) a->trigger();
    }
    // The printed lines, without the pitch and spacing commands in front of each page.
    QStringList impresso() const
    {
        QFile f(install.programFile("relatorio.txt"));
        // An empty list means nothing was printed, for example after answering No.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString texto = os::fromWindows1252(f.readAll());
        // With these prefixes removed, each page has exactly linhasPorPagina lines, so line n of
        // page p sits at index p * linhasPorPagina + n.
        texto.remove(QString(QChar(15)) + QChar(27) + QLatin1Char('2'));
        QStringList linhas = texto.split("\r\n");
        // The final CRLF leaves an empty last piece; it is dropped so the size counts printed
        // lines.
        if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        return linhas;
    }
    // With soVisiveis false the hidden columns are listed too, in window order.
    static QStringList campos(const QList<foundation::ColunaGrid>& colunas, bool soVisiveis = true)
    {
        QStringList c;
        for (const auto& col : colunas)
            if (col.Visivel || !soVisiveis) c << col.Campo;
        return c;
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& m : mensagens) t << m.text;
        return t;
    }

    TestInstall install;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<QTableView> grade;
    std::unique_ptr<foundation::EstadoImpressao> estadoAnterior;
    RecordedDialogs dialogs;
    // This reference is declared after `dialogs`, so it binds to an already constructed member.
    QList<ui::MessageRequest>& mensagens = dialogs.messages;
    std::function<void(TFoColunasRelatorio&)> escolha;
    bool confirma = true;
    QChar orientacao = u'R';
    QChar modo = u'T';
    QChar destino = foundation::kDestinoImpressora;
    QString pdf;  // where a drawn job goes
    int linhasPorPagina = 66;
    // This relative port name puts the text job in the program folder, where impresso() reads it.
    QString porta = "relatorio.txt";
    int escolhas = 0;
    bool arquivoAoAbrir = false;
    QList<foundation::ColunaGrid> colunasDaJanela;
    QString compressaoPedida;
    QChar modoPedido;
};

TEST_F(ReportColumnsTest, FirstCallKeepsTheGridsColumnsAndPrintsThemAtTheirWidths)
{
    // StandardReportWidthTest below shows a text job stays 100 wide in either orientation.
    orientacao = u'P';  // landscape text is still 100 wide
    emite([](TFoColunasRelatorio& j) {
        EXPECT_EQ(j.windowTitle(), "Aguarde o procedimento...");
        EXPECT_EQ(j.size(), QSize(850, 235));
        EXPECT_EQ(
            j.findChild<QLabel*>("Label1")->text(),
            "Escolha as colunas presentes no relatório, e configure o posicionamento e tamanho através do grid :");
        EXPECT_EQ(j.findChild<QPushButton*>("BtnRestaurar")->toolTip(),
                  "Clique para sair sem salvar e restaurar o layout original do relatório e em seguida imprimir...");
        EXPECT_EQ(j.grade()->model()->rowCount(), 7) << "the report grid's rows";
        clica(j, "BtnCancelar");
    });
    // The layout file already exists when the window opens, so the file is written from the grid
    // before the window is shown.
    EXPECT_TRUE(arquivoAoAbrir) << "the layout file is made from the grid before the window opens";
    EXPECT_EQ(campos(colunasDaJanela), (QStringList{"Cod", "Nome", "Cidade"}));
    // Before the set-up dialog opens, the caller asks for a text job with the compression command.
    EXPECT_EQ(compressaoPedida, QString(QChar(15)));
    EXPECT_EQ(modoPedido, u'T');
    ASSERT_EQ(textos(), QStringList{"Confirma Emissao"});

    const QStringList l = impresso();
    ASSERT_EQ(l.size(), 66);
    EXPECT_EQ(l[0].left(15), "OS:LOJA CENTRO ");
    EXPECT_EQ(l[0].mid(84, 6), "DATA.:");
    EXPECT_EQ(l[2].left(16), "Relação de Itens");
    EXPECT_EQ(l[2].mid(84), "PAG..:0000000001");
    EXPECT_EQ(l[3], QString(100, '-'));
    // Cod 60 px -> 10 characters and a blank: Nome at 12; Nome 120 px -> Cidade 21 further on.
    EXPECT_EQ(l[4], QString("CÓDIGO     NOME                 CIDADE").leftJustified(100));
    EXPECT_EQ(l[5], " ");
    EXPECT_EQ(l[6].trimmed(), "1          Cliente número 1     CAMPINAS");
    EXPECT_EQ(l[12].trimmed(), "7          Cliente número 7     CAMPINAS");
    // At 6 px per character, Cod takes 10 characters plus a blank and Nome 20 plus a blank, so
    // Cidade starts at index 11 + 21 = 32.
    EXPECT_EQ(l[7].mid(32, 9), "SÃO PAULO");
    EXPECT_EQ(l[13], " ");
}

TEST_F(ReportColumnsTest, ColumnRemovedAndCancelledPrintsWithoutItButComesBack)
{
    // Cancelar prints with the column hidden but saves nothing, so the layout file keeps all three
    // columns and the next window shows them again.
    emite([](TFoColunasRelatorio& j) {
        alterna(j, "Nome");
        clica(j, "BtnCancelar");
    });
    const QStringList l = impresso();
    ASSERT_GE(l.size(), 7);
    EXPECT_EQ(l[4].trimmed(), "CÓDIGO     CIDADE");
    EXPECT_EQ(l[6].trimmed(), "1          CAMPINAS");
    EXPECT_EQ(campos(*foundation::LeColunas(cfg())), (QStringList{"Cod", "Nome", "Cidade"}));

    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    EXPECT_EQ(campos(colunasDaJanela), (QStringList{"Cod", "Nome", "Cidade"}));
}

TEST_F(ReportColumnsTest, ConfirmarKeepsTheChoiceForTheNextReport)
{
    emite([](TFoColunasRelatorio& j) {
        QHeaderView* h = j.grade()->horizontalHeader();
        // moveSection uses visual positions and resizeSection logical indexes, so both calls refer
        // to Cidade. At 150 px it gets 25 characters plus a blank, which puts NOME at index 26.
        h->moveSection(2, 0);      // Cidade first
        h->resizeSection(2, 150);  // 25 characters
        alterna(j, "Código");
        clica(j, "BtnConfirmar");
    });
    const QStringList l = impresso();
    ASSERT_GE(l.size(), 7);
    EXPECT_EQ(l[4].trimmed(), "CIDADE                    NOME");
    EXPECT_EQ(l[6].trimmed(), "CAMPINAS                  Cliente número 1");

    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    // Confirmar saves the order and the hidden Cod column as well; only visibility keeps Cod out
    // of the print.
    EXPECT_EQ(campos(colunasDaJanela, false), (QStringList{"Cidade", "Cod", "Nome"}));
    EXPECT_EQ(campos(colunasDaJanela), (QStringList{"Cidade", "Nome"}));
    EXPECT_EQ(colunasDaJanela[0].Largura, 150);
    // The report grid itself is untouched.
    EXPECT_EQ(campos(foundation::ColunasDoGrid(grade.get())), (QStringList{"Cod", "Nome", "Cidade"}));
}

TEST_F(ReportColumnsTest, RestaurarDeletesTheChoiceButPrintsWhatTheWindowShows)
{
    // The first call saves a layout without Cidade. Restaurar then prints that layout but deletes
    // the file, so the third call rebuilds the layout from the grid.
    emite([](TFoColunasRelatorio& j) {
        alterna(j, "Cidade");
        clica(j, "BtnConfirmar");
    });
    emite([](TFoColunasRelatorio& j) { clica(j, "BtnRestaurar"); });
    EXPECT_EQ(campos(colunasDaJanela), (QStringList{"Cod", "Nome"}));
    EXPECT_FALSE(QFile::exists(cfg()));
    EXPECT_EQ(impresso()[4].trimmed(), "CÓDIGO     NOME");

    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    EXPECT_EQ(campos(colunasDaJanela), (QStringList{"Cod", "Nome", "Cidade"}));
}

TEST_F(ReportColumnsTest, TheLastVisibleColumnCannotBeHidden)
{
    // Hiding Cidade is refused once it is the only column left, and every menu check mark still
    // matches the visible columns.
    emite([](TFoColunasRelatorio& j) {
        alterna(j, "Código");
        alterna(j, "Nome");
        alterna(j, "Cidade");
        const QHeaderView* h = j.grade()->horizontalHeader();
        EXPECT_EQ(h->count() - h->hiddenSectionCount(), 1);
        for (QAction* a : j.findChild<QMenu*>("MenuColunas")->actions())
            EXPECT_EQ(a->isChecked(), a->text() == "Cidade") << a->text().toStdString();
        clica(j, "BtnCancelar");
    });
}

TEST_F(ReportColumnsTest, AnsweringNoPrintsNothing)
{
    // Declining the confirmation stops the print only; the layout file was already written before
    // the window opened.
    confirma = false;
    emite([](TFoColunasRelatorio& j) { clica(j, "BtnConfirmar"); });
    EXPECT_EQ(textos(), QStringList{"Confirma Emissao"});
    EXPECT_FALSE(QFile::exists(install.programFile("relatorio.txt")));
    EXPECT_TRUE(QFile::exists(cfg())) << "the choice is kept all the same";
}

TEST_F(ReportColumnsTest, EveryPageStartsWithTheHeaderAndTheColumnTitles)
{
    linhasPorPagina = 14;  // a header when the line passes 9: three rows per page
    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    const QStringList l = impresso();
    ASSERT_EQ(l.size(), 3 * 14);
    for (int pagina = 0; pagina < 3; ++pagina) {
        const int base = pagina * 14;
        // The page number is padded with zeros to 10 digits and starts at column 84.
        EXPECT_EQ(l[base + 2].mid(84), QString("PAG..:%1").arg(pagina + 1, 10, 10, QChar('0')));
        EXPECT_TRUE(l[base + 4].startsWith("CÓDIGO"));
        EXPECT_EQ(l[base + 6].left(2).trimmed(), QString::number(pagina * 3 + 1));
    }
    EXPECT_EQ(l[2 * 14 + 7], " ") << "the last page holds one row";
}

TEST_F(ReportColumnsTest, PrintErrorIsShownWithItsText)
{
    // A port outside the program folder makes the job fail after confirmation. The error follows
    // the confirmation message, nothing is written, and no print is left marked as running.
    porta = "../fora.txt";
    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[1].kind, ui::MsgKind::Error);
    EXPECT_TRUE(mensagens[1].text.startsWith("Erro ao gerar relatório padronizado :\n\n"))
        << mensagens[1].text.toStdString();
    EXPECT_GT(mensagens[1].text.size(), QString("Erro ao gerar relatório padronizado :\n\n").size());
    EXPECT_FALSE(QFile::exists(QDir(install.programDir()).absoluteFilePath("../fora.txt")));
    EXPECT_FALSE(foundation::ImpressaoEmAndamento());
}

TEST_F(ReportColumnsTest, ReportNameThatLeavesTheFolderIsRefused)
{
    // Every one of these names is refused before any window opens, so escolhas stays 0.
    for (const QString nome : {"../RelItens", "..", "", "a\\b"}) {
        EXPECT_THROW(foundation::ConfiguraColunasRelatorio("X", grade.get(), nome), std::runtime_error)
            << nome.toStdString();
    }
    EXPECT_EQ(escolhas, 0);
    EXPECT_FALSE(QFile::exists(install.programFile("RelItens.cfg")));
}

// Columns get the widths their values need when the grid's widths do not fit the page; where
// even those do not fit, columns empty on every row go first, then the page goes condensed
// (132 columns), then the widest columns are narrowed to a common width and their cut values
// end in "…"; the columns left out and those narrowed are named before "Confirma Emissao".
TEST_F(ReportColumnsTest, ColumnsGetTheWidthsTheirValuesNeedAndTheNarrowedAreNamed)
{
    // This array shadows the fixture's campos() helper inside the test.
    const ui::GridColumn campos[] = {
        {"Cod", 60, "Código"}, {"Nome", 120, "Nome"}, {"Cidade", 90, "Cidade"}, {"Obs", 300, "Observações"}};
    const struct {
        QList<QPair<int, int>> colunas;  // field of `campos`, pixels
        QString titulos;
        QString linha;
        QStringList mensagens;
    } casos[] = {
        {{{0, 60}, {1, 600}, {2, 90}},
         "CÓDIGO NOME             CIDADE",
         "1      Cliente número 1 CAMPINAS",
         {"Confirma Emissao"}},
        {{{0, 60}, {1, 120}, {3, 300}, {2, 90}, {3, 300}, {0, 60}, {3, 300}, {1, 120}, {3, 300}, {2, 90}},
         "CÓDIGO NOME             OBSERVAÇÕES CIDADE    OBSERVAÇÕES CÓDIGO NOME             CIDADE",
         "1      Cliente número 1             CAMPINAS              1      Cliente número 1 CAMPINAS",
         {"Não cabem na página de 100 caracteres e não serão impressas as colunas: Observações, Observações.",
          "Confirma Emissao"}},
        {{{0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60}},
         "CÓDIGO NOME             CIDADE    CÓDIGO NOME            CIDADE    CÓDIGO NOME            CIDADE    "
         "CÓDIGO NOME            CIDADE",
         "1      Cliente número 1 CAMPINAS  1      Cliente número… CAMPINAS  1      Cliente número… CAMPINAS  "
         "1      Cliente número… CAMPINAS",
         {"Para caber na página de 132 caracteres foram estreitadas as colunas: Nome, Nome, Nome; os valores "
          "cortados terminam em \"…\".",
          "Confirma Emissao"}},
        {{{0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60}, {0, 60}, {1, 60}, {2, 60},
          {0, 60}, {1, 60}, {2, 60}},
         "CÓDIGO NOME      CIDADE    CÓDIGO NOME      CIDADE    CÓDIGO NOME      CIDADE    CÓDIGO NOME      CIDADE    "
         "CÓDIGO NOME     CIDADE",
         "1      Cliente…  CAMPINAS  1      Cliente…  CAMPINAS  1      Cliente…  CAMPINAS  1      Cliente…  CAMPINAS  "
         "1      Cliente… CAMPINAS",
         {"Para caber na página de 132 caracteres foram estreitadas as colunas: Nome, Nome, Nome, Nome, Nome, Cidade; "
          "os valores cortados terminam em \"…\".",
          "Confirma Emissao"}},
    };
    // Each case saves its choice under its own report name, so a layout saved by one case is never
    // loaded by the next.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulos.toStdString());
        QList<ui::GridColumn> colunas;
        for (const auto& [campo, pixels] : c.colunas) {
            ui::GridColumn coluna = campos[campo];
            coluna.width = pixels;
            colunas << coluna;
        }
        // The grid is replaced for each case; the old model, parented to the old grid, goes with
        // it.
        grade = std::make_unique<QTableView>();
        grade->setObjectName("DBGridLargo");
        ui::bindTableView(grade.get(), new ui::DatasetModel(query.get(), colunas, grade.get()));
        mensagens.clear();
        escolha = [](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); };
        foundation::ConfiguraColunasRelatorio("Relação de Itens", grade.get(), QStringLiteral("RelLargo%1").arg(++n));
        EXPECT_EQ(textos(), c.mensagens);
        const QStringList l = impresso();
        ASSERT_GE(l.size(), 7);
        EXPECT_EQ(l[4].trimmed(), c.titulos);
        EXPECT_EQ(l[6].trimmed(), c.linha);
    }
}

// A drawn list whose columns need more than a portrait page holds, even in narrower type, goes
// landscape: every value whole, nothing past the page, no cut.
TEST_F(ReportColumnsTest, ADrawnListThatNeedsTheRoomGoesLandscapeWithEveryValueWhole)
{
    // The query is closed around the update and reopened so row 7's new values are read.
    query->close();
    db::Database::at(install.companyFolder("Plexon\\Teste"))
        .exec("UPDATE Itens SET Nome = ?, Obs = ? WHERE Cod = 7",
              {QStringLiteral("INDÚSTRIA E COMÉRCIO DE MÁQUINAS PESADAS"),
               QStringLiteral("contato.comercial@industriademaquinasagricolas-parana.com.br")});
    query->open();
    QList<ui::GridColumn> colunas;
    colunas << ui::GridColumn{"Nome", 120, "Nome"} << ui::GridColumn{"Obs", 120, "Observações"}
            << ui::GridColumn{"Nome", 120, "Nome"};
    grade = std::make_unique<QTableView>();
    grade->setObjectName("DBGridPaisagem");
    ui::bindTableView(grade.get(), new ui::DatasetModel(query.get(), colunas, grade.get()));
    TempDir pasta;
    pdf = pasta.file("lista.pdf");
    // A drawn job asked for in the fixture's default orientation 'R' comes back as 'P', 160 wide,
    // because the columns need that room.
    modo = u'G';
    DrawnPageWatch watch;
    watch.context = "lista";
    escolha = [](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); };
    foundation::ConfiguraColunasRelatorio("Relação de Itens", grade.get(), "RelPaisagem");
    EXPECT_EQ(textos(), QStringList{"Confirma Emissao"});
    EXPECT_EQ(impressao().OrientacaoImpressao, u'P');
    EXPECT_EQ(impressao().LarguraRelatorio, 160);
    EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
    ASSERT_EQ(watch.pages.size(), 1);
    const QString lido = pdfText(pdf);
    // The long Obs value prints whole once and the long Nome twice, once per Nome column.
    EXPECT_EQ(lido.count(QStringLiteral("contato.comercial@industriademaquinasagricolas-parana.com.br")), 1)
        << qPrintable(lido);
    EXPECT_EQ(lido.count(QStringLiteral("INDÚSTRIA E COMÉRCIO DE MÁQUINAS PESADAS")), 2);
}

// A short list drawn in landscape at more lines per page than a sheet holds even in the least
// type comes out on one sheet: the blank lines the page is padded with print no sheet.
TEST_F(ReportColumnsTest, AShortDrawnListAtManyLinesPerPageTakesOneSheet)
{
    TempDir pasta;
    pdf = pasta.file("lista.pdf");
    modo = u'G';
    orientacao = u'P';
    // At 132 lines per page in landscape, the padding lines must not produce extra sheets: one
    // page, holding all seven rows.
    linhasPorPagina = 132;
    DrawnPageWatch watch;
    watch.context = "lista";
    emite([](TFoColunasRelatorio& j) { clica(j, "BtnCancelar"); });
    EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
    ASSERT_EQ(watch.pages.size(), 1);
    EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(pdfInfo(pdf));
    EXPECT_EQ(pdfText(pdf).count(QStringLiteral("Cliente número")), 7);
}

// A list sent to a spreadsheet or a web page has no page to fit: its columns take their whole
// values, whatever their number.
TEST_F(ReportColumnsTest, AListForASpreadsheetKeepsEveryValueWhole)
{
    QList<ui::GridColumn> colunas;
    // Twelve Nome columns at 60 px would be narrowed on a page. For Excel and browser destinations
    // each one instead gets the 16 characters of its longest value.
    for (int i = 0; i < 12; ++i) colunas << ui::GridColumn{"Nome", 60, "Nome"};
    grade = std::make_unique<QTableView>();
    ui::bindTableView(grade.get(), new ui::DatasetModel(query.get(), colunas, grade.get()));
    for (QChar destino : {foundation::kDestinoExcel, foundation::kDestinoBrowser}) {
        const foundation::ColunasDaPagina pagina =
            foundation::ColunasImpressas(grade.get(), foundation::standardReportPages(u'T', u'R', destino));
        EXPECT_TRUE(pagina.estreitadas.isEmpty());
        EXPECT_TRUE(pagina.foraDaPagina.isEmpty());
        ASSERT_EQ(pagina.colunas.size(), 12);
        for (const auto& c : pagina.colunas) EXPECT_EQ(c.Largura, 16) << "\"Cliente número 1\"";
    }
}

TEST(StandardReportWidthTest, OnlyDrawnLandscapeJobsAre160Wide)
{
    // Only drawn ('G') landscape ('P') jobs are 160 wide; every other mode and orientation gives
    // 100.
    EXPECT_EQ(foundation::standardReportWidth(u'G', u'P'), 160);
    EXPECT_EQ(foundation::standardReportWidth(u'G', u'R'), 100);
    EXPECT_EQ(foundation::standardReportWidth(u'T', u'P'), 100);
    EXPECT_EQ(foundation::standardReportWidth(u'T', u'R'), 100);
}

}  // namespace
}  // namespace plexon::test

/*
 * Builds a shared database scene for the printout tests: one customer with a quote (Orc 15) and a
 * service order (Osv 16) that have the same header and four items, plus the branch, the person who
 * drew them up, a brand, the products and the technicians on the service. SetUp then switches to a
 * Brazilian Portuguese locale, an empty printer list and a print state whose text jobs go to the
 * preview. TearDown restores each of these and closes any preview windows that are still open.
 * Tests can add more data with item, totaliza, oficina and viagem, and can build the print
 * datasets for one document with dados. They read a finished text job through spool and le.
 */
#pragma once
// A quote (Orc 15) and a service order (Osv 16) of one customer, with two parts (one with a
// discount), a service done by technicians 3 and 7, and an item without a product; the branch,
// the person who drew them up and the products they need; a fixed clock; text jobs spooled to
// the preview folder; the print set-up dialog left as the test configured it.
#include "QuoteFixture.h"

#include "core/Contexto.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"
#include "quotes/DocumentItems.h"
#include "quotes/PrintData.h"
#include "support/Golden.h"
#include "support/PrintSetupAnswer.h"
#include "support/StateGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QWidget>
#include <array>
#include <memory>

namespace plexon::test {

class PrintoutFixture : public QuoteFixture {
public:
    // Returns an empty array when the file cannot be opened, for example when no job was spooled.
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // PLEXON_GOLDEN_DIR is joined to the name at compile time.
    static QString golden(const QString& nome) { return QStringLiteral(PLEXON_GOLDEN_DIR "/") + nome; }

    static void comparaComGolden(const QByteArray& obtido, const QString& nome)
    {
        compareWithGolden(obtido, golden(nome));
    }

    // Every row of a table, fields joined by "|" (to show that printing wrote nothing).
    static QStringList linhasDaTabela(const QString& tabela)
    {
        // SELECT * returns the table's fields in their stored order, which each line keeps, for
        // example "1|Orc|15|...".
        db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT * FROM ") + tabela);
        q.open();
        QStringList out;
        for (q.first(); !q.eof() && !q.isEmpty(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i) campos << q.field(i).asString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }

protected:
    // The base set-up runs first, so the database exists before any rows are inserted. The
    // previous locale and printer source are saved so TearDown can restore them.
    void SetUp() override
    {
        QuoteFixture::SetUp();
        localeAnterior = QLocale();
        // Numbers are then formatted with a decimal comma, as in "1,000" and "25,01".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // An empty printer list.
        impressorasAnteriores = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
        // Print set-up dialogs are confirmed with OK; other dialogs are left alone.
        modal = [](QDialog& d) { confirmaImpressao(d); };
        foundation::FechaCacheParametros();
        core::Contexto& c = core::contexto();
        c.NomeFilial = QStringLiteral("MATRIZ");
        c.CodSistema = QStringLiteral("OS");
        c.DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");

        insere("Filial", {{"Filial", 1},
                          {"NOME", "OFICINA MODELO LTDA"},
                          {"FIL_ENDERE", "RUA DAS FLORES"},
                          {"FIL_NUMERO", 120},
                          {"FIL_COMPLE", "SALA 2"},
                          {"FIL_BAIRRO", "CENTRO"},
                          {"FIL_CEP", "89010000"},
                          {"FIL_CIDADE", "BLUMENAU"},
                          {"FIL_ESTADO", "SC"},
                          {"FIL_FONE", "4733221100"},
                          {"CGC", "12.345.678/0001-90"},
                          {"INSCEST", "250.123.456"},
                          {"Fantasia1", "OFICINA MODELO"},
                          {"Email", "contato@oficina.com.br"}});
        insere("Clifor", {{"Filial", 1},
                          {"Cod_Clifor", 5},
                          {"SISTEMA", "0"},
                          {"NOME", "ANA SILVA"},
                          {"FANTASIA", "ANA MODAS"},
                          {"ENDERECO", "AV. BRASIL"},
                          {"NUMERO", 1500},
                          {"COMPLEMENTO", "AP 3"},
                          {"BAIRRO", "VILA NOVA"},
                          {"CIDADE", "JOINVILLE"},
                          {"ESTADO", "SC"},
                          {"COD_CEPEND", "89200000"},
                          {"TELEFONE1", "4799887766"},
                          {"NOM_CONTAT", "PAULO"}});
        insere("Resptec", {{"Codigo", 2}, {"Nome", "CARLOS SOUZA"}});
        insere("Marcas", {{"Codigo", 4}, {"Descricao", "PHILCO"}});
        for (int codigo : {101, 102, 900}) insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", codigo}});
        // The quote and the service order get the same header and the same four items. totaliza
        // runs after the items so the stored totals include them: 71 + 108 + 120 + 10 = 309.
        for (const auto& [tipo, codigo] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}}) {
            insere("OrcaOfic", {{"Filial", 1},
                                {"Tipo", tipo},
                                {"Codigo", codigo},
                                {"Cod_Clifor", 5},
                                {"Orcamentista", 2},
                                {"DataEntrada", QDate(2024, 3, 5)},
                                {"HoraEntrada", QTime(13, 30)},
                                {"DataPrevSai", QDate(2024, 3, 12)},
                                {"CondPgto", "30/60 DIAS"},
                                {"NomeCondut", "JOSE"},
                                {"Prioridade", "ALTA"},
                                {"Descricao", "TELEVISOR 29"},
                                {"ModeloEquip", "TP-2900"},
                                {"Cod_MarcaEquip", 4},
                                {"Serie_Equipto", "SN123"},
                                {"Observacoes", "Entregar na portaria.\nLigar antes de ir."},
                                {"ServSolic", "Revisar a fonte e trocar o capacitor."}});
            item(tipo, codigo, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 35.5);
            // Gross 120 and net 108 make this the discounted part.
            item(tipo, codigo, "Peca", 2, 102, "CORREIA DENTADA", 1, 120, 108);
            item(tipo, codigo, "Serv", 3, 900, "MAO DE OBRA MECANICA", 1.5, 80, 80);
            // Product 0 gives the item that has no product.
            item(tipo, codigo, "Peca", 4, 0, "ITEM SEM PRODUTO", 1, 10, 10);
            totaliza(tipo, codigo);
        }
        // Three rows for service item 3 of Osv 16, by technicians 7, 3 and 7 again.
        for (auto [seq, tecnico] : {std::pair{1, 7}, std::pair{2, 3}, std::pair{3, 7}})
            insere("OperMeca", {{"Filial", 1},
                                {"NumOS", 16},
                                {"TipoItem", "Serv"},
                                {"Item", 3},
                                {"Seq", seq},
                                {"CodMecanico", tecnico}});

        // Text jobs: spooled for the preview, 66 lines; the set-up dialog leaves the state.
        foundation::EstadoImpressao& e = foundation::impressao();
        // Text jobs go to the preview with 66 lines per page.
        e.DestinoImpressao = foundation::kDestinoVisualizar;
        e.LinhasPorPagina = 66;
        e.OrientacaoImpressao = QLatin1Char('R');
    }

    // Closes preview windows the tests left open. It then restores the printer source, the print
    // state and the locale before the base tear-down, and resets the state guard last.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PreviewImpressao")) delete w;
        print::setPrinterSource(impressorasAnteriores);
        foundation::impressao() = foundation::EstadoImpressao{};
        QLocale::setDefault(localeAnterior);
        QuoteFixture::TearDown();
        StateGuard::reset();
    }

    // TotalItem is stored as quantity x net price; for example, 1,5 x 80 = 120. Every item goes to
    // branch 1 with unit "UN".
    void item(const QString& tipo, int numero, const QString& tipoItem, int n, int produto, const QString& descricao,
              double qtd, double bruto, double liquido)
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", tipo},
                            {"NumOrca", numero},
                            {"TipoItem", tipoItem},
                            {"Item", n},
                            {"Cod_Reduz", produto},
                            {"Descr_Prod", descricao},
                            {"Quantidade", qtd},
                            {"PrecoUniBru", bruto},
                            {"PrecoUniLiq", liquido},
                            {"TotalItem", qtd * liquido},
                            {"Unid_Pad", "UN"}});
    }
    // The header's stored totals from its items, as the editors keep them.
    void totaliza(const QString& tipo, int numero) { quotes::DocumentItems(banco(), {1, tipo, numero}).gravaTotais(); }

    // The workshop's documents: the technicians JULIANA (3), ANA (7) and PEDRO ALVES (9); an
    // equipment on the quote and the service order, whose complements carry accessories, status
    // and the trip totals; two trips of the service order (the second with ANA again, an unknown
    // technician and a lunch that ends before it starts); a walk-in customer's service order
    // (Osv 17) with a part and a service; a service order with services only (Osv 18).
    void oficina()
    {
        for (const auto& [codigo, nome] : {std::pair{3, "JULIANA"}, std::pair{7, "ANA"}, std::pair{9, "PEDRO ALVES"}})
            insere("Resptec", {{"Codigo", codigo}, {"Nome", nome}});
        insere("Compress", {{"Filial", 1}, {"Codigo", 8}, {"Descricao", "COMPRESSOR DE PARAFUSO"}, {"Modelo", "CP-20"}});
        insere("VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 4}, {"NOME_VENDE", "RAFAEL LIMA"},
                            {"Observacao", "Fone: 47 3322-1100 - rafael@oficina.com.br"}});
        // The UPDATE has no WHERE, so it changes every header present at this point, which are Orc
        // 15 and Osv 16; 17 and 18 are inserted later. ValorPecas 179 plus ValorMO 130 equals
        // ValorTotal 309.
        executa("UPDATE OrcaOfic SET Cod_Equipto = 8, ValorTotal = 309, TipoSeg = '10 DIAS',"
                " ServExec = 'Troca da correia e do filtro.', ValorPecas = 179, ValorMO = 130, Origem = 'PED',"
                " Num_Pdcp = 88");
        // Only items with product 101 get a reference; the items of 17 and 18 are inserted later
        // without one.
        executa("UPDATE OrcaOfii SET Referencia = 'FO-77' WHERE Cod_Reduz = 101");
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 15}, {"Acessorios", "MANGUEIRAS"},
                              {"Status", 2}, {"Cod_Vende", 4}, {"TipoFrete", "CIF"}});
        // The service order's complement carries the trip totals.
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 16}, {"Acessorios", "MANGUEIRAS"},
                              {"Status", 3}, {"Cod_Vende", 4}, {"TipoFrete", "FOB"}, {"TotalKm", 240},
                              {"TotalHr", QTime(5, 30)}, {"ValorTotKm", 216.0}, {"ValorTotHr", 330.0},
                              {"ValorTotDesp", 45.0}});
        viagem(1, QDate(2024, 3, 6), "FIORINO ABC-1234", 10500, {QTime(7, 30), QTime(8, 30), QTime(11, 45), QTime(12, 40)},
               QTime(12, 0), QTime(13, 15), {3, 7, 0}, "PEDAGIO");
        viagem(2, QDate(2024, 3, 7), "STRADA XYZ-9876", 20100, {QTime(7, 0), QTime(8, 0), QTime(16, 0), QTime(17, 5)},
               QTime(13, 0), QTime(12, 0), {7, 9, 44}, "ALMOCO");

        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 6}, {"SISTEMA", "0"}, {"NOME", "CONSUMIDOR"},
                          {"ENDERECO", "RUA GERAL"}, {"NUMERO", 1}, {"CIDADE", "BLUMENAU"}, {"ESTADO", "SC"}});
        // Osv 17 belongs to the walk-in customer 6, and Osv 18 to customer 5.
        for (int codigo : {17, 18})
            insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", codigo}, {"Cod_Clifor", codigo == 17 ? 6 : 5},
                                {"Orcamentista", 2}, {"DataEntrada", QDate(2024, 3, 5)}, {"Cod_Equipto", 8},
                                {"Serie_Equipto", "SN9"}, {"ValorTotal", 155.5}});
        // Osv 17's complement carries the name and address of the walk-in customer.
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 17}, {"Nome_Clifor", "MARIA SOUZA"},
                              {"End_Clifor", "RUA DO PORTO, 45"}, {"Status", 7}});
        item("Osv", 17, "Peca", 1, 101, "FILTRO DE OLEO", 1, 35.5, 35.5);
        item("Osv", 17, "Serv", 2, 900, "MAO DE OBRA MECANICA", 1.5, 80, 80);
        item("Osv", 18, "Serv", 1, 900, "MAO DE OBRA MECANICA", 2, 80, 80);
    }

    // Every trip belongs to Osv 16. The odometer readings come from km: the customer is reached
    // and left at km + 60 and the firm is reached at km + 120, so 10500 gives 10560 and 10620.
    void viagem(int seq, const QDate& data, const char* veiculo, int km, const std::array<QTime, 4>& horas,
                const QTime& almoco, const QTime& fimAlmoco, const std::array<int, 3>& tecnicos, const char* despesas)
    {
        insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 16}, {"Seq", seq}, {"Data", data},
                              {"Veiculo", veiculo}, {"KmSaiEmp", km}, {"KmCheCli", km + 60}, {"KmSaiCli", km + 60},
                              {"KmCheEmp", km + 120}, {"HrSaiEmp", horas[0]}, {"HrCheCli", horas[1]},
                              {"HrSaiCli", horas[2]}, {"HrCheEmp", horas[3]}, {"HrIniAlmoco", almoco},
                              {"HrFimAlmoco", fimAlmoco}, {"Tecnico1", tecnicos[0]}, {"Tecnico2", tecnicos[1]},
                              {"Tecnico3", tecnicos[2]}, {"Despesas", despesas}});
    }

    // The print datasets positioned on a document, its items in the query, all ticked.
    quotes::DocumentPrintData& dados(const QString& tipo, int codigo)
    {
        // Each call replaces the three tables and the print data, so a reference returned by an
        // earlier call must not be used after the next call.
        tbOrca = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfic"));
        tbOrca2 = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"));
        tbOrcai = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfii"));
        dados_ = std::make_unique<quotes::DocumentPrintData>(*tbOrca, *tbOrca2, *tbOrcai);
        const quotes::DocumentKey chave{1, tipo, codigo};
        // A document that is not found is reported, but the data is still returned.
        EXPECT_TRUE(dados_->posiciona(chave));
        // The item query is ordered by kind and then by item number.
        quotes::DocumentPrintData::preparaConsulta(*dados_->qrImpr, chave, QStringLiteral(" ORDER BY TIPOITEM, ITEM"),
                                                   true);
        return *dados_;
    }

    // The print set-up left with OK, as it was shown; other dialogs are left alone.
    static void confirmaImpressao(QDialog& d)
    {
        // Only the print set-up dialog gets its OK button clicked.
        if (d.objectName() == QLatin1String("foTipoImpr"))
            d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }

    // The print set-up answered with the preview and this many lines per page.
    void linhasNoDialogo(int linhas)
    {
        // Replaces the modal hook: the set-up is answered with the preview and the given number of
        // lines per page.
        modal = [linhas](QDialog& d) { answerPrintSetup(d, linhas); };
    }

    // Local path of the spool file the last text job wrote.
    static QString spool() { return os::Paths::localPath(foundation::impressao().PortaImpressora); }

    // A fixed clock that lasts as long as the fixture.
    os::ScopedFixedClock relogio{QDateTime(QDate(2024, 3, 5), QTime(13, 30, 15))};
    std::unique_ptr<db::Table> tbOrca, tbOrca2, tbOrcai;
    std::unique_ptr<quotes::DocumentPrintData> dados_;
    // The printer source and the locale that were in place before SetUp, restored in TearDown.
    print::PrinterSource impressorasAnteriores;
    QLocale localeAnterior;
};

}  // namespace plexon::test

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
#include "quotes/PrintData.h"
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
#include <memory>

namespace plexon::test {

class PrintoutFixture : public QuoteFixture {
public:
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString golden(const QString& nome) { return QStringLiteral(PLEXON_QUOTES_GOLDEN_DIR "/") + nome; }

    // Compares with the golden file; on a difference leaves what was obtained beside the test
    // binary.
    static void comparaComGolden(const QByteArray& obtido, const QString& nome)
    {
        const QByteArray esperado = le(golden(nome));
        if (!esperado.isEmpty() && obtido == esperado) return;
        QFile saida(QDir::current().filePath(nome + QStringLiteral(".obtido")));
        if (saida.open(QIODevice::WriteOnly)) saida.write(obtido);
        qsizetype i = 0;
        while (i < obtido.size() && i < esperado.size() && obtido[i] == esperado[i]) ++i;
        ADD_FAILURE() << qPrintable(nome) << " differs at byte " << i << " (got " << obtido.size()
                      << " bytes, expected " << esperado.size() << "); written to " << qPrintable(saida.fileName());
    }

protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        localeAnterior = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        impressorasAnteriores = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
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
            item(tipo, codigo, "Peca", 2, 102, "CORREIA DENTADA", 1, 120, 108);
            item(tipo, codigo, "Serv", 3, 900, "MAO DE OBRA MECANICA", 1.5, 80, 80);
            item(tipo, codigo, "Peca", 4, 0, "ITEM SEM PRODUTO", 1, 10, 10);
        }
        for (auto [seq, tecnico] : {std::pair{1, 7}, std::pair{2, 3}, std::pair{3, 7}})
            insere("OperMeca", {{"Filial", 1},
                                {"NumOS", 16},
                                {"TipoItem", "Serv"},
                                {"Item", 3},
                                {"Seq", seq},
                                {"CodMecanico", tecnico}});

        // Text jobs: spooled for the preview, 66 lines; the set-up dialog leaves the state.
        foundation::EstadoImpressao& e = foundation::impressao();
        e.DestinoImpressao = foundation::kDestinoVisualizar;
        e.LinhasPorPagina = 66;
        e.OrientacaoImpressao = QLatin1Char('R');
    }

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

    // The print datasets positioned on a document, its items in the query, all ticked.
    quotes::DocumentPrintData& dados(const QString& tipo, int codigo)
    {
        tbOrca = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfic"));
        tbOrca2 = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"));
        tbOrcai = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("OrcaOfii"));
        dados_ = std::make_unique<quotes::DocumentPrintData>(*tbOrca, *tbOrca2, *tbOrcai);
        const quotes::DocumentKey chave{1, tipo, codigo};
        EXPECT_TRUE(dados_->posiciona(chave));
        quotes::DocumentPrintData::preparaConsulta(*dados_->qrImpr, chave, QStringLiteral(" ORDER BY TIPOITEM, ITEM"),
                                                   true);
        return *dados_;
    }

    // The print set-up left with OK, as it was shown; other dialogs are left alone.
    static void confirmaImpressao(QDialog& d)
    {
        if (d.objectName() == QLatin1String("foTipoImpr"))
            d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }

    // The print set-up answered with the preview and this many lines per page.
    void linhasNoDialogo(int linhas)
    {
        modal = [linhas](QDialog& d) { answerPrintSetup(d, linhas); };
    }

    // Local path of the spool file the last text job wrote.
    static QString spool() { return os::Paths::localPath(foundation::impressao().PortaImpressora); }

    os::ScopedFixedClock relogio{QDateTime(QDate(2024, 3, 5), QTime(13, 30, 15))};
    std::unique_ptr<db::Table> tbOrca, tbOrca2, tbOrcai;
    std::unique_ptr<quotes::DocumentPrintData> dados_;
    print::PrinterSource impressorasAnteriores;
    QLocale localeAnterior;
};

}  // namespace plexon::test

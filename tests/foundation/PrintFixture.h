#pragma once
// An installation with one company folder, branch 1 ("MATRIZ") accepted, a fixed clock
// (05/03/2024 13:30:15), no system printers, every message box and every file the desktop
// would open recorded, and the print state put back at the end. The two sample reports are
// those of the golden spool files.
#include "core/Contexto.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace plexon::test {

// Takes the files the program hands to the desktop.
class RecordedOpenings : public QObject {
    Q_OBJECT
public:
    QStringList arquivos;
public slots:
    void abre(const QUrl& url) { arquivos << url.toLocalFile(); }
};

class PrintFixture : public ::testing::Test {
public:
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

protected:
    void SetUp() override
    {
        anteriorImpressoras = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &aberturas, "abre");

        core::Contexto& c = core::contexto();
        c.DirEmpresa = QStringLiteral("C:\\Brixel\\Emp1");
        install.companyFolder(QStringLiteral("Brixel\\Emp1"));
        db::aliases::set(QStringLiteral("Brixel"), os::Paths::localPath(c.DirEmpresa));
        foundation::FechaCacheParametros();
        c.FilialAtual = 1;
        c.NomeFilial = QStringLiteral("MATRIZ");
        c.CodSistema = QStringLiteral("OS");
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PreviewImpressao")) delete w;
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        print::setPrinterSource(anteriorImpressoras);
        foundation::impressao() = foundation::EstadoImpressao{};
        StateGuard::reset();
    }

    // Where and how, as the print set-up leaves it.
    void configura(QChar destino, const QString& compressao = foundation::kComandoCompactado, const QString& porta = {})
    {
        foundation::EstadoImpressao& e = foundation::impressao();
        e.ModoImpressao = QLatin1Char('T');
        e.DestinoImpressao = destino;
        e.ComandoCompressao = compressao;
        e.PortaImpressora = porta;
        e.OrientacaoImpressao = QLatin1Char('R');
    }

    // The start of every report.
    static void comecaRelatorio(int linhas, int largura)
    {
        foundation::EstadoImpressao& e = foundation::impressao();
        e.PaginaAtual = 0;
        e.TamanhoPagina = linhas;
        e.LarguraRelatorio = largura;
        e.LinhaAtual = 99;
        foundation::IniciaImpressao();
        foundation::LimpaPagina();
    }

    static void terminaRelatorio()
    {
        foundation::DescarregaPagina();
        foundation::FinalizaImpressao();
    }

    // One page of 24 lines, 80 columns: header with subtitle, accents, values in columns,
    // a pitch command in a cell of its own, a line cut by character 26, text past the width.
    static void relatorioUmaPagina()
    {
        using namespace foundation;
        comecaRelatorio(24, 80);
        ImprimeCabecalho(QStringLiteral("RELAÇÃO DE ORÇAMENTOS"), QStringLiteral("Período: 01/03/2024 a 05/03/2024"));
        EstadoImpressao& e = impressao();
        int l = e.LinhaAtual + 1;
        ImprimeTexto(l, 1, QStringLiteral("Número  Cliente                         Situação          Valor"));
        ImprimeTexto(++l, 1, QStringLiteral("000123  José da Conceição Açougue       Aberto         1.234,56"));
        ImprimeTexto(++l, 1, QStringLiteral("000124  Padaria Pão de Açúcar           Encerrado        987,00"));
        ImprimeTexto(++l, 1, kComandoNormal);
        ImprimeTexto(l, 2, QStringLiteral("Observação: serviço à vista, peças «originais»"));
        ImprimeTexto(++l, 1, QStringLiteral("Linha cortada aqui"));
        ImprimeTexto(l, 15, QString(QChar(26)));
        ImprimeTexto(++l, 70, QStringLiteral("Texto que passa da largura"));
        l += 2;
        ImprimeTexto(l, 1, QStringLiteral("Total geral"));
        ImprimeTexto(l, 71, QStringLiteral("2.221,56"));
        terminaRelatorio();
    }

    // Two pages of 12 lines, 40 columns, no subtitle: the second header flushes the first page.
    static void relatorioDuasPaginas()
    {
        using namespace foundation;
        comecaRelatorio(12, 40);
        EstadoImpressao& e = impressao();
        for (int item = 1; item <= 9; ++item) {
            if (e.LinhaAtual > e.TamanhoPagina - 3) {
                ImprimeCabecalho(QStringLiteral("PEÇAS USADAS"), QString());
                e.LinhaAtual += 1;
            }
            ImprimeTexto(e.LinhaAtual, 1, QStringLiteral("Peça %1").arg(item, 2, 10, QLatin1Char('0')));
            ImprimeTexto(e.LinhaAtual, 31, QStringLiteral("%1,00").arg(item * 3, 6));
            e.LinhaAtual += 1;
        }
        terminaRelatorio();
    }

    // Local path of the spool file the last job wrote.
    static QString spool() { return os::Paths::localPath(foundation::impressao().PortaImpressora); }

    static void grava(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }

    TestInstall install;
    os::ScopedFixedClock relogio{QDateTime(QDate(2024, 3, 5), QTime(13, 30, 15))};
    RecordedDialogs dialogs;
    QStringList& mensagens = dialogs.texts;
    QList<ui::MsgKind>& tiposMensagem = dialogs.kinds;
    RecordedOpenings aberturas;
    print::PrinterSource anteriorImpressoras;
};

}  // namespace plexon::test

#pragma once
// Fixtures of the customer consultations and reports: a temporary install whose company folder
// the alias "Brixel" points at, branch 1 ("MATRIZ") current, a fixed clock, every message box
// recorded and every modal form handed to the test, and the print state put back at the end.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"
#include "support/RecordedDialogs.h"
#include "support/RegisterSettings.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QUrl>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QWidget>
#include <functional>

namespace plexon::test {

// Takes the addresses the program hands to the browser.
class RecordedAddresses : public QObject {
    Q_OBJECT
public:
    QStringList enderecos;
public slots:
    void abre(const QUrl& url) { enderecos << url.toString(); }
};

class CustomerQueryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        foundation::registerParametrosEmpresaTable();
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder(QStringLiteral("Plexon\\Emp1")));
        core::Contexto& c = core::contexto();
        c.FilialAtual = 1;
        c.NomeFilial = QStringLiteral("MATRIZ");
        c.CodSistema = QStringLiteral("OS");
        c.DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        c.SistemaClifor = QStringLiteral("0");
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));  // as the program runs
        anteriorImpressoras = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
        showModalsTo(dialogos, modal);
        for (const char* esquema : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &navegador, "abre");
        dialogos.answer = [this](const ui::MessageRequest& r) {
            return r.kind == ui::MsgKind::Confirmation ? (confirma ? ui::Yes : ui::No) : ui::Ok;
        };
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* esquema : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
        print::setPrinterSource(anteriorImpressoras);
        foundation::impressao() = foundation::EstadoImpressao{};
        StateGuard::reset();
    }

    void cliente(int filial, int codigo, const QString& nome, QVariantMap mais = {})
    {
        mais.insert("Filial", filial);
        mais.insert("Cod_Clifor", codigo);
        mais.insert("Sistema", "0");
        mais.insert("NOME", nome);
        insertRow("Brixel", "Clifor", mais);
    }

    // The print set-up answered with a text job into a spool file for the preview, this many
    // lines per page; other forms are left to the test's `outroModal`.
    void imprimeComLinhas(int linhas)
    {
        modal = [this, linhas](QDialog& d) {
            if (d.objectName() != QLatin1String("foTipoImpr")) {
                if (outroModal) outroModal(d);
                return;
            }
            foundation::EstadoImpressao& e = foundation::impressao();
            e.ModoImpressao = QLatin1Char('T');
            e.DestinoImpressao = foundation::kDestinoVisualizar;
            e.OrientacaoImpressao = QLatin1Char('R');
            e.LinhasPorPagina = linhas;
            e.PortaImpressora.clear();
            d.accept();
        };
    }

    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The spool file of the last text job.
    static QByteArray spool() { return le(os::Paths::localPath(foundation::impressao().PortaImpressora)); }

    TestInstall install;
    os::ScopedFixedClock relogio{QDateTime(QDate(2026, 3, 20), QTime(9, 15, 0))};
    RecordedDialogs dialogos;
    std::function<void(QDialog&)> modal;
    std::function<void(QDialog&)> outroModal;
    bool confirma = true;
    RecordedAddresses navegador;
    print::PrinterSource anteriorImpressoras;
};

}  // namespace plexon::test

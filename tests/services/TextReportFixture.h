#pragma once
// The service text reports' fixture: the service reports' data with text jobs spooled for the
// preview (no system printers), the print set-up accepted as it stands, "Confirma Emissão"
// answered Yes, and the spool read back.
#include "ServiceReportFixture.h"
#include "support/PrintSetupAnswer.h"

#include "foundation/ImpressaoTexto.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QStringDecoder>

namespace plexon::test {

class TextReportFixture : public ServiceReportFixture {
protected:
    void SetUp() override
    {
        ServiceReportFixture::SetUp();
        impressorasAnteriores_ = print::setPrinterSource([] { return QList<print::PrinterInfo>{}; });
        foundation::FechaCacheParametros();
        core::contexto().CodSistema = QStringLiteral("OS");
        foundation::EstadoImpressao& e = foundation::impressao();
        e.DestinoImpressao = foundation::kDestinoVisualizar;
        e.LinhasPorPagina = 66;
        confirmaTudo();
        linhasNoDialogo(66);
    }
    // The print set-up answered with the preview and this many lines per page.
    void linhasNoDialogo(int linhas)
    {
        modal = [linhas](QDialog& d) { answerPrintSetup(d, linhas); };
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PreviewImpressao")) delete w;
        print::setPrinterSource(impressorasAnteriores_);
        foundation::impressao() = foundation::EstadoImpressao{};
        ServiceReportFixture::TearDown();
    }

    // The bytes of the last job's spool file (empty when no job ran since `esqueceSpool`).
    static QByteArray spool()
    {
        const QString porta = foundation::impressao().PortaImpressora;
        if (porta.isEmpty()) return {};
        QFile f(os::Paths::localPath(porta));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void esqueceSpool() { foundation::impressao().PortaImpressora.clear(); }
    // The spool's lines as text, trailing blanks removed.
    static QStringList linhasSpool()
    {
        QStringDecoder cp1252("windows-1252");
        QStringList linhas;
        for (const QString& l : QString(cp1252(spool())).split(QStringLiteral("\r\n"))) {
            QString t = l;
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            linhas << t;
        }
        return linhas;
    }
    static QString linhaSpool(const QString& trecho)
    {
        for (const QString& l : linhasSpool())
            if (l.contains(trecho)) return l;
        return {};
    }
    // Compares the spool with a golden file byte for byte.
    static void comparaSpoolComGolden(const QString& nome)
    {
        compareWithGolden(spool(), QStringLiteral(PLEXON_SERVICES_GOLDEN_DIR "/") + nome);
    }

private:
    print::PrinterSource impressorasAnteriores_;
};

}  // namespace plexon::test

#pragma once
// The service reports' fixture: branch 1 "OFICINA MODELO LTDA" with a few customers, sellers,
// technicians, service orders and quotes; the clock fixed on 20/03/2024 10:30; the preview of
// a banded report saved as PDF through its "Salvar PDF" and read back with pdftotext.
#include "ServiceFixture.h"

#include "PdfText.h"
#include "platform/os/Clock.h"
#include "platform/print/PagedDocument.h"
#include "support/Golden.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace plexon::test {

class ServiceReportFixture : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 3, 20), QTime(10, 30)));
        core::contexto().NomeFilial = QStringLiteral("OFICINA MODELO LTDA");
        core::contexto().NumeroClienteInstalacao = 1;
        modal = [this](QDialog& d) {
            if (auto* escolhe = qobject_cast<QFileDialog*>(&d)) {
                escolhe->selectFile(pdfAtual);
                d.setResult(QDialog::Accepted);
            } else if (d.objectName() == print::kPreviewObjectName) {
                ++previews;
                d.findChild<QAction*>(print::kSavePdfActionName)->trigger();
            }
        };
    }
    void TearDown() override
    {
        os::Clock::reset();
        ServiceFixture::TearDown();
    }

    void cliente(int codigo, const QString& nome, int vendedor = 0)
    {
        insertRow("Brixel", "Clifor",
                  {{"Filial", 1}, {"Cod_Clifor", codigo}, {"SISTEMA", "0"}, {"NOME", nome}, {"COD_VEND1", vendedor}});
    }
    struct Documento {
        int codigo;
        int cliente;
        QDate entrada;
        QDate saida;  // invalid: open
        double mo = 0, pecas = 0;
        QString tipo = QStringLiteral("Osv");
        QVariantMap extra = {};
    };
    void documento(const Documento& d)
    {
        QVariantMap v{{"Filial", 1},
                      {"Tipo", d.tipo},
                      {"Codigo", d.codigo},
                      {"Cod_Clifor", d.cliente},
                      {"DataEntrada", d.entrada},
                      {"HoraEntrada", QTime(8, 15)},
                      {"ValorMO", d.mo},
                      {"ValorPecas", d.pecas},
                      {"ValorTotal", d.mo + d.pecas}};
        if (d.saida.isValid()) v.insert("DataFimOS", d.saida);
        for (auto it = d.extra.begin(); it != d.extra.end(); ++it) v.insert(it.key(), it.value());
        insertRow("Brixel", "OrcaOfic", v);
    }
    void item(const QString& tipo, int documento, int item, double quantidade, double bruto, double liquido,
              const QString& tipoItem = QStringLiteral("Peca"), const QString& descricao = QStringLiteral("PECA"),
              int produto = 1)
    {
        insertRow("Brixel", "OrcaOfii",
                  {{"Filial", 1},
                   {"Tipo", tipo},
                   {"NumOrca", documento},
                   {"TipoItem", tipoItem},
                   {"Item", item},
                   {"Cod_Reduz", produto},
                   {"Descr_Prod", descricao},
                   {"Unid_Pad", "UN"},
                   {"Quantidade", quantidade},
                   {"PrecoUniBru", bruto},
                   {"PrecoUniLiq", liquido},
                   {"TotalItem", quantidade * liquido}});
    }

    // Runs `imprime` (which ends in a preview) and returns the saved PDF's text; empty when
    // nothing was previewed.
    QString pdfDe(const std::function<void()>& imprime)
    {
        pdfAtual = pasta_.file(QStringLiteral("relatorio%1.pdf").arg(++impressoes_));
        previews = 0;
        imprime();
        return QFile::exists(pdfAtual) ? pdfText(pdfAtual) : QString();
    }

    // Compares with the golden file; a difference leaves what was obtained beside the binary.
    static void comparaComGolden(const QString& obtido, const QString& nome)
    {
        compareWithGolden(obtido.toUtf8(), QStringLiteral(PLEXON_SERVICES_GOLDEN_DIR "/") + nome);
    }
    // The line of a text holding `trecho` (empty when none).
    static QString linhaCom(const QString& texto, const QString& trecho)
    {
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(trecho)) return l;
        return {};
    }

    int previews = 0;
    QString pdfAtual;

private:
    TempDir pasta_;
    int impressoes_ = 0;
};

}  // namespace plexon::test

// A second workstation for the multi-process tests:
// - "include <folder> <count> <type> [limit]" includes that many documents of branch 1 in the
//   company folder, numbered below the limit when one is given, and prints the numbers it got;
// - "reserve <folder> <count> <product>" reserves one unit of the product of branch 1 that many
//   times, each only when the free quantity covers it, and prints how many it got;
// - "items <folder> <rounds> <product> <document>" works on the part items of its own service
//   order of branch 1 as the item editor does: includes, alters, alters and cancels, deletes,
//   each save checking the free quantity (branch blocking negative stock).
// - "labour <folder> <count> <order>" adds that many labour entries to service item 1 of the
//   service order, each with its "Gravar", and prints their Seq;
// - "labourabandon <folder> <order> <item>" adds a labour entry to that service item of the service
//   order, prints its Seq and stays in its edit until killed (a workstation that dies before the
//   entry's "Gravar");
// - "trip <folder> <count> <order>" adds that many trips to the service order and prints their Seq;
// - "convert <folder> <count> <quote>" runs "Gerar OS" on the quote that many times and prints
//   "made N" or "already N" for each.
// - "expand <folder> <count> <product>" expands the plain technical sheet of the product that
//   many times into group 1 of quote 1 of branch 1 and prints how many rows it wrote.
// - "levelrows <folder> <count> <kind>" adds that many group rows of that kind ("Peca", "Serv")
//   to quote 1 of branch 1 as the level editor's item panel does, the numbers read when the
//   panel opens and the row saved once the header is free; prints the Item numbers it saved.
// - "abandon <folder> <installation> <km>" includes a service order of branch 1 in the main
//   editor of that installation, enters a trip leaving at that km with its "Gravar", prints the
//   order's number and stays in the insert until killed (a workstation that dies before the
//   order's "Gravar"); any message shown goes to the error output.
// - "abandonfirm <folder> <product>" includes a "Conserto" of branch 1 in installation 163's
//   editor for customer 5, enters an item of that part on the closing page with its "Gravar",
//   prints the document's number and stays in the insert until killed; any message shown goes
//   to the error output.
// - "levelabandon <folder>" includes a quote of branch 1 as the level editor's "Incluir" does,
//   saves a group row into it as its item panel does, prints the quote's number and stays in the
//   insert until killed.
#include "core/Contexto.h"
#include "core/Currency.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/CadOrcamentosFervolinhoseCia.h"
#include "quotes/DocumentConversion.h"
#include "quotes/DocumentItems.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/FirmItemsPage.h"
#include "quotes/LabourHours.h"
#include "quotes/LevelEditorTables.h"
#include "quotes/LevelRowSave.h"
#include "quotes/StockReservation.h"
#include "quotes/TechnicalSheet.h"
#include "quotes/TripCalculations.h"
#include "quotes/TripsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStringList>
#include <QTabWidget>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

void inclui(const QString& pasta, int vezes, const QString& tipo, int limite)
{
    plexon::db::Table header(pasta, QStringLiteral("OrcaOfic"));
    header.open();
    for (int i = 0; i < vezes; ++i) {
        header.append();
        header.setValue(QStringLiteral("Filial"), 1);
        header.setValue(QStringLiteral("Tipo"), tipo);
        std::printf("%d\n", plexon::quotes::postWithNewNumber(header, limite));
    }
}

// Includes documents alternating the firm editor's two types, numbered over the branch.
void incluiNaFilial(const QString& pasta, int vezes)
{
    plexon::db::Table header(pasta, QStringLiteral("OrcaOfic"));
    header.open();
    for (int i = 0; i < vezes; ++i) {
        header.append();
        header.setValue(QStringLiteral("Filial"), 1);
        header.setValue(QStringLiteral("Tipo"), i % 2 ? QStringLiteral("Ins") : QStringLiteral("Con"));
        std::printf("%d\n", plexon::quotes::postWithNewBranchNumber(header));
    }
}

void reserva(const QString& pasta, int vezes, int produto)
{
    int obtidas = 0;
    for (int i = 0; i < vezes; ++i)
        if (!plexon::quotes::reservaSeHouverSaldo(plexon::db::Database::at(pasta), 1, produto, 1)) ++obtidas;
    std::printf("%d\n", obtidas);
}

void itens(const QString& pasta, int rodadas, int produto, int numero)
{
    using plexon::core::Currency;
    using namespace plexon::quotes;
    const DocumentKey doc{1, kTipoOrdemServico, numero};
    DocumentItems documento(plexon::db::Database::at(pasta), doc);
    plexon::db::Table t(pasta, QStringLiteral("OrcaOfii"));
    t.open();
    t.setRange({doc.filial, doc.tipo, doc.codigo});
    QRandomGenerator sorte(numero);
    const auto vaiPara = [&](int n) {
        t.first();
        for (int i = 0; i < n && !t.eof(); ++i) t.next();
    };
    for (int r = 0; r < rodadas; ++r) {
        const int acao = sorte.bounded(4);
        const Currency quantidade(sorte.bounded(1, 5));
        if (acao == 0 || t.isEmpty()) {
            t.append();
            t.setValue(QStringLiteral("Filial"), doc.filial);
            t.setValue(QStringLiteral("Tipo"), doc.tipo);
            t.setValue(QStringLiteral("NumOrca"), doc.codigo);
            t.setValue(QStringLiteral("TipoItem"), kTipoItemPeca);
            t.setValue(QStringLiteral("Item"), documento.proximoNumero());
            t.setValue(QStringLiteral("Cod_Reduz"), produto);
            t.setValue(QStringLiteral("Quantidade"), quantidade.toDouble());
            if (!documento.grava(t, std::nullopt, VerificacaoSaldo::Recusa).gravado) t.cancel();
            continue;
        }
        vaiPara(sorte.bounded(t.recordCount()));
        if (acao == 3) {
            documento.exclui(t);
            continue;
        }
        const ItemGuardado anterior{kTipoItemPeca, t.value(QStringLiteral("Item")).toInt(), produto,
                                    Currency::fromDouble(t.value(QStringLiteral("Quantidade")).toDouble()), Currency()};
        t.edit();
        t.setValue(QStringLiteral("Quantidade"), quantidade.toDouble());
        if (acao == 2 || !documento.grava(t, anterior, VerificacaoSaldo::Recusa).gravado) t.cancel();
    }
}

void operacoes(const QString& pasta, int vezes, int ordem)
{
    plexon::db::Table t(pasta, QStringLiteral("OperMeca"));
    t.open();
    for (int i = 0; i < vezes; ++i) {
        std::printf("%d\n",
                    plexon::quotes::incluiOperacao(t, {1, QStringLiteral("Osv"), ordem, QStringLiteral("Serv"), 1}));
        const plexon::db::Table::RecordSave gravar(t);  // its "Gravar"
        t.post();
    }
}

void operacaoAbandonada(const QString& pasta, int ordem, int item)
{
    plexon::db::Table t(pasta, QStringLiteral("OperMeca"));
    t.open();
    std::printf("%d\n", plexon::quotes::incluiOperacao(t, {1, QStringLiteral("Osv"), ordem, QStringLiteral("Serv"), item}));
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
}

void viagens(const QString& pasta, int vezes, int ordem)
{
    plexon::db::Table t(pasta, QStringLiteral("OrcaDesloc"));
    t.open();
    for (int i = 0; i < vezes; ++i) {
        t.append();
        t.setValue(QStringLiteral("Filial"), 1);
        t.setValue(QStringLiteral("Tipo"), QStringLiteral("Osv"));
        t.setValue(QStringLiteral("Codigo"), ordem);
        std::printf("%d\n", plexon::quotes::postTripWithNextSeq(t));
    }
}

void converte(const QString& pasta, int vezes, int orcamento)
{
    using Resultado = plexon::quotes::Conversao::Resultado;
    for (int i = 0; i < vezes; ++i) {
        const plexon::quotes::Conversao c =
            plexon::quotes::geraOrdemServico(plexon::db::Database::at(pasta), {1, QStringLiteral("Orc"), orcamento});
        std::printf("%s %d\n", c.resultado == Resultado::Gerado ? "made" : "already", c.numero);
    }
}

void expande(const QString& pasta, int vezes, int produto)
{
    int linhas = 0;
    for (int i = 0; i < vezes; ++i)
        linhas +=
            plexon::quotes::ExpandeFichaTecnica(plexon::db::Database::at(pasta), {1, plexon::quotes::kTipoOrcamento, 1},
                                                {1, QStringLiteral("Peca"), produto, QString(), 1}, false);
    std::printf("%d\n", linhas);
}

void linhasNivel(const QString& pasta, int vezes, const QString& tipoItem)
{
    using namespace plexon::quotes;
    plexon::db::Database& banco = plexon::db::Database::at(pasta);
    const DocumentKey doc{1, kTipoOrcamento, 1};
    plexon::db::Table cab(pasta, QStringLiteral("OrcaOfic"));
    plexon::db::Table itens(pasta, QStringLiteral("OrcaOfii"));
    cab.open();
    itens.open();
    for (int i = 0; i < vezes; ++i) {
        itens.append();
        itens.setValue(QStringLiteral("Filial"), doc.filial);
        itens.setValue(QStringLiteral("Tipo"), doc.tipo);
        itens.setValue(QStringLiteral("NumOrca"), doc.codigo);
        itens.setValue(QStringLiteral("Item"), ProximoItem(banco, doc));
        itens.setValue(QStringLiteral("Nivel1"), ultimoNivel1(banco, doc) + 1);
        itens.setValue(QStringLiteral("Nivel2"), 0);
        itens.setValue(QStringLiteral("Nivel3"), 0);
        itens.setValue(QStringLiteral("TipoItem"), tipoItem);
        itens.setValue(QStringLiteral("Quantidade"), 1.0);
        itens.setValue(QStringLiteral("PrecoUniBru"), 10.0);
        itens.setValue(QStringLiteral("TotalItem"), 10.0);
        // Another workstation saving a row holds the header for a moment.
        for (;;) {
            try {
                cab.findKey({doc.filial, doc.tipo, doc.codigo});
                cab.edit();
                break;
            } catch (const plexon::db::DbError& e) {
                if (e.kind() != plexon::db::DbError::Kind::RecordLocked) throw;
                QThread::msleep(2);
            }
        }
        gravaLinhaNivel(itens, cab, std::nullopt, kModoNovoGrupo, 0);
        cab.cancel();  // the header, saved with the row and still edited, let go of
        std::printf("%d\n", itens.value(QStringLiteral("Item")).toInt());
    }
}

// Prints the number of what the workstation began and stays as it is until killed.
void esperaMorte(int numero)
{
    std::printf("%d\n", numero);
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
}

// A workstation of branch 1 at the installation whose messages go to the error output and whose
// modal windows `responde` answers: it clicks the radio button and then the button it names of
// the window that has them (the document-type chooser), or types the part's code into the picker
// and takes it.
void estacao(const QString& pasta, int instalacao, const char* tipo, const char* botaoTipo, int peca = 0)
{
    using namespace plexon;
    db::aliases::set(db::aliases::kBrixel, pasta);
    core::contexto().FilialAtual = 1;
    core::contexto().NumeroClienteInstalacao = instalacao;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::DialogHandler h;
    h.message = [](const ui::MessageRequest& r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ui::Ok;
    };
    h.modal = [tipo, botaoTipo, peca](QDialog& d) {
        d.setResult(QDialog::Rejected);
        d.show();
        if (auto* escolha = d.findChild<QRadioButton*>(QLatin1String(tipo))) {
            escolha->setChecked(true);
            d.findChild<QPushButton*>(QLatin1String(botaoTipo))->click();
        } else if (auto* codigo = d.findChild<QLineEdit*>(QStringLiteral("EdCodPec"))) {
            codigo->setText(QString::number(peca));
            d.findChild<QPushButton*>(QStringLiteral("BtOkPec"))->click();
        }
        if (d.isVisible()) d.reject();
        return d.result();
    };
    ui::setDialogHandler(h);
}

void abandona(const QString& pasta, int instalacao, const QString& km)
{
    using namespace plexon;
    estacao(pasta, instalacao, "rbOrdemServico", "BitBtn1");  // the document-type chooser: a service order
    auto* form = new quotes::TfoCadOrcamentos;
    form->show();
    form->btnIncOrca->click();
    quotes::TripsPage& viagens = *form->deslocamentos;
    form->PageControl1->setCurrentWidget(form->TabDeslocamentos);
    viagens.btIncluir->click();
    viagens.campo(QStringLiteral("KmSaiEmp"))->setText(km);
    viagens.KmExit();
    viagens.btGravar->click();
    esperaMorte(form->tbOrca->value(QStringLiteral("Codigo")).toInt());
}

void abandonaNaFirma(const QString& pasta, int peca)
{
    using namespace plexon;
    estacao(pasta, 163, "RbConserto", "BtnOk", peca);
    auto* form = new quotes::TFoCadOrcamentosFervolinhoseCia;
    form->show();
    form->BtnIncluir->click();
    form->CbxCliente->setCurrentIndex(form->CbxCliente->findData(5));
    form->PageControl1->setCurrentWidget(form->TsEncerramento);
    quotes::FirmItemsPage& itens = *form->Itens;
    itens.BtnIncItem->click();
    itens.BtnPecasServicos->click();
    itens.EdQuantidade->setText(QStringLiteral("2"));
    itens.BtnGravarItem->click();
    esperaMorte(form->tbOrca->value(QStringLiteral("Codigo")).toInt());
}

void abandonaNiveis(const QString& pasta)
{
    using namespace plexon::quotes;
    registerLevelEditorTables();
    plexon::db::Table cab(pasta, QStringLiteral("OrcaOfic"));
    cab.open();
    cab.append();
    cab.setValue(QStringLiteral("Filial"), 1);
    cab.setValue(QStringLiteral("Tipo"), kTipoOrcamento);
    const int numero = postWithNewNumber(cab, 0, &documentosEmInclusao());
    const DocumentKey doc{1, kTipoOrcamento, numero};
    plexon::db::Table itens(pasta, QStringLiteral("OrcaOfii"));
    itens.setIndexName(QStringLiteral("NivelAgrupa"));
    itens.open();
    itens.setRange({doc.filial, doc.tipo, doc.codigo});
    itens.append();
    itens.setValue(QStringLiteral("Filial"), doc.filial);
    itens.setValue(QStringLiteral("Tipo"), doc.tipo);
    itens.setValue(QStringLiteral("NumOrca"), doc.codigo);
    itens.setValue(QStringLiteral("Nivel2"), 0);
    itens.setValue(QStringLiteral("Nivel3"), 0);
    itens.setValue(QStringLiteral("TipoItem"), QStringLiteral("Serv"));
    itens.setValue(QStringLiteral("Quantidade"), 1.0);
    itens.setValue(QStringLiteral("PrecoUniBru"), 10.0);
    itens.setValue(QStringLiteral("TotalItem"), 10.0);
    gravaLinhaNivel(itens, cab, std::nullopt, kModoNovoGrupo, 0);
    esperaMorte(numero);
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the workstation that works a form needs the widgets.
    const bool formulario = argc > 1 && (QByteArray(argv[1]) == "abandon" || QByteArray(argv[1]) == "abandonfirm");
    std::unique_ptr<QCoreApplication> app(formulario ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList args = app->arguments();
    if (args.size() < 3) return 2;
    plexon::data::registerDataTables();
    try {
        if (args[1] == QLatin1String("include"))
            inclui(args[2], args.value(3).toInt(), args.value(4), args.value(5).toInt());
        else if (args[1] == QLatin1String("levelrows"))
            linhasNivel(args[2], args.value(3).toInt(), args.value(4));
        else if (args[1] == QLatin1String("include-branch"))
            incluiNaFilial(args[2], args.value(3).toInt());
        else if (args[1] == QLatin1String("expand"))
            expande(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("reserve"))
            reserva(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("items") && args.size() > 5)
            itens(args[2], args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt());
        else if (args[1] == QLatin1String("labour"))
            operacoes(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("labourabandon"))
            operacaoAbandonada(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("trip"))
            viagens(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("convert"))
            converte(args[2], args.value(3).toInt(), args.value(4).toInt());
        else if (args[1] == QLatin1String("abandon") && args.size() > 4)
            abandona(args[2], args[3].toInt(), args[4]);
        else if (args[1] == QLatin1String("abandonfirm") && args.size() > 3)
            abandonaNaFirma(args[2], args[3].toInt());
        else if (args[1] == QLatin1String("levelabandon"))
            abandonaNiveis(args[2]);
        else
            return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

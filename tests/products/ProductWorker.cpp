// A second workstation for the product register's multi-process tests:
// - "inclui <folder> <program folder> <code>" includes a product of branch 1 with that code in
//   the register and saves it; prints "gravado", or the messages shown.
// - "abandona <folder> <program folder> <code> [<name> [<sizes>]]" includes a product of branch 1
//   with that code in the register (and types the name, and adds the sizes, "P,M", with "Incluir
//   vários"), prints "pronto" (or the messages shown) and stays in the insert until killed (a
//   workstation that dies before "Gravar").
// - "segura <folder> <code>" holds branch 1's product in edit, prints "pronto", and lets it go
//   when its input closes.
// - "reserva <folder> <code> <quantity>" reserves the quantity of branch 1's product.
// - "tamanhos <folder> <program folder> <code> <sizes>" alters branch 1's product of company 1 (of
//   two companies) in the register and adds the sizes with "Incluir vários de uma só vez";
//   prints "ok", or the messages shown.
// - "obsforn <folder> <program folder> <code> <text>" writes the text as the first supplier's
//   observation of branch 1's product at installation 95; prints "gravado", or the messages shown.
// - "margens <folder>" makes sure the worksheet's margin factors have their row, as opening the
//   worksheet does.
// - "detalhe <folder> <program folder> <code> <regiao|tamanho> <value>" alters branch 1's product
//   in the register and includes the fiscal region (the chooser answered with "Região - <value>")
//   or the size of that value, prints "pronto" (or the messages shown) and stays in the row's
//   edit until killed (a workstation that dies before the row's "OK").
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/DataTables.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "products/CadProduto.h"
#include "products/ConsRegiaoFiscal.h"
#include "products/FiscalRegionPage.h"
#include "products/PriceSheetTables.h"
#include "products/SizesPage.h"
#include "quotes/StockReservation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <cstdio>

using namespace plexon;

namespace {

// The register opened on branch 1 of the folder, every message kept in `mensagens` and every
// input box answered with `resposta`.
products::TFoCadProduto& abreCadastro(const QString& pasta, const QString& programa, QStringList& mensagens,
                                      const QString& resposta = {},
                                      std::function<int(QDialog&)> modal = [](QDialog&) { return int(QDialog::Rejected); })
{
    os::Paths::configure({QString(), QString(), QString(), programa, QString()});
    data::registerDataTables();
    foundation::registerParametrosEmpresaTable();
    db::aliases::set(db::aliases::kBrixel, pasta);
    core::contexto().FilialAtual = 1;
    ui::DialogHandler respostas;
    respostas.message = [&mensagens](const ui::MessageRequest& r) {
        mensagens << r.text;
        return ui::Ok;
    };
    respostas.input = [resposta](const ui::InputRequest&) { return ui::InputAnswer{true, resposta}; };
    respostas.modal = std::move(modal);
    ui::setDialogHandler(respostas);
    products::AbreCadProduto();
    products::TFoCadProduto& f = *products::FoCadProduto;
    f.FormPaint();
    return f;
}

int inclui(const QString& pasta, const QString& programa, const QString& codigo)
{
    QStringList mensagens;
    products::TFoCadProduto& f = abreCadastro(pasta, programa, mensagens, codigo);
    f.BotaoIncluirClick();
    if (f.ModoDocumento == foundation::kIncludeMode) {
        f.findChild<QLineEdit*>(QStringLiteral("DbeUnid_Pad"))->setText(QStringLiteral("UN"));
        f.findChild<QComboBox*>(QStringLiteral("DbcSubst_Trib"))->setCurrentIndex(0);
        f.findChild<QLineEdit*>(QStringLiteral("DbeConversao"))->setText(QStringLiteral("1"));
        f.findChild<QLineEdit*>(QStringLiteral("DbeSit_Tribut"))->setText(QStringLiteral("0"));
        f.findChild<QComboBox*>(QStringLiteral("DbcTipoItemSped"))->setCurrentIndex(0);
        f.DbeNome1->setText(QStringLiteral("PRODUTO DE ") + QString::number(QCoreApplication::applicationPid()));
        f.BotaoGravarClick();
    }
    std::printf("%s\n", qPrintable(mensagens.isEmpty() && f.ModoDocumento.isEmpty() ? QStringLiteral("gravado")
                                                                                     : mensagens.join(u'|')));
    f.close();
    return 0;
}

int abandona(const QString& pasta, const QString& programa, const QString& codigo, const QString& nome,
             const QString& tamanhos)
{
    QStringList mensagens;
    products::TFoCadProduto& f = abreCadastro(pasta, programa, mensagens, codigo);
    f.BotaoIncluirClick();
    if (!nome.isEmpty()) f.DbeNome1->setText(nome);
    if (!tamanhos.isEmpty()) {
        f.PaginaTamanho->EdTamanhos->setText(tamanhos);
        f.PaginaTamanho->BtnIncluirVariosClick();
    }
    std::printf("%s\n", qPrintable(f.ModoDocumento == foundation::kIncludeMode ? QStringLiteral("pronto")
                                                                              : mensagens.join(u'|')));
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
    return 0;
}

int segura(const QString& pasta, int codigo)
{
    data::registerDataTables();
    db::Table produtos(pasta, QStringLiteral("Estproma"));
    produtos.open();
    if (!produtos.findKey({1, codigo})) return 1;
    produtos.edit();
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
    produtos.cancel();
    return 0;
}

int reserva(const QString& pasta, int codigo, double quantidade)
{
    data::registerDataTables();
    return quotes::reservaEstoque(db::Database::at(pasta), 1, codigo, core::Currency::fromDouble(quantidade)) ? 0 : 1;
}

int tamanhos(const QString& pasta, const QString& programa, int codigo, const QString& lista)
{
    core::Contexto& c = core::contexto();
    c.DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
    c.LojaAtual = 1;
    c.QtdEmpresas = 2;
    c.TabelaEmpresas[0] = {QStringLiteral("01"), QStringLiteral("Plexon\\Emp1"), QStringLiteral("LOJA 1")};
    c.TabelaEmpresas[1] = {QStringLiteral("02"), QStringLiteral("Plexon\\Emp2"), QStringLiteral("LOJA 2")};
    QStringList mensagens;
    products::TFoCadProduto& f = abreCadastro(pasta, programa, mensagens);
    if (!f.TEstProma->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")}, QVariantList{1, codigo}))
        return 1;
    f.BotaoAlterarClick();
    f.PaginaTamanho->EdTamanhos->setText(lista);
    f.PaginaTamanho->BtnIncluirVariosClick();
    std::printf("%s\n", qPrintable(mensagens.isEmpty() ? QStringLiteral("ok") : mensagens.join(u'|')));
    f.close();
    return 0;
}

int obsForn(const QString& pasta, const QString& programa, int codigo, const QString& texto)
{
    core::contexto().NumeroClienteInstalacao = 95;
    QStringList mensagens;
    bool gravado = false;
    products::TFoCadProduto& f = abreCadastro(pasta, programa, mensagens, {}, [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("DbeObsForn1"))->setText(texto);
        d.findChild<QPushButton*>(QStringLiteral("BtnGravar"))->click();
        gravado = d.result() == QDialog::Accepted;
        return d.result();
    });
    if (!f.TEstProma->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")}, QVariantList{1, codigo}))
        return 1;
    f.DbeCod_ForDblClick();
    mensagens.removeAll(core::kRegistroBloqueado);  // answered OK: tried again until the other one saved
    std::printf("%s\n", qPrintable(gravado && mensagens.isEmpty() ? QStringLiteral("gravado") : mensagens.join(u'|')));
    f.close();
    return 0;
}

int detalhe(const QString& pasta, const QString& programa, int codigo, const QString& tipo, const QString& valor)
{
    QStringList mensagens;
    products::TFoCadProduto& f = abreCadastro(pasta, programa, mensagens, valor, [&valor](QDialog& d) {
        auto* escolha = qobject_cast<products::TfoConsRegiaoFiscal*>(&d);
        if (!escolha) return int(QDialog::Rejected);
        escolha->ComboBox1->setEditText(QStringLiteral("Região - ") + valor);
        escolha->BtnConfirma->click();
        return d.result();
    });
    if (!f.TEstProma->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")}, QVariantList{1, codigo}))
        return 1;
    f.BotaoAlterarClick();
    bool incluindo = false;
    if (tipo == QLatin1String("regiao")) {
        f.PaginaRegiao->RegiaoBotaoIncluirClick();
        incluindo = f.PaginaRegiao->ModoRegiao == foundation::kIncludeMode;
    } else {
        f.PaginaTamanho->TamanhoBotaoIncluirClick();
        incluindo = f.TTamanho->state() == db::DatasetState::Edit;
    }
    std::printf("%s\n", qPrintable(incluindo && mensagens.isEmpty() ? QStringLiteral("pronto") : mensagens.join(u'|')));
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
    return 0;
}

int margens(const QString& pasta)
{
    data::registerDataTables();
    products::GaranteLinhaMargens(db::Database::at(pasta));
    return 0;
}

// The headless platform's own notices are no fault of the workstation: only the program's own
// categories reach the error output.
void soMensagensDoProduto(QtMsgType, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (QByteArray(contexto.category ? contexto.category : "").startsWith("plexon"))
        std::fprintf(stderr, "%s\n", qPrintable(mensagem));
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(soMensagensDoProduto);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == QLatin1String("inclui")) return inclui(args[1], args[2], args[3]);
        if (args.size() == 3 && args[0] == QLatin1String("segura")) return segura(args[1], args[2].toInt());
        if (args.size() >= 4 && args.size() <= 6 && args[0] == QLatin1String("abandona"))
            return abandona(args[1], args[2], args[3], args.value(4), args.value(5));
        if (args.size() == 4 && args[0] == QLatin1String("reserva"))
            return reserva(args[1], args[2].toInt(), args[3].toDouble());
        if (args.size() == 5 && args[0] == QLatin1String("tamanhos"))
            return tamanhos(args[1], args[2], args[3].toInt(), args[4]);
        if (args.size() == 2 && args[0] == QLatin1String("margens")) return margens(args[1]);
        if (args.size() == 6 && args[0] == QLatin1String("detalhe"))
            return detalhe(args[1], args[2], args[3].toInt(), args[4], args[5]);
        if (args.size() == 5 && args[0] == QLatin1String("obsforn"))
            return obsForn(args[1], args[2], args[3].toInt(), args[4]);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(
        stderr,
        "uso: inclui <pasta> <programa> <codigo> | segura <pasta> <codigo> | reserva <pasta> "
        "<codigo> <quantidade> | tamanhos <pasta> <programa> <codigo> <tamanhos> | margens <pasta> | "
        "obsforn <pasta> <programa> <codigo> <texto> | abandona <pasta> <programa> <codigo> [<nome> [<tamanhos>]] | "
        "detalhe <pasta> <programa> <codigo> <regiao|tamanho> <valor>\n");
    return 2;
}

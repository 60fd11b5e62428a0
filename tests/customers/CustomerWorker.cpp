// A second workstation for the customer register's multi-process tests:
// - "limitcod <folder>" makes sure the folder's code ranges table has its row, as the register
//   does when it is shown, and prints the number of rows it then reads.
// - "grava <folder> <program folder> <count>" saves that many new customers of branch 1 in the
//   register, each with the code ranges dialog's next customer code, trying again while the
//   code proves taken ("Codigo ja existe"), and prints the codes it saved.
// - "segura <folder> <code>" holds branch 1's customer in edit, prints "pronto", and lets it go
//   when its input closes.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "customers/CodeRanges.h"
#include "data/DMClifor.h"
#include "data/DataTables.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

using namespace plexon;

namespace {

int limitcod(const QString& pasta)
{
    db::Table limites(pasta, QStringLiteral("LIMITCOD"));
    limites.open();
    customers::GaranteLinhaLimitCod(limites);
    limites.close();
    limites.open();
    std::printf("%d\n", limites.recordCount());
    return 0;
}

int grava(const QString& pasta, const QString& programa, int vezes)
{
    os::Paths::configure({QString(), QString(), QString(), programa, QString()});
    data::registerDataTables();
    foundation::registerParametrosEmpresaTable();
    db::aliases::set(db::aliases::kBrixel, pasta);
    core::contexto().FilialAtual = 1;
    core::contexto().SistemaClifor = QStringLiteral("0");
    data::DMClifor = new data::TDMClifor;
    QStringList mensagens;
    ui::DialogHandler respostas;
    respostas.message = [&](const ui::MessageRequest& r) {
        mensagens << r.text;
        return ui::Ok;
    };
    respostas.input = [](const ui::InputRequest&) { return ui::InputAnswer{true, QString()}; };
    respostas.modal = [](QDialog& d) {
        if (auto* limite = qobject_cast<foundation::TLimiteCodigo*>(&d)) {
            limite->SetItemIndex(0);
            limite->RadioGroup1Click();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    ui::setDialogHandler(respostas);
    customers::AbreCadastroCliFor();
    customers::TFoCadastroCliFor& f = *customers::FoCadastroCliFor;
    constexpr int kTentativas = 1000;
    for (int i = 0; i < vezes; ++i) {
        int tentativa = 0;
        for (;; ++tentativa) {
            if (tentativa == kTentativas) {
                std::fprintf(stderr, "nenhum codigo livre\n");
                return 1;
            }
            mensagens.clear();
            f.BotaoIncluirClick();
            if (mensagens == QStringList{QStringLiteral("Codigo ja existe")}) continue;
            if (!mensagens.isEmpty() || data::DMClifor->TClifor->state() != db::DatasetState::Insert) {
                std::fprintf(stderr, "inclusao: %s\n", qPrintable(mensagens.join(u'|')));
                return 1;
            }
            break;
        }
        const int codigo = data::DMClifor->TClifor->value(QStringLiteral("Cod_Clifor")).toInt();
        f.EdNome->setText(QStringLiteral("CLIENTE %1").arg(codigo));
        f.EdEstado->setText(QStringLiteral("RS"));
        f.edCodPais->setText(QStringLiteral("1058"));
        f.BotaoGravarClick();
        if (!mensagens.isEmpty() || f.ModoCadastroClifor() != QString()) {
            std::fprintf(stderr, "gravacao: %s\n", qPrintable(mensagens.join(u'|')));
            return 1;
        }
        std::printf("%d\n", codigo);
    }
    f.close();
    return 0;
}

int segura(const QString& pasta, int codigo)
{
    data::registerDataTables();
    db::Table clientes(pasta, QStringLiteral("Clifor"));
    clientes.open();
    if (!clientes.locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")}, QVariantList{1, codigo})) return 1;
    clientes.edit();
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
    clientes.cancel();
    return 0;
}

// The headless platform's own notices (no window to raise, no runtime folder) are no fault of
// the workstation: only the program's own categories reach the error output.
void soMensagensDoPrograma(QtMsgType, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (QByteArray(contexto.category ? contexto.category : "").startsWith("plexon"))
        std::fprintf(stderr, "%s\n", qPrintable(mensagem));
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(soMensagensDoPrograma);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("limitcod")) return limitcod(args[1]);
        if (args.size() == 3 && args[0] == QLatin1String("segura")) return segura(args[1], args[2].toInt());
        if (args.size() == 4 && args[0] == QLatin1String("grava")) return grava(args[1], args[2], args[3].toInt());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "uso: limitcod <pasta> | grava <pasta> <programa> <vezes> | segura <pasta> <codigo>\n");
    return 2;
}

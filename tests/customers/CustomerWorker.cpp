// A second workstation for the customer register's multi-process tests:
// - "limitcod <folder>" makes sure the folder's code ranges table has its row, as the register
//   does when it is shown, and prints the number of rows it then reads.
// - "grava <folder> <program folder> <count>" saves that many new customers of branch 1 in the
//   register, each with the code ranges dialog's next customer code, trying again while the
//   code proves taken ("Codigo ja existe"), and prints the codes it saved.
// - "persiste <folder> <program folder> <count>" as "grava", going on as a user does while the
//   server restarts: an "Incluir" that failed is made again (what is left of it cancelled), a
//   "Gravar" that failed is clicked again (for as long as the server is away), and a new customer
//   that still cannot be saved (another workstation took its code over) is cancelled. Prints the
//   codes it saved; its error output holds the program's log of the lost connections.
// - "ciclos <folder> <program folder> <count> <seed>" that many times takes the dialog's next
//   customer code and saves or cancels the new customer (a random choice from the seed),
//   printing "G <code>" or "C <code>"; a code offered that this workstation saved before is
//   reported as an error.
// - "enderecos <folder> <count>" saves that many new extra addresses of branch 1's customer 5
//   and prints their numbers.
// - "filhos <folder> <program folder> <count>" adds that many children to branch 1's customer 5
//   in the register's "Civil" page and prints their numbers.
// - "filhoabandonado <folder> <program folder>" includes a child of branch 1's customer 5 in the
//   register's "Civil" page, prints its number and stays in its edit until killed (a workstation
//   that dies while the child is typed).
// - "abandona <folder> <program folder>" takes the dialog's next customer code with "Incluir",
//   saves a contact on the page "Pessoas" and a further e-mail under it, prints the code and
//   stays in the insert until killed (a workstation that dies before "Gravar"); a line "cancela"
//   on its input clicks "Cancelar" and prints "cancelado".
// - "segura <folder> <code> [table]" holds branch 1's row of the customer in the table (Clifor
//   by default) in edit, prints "pronto", and lets it go when its input closes.
#include "core/Contexto.h"
#include "customers/CadEnderecos.h"
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSecundarias.h"
#include "customers/CodeRanges.h"
#include "customers/CustomerRegisterTables.h"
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
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <functional>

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

// The register of a workstation on the folder, its messages kept, the code ranges dialog
// answered with the next customer code (told to `oferecido`).
struct Estacao {
    QStringList mensagens;
    std::function<void(int)> oferecido;
    // "Existe outro usuário alterando este registro": tried again (Ok), or given up.
    ui::Button registroBloqueado = ui::Ok;

    Estacao(const QString& pasta, const QString& programa)
    {
        os::Paths::configure({QString(), QString(), QString(), programa, QString()});
        data::registerDataTables();
        foundation::registerParametrosEmpresaTable();
        db::aliases::set(db::aliases::kBrixel, pasta);
        core::contexto().FilialAtual = 1;
        core::contexto().SistemaClifor = QStringLiteral("0");
        data::DMClifor = new data::TDMClifor;
        ui::DialogHandler respostas;
        respostas.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return r.buttons & ui::Cancel ? registroBloqueado : ui::Ok;
        };
        respostas.input = [](const ui::InputRequest&) { return ui::InputAnswer{true, QString()}; };
        respostas.modal = [this](QDialog& d) {
            if (auto* limite = qobject_cast<foundation::TLimiteCodigo*>(&d)) {
                limite->SetItemIndex(0);
                limite->RadioGroup1Click();
                if (oferecido) oferecido(limite->Edit1->text().toInt());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        ui::setDialogHandler(respostas);
        customers::AbreCadastroCliFor();
    }
    customers::TFoCadastroCliFor& form() { return *customers::FoCadastroCliFor; }

    // "Incluir" with the next code, again while that code proves taken; the code, or 0 after
    // writing why to the error output.
    int inclui()
    {
        constexpr int kTentativas = 1000;
        for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
            mensagens.clear();
            form().BotaoIncluirClick();
            if (mensagens == QStringList{QStringLiteral("Codigo ja existe")}) continue;
            if (!mensagens.isEmpty() || data::DMClifor->TClifor->state() != db::DatasetState::Insert) {
                std::fprintf(stderr, "inclusao: %s\n", qPrintable(mensagens.join(u'|')));
                return 0;
            }
            return data::DMClifor->TClifor->value(QStringLiteral("Cod_Clifor")).toInt();
        }
        std::fprintf(stderr, "nenhum codigo livre\n");
        return 0;
    }
    // "Gravar" of the new customer; false after writing why to the error output.
    bool grava(int codigo)
    {
        customers::TFoCadastroCliFor& f = form();
        f.EdNome->setText(QStringLiteral("CLIENTE %1").arg(codigo));
        f.EdEstado->setText(QStringLiteral("RS"));
        f.edCodPais->setText(QStringLiteral("1058"));
        f.BotaoGravarClick();
        if (!mensagens.isEmpty() || f.ModoCadastroClifor() != QString()) {
            std::fprintf(stderr, "gravacao: %s\n", qPrintable(mensagens.join(u'|')));
            return false;
        }
        return true;
    }
};

int grava(const QString& pasta, const QString& programa, int vezes)
{
    Estacao estacao(pasta, programa);
    for (int i = 0; i < vezes; ++i) {
        const int codigo = estacao.inclui();
        if (!codigo || !estacao.grava(codigo)) return 1;
        std::printf("%d\n", codigo);
    }
    estacao.form().close();
    return 0;
}

// Runs a handler as the program's application object does: an error that escapes it is shown.
bool semErro(Estacao& estacao, const std::function<void()>& acao)
{
    try {
        acao();
        return true;
    } catch (const db::DbError& e) {
        estacao.mensagens << e.message();
        return false;
    }
}

int persiste(const QString& pasta, const QString& programa, int vezes)
{
    Estacao estacao(pasta, programa);
    estacao.registroBloqueado = ui::Cancel;  // another workstation took the code over meanwhile
    customers::TFoCadastroCliFor& f = estacao.form();
    constexpr int kFalhasAdmitidas = 200;
    int falhas = 0;
    for (int gravados = 0; gravados < vezes;) {
        if (falhas > kFalhasAdmitidas) {
            std::fprintf(stderr, "falhas demais: %s\n", qPrintable(estacao.mensagens.join(u'|').replace(u'\n', u'~')));
            return 1;
        }
        estacao.mensagens.clear();
        if (!semErro(estacao, [&] { f.BotaoIncluirClick(); }) ||
            data::DMClifor->TClifor->state() != db::DatasetState::Insert) {
            if (estacao.mensagens == QStringList{QStringLiteral("Codigo ja existe")}) continue;  // taken meanwhile
            // "Grave ou cancele...": what is left of the insert is cancelled, as the user does.
            if (f.BotaoCancelar->isEnabled()) semErro(estacao, [&] { f.BotaoCancelarClick(); });
            ++falhas;
            QThread::msleep(50);
            continue;
        }
        const int codigo = data::DMClifor->TClifor->value(QStringLiteral("Cod_Clifor")).toInt();
        f.EdNome->setText(QStringLiteral("CLIENTE %1").arg(codigo));
        f.EdEstado->setText(QStringLiteral("RS"));
        f.edCodPais->setText(QStringLiteral("1058"));
        // "Gravar" again while the server is away (it says so), a few times else.
        bool gravado = false;
        for (int vez = 0, ausente = 0; vez < 5 && ausente < 100 && !gravado;) {
            estacao.mensagens.clear();
            gravado = semErro(estacao, [&] { f.BotaoGravarClick(); }) && f.ModoCadastroClifor().isEmpty();
            if (gravado) break;
            (estacao.mensagens.join(u'|').contains(QStringLiteral("conectar ao servidor")) ? ausente : vez) += 1;
            QThread::msleep(100);
        }
        if (!gravado) {  // "Cancelar", as the user does with a customer that cannot be saved
            ++falhas;
            if (f.BotaoCancelar->isEnabled()) semErro(estacao, [&] { f.BotaoCancelarClick(); });
            continue;
        }
        std::printf("%d\n", codigo);
        std::fflush(stdout);
        ++gravados;
    }
    f.close();
    return 0;
}

int ciclos(const QString& pasta, const QString& programa, int vezes, quint32 semente)
{
    Estacao estacao(pasta, programa);
    int maiorGravado = 0;
    bool ofertaErrada = false;
    estacao.oferecido = [&](int codigo) {
        if (codigo > maiorGravado) return;
        std::fprintf(stderr, "oferecido %d, ja gravado ate %d\n", codigo, maiorGravado);
        ofertaErrada = true;
    };
    QRandomGenerator sorteio(semente);
    for (int i = 0; i < vezes && !ofertaErrada; ++i) {
        const int codigo = estacao.inclui();
        if (!codigo) return 1;
        if (sorteio.bounded(2) == 0) {
            if (!estacao.grava(codigo)) return 1;
            maiorGravado = std::max(maiorGravado, codigo);
            std::printf("G %d\n", codigo);
        } else {
            estacao.form().BotaoCancelarClick();
            std::printf("C %d\n", codigo);
        }
    }
    estacao.form().close();
    return ofertaErrada ? 1 : 0;
}

int abandona(const QString& pasta, const QString& programa)
{
    Estacao estacao(pasta, programa);
    const int codigo = estacao.inclui();
    if (!codigo) return 1;
    customers::PaginasSecundarias& paginas = *estacao.form().Secundarias;
    paginas.Button3Click();
    paginas.DbeNomePessoa->setText(QStringLiteral("CONTATO %1").arg(codigo));
    paginas.Button7Click();
    db::Table emails(db::aliases::kBrixel, QStringLiteral("Nfe_email_clientes"));
    emails.open();
    emails.insert();
    emails.setValue(QStringLiteral("Filial"), 1);
    emails.setValue(QStringLiteral("Cliente"), codigo);
    emails.setValue(QStringLiteral("Ordem"), 1);
    emails.setValue(QStringLiteral("Tipo"), QStringLiteral("4"));
    emails.setValue(QStringLiteral("Email"), QStringLiteral("contato@loja.com.br"));
    emails.post();
    if (!estacao.mensagens.isEmpty()) {
        std::fprintf(stderr, "satelites: %s\n", qPrintable(estacao.mensagens.join(u'|')));
        return 1;
    }
    std::printf("%d\n", codigo);
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
        if (QByteArray(linha).trimmed() != "cancela") continue;
        estacao.form().BotaoCancelar->click();
        std::printf("cancelado\n");
        std::fflush(stdout);
    }
    return 0;
}

// The children's page of branch 1's customer 5 in the register of the workstation; none when
// the customer is not there.
customers::PaginasSecundarias* filhosDoCliente5(Estacao& estacao)
{
    if (!data::DMClifor->TClifor->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")},
                                         QVariantList{1, 5}))
        return nullptr;
    customers::PaginasSecundarias* paginas = estacao.form().Secundarias;
    paginas->TabSheet8Show();
    return paginas;
}

int filhos(const QString& pasta, const QString& programa, int vezes)
{
    Estacao estacao(pasta, programa);
    customers::PaginasSecundarias* pagina = filhosDoCliente5(estacao);
    if (!pagina) return 1;
    customers::PaginasSecundarias& paginas = *pagina;
    for (int i = 0; i < vezes; ++i) {
        paginas.btnIncFilhoClick();
        const int numero = data::DMClifor->TFilhos->value(QStringLiteral("Numero")).toInt();
        paginas.btnGravarClick();
        if (!estacao.mensagens.isEmpty()) {
            std::fprintf(stderr, "filho: %s\n", qPrintable(estacao.mensagens.join(u'|')));
            return 1;
        }
        std::printf("%d\n", numero);
    }
    estacao.form().close();
    return 0;
}

int filhoAbandonado(const QString& pasta, const QString& programa)
{
    Estacao estacao(pasta, programa);
    customers::PaginasSecundarias* paginas = filhosDoCliente5(estacao);
    if (!paginas) return 1;
    paginas->btnIncFilhoClick();
    if (!estacao.mensagens.isEmpty()) {
        std::fprintf(stderr, "filho: %s\n", qPrintable(estacao.mensagens.join(u'|')));
        return 1;
    }
    std::printf("%d\n", data::DMClifor->TFilhos->value(QStringLiteral("Numero")).toInt());
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
    return 0;
}

int segura(const QString& pasta, int codigo, const QString& tabela)
{
    data::registerDataTables();
    customers::registerCustomerRegisterTables();
    db::Table clientes(pasta, tabela);
    clientes.open();
    if (!clientes.locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")}, QVariantList{1, codigo}))
        return 1;
    clientes.edit();
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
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

int enderecos(const QString& pasta, int vezes)
{
    data::registerDataTables();
    db::aliases::set(db::aliases::kBrixel, pasta);
    core::contexto().FilialAtual = 1;
    db::Table endereco(db::aliases::kBrixel, QStringLiteral("Endereco"));
    endereco.open();
    for (int i = 0; i < vezes; ++i) {
        endereco.insert();
        endereco.setValue(QStringLiteral("Filial"), 1);
        endereco.setValue(QStringLiteral("Cod_Clifor"), 5);
        endereco.setValue(QStringLiteral("Endereco"), QStringLiteral("RUA %1").arg(i));
        customers::GravaEndereco(endereco, QStringLiteral("I"));
        std::printf("%d\n", endereco.value(QStringLiteral("Codigo")).toInt());
    }
    return 0;
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(soMensagensDoPrograma);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("limitcod")) return limitcod(args[1]);
        if ((args.size() == 3 || args.size() == 4) && args[0] == QLatin1String("segura"))
            return segura(args[1], args[2].toInt(), args.value(3, QStringLiteral("Clifor")));
        if (args.size() == 4 && args[0] == QLatin1String("filhos")) return filhos(args[1], args[2], args[3].toInt());
        if (args.size() == 3 && args[0] == QLatin1String("filhoabandonado")) return filhoAbandonado(args[1], args[2]);
        if (args.size() == 3 && args[0] == QLatin1String("abandona")) return abandona(args[1], args[2]);
        if (args.size() == 3 && args[0] == QLatin1String("enderecos")) return enderecos(args[1], args[2].toInt());
        if (args.size() == 4 && args[0] == QLatin1String("grava")) return grava(args[1], args[2], args[3].toInt());
        if (args.size() == 4 && args[0] == QLatin1String("persiste"))
            return persiste(args[1], args[2], args[3].toInt());
        if (args.size() == 5 && args[0] == QLatin1String("ciclos"))
            return ciclos(args[1], args[2], args[3].toInt(), args[4].toUInt());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr,
                 "uso: limitcod <pasta> | grava <pasta> <programa> <vezes> | ciclos <pasta> <programa> <vezes> "
                 "<semente> | persiste <pasta> <programa> <vezes> | segura <pasta> <codigo> [tabela] | enderecos <pasta> <vezes> | filhos <pasta> <programa> <vezes> | "
                 "filhoabandonado <pasta> <programa> | abandona <pasta> <programa>\n");
    return 2;
}

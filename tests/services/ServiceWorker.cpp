// A second workstation for the service module's multi-process tests:
// - "agenda <folder> <yyyy-MM-dd>" books one entry of branch 1 on that day, saves it and prints
//   its sequence;
// - "registers <folder> <tag>" includes a brand, a technician and an equipment of branch 1 with
//   two components described "<tag> 1" and "<tag> 2", as the registers do, and prints
//   "marca N", "tecnico N" and "equipamento N";
// - "servicos <folder> <dd/MM/yyyy> <dd/MM/yyyy>" prints the services per technician of branch 1
//   in that period to a file of the program folder and writes the report's text out;
// - "ficha <folder> <n>" includes n material sheets of branch 1 for customer 10, as Incluir
//   and Gravar do, and prints their numbers;
// - "codigo <folder> <table> <field> <text>" includes one record of a register numbered by the
//   highest code + 1, with the text in the field, and prints its code;
// - "pedidoficha <folder> <n>" generates n sales orders of sheet 7 of branch 1 for customer 10,
//   answering OK to every question, and prints their numbers;
// - "componente <folder> <text>" posts a component described by the text for a new equipment
//   of branch 1, prints its provisional code and keeps it until killed (a workstation that dies
//   before "Gravar").
// - "tecnico <folder> <installation>" includes a technician in the technicians' register of that
//   installation, prints its code and stays in the insert until killed (a workstation that dies
//   before "Gravar"); any message shown goes to the error output.
// - "agendaabandonada <folder> <dd/MM/yyyy> [<dd/MM/yyyy>]" includes an entry of branch 1 in the
//   agenda, types the day and leaves its box (and, given a second day, types that one over it and
//   leaves the box again, which moves the entry there), prints the sequence the entry took and
//   stays in the insert until killed; any message shown goes to the error output.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/SequenceNumbering.h"
#include "data/DataTables.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Errors.h"
#include "platform/db/RecordLock.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "services/AgendaRecords.h"
#include "services/EquipmentRecords.h"
#include "services/MaterialSheetOrder.h"
#include "services/MaterialSheets.h"
#include "services/MovAgendaServicos.h"
#include "services/ServiceRegisterTables.h"
#include "services/ServiceRegisters.h"
#include "services/ServicosPorTecnico.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QStringDecoder>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <memory>

using namespace plexon;

namespace {

void agenda(const QString& pasta, const QDate& dia)
{
    db::Table t(pasta, QStringLiteral("AgendaServicos"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Filial"), 1);
    t.setValue(QStringLiteral("Data"), dia);
    std::printf("%d\n", services::postWithDaySequence(t));
    const db::Table::RecordSave gravar(t);  // its Gravar
    t.post();
}

int comCodigoNovo(const QString& pasta, const QString& tabela, const QString& campo, const QString& texto)
{
    db::Table t(pasta, tabela);
    t.open();
    t.append();
    t.setValue(campo, texto);
    return core::postWithNextSequence(t, QStringLiteral("Codigo"), QString(), {});
}

void registros(const QString& pasta, const QString& marca)
{
    std::printf("marca %d\n", comCodigoNovo(pasta, QStringLiteral("Marcas"), QStringLiteral("Descricao"), marca));
    std::printf("tecnico %d\n", comCodigoNovo(pasta, QStringLiteral("Resptec"), QStringLiteral("Nome"), marca));
    db::Table compon(pasta, QStringLiteral("CompreIt"));
    compon.open();
    int codigo = 0;
    db::RecordLock reserva;
    for (int i = 1; i <= 2; ++i) {
        compon.append();
        compon.setValue(QStringLiteral("CodComponente"), 100 + i);
        compon.setValue(QStringLiteral("Descricao"), QStringLiteral("%1 %2").arg(marca).arg(i));
        services::postComponent(compon, 1, codigo, reserva);
    }
    db::Table compr(pasta, QStringLiteral("Compress"));
    compr.open();
    compr.append();
    compr.setValue(QStringLiteral("Filial"), 1);
    compr.setValue(QStringLiteral("Descricao"), marca);
    std::printf("equipamento %d\n", services::postNewEquipment(compr, codigo));
}

void componenteAbandonado(const QString& pasta, const QString& descricao)
{
    db::Table compon(pasta, QStringLiteral("CompreIt"));
    compon.open();
    compon.append();
    compon.setValue(QStringLiteral("CodComponente"), 102);
    compon.setValue(QStringLiteral("Descricao"), descricao);
    int codigo = 0;
    db::RecordLock reserva;
    services::postComponent(compon, 1, codigo, reserva);
    std::printf("%d\n", codigo);
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
}

// A workstation of branch 1 on the folder whose messages go to the error output; once the
// form it opens (`inclui`) has written what it began and said so, it stays in that state until
// killed.
void abandonaNoFormulario(const QString& pasta, int instalacao, const std::function<QString()>& inclui)
{
    db::aliases::set(QStringLiteral("Brixel"), pasta);
    core::contexto().FilialAtual = 1;
    core::contexto().NumeroClienteInstalacao = instalacao;
    ui::DialogHandler respostas;
    respostas.message = [](const ui::MessageRequest& r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ui::Ok;
    };
    ui::setDialogHandler(respostas);
    std::printf("%s\n", qPrintable(inclui()));
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
}

void tecnicoAbandonado(const QString& pasta, int instalacao)
{
    abandonaNoFormulario(pasta, instalacao, [] {
        auto* cadastro = new services::TfoCadResptec;
        cadastro->show();
        cadastro->BotaoIncluir->click();
        return cadastro->tabela->value(QStringLiteral("Codigo")).toString();
    });
}

void agendaAbandonada(const QString& pasta, const QStringList& dias)
{
    abandonaNoFormulario(pasta, 0, [&dias] {
        auto* agenda = new services::TfoMovAgendaServicos;
        agenda->show();
        agenda->BotaoIncluir->click();
        for (const QString& dia : dias) {
            agenda->DBEditData->setText(dia);
            agenda->DBEditDataExit();
        }
        return agenda->DBEditSequencia->text();
    });
}

void servicos(const QString& pasta, const QString& inicial, const QString& final)
{
    db::aliases::set(QStringLiteral("Brixel"), pasta);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    core::contexto().FilialAtual = 1;
    services::SelecaoServicosTecnico s;
    s.filial = 1;
    s.inicial = QDate::fromString(inicial, QStringLiteral("dd/MM/yyyy"));
    s.final = QDate::fromString(final, QStringLiteral("dd/MM/yyyy"));
    s.textoInicial = inicial;
    s.textoFinal = final;
    foundation::EstadoImpressao& e = foundation::impressao();
    e.ModoImpressao = u'T';
    e.DestinoImpressao = foundation::kDestinoImpressora;
    e.PortaImpressora = QStringLiteral("servicos%1.txt").arg(QCoreApplication::applicationPid());
    e.LinhasPorPagina = 66;
    services::GravaServicosTecnico(s);
    services::ImprimeServicosTecnico(s);
    QFile saida(os::Paths::programFile(e.PortaImpressora));
    if (!saida.open(QIODevice::ReadOnly)) throw db::DbError(QStringLiteral("sem saida"));
    QStringDecoder cp1252("windows-1252");
    std::fputs(QString(cp1252(saida.readAll())).toUtf8().constData(), stdout);
}

void fichas(const QString& pasta, int quantas)
{
    db::Table t(pasta, QStringLiteral("FichaMateriais"));
    t.open();
    for (int i = 0; i < quantas; ++i) {
        t.append();
        t.setValue(QStringLiteral("Filial"), 1);
        t.setValue(QStringLiteral("Cod_Clifor"), 10);
        std::printf("%d\n", services::postNewSheet(t));
        const db::Table::RecordSave gravar(t);  // its Gravar: the sheet has its customer
        t.post();
    }
}

void pedidosFicha(const QString& pasta, int quantos)
{
    db::aliases::set(QStringLiteral("Brixel"), pasta);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    core::contexto().FilialAtual = 1;
    ui::DialogHandler respostas;
    respostas.message = [](const ui::MessageRequest& r) {
        if (!r.text.startsWith(QLatin1String("GEROU PEDIDO")) && r.text != core::kRegistroBloqueado)
            std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ui::Ok;
    };
    ui::setDialogHandler(respostas);
    for (int i = 0; i < quantos; ++i) {
        const int numero = services::gravaPedidoFicha(1, 7, 10);
        if (numero == 0) throw db::DbError(QStringLiteral("nenhum pedido"));
        std::printf("%d\n", numero);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    // Only the workstation that works a form needs the widgets.
    const bool formulario = argc > 1 && (QByteArray(argv[1]) == "tecnico" || QByteArray(argv[1]) == "agendaabandonada");
    std::unique_ptr<QCoreApplication> app(formulario ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList args = app->arguments().mid(1);
    data::registerDataTables();
    try {
        if (args.size() == 3 && args[0] == QLatin1String("agenda"))
            agenda(args[1], QDate::fromString(args[2], Qt::ISODate));
        else if (args.size() == 3 && args[0] == QLatin1String("registers"))
            registros(args[1], args[2]);
        else if (args.size() == 5 && args[0] == QLatin1String("codigo"))
            std::printf("%d\n", comCodigoNovo(args[1], args[2], args[3], args[4]));
        else if (args.size() == 4 && args[0] == QLatin1String("servicos"))
            servicos(args[1], args[2], args[3]);
        else if (args.size() == 3 && args[0] == QLatin1String("ficha"))
            fichas(args[1], args[2].toInt());
        else if (args.size() == 3 && args[0] == QLatin1String("pedidoficha"))
            pedidosFicha(args[1], args[2].toInt());
        else if (args.size() == 3 && args[0] == QLatin1String("componente"))
            componenteAbandonado(args[1], args[2]);
        else if (args.size() == 3 && args[0] == QLatin1String("tecnico"))
            tecnicoAbandonado(args[1], args[2].toInt());
        else if (args.size() >= 3 && args[0] == QLatin1String("agendaabandonada"))
            agendaAbandonada(args[1], args.mid(2));
        else {
            std::fprintf(
                stderr,
                "uso: agenda <pasta> <dia> | registers <pasta> <marca> | codigo <pasta> <tabela> <campo> <texto>"
                " | servicos <pasta> <de> <ate>"
                " | ficha <pasta> <n> | pedidoficha <pasta> <n> | componente <pasta> <texto>"
                " | tecnico <pasta> <instalacao> | agendaabandonada <pasta> <dia> [<dia>]\n");
            return 2;
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

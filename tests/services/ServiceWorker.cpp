// A second workstation for the service module's multi-process tests:
// - "agenda <folder> <yyyy-MM-dd>" books one entry of branch 1 on that day and prints its
//   sequence;
// - "registers <folder> <tag>" includes a brand, a technician and an equipment of branch 1 with
//   two components described "<tag> 1" and "<tag> 2", as the registers do, and prints
//   "marca N", "tecnico N" and "equipamento N".
#include "core/SequenceNumbering.h"
#include "data/DataTables.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "services/AgendaRecords.h"
#include "services/EquipmentRecords.h"
#include "services/ServiceRegisterTables.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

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
    for (int i = 1; i <= 2; ++i) {
        compon.append();
        compon.setValue(QStringLiteral("CodComponente"), 100 + i);
        compon.setValue(QStringLiteral("Descricao"), QStringLiteral("%1 %2").arg(marca).arg(i));
        services::postComponent(compon, 1, codigo);
    }
    db::Table compr(pasta, QStringLiteral("Compress"));
    compr.open();
    compr.append();
    compr.setValue(QStringLiteral("Filial"), 1);
    compr.setValue(QStringLiteral("Descricao"), marca);
    std::printf("equipamento %d\n", services::postNewEquipment(compr, codigo));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    data::registerDataTables();
    try {
        if (args.size() == 3 && args[0] == QLatin1String("agenda"))
            agenda(args[1], QDate::fromString(args[2], Qt::ISODate));
        else if (args.size() == 3 && args[0] == QLatin1String("registers"))
            registros(args[1], args[2]);
        else {
            std::fprintf(stderr, "uso: agenda <pasta> <dia> | registers <pasta> <marca>\n");
            return 2;
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

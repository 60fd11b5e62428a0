// A second workstation for the multi-process tests: works on a data folder given on the
// command line until it finishes or is killed.
//   db_worker number <folder> <count>   numbers <count> documents by MAX + 1, retrying on
//                                       "Key violation."
//   db_worker hold <folder> <code>      edits document <code>, says "locked", waits forever
//   db_worker try <folder> <code>       tries to edit document <code>, says "edited" or
//                                       "refused"
//   db_worker churn <folder>            posts large rows without end, says "started" after
//                                       the first
//   db_worker write <folder>            opens a write transaction, posts in it, says "writing",
//                                       waits forever
//   db_worker unit <folder> <code>     in a write transaction, edits and posts document <code>
//                                       (Origem "unidade"), says "posted", waits for a line on
//                                       its input, commits, says "committed", waits forever
//   db_worker autoinc <folder> <count>  posts <count> rows numbered by the engine (MAX + 1 read
//                                       inside the post's write transaction)
//   db_worker indexed <folder> <code>   opens "Indexado" and posts <code> named "Igual" in a city
//                                       of its own
//   db_worker provisional <folder> <code>  includes document <code> as an "Incluir" that writes
//                                       at once does (posted with its provisional mark, held in
//                                       edit) with its "Carga" row, says "held", then answers each
//                                       line of its input: "save" (its "Gravar", says "saved"),
//                                       "cancel" (its "Cancelar", says "cancelled"), "fail" (a
//                                       "Gravar" whose unit fails, says "kept" when the document
//                                       stays in edit; a refused "Gravar" says the refusal,
//                                       its lines joined by " | ", and cancels); ends with its
//                                       input
//   db_worker listed <folder> <count>   includes rows 1 to <count> of "Listado" as an "Incluir"
//                                       that writes at once does, each with its "Carga" row and
//                                       held by a table of its own, says "held", then lets go of
//                                       one more row for each line of its input (the row stays,
//                                       marked, as a workstation that died leaves it), saying
//                                       "released <code>"; ends with its input
//   db_worker reserve <folder> <code>   holds the reservation of "Carga" <code>, writes that row
//                                       with its mark, says "held", waits forever
//   db_worker work <folder> <name>      makes the folder its own, creates the work table
//                                       "Trabalho" there with one row <name>, says
//                                       "rows <count> <first name>" and, on a server, "schema
//                                       <the connection's temporary schema>", waits forever
#include "WorkerTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

using namespace plexon::db;

namespace {

int number(const QString& folder, int count)
{
    Table t(folder, "Numerado");
    t.open();
    for (int i = 0; i < count; ++i) {
        for (;;) {
            Query q(folder, "SELECT MAX(Codigo) AS M FROM Numerado WHERE Filial = 1");
            q.open();
            const int next = q.fieldByName("M").asInteger() + 1;
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Codigo", next);
            t.setValue("Origem", QString::number(QCoreApplication::applicationPid()));
            try {
                t.post();
                break;
            } catch (const DbError& e) {
                t.cancel();
                if (!e.isKeyViolation()) throw;
            }
        }
    }
    return 0;
}

int hold(const QString& folder, int code)
{
    Table t(folder, "Numerado");
    t.open();
    if (!t.findKey({1, code})) return 2;
    t.edit();
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

int tryEdit(const QString& folder, int code)
{
    Table t(folder, "Numerado");
    t.open();
    if (!t.findKey({1, code})) return 2;
    try {
        t.edit();
        t.cancel();
        std::printf("edited\n");
    } catch (const DbError& e) {
        if (!e.isRecordLocked()) throw;
        std::printf("refused\n");
    }
    std::fflush(stdout);
    return 0;
}

int churn(const QString& folder)
{
    Table t(folder, "Carga");
    t.open();
    for (int n = 1;; ++n) {
        const QByteArray payload = QByteArray(200000 + (n % 7) * 1000, char('a' + n % 26));
        t.insert();
        t.setValue("Numero", n);
        t.setValue("Tamanho", payload.size());
        t.setValue("Resumo", QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha1).toHex()));
        t.setValue("Conteudo", QString::fromLatin1(payload));
        t.post();
        if (n == 1) {  // one row is on disk before the test starts its clock
            std::printf("started\n");
            std::fflush(stdout);
        }
    }
}

int write(const QString& folder)
{
    WriteTransaction unit(folder);
    Table t(folder, "Numerado");
    t.open();
    t.insert();
    t.setValue("Filial", 9);
    t.setValue("Codigo", 1);
    t.post();
    std::printf("writing\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

int unit(const QString& folder, int code)
{
    WriteTransaction unit(folder);
    Table t(folder, "Numerado");
    t.open();
    if (!t.findKey({1, code})) return 2;
    t.edit();
    t.setValue("Origem", "unidade");
    t.post();
    std::printf("posted\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 3;
    unit.commit();
    std::printf("committed\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

int autoinc(const QString& folder, int count)
{
    Table t(folder, "Sequencia");
    t.open();
    for (int i = 0; i < count; ++i) {
        t.insert();
        t.setValue("Origem", QString::number(QCoreApplication::applicationPid()));
        t.post();
    }
    return 0;
}

int indexed(const QString& folder, int code)
{
    Table t(folder, "Indexado");
    t.open();
    t.insert();
    t.setValue("Codigo", code);
    t.setValue("Nome", "Igual");
    t.setValue("Cidade", QStringLiteral("Cidade %1").arg(code));
    t.post();
    return 0;
}

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

int provisional(const QString& folder, int code)
{
    Table t(folder, "Numerado");
    t.open();
    Table loads(folder, "Carga");
    loads.open();
    {
        WriteTransaction unit(folder);
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", code);
        t.postProvisional(provisionalDocuments());
        loads.insert();
        loads.setValue("Numero", code);
        loads.post();
        unit.commit();
    }
    say("held");
    char line[32];
    while (std::fgets(line, sizeof line, stdin)) {
        const QByteArray command = QByteArray(line).trimmed();
        if (command == "save") {
            t.setValue("Origem", "gravado");
            try {
                const Table::RecordSave gravar(t);
                t.post();
                say("saved");
            } catch (const DbError& e) {
                t.cancel();
                say(QString(e.message()).replace(u'\n', QStringLiteral(" | ")).toUtf8().constData());
            }
        } else if (command == "cancel") {
            t.cancel();
            removeProvisional(Database::at(folder), provisionalDocuments(), {1, code});
            say("cancelled");
        } else if (command == "fail") {
            try {
                WriteTransaction unit(folder);
                t.setValue("Origem", "falhou");
                const Table::RecordSave gravar(t);
                t.post();
                throw DbError("falhou");
            } catch (const DbError&) {
            }
            say(t.state() == DatasetState::Edit ? "kept" : "lost");
        }
    }
    return 0;
}

int listed(const QString& folder, int count)
{
    std::vector<std::unique_ptr<Table>> held;
    Table loads(folder, "Carga");
    loads.open();
    for (int code = 1; code <= count; ++code) {
        auto t = std::make_unique<Table>(folder, "Listado");
        t->open();
        WriteTransaction unit(folder);
        t->insert();
        t->setValue("Filial", 1);
        t->setValue("Codigo", code);
        t->postProvisional(listedRows());
        loads.insert();
        loads.setValue("Numero", code);
        loads.post();
        unit.commit();
        held.push_back(std::move(t));
    }
    say("held");
    char line[32];
    for (int next = 0; std::fgets(line, sizeof line, stdin) && next < count; ++next) {
        held[size_t(next)]->cancel();
        std::printf("released %d\n", next + 1);
        std::fflush(stdout);
    }
    return 0;
}

int reserve(const QString& folder, int code)
{
    Database& database = Database::at(folder);
    RecordLock reservation;
    {
        WriteTransaction unit(database);
        reservation = database.lockRecord(reservedLoads().lockName(), {code});
        Table loads(folder, "Carga");
        loads.open();
        loads.insert();
        loads.setValue("Numero", code);
        loads.post();
        markProvisional(database, reservedLoads(), {code});
        unit.commit();
    }
    say("held");
    for (;;) QThread::sleep(1);
}

int work(const QString& folder, const QString& name)
{
    Table t;
    makeWorkTable(t, folder, name);
    t.first();
    std::printf("rows %d %s\n", t.recordCount(), qPrintable(t.fieldByName("Origem").asString()));
    if (qEnvironmentVariableIsSet("PLEXON_SERVER_SETTINGS")) {
        Query q(folder, "SELECT nspname AS S FROM pg_namespace WHERE oid = pg_my_temp_schema()");
        q.open();
        std::printf("schema %s\n", qPrintable(q.fieldByName("S").asString()));
    }
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerWorkerTables();
    const QStringList args = app.arguments();
    if (args.size() < 3) return 64;
    try {
        if (args[1] == "number") return number(args[2], args.value(3).toInt());
        if (args[1] == "hold") return hold(args[2], args.value(3).toInt());
        if (args[1] == "try") return tryEdit(args[2], args.value(3).toInt());
        if (args[1] == "churn") return churn(args[2]);
        if (args[1] == "write") return write(args[2]);
        if (args[1] == "unit") return unit(args[2], args.value(3).toInt());
        if (args[1] == "autoinc") return autoinc(args[2], args.value(3).toInt());
        if (args[1] == "work") return work(args[2], args.value(3));
        if (args[1] == "indexed") return indexed(args[2], args.value(3).toInt());
        if (args[1] == "provisional") return provisional(args[2], args.value(3).toInt());
        if (args[1] == "reserve") return reserve(args[2], args.value(3).toInt());
        if (args[1] == "listed") return listed(args[2], args.value(3).toInt());
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 64;
}

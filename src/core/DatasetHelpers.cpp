#include "core/DatasetHelpers.h"

#include "platform/db/Database.h"

#include "core/Log.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"

#include <signal.h>
#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSysInfo>
#include <cerrno>

namespace plexon::core {

using ui::MsgKind;

namespace {

const QString kTituloBloqueado = QStringLiteral("Registro bloqueado");

}  // namespace

bool EditaRegistro(db::Dataset& dataSet)
{
    for (;;) {
        try {
            dataSet.edit();
            return true;
        } catch (const db::DbError& e) {
            // Inside a unit of work nothing waits for the user: the unit fails whole, and its owner
            // tells, once it rolled back, why and that nothing was saved.
            if (db::Database::openUnit()) {
                dataSet.failEnclosingUnit();
                throw db::withNothingSaved(e.isRecordLocked() ? db::DbError(kRegistroBloqueado, e.kind()) : e,
                                           db::rolledBackMessage());
            }
            if (!e.isRecordLocked()) {
                ui::message(e.message(), MsgKind::Error, ui::Ok);
            } else if (ui::message(kRegistroBloqueado, MsgKind::Plain, ui::Ok | ui::Cancel, kTituloBloqueado) ==
                       ui::Ok) {
                continue;
            }
            dataSet.failEnclosingUnit();  // a unit around it is not to be committed without the edit
            return false;
        }
    }
}

bool RepeteEnquantoBloqueado(const std::function<void()>& acao)
{
    for (;;) {
        try {
            acao();
            return true;
        } catch (const db::DbError& e) {
            // Asked only outside a unit of work: one open around `acao` is its owner's to end first.
            if (!e.isRecordLocked() || db::Database::openUnit()) throw;
            if (ui::message(kRegistroBloqueado, MsgKind::Plain, ui::Ok | ui::Cancel, kTituloBloqueado) != ui::Ok)
                return false;
        }
    }
}

void ExcluiLinhaPorChave(db::Table& tabela, const db::ProvisionalRows& linhas, const QVariantList& chave)
{
    db::removeProvisional(tabela.database(), linhas, chave);
    if (tabela.active()) tabela.invalidate();
}

bool GravaRegistroChave(db::Dataset& tabela)
{
    const auto* table = qobject_cast<db::Table*>(&tabela);
    // Asked before the post: a unit of work open around it is the caller's.
    const bool naUnidade = table && table->database().inTransaction();
    try {
        tabela.post();
        return true;
    } catch (const db::DbError& e) {
        const db::DbError erro =
            e.isKeyViolation()
                ? db::DbError(QStringLiteral("Registro ja existe - ") + e.message() + QLatin1Char('\n') +
                                  QStringLiteral("Tabela : ") + (table ? table->tableName() : tabela.name()),
                              e.kind())
                : e;
        // The failed post has failed the unit: what it wrote before goes back with it, and the one
        // who opened it tells the user once (a refused value as it stands, naming its box).
        if (naUnidade && !erro.field().isEmpty()) throw erro;
        if (naUnidade) throw db::withNothingSaved(erro, db::rolledBackMessage());
        if (e.isKeyViolation())
            ui::message(erro.message(), MsgKind::Information, ui::Ok);
        else
            ui::showError(e);
        return false;
    }
}

bool TrocaIndice(db::Table& tabela, const QString& nomeIndice)
{
    if (tabela.indexName() == nomeIndice) return true;
    int falhas = 0;
    for (;;) {
        try {
            tabela.close();
            tabela.setIndexName(nomeIndice);
            tabela.open();
            return true;
        } catch (const db::DbError& e) {
            qCWarning(lcCore) << "cannot switch" << tabela.tableName() << "to index" << nomeIndice << ":" << e.what();
            if (++falhas < 3) continue;
            falhas = 0;
            const QString pergunta = QStringLiteral("Impossivel mudar chave:") + nomeIndice +
                                     QStringLiteral(" do arquivo:") + tabela.tableName() +
                                     QStringLiteral(",tentar novamente");
            if (ui::message(pergunta, MsgKind::Error, ui::Yes | ui::No) != ui::Yes) {
                ui::message(QStringLiteral("Sair do programa e entrar novamente"));
                tabela.close();
                return false;
            }
        }
    }
}

namespace {

// Host names as folder names: letters, digits, '.', '_' and '-' kept, anything else '_'.
QString machineName()
{
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'_' && c != u'-') c = u'_';
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

// Work folders of programs of this machine that are no longer running are removed, so they do
// not pile up. Several machines may run from one shared program folder: their folders, and
// folders of unknown origin, are left alone, since no process of theirs can be checked here.
void removeStaleWorkFolders(const QString& root)
{
    const QString prefix = machineName() + QLatin1Char('-');
    const qint64 own = QCoreApplication::applicationPid();
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(prefix)) continue;
        bool numeric = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&numeric);
        if (!numeric || pid == own || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (!QDir(QDir(root).filePath(name)).removeRecursively())
            qCWarning(lcCore) << "cannot remove the abandoned work folder" << QDir(root).filePath(name);
    }
}

}  // namespace

QString workTableFolder()
{
    const QString root = os::Paths::programFile(QStringLiteral("TmpDb"));
    static QSet<QString> cleaned;  // once per program folder and run
    if (!cleaned.contains(root)) {
        cleaned.insert(root);
        removeStaleWorkFolders(root);
    }
    return QDir(root).filePath(machineName() + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()));
}

void CriaTabelaTemporaria(const QString& nomeTabela, db::Table& tabela)
{
    const QString pasta = workTableFolder();
    if (!os::Paths::ensureDir(pasta))
        throw db::DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta), db::DbError::Kind::Io);
    db::Database::markProcessPrivate(pasta);
    tabela.close();
    tabela.setDatabaseName(pasta);
    tabela.setTableName(nomeTabela);
    tabela.createTable();
}

}  // namespace plexon::core

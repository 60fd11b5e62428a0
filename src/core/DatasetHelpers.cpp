#include "core/DatasetHelpers.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <signal.h>
#include <QCoreApplication>
#include <QDir>
#include <cerrno>

namespace plexon::core {

using ui::MsgKind;

bool EditaRegistro(db::Dataset& dataSet)
{
    for (;;) {
        try {
            dataSet.edit();
            return true;
        } catch (const db::DbError& e) {
            if (!e.isRecordLocked()) {
                ui::message(e.message(), MsgKind::Error, ui::Ok);
                return false;
            }
            if (ui::message(QStringLiteral("Existe outro usuário alterando este registro"), MsgKind::Plain,
                            ui::Ok | ui::Cancel, QStringLiteral("Registro bloqueado")) != ui::Ok)
                return false;
        }
    }
}

bool GravaRegistroChave(db::Dataset& tabela)
{
    try {
        tabela.post();
        return true;
    } catch (const db::DbError& e) {
        if (e.message() == db::kKeyViolation) {
            const auto* table = qobject_cast<db::Table*>(&tabela);
            const QString name = table ? table->tableName() : tabela.name();
            ui::message(QStringLiteral("Registro ja existe - ") + e.message() + QLatin1Char('\n') +
                            QStringLiteral("Tabela : ") + name,
                        MsgKind::Information, ui::Ok);
        } else {
            ui::message(e.message(), MsgKind::Error, ui::Ok);
        }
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
        } catch (const db::DbError&) {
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

// Work folders of programs that are no longer running are removed, so they do not pile up.
void removeStaleWorkFolders(const QString& root)
{
    const QString own = QString::number(QCoreApplication::applicationPid());
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric || name == own || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(QDir(root).filePath(name)).removeRecursively();
    }
}

}  // namespace

QString PastaTabelasTemporarias()
{
    const QString root = os::Paths::programFile(QStringLiteral("TmpDb"));
    static bool cleaned = false;
    if (!cleaned) {
        cleaned = true;
        removeStaleWorkFolders(root);
    }
    return QDir(root).filePath(QString::number(QCoreApplication::applicationPid()));
}

void CriaTabelaTemporaria(const QString& nomeTabela, db::Table& tabela)
{
    const QString pasta = PastaTabelasTemporarias();
    if (!os::Paths::ensureDir(pasta)) throw db::DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    tabela.close();
    tabela.setDatabaseName(pasta);
    tabela.setTableName(nomeTabela);
    tabela.createTable();
}

}  // namespace plexon::core

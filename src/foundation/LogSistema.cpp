#include "foundation/LogSistema.h"

#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QHash>
#include <optional>

namespace plexon::foundation {

namespace {

// Adds (tipo, campo) unless some row already holds campo; campo is compared as stored. An empty
// name is a name like any other: the first one is catalogued, under the kind that brought it.
void cataloga(const db::TableDef& catalogo, const QString& tipo, const QString& nome)
{
    const QString campo = nome.left(catalogo.findField(QStringLiteral("Campo"))->size);
    db::Query existe(db::aliases::kBrixel,
                     QStringLiteral("SELECT COUNT(*) AS Qtd FROM LogSys_Tipos WHERE Campo = :Campo"));
    existe.bindValue(QStringLiteral("Campo"), campo);
    existe.open();
    if (existe.fieldByName(QStringLiteral("Qtd")).asInteger() > 0) return;
    db::Query insere(db::aliases::kBrixel,
                     QStringLiteral("INSERT INTO LogSys_Tipos (Tipo, Campo) VALUES (:Tipo, :Campo)"));
    insere.bindValue(QStringLiteral("Tipo"), tipo);
    insere.bindValue(QStringLiteral("Campo"), campo);
    insere.execSql();
}

}  // namespace

QString DescricaoAcaoLog(const QString& Acao)
{
    static const QHash<QString, QString> descricoes{
        {QStringLiteral("L"), QStringLiteral("Login")},           {QStringLiteral("A"), QStringLiteral("Acesso")},
        {QStringLiteral("C"), QStringLiteral("Consulta")},        {QStringLiteral("E"), QStringLiteral("Editar")},
        {QStringLiteral("X"), QStringLiteral("Excluir")},         {QStringLiteral("I"), QStringLiteral("Inserir")},
        {QStringLiteral("S"), QStringLiteral("Autentica Senha")}, {QStringLiteral("R"), QStringLiteral("Relatorio")},
    };
    return descricoes.value(Acao);
}

bool GravaLogSistema(int Filial, const QString& Janela, const QString& Acao, const QString& Usuario,
                     const QString& Tabela, const QString& Log)
{
    const QString descricao = DescricaoAcaoLog(Acao);
    const QString usuario = Usuario.trimmed().isEmpty() ? QStringLiteral("Nenhum") : Usuario;
    const QDateTime agora = os::Clock::now();
    bool naUnidade = false;
    try {
        db::Database& banco = db::Database::at(db::aliases::kBrixel);
        naUnidade = banco.inTransaction();
        const db::TableDef catalogo = tabelaLogSysTipos();
        const db::TableDef mes = tabelaLogSistema(agora.date());
        // A line of its own (an access, a report) records what the user did also where nothing
        // else is written (a record in "Consultar"); in the caller's unit it shares its fate.
        std::optional<db::BookkeepingWrites> registro;
        if (!naUnidade) registro.emplace(banco, QStringList{mes.name, catalogo.name});
        banco.ensureTable(catalogo);
        banco.ensureTable(mes);

        // The line and its names in the catalogue in one unit (the caller's, when one is open),
        // so that two workstations never add the same name twice and a line is never half there.
        db::WriteTransaction transacao(banco);
        db::Table log(db::aliases::kBrixel, mes.name);
        log.open();
        log.insert();
        log.setValue(QStringLiteral("Filial"), Filial);
        log.setValue(QStringLiteral("Data"), agora.date());
        log.setValue(QStringLiteral("Hora"), agora.time());
        log.setValueCut(QStringLiteral("Janela"), Janela);
        log.setValueCut(QStringLiteral("Acao"), Acao);
        log.setValueCut(QStringLiteral("Usuario"), usuario);
        log.setValueCut(QStringLiteral("Tabela"), Tabela);
        log.setValueCut(QStringLiteral("Log"), Log);
        try {
            log.post();
        } catch (...) {
            log.cancel();
            throw;
        }
        log.close();
        cataloga(catalogo, QStringLiteral("J"), Janela);
        cataloga(catalogo, QStringLiteral("A"), descricao);
        cataloga(catalogo, QStringLiteral("T"), Tabela);
        transacao.commit();
        return true;
    } catch (const db::DbError& e) {
        const QString texto = QStringLiteral("Erro ao gravar log de sistema : \n") + e.message() + QLatin1Char('\n');
        // What the line records goes without it nowhere: the unit of work around it rolls back
        // whole, and the one who opened it says so, once.
        if (naUnidade) throw db::DbError(texto, e.kind());
        ui::message(texto);
        return false;
    }
}

void GravaComLogSistema(db::Database& banco, const std::function<void()>& grava, int Filial, const QString& Janela,
                        const QString& Acao, const QString& Usuario, const QString& Log)
{
    db::WriteTransaction unidade(banco);
    grava();
    GravaLogSistema(Filial, Janela, Acao, Usuario, QString(), Log);
    unidade.commit();
}

}  // namespace plexon::foundation

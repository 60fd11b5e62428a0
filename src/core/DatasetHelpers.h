#pragma once
// The small routines every module uses on the shared tables: entering edit mode while another
// workstation may hold the record, posting with the "already exists" report, switching the
// active index, and creating a work table.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace plexon::db {
class Dataset;
class Table;
struct ProvisionalRows;
}  // namespace plexon::db

namespace plexon::core {

// What a user is told when another workstation holds the record.
inline const QString kRegistroBloqueado = QStringLiteral("Existe outro usuário alterando este registro");

// Puts the dataset in edit mode. While another user holds the record, asks
// "Existe outro usuário alterando este registro" (OK retries, Cancel gives up). Any other
// failure (the record was deleted, the table is broken) is shown with its text and gives
// up at once. True when the dataset is in edit (or insert) mode on return. Inside a unit of work
// nothing is asked or shown: the unit is to roll back whole, and DbError goes to its owner, saying
// why ("Existe outro usuário alterando este registro") and that nothing was saved.
bool EditaRegistro(db::Dataset& dataSet);

// Runs `acao`, which opens and ends its own unit of work; while it fails because another user
// holds a record, asks as EditaRegistro does (OK runs it again, Cancel gives up). Other errors, and
// every error inside a unit open around it, go to the caller. True when it ran.
bool RepeteEnquantoBloqueado(const std::function<void()>& acao);

// Posts the record (on disk and visible to every workstation when it returns). A duplicate
// key is reported as "Registro ja existe - Key violation." with the table's name; any other
// error with its text. On failure the record stays in insert or edit mode and false returns.
// Inside a unit of work the post is part of it: a failure throws DbError with that text and the
// unit's consequence instead ("Nada foi gravado…"; a refused value as it stands, to name its box),
// the unit rolls back whole and its owner shows the one message.
bool GravaRegistroChave(db::Dataset& tabela);

// The provisional row an editor's "Incluir" posted (one of `linhas`, its key `chave`), going with
// its "Cancelar": removed with its mark in one unit wherever the table stands (the master it
// follows may have moved since the row was posted), and the table reads its rows again.
void ExcluiLinhaPorChave(db::Table& tabela, const db::ProvisionalRows& linhas, const QVariantList& chave);

// Makes `nomeIndice` (empty: the primary key) the table's active index, closing and
// reopening it; asks whether to try again after every third failure.
bool TrocaIndice(db::Table& tabela, const QString& nomeIndice);

// Creates an empty work table `nomeTabela` ("Tmp220.db") from the table component's
// definition in this process's work folder (TmpDb under the program folder, one folder per
// machine and running program, "<host>-<pid>", so that programs started from one shared folder
// never share work tables). On a database server the folder's tables are temporary tables of
// this program's connection, which no other program sees and which go with the program.
// The table is left closed.
void CriaTabelaTemporaria(const QString& nomeTabela, db::Table& tabela);

// Folder of this process's work tables.
QString workTableFolder();

}  // namespace plexon::core

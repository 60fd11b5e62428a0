/*
 * Copies rows selected by a key from the current company into other companies' folders, either one
 * record with prompts to the user or a saved record across several tables and targets. Both paths
 * build the WHERE text and bound values from the key through `condicoesDaChave`, read the source
 * with a query and write the target through a filtered table cursor. `EmpresaDestinoCopia` carries
 * the chosen target company from one copy to the next. `copyRecord` reads every table first, then
 * writes each target in its own write transaction and stops at the first failure.
 */
#include "foundation/CopiaRegistrosEmpresa.h"

#include "foundation/CopiaEntrePastas.h"

#include "core/DatasetHelpers.h"
#include "data/CompanyFolders.h"
#include "foundation/Logging.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <memory>
#include <vector>

namespace plexon::foundation {

namespace {

const QString kSqlEmpresas = QStringLiteral(" SELECT Codigo as Codigo, Nome as Descricao FROM \"Empresa.DB\" Empresa ");

// The key as SQL conditions with their bound values.
struct Condicoes {
    QString texto;
    QVariantList valores;
};

Condicoes condicoesDaChave(const db::TableDef& tabela, const QStringList& campos, const QVariantList& valores)
{
    // The leading 0 = 0 keeps the text valid when every field is skipped; such a key selects all
    // rows.
    QStringList partes{QStringLiteral("0 = 0")};
    Condicoes c;
    for (int i = 0; i < campos.size(); ++i) {
        const db::FieldDef* campo = tabela.findField(campos[i].trimmed());
        if (!campo)
            throw db::DbError(db::withDetail(QStringLiteral("Erro interno do programa: a cópia do registro pede um "
                                                            "campo que a tabela não tem. ") +
                                                 db::kReportFault,
                                             QStringLiteral("tabela %1, campo %2").arg(tabela.name, campos[i])),
                              db::DbError::Kind::NotFound);
        // An auto-increment key field is left out of the condition, together with its value at the
        // same index.
        if (campo->type == db::FieldType::AutoInc) continue;  // numbered by each folder itself
        // Bound as the field's type (a date typed dd/MM/yyyy); a value of the wrong kind throws.
        const QVariant tipado = db::toFieldValue(valores.value(i), *campo);
        const QString nome = QStringLiteral("\"%1\"").arg(campo->name);
        // A null value, or an empty one in a text field, matches both stored forms: a blank "Obs"
        // gives ("Obs" IS NULL OR "Obs" = ''), with no bound value.
        if (tipado.isNull() || (db::isTextType(campo->type) && tipado.toString().isEmpty())) {
            partes << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(nome);
        } else {
            partes << nome + QStringLiteral(" = ?");
            c.valores << db::toStored(tipado, *campo);
        }
    }
    c.texto = partes.join(QStringLiteral(" AND "));
    return c;
}

// Asks for the target company when needed; empty when none was chosen.
QString empresaDestino(QWidget* Pai, bool EsqueceEmpresa, bool PerguntaEmpresa)
{
    if (EsqueceEmpresa) EmpresaDestinoCopia.clear();
    if (EmpresaDestinoCopia.isEmpty() || PerguntaEmpresa) {
        // The hidden line edit receives the selection's result; it starts with the previous
        // choice, so an unchanged selection keeps that company.
        QLineEdit escolha(Pai);
        escolha.setVisible(false);
        escolha.setText(EmpresaDestinoCopia);
        SelecaoMultipla(os::Paths::installDir(), kSqlEmpresas, QString(), QString(), QStringLiteral("Codigo"),
                        QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(), &escolha, 1);
        // An empty result clears the remembered company as well.
        EmpresaDestinoCopia = escolha.text().trimmed();
    }
    return EmpresaDestinoCopia;
}

// The source's fields into the target's, then the values `sobre` gives.
void copiaCampos(db::Dataset& origem, db::Table& destino, const QVariantMap& sobre)
{
    CopiaCampos(origem, destino);
    // The target's values are set after the field copy, so they override the source's, as with
    // another Filial.
    for (auto it = sobre.begin(); it != sobre.end(); ++it) destino.setValue(it.key(), it.value());
}

// The key with the values a target gives it.
QVariantMap chaveNoDestino(const QVariantMap& chave, const QVariantMap& valoresDoDestino)
{
    QVariantMap c = chave;
    // A target value replaces the key's value for the same field; with no target values, the key
    // is returned unchanged.
    for (auto it = valoresDoDestino.begin(); it != valoresDoDestino.end(); ++it) c.insert(it.key(), it.value());
    return c;
}

Condicoes condicoesDaChave(const db::TableDef& tabela, const QVariantMap& chave)
{
    return condicoesDaChave(tabela, chave.keys(), chave.values());
}

// One table of a record copy: its rows read once from the source.
struct TabelaLida {
    const db::TableDef* definicao;
    db::Database* origem;
    std::unique_ptr<db::Query> linhas;
};

// The target's rows of the key replaced by (or, inserting, joined by) the source's.
void copiaTabela(TabelaLida& t, const QString& pasta, const QVariantMap& chave, const QVariantMap& valoresDoDestino,
                 RecordCopyMode modo)
{
    const Condicoes condicoes = condicoesDaChave(*t.definicao, chaveNoDestino(chave, valoresDoDestino));
    db::Table destino(pasta, t.definicao->name);
    destino.setFilter(condicoes.texto, condicoes.valores);
    destino.setFiltered(true);
    destino.open();
    // In Replace mode the filtered cursor is emptied first; in Insert mode the existing rows stay
    // and the source's rows are added beside them.
    if (modo == RecordCopyMode::Replace)
        while (!destino.isEmpty()) destino.deleteRecord();  // each row's record lock taken
    db::Query& origem = *t.linhas;
    // The same source query is walked again from its first row for every target.
    for (origem.first(); !origem.eof(); origem.next()) {
        destino.insert();
        copiaCampos(origem, destino, valoresDoDestino);
        destino.post();
    }
}

}  // namespace

void CopiaRegistrosEmpresa(QWidget* Pai, const QString& CamposChave, const QString& ValoresChave,
                           const QString& NomeTabela, bool EsqueceEmpresa, bool PerguntaEmpresa)
{
    const db::TableDef* definicao = db::findTableDef(NomeTabela);
    // Only registered tables are copied; an unknown name throws before any prompt.
    if (!definicao)
        throw db::DbError(QStringLiteral("Tabela desconhecida: ") + NomeTabela, db::DbError::Kind::NotFound);

    const QString codigo = empresaDestino(Pai, EsqueceEmpresa, PerguntaEmpresa);
    // An empty choice stops here with a warning.
    if (codigo.isEmpty()) {
        ui::warning(QStringLiteral("Você deve selecionar ao menos um registro !"));
        return;
    }
    // A code that is not a number, or a company without a directory, stops with an error message.
    bool numero = false;
    const int cod = codigo.toInt(&numero);
    const QString diretorio = numero ? data::companyDirectory(cod) : QString();
    if (diretorio.trimmed().isEmpty()) {
        ui::message(QStringLiteral("Erro ao selecionar empresa de destino!!!"));
        return;
    }
    const std::optional<QString> pastaDestino = PastaEmpresaCopia(diretorio);
    if (!pastaDestino) return;
    const QString& pasta = *pastaDestino;

    QVariantList valoresChave;
    // Key fields and values are split on |, so "Filial|Cod_Clifor|Codigo" with "1|20|3" pairs
    // Filial with 1, and so on by position.
    for (const QString& v : DivideTexto(ValoresChave, QStringLiteral("|"), true)) valoresChave << v;
    const Condicoes chave =
        condicoesDaChave(*definicao, DivideTexto(CamposChave, QStringLiteral("|"), true), valoresChave);
    // The record is read from the current company's alias, and its row becomes the source of the
    // copy.
    db::Query origem(db::aliases::kBrixel,
                     QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(definicao->name, chave.texto));
    for (const QVariant& v : chave.valores) origem.addBindValue(v);
    origem.open();
    if (origem.isEmpty()) {
        ui::message(QStringLiteral("Registro não encontrado."));
        return;
    }

    db::Table destino(pasta, definicao->name);
    destino.setFilter(chave.texto, chave.valores);
    destino.setFiltered(true);
    destino.open();
    // When the record is missing in the target, it is inserted with every copied field and the
    // function ends.
    if (destino.isEmpty()) {
        destino.insert();
        CopiaCampos(origem, destino);
        destino.post();
        return;
    }
    if (ui::message(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                    ui::MsgKind::Confirmation, ui::Yes | ui::No) != ui::Yes)
        return;
    // When EditaRegistro refuses, the target record is left unchanged.
    if (!core::EditaRegistro(destino)) return;
    CopiaCampos(origem, destino);
    destino.post();
}

QList<RecordCopyResult> copyRecord(const QList<RecordCopyTable>& tables, const QList<RecordCopyTarget>& targets,
                                   const QVariantMap& key, RecordCopyMode mode,
                                   const std::function<void(const RecordCopyTarget&)>& progress)
{
    // Every table is read before the first target is written: each target gets the same rows.
    std::vector<TabelaLida> lidas;
    // Each table's rows are selected with the same key conditions and kept open as a query for all
    // targets.
    for (const RecordCopyTable& t : tables) {
        const db::TableDef* definicao = db::findTableDef(t.table);
        if (!definicao)
            throw db::DbError(QStringLiteral("Tabela desconhecida: ") + t.table, db::DbError::Kind::NotFound);
        const Condicoes condicoes = condicoesDaChave(*definicao, key);
        auto linhas = std::make_unique<db::Query>(
            t.source, QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(definicao->name, condicoes.texto));
        for (const QVariant& v : condicoes.valores) linhas->addBindValue(v);
        linhas->open();
        // The source Database is kept so that a target on the same database can be recognised by
        // its pointer.
        lidas.push_back({definicao, &db::Database::at(t.source), std::move(linhas)});
    }

    // Every result starts as NotMade; the targets after a failure keep that outcome because the
    // loop breaks.
    QList<RecordCopyResult> resultados(targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        const RecordCopyTarget& destino = targets[i];
        RecordCopyResult& resultado = resultados[i];
        if (progress) progress(destino);
        // A refused folder fails with its refusal text, and no later target is tried.
        if (!destino.folder) {
            resultado = {RecordCopyResult::Failed, destino.folder.refusal};
            break;
        }
        try {
            db::Database& banco = db::Database::at(destino.folder.folder);
            // True when the target's key values leave the key unchanged, as with an empty
            // keyValues or the same Filial.
            const bool mesmaChave = chaveNoDestino(key, destino.keyValues) == key;
            // All tables of one target share this transaction; commit is reached only when every
            // table has been written.
            db::WriteTransaction unidade(banco);
            for (TabelaLida& t : lidas) {
                // Writing a table onto the very rows it was read from is skipped.
                if (t.origem == &banco && mesmaChave) continue;  // the saved rows themselves
                copiaTabela(t, destino.folder.folder, key, destino.keyValues, mode);
            }
            unidade.commit();
            resultado.outcome = RecordCopyResult::Copied;
        } catch (const db::DbError& e) {
            qCWarning(lcFoundation).noquote()
                << "record copy to" << destino.folder.windowsFolder << "failed:" << e.message();
            // A record lock is reported with the shared lock message; any other error is reported
            // with the engine's text.
            resultado = {RecordCopyResult::Failed, e.isRecordLocked() ? core::kRegistroBloqueado : e.message()};
            break;
        }
    }
    return resultados;
}

}  // namespace plexon::foundation

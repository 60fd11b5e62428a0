#include "foundation/CopiaRegistrosEmpresa.h"

#include "foundation/CopiaEntrePastas.h"

#include "core/DatasetHelpers.h"
#include "data/CompanyFolders.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/Values.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

namespace plexon::foundation {

namespace {

const QString kSqlEmpresas = QStringLiteral(" SELECT Codigo as Codigo, Nome as Descricao FROM \"Empresa.DB\" Empresa ");

// The key as SQL conditions with their bound values.
struct Condicoes {
    QString texto;
    QVariantList valores;
};

Condicoes condicoesDaChave(const db::TableDef& tabela, const QString& CamposChave, const QString& ValoresChave)
{
    const QStringList campos = DivideTexto(CamposChave, QStringLiteral("|"), true);
    const QStringList valores = DivideTexto(ValoresChave, QStringLiteral("|"), true);
    QStringList partes{QStringLiteral("0 = 0")};
    Condicoes c;
    for (int i = 0; i < campos.size(); ++i) {
        const db::FieldDef* campo = tabela.findField(campos[i].trimmed());
        if (!campo)
            throw db::DbError(QStringLiteral("%1: Field '%2' not found").arg(tabela.name, campos[i]),
                              db::DbError::Kind::NotFound);
        if (campo->type == db::FieldType::AutoInc) continue;  // numbered by each folder itself
        // Bound as the field's type (a date typed dd/MM/yyyy); a value of the wrong kind throws.
        const QVariant tipado = db::toFieldValue(valores.value(i), *campo);
        const QString nome = QStringLiteral("\"%1\"").arg(campo->name);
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
        QLineEdit escolha(Pai);
        escolha.setVisible(false);
        escolha.setText(EmpresaDestinoCopia);
        SelecaoMultipla(os::Paths::installDir(), kSqlEmpresas, QString(), QString(), QStringLiteral("Codigo"),
                        QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(), &escolha, 1);
        EmpresaDestinoCopia = escolha.text().trimmed();
    }
    return EmpresaDestinoCopia;
}

}  // namespace

void CopiaRegistrosEmpresa(QWidget* Pai, const QString& CamposChave, const QString& ValoresChave,
                           const QString& NomeTabela, bool EsqueceEmpresa, bool PerguntaEmpresa)
{
    const db::TableDef* definicao = db::findTableDef(NomeTabela);
    if (!definicao)
        throw db::DbError(QStringLiteral("Tabela desconhecida: ") + NomeTabela, db::DbError::Kind::NotFound);

    const QString codigo = empresaDestino(Pai, EsqueceEmpresa, PerguntaEmpresa);
    if (codigo.isEmpty()) {
        ui::warning(QStringLiteral("Você deve selecionar ao menos um registro !"));
        return;
    }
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

    const Condicoes chave = condicoesDaChave(*definicao, CamposChave, ValoresChave);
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
    if (destino.isEmpty()) {
        destino.insert();
        CopiaCampos(origem, destino);
        destino.post();
        return;
    }
    if (ui::message(QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?"),
                    ui::MsgKind::Confirmation, ui::Yes | ui::No) != ui::Yes)
        return;
    if (!core::EditaRegistro(destino)) return;
    CopiaCampos(origem, destino);
    destino.post();
}

}  // namespace plexon::foundation

/*
 * Chooses the printed form for a level document from the installation number, then prints it.
 * LevelPrint positions its print data on the document and opens and ranges the due-date table. It
 * then replaces the chosen form's item query with the document's ORCAOFII rows joined to their
 * ORCAOFIC header, ordered by the three levels, and only then presents the form.
 */
#include "quotes/LevelPrintChoice.h"

#include "core/Contexto.h"
#include "foundation/PrintoutForms.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "quotes/PrintData.h"

namespace plexon::quotes {

namespace {

const QString kColunasNiveis = QStringLiteral("SELECT A.*, B.NUMORC, B.VALORTOTAL");
// Used when FormularioNiveis asks for explicit columns; it names COD_REDUZ a second time as
// PRECOUNI, while the other select passes every item column through A.*.
const QString kColunasExplicitas = QStringLiteral(
    "SELECT A.FILIAL, A.TIPO, A.NUMORCA, A.TIPOITEM, A.ITEM, A.NIVEL1,"
    "       A.NIVEL2, A.NIVEL3, A.COD_REDUZ, A.COD_REDUZ AS PRECOUNI,"
    "       A.DESCR_PROD, A.DESCR_PROD2, A.QUANTIDADE, A.PRECOUNILIQ,"
    "       A.TOTALITEM, B.NUMORC, B.VALORTOTAL");
const QString kOrigemNiveis = QStringLiteral(
    "  FROM ORCAOFII A, ORCAOFIC B"
    " WHERE A.FILIAL = :Filial AND A.TIPO = :Tipo AND A.NUMORCA = :Codigo"
    "   AND B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA"
    " ORDER BY NIVEL1, NIVEL2, NIVEL3");

}  // namespace

// An installation not listed gives nullopt, and btnImpOrcaClick then prints nothing and shows no
// message.
std::optional<FormularioNiveis> escolheImpressaoNiveis(int instalacao)
{
    switch (instalacao) {
        case 171:
        case 113:
            return FormularioNiveis{QStringLiteral("TfoEmiteOrcamentoSelvanor"), false};
        case 224:
            return FormularioNiveis{QStringLiteral("TfoEmiteOrcamentoMarquel"), true};
        case 81:
            return FormularioNiveis{QStringLiteral("TfoEmiteOrcamentoOuOP"), false};
        case 206:
            return FormularioNiveis{QStringLiteral("TfoEmiteOrcamentoGravilona"), false};
        default:
            return std::nullopt;
    }
}

QString sqlImpressaoNiveis(bool colunasExplicitas)
{
    return (colunasExplicitas ? kColunasExplicitas : kColunasNiveis) + kOrigemNiveis;
}

LevelPrint::LevelPrint(db::Table& header, db::Table& complement, db::Table& items, QObject* parent)
    : QObject(parent), dados_(new DocumentPrintData(header, complement, items, this))
{
    // Published beside the print datasets, under the name the forms read.
    TVencto = new db::Table(db::aliases::kBrixel, QStringLiteral("Vencto"), dados_);
    TVencto->setObjectName(QStringLiteral("TVencto"));
}

void LevelPrint::btnImpOrcaClick(const DocumentKey& chave, const QVariant& vctCodigo)
{
    if (chave.tipo.isEmpty()) return;
    // The document is positioned before the form is chosen, so a missing document is reported
    // whatever the installation.
    if (!dados_->posiciona(chave)) {
        ui::message(QStringLiteral("Registro não encontrado."));
        return;
    }
    if (!TVencto->active()) TVencto->open();
    // Opened on the first print only; each print sets its range to the document's branch and
    // vctCodigo.
    TVencto->setRange({chave.filial, vctCodigo});

    const std::optional<FormularioNiveis> escolha = escolheImpressaoNiveis(core::contexto().NumeroClienteInstalacao);
    if (!escolha) return;
    const foundation::PrintoutFormUse form = foundation::printoutForm(escolha->formulario);
    db::Query* consulta = form ? form->itemQuery() : nullptr;
    if (!consulta) {
        ui::warning(foundation::printoutUnavailableMessage(escolha->formulario));
        return;
    }
    // The query is closed and cleared before its text changes; the three bindValue names match
    // :Filial, :Tipo and :Codigo in kOrigemNiveis.
    consulta->close();
    consulta->clearSql();
    consulta->setCachedUpdates(true);
    consulta->setSql(sqlImpressaoNiveis(escolha->colunasExplicitas));
    consulta->bindValue(QStringLiteral("Filial"), chave.filial);
    consulta->bindValue(QStringLiteral("Tipo"), chave.tipo);
    consulta->bindValue(QStringLiteral("Codigo"), chave.codigo);
    consulta->open();
    // The query is opened and placed on its first row before the form reads it in present.
    consulta->first();
    form->present(*dados_);
}

}  // namespace plexon::quotes

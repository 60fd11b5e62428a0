/*
 * Builds the search pieces of the service registers' lists. PesquisaNaLista checks that a code
 * search is a whole number before core::PosicionaLista moves the list. caixaPesquisa and
 * gradeOrdenada wire a box's edits and a grid's header clicks to handlers run through
 * RegisterForm::runGuarded, so an error raised by a search shows at the forms' boundary.
 */
#include "services/SearchBox.h"

#include "core/ListSearch.h"
#include "foundation/FormControls.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Errors.h"
#include "platform/ui/OrderedGridModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace plexon::services {

void PesquisaNaLista(ui::DatasetModel& modelo, const QString& campo, bool porCodigo, const QString& texto)
{
    // A blank or spaces-only text leaves the list where it is and raises nothing.
    if (texto.trimmed().isEmpty()) return;
    if (porCodigo) {
        bool numero = false;
        // The check is on the trimmed text, so " 12 " passes, but the untrimmed text is what the
        // message names and the search gets; toInt also fails on values beyond int range, such as
        // 3000000000.
        texto.trimmed().toInt(&numero);
        if (!numero)
            throw db::DbError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto), db::DbError::Kind::InvalidValue);
    }
    core::PosicionaLista(modelo, campo, porCodigo ? core::BuscaLista::Codigo : core::BuscaLista::Inicio, texto);
}

QLineEdit* caixaPesquisa(const QString& nome, QObject* filtro, std::function<void()> busca)
{
    QLineEdit* caixa = foundation::edit(nome);
    caixa->installEventFilter(filtro);
    // textEdited fires only for user edits, not setText, so emptying the box from code starts no
    // search; `filtro` as context ends the connection with the form.
    QObject::connect(caixa, &QLineEdit::textEdited, filtro,
                     [busca = std::move(busca)] { foundation::RegisterForm::runGuarded(busca); });
    return caixa;
}

QTableView* gradeOrdenada(const QString& nome, ui::OrderedGridModel* modelo, std::function<void(int)> titulo)
{
    auto* grade = new QTableView;
    grade->setObjectName(nome);
    ui::bindTableView(grade, modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model is the connection's context, so clicks stop reaching `titulo` once the model is
    // gone.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, modelo,
                     [titulo = std::move(titulo)](int c) { foundation::RegisterForm::runGuarded([&titulo, c] { titulo(c); }); });
    return grade;
}

}  // namespace plexon::services

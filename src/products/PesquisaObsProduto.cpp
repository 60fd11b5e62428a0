/*
 * Builds the observation search's statement from the six filter boxes and runs it in a modal
 * dialog. MontaPesquisaObs turns the filter texts into one SQL string and an ordered list of bound
 * values, or into a refusal message when the code list is malformed. BtnPesquisarClick passes the
 * box texts and the current branch through it, then opens qrPesquisa with those values bound in
 * the same order. The grid shows qrPesquisa's rows. BtnSelecionarClick copies the current row's
 * Codigo into CodProdutoPesquisaObs and accepts, and done closes the query however the dialog
 * ends.
 */
#include "products/PesquisaObsProduto.h"

#include "core/Contexto.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/FormControls.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

// The codes of a list such as "10,25, 31"; nothing when a piece is no whole number.
std::optional<QVariantList> codigosDaLista(const QString& lista)
{
    QVariantList codigos;
    for (const QString& peca : lista.split(u',')) {
        bool ok = false;
        // Each piece is trimmed, so "10, 25" gives 10 and 25. An empty piece, as in "10,,25" or a
        // trailing comma, fails toInt and rejects the whole list.
        const int codigo = peca.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
        codigos << codigo;
    }
    return codigos;
}

}  // namespace

ConsultaPesquisaObs MontaPesquisaObs(int filial, const FiltrosPesquisaObs& f)
{
    ConsultaPesquisaObs c;
    c.sql = QStringLiteral(
        "SELECT Estproma.Filial AS Filial, Estproma.Cod_Reduz AS Codigo, Estproma.NOME1 AS Descricao, "
        "Estproma.MARCA AS Marca, Estproma.OBSERV1 AS Observ1, Estproma.REFERENCIA AS Referencia, "
        "ObseProd.Observacao AS Observacao FROM Estproma LEFT OUTER JOIN ObseProd "
        "ON ObseProd.Filial = Estproma.Filial AND ObseProd.Cod_Reduz = Estproma.Cod_Reduz "
        "WHERE Estproma.Filial = ?");
    // The branch is the first value and matches the first ? in the WHERE. Every later ? is
    // appended together with its value, so sql and valores must keep growing in step.
    c.valores << filial;
    // A box holding only spaces adds no code filter.
    if (!f.codigos.trimmed().isEmpty()) {
        const std::optional<QVariantList> codigos = codigosDaLista(f.codigos);
        if (!codigos) {
            // An empty sql with a recusa tells the caller not to run anything. The branch value
            // already added is left in valores.
            c.sql.clear();
            c.recusa = QStringLiteral("Código: \"%1\" não é uma lista de códigos de produto separados por vírgula "
                                      "(exemplo: 10,25,31).")
                           .arg(f.codigos);
            return c;
        }
        // One placeholder per code: "10,25,31" adds " AND Estproma.Cod_Reduz IN (?,?,?)" and
        // appends 10, 25 and 31 to valores.
        QStringList marcas;
        for (const QVariant& codigo : *codigos) {
            marcas << QStringLiteral("?");
            c.valores << codigo;
        }
        c.sql += QStringLiteral(" AND Estproma.Cod_Reduz IN (") + marcas.join(u',') + u')';
    }
    // Each pair ties a filter text to the column it searches. The order here fixes the order of
    // the LIKE placeholders and of their values.
    const std::pair<const QString*, const char*> textos[] = {{&f.nome, "Estproma.NOME1"},
                                                             {&f.marca, "Estproma.MARCA"},
                                                             {&f.observacao, "ObseProd.Observacao"},
                                                             {&f.observacaoFixa, "Estproma.OBSERV1"},
                                                             {&f.referencia, "Estproma.REFERENCIA"}};
    for (const auto& [texto, coluna] : textos) {
        // The text is not trimmed here, so a box holding only spaces still adds a condition.
        if (texto->isEmpty()) continue;
        // Each text is bound as a contains-pattern. The escape clause follows the placeholder so
        // that, as the header states, wildcard characters typed in a box match literally.
        c.sql += QStringLiteral(" AND ") + QLatin1String(coluna) + QStringLiteral(" LIKE ?") + QLatin1String(db::kLikeEscape);
        c.valores << db::containsPattern(*texto);
    }
    // Sequencia comes last, so a product's observation lines stay together and in order.
    c.sql += QStringLiteral(" ORDER BY Estproma.NOME1, Estproma.Cod_Reduz, ObseProd.Sequencia");
    return c;
}

TfoPesquisaObsProduto::TfoPesquisaObsProduto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foPesquisaObsProduto"));
    setWindowTitle(QStringLiteral("Brixel - Pesquisa por Observação do Produto:"));
    resize(860, 480);
    EdNome = foundation::edit(QStringLiteral("EdNome"), 45);
    EdObservacao = foundation::edit(QStringLiteral("EdObservacao"), 70);
    EdMarca = foundation::edit(QStringLiteral("EdMarca"), 20);
    EdCodigo = foundation::edit(QStringLiteral("EdCodigo"));
    EdObservacaoFixa = foundation::edit(QStringLiteral("EdObservacaoFixa"), 65);
    EdReferencia = foundation::edit(QStringLiteral("EdReferencia"), 16);
    auto* filtros = new QGridLayout;
    const std::pair<const char*, QLineEdit*> campos[] = {{"Nome", EdNome},
                                                         {"Observação", EdObservacao},
                                                         {"Marca", EdMarca},
                                                         {"Código", EdCodigo},
                                                         {"Observação (Fixa do cadastro de produtos)", EdObservacaoFixa},
                                                         {"Referência", EdReferencia}};
    int posicao = 0;
    for (const auto& [rotulo, edit] : campos) {
        // Three fields per row, each with its label above the box: position 4 goes to label row 2
        // and box row 3, column 1 (4 / 3 * 2 = 2, 4 % 3 = 1).
        filtros->addWidget(ui::fieldLabel(this, {}, QString::fromUtf8(rotulo), edit), posicao / 3 * 2, posicao % 3);
        filtros->addWidget(edit, posicao / 3 * 2 + 1, posicao % 3);
        ++posicao;
    }
    qrPesquisa = new db::Query(this);
    qrPesquisa->setObjectName(QStringLiteral("qrPesquisa"));
    auto* modelo = new ui::DatasetModel(qrPesquisa,
                                        {{QStringLiteral("Filial"), 40},
                                         {QStringLiteral("Codigo"), 60, QStringLiteral("Código")},
                                         {QStringLiteral("Descricao"), 220, QStringLiteral("Descrição")},
                                         {QStringLiteral("Marca"), 90},
                                         {QStringLiteral("Observ1"), 140},
                                         {QStringLiteral("Referencia"), 100, QStringLiteral("Referência")},
                                         {QStringLiteral("Observacao"), 220, QStringLiteral("Observação")}},
                                        this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, modelo);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::enterMovesToNextColumn(DBGrid1);
    // A double-click selects exactly as the Selecionar button does.
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfoPesquisaObsProduto::BtnSelecionarClick);
    BtnPesquisar = ui::namedButton(this, QStringLiteral("BtnPesquisar"), QStringLiteral("Pesquisar"));
    BtnCancelar = ui::namedButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    BtnSelecionar = ui::namedButton(this, QStringLiteral("BtnSelecionar"), QStringLiteral("Selecionar"));
    // No button is default, so pressing Enter in a filter box does not click one of them.
    for (QPushButton* b : {BtnPesquisar, BtnCancelar, BtnSelecionar}) b->setAutoDefault(false);
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] {
        try {
            BtnPesquisarClick();
        } catch (const db::DbError& e) {
            ui::error(e.message());
        }
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &TfoPesquisaObsProduto::BtnCancelarClick);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TfoPesquisaObsProduto::BtnSelecionarClick);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addLayout(ui::buttonRow({BtnPesquisar, BtnCancelar, BtnSelecionar}));
    layout->addWidget(DBGrid1, 1);
    ui::EnterMovesFocus::install(this);
    foundation::ConfiguraArmazenamentoForm(objectName(), this);
}

void TfoPesquisaObsProduto::BtnPesquisarClick()
{
    // Closing first leaves the grid empty when the new filters are refused.
    qrPesquisa->close();
    const ConsultaPesquisaObs c =
        MontaPesquisaObs(core::contexto().FilialAtual, {EdNome->text(), EdObservacao->text(), EdMarca->text(),
                                                        EdCodigo->text(), EdObservacaoFixa->text(), EdReferencia->text()});
    if (!c.recusa.isEmpty()) {
        ui::error(c.recusa);
        // The code list is the only filter that can be refused, so focus goes back to it.
        EdCodigo->setFocus();
        return;
    }
    qrPesquisa->setSql(c.sql);
    // Bindings from the last search are dropped before the new values are added by position, in
    // the order MontaPesquisaObs appended them.
    qrPesquisa->clearBindings();
    for (const QVariant& v : c.valores) qrPesquisa->addBindValue(v);
    qrPesquisa->open();
}

void TfoPesquisaObsProduto::BtnSelecionarClick()
{
    // With no open query, or no rows, there is nothing to pick and the dialog stays open.
    if (!qrPesquisa->active() || qrPesquisa->isEmpty()) return;
    CodProdutoPesquisaObs = qrPesquisa->fieldByName(QStringLiteral("Codigo")).asInteger();
    accept();
}

void TfoPesquisaObsProduto::BtnCancelarClick()
{
    reject();
}

void TfoPesquisaObsProduto::done(int resultado)
{
    // Runs on every exit (accept, reject or closing the window), so the query never stays open
    // after the dialog ends.
    qrPesquisa->close();
    QDialog::done(resultado);
}

}  // namespace plexon::products

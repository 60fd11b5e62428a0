/*
 * Prints the current branch's customers grouped under city headings, and also under state headings
 * when asked, two text lines per customer, and runs the dialog that collects the filter. The
 * dialog's Ok turns its fields into a FiltroClientesPorCidade, lets the user pick the print type
 * and confirm, then hands ImprimeClientesPorCidade to the text-report engine. That function
 * queries Clifor with the code, city and name ranges and any chosen cities. It walks the rows,
 * skipping other states and inactive rows, and writes through desceLinhaPorCidade so that a full
 * page gets cabecalhoPorCidade first. A side panel opened by '>>' fills the chosen-city list from
 * a distinct-city query.
 */
#include "customers/RelClientesPorCidade.h"

#include "core/Contexto.h"
#include "customers/CustomerReports.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/os/DateText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

using foundation::ImprimeTexto;

namespace {

// Installations that print the rating's message and the last purchase.
bool imprimeConceito(int instalacao)
{
    // Only these two installation numbers get the two extra columns; every other installation
    // prints without them.
    return instalacao == 132 || instalacao == 277;
}

// The page header: the engine's, two title lines, a line of dashes and a line skipped.
void cabecalhoPorCidade(bool comConceito)
{
    foundation::EstadoImpressao& e = foundation::impressao();
    foundation::ImprimeCabecalho(QStringLiteral("RELATORIO DE CLIENTES POR CIDADE: "), QString());
    const int l = e.LinhaAtual + 1;
    ImprimeTexto(l, 5, QStringLiteral("CODIGO"));
    ImprimeTexto(l, 12, QStringLiteral("NOME"));
    ImprimeTexto(l, 53, QStringLiteral("TELEFONE"));
    ImprimeTexto(l, 74, QStringLiteral("CONTATO"));
    ImprimeTexto(l, 91, QStringLiteral("ENDERECO"));
    // The second title line uses the columns of each customer's second line, so BAIRRO, CGC and
    // INS.ESTADUAL sit over the values written there.
    ImprimeTexto(l + 1, 53, QStringLiteral("BAIRRO"));
    ImprimeTexto(l + 1, 74, QStringLiteral("CGC"));
    ImprimeTexto(l + 1, 91, QStringLiteral("INS.ESTADUAL"));
    if (comConceito) {
        // These titles match columns that records fill only under the same flag, so every
        // desceLinhaPorCidade call must pass the value the records use.
        ImprimeTexto(l + 1, 109, QStringLiteral("CONC"));
        ImprimeTexto(l + 1, 126, QStringLiteral("ULT.COMPRA"));
    }
    // The rule spans the job's full LarguraRelatorio.
    ImprimeTexto(l + 2, 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
    e.LinhaAtual = l + 4;
}

// One line down; on a full page the header first. Gives the line to write on.
int desceLinhaPorCidade(bool comConceito)
{
    foundation::EstadoImpressao& e = foundation::impressao();
    ++e.LinhaAtual;
    if (e.LinhaAtual > e.TamanhoPagina - 4) cabecalhoPorCidade(comConceito);
    return e.LinhaAtual;
}

}  // namespace

int ImprimeClientesPorCidade(const FiltroClientesPorCidade& f)
{
    // The seven placeholders here are bound in order by the loop below, and binding is positional,
    // so any later placeholder must be bound after them. The outer join keeps customers without a
    // rating, with MSG_TELA empty.
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT C.COD_CLIFOR, C.NOME, C.DDDFone1, C.TELEFONE1, C.NOM_CONTAT, C.ENDERECO,"
                               "       C.NUMERO, C.BAIRRO, C.CGC, C.INSC_EST, C.DATA_ULTC, C.CIDADE, C.ESTADO,"
                               "       C.Ativo, K.MSG_TELA"
                               "  FROM Clifor C LEFT OUTER JOIN Conceito K ON (K.Cod_Conc = C.Cod_Conc)"
                               " WHERE C.Filial = ? AND C.Cod_Clifor >= ? AND C.Cod_Clifor <= ?"
                               "   AND %1(C.Cidade) >= ? AND %1(C.Cidade) <= ? AND %1(C.Nome) >= ? AND %1(C.Nome) <= ?")
                    .arg(QLatin1String(db::kFoldFunction)));
    // City and name bounds compare as the name index does: case and accents folded.
    for (const QVariant& v : QVariantList{f.filial, f.codigoInicial, f.codigoFinal, db::foldText(f.cidadeInicial),
                                          db::foldText(f.cidadeFinal), db::foldText(f.nomeInicial),
                                          db::foldText(f.nomeFinal)})
        q.addBindValue(v);
    // Each chosen city adds one placeholder, bound after the seven above so the values line up
    // with the SQL text. Cities compare unfolded, exactly as the distinct-city query lists them.
    // An empty list adds no condition.
    if (!f.cidades.isEmpty()) {
        QStringList marcas;
        for (const QString& cidade : f.cidades) {
            marcas << QStringLiteral("?");
            q.addBindValue(cidade);
        }
        q.addSql(QStringLiteral("AND C.CIDADE IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    // With separation, state leads the sort so each state's rows are contiguous. Without it, city
    // leads and the state only splits same-named cities; those still get separate headings because
    // a state change also counts as a new city.
    q.addSql(db::foldedOrderBy(f.separarPorEstado ? QStringLiteral("ORDER BY C.ESTADO, C.CIDADE, C.NOME, C.COD_CLIFOR")
                                                  : QStringLiteral("ORDER BY C.CIDADE, C.ESTADO, C.NOME, C.COD_CLIFOR")));
    q.open();

    const bool conceito = f.colunasConceito;
    const auto t = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    bool primeiroEstado = true, primeiraCidade = true;
    QString estadoAnterior, cidadeAnterior;
    int impressos = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString estado = t("ESTADO");
        const QString cidade = t("CIDADE");
        // The state and active filters run here rather than in SQL, so skipped rows take no line
        // and are not counted. The state compares exactly as typed, case included, and only an
        // Ativo equal to false is dropped.
        if (!f.estado.isEmpty() && estado != f.estado) continue;
        if (!f.inativos && q.value(QStringLiteral("Ativo")) == QVariant(false)) continue;
        // This line is taken before any heading. For a continuing city it is the record's first
        // line; for a new group after the first, it stays blank as a separator.
        int l = desceLinhaPorCidade(conceito);
        const QString linhaCidade = QStringLiteral("CIDADE: ") + cidade + QStringLiteral(" / ") + estado;
        // Both flags start true, so the first printed row always opens its groups. estadoAnterior
        // is tracked even without separation, so a change of state also forces a new city heading.
        const bool novoEstado = primeiroEstado || estado != estadoAnterior;
        const bool novaCidade = primeiraCidade || novoEstado || cidade != cidadeAnterior;
        if (f.separarPorEstado && novoEstado) {
            if (!primeiroEstado) l = desceLinhaPorCidade(conceito);
            ImprimeTexto(l, 1, QStringLiteral("ESTADO: ") + estado);
            l = desceLinhaPorCidade(conceito);
            ImprimeTexto(l, 3, linhaCidade);
            l = desceLinhaPorCidade(conceito);
        } else if (novaCidade) {
            // A new city heading, indented to column 3, is preceded by a blank line except for the
            // first city printed.
            if (!primeiraCidade) l = desceLinhaPorCidade(conceito);
            ImprimeTexto(l, 3, linhaCidade);
            l = desceLinhaPorCidade(conceito);
        }
        primeiroEstado = primeiraCidade = false;
        estadoAnterior = estado;
        cidadeAnterior = cidade;

        // The area code and the number share the phone column, with the number starting five
        // columns after the area code.
        ImprimeTexto(l, 5, CodigoSeisDigitos(q.value(QStringLiteral("COD_CLIFOR"))));
        ImprimeTexto(l, 12, t("NOME"));
        ImprimeTexto(l, 53, t("DDDFone1"));
        ImprimeTexto(l, 58, t("TELEFONE1"));
        ImprimeTexto(l, 74, t("NOM_CONTAT"));
        ImprimeTexto(l, 91, t("ENDERECO") + QStringLiteral(", ") + t("NUMERO"));
        l = desceLinhaPorCidade(conceito);
        // The second line fills the columns titled on the header's second line.
        ImprimeTexto(l, 53, t("BAIRRO"));
        ImprimeTexto(l, 74, t("CGC"));
        ImprimeTexto(l, 91, t("INSC_EST"));
        if (conceito) {
            // The rating message is cut to 15 characters so it ends before the last-purchase date
            // at column 126.
            ImprimeTexto(l, 109, t("MSG_TELA").left(15));
            ImprimeTexto(l, 126, os::formatDate(q.value(QStringLiteral("DATA_ULTC")).toDate()));
        }
        // Only rows that passed both in-loop filters are counted.
        ++impressos;
    }
    return impressos;
}

TfoRelClientesPorCidade::TfoRelClientesPorCidade(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foRelClientesPorCidade"));
    setWindowTitle(QStringLiteral("Clientes por Cidade"));
    // Closing deletes the dialog, and the destructor clears foRelClientesPorCidade, so the next
    // AbreRelClientesPorCidade builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* filtros = new QWidget(this);
    filtros->setObjectName(QStringLiteral("PanelFiltros"));
    // The filter column is the closed width less the 10-pixel margins on each side set below (355
    // - 20 = 335).
    filtros->setFixedWidth(kLarguraFechada - 20);
    const auto caixa = [filtros](const char* nome, const QString& texto) {
        auto* e = new QLineEdit(texto, filtros);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    // The boxes start with codes 000000 to 999999 and, for city and name, an empty lower bound and
    // a run of 'z' as the upper bound.
    edCodigoInicial = caixa("edCodigoInicial", QStringLiteral("000000"));
    edCodigoFinal = caixa("edCodigoFinal", QStringLiteral("999999"));
    edCidadeInicial = caixa("edCidadeInicial", QString());
    edCidadeFinal = caixa("edCidadeFinal", QString(31, QLatin1Char('z')));
    edNomeInicial = caixa("edNomeInicial", QString());
    edNomeFinal = caixa("edNomeFinal", QString(27, QLatin1Char('z')));
    edEstado = caixa("edEstado", QString());
    edEstado->setMaxLength(2);
    edEstado->setFixedWidth(40);
    cbImprimirInativos = new QCheckBox(QStringLiteral("Imprimir Inativos"), filtros);
    cbImprimirInativos->setObjectName(QStringLiteral("cbImprimirInativos"));
    cbSepararPorEstado = new QCheckBox(QStringLiteral("Separar Clientes por Estado"), filtros);
    cbSepararPorEstado->setObjectName(QStringLiteral("cbSepararPorEstado"));
    btOk = ui::namedButton(filtros, QStringLiteral("btOk"), QStringLiteral("Ok"));
    btCancelar = ui::namedButton(filtros, QStringLiteral("btCancelar"), QStringLiteral("Cancelar"));
    btFiltroCidades = ui::namedButton(filtros, QStringLiteral("btFiltroCidades"), QStringLiteral(">>"));
    btFiltroCidades->setFixedWidth(36);
    auto* g = new QGridLayout(filtros);
    const QList<std::pair<QString, QLineEdit*>> linhas{
        {QStringLiteral("Codigo Inicial"), edCodigoInicial}, {QStringLiteral("Codigo Final"), edCodigoFinal},
        {QStringLiteral("Cidade Inicial"), edCidadeInicial}, {QStringLiteral("Cidade Final"), edCidadeFinal},
        {QStringLiteral("Nome inicial"), edNomeInicial},     {QStringLiteral("Nome Final"), edNomeFinal},
        {QStringLiteral("Estado"), edEstado}};
    // Rows 0 to 6 hold the seven captioned fields. The checkboxes, buttons and a stretch row
    // follow at 7 to 10, and the stretch keeps everything at the top.
    for (int i = 0; i < linhas.size(); ++i) {
        g->addWidget(ui::fieldLabel(filtros, {}, linhas[i].first, linhas[i].second), i, 0);
        g->addWidget(linhas[i].second, i, 1, Qt::AlignLeft);
        linhas[i].second->setMinimumWidth(linhas[i].second == edEstado ? 40 : 220);
    }
    g->addWidget(cbImprimirInativos, 7, 0, 1, 2);
    g->addWidget(cbSepararPorEstado, 8, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btFiltroCidades);
    botoes->addStretch(1);
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    g->addLayout(botoes, 9, 0, 1, 2);
    g->setRowStretch(10, 1);

    PanelCidades = new QWidget(this);
    PanelCidades->setObjectName(QStringLiteral("PanelCidades"));
    edPesqCidade = new QLineEdit(PanelCidades);
    edPesqCidade->setObjectName(QStringLiteral("edPesqCidade"));
    // This query has no Filial condition, so it lists the cities of every branch. It is opened
    // only by the first requested show or by Ok.
    qrCidades = new db::Query(db::aliases::kBrixel,
                              QStringLiteral("SELECT CIDADE FROM CLIFOR GROUP BY CIDADE ORDER BY CIDADE"), this);
    qrCidades->setObjectName(QStringLiteral("qrCidades"));
    modeloCidades_ = new ui::DatasetModel(qrCidades, {{QStringLiteral("CIDADE"), 200, QStringLiteral("Cidade")}}, this);
    DBGridCidades = new QTableView(PanelCidades);
    DBGridCidades->setObjectName(QStringLiteral("DBGridCidades"));
    ui::bindTableView(DBGridCidades, modeloCidades_);
    // Double-clicks arrive at a view's viewport, not at the view itself, so the filter is
    // installed on the viewport for both lists.
    DBGridCidades->viewport()->installEventFilter(this);
    lbCidadesSelecionadas = new QListWidget(PanelCidades);
    lbCidadesSelecionadas->setObjectName(QStringLiteral("lbCidadesSelecionadas"));
    lbCidadesSelecionadas->viewport()->installEventFilter(this);
    const auto seta = [this](const char* nome, const QString& texto) {
        QPushButton* b = ui::namedButton(PanelCidades, QLatin1String(nome), texto);
        b->setFixedWidth(36);
        b->setAutoDefault(false);
        return b;
    };
    btAdiciona = seta("btAdiciona", QStringLiteral(">"));
    btAdicionaTodas = seta("btAdicionaTodas", QStringLiteral(">>"));
    btLimpa = seta("btLimpa", QStringLiteral("<<"));
    btRemove = seta("btRemove", QStringLiteral("<"));
    auto* setas = new QVBoxLayout;
    setas->addStretch(1);
    for (QPushButton* b : {btAdiciona, btAdicionaTodas, btLimpa, btRemove}) setas->addWidget(b);
    setas->addStretch(1);
    auto* lista = new QVBoxLayout;
    lista->addWidget(edPesqCidade);
    lista->addWidget(DBGridCidades, 1);
    auto* selecionadas = new QVBoxLayout;
    selecionadas->addWidget(new QLabel(QStringLiteral("Cidades selecionadas para filtrar :"), PanelCidades));
    selecionadas->addWidget(lbCidadesSelecionadas, 1);
    auto* painel = new QHBoxLayout(PanelCidades);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addLayout(lista, 1);
    painel->addLayout(setas);
    painel->addLayout(selecionadas, 1);
    PanelCidades->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(filtros);
    layout->addWidget(PanelCidades, 1);
    resize(kLarguraFechada, 360);

    // In a QDialog an autoDefault button is pressed by Enter from the fields. Turning it off here
    // and on the arrow buttons keeps Enter from triggering Ok, Cancel or a transfer.
    for (QPushButton* b : {btOk, btCancelar, btFiltroCidades}) b->setAutoDefault(false);
    // guardado turns a member action into a slot that runs it inside RegisterForm::runGuarded.
    // Cancel and the search box are connected without it.
    const auto guardado = [this](void (TfoRelClientesPorCidade::*acao)()) {
        return [this, acao] { foundation::RegisterForm::runGuarded([this, acao] { (this->*acao)(); }); };
    };
    connect(btOk, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btOkClick));
    connect(btCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(btFiltroCidades, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btFiltroCidadesClick));
    connect(btAdiciona, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btAdicionaClick));
    connect(btAdicionaTodas, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btAdicionaTodasClick));
    connect(btLimpa, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btLimpaClick));
    connect(btRemove, &QPushButton::clicked, this, guardado(&TfoRelClientesPorCidade::btRemoveClick));
    connect(edPesqCidade, &QLineEdit::textChanged, this, &TfoRelClientesPorCidade::edPesqCidadeChange);
    ui::EnterMovesFocus::install(this);
}

TfoRelClientesPorCidade::~TfoRelClientesPorCidade()
{
    if (foRelClientesPorCidade == this) foRelClientesPorCidade = nullptr;
}

void TfoRelClientesPorCidade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program opens the city query, and only while it is closed. A
    // show from the window system leaves it alone. The model is reloaded after opening so the grid
    // shows the rows.
    if (!event->spontaneous() && !qrCidades->active())
        foundation::RegisterForm::runGuarded([this] {
            qrCidades->open();
            modeloCidades_->reload();
        });
}

void TfoRelClientesPorCidade::btFiltroCidadesClick()
{
    if (!PanelCidades->isVisible()) {
        // The closed position is saved before widening, so hiding the panel puts the dialog back
        // where it was even if the wider window was moved.
        posicaoFechada_ = pos();
        PanelCidades->show();
        resize(kLarguraAberta, height());
        btFiltroCidades->setText(QStringLiteral("<<"));
        btFiltroCidades->setToolTip(QStringLiteral("Oculta filtro por cidades"));
    } else {
        PanelCidades->hide();
        // Activating the layout right after hiding drops the panel from the minimum width at once,
        // so the resize to the closed width is not held wider.
        layout()->activate();
        resize(kLarguraFechada, height());
        move(posicaoFechada_);
        btFiltroCidades->setText(QStringLiteral(">>"));
        btFiltroCidades->setToolTip(QString());
    }
}

QString TfoRelClientesPorCidade::cidadeAtual() const
{
    // This returns an empty string when the query is closed or has no rows, so no field is read
    // without a current row.
    return qrCidades->active() && !qrCidades->isEmpty() ? qrCidades->fieldByName(QStringLiteral("CIDADE")).asString()
                                                        : QString();
}

void TfoRelClientesPorCidade::btAdicionaClick()
{
    if (!qrCidades->active() || qrCidades->isEmpty()) return;
    const QString cidade = cidadeAtual();
    // A city already listed is not added again, and the cursor moves on either way. Clicking '>'
    // three times from 'A' offers 'A', 'B' and 'C' in turn.
    if (lbCidadesSelecionadas->findItems(cidade, Qt::MatchExactly).isEmpty()) lbCidadesSelecionadas->addItem(cidade);
    qrCidades->next();
}

void TfoRelClientesPorCidade::btAdicionaTodasClick()
{
    // The list is rebuilt from every query row read by index rather than through the cursor, so it
    // holds each listed city once.
    lbCidadesSelecionadas->clear();
    for (int i = 0; i < qrCidades->recordCount(); ++i)
        lbCidadesSelecionadas->addItem(qrCidades->rowAt(i).values[0].toString());
}

void TfoRelClientesPorCidade::btLimpaClick()
{
    lbCidadesSelecionadas->clear();
}

void TfoRelClientesPorCidade::btRemoveClick()
{
    // With no current item this deletes a null pointer, which does nothing. Deleting a
    // QListWidgetItem also removes it from the list.
    delete lbCidadesSelecionadas->currentItem();
}

void TfoRelClientesPorCidade::edPesqCidadeChange()
{
    // Both sides are folded, so typing 'sao' finds 'São Paulo'. The first row in query order whose
    // folded name starts with the text becomes current. Empty text, a closed query or no match
    // leaves the position as it was.
    const QString procurado = db::foldText(edPesqCidade->text());
    if (procurado.isEmpty() || !qrCidades->active()) return;
    for (int i = 0; i < qrCidades->recordCount(); ++i)
        if (db::foldText(qrCidades->rowAt(i).values[0].toString()).startsWith(procurado)) {
            modeloCidades_->moveTo(i);
            return;
        }
}

bool TfoRelClientesPorCidade::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The actions run queued, after the view has finished with the double-click, and the event
        // is passed on rather than consumed.
        if (watched == DBGridCidades->viewport()) QMetaObject::invokeMethod(this, [this] { btAdicionaClick(); }, Qt::QueuedConnection);
        if (watched == lbCidadesSelecionadas->viewport())
            QMetaObject::invokeMethod(this, [this] { btRemoveClick(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TfoRelClientesPorCidade::btOkClick()
{
    FiltroClientesPorCidade f;
    // The code boxes are checked in turn; the first one CodigoDaCaixa rejects ends Ok with nothing
    // printed and the dialog still open.
    const std::optional<int> inicial = CodigoDaCaixa(QStringLiteral("Codigo Inicial"), edCodigoInicial->text());
    if (!inicial) return;
    const std::optional<int> final_ = CodigoDaCaixa(QStringLiteral("Codigo Final"), edCodigoFinal->text());
    if (!final_) return;
    f.filial = core::contexto().FilialAtual;
    f.codigoInicial = *inicial;
    f.codigoFinal = *final_;
    f.cidadeInicial = edCidadeInicial->text();
    f.cidadeFinal = edCidadeFinal->text();
    f.nomeInicial = edNomeInicial->text();
    f.nomeFinal = edNomeFinal->text();
    f.estado = edEstado->text();
    f.inativos = cbImprimirInativos->isChecked();
    f.separarPorEstado = cbSepararPorEstado->isChecked();
    f.colunasConceito = imprimeConceito(core::contexto().NumeroClienteInstalacao);
    // Every city selected is the same as none: no city condition.
    if (!qrCidades->active()) qrCidades->open();
    // recordCount needs the city query open, which the line above ensures when the panel was never
    // shown. With 12 cities, selecting 3 sends those 3; selecting all 12 sends none.
    if (lbCidadesSelecionadas->count() < qrCidades->recordCount())
        for (int i = 0; i < lbCidadesSelecionadas->count(); ++i) f.cidades << lbCidadesSelecionadas->item(i)->text();

    foundation::EstadoImpressao& e = foundation::impressao();
    // These job settings are made before EscolheTipoImpressao. Cancelling it or the confirmation
    // returns with the dialog still open.
    e.ModoImpressao = QLatin1Char('T');
    e.ComandoCompressao = foundation::kComandoCompactado;
    if (foundation::EscolheTipoImpressao() != QDialog::Accepted) return;
    if (!ui::confirm(QStringLiteral("Confirma Emissao"))) return;
    // The report runs on the engine at width 136, and close() afterwards deletes the dialog.
    ExecutaRelatorioTexto(kLarguraClientesPorCidade, [&f] { ImprimeClientesPorCidade(f); });
    close();
}

void AbreRelClientesPorCidade()
{
    core::contexto().SistemaClifor = QStringLiteral("0");
    // An existing dialog is reused and brought forward; a closed one was deleted and is built
    // again.
    if (!foRelClientesPorCidade) foRelClientesPorCidade = new TfoRelClientesPorCidade;
    MostraNaFrente(foRelClientesPorCidade);
}

}  // namespace plexon::customers

/*
 * Drives printing from the document list and from the editor's "Impressão" page. btnImpOrcaClick
 * positions the print data on the document, then, by escolheImpressao, previews a report, hands
 * the item query to a firm's form, fills the production-order copies, or fills qrImpr and opens
 * this page. On the page the grid shows qrImpr with an editable tick. "Imprimir" drops the
 * unticked rows and picks the output by escolheSaida; "Cancelar" closes the query and emits
 * cancelado. tipo_ is set only by btnImpOrcaClick, so the page's buttons depend on that call
 * having run first.
 */
#include "quotes/PrintPage.h"

#include "core/Contexto.h"
#include "foundation/FormControls.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/PrintoutForms.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "quotes/PrintData.h"
#include "quotes/QuoteReports.h"
#include "quotes/TextPrintouts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::quotes {

namespace {

// The items grid: read-only but for the print tick, which changes the query's cache only.
class ItemTickModel : public ui::DatasetModel {
public:
    ItemTickModel(db::Query* query, QList<ui::GridColumn> columns, QObject* parent)
        : DatasetModel(query, std::move(columns), parent), query_(query)
    {
    }

protected:
    Qt::ItemFlags cellFlags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = DatasetModel::cellFlags(index);
        // Only the IMPRIMIR column becomes checkable and editable; every other cell keeps the
        // read-only flags of the base model.
        if (tick(index)) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
        return f;
    }

    // Accepts only a check-state change on the tick column. moveTo puts the query's cursor on the
    // clicked row, so edit and post write that row's tick into the cache.
    bool setCellData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!tick(index) || role != Qt::CheckStateRole) return false;
        moveTo(index.row());
        query_->edit();
        query_->setValue(kCampoImprimir, value.toInt() == Qt::Checked);
        query_->post();
        // Tells the view to repaint the box, since the value was written to the query and not to
        // the model.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    bool tick(const QModelIndex& index) const
    {
        // QList::value returns a default column for an out-of-range index, whose field never
        // equals IMPRIMIR.
        return index.isValid() && columns().value(index.column()).field == kCampoImprimir;
    }
    db::Query* query_;
};

// Under installation 163 this picks the short service-order text over the quote/order text.
const QString kGrupoOsv = QStringLiteral("Osv");

void mostraRelatorio(RelatorioEditor relatorio, DocumentPrintData& dados)
{
    print::previewReport(*criaRelatorio(relatorio, dados));
}

}  // namespace

PrintPage::PrintPage(foundation::RegisterForm& editor, QWidget* pagina, db::Table& header, db::Table& complement,
                     db::Table& items)
    : QObject(&editor), editor_(editor), pagina_(pagina), dados_(new DocumentPrintData(header, complement, items, this))
{
    DBGrid3 = new QTableView(pagina);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    auto* modelo =
        new ItemTickModel(dados_->qrImpr,
                          {{QStringLiteral("Item"), 40},
                           {QStringLiteral("TipoItem"), 50, QStringLiteral("Tipo")},
                           {QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                           {QStringLiteral("Descr_Prod"), 300, QStringLiteral("Descrição")},
                           foundation::colunaPreco(QStringLiteral("Quantidade"), 80, {}, 3),
                           foundation::colunaPreco(QStringLiteral("PrecoUniLiq"), 90, QStringLiteral("Preco Un.Líq.")),
                           {kCampoImprimir, 60, QStringLiteral("Imprimir")}},
                          this);
    ui::bindTableView(DBGrid3, modelo);
    // With every trigger on, one click toggles a tick; the flags keep all other columns
    // uneditable.
    DBGrid3->setEditTriggers(QAbstractItemView::AllEditTriggers);

    CheckBox1 = new QCheckBox(QStringLiteral("Impressão Tipo Texto"), pagina);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button19 =
        editor.makeButton(pagina, QStringLiteral("Button19"), QStringLiteral("Imprimir"), [this] { Button19Click(); });
    Button21 = editor.makeButton(pagina, QStringLiteral("Button21"), QStringLiteral("Cancelar"), [this] {
        // Closing the query also closes its detail tables (beforeClose), and Button19 then does
        // nothing until the page is filled again.
        dados_->qrImpr->close();
        emit cancelado();
    });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CheckBox1);
    botoes->addStretch(1);
    botoes->addWidget(Button19);
    botoes->addWidget(Button21);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGrid3, 1);
    layout->addLayout(botoes);
}

void PrintPage::btnImpOrcaClick(const DocumentKey& chave)
{
    // An empty type means no document is chosen, so the click does nothing.
    if (chave.tipo.isEmpty()) return;
    // Positioning comes before every branch below, so each output reads this document's header and
    // lookups.
    if (!dados_->posiciona(chave)) {
        ui::message(QStringLiteral("Registro não encontrado."));
        return;
    }
    // Kept for TabSheet9Enter and Button19Click.
    tipo_ = chave.tipo;
    const core::Contexto& c = core::contexto();
    const QString modelo =
        foundation::LeParametroTexto(QStringLiteral("Brixel"), c.FilialAtual, QStringLiteral("ModeloOs_Orcam"));
    const EscolhaImpressao escolha = escolheImpressao(modelo, c.NumeroClienteInstalacao, c.NomeFilial);
    switch (escolha.tipo) {
        case Impressao::Eletronica:
            mostraRelatorio(RelatorioEditor::OS_Eletronica, *dados_);
            break;
        case Impressao::FormularioFirma:
            entregaAoFormulario(escolha, chave);
            break;
        case Impressao::OrdemProducao:
            // The production order reads the editor's items table, not qrImpr.
            ordemDeProducao(escolha.formulario);
            break;
        case Impressao::PaginaImpressao:
            mostraPagina(chave, escolha.ordem);
            break;
    }
}

void PrintPage::entregaAoFormulario(const EscolhaImpressao& escolha, const DocumentKey& chave)
{
    const foundation::PrintoutFormUse form = foundation::printoutForm(escolha.formulario);
    db::Query* consulta = form ? form->itemQuery() : nullptr;
    if (!consulta) {
        ui::warning(foundation::printoutUnavailableMessage(escolha.formulario));
        return;
    }
    // The form's own query is filled with every row ticked, so every item goes on its paper.
    DocumentPrintData::preparaConsulta(*consulta, chave, escolha.ordem, true);
    form->present(*dados_);
}

void PrintPage::ordemDeProducao(const QString& formulario)
{
    const foundation::PrintoutFormUse form = foundation::printoutForm(formulario);
    db::Dataset* copias = form ? form->memoryTable() : nullptr;
    if (!copias) {
        ui::warning(foundation::printoutUnavailableMessage(formulario));
        return;
    }
    copias->close();
    copias->open();
    db::Table& itens = dados_->tbOrcai;
    if (!itens.active()) itens.open();
    // Two passes write one row per item, each tagged with its copy number, so three items give six
    // rows; the isEmpty test keeps an empty items table from adding any.
    for (int copia = 1; copia <= 2; ++copia)
        for (itens.first(); !itens.eof() && !itens.isEmpty(); itens.next()) {
            copias->append();
            copias->setValue(QStringLiteral("JtmpCopia"), copia);
            copias->setValue(QStringLiteral("JtmpQuantidade"), itens.value(QStringLiteral("Quantidade")));
            copias->setValue(QStringLiteral("JtmpReferencia"), itens.value(QStringLiteral("Referencia")));
            copias->setValue(QStringLiteral("JtmpDescricao"), itens.value(QStringLiteral("Descr_Prod")));
            copias->setValue(QStringLiteral("JtmpObs"), itens.value(QStringLiteral("Descr_Prod2")));
            copias->post();
        }
    form->present(*dados_);
}

void PrintPage::mostraPagina(const DocumentKey& chave, const QString& ordem)
{
    // Rows start ticked except under installation 163, where they start unticked for the user to
    // tick.
    dados_->preparaItens(chave, ordem, core::contexto().NumeroClienteInstalacao != 163);
    // Only this page is shown, and it is made the current one.
    editor_.showPages({pagina_}, pagina_);
    TabSheet9Enter();
    DBGrid3->setFocus();
}

void PrintPage::TabSheet9Enter()
{
    // The box is shown only when ofereceTipoTexto allows; Button19Click reads the tick only while
    // the box is visible, so a hidden tick left checked is ignored.
    CheckBox1->setVisible(ofereceTipoTexto(core::contexto().NumeroClienteInstalacao, tipo_));
}

void PrintPage::Button19Click()
{
    db::Query& q = *dados_->qrImpr;
    // Before the page is filled, or after Cancelar, the query is closed and nothing prints.
    if (!q.active()) return;
    dados_->removeDesmarcados();
    const int instalacao = core::contexto().NumeroClienteInstalacao;
    const bool tipoTexto = CheckBox1->isVisible() && CheckBox1->isChecked();
    // restamLinhas is read after the removal, so a service order of 253 with every row unticked
    // gets the internal sheet, not OsvBellrind.
    switch (escolheSaida(instalacao, tipo_, !q.isEmpty(), tipoTexto)) {
        case SaidaImpressao::OrcamentoPadrao:
            return mostraRelatorio(RelatorioEditor::OrcamentoPadrao, *dados_);
        case SaidaImpressao::Texto163:
            return tipo_ == kGrupoOsv ? ImprimeOSCurtaTexto(*dados_) : ImprimeOrcamentoOSTexto(*dados_);
        case SaidaImpressao::TextoMaoObra173:
            return ImprimeOSMaoObraTexto(*dados_);
        case SaidaImpressao::OrcBellrind:
            return mostraRelatorio(RelatorioEditor::OrcBellrind, *dados_);
        case SaidaImpressao::OsvBellrind:
            return mostraRelatorio(RelatorioEditor::OsvBellrind, *dados_);
        case SaidaImpressao::OsvInterna:
            return internaOuMeiaPagina(true);
        case SaidaImpressao::OsvInternaSemAlmox:
            return internaOuMeiaPagina(false);
        case SaidaImpressao::TextoPadrao:
            return ImprimeOSTexto(*dados_);
        case SaidaImpressao::Telvo:
            return mostraRelatorio(RelatorioEditor::Telvo, *dados_);
        case SaidaImpressao::Tolmosco:
            return mostraRelatorio(RelatorioEditor::Tolmosco, *dados_);
        case SaidaImpressao::Nenhuma:
            ui::information(kSemImpressaoOrcamento);
            return;
    }
}

void PrintPage::internaOuMeiaPagina(bool comAlmoxarifado)
{
    // Yes prints the half page alone; No prints the full page and, when comAlmoxarifado, the
    // stockroom form after it.
    if (ui::message(kPerguntaMeiaPagina, ui::MsgKind::Confirmation, ui::Yes | ui::No) == ui::Yes) {
        mostraRelatorio(RelatorioEditor::OsvIntMeia, *dados_);
        return;
    }
    mostraRelatorio(RelatorioEditor::OsvInt, *dados_);
    if (comAlmoxarifado) mostraRelatorio(RelatorioEditor::OsvAlmox, *dados_);
}

}  // namespace plexon::quotes

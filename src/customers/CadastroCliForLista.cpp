// The list page of the customer register: the grid, the search orders, the situation filter
// and the advanced search; and the button panel below every page.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "customers/SearchOrders.h"
#include "data/DMClifor.h"
#include "foundation/FormControls.h"
#include "foundation/PesqAvancadaClifor.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/db/Values.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace plexon::customers {

using core::contexto;

namespace {

// Columns of the list, in order, with their titles; the rating's name is looked up.
QList<ui::GridColumn> colunasLista()
{
    struct Coluna {
        const char* campo;
        int largura;
        const char* titulo;
    };
    static const Coluna colunas[] = {
        {"Filial", 40, "Filial"},
        {"Cod_Clifor", 70, "Código"},
        {"Sistema", 50, "Sistema"},
        {"NOME", 260, "Nome"},
        {"FANTASIA", 200, "Fantasia"},
        {"CIDADE", 150, "Cidade"},
        {"CID_COB", 150, "Cidade Cobrança"},
        {"CID_ENT", 150, "Cidade Entrega"},
        {"ESTADO", 40, "UF"},
        {"EST_COB", 40, "UF Cobrança"},
        {"EST_ENT", 40, "UF Entrega"},
        {"COD_CEPEND", 80, "CEP"},
        {"COD_CEPCOB", 80, "CEP Cobrança"},
        {"COD_CEPENT", 80, "CEP Entrega"},
        {"ENDERECO", 220, "Endereço"},
        {"END_COB", 220, "Endereço Cobrança"},
        {"END_ENT", 220, "Endereço Entrega"},
        {"COMPLEMENTO", 120, "Complemento"},
        {"COMPLCOB", 120, "Compl. Cobrança"},
        {"BAIRRO", 130, "Bairro"},
        {"BAICOB", 130, "Bairro Cobrança"},
        {"BAIENT", 130, "Bairro Entrega"},
        {"NUMERO", 60, "Número"},
        {"NUM_COB", 60, "Nº Cobrança"},
        {"NUM_ENT", 60, "Nº Entrega"},
        {"FAX", 100, "Fax"},
        {"TELEFONE1", 100, "Fone 1"},
        {"TELEFONE2", 100, "Fone 2"},
        {"CGC", 120, "CPF/CNPJ"},
        {"INSC_EST", 120, "Insc. Estadual"},
        {"DATA_ULTC", 85, "Últ. Compra"},
        {"VALOR_ULTC", 90, "Valor Últ. Compra"},
        {"DTMAIORCOM", 85, "Data Maior Compra"},
        {"MAIOR_COM", 90, "Maior Compra"},
        {"NOM_CONTAT", 130, "Contato"},
        {"LIMITCRED", 90, "Limite Crédito"},
        {"MAXDIASATR", 70, "Máx. Dias Atraso"},
        {"DT_VALCONC", 85, "Validade Conceito"},
        {"DATA_CAD", 85, "Cadastro"},
        {"DDDFone1", 60, "DDD Fone 1"},
        {"DDDFone2", 60, "DDD Fone 2"},
        {"DDDFax", 60, "DDD Fax"},
        {"E_Mail", 200, "E-mail"},
        {"IpiSuspenso", 70, "IPI Suspenso"},
        {"Transf_ICMS", 80, "% Transf. ICMS"},
        {"Cod_Pais", 60, "País"},
        {"Simples", 60, "Simples"},
        {"Revenda", 60, "Revenda"},
        {"Cod_Sacado", 70, "Sacado"},
        {"Ult_Aditivo", 70, "Últ. Aditivo"},
        {"VlrMinPed", 80, "Vlr. Mín. Pedido"},
        {"CodMunicipio", 80, "Cód. Município"},
        {"NomeConc", 150, "Conceito"},
        {"Cod_Vend1", 70, "Vendedor"},
    };
    QList<ui::GridColumn> lista;
    for (const Coluna& c : colunas) {
        const QString campo = QLatin1String(c.campo);
        // Only the four money fields LIMITCRED, VlrMinPed, VALOR_ULTC and MAIOR_COM get 2 as the
        // column's last value, and every other field gets -1, so renaming one of them here without
        // changing this test moves it to -1.
        const bool dinheiro = campo == QLatin1String("LIMITCRED") || campo == QLatin1String("VlrMinPed") ||
                              campo == QLatin1String("VALOR_ULTC") || campo == QLatin1String("MAIOR_COM");
        // The field names are plain ASCII and go through QLatin1String, while the titles carry
        // accented letters such as "Código" and must be read with fromUtf8.
        lista << ui::GridColumn{campo, c.largura, QString::fromUtf8(c.titulo), dinheiro ? 2 : -1};
    }
    return lista;
}

}  // namespace

// Builds Panel7, the row of nine record buttons; each click calls its handler directly, without
// the runGuarded wrapper that the list page's controls use.
void TFoCadastroCliFor::criaBotoes()
{
    Panel7 = new QWidget;
    Panel7->setObjectName(QStringLiteral("Panel7"));
    BotaoIncluir = makeButton(Panel7, QStringLiteral("BotaoIncluir"), QStringLiteral("  Incluir"),
                              [this] { BotaoIncluirClick(); });
    BotaoAlterar =
        makeButton(Panel7, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"), [this] { BotaoAlterarClick(); });
    BotaoExcluir =
        makeButton(Panel7, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"), [this] { BotaoExcluirClick(); });
    BotaoGravar =
        makeButton(Panel7, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"), [this] { BotaoGravarClick(); });
    BotaoCancelar =
        makeButton(Panel7, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    cancelsRecord(BotaoCancelar);
    BotaoAjuda = makeButton(Panel7, QStringLiteral("BotaoAjuda"), QStringLiteral("Ajuda?"), [] {});
    BotaoFechar = makeButton(Panel7, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    BotaoConsultar = makeButton(Panel7, QStringLiteral("BotaoConsultar"), QStringLiteral("Consultar"),
                           [this] { BotaoConsultarClick(); });
    BotaoImprimir = makeButton(Panel7, QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"), [] {});
    auto* linha = new QHBoxLayout(Panel7);
    linha->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the on-screen order, and the stretch after it keeps the buttons
    // packed to the left when the panel widens.
    for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoGravar, BotaoCancelar, BotaoAjuda,
                           BotaoFechar, BotaoConsultar, BotaoImprimir})
        linha->addWidget(b);
    linha->addStretch(1);
}

// Builds the list page: a grid over DMClifor's TClifor with the columns of colunasLista, with one
// row under it holding the search order, the search text, the advanced search button and the
// situation filter; it also wires the form's page changes to the per-page handlers.
void TFoCadastroCliFor::criaLista()
{
    QWidget* pagina = listPage();
    DbGrid_FoCadastroCliFor = new QTableView;
    DbGrid_FoCadastroCliFor->setObjectName(QStringLiteral("DbGrid_FoCadastroCliFor"));
    modelo_ = new ui::DatasetModel(data::DMClifor->TClifor, colunasLista(), this);
    ui::bindTableView(DbGrid_FoCadastroCliFor, modelo_);
    // Several rows can be selected at once, which is what the pop-up menu's select-all,
    // select-none and copy-e-mails entries work on.
    DbGrid_FoCadastroCliFor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DbGrid_FoCadastroCliFor->setAlternatingRowColors(true);
    // Both filters are needed because a QTableView receives key events itself, while its mouse
    // events arrive at its viewport.
    DbGrid_FoCadastroCliFor->installEventFilter(this);
    DbGrid_FoCadastroCliFor->viewport()->installEventFilter(this);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Items are added in the order of OrdensPesquisaClifor(), and ComboBox1Change turns the
    // current index back into an order through OrdemDoItem, so the two must keep the same
    // numbering.
    for (const OrdemPesquisa& o : OrdensPesquisaClifor()) ComboBox1->addItem(o.item);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { ComboBox1Change(); }); });
    EdClifor = foundation::edit(QStringLiteral("EdClifor"));
    // textChanged also fires when the code itself calls setText; EdCliforChange guards against
    // that with buscando_, and Button10Click relies on it to start a search.
    connect(EdClifor, &QLineEdit::textChanged, this, [this] { runGuarded([this] { EdCliforChange(); }); });
    Label1 = ui::fieldLabel(pagina, QStringLiteral("Label1"), QStringLiteral("Nome"), EdClifor);
    Button10 = makeButton(pagina, QStringLiteral("Button10"), QStringLiteral("Pesquisa Avançada"), [this] { Button10Click(); });
    CbxSituacao = new QComboBox;
    CbxSituacao->setObjectName(QStringLiteral("CbxSituacao"));
    CbxSituacao->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    connect(CbxSituacao, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { CbxSituacaoChange(); }); });

    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Ordem de Pesquisa"), ComboBox1));
    busca->addWidget(ComboBox1);
    busca->addWidget(Label1);
    busca->addWidget(EdClifor, 1);
    busca->addWidget(Button10);
    busca->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Situação do Cliente"), CbxSituacao));
    busca->addWidget(CbxSituacao);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DbGrid_FoCadastroCliFor, 1);
    layout->addLayout(busca);
    // Entering a page runs its handler.
    connect(this, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        // Page changes made while the form is not visible run no handler.
        if (!isVisible()) return;
        QWidget* pagina = PageControl1->widget(i);
        // The new page's widget is compared with each known page, so a page not listed here, such
        // as "Observações" or "Crédito", runs nothing.
        runGuarded([this, pagina] {
            if (pagina == listPage()) TabSheet1Enter();
            if (pagina == TabSheet2) TabSheet2Show();
            if (pagina == TabSheet6) TabSheet6Show();
            if (pagina == TabSheet7) TabSheet7Show();
        });
    });
}

void TFoCadastroCliFor::TabSheet1Enter()
{
    // Re-applying the chosen order keeps the table's index and Label1 in step with the combo and
    // puts the cursor back on the customer that was current.
    ComboBox1Change();
}

void TFoCadastroCliFor::ComboBox1Change()
{
    // The current code is read before the index changes so the same customer can be found again
    // under the new order; a closed table skips the locate, and an open but empty one looks for
    // code 0.
    db::Table& clifor = *data::DMClifor->TClifor;
    const bool aberta = clifor.active();
    const int codigo = aberta && !clifor.isEmpty() ? clifor.value(QStringLiteral("Cod_Clifor")).toInt() : 0;
    const OrdemPesquisa& ordem = OrdemDoItem(ComboBox1->currentIndex());
    clifor.setIndexName(ordem.indice);
    Label1->setText(ordem.rotulo);
    if (aberta) posicionaCodigo(codigo);
    EdClifor->setFocus();
}

void TFoCadastroCliFor::posicionaCodigo(int codigo)
{
    data::DMClifor->TClifor->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")},
                                    QVariantList{contexto().FilialAtual, codigo});
}

void TFoCadastroCliFor::EdCliforChange()
{
    // Set while this method writes into EdClifor itself, so the textChanged raised by that setText
    // does not start a second search inside the first.
    if (buscando_) return;
    db::Table& clifor = *data::DMClifor->TClifor;
    if (!clifor.active()) return;
    const QString texto = EdClifor->text();
    const int item = ComboBox1->currentIndex();
    // ChaveDaBusca turns the typed text into an index name and key values for the chosen order and
    // the current branch; no key means the text does not fit that order.
    const std::optional<ChaveBusca> chave = ChaveDaBusca(item, texto, contexto().FilialAtual);
    if (!chave) {
        // With an order other than the code, or an empty box, text that makes no key is simply
        // ignored; only the code order shows the error and replaces the text with
        // DigitosIniciais(texto).
        if (item != kOrdemCodigo || texto.isEmpty()) return;
        ui::error(QStringLiteral("Codigo invalido"));
        buscando_ = true;
        EdClifor->setText(DigitosIniciais(texto));
        buscando_ = false;
        // The number that is left is still a code to go to.
        if (!EdClifor->text().isEmpty()) EdCliforChange();
        return;
    }
    // The index changes only when the key needs a different one, and findNearest then moves to the
    // nearest record, so a partial name still lands on a row.
    if (clifor.indexName() != chave->indice) clifor.setIndexName(chave->indice);
    clifor.findNearest(chave->valores);
}

void TFoCadastroCliFor::CbxSituacaoChange()
{
    std::optional<bool> ativo;
    if (CbxSituacao->currentIndex() == kAtivos) ativo = true;
    if (CbxSituacao->currentIndex() == kInativos) ativo = false;
    data::DMClifor->FiltraClifor(contexto().FilialAtual, ativo);
}

void TFoCadastroCliFor::Button10Click()
{
    const QString texto = EdClifor->text();
    // The advanced search needs text: with an empty box it shows kPesquisaAvancadaSemTexto and
    // runs no query.
    if (texto.isEmpty()) {
        ui::message(foundation::kPesquisaAvancadaSemTexto);
        return;
    }
    // The text is upper-cased to match UPPER(NOME), so case does not matter; the query declares
    // backslash as the LIKE escape character, and the doubled backslash in the C++ literal is a
    // single one in the SQL.
    const bool escolhido = foundation::PesquisaAvancadaClifor(
        QStringLiteral("SELECT FILIAL, COD_CLIFOR, NOME FROM CLIFOR WHERE UPPER(NOME) LIKE :Nome ESCAPE '\\' ORDER BY "
                       "NOME"),
        {{QStringLiteral("Nome"), db::containsPattern(texto.toUpper())}});
    if (!escolhido) return;
    // Switching to the code order first makes the chosen number be read as a code, and if the
    // index really changes, currentIndexChanged also runs ComboBox1Change.
    ComboBox1->setCurrentIndex(kOrdemCodigo);
    const QString codigo = QString::number(foundation::CodCliforPesquisaAvancada);
    // setText raises no textChanged when the box already holds that code, so in that case the
    // search is called directly; otherwise the signal runs it.
    if (EdClifor->text() == codigo)
        EdCliforChange();
    else
        EdClifor->setText(codigo);
}

}  // namespace plexon::customers

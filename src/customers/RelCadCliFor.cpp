/*
 * Prints the complete customer or supplier register as a text report, and provides the dialog that
 * collects its filters. TFoRelCadCliFor reads its boxes into a FiltroCadastroCompleto, asks for
 * confirmation and the print type, logs the action and runs ImprimeCadastroCompleto through
 * ExecutaRelatorioTexto. That function walks the branch's Clifor rows, applies in the loop the
 * filters the SQL does not, and writes each kept record as five lines. Header and loop share
 * foundation::impressao()'s LinhaAtual.
 */
#include "customers/RelCadCliFor.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "customers/CustomerReports.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/LogSistema.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/os/DateText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::customers {

using foundation::ImprimeTexto;

namespace {

// Index of "Alfabetica" in cbOrdem's items; "Codigo" is index 1.
constexpr int kOrdemRelAlfabetica = 0;

// A value 14 wide, right-aligned; its leading blanks are not written, so that they do not
// blank the end of the date printed just before it.
void imprimeValorCadastro(int linha, int coluna, const QVariant& v)
{
    const QString valor = core::Currency::fromDouble(v.toDouble()).toString(2, true);
    // The value is shifted right by 14 minus its length: a 10-character value starts at coluna +
    // 4, and one of 14 or more characters starts at coluna.
    ImprimeTexto(linha, coluna + std::max(0, 14 - int(valor.size())), valor);
}

void cabecalhoCadastroCompleto()
{
    foundation::EstadoImpressao& e = foundation::impressao();
    // SistemaClifor "1" titles the report for suppliers. Any other value, such as the "0" set by
    // AbreRelCadCliFor, titles it for customers.
    const bool fornecedores = core::contexto().SistemaClifor == QLatin1String("1");
    foundation::ImprimeCabecalho(QStringLiteral("RELATORIO DE ") +
                                     (fornecedores ? QStringLiteral("FORNECEDORES") : QStringLiteral("CLIENTES")),
                                 QString());
    struct Titulo {
        int coluna;
        const char* texto;
    };
    // Five caption lines, one for each line of a printed record, each given as column and text.
    const QList<QList<Titulo>> linhas{
        {{1, "CODIGO"}, {8, "NOME"}, {49, "ENDERECO"}, {90, "CIDADE"}, {111, "CEP"}, {121, "UF"}, {124, "DAT.CAD."}},
        {{8, "FANTASIA"}, {49, "ENDERECO COBRANCA"}, {90, "CIDADE COBRANCA"}, {111, "CEP COBR."}, {122, "UF"},
         {125, "COD.CONC"}},
        {{8, "CGC"}, {26, "INSCRICAO EST."}, {41, "CX.POST"}, {49, "ENDERECO ENTREGA"}, {90, "CIDADE ENTREGA"},
         {111, "CEP ENTR."}, {122, "UF"}},
        {{8, "ICM"}, {14, "TELE"}, {29, "FAX"}, {44, "TELEFONE-1"}, {59, "TELEFONE-2"}, {73, "ULT.COMPR."},
         {91, "VALOR COMPR."}, {112, "COMPRA MAIOR"}},
        {{8, "COMIS"}, {14, "VEND.1"}, {21, "VEND.2"}, {28, "REGIAO"}, {35, "BANCO"}, {44, "CONTATO"},
         {65, "OBSERVACOES"}},
    };
    // The line is advanced before each caption line is written, so the captions start one line
    // below the current line.
    for (const QList<Titulo>& linha : linhas) {
        ++e.LinhaAtual;
        for (const Titulo& t : linha) ImprimeTexto(e.LinhaAtual, t.coluna, QLatin1String(t.texto));
    }
    ++e.LinhaAtual;
    ImprimeTexto(e.LinhaAtual, 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
    e.LinhaAtual += 2;  // a line skipped: the next record starts there
}

void imprimeRegistroCompleto(db::Query& q)
{
    // Writes the five lines of one record from LinhaAtual on without moving it; the caller adds
    // the five lines afterwards.
    const int l = foundation::impressao().LinhaAtual;
    const auto t = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    const auto data = [&q](const char* campo) { return os::formatDate(q.value(QLatin1String(campo)).toDate()); };
    // The customer's code and, on the fifth line, the first seller's code both print through
    // CodigoSeisDigitos.
    ImprimeTexto(l, 1, CodigoSeisDigitos(q.value(QStringLiteral("COD_CLIFOR"))));
    ImprimeTexto(l, 8, t("NOME"));
    // Street and number are joined after the street's blanks are trimmed; the billing address is
    // built the same way.
    ImprimeTexto(l, 49, t("ENDERECO").trimmed() + t("NUMERO"));
    ImprimeTexto(l, 89, t("CIDADE"));
    ImprimeTexto(l, 111, t("COD_CEPEND"));
    ImprimeTexto(l, 120, t("ESTADO"));
    ImprimeTexto(l, 123, data("DATA_CAD"));
    ImprimeTexto(l + 1, 8, t("FANTASIA"));
    ImprimeTexto(l + 1, 49, t("END_COB").trimmed() + t("NUM_COB"));
    ImprimeTexto(l + 1, 90, t("CID_COB"));
    ImprimeTexto(l + 1, 111, t("COD_CEPCOB"));
    ImprimeTexto(l + 1, 122, t("EST_COB"));
    ImprimeTexto(l + 2, 8, t("CGC"));
    ImprimeTexto(l + 2, 27, t("INSC_EST"));
    ImprimeTexto(l + 2, 49, t("END_ENT"));
    ImprimeTexto(l + 2, 90, t("CID_ENT"));
    ImprimeTexto(l + 2, 111, t("COD_CEPENT"));
    ImprimeTexto(l + 2, 122, t("EST_ENT"));
    ImprimeTexto(l + 3, 28, t("FAX"));
    ImprimeTexto(l + 3, 43, t("DDDFone1") + t("TELEFONE1"));
    ImprimeTexto(l + 3, 58, t("DDDFone2") + t("TELEFONE2"));
    ImprimeTexto(l + 3, 73, data("DATA_ULTC"));
    imprimeValorCadastro(l + 3, 82, q.value(QStringLiteral("VALOR_ULTC")));
    imprimeValorCadastro(l + 3, 103, q.value(QStringLiteral("MAIOR_COM")));
    ImprimeTexto(l + 4, 13, CodigoSeisDigitos(q.value(QStringLiteral("Cod_Vend1"))));
    ImprimeTexto(l + 4, 43, t("NOM_CONTAT"));
    ImprimeTexto(l + 4, 64, t("OBSERVACAO"));
}

}  // namespace

int ImprimeCadastroCompleto(const FiltroCadastroCompleto& f)
{
    // Only the branch is bound here. The rest of the WHERE clause and the ORDER BY are appended
    // according to the chosen order.
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT COD_CLIFOR, NOME, FANTASIA, ENDERECO, NUMERO, CIDADE, COD_CEPEND, ESTADO,"
                               "       DATA_CAD, END_COB, NUM_COB, CID_COB, COD_CEPCOB, EST_COB, CGC, INSC_EST,"
                               "       END_ENT, CID_ENT, COD_CEPENT, EST_ENT, FAX, DDDFone1, TELEFONE1, DDDFone2,"
                               "       TELEFONE2, DATA_ULTC, VALOR_ULTC, MAIOR_COM, Cod_Vend1, NOM_CONTAT,"
                               "       OBSERVACAO, Ativo"
                               "  FROM Clifor WHERE Filial = ?"));
    q.addBindValue(f.filial);
    if (f.porNome) {
        // By name, every row of the branch is fetched, and the name and code bounds are applied in
        // the loop below.
        q.addSql(db::foldedOrderBy(QStringLiteral("ORDER BY NOME, COD_CLIFOR")));
    } else {
        // By code, the code bounds go into the SQL itself and the name boxes are not used.
        q.addSql(QStringLiteral("AND COD_CLIFOR >= ? AND COD_CLIFOR <= ? ORDER BY COD_CLIFOR"));
        q.addBindValue(f.codigoInicial);
        q.addBindValue(f.codigoFinal);
    }
    q.open();
    // The bounds and each row's name both pass through db::foldText, so the comparison is made on
    // the same form on both sides.
    const QString nomeInicial = db::foldText(f.nomeInicial);
    const QString nomeFinal = db::foldText(f.nomeFinal);
    const bool porData = f.dataInicial.isValid() && f.dataFinal.isValid();
    foundation::EstadoImpressao& e = foundation::impressao();
    int impressos = 0;
    for (q.first(); !q.eof(); q.next()) {
        const int codigo = q.fieldByName(QStringLiteral("COD_CLIFOR")).asInteger();
        if (f.porNome) {
            // Names in the name index's order: from the first not below the initial name to the
            // last not above the final one; codes outside the bounds are skipped.
            const QString nome = db::foldText(q.fieldByName(QStringLiteral("NOME")).asString());
            if (nome < nomeInicial) continue;
            // Past the final bound the loop ends, which relies on the rows arriving in the order
            // foldedOrderBy gives the query.
            if (nome > nomeFinal) break;
            if (codigo < f.codigoInicial || codigo > f.codigoFinal) continue;
        }
        // When inactive records are not wanted, rows whose Ativo value equals a false QVariant are
        // skipped.
        if (!f.inativos && q.value(QStringLiteral("Ativo")) == QVariant(false)) continue;
        if (porData) {
            const QDate cadastro = q.value(QStringLiteral("DATA_CAD")).toDate();
            // With a date range, a record without a valid registration date is skipped as well.
            if (!cadastro.isValid() || cadastro < f.dataInicial || cadastro > f.dataFinal) continue;
        }
        if (e.LinhaAtual > e.TamanhoPagina - 4) cabecalhoCadastroCompleto();
        imprimeRegistroCompleto(q);
        e.LinhaAtual += 5;
        ++impressos;
    }
    // The count of records written after all filters.
    return impressos;
}

TFoRelCadCliFor::TFoRelCadCliFor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoRelCadCliFor"));
    setWindowTitle(QStringLiteral("Relatorio do Cadastro - Completo"));
    // The dialog deletes itself when closed; the destructor then clears FoRelCadCliFor.
    setAttribute(Qt::WA_DeleteOnClose);

    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Alfabetica"), QStringLiteral("Codigo")});
    // No order is selected at first, so printing stops with an error until the user picks one.
    cbOrdem->setCurrentIndex(-1);
    const auto caixa = [this](const char* nome, const QString& texto, int largura) {
        auto* e = new QLineEdit(texto, this);
        e->setObjectName(QLatin1String(nome));
        e->setMinimumWidth(largura);
        return e;
    };
    edNomeInicial = caixa("edNomeInicial", QString(22, QLatin1Char('A')), 280);
    edNomeFinal = caixa("edNomeFinal", QString(25, QLatin1Char('Z')), 280);
    edCodigoInicial = caixa("edCodigoInicial", QStringLiteral("000000"), 80);
    edCodigoFinal = caixa("edCodigoFinal", QStringLiteral("999999"), 80);
    for (QLineEdit* c : {edCodigoInicial, edCodigoFinal}) c->setMaxLength(6);
    edDataCadInicial = caixa("edDataCadInicial", QString(), 90);
    edDataCadFinal = caixa("edDataCadFinal", QString(), 90);
    // The name boxes start disabled. cbOrdemChange enables them only for the alphabetical order,
    // the one order in which they filter.
    for (QLineEdit* n : {edNomeInicial, edNomeFinal}) n->setEnabled(false);
    cbImprimirInativos = new QCheckBox(QStringLiteral("Imprimir inativos"), this);
    cbImprimirInativos->setObjectName(QStringLiteral("cbImprimirInativos"));
    btImprimir = ui::namedButton(this, QStringLiteral("btImprimir"), QStringLiteral("Imprimir"));
    btFechar = ui::namedButton(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    for (QPushButton* b : {btImprimir, btFechar}) b->setAutoDefault(false);
    connect(cbOrdem, &QComboBox::currentIndexChanged, this, &TFoRelCadCliFor::cbOrdemChange);
    connect(btImprimir, &QPushButton::clicked, this,
            [this] { foundation::RegisterForm::runGuarded([this] { btImprimirClick(); }); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);

    const auto rotulo = [this](const QString& texto, QWidget* campo) { return ui::fieldLabel(this, {}, texto, campo); };
    auto* g = new QGridLayout;
    g->addWidget(rotulo(QStringLiteral("Ordem"), cbOrdem), 0, 0);
    g->addWidget(cbOrdem, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Nome inicial"), edNomeInicial), 1, 0);
    g->addWidget(edNomeInicial, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Nome Final"), edNomeFinal), 2, 0);
    g->addWidget(edNomeFinal, 2, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Codigo inicial"), edCodigoInicial), 3, 0);
    g->addWidget(edCodigoInicial, 3, 1);
    g->addWidget(rotulo(QStringLiteral("Codigo final"), edCodigoFinal), 3, 2);
    g->addWidget(edCodigoFinal, 3, 3);
    g->addWidget(rotulo(QStringLiteral("Data Cad. Inicial"), edDataCadInicial), 4, 0);
    g->addWidget(edDataCadInicial, 4, 1);
    g->addWidget(rotulo(QStringLiteral("Data Cad. Final"), edDataCadFinal), 4, 2);
    g->addWidget(edDataCadFinal, 4, 3);
    g->addWidget(cbImprimirInativos, 5, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(ui::buttonRow({btImprimir, btFechar}));
    ui::EnterMovesFocus::install(this);
}

TFoRelCadCliFor::~TFoRelCadCliFor()
{
    // Clearing the shared pointer lets AbreRelCadCliFor build a new dialog after this one closes
    // and is deleted.
    if (FoRelCadCliFor == this) FoRelCadCliFor = nullptr;
}

void TFoRelCadCliFor::cbOrdemChange()
{
    const bool alfabetica = cbOrdem->currentIndex() == kOrdemRelAlfabetica;
    for (QLineEdit* n : {edNomeInicial, edNomeFinal}) n->setEnabled(alfabetica);
}

void TFoRelCadCliFor::btImprimirClick()
{
    if (cbOrdem->currentIndex() < 0) {
        ui::error(QStringLiteral("Selecione a ordem do relatório!"));
        return;
    }
    FiltroCadastroCompleto f;
    f.filial = core::contexto().FilialAtual;
    f.porNome = cbOrdem->currentIndex() == kOrdemRelAlfabetica;
    f.nomeInicial = edNomeInicial->text();
    f.nomeFinal = edNomeFinal->text();
    // An empty result from CodigoDaCaixa stops the print here. The initial code is checked before
    // the final one.
    const std::optional<int> inicial = CodigoDaCaixa(QStringLiteral("Codigo inicial"), edCodigoInicial->text());
    if (!inicial) return;
    const std::optional<int> final_ = CodigoDaCaixa(QStringLiteral("Codigo final"), edCodigoFinal->text());
    if (!final_) return;
    f.codigoInicial = *inicial;
    f.codigoFinal = *final_;
    // Registration dates filter only when both are filled; then both must be dates.
    if (!edDataCadInicial->text().trimmed().isEmpty() && !edDataCadFinal->text().trimmed().isEmpty()) {
        f.dataInicial = os::parseDate(edDataCadInicial->text());
        f.dataFinal = os::parseDate(edDataCadFinal->text());
        // Each box that does not parse shows an error naming it, the initial one first, and
        // nothing prints. With only one box filled, the dates are not assigned here and
        // ImprimeCadastroCompleto applies no date filter.
        for (auto [data, caixa, rotulo] : {std::tuple{f.dataInicial, edDataCadInicial, "Data Cad. Inicial"},
                                           std::tuple{f.dataFinal, edDataCadFinal, "Data Cad. Final"}})
            if (!data.isValid()) {
                ui::error(db::invalidValueMessage(QString::fromUtf8(rotulo), caixa->text(), db::FieldType::Date));
                return;
            }
    }
    f.inativos = cbImprimirInativos->isChecked();

    // Print mode and compression are set after the confirmation and before the print type is
    // chosen. Cancelling that choice returns without a log entry or a report.
    if (!ui::confirm(QStringLiteral("Confirma Emissao"))) return;
    foundation::EstadoImpressao& e = foundation::impressao();
    e.ModoImpressao = QLatin1Char('T');
    e.ComandoCompressao = foundation::kComandoCompactado;
    if (foundation::EscolheTipoImpressao() != QDialog::Accepted) return;
    // The log records the action "R" under the window's object name and title before the report
    // runs.
    foundation::GravaLogSistema(f.filial, objectName(), QStringLiteral("R"), core::contexto().CodUsuario, QString(),
                                windowTitle());
    ExecutaRelatorioTexto(kLarguraCadastroCompleto, [&f] { ImprimeCadastroCompleto(f); });
    // The dialog closes after the report, and closing deletes it, so each print starts from a new
    // dialog.
    close();
}

void AbreRelCadCliFor()
{
    // SistemaClifor is set to "0" on each open, so the header titles this report for customers.
    core::contexto().SistemaClifor = QStringLiteral("0");
    // An open dialog is reused and brought to the front; a new one is created only when none
    // exists.
    if (!FoRelCadCliFor) FoRelCadCliFor = new TFoRelCadCliFor;
    MostraNaFrente(FoRelCadCliFor);
}

}  // namespace plexon::customers

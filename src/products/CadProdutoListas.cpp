// The lists of the product's record pages: each code box with the rows of its lookup table
// beside it (the five levels, the suppliers, the origin, the service list, the ANP and
// zero-rate codes), the CT and tool combos, installation 90's "EANCOM" units, and the
// suppliers' observations of installation 95.
#include "core/Contexto.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "platform/db/Table.h"
#include "platform/ui/DropDownComboBox.h"
#include "products/CadProduto.h"
#include "products/ProductPageRules.h"
#include "products/RecebeObsFornProd.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace plexon::products {

using core::contexto;

namespace {

// The units of the DIPI return in the EANCOM codes: the first three characters are the code.
const char* const kUnidadesEancom[] = {
    "            - Sem Unidade", "MTR   - Metro",          "CMT   - Centimetro",        "MMT   - Milimetro",
    "KMT   - Quilometro",        "MTK   - Metro Quadrado", "CMK   - Centimetro Quadrado", "MTQ   - Metro Cubico",
    "CMQ   - Centimetro Cubico", "LTR   - Litro",          "MLT   - Mililitro",         "KGM   - Quilograma",
    "GRM   - Grama",             "MGM   - Miligrama",      "TNE   - Tonelada",          "PCE   - Peca",
    "NAR   - Numero de Artigos", "NPR   - Numero de Pares", "DZN   - Duzia",            "SET   - Jogo",
    "INH   - Polegada",          "YRD   - Jarda",          "FOT     - Pe"};

// The tool controls are shown only for installation 95 in a branch whose name contains the given
// text.
bool ferramentasDaFilial()
{
    const core::Contexto& c = contexto();
    return c.NumeroClienteInstalacao == 95 && c.NomeFilial.contains(QLatin1String("PALDROVE"));
}

}  // namespace

// Puts the box and its list in one margin-free row; the list takes the stretch.
QWidget* TFoCadProduto::caixaComLista(QWidget* caixa, QWidget* lista)
{
    auto* celula = new QWidget;
    auto* linha = new QHBoxLayout(celula);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(caixa);
    linha->addWidget(lista, 1);
    linha->addStretch(0);  // a list of fixed width keeps beside its box
    return celula;
}

// Binds the edit "Dbe" plus nome to the field and registers the list "Dbl" plus nome with listas_,
// paired to that edit, so the two follow each other.
QComboBox* TFoCadProduto::campoComLista(foundation::FieldGrid& grade, const QString& rotulo, const QString& nome,
                                        const QString& campo, int maximo, const QString& sql, const QString& separador,
                                        int span)
{
    QLineEdit* caixa = foundation::edit(QStringLiteral("Dbe") + nome, maximo);
    // As wide as its longest code.
    caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QLatin1Char('8')) * qMax(maximo, 2) + 16);
    fields().bind(caixa, TEstProma, campo);
    auto* lista = new ui::DropDownComboBox;
    lista->setObjectName(QStringLiteral("Dbl") + nome);
    lista->setMinimumWidth(120);
    listas_.add(lista, sql, separador);
    listas_.pair(lista, caixa);
    grade.add(rotulo, caixaComLista(caixa, lista), span);
    return lista;
}

// Adds six supplier codes, Cod_For1 to Cod_For6, each with a narrow list kept in DblFornecedores
// in supplier order.
void TFoCadProduto::criaListaFornecedores(foundation::FieldGrid& grade)
{
    for (int n = 1; n <= 6; ++n) {
        QComboBox* lista =
            campoComLista(grade, QStringLiteral("Fornecedor %1").arg(n), QStringLiteral("Cod_For%1").arg(n),
                          QStringLiteral("Cod_For%1").arg(n), 6,
                          QStringLiteral("SELECT Cod_Clifor, Nome FROM Clifor WHERE Filial = ? ORDER BY Nome"));
        // Narrow in the page, wide enough for the names while dropped down.
        lista->setFixedWidth(232);
        lista->view()->setMinimumWidth(360);
        DblFornecedores << lista;
        // The bound code box gets the form as event filter, which is how its events reach the
        // form.
        fields().control(TEstProma, QStringLiteral("Cod_For%1").arg(n))->installEventFilter(this);
    }
}

// The EANCOM combo is bound to no field; starting at index -1 leaves nothing chosen, and only a
// user's pick (activated) runs CbxUnidadeEancomChange.
void TFoCadProduto::criaEancomFerramenta(foundation::FieldGrid& grade)
{
    CbxUnidadeEancom = new QComboBox;
    CbxUnidadeEancom->setObjectName(QStringLiteral("CbxUnidadeEancom"));
    for (const char* unidade : kUnidadesEancom) CbxUnidadeEancom->addItem(QLatin1String(unidade));
    CbxUnidadeEancom->setCurrentIndex(-1);
    connect(CbxUnidadeEancom, &QComboBox::activated, this, [this] { runGuarded([this] { CbxUnidadeEancomChange(); }); });
    // The label and the combo are kept together so aplicaInstalacaoListas can show or hide both.
    EancomControles = {grade.add(QStringLiteral("EANCOM"), CbxUnidadeEancom), CbxUnidadeEancom};

    DblCod_Ferramenta = new QComboBox;
    DblCod_Ferramenta->setObjectName(QStringLiteral("DblCod_Ferramenta"));
    fields().bind(DblCod_Ferramenta, TEstProma, QStringLiteral("Cod_Ferramenta"));
    // The tool combo is bound to Cod_Ferramenta and filled by listas_ from the Ferramentas rows,
    // with " - " as separator.
    listas_.add(DblCod_Ferramenta, QStringLiteral("SELECT Codigo, Descricao FROM Ferramentas ORDER BY Descricao"),
                QStringLiteral(" - "), true);
    FerramentaControles = {grade.add(QStringLiteral("Ferramenta"), DblCod_Ferramenta), DblCod_Ferramenta};
}

void TFoCadProduto::aplicaInstalacaoListas()
{
    for (QWidget* w : EancomControles) w->setVisible(RegrasDeInstalacaoProduto().eancom.holds());
    for (QWidget* w : FerramentaControles) w->setVisible(ferramentasDaFilial());
}

void TFoCadProduto::CarregaListas()
{
    listas_.fillAll();
}

// Writes the first three characters, trimmed, into UNID_DIPI: "MTR   - Metro" gives "MTR", and the
// first item gives an empty text.
void TFoCadProduto::CbxUnidadeEancomChange()
{
    if (CbxUnidadeEancom->currentIndex() < 0) return;
    if (auto* dipi = qobject_cast<QLineEdit*>(fields().control(TEstProma, QStringLiteral("UNID_DIPI"))))
        dipi->setText(CbxUnidadeEancom->currentText().left(3).trimmed());
}

void TFoCadProduto::DbeCod_ForDblClick()
{
    // Opens the observations only when the obsFornecedores rule holds, TObsFornProd is open and
    // there is a current product code.
    if (!RegrasDeInstalacaoProduto().obsFornecedores.holds() || !TObsFornProd->active() || !codigoAtual()) return;
    EditaObsFornProd(*TObsFornProd, contexto().FilialAtual, codigoAtual(), this);
}

}  // namespace plexon::products

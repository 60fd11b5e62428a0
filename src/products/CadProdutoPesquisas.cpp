// The product register's searches ("Pesquisa Avançada" by name, the search by observation) and
// the import rates of the product shown.
#include "core/Contexto.h"
#include "foundation/PesqAvancadaClifor.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/Dialogs.h"
#include "products/CadImpostoImportacaoPorOrigem.h"
#include "products/CadProduto.h"
#include "products/PesqAvancadaProdutos.h"
#include "products/PesquisaObsProduto.h"
#include "products/ProductSearchOrders.h"

#include <QComboBox>
#include <QLineEdit>

namespace plexon::products {

// When the order is already by code, setting the same index emits no change, so ComboBox1Change is
// called directly; the code is then put in the search box.
void TFoCadProduto::posicionaPesquisado(int codigo)
{
    if (ComboBox1->currentIndex() != kOrdemCodigo)
        ComboBox1->setCurrentIndex(kOrdemCodigo);
    else
        ComboBox1Change();
    EdPesquisa->setText(QString::number(codigo));
}

void TFoCadProduto::BtnPesquisaAvancadaClick()
{
    const QString texto = EdPesquisa->text();
    // An empty search shows the message and runs no query.
    if (texto.isEmpty()) {
        ui::message(foundation::kPesquisaAvancadaSemTexto);
        return;
    }
    // The products of every branch whose name holds the text, taken as plain characters.
    const bool escolhido = PesquisaAvancadaProdutos(
        QStringLiteral("SELECT FILIAL, COD_REDUZ, NOME1, UNID_PAD FROM Estproma WHERE NOME1 LIKE ? ESCAPE '\\' "
                       "ORDER BY NOME1, FILIAL, COD_REDUZ"),
        {db::containsPattern(texto)});
    // A true result means the search set CodProdutoPesquisaAvancada, and the register moves to
    // that code.
    if (escolhido) posicionaPesquisado(CodProdutoPesquisaAvancada);
}

void TFoCadProduto::BtnPesquisaObsClick()
{
    // Starts at zero so that a dialog closed without a choice leaves it at 0 and the register
    // stays where it is.
    CodProdutoPesquisaObs = 0;
    TfoPesquisaObsProduto pesquisa(this);
    ui::execModal(pesquisa);
    if (CodProdutoPesquisaObs > 0) posicionaPesquisado(CodProdutoPesquisaObs);
}

void TFoCadProduto::ImpImportacaoClick()
{
    const int codigo = codigoAtual();
    // A code of 0 means no current product, so nothing opens.
    if (!codigo) return;
    // The last argument is true in consult mode.
    AbreImpostoImportacao(core::contexto().FilialAtual, codigo, TEstProma->value(QStringLiteral("NOME1")).toString(),
                          TEstProma->value(QStringLiteral("REFERENCIA")).toString(),
                          ModoDocumento == foundation::kConsultMode);
}

}  // namespace plexon::products

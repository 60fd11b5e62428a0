// The register's pop-up menu opens the credit information, the movement query and the two
// listings for the customer the list stands on.
#include "RegisterFixture.h"

#include "customers/ConsultaMovProduto.h"
#include "customers/InfCadastrais.h"
#include "customers/RelCadCliFor.h"
#include "customers/RelClientesPorCidade.h"
#include "foundation/Permissoes.h"

#include <QAction>
#include <QMenu>

using namespace plexon;
using namespace plexon::customers;

namespace {

using CustomerMenuTest = test::RegisterFixture;

QAction* item(TFoCadastroCliFor& f, const char* nome)
{
    QAction* a = f.PopupLista->findChild<QAction*>(QLatin1String(nome));
    if (!a)
        for (QMenu* sub : f.PopupLista->findChildren<QMenu*>())
            if ((a = sub->findChild<QAction*>(QLatin1String(nome)))) break;
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

TEST_F(CustomerMenuTest, TheItemsOpenTheirWindowsForTheCurrentCustomer)
{
    TFoCadastroCliFor& f = abre();
    posiciona(120);
    ASSERT_EQ(f.DbGrid_FoCadastroCliFor->contextMenuPolicy(), Qt::CustomContextMenu);

    item(f, "MnDadosCadastrais")->trigger();
    ASSERT_NE(foInfCadastrais, nullptr);
    EXPECT_TRUE(foInfCadastrais->isVisible());
    EXPECT_EQ(foInfCadastrais->edPesq->text(), "120");
    EXPECT_EQ(foInfCadastrais->qrClientes->fieldByName("COD_CLIFOR").asInteger(), 120);
    foInfCadastrais->close();

    QString cliente, produto;
    modal = [&](QDialog& d) {
        if (auto* janela = qobject_cast<TfoConsultaMovProduto*>(&d)) {
            cliente = janela->eCliente->text();
            produto = janela->eProduto->text();
        }
    };
    item(f, "MnMovimentacaoCliente")->trigger();
    EXPECT_EQ(cliente, "120");
    EXPECT_EQ(produto, "");

    item(f, "MnRelCadastroCompleto")->trigger();
    ASSERT_NE(FoRelCadCliFor, nullptr);
    EXPECT_TRUE(FoRelCadCliFor->isVisible());
    EXPECT_EQ(FoRelCadCliFor->windowTitle(), "Relatorio do Cadastro - Completo");
    FoRelCadCliFor->close();
    item(f, "MnRelPorCidade")->trigger();
    ASSERT_NE(foRelClientesPorCidade, nullptr);
    EXPECT_EQ(foRelClientesPorCidade->windowTitle(), "Clientes por Cidade");
    foRelClientesPorCidade->close();
    liberaExclusoes();
    EXPECT_EQ(foRelClientesPorCidade, nullptr) << "closing frees it";
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

}  // namespace

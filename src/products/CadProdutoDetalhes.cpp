// The product register's detail pages (fiscal regions, sizes, observations), whose rows are
// saved by their own commands: their buttons follow the register's state and right to write,
// and their edits follow the product on screen (see foundation::DetailEdit).
#include "products/CadProduto.h"
#include "products/FiscalRegionPage.h"
#include "products/ObservationsPage.h"
#include "products/SizesPage.h"

namespace plexon::products {

void TFoCadProduto::criaPaginasDetalhe()
{
    PaginaRegiao = new FiscalRegionPage(*this);
    PaginaTamanho = new SizesPage(*this);
    PaginaObservacoes = new ObservationsPage(*this);
    detailsFollow(TEstProma, {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")});
}

void TFoCadProduto::aplicaEstadoDetalhes(const QString& modo)
{
    if (!PaginaRegiao) return;
    // A read-only register, and a product consulted, change none of its detail rows.
    const bool habilitados = PermiteGravar && modo != foundation::kConsultMode;
    PaginaRegiao->habilitaBotoes(habilitados);
    PaginaTamanho->habilitaBotoes(habilitados);
    PaginaObservacoes->habilitaBotoes(habilitados);
}

}  // namespace plexon::products

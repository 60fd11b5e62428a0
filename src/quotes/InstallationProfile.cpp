/*
 * Builds, once, a table that maps an installation number to the switches it changes in the main
 * quote editor, and answers each lookup with the matching row or the default-constructed profile.
 * A row starts either from the struct's defaults or from the equipment base. It then overrides
 * only the switches that differ. Lookups return references into function-local statics, which stay
 * valid for the life of the program.
 */
#include "quotes/InstallationProfile.h"

#include "quotes/DocumentKey.h"

#include <QHash>

namespace plexon::quotes {

namespace {

// Takes the profile by value and returns the changed copy. Called with {}, it gives the defaults
// with the size grid hidden and equipment, seller and trips shown.
InstallationProfile equipamento(InstallationProfile p)
{
    p.mostraGrade = false;
    p.mostraEquipamento = true;
    p.mostraVendedor = true;
    p.mostraDeslocamentos = true;
    return p;
}

// Rows exist for 7, 8, 163, 191, 197, 207, 253 and 302 only.
QHash<int, InstallationProfile> montaTabela()
{
    QHash<int, InstallationProfile> t;

    InstallationProfile p7 = equipamento({});
    p7.mostraBotaoGerar = false;
    p7.mostraCamposNota7 = true;
    p7.tituloOrigem = QStringLiteral(" Origem ");
    // Assigning origens replaces the whole default list (ORC, GAR, REV, CTT) rather than adding to
    // it. The origemInicial each row sets, here "ASS", is one of its own option values.
    p7.origens = {{QStringLiteral("Assistência"), QStringLiteral("ASS")},
                  {QStringLiteral("Conserto"), QStringLiteral("CON")},
                  {QStringLiteral("Rede"), QStringLiteral("RED")},
                  {QStringLiteral("Produção"), QStringLiteral("PRO")}};
    p7.origemSoEmOrdemServico = false;
    p7.origemInicial = QStringLiteral("ASS");
    p7.permissoesOsEncerrada = true;
    p7.saldoDoItem = SaldoDoItem::SaldoDoMes;
    p7.componentesSoNaProducao = true;
    t.insert(7, p7);

    InstallationProfile p8 = equipamento({});
    p8.mostraPrevisaoEntrega = false;
    p8.mostraServicoEmpresa = true;
    p8.tipoFixo = kTipoOrdemServico;
    p8.copiaClienteDaLista = false;
    p8.permissoesOsEncerrada = true;
    p8.habilitaClienteNaInclusao = true;
    p8.saldoDoItem = SaldoDoItem::Aviso;
    t.insert(8, p8);

    // Starts from the plain defaults, not the equipment base, so equipment, seller and trips stay
    // hidden here.
    InstallationProfile p163;
    p163.mostraGrade = false;
    p163.baixaComDataOrcamento = true;
    p163.pagamentoNoEncerramento = true;
    t.insert(163, p163);

    InstallationProfile p191;
    p191.mostraGrade = false;
    p191.mostraObra = true;
    p191.tipoFixo = kTipoOrcamento;
    p191.obraNoComplemento = true;
    t.insert(191, p191);

    InstallationProfile p197;
    p197.marcacoes = true;
    p197.origemSoEmOrdemServico = false;
    p197.mostraMargem = false;
    p197.rotuloEncerrarOS = QStringLiteral("Gravar");
    p197.mostraCondicaoEPrazo = false;
    p197.rotuloServicos = QStringLiteral("Itens");
    t.insert(197, p197);

    InstallationProfile p207;
    p207.mostraGrade = false;
    p207.mostraPedido = true;
    p207.mostraPagamentoENotas = false;
    p207.mostraComplemento = false;
    p207.tituloOrigem = QStringLiteral(" Origem ");
    p207.origens = {{QStringLiteral("Pedido"), QStringLiteral("PED")},
                    {QStringLiteral("Estoque"), QStringLiteral("EST")}};
    p207.origemSoEmOrdemServico = false;
    p207.tipoFixo = kTipoOrdemProducao;
    p207.origemInicial = QStringLiteral("PED");
    p207.encerramentoSempre = true;
    p207.recusaAlterarEncerrada = true;
    p207.mostraMargem = false;
    p207.rotuloPecasServicos = QStringLiteral("Itens / Serviços");
    p207.rotuloPecas = QStringLiteral("Itens");
    t.insert(207, p207);

    // Differs from the default profile only in hiding the size grid.
    InstallationProfile p253;
    p253.mostraGrade = false;
    t.insert(253, p253);

    InstallationProfile p302 = equipamento({});
    p302.rotuloAcessorios = QStringLiteral("Horímetro");
    p302.mostraBotaoGerar = false;
    p302.tituloOrigem = QStringLiteral(" Origem ");
    p302.origens = {{QStringLiteral("Entrega Técnica"), QStringLiteral("ENT")},
                    {QStringLiteral("Assist. Técnica"), QStringLiteral("ASS")},
                    {QStringLiteral("Garantia"), QStringLiteral("GAR")}};
    p302.origemSoEmOrdemServico = false;
    p302.origemInicial = QStringLiteral("ASS");
    p302.totaisDeslocamentoEditaveis = true;
    p302.servicoDeslocamento = true;
    t.insert(302, p302);
    return t;
}

}  // namespace

const InstallationProfile& installationProfile(int instalacao)
{
    // A function-local static, so montaTabela runs once, on the first lookup.
    static const QHash<int, InstallationProfile> tabela = montaTabela();
    // The default-constructed profile, returned for any number without a row.
    static const InstallationProfile padrao;
    const auto it = tabela.constFind(instalacao);
    return it == tabela.constEnd() ? padrao : *it;
}

}  // namespace plexon::quotes

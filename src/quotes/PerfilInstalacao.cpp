/*
 * Builds, on first use, a table of profile settings keyed by installation number, and returns the
 * entry for the number asked or a default-constructed profile for any number not in it. Several
 * entries start from a common equipment base and then change their own flags, origin lists and
 * fixed document type. The table and the default live as function-local statics, so callers may
 * keep the returned reference for the life of the program.
 */
#include "quotes/PerfilInstalacao.h"

#include "quotes/DocumentKey.h"

#include <QHash>

namespace plexon::quotes {

namespace {

// Takes the profile by value and returns the changed copy, so an entry written as equipamento({})
// starts from the defaults with the grid hidden and equipment, seller and trips shown.
PerfilInstalacao equipamento(PerfilInstalacao p)
{
    p.mostraGrade = false;
    p.mostraEquipamento = true;
    p.mostraVendedor = true;
    p.mostraDeslocamentos = true;
    return p;
}

QHash<int, PerfilInstalacao> montaTabela()
{
    QHash<int, PerfilInstalacao> t;

    PerfilInstalacao p7 = equipamento({});
    p7.mostraBotaoGerar = false;
    p7.mostraCamposNota7 = true;
    p7.tituloOrigem = QStringLiteral(" Origem ");
    // Each pair is a caption and the code stored for it; origemInicial below names one of these
    // codes.
    p7.origens = {{QStringLiteral("Assistência"), QStringLiteral("ASS")},
                  {QStringLiteral("Conserto"), QStringLiteral("CON")},
                  {QStringLiteral("Rede"), QStringLiteral("RED")},
                  {QStringLiteral("Produção"), QStringLiteral("PRO")}};
    p7.origemSoEmOrdemServico = false;
    p7.origemInicial = QStringLiteral("ASS");
    p7.permissoesOsEncerrada = true;
    t.insert(7, p7);

    PerfilInstalacao p8 = equipamento({});
    p8.mostraPrevisaoEntrega = false;
    p8.mostraServicoEmpresa = true;
    p8.tipoFixo = kTipoOrdemServico;
    p8.copiaClienteDaLista = false;
    p8.permissoesOsEncerrada = true;
    p8.habilitaClienteNaInclusao = true;
    t.insert(8, p8);

    // Starts from plain defaults, not the equipment base, so only the hidden grid and the
    // quote-date flag set this entry apart from an unlisted installation.
    PerfilInstalacao p163;
    p163.mostraGrade = false;
    p163.baixaComDataOrcamento = true;
    t.insert(163, p163);

    PerfilInstalacao p191;
    p191.mostraGrade = false;
    p191.mostraObra = true;
    p191.tipoFixo = kTipoOrcamento;
    p191.obraNoComplemento = true;
    t.insert(191, p191);

    PerfilInstalacao p197;
    p197.marcacoes = true;
    p197.origemSoEmOrdemServico = false;
    t.insert(197, p197);

    PerfilInstalacao p207;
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
    t.insert(207, p207);

    // Without this entry, 253 would fall back to the default profile and show the grid.
    PerfilInstalacao p253;
    p253.mostraGrade = false;
    t.insert(253, p253);

    PerfilInstalacao p302 = equipamento({});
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

const PerfilInstalacao& perfilDaInstalacao(int instalacao)
{
    // Function-local statics are built once, on the first call, and C++ makes that first build
    // thread-safe; later calls only look up.
    static const QHash<int, PerfilInstalacao> tabela = montaTabela();
    static const PerfilInstalacao padrao;
    const auto it = tabela.constFind(instalacao);
    // An installation absent from the table, say 100, gets padrao, a profile with every field at
    // its default.
    return it == tabela.constEnd() ? padrao : *it;
}

}  // namespace plexon::quotes

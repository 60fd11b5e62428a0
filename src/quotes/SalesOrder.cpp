/*
 * Turns a quote or service order into a sales order. It reads the document's header, complement,
 * customer, branch and billing rows, refuses a document already linked, numbers the order, writes
 * header and items through the shared order writer and links the document to the new number.
 * GeraPedido asks and numbers, then hands over to GravaPedido or, for installation 7, to
 * geraPedidosInstalacao7, which writes a parts order here and may write a labour order in another
 * company's folder. The members ValorMaoObraPedido, CodVendedorPedido, CodVendedor2Pedido and
 * NumeroPedido carry state between these steps.
 */
#include "quotes/SalesOrder.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/CopiaEntrePastas.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"

using namespace plexon::core;

namespace plexon::quotes {

namespace {

using data::kSistemaPedido;
// Stock deposit handed to the order writer: 3 for the two-order installation, 1 for every other.
constexpr int kDepositoPadrao = 1;
constexpr int kDepositoInstalacao7 = 3;
// Installation 7 splits parts and labour into two orders; installation 8 asks for the seller.
constexpr int kInstalacaoDoisPedidos = 7;
constexpr int kInstalacaoVendedorDigitado = 8;

using data::inteiroDigitado;

// One row from each of five tables as column-to-value maps; GeraPedido stops when the header map
// is empty.
struct Documento {
    QVariantMap cab, comp, cliente, filial, fatur;
};

Documento leDocumento(db::Database& banco, const DocumentKey& d)
{
    Documento doc;
    const QVariantList chave{d.filial, d.tipo, d.codigo};
    // Header and complement share the document key; the customer is looked up by the header's
    // COD_CLIFOR, so it is read after it. Column names come back upper-case, as the value()
    // lookups expect.
    doc.cab =
        data::primeiraLinha(banco, QStringLiteral("SELECT * FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?"), chave);
    doc.comp =
        data::primeiraLinha(banco, QStringLiteral("SELECT * FROM OrcaOfic_2 WHERE Filial = ? AND Tipo = ? AND Codigo = ?"), chave);
    doc.cliente = data::primeiraLinha(banco, QStringLiteral("SELECT * FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"),
                        {d.filial, doc.cab.value(QStringLiteral("COD_CLIFOR")).toInt()});
    doc.filial = data::primeiraLinha(banco, QStringLiteral("SELECT * FROM Filial WHERE Filial = ?"), {d.filial});
    doc.fatur = data::primeiraLinha(banco, QStringLiteral("SELECT * FROM FATURCFG WHERE Filial = ?"), {d.filial});
    return doc;
}

QString campoVinculo(bool maoDeObra)
{
    // Labour orders are linked through Num_Pdcp_Serv and all others through Num_Pdcp, so one
    // document can hold one link of each kind.
    return maoDeObra ? QStringLiteral("Num_Pdcp_Serv") : QStringLiteral("Num_Pdcp");
}

// A document already linked to an order is not linked to a second one: the first order's link
// would be lost without a word.
std::optional<QString> recusaSegundoPedido(int numero)
{
    // Zero means no order yet; any other number yields the refusal naming it.
    if (numero == 0) return std::nullopt;
    return QStringLiteral("Já foi gerado o pedido %1 para este documento.").arg(numero);
}

// The one message of a failure: what failed, then the editor's closing line, above the engine's
// "Detalhe:" line; the closing line alone when the user gave up.
QString comDesfecho(const QString& texto, const QString& desfecho)
{
    // With either part empty the other is returned alone, and both empty give an empty text, which
    // falha shows nothing for; otherwise the closing line goes between the sentence and the detail
    // split off by splitDetail.
    if (desfecho.isEmpty() || texto.isEmpty()) return texto.isEmpty() ? desfecho : texto;
    const auto [frase, detalhe] = db::splitDetail(texto);
    return db::withDetail(frase + QLatin1Char('\n') + desfecho, detalhe);
}

// The data folder of entry n (1 or 2) of the offered company list, which must hold that
// company's database already.
std::optional<QString> pastaDaEmpresa(int entrada)
{
    // The entry is 1-based; the caller accepts only 1 or 2 before indexing. An empty result stops
    // the labour order.
    return foundation::PastaEmpresaCopia(contexto().TabelaEmpresas[entrada - 1].Diretorio);
}

}  // namespace

void registerSalesOrderTables()
{
    // Marker rows for orders written with modelo.marcador, keyed by branch, system, number and
    // customer.
    db::registerTable(db::TableDef("pdcpscv2")
                          .shortInt("Filial")
                          .text("Sistema", 1)
                          .longInt("Num_Pdcp")
                          .longInt("Cod_Clifor")
                          .key({"Filial", "Sistema", "Num_Pdcp", "Cod_Clifor"}));
}

QString ChaveOrcOsv(const DocumentKey& documento)
{
    // Branch in three digits, type left-aligned and padded or cut to three characters, code in six
    // digits: branch 1, type "OS", code 57 gives "001OS 000057".
    return QString::asprintf("%3.3d%-3.3s%6.6d", documento.filial, qPrintable(documento.tipo), documento.codigo);
}

bool numeraPedidoPorFilial(int instalacao)
{
    // True only for installations 191 and 302; GeraPedido passes the result to numera as
    // per-branch numbering.
    return instalacao == 191 || instalacao == 302;
}

GeracaoPedido::GeracaoPedido() = default;
GeracaoPedido::~GeracaoPedido() = default;

bool GeracaoPedido::GeraPedido(const DocumentKey& documento)
{
    const int instalacao = contexto().NumeroClienteInstalacao;
    db::Database& atual = db::Database::at(db::aliases::kBrixel);
    // Read here so a document can be refused before the confirmation; GravaPedido reads it again
    // under the record lock.
    const Documento doc = leDocumento(atual, documento);
    if (doc.cab.isEmpty()) return false;
    std::optional<QString> recusa = recusaSegundoPedido(doc.cab.value(QStringLiteral("NUM_PDCP")).toInt());
    // Installation 7 keeps two links, so either one already set refuses; elsewhere only NUM_PDCP
    // counts.
    if (!recusa && instalacao == kInstalacaoDoisPedidos)
        recusa = recusaSegundoPedido(doc.cab.value(QStringLiteral("NUM_PDCP_SERV")).toInt());
    if (recusa) {
        ui::message(*recusa);
        return false;
    }
    if (!ui::confirm(kConfirmaPedido)) return false;

    const int codVend1 = doc.cliente.value(QStringLiteral("COD_VEND1")).toInt();
    Numeracao numeracao;
    // A numbering failure ends with no order and nothing asked beyond the confirmation.
    if (!numera(atual, codVend1, numeraPedidoPorFilial(instalacao), numeracao)) return false;
    // Reset so a second seller from an earlier run does not reach this order; installation 7 sets
    // it again from its own question.
    CodVendedor2Pedido = 0;
    if (instalacao == kInstalacaoDoisPedidos) return geraPedidosInstalacao7(documento, numeracao, codVend1);
    // Cancelling the seller box keeps CodVendedorPedido as it was; only an invalid entry stops the
    // order.
    if (instalacao == kInstalacaoVendedorDigitado && !perguntaVendedor()) return false;
    // A zero labour value makes GravaPedido use the Num_Pdcp link and the non-labour operation
    // nature.
    ValorMaoObraPedido = 0;
    return GravaPedido(documento, atual, numeracao, Itens::Todos);
}

bool GeracaoPedido::numera(db::Database& destino, int codVend1, bool porFilial, Numeracao& numeracao)
{
    return data::numeraPedido(destino, contexto().FilialAtual, codVend1, porFilial, numeracao);
}

bool GeracaoPedido::perguntaVendedor()
{
    // The box starts with the last text typed, kept across calls; text that is no integer is
    // refused and GeraPedido stops.
    const ui::InputAnswer resposta =
        ui::inputBox(QStringLiteral("Informe Vendedor do Pedido"), QStringLiteral("Vendedor"), vendedorDigitado_);
    if (!resposta.accepted) return true;
    vendedorDigitado_ = resposta.value;
    const std::optional<int> vendedor = inteiroDigitado(resposta.value);
    if (!vendedor) {
        ui::message(QStringLiteral("Vendedor inválido"), ui::MsgKind::Error);
        return false;
    }
    CodVendedorPedido = *vendedor;
    return true;
}

// Items come in TipoItem, then Item order; posicao counts every row read, filtered out or not.
QList<ItemPedido> itensDoDocumento(const DocumentKey& documento, const std::function<bool(db::Dataset&)>& leva)
{
    QList<ItemPedido> lista;
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT TipoItem, Nivel3, Cod_Reduz, Quantidade, PrecoUniLiq, Descr_Prod, Descr_Prod2,"
                               "       Unid_Pad, Aplicacao FROM OrcaOfii WHERE Filial = ? AND Tipo = ? AND NumOrca = ?"
                               " ORDER BY TipoItem, Item"));
    q.addBindValue(documento.filial);
    q.addBindValue(documento.tipo);
    q.addBindValue(documento.codigo);
    q.open();
    int posicao = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++posicao;
        if (!leva(q)) continue;
        lista << ItemPedido{posicao,
                            q.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                            q.fieldByName(QStringLiteral("Quantidade")).asFloat(),
                            q.fieldByName(QStringLiteral("PrecoUniLiq")).asFloat(),
                            q.fieldByName(QStringLiteral("Descr_Prod")).asString(),
                            q.fieldByName(QStringLiteral("Descr_Prod2")).asString(),
                            q.fieldByName(QStringLiteral("Unid_Pad")).asString(),
                            q.fieldByName(QStringLiteral("Aplicacao")).value()};
    }
    return lista;
}

bool GeracaoPedido::GravaPedido(const DocumentKey& documento, db::Database& destino, Numeracao& numeracao, Itens itens)
{
    const auto fonte = [&] {
        // Itens::Pecas drops rows typed "Serv" and Itens::Servicos drops rows typed "Peca"; any
        // other type is kept in every mode.
        QList<ItemPedido> lista = itensDoDocumento(documento, [itens](db::Dataset& linhaPedido) {
            const QString tipo = linhaPedido.fieldByName(QStringLiteral("TipoItem")).asString();
            return !((itens == Itens::Pecas && tipo == QLatin1String("Serv")) ||
                     (itens == Itens::Servicos && tipo == QLatin1String("Peca")));
        });
        // Numbered in writing order; the main editor's orders carry no application code.
        for (int i = 0; i < lista.size(); ++i) {
            // Renumbered from 1 after filtering, so the labour order of installation 7 starts at 1
            // even when parts came first.
            lista[i].numero = i + 1;
            lista[i].aplicacao.clear();
        }
        return lista;
    };
    return GravaPedido(documento, destino, numeracao, fonte, ModeloPedido{});
}

bool GeracaoPedido::GravaPedido(const DocumentKey& documento, db::Database& destino, Numeracao& numeracao,
                                const FonteItensPedido& fonteItens, const ModeloPedido& modelo)
{
    const int instalacao = contexto().NumeroClienteInstalacao;
    // A positive labour value marks the labour order: it picks the link field and the operation
    // nature.
    const bool maoDeObra = ValorMaoObraPedido > 0;
    db::Database& atual = db::Database::at(db::aliases::kBrixel);
    // Only when the order goes to the editor's own Database can the order, its link and the
    // contract data share one transaction; otherwise they are written in two steps.
    const bool mesmaEmpresa = &destino == &atual;
    // Each failure is told in one box, ending with the editor's closing line.
    const auto falha = [&modelo](const QString& texto, ui::MsgKind tipo = ui::MsgKind::Plain) {
        const QString mensagem = comDesfecho(texto, modelo.desfecho);
        if (!mensagem.isEmpty()) ui::message(mensagem, tipo);
        return false;
    };

    // The document's record lock is held from here to its link, so two workstations cannot
    // both order one document.
    db::Table vinculo(atual.folder(), QStringLiteral("OrcaOfic"));
    vinculo.open();
    // A missing document or a failed edit lock ends with only the editor's closing line, if any.
    if (!vinculo.findKey({documento.filial, documento.tipo, documento.codigo}) || !EditaRegistro(vinculo))
        return falha({});
    // Checked on the locked record, which may have been linked since GeraPedido's first read.
    if (const std::optional<QString> recusa =
            recusaSegundoPedido(vinculo.fieldByName(campoVinculo(maoDeObra)).asInteger())) {
        vinculo.cancel();
        return falha(*recusa);
    }
    const Documento doc = leDocumento(atual, documento);
    const int codClifor = doc.cab.value(QStringLiteral("COD_CLIFOR")).toInt();
    // Trimmed customer and branch states are compared to choose the in-state or out-of-state
    // operation nature.
    const bool mesmoEstado = doc.cliente.value(QStringLiteral("ESTADO")).toString().trimmed() ==
                             doc.filial.value(QStringLiteral("FIL_ESTADO")).toString().trimmed();
    const std::optional<int> natOper =
        data::naturezaOperacao(mesmoEstado, doc.filial.value(QStringLiteral("FATNATOPER")).toString(),
                               doc.fatur.value(QStringLiteral("MOCFOP")).toString(), maoDeObra, codClifor);
    // Each early return after the lock cancels the edit first, so the document's record is
    // released.
    if (!natOper) {
        vinculo.cancel();
        return falha(data::kNaturezaInvalida.arg(doc.filial.value(QStringLiteral("FATNATOPER")).toString()),
                     ui::MsgKind::Error);
    }

    const QList<ItemPedido> lista = fonteItens();
    core::Currency total;
    // Summed in Currency as quantity times net unit price: 2 × 10.50 plus 1 × 3 gives 24.
    for (const ItemPedido& item : lista)
        total += core::Currency::fromDouble(item.quantidade) * core::Currency::fromDouble(item.preco);
    const bool instalacao7 = instalacao == kInstalacaoDoisPedidos;
    // Only installation 7 stops on an empty item list; elsewhere an order with no items is
    // written.
    if (instalacao7 && lista.isEmpty() && total == 0) {
        // An empty parts or labour order is never kept.
        vinculo.cancel();
        return falha({});
    }

    const auto contrato = [&](db::Database& banco, int numero) {
        // Contract data is written only when the model asks for it, the customer is the generic
        // "CONSUMIDOR" record and the complement names the buyer; earlier rows for that order
        // number are deleted first, so a rerun replaces them.
        if (!modelo.dadosContrato ||
            doc.cliente.value(QStringLiteral("NOME")).toString().trimmed().toUpper() != QLatin1String("CONSUMIDOR") ||
            doc.comp.value(QStringLiteral("NOME_CLIFOR")).toString().trimmed().isEmpty())
            return;
        const QVariantList chave{documento.filial, kSistemaPedido, numero, codClifor};
        const QString apaga = QStringLiteral(
            "DELETE FROM DadosCon WHERE Filial = ? AND Sistema = ? AND Num_Pdcp = ?"
            " AND Cod_Clifor = ?");
        banco.ensureTablesOf(apaga);
        banco.exec(apaga, chave);
        db::Table dados(banco.folder(), QStringLiteral("DadosCon"));
        dados.open();
        dados.insert();
        for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"Filial", documento.filial},
                 {"Sistema", kSistemaPedido},
                 {"Num_Pdcp", numero},
                 {"Cod_Clifor", codClifor},
                 {"Nome", doc.comp.value(QStringLiteral("NOME_CLIFOR"))},
                 {"Endereco", doc.comp.value(QStringLiteral("END_CLIFOR"))},
                 {"CGC", doc.comp.value(QStringLiteral("CPF_CLIFOR"))}})
            dados.setValue(QString::fromLatin1(campo), valor);
        dados.post();
    };
    const auto liga = [&](int numero) {
        // Writes the new number into the link field of the record locked above.
        vinculo.setValue(campoVinculo(maoDeObra), numero);
        vinculo.post();
    };

    // Starts as the typed number; gravaPedido's result replaces it, and the messages show this
    // value.
    int numero = numeracao.digitado;
    int codVend1 = 0;
    int outroPedido = 0;
    try {
        db::WriteTransaction transacao(destino);
        // The link is read again under the write lock, where another workstation's order is
        // either committed or not begun, whatever the document's record lock covered.
        if (mesmaEmpresa)
            outroPedido = data::primeiraLinha(atual,
                                QStringLiteral("SELECT %1 FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?")
                                    .arg(campoVinculo(maoDeObra)),
                                {documento.filial, documento.tipo, documento.codigo})
                              .value(campoVinculo(maoDeObra).toUpper())
                              .toInt();
        // A non-zero link means another workstation ordered first: nothing is written, the
        // transaction is never committed and the refusal follows below.
        if (outroPedido == 0) {
            // The seller is the typed one for installation 8, otherwise the customer's first
            // seller; a complement seller above zero wins when the model uses the complement.
            codVend1 = instalacao == kInstalacaoVendedorDigitado
                           ? CodVendedorPedido
                           : doc.cliente.value(QStringLiteral("COD_VEND1")).toInt();
            const int vendedorComplemento = doc.comp.value(QStringLiteral("COD_VENDE")).toInt();
            if (modelo.complemento && vendedorComplemento > 0) codVend1 = vendedorComplemento;
            data::CabecalhoPedido cab;
            cab.filial = documento.filial;
            cab.codClifor = codClifor;
            cab.comissao = doc.cliente.value(QStringLiteral("COMISSAO"));
            cab.codVend1 = codVend1;
            cab.codVend2 = CodVendedor2Pedido;
            cab.transportadora = doc.cliente.value(QStringLiteral("COD_TRANSP"));
            cab.vctCodigo = doc.cliente.value(QStringLiteral("VCT_CODIGO"));
            cab.vendedor = doc.cliente.value(QStringLiteral("NOM_CONTAT"));
            cab.natOper = *natOper;
            cab.estHist = doc.filial.value(QStringLiteral("FATHISTEST"));
            cab.valor = total.toDouble();
            // Payment terms come from the customer's payment condition in the current company,
            // even when the order goes elsewhere.
            cab.prazos = data::prazosDoVencimento(atual, documento.filial, cab.vctCodigo);
            if (modelo.chaveDocumento)
                cab.extras << std::pair{QStringLiteral("ChaveOrcOsv"), QVariant(ChaveOrcOsv(documento))};
            if (modelo.complemento)
                cab.extras << std::pair{QStringLiteral("Vlr_Frete"), doc.comp.value(QStringLiteral("VLR_FRETE"))};
            const int deposito = instalacao7 ? kDepositoInstalacao7 : kDepositoPadrao;
            // The callback receives the assigned number inside the transaction, so for the same
            // company the marker, contract data and link are committed with the order or not at
            // all.
            numero = data::gravaPedido(destino, numeracao, cab, lista, deposito, modelo.natOperNosItens, [&](int n) {
                NumeroPedido = n;
                if (modelo.marcador) {
                    db::Table marcador(destino.folder(), QStringLiteral("pdcpscv2"));
                    marcador.open();
                    marcador.insert();
                    marcador.setValue(QStringLiteral("Filial"), documento.filial);
                    marcador.setValue(QStringLiteral("Sistema"), kSistemaPedido);
                    marcador.setValue(QStringLiteral("Num_Pdcp"), n);
                    marcador.setValue(QStringLiteral("Cod_Clifor"), codClifor);
                    marcador.post();
                }
                if (mesmaEmpresa) {
                    contrato(atual, n);
                    liga(n);
                }
            });
            transacao.commit();
        }
    } catch (const db::DbError& e) {
        // A pending edit is cancelled to release the document; a key violation means the order
        // number is already taken and is shown as information.
        if (vinculo.state() != db::DatasetState::Browse) vinculo.cancel();
        NumeroPedido = 0;
        if (e.isKeyViolation()) return falha(QStringLiteral("Pedido ja existe"), ui::MsgKind::Information);
        return falha(e.message(), ui::MsgKind::Error);
    }
    // Reached only when the re-read found a link; the refusal names that order.
    if (outroPedido != 0) {
        vinculo.cancel();
        NumeroPedido = 0;
        return falha(*recusaSegundoPedido(outroPedido));
    }
    if (!mesmaEmpresa) {
        // The order lives in another company's folder, which no transaction of this one spans:
        // the contract data and the link follow once the order is on disk.
        try {
            // A separate transaction in the current company; if it fails, the order in the other
            // folder remains, so the function still returns true.
            db::WriteTransaction transacao(atual);
            contrato(atual, numero);
            liga(numero);
            transacao.commit();
        } catch (const db::DbError& e) {
            if (vinculo.state() != db::DatasetState::Browse) vinculo.cancel();
            // The order is there all the same: the message says so, with its number.
            ui::message(db::withDetail(QStringLiteral("GEROU PEDIDO: %1  -  VENDEDOR: %2\nO pedido foi gravado na outra "
                                                      "empresa, mas este documento não ficou ligado a ele (%3). Anote "
                                                      "o número do pedido.")
                                           .arg(numero)
                                           .arg(codVend1)
                                           .arg(db::causeOf(e)),
                                       db::splitDetail(e.message()).second),
                        ui::MsgKind::Warning);
            return true;
        }
    }
    // The success message shows the final number and the seller used.
    ui::message(QStringLiteral("GEROU PEDIDO: %1  -  VENDEDOR: %2").arg(numero).arg(codVend1));
    return true;
}

bool GeracaoPedido::geraPedidosInstalacao7(const DocumentKey& documento, Numeracao& numeracaoPecas, int codVend1)
{
    // Both are reset before asking, so a cancelled box leaves no second seller.
    ValorMaoObraPedido = 0;
    CodVendedor2Pedido = 0;
    const ui::InputAnswer vendedor2 =
        ui::inputBox(QStringLiteral("Informe Vendedor 2 do(s) Pedido(s)"), QStringLiteral("Vendedor 2"));
    if (vendedor2.accepted) {
        const std::optional<int> codigo = inteiroDigitado(vendedor2.value);
        if (!codigo) {
            ui::message(QStringLiteral("Vendedor 2 inválido"), ui::MsgKind::Error);
            return false;
        }
        CodVendedor2Pedido = *codigo;
    }
    db::Database& atual = db::Database::at(db::aliases::kBrixel);
    // The parts result is kept; the labour order only adds to it, and the function returns true if
    // either order was written.
    bool gravou = GravaPedido(documento, atual, numeracaoPecas, Itens::Pecas);
    numeracaoPecas.contador.reset();  // the seller's row is free again before the next question

    const QVariantMap cab = data::primeiraLinha(atual,
                                  QStringLiteral("SELECT ValorMO FROM OrcaOfic WHERE Filial = ? AND Tipo = ?"
                                                 " AND Codigo = ?"),
                                  {documento.filial, documento.tipo, documento.codigo});
    // ValorMO is read again after the parts order; zero or less means no labour order.
    const core::Currency valorMO = core::Currency::fromDouble(cab.value(QStringLiteral("VALORMO")).toDouble());
    if (valorMO <= 0) return gravou;
    const ui::InputAnswer empresa = ui::inputBox(QStringLiteral("Informe empresa para gravar pedido da Mão de Obra"),
                                                 QStringLiteral("Empresa: 1-Tervalis/2-Tervanor"));
    if (!empresa.accepted) return gravou;
    const std::optional<int> entrada = inteiroDigitado(empresa.value);
    // Only 1 or 2 are accepted, the two entries the box offers.
    if (!entrada || (*entrada != 1 && *entrada != 2)) {
        ui::message(QStringLiteral("Empresa inválida"), ui::MsgKind::Error);
        return gravou;
    }
    const std::optional<QString> pasta = pastaDaEmpresa(*entrada);
    if (!pasta) return gravou;

    // The labour value makes GravaPedido use Num_Pdcp_Serv and the labour nature; NumeroPedido is
    // cleared so a failure does not leave the parts order's number.
    ValorMaoObraPedido = valorMO;
    NumeroPedido = 0;
    try {
        // The labour order's tables are this company's own cursors on the chosen folder; the
        // editor's tables never leave the current company.
        db::Database& outra = db::Database::at(*pasta);
        Numeracao numeracao;
        // The other company never numbers per branch; a numbering failure returns the parts
        // result.
        if (!numera(outra, codVend1, false, numeracao)) return gravou;
        return GravaPedido(documento, outra, numeracao, Itens::Servicos) || gravou;
    } catch (const db::DbError& e) {
        // Errors from opening or writing the other folder end here, and the parts result still
        // stands.
        ui::message(e.message(), ui::MsgKind::Error);
        return gravou;
    }
}

}  // namespace plexon::quotes

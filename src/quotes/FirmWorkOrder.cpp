#include "quotes/FirmWorkOrder.h"

#include "core/Contexto.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportBlocks.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/Dialogs.h"

#include <tuple>
#include <utility>

namespace plexon::quotes {

namespace {

using namespace print;

// The previous order: a self-join on branch and customer; the equipment is joined apart, so
// that an earlier order without equipment is still the previous one.
const QString kSqlUltimaOS = QStringLiteral(
    "SELECT B.Codigo, B.DataEntrada, B.ServExec, C.Descricao"
    "  FROM OrcaOfic A"
    "  JOIN OrcaOfic B ON B.Filial = A.Filial AND B.Cod_Clifor = A.Cod_Clifor"
    "                 AND B.Codigo <> A.Codigo AND B.DataEntrada <= A.DataEntrada"
    "  LEFT JOIN Compress C ON C.Filial = B.Filial AND C.Codigo = B.Cod_Equipto"
    " WHERE A.Filial = ? AND A.Tipo = ? AND A.Codigo = ?"
    " ORDER BY B.Codigo DESC, B.DataEntrada DESC, B.Tipo");

const QString kSqlCabecalho = QStringLiteral("SELECT * FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?");

const QString kSqlCliente = QStringLiteral(
    "SELECT NOME, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, ESTADO, TELEFONE1 AS Fone1, TELEFONE2 AS Fone2"
    "  FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?");

const QString kSqlEnderecoExtra = QStringLiteral(
    "SELECT Endereco, Numero, Complemento, Bairro, Cidade, Estado, Fone1, Fone2"
    "  FROM Endereco WHERE Filial = ? AND Cod_Clifor = ? AND Codigo = ?");

const QString kSqlEquipamento = QStringLiteral("SELECT Descricao FROM Compress WHERE Filial = ? AND Codigo = ?");
const QString kSqlMarca = QStringLiteral("SELECT Descricao FROM Marcas WHERE Codigo = ?");

// The rows of a statement with its key bound in order; the caller reads the first (or none).
std::unique_ptr<db::Query> consulta(const QString& sql, const QVariantList& chave)
{
    auto q = std::make_unique<db::Query>(db::aliases::kBrixel, sql);
    for (const QVariant& v : chave) q->addBindValue(v);
    q->open();
    return q;
}

QString texto(db::Dataset& d, const char* campo, const QString& mascara = {})
{
    return fieldText(d, QString::fromLatin1(campo), mascara);
}

// The address and phone lines of an address query's row (the customer's or an extra address,
// read under the same names); both empty when the query found no row.
std::pair<QString, QString> linhasDe(db::Dataset& d)
{
    if (d.isEmpty()) return {};
    const EnderecoImpresso e{texto(d, "Endereco"), texto(d, "Numero"), texto(d, "Complemento"), texto(d, "Bairro"),
                             texto(d, "Cidade"),   texto(d, "Estado"), texto(d, "Fone1"),       texto(d, "Fone2")};
    return {linhaEndereco(e), linhaFones(e)};
}

// The one description of a code in a small register; empty without a code or a row.
QString descricao(const QString& sql, const QVariantList& chave)
{
    if (chave.last().toInt() == 0) return {};
    auto q = consulta(sql, chave);
    return texto(*q, "Descricao");
}

QString hora(const QVariant& v)
{
    return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("hh:mm"));
}

// ---- layout --------------------------------------------------------------------------------

constexpr qreal kLargura = 190;  // A4 less two margins of 10 mm
constexpr qreal kLinha = 5;      // one line of 9 points
constexpr qreal kPontos = 9;
constexpr qreal kLinhaMemo = 3.7;  // a wrapped line of 9 points (3.68 mm), with a little room
constexpr qreal kRotulo = 27;      // width of the captions before their values
constexpr int kLinhasAMao = 8;
constexpr qreal kEntreLinhasAMao = 6;

// A caption in bold and its value after it.
void par(ReportBand& b, const QString& rotulo, const QString& valor, qreal x, qreal y, qreal largura,
         qreal larguraRotulo = kRotulo)
{
    b.label(rotulo, x, y, larguraRotulo, kPontos, true);
    b.label(valor, x + larguraRotulo, y, largura - larguraRotulo, kPontos);
}

// A memo in a box of so many lines, wrapped and cut after its last whole line with "…", so
// that the short copy on top of every page keeps its size (the full order prints it whole);
// returns where the next line goes.
qreal memo(ReportBand& b, const QString& valor, qreal x, qreal y, qreal largura, int linhas)
{
    b.wrappedText([valor] { return valor; }, x, y, largura, linhas * kLinhaMemo, kPontos);
    return y + linhas * kLinhaMemo + 1;
}

// Branch name, number and date of entry, a rule; returns where the next line goes.
qreal cabecalho(ReportBand& b, const DadosOrdemServicoFirma& d)
{
    b.label(d.nomeFilial, 0, 0, 95, 12, true);
    b.label(QStringLiteral("ORDEM DE SERVIÇO Nr. : ") + d.codigo, 95, 0.5, 70, 11, true);
    b.label(d.dataEntrada, 165, 0.5, 25, 11).align = Qt::AlignRight;
    b.rule(0, 7, kLargura);
    return 9;
}

// Customer, an address and its phones, and the person who asked.
qreal cliente(ReportBand& b, const DadosOrdemServicoFirma& d, const QString& endereco, const QString& fones, qreal y)
{
    par(b, QStringLiteral("Cliente :"), d.cliente, 0, y, kLargura);
    par(b, QStringLiteral("Endereço :"), endereco, 0, y + kLinha, kLargura);
    par(b, QStringLiteral("Fone :"), fones, 0, y + 2 * kLinha, 100);
    par(b, QStringLiteral("Solicitante :"), d.solicitante, 105, y + 2 * kLinha, 85, 22);
    return y + 3 * kLinha;
}

// A caption over ruled empty lines, to be filled in by hand.
qreal linhasAMao(ReportBand& b, const QString& titulo, qreal y)
{
    b.label(titulo, 0, y, kLargura, 10, true);
    for (int i = 1; i <= kLinhasAMao; ++i) b.rule(0, y + kLinha + i * kEntreLinhasAMao, kLargura);
    return y + kLinha + kLinhasAMao * kEntreLinhasAMao + 4;
}

// The short copy on top: who, where, and what is to be done.
void copiaCurta(BandedReport& r, const DadosOrdemServicoFirma& d)
{
    ReportBand& b = r.band(BandKind::PageHeader, 0);
    qreal y = cliente(b, d, d.enderecoCliente, d.fonesCliente, cabecalho(b, d));
    b.label(QStringLiteral("Serviços a serem executados :"), 0, y, kLargura, kPontos, true);
    y = memo(b, d.servicosSolicitados, 0, y + kLinha, kLargura, 3) + 1;
    b.rule(0, y, kLargura);
    b.height = y + 3;
}

// A memo of the full order under or beside its caption, a band a line: every line prints, the
// form running on to the next page when they pass the page; an empty or short memo keeps the
// room of `linhas` lines.
void memoCompleto(BandedReport& r, const QString& rotulo, const QString& valor, qreal larguraRotulo, int linhas)
{
    print::memoBands(r, rotulo, valor, kLargura, larguraRotulo, linhas * kLinhaMemo, 1, BandKind::Title, false, kPontos);
}

// The full order below it, with the previous order and the blocks filled in by hand.
void ordemCompleta(BandedReport& r, const DadosOrdemServicoFirma& d)
{
    ReportBand& b = r.band(BandKind::Title, 0);
    qreal y = cliente(b, d, d.enderecoServico, d.fonesServico, cabecalho(b, d));
    par(b, QStringLiteral("Previsão de Serviço :"), d.dataPrevista + QStringLiteral("  ") + d.horaPrevista, 0, y,
        kLargura, 37);
    y += kLinha;
    par(b, QStringLiteral("Equipamento :"), d.equipamento, 0, y, 100);
    par(b, QStringLiteral("Marca"), d.marca, 105, y, 85, 22);
    y += kLinha;
    par(b, QStringLiteral("Ano Fabric :"), d.anoFabricacao, 0, y, 100);
    par(b, QStringLiteral("Modelo :"), d.modelo, 105, y, 85, 22);
    y += kLinha;
    par(b, QStringLiteral("Num Série :"), d.serie, 0, y, 100);
    par(b, QStringLiteral("Tempo Inst :"), d.tempoInstalacao, 105, y, 85, 22);
    y += kLinha;
    par(b, QStringLiteral("Iluminação :"), d.iluminacao, 0, y, kLargura);
    b.height = y + kLinha;
    memoCompleto(r, QStringLiteral("Ferramentas :"), d.ferramentas, kRotulo, 3);
    r.band(BandKind::Title, kLinha).label(QStringLiteral("Serviços a serem executados :"), 0, 0, kLargura, kPontos, true);
    memoCompleto(r, {}, d.servicosSolicitados, 0, 4);

    ReportBand& ultima = r.band(BandKind::Title, 0);
    y = 0;
    ultima.rule(0, y, kLargura);
    y += 1.5;
    ultima.label(QStringLiteral("Dados da Ultima OS :"), 0, y, kLargura, 10, true);
    y += kLinha + 0.5;
    par(ultima, QStringLiteral("Numero Os :"), d.ultima.numero, 0, y, 50, 22);
    par(ultima, QStringLiteral("Data :"), d.ultima.data, 50, y, 45, 12);
    par(ultima, QStringLiteral("Equipamento :"), d.ultima.equipamento, 95, y, 95, 25);
    y += kLinha;
    ultima.label(QStringLiteral("Serviços Executados Ultima Os :"), 0, y, kLargura, kPontos, true);
    ultima.height = y + kLinha;
    memoCompleto(r, {}, d.ultima.servicosExecutados, 0, 3);

    ReportBand& executados = r.band(BandKind::Title, 0);
    executados.rule(0, 0, kLargura);
    executados.height = linhasAMao(executados, QStringLiteral("Serviços Executados :"), 2);
    ReportBand& materiais = r.band(BandKind::Title, 0);
    materiais.height = linhasAMao(materiais, QStringLiteral("Materiais Utilizados :"), 0);
}

}  // namespace

QString linhaEndereco(const EnderecoImpresso& e)
{
    QString s = e.endereco + QStringLiteral(", ") + e.numero;
    if (!e.complemento.isEmpty()) s += QStringLiteral(" ") + e.complemento;
    if (!e.bairro.isEmpty()) s += QStringLiteral(" ") + e.bairro;
    return s + QStringLiteral(" - ") + e.cidade + QStringLiteral(" / ") + e.estado;
}

QString linhaFones(const EnderecoImpresso& e)
{
    return e.fone2.isEmpty() ? e.fone1 : e.fone1 + QStringLiteral("  -  ") + e.fone2;
}

UltimaOrdemServico BuscaUltimaOS(const DocumentKey& chave)
{
    auto q = consulta(kSqlUltimaOS, {chave.filial, chave.tipo, chave.codigo});
    return {texto(*q, "Codigo"), texto(*q, "DataEntrada", kMaskDate), texto(*q, "Descricao"), texto(*q, "ServExec")};
}

std::optional<DadosOrdemServicoFirma> LeOrdemServicoFirma(const DocumentKey& chave)
{
    auto o = consulta(kSqlCabecalho, {chave.filial, chave.tipo, chave.codigo});
    if (o->isEmpty()) return std::nullopt;
    const QVariant filial = o->value(QStringLiteral("Filial"));
    const QVariant codCliente = o->value(QStringLiteral("Cod_Clifor"));

    DadosOrdemServicoFirma d;
    d.nomeFilial = core::contexto().NomeFilial;
    d.codigo = texto(*o, "Codigo");
    d.dataEntrada = texto(*o, "DataEntrada", kMaskDate);
    d.solicitante = texto(*o, "NomeCondut");
    d.servicosSolicitados = texto(*o, "ServSolic");
    d.dataPrevista = texto(*o, "DataPrevSai", kMaskDate);
    d.horaPrevista = hora(o->value(QStringLiteral("HoraPrevSai")));
    d.equipamento = descricao(kSqlEquipamento, {filial, o->value(QStringLiteral("Cod_Equipto"))});
    d.marca = descricao(kSqlMarca, {o->value(QStringLiteral("Cod_MarcaEquip"))});
    d.anoFabricacao = texto(*o, "AnoFabricEquip");
    d.modelo = texto(*o, "ModeloEquip");
    d.serie = texto(*o, "Serie_Equipto");
    d.tempoInstalacao = texto(*o, "TempoInstalacaoEquip");
    d.iluminacao = texto(*o, "Iluminacao");
    d.ferramentas = texto(*o, "Observacao");

    auto cli = consulta(kSqlCliente, {filial, codCliente});
    d.cliente = texto(*o, "Cod_Clifor");
    if (!cli->isEmpty()) d.cliente += QStringLiteral(" - ") + texto(*cli, "NOME");
    std::tie(d.enderecoCliente, d.fonesCliente) = linhasDe(*cli);

    // `Vistoriador` holds the extra address chosen for the service; 0 is the customer's own.
    const int extra = o->value(QStringLiteral("Vistoriador")).toInt();
    if (extra == 0) {
        d.enderecoServico = d.enderecoCliente;
        d.fonesServico = d.fonesCliente;
    } else {
        std::tie(d.enderecoServico, d.fonesServico) =
            linhasDe(*consulta(kSqlEnderecoExtra, {filial, codCliente, extra}));
    }
    d.ultima = BuscaUltimaOS(chave);
    return d;
}

std::unique_ptr<BandedReport> CriaOrdemServicoFirma(const DadosOrdemServicoFirma& dados)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ordem de Serviço"));
    copiaCurta(*r, dados);
    ordemCompleta(*r, dados);
    return r;
}

void ImprimeOrdemServicoFirma(const DocumentKey& chave)
{
    try {
        const auto dados = LeOrdemServicoFirma(chave);
        if (!dados) {
            ui::message(QStringLiteral("Registro não encontrado."));
            return;
        }
        previewReport(*CriaOrdemServicoFirma(*dados));
    } catch (const db::DbError& e) {
        ui::error(e.message());
    } catch (const PrintError& e) {
        ui::error(e.message());
    }
}

}  // namespace plexon::quotes

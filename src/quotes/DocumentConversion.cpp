/*
 * Turns a quote into a service order, or copies a document into the opposite type, by copying rows
 * within the same tables inside one write transaction. Both entry points first read the source's
 * link fields and refuse a missing or already linked source. They then pick a free number and copy
 * the header, items and size grids through INSERT ... SELECT with the key columns swapped. Stock
 * is reserved for the parts of a new service order, and the new number is written back on the
 * source before the commit. geraOrdemServico copies a fixed field list and accepts a typed number;
 * copiaDocumento copies every stored column plus the complement table while holding a record lock
 * on the source header.
 */
#include "quotes/DocumentConversion.h"

#include "core/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/RecordLock.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/LabourHours.h"
#include "quotes/StockReservation.h"

namespace plexon::quotes {

namespace {

using ResultadoConversao = Conversao::Resultado;

// The tables the copies work on: the header, the header complement, the items, and the size grids,
// which are keyed like the items.
const QString kCabecalho = QStringLiteral("OrcaOfic");
const QString kComplemento = QStringLiteral("OrcaOfic_2");
const QString kItensConversao = QStringLiteral("OrcaOfii");
const QString kGrade = QStringLiteral("GradeOS");
// The situation given to a service order made by geraOrdemServico.
const QString kSituacaoAberta = QStringLiteral("A");

// Header fields "Gerar OS" copies from the quote.
const QStringList& camposGerarOS()
{
    // Only these columns, plus Filial and the replaced ones, reach the new header; GerouOS and
    // NumOS are copied as the source holds them, and any column not listed takes the table's
    // default.
    static const QStringList campos{
        "Orcamentista",  "Cod_Clifor",    "Placa",          "DataEntrada",  "HoraEntrada",   "KmEntrada",
        "PrazoEntrega",  "KmEntrOS",      "HoraPrevSai",    "KmSaida",      "TipoServ",      "Complemento",
        "Garantia",      "Ativo",         "Vct_Codigo",     "ValorPecas",   "ValorMO",       "ValorFranquia",
        "ValorTotal",    "NumApolice",    "IniVigencia",    "FimVigencia",  "TipoSeg",       "Seguradora",
        "NumSinistro",   "CodCorretora",  "DataSinistro",   "HoraSinistro", "LocalSinistro", "RegPolicia",
        "DistrPolicial", "Velocidade",    "DetAcidente",    "ObsAcidente",  "NomeCondut",    "IdadeCondut",
        "CNHCondut",     "ValidCNH",      "SitVistoria",    "Evento",       "Vistoriador",   "LocalVist",
        "DataRecl",      "HoraRecl",      "DataVist",       "HoraVist",     "DataAut",       "HoraAut",
        "Responsavel",   "ObsCheckList",  "QtdComb",        "CheCapo",      "ChePBrisa",     "CheTeto",
        "CheVPortaDE",   "CheVPortaTE",   "ChePLamaTE",     "ChePortaTE",   "CheRVisorE",    "ChePortaDE",
        "CheSaiaE",      "ChePLamaDE",    "ChePiscaE",      "CheFarolE",    "CheFaroleteE",  "CheGrade",
        "ChePChoqueD",   "CheFaroleteD",  "CheFarolD",      "ChePiscaD",    "CheVidroT",     "CheVPortaTD",
        "CheVPortaDD",   "CheRVisorD",    "ChePLamaDD",     "ChePortaDD",   "CheSaiaD",      "ChePortaTD",
        "ChePLamaTD",    "CheSinaleiraD", "CheTampaPMalas", "ChePChoqueT",  "CheSinaleiraE", "AceAerofolio",
        "AceAntena",     "AceBreakLight", "AceChRoda",      "AceEstepe",    "AceMacaco",     "AceRadioTF",
        "AceRadioCD",    "AceTapetes",    "AceTriangulo",   "Observacoes",  "ServSolic",     "GerouOS",
        "NumOS",         "CondPgto"};
    return campos;
}

// Item fields "Gerar OS" copies.
const QStringList& camposItemGerarOS()
{
    static const QStringList campos{"TipoItem", "Item",        "Cod_Reduz", "Quantidade", "PrecoUniBru", "ValDesc",
                                    "PerDesc",  "PrecoUniLiq", "TotalItem", "Unid_Pad",   "Descr_Prod"};
    return campos;
}

// Every stored column of a table, in stored order; names come from the table definitions.
QStringList colunas(db::Database& banco, const QString& tabela)
{
    QStringList nomes;
    for (const db::FieldDef& f : banco.table(tabela).fields) nomes << f.name;
    return nomes;
}

// INSERT ... SELECT of one table into itself: each column takes the source row's value, or the
// value `trocas` gives for it (bound).
using Trocas = QList<QPair<QString, QVariant>>;

void copiaLinhas(db::Database& banco, const QString& tabela, QStringList colunas, const Trocas& trocas,
                 const QString& onde, const QVariantList& chave)
{
    // Column names match case-insensitively and the first matching replacement wins, so a name
    // repeated in trocas binds only its first value.
    const auto troca = [&trocas](const QString& coluna) {
        for (const auto& t : trocas)
            if (t.first.compare(coluna, Qt::CaseInsensitive) == 0) return &t;
        return static_cast<const QPair<QString, QVariant>*>(nullptr);
    };
    // A replaced column missing from the list is appended so its value is still inserted; for
    // example, Situacao is not among the quote's copied fields but still receives "A".
    for (const auto& t : trocas)
        if (!colunas.contains(t.first, Qt::CaseInsensitive)) colunas << t.first;
    QStringList origem;
    QVariantList valores;
    for (const QString& c : colunas) {
        const auto* t = troca(c);
        origem << (t ? QStringLiteral("?") : c);
        if (t) valores << t->second;
    }
    // Placeholders follow column order, so values bind in that order and the key comes after them;
    // for example, columns Filial, Tipo, Codigo with Tipo and Codigo replaced give "SELECT Filial,
    // ?, ? FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?", bound as new tipo, new
    // codigo, then the source's filial, tipo and codigo.
    banco.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                   .arg(tabela, colunas.join(QStringLiteral(", ")), origem.join(QStringLiteral(", ")), onde),
               valores + chave);
}

bool existe(db::Database& banco, int filial, const QString& tipo, int codigo)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT 1 FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?"));
    q.addBindValue(filial);
    q.addBindValue(tipo);
    q.addBindValue(codigo);
    q.open();
    return !q.isEmpty();
}

// The first free number from `numero` on.
int livreAPartirDe(db::Database& banco, int filial, const QString& tipo, int numero)
{
    while (existe(banco, filial, tipo, numero)) ++numero;
    // One query runs per probed number; for example, starting from 120 with 120 and 121 taken, it
    // returns 122.
    return numero;
}

// What the source header says about its links; achou stays false when no row has the key, and the
// other fields then stay at false or 0.
struct Origem {
    bool achou = false;
    // Set on a quote once geraOrdemServico has made a service order from it.
    bool gerouOS = false;
    // The number of the service order linked to this document; 0 when there is none.
    int numOS = 0;
    // The number of the quote linked to this document; 0 when there is none.
    int numOrc = 0;
};

Origem leOrigem(db::Database& banco, const DocumentKey& chave)
{
    db::Query q(
        banco.folder(),
        QStringLiteral("SELECT GerouOS, NumOS, NumOrc FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?"));
    q.addBindValue(chave.filial);
    q.addBindValue(chave.tipo);
    q.addBindValue(chave.codigo);
    q.open();
    if (q.isEmpty()) return {};
    return {true, q.fieldByName(QStringLiteral("GerouOS")).asBoolean(),
            q.fieldByName(QStringLiteral("NumOS")).asInteger(), q.fieldByName(QStringLiteral("NumOrc")).asInteger()};
}

// Header rows are keyed by Codigo, while item and grid rows are keyed by NumOrca; both bind
// valoresChave in filial, tipo, code order.
const QString kOndeCabecalho = QStringLiteral("Filial = ? AND Tipo = ? AND Codigo = ?");
const QString kOndeItens = QStringLiteral("Filial = ? AND Tipo = ? AND NumOrca = ?");

QVariantList valoresChave(const DocumentKey& c)
{
    return {c.filial, c.tipo, c.codigo};
}

// The entry moment of a new service order: today and the time to the minute.
Trocas entrada()
{
    // The clock is read once so hour and minute come from the same moment; seconds are dropped, so
    // 14:37:52 is stored as 14:37, and the expected exit date is cleared.
    const QTime agora = os::Clock::time();
    return {{QStringLiteral("DataEntrOS"), os::Clock::today()},
            {QStringLiteral("HoraEntrOS"), QTime(agora.hour(), agora.minute())},
            {QStringLiteral("DataPrevSai"), QVariant()}};
}

// The size grids of the source's items under the same item numbers of the new document.
void copiaGrades(db::Database& banco, const DocumentKey& origem, const DocumentKey& novo)
{
    // Only Tipo and NumOrca change, so grid rows keep their item numbers and still match the
    // copied items.
    copiaLinhas(banco, kGrade, colunas(banco, kGrade),
                {{QStringLiteral("Tipo"), novo.tipo}, {QStringLiteral("NumOrca"), novo.codigo}}, kOndeItens,
                valoresChave(origem));
}

// Reserves the parts of the new service order.
void reservaPecas(db::Database& banco, const DocumentKey& ordem)
{
    // Only items whose TipoItem equals kTipoItemPeca are reserved; each reserves its Quantidade,
    // converted to Currency, in the document's branch.
    db::Query pecas(banco.folder(), QStringLiteral("SELECT Cod_Reduz, Quantidade FROM OrcaOfii"
                                                   " WHERE Filial = ? AND Tipo = ? AND NumOrca = ? AND TipoItem = ?"));
    for (const QVariant& v : valoresChave(ordem)) pecas.addBindValue(v);
    pecas.addBindValue(kTipoItemPeca);
    pecas.open();
    for (pecas.first(); !pecas.eof(); pecas.next())
        reservaEstoque(banco, ordem.filial, pecas.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                       core::Currency::fromDouble(pecas.fieldByName(QStringLiteral("Quantidade")).asFloat()));
}

}  // namespace

QString tipoOposto(const QString& tipo)
{
    // Any type other than the quote type maps to the quote type.
    return tipo == kTipoOrcamento ? kTipoOrdemServico : kTipoOrcamento;
}

Conversao geraOrdemServico(db::Database& banco, const DocumentKey& orcamento, int numeroDigitado)
{
    banco.table(kCabecalho);
    banco.table(kItensConversao);
    db::WriteTransaction transacao(banco);
    // The links are read inside the transaction, so the check and the final write-back happen
    // within the same transaction.
    const Origem origem = leOrigem(banco, orcamento);
    if (!origem.achou) return {ResultadoConversao::NaoEncontrado, 0};
    // An existing conversion returns its service order number and writes no rows.
    if (origem.gerouOS) return {ResultadoConversao::JaConvertido, origem.numOS};

    const int filial = orcamento.filial;
    int numero = numeroDigitado;
    // A typed number is used as given and refused with NumeroExiste when taken; zero or less asks
    // the numbering with kLimiteNumeroGerarOS and then skips past taken numbers.
    if (numero > 0) {
        if (existe(banco, filial, kTipoOrdemServico, numero)) return {ResultadoConversao::NumeroExiste, numero};
    } else {
        numero = livreAPartirDe(banco, filial, kTipoOrdemServico,
                                nextDocumentNumber(banco, filial, kTipoOrdemServico, kLimiteNumeroGerarOS));
    }
    const DocumentKey ordem{filial, kTipoOrdemServico, numero};

    // The new header's key, its origin marked as a quote with NumOrc pointing back, and the
    // situation set to open; entrada adds the entry moment.
    Trocas trocas{{QStringLiteral("Tipo"), kTipoOrdemServico},
                  {QStringLiteral("Codigo"), numero},
                  {QStringLiteral("Origem"), kTipoOrcamento},
                  {QStringLiteral("NumOrc"), orcamento.codigo},
                  {QStringLiteral("Situacao"), kSituacaoAberta}};
    trocas += entrada();
    copiaLinhas(banco, kCabecalho, QStringList{QStringLiteral("Filial")} + camposGerarOS(), trocas, kOndeCabecalho,
                valoresChave(orcamento));
    // Items copy only Filial and the fixed item fields; TipoItem is among them, which lets
    // reservaPecas find the parts.
    copiaLinhas(banco, kItensConversao, QStringList{QStringLiteral("Filial")} + camposItemGerarOS(),
                {{QStringLiteral("Tipo"), kTipoOrdemServico}, {QStringLiteral("NumOrca"), numero}}, kOndeItens,
                valoresChave(orcamento));
    copiaGrades(banco, orcamento, ordem);
    reservaPecas(banco, ordem);
    // The quote is marked only after all new rows exist; any return above leaves before the
    // commit.
    banco.exec(QStringLiteral("UPDATE OrcaOfic SET GerouOS = ?, NumOS = ? WHERE ") + kOndeCabecalho,
               QVariantList{true, numero} + valoresChave(orcamento));
    transacao.commit();
    return {ResultadoConversao::Gerado, numero};
}

Conversao copiaDocumento(db::Database& banco, const DocumentKey& origem)
{
    const QString destino = tipoOposto(origem.tipo);
    // The source's link is written as its own edit would write it: not while another edits it.
    db::RecordLock trava = db::RecordLock::acquire(banco.recordLocks(), kCabecalho, valoresChave(origem));
    // The column lists are read before the transaction begins.
    const QStringList cabecalho = colunas(banco, kCabecalho);
    const QStringList complemento = colunas(banco, kComplemento);
    const QStringList itens = colunas(banco, kItensConversao);
    db::WriteTransaction transacao(banco);
    const Origem lida = leOrigem(banco, origem);
    if (!lida.achou) return {ResultadoConversao::NaoEncontrado, 0};
    // A quote copied to a service order checks NumOS, and a service order copied to a quote checks
    // NumOrc; any nonzero link is returned without copying.
    const int ligado = destino == kTipoOrdemServico ? lida.numOS : lida.numOrc;
    if (ligado != 0) return {ResultadoConversao::JaConvertido, ligado};

    // No numbering limit is passed here, unlike in geraOrdemServico.
    const int numero = livreAPartirDe(banco, origem.filial, destino, nextDocumentNumber(banco, origem.filial, destino));
    // The new document points back at the source in the field named after the source's type: a new
    // service order gets NumOrc and a new quote gets NumOS.
    const QString link = destino == kTipoOrdemServico ? QStringLiteral("NumOrc") : QStringLiteral("NumOS");
    Trocas trocas{{QStringLiteral("Tipo"), destino}, {QStringLiteral("Codigo"), numero}, {link, origem.codigo}};
    trocas += entrada();
    // Every stored column is copied, so situation, values and GerouOS come from the source unless
    // replaced.
    copiaLinhas(banco, kCabecalho, cabecalho, trocas, kOndeCabecalho, valoresChave(origem));
    copiaLinhas(banco, kComplemento, complemento,
                {{QStringLiteral("Tipo"), destino}, {QStringLiteral("Codigo"), numero}}, kOndeCabecalho,
                valoresChave(origem));
    copiaLinhas(banco, kItensConversao, itens, {{QStringLiteral("Tipo"), destino}, {QStringLiteral("NumOrca"), numero}},
                kOndeItens, valoresChave(origem));
    const DocumentKey novo{origem.filial, destino, numero};
    copiaGrades(banco, origem, novo);
    // Only a new service order reserves stock; a quote made from a service order reserves nothing.
    if (destino == kTipoOrdemServico) reservaPecas(banco, novo);
    // The source's link is written last, in the same field checked above, so a second call for
    // this source returns JaConvertido.
    banco.exec(
        QStringLiteral("UPDATE OrcaOfic SET %1 = ? WHERE ").arg(destino == kTipoOrdemServico ? "NumOS" : "NumOrc") +
            kOndeCabecalho,
        QVariantList{numero} + valoresChave(origem));
    transacao.commit();
    return {ResultadoConversao::Gerado, numero};
}

}  // namespace plexon::quotes

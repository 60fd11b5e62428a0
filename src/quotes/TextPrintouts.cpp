#include "quotes/TextPrintouts.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/PrintedTotals.h"
#include "core/Text.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportFormat.h"
#include "platform/ui/Dialogs.h"
#include "quotes/PrintData.h"

#include <QDialog>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace plexon::quotes {

namespace {

using core::Currency;
using foundation::impressao;
using foundation::ImprimeTexto;

constexpr int kLarguraTexto = 80;
// The widest a page gets for lines and amounts longer than its 80 columns: a condensed line.
constexpr int kLarguraMaxima = 132;
constexpr int kColunaMemo = 14;
const QString kTipoOsv = QStringLiteral("Osv");
const QString kEsc = QString(QChar(27));

QString textoImpressao(db::Dataset& d, const QString& campo)
{
    if (!d.active() || d.isEmpty()) return {};
    return d.fieldByName(campo).asString();
}

Currency valorTexto(db::Dataset& d, const QString& campo)
{
    if (!d.active() || d.isEmpty()) return {};
    return Currency::fromDouble(d.fieldByName(campo).asFloat());
}

// "%6.6d"
QString zeros(db::Dataset& d, const QString& campo)
{
    const int n = d.active() && !d.isEmpty() ? d.fieldByName(campo).asInteger() : 0;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// "%10.2n" and the like: grouped, right-aligned in the width.
QString numeroTexto(Currency v, int largura, int decimais)
{
    return v.toString(decimais, true).rightJustified(largura);
}

// A quantity or price with every decimal it has (at least `casas`), ending where the layout's
// column of `largura` characters from `coluna` ends, however long it is.
void escreveComSuasCasas(int linha, int coluna, int largura, Currency v, int casas)
{
    const QString t = core::textWithItsDecimals(v, casas);
    ImprimeTexto(linha, std::max(1, coluna + largura - int(t.size())), t);
}

// A memo's lines, one list per line of its own: broken at its line breaks, each long line
// wrapped at word boundaries into the pieces of its list.
QList<QStringList> paragrafosMemo(const QString& memo, int largura)
{
    QList<QStringList> paragrafos;
    QString t = memo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    for (const QString& linha : t.split(QLatin1Char('\n'))) {
        QStringList pedacos;
        QString resto = linha.trimmed();
        if (resto.isEmpty()) pedacos << QString();
        while (!resto.isEmpty()) {
            if (resto.size() <= largura) {
                pedacos << resto;
                break;
            }
            qsizetype corte = resto.lastIndexOf(QLatin1Char(' '), largura);
            if (corte <= 0) corte = largura;
            pedacos << resto.left(corte).trimmed();
            resto = resto.mid(corte).trimmed();
        }
        paragrafos << pedacos;
    }
    return paragrafos;
}

// The same lines one after another.
QStringList linhasMemo(const QString& memo, int largura)
{
    QStringList linhas;
    for (const QStringList& pedacos : paragrafosMemo(memo, largura)) linhas << pedacos;
    return linhas;
}

// An item row as printed: at its gross price, the value to the cent.
struct Linha {
    Currency quantidade, preco, valor;
};

// One text printout: the engine's job, the running totals and the steps the layouts share.
class Impressao {
public:
    explicit Impressao(DocumentPrintData& dados)
        : d(dados), orca(dados.tbOrca), cli(*dados.tbCli), fil(*dados.TFilial), itens(*dados.qrImpr)
    {
    }

    // Print set-up and "Confirma Emissao"; false when the set-up is cancelled or on No.
    // `linhasSugeridas` > 0 replaces the lines per page before the dialog.
    bool confirma(int linhasSugeridas = 0)
    {
        foundation::EstadoImpressao& e = impressao();
        e.ComandoCompressao = foundation::kComandoNormal;
        e.ModoImpressao = QLatin1Char('T');
        if (linhasSugeridas > 0) e.LinhasPorPagina = linhasSugeridas;
        return foundation::EscolheTipoImpressao() == QDialog::Accepted &&
               ui::confirm(QStringLiteral("Confirma Emissao"));
    }

    void inicia(int pagina = 0)
    {
        foundation::EstadoImpressao& e = impressao();
        e.TamanhoPagina = e.LinhasPorPagina;
        e.LarguraRelatorio = largura;
        // A raw-text page wider than a line at normal pitch goes out condensed.
        if (largura > kLarguraTexto && e.ModoImpressao == QLatin1Char('T'))
            e.ComandoCompressao = foundation::kComandoCompactado;
        e.LinhaAtual = 0;
        e.PaginaAtual = pagina;
        foundation::IniciaImpressao();
        foundation::TituloImpressao((textoImpressao(orca, QStringLiteral("Tipo")) == kTipoOsv
                                         ? QStringLiteral("Ordem de Serviço Nº ")
                                         : QStringLiteral("Orçamento Nº ")) +
                                    zeros(orca, QStringLiteral("Codigo")));
        foundation::LimpaPagina();
    }

    static void termina()
    {
        foundation::DescarregaPagina();
        foundation::FinalizaImpressao();
    }

    // A page header's first steps; true on the first page.
    static bool novaPagina()
    {
        foundation::DescarregaPagina();
        foundation::LimpaPagina();
        foundation::EstadoImpressao& e = impressao();
        e.LinhaAtual = 1;
        return e.PaginaAtual == 1;
    }

    static int& linha() { return impressao().LinhaAtual; }
    static void escreve(int l, int coluna, const QString& t) { ImprimeTexto(l, coluna, t); }
    // Centred on the page; a text longer than the page starts at its first column.
    void centra(int l, const QString& t) const
    {
        // Half to even, as the rounding mode of the platform's rint.
        escreve(l, qMax(1, int(std::lrint((largura - t.size()) / 2.0))), t);
    }
    // A row of `c` as wide as the page.
    QString fio(QChar c = QLatin1Char('-')) const { return QString(largura, c); }
    // The page takes `n` more lines below the current one, or the next page starts.
    void reserva(int n)
    {
        if (cabecalho && linha() + n > impressao().TamanhoPagina) cabecalho();
    }
    // Moves `n` lines down; past the page's last usable line the page header is printed (a
    // layout without a page header runs on).
    void desce(int n = 1)
    {
        linha() += n;
        if (cabecalho && linha() > impressao().LinhasPorPagina - margem) cabecalho();
    }

    // The header memo blocks, each only when the field is not empty: the caption `antes`
    // lines down, the text from column 14, every line checking the page limit.
    void memo(const QString& legenda, const QString& campo, int antes)
    {
        const QString t = textoImpressao(orca, campo);
        if (t.trimmed().isEmpty()) return;
        linha() += antes;
        bool primeira = true;
        for (const QStringList& pedacos : paragrafosMemo(t, largura - kColunaMemo + 1)) {
            // A line of the memo and the rest of it wrapped below stay on one page, the
            // caption with the first.
            if (cabecalho && pedacos.size() > 1 &&
                linha() + pedacos.size() - 1 > impressao().LinhasPorPagina - margem) {
                cabecalho();
                linha() += 1;  // a blank line under the page header, as above item rows
            }
            if (std::exchange(primeira, false)) escreve(linha(), 1, legenda);
            for (const QString& l : pedacos) {
                escreve(linha(), kColunaMemo, l);
                desce();
            }
        }
    }

    // Technicians of the current item: a part's seller, a service's distinct labour codes.
    QString tecnicos()
    {
        if (textoImpressao(itens, QStringLiteral("TipoItem")) != QLatin1String("Serv")) {
            const int vendedor = itens.fieldByName(QStringLiteral("Cod_Vend")).asInteger();
            return vendedor > 0 ? QString::number(vendedor) : QString();
        }
        db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT DISTINCT CODMECANICO"
                                                         "  FROM OPERMECA"
                                                         " WHERE FILIAL = ? AND NUMOS = ? AND TIPOITEM = ? AND ITEM = ?"
                                                         " ORDER BY CODMECANICO"));
        q.addBindValue(core::contexto().FilialAtual);
        q.addBindValue(itens.value(QStringLiteral("NumOrca")));
        q.addBindValue(itens.value(QStringLiteral("TipoItem")));
        q.addBindValue(itens.value(QStringLiteral("Item")));
        q.open();
        QStringList codigos;
        for (q.first(); !q.eof() && !q.isEmpty(); q.next()) codigos << q.field(0).asString();
        return codigos.join(QLatin1Char('/'));
    }

    // Walks the item query in its order: `grupo` at each change of item type (`primeiro` for
    // the first group), `linha` for each row with its printed value, which the running totals
    // have taken. False when there were no rows.
    bool percorreItens(const std::function<void(const QString& tipo, bool primeiro)>& grupo,
                       const std::function<void(const Linha&)>& linha)
    {
        QString anterior;
        bool primeiro = true;
        for (itens.first(); !itens.eof() && !itens.isEmpty(); itens.next()) {
            const QString tipo = textoImpressao(itens, QStringLiteral("TipoItem"));
            if (primeiro || tipo != anterior) grupo(tipo, primeiro);
            primeiro = false;
            anterior = tipo;
            Linha l;
            l.quantidade = valorTexto(itens, QStringLiteral("Quantidade"));
            l.preco = valorTexto(itens, QStringLiteral("PrecoUniBru"));
            l.valor = totais.add(l.quantidade, l.preco, valorTexto(itens, QStringLiteral("PrecoUniLiq")));
            linha(l);
        }
        return !primeiro;
    }
    // The group's total is printed when it has something to show.
    bool temTotalGrupo() const { return totais.group().gross > 0 || totais.group().net > 0; }
    void reiniciaGrupo()
    {
        if (temTotalGrupo()) ultimoGrupo = totais.group().gross;
        totais.startGroup();
    }
    // The lines and the group totals are at gross prices; what the discounts take off is printed
    // on a line of its own, and the grand total is the printed sum less it.
    bool temDesconto() const { return totais.document().discounted; }
    Currency desconto() const { return totais.document().discount(); }
    Currency totalGeral() const { return totais.document().total(); }
    // "Total Geral" only when the document's net total is above zero and differs from the last
    // group's total (a single group without discount needs no grand total), or to follow the
    // discount line.
    bool temTotalGeral() const
    {
        return totais.document().net > 0 && (totalGeral() != ultimoGrupo || temDesconto());
    }

    QString weekdayData(bool comHora)
    {
        const QDate data =
            orca.active() && !orca.isEmpty() ? orca.fieldByName(QStringLiteral("DataEntrada")).asDate() : QDate();
        QString t = print::weekdayName(data) + QStringLiteral(" - ") + textoImpressao(orca, QStringLiteral("DataEntrada"));
        if (comHora) t += QStringLiteral(" - ") + textoImpressao(orca, QStringLiteral("HoraEntrada"));
        return t;
    }

    DocumentPrintData& d;
    db::Table& orca;
    db::Dataset& cli;
    db::Dataset& fil;
    db::Query& itens;
    std::function<void()> cabecalho;
    int margem = 5;
    core::PrintedTotals totais;
    Currency ultimoGrupo;         // the last group total printed
    int largura = kLarguraTexto;  // the page's columns
};

// Runs a printout: output errors are shown and end the job.
void executaImpressao(const std::function<void()>& corpo)
{
    try {
        corpo();
    } catch (const print::PrintError& e) {
        ui::error(e.message());
    }
}

// ---- the standard layout and the layout of materials and labour ----------------------------

struct Padrao {
    bool maoDeObra = false;  // the layout of materials and labour
    bool precos = true;
};

// The lines of the service-order header that hold data of any length.
QString enderecoFilial(db::Dataset& f)
{
    return textoImpressao(f, QStringLiteral("FIL_ENDERE")) + QStringLiteral(", ") + textoImpressao(f, QStringLiteral("FIL_NUMERO")) +
           QStringLiteral(" ") + textoImpressao(f, QStringLiteral("FIL_COMPLE")) + QStringLiteral(" - ") +
           textoImpressao(f, QStringLiteral("FIL_BAIRRO"));
}
QString cepFilial(db::Dataset& f)
{
    return core::CepFormatado(textoImpressao(f, QStringLiteral("FIL_CEP"))) + QStringLiteral(" - ") +
           textoImpressao(f, QStringLiteral("FIL_CIDADE")) +
           QStringLiteral(" - ") + textoImpressao(f, QStringLiteral("FIL_ESTADO")) + QStringLiteral(" - Fone: ") +
           textoImpressao(f, QStringLiteral("FIL_FONE"));
}
QString enderecoCliente(db::Dataset& c)
{
    return QStringLiteral("Endereco: ") + textoImpressao(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") +
           textoImpressao(c, QStringLiteral("NUMERO")) + QStringLiteral(" ") + textoImpressao(c, QStringLiteral("COMPLEMENTO"));
}
QString cidadeCliente(db::Dataset& c)
{
    return QStringLiteral("Cidade..: ") + textoImpressao(c, QStringLiteral("CIDADE")) + QStringLiteral("/") +
           textoImpressao(c, QStringLiteral("ESTADO")) + QStringLiteral("  Fone: ") + textoImpressao(c, QStringLiteral("TELEFONE1")) +
           QStringLiteral("  Fantasia: ") + textoImpressao(c, QStringLiteral("FANTASIA"));
}
QString pagamentoOS(Impressao& p)
{
    const QString pgto = QStringLiteral("Cond.Pgto: ") + textoImpressao(p.orca, QStringLiteral("CondPgto"));
    if (core::contexto().NumeroClienteInstalacao != 123) return pgto;
    return QStringLiteral("Nr.Radio: ") + textoImpressao(p.cli, QStringLiteral("NumRadio")) + QStringLiteral("   Nr.On Line: ") +
           textoImpressao(p.cli, QStringLiteral("NumOnLine")) + QStringLiteral("   ") + pgto;
}
// The columns the service-order header needs: its longest line.
int larguraCabecalhoOS(Impressao& p, bool comLinha14)
{
    int maior = 0;
    for (const QString& t : {enderecoFilial(p.fil), cepFilial(p.fil), enderecoCliente(p.cli), cidadeCliente(p.cli),
                             comLinha14 ? pagamentoOS(p) : QString()})
        maior = qMax(maior, int(t.size()));
    return maior;
}

void cabecalhoOS(Impressao& p, bool comLinha14)
{
    const bool primeira = Impressao::novaPagina();
    db::Dataset& f = p.fil;
    p.centra(1, textoImpressao(f, QStringLiteral("NOME")));
    p.centra(2, enderecoFilial(f));
    p.centra(3, cepFilial(f));
    const QString titulo = QStringLiteral("ORDEM DE SERVICO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo"));
    p.centra(5, titulo);
    p.centra(6, QString(titulo.size(), QLatin1Char('=')));
    p.centra(7, p.weekdayData(true));
    if (primeira) {
        db::Dataset& c = p.cli;
        Impressao::escreve(9, 1,
                           QStringLiteral("Cliente.: ") + zeros(p.orca, QStringLiteral("Cod_Clifor")) +
                               QStringLiteral(" - ") + textoImpressao(c, QStringLiteral("NOME")));
        Impressao::escreve(10, 1, enderecoCliente(c));
        Impressao::escreve(11, 1, cidadeCliente(c));
        Impressao::escreve(12, 1, QStringLiteral("Solicit.: ") + textoImpressao(p.orca, QStringLiteral("NomeCondut")));
        Impressao::escreve(12, 57, QStringLiteral("Prioridade: ") + textoImpressao(p.orca, QStringLiteral("Prioridade")));
        Impressao::escreve(13, 1, QStringLiteral("Recepcao: ") + textoImpressao(*p.d.tbEquipe, QStringLiteral("Nome")));
        if (comLinha14) Impressao::escreve(14, 1, pagamentoOS(p));
        Impressao::linha() = comLinha14 ? 14 : 13;
    } else {
        p.centra(9, QStringLiteral("CONTINUACAO"));
        Impressao::linha() = 10;  // the body resumes under "CONTINUACAO"
    }
    impressao().PaginaAtual += 1;
}

void cabecalhoOrcamento(Impressao& p)
{
    const bool primeira = Impressao::novaPagina();
    if (primeira) {
        const QString titulo = QStringLiteral("ORCAMENTO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo"));
        Impressao::escreve(3, 35, titulo);
        Impressao::escreve(4, 35, QString(titulo.size(), QLatin1Char('=')));
        Impressao::escreve(5, 35, p.weekdayData(false));
        db::Dataset& c = p.cli;
        Impressao::escreve(11, 1, textoImpressao(c, QStringLiteral("NOME")));
        Impressao::escreve(12, 1,
                           textoImpressao(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") +
                               textoImpressao(c, QStringLiteral("NUMERO")) + QStringLiteral(" ") +
                               textoImpressao(c, QStringLiteral("COMPLEMENTO")));
        Impressao::escreve(
            13, 1,
            (textoImpressao(c, QStringLiteral("CIDADE")) + QStringLiteral("/") + textoImpressao(c, QStringLiteral("ESTADO")) +
             QStringLiteral("  Fone: ") + textoImpressao(c, QStringLiteral("TELEFONE1")))
                .left(kLarguraTexto));
        Impressao::escreve(17, 1, QStringLiteral("Prezado Cliente,"));
        Impressao::escreve(18, 1, QStringLiteral("Segue orcamento conforme solicitado:"));
        Impressao::linha() = 18;
    } else {
        p.centra(5, QStringLiteral("CONTINUACAO"));
        Impressao::linha() = 10;
    }
    impressao().PaginaAtual += 1;
}

// The amounts of the standard layout: quantity, unit price and value, each right-aligned in
// a column as wide as its longest figure (at least the layout's 6, 8 and 10 characters), the
// value's column ending at the page's last column.
QString textoQuantidade(Currency qtd)
{
    return core::textWithItsDecimals(qtd, 2);
}
QString textoPreco(Currency preco)
{
    return core::textWithItsDecimals(preco, 3);
}
QString textoValor(Currency valor)
{
    return numeroTexto(valor, 10, 2);
}

struct ColunasValores {
    int quantidade = 55, preco = 62, valor = 71;  // first columns
    int larguraQuantidade = 6, larguraPreco = 8, larguraValor = 10;
    int fimQuantidade() const { return quantidade + larguraQuantidade - 1; }
    int fimPreco() const { return preco + larguraPreco - 1; }
    int fim() const { return valor + larguraValor - 1; }
    // Moves the columns so that the value's ends at `ultima`.
    void terminaEm(int ultima)
    {
        const int desvio = ultima - fim();
        quantidade += desvio;
        preco += desvio;
        valor += desvio;
    }
};

// Walks the items once before printing to size the amount columns for every figure the
// printout will show: the lines, the groups' totals, the discount and the grand total.
ColunasValores medeValores(Impressao& p, bool precos)
{
    ColunasValores c;
    auto valor = [&c](Currency v) { c.larguraValor = qMax(c.larguraValor, int(textoValor(v).size())); };
    p.percorreItens(
        [&](const QString&, bool primeiro) {
            if (!primeiro) valor(p.totais.group().gross);
            p.reiniciaGrupo();
        },
        [&](const Linha& item) {
            c.larguraQuantidade = qMax(c.larguraQuantidade, int(textoQuantidade(item.quantidade).size()));
            if (!precos) return;
            c.larguraPreco = qMax(c.larguraPreco, int(textoPreco(item.preco).size()));
            valor(item.valor);
        });
    valor(p.totais.group().gross);
    valor(p.totalGeral());
    valor(p.desconto());
    p.totais = core::PrintedTotals();
    p.ultimoGrupo = Currency();
    c.preco = c.quantidade + c.larguraQuantidade + 1;
    c.valor = c.preco + c.larguraPreco + 1;
    return c;
}

// A caption that ends where the unit prices end, and an amount in the value column.
void linhaDeTotal(const ColunasValores& c, const QString& legenda, Currency valor)
{
    const int l = Impressao::linha();
    Impressao::escreve(l, c.fimPreco() - int(legenda.size()) + 1, legenda);
    Impressao::escreve(l, c.valor, textoValor(valor).rightJustified(c.larguraValor));
}

void totalDoGrupo(Impressao& p, const ColunasValores& c)
{
    if (p.temTotalGrupo()) {
        p.reserva(2);
        Impressao::linha() += 1;
        Impressao::escreve(Impressao::linha(), 1, p.fio());
        Impressao::linha() += 1;
        linhaDeTotal(c, QStringLiteral("Total --------------------->"), p.totais.group().gross);
    }
    p.reiniciaGrupo();
}

// "----- MATERIAL -----" as wide as the page.
QString tituloDoGrupo(const Impressao& p, const QString& nome)
{
    const QString meio = QLatin1Char(' ') + nome + QLatin1Char(' ');
    const int esquerda = (p.largura - int(meio.size())) / 2;
    return QString(esquerda, QLatin1Char('-')) + meio + QString(p.largura - esquerda - int(meio.size()), QLatin1Char('-'));
}

void imprimePadrao(DocumentPrintData& dados, Padrao modo)
{
    Impressao p(dados);
    if (!p.confirma()) return;
    if (modo.maoDeObra)
        modo.precos =
            ui::message(QStringLiteral("Imprimir Preço?"), ui::MsgKind::Confirmation, ui::Yes | ui::No) == ui::Yes;
    const bool os = modo.maoDeObra || textoImpressao(p.orca, QStringLiteral("Tipo")) == kTipoOsv;
    p.cabecalho = [&p, os, modo] {
        if (os)
            cabecalhoOS(p, !modo.maoDeObra);
        else
            cabecalhoOrcamento(p);
    };
    executaImpressao([&] {
        // The page is as wide as its amounts and the header's lines need, up to a condensed line.
        ColunasValores c = medeValores(p, modo.precos);
        p.largura = std::clamp(qMax(c.fim(), os ? larguraCabecalhoOS(p, !modo.maoDeObra) : 0), kLarguraTexto, kLarguraMaxima);
        c.terminaEm(p.largura);
        p.inicia();
        p.cabecalho();
        db::Query& q = p.itens;
        auto fimDoGrupo = [&p, &c, modo] {
            if (modo.precos)
                totalDoGrupo(p, c);
            else
                p.reiniciaGrupo();
        };
        auto direita = [](const QString& t, int fim) { return std::pair{fim - int(t.size()) + 1, t}; };
        auto grupo = [&](const QString& tipo, bool primeiro) {
            if (!primeiro) fimDoGrupo();
            p.reserva(5);  // the captions with a row under them
            int& l = Impressao::linha();
            l += 2;
            Impressao::escreve(l, 1, tituloDoGrupo(p, tipo == QLatin1String("Peca") ? QStringLiteral("MATERIAL")
                                                                                     : QStringLiteral("MAO-OBRA")));
            l += 1;
            Impressao::escreve(l, 1, os ? QStringLiteral("SQ CODIGO DESCRICAO") : QStringLiteral("DESCRICAO"));
            if (os && tipo == QLatin1String("Serv")) Impressao::escreve(l, 42, QStringLiteral("TECNICOS"));
            for (const auto& [coluna, texto] : {direita(QStringLiteral("QUANT."), c.fimQuantidade()),
                                                direita(QStringLiteral("UNITARIO"), c.fimPreco()),
                                                direita(QStringLiteral("TOTAL"), c.fim())})
                Impressao::escreve(l, coluna, texto);
            l += 1;
            Impressao::escreve(l, 1, p.fio());
        };
        const int colunaDescricao = os ? 11 : 1;
        auto linha = [&](const Linha& item) {
            const QStringList descricao =
                linhasMemo(textoImpressao(q, QStringLiteral("Descr_Prod")), os ? 30 : c.quantidade - 2);
            // A row and the rest of its description stay on one page.
            if (descricao.size() > 1 && Impressao::linha() + descricao.size() > impressao().LinhasPorPagina - p.margem)
                p.cabecalho();
            p.desce();
            const int l = Impressao::linha();
            if (os) {
                Impressao::escreve(l, 1, textoImpressao(q, QStringLiteral("Item")));
                Impressao::escreve(l, 4, zeros(q, QStringLiteral("Cod_Reduz")));
                Impressao::escreve(l, 42, p.tecnicos());
            }
            Impressao::escreve(l, colunaDescricao, descricao.value(0));
            Impressao::escreve(l, c.quantidade, textoQuantidade(item.quantidade).rightJustified(c.larguraQuantidade));
            if (modo.precos) {
                Impressao::escreve(l, c.preco, textoPreco(item.preco).rightJustified(c.larguraPreco));
                Impressao::escreve(l, c.valor, textoValor(item.valor).rightJustified(c.larguraValor));
            }
            // The rest of a description longer than its column, on the lines below.
            for (const QString& resto : descricao.mid(1)) {
                p.desce();
                Impressao::escreve(Impressao::linha(), colunaDescricao, resto);
            }
        };
        if (p.percorreItens(grupo, linha)) fimDoGrupo();
        if (modo.precos && p.temTotalGeral()) {
            p.reserva(p.temDesconto() ? 4 : 3);
            Impressao::linha() += 2;
            if (p.temDesconto()) {
                linhaDeTotal(c, QStringLiteral("Desconto ------------------>"), p.desconto());
                Impressao::linha() += 1;
            }
            linhaDeTotal(c, QStringLiteral("Total Geral --------------->"), p.totalGeral());
            Impressao::linha() += 1;
        }
        p.memo(QStringLiteral("Observacoes: "), QStringLiteral("Observacoes"), 2);
        p.memo(QStringLiteral("Solicitacao: "), QStringLiteral("ServSolic"), 1);
        p.memo(QStringLiteral("Serv.Exec..: "), QStringLiteral("ServExec"), 1);
        // The closing lines stay together on one page.
        const bool garantia = !os && !modo.maoDeObra && core::contexto().NumeroClienteInstalacao == 123;
        p.reserva(1 + (garantia ? 5 : 0) + 2 + (os ? 2 : 0) + 4);
        int& l = Impressao::linha();
        l += 1;
        Impressao::escreve(l, 1, QStringLiteral("Cond.Pagto: ") + textoImpressao(p.orca, QStringLiteral("CondPgto")));
        if (garantia) {
            l += 2;
            Impressao::escreve(
                l, 1, QStringLiteral("Valor Mensal: ") + numeroTexto(valorTexto(p.cli, QStringLiteral("VlrMinPed")), 10, 2));
            l += 2;
            Impressao::escreve(l, 1, QStringLiteral("GARANTIA DE 1 ANO CONTRA DEFEITOS DE FABRICACAO E INSTALACAO"));
            l += 1;
            Impressao::escreve(l, 1, QStringLiteral("ASSISTENCIA TECNICA: VARNO"));
        }
        l += 2;
        if (os) {
            Impressao::escreve(l, 1, QStringLiteral("Executante:"));
            l += 2;
            Impressao::escreve(l, 1, QStringLiteral("Data: ____/____/_____"));
            Impressao::escreve(l, 25, QStringLiteral("Hr.Inicial: ____________"));
            Impressao::escreve(l, 50, QStringLiteral("Hr.Finial: ____________"));
        }
        l += 3;
        Impressao::escreve(l, 47, QStringLiteral("............................"));
        l += 1;
        Impressao::escreve(l, 57, QStringLiteral("Usuario"));
        Impressao::termina();
    });
}

// ---- the sub-total layout and the short work order ------------------------------------------

// Customer, address and phone lines from `l` on.
void blocoCliente(Impressao& p, int l)
{
    db::Dataset& c = p.cli;
    Impressao::escreve(l, 1,
                       QStringLiteral("Cliente.: ") + textoImpressao(c, QStringLiteral("NOME")) + QStringLiteral(" - ") +
                           zeros(p.orca, QStringLiteral("Cod_Clifor")));
    QString endereco = QStringLiteral("Endereco: ") + textoImpressao(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") +
                       textoImpressao(c, QStringLiteral("NUMERO")) + QStringLiteral(" ") +
                       textoImpressao(c, QStringLiteral("COMPLEMENTO"));
    const QString bairro = textoImpressao(c, QStringLiteral("BAIRRO"));
    if (!bairro.isEmpty()) endereco += QStringLiteral(" - ") + bairro;
    endereco += QStringLiteral(" - ") + textoImpressao(c, QStringLiteral("CIDADE")) + QStringLiteral("/") +
                textoImpressao(c, QStringLiteral("ESTADO"));
    Impressao::escreve(l + 1, 1, endereco.left(kLarguraTexto));
    QString fone = QStringLiteral("Fone....: ") + textoImpressao(c, QStringLiteral("TELEFONE1"));
    const QString fone2 = textoImpressao(c, QStringLiteral("TELEFONE2"));
    if (!fone2.isEmpty()) fone += QStringLiteral(" / ") + fone2;
    Impressao::escreve(l + 2, 1, fone.left(36));
    Impressao::escreve(l + 2, 40, QStringLiteral("Solicitante: ") + textoImpressao(p.orca, QStringLiteral("NomeCondut")));
}

const QString kColunasItens = QStringLiteral("QUANT UN   VLR.UN  VLR.TOTAL");

void cabecalhoOrcamentoOS(Impressao& p)
{
    const bool primeira = Impressao::novaPagina();
    p.centra(1, textoImpressao(p.fil, QStringLiteral("NOME")));
    const QString titulo = QStringLiteral("ORCAMENTO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo"));
    p.centra(3, titulo);
    p.centra(4, QString(titulo.size(), QLatin1Char('=')));
    p.centra(5, p.weekdayData(true));
    int& l = Impressao::linha();
    if (primeira) {
        blocoCliente(p, 7);
        l = 9;
    } else {
        p.centra(7, QStringLiteral("CONTINUACAO"));
        l = 7;
    }
    if (!p.itens.isEmpty()) {
        l += 2;
        Impressao::escreve(l, 4, QStringLiteral("IT CODIGO DESCRICAO"));
        Impressao::escreve(l, 53, kColunasItens);
        l += 1;
        Impressao::escreve(l, 4, QString(77, QLatin1Char('-')));
    }
    impressao().PaginaAtual += 1;
}

void subTotal(Impressao& p)
{
    if (p.temTotalGrupo()) {
        p.desce();
        Impressao::escreve(Impressao::linha(), 59, QStringLiteral("SUB-TOTAL"));
        Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.totais.group().gross, 10, 2));
    }
    p.reiniciaGrupo();
}

// The memo blocks of the sub-total layout and the short work order, each two lines down.
void memos(Impressao& p, bool comExecutado)
{
    p.memo(QStringLiteral("Observacoes: "), QStringLiteral("Observacoes"), 2);
    p.memo(QStringLiteral("Serv.Solic.: "), QStringLiteral("ServSolic"), 2);
    if (comExecutado) p.memo(QStringLiteral("Serv.Exec..: "), QStringLiteral("ServExec"), 2);
}

}  // namespace

void ImprimeOSTexto(DocumentPrintData& dados)
{
    imprimePadrao(dados, {});
}

void ImprimeOSMaoObraTexto(DocumentPrintData& dados)
{
    imprimePadrao(dados, {true, true});
}

void ImprimeOrcamentoOSTexto(DocumentPrintData& dados)
{
    Impressao p(dados);
    if (!p.confirma(88)) return;
    p.margem = 2;
    p.cabecalho = [&p] { cabecalhoOrcamentoOS(p); };
    executaImpressao([&] {
        p.inicia();
        p.cabecalho();
        db::Query& q = p.itens;
        auto grupo = [&p](const QString& tipo, bool primeiro) {
            if (!primeiro) subTotal(p);
            p.desce();
            Impressao::escreve(
                Impressao::linha(), 1,
                (tipo == QLatin1String("Peca") ? QStringLiteral("MATERIAL") : QStringLiteral("SERVICOS")) +
                    QString(72, QLatin1Char('-')));
        };
        auto linha = [&](const Linha& item) {
            p.desce();
            const int l = Impressao::linha();
            Impressao::escreve(l, 4, textoImpressao(q, QStringLiteral("Item")));
            Impressao::escreve(l, 7, zeros(q, QStringLiteral("Cod_Reduz")));
            Impressao::escreve(l, 14, textoImpressao(q, QStringLiteral("Descr_Prod")).left(35));
            escreveComSuasCasas(l, 50, 8, item.quantidade, 3);
            Impressao::escreve(l, 59, textoImpressao(q, QStringLiteral("Unid_Pad")).left(2));
            escreveComSuasCasas(l, 62, 8, item.preco, 2);
            Impressao::escreve(l, 71, numeroTexto(item.valor, 10, 2));
        };
        if (p.percorreItens(grupo, linha)) subTotal(p);
        if (p.temTotalGeral()) {
            if (p.temDesconto()) {
                p.desce();
                Impressao::escreve(Impressao::linha(), 59, QStringLiteral("DESCONTO"));
                Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.desconto(), 10, 2));
            }
            p.desce();
            Impressao::escreve(Impressao::linha(), 59, QStringLiteral("TOTAL GERAL"));
            Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.totalGeral(), 10, 2));
        }
        memos(p, true);
        Impressao::termina();
    });
}

void ImprimeOSCurtaTexto(DocumentPrintData& dados)
{
    Impressao p(dados);
    if (!p.confirma(88)) return;
    // No page header: both copies go on one page, as long as they need.
    executaImpressao([&] {
        p.inicia(1);
        int& l = Impressao::linha();
        Impressao::escreve(1, 1, kEsc + QStringLiteral("0"));
        l = 2;
        for (int copia = 1; copia <= 2; ++copia) {
            if (copia == 2) {
                l += 3;
                Impressao::escreve(l, 1, QString(kLarguraTexto, QLatin1Char('-')));
                l += 3;
            }
            p.centra(l, textoImpressao(p.fil, QStringLiteral("NOME")));
            l += 2;
            const QString titulo = QStringLiteral("ORDEM DE SERVICO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo")) +
                                   QStringLiteral(" - ") + textoImpressao(p.orca, QStringLiteral("DataEntrada"));
            p.centra(l, titulo);
            l += 1;
            p.centra(l, QString(titulo.size(), QLatin1Char('-')));
            l += 2;
            blocoCliente(p, l);
            l += 2;
            memos(p, false);
        }
        l += 2;
        Impressao::escreve(l, 1, QStringLiteral("Serv.Exec..: ") + QString(67, QLatin1Char('.')));
        for (int i = 0; i < 3; ++i) {
            l += 2;
            Impressao::escreve(l, kColunaMemo, QString(67, QLatin1Char('.')));
        }
        l += 2;
        Impressao::escreve(
            l, 1, QStringLiteral("Executante:_______________   Data: ___/___/___   Hr.Ini/Fim: ________ / ________"));
        l += 2;
        Impressao::escreve(l, 1, QStringLiteral("IT CODIGO DESCRICAO"));
        Impressao::escreve(l, 53, kColunasItens);
        while (l < 82) {
            l += 2;
            Impressao::escreve(l, 1, QString(kLarguraTexto, QLatin1Char('.')));
        }
        l += 1;
        Impressao::escreve(l, 1, kEsc + QStringLiteral("2"));
        foundation::EstadoImpressao& e = impressao();
        e.TamanhoPagina = qMax(e.TamanhoPagina, l);
        Impressao::termina();
    });
}

}  // namespace plexon::quotes

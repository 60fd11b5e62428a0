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
#include <initializer_list>
#include <utility>
#include <vector>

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

    // Flushes the last page, unless a move down started it and nothing followed its header.
    void termina() const
    {
        if (linha() != fimDoCabecalho) foundation::DescarregaPagina();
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
    // The page header of the next page, where the body goes on.
    void continua()
    {
        cabecalho();
        fimDoCabecalho = linha();
    }
    // The page takes `n` more lines below the current one, or the next page starts.
    void reserva(int n)
    {
        if (cabecalho && linha() + n > impressao().TamanhoPagina) continua();
    }
    // The next `n` lines go on this page, or the page header starts the next.
    void mantemJuntas(int n)
    {
        if (cabecalho && linha() + n > impressao().LinhasPorPagina - margem) continua();
    }
    // Moves `n` lines down; past the page's last usable line the page header is printed (a
    // layout without a page header runs on).
    void desce(int n = 1)
    {
        linha() += n;
        if (cabecalho && linha() > impressao().LinhasPorPagina - margem) continua();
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
    // on a line of its own, and the grand total is what the paper charges: the document's stored
    // total, less the items the user left out. What still lies between them (fractional
    // quantities rounded line by line) prints on a line of its own.
    bool temDesconto() const { return totais.document().discounted; }
    Currency desconto() const { return totais.document().discount(); }
    Currency totalGeral() const { return d.totalCobrado(totais); }
    Currency diferenca() const { return totais.difference(totalGeral()); }
    QString legendaDiferenca() const { return core::RetiraAcentos(totais.differenceCaption(totalGeral())); }
    // "Total Geral" only when the document's net total is above zero and differs from the last
    // group's total (a single group that adds up needs no grand total), or to follow the
    // discount or the difference.
    bool temTotalGeral() const
    {
        return totais.document().net > 0 && (totalGeral() != ultimoGrupo || temDesconto() || diferenca() != Currency());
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
    int fimDoCabecalho = -1;  // the current line when a move down last started a page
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

// The amount columns of a layout, left to right: each as wide as its longest figure (at least
// as the layout draws it at 80 columns), the layout's gaps kept between them, and moved
// together so that the last one ends at the page's last column.
class ColunasValores {
public:
    struct Coluna {
        int inicio, largura;  // as the layout places it on an 80-column page
    };
    explicit ColunasValores(std::initializer_list<Coluna> layout)
    {
        for (const Coluna& c : layout) {
            intervalos_.push_back(colunas_.empty() ? 0 : c.inicio - fim(int(colunas_.size()) - 1) - 1);
            colunas_.push_back(c);
        }
    }
    // Column `i` takes `texto` whole.
    void cabe(int i, const QString& texto)
    {
        Coluna& c = colunas_[std::size_t(i)];
        if (texto.size() <= c.largura) return;
        c.largura = int(texto.size());
        for (std::size_t j = std::size_t(i) + 1; j < colunas_.size(); ++j)
            colunas_[j].inicio = fim(int(j) - 1) + 1 + intervalos_[j];
    }
    int inicio(int i) const { return colunas_[std::size_t(i)].inicio; }
    int fim(int i) const { return inicio(i) + colunas_[std::size_t(i)].largura - 1; }
    int fim() const { return fim(int(colunas_.size()) - 1); }
    void terminaEm(int ultima)
    {
        const int desvio = ultima - fim();
        for (Coluna& c : colunas_) c.inicio += desvio;
    }
    // `texto` right-aligned in column `i` of line `l`.
    void escreve(int l, int i, const QString& texto) const
    {
        ImprimeTexto(l, fim(i) - int(texto.size()) + 1, texto);
    }

private:
    std::vector<Coluna> colunas_;
    std::vector<int> intervalos_;  // blank columns before each
};

// Walks the items once before printing, giving `linha` every row and `total` every total the
// printout will show: the groups', the discount and the grand total.
void percorreValores(Impressao& p, const std::function<void(const Linha&)>& linha, const std::function<void(Currency)>& total)
{
    p.percorreItens(
        [&](const QString&, bool primeiro) {
            if (!primeiro) total(p.totais.group().gross);
            p.reiniciaGrupo();
        },
        linha);
    total(p.totais.group().gross);
    total(p.totalGeral());
    total(p.desconto());
    total(p.diferenca());
    p.totais = core::PrintedTotals();
    p.ultimoGrupo = Currency();
}

// The page as wide as its amount columns and its other lines need (`linhas`), up to a condensed
// line; the columns end at its last column.
void ajustaLargura(Impressao& p, ColunasValores& c, int linhas)
{
    p.largura = std::clamp(qMax(c.fim(), linhas), kLarguraTexto, kLarguraMaxima);
    c.terminaEm(p.largura);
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
        // A later page names the document in one line.
        p.centra(5, QStringLiteral("ORCAMENTO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo")) +
                        QStringLiteral(" - CONTINUACAO"));
        Impressao::linha() = 10;
    }
    impressao().PaginaAtual += 1;
}

// The amounts of the standard layout: quantity, unit price and value, each with every decimal it
// has (at least 2, 3 and 2) in columns of at least 6, 8 and 10 characters.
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

enum ColunaPadrao { kQuantidade, kPreco, kValor };

ColunasValores medeValores(Impressao& p, bool precos)
{
    ColunasValores c({{55, 6}, {62, 8}, {71, 10}});
    auto valor = [&c](Currency v) { c.cabe(kValor, textoValor(v)); };
    percorreValores(
        p,
        [&](const Linha& item) {
            c.cabe(kQuantidade, textoQuantidade(item.quantidade));
            if (!precos) return;
            c.cabe(kPreco, textoPreco(item.preco));
            valor(item.valor);
        },
        valor);
    return c;
}

// "Arredondamento ------------>": a caption drawn out to the width of the others.
QString legendaComTracos(const QString& legenda)
{
    return (legenda + QLatin1Char(' ')).leftJustified(27, QLatin1Char('-')) + QLatin1Char('>');
}

// A caption that ends where the unit prices end, and an amount in the value column.
void linhaDeTotal(const ColunasValores& c, const QString& legenda, Currency valor)
{
    const int l = Impressao::linha();
    Impressao::escreve(l, c.fim(kPreco) - int(legenda.size()) + 1, legenda);
    c.escreve(l, kValor, textoValor(valor));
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
        ajustaLargura(p, c, os ? larguraCabecalhoOS(p, !modo.maoDeObra) : 0);
        p.inicia();
        p.cabecalho();
        db::Query& q = p.itens;
        auto fimDoGrupo = [&p, &c, modo] {
            if (modo.precos)
                totalDoGrupo(p, c);
            else
                p.reiniciaGrupo();
        };
        auto grupo = [&](const QString& tipo, bool primeiro) {
            if (!primeiro) fimDoGrupo();
            p.mantemJuntas(5);  // the captions with a row under them, on the page the row goes to
            int& l = Impressao::linha();
            l += 2;
            Impressao::escreve(l, 1, tituloDoGrupo(p, tipo == QLatin1String("Peca") ? QStringLiteral("MATERIAL")
                                                                                     : QStringLiteral("MAO-OBRA")));
            l += 1;
            Impressao::escreve(l, 1, os ? QStringLiteral("SQ CODIGO DESCRICAO") : QStringLiteral("DESCRICAO"));
            if (os && tipo == QLatin1String("Serv")) Impressao::escreve(l, 42, QStringLiteral("TECNICOS"));
            c.escreve(l, kQuantidade, QStringLiteral("QUANT."));
            c.escreve(l, kPreco, QStringLiteral("UNITARIO"));
            c.escreve(l, kValor, QStringLiteral("TOTAL"));
            l += 1;
            Impressao::escreve(l, 1, p.fio());
        };
        const int colunaDescricao = os ? 11 : 1;
        auto linha = [&](const Linha& item) {
            const QStringList descricao =
                linhasMemo(textoImpressao(q, QStringLiteral("Descr_Prod")), os ? 30 : c.inicio(kQuantidade) - 2);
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
            c.escreve(l, kQuantidade, textoQuantidade(item.quantidade));
            if (modo.precos) {
                c.escreve(l, kPreco, textoPreco(item.preco));
                c.escreve(l, kValor, textoValor(item.valor));
            }
            // The rest of a description longer than its column, on the lines below.
            for (const QString& resto : descricao.mid(1)) {
                p.desce();
                Impressao::escreve(Impressao::linha(), colunaDescricao, resto);
            }
        };
        if (p.percorreItens(grupo, linha)) fimDoGrupo();
        if (modo.precos && p.temTotalGeral()) {
            const bool diferenca = p.diferenca() != Currency();
            p.reserva(3 + int(p.temDesconto()) + int(diferenca));
            Impressao::linha() += 2;
            if (p.temDesconto()) {
                linhaDeTotal(c, QStringLiteral("Desconto ------------------>"), p.desconto());
                Impressao::linha() += 1;
            }
            if (diferenca) {
                linhaDeTotal(c, legendaComTracos(p.legendaDiferenca()), p.diferenca());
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
        p.termina();
    });
}

// ---- the sub-total layout and the short work order ------------------------------------------

// The phone and requester line: the phones whole, the requester at column 40 or past them.
QString telefones(db::Dataset& c)
{
    QString fone = QStringLiteral("Fone....: ") + textoImpressao(c, QStringLiteral("TELEFONE1"));
    const QString fone2 = textoImpressao(c, QStringLiteral("TELEFONE2"));
    if (!fone2.isEmpty()) fone += QStringLiteral(" / ") + fone2;
    return fone;
}
int colunaSolicitante(const QString& fone)
{
    return qMax(40, int(fone.size()) + 2);
}
QString solicitante(Impressao& p)
{
    return QStringLiteral("Solicitante: ") + textoImpressao(p.orca, QStringLiteral("NomeCondut"));
}
QString linhaCliente(Impressao& p)
{
    return QStringLiteral("Cliente.: ") + textoImpressao(p.cli, QStringLiteral("NOME")) + QStringLiteral(" - ") +
           zeros(p.orca, QStringLiteral("Cod_Clifor"));
}
// The columns the customer block needs besides its address, which wraps at the page's width.
int larguraBlocoCliente(Impressao& p)
{
    const QString fone = telefones(p.cli);
    return qMax(int(linhaCliente(p).size()), colunaSolicitante(fone) + int(solicitante(p).size()) - 1);
}

// Customer, address and phone lines from `l` on; returns the lines they take.
int blocoCliente(Impressao& p, int l)
{
    db::Dataset& c = p.cli;
    Impressao::escreve(l, 1, linhaCliente(p));
    QString endereco = QStringLiteral("Endereco: ") + textoImpressao(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") +
                       textoImpressao(c, QStringLiteral("NUMERO")) + QStringLiteral(" ") +
                       textoImpressao(c, QStringLiteral("COMPLEMENTO"));
    const QString bairro = textoImpressao(c, QStringLiteral("BAIRRO"));
    if (!bairro.isEmpty()) endereco += QStringLiteral(" - ") + bairro;
    endereco += QStringLiteral(" - ") + textoImpressao(c, QStringLiteral("CIDADE")) + QStringLiteral("/") +
                textoImpressao(c, QStringLiteral("ESTADO"));
    int n = 1;
    for (const QString& parte : linhasMemo(endereco, p.largura)) Impressao::escreve(l + n++, 1, parte);
    const QString fone = telefones(c);
    Impressao::escreve(l + n, 1, fone);
    Impressao::escreve(l + n, colunaSolicitante(fone), solicitante(p));
    return n + 1;
}

// "IT CODIGO DESCRICAO" from `coluna` and the amounts' captions ending where their figures end.
const QString kColunasItens = QStringLiteral("QUANT UN   VLR.UN  VLR.TOTAL");

// The amounts of the sub-total layout: quantity with every decimal it has (at least 3), the
// unit, the unit price (at least 2 decimals) and the value.
enum ColunaSubTotal { kQuantidadeSub, kUnidadeSub, kPrecoSub, kValorSub };

ColunasValores colunasSubTotal()
{
    return ColunasValores({{50, 8}, {59, 2}, {62, 8}, {71, 10}});
}

ColunasValores medeValoresSubTotal(Impressao& p)
{
    ColunasValores c = colunasSubTotal();
    auto valor = [&c](Currency v) { c.cabe(kValorSub, numeroTexto(v, 10, 2)); };
    percorreValores(
        p,
        [&](const Linha& item) {
            c.cabe(kQuantidadeSub, core::textWithItsDecimals(item.quantidade, 3));
            c.cabe(kPrecoSub, core::textWithItsDecimals(item.preco, 2));
            valor(item.valor);
        },
        valor);
    return c;
}

void captionsSubTotal(const ColunasValores& c, int l)
{
    c.escreve(l, kQuantidadeSub, QStringLiteral("QUANT"));
    Impressao::escreve(l, c.inicio(kUnidadeSub), QStringLiteral("UN"));
    c.escreve(l, kPrecoSub, QStringLiteral("VLR.UN"));
    c.escreve(l, kValorSub, QStringLiteral("VLR.TOTAL"));
}

void cabecalhoOrcamentoOS(Impressao& p, const ColunasValores& c)
{
    const bool primeira = Impressao::novaPagina();
    p.centra(1, textoImpressao(p.fil, QStringLiteral("NOME")));
    const QString titulo = QStringLiteral("ORCAMENTO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo"));
    p.centra(3, titulo);
    p.centra(4, QString(titulo.size(), QLatin1Char('=')));
    p.centra(5, p.weekdayData(true));
    int& l = Impressao::linha();
    if (primeira) {
        l = 6 + blocoCliente(p, 7);
    } else {
        p.centra(7, QStringLiteral("CONTINUACAO"));
        l = 7;
    }
    if (!p.itens.isEmpty()) {
        l += 2;
        Impressao::escreve(l, 4, QStringLiteral("IT CODIGO DESCRICAO"));
        captionsSubTotal(c, l);
        l += 1;
        Impressao::escreve(l, 4, QString(p.largura - 3, QLatin1Char('-')));
    }
    // A page that continues the body was asked for by a move down: the body resumes on the
    // line below the header.
    if (!primeira) l += 1;
    impressao().PaginaAtual += 1;
}

// A total's caption where the units are, its amount in the value column; a caption longer than
// the room before the amount ends abbreviated with ".".
void linhaDeTotalSubTotal(Impressao& p, const ColunasValores& c, const QString& legenda, Currency valor)
{
    p.desce();
    const QString texto = numeroTexto(valor, 10, 2);
    const int cabe = c.fim(kValorSub) - int(texto.size()) - c.inicio(kUnidadeSub);
    Impressao::escreve(Impressao::linha(), c.inicio(kUnidadeSub),
                       legenda.size() > cabe ? legenda.left(cabe - 1) + QLatin1Char('.') : legenda);
    c.escreve(Impressao::linha(), kValorSub, texto);
}

void subTotal(Impressao& p, const ColunasValores& c)
{
    if (p.temTotalGrupo()) linhaDeTotalSubTotal(p, c, QStringLiteral("SUB-TOTAL"), p.totais.group().gross);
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
    executaImpressao([&] {
        ColunasValores c = medeValoresSubTotal(p);
        ajustaLargura(p, c, larguraBlocoCliente(p));
        p.cabecalho = [&p, &c] { cabecalhoOrcamentoOS(p, c); };
        p.inicia();
        p.cabecalho();
        db::Query& q = p.itens;
        auto grupo = [&](const QString& tipo, bool primeiro) {
            if (!primeiro) subTotal(p, c);
            p.mantemJuntas(2);  // the group's title with its first row
            p.desce();
            const QString nome = tipo == QLatin1String("Peca") ? QStringLiteral("MATERIAL") : QStringLiteral("SERVICOS");
            Impressao::escreve(Impressao::linha(), 1, nome + QString(p.largura - nome.size(), QLatin1Char('-')));
        };
        auto linha = [&](const Linha& item) {
            p.desce();
            const int l = Impressao::linha();
            Impressao::escreve(l, 4, textoImpressao(q, QStringLiteral("Item")));
            Impressao::escreve(l, 7, zeros(q, QStringLiteral("Cod_Reduz")));
            Impressao::escreve(l, 14, textoImpressao(q, QStringLiteral("Descr_Prod")).left(35));
            c.escreve(l, kQuantidadeSub, core::textWithItsDecimals(item.quantidade, 3));
            Impressao::escreve(l, c.inicio(kUnidadeSub), textoImpressao(q, QStringLiteral("Unid_Pad")).left(2));
            c.escreve(l, kPrecoSub, core::textWithItsDecimals(item.preco, 2));
            c.escreve(l, kValorSub, numeroTexto(item.valor, 10, 2));
        };
        if (p.percorreItens(grupo, linha)) subTotal(p, c);
        if (p.temTotalGeral()) {
            if (p.temDesconto()) linhaDeTotalSubTotal(p, c, QStringLiteral("DESCONTO"), p.desconto());
            if (p.diferenca() != Currency())
                linhaDeTotalSubTotal(p, c, p.legendaDiferenca().toUpper(), p.diferenca());
            linhaDeTotalSubTotal(p, c, QStringLiteral("TOTAL GERAL"), p.totalGeral());
        }
        memos(p, true);
        p.termina();
    });
}

void ImprimeOSCurtaTexto(DocumentPrintData& dados)
{
    Impressao p(dados);
    if (!p.confirma(88)) return;
    // No page header: both copies go on one page, as long as they need, as wide as the
    // customer's lines need.
    executaImpressao([&] {
        p.largura = std::clamp(larguraBlocoCliente(p), kLarguraTexto, kLarguraMaxima);
        p.inicia(1);
        int& l = Impressao::linha();
        Impressao::escreve(1, 1, kEsc + QStringLiteral("0"));
        l = 2;
        for (int copia = 1; copia <= 2; ++copia) {
            if (copia == 2) {
                l += 3;
                Impressao::escreve(l, 1, p.fio());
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
            l += blocoCliente(p, l) - 1;
            memos(p, false);
        }
        const QString pontos(p.largura - kColunaMemo + 1, QLatin1Char('.'));
        l += 2;
        Impressao::escreve(l, 1, QStringLiteral("Serv.Exec..: ") + pontos);
        for (int i = 0; i < 3; ++i) {
            l += 2;
            Impressao::escreve(l, kColunaMemo, pontos);
        }
        l += 2;
        Impressao::escreve(
            l, 1, QStringLiteral("Executante:_______________   Data: ___/___/___   Hr.Ini/Fim: ________ / ________"));
        l += 2;
        Impressao::escreve(l, 1, QStringLiteral("IT CODIGO DESCRICAO"));
        Impressao::escreve(l, p.largura - int(kColunasItens.size()) + 1, kColunasItens);
        // Rows to fill in by hand down to line 82, at least one under the captions.
        do {
            l += 2;
            Impressao::escreve(l, 1, p.fio(QLatin1Char('.')));
        } while (l < 82);
        l += 1;
        Impressao::escreve(l, 1, kEsc + QStringLiteral("2"));
        foundation::EstadoImpressao& e = impressao();
        e.TamanhoPagina = qMax(e.TamanhoPagina, l);
        p.termina();
    });
}

}  // namespace plexon::quotes

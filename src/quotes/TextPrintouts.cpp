#include "quotes/TextPrintouts.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportFormat.h"
#include "platform/ui/Dialogs.h"
#include "quotes/PrintData.h"

#include <QDialog>
#include <cmath>
#include <functional>

namespace plexon::quotes {

namespace {

using core::Currency;
using foundation::impressao;
using foundation::ImprimeTexto;

constexpr int kLarguraTexto = 80;
constexpr int kColunaMemo = 14;
constexpr int kLarguraMemo = kLarguraTexto - kColunaMemo + 1;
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

// A memo's lines: broken at its line breaks, long lines wrapped at word boundaries.
QStringList linhasMemo(const QString& memo, int largura)
{
    QStringList linhas;
    QString t = memo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    for (const QString& linha : t.split(QLatin1Char('\n'))) {
        QString resto = linha.trimmed();
        if (resto.isEmpty()) linhas << QString();
        while (!resto.isEmpty()) {
            if (resto.size() <= largura) {
                linhas << resto;
                break;
            }
            qsizetype corte = resto.lastIndexOf(QLatin1Char(' '), largura);
            if (corte <= 0) corte = largura;
            linhas << resto.left(corte).trimmed();
            resto = resto.mid(corte).trimmed();
        }
    }
    return linhas;
}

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
        e.LarguraRelatorio = kLarguraTexto;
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
    static void centra(int l, const QString& t)
    {
        // Half to even, as the rounding mode of the platform's rint.
        escreve(l, int(std::lrint((kLarguraTexto - t.size()) / 2.0)), t);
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
        escreve(linha(), 1, legenda);
        for (const QString& l : linhasMemo(t, kLarguraMemo)) {
            escreve(linha(), kColunaMemo, l);
            desce();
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

    // Running totals of the current row.
    void soma()
    {
        const Currency qtd = valorTexto(itens, QStringLiteral("Quantidade"));
        const Currency bruto = qtd * valorTexto(itens, QStringLiteral("PrecoUniBru"));
        const Currency liquido = qtd * valorTexto(itens, QStringLiteral("PrecoUniLiq"));
        grupoLiquido += liquido;
        docBruto += bruto;
        docLiquido += liquido;
    }
    // Walks the item query in its order: `grupo` at each change of item type (`primeiro` for
    // the first group), `linha` for each row, whose values then go into the running totals.
    // False when there were no rows.
    bool percorreItens(const std::function<void(const QString& tipo, bool primeiro)>& grupo,
                       const std::function<void()>& linha)
    {
        QString anterior;
        bool primeiro = true;
        for (itens.first(); !itens.eof() && !itens.isEmpty(); itens.next()) {
            const QString tipo = textoImpressao(itens, QStringLiteral("TipoItem"));
            if (primeiro || tipo != anterior) grupo(tipo, primeiro);
            primeiro = false;
            anterior = tipo;
            linha();
            soma();
        }
        return !primeiro;
    }
    void reiniciaGrupo()
    {
        ultimoGrupoLiquido = grupoLiquido;
        grupoLiquido = 0;
    }
    // The printed totals are net, as the printed lines and the document's total are; what the
    // discounts took off the gross prices is printed on a line of its own before the grand total.
    bool temDesconto() const { return docBruto != docLiquido; }
    // "Total Geral" only when the document's net total is above zero and differs from the last
    // group's total (a single group without discount needs no grand total), or to follow the
    // discount line.
    bool temTotalGeral() const { return docLiquido > 0 && (docLiquido != ultimoGrupoLiquido || temDesconto()); }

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
    Currency grupoLiquido, docBruto, docLiquido, ultimoGrupoLiquido;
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

void cabecalhoOS(Impressao& p, bool comLinha14)
{
    const bool primeira = Impressao::novaPagina();
    db::Dataset& f = p.fil;
    p.centra(1, textoImpressao(f, QStringLiteral("NOME")));
    p.centra(2, textoImpressao(f, QStringLiteral("FIL_ENDERE")) + QStringLiteral(", ") + textoImpressao(f, QStringLiteral("FIL_NUMERO")) +
                    QStringLiteral(" ") + textoImpressao(f, QStringLiteral("FIL_COMPLE")) + QStringLiteral(" - ") +
                    textoImpressao(f, QStringLiteral("FIL_BAIRRO")));
    p.centra(3, textoImpressao(f, QStringLiteral("FIL_CEP")) + QStringLiteral(" - ") + textoImpressao(f, QStringLiteral("FIL_CIDADE")) +
                    QStringLiteral(" - ") + textoImpressao(f, QStringLiteral("FIL_ESTADO")) + QStringLiteral(" - Fone: ") +
                    textoImpressao(f, QStringLiteral("FIL_FONE")));
    const QString titulo = QStringLiteral("ORDEM DE SERVICO Nr.: ") + zeros(p.orca, QStringLiteral("Codigo"));
    p.centra(5, titulo);
    p.centra(6, QString(titulo.size(), QLatin1Char('=')));
    p.centra(7, p.weekdayData(true));
    if (primeira) {
        db::Dataset& c = p.cli;
        Impressao::escreve(9, 1,
                           QStringLiteral("Cliente.: ") + zeros(p.orca, QStringLiteral("Cod_Clifor")) +
                               QStringLiteral(" - ") + textoImpressao(c, QStringLiteral("NOME")));
        Impressao::escreve(10, 1,
                           QStringLiteral("Endereco: ") + textoImpressao(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") +
                               textoImpressao(c, QStringLiteral("NUMERO")) + QStringLiteral(" ") +
                               textoImpressao(c, QStringLiteral("COMPLEMENTO")));
        Impressao::escreve(
            11, 1,
            (QStringLiteral("Cidade..: ") + textoImpressao(c, QStringLiteral("CIDADE")) + QStringLiteral("/") +
             textoImpressao(c, QStringLiteral("ESTADO")) + QStringLiteral("  Fone: ") + textoImpressao(c, QStringLiteral("TELEFONE1")) +
             QStringLiteral("  Fantasia: ") + textoImpressao(c, QStringLiteral("FANTASIA")))
                .left(kLarguraTexto));
        Impressao::escreve(12, 1, QStringLiteral("Solicit.: ") + textoImpressao(p.orca, QStringLiteral("NomeCondut")));
        Impressao::escreve(12, 57, QStringLiteral("Prioridade: ") + textoImpressao(p.orca, QStringLiteral("Prioridade")));
        Impressao::escreve(13, 1, QStringLiteral("Recepcao: ") + textoImpressao(*p.d.tbEquipe, QStringLiteral("Nome")));
        if (comLinha14) {
            const QString pgto = QStringLiteral("Cond.Pgto: ") + textoImpressao(p.orca, QStringLiteral("CondPgto"));
            Impressao::escreve(14, 1,
                               (core::contexto().NumeroClienteInstalacao == 123
                                    ? QStringLiteral("Nr.Radio: ") + textoImpressao(c, QStringLiteral("NumRadio")) +
                                          QStringLiteral("   Nr.On Line: ") + textoImpressao(c, QStringLiteral("NumOnLine")) +
                                          QStringLiteral("   ") + pgto
                                    : pgto)
                                   .left(kLarguraTexto));
        }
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

void totalDoGrupo(Impressao& p)
{
    if (p.grupoLiquido > 0) {
        Impressao::linha() += 1;
        Impressao::escreve(Impressao::linha(), 1, QString(kLarguraTexto, QLatin1Char('-')));
        Impressao::linha() += 1;
        Impressao::escreve(Impressao::linha(), 42, QStringLiteral("Total --------------------->"));
        Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.grupoLiquido, 10, 2));
    }
    p.reiniciaGrupo();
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
        p.inicia();
        p.cabecalho();
        db::Query& q = p.itens;
        auto fimDoGrupo = [&p, modo] {
            if (modo.precos)
                totalDoGrupo(p);
            else
                p.reiniciaGrupo();
        };
        auto grupo = [&](const QString& tipo, bool primeiro) {
            if (!primeiro) fimDoGrupo();
            int& l = Impressao::linha();
            l += 2;
            Impressao::escreve(
                l, 1,
                tipo == QLatin1String("Peca")
                    ? QStringLiteral("----------------------------------- MATERIAL -----------------------------------")
                    : QStringLiteral(
                          "----------------------------------- MAO-OBRA -----------------------------------"));
            l += 1;
            Impressao::escreve(l, 1, os ? QStringLiteral("SQ CODIGO DESCRICAO") : QStringLiteral("DESCRICAO"));
            Impressao::escreve(l, 42,
                               os && tipo == QLatin1String("Serv")
                                   ? QStringLiteral("TECNICOS     QUANT. UNITARIO      TOTAL")
                                   : QStringLiteral("             QUANT. UNITARIO      TOTAL"));
            l += 1;
            Impressao::escreve(l, 1, QString(kLarguraTexto, QLatin1Char('-')));
        };
        auto linha = [&] {
            p.desce();
            const int l = Impressao::linha();
            if (os) {
                Impressao::escreve(l, 1, textoImpressao(q, QStringLiteral("Item")));
                Impressao::escreve(l, 4, zeros(q, QStringLiteral("Cod_Reduz")));
                Impressao::escreve(l, 11, textoImpressao(q, QStringLiteral("Descr_Prod")).left(30));
                Impressao::escreve(l, 42, p.tecnicos());
            } else {
                Impressao::escreve(l, 1, textoImpressao(q, QStringLiteral("Descr_Prod")));
            }
            const Currency qtd = valorTexto(q, QStringLiteral("Quantidade"));
            Impressao::escreve(l, 55, numeroTexto(qtd, 6, 2));
            if (modo.precos) {
                const Currency preco = valorTexto(q, QStringLiteral("PrecoUniLiq"));
                Impressao::escreve(l, 62, numeroTexto(preco, 8, 3));
                Impressao::escreve(l, 71, numeroTexto(qtd * preco, 10, 2));
            }
        };
        if (p.percorreItens(grupo, linha)) fimDoGrupo();
        if (modo.precos && p.temTotalGeral()) {
            Impressao::linha() += 2;
            if (p.temDesconto()) {
                Impressao::escreve(Impressao::linha(), 42, QStringLiteral("Desconto ------------------>"));
                Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.docBruto - p.docLiquido, 10, 2));
                Impressao::linha() += 1;
            }
            Impressao::escreve(Impressao::linha(), 42, QStringLiteral("Total Geral --------------->"));
            Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.docLiquido, 10, 2));
            Impressao::linha() += 1;
        }
        p.memo(QStringLiteral("Observacoes: "), QStringLiteral("Observacoes"), 2);
        p.memo(QStringLiteral("Solicitacao: "), QStringLiteral("ServSolic"), 1);
        p.memo(QStringLiteral("Serv.Exec..: "), QStringLiteral("ServExec"), 1);
        int& l = Impressao::linha();
        l += 1;
        Impressao::escreve(l, 1, QStringLiteral("Cond.Pagto: ") + textoImpressao(p.orca, QStringLiteral("CondPgto")));
        if (!os && !modo.maoDeObra && core::contexto().NumeroClienteInstalacao == 123) {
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
    if (p.grupoLiquido > 0) {
        p.desce();
        Impressao::escreve(Impressao::linha(), 59, QStringLiteral("SUB-TOTAL"));
        Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.grupoLiquido, 10, 2));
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
        auto linha = [&] {
            p.desce();
            const int l = Impressao::linha();
            const Currency qtd = valorTexto(q, QStringLiteral("Quantidade"));
            const Currency preco = valorTexto(q, QStringLiteral("PrecoUniLiq"));
            Impressao::escreve(l, 4, textoImpressao(q, QStringLiteral("Item")));
            Impressao::escreve(l, 7, zeros(q, QStringLiteral("Cod_Reduz")));
            Impressao::escreve(l, 14, textoImpressao(q, QStringLiteral("Descr_Prod")).left(35));
            Impressao::escreve(l, 50, numeroTexto(qtd, 8, 3));
            Impressao::escreve(l, 59, textoImpressao(q, QStringLiteral("Unid_Pad")).left(2));
            Impressao::escreve(l, 62, numeroTexto(preco, 8, 2));
            Impressao::escreve(l, 71, numeroTexto(qtd * preco, 10, 2));
        };
        if (p.percorreItens(grupo, linha)) subTotal(p);
        if (p.temTotalGeral()) {
            if (p.temDesconto()) {
                p.desce();
                Impressao::escreve(Impressao::linha(), 59, QStringLiteral("DESCONTO"));
                Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.docBruto - p.docLiquido, 10, 2));
            }
            p.desce();
            Impressao::escreve(Impressao::linha(), 59, QStringLiteral("TOTAL GERAL"));
            Impressao::escreve(Impressao::linha(), 71, numeroTexto(p.docLiquido, 10, 2));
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

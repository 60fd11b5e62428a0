/*
 * Gathers the period's external trips (OrcaDesloc) and workshop operations (OperMeca) of service
 * orders into one list, sorts it, and keeps it in a process-wide store that a later print reads.
 * GravaServicosTecnico runs Coleta's two reads in a fixed order, sorts the lines with ordena, then
 * splits each document's parts value among its technicians. ImprimeServicosTecnico only prints
 * what the last gathering stored, so it shows nothing new unless GravaServicosTecnico ran first.
 * Listagem walks the sorted lines and breaks on technician code for subtotals. It then prints the
 * grand total and the parts per technician.
 */
#include "services/ServicosPorTecnico.h"

#include "foundation/ImpressaoTexto.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "services/ReportWindow.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <vector>

namespace plexon::services {

using core::Currency;
using namespace foundation;

namespace {

// Report width in columns. It is set as LarguraRelatorio before printing, and it also sets the
// length of the dashed rules.
constexpr int kLarguraServicos = 136;
// The service text prints under its line in chunks of this many characters, each chunk on its own
// line from column 18.
constexpr int kPedacoServExec = 75;

// One listed line, as gathered.
struct LinhaServico {
    QString tecnico;
    int codTecnico = 0;
    int numOrca = 0;
    int seq = 0;
    QDate data;
    QString cliente;
    QString tipo;
    QVariant quantHr, totalHr;  // minutes; null: none
    Currency valorHr;
    // quantKm and valorKm are filled only for trips; for operations they stay null and print and
    // sum as 0.
    QVariant quantKm;
    QVariant valorKm;
    int codCliente = 0;
    QString equipamento;
    QString servExec;
};

// The documents' part values and technicians, to share the first among the second.
struct DocumentoPecas {
    Currency valorPecas;
    std::vector<int> tecnicos;  // in the order they first worked on it
};

int minutosDoDia(const QTime& t)
{
    // An invalid (null) time counts as 0 minutes; for example, 02:30 gives 150.
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

// Whole minutes from one wall-clock time to another (negative when the second is earlier).
int minutosEntre(const QDateTime& inicio, const QDateTime& fim)
{
    // Days and time-of-day are combined separately, so the difference follows the wall clock. For
    // example, 23:50 to 00:10 of the next day gives 86400000 + 600000 − 85800000 = 1200000 ms,
    // which is 20 minutes.
    const qint64 ms = inicio.date().daysTo(fim.date()) * 86400000LL + fim.time().msecsSinceStartOfDay() -
                      inicio.time().msecsSinceStartOfDay();
    // Integer division drops partial minutes and truncates toward zero for negative spans too.
    return int(ms / 60000);
}

// The register's names; a code missing from it is named after the code.
class NomesTecnicos {
public:
    NomesTecnicos()
    {
        // Read once when the object is built; Coleta and ImprimeServicosTecnico each build their
        // own, so each rereads Resptec.
        db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            nomes_.insert(q.fieldByName(QStringLiteral("Codigo")).asInteger(),
                          q.fieldByName(QStringLiteral("Nome")).asString());
    }
    QString operator()(int codigo) const
    {
        const auto it = nomes_.constFind(codigo);
        // For example, code 7 absent from Resptec yields "NAO CADASTRADO 7".
        return it != nomes_.constEnd() ? *it : QStringLiteral("NAO CADASTRADO %1").arg(codigo);
    }

private:
    QHash<int, QString> nomes_;
};

// The columns of the document each line repeats: customer (or the walk-in name), equipment.
const QString kColunasDocumento = QStringLiteral(
    "O.COD_CLIFOR AS DOC_CLIFOR, O.VALORPECAS AS DOC_PECAS, C.NOME AS DOC_NOME, O2.NOME_CLIFOR AS DOC_AVULSO,\n"
    "E.DESCRICAO AS DOC_EQUIPAMENTO\n");
// The WHERE clause starts here with the branch filter on the given alias, so callers append their
// own conditions with AND. Each LEFT JOIN keeps a document whose customer, walk-in row or
// equipment is missing; those columns then read as null.
QString juncoesDocumento(const QString& tipo)
{
    return QStringLiteral(
               "LEFT JOIN Clifor C ON C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR\n"
               "LEFT JOIN OrcaOfic_2 O2 ON O2.FILIAL = O.FILIAL AND O2.TIPO = O.TIPO AND O2.CODIGO = O.CODIGO\n"
               "LEFT JOIN Compress E ON E.FILIAL = O.FILIAL AND E.CODIGO = O.COD_EQUIPTO\n"
               "WHERE %1.FILIAL = :Filial\n")
        .arg(tipo);
}

// The fields of a query's row, each found by name once, when the query has opened.
class Campos {
public:
    explicit Campos(db::Query& q) : q_(q) {}
    // Compares pointers, not text. The first use of a literal looks the field up by name and
    // stores it; later uses at the same address only scan this short vector. The same text at
    // another address just resolves the same field again.
    db::Field& operator[](const char* nome)
    {
        for (const auto& [literal, campo] : campos_)
            if (literal == nome) return *campo;
        return *campos_.emplace_back(nome, &q_.fieldByName(QLatin1String(nome))).second;
    }
    // Goes through the field's floating-point value, so the amount passes through a double on its
    // way into Currency.
    Currency valor(const char* nome) { return Currency::fromDouble((*this)[nome].asFloat()); }

private:
    db::Query& q_;
    std::vector<std::pair<const char*, db::Field*>> campos_;  // by the literal's address; a dozen
};

void documentoDaLinha(Campos& c, LinhaServico& l)
{
    l.codCliente = c["DOC_CLIFOR"].asInteger();
    const QString avulso = c["DOC_AVULSO"].asString();
    // The walk-in name from OrcaOfic_2 wins over the registered customer's name unless it is empty
    // or only spaces.
    l.cliente = avulso.trimmed().isEmpty() ? c["DOC_NOME"].asString() : avulso;
    l.equipamento = c["DOC_EQUIPAMENTO"].asString();
    // ServExec is not among kColunasDocumento; each query selects it from its own table
    // (D.SERVEXEC or M.SERVEXEC).
    l.servExec = c["ServExec"].asString();
}

// Gathers trips and operations in the order they are read, numbering them.
class Coleta {
public:
    explicit Coleta(const SelecaoServicosTecnico& s) : s_(s) {}

    // Trips of documents of type 'Osv' whose date lies in the range, both ends included, each one
    // yielding one line per matching technician slot.
    void viagens()
    {
        db::Query q(
            db::aliases::kBrixel,
            QStringLiteral("SELECT D.CODIGO, D.DATA, D.TECNICO1, D.TECNICO2, D.TECNICO3, D.QUANTHR, D.QUANTHRDESLOC,\n"
                           "D.HRINIALMOCO, D.HRFIMALMOCO, D.QUANTKM, D.VALORTOTKM, D.VALORTOTHR, D.SERVEXEC, ") +
                kColunasDocumento +
                QStringLiteral("FROM OrcaDesloc D\n"
                               "JOIN OrcaOfic O ON O.FILIAL = D.FILIAL AND O.TIPO = D.TIPO AND O.CODIGO = D.CODIGO\n") +
                juncoesDocumento(QStringLiteral("D")) +
                QStringLiteral("AND D.TIPO = 'Osv' AND D.DATA BETWEEN :DatIni AND :DatFim\n") + origem() +
                QStringLiteral("ORDER BY D.FILIAL, D.TIPO, D.CODIGO, D.SEQ"));
        vincula(q);
        q.bindValue(QStringLiteral("DatIni"), s_.inicial);
        q.bindValue(QStringLiteral("DatFim"), s_.final);
        q.open();
        Campos c(q);
        for (q.first(); !q.eof(); q.next()) {
            LinhaServico l;
            documentoDaLinha(c, l);
            l.numOrca = c["Codigo"].asInteger();
            l.data = c["Data"].asDate();
            l.tipo = QStringLiteral("EXTERNO");
            // QuantHr is stored as a time of day and taken as worked minutes; QuantHrDesloc below
            // is the time away.
            l.quantHr = minutosDoDia(c["QuantHr"].asTime());
            // The lunch break comes off the trip's time away; a trip without that time has
            // nothing to take it from.
            const QTime fora = c["QuantHrDesloc"].asTime();
            // For example, 05:00 away (300) with lunch 12:00–13:30 (90) gives 210. The std::max
            // keeps a lunch longer than the time away from going below zero.
            int total = fora.isValid() ? minutosDoDia(fora) : 0;
            const QTime almocoInicio = c["HrIniAlmoco"].asTime();
            const QTime almocoFim = c["HrFimAlmoco"].asTime();
            // Lunch comes off only when both ends are valid and the start is earlier; otherwise
            // the full time away stands.
            if (total > 0 && almocoInicio.isValid() && almocoFim.isValid() && almocoInicio < almocoFim)
                total = std::max(0, total - (minutosDoDia(almocoFim) - minutosDoDia(almocoInicio)));
            l.totalHr = total;
            l.valorHr = c.valor("ValorTotHr");
            l.quantKm = c["QuantKm"].asInteger();
            l.valorKm = c["ValorTotKm"].asFloat();
            // Without a technician filter, every nonzero slot gets its own line carrying the
            // trip's full hours and values. With a filter, only slots holding that code do, so the
            // same code in two slots lists the trip twice. grava takes the line by value, so each
            // slot gets its own copy.
            for (const char* vaga : {"Tecnico1", "Tecnico2", "Tecnico3"}) {
                const int codigo = c[vaga].asInteger();
                if (s_.tecnico > 0 ? codigo == s_.tecnico : codigo > 0) grava(l, codigo, c);
            }
        }
    }

    // Service items (TIPOITEM 'Serv') of 'Osv' documents whose start falls in the range. Unlike
    // trips, the technician filter is applied in SQL.
    void operacoes()
    {
        db::Query q(
            db::aliases::kBrixel,
            QStringLiteral("SELECT M.NUMOS, M.CODMECANICO, M.INICIO, M.FIM, M.VALORSERVICO, M.SERVEXEC, ") +
                kColunasDocumento +
                QStringLiteral("FROM OperMeca M\n"
                               "JOIN OrcaOfic O ON O.FILIAL = M.FILIAL AND O.TIPO = 'Osv' AND O.CODIGO = M.NUMOS\n") +
                juncoesDocumento(QStringLiteral("M")) +
                QStringLiteral("AND M.TIPOITEM = 'Serv' AND M.INICIO BETWEEN :Inicio AND :Fim\n") + origem() +
                (s_.tecnico > 0 ? QStringLiteral("AND M.CODMECANICO = :Tecnico\n") : QString()) +
                QStringLiteral("ORDER BY M.FILIAL, M.NUMOS, M.TIPOITEM, M.ITEM, M.SEQ"));
        vincula(q);
        // From the first minute of the initial day to the first minute of the day after the final.
        q.bindValue(QStringLiteral("Inicio"), db::storedDateTime(s_.inicial, QTime(0, 0)));
        q.bindValue(QStringLiteral("Fim"), db::storedDateTime(s_.final.addDays(1), QTime(0, 0)));
        if (s_.tecnico > 0) q.bindValue(QStringLiteral("Tecnico"), s_.tecnico);
        q.open();
        Campos c(q);
        for (q.first(); !q.eof(); q.next()) {
            LinhaServico l;
            documentoDaLinha(c, l);
            l.numOrca = c["NumOS"].asInteger();
            const QDateTime inicio = c["Inicio"].asDateTime();
            const QDateTime fim = c["Fim"].asDateTime();
            l.data = inicio.date();
            l.tipo = QStringLiteral("INTERNO");
            // When either time is missing, quantHr stays null, printing as 00:00 and adding
            // nothing to the sums. An end before the start gives a negative count.
            if (inicio.isValid() && fim.isValid()) l.quantHr = minutosEntre(inicio, fim);
            l.valorHr = c.valor("ValorServico");
            // Each operation row yields exactly one line, for its CodMecanico as read, with no
            // check for a nonzero code as trips have.
            grava(l, c["CodMecanico"].asInteger(), c);
        }
    }

    // Results read by GravaServicosTecnico: lines in read order, and per document number the parts
    // value and its technicians.
    std::vector<LinhaServico> linhas;
    std::map<int, DocumentoPecas> documentos;  // by number; every document is a service order

private:
    // An empty origin adds no condition, and vincula then binds no :Origem, so the parameter
    // exists only when the SQL uses it.
    QString origem() const { return s_.origem.isEmpty() ? QString() : QStringLiteral("AND O.ORIGEM = :Origem\n"); }
    void vincula(db::Query& q) const
    {
        q.bindValue(QStringLiteral("Filial"), s_.filial);
        if (!s_.origem.isEmpty()) q.bindValue(QStringLiteral("Origem"), s_.origem);
    }
    // Truncates the name to 20 characters and the customer and equipment to 35. It then numbers
    // the line from one counter shared by both queries, so trips, read first, get lower seq values
    // than operations. Every line of a document writes the same DOC_PECAS again, and each
    // technician joins the document's list once, in first-seen order.
    void grava(LinhaServico l, int codigo, Campos& c)
    {
        l.codTecnico = codigo;
        l.tecnico = nomes_(codigo).left(20);
        l.seq = ++seqLinha_;
        l.cliente = l.cliente.left(35);
        l.equipamento = l.equipamento.left(35);
        linhas.push_back(std::move(l));
        DocumentoPecas& d = documentos[linhas.back().numOrca];
        d.valorPecas = c.valor("DOC_PECAS");
        if (std::find(d.tecnicos.begin(), d.tecnicos.end(), codigo) == d.tecnicos.end()) d.tecnicos.push_back(codigo);
    }

    const SelecaoServicosTecnico& s_;
    NomesTecnicos nomes_;
    int seqLinha_ = 0;
};

// The lines in listing order: by technician's name (case and accents ignored), code, then
// document number and sequence, or date, document number and sequence.
void ordena(std::vector<LinhaServico>& linhas, OrdemServicosTecnico ordem)
{
    // The technicians ranked once (a code has one name); the lines then sort by numbers.
    std::map<int, int> posicoes;  // by code
    // Each distinct code enters once with its name as UTF-8 for compareFolded. Ties in the folded
    // name fall back to the code, so two technicians with equal truncated names keep separate
    // ranks.
    std::vector<std::pair<QByteArray, int>> tecnicos;
    for (const LinhaServico& l : linhas)
        if (posicoes.emplace(l.codTecnico, 0).second) tecnicos.emplace_back(l.tecnico.toUtf8(), l.codTecnico);
    std::sort(tecnicos.begin(), tecnicos.end(), [](const auto& a, const auto& b) {
        const int c = db::compareFolded(a.first.constData(), int(a.first.size()), b.first.constData(), int(b.first.size()));
        return c != 0 ? c < 0 : a.second < b.second;
    });
    // posicoes now maps each code to its rank, 0 for the name sorting first.
    for (size_t i = 0; i < tecnicos.size(); ++i) posicoes[tecnicos[i].second] = int(i);
    std::vector<std::pair<int, size_t>> chaves;  // (technician's rank, line)
    chaves.reserve(linhas.size());
    // The sort moves small (rank, index) keys instead of the line structs; the lines are moved
    // into the result once, in key order.
    for (size_t i = 0; i < linhas.size(); ++i) chaves.emplace_back(posicoes[linhas[i].codTecnico], i);
    const bool porData = ordem == OrdemServicosTecnico::DataServico;
    std::sort(chaves.begin(), chaves.end(), [&linhas, porData](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        const LinhaServico& x = linhas[a.second];
        const LinhaServico& y = linhas[b.second];
        // The date counts only for DataServico. Then document number and seq decide, and because
        // seq is unique within a gathering, no two lines compare equal.
        if (porData && x.data != y.data) return x.data < y.data;
        return std::pair{x.numOrca, x.seq} < std::pair{y.numOrca, y.seq};
    });
    std::vector<LinhaServico> ordenadas;
    ordenadas.reserve(linhas.size());
    for (const auto& [posicao, i] : chaves) ordenadas.push_back(std::move(linhas[i]));
    linhas = std::move(ordenadas);
}

// The lines of the last gathering and each technician's share of the parts, in code order,
// kept by this process until the next gathering replaces them.
struct ServicosColetados {
    // pecas is keyed by technician code, so the std::map prints the parts section in code order.
    std::vector<LinhaServico> linhas;
    std::map<int, double> pecas;
};
ServicosColetados& coletados()
{
    // One static store per process; it is what links GravaServicosTecnico to a later
    // ImprimeServicosTecnico.
    static ServicosColetados c;
    return c;
}

// ---- listing ----------------------------------------------------------------------------------

// Running values of a technician or of the report.
struct Somas {
    // Minutes are summed only when positive; amounts and kilometres are always added.
    int minutosTrabalhados = 0;
    int minutosTotais = 0;
    Currency valorHr, valorKm;
    qint64 km = 0;
};

class Listagem {
public:
    explicit Listagem(const SelecaoServicosTecnico& s)
        : titulo_(QStringLiteral("RELATORIO DE SERVICOS POR TECNICO DE: ") + s.textoInicial + QStringLiteral(" A ") +
                  s.textoFinal)
    {
    }

    // After the page header, this prints the column titles and a dashed rule, then leaves
    // LinhaAtual one past the rule; the caller's next proxima moves to the first printable line.
    void cabecalho()
    {
        ImprimeCabecalho(titulo_, QString());
        EstadoImpressao& e = impressao();
        ImprimeTexto(++e.LinhaAtual, 1, QStringLiteral("NUM.OS. DATA     CLIENTE"));
        ImprimeTexto(e.LinhaAtual, 59, QStringLiteral("EQUIPAMENTO"));
        ImprimeTexto(e.LinhaAtual, 90, QStringLiteral("SRV HR.TB.  HR.TT.    VLR.M.O. QT.KM   VALOR KM"));
        ImprimeTexto(++e.LinhaAtual, 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
        ++e.LinhaAtual;
    }
    // One line further, on a new page below its header when past the page's end.
    int proxima()
    {
        EstadoImpressao& e = impressao();
        if (++e.LinhaAtual > e.LinhasPorPagina - 4) cabecalho();
        return e.LinhaAtual;
    }

    void linha(const LinhaServico& linha)
    {
        EstadoImpressao& e = impressao();
        proxima();
        const int codigo = linha.codTecnico;
        // Breaks on the code, not the name. This relies on ordena having put all lines of a code
        // together.
        if (primeiro_ || codigo != codigoAtual_) {
            if (!primeiro_) {
                // The subtotal goes on the line proxima already reached. Then one line is skipped,
                // the next technician's header is printed, and the detail line follows, for
                // example subtotal on L, blank L+1, header L+2, detail L+3.
                totais(e.LinhaAtual, QStringLiteral("TOTAL TECNICO ----->"), tecnico_);
                tecnico_ = {};
                ++e.LinhaAtual;
                proxima();
            }
            primeiro_ = false;
            codigoAtual_ = codigo;
            ImprimeTexto(e.LinhaAtual, 1, QStringLiteral("TECNICO: ") + linha.tecnico);
            proxima();
        }
        const int l = e.LinhaAtual;
        // The document number is zero-padded to six digits, for example 42 prints as "000042".
        ImprimeTexto(l, 1, QStringLiteral("%1").arg(linha.numOrca, 6, 10, QLatin1Char('0')));
        ImprimeTexto(l, 9, linha.data.toString(QStringLiteral("dd/MM/yy")));
        ImprimeTexto(l, 18, linha.cliente.left(33));
        ImprimeTexto(l, 59, linha.equipamento.left(25));
        ImprimeTexto(l, 90, linha.tipo.left(3));
        // A null QVariant converts to 0, so a line with no hours prints 00:00 and adds nothing.
        const int trabalhados = linha.quantHr.toInt();
        const int totaisHr = linha.totalHr.toInt();
        const Currency valorHr = linha.valorHr;
        const Currency valorKm = Currency::fromDouble(linha.valorKm.toDouble());
        const int km = linha.quantKm.toInt();
        ImprimeTexto(l, 95, duracaoTexto(trabalhados));
        ImprimeTexto(l, 103, duracaoTexto(totaisHr));
        ImprimeTexto(l, 109, amountText(valorHr, 11));
        ImprimeTexto(l, 122, QStringLiteral("%1").arg(km, 4));
        ImprimeTexto(l, 127, amountText(valorKm, 10));
        const QString& servExec = linha.servExec;
        // For example, a 160-character text prints as 75, 75 and 10 characters on three further
        // lines; an empty text prints none.
        for (qsizetype i = 0; i < servExec.size(); i += kPedacoServExec)
            ImprimeTexto(proxima(), 18, servExec.mid(i, kPedacoServExec));
        for (Somas* s : {&tecnico_, &geral_}) {
            s->km += km;
            s->valorHr += valorHr;
            s->valorKm += valorKm;
            if (trabalhados > 0) s->minutosTrabalhados += trabalhados;
            if (totaisHr > 0) s->minutosTotais += totaisHr;
        }
    }

    void fecha()
    {
        // With no lines nothing is printed here, not even the totals; the parts section still
        // prints after it.
        if (primeiro_) return;
        EstadoImpressao& e = impressao();
        totais(++e.LinhaAtual, QStringLiteral("TOTAL TECNICO ----->"), tecnico_);
        totais(++e.LinhaAtual, QStringLiteral("TOTAL GERAL ------->"), geral_);
    }

    // Prints the technicians in code order, named by the NomesTecnicos the caller passes; the name
    // is padded to 20 so the amount starts at column 21.
    void pecas(const std::map<int, double>& somas, const NomesTecnicos& nomes)
    {
        EstadoImpressao& e = impressao();
        ImprimeTexto(proxima(), 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
        ImprimeTexto(proxima(), 1, QStringLiteral("VALOR DAS PECAS POR TECNICO"));
        ImprimeTexto(proxima(), 1, QString(32, QLatin1Char('-')));
        for (const auto& [codigo, soma] : somas) {
            const int l = proxima();
            ImprimeTexto(l, 1, nomes(codigo).left(20).leftJustified(20));
            ImprimeTexto(l, 21, amountText(Currency::fromDouble(soma), 12));
        }
    }

private:
    static void totais(int l, const QString& rotulo, const Somas& s)
    {
        ImprimeTexto(l, 72, rotulo);
        // Totals use four hour digits, so long sums fit, for example 6000 minutes gives "0100:00".
        ImprimeTexto(l, 93, duracaoTexto(s.minutosTrabalhados, 4));
        ImprimeTexto(l, 101, duracaoTexto(s.minutosTotais, 4));
        ImprimeTexto(l, 109, amountText(s.valorHr, 11));
        ImprimeTexto(l, 121, QStringLiteral("%1").arg(s.km, 5));
        ImprimeTexto(l, 127, amountText(s.valorKm, 10));
    }

    QString titulo_;
    bool primeiro_ = true;
    int codigoAtual_ = 0;
    Somas tecnico_, geral_;
};

}  // namespace

// Examples: −75 gives "-01:15", and 1500 gives "25:00", because hours are not wrapped at 24.
QString duracaoTexto(int minutos, int digitosHora)
{
    const QString sinal = minutos < 0 ? QStringLiteral("-") : QString();
    const int m = std::abs(minutos);
    return sinal +
           QStringLiteral("%1:%2").arg(m / 60, digitosHora, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Trips are read before operations, which fixes their seq values, and both stored parts are
// replaced on each call.
int GravaServicosTecnico(const SelecaoServicosTecnico& s)
{
    Coleta coleta(s);
    coleta.viagens();
    coleta.operacoes();
    ordena(coleta.linhas, s.ordem);
    ServicosColetados& c = coletados();
    c.linhas = std::move(coleta.linhas);
    c.pecas.clear();
    for (const auto& [chave, d] : coleta.documentos) {
        // The parts value shared equally, in currency (four decimals), when above zero.
        const Currency parte = d.valorPecas > 0 ? d.valorPecas / Currency(qint64(d.tecnicos.size())) : Currency();
        for (int tecnico : d.tecnicos) c.pecas[tecnico] += parte.toDouble();
    }
    return int(c.linhas.size());
}

// Resets the page state, then prints all stored lines, the totals and the parts. The selection is
// used only for the title.
void ImprimeServicosTecnico(const SelecaoServicosTecnico& s)
{
    const ServicosColetados& c = coletados();
    EstadoImpressao& e = impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LarguraRelatorio = kLarguraServicos;
    e.LinhaAtual = 99;
    IniciaImpressao();
    LimpaPagina();
    Listagem listagem(s);
    for (const LinhaServico& linha : c.linhas) listagem.linha(linha);
    listagem.fecha();
    // A fresh NomesTecnicos, so the parts section uses the register as it is at print time.
    listagem.pecas(c.pecas, NomesTecnicos());
    DescarregaPagina();
    FinalizaImpressao();
}

}  // namespace plexon::services

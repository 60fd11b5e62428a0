#include "services/ServicosPorTecnico.h"

#include "core/DatasetHelpers.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"
#include "services/ReportWindow.h"

#include <algorithm>
#include <QHash>
#include <map>
#include <vector>

namespace plexon::services {

using core::Currency;
using namespace foundation;

namespace {

constexpr int kLarguraServicos = 136;
constexpr int kPedacoServExec = 75;

db::TableDef linhasDefinition(const QString& nome, OrdemServicosTecnico ordem)
{
    db::TableDef d = db::TableDef(nome)
                         .text("Tecnico", 20)
                         .longInt("CodTecnico")
                         .longInt("NumOrca")
                         .longInt("Seq")
                         .date("Data")
                         .text("Cliente", 35)
                         .text("Tipo", 20)
                         .longInt("QuantHr")  // minutes
                         .number("ValorHr")
                         .longInt("QuantKm")
                         .number("ValorKm")
                         .longInt("CodCliente")
                         .text("Equipamento", 35)
                         .longInt("TotalHr")  // minutes
                         .number("ValorPecas")
                         .memo("ServExec");
    return ordem == OrdemServicosTecnico::NumeroOS ? d.key({"Tecnico", "CodTecnico", "NumOrca", "Seq"})
                                                   : d.key({"Tecnico", "CodTecnico", "Data", "NumOrca", "Seq"});
}

db::TableDef tmp281Definition()
{
    return db::TableDef(kTmp281)
        .shortInt("Filial")
        .text("Tipo", 3)
        .longInt("Codigo")
        .longInt("CodTecnico")
        .number("VlrPecas")
        .key({"Filial", "Tipo", "Codigo", "CodTecnico"});
}

QString tabelaLinhas(OrdemServicosTecnico ordem)
{
    return ordem == OrdemServicosTecnico::NumeroOS ? kTmp244 : kTmp275;
}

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
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

// Whole minutes from one wall-clock time to another (negative when the second is earlier).
int minutosEntre(const QDateTime& inicio, const QDateTime& fim)
{
    const qint64 ms = inicio.date().daysTo(fim.date()) * 86400000LL + fim.time().msecsSinceStartOfDay() -
                      inicio.time().msecsSinceStartOfDay();
    return int(ms / 60000);
}

// The register's names; a code missing from it is named after the code.
class NomesTecnicos {
public:
    NomesTecnicos()
    {
        db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            nomes_.insert(q.fieldByName(QStringLiteral("Codigo")).asInteger(),
                          q.fieldByName(QStringLiteral("Nome")).asString());
    }
    QString operator()(int codigo) const
    {
        const auto it = nomes_.constFind(codigo);
        return it != nomes_.constEnd() ? *it : QStringLiteral("NAO CADASTRADO %1").arg(codigo);
    }

private:
    QHash<int, QString> nomes_;
};

// The columns of the document each line repeats: customer (or the walk-in name), equipment.
const QString kColunasDocumento = QStringLiteral(
    "O.COD_CLIFOR AS DOC_CLIFOR, O.VALORPECAS AS DOC_PECAS, C.NOME AS DOC_NOME, O2.NOME_CLIFOR AS DOC_AVULSO,\n"
    "E.DESCRICAO AS DOC_EQUIPAMENTO\n");
QString juncoesDocumento(const QString& tipo)
{
    return QStringLiteral(
               "LEFT JOIN Clifor C ON C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR\n"
               "LEFT JOIN OrcaOfic_2 O2 ON O2.FILIAL = O.FILIAL AND O2.TIPO = O.TIPO AND O2.CODIGO = O.CODIGO\n"
               "LEFT JOIN Compress E ON E.FILIAL = O.FILIAL AND E.CODIGO = O.COD_EQUIPTO\n"
               "WHERE %1.FILIAL = :Filial\n")
        .arg(tipo);
}

void documentoDaLinha(db::Query& q, LinhaServico& l)
{
    l.codCliente = q.fieldByName(QStringLiteral("DOC_CLIFOR")).asInteger();
    const QString avulso = q.fieldByName(QStringLiteral("DOC_AVULSO")).asString();
    l.cliente = avulso.trimmed().isEmpty() ? q.fieldByName(QStringLiteral("DOC_NOME")).asString() : avulso;
    l.equipamento = q.fieldByName(QStringLiteral("DOC_EQUIPAMENTO")).asString();
    l.servExec = q.fieldByName(QStringLiteral("ServExec")).asString();
}

// Gathers trips and operations in the order they are read, numbering them.
class Coleta {
public:
    explicit Coleta(const SelecaoServicosTecnico& s) : s_(s) {}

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
        for (q.first(); !q.eof(); q.next()) {
            LinhaServico l;
            documentoDaLinha(q, l);
            l.numOrca = q.fieldByName(QStringLiteral("Codigo")).asInteger();
            l.data = q.fieldByName(QStringLiteral("Data")).asDate();
            l.tipo = QStringLiteral("EXTERNO");
            l.quantHr = minutosDoDia(q.fieldByName(QStringLiteral("QuantHr")).asTime());
            // The lunch break comes off the trip's time away; a trip without that time has
            // nothing to take it from.
            const QTime fora = q.fieldByName(QStringLiteral("QuantHrDesloc")).asTime();
            int total = fora.isValid() ? minutosDoDia(fora) : 0;
            const QTime almocoInicio = q.fieldByName(QStringLiteral("HrIniAlmoco")).asTime();
            const QTime almocoFim = q.fieldByName(QStringLiteral("HrFimAlmoco")).asTime();
            if (total > 0 && almocoInicio.isValid() && almocoFim.isValid() && almocoInicio < almocoFim)
                total = std::max(0, total - (minutosDoDia(almocoFim) - minutosDoDia(almocoInicio)));
            l.totalHr = total;
            l.valorHr = amountOf(q, QStringLiteral("ValorTotHr"));
            l.quantKm = q.fieldByName(QStringLiteral("QuantKm")).asInteger();
            l.valorKm = q.fieldByName(QStringLiteral("ValorTotKm")).asFloat();
            for (const char* vaga : {"Tecnico1", "Tecnico2", "Tecnico3"}) {
                const int codigo = q.fieldByName(QLatin1String(vaga)).asInteger();
                if (s_.tecnico > 0 ? codigo == s_.tecnico : codigo > 0) grava(l, codigo, q);
            }
        }
    }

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
        q.bindValue(QStringLiteral("Inicio"), QDateTime(s_.inicial, QTime(0, 0)));
        q.bindValue(QStringLiteral("Fim"), QDateTime(s_.final.addDays(1), QTime(0, 0)));
        if (s_.tecnico > 0) q.bindValue(QStringLiteral("Tecnico"), s_.tecnico);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            LinhaServico l;
            documentoDaLinha(q, l);
            l.numOrca = q.fieldByName(QStringLiteral("NumOS")).asInteger();
            const QDateTime inicio = q.fieldByName(QStringLiteral("Inicio")).asDateTime();
            const QDateTime fim = q.fieldByName(QStringLiteral("Fim")).asDateTime();
            l.data = inicio.date();
            l.tipo = QStringLiteral("INTERNO");
            if (inicio.isValid() && fim.isValid()) l.quantHr = minutosEntre(inicio, fim);
            l.valorHr = amountOf(q, QStringLiteral("ValorServico"));
            grava(l, q.fieldByName(QStringLiteral("CodMecanico")).asInteger(), q);
        }
    }

    std::vector<LinhaServico> linhas;
    std::map<std::pair<QString, int>, DocumentoPecas> documentos;  // (type, number)

private:
    QString origem() const { return s_.origem.isEmpty() ? QString() : QStringLiteral("AND O.ORIGEM = :Origem\n"); }
    void vincula(db::Query& q) const
    {
        q.bindValue(QStringLiteral("Filial"), s_.filial);
        if (!s_.origem.isEmpty()) q.bindValue(QStringLiteral("Origem"), s_.origem);
    }
    void grava(LinhaServico l, int codigo, db::Query& q)
    {
        l.codTecnico = codigo;
        l.tecnico = nomes_(codigo).left(20);
        l.seq = ++seqLinha_;
        l.cliente = l.cliente.left(35);
        l.equipamento = l.equipamento.left(35);
        linhas.push_back(l);
        DocumentoPecas& d = documentos[{QStringLiteral("Osv"), l.numOrca}];
        d.valorPecas = amountOf(q, QStringLiteral("DOC_PECAS"));
        if (std::find(d.tecnicos.begin(), d.tecnicos.end(), codigo) == d.tecnicos.end()) d.tecnicos.push_back(codigo);
    }

    const SelecaoServicosTecnico& s_;
    NomesTecnicos nomes_;
    int seqLinha_ = 0;
};

QString insertInto(const db::TableDef& d)
{
    QStringList colunas, marcas;
    for (const db::FieldDef& f : d.fields) {
        colunas << f.name;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.name, colunas.join(u','), marcas.join(u','));
}

// ---- listing ----------------------------------------------------------------------------------

// Running values of a technician or of the report.
struct Somas {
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

    void linha(db::Query& q)
    {
        EstadoImpressao& e = impressao();
        proxima();
        const int codigo = q.fieldByName(QStringLiteral("CodTecnico")).asInteger();
        if (primeiro_ || codigo != codigoAtual_) {
            if (!primeiro_) {
                totais(e.LinhaAtual, QStringLiteral("TOTAL TECNICO ----->"), tecnico_);
                tecnico_ = {};
                ++e.LinhaAtual;
                proxima();
            }
            primeiro_ = false;
            codigoAtual_ = codigo;
            ImprimeTexto(e.LinhaAtual, 1,
                         QStringLiteral("TECNICO: ") + q.fieldByName(QStringLiteral("Tecnico")).asString());
            proxima();
        }
        const int l = e.LinhaAtual;
        ImprimeTexto(
            l, 1,
            QStringLiteral("%1").arg(q.fieldByName(QStringLiteral("NumOrca")).asInteger(), 6, 10, QLatin1Char('0')));
        ImprimeTexto(l, 9, q.fieldByName(QStringLiteral("Data")).asDate().toString(QStringLiteral("dd/MM/yy")));
        ImprimeTexto(l, 18, q.fieldByName(QStringLiteral("Cliente")).asString().left(33));
        ImprimeTexto(l, 59, q.fieldByName(QStringLiteral("Equipamento")).asString().left(25));
        ImprimeTexto(l, 90, q.fieldByName(QStringLiteral("Tipo")).asString().left(3));
        const int trabalhados = q.fieldByName(QStringLiteral("QuantHr")).asInteger();
        const int totaisHr = q.fieldByName(QStringLiteral("TotalHr")).asInteger();
        const Currency valorHr = amountOf(q, QStringLiteral("ValorHr"));
        const Currency valorKm = amountOf(q, QStringLiteral("ValorKm"));
        const int km = q.fieldByName(QStringLiteral("QuantKm")).asInteger();
        ImprimeTexto(l, 95, duracaoTexto(trabalhados));
        ImprimeTexto(l, 103, duracaoTexto(totaisHr));
        ImprimeTexto(l, 109, amountText(valorHr, 11));
        ImprimeTexto(l, 122, QStringLiteral("%1").arg(km, 4));
        ImprimeTexto(l, 127, amountText(valorKm, 10));
        const QString servExec = q.fieldByName(QStringLiteral("ServExec")).asString();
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
        if (primeiro_) return;
        EstadoImpressao& e = impressao();
        totais(++e.LinhaAtual, QStringLiteral("TOTAL TECNICO ----->"), tecnico_);
        totais(++e.LinhaAtual, QStringLiteral("TOTAL GERAL ------->"), geral_);
    }

    void pecas(db::Query& somas, const NomesTecnicos& nomes)
    {
        EstadoImpressao& e = impressao();
        ImprimeTexto(proxima(), 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
        ImprimeTexto(proxima(), 1, QStringLiteral("VALOR DAS PECAS POR TECNICO"));
        ImprimeTexto(proxima(), 1, QString(32, QLatin1Char('-')));
        for (somas.first(); !somas.eof(); somas.next()) {
            const int l = proxima();
            ImprimeTexto(l, 1,
                         nomes(somas.fieldByName(QStringLiteral("CodTecnico")).asInteger()).left(20).leftJustified(20));
            ImprimeTexto(l, 21, amountText(amountOf(somas, QStringLiteral("TOTPECAS")), 12));
        }
    }

private:
    static void totais(int l, const QString& rotulo, const Somas& s)
    {
        ImprimeTexto(l, 72, rotulo);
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

QString duracaoTexto(int minutos, int digitosHora)
{
    const QString sinal = minutos < 0 ? QStringLiteral("-") : QString();
    const int m = std::abs(minutos);
    return sinal +
           QStringLiteral("%1:%2").arg(m / 60, digitosHora, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

int GravaServicosTecnico(const SelecaoServicosTecnico& s)
{
    Coleta coleta(s);
    coleta.viagens();
    coleta.operacoes();

    const db::TableDef defLinhas = linhasDefinition(tabelaLinhas(s.ordem), s.ordem);
    db::Table linhas;
    linhas.setDefinition(defLinhas);
    core::CriaTabelaTemporaria(defLinhas.name + QStringLiteral(".db"), linhas);
    db::Table tmp281;
    tmp281.setDefinition(tmp281Definition());
    core::CriaTabelaTemporaria(kTmp281 + QStringLiteral(".db"), tmp281);

    db::Database& pasta = linhas.database();
    db::WriteTransaction unidade(pasta);
    db::Statement& insereLinha = pasta.prepare(insertInto(defLinhas));
    for (const LinhaServico& l : coleta.linhas) {
        insereLinha.bindAll({l.tecnico, l.codTecnico, l.numOrca, l.seq, l.data, l.cliente, l.tipo, l.quantHr,
                             l.valorHr.toDouble(), l.quantKm, l.valorKm, l.codCliente, l.equipamento, l.totalHr,
                             QVariant(), l.servExec});
        insereLinha.step();
        insereLinha.reset();
    }
    db::Statement& insereTecnico = pasta.prepare(insertInto(tmp281Definition()));
    for (const auto& [chave, d] : coleta.documentos) {
        // The parts value shared equally, in currency (four decimals), when above zero.
        const Currency parte = d.valorPecas > 0 ? d.valorPecas / Currency(qint64(d.tecnicos.size())) : Currency();
        for (int tecnico : d.tecnicos) {
            insereTecnico.bindAll({s.filial, chave.first, chave.second, tecnico, parte.toDouble()});
            insereTecnico.step();
            insereTecnico.reset();
        }
    }
    unidade.commit();
    return int(coleta.linhas.size());
}

void ImprimeServicosTecnico(const SelecaoServicosTecnico& s)
{
    const QString pasta = core::workTableFolder();
    db::Query linhas(pasta, QStringLiteral("SELECT * FROM %1 ORDER BY Tecnico COLLATE PTBR_CI, CodTecnico, %2")
                                .arg(tabelaLinhas(s.ordem), s.ordem == OrdemServicosTecnico::NumeroOS
                                                                ? QStringLiteral("NumOrca, Seq")
                                                                : QStringLiteral("Data, NumOrca, Seq")));
    linhas.open();
    db::Query somas(pasta, QStringLiteral("SELECT CodTecnico, SUM(VlrPecas) AS TOTPECAS FROM %1\n"
                                          "GROUP BY CodTecnico ORDER BY CodTecnico")
                               .arg(kTmp281));
    somas.open();

    EstadoImpressao& e = impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LarguraRelatorio = kLarguraServicos;
    e.LinhaAtual = 99;
    IniciaImpressao();
    LimpaPagina();
    Listagem listagem(s);
    for (linhas.first(); !linhas.eof() && !linhas.isEmpty(); linhas.next()) listagem.linha(linhas);
    listagem.fecha();
    listagem.pecas(somas, NomesTecnicos());
    DescarregaPagina();
    FinalizaImpressao();
}

}  // namespace plexon::services

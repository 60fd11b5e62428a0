/*
 * Adds automatic observation lines to an invoice while it posts. LinhasNota opens OBSERFAT
 * filtered on the invoice's four key fields and below the complementary range, ordered by
 * sequence. It rereads the lines on every query, so each insert sees the ones added before it.
 * AcrescentaObservacoesNota applies four rules in turn, each gated by the installation number.
 * Lines already present are skipped or rewritten, so posting the same invoice again adds no
 * duplicates.
 */
#include "data/InvoiceObservations.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <vector>

namespace plexon::data {

namespace {

const QStringList kChaveObservacao{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor"), QStringLiteral("Num_Nota"),
                                   QStringLiteral("DT_ENTRADA")};

struct Linha {
    int seq;
    QString texto;
};

// The printed observation lines of one invoice, in sequence order.
class LinhasNota {
public:
    // The key values are copied from the invoice here, so the filter stays on that invoice even if
    // `nota` moves. The index returns lines in ascending Seq_Obs order, which makes the last line
    // the highest sequence.
    LinhasNota(db::Dataset& nota, const QString& databaseName) : obs_(databaseName, QStringLiteral("OBSERFAT"))
    {
        QStringList condicoes;
        for (const QString& campo : kChaveObservacao) {
            condicoes << campo + QStringLiteral(" = ?");
            chave_ << nota.value(campo);
        }
        obs_.setFilter(condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" AND Seq_Obs < ?"),
                       QVariantList(chave_) << kSeqObsComplementares);
        obs_.setFiltered(true);
        obs_.setIndexFieldNames(QStringLiteral("Filial;Cod_Clifor;Num_Nota;DT_ENTRADA;Seq_Obs"));
        obs_.open();
    }

    std::vector<Linha> linhas()
    {
        std::vector<Linha> todas;
        for (obs_.first(); !obs_.eof(); obs_.next())
            todas.push_back(
                {obs_.value(QStringLiteral("Seq_Obs")).toInt(), obs_.value(QStringLiteral("OBSERFAT")).toString()});
        return todas;
    }

    bool algumaContem(const QString& texto)
    {
        const std::vector<Linha> todas = linhas();
        return std::any_of(todas.begin(), todas.end(), [&](const Linha& l) { return l.texto.contains(texto); });
    }

    // The sequence after the last line (`vazio` when there is none), kept below the
    // complementary observations.
    int proximaSequencia(int vazio)
    {
        const std::vector<Linha> todas = linhas();
        const int proxima = todas.empty() ? vazio : todas.back().seq + 1;
        if (proxima < kSeqObsComplementares) return proxima;
        for (int seq = 1; seq < kSeqObsComplementares; ++seq)
            if (std::none_of(todas.begin(), todas.end(), [seq](const Linha& l) { return l.seq == seq; })) return seq;
        throw db::DbError(QStringLiteral("Não há sequência livre para mais observações na nota"));
    }

    void insere(int vazio, const QString& texto)
    {
        const int seq = proximaSequencia(vazio);
        obs_.insert();
        for (int i = 0; i < kChaveObservacao.size(); ++i) obs_.setValue(kChaveObservacao[i], chave_[i]);
        obs_.setValue(QStringLiteral("Seq_Obs"), seq);
        obs_.setValue(QStringLiteral("OBSERFAT"), texto);
        obs_.post();
    }

    // One line beginning with `prefixo`: added when none holds it, else the first of them
    // rewritten with the current value (unless its sequence is 0).
    void marca(const QString& prefixo, const QString& valor)
    {
        const QString texto = prefixo + valor;
        const std::vector<Linha> todas = linhas();
        auto it = std::find_if(todas.begin(), todas.end(), [&](const Linha& l) { return l.texto.contains(prefixo); });
        if (it == todas.end()) {
            insere(1, texto);
        } else if (it->seq > 0 && it->texto != texto) {
            // Locating on Seq_Obs alone is enough, because the filter already limits the table to
            // this invoice's lines.
            obs_.locate(QStringLiteral("Seq_Obs"), it->seq);
            obs_.edit();
            obs_.setValue(QStringLiteral("OBSERFAT"), texto);
            obs_.post();
        }
    }

private:
    db::Table obs_;
    QVariantList chave_;
};

bool umaDe(int instalacao, std::initializer_list<int> instalacoes)
{
    return std::find(instalacoes.begin(), instalacoes.end(), instalacao) != instalacoes.end();
}

}  // namespace

void AcrescentaObservacoesNota(db::Dataset& nota, const QString& databaseName, const ContextoObservacoes& contexto)
{
    LinhasNota obs(nota, databaseName);
    const int inst = contexto.instalacao;

    // A fixed notice for one installation and branch name. It is added only before a set day, and
    // only when no line holds its text yet. On an empty invoice its four parts get sequences 0 to
    // 3; otherwise they follow the last line.
    if (inst == 95 && contexto.nomeFilial.toUpper().contains(QLatin1String("TARVELINCA")) &&
        contexto.hoje < QDate(2010, 1, 3) && !obs.algumaContem(QStringLiteral("em férias coletivas"))) {
        for (const char* texto :
             {"Informamos que estaremos em férias coletivas de 21/12/2009 ",
              "a 03/01/2010. Dessa forma,pedimos que verifiquem possíveis ",
              "pedidos para que possamos atender a todos. Desejamos ", "ótimas festas e um 2010 repleto de alegrias."})
            obs.insere(0, QString::fromUtf8(texto));
    }

    // The parameter reader is optional. When it is unset, only the listed installations get the
    // IPI line. The text check keeps the line from being added twice.
    if (nota.value(QStringLiteral("IpiSuspenso")).toBool() &&
        (umaDe(inst, {21, 121}) || (contexto.leParametroLogico && contexto.leParametroLogico(QStringLiteral(
                                                                      "InserirAutomaticamenteTextoIpiSuspenso")))) &&
        !obs.algumaContem(QStringLiteral("SAIDA COM SUSPENSAO DE IPI")))
        obs.insere(1, QStringLiteral("SAIDA COM SUSPENSAO DE IPI, LEI 10.637 ART. 29 DE 30/12/2002."));

    const QString ordemCompra = nota.value(QStringLiteral("OC_DoClie")).toString();
    // A blank purchase order number, or a lone "/", writes nothing. Otherwise the line is added,
    // or rewritten when the number has changed.
    if (!ordemCompra.isEmpty() && ordemCompra != QLatin1String("/") && umaDe(inst, {21, 95, 102, 185, 280}))
        obs.marca(QStringLiteral("Ord.Compra: "), ordemCompra);

    const QString codigo = nota.value(QStringLiteral("Cod_Clifor")).toString();
    // Uses the customer code as text, so an empty value writes no line.
    if (!codigo.isEmpty() && umaDe(inst, {21, 121})) obs.marca(QStringLiteral("Cod Cliente: "), codigo);
}

}  // namespace plexon::data

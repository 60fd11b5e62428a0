#pragma once
// The invoice-item movement query: the items of a branch with their invoice, customer, product
// and stock history, under the filters of the consultation window. Typed texts reach the
// statement only as bound values; the number lists are read as whole numbers first.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <stdexcept>

namespace plexon::customers {

// A result column: its field, the grid's caption for it, its width there and, for an amount of
// money, the decimals it shows.
struct ColunaMovimento {
    QString campo;
    QString titulo;
    int largura;     // pixels
    int casas = -1;  // -1: as stored
};
// The result's columns in grid order, "Calc_TOTALITEM" (computed, no query column) included.
const QList<ColunaMovimento>& ColunasMovimento();
inline const QString kCampoTotalItem = QStringLiteral("Calc_TOTALITEM");
inline const QString kOrdemMovimentoInicial = QStringLiteral("DT_ENTRADA");

// The level boxes' defaults (levels 1 to 5).
inline const std::array<QString, 5> kNiveisPadrao = {QStringLiteral("00"), QStringLiteral("000"),
                                                      QStringLiteral("0000"), QStringLiteral("000"),
                                                      QStringLiteral("000000")};

// The boxes as typed.
struct FiltrosMovimento {
    int filial = 0;
    QString dataInicial, dataFinal;  // a date in each, or no date bound at all
    QString descricao;
    QString historicos, produtos, clientes;  // comma-separated whole numbers
    QString referencia, referenciaFornecedor, marca;
    QString cfop;  // one operation code
    std::array<QString, 5> niveis = kNiveisPadrao;
    QString unidade;
    QString parametros;  // comma-separated whole numbers
    QString ordem = kOrdemMovimentoInicial;  // a column of the result
};

struct ConsultaMovimento {
    QString sql;
    QVariantList valores;  // for the "?" in order
};

// A box that does not convert; the message names it.
class FiltroMovimentoInvalido : public std::runtime_error {
public:
    explicit FiltroMovimentoInvalido(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem)
    {
    }
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The statement of the filters; throws FiltroMovimentoInvalido.
ConsultaMovimento MontaConsultaMovimento(const FiltrosMovimento& filtros);

// Whether a level box adds a condition: none do when the five boxes hold nothing but zeros.
QList<int> NiveisFiltrados(const std::array<QString, 5>& niveis);

}  // namespace plexon::customers

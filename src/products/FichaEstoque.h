#pragma once
// The lines of a product's stock card for one month, without any widget: the opening balance and
// stock value carried over from the previous month, then every invoice item of the month that
// the card's filter keeps, in the order of the items' month index, each with its invoice header,
// customer or supplier and stock history, and the running physical balance after it. The stock
// cards of the register build their screens from it.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace plexon::products {

// Which balance rows and items a card takes, and in which unit.
struct FiltroFicha {
    // Whether a row or item of this size and deposit counts; empty: every one.
    std::function<bool(const QString& tamanho, int deposito)> aceita;
    // The second unit: `Fisico2` and `Quantidade2` instead of `Fisico` and `Quantidade`.
    bool segundaUnidade = false;
};

// The typed size (empty: every size) and deposit range of the card: a range applies only when
// both bounds are not 0.
FiltroFicha filtroTamanhoDeposito(const QString& tamanho, int depositoInicial, int depositoFinal, bool segundaUnidade);

// One line of the card.
struct LinhaFicha {
    QDate data;  // DT_ENTRADA
    int numNota = 0;
    int tipoNota = 0;
    int codClifor = 0;
    std::optional<QString> nomeClifor;  // none: the code is not in `Clifor`
    bool temNota = false;               // the invoice header exists
    int estHist = 0;                    // of the header
    QString ordem;                      // the header's `OC_DOCLIE`
    std::optional<int> paramHist;       // none: no header, or a history `HISTEST` lacks
    double quantidade = 0;              // in the card's unit
    core::Currency precoUnitario;       // bases over `Quantidade`; 0 for quantity 0
    double vlrMedio = 0;
    double saldo = 0;  // the running balance after the line

    // "Nota nao cadastrada: " with number, type, customer and date, for a line without header.
    QString avisoNotaFaltando() const;
};

// The month (`anoMes` "YYYYMM") of the product `codReduz` of branch `filial` in the folder or
// alias `banco`, read as it stands: the opening rows and the items are each read in one
// statement.
class FichaEstoque {
public:
    FichaEstoque(const QString& banco, int filial, int codReduz, const QString& anoMes, FiltroFicha filtro);

    // Sums of the previous month's balance rows the filter keeps (0 when there are none).
    double quantidadeInicial() const { return quantidadeInicial_; }
    double valorInicial() const { return valorInicial_; }
    const std::vector<LinhaFicha>& linhas() const { return linhas_; }
    // The balance after the last line, the average cost then (the last line's `Vlr_Medio`, or
    // the opening average: value over quantity, the value itself when either is 0), and the
    // closing stock value, balance × average.
    double saldoFinal() const { return saldoFinal_; }
    double custoMedioFinal() const { return custoFinal_; }
    double valorFinal() const { return saldoFinal_ * custoFinal_; }

private:
    void leAbertura(const QString& banco, int filial, int codReduz, const QString& mesAnterior);
    void leLinhas(const QString& banco, int filial, int codReduz, const QString& anoMes);

    FiltroFicha filtro_;
    double quantidadeInicial_ = 0;
    double valorInicial_ = 0;
    std::vector<LinhaFicha> linhas_;
    double saldoFinal_ = 0;
    double custoFinal_ = 0;
};

// A number as the card writes it, C's "%<largura>.<casas>f" with the locale's decimal point.
QString numeroFicha(double valor, int largura, int casas);

// The five value labels of the price block, by installation, from the product's `LISTA1` to
// `LISTA5` and `ULTIMOCUST`; installations without a block give five empty texts.
std::array<QString, 5> blocoPrecos(int instalacao, const std::array<double, 5>& listas, double ultimoCusto);

}  // namespace plexon::products

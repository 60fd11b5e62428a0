/*
 * Builds the landscape banded report of one material sheet. relatorioFicha opens the sheet, its
 * customer and its items, and sums the items' amounts once, up front, for the summary band. It
 * then lays out the header, detail, summary and footer bands; detail fields are callbacks that
 * read the shared items query at print time. The positive-balance filter is applied in the SQL, so
 * the printed lines and the pre-summed total both follow it. MontaValoresImpressao reads from the
 * kBrixel database and previews the result when there is one.
 */
#include "services/MaterialSheetReport.h"

#include "core/Arredonda.h"
#include "core/Currency.h"
#include "core/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/print/ReportOutput.h"

#include <QLocale>

namespace plexon::services {

namespace {

using print::BandKind;

// Size given to column titles and item fields, smaller than the 10 and 11 used in the upper
// header.
constexpr qreal kPontos = 8;
// Height of each detail band.
constexpr qreal kLinha = 4.5;

// One entry places both the header title and the detail field of a column, so titles and values
// line up.
struct ColunaFicha {
    const char* titulo;
    qreal x, largura;
    Qt::Alignment alinhamento;
};
// Item, code, description, unit, set aside, initial, complement, returned, balance, price,
// amount, invoiced.
const ColunaFicha kColunasFicha[] = {
    {"Item", 0, 10, Qt::AlignRight},        {"Código", 12, 16, Qt::AlignRight},
    {"Descrição", 31, 82, Qt::AlignLeft},   {"Un.", 115, 9, Qt::AlignLeft},
    {"Separa", 125, 17, Qt::AlignRight},    {"Qt.Inic.", 143, 17, Qt::AlignRight},
    {"Compl", 161, 17, Qt::AlignRight},     {"Qt.Ret.", 179, 17, Qt::AlignRight},
    {"Saldo", 197, 17, Qt::AlignRight},     {"Preço Un.", 215, 20, Qt::AlignRight},
    {"Total Item", 237, 25, Qt::AlignRight}, {"F", 265, 10, Qt::AlignHCenter},
};
// Width of the frame and the rules; the last column ends at 265 + 10 = 275, inside this width.
constexpr qreal kLarguraFicha = 277;

// Quantities are shown with one decimal in the current locale, and amounts with two.
QString sheetQuantity(double valor)
{
    return QLocale().toString(valor, 'f', 1);
}

QString sheetAmount(double valor)
{
    return QLocale().toString(valor, 'f', 2);
}

// Street and number are always joined by ", ", even when empty. Complement and neighbourhood are
// added only when not blank, so street "Rua A", number "10" and neighbourhood "Centro" give "Rua
// A, 10 - Centro".
QString enderecoCliente(db::Query& c)
{
    const auto campo = [&c](const char* nome) { return c.fieldByName(QLatin1String(nome)).asString().trimmed(); };
    QString endereco = campo("Endereco") + QStringLiteral(", ") + campo("Numero");
    if (!campo("Complemento").isEmpty()) endereco += QLatin1Char(' ') + campo("Complemento");
    if (!campo("Bairro").isEmpty()) endereco += QStringLiteral(" - ") + campo("Bairro");
    return endereco;
}

// The postal line: the CEP, the town and its state, each left out when empty.
QString cepCliente(db::Query& c)
{
    const QString cep = c.fieldByName(QStringLiteral("Cod_CepEnd")).asString().trimmed();
    const QString cidade = c.fieldByName(QStringLiteral("Cidade")).asString().trimmed();
    const QString estado = c.fieldByName(QStringLiteral("Estado")).asString().trimmed();
    QStringList partes;
    if (!cep.isEmpty()) partes << core::CepFormatado(cep);
    // When the state is blank, only the town is used. For example, an empty CEP, town "Lins" and
    // state "SP" give "Lins/SP".
    const QString lugar = estado.isEmpty() ? cidade : cidade + QLatin1Char('/') + estado;
    if (!lugar.isEmpty()) partes << lugar;
    return partes.join(QStringLiteral(" - "));
}

}  // namespace

std::unique_ptr<print::BandedReport> relatorioFicha(const QString& banco, int filial, int codigo, bool soComQuantidade)
{
    db::Query ficha(banco, QStringLiteral("SELECT * FROM FichaMateriais WHERE Filial = ? AND Codigo = ?"));
    ficha.addBindValue(filial);
    ficha.addBindValue(codigo);
    ficha.open();
    // A sheet that is not found returns null, which MontaValoresImpressao takes to mean there is
    // nothing to preview.
    if (ficha.isEmpty()) return nullptr;
    db::Query cliente(banco, QStringLiteral("SELECT * FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
    cliente.addBindValue(filial);
    // The customer code comes from the sheet. When no customer row matches, cliente is empty and
    // the header prints its captions with blank values.
    cliente.addBindValue(ficha.fieldByName(QStringLiteral("Cod_Clifor")).value());
    cliente.open();

    auto itens = std::make_shared<db::Query>(
        banco, QStringLiteral("SELECT * FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ?%1 ORDER BY Item")
                   .arg(soComQuantidade ? QStringLiteral(" AND Qtd_Saldo > 0") : QString()));
    itens->addBindValue(filial);
    itens->addBindValue(codigo);
    itens->open();
    // Converts a numeric column of the current item row to Currency. The amount column captures it
    // too, so line amounts and the total come from the same product.
    const auto numero = [itens](const char* nome) {
        return core::Currency::fromDouble(itens->fieldByName(QLatin1String(nome)).asFloat());
    };
    core::Currency total;
    // The total sums balance times price in Currency over every selected row and is rounded to two
    // places once, after the loop. This leaves the query past its end, and the cursor's first step
    // rewinds it.
    for (itens->first(); !itens->eof(); itens->next()) total += numero("Qtd_Saldo") * numero("Vlr_Unitario");
    total = core::Arredonda(total, 2);

    auto relatorio = std::make_unique<print::BandedReport>(QStringLiteral("Ficha de Materiais"));
    relatorio->page.landscape = true;
    relatorio->cursor.first = [itens] {
        itens->first();
        return !itens->eof();
    };
    relatorio->cursor.next = [itens] {
        itens->next();
        return !itens->eof();
    };

    // Captures cliente by reference, which holds only because it is called while the header is
    // built, before cliente goes out of scope. Header labels receive finished text.
    const auto linhaCliente = [&cliente](const char* nome) {
        return cliente.isEmpty() ? QString() : cliente.fieldByName(QLatin1String(nome)).asString().trimmed();
    };
    print::ReportBand& cabecalho = relatorio->band(BandKind::PageHeader, 40);
    cabecalho.label(QStringLiteral("Ficha: ") + ficha.fieldByName(QStringLiteral("Descricao")).asString().trimmed(), 0, 0,
                    200, 11, true);
    cabecalho.label(QStringLiteral("Emissão:"), 215, 0, 20, 10, true);
    cabecalho.label(ficha.fieldByName(QStringLiteral("Data")).asString(), 237, 0, 40, 10);
    cabecalho.label(QStringLiteral("Cliente: ") + linhaCliente("NOME"), 0, 7, 200, 10);
    cabecalho.label(QStringLiteral("CNPJ: ") + core::CnpjCpfFormatado(linhaCliente("CGC")), 0, 12, 200, 10);
    cabecalho.label(QStringLiteral("Endereço: ") + (cliente.isEmpty() ? QString() : enderecoCliente(cliente)), 0, 17,
                    200, 10);
    cabecalho.label(QStringLiteral("CEP: ") + (cliente.isEmpty() ? QString() : cepCliente(cliente)), 0, 22, 200, 10);
    cabecalho.label(QStringLiteral("FONE: ") + linhaCliente("TELEFONE1"), 0, 27, 200, 10);
    cabecalho.frame(0, 33, kLarguraFicha, 6);
    for (const ColunaFicha& c : kColunasFicha)
        cabecalho.label(QString::fromUtf8(c.titulo), c.x, 34, c.largura, kPontos, true).align = c.alinhamento;

    print::ReportBand& detalhe = relatorio->band(BandKind::Detail, kLinha);
    // nome is a string literal, so keeping its pointer in the callback stays valid for the
    // report's life.
    const auto texto = [itens](const char* nome) {
        return [itens, nome] { return itens->fieldByName(QLatin1String(nome)).asString(); };
    };
    const auto quantidade = [itens](const char* nome) {
        return [itens, nome] { return sheetQuantity(itens->fieldByName(QLatin1String(nome)).asFloat()); };
    };
    // The order must match kColunasFicha, because the loop below pairs the two by index; a new
    // column needs an entry in both.
    const std::function<QString()> valores[] = {
        texto("Item"),
        texto("Cod_Reduz"),
        texto("Descricao"),
        texto("Unidade"),
        quantidade("Qtd_Separada"),
        quantidade("Qtd_Inicial"),
        quantidade("Qtd_Compl"),
        quantidade("Qtd_Retorno"),
        quantidade("Qtd_Saldo"),
        [itens] { return sheetAmount(itens->fieldByName(QStringLiteral("Vlr_Unitario")).asFloat()); },
        [numero] { return sheetAmount((numero("Qtd_Saldo") * numero("Vlr_Unitario")).toDouble()); },
        [itens] {
            // Faturado prints as "Sim" or "Não".
            return itens->fieldByName(QStringLiteral("Faturado")).asBoolean() ? QStringLiteral("Sim")
                                                                              : QStringLiteral("Não");
        },
    };
    // Iterates over the column count, so valores must have at least that many entries.
    for (int i = 0; i < int(std::size(kColunasFicha)); ++i)
        detalhe.field(valores[i], kColunasFicha[i].x, 0, kColunasFicha[i].largura, kPontos, kColunasFicha[i].alinhamento);

    print::ReportBand& resumo = relatorio->band(BandKind::Summary, 8);
    resumo.rule(0, 1, kLarguraFicha);
    resumo.label(QStringLiteral("Total: "), 215, 2, 20, 10, true).align = Qt::AlignRight;
    // The summary prints the total rounded after summing, while each line formats its own
    // unrounded product, so the shown line amounts can differ from the total by a cent.
    resumo.label(sheetAmount(total.toDouble()), 237, 2, 25, 10, true).align = Qt::AlignRight;

    print::ReportBand& rodape = relatorio->band(BandKind::PageFooter, 6);
    rodape.rule(0, 0, kLarguraFicha);
    rodape.pageNumber(QStringLiteral("Página %1 de %2"), 217, 1, 60).align = Qt::AlignRight;
    return relatorio;
}

void MontaValoresImpressao(int filial, int codigo, bool soComQuantidade)
{
    auto relatorio = relatorioFicha(db::aliases::kBrixel, filial, codigo, soComQuantidade);
    if (relatorio) print::previewReport(*relatorio);
}

}  // namespace plexon::services

/*
 * Turns one LIMITCOD row into six code ranges and finds a code's kind by scanning those ranges.
 */
#include "data/LimitCod.h"

namespace plexon::data {

QList<CodeRange> codeRangesFromRow(const std::function<QVariant(const QString& column)>& field)
{
    static const struct {
        int tipo;
        const char* suffix;
    } kinds[] = {{Clientes, "Cli"},        {Vendedores, "Ven"}, {Fornecedores, "For"},
                 {Transportadoras, "Tra"}, {Bancos, "Ban"},     {CredoresDiversos, "Div"}};
    QList<CodeRange> ranges;
    for (const auto& k : kinds) {
        CodeRange r;
        r.tipo = k.tipo;
        r.suffix = QLatin1String(k.suffix);
        // Each column name is a prefix plus the suffix. For Clientes, this reads Cod_IniCli,
        // Cod_FimCli and UltCod_Cli.
        r.first = field(QStringLiteral("Cod_Ini") + r.suffix).toLongLong();
        r.last = field(QStringLiteral("Cod_Fim") + r.suffix).toLongLong();
        r.lastUsed = field(QStringLiteral("UltCod_") + r.suffix).toLongLong();
        ranges.append(r);
    }
    return ranges;
}

int kindOfCode(const QList<CodeRange>& ranges, qint64 code)
{
    int tipo = SemTipo;
    // There is no break, so later ranges win. With Clientes 1..500 and Vendedores 400..600, code
    // 450 gets Vendedores.
    for (const CodeRange& r : ranges)
        if (r.contains(code)) tipo = r.tipo;
    return tipo;
}

}  // namespace plexon::data

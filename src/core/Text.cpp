/*
 * Plain string filters that each build and return a new string or list and leave the input
 * untouched. RetiraCaracteresEspeciais builds on RetiraCaractere and RetiraAcentos.
 */
#include "core/Text.h"

namespace plexon::core {

QString RetiraCaractere(const QString& texto, QChar caractere)
{
    QString out = texto;
    out.remove(caractere, Qt::CaseSensitive);
    return out;
}

int PosicaoTexto(const QString& texto, const QString& procurado)
{
    // indexOf gives -1 when the text is absent, so adding 1 makes it 0; a hit at index 0 becomes
    // position 1.
    return static_cast<int>(texto.indexOf(procurado, 0, Qt::CaseSensitive)) + 1;
}

QString SomenteDigitos(const QString& texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

QString RetiraAcentos(const QString& texto)
{
    // Each character of `from` becomes the character at the same position of `to`.
    static const QString from = QString::fromUtf16(u"àáâãäèéêëìíîïòóôõöùúûüçÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇª°,<>'");
    static const QString to = QString::fromUtf16(u"aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUCao    ");
    Q_ASSERT(from.size() == to.size());

    QString out = texto;
    // Example: "  Ação, " maps to "  Acao  ", because the comma becomes a blank, and then trims to
    // "Acao".
    for (QChar& c : out)
        if (const qsizetype at = from.indexOf(c); at >= 0) c = to[at];

    // Trim blanks and control characters (code up to the blank) at both ends.
    qsizetype begin = 0, end = out.size();
    while (begin < end && out[begin].unicode() <= u' ') ++begin;
    while (end > begin && out[end - 1].unicode() <= u' ') --end;
    return out.mid(begin, end - begin);
}

QString RetiraCaracteresEspeciais(const QString& texto)
{
    // The º here is removed, while the similar-looking ° is mapped to o by RetiraAcentos.
    static const QString especiais = QString::fromUtf16(u"/()*#$&§~^´`º'");
    QString out = texto;
    for (QChar c : especiais) out = RetiraCaractere(out, c);
    return RetiraAcentos(out);
}

QString TrocaBarraPorPonto(const QString& texto)
{
    return QString(texto).replace(QLatin1Char('/'), QLatin1Char('.'));
}

std::optional<QList<int>> parseIntegerList(const QString& texto)
{
    QList<int> numeros;
    // A blank text gives an empty list, not nothing. A trailing or doubled comma leaves an empty
    // piece, which fails toInt.
    if (texto.trimmed().isEmpty()) return numeros;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = parte.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
        numeros << n;
    }
    return numeros;
}

QString CnpjCpfFormatado(const QString& d)
{
    // Only the length is checked: the pieces are cut by position, whatever the characters are.
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    if (d.size() == 11) return QStringLiteral("%1.%2.%3-%4").arg(d.left(3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    return d;
}

QString CepFormatado(const QString& cep)
{
    return cep.size() == 8 ? cep.left(5) + QLatin1Char('-') + cep.mid(5) : cep;
}

}  // namespace plexon::core

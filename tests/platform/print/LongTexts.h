#pragma once
// The texts real firms type, for the layout checks of the printouts: names and addresses as
// long as their fields, memos of ten long lines.
#include "platform/db/Query.h"
#include "platform/db/TableDef.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace plexon::test {

// A text of `size` characters, in words as a firm writes them.
inline QString textoLongo(int size)
{
    static const QString words = QStringLiteral("MANUTENÇÃO PREVENTIVA DO EQUIPAMENTO INDUSTRIAL COM TROCA DE ROLAMENTOS ");
    QString text;
    while (text.size() < size) text += words;
    return text.left(size).trimmed();
}

// An unbroken word of `size` characters: an e-mail address or a web address.
inline QString enderecoLongo(int size, bool email)
{
    const QString end = email ? QStringLiteral("@manutencao-industrial.com.br") : QStringLiteral(".com.br");
    QString start = email ? QStringLiteral("atendimento.") : QStringLiteral("www.");
    while (start.size() + end.size() < size) start += QStringLiteral("assistencia");
    return (start.left(qMax(1, size - int(end.size()))) + end).right(size);
}

// Ten lines of a memo, each as long as a line of the screen's memo box; the lines end in CR LF
// as a memo typed on Windows when `crlf`.
inline QString memoLongo(bool crlf = false)
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << QStringLiteral("%1. ").arg(i) + textoLongo(90);
    return lines.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

// Sixty lines of a memo, far more than a page: each starts with a mark of its own ("Linha n do
// memo:"), wraps, line 20 ends in CR LF and line 30 holds an unbroken e-mail address.
struct MemoDeSessentaLinhas {
    QStringList marcas;
    QString email = enderecoLongo(60, true);
    QString memo;
    MemoDeSessentaLinhas()
    {
        for (int i = 1; i <= 60; ++i) {
            marcas << QStringLiteral("Linha %1 do memo:").arg(i);
            memo += marcas.last() + QLatin1Char(' ') + (i == 30 ? email : textoLongo(120)) +
                    (i == 60 ? QString() : i == 20 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        }
    }
    // The printout's text holds every line, in order, `copias` times, the e-mail whole, no cut.
    void confere(const QString& texto, int copias = 1) const
    {
        qsizetype onde = -1;
        for (int copia = 0; copia < copias; ++copia)
            for (const QString& marca : marcas) {
                const qsizetype seguinte = texto.indexOf(marca + QLatin1Char(' '), onde + 1);
                EXPECT_GT(seguinte, onde) << marca.toStdString();
                onde = qMax(onde, seguinte);
            }
        for (const QString& marca : marcas) EXPECT_EQ(texto.count(marca + QLatin1Char(' ')), copias) << marca.toStdString();
        EXPECT_EQ(texto.count(email), copias) << "the e-mail address whole";
        EXPECT_FALSE(texto.contains(QChar(0x2026))) << "no line cut";
    }
};

// Every row of the company's table with these fields as long as they hold: memos ten lines
// (every other one in CR LF), e-mail and web addresses one unbroken word.
inline void alongaCampos(const QString& tabela, std::initializer_list<const char*> campos)
{
    const db::TableDef* def = db::findTableDef(tabela);
    ASSERT_NE(def, nullptr) << tabela.toStdString();
    QStringList sets;
    QVariantList valores;
    int memos = 0;
    for (const char* campo : campos) {
        const db::FieldDef* f = def->findField(QLatin1String(campo));
        ASSERT_NE(f, nullptr) << campo;
        sets << QLatin1String(campo) + QStringLiteral(" = ?");
        const QString nome = QString::fromLatin1(campo).toLower();
        if (f->type == db::FieldType::Memo)
            valores << memoLongo(memos++ % 2 == 1);
        else if (nome.contains(QLatin1String("mail")) || nome.startsWith(QLatin1String("site")))
            valores << enderecoLongo(f->size, nome.contains(QLatin1String("mail")));
        else
            valores << textoLongo(f->size);
    }
    db::Query q(db::aliases::kBrixel, QStringLiteral("UPDATE %1 SET %2").arg(tabela, sets.join(QStringLiteral(", "))));
    for (const QVariant& v : valores) q.addBindValue(v);
    q.execSql();
}

}  // namespace plexon::test

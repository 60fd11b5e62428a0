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

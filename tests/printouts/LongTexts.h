#pragma once
// The texts real firms type, for the layout check of the printouts: names and addresses as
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

// Ten lines of a memo, each as long as a line of the screen's memo box.
inline QString memoLongo()
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << QStringLiteral("%1. ").arg(i) + textoLongo(90);
    return lines.join(QLatin1Char('\n'));
}

// Every row of the company's table with these fields as long as they hold (memos ten lines).
inline void alongaCampos(const QString& tabela, std::initializer_list<const char*> campos)
{
    const db::TableDef* def = db::findTableDef(tabela);
    ASSERT_NE(def, nullptr) << tabela.toStdString();
    QStringList sets;
    QVariantList valores;
    for (const char* campo : campos) {
        const db::FieldDef* f = def->findField(QLatin1String(campo));
        ASSERT_NE(f, nullptr) << campo;
        sets << QLatin1String(campo) + QStringLiteral(" = ?");
        valores << (f->type == db::FieldType::Memo ? memoLongo() : textoLongo(f->size));
    }
    db::Query q(db::aliases::kBrixel, QStringLiteral("UPDATE %1 SET %2").arg(tabela, sets.join(QStringLiteral(", "))));
    for (const QVariant& v : valores) q.addBindValue(v);
    q.execSql();
}

}  // namespace plexon::test

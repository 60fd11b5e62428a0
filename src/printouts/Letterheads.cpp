/*
 * Composes the firm's letterhead text from the branch dataset in one of seven manners, loads the
 * branch logo, cuts a CNPJ and picks customer fields. Small helpers read a field's text (masking
 * the CEP), add a prefix only when the field is filled, and join captioned parts so that an empty
 * value drops its caption. letterheadLines strings these together into one entry per printed line.
 */
#include "printouts/Letterheads.h"

#include "core/Text.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Dataset.h"
#include "platform/print/ReportFormat.h"

namespace plexon::printouts {

namespace {

// The field's text; the CEP with its mask ("89010-000").
QString branchField(db::Dataset& f, const char* name)
{
    const QString v = print::fieldText(f, QLatin1String(name));
    // Only FIL_CEP goes through CepFormatado; every other field is returned exactly as read.
    return qstrcmp(name, "FIL_CEP") == 0 ? core::CepFormatado(v) : v;
}

// `prefix` + the field's text, or nothing when the field is empty.
QString whenFilled(db::Dataset& f, const char* name, const QString& prefix)
{
    const QString v = branchField(f, name);
    // An empty field yields an empty string, so the line gains nothing rather than a bare prefix.
    return v.isEmpty() ? QString() : prefix + v;
}

// `prefix`, the CEP and " - " before what follows it on its line; nothing without a CEP.
QString cepBefore(db::Dataset& f, const QString& prefix)
{
    const QString cep = whenFilled(f, "FIL_CEP", prefix);
    // The separator follows only a present CEP; with prefix "CEP: " this gives "CEP: 89010-000 -
    // ", or nothing at all.
    return cep.isEmpty() ? QString() : cep + QStringLiteral(" - ");
}

// The captioned values that are filled, " - " between them: an empty value takes its caption
// away with it.
QString filledParts(std::initializer_list<std::pair<QString, QString>> parts)
{
    QStringList filled;
    // trimmed() makes a value of blanks count as empty. For example, phone "3333-0000", fax "  "
    // and an empty e-mail give just "Fone: 3333-0000".
    for (const auto& [caption, value] : parts)
        if (!value.trimmed().isEmpty()) filled << caption + value;
    return filled.join(QStringLiteral(" - "));
}

QString streetAndNumber(db::Dataset& f)
{
    // Both parts are joined unconditionally, so an empty number still leaves the ", ".
    return branchField(f, "FIL_ENDERE") + QStringLiteral(", ") + branchField(f, "FIL_NUMERO");
}

}  // namespace

QImage branchLogo(db::Dataset& branch)
{
    // An inactive or empty branch, or bytes that do not load as an image, leave this image null.
    QImage logo;
    if (branch.active() && !branch.isEmpty())
        logo.loadFromData(branch.fieldByName(QStringLiteral("Logomarca")).value().toByteArray());
    return logo;
}

QString cnpjCut(const QString& cnpj)
{
    // Only text of exactly 14 characters is cut, e.g. 12345678000190 becomes 12345678/0001-90. An
    // 11-digit CPF or an already masked CNPJ comes back unchanged.
    if (cnpj.size() != 14) return cnpj;
    return cnpj.left(8) + QLatin1Char('/') + cnpj.mid(8, 4) + QLatin1Char('-') + cnpj.mid(12, 2);
}

QStringList letterheadLines(Letterhead manner, db::Dataset& f, const QString& firmEmail)
{
    const QString name = branchField(f, "NOME");
    switch (manner) {
        case Letterhead::Letter:
            // This manner prints every captioned line even when its field is empty; only the CEP
            // drops together with its caption.
            return {name,
                    foundation::ruaFilial(f, QStringLiteral(" - ")) + whenFilled(f, "FIL_CEP", QStringLiteral(" - CEP: ")),
                    branchField(f, "FIL_CIDADE") + QStringLiteral(" - ") + branchField(f, "FIL_ESTADO") +
                        QStringLiteral(" - Fone/Fax: ") + branchField(f, "FIL_FONE"),
                    QStringLiteral("CNPJ: ") + cnpjCut(branchField(f, "CGC")),
                    QStringLiteral("EMAIL: ") + branchField(f, "EMAIL"),
                    QStringLiteral("SITE: ") + branchField(f, "SITE_HOMEPAGE")};
        case Letterhead::LevelStandard:
            return {name, foundation::ruaFilial(f, QStringLiteral(" - BAIRRO ")),
                    cepBefore(f, QStringLiteral("CEP: ")) + branchField(f, "FIL_CIDADE") + QStringLiteral("/") +
                        branchField(f, "FIL_ESTADO") + QStringLiteral(" - Fone: ") + branchField(f, "FIL_FONE"),
                    QStringLiteral("EMAIL: ") + branchField(f, "EMAIL"),
                    QStringLiteral("SITE: ") + branchField(f, "SITE_HOMEPAGE")};
        // Unlike LevelStandard, the district, CEP, phone, e-mail and site lose their captions when
        // empty, which leaves empty entries for the blank lines.
        case Letterhead::LevelWithFax:
            return {name,
                    streetAndNumber(f) + whenFilled(f, "FIL_BAIRRO", QStringLiteral(" - Bairro: ")) +
                        whenFilled(f, "FIL_CEP", QStringLiteral(" - CEP ")),
                    branchField(f, "FIL_CIDADE") + QStringLiteral("/") + branchField(f, "FIL_ESTADO") +
                        whenFilled(f, "FIL_FONE", QStringLiteral(" - Fone/Fax: ")),
                    whenFilled(f, "EMAIL", QStringLiteral("EMAIL: ")),
                    whenFilled(f, "SITE_HOMEPAGE", QStringLiteral("SITE: "))};
        case Letterhead::ThreeLine:
        case Letterhead::ThreeLineEmail:
        case Letterhead::ThreeLineCep: {
            // Only ThreeLineCep puts the masked CEP and " - " before the town; the other two start
            // the line at the town.
            const QString cep = manner == Letterhead::ThreeLineCep ? cepBefore(f, {}) : QString();
            // The three-line manners carry no firm name, and their CNPJ goes through
            // CnpjCpfFormatado rather than cnpjCut.
            QStringList lines{foundation::ruaFilial(f, QStringLiteral(" - ")),
                              cep + branchField(f, "FIL_CIDADE") + QStringLiteral(" - ") + branchField(f, "FIL_ESTADO") +
                                  QStringLiteral(" - Fone: ") + branchField(f, "FIL_FONE"),
                              QStringLiteral("CNPJ: ") + core::CnpjCpfFormatado(branchField(f, "CGC")) +
                                  QStringLiteral(" - I.E.: ") +
                                  branchField(f, "INSCEST")};
            // Only ThreeLineEmail gets a fourth line.
            if (manner == Letterhead::ThreeLineEmail) lines << QStringLiteral("E-mail: ") + branchField(f, "EMAIL");
            return lines;
        }
        case Letterhead::PhoneAndFax:
            // Here the e-mail is the caller's firmEmail, not the branch's EMAIL field.
            return {foundation::ruaFilial(f, QStringLiteral(" - ")) + QStringLiteral(" - ") +
                        branchField(f, "FIL_CIDADE") + QStringLiteral("/") + branchField(f, "FIL_ESTADO"),
                    filledParts({{QStringLiteral("Fone: "), branchField(f, "FIL_FONE")},
                                 {QStringLiteral("Fax: "), branchField(f, "FIL_FAX")},
                                 {QStringLiteral("Email: "), firmEmail}})};
    }
    // Reached only for a value outside the enum, in which case the letterhead is empty.
    return {};
}

QString customerField(db::Dataset& customer, db::Dataset& complement, const QString& customerName,
                      const QString& complementName)
{
    // The walk-in customer is recognised by a NOME equal to kWalkInCustomer; its details then come
    // from the complement's named field.
    if (print::fieldText(customer, QStringLiteral("NOME")) == kWalkInCustomer)
        return print::fieldText(complement, complementName);
    return print::fieldText(customer, customerName);
}

}  // namespace plexon::printouts

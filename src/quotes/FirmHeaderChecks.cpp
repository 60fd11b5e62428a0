/*
 * Checks the firm editor's header before it is saved, collecting one line for every failed check
 * instead of stopping at the first, and joins the lines into the message shown to the user. Dates
 * are trimmed and read as "dd/MM/yyyy". A text that does not parse skips both comparisons with
 * today, so only the mask check reports a date left blank.
 */
#include "quotes/FirmHeaderChecks.h"

namespace plexon::quotes {

namespace {

bool vazio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

QDate data(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// Only spaces, '/', ':' and '_' count as mask characters. Both "  /  /    " and an empty text
// return true, while "01/  /    " returns false because of its digits.
bool SoMascara(const QString& texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char(':') && c != QLatin1Char('_'))
            return false;
    return true;
}

QStringList ErrosCabecalhoFirma(const CabecalhoFirma& c, const QDate& hoje)
{
    QStringList erros;
    const auto falha = [&](bool condicao, const QString& texto) {
        if (condicao) erros << texto;
    };
    falha(c.codClifor == 0, QStringLiteral(" Cliente não foi selecionado!"));
    const QDate entrada = data(c.dataEntrada);
    // An entry date after today fails only while a document is being included; an altered document
    // whose entry date is later than today passes.
    falha(c.incluindo && entrada.isValid() && entrada > hoje,
          QStringLiteral(" Data de entrada da OS não pode ser maior que a data atual!"));
    const QDate servico = data(c.dataServico);
    // A scheduled date before today fails only when the date was retyped in this opening, so a
    // saved document keeps its past date without complaint.
    falha(c.dataServicoAlterada && servico.isValid() && servico < hoje,
          QStringLiteral(" Data de agendamento da OS não pode ser menor que a data atual!"));
    falha(SoMascara(c.dataServico), QStringLiteral(" Data de serviço não está preenchida!"));
    falha(SoMascara(c.horaServico), QStringLiteral(" Hora de serviço não está preenchida!"));
    falha(vazio(c.iluminacao), QStringLiteral(" Iluminação não está preenchida!"));
    falha(c.equipamento == 0, QStringLiteral(" Equipamento não está preenchido!"));
    falha(c.marca == 0, QStringLiteral(" Marca não está preenchida!"));
    falha(vazio(c.modelo), QStringLiteral(" Modelo do equipamento não está preenchido!"));
    falha(vazio(c.serie), QStringLiteral(" Num série do equipamento não está preenchido!"));
    falha(vazio(c.ano), QStringLiteral(" Ano fabric. do equip. não está preenchido!"));
    falha(vazio(c.tempoInstalacao), QStringLiteral(" Tempo instalação do equip. não está preenchido!"));
    falha(vazio(c.ferramentas), QStringLiteral(" Ferramentas / MAterial não está preenchido!"));
    return erros;
}

// The heading ends in "\n" and every error line starts with another "\n", so a blank row separates
// the heading from the first error.
QString MensagemErrosOS(const QStringList& erros)
{
    QString texto = QStringLiteral("Erros encontrados impedem de gravar a OS : \n");
    for (const QString& e : erros) texto += QLatin1Char('\n') + e;
    return texto;
}

}  // namespace plexon::quotes

#pragma once
// What the CNPJ inquiry dialog does without its browser: the settings of the inquiry page and of
// the states' Sintegra pages, the page scripts of its fill and read steps, the reading of the
// proof page's text by labels, and the values it hands to the register.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace plexon::customers {

// Settings in "ConfigBrixel.ini" of the program folder: the inquiry page (section
// "ConsultaCnpj", key "Endereco") and the Sintegra page of each state (section "Sintegra",
// the abbreviation as key). Only http and https addresses are taken.
inline const QString kSecaoConsultaCnpj = QStringLiteral("ConsultaCnpj");
inline const QString kSecaoSintegra = QStringLiteral("Sintegra");
inline const QString kSecaoIbge = QStringLiteral("Ibge");
QUrl EnderecoConsultaCnpj();
// The state's Sintegra page; empty for an abbreviation outside the 27 (lower case included)
// or without an http(s) setting.
QUrl EnderecoSintegra(const QString& uf);
// The IBGE municipality-area page: the site of the setting (section "Ibge", key "Site") and
// its fixed path.
QUrl EnderecoIbge();
// The 27 abbreviations.
const QStringList& UfsSintegra();

// Markers of the two pages in their addresses.
inline const QString kPaginaSolicitacao = QStringLiteral("Cnpjreva_Solicitacao2.asp");
inline const QString kPaginaComprovante = QStringLiteral("Cnpjreva_Comprovante.asp");

// The fill step as a page script: lists every element of every form as "name >> value" lines
// (its result), writes `cnpj` into the element named "cnpj" and clicks the one named "submit1".
QString ScriptPreenchimento(const QString& cnpj);
// The read step: the inner text of the document's root element.
inline const QString kScriptTexto = QStringLiteral("document.documentElement.innerText");
// The source step: the outer HTML of the outermost element above the body.
inline const QString kScriptFonte = QStringLiteral(
    "(function(){var e=document.body;if(!e)return '';while(e.parentElement)e=e.parentElement;return e.outerHTML;})()");

// For each label, the line after the last line that equals it (both trimmed); a label on the
// last line gives nothing.
QMap<QString, QString> LeComprovante(const QStringList& linhas, const QStringList& rotulos);

// The values "Marcar no Cliente" hands over.
QString CnpjDoComprovante(const QString& inscricao);  // without ".", "-", "/"
QString CepDoComprovante(const QString& cep);         // without ".", "-"

}  // namespace plexon::customers

/*
 * Fills a new document header with its starting values before the user edits it. It sets the entry
 * date and time from the clock, every field in the shared list of logical fields to false, and the
 * situation "A". The insurance defaults are a separate call that only some editors make.
 */
#include "quotes/HeaderDefaults.h"

#include "platform/db/Dataset.h"
#include "platform/os/Clock.h"

#include <QTime>

namespace plexon::quotes {

const QStringList& camposLogicosIniciais()
{
    // Built on the first call and kept for the life of the program, so every caller gets a
    // reference to the same list.
    static const QStringList campos{
        "Complemento",  "Garantia",    "Ativo",         "RegPolicia",     "CheCapo",     "ChePBrisa",
        "CheTeto",      "CheVPortaDE", "CheVPortaTE",   "ChePLamaTE",     "ChePortaTE",  "CheRVisorE",
        "ChePortaDE",   "CheSaiaE",    "ChePLamaDE",    "ChePiscaE",      "CheFarolE",   "CheFaroleteE",
        "CheGrade",     "ChePChoqueD", "CheFaroleteD",  "CheFarolD",      "ChePiscaD",   "CheVidroT",
        "CheVPortaTD",  "CheVPortaDD", "CheRVisorD",    "ChePLamaDD",     "ChePortaDD",  "CheSaiaD",
        "ChePortaTD",   "ChePLamaTD",  "CheSinaleiraD", "CheTampaPMalas", "ChePChoqueT", "CheSinaleiraE",
        "AceAerofolio", "AceAntena",   "AceBreakLight", "AceChRoda",      "AceEstepe",   "AceMacaco",
        "AceRadioTF",   "AceRadioCD",  "AceTapetes",    "AceTriangulo"};
    return campos;
}

void preencheCabecalhoNovo(db::Dataset& cabecalho)
{
    cabecalho.setValue(QStringLiteral("DataEntrada"), os::Clock::today());
    const QTime agora = os::Clock::time();
    // Seconds and milliseconds are dropped, so a clock reading of 14:05:37.250 is stored as 14:05.
    cabecalho.setValue(QStringLiteral("HoraEntrada"), QTime(agora.hour(), agora.minute()));
    // Each listed field is set explicitly, so a new header starts with false in it and not with
    // whatever the dataset holds for an unset field.
    for (const QString& campo : camposLogicosIniciais()) cabecalho.setValue(campo, false);
    cabecalho.setValue(QStringLiteral("Situacao"), QStringLiteral("A"));
}

void preencheSeguroPadrao(db::Dataset& cabecalho)
{
    cabecalho.setValue(QStringLiteral("TipoSeg"), QStringLiteral("Segurado"));
    cabecalho.setValue(QStringLiteral("Seguradora"), 700000);
}

}  // namespace plexon::quotes

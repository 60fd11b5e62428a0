#include "quotes/HeaderDefaults.h"

namespace plexon::quotes {

const QStringList& camposLogicosIniciais()
{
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

}  // namespace plexon::quotes

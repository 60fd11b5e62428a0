#include "data/Municipios.h"

#include "data/DataTables.h"
#include "platform/db/Collation.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"

#include <QRegularExpression>

namespace plexon::data {

QString BuscaCodMunicipio(const QString& NomeCidade, const QString& Uf, const QString& databaseName)
{
    const QString banco = databaseName.isEmpty() ? db::aliases::kBrixel : databaseName;
    db::Query estado(banco, QStringLiteral("SELECT CoUf FROM UF WHERE SgUf = ?"));
    estado.addBindValue(Uf.toUpper());
    estado.open();
    const QString coUf = estado.isEmpty() ? QString() : estado.value(QStringLiteral("CoUf")).toString().trimmed();
    // Without a state code every municipality of that name would match; with anything but two
    // digits the prefix below would not mean "of this state".
    static const QRegularExpression duasCifras(QStringLiteral("^[0-9]{2}$"));
    if (!duasCifras.match(coUf).hasMatch()) return {};

    db::Query municipio(banco, QStringLiteral("SELECT CoMunicipio, NoMunicipio FROM MUNIC"
                                              " WHERE CoMunicipio LIKE ? ESCAPE '\\' ORDER BY CoMunicipio"));
    municipio.addBindValue(db::prefixPattern(coUf));
    municipio.open();
    const QString procurado = ChaveMunicipio(NomeCidade);
    for (municipio.first(); !municipio.eof(); municipio.next())
        if (ChaveMunicipio(municipio.value(QStringLiteral("NoMunicipio")).toString()) == procurado)
            return municipio.value(QStringLiteral("CoMunicipio")).toString();
    return {};
}

QString ChaveMunicipio(const QString& nome)
{
    return db::foldText(nome);
}

}  // namespace plexon::data

#include "data/Municipios.h"

#include "data/DataTables.h"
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

    db::Query municipio(banco, QStringLiteral("SELECT CoMunicipio FROM MUNIC"
                                              " WHERE CoMunicipio LIKE ? ESCAPE '\\' AND NoMunicipio = ?"
                                              " ORDER BY CoMunicipio"));
    municipio.addBindValue(db::prefixPattern(coUf));
    municipio.addBindValue(NomeCidade.toUpper());
    municipio.open();
    return municipio.isEmpty() ? QString() : municipio.value(QStringLiteral("CoMunicipio")).toString();
}

}  // namespace plexon::data

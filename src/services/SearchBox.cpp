#include "services/SearchBox.h"

#include "core/ListSearch.h"
#include "platform/db/Errors.h"

namespace plexon::services {

void PesquisaNaLista(ui::DatasetModel& modelo, const QString& campo, bool porCodigo, const QString& texto)
{
    if (texto.trimmed().isEmpty()) return;
    if (porCodigo) {
        bool numero = false;
        texto.trimmed().toInt(&numero);
        if (!numero)
            throw db::DbError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto), db::DbError::Kind::InvalidValue);
    }
    core::PosicionaLista(modelo, campo, porCodigo ? core::BuscaLista::Codigo : core::BuscaLista::Inicio, texto);
}

}  // namespace plexon::services

#pragma once
// The document list of the firm editor: its two document types and the query behind
// "Filtrar", over every branch and every type, narrowed by the four filters with bound values.
#include <QString>
#include <QVariantList>

namespace plexon::quotes {

inline const QString kTipoConserto = QStringLiteral("Con");
inline const QString kTipoInstalacao = QStringLiteral("Ins");

// "Conserto" for "Con", "Instalação" for "Ins", empty for any other type.
QString NomeTipoOSFirma(const QString& tipo);

// Documents that can be closed and settled: the service orders of the other editors and
// this editor's own types.
bool TipoComEncerramento(const QString& tipo);

// The filters as the list page shows them.
struct FiltroListaFirma {
    QString numeroOs;  // "Numero OS"
    QString cliente;   // "Cliente" (customer code)
    QString tipo;      // "Conserto", "Instalação", "Todos" or empty
    QString situacao;  // "Todas", "Encerradas", "Abertas" or empty
    QString ordem;     // "Codigo", "Cod Cliente", "Nome Cliente", "Data Prevista", "Data Entrada"
};

struct ConsultaListaFirma {
    QString sql;
    QVariantList valores;
    QString erro;  // set when a number box holds something that is not a whole number
};

ConsultaListaFirma MontaListaFirma(const FiltroListaFirma& filtro);

}  // namespace plexon::quotes

#pragma once
// Calculated fields of the movement data modules, as plain functions of the fields they read.
#include "core/Currency.h"

#include <QString>

namespace plexon::data {

// Document model of an invoice: "NF-e" with an access key and a protocol, "CT-e" for the
// status "CTR", "NFS-e" for the status "NFS-e", "CUP" for the series "CUP", "ECF-Z" for the
// series "ECF"; a later match replaces an earlier one; otherwise empty.
QString CategoriaNF(const QString& chaveAcesso, const QString& protocolo, const QString& statusCup,
                    const QString& serie);

// Name of an order's status "0" to "6"; empty for any other value.
QString SituacaoPedido(const QString& situacao);

// Model of an invoice as listed: "Modelo - Descricao".
QString DescricaoModeloNF(const QString& modelo, const QString& descricao);

// Total of an invoice item's taxes and bases: taxed, exempt and other ICMS bases, IPI and
// ICMS substitution.
core::Currency VlrTotItem(core::Currency btIcms, core::Currency biIcms, core::Currency boIcms, core::Currency vlrIpi,
                          core::Currency vlrIcmSub);

}  // namespace plexon::data

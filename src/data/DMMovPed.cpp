#include "data/DMMovPed.h"

namespace plexon::data {

TDMMovPed::TDMMovPed(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMMovPed"));
    TSldProd = new db::Table(db::aliases::kBrixel, QStringLiteral("SLDPR"), this);
    TSldProd->setObjectName(QStringLiteral("TSldProd"));
}

}  // namespace plexon::data

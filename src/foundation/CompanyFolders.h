#pragma once
// The data folders of the other companies of the installation: a company names its folder by
// its `Diretorio`, relative to the drive of the current company's folder.
#include <QString>
#include <optional>

namespace plexon::foundation {

// The local data folder of the company whose folder is `diretorio`: the current company's
// drive followed by that name. Nothing when the name leaves the drive (absolute, "..", empty)
// or when the folder holds no data yet, so that a wrong name never makes a new empty folder
// in which the caller would then read or write.
std::optional<QString> PastaDaEmpresa(const QString& diretorio);

}  // namespace plexon::foundation

/*
 * While alive, registers itself as the desktop handler for each given scheme, recording each URL
 * it is handed; the destructor unregisters those same schemes.
 */
#include "support/UrlCatcher.h"

#include <QDesktopServices>

namespace plexon::test {

UrlCatcher::UrlCatcher(QStringList schemes) : schemes_(std::move(schemes))
{
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url)
{
    opened.append(url);
}

}  // namespace plexon::test

/*
 * Two start-up helpers for the user's locale. One loads and installs Qt's qtbase translation,
 * deleting the translator when nothing loads. The other rewrites the process environment so that
 * Qt's date formatting follows the locale, and reports whether anything changed so the caller can
 * restart.
 */
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

namespace plexon::ui {

QTranslator* installQtTranslations(const QLocale& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning().noquote() << "No Qt translation for" << locale.name() << "in" << folder;
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

bool useLocaleForSystemDates(const QLocale& locale)
{
    bool mudou = false;
    // LC_ALL would override LC_TIME, so its value moves to LANG and LC_ALL is removed.
    if (const QByteArray todas = qgetenv("LC_ALL"); !todas.isEmpty()) {
        qputenv("LANG", todas);
        qunsetenv("LC_ALL");
        mudou = true;
    }
    // For example, a locale named pt_BR gives "pt_BR.UTF-8". An LC_TIME that already equals this
    // counts as no change.
    const QByteArray tempo = locale.name().toLatin1() + ".UTF-8";
    if (qgetenv("LC_TIME") != tempo) {
        qputenv("LC_TIME", tempo);
        mudou = true;
    }
    return mudou;
}

}  // namespace plexon::ui

// Qt's own dialogs speak the user's language once its translations are installed.
#include "platform/ui/QtTranslations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMap>
#include <optional>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace plexon::test {
namespace {

TEST(QtTranslations, StandardButtonsReadInPortuguese)
{
    QTranslator* traducao = ui::installQtTranslations(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_NE(traducao, nullptr) << "Qt's Portuguese translations are missing (package qt6-translations-l10n)";
    QDialogButtonBox botoes(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove('&'), "Sim");
    EXPECT_EQ(botoes.button(QDialogButtonBox::No)->text().remove('&'), "Não");
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}

TEST(QtTranslations, AMissingTranslationLeavesTheTextsAsTheyAre)
{
    EXPECT_EQ(ui::installQtTranslations(QLocale(QLocale::Zulu, QLocale::SouthAfrica)), nullptr);
}

// The file dialog's dates follow the process's time locale, which the program sets to its own
// before the application starts; an LC_ALL that would override it becomes the plain default.
TEST(QtTranslations, SystemDatesFollowTheProgramsLocale)
{
    const char* const variaveis[] = {"LC_ALL", "LC_TIME", "LANG"};
    QMap<QByteArray, std::optional<QByteArray>> antes;
    for (const char* v : variaveis) antes[v] = qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt;
    const struct {
        QByteArray lcAll, lang, langDepois;
    } casos[] = {{{}, "en_US.UTF-8", "en_US.UTF-8"}, {"en_GB.UTF-8", "C", "en_GB.UTF-8"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lcAll.toStdString());
        c.lcAll.isEmpty() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", c.lcAll);
        qputenv("LANG", c.lang);
        qputenv("LC_TIME", "en_US.UTF-8");
        EXPECT_TRUE(ui::useLocaleForSystemDates(QLocale(QLocale::Portuguese, QLocale::Brazil)));
        EXPECT_EQ(qgetenv("LC_TIME"), "pt_BR.UTF-8");
        // Once set, the restarted program finds nothing to change.
        EXPECT_FALSE(ui::useLocaleForSystemDates(QLocale(QLocale::Portuguese, QLocale::Brazil)));
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
        EXPECT_EQ(qgetenv("LANG"), c.langDepois);
    }
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        it.value() ? qputenv(it.key().constData(), *it.value()) : qunsetenv(it.key().constData());
}

}  // namespace
}  // namespace plexon::test

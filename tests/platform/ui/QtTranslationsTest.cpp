// Qt's own dialogs speak the user's language once its translations are installed.
#include "platform/ui/QtTranslations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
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

}  // namespace
}  // namespace plexon::test

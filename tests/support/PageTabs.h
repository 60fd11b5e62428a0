#pragma once
// A user's click on the tab of a page.
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace plexon::test {

// Clicks the page's tab; false when the tab is hidden or the page did not become current.
inline bool clickTab(QTabWidget* tabs, QWidget* page)
{
    const int i = tabs->indexOf(page);
    if (i < 0 || !tabs->isTabVisible(i)) return false;
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    return tabs->currentWidget() == page;
}

}  // namespace plexon::test

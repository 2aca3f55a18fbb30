#pragma once

#include <QString>
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "dlgganttprintpreview_pagesetupdlg.h"
#include "stylemanager.h"

// Runs ACheck(style index) under each dark style, then goes back to the style before.
template <class TCheck>
void InEveryDarkStyle(TCheck ACheck)
{
    const QString before = TStyleManager::ActiveStyleName();
    int seen = 0;
    for (int style = 0; style < TStyleManager::StyleNames().size(); ++style) {
        if (!TStyleManager::IsDarkStyle(style))
            continue;
        const QString name = TStyleManager::StyleNames().value(style);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(TStyleManager::TrySetStyle(name));
        ACheck(style);
        ++seen;
    }
    EXPECT_GT(seen, 0);
    TStyleManager::TrySetStyle(before.isEmpty() ? QStringLiteral("Windows10") : before);
}

// The page setup shown at the size the style checks look at it, its Gantt chart page chosen
// with a click on the tab.
inline void ShowOnGanttChartPage(TPageSetupDlg& ADialog)
{
    ADialog.resize(900, 640);
    ADialog.show();
    QTabBar* tabs = ADialog.PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TPageSetupDlg::tsGanttChart).center());
}

#pragma once

// What the main window's tests share: a shown window whose message boxes a script answers,
// the grid column of an editor kind, and the places the mouse aims at.

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ganttbarbuttons.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "main_frm.h"
#include "messages.h"

// The index of the first column of AKind, -1 when the chart has none.
inline int ColumnOfKind(const TCustomGanttChart* AChart, TGanttColumnEditorType AKind)
{
    for (int c = 0; c < AChart->Columns()->Count(); ++c)
        if (AChart->Columns()->Items(c)->PropertySelector() == AKind)
            return c;
    return -1;
}

// The middle of a painted rectangle.
inline QPoint CenterOf(const TRect& r)
{
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Hovers the bar so that its link buttons show; the middle of the button of AOperation, or a
// null point when none shows.
inline QPoint ShowLinkButton(TGanttChart* AChart, const TGanttBaseBar* ABar, TBarButtonOperation AOperation)
{
    AChart->Repaint();
    QTest::mouseMove(AChart, CenterOf(ABar->DrawedRect()));
    AChart->Repaint();
    for (const auto& b : AChart->BarButtonManager()->Buttons())
        if (b->Bar() == ABar && b->BarButtonOperation == AOperation)
            return CenterOf(b->DrawedRect);
    return {};
}

struct TShownMainWindow : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override
    {
        form->resize(1400, 800);
        form->show();
        QApplication::processEvents();
    }
    TGanttChart* chart() const { return form->GanttChart1; }
};

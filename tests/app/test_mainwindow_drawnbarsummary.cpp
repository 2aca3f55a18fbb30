// A bar drawn with the mouse in a row of a group: the group's summary bar spans it at once, and
// undo and redo give back the same document.

#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttconsts.h"
#include "ganttlayout.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttsummarybar.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

struct DrawnBarSummary : TShownMainWindow {
    TGanttRow* Row(int AAbsolute) const { return chart()->GetAbsoluteGanttRow(AAbsolute); }

    void Ribbon(const char* AId)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(RibbonCommand(*form, AId), Qt::LeftButton);
        QApplication::processEvents();
    }

    // "Add" on the ribbon until the project has ACount rows.
    void AddRowsUpTo(int ACount)
    {
        while (chart()->AbsoluteRowCount() < ACount)
            Ribbon("scButton16");
    }

    // Selects the row by a click on its number and indents it under the row above.
    void Demote(const TGanttRow* ARow)
    {
        chart()->Repaint();
        const QPoint at = RowNumberPoint(chart(), ARow);
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        Ribbon("scButton24");
    }

    // Presses in an empty place of the row's line, ADX pixels into the chart area, and drags
    // AWidth pixels sideways (to the left when negative).
    void DrawBar(const TGanttRow* ARow, int ADX, int AWidth)
    {
        chart()->Repaint();
        const TRect cell = PaintedCellRect(chart(), ARow->GetGanttCell(0));
        ASSERT_LT(cell.Top, cell.Bottom) << "row not shown";
        const QPoint from(chart()->ChartAreaLeft() + ADX, (cell.Top + cell.Bottom) / 2);
        const QPoint to = from + QPoint(AWidth, 0);
        SendChartMouse(chart(), QEvent::MouseMove, from, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseMove, to, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    }

    // Empty when the group's summary bar runs from its children's first start to their last end.
    static std::string SummaryFault(const TGanttRow* AGroup)
    {
        const TGanttBarTypeSet spanned{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                       TGanttBarType::btProgressBar, TGanttBarType::btMileStoneBar};
        TDateTime first = 0, last = 0;
        for (int i = 0; i < AGroup->ChildCount(); ++i) {
            const TDateTime start = AGroup->Child(i)->GetStartDate(spanned);
            const TDateTime end = AGroup->Child(i)->GetEndDate(spanned);
            if (start > 0 && end > 0) {
                first = first == 0 ? start : std::min(first, start);
                last = std::max(last, end);
            }
        }
        const TGanttSummaryBar* summary = AGroup->GetSummaryBar();
        if (first == 0)
            return summary ? "a summary bar without child bars" : "";
        if (!summary)
            return "no summary bar over the children";
        if (summary->StartDate() != first || summary->GetEndDate() != last)
            return "summary " + std::to_string(summary->StartDate()) + ".." + std::to_string(summary->GetEndDate()) +
                   ", children " + std::to_string(first) + ".." + std::to_string(last);
        return "";
    }

    QByteArray Document() const { return form->ProjectFile().WriteDocument(); }

    // Undo then redo from the toolbar actions give back the same document.
    void ExpectUndoRedoRoundTrip()
    {
        const QByteArray before = Document();
        form->acUndo->trigger();
        form->acRedo->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Document(), before);
    }
};

// The ways a bar drawn in a group's row meets the group's summary: groups without one yet (the
// nested group's and its parent's), and a summary that grows to the right or to the left (drawn
// right to left) over a bar of another child. Rows: 1; 2 { 2.1 { 2.1.1 }, 2.2 }.
TEST_F(DrawnBarSummary, SummarySpansABarDrawnInAChildRow)
{
    struct Case {
        const char* Name;
        int FirstRow, FirstDX, FirstWidth; // a bar drawn first; none when the width is 0
        int Row, DX, Width;                // the bar drawn then
    } cases[] = {
        {"first bar of the group", 0, 0, 0, 4, 170, 80},
        {"first bar of nested groups", 0, 0, 0, 3, 170, 80},
        {"later bar to the right", 4, 90, 40, 3, 250, 120},
        {"later bar to the left, drawn right to left", 3, 250, 40, 4, 200, -100},
    };
    // The chart opens at today, a Monday, one day a column: the bars fall on working days.
    PinHelperClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
    const auto unpin = qScopeGuard([] { UnpinHelperClock(); });
    const auto expectSpans = [this](const char* AWhen) {
        for (int group : {1, 2})
            EXPECT_EQ(SummaryFault(Row(group)), "")
                << AWhen << ", group row " << Row(group)->HierarchicalNumber().toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TfrmMain>();
        SetUp();
        AddRowsUpTo(5);
        for (int row : {2, 3, 3, 4})
            Demote(Row(row));
        ASSERT_EQ(Row(3)->Level(), 2);
        ASSERT_EQ(Row(4)->Level(), 1);
        if (c.FirstWidth != 0)
            DrawBar(Row(c.FirstRow), c.FirstDX, c.FirstWidth);
        DrawBar(Row(c.Row), c.DX, c.Width);
        ASSERT_EQ(Row(c.Row)->BarCount(), 1) << "no bar drawn";
        expectSpans("drawn");
        ExpectUndoRedoRoundTrip();
        expectSpans("after undo and redo");
        // Undone, the summaries span the children without the drawn bar.
        form->acUndo->trigger();
        QApplication::processEvents();
        expectSpans("after undo");
        form->acRedo->trigger();
        chart()->Repaint();
        testutil::SaveScreenshot(form.get(), QStringLiteral("drawnbarsummary_") + QString::number(&c - cases));
    }
}

} // namespace

// Keys that move the selection across columns and rows scroll the grid so that the selected cell
// shows whole, typed into a shown chart.

#include <gtest/gtest.h>

#include <QTest>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttselection.h"

namespace {

// Six columns of 150 pixels beside the indicator column in a grid 400 wide: two show at once.
class KeyScroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(1000, 300);
        chart->setGeometry(0, 0, 1000, 300);
        chart->SetTreeWidth(400);
        for (int c = 0; c < 6; ++c)
            chart->Columns()->Add()->SetWidth(150);
        for (int r = 0; r < 30; ++r)
            chart->DataController()->AddRow()->GetGanttCell(0)->SetText(QStringLiteral("Row %1").arg(r + 1));
        host.show();
        chart->Repaint();
    }

    TGanttCell* Selected() const { return chart->Selection()->GetFirstSelectedCell(); }
    // The selected cell as the paint after the key drew it.
    TRect Shown()
    {
        chart->Repaint();
        return PaintedCellRect(chart, Selected());
    }

    QWidget host;
    TGanttChart* chart = new TGanttChart(&host);
};

TEST_F(KeyScroll, ColumnKeysBringTheSelectedCellWhollyIntoTheGrid)
{
    const int gridLeft = chart->IndicatorColumn()->Width();
    chart->Selection()->SelectCell(chart->GetAbsoluteGanttRow(0)->GetGanttCell(0));
    const struct {
        Qt::Key key;
        int column;
    } steps[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2},
        {Qt::Key_Left, 1},  {Qt::Key_Left, 0},  {Qt::Key_End, 5},   {Qt::Key_Home, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(chart, step.key);
        ASSERT_NE(Selected(), nullptr);
        EXPECT_EQ(Selected()->ColumnIndex(), step.column) << step.key;
        const TRect shown = Shown();
        EXPECT_GE(shown.Left, gridLeft) << "column " << step.column;
        EXPECT_LE(shown.Right, chart->TreeWidth()) << "column " << step.column;
    }
    EXPECT_EQ(chart->LeftColumnIndex(), 0);
}

TEST_F(KeyScroll, RowKeysBringTheSelectedCellAboveTheScrollBar)
{
    chart->Selection()->SelectCell(chart->GetAbsoluteGanttRow(0)->GetGanttCell(0));
    for (int r = 1; r < 20; ++r) {
        QTest::keyClick(chart, Qt::Key_Down);
        ASSERT_EQ(Selected()->Row()->VisibleIndex(), r);
        EXPECT_LE(Shown().Bottom, chart->height() - TGanttChart::ScrollBarBand) << "row " << r;
    }
    ASSERT_GT(chart->TopRowIndex(), 0);
    for (int r = 18; r >= 0; --r) {
        QTest::keyClick(chart, Qt::Key_Up);
        ASSERT_EQ(Selected()->Row()->VisibleIndex(), r);
        EXPECT_GE(Shown().Top, chart->GetHeaderHeight()) << "row " << r;
    }
    EXPECT_EQ(chart->TopRowIndex(), 0);
}

} // namespace

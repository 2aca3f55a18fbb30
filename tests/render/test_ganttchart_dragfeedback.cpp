#include <QTest>
#include <gtest/gtest.h>

#include "ganttlayout.h"
#include "testutil.h"

#include "renderfixture.h"
#include "ganttbarinfopanel.h"
#include "ganttdatacontroller.h"
#include "ganttundoredo.h"

using renderfixture::TSampleChart;
using ET = TGanttColumnEditorType;

namespace {

QPoint Q(const TPoint& p)
{
    return QPoint(p.X, p.Y);
}

// What a user watches while dragging: a shown sample chart, 25 pixels a day from Monday
// 6 January 2025, with the automatic start, end and duration columns beside the task name and
// a five-day bar from Friday 10 January in the second row.
class TDragChart {
public:
    TDragChart()
    {
        chart.resize(1200, 400);
        chart.SetTreeWidth(560);
        for (ET kind : {ET::etAutoStart, ET::etAutoEnd, ET::etAutoDuration})
            chart.Columns()->Add(kind)->SetWidth(100);
        row = chart.AbsoluteRows()[1];
        bar = chart.DataController()->AddTaskBar(Day + 4, Day + 9, row);
        chart.DataController()->RebuildRowAutoValues();
        chart.show();
        chart.Render();
        chart.UndoRedoStack()->Clear();
    }

    int Column(ET kind) const
    {
        for (int i = 0; i < chart.Columns()->Count(); ++i)
            if (chart.Columns()->Items(i)->PropertySelector() == kind)
                return i;
        return -1;
    }
    QStringList AutoTexts() const
    {
        QStringList texts;
        for (ET kind : {ET::etAutoStart, ET::etAutoEnd, ET::etAutoDuration})
            texts << row->Cells(Column(kind))->Text();
        return texts;
    }
    int BarY() const { return (PaintedBar(bar).Rect.Top + PaintedBar(bar).Rect.Bottom) / 2; }

    // Presses at the first point and moves through the others with the left button held,
    // painting after every movement as the screen does; the button stays down.
    void PressAndMove(std::initializer_list<TPoint> points)
    {
        const TPoint first = *points.begin();
        QTest::mouseMove(&chart, Q(first));
        QTest::mousePress(&chart, Qt::LeftButton, {}, Q(first));
        for (const TPoint* p = points.begin() + 1; p != points.end(); ++p) {
            chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), p->X, p->Y);
            chart.Render();
            last = *p;
        }
    }
    void Release() { QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(last)); }
    TPoint BarPoint(int ADx) const
    {
        const TRect r = PaintedBar(bar).Rect;
        return TPoint(ADx < 0 ? r.Right + ADx : r.Left + ADx, BarY());
    }

    const TDateTime Day = EncodeDate(2025, 1, 6);
    TSampleChart chart;
    TGanttRow* row = nullptr;
    TGanttBaseBar* bar = nullptr;
    TPoint last;
};

} // namespace

// The panel tells the dates the bar will have when the button is let go, after every
// movement, for a move and for either edge.
TEST(DragFeedback, TheInfoPanelShowsTheDatesTheReleaseGives)
{
    struct Case {
        const char* name;
        // From the bar's left edge, or its right edge when negative; no two cases press at
        // the same point, which would make a double click of the two presses.
        int pressDx;
        std::vector<int> moves;
    };
    const Case cases[] = {
        {"move right by one day, then by two", 60, {70, 85, 110}},
        {"move left", 40, {-10, -35, -60}},
        {"end edge", -2, {8, 35, 60}},
        {"start edge", 1, {-10, -26, -51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDragChart f;
        const TPoint p = f.BarPoint(c.pressDx);
        std::vector<TPoint> points{p};
        for (int dx : c.moves)
            points.emplace_back(p.X + dx, p.Y);
        QTest::mouseMove(&f.chart, Q(p));
        QTest::mousePress(&f.chart, Qt::LeftButton, {}, Q(p));
        for (size_t i = 1; i < points.size(); ++i) {
            f.chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), points[i].X, points[i].Y);
            f.chart.Render();
        }
        ASSERT_TRUE(f.chart.BarInfoPanel()->Visible);
        const QString shown = f.chart.BarInfoPanel()->Subtext;
        QTest::mouseRelease(&f.chart, Qt::LeftButton, {}, Q(points.back()));
        const TGanttBaseBar* bar = f.bar;
        EXPECT_NE(bar->StartDate() + bar->GetEndDate(), 2 * f.Day + 13) << "the drag changed nothing";
        EXPECT_EQ(shown.toStdString(),
                  TGanttChart::BarInfoPanelBarText(bar->StartDate(), bar->GetEndDate(), bar->GetEffectiveDuration())
                      .toStdString());
    }
}

// Escape puts the bar back, and every automatic cell of its row shows it as it is again.
TEST(DragFeedback, EscapeDuringADragPutsTheAutomaticCellsBack)
{
    for (int pressDx : {60, -2}) {
        SCOPED_TRACE(pressDx);
        TDragChart f;
        const QStringList before = f.AutoTexts();
        const TPoint p = f.BarPoint(pressDx);
        f.PressAndMove({p, TPoint(p.X + 10, p.Y), TPoint(p.X + 60, p.Y)});
        ASSERT_NE(f.AutoTexts(), before) << "the cells follow the drag";
        QTest::keyClick(&f.chart, Qt::Key_Escape);
        f.Release();
        EXPECT_EQ(f.bar->StartDate(), f.Day + 4);
        EXPECT_EQ(f.bar->GetEndDate(), f.Day + 9);
        EXPECT_EQ(f.AutoTexts(), before);
        EXPECT_FALSE(f.chart.BarInfoPanel()->Visible);
    }
}

// A link drawn with the mouse whose release found no bar: the rubber band follows the mouse
// until the next press, and the bars it starts from may go in between.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarbuttons.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"

namespace {

QPoint CenterOf(const TRect& r)
{
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

struct LinkUndo : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        for (int i = 0; i < 2; ++i)
            dc->AddTaskBar(start + i * 3, start + i * 3 + 2, chart()->GetAbsoluteGanttRow(i));
        form->scSpinEdit1->setValue(300);
        chart()->UndoRedoStack()->Clear();
        chart()->Repaint();
    }
    // Presses the link button at the first bar's end and lets go over empty chart.
    void StartALinkIntoNowhere()
    {
        TGanttBaseBar* bar = chart()->GetAbsoluteGanttRow(0)->GetBar(0);
        QTest::mouseMove(chart(), CenterOf(bar->DrawedRect()));
        chart()->Repaint();
        const TGanttBarButton* button = nullptr;
        for (const auto& b : chart()->BarButtonManager()->Buttons())
            if (b->BarButtonOperation == TBarButtonOperation::bboConnectionFromEnd)
                button = b.get();
        ASSERT_NE(button, nullptr);
        const QPoint press = CenterOf(button->DrawedRect);
        const QPoint nowhere(press.x() + 40, chart()->height() - 60);
        QTest::mouseMove(chart(), press);
        QTest::mousePress(chart(), Qt::LeftButton, {}, press);
        QTest::mouseMove(chart(), (press + nowhere) / 2);
        QTest::mouseMove(chart(), nowhere);
        QTest::mouseRelease(chart(), Qt::LeftButton, {}, nowhere);
        ASSERT_NE(chart()->FDraftConnection, nullptr) << "the rubber band follows the mouse";
    }
};

} // namespace

TEST_F(LinkUndo, UndoWhileTheRubberBandFollowsTheMouseEndsIt)
{
    QTest::mouseClick(form->scButton16, Qt::LeftButton);  // something to undo
    StartALinkIntoNowhere();
    QTest::keyClick(chart(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    EXPECT_EQ(chart()->FDraftConnection, nullptr);
    // The next press and release make nothing of the old band.
    const QPoint onto = CenterOf(chart()->GetAbsoluteGanttRow(1)->GetBar(0)->DrawedRect());
    QTest::mouseMove(chart(), onto);
    QTest::mouseClick(chart(), Qt::LeftButton, {}, onto);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
}

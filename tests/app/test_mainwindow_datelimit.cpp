// A bar dragged with the mouse towards the end of the calendar stops at the calendar's last day,
// so the project saved afterwards opens again with the same dates.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttchart.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

struct MainWindowDateLimit : TShownMainWindow {
    QTemporaryDir dir;

    TGanttBaseBar* bar() const { return chart()->GetAbsoluteGanttRow(0)->GetBar(0); }

    // One task of about a year and a half, on an axis of years a dozen pixels wide, so that
    // the chart shows the decades up to the calendar's end.
    void LongTaskOnYears()
    {
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        TypeIntoCell(chart(), chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etAutoDuration)),
                     QStringLiteral("400"));
        ASSERT_NE(bar(), nullptr);
        form->scSpinEdit1->setValue(300);
        RibbonCommand<QAction>(*form, "Years1")->trigger();
        form->scSpinEdit2->setValue(12);
        chart()->Repaint();
    }

    // Presses at APress and drags to the chart's right edge on the same line.
    void DragToRightEdge(const QPoint& APress)
    {
        const QPoint onto(chart()->width() - 20, APress.y());
        QTest::mouseMove(chart(), APress);
        QTest::mousePress(chart(), Qt::LeftButton, {}, APress);
        QTest::mouseMove(chart(), (APress + onto) / 2);
        QTest::mouseMove(chart(), onto);
        QTest::mouseRelease(chart(), Qt::LeftButton, {}, onto);
    }
};

TEST_F(MainWindowDateLimit, ABarPushedPastTheCalendarEndStopsThereAndTheSavedFileOpensAgain)
{
    const struct Case {
        const char* Name;
        const char* Picture;
        std::function<void(MainWindowDateLimit&)> Push;
        bool KeepsDuration;
    } cases[] = {
        {"moved with the mouse", "main-window-bar-moved-to-calendar-end",
         [](MainWindowDateLimit& t) { t.DragToRightEdge(CenterOf(PaintedBar(t.bar()).Rect)); }, true},
        {"right edge dragged", "main-window-bar-end-dragged-to-calendar-end",
         [](MainWindowDateLimit& t) {
             const TRect r = PaintedBar(t.bar()).Rect;
             t.DragToRightEdge(QPoint(r.Right - 1, (r.Top + r.Bottom) / 2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TfrmMain>();
        SetUp();
        LongTaskOnYears();
        const double duration = bar()->EndDate() - bar()->StartDate();
        c.Push(*this);
        chart()->Repaint();
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QString::fromLatin1(c.Picture)));
        EXPECT_LE(bar()->EndDate(), CalendarMaxDate);
        EXPECT_GT(bar()->EndDate(), CalendarMaxDate - 365);
        if (c.KeepsDuration) {
            EXPECT_NEAR(bar()->EndDate() - bar()->StartDate(), duration, 7);
        }
        const TDateTime start = bar()->StartDate();
        const TDateTime end = bar()->EndDate();

        const QString path = dir.filePath(QString::fromLatin1(c.Picture) + QStringLiteral(".gant"));
        {
            TStandardDialogsGuard dialogs;
            dialogs.SaveFile(path);
            QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        }
        messages.Asked.clear();
        TfrmMain reopened({path});
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
        const TGanttBaseBar* read = reopened.GanttChart1->GetAbsoluteGanttRow(0)->GetBar(0);
        ASSERT_NE(read, nullptr);
        EXPECT_DOUBLE_EQ(read->StartDate(), start);
        EXPECT_DOUBLE_EQ(read->EndDate(), end);
    }
}

} // namespace

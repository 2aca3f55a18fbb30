// A bar dragged with the mouse towards the end of the calendar stops at the calendar's last day,
// so the project saved afterwards opens again with the same dates; dragged towards its start, it
// stops on the first day that the cells and the group summaries count as a date.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttsummarybar.h"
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
    void DragToRightEdge(const QPoint& APress) { DragTo(APress, QPoint(chart()->width() - 20, APress.y())); }

    // Saves the project with Save As and opens the file in a second window, which must open
    // without a word.
    std::unique_ptr<TfrmMain> SaveAndReopen(const char* AName)
    {
        const QString path = dir.filePath(QString::fromLatin1(AName) + QStringLiteral(".gant"));
        {
            TStandardDialogsGuard dialogs;
            dialogs.SaveFile(path);
            QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        }
        messages.Asked.clear();
        auto reopened = std::make_unique<TfrmMain>(QStringList{path});
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
        return reopened;
    }

    // A click on the row's number selects the whole row.
    void SelectRow(const TGanttRow* ARow)
    {
        const QPoint at = RowNumberPoint(chart(), ARow);
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    void DragTo(const QPoint& APress, const QPoint& onto)
    {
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

        const std::unique_ptr<TfrmMain> reopened = SaveAndReopen(c.Picture);
        const TGanttBaseBar* read = reopened->GanttChart1->GetAbsoluteGanttRow(0)->GetBar(0);
        ASSERT_NE(read, nullptr);
        EXPECT_DOUBLE_EQ(read->StartDate(), start);
        EXPECT_DOUBLE_EQ(read->EndDate(), end);
    }
}

TEST_F(MainWindowDateLimit, ABarPushedBeforeTheCalendarStartStopsOnItsFirstDayThatCellsAndSummariesCount)
{
    const struct Case {
        const char* Name;
        const char* Picture;
        bool Edge;
    } cases[] = {
        {"moved with the mouse", "main-window-bar-moved-to-calendar-start", false},
        {"left edge dragged", "main-window-bar-start-dragged-to-calendar-start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TfrmMain>();
        SetUp();
        LongTaskOnYears();
        // The task becomes the child of a group row, whose summary spans it.
        SelectRow(chart()->GetAbsoluteGanttRow(0));
        QTest::mouseClick(RibbonCommand(*form, "scButton27"), Qt::LeftButton);  // insert a row
        TGanttRow* group = chart()->GetAbsoluteGanttRow(0);
        TGanttRow* child = chart()->GetAbsoluteGanttRow(1);
        SelectRow(child);
        QTest::mouseClick(RibbonCommand(*form, "scButton24"), Qt::LeftButton);  // indent
        child = chart()->GetAbsoluteGanttRow(1);
        ASSERT_EQ(child->Parent(), group);
        TGanttBaseBar* task = child->GetBar(0);
        ASSERT_NE(task, nullptr);
        form->scSpinEdit2->setValue(6);
        chart()->GanttChartView()->SetStartDate(EncodeDate(1900, 1, 1));
        chart()->Repaint();
        const TRect r = PaintedBar(task).Rect;
        const QPoint press = c.Edge ? QPoint(r.Left + 1, (r.Top + r.Bottom) / 2) : CenterOf(r);
        DragTo(press, QPoint(5, press.y()));
        chart()->Repaint();
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QString::fromLatin1(c.Picture)));
        task = chart()->GetAbsoluteGanttRow(1)->GetBar(0);
        ASSERT_NE(task, nullptr);
        EXPECT_GT(task->StartDate(), CalendarMinDate);
        EXPECT_LT(task->StartDate(), CalendarMinDate + 7);
        EXPECT_EQ(child->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart))->Text(),
                  ToQDate(task->StartDate()).toString(Qt::ISODate));
        const TGanttBaseBar* summary = group->GetSummaryBar();
        ASSERT_NE(summary, nullptr);
        EXPECT_DOUBLE_EQ(summary->StartDate(), task->StartDate());
    }
}

// A text bar reaches over rows and keeps its length in calendar days when moved: stopped at
// either end of the calendar, it keeps that length too, and the saved file opens again.
TEST_F(MainWindowDateLimit, ABarSpanningRowsStoppedAtEitherEndOfTheCalendarKeepsItsLengthInDays)
{
    const struct Case {
        const char* Name;
        const char* Picture;
        bool ToEnd;
    } cases[] = {
        {"to the end", "main-window-text-bar-moved-to-calendar-end", true},
        {"to the start", "main-window-text-bar-moved-to-calendar-start", false},
    };
    constexpr double Days = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TfrmMain>();
        SetUp();
        TGanttRow* row = chart()->GetAbsoluteGanttRow(0);
        const TDateTime start = static_cast<int>(chart()->GanttChartView()->StartDate()) + 3;
        ASSERT_NE(chart()->DataController()->AddTextBar(start, start + Days, row), nullptr);
        form->scSpinEdit1->setValue(300);
        RibbonCommand<QAction>(*form, "Years1")->trigger();
        form->scSpinEdit2->setValue(c.ToEnd ? 12 : 6);
        if (!c.ToEnd)
            chart()->GanttChartView()->SetStartDate(EncodeDate(1900, 1, 1));
        chart()->Repaint();
        // Its painted box reaches far past its end: it is taken by its beginning.
        const TRect r = PaintedBar(row->GetBar(0)).Rect;
        const QPoint press(r.Left + 10, (r.Top + r.Bottom) / 2);
        if (c.ToEnd)
            DragToRightEdge(press);
        else
            DragTo(press, QPoint(5, press.y()));
        chart()->Repaint();
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QString::fromLatin1(c.Picture)));
        const TGanttBaseBar* text = row->GetBar(0);
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->EndDate() - text->StartDate(), Days);
        if (c.ToEnd) {
            EXPECT_DOUBLE_EQ(text->EndDate(), CalendarMaxDate);
        } else {
            EXPECT_GT(text->StartDate(), CalendarMinDate);
            EXPECT_LT(text->StartDate(), CalendarMinDate + 7);
        }
        const std::unique_ptr<TfrmMain> reopened = SaveAndReopen(c.Picture);
        const TGanttBaseBar* read = reopened->GanttChart1->GetAbsoluteGanttRow(0)->GetBar(0);
        ASSERT_NE(read, nullptr);
        EXPECT_DOUBLE_EQ(read->StartDate(), text->StartDate());
    }
}

} // namespace

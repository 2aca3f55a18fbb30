// The working-days dialog as a user works it from the ribbon: days picked with the mouse, and
// OK that keeps every bar's working duration.

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "calendar_frm.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "testutil.h"
#include "workdayedit_frm.h"

namespace {

// Clicks day 15 of the month the picker shows (it occurs once in a month page), then OK.
QDate ClickDay15AndOK()
{
    auto* picker = qobject_cast<TfrmCalendar*>(QApplication::activeModalWidget());
    EXPECT_NE(picker, nullptr);
    if (!picker)
        return {};
    auto* view = picker->CalendarView1->findChild<QAbstractItemView*>();
    EXPECT_NE(view, nullptr);
    if (!view)
        return {};
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            if (model->data(i).toString() != QLatin1String("15") || r == 0 || c == 0)
                continue;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
            testutil::SaveScreenshot(picker, QStringLiteral("workdays-date-picker-clicked"));
            picker->Button1->click();
            const QDate shown(picker->CalendarView1->yearShown(), picker->CalendarView1->monthShown(), 15);
            return shown;
        }
    ADD_FAILURE() << "no day 15 on the page";
    return {};
}

struct WorkDays : TShownMainWindow {};

} // namespace

TEST_F(WorkDays, AWorkingDayIsPickedWithAMouseClickOnTheDay)
{
    QDate clicked;
    QStringList listed;
    const auto runner = AnswerDialogs<TfrmWorkDayEdit>([&](TfrmWorkDayEdit* dlg) {
        dlg->show();
        QTimer::singleShot(0, [&] { clicked = ClickDay15AndOK(); });
        dlg->AddSpeedButton->click();
        for (int i = 0; i < dlg->ListBoxWorkDay->count(); ++i)
            listed << dlg->ListBoxWorkDay->item(i)->text();
        return mrCancel;
    });
    form->WorkingCalendarClick();
    ASSERT_TRUE(clicked.isValid());
    EXPECT_EQ(listed, QStringList{QLocale().toString(clicked, QLocale::ShortFormat)});
}

// Saturdays become working days: every bar keeps its working duration (so a bar across a
// weekend ends earlier), its successor follows as after a drag, the duration cells keep their
// text, and undo takes calendar and dates back in one step.
TEST_F(WorkDays, OKKeepsEveryBarsWorkingDurationInOneUndoEntry)
{
    TGanttDataController* dc = chart()->DataController();
    while (chart()->AbsoluteRows().size() < 2)
        dc->AddRow();
    // Thursday 6 March 2025 to Tuesday 11 March: Thursday, Friday, Monday worked.
    const TDateTime thu = EncodeDate(2025, 3, 6);
    TGanttBaseBar* first = dc->AddTaskBar(thu, thu + 5, chart()->GetAbsoluteGanttRow(0));
    TGanttBaseBar* second = dc->AddTaskBar(thu + 5, thu + 7, chart()->GetAbsoluteGanttRow(1));
    ASSERT_NE(dc->AddConnection(first, second, TBarConnectionType::bcFinishToStart, true), nullptr);
    const int durationColumn = ColumnOfKind(chart(), TGanttColumnEditorType::etAutoDuration);
    const auto durationText = [&](int ARow) {
        return durationColumn < 0 ? QString() : chart()->GetAbsoluteGanttRow(ARow)->Cells(durationColumn)->Text();
    };
    const double working[] = {first->GetEffectiveDuration(), second->GetEffectiveDuration()};
    const QString texts[] = {durationText(0), durationText(1)};
    const TDateTime ends[] = {first->EndDate(), second->EndDate()};
    const TDateTime secondStart = second->StartDate();
    chart()->UndoRedoStack()->Clear();

    const auto runner = AnswerDialogs<TfrmWorkDayEdit>([](TfrmWorkDayEdit* dlg) {
        dlg->CheckBoxSaturdayWork->click();
        return dlg->PressOK() ? mrOk : mrCancel;
    });
    form->WorkingCalendarClick();
    first = chart()->GetAbsoluteGanttRow(0)->Bar(0);
    second = chart()->GetAbsoluteGanttRow(1)->Bar(0);
    EXPECT_NEAR(first->GetEffectiveDuration(), working[0], 1e-9);
    EXPECT_NEAR(second->GetEffectiveDuration(), working[1], 1e-9);
    EXPECT_LT(first->EndDate(), ends[0]);
    EXPECT_LE(second->StartDate(), secondStart);
    EXPECT_GE(second->StartDate(), first->EndDate());
    EXPECT_EQ(durationText(0), texts[0]);
    EXPECT_EQ(durationText(1), texts[1]);
    EXPECT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);

    form->acUndoExecute();
    EXPECT_DOUBLE_EQ(chart()->GetAbsoluteGanttRow(0)->Bar(0)->EndDate(), ends[0]);
    EXPECT_DOUBLE_EQ(chart()->GetAbsoluteGanttRow(1)->Bar(0)->EndDate(), ends[1]);
    EXPECT_FALSE(chart()->BaseCalendar()->IsWorking(thu + 2 + 0.5));
}

// The range pickers cover the span the chart scrolls over: a plan running past the stored
// scroll range into 2027 offers 2027. A year of holidays is more than the calendar holds: the
// range's Add says how many it holds and lists none of them.
TEST_F(WorkDays, TheRangePickersCoverThePlanAndAddStatesTheRealLimit)
{
    TGanttChartView* view = chart()->GanttChartView();
    view->SetScrollRangeStart(EncodeDate(2026, 1, 1));
    view->SetScrollRangeEnd(EncodeDate(2026, 12, 31));
    const TDateTime lastDay = EncodeDate(2027, 3, 12);
    chart()->DataController()->AddTaskBar(EncodeDate(2026, 11, 2), lastDay, chart()->GetAbsoluteGanttRow(0));
    ASSERT_EQ(view->ScrollRangeEnd(), EncodeDate(2026, 12, 31));

    QDate start, end;
    int rows = 0;
    bool accepted = true;
    const auto runner = AnswerDialogs<TfrmWorkDayEdit>([&](TfrmWorkDayEdit* dlg) {
        dlg->show();
        start = dlg->DateTimePicker_Start->date();
        end = dlg->DateTimePicker_End->date();
        dlg->DateTimePicker_Start->setDate(QDate(2027, 1, 1));
        dlg->DateTimePicker_End->setDate(QDate(2027, 12, 31));
        dlg->Button2->click();
        EXPECT_EQ(messages.Asked.join(QLatin1Char('\n')),
                  QStringLiteral("The working calendar can hold at most 252 listed dates and the two lists hold 0: "
                                 "there is no room for 365 more."));
        rows = dlg->ListBoxNotWorkDay->count();
        testutil::SaveScreenshot(dlg, QStringLiteral("workdays-a-year-of-holidays"));
        messages.Asked.clear();
        accepted = dlg->PressOK();
        return accepted ? mrOk : mrCancel;
    });
    form->WorkingCalendarClick();
    EXPECT_LE(start, QDate(2026, 1, 1));
    EXPECT_GE(end, ToQDate(lastDay));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(accepted);  // nothing to refuse at OK
    EXPECT_TRUE(messages.Asked.isEmpty());
}

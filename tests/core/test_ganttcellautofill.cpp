#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "ganttcellautofill.h"
#include "ganttconsts.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "helperpins.h"
#include "schedulecontroller.h"

namespace {

// A drag of the picker from the source rows down to ALastRow over the columns.
void Drag(TCustomGanttChart& chart, int AFromRow, int AToRow, int ALastRow, int AFromColumn, int AToColumn)
{
    chart.GanttRangeAutoFill()->AutoFill({AFromRow, AToRow, AFromColumn, AToColumn},
                                         {AFromRow, ALastRow, AFromColumn, AToColumn});
}

} // namespace

using AutoFillTest = ControllerTest;

TEST_F(AutoFillTest, SeriesContinueOrRepeatTheSourceCells)
{
    TPinnedLocale pin("en_US");
    const QLocale& l = LocaleDateFormats().Locale;
    const TDateTime day = EncodeDate(2025, 3, 3);
    const QString nine = FormatDayDateTime(day + 9.0 / 24), nextNine = FormatDayDateTime(day + 1 + 9.0 / 24);
    struct Case {
        QStringList source;
        QStringList filled;
    } cases[] = {
        {{"1", "2", "3"}, {"4", "5", "6"}},
        {{"2", "4", "7"}, {"2", "4", "7"}},              // irregular steps repeat
        {{"5"}, {"5", "5"}},                              // one source cell repeats
        {{"3", "1"}, {"-1", "-3"}},
        {{"Monday", "Tuesday"}, {"Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday"}},
        {{"November", "December"}, {"January", "February"}},
        {{l.monthName(1, QLocale::ShortFormat), l.monthName(2, QLocale::ShortFormat)},
         {l.monthName(3, QLocale::ShortFormat)}},
        {{"3/1/25", "3/3/25"}, {"3/5/25", "3/7/25"}},
        {{nine, nextNine}, {FormatDayDateTime(day + 2 + 9.0 / 24)}},  // the time of day stays
        {{"1", "3/1/25"}, {"1", "3/1/25", "1"}},       // a number and a date repeat
        {{"a", "", "b"}, {"a", "", "b"}},
        {{"monday", "tuesday"}, {"monday", "tuesday"}}, // names match exactly
    };
    for (const Case& c : cases) {
        TCountingChart fillChart;
        fillChart.DataController()->AddColumn();
        const int sources = static_cast<int>(c.source.size());
        for (int i = 0; i < sources + c.filled.size(); ++i) {
            TGanttRow* row = fillChart.DataController()->AddRow();
            if (i < sources)
                row->Cells(0)->SetText(c.source[i]);
        }
        Drag(fillChart, 0, sources - 1, fillChart.VisibleRowCount() - 1, 0, 0);
        QStringList filled;
        for (int i = sources; i < fillChart.VisibleRowCount(); ++i)
            filled << fillChart.GetVisibleGanttRow(i)->Cells(0)->Text();
        EXPECT_EQ(filled, c.filled) << c.source.join(", ").toStdString();
    }
}

TEST_F(AutoFillTest, OneUndoEntryOnlyWhenCellsAreWritten)
{
    Build("r1 r2 r3 r4 r5 r6");
    dc()->AddColumn()->SetCaption("Count");
    dc()->AddColumn()->SetReadOnly(true);
    dc()->AddColumn()->SetCaption("Tag");
    for (int i = 0; i < 2; ++i) {
        chart.Rows()[i]->Cells(1)->SetText(QString::number(i + 1));
        chart.Rows()[i]->Cells(2)->SetText("fixed");
        chart.Rows()[i]->Cells(3)->SetText(i == 0 ? "x" : "y");
    }
    undo()->Clear();
    QStringList notices;
    chart.OnDataModified = [&](TObject*, const QString& action) { notices << action; };

    // Upwards, sideways, from no range: nothing is written and nothing recorded.
    Drag(chart, 2, 3, 1, 1, 3);
    chart.GanttRangeAutoFill()->AutoFill({0, 1, 1, 3}, {0, 1, 1, 5});
    chart.GanttRangeAutoFill()->AutoFill({-1, -1, -1, -1}, {-1, 4, -1, -1});
    // From the last row there is no row below to write.
    Drag(chart, 5, 5, 8, 1, 1);
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_TRUE(notices.isEmpty());

    Drag(chart, 0, 1, 4, 1, 3);
    EXPECT_EQ(Name(chart.Rows()[2].get()), "r3");
    QStringList counts, fixed, tags;
    for (int i = 2; i <= 5; ++i) {
        counts << chart.Rows()[i]->Cells(1)->Text();
        fixed << chart.Rows()[i]->Cells(2)->Text();
        tags << chart.Rows()[i]->Cells(3)->Text();
    }
    EXPECT_EQ(counts, QStringList({"3", "4", "5", ""}));
    EXPECT_EQ(fixed, QStringList({"", "", "", ""})) << "a read-only column is left out";
    EXPECT_EQ(tags, QStringList({"x", "y", "x", ""}));
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsAutoComplete)}));
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsAutoComplete)}));
    undo()->Undo();
    EXPECT_EQ(chart.Rows()[2]->Cells(1)->Text(), "");
}

// Rows are places in the visible list: filtered rows are passed over, and a drag beyond the
// last row writes up to the last row.
TEST_F(AutoFillTest, OnlyVisibleRowsAreWritten)
{
    Build("r1 r2 r3 r4 r5");
    dc()->AddColumn();
    chart.Rows()[0]->Cells(1)->SetText("7");
    dc()->ApplyFilter(0, {"r1", "r2", "r3", "r5"});
    undo()->Clear();
    Drag(chart, 0, 0, 40, 1, 1);
    QStringList texts;
    for (const auto& row : chart.Rows())
        texts << row->Cells(1)->Text();
    EXPECT_EQ(texts, QStringList({"7", "7", "7", "", "7"}));
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

using AutoFillScheduleTest = ScheduleControllerTest;

// A filled automatic start or duration moves the row's bars, so that the refreshed cells show
// what was filled; one undo puts every bar back.
TEST_F(AutoFillScheduleTest, AutomaticColumnsScheduleTheFilledRows)
{
    chart.Columns()->Add(TGanttColumnEditorType::etAutoStart);
    chart.Columns()->Add(TGanttColumnEditorType::etAutoDuration);
    std::vector<TGanttBaseBar*> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(Task(NewRow(), Mon + i, Mon + i + 1));
    for (const auto& row : chart.Rows())
        row->UpdateAutoValues();
    // An integer series in the duration column: 1 and 2 days go on with 3 and 4.
    chart.Rows()[0]->Cells(1)->SetText("1");
    chart.Rows()[1]->Cells(1)->SetText("2");
    undo()->Clear();

    Drag(chart, 0, 1, 3, 1, 1);
    EXPECT_DOUBLE_EQ(bars[2]->GetEffectiveDuration(), 3);
    EXPECT_DOUBLE_EQ(bars[3]->GetEffectiveDuration(), 4);
    const QString threeDays = chart.Rows()[2]->Cells(1)->Text();
    chart.Rows()[2]->UpdateAutoValues();
    EXPECT_EQ(chart.Rows()[2]->Cells(1)->Text(), threeDays) << "a refresh keeps what was filled";

    // The start of the first row repeated: every row below starts there.
    Drag(chart, 0, 0, 3, 0, 0);
    for (TGanttBaseBar* bar : bars)
        EXPECT_EQ(bar->StartDate(), Mon);
    EXPECT_EQ(chart.Rows()[3]->Cells(0)->Text(), chart.Rows()[0]->Cells(0)->Text());
    EXPECT_EQ(undo()->UndoStack().size(), 2u);

    undo()->Undo();
    EXPECT_EQ(chart.Rows()[3]->GetBar(0)->StartDate(), Mon + 3);
}

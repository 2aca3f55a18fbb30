/*
 * Checks how an AI answer's prose becomes chart rows. ExtractJsonText cuts the JSON out of the
 * surrounding text, and ReadIsoDateTime reads the dates in it. ReadAiTaskList turns the cut into
 * tasks, keeping those read before the first bad one and naming the fault in Error. AddAiTasks
 * then inserts the tasks as task bars under a single undo entry. Every test works on plain strings
 * or a bare TGanttChart, with no window or network.
 */
#include <gtest/gtest.h>

#include "aitasklist.h"
#include "datetime.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "testutil.h"

// The cut starts at the first '[' or '{', even when that opener is only a bracketed number in the
// prose. Braces and brackets keep separate depths, and the cut ends only when both are back at
// zero, which is why "[{]}" comes back whole. Characters inside a string count toward neither
// depth. When the opener is never closed, as in "[[1]", the cut runs to the end of the text. Text
// with no opener comes back trimmed, and blank text comes back empty.
TEST(AiTaskList, JsonIsCutOutOfTheProse)
{
    const struct {
        const char* Answer;
        const char* Cut;
    } cases[] = {
        {"Here: [{\"a\":1}] done.", "[{\"a\":1}]"},
        {"See [1] first. {\"a\":2}", "[1]"},
        {"  {\"a\":\"}]\"} tail", "{\"a\":\"}]\"}"},
        {"{\"a\":\"x\\\"}\"} tail", "{\"a\":\"x\\\"}\"}"},  // an escaped quote stays in the string
        {"{\"a\":\"x\\\\\"} tail", "{\"a\":\"x\\\\\"} tail"},  // so does a quote after an escaped backslash
        {"[{]}", "[{]}"},           // braces and brackets are counted apart
        {"no json ", "no json"},
        {" \t ", ""},
        {"[[1]", "[[1]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractJsonText(QString::fromUtf8(c.Answer)), QString::fromUtf8(c.Cut)) << c.Answer;
}

// A time with an offset is moved to UTC: 09:00 at +08:00 becomes 01:00. A time with Z or with no
// zone keeps 09:00, and a date alone reads as midnight. A dotted day-first form and empty text
// both fail.
TEST(AiTaskList, DatesAreReadAsWrittenOrMovedToUtc)
{
    const struct {
        const char* Text;
        bool Ok;
        int Hour;
    } cases[] = {
        {"2025-08-11T09:00:00+08:00", true, 1}, {"2025-08-11T09:00:00Z", true, 9}, {"2025-08-11T09:00:00", true, 9},
        {"2025-08-11", true, 0},                 {"11.08.2025", false, 0},         {"", false, 0},
    };
    for (const auto& c : cases) {
        // Seeded with -1, so a success that never wrote the value could not match the expected
        // day.
        TDateTime value = -1;
        ASSERT_EQ(ReadIsoDateTime(QString::fromLatin1(c.Text), value), c.Ok) << c.Text;
        if (c.Ok) {
            // TDateTime counts days, so an hour adds a fraction of a day: hour 9 adds 9/24 =
            // 0.375.
            EXPECT_DOUBLE_EQ(value, EncodeDate(2025, 8, 11) + c.Hour / 24.0) << c.Text;
        }
    }
}

// Tasks are read in order, and the first bad one stops the reading. Earlier tasks are kept and the
// message names the fault: with three tasks whose second lacks EndTime, one task comes back and
// the error names EndTime. Entries that are not objects are skipped without an error. Only the
// first cut is read, so "[1]" in the prose yields no task at all. Unreadable or out-of-range date
// text is quoted back in the error, and text that is not JSON, is cut off or is empty reports
// invalid JSON.
TEST(AiTaskList, TasksAreReadUntilTheFirstFailure)
{
    const struct {
        const char* Answer;
        int Tasks;
        const char* Error;  // part of the message; "" for none
    } cases[] = {
        {"Sure! [{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"Preparation\"}] Bye.", 1, ""},
        {"[1, {\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":7}, \"x\"]", 1, ""},
        {"Mind [1] first: [{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"P\"}]", 0, ""},
        {"[]", 0, ""},
        {"[{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"A\"},"
         "{\"StartTime\":\"2025-08-11\",\"TaskName\":\"B\"},"
         "{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"C\"}]",
         1, "EndTime"},
        {"{\"StartTime\":\"soon\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"A\"}", 0, "soon"},
        {"{\"StartTime\":\"0001-01-01\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"A\"}", 0, "0001-01-01"},
        {"{\"StartTime\":\"2025-01-01\",\"EndTime\":\"9999-12-31\",\"TaskName\":\"A\"}", 0, "9999-12-31"},
        {"no json here", 0, "Invalid JSON format"},
        {"[1,", 0, "Invalid JSON format"},
        {"", 0, "Invalid JSON format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        const TAiTaskList list = ReadAiTaskList(QString::fromUtf8(c.Answer));
        EXPECT_EQ(static_cast<int>(list.Tasks.size()), c.Tasks);
        // An empty Error expects no message at all; otherwise only the given part has to appear.
        if (*c.Error) {
            EXPECT_TRUE(list.Error.contains(QString::fromUtf8(c.Error))) << list.Error.toStdString();
        } else {
            EXPECT_TRUE(list.Error.isEmpty()) << list.Error.toStdString();
        }
    }
    // A numeric TaskName comes through as its text. An end before the start is still read without
    // an error.
    const TAiTaskList numbered = ReadAiTaskList(
        "[{\"StartTime\":\"2025-08-29\",\"EndTime\":\"2025-08-11\",\"TaskName\":7}]");
    ASSERT_EQ(numbered.Tasks.size(), 1u);
    EXPECT_EQ(numbered.Tasks[0].Name, QStringLiteral("7"));
}

TEST(AiTaskList, TasksBecomeRowsInOneUndoEntry)
{
    TGanttChart chart;
    chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
    // The chart already holds one row, so the two tasks land at absolute rows 1 and 2, making
    // three rows in all.
    chart.DataController()->AddRow();
    // Cleared so that the single undo entry counted below can only be the insert's.
    chart.UndoRedoStack()->Clear();
    // New bars take the default task bar colour, which is checked on the first bar below.
    chart.OptionsView()->DefaultTaskBarOptions()->SetColor(0x00FF00);
    const TAiTaskList list = ReadAiTaskList(
        "[{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"Preparation\"},"
        "{\"StartTime\":\"2025-09-09\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"Work\"}]");
    ASSERT_TRUE(list.Error.isEmpty());
    AddAiTasks(&chart, list.Tasks);
    ASSERT_EQ(chart.AbsoluteRowCount(), 3);
    TGanttRow* first = chart.GetAbsoluteGanttRow(1);
    EXPECT_EQ(first->GetGanttCell(0)->Text(), QStringLiteral("Preparation"));
    ASSERT_EQ(first->BarCount(), 1);
    EXPECT_EQ(first->GetBar(0)->BarType(), TGanttBarType::btTaskBar);
    EXPECT_DOUBLE_EQ(first->GetBar(0)->StartDate(), EncodeDate(2025, 8, 11));
    EXPECT_DOUBLE_EQ(first->GetBar(0)->EndDate(), EncodeDate(2025, 8, 29));
    EXPECT_EQ(first->GetBar(0)->Color(), 0x00FF00u);
    // An end before the start: the bar runs from the end to the start.
    EXPECT_DOUBLE_EQ(chart.GetAbsoluteGanttRow(2)->GetBar(0)->StartDate(), EncodeDate(2025, 8, 29));
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().size(), 1u);
    // Undoing that one entry removes both added rows at once.
    chart.UndoRedoStack()->Undo();
    EXPECT_EQ(chart.AbsoluteRowCount(), 1);
}

TEST(AiTaskList, OfTwoMembersWithOneNameTheFirstCounts)
{
    const QString dates = QStringLiteral(R"("StartTime":"2025-08-11","EndTime":"2025-08-29")");
    const struct {
        QString Answer;  // %1: the dates
        QString Name;
    } cases[] = {
        {R"({"TaskName":"a","Task\u004eame":"b",%1})", "a"},
        {R"({"Task\u004eame":"b","TaskName":"a",%1})", "b"},
        {R"([{"x":{"TaskName":"inner","y":[1,"]}"]},"TaskName":"outer",%1}])", "outer"},
        {"[ { \"TaskName\" : \"a \\\"q\\\" ,}\" ,\n\t\"TaskName\":\"b\", %1 } ]", R"(a "q" ,})"},
        {R"([{"TaskName":7,"TaskName":"y",%1}])", "7"},
        {R"([{"TaskName":"x",%1,"StartTime":"soon"}])", "x"},
        {R"([[{"TaskName":"in an array"}],{"TaskName":"z",%1}])", "z"},
        {R"({"TaskName":"\u00e9\ud83d\ude00",%1})", QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80")},
    };
    for (const auto& c : cases) {
        // Every case gets the same valid dates, so only the name decides whether it passes.
        const QString answer = QString(c.Answer).replace("%1", dates);
        SCOPED_TRACE(answer.toStdString());
        const TAiTaskList list = ReadAiTaskList(answer);
        EXPECT_TRUE(list.Error.isEmpty()) << list.Error.toStdString();
        ASSERT_EQ(list.Tasks.size(), 1u);
        EXPECT_EQ(list.Tasks[0].Name, c.Name);
        EXPECT_DOUBLE_EQ(list.Tasks[0].Start, EncodeDate(2025, 8, 11));
    }
}

// Answers of the AI assistant that a user can act on, and long inserts of their tasks, driven
// through the main window's AI assistant command.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ai_assistant_frm.h"
#include "aiassistanttests.h"
#include "aitasklist.h"
#include "datetime.h"
#include "fakeservice.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "inifiles.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "messagewatch.h"
#include "paths.h"
#include "progresswatch.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"


TEST_F(AiAnswers, GenerateSaysWhyAnAnswerAddsNothing)
{
    const struct {
        QString Answer;
        QStringList Shown;
        int Rows;
    } cases[] = {
        {"42", {"Error: Unsupported JSON format: must be an object or array"}, 0},
        {"\"a plan\"", {"Error: Unsupported JSON format: must be an object or array"}, 0},
        {"Mind [1] first: " + Tasks(1), {"The answer holds no tasks."}, 0},
        {"[]", {"The answer holds no tasks."}, 0},
        {"no json", {"Error: Invalid JSON format"}, 0},
        // The last instant that working-time walks reach is the last date taken.
        {Tasks(1, "2100-12-01", "2100-12-22"),
         {"Error: Task 1: The date 2100-12-22 lies outside the chart's date range (1899-12-30 to 2100-12-21)"}, 0},
        {Tasks(3).replace(R"("EndTime":"2025-08-29","TaskName":"T1")", R"("TaskName":"T1")"),
         {"Error: Task 2: The member \"EndTime\" is missing"}, 1},
        {Tasks(1, "2100-12-01", "2100-12-21"), {}, 1},
        {Tasks(1, "1899-12-30", "1900-01-02"), {}, 1},
    };
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Answer.toStdString());
            const int rows = chart()->AbsoluteRowCount();
            messages.Asked.clear();
            Ask(window, 0, TextReply(c.Answer));
            Generate(window);
            EXPECT_EQ(messages.Asked, c.Shown);
            ASSERT_EQ(chart()->AbsoluteRowCount(), rows + c.Rows);
            if (c.Rows) {
                EXPECT_EQ(chart()->GetAbsoluteGanttRow(rows)->BarCount(), 1);
            }
        }
    });
}

// A task name with control characters: the row takes U+FFFD for each, and Save writes a file
// that Open takes back as it was.
TEST_F(AiAnswers, ATaskNameWithControlCharactersIsSavedAndOpenedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("answer.gant"));
    TStandardDialogsGuard dialogs;
    const auto answer = [path](TStdDialogCall& call) {
        call.Text = path;
        return true;
    };
    dialogs.Always(TStdDialogKind::SaveFile, answer);
    dialogs.Always(TStdDialogKind::OpenFile, answer);
    const int rows = chart()->AbsoluteRowCount();
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(QStringLiteral(
                           R"([{"StartTime":"2025-08-11","EndTime":"2025-08-29","TaskName":"Design\u0000x\u0007\u001b"}])")));
        Generate(window);
    });
    const QString name = QStringLiteral("Design\uFFFDx\uFFFD\uFFFD");
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows + 1);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(rows)->GetGanttCell(0)->Text(), name);
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows + 1);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(rows)->GetGanttCell(0)->Text(), name);
}

TEST_F(AiAnswers, OfTwoMembersWithOneNameTheFirstCounts)
{
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0,
            TextReply(R"([{"StartTime":"2026-03-02","StartTime":"2026-04-02","EndTime":"2026-03-06",)"
                      R"("TaskName":"first wins?","TaskName":"second"}])"));
        Generate(window);
    });
    EXPECT_TRUE(messages.Asked.isEmpty());
    TGanttRow* row = chart()->GetAbsoluteGanttRow(chart()->AbsoluteRowCount() - 1);
    EXPECT_EQ(row->GetGanttCell(0)->Text(), "first wins?");
    ASSERT_EQ(row->BarCount(), 1);
    EXPECT_DOUBLE_EQ(row->GetBar(0)->StartDate(), EncodeDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(row->GetBar(0)->EndDate(), EncodeDate(2026, 3, 6));
}

TEST_F(AiAnswers, TheQuestionBeforeAnInsertSaysWhereAndWhyReadingStopped)
{
    // Task 150 of 300 lies past the calendar: reading stops there.
    const QString answer = Tasks(300).replace(R"("EndTime":"2025-08-29","TaskName":"T149")",
                                              R"("EndTime":"2200-01-05","TaskName":"T149")");
    const QString question = "Reading the answer stopped at task 150: The date 2200-01-05 lies outside the chart's "
                             "date range (1899-12-30 to 2100-12-21)\nThe 149 tasks before it can be added. Add them?";
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(answer));
        for (const int reply : {mrNo, mrYes}) {
            SCOPED_TRACE(reply);
            const int rows = chart()->AbsoluteRowCount();
            messages.Asked.clear();
            messages.Answers = {reply};
            Generate(window);
            EXPECT_EQ(messages.Asked, QStringList{question});
            EXPECT_EQ(chart()->AbsoluteRowCount(), rows + (reply == mrYes ? 149 : 0));
        }
    });
}

TEST_F(AiAnswers, AFailedRequestShowsNoStatusWithoutAnHttpAnswer)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/answer").arg(closed.serverPort());
    closed.close();
    TIniFile(OptionIni()).WriteString("AIServices", "ClaudeAddress", refused);
    fake.Silent = true;
    InAssistant([&](TfrmAI_Assistant& window) {
        window.CloudAI1->TimeoutMs = 200;
        const struct {
            int Item;
            const char* Shown;
        } cases[] = {{0, "No answer from OpenAI within 0.2 s"}, {1, "Connection refused"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Shown);
            Ask(window, c.Item, QByteArray());
            EXPECT_EQ(window.Memo2->toPlainText(), QString::fromLatin1(c.Shown));
        }
    });
}

TEST_F(AiAnswers, ALongAnswerShowsWhatCanBeReadAndGeneratesFromAllOfIt)
{
    QString indented = Tasks(3000);
    indented.replace("},{", "},\n    {");
    const struct {
        QString Answer;
        int Tasks;
        bool Shortened;
    } cases[] = {
        {Tasks(50000), 50000, true},  // one line of 5 MB
        {indented, 3000, true},       // more lines than a person reads
        {Tasks(3), 3, false},
    };
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Tasks);
            Ask(window, 0, TextReply(c.Answer));
            const QString shown = window.Memo2->toPlainText();
            EXPECT_LE(shown.size(), 100000);
            for (const QString& line : shown.split('\n'))
                ASSERT_LE(line.size(), 10000);
            EXPECT_EQ(shown == c.Answer, !c.Shortened);
            // The note says the rest is kept; a part cannot be edited as if it were the answer.
            EXPECT_EQ(!window.AnswerNote->isHidden(), c.Shortened);
            EXPECT_EQ(window.Memo2->isReadOnly(), c.Shortened);
            if (c.Shortened) {
                EXPECT_TRUE(window.AnswerNote->text().contains(QString::number(c.Answer.size())));
            }
            if (c.Tasks == 50000) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_long_answer"));
            }
            const int rows = chart()->AbsoluteRowCount();
            messages.Asked.clear();
            messages.Answers = {mrYes};
            Generate(window);
            EXPECT_EQ(messages.Asked.size(), c.Tasks > TfrmAI_Assistant::LargeTaskCount ? 1 : 0);
            ASSERT_EQ(chart()->AbsoluteRowCount(), rows + c.Tasks);
            EXPECT_EQ(chart()->GetAbsoluteGanttRow(rows + c.Tasks - 1)->GetGanttCell(0)->Text(),
                      QStringLiteral("T%1").arg(c.Tasks - 1));
        }
    });
}

TEST_F(AiAnswers, AToolCallReadsTheSameForEveryService)
{
    const char* arguments = R"({"StartTime":"2025-08-11","EndTime":"2025-08-29","Task":"Preparation"})";
    const QByteArray chatToolCall =
        R"({"choices":[{"message":{"role":"assistant","content":null,"tool_calls":[{"id":"c1","type":"function",)"
        R"("function":{"name":"AddDesks","arguments":"{\"Task\":\"Preparation\"}"}}]},"finish_reason":"tool_calls"}]})";
    const QByteArray replies[] = {
        chatToolCall,
        QByteArray(R"({"content":[{"type":"tool_use","id":"t1","name":"AddDesks","input":)") + arguments +
            R"(}],"stop_reason":"tool_use"})",
        QByteArray(R"({"candidates":[{"content":{"parts":[{"functionCall":{"name":"AddDesks","args":)") + arguments +
            R"(}}]}}]})",
        chatToolCall,
        chatToolCall,
        chatToolCall,
    };
    InAssistant([&](TfrmAI_Assistant& window) {
        for (int item = 0; item < 6; ++item) {
            SCOPED_TRACE(window.ComboBox1->itemText(item).toStdString());
            Ask(window, item, replies[item]);
            EXPECT_EQ(window.Memo2->toPlainText(), "200\n" + ResStr(TResId::rsAiNoAnswerText));
            EXPECT_FALSE(window.Button_GenerateGanttTasks->isEnabled());
        }
    });
    EXPECT_EQ(ResStr(TResId::rsAiNoAnswerText), QStringLiteral("The service answered without text."));
}

TEST_F(AiAnswers, CancellingALongInsertLeavesTheProjectAndItsUndoAsTheyWere)
{
    TGanttUndoRedoStack* undo = chart()->UndoRedoStack();
    undo->Clear();
    undo->SetMaxStackSize(3);
    for (int i = 0; i < 4; ++i)
        chart()->DataController()->AddRow();  // the undo stack is full
    chart()->GetAbsoluteGanttRow(0)->GetGanttCell(0)->SetText("kept");
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(Tasks(3000)));
        window.ProgressAfterMs = 0;
        // Once with the undo stack full, once with a redo entry and the project unmodified.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            if (round == 1) {
                undo->Undo();
                chart()->SetModified(false);
            }
            const QStringList project = Project(chart());
            const QStringList stacks = UndoStacks(chart());
            const bool modified = chart()->Modified();
            messages.Answers = {mrYes};  // add all 3000
            const int rowsBefore = chart()->AbsoluteRowCount();
            TProgressWatch watch(window, "ai_insert_progress",
                                 [&] { return chart()->AbsoluteRowCount() > rowsBefore; });
            Generate(window);
            EXPECT_TRUE(watch.Pressed);
            EXPECT_EQ(Project(chart()), project);
            EXPECT_EQ(UndoStacks(chart()), stacks);
            EXPECT_EQ(chart()->Modified(), modified);
            EXPECT_EQ(messages.Asked.size(), round + 1);  // only the question
        }
    });
}

TEST_F(AiAnswers, ALongInsertShowsItsProgressAndIsOneUndoEntry)
{
    chart()->UndoRedoStack()->Clear();
    const QStringList before = Project(chart());
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(Tasks(300)));
        window.ProgressAfterMs = 0;
        messages.Answers = {mrYes};
        TProgressWatch watch(window, "ai_insert_progress");
        Generate(window);
        EXPECT_TRUE(watch.Shown);
        EXPECT_FALSE(window.findChild<QProgressDialog*>());
    });
    EXPECT_EQ(chart()->AbsoluteRowCount(), before.size() - 1 + 300);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(chart()->AbsoluteRowCount() - 1)->GetGanttCell(0)->Text(), "T299");
    EXPECT_TRUE(chart()->Modified());
    ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);
    chart()->UndoRedoStack()->Undo();
    EXPECT_EQ(Project(chart()), before);
}

// The message about a task the answer spoils comes after the tasks before it are in: no
// progress window stands over it, and its OK closes it.
TEST_F(AiAnswers, AMessageAfterALongInsertIsNotUnderItsProgress)
{
    InAssistant([&](TfrmAI_Assistant& window) {
        QString answer = Tasks(TfrmAI_Assistant::LargeTaskCount);
        answer.insert(answer.size() - 1, QStringLiteral(R"(,{"StartTime":"someday","EndTime":"2025-08-29","TaskName":"X"})"));
        Ask(window, 0, TextReply(answer));
        window.ProgressAfterMs = 0;
        const int rows = chart()->AbsoluteRowCount();
        TProgressWatch progress(window, "ai_insert_progress");
        TMessageWatch watch(QStringLiteral("ai_insert_message"));
        Generate(window);
        EXPECT_TRUE(progress.Shown);
        ASSERT_EQ(watch.Texts.size(), 1) << watch.Texts.join('|').toStdString();
        EXPECT_TRUE(watch.Texts[0].contains(QLatin1String("someday"))) << watch.Texts[0].toStdString();
        EXPECT_EQ(watch.Covered, 0);
        EXPECT_EQ(watch.Stuck, 0);
        EXPECT_EQ(chart()->AbsoluteRowCount(), rows + TfrmAI_Assistant::LargeTaskCount);
        EXPECT_FALSE(window.findChild<QProgressDialog*>());
    });
}

TEST(AiTaskInsert, ListenersHearOfAnInsertOnce)
{
    // A listener that walks every row on each notice (the main window's predecessor column)
    // would make the insert quadratic if it heard of each row.
    TGanttChart chart;
    chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
    int notices = 0;
    chart.OnDataModified = [&](TObject*, const QString&) { ++notices; };
    const TAiTaskList list = ReadAiTaskList(Tasks(50));
    ASSERT_EQ(list.Tasks.size(), 50u);
    EXPECT_TRUE(AddAiTasks(&chart, list.Tasks));
    EXPECT_EQ(chart.AbsoluteRowCount(), 50);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(chart.Modified());
    EXPECT_TRUE(chart.OnDataModified);
}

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
#include <algorithm>
#include <set>

#include "ai_assistant_frm.h"
#include "aiassistanttests.h"
#include "aitasklist.h"
#include "bulkprogress.h"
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
    // Each case is answered and generated on the same chart. Rows counts what Generate adds, and
    // Shown must be every message box shown. A missing member in task 2 of 3 still adds task 1.
    // With "Mind [1] first" no rows are added even though a valid array follows. Dates from
    // 1899-12-30 up to 2100-12-21 are taken, and 2100-12-22 is refused.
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
            // ASSERT ends the cases at a wrong count, because the bar check reads row index rows,
            // which exists only when a row was added.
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
    // Save and Open both get this one path, so Open reads back the file that Save just wrote.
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
    // No message box may appear during Save or Open.
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows + 1);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(rows)->GetGanttCell(0)->Text(), name);
}

TEST_F(AiAnswers, OfTwoMembersWithOneNameTheFirstCounts)
{
    InAssistant([&](TfrmAI_Assistant& window) {
        // The two StartTime members are a month apart, and only the first, 2 March 2026, lies
        // before the end on 6 March. The bar's start therefore shows which member was taken, and
        // the row's name does the same for TaskName.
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

// A number given as a task name names the row as the answer wrote it, in an array and as a
// single task object, with blanks around it or not, also beyond what a double holds.
TEST_F(AiAnswers, ANumberAsTaskNameIsKeptAsWritten)
{
    // Forms that going through a double would not give back: trailing zeros (1.50), exponents,
    // negative zero, more digits than a double keeps, and magnitudes past its range (1e400).
    const QStringList names = {"0.1", "1.50", "1e3", "-0", "1E+02", "12345678901234567890", "-2.50e-3", "7",
                               "1e400", "-1.5E+400"};
    QStringList tasks;
    for (const QString& name : names)
        tasks << QStringLiteral(R"({"StartTime":"2025-08-11","EndTime":"2025-08-29","TaskName": %1 })").arg(name);
    // A single object after prose, with the name written before the dates.
    const QString one = QStringLiteral(R"(The task: {"TaskName":0.30,"StartTime":"2025-08-11","EndTime":"2025-08-29"})");
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const QString& answer : {QLatin1Char('[') + tasks.join(QStringLiteral(",\n")) + QLatin1Char(']'), one}) {
            const int rows = chart()->AbsoluteRowCount();
            Ask(window, 0, TextReply(answer));
            Generate(window);
            QStringList made;
            for (int i = rows; i < chart()->AbsoluteRowCount(); ++i)
                made << chart()->GetAbsoluteGanttRow(i)->GetGanttCell(0)->Text();
            // made holds the names of the rows each answer added, in order; the single object must
            // give 0.30 with its zero.
            EXPECT_EQ(made, answer == one ? QStringList{"0.30"} : names);
        }
    });
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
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
        // The same answer is generated twice. No adds none of the 149 tasks before task 150, Yes
        // adds all of them, and each time the question is the only message.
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
    // Listening and then closing leaves a local port that nothing listens on. It is written as the
    // Claude address before the window opens.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/answer").arg(closed.serverPort());
    closed.close();
    TIniFile(OptionIni()).WriteString("AIServices", "ClaudeAddress", refused);
    // The fake stays silent, so item 0, OpenAI, times out after the 200 ms set below, shown as 0.2
    // s, while item 1 meets the closed port. Neither box text has a status line in front.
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

// A service that answers with a redirect gets the request no further: the other address
// receives neither the key nor the prompt, and the answer box says what the service answered
// and where it pointed. Each service's way of sending its key is covered.
TEST_F(AiAnswers, ARedirectIsReportedAndNotFollowed)
{
    // A second service that would give a valid answer. Its request list must stay empty, showing
    // that no redirect was followed to it.
    TFakeService elsewhere;
    elsewhere.Body = TextReply(Tasks(1));
    const QString target = elsewhere.Address("/stolen");
    const struct {
        int Status;
        const char* Reason;
        QByteArray Location;
        QString Shown;  // after the service's name
    } cases[] = {
        {301, "Moved Permanently", target.toLatin1(),
         " answered 301 Moved Permanently and pointed the request to " + target + "."},
        {302, "Found", target.toLatin1(), " answered 302 Found and pointed the request to " + target + "."},
        {307, "Temporary Redirect", target.toLatin1(),
         " answered 307 Temporary Redirect and pointed the request to " + target + "."},
        {308, "Permanent Redirect", target.toLatin1(),
         " answered 308 Permanent Redirect and pointed the request to " + target + "."},
        // An address relative to the service's own, and none at all.
        {307, "Temporary Redirect", "/v2/answer",
         " answered 307 Temporary Redirect and pointed the request to " + fake.Address("/v2/answer") + "."},
        {308, "Permanent Redirect", QByteArray(),
         " answered 308 Permanent Redirect, a redirect that names no address. The request was not sent anywhere "
         "else."},
    };
    // Appended only when the redirect names an address.
    const QString notSent =
        QStringLiteral(" The request was not sent there: the key and the prompt go to the service's own address only.");
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const auto& c : cases) {
            // OpenAI, Claude and Gemini: the key in three different headers.
            for (int item = 0; item < 3; ++item) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Status).arg(QString::fromLatin1(c.Location)).arg(item).toStdString());
                fake.Status = c.Status;
                fake.Reason = c.Reason;
                fake.Headers = c.Location.isEmpty() ? QByteArray() : "Location: " + c.Location + "\r\n";
                fake.Requests.clear();
                Ask(window, item, TextReply(QStringLiteral("a body that is no answer")));
                // Exactly one request reaches the fake each time: even the relative Location,
                // which points back at the fake, is not requested.
                ASSERT_EQ(fake.Requests.size(), 1u);
                // Status, a line break, the service's name as the combo lists it, the case text
                // and, when a Location was sent, notSent.
                const QString shown = QString::number(c.Status) + QLatin1Char('\n') + window.ComboBox1->itemText(item) +
                                      c.Shown + (c.Location.isEmpty() ? QString() : notSent);
                EXPECT_EQ(window.Memo2->toPlainText(), shown);
                EXPECT_FALSE(window.Button_GenerateGanttTasks->isEnabled());
            }
            // Taken once, after the last of the three services has answered the 307 case that
            // points to the other service.
            if (c.Status == 307 && c.Location == target.toLatin1()) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_redirect"));
            }
        }
    });
    EXPECT_TRUE(elsewhere.Requests.empty());
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
}

TEST_F(AiAnswers, ALongAnswerShowsWhatCanBeReadAndGeneratesFromAllOfIt)
{
    QString indented = Tasks(3000);
    // Puts each task after the first on a line of its own, 3000 lines in all.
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
            // The box shows at most 100000 characters and no line over 10000. It equals the answer
            // only when the answer is short.
            EXPECT_LE(shown.size(), 100000);
            for (const QString& line : shown.split('\n'))
                ASSERT_LE(line.size(), 10000);
            EXPECT_EQ(shown == c.Answer, !c.Shortened);
            // The note says the rest is kept; a part cannot be edited as if it were the answer.
            EXPECT_EQ(!window.AnswerNote->isHidden(), c.Shortened);
            EXPECT_EQ(window.Memo2->isReadOnly(), c.Shortened);
            if (c.Shortened) {
                // The note gives the full answer's length in characters.
                EXPECT_TRUE(window.AnswerNote->text().contains(QString::number(c.Answer.size())));
            }
            if (c.Tasks == 50000) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_long_answer"));
            }
            const int rows = chart()->AbsoluteRowCount();
            messages.Asked.clear();
            messages.Answers = {mrYes};
            Generate(window);
            // Only more than LargeTaskCount tasks brings a question, and mrYes lets them all in.
            // The last new row is named T with count - 1, as the first task is T0.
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
    // A chat-style reply with null content and a tool call, used for items 0 and 3 to 5. Items 1
    // and 2 get the tool_use and functionCall forms with the same task-like arguments. None holds
    // text, so every service shows status 200 and the no-text message, and Generate is disabled.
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
    // Pins the wording that the box checks above compare against.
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
            // Round 1 undoes one entry, which leaves a redo entry, and marks the project
            // unmodified. The cancelled insert must keep both.
            if (round == 1) {
                undo->Undo();
                chart()->SetModified(false);
            }
            const QStringList project = Project(chart());
            const QStringList stacks = UndoStacks(chart());
            const bool modified = chart()->Modified();
            messages.Answers = {mrYes};  // add all 3000
            const int rowsBefore = chart()->AbsoluteRowCount();
            // Cancel is pressed at the first look after rows have begun to be added, so the insert
            // stops part way.
            TProgressWatch watch(window, "ai_insert_progress",
                                 [&] { return chart()->AbsoluteRowCount() > rowsBefore; });
            Generate(window);
            EXPECT_TRUE(watch.Pressed);
            EXPECT_EQ(Project(chart()), project);
            EXPECT_EQ(UndoStacks(chart()), stacks);
            EXPECT_EQ(chart()->Modified(), modified);
            // Asked is not cleared between rounds, so it holds one question after round 0 and two
            // after round 1.
            EXPECT_EQ(messages.Asked.size(), round + 1);  // only the question
        }
    });
}

// Escape on the progress window takes the insert back in steps with events let in between,
// whether pressed while the tasks are added or once all are in, and the project and its undo
// are then as they were.
TEST_F(AiAnswers, EscapeTakesALongInsertBackOverSeveralEventLoopTurns)
{
    constexpr int count = 3000;
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(Tasks(count)));
        window.ProgressAfterMs = 0;
        for (const bool allIn : {false, true}) {
            SCOPED_TRACE(allIn ? "all in" : "adding");
            const QStringList project = Project(chart());
            const QStringList stacks = UndoStacks(chart());
            const bool modified = chart()->Modified();
            const int before = chart()->AbsoluteRowCount();
            int atPress = -1;
            qint64 now = 0;
            // The test's own clock moves on 100 ms at each look and presses Escape once. It does
            // so when half of the 3000 tasks are in or, in the second round, when all are in and
            // the chart has left update mode.
            TBulkProgress::SetClock([&] {
                auto* progress = window.findChild<QProgressDialog*>();
                const int rows = chart()->AbsoluteRowCount();
                const bool due = allIn ? rows == before + count && !chart()->IsInUpdateMode() : rows >= before + count / 2;
                if (atPress < 0 && due && progress && progress->isVisible()) {
                    atPress = rows;
                    QTest::keyClick(progress, Qt::Key_Escape);
                }
                return now += TProgressWatch::TickMs;
            });
            // Every turn of the event loop after the press sees how many rows are left.
            std::set<int> seen;
            // A zero-interval timer fires on each turn of the event loop.
            QTimer turns;
            turns.setInterval(0);
            QObject::connect(&turns, &QTimer::timeout, [&] {
                if (atPress >= 0)
                    seen.insert(chart()->AbsoluteRowCount());
            });
            turns.start();
            messages.Answers = {mrYes};
            Generate(window);
            // Cleared before the ASSERT below can leave the lambda, since the clock refers to
            // locals of this loop pass.
            TBulkProgress::SetClock(nullptr);
            ASSERT_GT(atPress, before);
            const auto between = std::count_if(seen.begin(), seen.end(),
                                               [&](int rows) { return rows > before && rows < atPress; });
            // At least 10 distinct row counts strictly between the count before and the count at
            // the press mean the removal took at least 10 turns.
            EXPECT_GE(between, 10);
            EXPECT_EQ(Project(chart()), project);
            EXPECT_EQ(UndoStacks(chart()), stacks);
            EXPECT_EQ(chart()->Modified(), modified);
        }
    });
    EXPECT_EQ(messages.Asked.size(), 2);  // only the questions
}

// A Generate after an undo drops the redo entry of the tasks undone: a large one leaves the
// stack at once and is freed over several turns of the event loop, not in one stretch.
TEST_F(AiAnswers, AGenerateAfterAnUndoFreesTheRedoEntryItDropsBetweenEvents)
{
    constexpr int count = 5000;
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(Tasks(count)));
        messages.Answers = {mrYes};
        Generate(window);
        const int rows = chart()->AbsoluteRowCount();
        TGanttUndoRedoStack* stack = chart()->UndoRedoStack();
        // Undoing the 5000 tasks must leave exactly one redo entry.
        stack->Undo();
        ASSERT_EQ(stack->RedoStack().size(), 1u);
        // The first task's cells, which the redo entry alone holds and frees last.
        const std::vector<TUndoRow>& kept = stack->RedoStack().back()->Rows;
        ASSERT_GT(kept.size(), static_cast<size_t>(count));
        // The weak pointer shows when those cells are freed without keeping them alive.
        const std::weak_ptr<const TUndoCells> cells = kept[kept.size() - count].Cells;
        ASSERT_FALSE(cells.expired());
        // Every turn of the event loop sees whether the entry has left the stack unfreed.
        int unfreed = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (stack->RedoStack().empty() && !cells.expired())
                ++unfreed;
        });
        turns.start();
        messages.Answers = {mrYes};
        // Adds the 5000 tasks again, bringing the count back to rows, and drops the redo entry.
        Generate(window);
        EXPECT_EQ(chart()->AbsoluteRowCount(), rows);
        EXPECT_TRUE(stack->RedoStack().empty());
        // Up to 100 more turns are let through for the freeing to end.
        for (int i = 0; !cells.expired() && i < 100; ++i)
            QCoreApplication::processEvents();
        turns.stop();
        EXPECT_TRUE(cells.expired());
        // At least one turn saw the stack empty while the cells still lived, so freeing happened
        // after the entry left the stack.
        EXPECT_GE(unfreed, 1);
    });
}

TEST_F(AiAnswers, ALongInsertShowsItsProgressAndIsOneUndoEntry)
{
    chart()->UndoRedoStack()->Clear();
    // Project gives one line more than there are rows, as the count check below uses: size - 1 +
    // 300.
    const QStringList before = Project(chart());
    InAssistant([&](TfrmAI_Assistant& window) {
        Ask(window, 0, TextReply(Tasks(300)));
        window.ProgressAfterMs = 0;
        messages.Answers = {mrYes};
        TProgressWatch watch(window, "ai_insert_progress");
        Generate(window);
        EXPECT_TRUE(watch.Shown);
        // No progress window is left once Generate returns.
        EXPECT_FALSE(window.findChild<QProgressDialog*>());
    });
    EXPECT_EQ(chart()->AbsoluteRowCount(), before.size() - 1 + 300);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(chart()->AbsoluteRowCount() - 1)->GetGanttCell(0)->Text(), "T299");
    EXPECT_TRUE(chart()->Modified());
    // The 300 tasks form a single undo entry, and undoing it restores the lines taken before.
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
        // One task with the date someday goes before the closing bracket, after LargeTaskCount
        // valid tasks, so exactly LargeTaskCount rows are expected.
        answer.insert(answer.size() - 1, QStringLiteral(R"(,{"StartTime":"someday","EndTime":"2025-08-29","TaskName":"X"})"));
        Ask(window, 0, TextReply(answer));
        window.ProgressAfterMs = 0;
        const int rows = chart()->AbsoluteRowCount();
        TProgressWatch progress(window, "ai_insert_progress");
        TMessageWatch watch(QStringLiteral("ai_insert_message"));
        Generate(window);
        EXPECT_TRUE(progress.Shown);
        // One message is expected, and it names the bad date.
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
    // Counts every OnDataModified notice. The 50 rows must bring exactly one, and the handler must
    // still be set afterwards.
    chart.OnDataModified = [&](TObject*, const QString&) { ++notices; };
    const TAiTaskList list = ReadAiTaskList(Tasks(50));
    ASSERT_EQ(list.Tasks.size(), 50u);
    EXPECT_TRUE(AddAiTasks(&chart, list.Tasks));
    EXPECT_EQ(chart.AbsoluteRowCount(), 50);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(chart.Modified());
    EXPECT_TRUE(chart.OnDataModified);
}

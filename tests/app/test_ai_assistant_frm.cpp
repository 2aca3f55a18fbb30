#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "ai_assistant_frm.h"
#include "fakeservice.h"
#include "ganttchart.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "inifiles.h"
#include "messages.h"
#include "paths.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// The JSON task array sits inside the chat content, with prose before and after it, so Generate
// must find the array within the surrounding text; this single task becomes one row.
const char* TaskAnswer =
    R"({"choices":[{"message":{"content":"Here you are:\n[{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-29\",\"TaskName\":\"Preparation\"}]\nGood luck."}}]})";

// A chart with a name column, the fake OpenAI service and a key file with its key.
class AssistantWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Generation needs a column to write task names into; the test with a bare chart shows it
        // fails without one.
        chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
        // Only OpenAI is redirected, so every request the tests send goes to the fake service.
        TIniFile(OptionIni()).WriteString("AIServices", "OpenAIAddress", service.Address("/v1/chat/completions"));
        TCloudAIAPIKeys keys;
        keys.OpenAI = QStringLiteral("sk-window");
        // A key made only of blanks, used by the refusal test to show that such a key counts as
        // missing.
        keys.Claude = QStringLiteral("   ");
        ASSERT_TRUE(keys.SaveToFile(AIKeysFileName(), AIKeysPassword()));
        // The default reply for every request, until a test changes Body, Status or Reason.
        service.Body = TaskAnswer;
    }
    void TearDown() override
    {
        // Both files are removed so that each test starts without options or keys left by the one
        // before.
        QFile::remove(OptionIni());
        QFile::remove(AIKeysFileName());
    }
    static QString OptionIni() { return QDir(ConfigurationFolder()).filePath("Option.ini"); }

    void SendAndWait(TfrmAI_Assistant& window)
    {
        window.Button_Send->click();
        // Send stays disabled while a request runs, so its re-enabling marks the end of the reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Button_Send->isEnabled(); }, 10000));
    }
    // Generate Tasks reads the answer away from the main thread: waits until it is done.
    static void GenerateAndWait(TfrmAI_Assistant& window)
    {
        window.Button_GenerateGanttTasksClick();
        // The cancel button is disabled again once the background read finishes, whether it added
        // rows or reported an error.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Button_CancelRequest->isEnabled(); }, 60000));
    }

    TGanttChart chart;
    TFakeService service;
    // Collects each message shown in Asked and takes answers to questions from Answers.
    TScriptedMessageService messages;
};

} // namespace

TEST_F(AssistantWindow, OpensWithTheDefaults)
{
    TfrmAI_Assistant window(&chart);
    QStringList items;
    for (int i = 0; i < window.ComboBox1->count(); ++i)
        items << window.ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{"OpenAI", "Claude", "Gemini", "Grok", "Mistral", "DeepSeek"}));
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0);
    const QStringList prompt = window.Memo1->toPlainText().split('\n');
    ASSERT_EQ(prompt.size(), 14);
    EXPECT_EQ(prompt[1], QStringLiteral("in "));
    EXPECT_EQ(prompt[10], QString::fromUtf16(u"TaskName:=\u2018Preparation';"));
    EXPECT_EQ(window.Memo1->toPlainText().count(QChar(0xFF1B)), 6);
    // Generate stays disabled until an answer has arrived.
    EXPECT_FALSE(window.Button_GenerateGanttTasks->isEnabled());
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    EXPECT_FALSE(window.Button_RemoveAttachment->isEnabled());
    // A service missing from the combo box has no name of its own.
    EXPECT_EQ(TfrmAI_Assistant::GetServiceName(TCloudAIService::aiOllama), QStringLiteral("Unknown service"));
    window.show();
    EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant"));
}

// Each refusal adds one message, in the order of the four clicks, and none of them sends a
// request.
TEST_F(AssistantWindow, SendIsRefusedWithoutServiceKeyOrPrompt)
{
    TfrmAI_Assistant window(&chart);
    window.ComboBox1->setCurrentIndex(1);  // Claude: a key of blanks counts as none
    window.Button_Send->click();
    window.ComboBox1->setCurrentIndex(3);  // Grok: no key
    window.Button_Send->click();
    window.ComboBox1->setCurrentIndex(0);
    window.Memo1->setPlainText(" \n ");
    window.Button_Send->click();
    // Index -1 leaves no service selected.
    window.ComboBox1->setCurrentIndex(-1);
    window.Button_Send->click();
    EXPECT_EQ(messages.Asked, (QStringList{"Please configure the Claude API Key", "Please configure the Grok API Key",
                                           QString::fromUtf16(u"Please enter the prompt word\uFF01"),
                                           QString::fromUtf16(u"Please select AI server\uFF01")}));
    EXPECT_TRUE(service.Requests.empty());
}

TEST_F(AssistantWindow, AnAnswerBecomesRowsWithTaskBars)
{
    TfrmAI_Assistant window(&chart);
    window.show();
    window.Button_Send->click();
    // Send and Cancel swap states as soon as the click is handled, before any reply comes back.
    EXPECT_FALSE(window.Button_Send->isEnabled());
    EXPECT_TRUE(window.Button_CancelRequest->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Button_Send->isEnabled(); }, 10000));
    ASSERT_EQ(service.Requests.size(), 1u);
    // The OpenAI key from the key file is sent as a bearer token.
    EXPECT_EQ(service.Requests[0].Headers.value("authorization"), "Bearer sk-window");
    EXPECT_TRUE(window.Memo2->toPlainText().startsWith("Here you are:"));
    ASSERT_TRUE(window.Button_GenerateGanttTasks->isEnabled());
    EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_answer"));

    GenerateAndWait(window);
    ASSERT_EQ(chart.AbsoluteRowCount(), 1);
    EXPECT_EQ(chart.GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Preparation"));
    EXPECT_EQ(chart.GetAbsoluteGanttRow(0)->BarCount(), 1);
    EXPECT_TRUE(messages.Asked.isEmpty());

    // A failed request shows its status; Generate stays usable.
    service.Status = 401;
    service.Reason = "Unauthorized";
    service.Body = R"({"error":{"message":"bad key sk-window"}})";
    SendAndWait(window);
    // The error text is status, reason and the service's message, one per line, with the key in
    // the message replaced by stars.
    EXPECT_EQ(window.Memo2->toPlainText(), QStringLiteral("401\nUnauthorized\nbad key ***"));
    EXPECT_TRUE(window.Button_GenerateGanttTasks->isEnabled());
    GenerateAndWait(window);
    // The error text holds no task array, so Generate reports bad JSON and the chart keeps its
    // single row.
    EXPECT_EQ(messages.Asked, QStringList{"Error: Invalid JSON format"});
    EXPECT_EQ(chart.AbsoluteRowCount(), 1);
}

TEST_F(AssistantWindow, GeneratingAsksBeforeManyAndNeedsAColumn)
{
    QString many = "[";
    // Builds LargeTaskCount + 1 tasks, one more than the threshold. A comma goes before every
    // entry after the first.
    for (int i = 0; i <= TfrmAI_Assistant::LargeTaskCount; ++i)
        many += QStringLiteral("%1{\"StartTime\":\"2025-08-11\",\"EndTime\":\"2025-08-12\",\"TaskName\":\"T%2\"}")
                    .arg(i ? "," : "")
                    .arg(i);
    many += "]";
    TfrmAI_Assistant window(&chart);
    window.Memo2->setPlainText(many);
    // Answering No to the size question adds nothing; answering Yes adds all rows as a single undo
    // step.
    messages.Answers = {mrNo};
    GenerateAndWait(window);
    EXPECT_EQ(messages.Asked.size(), 1);
    EXPECT_EQ(chart.AbsoluteRowCount(), 0);
    messages.Answers = {mrYes};
    GenerateAndWait(window);
    EXPECT_EQ(chart.AbsoluteRowCount(), TfrmAI_Assistant::LargeTaskCount + 1);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().size(), 1u);

    // A chart without columns makes Generate fail with a message that starts with Error and adds
    // no rows.
    TGanttChart bare;
    TfrmAI_Assistant other(&bare);
    other.Memo2->setPlainText(many);
    messages.Asked.clear();
    GenerateAndWait(other);
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].startsWith("Error: "));
    EXPECT_EQ(bare.AbsoluteRowCount(), 0);
}

TEST_F(AssistantWindow, TheAttachmentIsShownRemovableAndBelongsToOneWindow)
{
    const QString file = QDir(ConfigurationFolder()).filePath("brief.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Build a shed");
    out.close();
    {
        TfrmAI_Assistant window(&chart);
        TStandardDialogsGuard dialogs;
        // The guard answers the open-file dialog with this file, so Upload picks it without user
        // input.
        dialogs.OpenFile(file);
        window.Button_UploadAttachment->click();
        EXPECT_TRUE(window.AttachmentLabel->text().contains("brief.txt"));
        EXPECT_TRUE(window.Button_RemoveAttachment->isEnabled());
        SendAndWait(window);
        ASSERT_EQ(service.Requests.size(), 1u);
        // The file's text travels in the request body until the attachment is removed.
        EXPECT_TRUE(service.Requests[0].Body.contains("Build a shed"));
        window.Button_RemoveAttachment->click();
        EXPECT_TRUE(window.AttachmentFileName().isEmpty());
        SendAndWait(window);
        ASSERT_EQ(service.Requests.size(), 2u);
        EXPECT_FALSE(service.Requests[1].Body.contains("Build a shed"));
        window.Button_UploadAttachment->click();
    }
    TfrmAI_Assistant next(&chart);
    // The attachment chosen in the first window does not carry over to a new one.
    EXPECT_TRUE(next.AttachmentFileName().isEmpty());
    // A file gone since it was chosen fails the send, which returns to idle.
    next.SetAttachmentFileName(QDir(ConfigurationFolder()).filePath("gone.txt"));
    next.Button_Send->click();
    // The missing file fails before any request starts, so Send is enabled again at once.
    EXPECT_TRUE(next.Button_Send->isEnabled());
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].startsWith("Error occurred while executing AI request: "));
    QFile::remove(file);
}

TEST_F(AssistantWindow, ClosingTheWindowEndsItsRequest)
{
    // The service accepts the request but never replies, keeping it pending until the window ends
    // it.
    service.Silent = true;
    {
        TfrmAI_Assistant window(&chart);
        window.show();
        window.Button_Send->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Requests.empty(); }, 10000));
        QTest::qWait(1100);  // two ticks of the progress bar
        // After about two ticks, the bar has advanced to at least 10.
        EXPECT_GE(window.ProgressBar1->value(), 10);
        window.Button2->click();
        // Clicking Button2 ends the pending request at once and re-enables Send.
        EXPECT_TRUE(window.Button_Send->isEnabled());
    }
    // Lets queued events run after the window has been destroyed.
    QTest::qWait(50);
}

TEST_F(AssistantWindow, KeyDialogMasksSavesAndReportsAFailedSave)
{
    TfrmAIOption dialog;
    // The fields are filled from the key file written in SetUp, with OpenAI first.
    EXPECT_EQ(dialog.Edits[0]->text(), QStringLiteral("sk-window"));
    for (QLineEdit* edit : dialog.Edits)
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    dialog.ShowKeys->setChecked(true);
    // The check box switches the fields from masked to plain text.
    EXPECT_EQ(dialog.Edits[2]->echoMode(), QLineEdit::Normal);
    dialog.show();
    EXPECT_TRUE(testutil::SaveScreenshot(&dialog, "ai_keys"));
    // The blanks around a key are dropped where it is entered.
    dialog.Edits[5]->setText(QStringLiteral(" deep "));
    dialog.Button3->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TCloudAIAPIKeys keys;
    keys.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    EXPECT_EQ(keys.DeepSeek, QStringLiteral("deep"));
    // The Claude key of blanks from SetUp is saved back as empty, the same trimming applied to
    // DeepSeek.
    EXPECT_EQ(keys.Claude, QString());

    // The key file's place taken by a folder: the save fails, the dialog stays open.
    QFile::remove(AIKeysFileName());
    // A folder at the key file's path makes the save fail.
    QDir().mkpath(AIKeysFileName());
    TfrmAIOption failing;
    failing.show();
    failing.Button3->click();
    EXPECT_TRUE(failing.isVisible());
    ASSERT_EQ(messages.Asked.size(), 1);
    // The error names the key file, and the dialog stays open.
    EXPECT_TRUE(messages.Asked[0].contains("aikeys.cfg"));
    // QFile::remove in TearDown cannot delete a folder, so the test removes it here.
    QDir().rmdir(AIKeysFileName());
}

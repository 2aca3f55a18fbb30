#pragma once

// The AI assistant: the user picks a language-model service, edits the prompt, may attach a
// file, sends the request and turns the JSON task list of the answer into rows with task bars.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "bulkprogress.h"
#include "cloudai.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TCustomGanttChart;
struct TNewTaskRow;
using TAiTask = TNewTaskRow;
struct TAiTaskList;
class TBackgroundWork;

class TfrmAI_Assistant : public QDialog {
public:
    explicit TfrmAI_Assistant(TCustomGanttChart* AChart, QWidget* AParent = nullptr);
    ~TfrmAI_Assistant() override;

    static QString GetServiceName(TCloudAIService AService) { return ServiceName(AService); }
    // The service of an item of the service box; false for no item.
    static bool ServiceOfItem(int AItem, TCloudAIService& AService);
    // The prompt a new window starts with.
    static QString DefaultPrompt();
    // Tasks above this many are added only when the user agrees.
    static constexpr int LargeTaskCount = 100;
    // The answer box shows at most this many characters, and lines of at most this many; a
    // longer answer is kept whole for Generate Tasks. Qt lays out a paragraph at once, and
    // megabytes of it would hold the window for seconds.
    static constexpr int AnswerBoxChars = 100000;
    static constexpr int AnswerBoxLineChars = 10000;
    // Milliseconds an insert of tasks runs before it shows its progress.
    int ProgressAfterMs = TBulkProgress::DefaultShowAfterMs;

    void LocalizeDlg();
    void GetLLMsAPIKeys();
    void Button_UploadAttachmentClick();
    void Button_SendClick();
    void Button_CancelRequestClick();
    void Button_GenerateGanttTasksClick();
    void Timer1Timer();
    void CloudAI1Executed(const TCloudAIResponse& AResponse, int AHttpStatusCode, const QString& AHttpResult);

    // The file that goes with the next request of this window; empty for none.
    const QString& AttachmentFileName() const { return FAttachmentFileName; }
    void SetAttachmentFileName(const QString& AFileName);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button_UploadAttachment = nullptr;
    QPushButton* Button_Send = nullptr;
    QPushButton* Button_CancelRequest = nullptr;
    QPushButton* Button_GenerateGanttTasks = nullptr;
    QLabel* AttachmentLabel = nullptr;
    QPushButton* Button_RemoveAttachment = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    // Says that the answer box shows part of a long answer; hidden otherwise.
    QLabel* AnswerNote = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    TCloudAI* CloudAI1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;

private:
    // A request runs, its answer is read, or tasks are read or added: Cancel ends it.
    bool Busy() const;
    // Send, Cancel, Generate, the cursor and the progress as the work running says.
    void UpdateBusy();
    void ShowProgressText();
    // Ends whatever runs; nothing of it reaches the answer box or the chart.
    void CancelWork();
    void GenerateTasks(const TAiTaskList& AList);
    // False when the user cancelled: the chart is then as it was.
    bool AddTasksWithProgress(const std::vector<TAiTask>& ATasks);
    void ShowAttachment();
    void ShowAnswer(const QString& AText);
    // The answer box's text, or the whole answer while the box shows part of it.
    QString Answer() const;

    TCustomGanttChart* FChart;
    QString FAttachmentFileName;
    QString FPromptCaption;
    QString FAnswerCaption;
    // The whole answer while the answer box shows part of it; empty otherwise.
    QString FLongAnswer;
    // Generate Tasks is usable from the first answer on.
    bool FAnswered = false;
    TBackgroundWork* FTaskReading = nullptr;
    bool FAdding = false;
    bool FCancelAdding = false;
    class QGroupBox* FPromptGroup = nullptr;
    class QGroupBox* FAnswerGroup = nullptr;
};

// The keys of the services, edited and written back to the key file.
class TfrmAIOption : public QDialog {
public:
    explicit TfrmAIOption(QWidget* AParent = nullptr);

    void LocalizeDlg();
    void LoadKeys();
    // False, with the reason shown, when the key file could not be written.
    bool SaveKeys();
    void Button3Click();

    // OpenAI, Claude, Gemini, Grok, Mistral, DeepSeek.
    class QLineEdit* Edits[6] = {};
    class QCheckBox* ShowKeys = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    TCloudAIAPIKeys FKeys;
};

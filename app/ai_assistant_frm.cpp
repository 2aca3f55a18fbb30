/*
 * Runs the AI assistant dialog and the dialog for service keys. The user picks a service, edits
 * the prompt, may attach a file and sends the request through TCloudAI; the reply comes back in
 * CloudAI1Executed and is shown by ShowAnswer, which cuts a long reply with ReadablePart and keeps
 * the whole text in FLongAnswer. Generate Tasks parses the answer on a TBackgroundWork, and
 * GenerateTasks then adds the rows through AddTasksWithProgress, asking first above
 * LargeTaskCount. A running request, a parse and an insert each make Busy true; UpdateBusy sets
 * the buttons, cursor and timer from that, and CancelWork stops all three on Cancel, close, done
 * and destruction. TfrmAIOption loads the key file into six password edits and writes the trimmed
 * keys back on OK.
 */
#include "ai_assistant_frm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "aitasklist.h"
#include "backgroundwork.h"
#include "ganttcolumns.h"
#include "ganttresources.h"
#include "texttrim.h"
#include "ganttsuite.h"
#include "messages.h"
#include "standarddialogs.h"

namespace {

// The service box's items in order.
const TCloudAIService BoxServices[] = {TCloudAIService::aiOpenAI, TCloudAIService::aiClaude,
                                       TCloudAIService::aiGemini, TCloudAIService::aiGrok,
                                       TCloudAIService::aiMistral, TCloudAIService::aiDeepSeek};

// What a person can read of an answer: at most AMaxChars characters in lines of at most
// AMaxLineChars; a line cut short ends in "…", and a last line "…" stands for the rest. Empty
// when the whole text is shown.
QString ReadablePart(const QString& AText, qsizetype AMaxChars, qsizetype AMaxLineChars)
{
    // The "…" that ends a shortened line and stands alone as the last line when text is left out.
    const QChar more(0x2026);
    // A cut never splits a character written as two UTF-16 units.
    const auto cut = [&](QString& AShown, qsizetype ASize) { AShown.truncate(WholeCharsSize(AShown, ASize)); };
    QString shown;
    bool shortened = false;
    // pos is where the next line of AText starts; the loop stops at the end of the text or once
    // shown holds AMaxChars units.
    qsizetype pos = 0;
    while (pos < AText.size() && shown.size() < AMaxChars) {
        // end is the line's line break, or the end of the text for a last line without one.
        qsizetype end = AText.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = AText.size();
        // A long line keeps AMaxLineChars - 1 units so the "…" brings it to exactly the limit:
        // with 10000 that is 9999 units plus the ellipsis. The cut then drops a lone first half of
        // a surrogate pair at the edge.
        if (end - pos > AMaxLineChars) {
            shown += QStringView(AText).mid(pos, AMaxLineChars - 1);
            cut(shown, shown.size());
            shown += more;
            shortened = true;
        } else {
            shown += QStringView(AText).mid(pos, end - pos);
        }
        // A line break is put back only where the text had one, so a text with no final break gets
        // none added.
        if (end < AText.size())
            shown += QLatin1Char('\n');
        // After the last line pos becomes size + 1, which ends the loop and keeps the check below
        // false.
        pos = end + 1;
    }
    // Either lines were left unread or the last line pushed shown past AMaxChars. Cutting to
    // AMaxChars - 2 leaves room for the line break and the "…": with 100000, 99998 units plus two
    // make 100000.
    if (pos < AText.size() || shown.size() > AMaxChars) {
        cut(shown, AMaxChars - 2);
        shown += QLatin1Char('\n');
        shown += more;
        shortened = true;
    }
    // Empty means the text fits as it is, including an empty text; ShowAnswer relies on this.
    return shortened ? shown : QString();
}

// The white bottom panel with the OK button (the default) and the Cancel button.
QWidget* OkCancelPanel(QDialog* ADialog, QPushButton*& AOk, QPushButton*& ACancel)
{
    // The panel and its buttons are children of the dialog and go with it.
    auto* panel = new QWidget(ADialog);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setMinimumHeight(41);
    auto* layout = new QHBoxLayout(panel);
    layout->addStretch();
    AOk = new QPushButton(panel);
    // As the default button, OK takes the Enter key.
    AOk->setDefault(true);
    ACancel = new QPushButton(panel);
    layout->addWidget(AOk);
    layout->addWidget(ACancel);
    // Only Cancel is wired here. Each caller connects OK itself: the assistant accepts, and the
    // options dialog saves first.
    QObject::connect(ACancel, &QPushButton::clicked, ADialog, &QDialog::reject);
    return panel;
}

} // namespace

TfrmAI_Assistant::TfrmAI_Assistant(TCustomGanttChart* AChart, QWidget* AParent) : QDialog(AParent), FChart(AChart)
{
    // A fixed-size dialog with only a close button in its title bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);
    resize(624, 441);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setMinimumHeight(43);
    auto* topLayout = new QHBoxLayout(top);
    Label1 = new QLabel(top);
    ComboBox1 = new QComboBox(top);
    // The combo box lists the services in BoxServices order, so ServiceOfItem can map an index
    // back to its service.
    for (TCloudAIService service : BoxServices)
        ComboBox1->addItem(ServiceName(service));
    Button_UploadAttachment = new QPushButton(top);
    Button_UploadAttachment->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Button_Send = new QPushButton(top);
    Button_Send->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Button_CancelRequest = new QPushButton(top);
    // Stays disabled until UpdateBusy sees work running.
    Button_CancelRequest->setEnabled(false);
    Button_GenerateGanttTasks = new QPushButton(top);
    topLayout->addWidget(Label1);
    topLayout->addWidget(ComboBox1);
    topLayout->addWidget(Button_UploadAttachment);
    topLayout->addWidget(Button_Send);
    topLayout->addWidget(Button_CancelRequest);
    topLayout->addWidget(Button_GenerateGanttTasks);
    topLayout->addStretch();
    layout->addWidget(top);

    // The attachment is shown as long as it goes with the requests, with a way to take it off.
    auto* attachment = new QWidget(this);
    auto* attachmentLayout = new QHBoxLayout(attachment);
    attachmentLayout->setContentsMargins(11, 0, 11, 4);
    AttachmentLabel = new QLabel(attachment);
    AttachmentLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Button_RemoveAttachment = new QPushButton(attachment);
    attachmentLayout->addWidget(AttachmentLabel, 1);
    attachmentLayout->addWidget(Button_RemoveAttachment);
    layout->addWidget(attachment);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(3);
    FPromptGroup = new QGroupBox(splitter);
    auto* promptLayout = new QVBoxLayout(FPromptGroup);
    Memo1 = new QPlainTextEdit(FPromptGroup);
    Memo1->setPlainText(DefaultPrompt());
    ProgressBar1 = new QProgressBar(FPromptGroup);
    // Timer1Timer steps the bar by 10 and wraps after 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    promptLayout->addWidget(Memo1);
    promptLayout->addWidget(ProgressBar1);
    FAnswerGroup = new QGroupBox(splitter);
    auto* answerLayout = new QVBoxLayout(FAnswerGroup);
    Memo2 = new QPlainTextEdit(FAnswerGroup);
    AnswerNote = new QLabel(FAnswerGroup);
    AnswerNote->setWordWrap(true);
    // Shown only while the answer box holds part of a long answer.
    AnswerNote->hide();
    answerLayout->addWidget(Memo2);
    answerLayout->addWidget(AnswerNote);
    splitter->addWidget(FPromptGroup);
    splitter->addWidget(FAnswerGroup);
    splitter->setSizes({180, 170});
    layout->addWidget(splitter, 1);

    layout->addWidget(OkCancelPanel(this, Button3, Button2));

    // CloudAI1 and FTaskReading are children of the dialog; the destructor cancels them before
    // they are destroyed.
    CloudAI1 = new TCloudAI(this);
    FTaskReading = new TBackgroundWork(this);
    // The reply of every request comes back through CloudAI1Executed.
    CloudAI1->OnExecuted = [this](TCloudAI*, const TCloudAIResponse& response, int status, const QString& result) {
        CloudAI1Executed(response, status, result);
    };
    Timer1 = new QTimer(this);
    // At 500 ms a tick, the bar passes 0, 10, …, 100 and back to 0 in 11 ticks, or 5.5 seconds.
    Timer1->setInterval(500);

    connect(Button_UploadAttachment, &QPushButton::clicked, this, [this] { Button_UploadAttachmentClick(); });
    connect(Button_RemoveAttachment, &QPushButton::clicked, this, [this] { SetAttachmentFileName(QString()); });
    connect(Button_Send, &QPushButton::clicked, this, [this] { Button_SendClick(); });
    connect(Button_CancelRequest, &QPushButton::clicked, this, [this] { Button_CancelRequestClick(); });
    connect(Button_GenerateGanttTasks, &QPushButton::clicked, this, [this] { Button_GenerateGanttTasksClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Accepting goes through done, which cancels any work still running.
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);

    LocalizeDlg();
    GetLLMsAPIKeys();
    // This matches item 0 of the combo box; Send sets the service again from the chosen item in
    // any case.
    CloudAI1->Service = TCloudAIService::aiOpenAI;
    // Kept off until the first successful answer sets FAnswered.
    Button_GenerateGanttTasks->setEnabled(false);
    // With no file set, the label reads "no attachment" and Remove is disabled.
    ShowAttachment();
    if (AParent)
        move(AParent->geometry().center() - rect().center());
}

// Ends the request, the parse and any insert while the widgets they report to still exist.
TfrmAI_Assistant::~TfrmAI_Assistant() { CancelWork(); }

// Every visible text comes from ResStr.
void TfrmAI_Assistant::LocalizeDlg()
{
    setWindowTitle(ResStr(TResId::rsAiAssistant));
    Label1->setText(ResStr(TResId::rsAiSelect));
    Button_UploadAttachment->setText(ResStr(TResId::rsAiAttachment));
    Button_Send->setText(ResStr(TResId::rsAiSend));
    Button_CancelRequest->setText(ResStr(TResId::rsCancel));
    Button_GenerateGanttTasks->setText(ResStr(TResId::rsAiGenerateTasks));
    Button_RemoveAttachment->setText(ResStr(TResId::rsAiRemoveAttachment));
    Button3->setText(ResStr(TResId::rsOK));
    Button2->setText(ResStr(TResId::rsCancel));
    FPromptGroup->setTitle(ResStr(TResId::rsAiPrompt));
    FAnswerGroup->setTitle(ResStr(TResId::rsAiAnswer));
}

void TfrmAI_Assistant::GetLLMsAPIKeys()
{
    // The keys come from the password-protected key file, and the first service is selected.
    CloudAI1->APIKeys.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    ComboBox1->setCurrentIndex(0);
}

bool TfrmAI_Assistant::ServiceOfItem(int AItem, TCloudAIService& AService)
{
    // With nothing selected, currentIndex() is -1, which gives false here.
    if (AItem < 0 || AItem >= static_cast<int>(std::size(BoxServices)))
        return false;
    AService = BoxServices[AItem];
    return true;
}

QString TfrmAI_Assistant::DefaultPrompt()
{
    const char16_t* lines[] = {
        u"information for the task of designing the Gantt chart, including Start time, End time, Task name, etc. "
        u"Please output ",
        u"in ",
        u"the following format: StartTime:= ; EndTime:= \uFF1B  TaskName:= \uFF1BTime Format the StartTime and EndTime "
        u"to ISO ",
        u"8601, return as a JSON object. You collect information from the content is as follows and return it "
        u"strictly as a JSON ",
        u"object with this exact structure:'+",
        u"'JSON object has following key-value pairs: \"StartTime\",\"EndTime\",\"TaskName\"';",
        u" If there are multiple tasks, please generate JSON objects continuously",
        u"The content is as follows:",
        u"StartTime:='2025-08-11' \uFF1B",
        u"EndTime:='2025-08-29'\uFF1B ",
        u"TaskName:=\u2018Preparation';",
        u"StartTime:='2025-08-29' \uFF1B",
        u"EndTime:='2025-09-09'\uFF1B ",
        u"TaskName:='WorkName';",
    };
    // The fragments are joined with line breaks; Send splits the prompt at the same breaks into
    // CloudAI1->Context.
    QStringList text;
    for (const char16_t* line : lines)
        text << QString::fromUtf16(line);
    return text.join(QLatin1Char('\n'));
}

void TfrmAI_Assistant::SetAttachmentFileName(const QString& AFileName)
{
    // An empty name removes the attachment, which is how the Remove button uses this.
    FAttachmentFileName = AFileName;
    ShowAttachment();
}

void TfrmAI_Assistant::ShowAttachment()
{
    const bool attached = !FAttachmentFileName.isEmpty();
    // The path is shown with the platform's separators.
    AttachmentLabel->setText(attached ? ResStr(TResId::rsAiAttachment) + QStringLiteral(": ") +
                                            QDir::toNativeSeparators(FAttachmentFileName)
                                      : ResStr(TResId::rsAiNoAttachment));
    Button_RemoveAttachment->setEnabled(attached);
}

void TfrmAI_Assistant::Button_UploadAttachmentClick()
{
    const QString filter = QStringLiteral(
        "Txt File (*.txt);;PDF File (*.pdf);;CSV File (*.csv);;Picture (*.jpg *.jpeg *.png *.gif *.bmp *.svg "
        "*.webp *.avif *.tiff *.tif);;All files (*)");
    QString fileName;
    // The dialog opens in the Documents folder. When it returns false, the attachment stays as it
    // was; a chosen file is stored as an absolute path.
    if (StandardDialogs::OpenFile(this, ResStr(TResId::rsAiOpenTitle),
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter,
                                  fileName))
        SetAttachmentFileName(QFileInfo(fileName).absoluteFilePath());
}

// True while any of three things runs: a request, the parse of an answer, or an insert of tasks.
bool TfrmAI_Assistant::Busy() const { return CloudAI1->Running() || FTaskReading->Running() || FAdding; }

void TfrmAI_Assistant::UpdateBusy()
{
    const bool busy = Busy();
    Button_Send->setEnabled(!busy);
    Button_CancelRequest->setEnabled(busy);
    // Generate works on the answer box while a request runs, one run at a time.
    Button_GenerateGanttTasks->setEnabled(FAnswered && !FTaskReading->Running() && !FAdding);
    if (busy) {
        setCursor(Qt::BusyCursor);
        // The check avoids restarting a timer that is already running.
        if (!Timer1->isActive())
            Timer1->start();
    } else {
        unsetCursor();
        Timer1->stop();
    }
    ShowProgressText();
}

void TfrmAI_Assistant::ShowProgressText()
{
    // The request's bar moves on by the clock alone; once the answer is being read, it says so.
    const bool reading = CloudAI1->Reading() || FTaskReading->Running();
    // The format is set each time, but its text shows only while an answer is being read.
    ProgressBar1->setFormat(ResStr(TResId::rsAiReadingAnswer));
    ProgressBar1->setTextVisible(reading);
}

void TfrmAI_Assistant::CancelWork()
{
    CloudAI1->Cancel();
    FTaskReading->Cancel();
    // An insert on its way is taken back at its next step.
    FCancelAdding = FAdding;
    UpdateBusy();
}

void TfrmAI_Assistant::Button_SendClick()
{
    TCloudAIService service;
    // Send checks, in order, the chosen item, a non-blank key, the key's form and a non-empty
    // prompt; the first failure ends it.
    if (!ServiceOfItem(ComboBox1->currentIndex(), service)) {
        ShowMessage(ResStr(TResId::rsAiSelectServer));
        return;
    }
    // Blanks and invisible characters are trimmed first, so a key that is only a line break counts
    // as missing.
    if (TrimBlanksAndInvisibles(CloudAI1->APIKeys.Key(service)).isEmpty()) {
        MessageDlg(ResStr(TResId::rsAiConfigureKey).replace(QLatin1String("%s"), GetServiceName(service)),
                   TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        return;
    }
    // Not even the key's own service gets such a key: the answer box says why nothing was sent.
    if (const QString fault = KeyFault(service, CloudAI1->APIKeys.Key(service)); !fault.isEmpty()) {
        ShowAnswer(fault);
        return;
    }
    if (TrimControls(Memo1->toPlainText()).isEmpty()) {
        ShowMessage(ResStr(TResId::rsAiEnterPrompt));
        Memo1->setFocus();
        return;
    }
    // The service is set only once every check has passed.
    CloudAI1->Service = service;
    try {
        // Files are cleared on each send, so an attachment removed since the last send is not sent
        // along.
        CloudAI1->Files.clear();
        if (!FAttachmentFileName.isEmpty())
            CloudAI1->AddFile(FAttachmentFileName, AttachmentKind(FAttachmentFileName));
        CloudAI1->Context = Memo1->toPlainText().split(QLatin1Char('\n'));
        // UpdateBusy right after the start locks Send and enables Cancel while the request runs.
        CloudAI1->Execute(QStringLiteral("AddDesks"));
        UpdateBusy();
    } catch (const std::exception& error) {
        // A failure to attach the file or start the request still leaves the buttons in step
        // before the message is shown.
        UpdateBusy();
        ShowMessage(ResStr(TResId::rsAiExecuteError) + QString::fromUtf8(error.what()));
    }
}

void TfrmAI_Assistant::Button_CancelRequestClick() { CancelWork(); }

void TfrmAI_Assistant::CloudAI1Executed(const TCloudAIResponse& AResponse, int AHttpStatusCode,
                                        const QString& AHttpResult)
{
    // Any 2xx status counts as success: 201 / 100 is 2. FAnswered is set only here.
    if (AHttpStatusCode / 100 == 2 && AResponse.Error.isEmpty()) {
        ShowAnswer(AResponse.Text);
        FAnswered = true;
    } else if (AHttpStatusCode == 0) {
        // No whole HTTP answer came (timeout, network, a connection that broke off): there is
        // no status to show.
        ShowAnswer(AHttpResult);
    } else {
        // The status goes on its own first line above the body, for example "401" followed by the
        // server's text.
        ShowAnswer(QString::number(AHttpStatusCode) + QLatin1Char('\n') + AHttpResult);
    }
    UpdateBusy();
}

void TfrmAI_Assistant::ShowAnswer(const QString& AText)
{
    // The limits come from the class: 100000 characters, with lines of up to 10000.
    const QString part = ReadablePart(AText, AnswerBoxChars, AnswerBoxLineChars);
    // FLongAnswer holds the text only when it was cut, so Answer() falls back to the box
    // otherwise.
    FLongAnswer = part.isEmpty() ? QString() : AText;
    // Edits of a part could not be told apart from the rest of the answer.
    Memo2->setReadOnly(!part.isEmpty());
    Memo2->setPlainText(part.isEmpty() ? AText : part);
    // The note counts the whole answer in UTF-16 units.
    AnswerNote->setText(ResStr(TResId::rsAiAnswerShortened).arg(AText.size()));
    AnswerNote->setVisible(!part.isEmpty());
}

QString TfrmAI_Assistant::Answer() const
{
    return FLongAnswer.isEmpty() ? Memo2->toPlainText() : FLongAnswer;
}

void TfrmAI_Assistant::Timer1Timer()
{
    // The bar goes back to 0 after 100.
    ProgressBar1->setValue(ProgressBar1->value() == 100 ? 0 : ProgressBar1->value() + 10);
    ShowProgressText();
}

void TfrmAI_Assistant::Button_GenerateGanttTasksClick()
{
    // Only one parse or insert runs at a time; another click while one runs does nothing.
    if (FTaskReading->Running() || FAdding)
        return;
    // Reading 50,000 tasks takes seconds: away from the main thread, with the window's
    // progress and its Cancel.
    FTaskReading->Start<TAiTaskList>([answer = Answer()] { return ParseAiTaskList(answer); },
                                     [this](TAiTaskList list) {
                                         // The error text is built here, on the main thread, from
                                         // the ids the parse left.
                                         list.Error = AiTaskListError(list);
                                         // The buttons leave the reading state before
                                         // GenerateTasks shows any message or starts an insert.
                                         UpdateBusy();
                                         GenerateTasks(list);
                                     });
    UpdateBusy();
}

void TfrmAI_Assistant::GenerateTasks(const TAiTaskList& AList)
{
    // A failed task is named by its position.
    const QString failure =
        AList.StoppedAt ? ResStr(TResId::rsAiTaskFailed).arg(QString::number(AList.StoppedAt), AList.Error) : AList.Error;
    // Tasks read before a failure are still added; the failure is reported afterwards.
    if (!AList.Tasks.empty()) {
        // Without a chart, or with a chart that has no columns, nothing is added and the parse
        // error is not shown.
        if (!FChart || FChart->Columns()->Count() == 0) {
            ShowMessage(ResStr(TResId::rsAiErrorPrefix) + ResStr(TResId::rsAiNoColumns));
            return;
        }
        // Above 100 tasks the user decides, and No is the default. This branch returns without a
        // separate failure message, because the question already includes it.
        if (static_cast<int>(AList.Tasks.size()) > LargeTaskCount) {
            // The user decides knowing where and why reading stopped; the question says all.
            const QString count = QString::number(AList.Tasks.size());
            const QString question =
                AList.StoppedAt
                    ? ResStr(TResId::rsAiManyTasksStopped).arg(QString::number(AList.StoppedAt), AList.Error, count)
                    : ResStr(TResId::rsAiManyTasks).replace(QLatin1String("%d"), count);
            if (MessageDlg(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                           TMsgDlgBtn::mbNo) == mrYes)
                AddTasksWithProgress(AList.Tasks);
            return;
        }
        // A cancelled insert leaves the chart as it was and shows no failure either.
        if (!AddTasksWithProgress(AList.Tasks))
            return;
    }
    // A JSON error and any other error get different prefixes.
    if (!failure.isEmpty())
        ShowMessage((AList.JsonError ? ResStr(TResId::rsAiJsonErrorPrefix) : ResStr(TResId::rsAiErrorPrefix)) + failure);
    else if (AList.Tasks.empty())
        // Prose with a bracket before the JSON cuts the answer there: say why nothing came.
        ShowMessage(ResStr(TResId::rsAiNoTasks));
}

bool TfrmAI_Assistant::AddTasksWithProgress(const std::vector<TAiTask>& ATasks)
{
    // Thousands of tasks take a while. Until its progress shows, the window's own Cancel, and
    // closing the window, take the insert back as well.
    FAdding = true;
    FCancelAdding = false;
    UpdateBusy();
    bool added = false;
    {
        // The block ends the progress window before the flags are reset. It appears only after
        // ProgressAfterMs milliseconds and counts up to the number of tasks.
        TBulkProgress progress(this, ResStr(TResId::rsAiGenerateTasks), ResStr(TResId::rsAiAddingTasks),
                               static_cast<int>(ATasks.size()), ProgressAfterMs);
        // Each step returns false once the progress is cancelled or CancelWork has run, which
        // stops AddAiTasks; the second callback reports how many rows are still being taken back.
        added = AddAiTasks(
            FChart, ATasks, [&](int done) { return progress.Step(done) && !FCancelAdding; },
            [&](int left) { progress.TakingBack(left); });
    }
    FAdding = false;
    FCancelAdding = false;
    UpdateBusy();
    return added;
}

void TfrmAI_Assistant::closeEvent(QCloseEvent* AEvent)
{
    // Cancels the work before the base class handles the close.
    CancelWork();
    QDialog::closeEvent(AEvent);
}

void TfrmAI_Assistant::done(int AResult)
{
    // Work still running ends with its window.
    CancelWork();
    // Accept and reject both end here, so either way the work is cancelled first.
    QDialog::done(AResult);
}

// --- Keys ----------------------------------------------------------------------------------------

namespace {
// The captions match KeyServices by index, and both match the order of Edits.
const char* const KeyCaptions[6] = {"OpenAI", "Claude", "Gemini", "Grok", "Mistral", "DeepSeek"};
const TCloudAIService KeyServices[6] = {TCloudAIService::aiOpenAI, TCloudAIService::aiClaude,
                                        TCloudAIService::aiGemini, TCloudAIService::aiGrok,
                                        TCloudAIService::aiMistral, TCloudAIService::aiDeepSeek};
} // namespace

TfrmAIOption::TfrmAIOption(QWidget* AParent) : QDialog(AParent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    resize(548, 409);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(this);
    // LocalizeDlg finds the group by this name.
    group->setObjectName(QStringLiteral("KeysGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    for (int i = 0; i < 6; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(KeyCaptions[i]), group);
        auto* row = new QHBoxLayout(box);
        auto* label = new QLabel(box);
        // All six labels share this name, so findChildren returns each of them.
        label->setObjectName(QStringLiteral("KeyLabel"));
        Edits[i] = new QLineEdit(box);
        Edits[i]->setMinimumWidth(420);
        // Keys are not shown unless the user asks: someone may look at the screen.
        Edits[i]->setEchoMode(QLineEdit::Password);
        row->addWidget(label);
        row->addWidget(Edits[i], 1);
        groupLayout->addWidget(box);
    }
    ShowKeys = new QCheckBox(group);
    groupLayout->addWidget(ShowKeys);
    layout->addWidget(group, 1);
    layout->addWidget(OkCancelPanel(this, Button3, Button2));
    // One check box switches all six edits between hidden and shown.
    connect(ShowKeys, &QCheckBox::toggled, this, [this](bool show) {
        for (QLineEdit* edit : Edits)
            edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    });
    // OK goes through Button3Click instead of accept, so a failed save keeps the dialog open.
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    LocalizeDlg();
    LoadKeys();
    if (AParent)
        move(AParent->geometry().center() - rect().center());
}

void TfrmAIOption::LocalizeDlg()
{
    setWindowTitle(ResStr(TResId::rsOptions));
    // This depends on the object names set in the constructor.
    findChild<QGroupBox*>(QStringLiteral("KeysGroup"))->setTitle(ResStr(TResId::rsAiKeysGroup));
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("KeyLabel")))
        label->setText(ResStr(TResId::rsAiKeyLabel));
    ShowKeys->setText(ResStr(TResId::rsAiShowKeys));
    Button3->setText(ResStr(TResId::rsOK));
    Button2->setText(ResStr(TResId::rsCancel));
}

void TfrmAIOption::LoadKeys()
{
    FKeys.LoadFromFile(AIKeysFileName(), AIKeysPassword());
    // Edit i shows the key of KeyServices[i]; a service without a key shows an empty edit.
    for (int i = 0; i < 6; ++i)
        Edits[i]->setText(FKeys.Key(KeyServices[i]));
}

bool TfrmAIOption::SaveKeys()
{
    // A key copied from a page often brings a line break or blanks along.
    for (int i = 0; i < 6; ++i)
        FKeys.Key(KeyServices[i]) = TrimBlanksAndInvisibles(Edits[i]->text());
    QString error;
    // On failure, SaveToFile fills error, and the message shows it in place of "%s".
    if (FKeys.SaveToFile(AIKeysFileName(), AIKeysPassword(), &error))
        return true;
    MessageDlg(ResStr(TResId::rsAiKeysNotSaved).replace(QLatin1String("%s"), error), TMsgDlgType::mtError,
               {TMsgDlgBtn::mbOK});
    return false;
}

void TfrmAIOption::Button3Click()
{
    // The dialog closes only once the keys are saved.
    if (SaveKeys())
        accept();
}

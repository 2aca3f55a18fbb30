/*
 * Routes every message box and memo edit through a counting wrapper, then on to the installed
 * service: the scripted one of tests, or the Qt one that builds the dialogs. The count of boxes
 * open, together with a scan of the visible top-level windows, answers ModalBoxOpen and lets
 * AfterModalBox put work off. Callers queued while a counted box is open run once the count falls
 * to zero, and a dialog found only among the windows is watched until it hides or is freed. Each
 * deferred call is posted through a zero timer on its context, so it never runs inside the code
 * that opened or closed the box, and it is dropped if the context has gone.
 */
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Set by SetMemoDialog; while non-null, EditMemo hands the whole edit to it and builds no dialog
// of its own.
TMemoDialog gMemoDialog = nullptr;

// A text of more lines than the screen shows (a long list of what a file's read dropped) would
// push the buttons off the screen: the box shows as many lines as fit and an ellipsis, and the
// whole text under its details.
void SetBoundedText(QMessageBox& ABox, const QString& AText)
{
    const QStringList lines = AText.split(QLatin1Char('\n'));
    const QScreen* screen = ABox.screen() ? ABox.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics = ABox.fontMetrics();
    // Room for the title bar, the margins, the buttons and the details button; a long line
    // wraps at about half the screen's width.
    constexpr int Reserved = 12;
    // Rows the box may take are the screen's height in line spacings less the reserve, never below
    // four; 1000 pixels at 20 a line give 50 - 12 = 38 rows.
    const int rows = std::max(4, available.height() / std::max(1, metrics.lineSpacing()) - Reserved);
    const int wrapWidth = std::max(200, std::min(available.width() / 2, 500));
    int used = 0;
    qsizetype shown = 0;
    for (; shown < lines.size(); ++shown) {
        used += 1 + metrics.horizontalAdvance(lines[shown]) / wrapWidth;
        if (used > rows)
            break;
    }
    // Everything fits, so the text is shown whole, with no details section.
    if (shown == lines.size()) {
        ABox.setText(AText);
        return;
    }
    // One line fewer than fit is shown, and at least one, to leave a row for the ellipsis.
    ABox.setText(QStringList(lines.mid(0, std::max<qsizetype>(shown - 1, 1))).join(QLatin1Char('\n')) +
                 QStringLiteral("\n…"));
    ABox.setDetailedText(AText);
}

class TQtMessageService : public TMessageService {
public:
    int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
        // On the stack and parented to the active window, if there is one, so the box opens over
        // that window and is freed when the call returns.
        QMessageBox box(QApplication::activeWindow());
        SetBoundedText(box, text);
        box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
        switch (type) {
        case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
        case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case TMsgDlgType::mtCustom: break;
        }
        // Each button asked for is paired with its Qt button and its modal result; the table
        // builds the box's buttons, picks the default and turns the pressed button back into a
        // result.
        struct Map { TMsgDlgBtn Btn; QMessageBox::StandardButton Std; int Result; };
        static const Map kMap[] = {
            {TMsgDlgBtn::mbYes, QMessageBox::Yes, mrYes}, {TMsgDlgBtn::mbNo, QMessageBox::No, mrNo},
            {TMsgDlgBtn::mbOK, QMessageBox::Ok, mrOk}, {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, mrCancel},
            {TMsgDlgBtn::mbAbort, QMessageBox::Abort, mrAbort}, {TMsgDlgBtn::mbRetry, QMessageBox::Retry, mrRetry},
            {TMsgDlgBtn::mbIgnore, QMessageBox::Ignore, mrIgnore}, {TMsgDlgBtn::mbAll, QMessageBox::YesToAll, mrAll},
            {TMsgDlgBtn::mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
            {TMsgDlgBtn::mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
            {TMsgDlgBtn::mbHelp, QMessageBox::Help, mrHelp}, {TMsgDlgBtn::mbClose, QMessageBox::Close, mrClose},
        };
        QMessageBox::StandardButtons std;
        for (const Map& m : kMap)
            if (buttons.Contains(m.Btn))
                std |= m.Std;
        // With no button of the table asked for, the box would have no way to close, so it gets OK
        // alone.
        if (!std)
            std = QMessageBox::Ok;
        box.setStandardButtons(std);
        // The default is set only when that button is also among those shown.
        for (const Map& m : kMap)
            if (m.Btn == defaultButton && buttons.Contains(m.Btn))
                box.setDefaultButton(m.Std);
        const int pressed = box.exec();
        for (const Map& m : kMap)
            if (m.Std == pressed)
                return m.Result;
        // A result found nowhere in the table reads as Cancel when Cancel was offered, else as no
        // result.
        return buttons.Contains(TMsgDlgBtn::mbCancel) ? mrCancel : mrNone;
    }

    bool EditMemo(const QString& caption, QString& text) override
    {
        if (gMemoDialog)
            return gMemoDialog(caption, text);
        QDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(caption);
        // The layout, the editor and the buttons are children of the dialog and are freed with it
        // when it leaves scope.
        auto* layout = new QVBoxLayout(&dlg);
        auto* memo = new QPlainTextEdit(&dlg);
        memo->setPlainText(text);
        layout->addWidget(memo);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        layout->addWidget(buttons);
        dlg.resize(420, 300);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // The caller's text changes only on OK; after a cancel it is left as it was.
        text = memo->toPlainText();
        return true;
    }
};

// Installed through SetMessageService; null means the Qt service of DefaultService.
TMessageService* gService = nullptr;

TMessageService& DefaultService()
{
    static TQtMessageService service;
    return service;
}

// Name of the dynamic property that SetMessagesShowOver sets; OpenBoxWindow passes over windows
// that carry it.
const char* const kShowOver = "quorvatelMessagesShowOver";

// The boxes asked through the service and open now (nested ones counted each), and who waits
// for the last one to close. Main thread only.
int gBoxesOpen = 0;
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> gBoxWaiters;

// Queued, so that whoever showed the box has gone on first.
void RunLater(const QPointer<QObject>& AContext, std::function<void()> AThen)
{
    // A context already gone drops the call, and singleShot with a context also drops it if the
    // context is freed before the timer fires.
    if (AContext)
        QTimer::singleShot(0, AContext.data(), std::move(AThen));
}

struct TBoxOpen {
    TBoxOpen() { ++gBoxesOpen; }
    ~TBoxOpen()
    {
        // Only the close of the outermost counted box releases the waiters; a nested box that
        // closes leaves them waiting.
        if (--gBoxesOpen > 0)
            return;
        // The list is taken whole and emptied before posting, so a waiter added meanwhile goes to
        // a fresh list and waits for the next box.
        for (auto& [context, then] : std::exchange(gBoxWaiters, {}))
            RunLater(context, std::move(then));
    }
    TBoxOpen(const TBoxOpen&) = delete;
    TBoxOpen& operator=(const TBoxOpen&) = delete;
};

// Every message passes here on its way to the service installed, so that the boxes open are
// known whichever service shows them.
class TCountingService : public TMessageService {
public:
    int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton) override
    {
        // Counted for the whole call, including while a scripted service's OnAsked runs, so
        // ModalBoxOpen is true inside it.
        const TBoxOpen open;
        return Installed().MessageDlg(text, caption, type, buttons, defaultButton);
    }
    bool EditMemo(const QString& caption, QString& text) override
    {
        const TBoxOpen open;
        return Installed().EditMemo(caption, text);
    }

private:
    // Looked up at each call, so a service installed or restored between messages takes effect at
    // once.
    static TMessageService& Installed() { return gService ? *gService : DefaultService(); }
};

QWidget* OpenBoxWindow()
{
    // The first visible top-level window that is modal or a QDialog, and not marked to show
    // messages over it, is taken as the box.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->property(kShowOver).toBool() &&
            (window->isModal() || window->inherits("QDialog")))
            return window;
    return nullptr;
}

// Hears a dialog window close (hidden, or freed while shown), once.
class TBoxWatch : public QObject {
public:
    // Parented to the box so that it is freed with it; its destructor then still delivers AThen if
    // no hide was heard.
    TBoxWatch(QWidget* ABox, QObject* AContext, std::function<void()> AThen)
        : QObject(ABox), FContext(AContext), FThen(std::move(AThen))
    {
        ABox->installEventFilter(this);
    }
    ~TBoxWatch() override { Closed(); }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        // Only the first hide acts, since Closed empties FThen; later hides pass by.
        if (AEvent->type() == QEvent::Hide && FThen) {
            Closed();
            deleteLater();
        }
        // The event is never consumed, so the box hides as usual.
        return false;
    }

private:
    void Closed()
    {
        if (FThen)
            RunLater(FContext, std::exchange(FThen, nullptr));
    }
    QPointer<QObject> FContext;
    std::function<void()> FThen;
};

} // namespace

TMessageService& MessageService()
{
    static TCountingService counting;
    return counting;
}

bool ModalBoxOpen()
{
    return gBoxesOpen > 0 || OpenBoxWindow();
}

void AfterModalBox(QObject* AContext, std::function<void()> AThen)
{
    // A counted box takes precedence over the window scan: the waiter joins the list that is
    // released when the count reaches zero.
    if (gBoxesOpen > 0) {
        gBoxWaiters.emplace_back(AContext, std::move(AThen));
        return;
    }
    if (QWidget* box = OpenBoxWindow()) {
        new TBoxWatch(box, AContext, std::move(AThen));
        return;
    }
    RunLater(AContext, std::move(AThen));
}

void SetMessagesShowOver(QWidget* AWindow)
{
    AWindow->setProperty(kShowOver, true);
}

void SetMemoDialog(TMemoDialog dialog)
{
    gMemoDialog = dialog;
}

TMessageService* SetMessageService(TMessageService* service)
{
    // The previous service is handed back so that nested installs can be undone in reverse order.
    TMessageService* previous = gService;
    gService = service;
    return previous;
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    return MessageService().MessageDlg(text, QString(), type, buttons, defaultButton);
}

void ShowMessage(const QString& text)
{
    MessageService().MessageDlg(text, QString(), TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

// Installs itself on construction, remembering the service it replaces.
TScriptedMessageService::TScriptedMessageService() : FPrevious(SetMessageService(this)) {}

TScriptedMessageService::~TScriptedMessageService()
{
    // Puts back the service it replaced, so scripted services must be destroyed in the reverse
    // order of their creation.
    SetMessageService(FPrevious);
}

int TScriptedMessageService::MessageDlg(const QString& text, const QString&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn)
{
    // Recorded before OnAsked runs, so OnAsked already finds this text in Asked.
    Asked << text;
    if (OnAsked)
        OnAsked();
    if (Answers.empty())
        return mrOk;
    const int a = Answers.front();
    Answers.pop_front();
    return a;
}

bool TScriptedMessageService::EditMemo(const QString&, QString& text)
{
    if (MemoAnswers.empty())
        return false;
    text = MemoAnswers.front();
    MemoAnswers.pop_front();
    return true;
}

// A user who does anything at random: ribbon commands of every tab, typing into cells, mouse
// drags on bars, links and the splitter, dialogs filled with values in and out of range and
// closed with OK or Cancel, view, zoom, language and style switches, save and reopen, undo and
// redo at any depth. After every action the model must still hold together: every link's bars
// exist, summaries span their children, row numbers run on without gaps, and undo then redo
// gives back the saved document byte for byte.
//
// A run is fixed by its seed, its number of steps and the clock it began at. QUORVATEL_MONKEY_SEED
// and QUORVATEL_MONKEY_STEPS replace those of the fixed run (scripts/monkey.sh plays new seeds for
// hours), QUORVATEL_MONKEY_CLOCK pins the clock of a logged run; a failing run prints its seed,
// its clock and every step that led to the failure.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "appoption_frm.h"
#include "dlgcontrols.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "gantthelpers.h"
#include "dlgganttprintform.h"
#include "dlgganttprintformprogress.h"
#include "ganttlayout.h"
#include "ganttprintpreview_frm.h"
#include "ganttprojectfile.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsummarybar.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "guid.h"
#include "imagelisteditor_frm.h"
#include "languageswitch.h"
#include "menu_file_frm.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "optionini.h"
#include "projectcommands.h"
#include "propertydialogs.h"
#include "ribbon.h"
#include "standarddialogs.h"
#include "stylemanager.h"

namespace {

// The log of the run in progress, printed when it fails, hangs or dies in a sanitizer.
std::mutex gLogMutex;
// Written by the main thread through Log and read by PrintLog from the watchdog thread and from
// signal handlers, hence the mutex.
std::vector<std::string> gLog;
// Set by TRandomUser's constructor so that every print of the log names the run.
std::uint32_t gSeed = 0;
// The helpers' clock when the run began (bars are drawn from today): a replay pins it.
QString gClock;

// Writes the seed, the clock and the step count, then every logged line, to stderr. The flush
// makes the text reach the stream before an abort that may follow.
void PrintLog()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    std::fprintf(stderr, "\n=== random actions, seed %u, clock %s: %zu steps ===\n", gSeed, qPrintable(gClock),
                 gLog.size());
    for (const std::string& line : gLog)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "=== end of steps (seed %u) ===\n", gSeed);
    std::fflush(stderr);
}

#if defined(__SANITIZE_ADDRESS__)
// Registered as the sanitizer's death callback in Play, so a sanitizer report is followed by the
// steps that led to it.
void PrintLogOnDeath()
{
    PrintLog();
}
#endif

// A failed assertion of Qt or of ours aborts: the steps are printed first.
void PrintLogOnSignal(int ASignal)
{
    // The default action goes back first, so the raise below ends the process instead of entering
    // this handler again.
    std::signal(ASignal, SIG_DFL);
    PrintLog();
    // Raising the same signal again ends the process with the signal it received, now that the log
    // is out.
    std::raise(ASignal);
}

// Typed into cells, dialog fields, memos and input queries. Names, numbers, predecessor links,
// dates and percentages come both well formed and malformed, the empty string included, so the
// editors meet refusals as often as values they accept.
const QStringList kTypedTexts{
    // Names and free text.
    "", "Task", "A much longer name of a task that runs past the cell's right edge", QString(300, u'x'),
    "Ünïcödé 名前 اسم", "<tag attr=\"&amp;\">", "line\nbreak", "\t", " ",
    // Numbers, durations, predecessors, good and bad.
    "0", "1", "2", "3", "5", "-1", "-5", "1.5", "2,5", "1e9", "99999999999", "NaN", "inf", "abc", "1,2", "1;2",
    "2FS+3", "1SS-1", "3FF", "2SF+1d", "1FS-99999", "99", "1,1", "0FS", "1FS+", "FS", ",", "1,,2",
    // Dates and times.
    "2025-03-04", "04.03.2025", "3/4/2025", "31.02.2025", "1899-12-30", "9999-12-31", "0001-01-01",
    "2025-03-04 13:45", "25:61", "yesterday", "100%", "50", "150", "-20",
};

// Texts with characters that no project file can hold, typed and pasted now and then.
const QStringList kControlTexts{
    QStringLiteral("Design") + QChar(0) + QStringLiteral("x"),
    QStringLiteral("bell\a escape\x1B"),
    QStringLiteral("\x01\x02\x1F\t\r\n"),
    QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("z"),
    QStringLiteral("名前") + QChar(0xDC00) + QChar(0),
};

// Spin values, font sizes and widths, running from far below zero to far above any usual range,
// with 0 and 1 at the edges.
const std::vector<int> kSpinValues{-100000, -1000, -5, -1, 0, 1, 2, 5, 9, 15, 30, 99, 100, 255, 1000, 5000, 100000};

// Answers every question and memo at random.
class TRandomMessages : public TMessageService {
public:
    // Installs itself as the message service and keeps the one it replaced, which the destructor
    // puts back. FRng is the user's own generator, so the answers come from the same sequence as
    // the actions and a seed replays them as well.
    explicit TRandomMessages(std::mt19937& ARng, std::function<void(const std::string&)> ALog)
        : FRng(ARng), FLog(std::move(ALog)), FPrevious(SetMessageService(this))
    {
    }
    ~TRandomMessages() override { SetMessageService(FPrevious); }

    // Answers with one of the offered buttons' results, chosen at random, or with mrOk when none
    // of the listed buttons is offered. For example, with Yes and No offered, offered is {mrYes,
    // mrNo} and FRng() % 2 picks one of them.
    int MessageDlg(const QString& text, const QString&, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn) override
    {
        static const std::pair<TMsgDlgBtn, int> results[] = {
            {TMsgDlgBtn::mbYes, mrYes},       {TMsgDlgBtn::mbNo, mrNo},           {TMsgDlgBtn::mbOK, mrOk},
            {TMsgDlgBtn::mbCancel, mrCancel}, {TMsgDlgBtn::mbAbort, mrAbort},     {TMsgDlgBtn::mbRetry, mrRetry},
            {TMsgDlgBtn::mbIgnore, mrIgnore}, {TMsgDlgBtn::mbAll, mrAll},         {TMsgDlgBtn::mbNoToAll, mrNoToAll},
            {TMsgDlgBtn::mbYesToAll, mrYesToAll}, {TMsgDlgBtn::mbHelp, mrHelp}, {TMsgDlgBtn::mbClose, mrClose},
        };
        std::vector<int> offered;
        for (const auto& [button, result] : results)
            if (buttons.Contains(button))
                offered.push_back(result);
        // Called before the answer is drawn; TRandomUser takes the project's outline here, at a
        // point where a file command has already stored an open cell edit.
        if (OnAsked)
            OnAsked();
        const int answer = offered.empty() ? mrOk : offered[FRng() % offered.size()];
        // The full text is kept so that SaveThenOpen can scan the messages shown after a given
        // count.
        FShown << text;
        // The log keeps at most 60 characters, joined into one line.
        FLog("    message \"" + text.left(60).simplified().toStdString() + "\" -> " + std::to_string(answer));
        return answer;
    }
    // Half the time the memo is cancelled and its text left as it was; otherwise the text is
    // replaced with one of the typed texts.
    bool EditMemo(const QString&, QString& text) override
    {
        if (FRng() % 2) {
            FLog("    memo cancelled");
            return false;
        }
        text = kTypedTexts[static_cast<int>(FRng() % kTypedTexts.size())];
        FLog("    memo \"" + text.left(40).toStdString() + "\"");
        return true;
    }

    // Every message text shown so far.
    const QStringList& Shown() const { return FShown; }
    // Called before each question is answered.
    std::function<void()> OnAsked;

private:
    // A reference to TRandomUser's generator, so that generator must outlive this object.
    std::mt19937& FRng;
    std::function<void(const std::string&)> FLog;
    // The service in place before this one, put back by the destructor.
    TMessageService* FPrevious;
    // Grows for the whole run; readers compare its size before and after a command.
    QStringList FShown;
};

// Types AText as key presses carrying the text, so that any script reaches the widget.
void TypeText(QWidget* AWidget, const QString& AText)
{
    // Each QChar is sent as its own press and release with key code 0 and the character as text. A
    // surrogate pair therefore reaches the widget as two halves, each on its own. sendEvent
    // delivers both events at once, without the event loop.
    for (const QChar ch : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(AWidget, &release);
    }
}

std::string Str(const QString& s)
{
    return s.toStdString();
}

// Drives the main window as a user would: each step draws a weighted action from FRng, logs it,
// and then checks the model. Messages, standard dialogs, run dialogs and modal loops are all
// answered from inside this class. Any broken property is returned from Play as text, and the log
// is printed alongside it.
class TRandomUser {
public:
    // Three generators come from the one seed: FRng for the actions, and FPrintRng and FTextRng,
    // XORed with fixed values, for the print preview and the control texts. FMessages receives a
    // reference to FRng; this works because FRng is declared, and so constructed, before
    // FMessages. FRunner sends every dialog started through the dialog runner to RunDialog.
    TRandomUser(std::uint32_t ASeed)
        : FRng(ASeed), FPrintRng(ASeed ^ 0x5EEDu), FTextRng(ASeed ^ 0x7E47u), FMessages(FRng, [this](const std::string& s) { Log(s); }),
          FRunner([this](QDialog* d) { return RunDialog(d); })
    {
        gSeed = ASeed;
        FMessages.OnAsked = [this] { TakeOutlineWhenAsked(); };
        // The colour dialog's answers are drawn by PickColor.
        FStandard.Always(TStdDialogKind::Color, [this](TStdDialogCall& call) { return PickColor(call.Color); });
        // One font dialog in three is cancelled. Otherwise the face is either a known one or one
        // that does not exist, and the size comes from kSpinValues, 0 and negatives included.
        FStandard.Always(TStdDialogKind::Font, [this](TStdDialogCall& call) {
            if (Chance(3))
                return false;
            call.Font.Name = Chance(2) ? QStringLiteral("Tahoma") : QStringLiteral("No Such Face");
            call.Font.SetSize(Pick(kSpinValues));
            Log("    font " + Str(call.Font.Name) + " " + std::to_string(call.Font.Size()));
            return true;
        });
        FStandard.Always(TStdDialogKind::OpenFile, [this](TStdDialogCall& call) {
            // The project's open dialog offers project files; the editors' offer pictures.
            if (call.Filter.contains(QStringLiteral(".gant"))) {
                TakeOutlineWhenAsked();
                // FOpenAnswer is set only around the clicks of SaveThenOpen and OpenDamaged; any
                // other open of a project is cancelled.
                if (FOpenAnswer.isEmpty())
                    return false;
                call.Text = FOpenAnswer;
                Log("    open " + Str(call.Text));
                return true;
            }
            // Draws one of three outcomes: 0 cancels, 1 takes a real image from the test data
            // folder, and 2 takes a file of random bytes.
            const int which = Below(3);
            if (which == 0)
                return false;
            call.Text = which == 1 ? QString::fromLocal8Bit(qgetenv("QUORVATEL_TEST_DATA")) + "/render/resources/TESTDOT.png"
                                   : GarbageFile("picture.png");
            Log("    picture " + Str(call.Text));
            return true;
        });
        {
            // Cleared at the start of each run, so that a failing run prints only its own steps.
            std::lock_guard<std::mutex> lock(gLogMutex);
            gLog.clear();
        }
        // Image list editors are never shown: each is rejected at once. The previous runner is
        // kept so the destructor can restore it.
        FPreviousImageListRunner = SetImageListEditorRunner([this](TImageListEditorForm* f) {
            Log("    image list editor cancelled");
            f->reject();
            return static_cast<int>(mrCancel);
        });
        // Called before the window is made and again after it is destroyed, so the options a run
        // stores stay within that run.
        ForgetStoredOptions();
        // Sized so that the tree, the chart and the ribbon all have room for mouse actions.
        FForm = std::make_unique<TfrmMain>();
        FForm->resize(1400, 800);
        // One input query in four is cancelled; otherwise the answer is one of the typed texts.
        FStandard.Always(TStdDialogKind::InputQuery, [this](TStdDialogCall& call) {
            if (Chance(4))
                return false;
            call.Text = Pick(kTypedTexts);
            Log("    input \"" + Str(call.Text.left(40)) + "\"");
            return true;
        });
        // Links the program asks to open are answered with success, and nothing is opened.
        FForm->OnOpenUrl = [](const QUrl&) { return true; };
        // One save dialog serves two uses, told apart by the filter. An empty answer for either
        // use means the dialog was cancelled.
        FStandard.Always(TStdDialogKind::SaveFile, [this](TStdDialogCall& call) {
            // The print preview asks where a PDF goes through the same save dialog.
            if (call.Filter.contains(QStringLiteral("*.pdf"))) {
                Log("    print to " + Str(FPdfAnswer.isEmpty() ? QStringLiteral("(cancelled)") : FPdfAnswer));
                call.Text = FPdfAnswer;
                return !FPdfAnswer.isEmpty();
            }
            if (FSaveAnswer.isEmpty())
                return false;
            call.Text = FSaveAnswer;
            Log("    save as " + Str(call.Text));
            return true;
        });
        // The window is shown and its events processed before the first check, so it has a layout
        // for the first mouse actions.
        FForm->show();
        QApplication::processEvents();
        // Menus and dialogs that run their own event loop are answered from inside it.
        QObject::connect(&FModalTimer, &QTimer::timeout, [this] { AnswerModal(); });
        FModalTimer.start(5);
    }
    // Teardown runs in this order: the timer stops so nothing is answered during it; the project
    // is marked unmodified so closing asks no question; the window is destroyed; then the image
    // list runner, the options, the style and the palette are put back.
    ~TRandomUser()
    {
        FModalTimer.stop();
        FForm->SetModified(false);
        FForm.reset();
        SetImageListEditorRunner(FPreviousImageListRunner);
        ForgetStoredOptions();
        QApplication::setStyle(QStyleFactory::create(FStyle));
        QApplication::setPalette(FPalette);
    }

    // Plays ASteps actions; empty when the model held together after each, else what broke.
    std::string Play(int ASteps, std::atomic<int>& AProgress)
    {
        // The model is checked once before any action, without the undo round trip, so a broken
        // start is not blamed on step 1.
        const std::string broken = Check(false);
        if (!broken.empty())
            return "before the first step: " + broken;
        for (int step = 1; step <= ASteps; ++step) {
            // The watchdog's heartbeat: if this value stays the same for 180 seconds, the watchdog
            // prints the log and aborts.
            AProgress = step;
            FStep = step;
            Act();
            // The print preview now and then, drawn from a generator of its own, so that the
            // other actions of a seed draw what they drew before the preview was played.
            if (FPrintRng() % kPreviewOneIn == 0)
                PrintPreview();
            // Texts with control characters likewise, from a generator of their own.
            if (FTextRng() % kControlTextOneIn == 0)
                ControlText();
            // Delivers what the actions posted, a menu pick's zero timer among them.
            QApplication::processEvents();
            // A menu item picked in that pass runs from a timer of its own: it belongs to this
            // step, so it runs before the checks, not in the middle of their undo round trip.
            // A pick whose item was freed first never runs: its count goes with the step.
            for (int i = 0; i < 100 && FPendingPicks > 0; ++i)
                QApplication::processEvents();
            // Picks whose timer never ran within those passes are dropped here, so the next step
            // starts its count at zero.
            FPendingPicks = 0;
            // This check includes the undo and redo round trip.
            const std::string error = Check(true);
            if (!error.empty())
                return "after step " + std::to_string(step) + ": " + error;
        }
        return {};
    }

private:
    // --- Randomness and the log -----------------------------------------------------------------
    std::mt19937 FRng;
    // A number in [0, n) taken from FRng, or 0 when n is 0 or negative. For example, Below(3) is
    // FRng() % 3.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(FRng() % static_cast<unsigned>(n)); }
    // True about once in n calls.
    bool Chance(int n) { return Below(n) == 0; }
    // Both ends are included: Between(-5, 5) is -5 + Below(11).
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Below(static_cast<int>(v.size())))]; }
    const QString& Pick(const QStringList& v) { return v[Below(static_cast<int>(v.size()))]; }
    // The mutex is taken because PrintLog may read the log from the watchdog thread.
    void Log(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        gLog.push_back(s);
    }

    // Draws only for the print preview, so a preview does not shift the draws of the other actions
    // of the seed.
    std::mt19937 FPrintRng;
    // About one step in 150 opens the print preview.
    static constexpr unsigned kPreviewOneIn = 150;
    int PrintBelow(int n) { return n <= 0 ? 0 : static_cast<int>(FPrintRng() % static_cast<unsigned>(n)); }
    std::mt19937 FTextRng;
    // About one step in 40 puts a control text into a cell.
    static constexpr unsigned kControlTextOneIn = 40;
    int TextBelow(int n) { return n <= 0 ? 0 : static_cast<int>(FTextRng() % static_cast<unsigned>(n)); }
    TRandomMessages FMessages;
    TDialogRunnerGuard FRunner;
    TStandardDialogsGuard FStandard;
    TImageListEditorRunner FPreviousImageListRunner;
    std::unique_ptr<TfrmMain> FForm;
    QTimer FModalTimer;
    QTemporaryDir FDir;
    // Each is set just before the click that opens its dialog and cleared after it; an empty value
    // makes the handler cancel.
    QString FSaveAnswer, FOpenAnswer, FPdfAnswer;
    int FStep = 0;
    // The language of the last undo check; CheckUndoRedo compares it with the current one.
    int FLanguage = EnglishLanguageIndex;
    // Cancels pressed in progress windows so far.
    int FProgressCancels = 0;
    // How many dialogs are being filled, one inside another. Fiddle presses no buttons when it is
    // above 2, so chains of dialogs opened from buttons come to an end.
    int FDialogDepth = 0;
    // Menu items picked but not yet run (they run from a zero timer once the menu is closed).
    int FPendingPicks = 0;
    // A dynamic property set on a modal dialog while its answer is pending or running.
    static constexpr const char* kAnswering = "randomUserAnswering";
    // Taken when the user is made and put back by the destructor, since the options dialog
    // switches the style and palette for the whole application.
    QPalette FPalette = QApplication::palette();
    QString FStyle = QApplication::style()->name();

    // The chart of the current window; every action and check goes through it.
    TGanttChart* Chart() const { return FForm->GanttChart1; }
    TGanttDataController* Dc() const { return Chart()->DataController(); }

    // One pick in four is cancelled. The colours include clNone, clDefault and plain RGB values.
    bool PickColor(TColor& c)
    {
        if (Chance(4)) {
            Log("    colour cancelled");
            return false;
        }
        static const std::vector<TColor> colours{clBlack, clWhite, 0x00FF00, 0x123456, clNone, clDefault, 0x00FFFFFF};
        c = Pick(colours);
        Log("    colour " + std::to_string(c));
        return true;
    }

    // Writes 0 to 1999 random bytes to AName in the temporary folder. Half the time the bytes
    // begin with the ZIP signature, so a reader's first test of the format passes. The path is
    // returned even if the file could not be opened for writing.
    QString GarbageFile(const QString& AName)
    {
        const QString path = FDir.filePath(AName);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray bytes;
            const int n = Below(2000);
            for (int i = 0; i < n; ++i)
                bytes.append(static_cast<char>(FRng()));
            if (Chance(2))
                bytes.prepend("PK\x03\x04");
            f.write(bytes);
        }
        return path;
    }

    // --- Dialogs ------------------------------------------------------------------------------
    // Changes a few of the dialog's fields at random, in range and out of it, and presses some
    // of its buttons (Apply, add, delete ...), nested dialogs included.
    void Fiddle(QWidget* ADialog)
    {
        // A random tab is chosen first, so its fields count as visible to the dialog in the search
        // below.
        for (QTabWidget* tabs : ADialog->findChildren<QTabWidget*>())
            if (tabs->count() > 0 && Chance(2))
                tabs->setCurrentIndex(Below(tabs->count()));
        // Between zero and seven changes per dialog.
        const int n = Below(8);
        for (int i = 0; i < n; ++i) {
            // The list is rebuilt each round, because the change before may have switched tabs,
            // hidden widgets or destroyed them.
            std::vector<QWidget*> fields;
            for (QWidget* w : ADialog->findChildren<QWidget*>())
                if (w->isEnabled() && w->isVisibleTo(ADialog))
                    fields.push_back(w);
            if (fields.empty())
                return;
            QWidget* w = fields[static_cast<size_t>(Below(static_cast<int>(fields.size())))];
            // The log names the widget by its object name, or by its class when it has none.
            const std::string name = Str(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
            if (auto* spin = qobject_cast<QSpinBox*>(w)) {
                if (Chance(2)) {
                    const int v = Pick(kSpinValues);
                    Log("    " + name + " = " + std::to_string(v));
                    spin->setValue(v);
                } else {
                    // Typed: the field's own reading of the text decides.
                    const QString text = Chance(2) ? QString::number(Pick(kSpinValues)) : Pick(kTypedTexts);
                    Log("    " + name + " typed \"" + Str(text.left(30)) + "\"");
                    spin->selectAll();
                    TypeText(spin, text);
                    spin->interpretText();
                }
            } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
                // Half the time the value is divided by 7 to get a fraction, so 5 becomes about
                // 0.714.
                const double v = Pick(kSpinValues) / (Chance(2) ? 1.0 : 7.0);
                Log("    " + name + " = " + std::to_string(v));
                dspin->setValue(v);
            } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
                // One date in eight is 1 January of year 1. The others lie within 800 days either
                // side of one fixed day.
                const QDate d = Chance(8) ? QDate(1, 1, 1) : QDate(2025, 3, 3).addDays(Between(-800, 800));
                Log("    " + name + " = " + Str(d.toString(Qt::ISODate)));
                // One in six types a random text over the selection instead of setting the date.
                if (Chance(6)) {
                    date->selectAll();
                    TypeText(date, Pick(kTypedTexts));
                } else {
                    date->setDate(d);
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                if (combo->count() > 0) {
                    const int index = Below(combo->count());
                    Log("    " + name + " item " + std::to_string(index));
                    combo->setCurrentIndex(index);
                    // setCurrentIndex does not emit activated, so it is emitted here, and the
                    // handlers that listen for a user's pick run.
                    emit combo->activated(index);
                } else if (combo->isEditable()) {
                    combo->setEditText(Pick(kTypedTexts));
                }
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // Line edits that belong to a spin box or a combo box are left to their owner's
                // branch.
                if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
                    continue;
                const QString text = Pick(kTypedTexts);
                Log("    " + name + " text \"" + Str(text.left(30)) + "\"");
                edit->selectAll();
                TypeText(edit, text);
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
                plain->setPlainText(Pick(kTypedTexts));
                Log("    " + name + " text");
            } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
                rich->setPlainText(Pick(kTypedTexts));
                Log("    " + name + " text");
            } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
                Log("    " + name + " click");
                check->click();
            } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                Log("    " + name + " click");
                radio->click();
            } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
                if (table->rowCount() > 0 && table->columnCount() > 0) {
                    const int r = Below(table->rowCount()), c = Below(table->columnCount());
                    Log("    " + name + " cell " + std::to_string(r) + "," + std::to_string(c));
                    table->setCurrentCell(r, c);
                    if (Chance(2))
                        if (QTableWidgetItem* item = table->item(r, c))
                            item->setText(Pick(kTypedTexts));
                }
            } else if (auto* list = qobject_cast<QListWidget*>(w)) {
                if (list->count() > 0) {
                    const int r = Below(list->count());
                    Log("    " + name + " row " + std::to_string(r));
                    list->setCurrentRow(r);
                }
            } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
                if (tree->topLevelItemCount() > 0) {
                    Log("    " + name + " item");
                    tree->setCurrentItem(tree->topLevelItem(Below(tree->topLevelItemCount())));
                }
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                // OK and Cancel are left alone: whether and how the dialog closes is decided by
                // RunDialog or AnswerDialog.
                if (auto* property = qobject_cast<TPropertyDialog*>(ADialog))
                    if (button == property->OKButton || button == property->CancelButton)
                        continue;
                const QString text = button->text();
                // Plain dialogs are matched by the button's text.
                if (qobject_cast<QDialog*>(ADialog) && (text.contains("OK") || text.contains("Cancel")))
                    continue;
                // Above two nested dialogs no button is pressed, so a button that opens a dialog
                // cannot lead to endless nesting.
                if (FDialogDepth > 2)
                    continue;
                Log("    " + name + " press \"" + Str(text) + "\"");
                button->click();
            }
        }
    }

    // Called by the dialog runner in place of running the dialog. It fills some fields, then
    // cancels one time in three; otherwise it presses OK. A property dialog's PressOK may refuse
    // the values, which counts as Cancel. For the others, result() is read after accept, so a
    // dialog that does not take accept reports Cancel.
    int RunDialog(QDialog* ADialog)
    {
        Log("    dialog " + std::string(ADialog->metaObject()->className()));
        ++FDialogDepth;
        Fiddle(ADialog);
        int result = mrCancel;
        if (Chance(3)) {
            Log("    Cancel");
        } else if (auto* property = qobject_cast<TPropertyDialog*>(ADialog)) {
            const bool ok = property->PressOK();
            Log(ok ? "    OK" : "    OK refused, Cancel");
            result = ok ? mrOk : mrCancel;
        } else {
            Log("    OK");
            ADialog->accept();
            result = ADialog->result() == QDialog::Accepted ? mrOk : mrCancel;
        }
        --FDialogDepth;
        return result;
    }

    // A menu or a dialog that runs its own event loop: a menu picks an item or closes, a dialog
    // is filled and closed. The options dialog switches language and style.
    void AnswerModal()
    {
        // A popup menu is open: three times in four it picks an enabled, visible item that is
        // neither a separator nor a submenu, and otherwise it just closes.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QPointer<QAction> chosen;
            if (auto* menu = qobject_cast<QMenu*>(popup)) {
                std::vector<QAction*> items;
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
                        items.push_back(a);
                if (!items.empty() && !Chance(4))
                    chosen = items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
            }
            Log("    popup " + std::string(popup->metaObject()->className()) +
                (chosen ? " picks \"" + Str(chosen->text()) + "\"" : std::string(" closed")));
            // The menu closes first and the pick runs later from a zero timer, after the menu's
            // loop has ended. The timer's context is the action, so a pick whose action is freed
            // first never runs; its count is dropped in Play.
            popup->close();
            if (chosen) {
                ++FPendingPicks;
                QTimer::singleShot(0, chosen.data(), [this, chosen] {
                    --FPendingPicks;
                    if (chosen)
                        chosen->trigger();
                });
            }
            return;
        }
        // Nothing happens when no modal dialog is active or the dialog is already marked.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Marked while it is being answered: the timer also fires in loops the answer runs.
        if (!dialog || dialog->property(kAnswering).toBool())
            return;
        // The mark keeps later ticks of the timer from scheduling a second answer for the same
        // dialog.
        dialog->setProperty(kAnswering, true);
        // Answered from a timer of its own: Qt does not fire this timer again while its handler
        // runs, and the answer may open further dialogs and menus.
        QTimer::singleShot(0, dialog, [this, dialog] { AnswerDialog(dialog); });
    }

    // Answers one modal dialog. The QPointer tracks the dialog, because answering it may destroy
    // it. The scope guard clears the mark on every return, so a dialog that stays open can be
    // answered again.
    void AnswerDialog(QDialog* dialog)
    {
        QPointer<QDialog> guard(dialog);
        const auto done = qScopeGuard([guard] {
            if (guard)
                guard->setProperty(kAnswering, false);
        });
        Log("    modal " + std::string(dialog->metaObject()->className()));
        // A cancel of long work is heard by the work; the user knows what was pressed.
        if (auto* progress = qobject_cast<QProgressDialog*>(dialog))
            QObject::connect(progress, &QProgressDialog::canceled, progress, [this] { ++FProgressCancels; });
        // The print preview, the print form and the print progress draw from FPrintRng, keeping
        // the print draws apart from the main sequence.
        if (auto* preview = qobject_cast<TfrmGanttPrintPreview_2*>(dialog)) {
            UsePreview(preview);
            return;
        }
        if (auto* print = qobject_cast<TfrmGanttPrintForm*>(dialog)) {
            AnswerPrintDialog(print);
            return;
        }
        if (auto* progress = qobject_cast<TfrmPrintProgress*>(dialog)) {
            // The job runs on; now and then the user cancels it.
            if (PrintBelow(3) == 0) {
                Log("    print cancelled");
                progress->reject();
            }
            return;
        }
        // In the options dialog, half the time a language index from 0 to 13 is chosen, and one
        // time in three a style. Both are followed by a hand-emitted activated, as a user's pick
        // would be.
        if (auto* options = qobject_cast<TfrmAppOption*>(dialog)) {
            if (Chance(2)) {
                const int language = Below(14);
                Log("    language " + std::to_string(language));
                options->LanguageList()->setCurrentIndex(language);
                emit options->LanguageList()->activated(language);
            }
            if (Chance(3) && options->StyleList()->count() > 0) {
                const int style = Below(options->StyleList()->count());
                Log("    style " + std::to_string(style));
                options->StyleList()->setCurrentIndex(style);
                emit options->StyleList()->activated(style);
            }
        } else {
            // The depth counts this dialog, so Fiddle's limit on nested button presses holds here
            // too.
            ++FDialogDepth;
            Fiddle(dialog);
            --FDialogDepth;
        }
        // The dialog may have closed, or been destroyed, while it was being filled.
        if (!guard || !guard->isVisible())
            return;
        // Two property dialogs in three press OK. If OK is refused, the dialog is accepted or
        // rejected at random.
        if (auto* property = qobject_cast<TPropertyDialog*>(dialog); property && !Chance(3)) {
            if (property->PressOK())
                return;
        }
        if (Chance(2))
            dialog->accept();
        else
            dialog->reject();
    }

    // --- Actions --------------------------------------------------------------------------------
    std::vector<TGanttBaseBar*> DrawnBars() const
    {
        // A bar is kept when its painted rectangle has width and its centre lies inside the chart.
        // Painted rectangles come from the last paint, so the callers repaint first.
        std::vector<TGanttBaseBar*> bars;
        const QRect area = Chart()->rect();
        for (TGanttRow* row : Chart()->AbsoluteRows())
            for (int i = 0; i < row->BarCount(); ++i) {
                TGanttBaseBar* bar = row->GetBar(i);
                const TRect& r = PaintedBar(bar).Rect;
                if (r.Right > r.Left && area.contains(CenterOf(r)))
                    bars.push_back(bar);
            }
        return bars;
    }

    // Reaches up to 5 pixels outside the chart on each side, so edges and points just off the
    // widget are hit too.
    QPoint AnyPoint()
    {
        return QPoint(Between(-5, Chart()->width() + 5), Between(-5, Chart()->height() + 5));
    }

    // The halfway move lets the chart see motion with the button down before the final move and
    // the release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseMove(Chart(), from);
        QTest::mousePress(Chart(), Qt::LeftButton, mods, from);
        QTest::mouseMove(Chart(), (from + to) / 2);
        QTest::mouseMove(Chart(), to);
        QTest::mouseRelease(Chart(), Qt::LeftButton, mods, to);
    }

    // Formats a point as "(x,y)" for the log.
    std::string P(QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

    // Weighted pick: with a total of 94, r = Below(94). For r = 20, RibbonCommand's 14 leaves 6,
    // MenuItem's 5 leaves 1, and 1 < 8 selects UndoRedo.
    void Act()
    {
        struct Action {
            int Weight;
            void (TRandomUser::*Run)();
        };
        static const std::vector<Action> actions{
            {14, &TRandomUser::RibbonCommand}, {5, &TRandomUser::MenuItem},    {8, &TRandomUser::UndoRedo},
            {10, &TRandomUser::TypeInCell},    {8, &TRandomUser::DragBar},     {4, &TRandomUser::DrawLink},
            {3, &TRandomUser::DragSplitter},   {8, &TRandomUser::Click},       {5, &TRandomUser::DragAnywhere},
            {6, &TRandomUser::Key},            {2, &TRandomUser::Wheel},       {3, &TRandomUser::ProjectControl},
            {3, &TRandomUser::CellFormat},     {2, &TRandomUser::Options},     {2, &TRandomUser::SaveAndReopen},
            {1, &TRandomUser::OpenDamaged},    {1, &TRandomUser::NewProject},  {3, &TRandomUser::BarDialog},
            {6, &TRandomUser::AddRowAndDrawBar},
        };
        int total = 0;
        for (const Action& a : actions)
            total += a.Weight;
        int r = Below(total);
        for (const Action& a : actions) {
            if (r < a.Weight) {
                (this->*a.Run)();
                return;
            }
            r -= a.Weight;
        }
    }

    // Step lines begin with "step N:"; the lines for what happened inside a step are indented by
    // four spaces.
    void Step(const std::string& what) { Log("step " + std::to_string(FStep) + ": " + what); }

    void RibbonCommand()
    {
        // A random ribbon page, then a random visible, enabled button on it. Any dialog the button
        // opens is answered by RunDialog or by the modal timer.
        TRibbon* ribbon = FForm->scGPToolPager1;
        const int page = Below(ribbon->PageCount());
        ribbon->SetActivePageIndex(page);
        std::vector<QAbstractButton*> buttons;
        for (TRibbonButton* b : ribbon->Page(page)->findChildren<TRibbonButton*>())
            // The AI commands talk to services on the internet; tests never do.
            if (b->isVisible() && b->isEnabled() && b != ::RibbonCommand(*FForm, "scButton38") &&
                b != ::RibbonCommand(*FForm, "scButton51"))
                buttons.push_back(b);
        if (buttons.empty()) {
            // A page with no usable command still counts as a step, and the run's draws go on
            // unchanged.
            Step("ribbon page " + std::to_string(page) + " (no command)");
            return;
        }
        QAbstractButton* b = buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))];
        Step("ribbon page " + std::to_string(page) + " " + Str(b->objectName()) + " \"" + Str(b->text()) + "\"");
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void MenuItem()
    {
        std::vector<QMenu*> menus;
        // The context menus by name, plus the Undo and Redo menus. An item is triggered directly,
        // without showing its menu.
        for (const char* id : {"PopupMenuChart", "PopupMenu2", "PopupMenu3", "PopupMenu6"})
            menus.push_back(::RibbonCommand<QMenu>(*FForm, id));
        menus.insert(menus.end(), {FForm->Undo1, FForm->Redo1});
        QMenu* menu = Pick(menus);
        const QList<QAction*> items = menu->actions();
        if (items.isEmpty() || !menu->isEnabled()) {
            Step("menu " + Str(menu->objectName()) + " (empty)");
            return;
        }
        const int i = Below(static_cast<int>(items.size()));
        Step("menu item " + std::to_string(i) + " \"" + Str(items[i]->text()) + "\"");
        items[i]->trigger();
    }

    void UndoRedo()
    {
        // Chance(3) makes one action in three a redo and two in three an undo.
        const bool undo = Chance(3) ? false : true;
        // One time in three the action repeats 2 to 8 times, which makes jumps across several
        // states of the history.
        const int times = Chance(3) ? Between(2, 8) : 1;
        // 0 uses Ctrl+Z or Ctrl+Y on the chart; 1 and 2 click the ribbon's buttons, so two in
        // three go through the ribbon.
        const int way = Below(3);
        Step(std::string(undo ? "undo" : "redo") + " x" + std::to_string(times) + (way == 0 ? " keys" : " ribbon"));
        for (int i = 0; i < times; ++i) {
            if (way == 0)
                QTest::keyClick(Chart(), undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            else
                QTest::mouseClick(::RibbonCommand(*FForm, undo ? "UndoButton" : "RedoButton"), Qt::LeftButton);
        }
    }

    void TypeInCell()
    {
        // Picks a random visible row and column and opens the cell's editor directly, as typing
        // over a cell would.
        const auto& rows = Chart()->VisibleRows();
        if (rows.empty() || Chart()->Columns()->Count() == 0) {
            Step("type (no cells)");
            return;
        }
        TGanttRow* row = rows[static_cast<size_t>(Below(static_cast<int>(rows.size())))];
        const int column = Below(Chart()->Columns()->Count());
        TGanttCell* cell = row->GetGanttCell(column);
        if (!cell) {
            Step("type (no cell)");
            return;
        }
        const QString text = Pick(kTypedTexts);
        // 0 ends with Escape, 1 with Tab, and 2 to 4 with Enter, so three ends in five commit with
        // Enter.
        const int end = Below(5);
        Step("type row " + Str(row->ContinuousNumber()) + " column " + std::to_string(column) + " \"" + Str(text.left(40)) +
             "\" then " + (end == 0 ? "Escape" : end == 1 ? "Tab" : "Enter"));
        Chart()->TreeCellEditor()->CreateEditor(cell, QChar());
        // Guarded, since typing can commit and free the editor before the final key.
        QPointer<QWidget> control = Chart()->TreeCellEditor()->CellEditor;
        if (!control) {
            Log("    no editor");
            return;
        }
        // Keys go where the user's keys land: the duration spin's inner edit, not its frame.
        QWidget* target = KeysOf(control);
        // An editable combo takes the keys in its line edit. A combo without one gets a random
        // item instead, and nothing is typed.
        if (auto* combo = qobject_cast<QComboBox*>(control.data())) {
            if (combo->lineEdit()) {
                target = combo->lineEdit();
                combo->lineEdit()->selectAll();
            } else if (combo->count() > 0) {
                combo->setCurrentIndex(Below(combo->count()));
                target = nullptr;
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->selectAll();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control.data())) {
            spin->selectAll();
        }
        if (target)
            TypeText(target, text);
        // The editor may be gone after typing; the final key then has no target.
        if (!control)
            return;
        const Qt::Key key = end == 0 ? Qt::Key_Escape : end == 1 ? Qt::Key_Tab : Qt::Key_Return;
        QTest::keyClick(target ? target : control.data(), key);
    }

    void DragBar()
    {
        // The repaint brings the painted rectangles up to date before the bars are found.
        Chart()->Repaint();
        const std::vector<TGanttBaseBar*> bars = DrawnBars();
        if (bars.empty()) {
            Step("drag bar (none shown)");
            return;
        }
        TGanttBaseBar* bar = Pick(bars);
        const TRect r = PaintedBar(bar).Rect;
        // 0 presses one pixel inside the left end, 1 two pixels inside the right end, and 2 the
        // centre.
        const int where = Below(3);
        const QPoint from = where == 0 ? QPoint(r.Left + 1, CenterOf(r).y())
                          : where == 1 ? QPoint(r.Right - 2, CenterOf(r).y())
                                       : CenterOf(r);
        // Up to 250 pixels either way across. One drag in three also moves up to 80 pixels up or
        // down, onto other rows.
        const QPoint to = from + QPoint(Between(-250, 250), Chance(3) ? Between(-80, 80) : 0);
        // Ctrl one time in six; otherwise Shift one time in six; otherwise no modifier.
        const Qt::KeyboardModifiers mods = Chance(6) ? Qt::ControlModifier : Chance(6) ? Qt::ShiftModifier : Qt::NoModifier;
        Step("drag bar of row " + Str(bar->Row() ? bar->Row()->ContinuousNumber() : QString("?")) + " from " + P(from) +
             " to " + P(to) + (mods ? " with modifier" : ""));
        Drag(from, to, mods);
    }

    // The way most plans grow: a new row, then a bar drawn on it with the mouse.
    void AddRowAndDrawBar()
    {
        Step("add row");
        // The first ribbon page is made active before its command is clicked.
        FForm->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(::RibbonCommand(*FForm, "scButton16"), Qt::LeftButton);
        Chart()->Repaint();
        const auto& rows = Chart()->VisibleRows();
        if (rows.empty()) {
            Log("    no row");
            return;
        }
        // The last row's cells tell where its line is.
        const TGanttRow* row = rows.back();
        // When the row has no first cell, an empty rectangle stands in for it, which fails the
        // test below.
        const TRect cell = row->GetGanttCell(0) ? PaintedCellRect(row->GetOwner(), row->GetGanttCell(0)) : TRect{-1, -1, -1, -1};
        if (cell.Bottom <= cell.Top) {
            Log("    row not shown");
            return;
        }
        const int y = CenterOf(cell).y();
        const int left = Chart()->ChartAreaLeft();
        // Starts 5 pixels into the chart area and at most 60 pixels before the right edge.
        // std::max keeps the range from being empty on a narrow chart; with left 400 and width
        // 1200 the start lies between 405 and 1140.
        const QPoint from(Between(left + 5, std::max(left + 5, Chart()->width() - 60)), y);
        // Some bars are drawn backwards or only a few pixels long.
        const QPoint to = from + QPoint(Between(-30, 150), 0);
        Log("    draw a bar from " + P(from) + " to " + P(to));
        Drag(from, to);
    }

    void BarDialog()
    {
        Chart()->Repaint();
        const std::vector<TGanttBaseBar*> bars = DrawnBars();
        if (bars.empty()) {
            Step("double-click bar (none shown)");
            return;
        }
        const QPoint at = CenterOf(PaintedBar(Pick(bars)).Rect);
        Step("double-click bar at " + P(at));
        // A double-click at a bar's centre, which may open a bar dialog that RunDialog or the
        // modal timer answers.
        QTest::mouseDClick(Chart(), Qt::LeftButton, {}, at);
    }

    void DrawLink()
    {
        Chart()->Repaint();
        const std::vector<TGanttBaseBar*> bars = DrawnBars();
        if (bars.size() < 2) {
            Step("link (too few bars shown)");
            return;
        }
        // The two picks may be the same bar, so a link from a bar to itself is tried as well.
        TGanttBaseBar* from = Pick(bars);
        TGanttBaseBar* to = Pick(bars);
        // Hovering the source bar and repainting makes its buttons get painted rectangles, which
        // are then collected.
        QTest::mouseMove(Chart(), CenterOf(PaintedBar(from).Rect));
        Chart()->Repaint();
        std::vector<QPoint> presses;
        for (const auto& b : Chart()->BarButtonManager()->Buttons())
            if (b->Bar() == from && b->DrawedRect.Right > b->DrawedRect.Left)
                presses.push_back(CenterOf(b->DrawedRect));
        if (presses.empty()) {
            Step("link (no link button)");
            return;
        }
        const QPoint press = Pick(presses);
        const TRect t = PaintedBar(to).Rect;
        // A point within the target bar's width; std::max keeps the range from being empty when
        // the bar is one pixel wide.
        const QPoint onto(Between(t.Left, std::max(t.Left, t.Right - 1)), CenterOf(t).y());
        Step("link from button " + P(press) + " onto " + P(onto));
        QTest::mouseMove(Chart(), press);
        Drag(press, onto);
    }

    void DragSplitter()
    {
        // The splitter's middle, taken from the tree's width plus half the splitter's width.
        const int x = Chart()->TreeWidth() + Chart()->GetSplitterWidth() / 2;
        const QPoint from(x, Between(30, Chart()->height() - 30));
        // The drag ends up to 100 pixels beyond either side of the chart.
        const QPoint to(Between(-100, Chart()->width() + 100), from.y());
        Step("drag splitter from " + P(from) + " to " + P(to));
        Drag(from, to);
    }

    void Click()
    {
        const QPoint at = AnyPoint();
        // 0 is a double-click, 1 a right-click, and 2 to 5 a left click.
        const int kind = Below(6);
        const Qt::KeyboardModifiers mods = Chance(5) ? Qt::ShiftModifier : Chance(5) ? Qt::ControlModifier : Qt::NoModifier;
        Step(std::string(kind == 0 ? "double-click" : kind == 1 ? "right-click" : "click") + " at " + P(at));
        if (kind == 0)
            QTest::mouseDClick(Chart(), Qt::LeftButton, mods, at);
        else
            QTest::mouseClick(Chart(), kind == 1 ? Qt::RightButton : Qt::LeftButton, mods, at);
    }

    void DragAnywhere()
    {
        const QPoint from = AnyPoint(), to = AnyPoint();
        Step("drag from " + P(from) + " to " + P(to));
        Drag(from, to, Chance(5) ? Qt::ShiftModifier : Qt::NoModifier);
    }

    void Key()
    {
        static const std::vector<std::pair<Qt::Key, const char*>> keys{
            {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_Up, "Up"},       {Qt::Key_Down, "Down"},
            {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Tab, "Tab"},     {Qt::Key_F2, "F2"},
            {Qt::Key_Return, "Enter"},  {Qt::Key_Escape, "Escape"}, {Qt::Key_Home, "Home"},   {Qt::Key_End, "End"},
            {Qt::Key_PageDown, "PgDn"}, {Qt::Key_PageUp, "PgUp"},   {Qt::Key_C, "C"},         {Qt::Key_V, "V"},
            {Qt::Key_X, "X"},           {Qt::Key_A, "A"},           {Qt::Key_1, "1"},         {Qt::Key_Space, "Space"},
            {Qt::Key_Plus, "+"},        {Qt::Key_Minus, "-"},       {Qt::Key_Backspace, "Backspace"},
        };
        const auto& [key, name] = Pick(keys);
        const int m = Below(6);
        const Qt::KeyboardModifiers mods = m == 0 ? Qt::ControlModifier : m == 1 ? Qt::ShiftModifier
                                         : m == 2 ? Qt::AltModifier : Qt::NoModifier;
        Step(std::string("key ") + (m == 0 ? "Ctrl+" : m == 1 ? "Shift+" : m == 2 ? "Alt+" : "") + name);
        // Keys go to the focused widget only if it is the chart or inside it; otherwise to the
        // chart, never to the ribbon or other widgets.
        QWidget* target = QApplication::focusWidget();
        if (!target || !(target == Chart() || Chart()->isAncestorOf(target)))
            target = Chart();
        QTest::keyClick(target, key, mods);
    }

    void Wheel()
    {
        const QPoint at = AnyPoint();
        const int delta = Chance(2) ? 120 : -120;
        const Qt::KeyboardModifiers mods = Chance(2) ? Qt::ControlModifier : Chance(2) ? Qt::ShiftModifier : Qt::NoModifier;
        Step("wheel " + std::to_string(delta) + " at " + P(at) + (mods ? " with modifier" : ""));
        // One wheel notch (±120) up or down, delivered directly with sendEvent.
        QWheelEvent e(at, Chart()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Chart(), &e);
    }

    void ProjectControl()
    {
        // 0 to 3 set a spin box from kSpinValues, 4 to 6 set a date within 900 days either side of
        // a fixed day, and 7 sets the bar style.
        const int which = Below(8);
        const int v = Pick(kSpinValues);
        const QDate d = QDate(2025, 3, 3).addDays(Between(-900, 900));
        switch (which) {
        case 0:
            Step("tree width " + std::to_string(v));
            FForm->scSpinEdit1->setValue(v);
            break;
        case 1:
            Step("cell width " + std::to_string(v));
            FForm->scSpinEdit2->setValue(v);
            break;
        case 2:
            Step("PERT width " + std::to_string(v));
            FForm->scSpinEdit4->setValue(v);
            break;
        case 3:
            Step("PERT height " + std::to_string(v));
            FForm->scSpinEdit5->setValue(v);
            break;
        case 4:
            Step("project start " + Str(d.toString(Qt::ISODate)));
            FForm->DateTimePicker_StartDate->setDate(d);
            break;
        case 5:
            Step("scroll start " + Str(d.toString(Qt::ISODate)));
            FForm->DateTimePicker_ScrollRangeStart->setDate(d);
            break;
        case 6:
            Step("scroll end " + Str(d.toString(Qt::ISODate)));
            FForm->DateTimePicker_ScrollRangeEnd->setDate(d);
            break;
        default: {
            // -1 and count both lie outside the item indices, so both ends of the range ask for an
            // index that has no item.
            const int style = Between(-1, FForm->CBBarStyle->count());
            Step("bar style " + std::to_string(style));
            FForm->CBBarStyle->setCurrentIndex(style);
            break;
        }
        }
    }

    void CellFormat()
    {
        if (Chance(2)) {
            const QComboBox* names = FForm->cbFontNames;
            if (names->count() == 0)
                return;
            const int i = Below(names->count());
            Step("font name item " + std::to_string(i));
            FForm->cbFontNames->setCurrentIndex(i);
            // The signal is emitted by hand, so the handler that reacts to a user's pick runs.
            emit FForm->cbFontNames->textActivated(FForm->cbFontNames->currentText());
        } else {
            const QString size = Chance(2) ? QString::number(Pick(kSpinValues)) : Pick(kTypedTexts);
            Step("font size \"" + Str(size.left(20)) + "\"");
            // The size may be any typed text, not only a number.
            FForm->cbFontSize->setEditText(size);
            emit FForm->cbFontSize->textActivated(size);
        }
    }

    void Options()
    {
        Step("options dialog");
        FForm->scGPToolPager1->SetActivePageIndex(3);
        // The fourth ribbon page's command; the dialog it opens is answered in AnswerDialog's
        // TfrmAppOption branch.
        QTest::mouseClick(::RibbonCommand(*FForm, "scButton49"), Qt::LeftButton);
    }

    // The project as a file would hold it, written from memory without saving.
    QByteArray Document() const { return FForm->ProjectFile().WriteDocument(); }

    // What a save and an open must give back: the row tree, each bar's kind and dates, each
    // link's bars, kind and lag. (Values the file holds only as derived from others are not read back.)
    QStringList Outline() const
    {
        // One line per row: its hierarchical number, then each bar's type, GUID, start and end.
        // After the rows comes one line per link, with its two bars' GUIDs, its type, its distance
        // to six decimals and its fixed flag.
        QStringList lines;
        for (TGanttRow* row : Chart()->AbsoluteRows()) {
            QString line = row->HierarchicalNumber() + QLatin1Char(':');
            for (int i = 0; i < row->BarCount(); ++i) {
                const TGanttBaseBar* bar = row->GetBar(i);
                // Dates at the file's precision, whole seconds.
                line += QStringLiteral(" %1 %2 %3 %4")
                            .arg(static_cast<int>(bar->BarType()))
                            .arg(GUIDToString(bar->GUID()), DateTimeToSortableText(bar->StartDate()),
                                 DateTimeToSortableText(bar->EndDate()));
            }
            lines << line;
        }
        for (int i = 0; i < Dc()->ConnectionsCount(); ++i) {
            const TBarConnection* link = Dc()->GetConnection(i);
            lines << QStringLiteral("link %1 %2 %3 %4 %5")
                         .arg(GUIDToString(link->BarFromGUID()), GUIDToString(link->BarToGUID()))
                         .arg(static_cast<int>(link->ConnectionType()))
                         .arg(link->MinDistance(), 0, 'f', 6)
                         .arg(link->DistanceFixed());
        }
        return lines;
    }

    // Reports the index of the first differing line and both lines there. value() gives an empty
    // string past the end of the shorter list.
    static std::string FirstDifference(const QStringList& a, const QStringList& b)
    {
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return "at line " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
               "\n    was: " + Str(a.value(i)) + "\n    now: " + Str(b.value(i));
    }

    // Saves (with the save-as dialog answered) and opens the file again; false when no file
    // came of it. ASaved receives the outline as it was written: a save first stores an open
    // cell edit.
    bool SaveThenOpen(QAbstractButton* ACommand, const QString& APath, QStringList* ASaved = nullptr)
    {
        // The old file is removed, so finding it after the click proves this save wrote it.
        QFile::remove(APath);
        FSaveAnswer = APath;
        FForm->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(ACommand, Qt::LeftButton);
        FSaveAnswer.clear();
        // Besides the file existing, the window must now name it as its file; a save into a
        // missing folder fails both tests.
        if (!QFile::exists(APath) || FForm->GantteFileName != APath) {
            Log("    not saved there");
            return false;
        }
        // The outline is taken after the save, because the save stored any open cell edit.
        if (ASaved)
            *ASaved = Outline();
        // The message count and the cancel count are noted, so that only what the open adds is
        // examined.
        const qsizetype shown = FMessages.Shown().size();
        const int cancels = FProgressCancels;
        FOpenAnswer = APath;
        QTest::mouseClick(::RibbonCommand(*FForm, "Open_Button"), Qt::LeftButton);
        FOpenAnswer.clear();
        // A file just written that the reader refuses is lost work, even though the project
        // still open hides it.
        for (qsizetype i = shown; i < FMessages.Shown().size(); ++i)
            if (FMessages.Shown()[i].startsWith(ResStr(TResId::rsOpenDamaged))) {
                FBrokenByStep = "the file just saved could not be opened: " + Str(FMessages.Shown()[i].simplified());
                return false;
            }
        // An open cancelled through its progress leaves the project that was open: nothing was
        // read back.
        if (FProgressCancels != cancels) {
            Log("    open cancelled");
            return false;
        }
        return true;
    }

    void SaveAndReopen()
    {
        // One of three file names. Now and then the path lies in a folder that does not exist, so
        // no file results and nothing is checked.
        const QString path = FDir.filePath(QStringLiteral("plan%1.gant").arg(Below(3)));
        const bool saveAs = Chance(2);
        const QString answer = Chance(8) ? FDir.filePath("missing/folder/plan.gant") : path;
        Step(std::string(saveAs ? "save as " : "save ") + Str(answer) + " and reopen");
        ReopenUnchanged(saveAs, answer);
    }

    // Saves and opens again; the project reads back as it was saved, and once more so.
    void ReopenUnchanged(bool ASaveAs, const QString& answer)
    {
        // before is the outline at the moment of the save, so an edit the save stored belongs to
        // it.
        QStringList before;
        if (!SaveThenOpen(::RibbonCommand(*FForm, ASaveAs ? "SaveAs_Button" : "Save_Button"), answer, &before))
            return;
        const QStringList after = Outline();
        if (after != before) {
            FBrokenByStep = "the reopened project differs from the saved one " + FirstDifference(before, after);
            return;
        }
        // What was read back is written and read back unchanged.
        const QByteArray read = WithoutChartSize(Document());
        if (!SaveThenOpen(::RibbonCommand(*FForm, "Save_Button"), answer))
            return;
        const QByteArray again = WithoutChartSize(Document());
        if (again != read)
            FBrokenByStep = "a second save and open changed the project " + FirstDifference(read, again);
    }

    // A text with characters that no project file can hold goes into a cell: typed key by key,
    // committed by an input method, pasted into the cell's editor or pasted with the ribbon;
    // now and then the project is then saved and opened again.
    void ControlText()
    {
        // Every draw here comes from FTextRng, in the same order each time, so the main sequence
        // stays as it was.
        const auto& rows = Chart()->VisibleRows();
        const int columns = Chart()->Columns()->Count();
        if (rows.empty() || columns == 0)
            return;
        TGanttRow* row = rows[static_cast<size_t>(TextBelow(static_cast<int>(rows.size())))];
        TGanttCell* cell = row->GetGanttCell(TextBelow(columns));
        const QString text = kControlTexts[TextBelow(static_cast<int>(kControlTexts.size()))];
        const int way = TextBelow(4);
        static const char* const ways[] = {"type", "commit", "paste into the editor of", "ribbon paste into"};
        // NUL is logged as "\0", because PrintLog writes each line with %s, which would stop at
        // the first NUL.
        Step(std::string("control text: ") + ways[way] + " row " + Str(row->ContinuousNumber()) + " \"" +
             Str(QString(text).replace(QChar(0), QStringLiteral("\\0"))) + "\"");
        // The check comes after the draws and the log line, so a missing cell does not change the
        // generator's sequence.
        if (!cell)
            return;
        // The clipboard is set for every way; only the two paste ways read it.
        QGuiApplication::clipboard()->setText(text);
        if (way == 3) {
            Chart()->Selection()->SelectCell(cell);
            FForm->scGPToolPager1->SetActivePageIndex(0);
            QTest::mouseClick(::RibbonCommand(*FForm, "scButton43"), Qt::LeftButton);
        } else {
            Chart()->TreeCellEditor()->CreateEditor(cell, QChar());
            QPointer<QWidget> control = Chart()->TreeCellEditor()->CellEditor;
            if (!control)
                return;
            QWidget* target = KeysOf(control);
            if (auto* combo = qobject_cast<QComboBox*>(control.data()))
                target = combo->lineEdit() ? combo->lineEdit() : control.data();
            if (way == 0) {
                TypeText(target, text);
            } else if (way == 1) {
                // The text arrives as an input method's commit string, not as key presses.
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(target, &commit);
            } else {
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            }
            // Return commits the edit if the editor is still open.
            if (control)
                QTest::keyClick(target, Qt::Key_Return);
        }
        // One time in three the project is saved to texts.gant with the plain Save and opened
        // again.
        if (TextBelow(3) == 0)
            ReopenUnchanged(false, FDir.filePath(QStringLiteral("texts.gant")));
    }

    // The project as a file command found it once it asked its first question (save the
    // changes? which file?): by then the command has stored a cell edit left open.
    std::optional<QStringList> FOutlineWhenAsked;
    // Set only around OpenDamaged's click, so the messages and the open dialog take the outline
    // only then.
    bool FTakeOutlineWhenAsked = false;
    void TakeOutlineWhenAsked()
    {
        if (FTakeOutlineWhenAsked && !FOutlineWhenAsked)
            FOutlineWhenAsked = Outline();
    }

    // The project must come out of opening a file of random bytes exactly as it went in. The
    // baseline is the outline at the command's first question, if it asked one, because by then
    // any open cell edit was stored.
    void OpenDamaged()
    {
        const QString path = GarbageFile(QStringLiteral("damaged.gant"));
        Step("open damaged file");
        QStringList before = Outline();
        FOutlineWhenAsked.reset();
        FTakeOutlineWhenAsked = true;
        FOpenAnswer = path;
        QTest::mouseClick(::RibbonCommand(*FForm, "Open_Button"), Qt::LeftButton);
        FOpenAnswer.clear();
        FTakeOutlineWhenAsked = false;
        // An edit the command stored is the user's own change; the file must add nothing.
        if (FOutlineWhenAsked)
            before = *FOutlineWhenAsked;
        // Opening asks first whether to save, but a file that cannot be read leaves the project
        // that was open.
        if (FForm->GantteFileName == path)
            FBrokenByStep = "a damaged file was taken as the open project";
        else if (Outline() != before)
            FBrokenByStep = "a damaged file changed the open project " + FirstDifference(before, Outline());
    }

    // --- The print preview ----------------------------------------------------------------------
    // Opened from the File page; the window is used when it runs (UsePreview).
    void PrintPreview()
    {
        // Opens the File menu, then its sixth item; the preview window that appears is used by
        // UsePreview from the modal timer.
        Step("print preview");
        QTest::mouseClick(FForm->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(FForm->frmMenu_File()->Item(5), Qt::LeftButton);
    }

    // Now and then lets the page chains render a few pages; a user does not wait for them.
    void SettlePreview(TfrmGanttPrintPreview_2* w)
    {
        // Two times in three nothing is waited for; otherwise up to 20 passes of the event loop
        // run while the preview's threads are still running.
        if (PrintBelow(3) != 0)
            return;
        for (int i = 0; i < 20 && w->ThreadsRunning() > 0; ++i)
            QApplication::processEvents();
    }

    // A setting or two, paging through, now and then printing to a PDF file, then closing.
    void UsePreview(TfrmGanttPrintPreview_2* w)
    {
        // Any click may close the preview, so the pointer is checked before each further use.
        QPointer<TfrmGanttPrintPreview_2> guard(w);
        SettlePreview(w);
        const int settings = PrintBelow(3);
        for (int i = 0; i < settings && guard; ++i) {
            // Ten outcomes: 0 to 8 as listed, with the default taking 9. Cases 3 and 4 share one
            // branch and so come up twice as often.
            switch (PrintBelow(10)) {
            case 0: {
                const bool landscape = PrintBelow(2) == 0;
                Log(std::string("    preview ") + (landscape ? "landscape" : "portrait"));
                QTest::mouseClick(landscape ? w->bnQuerformat : w->bnHochformat, Qt::LeftButton);
                break;
            }
            case 1:
                if (w->cbPaperformats->count() > 0) {
                    const int paper = PrintBelow(w->cbPaperformats->count());
                    Log("    preview paper " + Str(w->cbPaperformats->itemText(paper)));
                    w->cbPaperformats->setCurrentIndex(paper);
                }
                break;
            case 2:
                Log("    preview fit to page");
                QTest::mouseClick(w->chkFitToPage, Qt::LeftButton);
                break;
            case 3:
            case 4: {
                const bool across = PrintBelow(2) == 0;
                // The page count may be 0.
                const int count = PrintBelow(6);
                Log(std::string("    preview fit to ") + std::to_string(count) + (across ? " across" : " down"));
                QTest::mouseClick(across ? w->chkFitToPageWidths : w->chkFitToPageHeights, Qt::LeftButton);
                (across ? w->edPagesWidth : w->edPagesHeight)->setValue(count);
                break;
            }
            case 5: {
                // The zoom texts include zero, a comma decimal and a text that is not a number.
                static const QStringList zooms{"0", "0,25", "10", "100", "250", "1000", "abc"};
                const QString zoom = zooms[PrintBelow(static_cast<int>(zooms.size()))];
                Log("    preview print zoom " + Str(zoom));
                QTest::mouseClick(w->chkZoom, Qt::LeftButton);
                w->edPrintZoom->setText(zoom);
                QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
                break;
            }
            case 6: {
                QToolButton* modes[] = {w->bnZoomModeSinglePage, w->bnZoomModePageWidth, w->bnZoomModeAllPages};
                QToolButton* mode = modes[PrintBelow(3)];
                Log("    preview view " + Str(mode->objectName()));
                QTest::mouseClick(mode, Qt::LeftButton);
                break;
            }
            case 7: {
                const bool in = PrintBelow(2) == 0;
                Log(std::string("    preview zoom ") + (in ? "in" : "out"));
                QTest::mouseClick(in ? w->bnZoomIn : w->bnZoomOut, Qt::LeftButton);
                break;
            }
            case 8: {
                const bool up = PrintBelow(2) == 0;
                Log(std::string("    preview time scale ") + (up ? "up" : "down"));
                QTest::mouseClick(up ? w->GanttFlatButton2 : w->GanttFlatButton3, Qt::LeftButton);
                break;
            }
            default:
                Log("    preview thumbnails");
                w->actThumbnails->trigger();
                break;
            }
            if (guard)
                SettlePreview(w);
        }
        const int turns = guard ? PrintBelow(5) : 0;
        for (int i = 0; i < turns && guard; ++i) {
            // The next-page button appears twice, so it is chosen two times in five.
            QToolButton* buttons[] = {w->bnNextPage, w->bnNextPage, w->bnPrevPage, w->bnFirstPage, w->bnLastPage};
            if (PrintBelow(4) == 0) {
                // Below(PageCount + 3) - 1 runs from -1 to PageCount + 1; with 4 pages that is -1
                // to 5, one past each end.
                const QString page = QString::number(PrintBelow(w->Pages.PageCount + 3) - 1);
                Log("    preview page " + Str(page));
                w->edCurrentPage->setText(page);
                QTest::keyClick(w->edCurrentPage, Qt::Key_Return);
            } else {
                QToolButton* b = buttons[PrintBelow(5)];
                Log("    preview " + Str(b->objectName()));
                QTest::mouseClick(b, Qt::LeftButton);
            }
            if (guard)
                SettlePreview(w);
        }
        // One preview in eight prints. One of those prints in four finds FPdfAnswer empty, so its
        // save dialog is cancelled.
        if (guard && PrintBelow(8) == 0) {
            FPdfAnswer = PrintBelow(4) == 0 ? QString() : FDir.filePath(QStringLiteral("preview.pdf"));
            Log("    preview print");
            QTest::mouseClick(w->bnPrintPlan, Qt::LeftButton);
            FPdfAnswer.clear();
        }
        if (!guard)
            return;
        // 0 closes by the menu, 1 by Escape, and 2 by neither. A preview still visible afterwards
        // is rejected.
        const int close = PrintBelow(3);
        Log(std::string("    preview closed") + (close == 0 ? " by the menu" : close == 1 ? " by Escape" : ""));
        if (close == 0)
            w->actExit->trigger();
        else if (close == 1)
            QTest::keyClick(w, Qt::Key_Escape);
        if (guard && w->isVisible())
            static_cast<QDialog*>(w)->reject();
    }

    // The page shown or the first pages, in one copy: the whole document may run to many pages.
    void AnswerPrintDialog(TfrmGanttPrintForm* print)
    {
        // Half the time the page shown, otherwise pages 1 to 2, always one copy. One print form in
        // five is rejected.
        if (PrintBelow(2) == 0) {
            Log("    print the page shown");
            print->cbPrintCurrent->setChecked(true);
        } else {
            Log("    print pages 1-2");
            print->cbPrintRange->setChecked(true);
            print->edPageNumbers->setText(QStringLiteral("1-2"));
        }
        print->seCopies->setValue(1);
        if (PrintBelow(5) == 0)
            print->reject();
        else
            print->accept();
    }

    void NewProject()
    {
        Step("new project");
        // Half the time a file name is ready, so if the command asks to save the changes, a file
        // is written; otherwise the save dialog is cancelled.
        FSaveAnswer = Chance(2) ? FDir.filePath("before-new.gant") : QString();
        QTest::mouseClick(::RibbonCommand(*FForm, "New_Button"), Qt::LeftButton);
        FSaveAnswer.clear();
    }

    // --- Checks ---------------------------------------------------------------------------------
    std::string FBrokenByStep;

    // Shows up to 300 bytes of each document, starting 120 bytes before the first difference.
    static std::string FirstDifference(const QByteArray& a, const QByteArray& b)
    {
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        const qsizetype from = std::max<qsizetype>(0, i - 120);
        return "at byte " + std::to_string(i) + "\n    was: " + a.mid(from, 300).toStdString() +
               "\n    now: " + b.mid(from, 300).toStdString();
    }

    // Rebuilds the expected order by walking the tree depth first and compares it with the flat
    // list. A child whose Parent() is not the row it hangs under is stored as null. Numbers are
    // the child's position joined with dots, for example "2.1.3".
    std::string CheckRows() const
    {
        const auto& rows = Chart()->AbsoluteRows();
        // The tree walked depth first is the flat list, numbered without gaps.
        std::vector<std::pair<TGanttRow*, QString>> expected;
        const auto visit = [&](TGanttRow* row, const QString& number, TGanttRow* parent, auto& self) -> void {
            expected.push_back({row->Parent() == parent ? row : nullptr, number});
            for (int i = 0; i < row->ChildCount(); ++i)
                self(row->Child(i), number + QLatin1Char('.') + QString::number(i + 1), row, self);
        };
        for (size_t i = 0; i < Chart()->Rows().size(); ++i)
            visit(Chart()->Rows()[i].get(), QString::number(i + 1), nullptr, visit);
        if (expected.size() != rows.size())
            return "the tree holds " + std::to_string(expected.size()) + " rows, the list " + std::to_string(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const TGanttRow* row = rows[i];
            const std::string at = "row " + std::to_string(i) + ": ";
            if (!expected[i].first)
                return at + "its parent is not the row it hangs under";
            if (expected[i].first != row)
                return at + "the flat list is not the tree in order";
            if (row->AbsoluteIndex() != static_cast<int>(i))
                return at + "absolute index " + std::to_string(row->AbsoluteIndex());
            if (row->ContinuousNumber() != QString::number(i + 1))
                return at + "continuous number " + Str(row->ContinuousNumber());
            if (row->HierarchicalNumber() != expected[i].second)
                return at + "number " + Str(row->HierarchicalNumber()) + ", expected " + Str(expected[i].second);
        }
        return {};
    }

    // Every link's two bars must be among the bars that rows hold at present.
    std::string CheckLinks() const
    {
        std::set<const TGanttBaseBar*> bars;
        for (TGanttRow* row : Chart()->AbsoluteRows())
            for (int i = 0; i < row->BarCount(); ++i)
                bars.insert(row->GetBar(i));
        for (int i = 0; i < Dc()->ConnectionsCount(); ++i) {
            const TBarConnection* link = Dc()->GetConnection(i);
            if (!link)
                return "link " + std::to_string(i) + " is nil";
            const TGanttBaseBar* from = link->BarFrom();
            const TGanttBaseBar* to = link->BarTo();
            if (!from || !bars.count(from))
                return "link " + std::to_string(i) + " starts at a bar that is not in the chart";
            if (!to || !bars.count(to))
                return "link " + std::to_string(i) + " ends at a bar that is not in the chart";
        }
        return {};
    }

    // For each group row, the summary bar must run exactly from the earliest child start to the
    // latest child end, counting task, summary, progress and milestone bars.
    std::string CheckSummaries() const
    {
        const TGanttBarTypeSet spanned{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                       TGanttBarType::btProgressBar, TGanttBarType::btMileStoneBar};
        for (TGanttRow* row : Chart()->AbsoluteRows()) {
            if (!row->IsGroupRow())
                continue;
            // 0 means no date found yet; a child whose start or end is not above 0 does not count.
            TDateTime first = 0, last = 0;
            for (int i = 0; i < row->ChildCount(); ++i) {
                const TGanttRow* child = row->Child(i);
                const TDateTime start = child->GetStartDate(spanned), end = child->GetEndDate(spanned);
                if (start > 0 && end > 0) {
                    first = first == 0 ? start : std::min(first, start);
                    last = std::max(last, end);
                }
            }
            const TGanttSummaryBar* summary = row->GetSummaryBar();
            const std::string at = "group row " + Str(row->HierarchicalNumber()) + ": ";
            if (first == 0) {
                if (summary)
                    return at + "a summary bar without child bars";
                continue;
            }
            if (!summary)
                return at + "no summary bar over its children";
            if (summary->StartDate() != first || summary->GetEndDate() != last)
                return at + "the summary runs " + std::to_string(summary->StartDate()) + ".." +
                       std::to_string(summary->GetEndDate()) + ", its children " + std::to_string(first) + ".." +
                       std::to_string(last);
        }
        return {};
    }

    // The chart's own size is the window's layout (a language switch re-measures the ribbon a
    // little later), not the project: round trips leave it out.
    static QByteArray WithoutChartSize(const QByteArray& ADocument)
    {
        // Removes the chart's height and width attributes, each written as a quoted number.
        static const QRegularExpression size(QStringLiteral(" GanttChart_(Height|Width)=\"[0-9]+\""));
        return QString::fromUtf8(ADocument).remove(size).toUtf8();
    }

    // What undo does not hold is left out of its round trip: the chart's size, and a fitted
    // number column's width, which a new project or a file gave it until the rows are numbered
    // again, as every restore does.
    QByteArray WithoutWhatUndoDoesNotHold(const QByteArray& ADocument) const
    {
        static const QRegularExpression width(QStringLiteral(" GanttChart_IndicatorColumn_Width=\"[0-9]+\""));
        QString text = QString::fromUtf8(WithoutChartSize(ADocument));
        // The number column's width is left out only while its width is automatic.
        if (Chart()->IndicatorColumn()->AutoWidth())
            text.remove(width);
        return text.toUtf8();
    }

    // Undo followed by redo must leave both stacks at their sizes and the document as it was. The
    // check is skipped when there is nothing to undo or a cell editor is open.
    std::string CheckUndoRedo()
    {
        TGanttUndoRedoStack* stack = Chart()->UndoRedoStack();
        // Undo stores a running edit first, as part of the present: the round trip starts from
        // a state without one.
        if (stack->UndoStack().empty() || Chart()->TreeCellEditor()->Active())
            return {};
        const QByteArray before = Document();
        const size_t undos = stack->UndoStack().size(), redos = stack->RedoStack().size();
        Log("    (check: undo, redo)");
        FForm->acUndo->trigger();
        FForm->acRedo->trigger();
        QApplication::processEvents();
        // Texts the cells got before a language switch keep their language until the cells
        // are computed again, as a restore does: the first round trip after a switch brings
        // them into the new language.
        if (FLanguage != CurrentLanguageIndex()) {
            FLanguage = CurrentLanguageIndex();
            return {};
        }
        if (stack->UndoStack().size() != undos || stack->RedoStack().size() != redos)
            return "undo then redo changed the stacks";
        const QByteArray after = Document();
        if (WithoutWhatUndoDoesNotHold(after) != WithoutWhatUndoDoesNotHold(before))
            return "undo then redo gave back another document " + FirstDifference(before, after);
        return {};
    }

    // A failure noted by a step's action comes first. Rows, links and summaries are checked before
    // the round trip, and again after it when AUndoRedo is set.
    std::string Check(bool AUndoRedo)
    {
        if (!FBrokenByStep.empty())
            return FBrokenByStep;
        for (const auto& check : {&TRandomUser::CheckRows, &TRandomUser::CheckLinks, &TRandomUser::CheckSummaries}) {
            std::string error = (this->*check)();
            if (!error.empty())
                return error;
        }
        if (AUndoRedo) {
            std::string error = CheckUndoRedo();
            if (!error.empty())
                return error;
            // The same again after the round trip.
            for (const auto& check : {&TRandomUser::CheckRows, &TRandomUser::CheckLinks, &TRandomUser::CheckSummaries}) {
                error = (this->*check)();
                if (!error.empty())
                    return "after undo and redo: " + error;
            }
        }
        return {};
    }
};

// Plays ASteps actions with ASeed in a fresh main window, with a watchdog that prints the
// steps and stops the program when one step hangs. New bars start today, so a run replays only
// from the same clock: AClock (ISO, e.g. "2026-12-13T23:30") pins the helpers' clock to run on
// from there; without it the run takes the system's clock and logs where it began.
void Play(std::uint32_t ASeed, int ASteps, const QString& AClock = {})
{
    // With no clock given, the run uses the helpers' present time, which is logged as its clock.
    const QDateTime start = AClock.isEmpty() ? HelperNow() : QDateTime::fromString(AClock, Qt::ISODate);
    ASSERT_TRUE(start.isValid()) << "clock " << AClock.toStdString();
    gClock = start.toString(Qt::ISODate);
    if (!AClock.isEmpty()) {
        QElapsedTimer elapsed;
        elapsed.start();
        // The pinned clock starts at start and advances with real elapsed time, so a replay sees
        // the dates its logged run saw.
        PinHelperClock([start, elapsed] { return start.addMSecs(elapsed.elapsed()); });
    }
    // Unpins on every return after this point, so the next test sees the real clock.
    const auto unpin = qScopeGuard([&] {
        if (!AClock.isEmpty())
            UnpinHelperClock();
    });
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(PrintLogOnDeath);
#endif
    // The previous SIGABRT handler is kept and restored once the run is over.
    const auto previousAbort = std::signal(SIGABRT, PrintLogOnSignal);
    std::atomic<int> progress{0};
    std::atomic<bool> done{false};
    // Polls the step every 200 milliseconds. When the step has stayed the same for more than 180
    // seconds, the watchdog prints the log and aborts; the abort's SIGABRT then reaches
    // PrintLogOnSignal, which prints the log again.
    std::thread watchdog([&] {
        int last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (progress != last) {
                last = progress;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(180)) {
                std::fprintf(stderr, "step %d of seed %u hangs\n", last, ASeed);
                PrintLog();
                std::abort();
            }
        }
    });
    std::string error;
    {
        // The user lives in its own scope, so the window is destroyed while the watchdog is still
        // watching.
        TRandomUser user(ASeed);
        error = user.Play(ASteps, progress);
    }
    done = true;
    watchdog.join();
    std::signal(SIGABRT, previousAbort);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    // The log is printed on failure, and on every run when QUORVATEL_MONKEY_VERBOSE is set.
    if (!error.empty() || qEnvironmentVariableIsSet("QUORVATEL_MONKEY_VERBOSE")) {
        PrintLog();
    }
    if (!error.empty()) {
        ADD_FAILURE() << "seed " << ASeed << " " << error;
    }
}

// Returns ADefault when the variable is unset, empty, or not an unsigned number; "-5" and "12x"
// both give the default.
std::uint32_t EnvNumber(const char* AName, std::uint32_t ADefault)
{
    bool ok = false;
    const std::uint32_t value = qgetenv(AName).trimmed().toUInt(&ok);
    return ok ? value : ADefault;
}

} // namespace

// The fixed run of CI, or the seed and steps of the environment (scripts/monkey.sh).
TEST(RandomActions, ModelHoldsTogetherThroughRandomUserActions)
{
    // Without the environment variables, the run uses seed 12 and 600 steps.
    const std::uint32_t seed = EnvNumber("QUORVATEL_MONKEY_SEED", 12);
    const int steps = static_cast<int>(EnvNumber("QUORVATEL_MONKEY_STEPS", 600));
    // Records the seed in the test report.
    RecordProperty("seed", std::to_string(seed));
    Play(seed, steps, qEnvironmentVariable("QUORVATEL_MONKEY_CLOCK"));
}

// Runs that once broke the model, each replayed to the step where it broke. One test per run,
// so that CI's shards share them out.
namespace {

// Seed and step count replay a run. Clock, when given, pins the helpers' clock to the run's start.
struct TFaultRun {
    std::uint32_t Seed;
    int Steps;
    const char* Fault;
    const char* Clock = nullptr; // the system's clock when none is named
};

// Each entry is replayed as its own test; entries with a clock replay from that clock.
const TFaultRun FaultRuns[] = {
    {11, 132, "undo in the activity view painted activities freed with their rows"},
    {20261213, 162, "add row over a refused edit; undo while a drawn link followed the mouse"},
    {1075968145, 25, "a cell editor opened over a refused predecessor text"},
    {2576160515, 440, "months at a pixel a month shaded every hour of decades on each repaint"},
    {3630627582, 467, "a cell edit left open over a save was posted while the open swapped projects"},
    {2947197703, 719, "redo of the column options lost an end-date column's date format and weeks; an open "
                      "cancelled through its progress was taken for the project read back"},
    {1681707079, 94,
     "a bar drawn in a group's row left the group without a summary; an open cancelled through its progress was "
     "taken for the project read back",
     "2026-12-13T23:30"},
    {450913161, 933, "a bar drawn in a group's row did not widen the group's summary", "2026-12-13T23:28"},
    {440915090, 446, "a print preview of decades in hours walked every hour of the span on each page"},
    {1260938153, 110, "a cell edit stored by the open command was taken for the damaged file's change",
     "2026-12-14T02:41:40"},
    {2379554668, 182, "a cell edit stored by the open command was taken for the damaged file's change",
     "2026-12-14T02:48:17"},
    {1350592303, 723, "a cell edit stored by the open command was taken for the damaged file's change",
     "2026-12-14T02:42:39"},
    {3914665012, 956, "a cell edit stored by the open command was taken for the damaged file's change",
     "2026-12-14T02:39:39"},
    {425643332, 748,
     "a fixed scroll range ending before its start moved the view's start on each save and open; an open cancelled "
     "through its progress was taken for the project read back",
     "2026-12-14T04:10:16"},
    {904652318, 400, "an activity placed near the end of the int range overflowed the route's centre",
     "2026-12-14T05:10:00"},
    {3479736324, 366, "a selection key over a refused cell edit selected the cell freed when the edit was put back",
     "2026-12-14T01:25:13"},
    {3881853225, 628, "a print preview of years in hours shrunk onto its pages walked every hour of the activity view",
     "2026-12-14T06:12:51"},
    {3517054434, 428, "printing pages of years in hours shrunk onto them walked every hour of the activity view",
     "2026-12-14T07:28:01"},
    {3491607058, 976, "a bar menu's Delete, picked after a history jump, ran in the middle of the check's undo round trip",
     "2026-12-14T06:49:40"},
    {3545358325, 818, "an activity event past the farthest x overflowed its centre as the time scale turned to hours",
     "2026-12-14T09:38:30"},
    {2195419810, 437, "a font picked at 5000 points in the column dialog saved a file that did not open again",
     "2026-12-14T09:39:54"},
    {641596447, 814, "the activity view walked the free-float wave of a link years long at hours, on screen or not",
     "2026-12-15T05:30:38"},
    {1315068799, 737, "the sample count of a free-float wave hundreds of millions of pixels long overflowed",
     "2026-12-15T05:29:50"},
    {1871700421, 664, "a PERT node drawn for a group's row without bars gave it a task bar the group's summary missed",
     "2026-12-15T10:58:49"},
};

class RunsThatFoundFaults : public ::testing::TestWithParam<TFaultRun> {};

} // namespace

TEST_P(RunsThatFoundFaults, StayMended)
{
    const TFaultRun& run = GetParam();
    SCOPED_TRACE(run.Fault);
    Play(run.Seed, run.Steps, QString::fromLatin1(run.Clock));
}

// Each test is named after its seed; the seeds in the table are all different, so the names do not
// clash.
INSTANTIATE_TEST_SUITE_P(RandomActions, RunsThatFoundFaults, ::testing::ValuesIn(FaultRuns),
                         [](const ::testing::TestParamInfo<TFaultRun>& info) {
                             return "Seed" + std::to_string(info.param.Seed);
                         });

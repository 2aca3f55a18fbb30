#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "sets.h"

class QObject;
class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Modal results, with the numbers of the Windows VCL.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// Every question, message and small modal input that code below the windows shows goes
// through this interface, so that tests can answer it. The default implementation shows
// Qt dialogs.
class TMessageService {
public:
    virtual ~TMessageService() = default;
    // A (styled) message box; returns the modal result of the pressed button.
    virtual int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type,
                           TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) = 0;
    // A multi-line text edited in a modal dialog (the row note); false when cancelled.
    virtual bool EditMemo(const QString& caption, QString& text) = 0;
};

TMessageService& MessageService();
// The form in which the default service edits a memo (nil: a plain one); the chart's
// library installs its row-note form.
using TMemoDialog = bool (*)(const QString& caption, QString& text);
void SetMemoDialog(TMemoDialog dialog);
// Installs a service (nullptr restores the default); returns the previous one.
TMessageService* SetMessageService(TMessageService* service);

// A box stands open that a message shown now would open over: a message box or memo asked
// through MessageService(), or a dialog window (a modal one, a progress window). A window the
// user works in as in the main window (SetMessagesShowOver: a print preview) is no box.
// Messages that work finds on its own (pictures that cannot be shown) wait for no box to be
// open, so that one box never opens over another.
bool ModalBoxOpen();
// Runs AThen once on the main thread, while AContext lives, after the box that stands open now
// closes; at once (queued) when none is. Another box may still be open then: ask again.
void AfterModalBox(QObject* AContext, std::function<void()> AThen);
void SetMessagesShowOver(QWidget* AWindow);

// Shorthands of the usual calls.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton = TMsgDlgBtn::mbOK);
void ShowMessage(const QString& text);

// Answers from a queue and records what was asked; for tests.
class TScriptedMessageService : public TMessageService {
public:
    TScriptedMessageService();
    ~TScriptedMessageService() override;

    std::deque<int> Answers;           // modal results handed out in order; mrOk when empty
    std::deque<QString> MemoAnswers;   // texts for EditMemo; an empty queue cancels
    QStringList Asked;                 // texts of the messages shown
    std::function<void()> OnAsked;     // runs while a message is "open", after it is recorded

    int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override;
    bool EditMemo(const QString& caption, QString& text) override;

private:
    TMessageService* FPrevious;
};

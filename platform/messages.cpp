#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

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
    const int rows = std::max(4, available.height() / std::max(1, metrics.lineSpacing()) - Reserved);
    const int wrapWidth = std::max(200, std::min(available.width() / 2, 500));
    int used = 0;
    qsizetype shown = 0;
    for (; shown < lines.size(); ++shown) {
        used += 1 + metrics.horizontalAdvance(lines[shown]) / wrapWidth;
        if (used > rows)
            break;
    }
    if (shown == lines.size()) {
        ABox.setText(AText);
        return;
    }
    ABox.setText(QStringList(lines.mid(0, std::max<qsizetype>(shown - 1, 1))).join(QLatin1Char('\n')) +
                 QStringLiteral("\n…"));
    ABox.setDetailedText(AText);
}

class TQtMessageService : public TMessageService {
public:
    int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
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
        if (!std)
            std = QMessageBox::Ok;
        box.setStandardButtons(std);
        for (const Map& m : kMap)
            if (m.Btn == defaultButton && buttons.Contains(m.Btn))
                box.setDefaultButton(m.Std);
        const int pressed = box.exec();
        for (const Map& m : kMap)
            if (m.Std == pressed)
                return m.Result;
        return buttons.Contains(TMsgDlgBtn::mbCancel) ? mrCancel : mrNone;
    }

    bool EditMemo(const QString& caption, QString& text) override
    {
        if (gMemoDialog)
            return gMemoDialog(caption, text);
        QDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(caption);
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
        text = memo->toPlainText();
        return true;
    }
};

TMessageService* gService = nullptr;

TMessageService& DefaultService()
{
    static TQtMessageService service;
    return service;
}

} // namespace

TMessageService& MessageService()
{
    return gService ? *gService : DefaultService();
}

void SetMemoDialog(TMemoDialog dialog)
{
    gMemoDialog = dialog;
}

TMessageService* SetMessageService(TMessageService* service)
{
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

TScriptedMessageService::TScriptedMessageService() : FPrevious(SetMessageService(this)) {}

TScriptedMessageService::~TScriptedMessageService()
{
    SetMessageService(FPrevious);
}

int TScriptedMessageService::MessageDlg(const QString& text, const QString&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn)
{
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

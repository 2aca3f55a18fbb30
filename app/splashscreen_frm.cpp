/*
 * A borderless splash window that stays on top paints a blue gradient with the application icon
 * and product name, and shows a status line in the stored language. On construction it installs
 * itself as the message service, keeping the one it replaced, and the destructor puts that one
 * back. Each message box or memo editor asked for meanwhile goes through Aside, which hides the
 * window and hands the request to the kept service.
 */
#include "splashscreen_frm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "ganttresources.h"
#include "languagesetup.h"
#include "ribbon.h"

TfrmSplashScreen::TfrmSplashScreen(QWidget* AParent)
    : QWidget(AParent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FPrevious(SetMessageService(this))
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setFixedSize(526, 326);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("Label1"));
    FLabel->setStyleSheet(QStringLiteral("color: white; font-size: 11pt;"));
    layout->addWidget(FLabel);
    // Centres the window in the primary screen's available area; without a primary screen it stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The stored language must be applied first, or the status line would come out in the default
    // one.
    ApplyStoredLanguage();
    LocalizeDlg();
}

TfrmSplashScreen::~TfrmSplashScreen()
{
    SetMessageService(FPrevious);
}

namespace {

// Runs AShow on the service the splash window stands in front of, with the window out of the
// way: a message box under a window that stays on top looks like a program that hangs.
template <class TShow>
auto Aside(QWidget* ASplash, TMessageService* ABehind, TShow AShow)
{
    ASplash->hide();
    // The kept service must be current during AShow, or MessageService() would call back into this
    // window.
    TMessageService* self = SetMessageService(ABehind);
    const auto result = AShow(MessageService());
    // The splash becomes the service again, but it stays hidden.
    SetMessageService(self);
    return result;
}

}  // namespace

int TfrmSplashScreen::MessageDlg(const QString& text, const QString& caption, TMsgDlgType type,
                                 TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    return Aside(this, FPrevious, [&](TMessageService& AService) {
        return AService.MessageDlg(text, caption, type, buttons, defaultButton);
    });
}

bool TfrmSplashScreen::EditMemo(const QString& caption, QString& text)
{
    return Aside(this, FPrevious, [&](TMessageService& AService) { return AService.EditMemo(caption, text); });
}

void TfrmSplashScreen::LocalizeDlg()
{
    FLabel->setText(ResStr(TResId::rsSplashStarting));
}

void TfrmSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(0x1f, 0x3b, 0x63));
    gradient.setColorAt(1, QColor(0x3b, 0x6f, 0xb0));
    painter.fillRect(rect(), gradient);
    RibbonIcon(QStringLiteral("app")).paint(&painter, 40, 60, 128, 128);
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text starts at 190, right of the icon (40 + 128 = 168). Its width of 526 - 210 = 316
    // ends it at 506, 20 pixels from the right edge.
    painter.drawText(QRect(190, 90, width() - 210, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvatel"));
}

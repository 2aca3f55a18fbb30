/*
 * Builds the frame shared by the print dialogs. A white client widget with a 12-pixel margin
 * layout sits above a tinted strip holding right-aligned flat OK and cancel buttons. A click on
 * those buttons closes the dialog through accept and reject. Each time the dialog is shown it
 * moves to the centre of the primary screen's usable area.
 */
#include "ganttprintdialogframe.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "ganttflatbutton.h"
#include "ganttresources.h"

namespace {

constexpr TColor ButtonPanelColor = 0xF3F4F8;

TGanttFlatButton* MakeButton(QWidget* AParent, const QString& ACaption)
{
    auto* button = new TGanttFlatButton(AParent);
    // No picture: the caption starts near the left edge.
    button->Label()->move(10, 5);
    button->SetCaption(ACaption);
    // The width is the caption's preferred width plus 24 pixels of padding, but never under 90,
    // and the height is fixed at 28: a 40-pixel caption gives 90, a 100-pixel caption gives 124.
    button->setFixedSize(std::max(90, button->Label()->sizeHint().width() + 24), 28);
    return button;
}

} // namespace

TPrintDialogFrame::TPrintDialogFrame(QWidget* AOwner) : QDialog(AOwner), FClient(new QWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The client is painted white while the button strip below gets its own tint, so the two areas
    // stay apart.
    SetPanelColor(FClient, clWhite);
    {
        // The client stays white in every style, so its texts stay dark: a dark style's light
        // text would vanish on it.
        QPalette palette = FClient->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        FClient->setPalette(palette);
    }
    FClientLayout = new QVBoxLayout(FClient);
    FClientLayout->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(FClient, 1);

    auto* bottom = new QWidget(this);
    SetPanelColor(bottom, ButtonPanelColor);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(12, 8, 12, 8);
    // The stretch comes first, so both buttons are pushed to the right edge.
    buttons->addStretch(1);
    // Accelerator ampersands are stripped from the resource captions before they are shown on the
    // flat buttons.
    bnOkBtn = MakeButton(bottom, ResStr(TResId::rsOK).remove(QLatin1Char('&')));
    bnCancelBtn = MakeButton(bottom, ResStr(TResId::rsCancel).remove(QLatin1Char('&')));
    buttons->addWidget(bnOkBtn);
    buttons->addWidget(bnCancelBtn);
    outer->addWidget(bottom);

    connect(bnOkBtn, &TGanttFlatButton::Click, this, &QDialog::accept);
    connect(bnCancelBtn, &TGanttFlatButton::Click, this, &QDialog::reject);
}

void TPrintDialogFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog moves so that its own centre lands on the centre of the available screen area;
    // with no primary screen its position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

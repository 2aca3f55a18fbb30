/*
 * A flat push button drawn from plain widgets. The outer widget fills with the border colour, an
 * inner panel inset by one pixel fills with the face colour, and two labels on the panel hold the
 * picture and the caption. Every setter stores its value and calls UpdateLook, which recomputes
 * colours and positions from the enabled, hot, pressed and toggled-down flags. Mouse, key and
 * focus events only change those flags through Press, Release and SetHot, and Release is what
 * emits Click.
 */
#include "ganttflatbutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

namespace {

// A disabled button's face and border, and its caption.
constexpr TColor DisabledColor = 0xE2E2E2;
constexpr TColor DisabledCaptionColor = 0xC0C0C0;

} // namespace

void SetPanelColor(QWidget* AWidget, TColor AColor)
{
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(AColor));
    AWidget->setPalette(palette);
    AWidget->setAutoFillBackground(true);
}

TGanttFlatButton::TGanttFlatButton(QWidget* AOwner)
    : QWidget(AOwner), FInnerPanel(new QWidget(this)), FImage(new QLabel(FInnerPanel)), FLabel(new QLabel(FInnerPanel)),
      FCaption(QStringLiteral("TGanttFlatButton"))
{
    setFont(FFont.ToQFont());
    FLabel->setFont(FFont.ToQFont());
    // Presses on the face, picture and caption come to the button itself.
    FInnerPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FImage->setGeometry(5, 5, 24, 24);
    FLabel->move(30, 10);
    FLabel->setText(FCaption);
    setFocusPolicy(Qt::TabFocus);
    // The button gets its default size before UpdateLook, so the first layout uses 75 × 25.
    resize(75, 25);
    UpdateLook();
}

void TGanttFlatButton::SetColor(TColor Value)
{
    FColor = Value;
    UpdateLook();
}

void TGanttFlatButton::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    UpdateLook();
}

void TGanttFlatButton::SetPicture(const TPicture& Value)
{
    FPicture = Value;
    UpdateLook();
}

void TGanttFlatButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    FLabel->setText(Value);
    UpdateLook();
}

void TGanttFlatButton::SetFont(const TFont& Value)
{
    FFont = Value;
    setFont(Value.ToQFont());
    FLabel->setFont(Value.ToQFont());
    UpdateLook();
}

void TGanttFlatButton::SetDown(bool Value)
{
    FDown = Value;
    UpdateLook();
}

void TGanttFlatButton::SetTabStop(bool Value)
{
    FTabStop = Value;
    // Only the focus policy changes; the look is left as it is.
    setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
}

void TGanttFlatButton::SetEnabled(bool Value)
{
    FEnabled = Value;
    // A disabled button drops its hot and pressed states, so re-enabling it starts from the normal
    // face.
    if (!Value) {
        FIsHot = false;
        FDownPressed = false;
    }
    setEnabled(Value);
    UpdateLook();
}

TColor TGanttFlatButton::FaceColor() const
{
    // Precedence is disabled, then pressed, then hot, and only then the toggled-down colour or the
    // normal colour.
    if (!FEnabled)
        return DisabledColor;
    if (FDownPressed)
        return FColorDown;
    if (FIsHot)
        return FColorHot;
    return FDown ? FColorDown : FColor;
}

void TGanttFlatButton::UpdateLook()
{
    // The outer widget shows through the one-pixel rim as the border. It is grey when disabled and
    // uses the hot border colour while hot.
    SetPanelColor(this, !FEnabled ? DisabledColor : FIsHot ? FBorderColorHot : FBorderColor);
    SetPanelColor(FInnerPanel, FaceColor());
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(FEnabled ? FFont.Color : DisabledCaptionColor));
    FLabel->setPalette(palette);

    FInnerPanel->setGeometry(rect().adjusted(1, 1, -1, -1));
    FLabel->adjustSize();
    const int faceWidth = FInnerPanel->width();
    const int faceHeight = FInnerPanel->height();
    if (!FPicture.Empty()) {
        FImage->setPixmap(QPixmap::fromImage(FPicture.Image()));
        FImage->setGeometry(FImage->x(), FImage->y(), FPicture.Width(), FPicture.Height());
        FImage->show();
        // Beside the picture, centred on its height but not above its top.
        const int top = FImage->y() + (FImage->height() - FLabel->height()) / 2;
        FLabel->move(FImage->x() + FImage->width() + 5, std::max(top, FImage->y()));
    } else {
        FImage->clear();
        FImage->hide();
        // The caption is centred, moved 2 px left and 1 px up, and never placed at a negative
        // position. A 73 × 23 face and a 40 × 15 label give (14, 3).
        FLabel->move(std::max((faceWidth - FLabel->width()) / 2 - 2, 0),
                     std::max((faceHeight - FLabel->height()) / 2 - 1, 0));
    }
    update();
}

void TGanttFlatButton::SetHot(bool AHot)
{
    // Hot is set only while enabled, so the focus events cannot light a disabled button.
    FIsHot = AHot && FEnabled;
    UpdateLook();
}

void TGanttFlatButton::Press()
{
    FDownPressed = true;
    UpdateLook();
}

void TGanttFlatButton::Release()
{
    FDownPressed = false;
    // The pointer or focus is taken to be still on the button, so it returns to the hot face
    // before Click goes out.
    SetHot(true);
    emit Click();
}

void TGanttFlatButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!FEnabled)
        return;
    SetHot(true);
    emit MouseEnter();
}

void TGanttFlatButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!FEnabled)
        return;
    SetHot(false);
    emit MouseLeave();
}

void TGanttFlatButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    SetHot(true);
}

void TGanttFlatButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    SetHot(false);
}

void TGanttFlatButton::keyPressEvent(QKeyEvent* event)
{
    // Enter or Return gives a full press and release at once, and with it a Click.
    if (FEnabled && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Press();
        Release();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGanttFlatButton::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here too.
    event->accept();
    if (FEnabled && event->button() == Qt::LeftButton)
        Press();
}

void TGanttFlatButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release counts only after a left press here, so a press that began elsewhere gives no
    // Click.
    if (FEnabled && FDownPressed && event->button() == Qt::LeftButton)
        Release();
}

void TGanttFlatButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The inner panel and labels are laid out again for the new size.
    UpdateLook();
}

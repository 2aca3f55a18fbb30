/*
 * Creates, draws and closes the pair of link buttons beside one bar. CreateButtonsAtBar builds at
 * most two buttons, one aligned to the bar's left edge and one to its right edge. Draw places each
 * button from its bar's layout and painted rectangles and stores the result in DrawedRect. The
 * manager is visible exactly while it holds buttons: SetActive stops the close timer, SlowClose
 * starts it, and its timeout clears the buttons and repaints, while FastClose clears them at once
 * without a repaint. Every removal goes through ClearButtons, which gives the owner a
 * DestroyObjCheck call for each button before it is freed.
 */
#include "ganttbarbuttons.h"

#include <QTimer>

#include "canvas.h"
#include "dcabars.h"
#include "ganttbasebars.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttsuite.h"

namespace {
constexpr int ButtonSize = 20;
constexpr int IconSize = 16;
} // namespace

TGanttBarButton::TGanttBarButton(TCustomGanttChart* AOwner, TGanttBaseBar* ABar) : FOwner(AOwner), FBar(ABar) {}

void TGanttBarButton::Draw(TCanvas& ACanvas, TRect& ARect, int AOffset, bool Printing)
{
    (void)Printing;
    // Without a bar, or for a TDcaBar, nothing is drawn and DrawedRect keeps its previous value.
    if (!FBar || dynamic_cast<const TDcaBar*>(FBar))
        return;
    const TRect& layout = PaintedBar(FBar).Info.ARect;
    const TRect& painted = PaintedBar(FBar).Rect;
    const int edge = Alignment == TBarButtonAlign::bbLeft ? layout.Left : layout.Right;
    // The left side is the chart area's left, minus the scroll offset, plus the aligned bar edge
    // and ButtonOffset.X. For example, area left 300, offset 0, layout Left 120 and ButtonOffset.X
    // -25 give 395, so the button spans 395 to 415.
    const int left = ARect.Left - AOffset + ButtonOffset.X + edge;
    // The button is centred on the painted bar: a painted top of 40 with height 16 gives a top of
    // 38, so the button spans 38 to 58 around 48.
    const int top = painted.Top + painted.Height() / 2 - 10;
    DrawedRect = TRect(left, top, left + ButtonSize, top + ButtonSize);

    // Without an owner, both hot colours fall back to black.
    const TGanttOptionsView* view = FOwner ? FOwner->OptionsView() : nullptr;
    const TColor hot = view ? view->ColorHot() : clBlack;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Pen.Width = 1;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    // A hot-tracked button is filled with the hot colour and edged with the darker one; otherwise
    // it is white, edged in the hot colour when its bar is hot.
    if (isHotTracked) {
        ACanvas.Brush.Color = hot;
        ACanvas.Pen.Color = view ? view->ColorHotDarker() : clBlack;
    } else {
        ACanvas.Brush.Color = 0xFFFFFF;
        ACanvas.Pen.Color = PaintedBar(FBar).Hot ? hot : clBlack;
    }
    ACanvas.RoundRect(DrawedRect.Left, DrawedRect.Top, DrawedRect.Right, DrawedRect.Bottom, 5, 5);
    // The 16-pixel icon is inset 2 pixels, which centres it in the 20-pixel button.
    if (!RessourceIMG.isEmpty())
        DrawResourcePNG(ACanvas, RessourceIMG, left + 2, top + 2, IconSize, IconSize);
}

TBarButtonManager::TBarButtonManager(TCustomGanttChart* AOwner)
    : FOwner(AOwner), FCloseTimer(std::make_unique<QTimer>())
{
    FCloseTimer->setInterval(CloseDelay);
    // The timer is not single-shot, but CloseTimerTimer stops it first, so each start closes the
    // buttons at most once.
    FCloseTimer->setSingleShot(false);
    // The lambda captures this; the timer is owned by the manager and stopped in its destructor,
    // so no timeout arrives afterwards.
    QObject::connect(FCloseTimer.get(), &QTimer::timeout, [this] { CloseTimerTimer(); });
}

TBarButtonManager::~TBarButtonManager()
{
    FCloseTimer->stop();
    ClearButtons();
}

bool TBarButtonManager::CloseTimerActive() const
{
    return FCloseTimer->isActive();
}

void TBarButtonManager::CreateButtonsAtBar(TGanttBaseBar* ABar)
{
    // The timer is stopped first, so that a close pending for the old buttons cannot clear the new
    // ones.
    FCloseTimer->stop();
    ClearButtons();
    // OptionsBehaviour is checked for null before AddConnections is read.
    const bool addConnections = FOwner && FOwner->OptionsBehaviour() && FOwner->OptionsBehaviour()->AddConnections();
    if (ABar && !dynamic_cast<const TDcaBar*>(ABar) && ABar->AllowConnections() && addConnections) {
        const int middle = PaintedBar(ABar).Info.ARect.Height() / 2 - 10;
        auto add = [&](int AOffsetX, TBarButtonAlign AAlign, TBarButtonOperation AOperation, TResId ATitle) {
            auto button = std::make_unique<TGanttBarButton>(FOwner, ABar);
            button->ButtonOffset = TPoint(AOffsetX, middle);
            button->Alignment = AAlign;
            button->RessourceIMG = QStringLiteral("CONNECTION");
            button->BarButtonOperation = AOperation;
            button->FHint = ResStr(ATitle);
            button->FHintTitle = ResStr(TResId::rsLinkButtonHint);
            FButtons.push_back(std::move(button));
        };
        // With a 20-pixel button, the offset of -25 puts the start button 5 to 25 pixels left of
        // the bar's left edge; the offset of 5 puts the end button 5 pixels right of its right
        // edge.
        add(-25, TBarButtonAlign::bbLeft, TBarButtonOperation::bboConnectionFromStart, TResId::rsLinkFromStart);
        add(5, TBarButtonAlign::bbRight, TBarButtonOperation::bboConnectionFromEnd, TResId::rsLinkFromFinish);
    }
    // If no buttons were made, the manager stays invisible.
    FVisible = !FButtons.empty();
}

void TBarButtonManager::SetActive()
{
    FCloseTimer->stop();
    FVisible = !FButtons.empty();
}

void TBarButtonManager::SlowClose()
{
    // Only a visible set starts the timer; SlowClose on a closed manager does nothing.
    if (FVisible)
        FCloseTimer->start();
}

void TBarButtonManager::CloseTimerTimer()
{
    FCloseTimer->stop();
    ClearButtons();
    FVisible = false;
    // The repaint removes the closed buttons from the screen; FastClose leaves the repaint to its
    // caller.
    if (FOwner)
        FOwner->Repaint();
}

void TBarButtonManager::FastClose()
{
    FCloseTimer->stop();
    FVisible = false;
    ClearButtons();
}

void TBarButtonManager::ClearHotTracked()
{
    for (const auto& button : FButtons)
        button->isHotTracked = false;
}

void TBarButtonManager::ClearButtons()
{
    // Taken out of the list first: the destroy check may ask the manager again.
    std::vector<std::unique_ptr<TGanttBarButton>> buttons = std::move(FButtons);
    FButtons.clear();
    while (!buttons.empty()) {
        // DestroyObjCheck runs while the button is still alive, and pop_back frees it only
        // afterwards.
        if (FOwner)
            FOwner->DestroyObjCheck(buttons.back().get());
        buttons.pop_back();
    }
}

void TBarButtonManager::ObjectDestroyed(const TObject* AObject)
{
    // Finding one button of the freed bar is enough: FastClose removes them all.
    for (const auto& button : FButtons)
        if (button->Bar() == AObject) {
            FastClose();
            return;
        }
}

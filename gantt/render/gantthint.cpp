/*
 * Delays a hint until its timer runs out. SetUpHint stores the hint's text, icon and place and
 * starts a single-shot timer. HintTimerTimer then allows the hint to show and repaints the chart,
 * and HideHint cancels either stage.
 */
#include "gantthint.h"

#include "ganttchart.h"

TGanttHintController::TGanttHintController(TGanttChart* AOwner) : FOwner(AOwner)
{
    FHintTimer.setSingleShot(true);
    FHintTimer.setInterval(FTimerIntervall);
    QObject::connect(&FHintTimer, &QTimer::timeout, [this] { HintTimerTimer(); });
}

void TGanttHintController::SetUpHint(const void*, const THintInfo& AHintInfo, int ATimerIntervall)
{
    FHintPos = AHintInfo.Position;
    FMessage = AHintInfo.Title;
    FDescription = AHintInfo.Description;
    FRessourcICON = AHintInfo.RessourceICON;
    // A new hint stays hidden until its own delay has passed, even if an earlier one was showing.
    FCanShowHint = false;
    FHintTimer.start(ATimerIntervall);
}

bool TGanttHintController::CanShowHint() const
{
    // The position (-1, -1) means there is no hint; HideHint sets it.
    return FCanShowHint && FHintPos != TPoint(-1, -1);
}

void TGanttHintController::HideHint(bool AUpdate)
{
    FHintTimer.stop();
    if (!FCanShowHint)
        return;
    FCanShowHint = false;
    FHintPos = TPoint(-1, -1);
    if (AUpdate && FOwner)
        FOwner->Update();
}

void TGanttHintController::HintTimerTimer()
{
    // Stopping here also covers a direct call, so no later timeout repeats the repaint.
    FHintTimer.stop();
    FCanShowHint = true;
    if (FOwner)
        FOwner->Update();
}

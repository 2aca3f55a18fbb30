#pragma once

// The hint of the object under the mouse, shown only after a delay: the chart's mouse
// handling hands it the hot object's hint, the drawer asks whether it may be shown and paints
// the box from the fields here.

#include <QString>
#include <QTimer>

#include "ganttconsts.h"
#include "geometry.h"

class TGanttChart;

class TGanttHintController {
public:
    explicit TGanttHintController(TGanttChart* AOwner);
    TGanttHintController(const TGanttHintController&) = delete;
    TGanttHintController& operator=(const TGanttHintController&) = delete;

    // Takes over the hint and starts the delay (ATimerIntervall ms); the hint shows once it
    // has passed. AObject is not kept.
    void SetUpHint(const void* AObject, const THintInfo& AHintInfo, int ATimerIntervall);
    // The delay has passed and the hint has a place.
    bool CanShowHint() const;
    // Takes the hint away, and cancels one still waiting for its delay, so that nothing pops
    // up after a press or over an editor; AUpdate repaints when a hint was showing.
    void HideHint(bool AUpdate);
    // The end of the delay: the hint shows and the chart repaints.
    void HintTimerTimer();
    bool Waiting() const { return FHintTimer.isActive(); }

    TGanttChart* FOwner;
    bool FCanShowHint = false;
    int FTimerIntervall = 1000;
    TPoint FHintPos{-1, -1};
    QString FMessage;
    QString FDescription;
    QString FRessourcICON;

private:
    QTimer FHintTimer;
};

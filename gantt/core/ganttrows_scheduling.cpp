// What a row hands to the data controller: typed dates and durations, and the bars dropped
// into it from another row.

#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "gantttextbars.h"
#include "pertbars.h"

namespace {

// Returns null when the row has no owner, and each method below then does nothing.
TGanttDataController* ControllerOf(const TGanttRow* ARow)
{
    return ARow->GetOwner() ? ARow->GetOwner()->DataController() : nullptr;
}

} // namespace

void TGanttRow::AssignStartDate(TDateTime AStartDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet)
{
    if (TGanttDataController* controller = ControllerOf(this))
        controller->AssignStartDate(this, AStartDate, ATaskBar, AGanttBarSet);
}

void TGanttRow::AssignEndDate(TDateTime AEndDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet)
{
    if (TGanttDataController* controller = ControllerOf(this))
        controller->AssignEndDate(this, AEndDate, ATaskBar, AGanttBarSet);
}

void TGanttRow::AssignEffDur(double AEffDur, bool ATaskBar, TGanttBarTypeSet AGanttBarSet)
{
    // The controller takes days, so the typed value is converted from the row's display mode: 36
    // in hours gives 1.5 days and 2 in weeks gives 14 days. A mode outside the three cases leaves
    // the default of one day.
    double days = 1;
    switch (DurationDisplayMode()) {
    case TSpinDurationMode::dmHours:
        days = AEffDur / 24;
        break;
    case TSpinDurationMode::dmDays:
        days = AEffDur;
        break;
    case TSpinDurationMode::dmWeeks:
        days = AEffDur * 7;
        break;
    }
    if (TGanttDataController* controller = ControllerOf(this))
        controller->AssignEffDur(this, days, ATaskBar, AGanttBarSet);
}

// Recreates each op bar on this row through the controller, as a new bar of the same type at the
// same dates, then copies the op bar's properties onto it. Task bars also become the mouse's
// row-changed bar, and they can move the row's pert bar to APertPlace.
void TGanttRow::CreateBarsFromOpBars(const TPoint& APertPlace)
{
    TGanttDataController* controller = ControllerOf(this);
    if (!controller)
        return;
    // The copies are read while bars are added to the row.
    std::vector<TGanttBaseBar*> copies;
    for (const auto& copy : OpBars())
        copies.push_back(copy.get());
    for (TGanttBaseBar* copy : copies) {
        TGanttBaseBar* bar = nullptr;
        // Text and image bars are not planned bars: they skip the minimum duration check and the
        // task-bar steps.
        bool planned = true;
        switch (copy->BarType()) {
        case TGanttBarType::btTaskBar:
            bar = controller->AddTaskBar(copy->StartDate(), copy->GetEndDate(), this);
            break;
        case TGanttBarType::btProgressBar:
            bar = controller->AddProgressBar(copy->StartDate(), copy->GetEndDate(), this);
            break;
        case TGanttBarType::btMileStoneBar:
            bar = controller->AddMileStoneBar(copy->StartDate(), copy->GetEndDate(), this);
            break;
        case TGanttBarType::btTextBar:
            bar = controller->AddTextBar(copy->StartDate(), copy->GetEndDate(), this);
            planned = false;
            break;
        case TGanttBarType::btImageBar:
            bar = controller->AddImageBar(copy->StartDate(), copy->GetEndDate(), this);
            planned = false;
            break;
        default:
            break;
        }
        // A type outside the five handled ones creates no bar and is skipped.
        if (!bar)
            continue;
        bar->Assign(*copy);
        // Cleared after Assign, so the new bar is never left op-active by whatever Assign copied.
        bar->SetOpActive(false);
        if (!planned)
            continue;
        bar->EnsureMinDuration(true);
        if (copy->BarType() != TGanttBarType::btTaskBar || !FOwner)
            continue;
        FOwner->Mouse().SetRowChangedBar(bar);
        // A coordinate of -1 means no place was given. The network is told its nodes changed
        // before the pert bar is moved.
        if (APertPlace.X != -1 && APertPlace.Y != -1 && FPertBar) {
            controller->NetworkNodesChanged();
            FPertBar->SetX(APertPlace.X);
            FPertBar->SetY(APertPlace.Y);
        }
    }
}

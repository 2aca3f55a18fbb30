// The writes of the property dialogs' OK as operations: each is one undo entry and one notice,
// and none at all when the dialog changed nothing.

#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

bool TGanttDataController::ChangeBar(TGanttBaseBar* ABar, const TUndoCaption& ACaption,
                                     const std::function<void()>& AAssign, std::shared_ptr<const TUndoChartState> AState)
{
    std::unique_ptr<TGanttBaseBar> before = TGanttRow::CopyBar(*ABar, nullptr);
    {
        TUndoBlockGuard block(Undo());
        AAssign();
    }
    if (!before || ABar->SameValues(*before))
        return false;
    // The snapshot must hold the bar as it was: put it back for the push, then the new values.
    std::unique_ptr<TGanttBaseBar> after = TGanttRow::CopyBar(*ABar, nullptr);
    ABar->Assign(*before);
    if (TGanttUndoRedoStack* stack = Undo())
        stack->PushUndo(ACaption, std::move(AState));
    ABar->Assign(*after);
    // New dates move the bar's successors (or predecessors) and its summaries, in this entry.
    FollowBarDates(ABar, before->StartDate(), before->GetEndDate());
    Notice(ABar, ACaption);
    return true;
}

bool TGanttDataController::ChangeSnapshotted(bool AChanges, const TUndoCaption& ACaption,
                                             const std::function<void()>& AAssign,
                                             std::shared_ptr<const TUndoChartState> AEditedSince)
{
    if (AChanges) {
        // What the dialog already changed goes back for the push, so that the entry holds
        // the state before the dialog; then it comes again.
        std::shared_ptr<const TUndoChartState> now = AEditedSince ? AEditedSince->CaptureNow() : nullptr;
        if (AEditedSince) {
            TUndoBlockGuard block(Undo());
            AEditedSince->Restore();
        }
        PushUndo(ACaption);
        if (now) {
            TUndoBlockGuard block(Undo());
            now->Restore();
        }
    }
    {
        TUndoBlockGuard block(Undo());
        AAssign();
    }
    if (AChanges)
        Notice(nullptr, ACaption);
    return AChanges;
}

bool TGanttDataController::KeepChartSettings(bool AChanged, std::shared_ptr<const TUndoChartState> ABefore,
                                             const TUndoCaption& ACaption)
{
    if (!AChanged)
        return false;
    if (TGanttUndoRedoStack* stack = Undo())
        stack->PushUndo(ACaption, std::move(ABefore));
    Notice(nullptr, ACaption);
    return true;
}

bool TGanttDataController::ChangeChartSettings(std::shared_ptr<const TUndoChartState> ABefore,
                                               const TUndoCaption& ACaption, const std::function<bool()>& AAssign)
{
    bool changed = false;
    {
        TUndoBlockGuard block(Undo());
        changed = AAssign();
    }
    return KeepChartSettings(changed, std::move(ABefore), ACaption);
}

void TGanttDataController::RestoreChartSettings(const std::shared_ptr<const TUndoChartState>& ABefore)
{
    if (!ABefore)
        return;
    TUndoBlockGuard block(Undo());
    ABefore->Restore();
}

bool TGanttDataController::ChangeCalendarKeepingDurations(std::shared_ptr<const TUndoChartState> ABefore,
                                                          const TUndoCaption& ACaption,
                                                          const std::function<bool()>& AChange)
{
    struct TMeasured {
        TGUID Bar;
        double Working;
    };
    std::vector<TMeasured> measured;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (int i = 0; i < row->BarCount(); ++i) {
            const TGanttBaseBar* bar = row->Bar(i);
            if (bar->BarType() == TGanttBarType::btTaskBar && !bar->OpIsOpBar())
                measured.push_back({bar->GUID(), bar->GetEffectiveDuration()});
        }
    bool changed = false;
    {
        TUndoBlockGuard block(Undo());
        changed = AChange();
    }
    if (!changed)
        return false;
    // The snapshot of the entry holds the bars with the dates they had.
    if (TGanttUndoRedoStack* stack = Undo())
        stack->PushUndo(ACaption, std::move(ABefore));
    {
        TUndoBlockGuard block(Undo());
        TChartUpdateGuard update(FOwner);
        // Top to bottom: a bar that a predecessor pushed keeps its working duration from where
        // it was pushed to.
        for (const TMeasured& m : measured) {
            TGanttBaseBar* bar = FOwner->FindBarByGUID(m.Bar);
            if (!bar || !bar->Row())
                continue;
            const TDateTime oldStart = bar->StartDate();
            const TDateTime oldEnd = bar->GetEndDate();
            const TDateTime end = bar->AddEffective(oldStart, m.Working);
            if (end == oldEnd)
                continue;
            bar->SetDates(oldStart, end);
            FollowBarDates(bar, oldStart, oldEnd);
        }
    }
    Notice(nullptr, ACaption);
    return true;
}

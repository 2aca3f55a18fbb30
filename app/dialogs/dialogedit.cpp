#include "dialogedit.h"

#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

bool AssignBarAsOneAction(TCustomGanttChart* AChart, TGanttBaseBar* ABar, const TUndoCaption& ACaption,
                          const std::function<void()>& AAssign, std::shared_ptr<const TUndoChartState> AState)
{
    std::unique_ptr<TGanttBaseBar> before = TGanttRow::CopyBar(*ABar, nullptr);
    {
        TUndoBlockGuard block(AChart ? AChart->UndoRedoStack() : nullptr);
        AAssign();
    }
    if (!before || ABar->SameValues(*before))
        return false;
    if (!AChart)
        return true;
    // The snapshot must hold the bar as it was: put it back for the push, then the new values.
    std::unique_ptr<TGanttBaseBar> after = TGanttRow::CopyBar(*ABar, nullptr);
    ABar->Assign(*before);
    AChart->UndoRedoStack()->PushUndo(ACaption, std::move(AState));
    ABar->Assign(*after);
    // New dates move the bar's successors (or predecessors) and its summaries, in this entry.
    AChart->DataController()->FollowBarDates(ABar, before->StartDate(), before->GetEndDate());
    AChart->DoDataModified(ABar, ACaption);
    return true;
}

bool AssignAsOneAction(TCustomGanttChart* AChart, bool AChanges, const TUndoCaption& ACaption,
                       const std::function<void()>& AAssign)
{
    if (!AChanges) {
        TUndoBlockGuard block(AChart ? AChart->UndoRedoStack() : nullptr);
        AAssign();
        return false;
    }
    if (AChart)
        AChart->UndoRedoStack()->PushUndo(ACaption);
    {
        TUndoBlockGuard block(AChart ? AChart->UndoRedoStack() : nullptr);
        AAssign();
    }
    if (AChart)
        AChart->DoDataModified(nullptr, ACaption);
    return true;
}

void MarkModified(TCustomGanttChart* AChart, bool AChanged, const QString& ACaption)
{
    if (AChart && AChanged)
        AChart->DoDataModified(nullptr, ACaption);
}

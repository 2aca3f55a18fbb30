/*
 * Routes each dialog write through the chart's data controller when a chart is given; otherwise it
 * runs the write directly, so the dialog still works without undo or the modified flag.
 */
#include "dialogedit.h"

#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

bool AssignBarAsOneAction(TCustomGanttChart* AChart, TGanttBaseBar* ABar, const TUndoCaption& ACaption,
                          const std::function<void()>& AAssign, std::shared_ptr<const TUndoChartState> AState)
{
    if (AChart)
        return AChart->DataController()->ChangeBar(ABar, ACaption, AAssign, std::move(AState));
    // No chart to record in: only whether the bar changed.
    std::unique_ptr<TGanttBaseBar> before = TGanttRow::CopyBar(*ABar, nullptr);
    AAssign();
    return before && !ABar->SameValues(*before);
}

bool AssignAsOneAction(TCustomGanttChart* AChart, bool AChanges, const TUndoCaption& ACaption,
                       const std::function<void()>& AAssign, std::shared_ptr<const TUndoChartState> AEditedSince)
{
    if (AChart)
        return AChart->DataController()->ChangeSnapshotted(AChanges, ACaption, AAssign, std::move(AEditedSince));
    AAssign();
    return AChanges;
}

bool ChangeChartAsOneAction(TCustomGanttChart* AChart, std::shared_ptr<const TUndoChartState> ABefore,
                            const TUndoCaption& ACaption, const std::function<bool()>& AAssign)
{
    if (AChart)
        return AChart->DataController()->ChangeChartSettings(std::move(ABefore), ACaption, AAssign);
    // Without a chart, the write's own answer is returned.
    return AAssign();
}

void RestoreChartState(TCustomGanttChart* AChart, const std::shared_ptr<const TUndoChartState>& ABefore)
{
    if (AChart)
        AChart->DataController()->RestoreChartSettings(ABefore);
    else if (ABefore)
        ABefore->Restore();  // no chart to record in
}

bool KeepChartChange(TCustomGanttChart* AChart, bool AChanged, std::shared_ptr<const TUndoChartState> ABefore,
                     const TUndoCaption& ACaption)
{
    // Without a chart this is false even when AChanged is true, since there is nothing to record
    // the entry in.
    return AChart && AChart->DataController()->KeepChartSettings(AChanged, std::move(ABefore), ACaption);
}

void MarkModified(TCustomGanttChart* AChart, bool AChanged, const QString& ACaption)
{
    // The change is reported with no sender object, under the given caption.
    if (AChart && AChanged)
        AChart->DoDataModified(nullptr, ACaption);
}

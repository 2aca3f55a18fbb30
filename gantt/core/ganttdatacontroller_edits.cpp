// Single edits that the mouse, the keys, the dialogs and the file reader share: each is one
// call with one undo entry, so every way into the model changes it the same way.

#include <algorithm>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

bool TGanttDataController::SetRowNote(TGanttRow* ARow, const QString& ANote, const TAfterChange& AAfter)
{
    if (!ARow || ARow->Note() == ANote)
        return false;
    const QString caption = ResStr(TResId::rsEditRowNote);
    PushUndo(caption);
    ARow->SetNote(ANote);
    FOwner->Update();
    if (AAfter)
        AAfter();
    Notice(ARow, caption);
    return true;
}

bool TGanttDataController::SetRowAutomaticScheduling(TGanttRow* ARow, bool AValue, const TAfterChange& AAfter)
{
    if (!ARow || ARow->AutomaticScheduling() == AValue)
        return false;
    const QString caption = ResStr(TResId::rsRowModeAutoSchedule);
    // Recorded, so that a later undo does not silently switch the mode back with whatever
    // it undoes.
    PushUndo(caption);
    ARow->SetAutomaticScheduling(AValue);
    FOwner->Update();
    if (AAfter)
        AAfter();
    Notice(ARow, caption);
    return true;
}

bool TGanttDataController::ClearCellContents(const std::vector<TGanttCell*>& ACells, TObject* ASender)
{
    if (std::none_of(ACells.begin(), ACells.end(),
                     [](const TGanttCell* cell) { return !cell->Text().isEmpty() || !cell->Value().isNull(); }))
        return false;
    const QString caption = ResStr(TResId::rsRemoveCellContent);
    PushUndo(caption);
    {
        TChartUpdateGuard update(FOwner);
        TUndoBlockGuard block(Undo());
        for (TGanttCell* cell : ACells)
            cell->ClearContent();
    }
    Notice(ASender, caption);
    return true;
}

bool TGanttDataController::SetColumnCaption(TGanttColumn* AColumn, const QString& ACaption)
{
    if (!AColumn || AColumn->Caption() == ACaption)
        return false;
    const QString caption = ResStr(TResId::rsEditColumnTitle);
    PushUndo(caption);
    AColumn->SetCaption(ACaption);
    Notice(AColumn, caption);
    return true;
}

TGanttBaseBar* TGanttDataController::CommitBarChangeRow(TGanttBaseBar* ABar,
                                                         const std::function<void(TGanttBaseBar*)>& AAfter)
{
    const QString caption = ResStr(TResId::rsMoveBar);
    PushUndo(caption);
    TUndoBlockGuard block(Undo());
    FOwner->FBarForEventCreateOpBar = nullptr;
    {
        TSilencedEvents silence(this);
        // A row may take over bars while it turns copies into bars: walk a copy of the list.
        const std::vector<TGanttRow*> rows = FOwner->AbsoluteRows();
        for (TGanttRow* row : rows)
            row->CreateBarsFromOpBars();
        if (ABar) {
            const TGUID guid = ABar->GUID();
            RemoveBar(ABar, true);
            RemoveHierarchyLinks(guid);
        }
    }
    RebuildPertConnections();
    RebuildAOAConnections();
    RebuildDcaConnections();
    RebuildSummaryBars();
    auto* made = dynamic_cast<TGanttBaseBar*>(FOwner->FBarForEventCreateOpBar);
    if (AAfter)
        AAfter(made);
    Notice(made, caption);
    return made;
}

TGanttBaseBar* TGanttDataController::MoveBarToRow(TGanttBaseBar* ABar, TGanttRow* ARow)
{
    TGanttRow* source = ABar ? ABar->Row() : nullptr;
    if (!source || !ARow || source == ARow || ABar->OpIsOpBar())
        return nullptr;
    PostEditor();
    // The same way a drag takes: an active drag copy of the bar is carried into the row and
    // the copy becomes the bar there. The network nodes keep the places they were made at.
    const bool active = ABar->FOpActive;
    ABar->FOpActive = true;
    source->CreateOpBarOfBar(ABar);
    ABar->FOpActive = active;
    const TPoint pertPos = FOwner->FStoreBarChangeRowPertRowPos;
    const TPoint dcaPos = FOwner->FStoreBarChangeRowDcaRowPos;
    FOwner->FStoreBarChangeRowPertRowPos = TPoint(-1, -1);
    FOwner->FStoreBarChangeRowDcaRowPos = TPoint(-1, -1);
    TGanttBaseBar* made = nullptr;
    if (ChangeOpBarRow(ABar, ARow))
        made = CommitBarChangeRow(ABar);
    for (TGanttRow* row : {source, ARow})
        if (std::find(FOwner->AbsoluteRows().begin(), FOwner->AbsoluteRows().end(), row) !=
            FOwner->AbsoluteRows().end())
            row->ClearOpBars();
    FOwner->FStoreBarChangeRowPertRowPos = pertPos;
    FOwner->FStoreBarChangeRowDcaRowPos = dcaPos;
    if (made)
        FOwner->Update();
    return made;
}

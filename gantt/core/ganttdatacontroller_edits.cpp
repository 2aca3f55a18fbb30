// Single edits that the mouse, the keys, the dialogs and the file reader share: each is one
// call with one undo entry, so every way into the model changes it the same way.

#include <algorithm>
#include <exception>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "storabletext.h"
#include "ganttundoredo.h"
#include "dcabars.h"
#include "pertbars.h"

namespace {

// Everything a refused cell edit puts back: the cell, the redo stack that the push emptied and the
// Modified flag; the undo snapshot, when one was taken, brings back the rest of the model.
class TCellEditTransaction {
public:
    TCellEditTransaction(TCustomGanttChart* chart, TGanttCell* cell, bool push, const TUndoCaption& caption)
        : FChart(chart), FOldText(cell->Text()), FOldValue(cell->Value()), FOldModified(chart->Modified()),
          FRow(cell->AbsoluteRowIndex()), FColumn(cell->ColumnIndex())
    {
        TGanttUndoRedoStack* stack = chart->UndoRedoStack();
        if (!push || !stack->IsActive())
            return;
        const TUndoRedoStackEntry* top = stack->UndoStack().empty() ? nullptr : stack->UndoStack().back().get();
        FRedo.swap(stack->RedoStack());
        stack->PushUndo(caption);
        FPushed = !stack->UndoStack().empty() && stack->UndoStack().back().get() != top;
        FPushTried = true;
    }

    // Puts everything back; the cell at the edited place (a restored snapshot brings new cell
    // objects).
    TGanttCell* RollBack(TGanttCell* cell)
    {
        TGanttUndoRedoStack* stack = FChart->UndoRedoStack();
        if (FPushed) {
            stack->RollBack();
            TGanttRow* row = FChart->GetAbsoluteGanttRow(FRow);
            cell = row && FColumn >= 0 && FColumn < row->CellCount() ? row->GetGanttCell(FColumn) : nullptr;
        } else if (cell) {
            TChartBlockUpdateGuard block(FChart);
            cell->SetValue(FOldValue);
            cell->SetText(FOldText);
        }
        if (FPushTried)
            stack->RedoStack().swap(FRedo);
        FChart->SetModified(FOldModified);
        return cell;
    }

private:
    TCustomGanttChart* FChart;
    QString FOldText;
    QVariant FOldValue;
    bool FOldModified;
    int FRow;
    int FColumn;
    TUndoRedoStackArray FRedo;
    bool FPushed = false;
    bool FPushTried = false;
};

} // namespace

bool TGanttDataController::SetRowNote(TGanttRow* ARow, const QString& ANote, const TAfterChange& AAfter)
{
    const QString note = StorableText(ANote);
    if (!ARow || ARow->Note() == note)
        return false;
    const TUndoCaption caption(TResId::rsEditRowNote);
    PushUndo(caption);
    ARow->SetNote(note);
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
    const TUndoCaption caption(TResId::rsRowModeAutoSchedule);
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
    const TUndoCaption caption(TResId::rsRemoveCellContent);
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
    const QString text = StorableText(ACaption);
    if (!AColumn || AColumn->Caption() == text)
        return false;
    const TUndoCaption caption(TResId::rsEditColumnTitle);
    PushUndo(caption);
    AColumn->SetCaption(text);
    Notice(AColumn, caption);
    return true;
}

TGanttBaseBar* TGanttDataController::CommitBarChangeRow(TGanttBaseBar* ABar, const TPoint& APertPlace,
                                                         const std::function<void(TGanttBaseBar*)>& AAfter)
{
    const TUndoCaption caption(TResId::rsMoveBar);
    PushUndo(caption);
    TUndoBlockGuard block(Undo());
    FOwner->Mouse().SetRowChangedBar(nullptr);
    {
        TSilencedEvents silence(this);
        // A row may take over bars while it turns copies into bars: walk a copy of the list.
        const std::vector<TGanttRow*> rows = FOwner->AbsoluteRows();
        for (TGanttRow* row : rows)
            row->CreateBarsFromOpBars(APertPlace);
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
    auto* made = dynamic_cast<TGanttBaseBar*>(FOwner->Mouse().RowChangedBar());
    if (AAfter)
        AAfter(made);
    Notice(made, caption);
    return made;
}

namespace {

// Some drag copy stands where its bar does not: its dates or its place in a network view.
bool CopiesMoved(const TCustomGanttChart* AChart)
{
    const auto moved = [](const TGanttBaseBar* ACopy, const TGanttBaseBar* ABar) {
        return !ABar || ACopy->StartDate() != ABar->StartDate() || ACopy->GetEndDate() != ABar->GetEndDate();
    };
    const auto placeMoved = [](const auto* ACopy, const auto* ANode) {
        return ACopy && ANode && (ACopy->X() != ANode->X() || ACopy->Y() != ANode->Y());
    };
    for (const TGanttRow* row : AChart->AbsoluteRows()) {
        for (const auto& copy : row->OpBars())
            if (moved(copy.get(), AChart->FindBarByGUID(copy->GUID())))
                return true;
        if (placeMoved(row->OpPertBar(), row->PertBar()))
            return true;
        if (row->OpDcaBar() && row->DcaBar() &&
            (placeMoved(row->OpDcaBar(), row->DcaBar()) ||
             placeMoved(row->OpDcaBar()->DCAStartCircleNode(), row->DcaBar()->DCAStartCircleNode()) ||
             placeMoved(row->OpDcaBar()->DCAEndCircleNode(), row->DcaBar()->DCAEndCircleNode())))
            return true;
    }
    return false;
}

} // namespace

TGanttBaseBar* TGanttDataController::CommitBarDrag(const TGUID& APressed, bool AResize, bool ARebuild,
                                                    const std::function<void(TGanttBaseBar*)>& AAfter)
{
    // A release where the copies stand where the bars do changes nothing: no undo entry.
    if (!CopiesMoved(FOwner))
        return FOwner->FindBarByGUID(APressed);
    // The copies alone changed while the mouse moved, so the snapshot taken now is the model
    // as it was before the drag.
    const TUndoCaption caption(AResize ? TResId::rsChangeBar : TResId::rsMoveBar);
    PushUndo(caption);
    TGanttBaseBar* bar = nullptr;
    {
        TUndoBlockGuard block(Undo());
        for (TGanttRow* row : FOwner->AbsoluteRows())
            row->CommitOpBars();
        if (ARebuild) {
            RebuildSummaryBars();
            RefreshCriticalPath();
        }
        bar = FOwner->FindBarByGUID(APressed);
    }
    // A bar deleted meanwhile reports nothing.
    if (!bar)
        return nullptr;
    if (AAfter)
        AAfter(bar);
    Notice(bar, caption);
    return bar;
}

void TGanttDataController::FollowBarDates(TGanttBaseBar* ABar, TDateTime AOldStart, TDateTime AOldEnd)
{
    if (!ABar || !ABar->Row() || ABar->OpIsOpBar())
        return;
    const TDateTime start = ABar->StartDate();
    const TDateTime end = ABar->GetEndDate();
    if (start == AOldStart && end == AOldEnd)
        return;
    TUndoBlockGuard block(Undo());
    TChartUpdateGuard update(FOwner);
    // As after a drag: a bar that moved or grew to the right pushes its successors first;
    // the summaries of the bars that moved span them again.
    ResolveConnections(ABar, false, start > AOldStart || (start == AOldStart && end > AOldEnd));
    RebuildRowAutoValues();
}

TGanttBaseBar* TGanttDataController::MoveBarToRow(TGanttBaseBar* ABar, TGanttRow* ARow)
{
    TGanttRow* source = ABar ? ABar->Row() : nullptr;
    if (!source || !ARow || source == ARow || ABar->OpIsOpBar())
        return nullptr;
    PostEditor();
    // The same way a drag takes: an active drag copy of the bar is carried into the row and
    // the copy becomes the bar there. The network nodes keep the places they were made at.
    const bool active = ABar->OpActive();
    ABar->SetOpActive(true);
    source->CreateOpBarOfBar(ABar);
    ABar->SetOpActive(active);
    TGanttBaseBar* made = nullptr;
    if (ChangeOpBarRow(ABar, ARow))
        made = CommitBarChangeRow(ABar);
    for (TGanttRow* row : {source, ARow})
        if (std::find(FOwner->AbsoluteRows().begin(), FOwner->AbsoluteRows().end(), row) !=
            FOwner->AbsoluteRows().end())
            row->ClearOpBars();
    if (made)
        FOwner->Update();
    return made;
}

bool TGanttDataController::EditCell(TGanttCell*& ACell, const TUndoCaption& ACaption, bool ARecord, QString& AFailure,
                                    const std::function<void(TGanttCell*)>& AChange)
{
    TCellEditTransaction transaction(FOwner, ACell, ARecord, ACaption);
    try {
        TChartBlockUpdateGuard block(FOwner);
        AChange(ACell);
        return true;
    } catch (const std::exception& error) {
        ACell = transaction.RollBack(ACell);
        AFailure = QString::fromUtf8(error.what());
        return false;
    }
}

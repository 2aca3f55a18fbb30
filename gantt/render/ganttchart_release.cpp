// The mouse released: the running operation's handler ends it; then the drag copies and ghost
// bars go. Also what presses and releases share: selecting bars, committing or clearing the
// drag copies, making the drawn bars and links.

#include "ganttchart.h"

#include "draghandler.h"
#include "ganttbarconnections.h"
#include "ganttbarinfopanel.h"
#include "ganttbasebars.h"
#include "ganttchartview.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttdraftbars.h"
#include "ganttdrawer.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttextbars.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "pertbars.h"
#include "pertchartview.h"

// The cursor, selector and pressed target are reset first. Then the operation's release runs,
// while the drag copies still exist so it can commit them. Only after that are the copies, draft
// bars and operation links cleared.
void TGanttChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    setCursor(ChartCursor(crDefault));
    SetScreenCursor(crDefault);
    FGanttChartView->GanttSelectorRect()->Visible = false;
    FMouse.SetPressed(nullptr);

    MouseUpByMode(Button, Shift, X, Y);

    ClearOpBars();
    ClearDraftBars();
    FDataController->FreeOpConnections();

    // The event goes to the target stored at the press, not to what is under the pointer now.
    if (const TGanttHit object = FMouse.ReleaseTarget()) {
        const TGanttMouseEvent* event = nullptr;
        if (object.Kind == THitKind::hkColumnHeader)
            event = &OnColumnHeaderMouseUp;
        else if (object.IsBar())
            event = &OnBarMouseUp;
        else if (object.Kind == THitKind::hkCell)
            event = &OnCellMouseUp;
        if (event && *event)
            (*event)(object.Object, Button, Shift, X, Y);
    }
    Repaint();
}

void TGanttChart::MouseUpByMode(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const bool left = Button == TMouseButton::mbLeft;
    // Only a left release away from the press point counts as moved; every other release counts as
    // a click.
    const TDragRelease release{Button, Shift, X, Y, left && TPoint{X, Y} != FMouse.PressPoint()};
    // The chart is idle while the operation's release runs, unless the operation goes on.
    std::unique_ptr<TDragHandler> drag = std::move(FDrag);
    FOperationMode = TOperationMode::omSelecting;
    // Without a drag handler, the release only resets the mode to selecting.
    if (!drag)
        return;
    bool goesOn = false;
    DispatchDrag([&] { goesOn = drag->Release(release); });
    // When Release reports that the operation continues, RetireDrag runs first. The handler is
    // then put back, and the chart takes its mode from it.
    if (goesOn) {
        RetireDrag();
        FDrag = std::move(drag);
        FOperationMode = FDrag->Mode();
    }
}

// --- Helpers of press and release -------------------------------------------------------------

void TGanttChart::DeselectAllBars(bool AClearRangeMarks)
{
    for (TGanttRow* row : FAbsoluteRows) {
        row->DeselectBars();
        if (AClearRangeMarks)
            for (const auto& bar : row->Bars())
                bar->SetSelectedDR(false);
    }
}

void TGanttChart::ResetOpActiveFlags()
{
    for (TGanttRow* row : FAbsoluteRows)
        row->ResetOpActiveFlags();
}

void TGanttChart::CommitOpBars()
{
    for (TGanttRow* row : FAbsoluteRows)
        row->CommitOpBars();
}

void TGanttChart::ClearOpBars()
{
    // Automatic cells show the copies while they exist; without them they show the bars again
    // (a cancelled drag changed no bar, so nothing else would bring them back).
    bool hadCopies = false;
    for (TGanttRow* row : FAbsoluteRows) {
        hadCopies = hadCopies || row->HasOpBars();
        row->ClearOpBars();
        row->FreeOpPertBar();
        row->FreeOpDcaBar();
    }
    if (hadCopies)
        FDataController->RebuildRowAutoValues();
    HideBarInfoPanel();
}

// Each drawn bar is handed to OnAfterDragNewBar through the controller's callback. A PERT draft
// without a row adds nothing. The node is added and the nodes are reported changed before its type
// and geometry are copied from the draft.
void TGanttChart::CreateBarsFromDrafts()
{
    FDataController->AddDrawnBars(FDraftBars, [this](TGanttBaseBar* ABar) {
        if (OnAfterDragNewBar)
            OnAfterDragNewBar(ABar);
    });

    if (FDraftPertBar && FDraftPertBar->Row()) {
        if (TPertBar* pert = FDataController->AddPertbar(FDraftPertBar->Row(), nullptr)) {
            FDataController->NetworkNodesChanged();
            pert->SetPertBarType(FDraftPertBar->PertBarType());
            pert->SetX(FDraftPertBar->X());
            pert->SetY(FDraftPertBar->Y());
            pert->SetWidth(FDraftPertBar->Width());
            pert->SetHeight(FDraftPertBar->Height());
            if (OnAfterDragNewBar)
                OnAfterDragNewBar(pert);
        }
    }
}

void TGanttChart::SelectBarsInRange()
{
    const TGanttRangeSelector& range = *FGanttChartView->GanttSelectorRect();
    // A band that is missing a row or a date selects nothing.
    if (range.StartRow < 0 || range.EndRow < 0 || range.StartDate == 0 || range.EndDate == 0)
        return;
    // The band is normalised, so dragging upwards or backwards in time works the same. For
    // example, rows 5 to 2 become 2 to 5.
    const int firstRow = std::min(range.StartRow, range.EndRow);
    const int lastRow = std::max(range.StartRow, range.EndRow);
    const TDateTime from = std::min(range.StartDate, range.EndDate);
    const TDateTime to = std::max(range.StartDate, range.EndDate);
    for (TGanttRow* row : FAbsoluteRows) {
        if (row->AbsoluteIndex() < firstRow || row->AbsoluteIndex() > lastRow)
            continue;
        for (const auto& bar : row->Bars())
            if (bar->StartDate() >= from && bar->GetEndDate() <= to) {
                bar->SetSelected(true);
                bar->SetSelectedDR(true);
            }
    }
}

namespace {

// The nodes of one kind that lie wholly inside a rubber band (normalised first) are selected.
template <typename TGetNode>
void SelectNodesInRect(const std::vector<TGanttRow*>& ARows, const TNetworkRangeSelector& ARect, TGetNode AGetNode)
{
    const int left = std::min(ARect.Left, ARect.Right);
    const int right = std::max(ARect.Left, ARect.Right);
    const int top = std::min(ARect.Top, ARect.Bottom);
    const int bottom = std::max(ARect.Top, ARect.Bottom);
    for (TGanttRow* row : ARows) {
        auto* node = AGetNode(row);
        // Containment is inclusive on all four sides. For example, in a band from 10 to 110, a
        // node at X 10 with width 100 is selected.
        if (node && node->X() >= left && node->Y() >= top && node->X() + node->Width() <= right &&
            node->Y() + node->Height() <= bottom)
            node->SetSelected(true);
    }
}

} // namespace

void TGanttChart::SelectPertBarsInRect()
{
    SelectNodesInRect(FAbsoluteRows, FDrawer->Layout().PertSelectorRect(), [](TGanttRow* row) { return row->PertBar(); });
}

void TGanttChart::SelectDcaBarsInRect()
{
    SelectNodesInRect(FAbsoluteRows, FDrawer->Layout().DcaSelectorRect(), [](TGanttRow* row) { return row->DcaBar(); });
}

void TGanttChart::AcceptDraftConnection()
{
    TDraftConnection* draft = FDraftConnection.get();
    // A draft link needs to be valid and to join two different bars; otherwise nothing happens.
    if (!draft || !draft->Valid() || !draft->BarFrom() || !draft->BarTarget() || draft->BarFrom() == draft->BarTarget())
        return;
    TGanttBaseBar* from = draft->BarFrom();
    TGanttBaseBar* to = draft->BarTarget();
    TBarConnectionType type = draft->ConnectionyType();
    bool create = true;
    bool autoResolve = false;
    // The handler can veto the link by clearing create, or ask for automatic resolution by setting
    // autoResolve.
    if (OnAfterDragNewConnection)
        OnAfterDragNewConnection(this, from, to, type, create, autoResolve);
    // A vetoed or refused link leaves no undo entry: the entry is pushed with the link.
    if (!create || !FDataController->AddConnectionAndResolve(from, to, type, autoResolve))
        return;
    // OnAfterConnectionAccepted fires only after the controller has actually added the link.
    if (OnAfterConnectionAccepted)
        OnAfterConnectionAccepted(this, from, to, type, create, autoResolve);
}

void TGanttChart::FreeDraftConnection()
{
    FDraftConnection.reset();
    // The drawn route lives in the paint layout; it is cleared only when a layout exists.
    if (TGanttLayout* layout = PaintLayout())
        layout->DraftLinkRoute().clear();
}

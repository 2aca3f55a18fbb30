// The mouse moving: hot tracking, hints and the cursor while idle; a running operation's
// handler gets the movement (drag/).

#include "ganttchart.h"

#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttcell.h"
#include "ganttchart_mousehits.h"
#include "ganttchartview.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "gantthint.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "gantttimescale.h"
#include "gantttreecelleditor.h"

using chartmouse::IndicatorItemOf;
using chartmouse::IsTaskBar;

namespace {

// Maps the bar's cursor kind to a chart cursor id; an unknown kind gives crDefault.
int CursorOfBar(TBarCursor ACursor)
{
    switch (ACursor) {
    case TBarCursor::DragBar: return crDragBar;
    case TBarCursor::DragBarInvalid: return crDragBarInvalid;
    case TBarCursor::SizeWE: return crSizeWE;
    case TBarCursor::SizeNS: return crSizeNS;
    case TBarCursor::SizeNESW: return crSizeNESW;
    case TBarCursor::SizeNWSE: return crSizeNWSE;
    default: return crDefault;
    }
}


// The kinds drawn in the network views (nodes, activities and their event circles).
bool IsNetworkKind(TGanttBarType AKind)
{
    using BT = TGanttBarType;
    // MouseMoveCommon keeps the resize mark of these kinds while clearing it for the rows' bars.
    return AKind == BT::btPertBar || AKind == BT::btDcaBar || AKind == BT::btDcaCircleNode || AKind == BT::btAOABar ||
           AKind == BT::btAOACircleNode;
}

// Runs AAction for every link of the Gantt and the network views.
template <typename TAction>
void ForEveryLink(TGanttDataController* AController, TAction AAction)
{
    for (int i = 0; i < AController->ConnectionsCount(); ++i)
        AAction(AController->GetConnection(i));
    for (int i = 0; i < AController->PertConnectionsCount(); ++i)
        AAction(AController->GetPertConnection(i));
    for (int i = 0; i < AController->AOAConnectionsCount(); ++i)
        AAction(AController->GetAOAConnection(i));
    for (int i = 0; i < AController->DcaConnectionsCount(); ++i)
        AAction(AController->GetDcaConnection(i));
}


} // namespace

void TGanttChart::MouseMove(TShiftState Shift, int X, int Y)
{
    // The shared reset and the new hit test come first, so both the idle and the operation handler
    // see this movement's hot object.
    MouseMoveCommon(X, Y);
    if (FOperationMode == TOperationMode::omSelecting)
        MouseMoveIdle(Shift, X, Y);
    else
        MouseMoveOperation(Shift, X, Y);
    // The closing step (hint, repaint, cursor) runs unless a handler set EndsEarly during this
    // movement.
    if (!FMove.EndsEarly)
        MouseMoveClosing();
}

void TGanttChart::MouseMoveCommon(int X, int Y)
{
    FMouse.SetMovePoint(TPoint{X, Y});
    // The decisions start cleared with the default cursor on every movement; the handlers below
    // only raise them.
    FMove = TMoveDecisions{false, false, false, crDefault};
    // The bar hot before this movement: a changed resize mark on it must repaint.
    const TGanttBaseBar* lastBar = FMouse.Hot().Bar();
    // Saved before the resize marks are cleared below, so HotTaskBar can compare the new mark with
    // this one and ask for a repaint only when it changed.
    FLastResizerArrow = lastBar ? PaintedBar(lastBar).ResizerArrow : 0;

    for (int i = 0; i < FTimeScales->Count(); ++i)
        FDrawer->Layout().ForgetTimeScale(FTimeScales->Items(i));
    FDrawer->Layout().ForEachTimeUnit([](const TGanttTimeScaleTimeUnit*, TTimeUnitLayout& layout) { layout.Hot = false; });
    for (TGanttRow* row : FAbsoluteRows) {
        if (TRowLayout* layout = FDrawer->Layout().Find(row)) {
            // Setting -1 leaves no indicator selected until a new hit fills a selector again.
            layout->Selector.SetColumnID(-1);
            layout->Selector.SetAbsoluteRowID(-1);
            layout->DraggedHot = false;
        }
        for (const auto& bar : row->Bars())
            bar->SetHotCollision(false);
    }
    // The bars of the rows and the network views are no longer under the mouse, and the rows'
    // bars lose their resize mark; drag copies keep what the drag gave them.
    FDrawer->Layout().ForEachBar([](const TGanttBaseBar* bar, TBarLayout& layout) {
        // Operation bars are skipped so a drag in progress keeps its hot state and mark.
        if (bar->OpIsOpBar())
            return;
        layout.Hot = false;
        if (!IsNetworkKind(bar->BarType()))
            layout.ResizerArrow = 0;
    });
    FDrawer->Layout().ForEachLink([](const TBarConnection*, TLinkLayout& layout) { layout.Hot = false; });

    // Set before HitTest, which clears it when a row is found by its table rectangle.
    FMouse.SetHotLeft(true);
    FMouse.SetHot(HitTest(X, Y, FHintInfo));
    FGanttChartView->GanttSelectorRect()->Visible = false;
    // A hit that is not a bar starts closing the link buttons; an empty hit leaves them open.
    if (FMouse.Hot() && !FMouse.Hot().IsBar()) {
        FBarButtonManager->ClearHotTracked();
        FBarButtonManager->SlowClose();
    }
}

void TGanttChart::MouseMoveIdle(TShiftState Shift, int X, int Y)
{
    const TGanttHit hot = FMouse.Hot();
    // When hot-left was cleared, the rows keep the hot states of the previous movement.
    if (FMouse.HotLeft())
        UpdateRowHotState(hot);
    UpdateColumnHotState(hot);
    FSplitter->FHot = false;
    // Any hit ends a splitter drag; an empty hit leaves the flag as it was.
    if (hot)
        FSplitter->FDragging = false;
    FDrawer->Layout().Picker().Hot = false;

    // A row or column border under the pointer sets its cursor; the things that lie over the
    // borders (the range picker, cells, bars, collapsers, glyphs) set theirs afterwards.
    const TGanttHit resizing = HitTestResizer(X, Y);
    FResizer->SetResizerObject(resizing.Object);
    FResizer->SetDragging(false);
    FResizer->SetResizeMode(TResizeMode::rmNone);
    // A row border gives vertical resizing and crVSplit; a column or indicator column border gives
    // horizontal resizing and crHSplit. The switch below may still replace the cursor.
    if (resizing.Kind == THitKind::hkRow) {
        FResizer->SetResizeMode(TResizeMode::rmVertical);
        FMove.Cursor = crVSplit;
    } else if (resizing) {
        FResizer->SetResizeMode(TResizeMode::rmHorizontal);
        FMove.Cursor = crHSplit;
    }

    switch (hot.Kind) {
    case THitKind::hkSplitter:
        FSplitter->FHot = true;
        // The splitter sets its cursor only when no border is under the pointer.
        if (!resizing)
            FMove.Cursor = crHSplit;
        break;
    case THitKind::hkLink:
    case THitKind::hkNetworkLink:
        SetLinkHot(hot.As<TBarConnection>(), true);
        break;
    case THitKind::hkNetworkNode:
    case THitKind::hkBarEnd:
        SetBarHot(hot.As<TGanttBaseBar>(), true);
        break;
    case THitKind::hkLinkButton: {
        auto* button = hot.As<TGanttBarButton>();
        FHintInfo.Position = TPoint{button->DrawedRect.Left, button->DrawedRect.Top + 20};
        FHintInfo.Title = button->FHint;
        FHintInfo.Description = button->FHintTitle;
        FBarButtonManager->SetActive();
        button->isHotTracked = true;
        break;
    }
    case THitKind::hkTimeScaleUnit:
        TimeScaleUnitHint(hot.As<TGanttTimeScaleTimeUnit>());
        break;
    case THitKind::hkRangePicker:
        FDrawer->Layout().Picker().Hot = true;
        FMove.Cursor = crCross;
        break;
    case THitKind::hkCell:
        FMove.Cursor = crCross;
        // CellToCell is set when the previous hit was also a cell; MouseMoveClosing then skips the
        // paint.
        FMove.CellToCell = FMouse.LastHot().Kind == THitKind::hkCell;
        // With quick selection, moving over cells extends the selection to the one under the
        // pointer.
        if (QuickSelect(Shift))
            FSelection->ExtendSelectionToCell(hot.As<TGanttCell>());
        break;
    case THitKind::hkBar:
        if (IsTaskBar(hot))
            HotTaskBar(hot.As<TGanttBaseBar>(), X, Y);
        break;
    case THitKind::hkRowCollapser:
        FMove.Cursor = crHandPoint;
        break;
    case THitKind::hkIndicatorItem: {
        auto* selector = hot.As<TIndicatorSelector>();
        // Moving to another glyph asks for a repaint; staying on the same glyph does not.
        if (selector->IndicatorID() != FLastIndicatorId)
            FMove.Repaint = true;
        FLastIndicatorId = selector->IndicatorID();
        IndicatorItemHint(selector);
        TGanttRow* row = GetAbsoluteGanttRow(selector->AbsoluteRowID());
        // The column id is checked against the row's cells before the selection is extended, since
        // a selector can carry -1.
        if (row && selector->ColumnID() >= 0 && selector->ColumnID() < row->CellCount() && QuickSelect(Shift)) {
            FSelection->ExtendSelectionToCell(row->Cells(selector->ColumnID()));
            FMove.Cursor = crCross;
        }
        break;
    }
    default:
        break;
    }
}

void TGanttChart::TimeScaleUnitHint(TGanttTimeScaleTimeUnit* AUnit)
{
    TGanttTimeScale* band = AUnit->TimeScale();
    if (!band)
        return;
    const TRect& rect = FDrawer->Layout().GetTimeUnit(AUnit).Rect;
    // The hot unit's rectangle is recorded even when the band shows no hint.
    FDrawer->Layout().TimeScale(band).HotUnitRect = rect;
    if (!band->ShowHint())
        return;
    QString stateTag;
    // The hint is kept right of the tree and the splitter: a unit at Left 50 with a tree 300 wide
    // and a splitter 4 wide puts it at X 304.
    FHintInfo.Position = TPoint{std::max(rect.Left + 2, TreeWidth() + GetSplitterWidth()), rect.Bottom - 2};
    band->GetHintInfo(AUnit->Date(), FHintInfo.Title, stateTag, FHintInfo.Description);
    FHintInfo.RessourceICON.clear();
}

void TGanttChart::HotTaskBar(TGanttBaseBar* ABar, int X, int Y)
{
    // The bar's buttons and hot state are set up even when bars cannot be modified; only the
    // cursor and the resize mark need ModifyBars.
    FBarButtonManager->CreateButtonsAtBar(ABar);
    SetBarHot(ABar, true);
    if (!OptionsBehaviour()->ModifyBars())
        return;
    const TPoint point{X, Y};
    FMove.Cursor = CursorOfBar(ABar->GetCursor(point));
    FHotBarRegion = ABar->GetRegion(point);
    SetBarResizerArrow(ABar, FHotBarRegion);
    // The repaint is needed only when the mark differs from the one saved in MouseMoveCommon.
    if (PaintedBar(ABar).ResizerArrow != FLastResizerArrow)
        FMove.Repaint = true;
}

void TGanttChart::IndicatorItemHint(TIndicatorSelector* ASelector)
{
    TGanttRow* row = GetAbsoluteGanttRow(ASelector->AbsoluteRowID());
    if (!row || ASelector->ColumnID() < 0 || ASelector->ColumnID() >= FColumns->Count())
        return;
    TGanttColumn* column = FColumns->Items(ASelector->ColumnID());
    TIndicatorItem* item = IndicatorItemOf(column, ASelector);
    // The hint is filled only when the glyph is shown; when no title and no description come out,
    // position (-1, -1) means no hint.
    if (ASelector->GlyphShown()) {
        FHintInfo.Position = TPoint{ASelector->Left(), ASelector->Top()};
        // A handler may fail: the hint keeps what was gathered so far.
        try {
            if (item) {
                FHintInfo.Title = item->Caption();
                FHintInfo.Description = item->HintDescription();
                if (item->AutoBehaviour() == TGanttIndicatorAutoItem::giaNote && !row->Note().isEmpty())
                    FHintInfo.Description = row->Note();
                if (OnIndicatorItemGetHint)
                    OnIndicatorItemGetHint(item, row, column, FHintInfo.Title, FHintInfo.Description);
            }
        } catch (const std::exception&) {
        }
        if (FHintInfo.Title.isEmpty() && FHintInfo.Description.isEmpty())
            FHintInfo.Position = TPoint{-1, -1};
    }
    // A note item on a row without a note gets the edit prompt as its description, even when the
    // glyph is not shown.
    if (item && item->AutoBehaviour() == TGanttIndicatorAutoItem::giaNote && row->Note().isEmpty() &&
        FHintInfo.Description.isEmpty()) {
        FHintInfo.Description = ResStr(TResId::rsDoubleClickToEditNote);
        FHintInfo.Position = TPoint{ASelector->Left(), ASelector->Top()};
    }
}

void TGanttChart::MouseMoveClosing()
{
    // Changed means a different hot object or a requested repaint. The hint is left alone while
    // the cell editor is open, and otherwise re-armed for the new object with a delay of 1000.
    const bool changed = FMouse.Hot() != FMouse.LastHot() || FMove.Repaint;
    if (changed && !(FTreeCellEditor && FTreeCellEditor->Active())) {
        FHintController->HideHint(true);
        FHintController->SetUpHint(FMouse.Hot().Object, FHintInfo, 1000);
    }
    if (FOperationMode != TOperationMode::omSelecting)
        FBarButtonManager->FastClose();
    // Moving from one cell to another does not repaint.
    if (changed && !FMove.CellToCell)
        Paint();
    FMouse.SetLastHot(FMouse.Hot());
    const QCursor wanted = ChartCursor(FMove.Cursor);
    // Qt reports BitmapCursor for every custom pixmap cursor, so two of them cannot be told apart
    // by shape and are always set.
    if (wanted.shape() != cursor().shape() || wanted.shape() == Qt::BitmapCursor)
        setCursor(wanted);
}

#include "ganttchart.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <exception>

#include "aoabars.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttbarinfopanel.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttcolumntitleeditor.h"
#include "ganttcolumndropdownmenu.h"
#include "ganttcursors.h"
#include "ganttdraftbars.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "gantthint.h"
#include "ganttcellautofill.h"
#include "ganttlayout.h"
#include "gantttreecelleditor.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttimagebars.h"
#include "ganttindicatoritems.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "dcabars.h"
#include "draghandler.h"
#include "dcachartview.h"
#include "pertchartview.h"
#include "pertbars.h"

namespace {

using ss = TShiftStateItem;

bool IsTaskBar(const TGanttHit& AHit)
{
    return AHit.Kind == THitKind::hkBar && AHit.As<TGanttBaseBar>()->BarType() == TGanttBarType::btTaskBar;
}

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

// The left button is held for extending a selection: without Ctrl, with multi-selection on.
bool ExtendsSelection(const TCustomGanttChart& AChart, TShiftState Shift)
{
    return Shift.Contains(ss::ssLeft) && !Shift.Contains(ss::ssCtrl) && AChart.OptionsSelection()->MultiSelect;
}

// The kinds drawn in the network views (nodes, activities and their event circles).
bool IsNetworkKind(TGanttBarType AKind)
{
    using BT = TGanttBarType;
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

// The indicator item of the column that the selector names; nil when there is none.
TIndicatorItem* IndicatorItemOf(const TGanttColumn* AColumn, const TIndicatorSelector* ASelector)
{
    const auto* editor = dynamic_cast<const TIndicatorEditorProperties*>(AColumn->CellEditor());
    if (!editor || ASelector->FIndicatorID < 0 || ASelector->FIndicatorID >= editor->Items()->Count())
        return nullptr;
    return editor->Items()->Items(ASelector->FIndicatorID);
}

} // namespace

// --- Movement ---------------------------------------------------------------------------

void TGanttChart::MouseMove(TShiftState Shift, int X, int Y)
{
    MouseMoveCommon(X, Y);
    FMoveEndsEarly = false;
    if (FOperationMode == TOperationMode::omSelecting)
        MouseMoveIdle(Shift, X, Y);
    else
        MouseMoveOperation(Shift, X, Y);
    if (!FMoveEndsEarly)
        MouseMoveClosing();
}

void TGanttChart::MouseMoveCommon(int X, int Y)
{
    FMouseCursorPos = TPoint{X, Y};
    FMoveRepaint = false;
    FMoveCellToCell = false;
    mmcCursor = crDefault;
    // The bar hot before this movement: a changed resize mark on it must repaint.
    const TGanttBaseBar* lastBar = FHottracked.Bar();
    FLastResizerArrow = lastBar ? PaintedBar(lastBar).ResizerArrow : 0;

    for (int i = 0; i < FTimeScales->Count(); ++i) {
        TGanttTimeScale* band = FTimeScales->Items(i);
        band->SetHotTimeScaleUnitRect(TRect());
        for (int u = 0; u < band->TimeUnitCount(); ++u)
            band->TimeUnit(u)->Hot = false;
    }
    for (TGanttRow* row : FAbsoluteRows) {
        if (TRowLayout* layout = FDrawer->Layout().Find(row)) {
            layout->Selector.FColumnID = -1;
            layout->Selector.FAbsoluteRowID = -1;
            layout->DraggedHot = false;
        }
        for (const auto& bar : row->Bars())
            bar->FHotCollision = false;
    }
    // The bars of the rows and the network views are no longer under the mouse, and the rows'
    // bars lose their resize mark; drag copies keep what the drag gave them.
    FDrawer->Layout().ForEachBar([](const TGanttBaseBar* bar, TBarLayout& layout) {
        if (bar->OpIsOpBar())
            return;
        layout.Hot = false;
        if (!IsNetworkKind(bar->BarType()))
            layout.ResizerArrow = 0;
    });
    FDrawer->Layout().ForEachLink([](const TBarConnection*, TLinkLayout& layout) { layout.Hot = false; });

    FHottrackedLeft = true;
    FHottracked = HitTest(X, Y, FHintInfo);
    FGanttChartView->GanttSelectorRect()->Visible = false;
    if (FHottracked && !FHottracked.IsBar()) {
        FBarButtonManager->ClearHotTracked();
        FBarButtonManager->SlowClose();
    }
}

void TGanttChart::MouseMoveIdle(TShiftState Shift, int X, int Y)
{
    const TGanttHit hot = FHottracked;
    if (FHottrackedLeft)
        UpdateRowHotState(hot);
    UpdateColumnHotState(hot);
    FSplitter->FHot = false;
    if (hot)
        FSplitter->FDragging = false;
    FSelection->FHot = false;

    // A row or column border under the pointer sets its cursor; the things that lie over the
    // borders (the range picker, cells, bars, collapsers, glyphs) set theirs afterwards.
    const TGanttHit resizing = HitTestResizer(X, Y);
    FResizer->FResizerObject = resizing.Object;
    FResizer->FDragging = false;
    FResizer->FResizeMode = TResizeMode::rmNone;
    if (resizing.Kind == THitKind::hkRow) {
        FResizer->FResizeMode = TResizeMode::rmVertical;
        mmcCursor = crVSplit;
    } else if (resizing) {
        FResizer->FResizeMode = TResizeMode::rmHorizontal;
        mmcCursor = crHSplit;
    }

    switch (hot.Kind) {
    case THitKind::hkSplitter:
        FSplitter->FHot = true;
        if (!resizing)
            mmcCursor = crHSplit;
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
        FSelection->FHot = true;
        mmcCursor = crCross;
        break;
    case THitKind::hkCell:
        mmcCursor = crCross;
        FMoveCellToCell = FLastHotTracked.Kind == THitKind::hkCell;
        if (ExtendsSelection(*this, Shift))
            FSelection->ExtendSelectionToCell(hot.As<TGanttCell>());
        break;
    case THitKind::hkBar:
        if (IsTaskBar(hot))
            HotTaskBar(hot.As<TGanttBaseBar>(), X, Y);
        break;
    case THitKind::hkRowCollapser:
        mmcCursor = crHandPoint;
        break;
    case THitKind::hkIndicatorItem: {
        auto* selector = hot.As<TIndicatorSelector>();
        if (selector->FIndicatorID != FLastIndicatorId)
            FMoveRepaint = true;
        FLastIndicatorId = selector->FIndicatorID;
        IndicatorItemHint(selector);
        TGanttRow* row = GetAbsoluteGanttRow(selector->FAbsoluteRowID);
        if (row && selector->FColumnID >= 0 && selector->FColumnID < row->CellCount() && ExtendsSelection(*this, Shift)) {
            FSelection->ExtendSelectionToCell(row->Cells(selector->FColumnID));
            mmcCursor = crCross;
        }
        break;
    }
    default:
        break;
    }
}

void TGanttChart::TimeScaleUnitHint(TGanttTimeScaleTimeUnit* AUnit)
{
    TGanttTimeScale* band = AUnit->TimeScale;
    if (!band)
        return;
    band->SetHotTimeScaleUnitRect(AUnit->Rect);
    if (!band->ShowHint())
        return;
    QString stateTag;
    FHintInfo.Position =
        TPoint{std::max(AUnit->Rect.Left + 2, TreeWidth() + GetSplitterWidth()), AUnit->Rect.Bottom - 2};
    band->GetHintInfo(AUnit->Date, FHintInfo.Title, stateTag, FHintInfo.Description);
    FHintInfo.RessourceICON.clear();
}

void TGanttChart::HotTaskBar(TGanttBaseBar* ABar, int X, int Y)
{
    FBarButtonManager->CreateButtonsAtBar(ABar);
    SetBarHot(ABar, true);
    if (!OptionsBehaviour()->ModifyBars)
        return;
    const TPoint point{X, Y};
    mmcCursor = CursorOfBar(ABar->GetCursor(point));
    aBarMouseRegion = ABar->GetRegion(point);
    SetBarResizerArrow(ABar, aBarMouseRegion);
    if (PaintedBar(ABar).ResizerArrow != FLastResizerArrow)
        FMoveRepaint = true;
}

void TGanttChart::IndicatorItemHint(TIndicatorSelector* ASelector)
{
    TGanttRow* row = GetAbsoluteGanttRow(ASelector->FAbsoluteRowID);
    if (!row || ASelector->FColumnID < 0 || ASelector->FColumnID >= FColumns->Count())
        return;
    TGanttColumn* column = FColumns->Items(ASelector->FColumnID);
    TIndicatorItem* item = IndicatorItemOf(column, ASelector);
    if (ASelector->FGlyphShown) {
        FHintInfo.Position = TPoint{ASelector->FLeft, ASelector->FTop};
        // A handler may fail: the hint keeps what was gathered so far.
        try {
            if (item) {
                FHintInfo.Title = item->Caption;
                FHintInfo.Description = item->HintDescription;
                if (item->AutoBehaviour == TGanttIndicatorAutoItem::giaNote && !row->Note().isEmpty())
                    FHintInfo.Description = row->Note();
                if (OnIndicatorItemGetHint)
                    OnIndicatorItemGetHint(item, row, column, FHintInfo.Title, FHintInfo.Description);
            }
        } catch (const std::exception&) {
        }
        if (FHintInfo.Title.isEmpty() && FHintInfo.Description.isEmpty())
            FHintInfo.Position = TPoint{-1, -1};
    }
    if (item && item->AutoBehaviour == TGanttIndicatorAutoItem::giaNote && row->Note().isEmpty() &&
        FHintInfo.Description.isEmpty()) {
        FHintInfo.Description = ResStr(TResId::rsDoubleClickToEditNote);
        FHintInfo.Position = TPoint{ASelector->FLeft, ASelector->FTop};
    }
}

void TGanttChart::MouseMoveClosing()
{
    const bool changed = FHottracked != FLastHotTracked || FMoveRepaint;
    if (changed && !(FTreeCellEditor && FTreeCellEditor->Active())) {
        FHintController->HideHint(true);
        FHintController->SetUpHint(FHottracked.Object, FHintInfo, 1000);
    }
    if (FOperationMode != TOperationMode::omSelecting)
        FBarButtonManager->FastClose();
    if (changed && !FMoveCellToCell)
        Paint();
    FLastHotTracked = FHottracked;
    const QCursor wanted = ChartCursor(mmcCursor);
    if (wanted.shape() != cursor().shape() || wanted.shape() == Qt::BitmapCursor)
        setCursor(wanted);
}

// --- Press ------------------------------------------------------------------------------

void TGanttChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FStoreBarChangeRowPertRowPos = TPoint{-1, -1};
    FStoreBarChangeRowDcaRowPos = TPoint{-1, -1};
    FMouseClickPt = TPoint{X, Y};
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    if (!FInitialHottracked_MouseDown)
        FInitialHottracked_MouseDown = FHottracked;

    FHintController->HideHint(true);
    HideColumnDropDownMenu();
    if (FColumnTitleEditor->Visible())
        FColumnTitleEditor->Hide(true);
    PostTreeEditor();

    if (const TGanttHit pressed = FInitialHottracked_MouseDown) {
        const TGanttBaseBar* bar = pressed.Bar();
        if (!bar || !(bar->Selected || Shift.Contains(ss::ssShift)))
            DeselectAllBars(false);
        if (!bar && pressed.Kind != THitKind::hkLinkButton)
            FBarButtonManager->FastClose();
    }
    if (FOperationMode != TOperationMode::omStartDragStartConnection &&
        FOperationMode != TOperationMode::omStartDragEndConnection)
        FreeDraftConnection();
    FMouseUpEventObject = FHottracked;

    if (Button == TMouseButton::mbLeft) {
        if (FOperationMode == TOperationMode::omSelecting) {
            if (!MouseDownLeftSelecting(Shift, X, Y))
                return;
        } else if (TDragHandler* drag = FDrag.get()) {
            DispatchDrag([drag] { drag->PressAgain(); });
        }
    }
    if (Button == TMouseButton::mbRight && FHottracked)
        MouseDownRight(X, Y);

    if (OnGanttObjectMouseDown)
        OnGanttObjectMouseDown(FHottracked ? FHottracked.Object : this, Button, Shift, X, Y);
    FireMouseDownEvents(Button, Shift, X, Y);
}

bool TGanttChart::MouseDownLeftSelecting(TShiftState Shift, int X, int Y)
{
    using om = TOperationMode;
    const TGanttHit hot = FHottracked;
    auto selecting = [this] { return FOperationMode == om::omSelecting; };
    PertChartView()->PertSelectorRect()->Visible = false;
    DcaChartView()->DcaSelectorRect()->Visible = false;

    if (hot.Kind == THitKind::hkColumnDropDown) {
        auto* dropDown = hot.As<TColumnDropDown>();
        SetOperationMode(om::omColumnDropDown);
        // The menu hangs below the button, placed in the parent's coordinates.
        FColumnDropDownMenu->ShowAt(dropDown->FColIndex, x() + dropDown->FRect.Left, y() + dropDown->FRect.Bottom);
    }
    if (selecting() && hot.Kind == THitKind::hkSplitter) {
        SetOperationMode(om::omSplitterMoving);
        int position = std::min(X, width() - 25);
        FSplitter->FHorzDragPosition = position < 1 ? 0 : position;
    }
    // A row or column border lies over whatever the hit test found.
    if (selecting() && FResizer->FResizeMode != TResizeMode::rmNone)
        PressResizer(Shift, X, Y);
    if (!selecting())
        return true;

    switch (hot.Kind) {
    case THitKind::hkColumnHeader:
        PressColumn(hot.As<TGanttColumn>(), Shift);
        break;
    case THitKind::hkRow:
        PressRow(hot.As<TGanttRow>(), Shift, X);
        break;
    case THitKind::hkBar:
    case THitKind::hkBarEnd:
    case THitKind::hkNetworkNode:
        PressBar(hot.As<TGanttBaseBar>(), Y);
        break;
    case THitKind::hkIndicatorHeader:
        if (OptionsSelection()->MultiSelect)
            FSelection->SelectAll();
        break;
    case THitKind::hkCell: {
        auto* cell = hot.As<TGanttCell>();
        if (OnCellClick)
            OnCellClick(cell);
        if (FSelection->GetFirstSelectedCell() == cell) {
            // The second click into the selected cell edits it.
            FSelection->SelectCell(cell);
            InvokeTreeEditor(cell);
        } else
            SelectCellOnMouseDown(cell, SelectionAddMode(Shift));
        break;
    }
    case THitKind::hkIndicatorItem:
        PressIndicatorItem(hot.As<TIndicatorSelector>(), Shift, X, Y);
        break;
    case THitKind::hkRangePicker:
        if (OptionsSelection()->MultiSelect && FSelection->HasSelectionRange()) {
            FSelection->StoreSelectionRange = FSelection->SelectedRanges.front();
            SetOperationMode(om::omRangePickerMove);
        }
        break;
    case THitKind::hkRowCollapser:
        if (auto* collapser = hot.As<TRowCollapser>(); collapser->FRowIndex >= 0)
            if (TGanttRow* row = GetAbsoluteGanttRow(collapser->FRowIndex)) {
                if (row->Collapsed())
                    row->Expand();
                else
                    row->Collapse();
            }
        break;
    case THitKind::hkLink: {
        // A selected link is highlighted by its painter; its own colour is the user's and stays.
        for (int i = 0; i < FDataController->ConnectionsCount(); ++i) {
            TBarConnection* link = FDataController->GetConnection(i);
            SetLinkHot(link, false);
            link->SetSelected(false);
        }
        auto* link = hot.As<TBarConnection>();
        FSelection->SelectedConnection = link;
        link->SetSelected(true);
        return false;
    }
    case THitKind::hkLinkButton:
        if (auto* button = hot.As<TGanttBarButton>(); button->Bar()) {
            FInitialBar = button->Bar();
            if (OptionsBehaviour()->AddConnections) {
                if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromStart)
                    SetOperationMode(om::omStartDragStartConnection);
                else if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromEnd)
                    SetOperationMode(om::omStartDragEndConnection);
            }
            FBarButtonManager->FastClose();
        }
        break;
    case THitKind::hkNothing:
        if (FGraphType == TGraphType::gtPert)
            SetOperationMode(om::omClickEmptyPertChart);
        else if (FGraphType == TGraphType::gtDca)
            SetOperationMode(om::omClickEmptyDCAChart);
        break;
    default:
        break;
    }
    return true;
}

TSelectionAddMode TGanttChart::SelectionAddMode(TShiftState Shift) const
{
    if (!OptionsSelection()->MultiSelect)
        return TSelectionAddMode::omDefaultSelect;
    if (Shift.Contains(ss::ssShift))
        return TSelectionAddMode::omMergeSelection;
    if (Shift.Contains(ss::ssCtrl))
        return TSelectionAddMode::omAddToSelection;
    return TSelectionAddMode::omDefaultSelect;
}

void TGanttChart::PressResizer(TShiftState Shift, int X, int Y)
{
    const TGanttHit border = HitTestResizer(X, Y);
    FResizer->FResizerObject = border.Object;
    FResizer->FDragging = false;
    if (!border)
        return;
    FResizer->FResizeMode = border.Kind == THitKind::hkRow ? TResizeMode::rmVertical : TResizeMode::rmHorizontal;
    FResizer->FPos = FResizer->FPosInitial = TPoint{X, Y};
    SetOperationMode(TOperationMode::omResizing);
    FResizer->FDragging = true;
    if (FHottrackedLeft && FResizer->FResizeMode == TResizeMode::rmVertical && Shift.Contains(ss::ssDouble) &&
        OptionsBehaviour()->ApplyRowBestFitOnIndicatorDoubleClick) {
        FDataController->BestFitSelectedRows();
        FResizer->FDragging = false;
    }
}

void TGanttChart::PressColumn(TGanttColumn* AColumn, TShiftState Shift)
{
    if (Shift.Contains(ss::ssDouble) && AColumn->AllowCaptionEditing) {
        FColumnTitleEditor->Show(AColumn);
    } else if (OptionsSelection()->CellSelect) {
        FSelection->SelectColumn(AColumn->Index(), SelectionAddMode(Shift));
        FSelection->StoreSelectionAnchor();
        SetOperationMode(TOperationMode::omColumnMouseDown);
    }
}

void TGanttChart::PressRow(TGanttRow* ARow, TShiftState Shift, int X)
{
    FSelection->SelectRow(ARow->VisibleIndex(), SelectionAddMode(Shift));
    FSelection->StoreSelectionAnchor();
    TGanttRangeSelector* range = FGanttChartView->GanttSelectorRect();
    TDateTime date = 0;
    GanttViewDateAbs(X, date);
    *range = TGanttRangeSelector{ARow->AbsoluteIndex(), -1, date, 0, false};
    SetOperationMode(TOperationMode::omRowMouseDown);
    if (OptionsBehaviour()->RowDragging && Shift.Contains(ss::ssDouble)) {
        FRowMouseDownObj = ARow;
        FDrawer->Layout().Row(ARow).DraggedHot = true;
        SetOperationMode(TOperationMode::omRowDrag);
        Repaint();
    }
}

void TGanttChart::PressBar(TGanttBaseBar* ABar, int Y)
{
    FBarForEvent = ABar;
    FBarForEventGUID = ABar->GUID();
    ResetOpActiveFlags();
    ABar->Selected = true;
    ABar->FSelectedDR = true;
    ABar->FOpActive = true;
    const TRect drawn = DrawnRectOfBar(ABar);
    FInitDragYOffset_TOP = Y - drawn.Top;
    FInitDragYOffset_BOTTOM = drawn.Bottom - Y;
    SetOperationMode(TOperationMode::omBarMouseDown);
    Repaint();
}

void TGanttChart::PressIndicatorItem(TIndicatorSelector* ASelector, TShiftState Shift, int X, int Y)
{
    TGanttRow* row = GetAbsoluteGanttRow(ASelector->FAbsoluteRowID);
    if (row && ASelector->FColumnID >= 0 && ASelector->FColumnID < row->CellCount()) {
        SelectCellOnMouseDown(row->Cells(ASelector->FColumnID), SelectionAddMode(Shift));
        TGanttColumn* column = FColumns->Items(ASelector->FColumnID);
        TIndicatorItem* item = IndicatorItemOf(column, ASelector);
        DoIndicatorItemAction(column, row, item);
        if (OnIndicatorItemMouseDown)
            OnIndicatorItemMouseDown(item, row, column, TMouseButton::mbLeft, Shift, X, Y);
    }
    EndDrag();
}

void TGanttChart::MouseDownRight(int X, int Y)
{
    const TGanttHit hot = FHottracked;
    if (TGanttBaseBar* bar = hot.Bar()) {
        if (FClearBarSelectionOnRightClick)
            DeselectAllBars(false);
        bar->Selected = true;
        PopupMenuAt(PopupMenuBar, X, Y);
    } else if (hot.Kind == THitKind::hkRow) {
        auto* row = hot.As<TGanttRow>();
        if (!FSelection->Selected(row))
            FSelection->SelectRow(row->VisibleIndex());
        PopupMenuAt(PopupMenuRow, X, Y);
    } else if (hot.Kind == THitKind::hkCell) {
        auto* cell = hot.As<TGanttCell>();
        if (!FSelection->Selected(cell))
            FSelection->SelectCell(cell);
        PopupMenuAt(PopupMenuCell, X, Y);
    } else if (hot.Kind == THitKind::hkColumnHeader) {
        auto* column = hot.As<TGanttColumn>();
        if (!FSelection->Selected(column))
            FSelection->SelectColumn(column->Index());
        PopupMenuAt(PopupMenuColumn, X, Y);
    }
    FInitialHottracked_MouseDown = nullptr;
}

void TGanttChart::FireMouseDownEvents(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGanttHit hot = FHottracked;
    const TGanttMouseEvent* event = nullptr;
    switch (hot.Kind) {
    case THitKind::hkRow:
        if (FHottrackedLeft && FOperationMode != TOperationMode::omResizing)
            event = &OnIndicatorColumnMouseDown;
        break;
    case THitKind::hkIndicatorHeader: event = &OnIndicatorColumnHeaderMouseDown; break;
    case THitKind::hkColumnHeader: event = &OnColumnHeaderMouseDown; break;
    case THitKind::hkBar:
        if (IsTaskBar(hot))
            event = &OnBarMouseDown;
        break;
    case THitKind::hkCell: event = &OnCellMouseDown; break;
    case THitKind::hkTimeScaleUnit: event = &OnTimeScaleMouseDown; break;
    case THitKind::hkLink: event = &OnConnectionMouseDown; break;
    default: break;
    }
    if (event && *event)
        (*event)(hot.Object, Button, Shift, X, Y);
}

bool TGanttChart::SelectCellOnMouseDown(TGanttCell* ACell, TSelectionAddMode AMode)
{
    if (OptionsSelection()->CellSelect) {
        FSelection->SelectCell(ACell, AMode);
        SetOperationMode(TOperationMode::omCellMouseDown);
    } else {
        FSelection->SelectRow(FDataController->GetCellProperties(ACell).VisibleRowIndex, AMode);
        SetOperationMode(TOperationMode::omRowMouseDown);
    }
    FSelection->StoreSelectionAnchor();
    return true;
}

// --- Release ----------------------------------------------------------------------------

void TGanttChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    setCursor(ChartCursor(crDefault));
    SetScreenCursor(crDefault);
    FGanttChartView->GanttSelectorRect()->Visible = false;
    FInitialHottracked_MouseDown = nullptr;

    MouseUpByMode(Button, Shift, X, Y);

    ClearOpBars();
    ClearDraftBars();
    FDataController->FreeOpConnections();

    if (const TGanttHit object = FMouseUpEventObject) {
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
    const TDragRelease release{Button, Shift, X, Y, left && TPoint{X, Y} != FMouseClickPt};
    // The chart is idle while the operation's release runs, unless the operation goes on.
    std::unique_ptr<TDragHandler> drag = std::move(FDrag);
    FOperationMode = TOperationMode::omSelecting;
    if (!drag)
        return;
    bool goesOn = false;
    DispatchDrag([&] { goesOn = drag->Release(release); });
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
                bar->FSelectedDR = false;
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

void TGanttChart::CreateBarsFromDrafts()
{
    using bt = TGanttBarType;
    const TGanttOptionsView* view = OptionsView();
    bool inGroup = false;
    for (const auto& draft : FDraftBars) {
        TGanttRow* row = draft->Row();
        if (!row || draft->Collision())
            continue;
        const TDateTime start = draft->StartDate();
        const TDateTime end = draft->EndDate();
        TGanttBaseBar* bar = nullptr;
        const TGanttDefaultBarOptions* options = nullptr;
        switch (draft->BarType()) {
        case bt::btTaskBar:
            bar = FDataController->AddTaskBar(start, end, row);
            options = view->DefaultTaskBarOptions();
            break;
        case bt::btProgressBar:
            bar = FDataController->AddProgressBar(start, end, row);
            options = view->DefaultProgressBarOptions();
            break;
        case bt::btMileStoneBar:
            bar = FDataController->AddMileStoneBar(start, end, row);
            options = view->DefaultMileStoneBarOptions();
            break;
        case bt::btTextBar:
            bar = FDataController->AddTextBar(start, end, row);
            options = view->DefaultTextBarOptions();
            break;
        case bt::btImageBar:
            bar = FDataController->AddImageBar(start, end, row);
            options = view->DefaultImageBarOptions();
            break;
        default: break;
        }
        // A refused or failed add made nothing, and nothing is reported.
        if (!bar)
            continue;
        ApplyDefaultBarOptions(bar, options);
        if (draft->BarType() == bt::btTextBar || draft->BarType() == bt::btImageBar) {
            bar->SetHeight(draft->Height());
            bar->SetVerticalRowOffset(draft->VerticalRowOffset());
        } else {
            inGroup = inGroup || row->Parent();
        }
        if (OnAfterDragNewBar)
            OnAfterDragNewBar(bar);
    }
    // A bar drawn in a group's row widens the group's summary, as a drag's release does, and
    // the group's cells show the new span.
    if (inGroup) {
        FDataController->RebuildSummaryBars();
        FDataController->RebuildRowAutoValues();
        FDataController->RefreshCriticalPath();
    }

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
    if (range.StartRow < 0 || range.EndRow < 0 || range.StartDate == 0 || range.EndDate == 0)
        return;
    const int firstRow = std::min(range.StartRow, range.EndRow);
    const int lastRow = std::max(range.StartRow, range.EndRow);
    const TDateTime from = std::min(range.StartDate, range.EndDate);
    const TDateTime to = std::max(range.StartDate, range.EndDate);
    for (TGanttRow* row : FAbsoluteRows) {
        if (row->AbsoluteIndex() < firstRow || row->AbsoluteIndex() > lastRow)
            continue;
        for (const auto& bar : row->Bars())
            if (bar->StartDate() >= from && bar->GetEndDate() <= to) {
                bar->Selected = true;
                bar->FSelectedDR = true;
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
        if (node && node->X() >= left && node->Y() >= top && node->X() + node->Width() <= right &&
            node->Y() + node->Height() <= bottom)
            node->Selected = true;
    }
}

} // namespace

void TGanttChart::SelectPertBarsInRect()
{
    SelectNodesInRect(FAbsoluteRows, *PertChartView()->PertSelectorRect(), [](TGanttRow* row) { return row->PertBar(); });
}

void TGanttChart::SelectDcaBarsInRect()
{
    SelectNodesInRect(FAbsoluteRows, *DcaChartView()->DcaSelectorRect(), [](TGanttRow* row) { return row->DcaBar(); });
}

void TGanttChart::AcceptDraftConnection()
{
    TDraftConnection* draft = FDraftConnection.get();
    if (!draft || !draft->Valid() || !draft->BarFrom() || !draft->BarTarget() || draft->BarFrom() == draft->BarTarget())
        return;
    TGanttBaseBar* from = draft->BarFrom();
    TGanttBaseBar* to = draft->BarTarget();
    FConnectionType = draft->ConnectionyType();
    bool create = true;
    bool autoResolve = false;
    if (OnAfterDragNewConnection)
        OnAfterDragNewConnection(this, from, to, FConnectionType, create, autoResolve);
    // A vetoed or refused link leaves no undo entry: the entry is pushed with the link.
    if (!create || !FDataController->AddConnectionAndResolve(from, to, FConnectionType, autoResolve))
        return;
    if (OnAfterConnectionAccepted)
        OnAfterConnectionAccepted(this, from, to, FConnectionType, create, autoResolve);
}

void TGanttChart::FreeDraftConnection()
{
    FDraftConnection.reset();
}

void TGanttChart::SetScreenCursor(int ACursor)
{
    if (ACursor == crDefault) {
        if (FScreenCursor != crDefault)
            QGuiApplication::restoreOverrideCursor();
    } else if (FScreenCursor != crDefault) {
        QGuiApplication::changeOverrideCursor(ChartCursor(ACursor));
    } else {
        QGuiApplication::setOverrideCursor(ChartCursor(ACursor));
    }
    FScreenCursor = ACursor;
}

// --- Qt events ----------------------------------------------------------------------------

void TGanttChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons(), true), p.x(),
              p.y());
}

void TGanttChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Nothing is under a pointer that left the control: the hot marks go.
    if (FOperationMode == TOperationMode::omSelecting)
        MouseMove(TShiftState(), -1, -1);
}

// The mouse pressed: what lies under it picks the operation (drag/) or acts at once (a
// collapser, a link, an indicator glyph, a context menu).

#include "ganttchart.h"

#include "draghandler.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttcell.h"
#include "ganttchart_mousehits.h"
#include "ganttchartview.h"
#include "ganttcolumndropdownmenu.h"
#include "ganttcolumntitleeditor.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "gantthint.h"
#include "ganttoptions.h"
#include "ganttresizer.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"

using chartmouse::IndicatorItemOf;
using chartmouse::IsTaskBar;
using ss = TShiftStateItem;

// Order matters here. The pointer is re-tested if needed, the press point is stored, popups and
// editors close, and bar selection and the draft link are settled. Then the button is dispatched
// and the events fire. When MouseDownLeftSelecting returns false (a press on a link), the method
// returns before the right-button branch, OnGanttObjectMouseDown and FireMouseDownEvents.
void TGanttChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // What the last movement found here is gone when the model was put back under the still
    // pointer (an undo frees what it pointed into): the press looks again at the picture
    // painted now.
    if (!FMouse.Hot() && FMouse.MovePoint() == TPoint{X, Y} && FOperationMode == TOperationMode::omSelecting)
        MouseMove(TShiftState(), X, Y);
    // MouseUpByMode compares the release point with this one to tell a left click from a left
    // drag.
    FMouse.SetPressPoint(TPoint{X, Y});
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    // A pressed target that is already set is kept; only an empty one takes the object now under
    // the pointer.
    if (!FMouse.Pressed())
        FMouse.SetPressed(FMouse.Hot());

    // The hint, the column drop-down menu and the caption editor close, and the tree editor is
    // posted, before the press changes any selection.
    FHintController->HideHint(true);
    HideColumnDropDownMenu();
    if (FColumnTitleEditor->Visible())
        FColumnTitleEditor->Hide(true);
    PostTreeEditor();

    // A press on anything but a bar clears every bar selection. On a bar, the selection stays when
    // that bar is already selected or Shift is held. For example, a plain click on an unselected
    // bar deselects all bars, and PressBar then selects only that one.
    if (const TGanttHit pressed = FMouse.Pressed()) {
        const TGanttBaseBar* bar = pressed.Bar();
        if (!bar || !(bar->Selected() || Shift.Contains(ss::ssShift)))
            DeselectAllBars(false);
        // The bar buttons close at once unless the press hit a bar or one of the link buttons.
        if (!bar && pressed.Kind != THitKind::hkLinkButton)
            FBarButtonManager->FastClose();
    }
    // A draft link survives the press only while the chart is still in one of the two link-drawing
    // modes from an earlier press.
    if (FOperationMode != TOperationMode::omStartDragStartConnection &&
        FOperationMode != TOperationMode::omStartDragEndConnection)
        FreeDraftConnection();
    // The release target is fixed at the press: MouseUp fires its mouse-up event on this object,
    // whatever lies under the pointer at release.
    FMouse.SetReleaseTarget(FMouse.Hot());

    // In selecting mode the hit picks the new operation. In any other mode, a running drag handler
    // is told of the second press instead.
    if (Button == TMouseButton::mbLeft) {
        if (FOperationMode == TOperationMode::omSelecting) {
            if (!MouseDownLeftSelecting(Shift, X, Y))
                return;
        } else if (TDragHandler* drag = FDrag.get()) {
            DispatchDrag([drag] { drag->PressAgain(); });
        }
    }
    // A right press over nothing does nothing here.
    if (Button == TMouseButton::mbRight && FMouse.Hot())
        MouseDownRight(X, Y);

    // With nothing hot, the chart itself is passed as the object.
    if (OnGanttObjectMouseDown)
        OnGanttObjectMouseDown(FMouse.Hot() ? FMouse.Hot().Object : this, Button, Shift, X, Y);
    FireMouseDownEvents(Button, Shift, X, Y);
}

// Returns false only for a press on a link, which makes MouseDown stop. Each step may switch the
// mode, and selecting() is asked again before each later step. For example, a press on the
// splitter enters omSplitterMoving, so the resizer and the switch below are skipped.
bool TGanttChart::MouseDownLeftSelecting(TShiftState Shift, int X, int Y)
{
    using om = TOperationMode;
    const TGanttHit hot = FMouse.Hot();
    auto selecting = [this] { return FOperationMode == om::omSelecting; };
    // Any rubber band left from a PERT or DCA drag is hidden before the new press.
    FDrawer->Layout().PertSelectorRect().Visible = false;
    FDrawer->Layout().DcaSelectorRect().Visible = false;

    if (hot.Kind == THitKind::hkColumnDropDown) {
        auto* dropDown = hot.As<TColumnDropDown>();
        SetOperationMode(om::omColumnDropDown);
        // The menu hangs below the button, placed in the parent's coordinates.
        FColumnDropDownMenu->ShowAt(dropDown->ColIndex(), x() + dropDown->Rect().Left, y() + dropDown->Rect().Bottom);
    }
    if (selecting() && hot.Kind == THitKind::hkSplitter) {
        SetOperationMode(om::omSplitterMoving);
        // The splitter is kept 25 pixels short of the right edge, and positions below 1 snap to 0.
        // For example, with a width of 800, X = 790 gives 775 and X = 0 gives 0.
        int position = std::min(X, width() - 25);
        FSplitter->FHorzDragPosition = position < 1 ? 0 : position;
    }
    // A row or column border lies over whatever the hit test found.
    if (selecting() && FResizer->ResizeMode() != TResizeMode::rmNone)
        PressResizer(Shift, X, Y);
    // Once a step above has left selecting mode, the switch on the hit kind is skipped.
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
        // Without multi-select, a press on the indicator header does nothing.
        if (OptionsSelection()->MultiSelect())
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
        // The anchor is stored before the mode switch, so omRangePickerMove starts from the
        // present range.
        if (OptionsSelection()->MultiSelect() && FSelection->HasSelectionRange()) {
            FSelection->StoreSelectionAnchor();
            SetOperationMode(om::omRangePickerMove);
        }
        break;
    case THitKind::hkRowCollapser:
        // A collapser with a negative row index, or one whose row cannot be found, is ignored.
        if (auto* collapser = hot.As<TRowCollapser>(); collapser->RowIndex() >= 0)
            if (TGanttRow* row = GetAbsoluteGanttRow(collapser->RowIndex())) {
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
        FSelection->SetSelectedConnection(link);
        link->SetSelected(true);
        // Returning false skips the chart's mouse-down events for a link press.
        return false;
    }
    case THitKind::hkLinkButton:
        // A link button with no bar does nothing, not even closing the buttons. With
        // AddConnections off, the buttons close but no link mode starts.
        if (auto* button = hot.As<TGanttBarButton>(); button->Bar()) {
            if (OptionsBehaviour()->AddConnections()) {
                if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromStart)
                    SetOperationMode(om::omStartDragStartConnection);
                else if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromEnd)
                    SetOperationMode(om::omStartDragEndConnection);
                // The link is drawn from the button's bar.
                if (TBarDragState* drag = FDrag ? FDrag->BarDrag() : nullptr)
                    drag->BarGUID = button->Bar()->GUID();
            }
            FBarButtonManager->FastClose();
        }
        break;
    case THitKind::hkNothing:
        // Only the PERT and DCA views give an empty press an operation; in the other views the
        // chart stays in selecting mode.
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

// Shift is tested before Ctrl, so Shift+Ctrl merges. Without multi-select, every combination gives
// the default mode.
TSelectionAddMode TGanttChart::SelectionAddMode(TShiftState Shift) const
{
    if (!OptionsSelection()->MultiSelect())
        return TSelectionAddMode::omDefaultSelect;
    if (Shift.Contains(ss::ssShift))
        return TSelectionAddMode::omMergeSelection;
    if (Shift.Contains(ss::ssCtrl))
        return TSelectionAddMode::omAddToSelection;
    return TSelectionAddMode::omDefaultSelect;
}

// The border is hit-tested again at the press point. A miss stores a null resizer object and
// leaves dragging off.
void TGanttChart::PressResizer(TShiftState Shift, int X, int Y)
{
    const TGanttHit border = HitTestResizer(X, Y);
    FResizer->SetResizerObject(border.Object);
    FResizer->SetDragging(false);
    if (!border)
        return;
    // A row border resizes vertically; any other border resizes horizontally.
    FResizer->SetResizeMode(border.Kind == THitKind::hkRow ? TResizeMode::rmVertical : TResizeMode::rmHorizontal);
    FResizer->SetPos(TPoint{X, Y});
    FResizer->SetPosInitial(TPoint{X, Y});
    SetOperationMode(TOperationMode::omResizing);
    FResizer->SetDragging(true);
    // A double press on a row border in the indicator column, with the option on, best-fits the
    // selected rows. It stops the drag, but the mode stays omResizing.
    if (FMouse.HotLeft() && FResizer->ResizeMode() == TResizeMode::rmVertical && Shift.Contains(ss::ssDouble) &&
        OptionsBehaviour()->ApplyRowBestFitOnIndicatorDoubleClick()) {
        FDataController->BestFitSelectedRows();
        FResizer->SetDragging(false);
    }
}

// Without a double press on an editable caption, and without cell selection, the press selects
// nothing and the mode stays selecting.
void TGanttChart::PressColumn(TGanttColumn* AColumn, TShiftState Shift)
{
    if (Shift.Contains(ss::ssDouble) && AColumn->AllowCaptionEditing()) {
        FColumnTitleEditor->Show(AColumn);
    } else if (OptionsSelection()->CellSelect()) {
        FSelection->SelectColumn(AColumn->Index(), SelectionAddMode(Shift));
        FSelection->StoreSelectionAnchor();
        SetOperationMode(TOperationMode::omColumnMouseDown);
    }
}

void TGanttChart::PressRow(TGanttRow* ARow, TShiftState Shift, int X)
{
    // The anchor is stored right after the row is selected, so a following drag extends from this
    // row.
    FSelection->SelectRow(ARow->VisibleIndex(), SelectionAddMode(Shift));
    FSelection->StoreSelectionAnchor();
    // The range selector restarts from this row's absolute index and the date under X.
    TGanttRangeSelector* range = FGanttChartView->GanttSelectorRect();
    TDateTime date = 0;
    GanttViewDateAbs(X, date);
    *range = TGanttRangeSelector{ARow->AbsoluteIndex(), -1, date, 0, false};
    SetOperationMode(TOperationMode::omRowMouseDown);
    // A double press with row dragging enabled turns the row press into a row drag. The row's
    // layout entry is marked so the repaint shows it as dragged.
    if (OptionsBehaviour()->RowDragging() && Shift.Contains(ss::ssDouble)) {
        // The row drag takes the row under the press.
        FDrawer->Layout().Row(ARow).DraggedHot = true;
        SetOperationMode(TOperationMode::omRowDrag);
        Repaint();
    }
}

// The bar becomes the pressed bar and the only op-active one, because ResetOpActiveFlags clears
// the flag on every row first.
void TGanttChart::PressBar(TGanttBaseBar* ABar, int Y)
{
    FMouse.SetPressedBar(ABar);
    ResetOpActiveFlags();
    ABar->SetSelected(true);
    ABar->SetSelectedDR(true);
    ABar->SetOpActive(true);
    SetOperationMode(TOperationMode::omBarMouseDown);
    // The offsets keep the pointer's grip inside the drawn bar. For example, a bar drawn from top
    // 100 to bottom 120 and pressed at Y = 108 gives OffsetTop 8 and OffsetBottom 12.
    if (TBarDragState* drag = FDrag->BarDrag()) {
        const TRect drawn = DrawnRectOfBar(ABar);
        drag->BarGUID = ABar->GUID();
        drag->Origin.OffsetTop = Y - drawn.Top;
        drag->Origin.OffsetBottom = drawn.Bottom - Y;
    }
    Repaint();
}

void TGanttChart::PressIndicatorItem(TIndicatorSelector* ASelector, TShiftState Shift, int X, int Y)
{
    TGanttRow* row = GetAbsoluteGanttRow(ASelector->AbsoluteRowID());
    // A missing row or an out-of-range column skips the selection, the action and the event, but
    // EndDrag still runs.
    if (row && ASelector->ColumnID() >= 0 && ASelector->ColumnID() < row->CellCount()) {
        SelectCellOnMouseDown(row->Cells(ASelector->ColumnID()), SelectionAddMode(Shift));
        TGanttColumn* column = FColumns->Items(ASelector->ColumnID());
        // The item can be null when the column's editor has no such indicator; the action and the
        // event receive it as it is.
        TIndicatorItem* item = IndicatorItemOf(column, ASelector);
        DoIndicatorItemAction(column, row, item);
        if (OnIndicatorItemMouseDown)
            OnIndicatorItemMouseDown(item, row, column, TMouseButton::mbLeft, Shift, X, Y);
    }
    EndDrag();
}

// A right press on a bar, row, cell or column header makes it selected if it was not, then opens
// that kind's popup menu. The pressed target is always cleared, so a right press never leaves one
// behind.
void TGanttChart::MouseDownRight(int X, int Y)
{
    const TGanttHit hot = FMouse.Hot();
    if (TGanttBaseBar* bar = hot.Bar()) {
        if (FMouse.ClearBarSelectionOnRightClick())
            DeselectAllBars(false);
        bar->SetSelected(true);
        PopupMenuAt(FPopupMenuBar, X, Y);
    } else if (hot.Kind == THitKind::hkRow) {
        auto* row = hot.As<TGanttRow>();
        if (!FSelection->Selected(row))
            FSelection->SelectRow(row->VisibleIndex());
        PopupMenuAt(FPopupMenuRow, X, Y);
    } else if (hot.Kind == THitKind::hkCell) {
        auto* cell = hot.As<TGanttCell>();
        if (!FSelection->Selected(cell))
            FSelection->SelectCell(cell);
        PopupMenuAt(FPopupMenuCell, X, Y);
    } else if (hot.Kind == THitKind::hkColumnHeader) {
        auto* column = hot.As<TGanttColumn>();
        if (!FSelection->Selected(column))
            FSelection->SelectColumn(column->Index());
        PopupMenuAt(FPopupMenuColumn, X, Y);
    }
    FMouse.SetPressed(nullptr);
}

void TGanttChart::FireMouseDownEvents(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGanttHit hot = FMouse.Hot();
    const TGanttMouseEvent* event = nullptr;
    switch (hot.Kind) {
    case THitKind::hkRow:
        // The row event fires only for a press in the left indicator part that did not start a
        // resize.
        if (FMouse.HotLeft() && FOperationMode != TOperationMode::omResizing)
            event = &OnIndicatorColumnMouseDown;
        break;
    case THitKind::hkIndicatorHeader: event = &OnIndicatorColumnHeaderMouseDown; break;
    case THitKind::hkColumnHeader: event = &OnColumnHeaderMouseDown; break;
    case THitKind::hkBar:
        // Only task bars fire OnBarMouseDown; other bar types, bar ends and network nodes fire no
        // event here.
        if (IsTaskBar(hot))
            event = &OnBarMouseDown;
        break;
    case THitKind::hkCell: event = &OnCellMouseDown; break;
    case THitKind::hkTimeScaleUnit: event = &OnTimeScaleMouseDown; break;
    case THitKind::hkLink: event = &OnConnectionMouseDown; break;
    default: break;
    }
    // An event field that is set but empty is skipped.
    if (event && *event)
        (*event)(hot.Object, Button, Shift, X, Y);
}

// Always returns true. Without cell selection, the press selects the cell's whole row by its
// visible index and enters the row operation instead.
bool TGanttChart::SelectCellOnMouseDown(TGanttCell* ACell, TSelectionAddMode AMode)
{
    if (OptionsSelection()->CellSelect()) {
        FSelection->SelectCell(ACell, AMode);
        SetOperationMode(TOperationMode::omCellMouseDown);
    } else {
        FSelection->SelectRow(FDataController->GetCellProperties(ACell).VisibleRowIndex, AMode);
        SetOperationMode(TOperationMode::omRowMouseDown);
    }
    FSelection->StoreSelectionAnchor();
    return true;
}

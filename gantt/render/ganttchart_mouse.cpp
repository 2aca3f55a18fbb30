#include "ganttchart.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <exception>
#include <typeinfo>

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
#include "dcachartview.h"
#include "pertchartview.h"
#include "pertbars.h"

namespace {

using ss = TShiftStateItem;

bool IsGanttLink(const TObject* AObject)
{
    return AObject && typeid(*AObject) == typeid(TBarConnection);
}

bool IsTaskBar(const TObject* AObject)
{
    const auto* bar = dynamic_cast<const TGanttBaseBar*>(AObject);
    return bar && bar->BarType() == TGanttBarType::btTaskBar;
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

void ClearNetworkHot(TGanttRow* ARow)
{
    if (TPertBar* pert = ARow->PertBar())
        pert->SetHotTracked(false);
    if (TDcaBar* dca = ARow->DcaBar()) {
        dca->SetHotTracked(false);
        dca->DCAStartCircleNode()->SetHotTracked(false);
        dca->DCAEndCircleNode()->SetHotTracked(false);
    }
    if (TAOABar* aoa = ARow->AOABar()) {
        aoa->SetHotTracked(false);
        aoa->AOAStartCircleNode()->SetHotTracked(false);
        aoa->AOAEndCircleNode()->SetHotTracked(false);
    }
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

// The size a resize drag changes: a column's or the indicator column's width, a row's height.
int ResizedSize(const TObject* AObject)
{
    if (const auto* column = dynamic_cast<const TGanttColumn*>(AObject))
        return column->Width();
    if (const auto* indicator = dynamic_cast<const TGanttIndicatorColumn*>(AObject))
        return indicator->Width();
    if (const auto* row = dynamic_cast<const TGanttRow*>(AObject))
        return row->Height();
    return 0;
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
    if (auto* bar = dynamic_cast<TGanttBaseBar*>(FHottracked))
        FLastResizerArrow = bar->FResizerArrow;
    else
        FLastResizerArrow = 0;

    for (int i = 0; i < FTimeScales->Count(); ++i) {
        TGanttTimeScale* band = FTimeScales->Items(i);
        band->SetHotTimeScaleUnitRect(TRect());
        for (int u = 0; u < band->TimeUnitCount(); ++u)
            band->TimeUnit(u)->Hot = false;
    }
    for (TGanttRow* row : FAbsoluteRows) {
        row->FIndicatorSelector->FColumnID = -1;
        row->FIndicatorSelector->FAbsoluteRowID = -1;
        row->FRowDraggedHot = false;
        ClearNetworkHot(row);
        for (const auto& bar : row->FBars) {
            bar->SetHotTracked(false);
            bar->FHotCollision = false;
            bar->FResizerArrow = 0;
        }
    }
    ForEveryLink(FDataController.get(), [](TBarConnection* link) { link->SetHotTracked(false); });

    FHottrackedLeft = true;
    FHottracked = HitTest(X, Y, FHintInfo);
    FGanttChartView->GanttSelectorRect()->Visible = false;
    if (FHottracked && !dynamic_cast<TGanttBaseBar*>(FHottracked)) {
        FBarButtonManager->ClearHotTracked();
        FBarButtonManager->SlowClose();
    }
}

void TGanttChart::MouseMoveIdle(TShiftState Shift, int X, int Y)
{
    TObject* hot = FHottracked;
    if (FHottrackedLeft)
        UpdateRowHotState(hot);
    UpdateColumnHotState(hot);

    FSplitter->FHot = false;
    if (hot) {
        FSplitter->FDragging = false;
        FSplitter->FHot = hot == FSplitter.get();
        if (FSplitter->FHot)
            mmcCursor = crHSplit;
    }

    if (auto* link = dynamic_cast<TBarConnection*>(hot))
        link->SetHotTracked(true);
    if (auto* node = dynamic_cast<TGanttBaseBar*>(hot);
        node && (dynamic_cast<TPertBar*>(node) || dynamic_cast<TDcaBar*>(node) || dynamic_cast<TCircleNode*>(node) ||
                 dynamic_cast<TAOABar*>(node)))
        node->SetHotTracked(true);

    if (auto* button = dynamic_cast<TGanttBarButton*>(hot)) {
        FHintInfo.Position = TPoint{button->DrawedRect.Left, button->DrawedRect.Top + 20};
        FHintInfo.Title = button->FHint;
        FHintInfo.Description = button->FHintTitle;
        FBarButtonManager->SetActive();
        button->isHotTracked = true;
    }

    if (auto* unit = dynamic_cast<TGanttTimeScaleTimeUnit*>(hot)) {
        TGanttTimeScale* band = unit->TimeScale;
        if (band) {
            band->SetHotTimeScaleUnitRect(unit->Rect);
            if (band->ShowHint()) {
                QString stateTag;
                FHintInfo.Position = TPoint{std::max(unit->Rect.Left + 2, TreeWidth() + GetSplitterWidth()),
                                            unit->Rect.Bottom - 2};
                band->GetHintInfo(unit->Date, FHintInfo.Title, stateTag, FHintInfo.Description);
                FHintInfo.RessourceICON.clear();
            }
        }
    }

    TObject* resizing = HitTestResizer(X, Y);
    FResizer->FResizerObject = resizing;
    FResizer->FDragging = false;
    FResizer->FResizeMode = TResizeMode::rmNone;
    if (dynamic_cast<TGanttRow*>(resizing)) {
        FResizer->FResizeMode = TResizeMode::rmVertical;
        mmcCursor = crVSplit;
    } else if (resizing) {
        FResizer->FResizeMode = TResizeMode::rmHorizontal;
        mmcCursor = crHSplit;
    }

    FSelection->FHot = hot == FSelection.get();
    if (FSelection->FHot)
        mmcCursor = crCross;

    if (auto* cell = dynamic_cast<TGanttCell*>(hot)) {
        mmcCursor = crCross;
        FMoveCellToCell = FLastHotTracked && typeid(*FLastHotTracked) == typeid(*hot);
        if (ExtendsSelection(*this, Shift))
            FSelection->ExtendSelectionToCell(cell);
    }

    if (IsTaskBar(hot)) {
        auto* bar = static_cast<TGanttBaseBar*>(hot);
        FBarButtonManager->CreateButtonsAtBar(bar);
        bar->SetHotTracked(true);
        if (OptionsBehaviour()->ModifyBars) {
            const TPoint point{X, Y};
            mmcCursor = CursorOfBar(bar->GetCursor(point));
            aBarMouseRegion = bar->GetRegion(point);
            SetBarResizerArrow(bar, aBarMouseRegion);
            if (bar->FResizerArrow != FLastResizerArrow)
                FMoveRepaint = true;
        }
    }

    if (dynamic_cast<TRowCollapser*>(hot))
        mmcCursor = crHandPoint;

    if (auto* selector = dynamic_cast<TIndicatorSelector*>(hot)) {
        if (selector->FIndicatorID != FLastIndicatorId)
            FMoveRepaint = true;
        FLastIndicatorId = selector->FIndicatorID;
        IndicatorItemHint(selector);
        TGanttRow* row = GetAbsoluteGanttRow(selector->FAbsoluteRowID);
        if (row && selector->FColumnID >= 0 && selector->FColumnID < row->CellCount() && ExtendsSelection(*this, Shift)) {
            FSelection->ExtendSelectionToCell(row->Cells(selector->FColumnID));
            mmcCursor = crCross;
        }
    }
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
        FHintController->SetUpHint(FHottracked, FHintInfo, 1000);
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

    if (TObject* pressed = FInitialHottracked_MouseDown) {
        const auto* bar = dynamic_cast<const TGanttBaseBar*>(pressed);
        if (!bar || !(bar->Selected || Shift.Contains(ss::ssShift)))
            DeselectAllBars(false);
        if (!bar && !dynamic_cast<TGanttBarButton*>(pressed))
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
        } else if (FOperationMode == TOperationMode::omStartDragStartConnection ||
                   FOperationMode == TOperationMode::omStartDragEndConnection) {
            // The second click ends a link drawing.
            FOperationMode = TOperationMode::omSelecting;
            AcceptDraftConnection();
            FreeDraftConnection();
            Repaint();
        }
    }
    if (Button == TMouseButton::mbRight && FHottracked)
        MouseDownRight(X, Y);

    if (OnGanttObjectMouseDown)
        OnGanttObjectMouseDown(FHottracked ? FHottracked : this, Button, Shift, X, Y);
    FireMouseDownEvents(Button, Shift, X, Y);
}

bool TGanttChart::MouseDownLeftSelecting(TShiftState Shift, int X, int Y)
{
    using om = TOperationMode;
    const TGanttOptionsSelection* options = OptionsSelection();
    TSelectionAddMode addMode = TSelectionAddMode::omDefaultSelect;
    if (Shift.Contains(ss::ssShift) && options->MultiSelect)
        addMode = TSelectionAddMode::omMergeSelection;
    else if (Shift.Contains(ss::ssCtrl) && options->MultiSelect)
        addMode = TSelectionAddMode::omAddToSelection;
    const bool doubleClick = Shift.Contains(ss::ssDouble);
    TObject* hot = FHottracked;
    auto selecting = [this] { return FOperationMode == om::omSelecting; };
    PertChartView()->PertSelectorRect()->Visible = false;
    DcaChartView()->DcaSelectorRect()->Visible = false;

    if (auto* dropDown = dynamic_cast<TColumnDropDown*>(hot)) {
        FOperationMode = om::omColumnDropDown;
        // The menu hangs below the button, placed in the parent's coordinates.
        FColumnDropDownMenu->ShowAt(dropDown->FColIndex, x() + dropDown->FRect.Left, y() + dropDown->FRect.Bottom);
    }

    if (selecting() && hot == FSplitter.get()) {
        FOperationMode = om::omSplitterMoving;
        int position = std::min(X, width() - 25);
        FSplitter->FHorzDragPosition = position < 1 ? 0 : position;
    }

    if (selecting() && FResizer->FResizeMode != TResizeMode::rmNone) {
        FResizer->FResizerObject = HitTestResizer(X, Y);
        FResizer->FDragging = false;
        if (FResizer->FResizerObject) {
            FResizer->FPos = FResizer->FPosInitial = TPoint{X, Y};
            FOperationMode = om::omResizing;
            FResizer->FDragging = true;
            if (FHottrackedLeft && FResizer->FResizeMode == TResizeMode::rmVertical && doubleClick &&
                OptionsBehaviour()->ApplyRowBestFitOnIndicatorDoubleClick) {
                FDataController->BestFitSelectedRows();
                FResizer->FDragging = false;
            }
        }
    }

    if (auto* column = dynamic_cast<TGanttColumn*>(hot); column && selecting()) {
        if (doubleClick && column->AllowCaptionEditing) {
            FColumnTitleEditor->Show(column);
        } else if (options->CellSelect) {
            FSelection->SelectColumn(column->Index(), addMode);
            FSelection->StoreSelectionAnchor();
            FOperationMode = om::omColumnMouseDown;
        }
    }

    if (auto* row = dynamic_cast<TGanttRow*>(hot); row && selecting()) {
        FSelection->SelectRow(row->VisibleIndex(), addMode);
        FSelection->StoreSelectionAnchor();
        TGanttRangeSelector* range = FGanttChartView->GanttSelectorRect();
        TDateTime date = 0;
        GanttViewDateAbs(X, date);
        *range = TGanttRangeSelector{row->AbsoluteIndex(), -1, date, 0, false};
        FOperationMode = om::omRowMouseDown;
        if (OptionsBehaviour()->RowDragging && doubleClick) {
            FRowMouseDownObj = row;
            row->FRowDraggedHot = true;
            FOperationMode = om::omRowDrag;
            Repaint();
        }
    }

    if (auto* bar = dynamic_cast<TGanttBaseBar*>(hot); bar && selecting()) {
        FBarForEvent = bar;
        FBarForEventGUID = bar->GUID();
        ResetOpActiveFlags();
        bar->Selected = true;
        bar->FSelectedDR = true;
        bar->FOpActive = true;
        FInitDragYOffset_TOP = Y - bar->DrawedRect().Top;
        FInitDragYOffset_BOTTOM = bar->DrawedRect().Bottom - Y;
        FOperationMode = om::omBarMouseDown;
        Repaint();
    }

    if (hot == FIndicatorColumn.get() && selecting() && options->MultiSelect)
        FSelection->SelectAll();

    if (auto* cell = dynamic_cast<TGanttCell*>(hot); cell && selecting()) {
        if (OnCellClick)
            OnCellClick(cell);
        if (FSelection->GetFirstSelectedCell() == cell) {
            // The second click into the selected cell edits it.
            FSelection->SelectCell(cell);
            InvokeTreeEditor(cell);
        } else
            SelectCellOnMouseDown(cell, addMode);
    }

    if (auto* selector = dynamic_cast<TIndicatorSelector*>(hot); selector && selecting()) {
        TGanttRow* row = GetAbsoluteGanttRow(selector->FAbsoluteRowID);
        if (row && selector->FColumnID >= 0 && selector->FColumnID < row->CellCount()) {
            SelectCellOnMouseDown(row->Cells(selector->FColumnID), addMode);
            TGanttColumn* column = FColumns->Items(selector->FColumnID);
            TIndicatorItem* item = IndicatorItemOf(column, selector);
            DoIndicatorItemAction(column, row, item);
            if (OnIndicatorItemMouseDown)
                OnIndicatorItemMouseDown(item, row, column, TMouseButton::mbLeft, Shift, X, Y);
        }
        FOperationMode = om::omSelecting;
    }

    if (hot == FSelection.get() && selecting() && options->MultiSelect && FSelection->HasSelectionRange()) {
        FSelection->StoreSelectionRange = FSelection->SelectedRanges.front();
        FOperationMode = om::omRangePickerMove;
    }

    if (auto* collapser = dynamic_cast<TRowCollapser*>(hot); collapser && selecting() && collapser->FRowIndex >= 0) {
        if (TGanttRow* row = GetAbsoluteGanttRow(collapser->FRowIndex)) {
            if (row->Collapsed())
                row->Expand();
            else
                row->Collapse();
        }
    }

    if (IsGanttLink(hot) && selecting()) {
        // A selected link is highlighted by its painter; its own colour is the user's and stays.
        for (int i = 0; i < FDataController->ConnectionsCount(); ++i) {
            TBarConnection* link = FDataController->GetConnection(i);
            link->SetHotTracked(false);
            link->SetSelected(false);
        }
        auto* link = static_cast<TBarConnection*>(hot);
        FSelection->SelectedConnection = link;
        link->SetSelected(true);
        return false;
    }

    if (auto* button = dynamic_cast<TGanttBarButton*>(hot); button && selecting() && button->Bar()) {
        FInitialBar = button->Bar();
        if (OptionsBehaviour()->AddConnections) {
            if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromStart) {
                FConnectionFromLeft = true;
                FOperationMode = om::omStartDragStartConnection;
            } else if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromEnd) {
                FConnectionFromLeft = false;
                FOperationMode = om::omStartDragEndConnection;
            }
        }
        FBarButtonManager->FastClose();
    }

    if (!hot && selecting()) {
        if (FGraphType == TGraphType::gtPert)
            FOperationMode = om::omClickEmptyPertChart;
        else if (FGraphType == TGraphType::gtDca)
            FOperationMode = om::omClickEmptyDCAChart;
    }
    return true;
}

void TGanttChart::MouseDownRight(int X, int Y)
{
    TObject* hot = FHottracked;
    if (auto* bar = dynamic_cast<TGanttBaseBar*>(hot)) {
        if (FClearBarSelectionOnRightClick)
            DeselectAllBars(false);
        bar->Selected = true;
        PopupMenuAt(PopupMenuBar, X, Y);
    } else if (auto* row = dynamic_cast<TGanttRow*>(hot)) {
        if (!FSelection->Selected(row))
            FSelection->SelectRow(row->VisibleIndex());
        PopupMenuAt(PopupMenuRow, X, Y);
    } else if (auto* cell = dynamic_cast<TGanttCell*>(hot)) {
        if (!FSelection->Selected(cell))
            FSelection->SelectCell(cell);
        PopupMenuAt(PopupMenuCell, X, Y);
    } else if (auto* column = dynamic_cast<TGanttColumn*>(hot)) {
        if (!FSelection->Selected(column))
            FSelection->SelectColumn(column->Index());
        PopupMenuAt(PopupMenuColumn, X, Y);
    }
    FInitialHottracked_MouseDown = nullptr;
}

void TGanttChart::FireMouseDownEvents(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TObject* hot = FHottracked;
    if (!hot)
        return;
    const TGanttMouseEvent* event = nullptr;
    if (dynamic_cast<TGanttRow*>(hot) && FHottrackedLeft && FOperationMode != TOperationMode::omResizing)
        event = &OnIndicatorColumnMouseDown;
    else if (hot == FIndicatorColumn.get())
        event = &OnIndicatorColumnHeaderMouseDown;
    else if (dynamic_cast<TGanttColumn*>(hot))
        event = &OnColumnHeaderMouseDown;
    else if (IsTaskBar(hot))
        event = &OnBarMouseDown;
    else if (dynamic_cast<TGanttCell*>(hot))
        event = &OnCellMouseDown;
    else if (dynamic_cast<TGanttTimeScaleTimeUnit*>(hot))
        event = &OnTimeScaleMouseDown;
    else if (IsGanttLink(hot))
        event = &OnConnectionMouseDown;
    if (event && *event)
        (*event)(hot, Button, Shift, X, Y);
}

bool TGanttChart::SelectCellOnMouseDown(TGanttCell* ACell, TSelectionAddMode AMode)
{
    if (OptionsSelection()->CellSelect) {
        FSelection->SelectCell(ACell, AMode);
        FOperationMode = TOperationMode::omCellMouseDown;
    } else {
        FSelection->SelectRow(FDataController->GetCellProperties(ACell).VisibleRowIndex, AMode);
        FOperationMode = TOperationMode::omRowMouseDown;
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

    if (TObject* object = FMouseUpEventObject) {
        const TGanttMouseEvent* event = nullptr;
        if (dynamic_cast<TGanttColumn*>(object))
            event = &OnColumnHeaderMouseUp;
        else if (dynamic_cast<TGanttBaseBar*>(object))
            event = &OnBarMouseUp;
        else if (dynamic_cast<TGanttCell*>(object))
            event = &OnCellMouseUp;
        if (event && *event)
            (*event)(object, Button, Shift, X, Y);
    }
    Repaint();
}

void TGanttChart::MouseUpByMode(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    using om = TOperationMode;
    const om mode = FOperationMode;
    const bool left = Button == TMouseButton::mbLeft;
    // A drag commits only what the left button carried somewhere.
    const bool moved = left && TPoint{X, Y} != FMouseClickPt;
    // A drag that commits nothing takes back the undo entry it pushed when it started.
    if (!moved)
        WithdrawDragUndo();
    FOperationMode = om::omSelecting;
    switch (mode) {
    case om::omSplitterMoving: {
        SetTreeWidth(std::max(0, std::min(FSplitter->FHorzDragPosition, width() - 25)));
        FSplitter->FHorzDragPosition = -1;
        FSplitter->FDragging = false;
        if (OnSplitterMoved)
            OnSplitterMoved(FSplitter.get());
        DoViewModified(FSplitter.get(), ResStr(TResId::rsSplitter));
        break;
    }
    case om::omResizing: {
        TObject* object = FResizer->FResizerObject;
        const int before = ResizedSize(object);
        if (TPoint{X, Y} != FResizer->FPosInitial) {
            FResizer->FPos = TPoint{X, Y};
            FResizer->UpdateResizedObject();
        }
        // Only a size that changed is reported.
        if (object && ResizedSize(object) != before) {
            if (dynamic_cast<TGanttColumn*>(object)) {
                if (OnColumnResized)
                    OnColumnResized(object);
                DoDataModified(object, ResStr(TResId::rsColumnWidth));
            } else if (object == FIndicatorColumn.get()) {
                if (OnIndicatorColumnResized)
                    OnIndicatorColumnResized(object);
                DoDataModified(object, ResStr(TResId::rsColumnWidth));
            } else if (dynamic_cast<TGanttRow*>(object)) {
                DoDataModified(object, ResStr(TResId::rsRowHeight));
            }
        }
        FResizer->FResizeMode = TResizeMode::rmNone;
        FResizer->FResizerObject = nullptr;
        FResizer->FDragging = false;
        break;
    }
    case om::omBarMouseDown: {
        auto* bar = dynamic_cast<TGanttBaseBar*>(FHottracked);
        if (!bar || !left)
            break;
        const bool shift = Shift.Contains(ss::ssShift);
        if (!shift)
            DeselectAllBars(true);
        bar->Selected = true;
        bar->FSelectedDR = true;
        if (TGanttRow* row = bar->Row()) {
            FSelection->SelectRow(row->VisibleIndex(), shift ? TSelectionAddMode::omAddToSelection
                                                             : TSelectionAddMode::omDefaultSelect);
        }
        FClearBarSelectionOnRightClick = !shift;
        break;
    }
    case om::omRangePickerMove:
        if (isEnabled() && OptionsBehaviour()->AutoFillCells && FSelection->SelectedRanges.size() == 1)
            FGanttRangeAutoFill->AutoFill(FSelection->StoreSelectionRange, FSelection->SelectedRanges.front());
        break;
    case om::omStartDragNewBar:
    case om::omStartDragNewMultiRowBar: {
        CreateBarsFromDrafts();
        ClearDraftBars();
        // A text or image bar is drawn once per choice of the type.
        const TCreateNewBarType kind = FGanttChartView->DragNewBarType();
        if (kind == TCreateNewBarType::nbTextBar || kind == TCreateNewBarType::nbImageBar)
            FGanttChartView->SetDragNewBarType(TCreateNewBarType::nbTaskBar);
        break;
    }
    case om::omStartDragStartConnection:
    case om::omStartDragEndConnection:
        if (FDraftConnection && FDraftConnection->Valid()) {
            // A link button under the release gets no mouse-up event.
            if (dynamic_cast<TGanttBarButton*>(FMouseUpEventObject))
                FMouseUpEventObject = nullptr;
            AcceptDraftConnection();
            FreeDraftConnection();
        } else {
            // The rubber band follows the mouse until the next press.
            FOperationMode = mode;
        }
        break;
    case om::omDragNewPertBar:
    case om::omDragNewDCABar:
        CreateBarsFromDrafts();
        ClearDraftBars();
        break;
    case om::omSelectionRectPert:
        PertChartView()->PertSelectorRect()->Visible = false;
        SelectPertBarsInRect();
        break;
    case om::omSelectionRectDCA:
        DcaChartView()->DcaSelectorRect()->Visible = false;
        SelectDcaBarsInRect();
        break;
    case om::omMoveBar:
    case om::omMovePertBar:
    case om::omMoveDcaBar:
    case om::omMoveDca_StartCircleNode:
    case om::omMoveDca_EndCircleNode:
        CommitDraggedBars(moved, true, false);
        break;
    case om::omResizeBarLeft:
    case om::omResizeBarRight:
    case om::omResizeBarMultiRowBar:
        CommitDraggedBars(moved, true, true);
        break;
    case om::omMoveBarMultiRowBar:
        CommitDraggedBars(moved, false, false);
        break;
    case om::omSelectionRect:
        SelectBarsInRange();
        FClearBarSelectionOnRightClick = false;
        if (OnSelectionChanged)
            OnSelectionChanged(this, FSelection->SelectedCells(), FSelection->SelectedRows());
        break;
    case om::omBarChangeRow:
        if (left)
            CommitBarChangeRow();
        break;
    case om::omRowDrag: {
        auto* pressed = dynamic_cast<TGanttRow*>(FRowMouseDownObj);
        auto* target = dynamic_cast<TGanttRow*>(FHottracked);
        FRowMouseDownObj = nullptr;
        if (pressed)
            pressed->FRowDraggedHot = false;
        if (pressed && target)
            FDataController->DragRow_(pressed->AbsoluteIndex(), target->AbsoluteIndex() + 1);
        break;
    }
    default: break;
    }
}

void TGanttChart::CommitDraggedBars(bool ACommit, bool ARebuild, bool AResize)
{
    if (ACommit)
        CommitOpBars();
    if (ARebuild) {
        FDataController->RebuildSummaryBars();
        FDataController->RefreshCriticalPath();
    }
    FBarForEvent = FindBarByGUID(FBarForEventGUID);
    auto* bar = static_cast<TGanttBaseBar*>(FBarForEvent);
    // A bar deleted meanwhile, or a drag that committed nothing, reports nothing.
    if (!bar || !ACommit)
        return;
    if (AResize) {
        if (OnAfterBarResize)
            OnAfterBarResize(bar);
        DoDataModified(bar, ResStr(TResId::rsChangeBar));
    } else {
        if (OnAfterBarMove)
            OnAfterBarMove(bar);
        DoDataModified(bar, ResStr(TResId::rsMoveBar));
    }
}

void TGanttChart::CommitBarChangeRow()
{
    FDataController->CommitBarChangeRow(dynamic_cast<TGanttBaseBar*>(FInitialBar), [this](TGanttBaseBar* made) {
        if (OnAfterBarChangeRow)
            OnAfterBarChangeRow(made);
    });
}

// --- Helpers of press and release -------------------------------------------------------------

void TGanttChart::DeselectAllBars(bool AClearRangeMarks)
{
    for (TGanttRow* row : FAbsoluteRows) {
        row->DeselectBars();
        if (AClearRangeMarks)
            for (const auto& bar : row->FBars)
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
        }
        if (OnAfterDragNewBar)
            OnAfterDragNewBar(bar);
    }

    if (FDraftPertBar && FDraftPertBar->Row()) {
        if (TPertBar* pert = FDataController->AddPertbar(FDraftPertBar->Row(), nullptr)) {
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
        for (const auto& bar : row->FBars)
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
    if (!create || !FDataController->AddConnection(from, to, FConnectionType, autoResolve, ResStr(TResId::rsCreateLink)))
        return;
    {
        TUndoBlockGuard block(FUndoRedoStack.get());
        FDataController->ResolveConnections(from, false, true);
    }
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

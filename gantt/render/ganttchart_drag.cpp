// Movements while an operation runs: each advances the operation that the press started. The
// model stays as it is until the release; the movements work on drag copies, ghost bars and
// the rubber bands.

#include <algorithm>
#include <cstdlib>

#include "dcabars.h"
#include "ganttbarinfopanel.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdrawer.h"
#include "dcachartview.h"
#include "ganttlayout.h"
#include "pertchartview.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "aoabars.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "pertbars.h"

namespace {

using OM = TOperationMode;

const TGanttBarTypeSet PlannedKinds{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                    TGanttBarType::btMileStoneBar};

// A DCA event circle that both ends one activity and starts another has no move of its own.
bool HasMoveMode(const TGanttBaseBar* ABar)
{
    return ABar->BarType() != TGanttBarType::btDcaCircleNode ||
           static_cast<const TDCACircleNode*>(ABar)->NodeType() != TNodeType::ntStartEnd;
}

OM MoveModeOf(const TGanttBaseBar* ABar)
{
    if (ABar->BarType() == TGanttBarType::btDcaCircleNode)
        return static_cast<const TDCACircleNode*>(ABar)->NodeType() == TNodeType::ntStart
                   ? OM::omMoveDca_StartCircleNode
                   : OM::omMoveDca_EndCircleNode;
    switch (ABar->BarType()) {
    case TGanttBarType::btPertBar:
        return OM::omMovePertBar;
    case TGanttBarType::btDcaBar:
        return OM::omMoveDcaBar;
    default:
        return MultiRowBarTypes.Contains(ABar->BarType()) ? OM::omMoveBarMultiRowBar : OM::omMoveBar;
    }
}

bool AskBefore(const TGanttBarCancelEvent& AEvent, TGanttBaseBar* ABar)
{
    bool cancel = false;
    if (AEvent)
        AEvent(ABar, cancel);
    return !cancel;
}

// A task bar keeps its row: the release would only re-create it in place.
bool MayChangeRow(const TGanttBaseBar* ABar)
{
    return ABar->AllowVerticalDrag() && !ABar->AllowMultiRow() && !ABar->Locked() &&
           ABar->BarType() != TGanttBarType::btTaskBar;
}

// The mouse's way since the press in a network view's own coordinates: the press was taken
// there (APressed) with the scroll offset of that moment, the point is now at (X, Y) with the
// offset (ALeft, ATop).
TPoint NetworkWay(const TPoint& APressed, int ALeft, int ATop, int X, int Y)
{
    return TPoint(X + ALeft - APressed.X, Y + ATop - APressed.Y);
}

// The task bar an AOA activity or one of its event circles stands for (its row's last task
// bar, whose dates the activity shows); nullptr for anything else.
TGanttBaseBar* TaskOfAOAObject(const TGanttBaseBar* ABar)
{
    const TAOABar* activity = nullptr;
    if (ABar->BarType() == TGanttBarType::btAOACircleNode)
        activity = static_cast<const TAOACircleNode*>(ABar)->OwnerAOABar();
    else if (ABar->BarType() == TGanttBarType::btAOABar)
        activity = static_cast<const TAOABar*>(ABar);
    TGanttRow* row = activity ? activity->Row() : nullptr;
    TGanttBaseBar* task = nullptr;
    for (int i = 0; row && i < row->BarCount(); ++i)
        if (row->GetBar(i)->BarType() == TGanttBarType::btTaskBar)
            task = row->GetBar(i);
    return task;
}

} // namespace

// Left held without Ctrl extends the selection when several things may be selected.
bool TGanttChart::QuickSelect(TShiftState Shift) const
{
    return Shift.Contains(TShiftStateItem::ssLeft) && !Shift.Contains(TShiftStateItem::ssCtrl) &&
           OptionsSelection()->MultiSelect;
}

void TGanttChart::MouseMoveOperation(TShiftState Shift, int X, int Y)
{
    const bool leftHeld = Shift.Contains(TShiftStateItem::ssLeft);
    const bool quickSelect = QuickSelect(Shift);
    TGanttBaseBar* pressedBar = FInitialHottracked_MouseDown.Bar();

    switch (FOperationMode) {
    case OM::omSplitterMoving:
        FSplitter->FDragging = true;
        FSplitter->FHorzDragPosition = std::max(0, std::min(X, width() - 25));
        FMoveRepaint = true;
        break;
    case OM::omResizing:
        Resizer()->FPos = TPoint(X, Y);
        Resizer()->FDragging = true;
        FMoveRepaint = true;
        break;
    case OM::omCellMouseDown:
        if (leftHeld)
            AutoScrollTree(X, Y, 2);
        FHottracked = HitTest(X, Y, FHintInfo);
        if (FHottracked.Kind == THitKind::hkCell) {
            mmcCursor = crCross;
            if (quickSelect)
                Selection()->ExtendSelectionToCell(FHottracked.As<TGanttCell>());
        }
        break;
    case OM::omColumnMouseDown:
        if (leftHeld)
            AutoScrollTree(X, Y, 0);
        FHottracked = HitTest(X, Y, FHintInfo);
        if (FHottracked.Kind == THitKind::hkColumnHeader && OptionsSelection()->HeaderColumnQuickSelect && quickSelect)
            Selection()->ExtendSelectionToColumn(FHottracked.As<TGanttColumn>());
        break;
    case OM::omRangePickerMove:
        if (leftHeld)
            AutoScrollTree(X, Y, 2);
        if (TGanttCell* cell = GetCellAt(X, Y)) {
            if (OptionsSelection()->CellSelect)
                Selection()->ExtendSelectionToCell(cell);
            else
                Selection()->ExtendSelectionToRow(cell->Row());
        }
        break;
    case OM::omRowMouseDown:
        MoveFromRowPress(Shift, X, Y);
        break;
    case OM::omStartDragNewBar:
        DragNewBar(X, Y);
        break;
    case OM::omStartDragNewMultiRowBar:
        AutoScrollChart(X, Y, 0);
        DragDraftBar(X, Y, nullptr);
        FMoveRepaint = true;
        break;
    case OM::omSelectionRect:
        SelectRangeMove(X, Y);
        break;
    case OM::omDragNewPertBar:
        if (!FDraftPertBar) {
            CreateDraftPertBar(FMouseClickPt.X + LeftPertPos() - TreeWidth() - GetSplitterWidth(),
                               FMouseClickPt.Y + TopPertPos() - GetHeaderHeight());
            FMoveRepaint = true;
        }
        break;
    case OM::omDragNewDCABar:
        if (!FDraftDcaBar) {
            CreateDraftDcaBar(FMouseClickPt.X + LeftDcaPos() - TreeWidth() - GetSplitterWidth(),
                              FMouseClickPt.Y + TopDcaPos() - GetHeaderHeight());
            FMoveRepaint = true;
        }
        break;
    case OM::omSelectionRectPert:
        NetworkRectMove(*PertChartView()->PertSelectorRect(), LeftPertPos(), TopPertPos(), X, Y);
        break;
    case OM::omSelectionRectDCA:
        NetworkRectMove(*DcaChartView()->DcaSelectorRect(), LeftDcaPos(), TopDcaPos(), X, Y);
        break;
    case OM::omBarMouseDown:
        MoveFromBarPress(Shift, X, Y);
        break;
    case OM::omStartDragStartConnection:
    case OM::omStartDragEndConnection:
        AutoScrollChart(X, Y, 2);
        if (FDraftConnection)
            mmcCursor = FDraftConnection->Valid() ? crConnection : crConnectionInvalid;
        if (auto* from = static_cast<TGanttBaseBar*>(FInitialBar)) {
            TGanttBaseBar* to = FHottracked.Bar();
            if (to)
                SetBarHot(to, true);
            UpdateDraftConnection(from, to, FConnectionFromLeft, TPoint(X, Y));
        }
        FMoveRepaint = true;
        break;
    case OM::omClickEmptyPertChart:
    case OM::omClickEmptyDCAChart: {
        const bool pert = FOperationMode == OM::omClickEmptyPertChart;
        if (Shift.Contains(TShiftStateItem::ssShift))
            FOperationMode = pert ? OM::omSelectionRectPert : OM::omSelectionRectDCA;
        else if (OptionsBehaviour()->AddBars && FMouseClickPt.X > TreeWidth() &&
                 (std::abs(X - FMouseClickPt.X) > 5 || std::abs(Y - FMouseClickPt.Y) > 5))
            FOperationMode = pert ? OM::omDragNewPertBar : OM::omDragNewDCABar;
        break;
    }
    case OM::omMoveBar:
    case OM::omResizeBarLeft:
    case OM::omResizeBarRight:
        if (pressedBar)
            MoveBarCopies(X, Y);
        break;
    case OM::omMovePertBar:
    case OM::omMoveDcaBar:
    case OM::omMoveDca_StartCircleNode:
    case OM::omMoveDca_EndCircleNode:
        AutoScrollChart(X, Y, 2);
        MoveNetworkCopies(pressedBar, X, Y);
        FMoveRepaint = true;
        break;
    case OM::omMoveBarMultiRowBar:
        if (pressedBar) {
            AutoScrollChart(X, Y, 2);
            DragMultiRowBarObject(pressedBar, X, Y);
            FMoveRepaint = true;
        }
        break;
    case OM::omResizeBarMultiRowBar:
        if (pressedBar) {
            AutoScrollChart(X, Y, 0);
            ResizeMultiRowBarObject(pressedBar, X, Y, aBarMouseRegion);
            FMoveRepaint = true;
        }
        break;
    case OM::omBarChangeRow:
        AutoScrollChart(X, Y, 1);
        DataController()->ChangeOpBarRow(pressedBar, GetRowAt(Y));
        FMoveRepaint = true;
        break;
    case OM::omRowDrag:
        AutoScrollChart(X, Y, 1);
        if (FHottracked.Kind == THitKind::hkRow)
            FDrawer->Layout().Row(FHottracked.As<TGanttRow>()).DraggedHot = true;
        mmcCursor = crSizeWE;
        break;
    default:
        break;
    }
}

void TGanttChart::MoveNetworkCopies(TGanttBaseBar* APressed, int X, int Y)
{
    const TPoint circleWay = NetworkWay(FInitDca_CircleNodeDragPosition, LeftDcaPos(), TopDcaPos(), X, Y);
    switch (FOperationMode) {
    case OM::omMovePertBar:
        DataController()->DragOpPertBars(NetworkWay(FInitPertDragPosition, LeftPertPos(), TopPertPos(), X, Y));
        break;
    case OM::omMoveDcaBar:
        DataController()->DragOpDcaBars(NetworkWay(FInitDcaDragPosition, LeftDcaPos(), TopDcaPos(), X, Y));
        if (APressed && APressed->BarType() == TGanttBarType::btDcaBar) {
            auto* activity = static_cast<TDcaBar*>(APressed);
            // The activity's two event circles go along with it.
            if (TGanttRow* row = activity->Row()) {
                if (TDCACircleNode* start = row->Dca_StartCircleNode_OpBar())
                    start->FOpActive = true;
                if (TDCACircleNode* end = row->Dca_EndCircleNode_OpBar())
                    end->FOpActive = true;
            }
            DataController()->DragOpDca_CircleNode(activity->DCAStartCircleNode(), circleWay);
            DataController()->DragOpDca_CircleNode(activity->DCAEndCircleNode(), circleWay);
        }
        break;
    default:
        DataController()->DragOpDca_CircleNode(APressed, circleWay);
        break;
    }
}

void TGanttChart::MoveFromBarPress(TShiftState Shift, int X, int Y)
{
    if (Shift.Contains(TShiftStateItem::ssLeft))
        AutoScrollTree(X, Y, 1);
    FHottracked = HitTest(X, Y, FHintInfo);
    TGanttBaseBar* bar = FInitialHottracked_MouseDown.Bar();
    if (bar) {
        aBarMouseRegion = bar->GetRegion(FMouseClickPt);
        GanttViewDateAbs(FMouseClickPt.X, FInitDragStartDate);
        FInitPertDragPosition = TPoint(FMouseClickPt.X + LeftPertPos(), FMouseClickPt.Y + TopPertPos());
        FInitDcaDragPosition = TPoint(FMouseClickPt.X + LeftDcaPos(), FMouseClickPt.Y + TopDcaPos());
        FInitDca_CircleNodeDragPosition = FInitDcaDragPosition;
    }
    const bool modify = OptionsBehaviour()->ModifyBars;
    if (!bar || !modify)
        return;

    // One gesture starts one operation: the first check that sets a mode ends the movement.
    const int threshold = bar->AllowMultiRow() ? 0 : 2;
    if (aBarMouseRegion == TBarMouseRegion::bmrInner && std::abs(X - FMouseClickPt.X) > threshold &&
        HasMoveMode(bar)) {
        if (!AskBefore(OnBeforeBarMove, bar)) {
            FOperationMode = OM::omSelecting;
            return;
        }
        // An AOA event or arrow moves the task its activity stands for: its copy follows the
        // mouse and the panel shows that task's dates.
        if (TGanttBaseBar* task = TaskOfAOAObject(bar)) {
            task->Selected = true;
            FBarForEvent = task;
            FBarForEventGUID = task->GUID();
            FInitialHottracked_MouseDown = task;
            bar = task;
        }
        FOperationMode = MoveModeOf(bar);
        if (FOperationMode == OM::omMoveBar)
            ShowBarInfoPanel(TPoint(X, Y));
        PrepareOpBarsForDrag();
        return;
    }

    if (bar->AllowResize()) {
        OM mode = OM::omBarMouseDown;
        if (bar->AllowMultiRow()) {
            if (aBarMouseRegion != TBarMouseRegion::bmrInner && aBarMouseRegion != TBarMouseRegion::bmrOuter)
                mode = OM::omResizeBarMultiRowBar;
        } else if (aBarMouseRegion == TBarMouseRegion::bmrLeft) {
            mode = OM::omResizeBarLeft;
        } else if (aBarMouseRegion == TBarMouseRegion::bmrRight) {
            mode = OM::omResizeBarRight;
        }
        if (mode != OM::omBarMouseDown) {
            if (!AskBefore(OnBeforeBarResize, bar)) {
                FOperationMode = OM::omSelecting;
                return;
            }
            if (mode != OM::omResizeBarMultiRowBar)
                ShowBarInfoPanel(TPoint(X, Y));
            FOperationMode = mode;
            PrepareOpBarsForDrag();
            return;
        }
    }

    if (FHottracked.Kind != THitKind::hkRow || bar->Row() == FHottracked.As<TGanttRow>())
        return;
    FInitialBar = bar;
    if (!MayChangeRow(bar))
        return;
    if (!AskBefore(OnBeforeBarChangeRow, bar)) {
        FOperationMode = OM::omSelecting;
        FInitialHottracked_MouseDown = nullptr;
        return;
    }
    FStoreBarChangeRowPertRowPos = TPoint(-1, -1);
    FStoreBarChangeRowDcaRowPos = TPoint(-1, -1);
    if (TGanttRow* row = bar->Row(); row && row->BarCount(PlannedKinds) == 1) {
        if (row->PertBar())
            FStoreBarChangeRowPertRowPos = TPoint(row->PertBar()->X(), row->PertBar()->Y());
        if (row->DcaBar())
            FStoreBarChangeRowDcaRowPos = TPoint(row->DcaBar()->X(), row->DcaBar()->Y());
    }
    // The release pushes the undo entry of a row change.
    FOperationMode = OM::omBarChangeRow;
    SetCollisionCheckExceptBar(bar);
    CreateOpBarOfBar(bar);
}

void TGanttChart::MoveBarCopies(int X, int Y)
{
    auto* bar = FInitialHottracked_MouseDown.As<TGanttBaseBar>();
    const bool move = FOperationMode == OM::omMoveBar;
    const bool left = FOperationMode == OM::omResizeBarLeft;
    // The caption goes first, which clears the error of the previous movement; the shift may
    // set a new one. The dates are the copy's after the shift, as the grid and the release
    // show them.
    auto* copy = FindOpBarByGUID(bar->GUID());
    FTempBar = copy;
    if (copy) {
        const TResId caption = move ? TResId::rsDragMoveTask : left ? TResId::rsDragMoveStart : TResId::rsDragMoveFinish;
        SetBarInfoPanelText(ResStr(caption), BarInfoPanel()->Subtext, QString(), QStringLiteral("ESCAPE"));
    }
    AutoScrollChart(X, Y, 0);
    if (move)
        mmcCursor = bar->Locked() ? crDragBarInvalid : crDragBar;
    else
        mmcCursor = crSizeWE;
    // A point outside the time axis moves nothing.
    if (TDateTime mouse = 0; GanttViewDateAbs(X, mouse)) {
        const double shift = mouse - FInitDragStartDate;
        if (move)
            DataController()->DragOpBars(bar, shift);
        else
            DataController()->ResizeBars(bar, shift, left);
    }
    if (copy && (copy = FindOpBarByGUID(bar->GUID())))
        BarInfoPanel()->Subtext =
            BarInfoPanelBarText(copy->StartDate(), copy->GetEndDate(), copy->GetEffectiveDuration());
    FMoveRepaint = true;
}

void TGanttChart::MoveFromRowPress(TShiftState Shift, int X, int Y)
{
    if (Shift.Contains(TShiftStateItem::ssLeft))
        AutoScrollTree(X, Y, 1);
    FHottrackedLeft = true;
    FHottracked = HitTest(X, Y, FHintInfo);
    if (FHottracked.Kind != THitKind::hkRow)
        return;
    auto* hotRow = FHottracked.As<TGanttRow>();
    if (FHottrackedLeft) {
        if (OptionsSelection()->IndicatorRowQuickSelect && QuickSelect(Shift))
            Selection()->ExtendSelectionToRow(hotRow);
        return;
    }
    // A row gets no second task bar by dragging.
    if (GanttChartView()->DragNewBarType() == TCreateNewBarType::nbTaskBar &&
        hotRow->BarCount({TGanttBarType::btTaskBar}) > 0) {
        FMoveEndsEarly = true;
        return;
    }
    ClearDraftBars();
    if (FInitialHottracked_MouseDown.Kind != THitKind::hkRow)
        return;
    auto* pressedRow = FInitialHottracked_MouseDown.As<TGanttRow>();
    if (pressedRow->IsGroupRow()) {
        FOperationMode = OM::omSelectionRect;
        return;
    }
    if (std::abs(X - FMouseClickPt.X) <= 5 || !OptionsBehaviour()->AddBars)
        return;
    const TCreateNewBarType type = GanttChartView()->DragNewBarType();
    if (type == TCreateNewBarType::nbTextBar || type == TCreateNewBarType::nbImageBar) {
        FOperationMode = OM::omStartDragNewMultiRowBar;
    } else {
        ShowBarInfoPanel(TPoint(X, Y));
        FOperationMode = OM::omStartDragNewBar;
    }
    DragDraftBar(FMouseClickPt.X, FMouseClickPt.Y, pressedRow);
}

void TGanttChart::DragNewBar(int X, int Y)
{
    AutoScrollChart(X, Y, 0);
    if (FHottracked != FInitialHottracked_MouseDown && IsRowDropAllowed(FInitialHottracked_MouseDown, FHottracked, Y)) {
        FOperationMode = OM::omSelectionRect;
    } else {
        DragDraftBar(X, Y, nullptr);
        FMoveRepaint = true;
    }
    if (!FDraftBars.empty()) {
        const TDraftGanttBar* ghost = FDraftBars.back().get();
        SetBarInfoPanelDates(ResStr(TResId::rsCreateNewTask), QString(), QStringLiteral("ESCAPE"), ghost->StartDate(),
                             ghost->EndDate(), ghost->EffectiveDuration());
        if (ghost->Collision() && ghost->Row())
            SetBarInfoPanelError(
                true, ResStr(TResId::rsTaskCannotBeCreated).replace(QLatin1String("%s"), ghost->Row()->Number()));
    }
    if (FHottracked.Kind == THitKind::hkRow && FHottracked.As<TGanttRow>()->IsGroupRow()) {
        SetScreenCursor(crNo);
        BarInfoPanel()->PivotPoint = FMouseClickPt;
        SetBarInfoPanelText(QStringLiteral("Information"), ResStr(TResId::rsNoBarsOnSummaryRows),
                            QStringLiteral("Smallhint"), QString());
    }
}

void TGanttChart::SelectRangeMove(int X, int Y)
{
    mmcCursor = crCross;
    HideBarInfoPanel();
    if (FHottracked != FInitialHottracked_MouseDown) {
        AutoScrollChart(X, Y, 2);
        HideDraftBars();
        if (FHottracked.Kind == THitKind::hkRow) {
            TGanttRangeSelector* range = GanttChartView()->GanttSelectorRect();
            range->EndRow = FHottracked.As<TGanttRow>()->AbsoluteIndex();
            GanttViewDateAbs(X, range->EndDate);
            range->Visible = true;
            FMoveRepaint = true;
        }
    } else if (OptionsBehaviour()->AddBars) {
        FOperationMode = OM::omStartDragNewBar;
    }
    if (OnSelectionChanged)
        OnSelectionChanged(this, Selection()->SelectedCells(), Selection()->SelectedRows());
}

void TGanttChart::NetworkRectMove(TNetworkRangeSelector& ARect, int ALeftPos, int ATopPos, int X, int Y)
{
    AutoScrollChart(X, Y, 2);
    const int dx = ALeftPos - TreeWidth() - GetSplitterWidth();
    const int dy = ATopPos - GetHeaderHeight();
    if (!ARect.Visible) {
        ARect.Left = FMouseClickPt.X + dx;
        ARect.Top = FMouseClickPt.Y + dy;
        ARect.Visible = true;
    }
    ARect.Right = X + dx;
    ARect.Bottom = Y + dy;
    FMoveRepaint = true;
}

bool TGanttChart::IsRowDropAllowed(const TGanttHit& A, const TGanttHit& B, int Y) const
{
    if (A.Kind != THitKind::hkRow || B.Kind != THitKind::hkRow)
        return true;
    const auto* pressed = A.As<TGanttRow>();
    const auto* hot = B.As<TGanttRow>();
    const TRect& drawn = FDrawer->Layout().TreeRect(hot);
    const int mid = drawn.Top + drawn.Height() / 2;
    if (pressed->VisibleIndex() == hot->VisibleIndex() + 1)
        return Y < mid;
    if (hot->VisibleIndex() == pressed->VisibleIndex() + 1)
        return Y > mid;
    return true;
}

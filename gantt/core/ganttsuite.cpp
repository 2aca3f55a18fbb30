#include "ganttsuite.h"

#include <algorithm>

#include "ganttcalendar.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"

TCustomGanttChart::TCustomGanttChart()
{
    FColumns = std::make_unique<TGanttColumns>(this);
    FRowCalendarRepository = std::make_unique<TGanttCalendarRepository>(this);
    FDataController = std::make_unique<TGanttDataController>(this);
    FOptionsView = std::make_unique<TGanttOptionsView>(this);
    FOptionsSelection = std::make_unique<TGanttOptionsSelection>(this);
    FOptionsBehavior = std::make_unique<TGanttOptionsBehaviour>(this);
    FOptionsSchedule = std::make_unique<TGanttOptionsSchedule>(this);
    FSelection = std::make_unique<TGanttSelection>(this);
    FUndoRedoStack = std::make_unique<TGanttUndoRedoStack>(this);
    FBaseCalendar = std::make_unique<TGanttCalendar>(this);
}

TCustomGanttChart::~TCustomGanttChart()
{
    FDestroying = true;
    // Rows and cells call back into the chart, its columns and the data controller while
    // they are freed.
    FreeRows();
    FSelection.reset();
    FRowCalendarRepository.reset();
    FColumns.reset();
    FDataController.reset();
    FOptionsView.reset();
    FOptionsSelection.reset();
    FOptionsBehavior.reset();
    FOptionsSchedule.reset();
    FBaseCalendar.reset();
    FUndoRedoStack.reset();
}

void TCustomGanttChart::FreeRows()
{
    FVisibleRows.clear();
    FAbsoluteRows.clear();
    while (!FRows.empty())
        FRows.pop_back();
}

TGanttRow* TCustomGanttChart::GetGanttRow(int I) const
{
    return I >= 0 && I < RowCount() ? FRows[I].get() : nullptr;
}

TGanttRow* TCustomGanttChart::GetAbsoluteGanttRow(int I) const
{
    return I >= 0 && I < AbsoluteRowCount() ? FAbsoluteRows[I] : nullptr;
}

TGanttRow* TCustomGanttChart::GetVisibleGanttRow(int I) const
{
    return I >= 0 && I < VisibleRowCount() ? FVisibleRows[I] : nullptr;
}

TGanttColumn* TCustomGanttChart::GetGanttColumn(int I) const
{
    return FColumns->GetItem(I);
}

int TCustomGanttChart::GetFixedColumnIndex() const
{
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TGanttColumn* column = FColumns->Items(i);
        if (column->Visible() && column->FixedTillHere())
            return i;
    }
    return -1;
}

void TCustomGanttChart::BeginUpdate()
{
    ++FUpdateCount;
}

bool TCustomGanttChart::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount != 0)
        return false;
    if (FDestroying)
        return true;
    if (FUpdateBlock) {
        FRefreshPendingAfterBlock = true;
        return true;
    }
    RefreshCriticalPath();
    Repaint();
    return true;
}

bool TCustomGanttChart::BlockUpdate()
{
    FUpdateBlockOldState = FUpdateBlock;
    FBlockStates.push_back(FUpdateBlock);
    FUpdateBlock = true;
    return FUpdateBlockOldState;
}

void TCustomGanttChart::EndBlockUpdate(bool AState)
{
    if (!FBlockStates.empty())
        FBlockStates.pop_back();
    FUpdateBlock = AState;
    FUpdateBlockOldState = FBlockStates.empty() ? false : FBlockStates.back();
    if (!FUpdateBlock && FRefreshPendingAfterBlock && FUpdateCount == 0 && !FDestroying) {
        FRefreshPendingAfterBlock = false;
        RefreshCriticalPath();
    }
}

void TCustomGanttChart::EndBlockUpdate_RestoreOldState()
{
    EndBlockUpdate(FBlockStates.empty() ? FUpdateBlockOldState : FBlockStates.back());
}

void TCustomGanttChart::Update()
{
    if (PaintingSuppressed())
        return;
    Paint();
}

void TCustomGanttChart::Repaint()
{
    Paint();
}

void TCustomGanttChart::Paint()
{
    if (PaintingSuppressed())
        return;
    DrawChart();
}

void TCustomGanttChart::Loaded()
{
    FLoading = false;
    Paint();
}

void TCustomGanttChart::RefreshCriticalPath()
{
    if (FDataController)
        FDataController->RefreshCriticalPath();
}

void TCustomGanttChart::SetTopRowIndex(int Value)
{
    FTopRowIndex = std::clamp(Value, 0, std::max(0, VisibleRowCount() - 1));
    Update();
}

void TCustomGanttChart::SetAOATopRowIndex(int Value)
{
    FAOATopRowIndex = std::clamp(Value, 0, std::max(0, VisibleRowCount() - 1));
    Update();
}

void TCustomGanttChart::SetLeftColumnIndex(int Value)
{
    FLeftColumnIndex = std::clamp(Value, 0, std::max(0, FColumns ? FColumns->Count() - 1 : 0));
    Update();
}

void TCustomGanttChart::DoDataModified(TObject* Sender, const QString& Action)
{
    Modified = true;
    if (OnDataModified)
        OnDataModified(Sender, Action);
}

void TCustomGanttChart::DoViewModified(TObject* Sender, const QString& Action)
{
    ViewModified = true;
    if (OnViewModified)
        OnViewModified(Sender, Action);
}

void TCustomGanttChart::SetGraphType(TGraphType Value)
{
    FGraphType = Value;
    RefreshCriticalPath();
    Update();
}

void TCustomGanttChart::SetHeaderHeight(int Value)
{
    FHeaderHeight = Value;
    Update();
}

void TCustomGanttChart::DestroyObjCheck(const TObject* AObject)
{
    if (!AObject)
        return;
    for (TObject** ref : {&FMouseUpEventObject, &FLastHotTracked, &FInitialHottracked_MouseDown, &FInitialBar,
                          &FHottracked, &FBarForEvent, &FTempBar, &FRowMouseDownObj, &FBarForEventCreateOpBar})
        if (*ref == AObject)
            *ref = nullptr;
    if (FSelection && !FDestroying)
        FSelection->ObjectDestroyed(AObject);
}

#include "ganttsuite.h"

#include "ganttcalendar.h"
#include "ganttcolumns.h"
#include "ganttdatelines.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "gantttimescale.h"

TCustomGanttChart::TCustomGanttChart()
{
    FColumns = std::make_unique<TGanttColumns>(this);
    FRowCalendarRepository = std::make_unique<TGanttCalendarRepository>(this);
    FTimeScales = std::make_unique<TGanttTimeScales>(this);
    FDateLines = std::make_unique<TGanttDateLines>(this);
    FIndicatorColumn = std::make_unique<TGanttIndicatorColumn>(this);
    FOptionsView = std::make_unique<TGanttOptionsView>(this);
    FOptionsSelection = std::make_unique<TGanttOptionsSelection>(this);
    FOptionsBehavior = std::make_unique<TGanttOptionsBehaviour>(this);
    FOptionsSchedule = std::make_unique<TGanttOptionsSchedule>(this);
    FBaseCalendar = std::make_unique<TGanttCalendar>(this);
    // A new chart has one band; adding it paints nothing.
    const bool blocked = BlockUpdate();
    FTimeScales->Add();
    EndBlockUpdate(blocked);
}

TCustomGanttChart::~TCustomGanttChart()
{
    FDestroying = true;
    // Rows and cells call back into the chart and its columns while they are freed.
    FreeRows();
    FColumns.reset();
    FTimeScales.reset();
    FDateLines.reset();
    FRowCalendarRepository.reset();
    FBaseCalendar.reset();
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

void TCustomGanttChart::RefreshCriticalPath() {}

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
}

TGanttTimeScale* TCustomGanttChart::GetGanttTimeScale(int I) const
{
    return FTimeScales->GetItem(I);
}

void TCustomGanttChart::ClearTimeScaleUnits()
{
    for (int i = 0; i < FTimeScales->Count(); ++i) {
        TGanttTimeScale* band = FTimeScales->Items(i);
        band->SetHotTimeScaleUnitRect(TRect());
        band->ClearTimeUnits();
    }
}

/*
 * Core of the chart object. The constructor creates the parts the chart owns and ties the bar
 * index's GUID events to the people and the data controller. The destructor frees rows first and
 * then the parts in a fixed order. BeginUpdate/EndUpdate keep a nesting count, and
 * BlockUpdate/EndBlockUpdate keep a stack of block states. Together they hold back the critical
 * path, auto values, heap growth and repainting until the outermost bracket closes. The rest gives
 * bounded row and column lookups, view setters that clamp and repaint, modification flags with
 * their callbacks, and copying of default bar options onto a bar.
 */
#include "ganttsuite.h"

#include <algorithm>

#include "aoabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcellautofill.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresizer.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "heappages.h"
#include "humanresource.h"
#include "pertchartview.h"

TCustomGanttChart::TCustomGanttChart()
{
    FBarIndex = std::make_unique<TGanttBarIndex>();
    FColumns = std::make_unique<TGanttColumns>(this);
    FRowCalendarRepository = std::make_unique<TGanttCalendarRepository>(this);
    FHumanResource = std::make_unique<THumanResource>(this);
    FPertChartView = std::make_unique<TPertChartView>(this);
    FDcaChartView = std::make_unique<TDCAChartView>(this);
    // Assignments follow their bar: when the last bar with a GUID leaves the chart (deleted,
    // undone, replaced), its assignments leave the people; when it comes back, they return.
    FBarIndex->OnGUIDLeft = [this](const TGUID& guid) {
        // During teardown neither the people nor the links are touched, because those parts are
        // being freed.
        if (FDestroying)
            return;
        FHumanResource->TaskBarLeft(guid);
        // No link may outlive its bar.
        if (FDataController)
            FDataController->BarGUIDLeft(guid);
    };
    FBarIndex->OnGUIDEntered = [this](const TGUID& guid) {
        if (!FDestroying)
            FHumanResource->TaskBarEntered(guid);
    };
    FTimeScales = std::make_unique<TGanttTimeScales>(this);
    FDateLines = std::make_unique<TGanttDateLines>(this);
    FDataController = std::make_unique<TGanttDataController>(this);
    FIndicatorColumn = std::make_unique<TGanttIndicatorColumn>(this);
    FOptionsView = std::make_unique<TGanttOptionsView>(this);
    FOptionsSelection = std::make_unique<TGanttOptionsSelection>(this);
    FOptionsBehavior = std::make_unique<TGanttOptionsBehaviour>(this);
    FOptionsSchedule = std::make_unique<TGanttOptionsSchedule>(this);
    FSelection = std::make_unique<TGanttSelection>(this);
    FResizer = std::make_unique<TGanttResizer>(this);
    FUndoRedoStack = std::make_unique<TGanttUndoRedoStack>(this);
    FGanttRangeAutoFill = std::make_unique<TGanttRangeAutoFill>(this);
    FBaseCalendar = std::make_unique<TGanttCalendar>(this);
    // A new chart has one band; adding it paints nothing.
    const bool blocked = BlockUpdate();
    FTimeScales->Add();
    EndBlockUpdate(blocked);
}

TCustomGanttChart::~TCustomGanttChart()
{
    // Set first, so the GUID handlers, EndUpdate, EndBlockUpdate's refresh and RefreshAutoValues
    // skip their work, and destroyed objects are no longer passed to the selection.
    FDestroying = true;
    // Rows and cells call back into the chart, its columns and the data controller while
    // they are freed.
    FreeRows();
    // Owned parts not reset here (the bar index, indicator column, resizer, auto-fill) are
    // destroyed with the members after this body.
    FSelection.reset();
    FColumns.reset();
    FTimeScales.reset();
    FDateLines.reset();
    FRowCalendarRepository.reset();
    FPertChartView.reset();
    FDcaChartView.reset();
    FDataController.reset();
    FOptionsView.reset();
    FOptionsSelection.reset();
    FOptionsBehavior.reset();
    FOptionsSchedule.reset();
    FBaseCalendar.reset();
    FHumanResource.reset();
    FUndoRedoStack.reset();
}

void TCustomGanttChart::FreeRows()
{
    // The two lists only point into FRows, so they are emptied before any row is freed and hold no
    // dangling pointers while rows call back.
    FVisibleRows.clear();
    FAbsoluteRows.clear();
    // Rows go one at a time from the back, so the rows before each one are still held while its
    // destructor runs.
    while (!FRows.empty())
        FRows.pop_back();
}

TGanttRow* TCustomGanttChart::GetGanttRow(int I) const
{
    // Any index outside the list, including a negative one, gives nullptr instead of failing; the
    // absolute and visible lookups below follow the same rule.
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
    // Counts hidden columns in the index but matches only a visible column marked FixedTillHere;
    // -1 when no column qualifies.
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TGanttColumn* column = FColumns->Items(i);
        if (column->Visible() && column->FixedTillHere())
            return i;
    }
    return -1;
}

void TCustomGanttChart::BeginUpdate()
{
    // Only the outermost BeginUpdate bumps FUpdateSerial, so a nested bracket shares one serial
    // number with its enclosing bracket.
    if (FUpdateCount++ == 0)
        ++FUpdateSerial;
}

bool TCustomGanttChart::EndUpdate()
{
    // An unmatched EndUpdate cannot push the count below zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount != 0)
        return false;
    if (FDestroying)
        return true;
    // While blocked, only the critical path is remembered for later; EndBlockUpdate runs it once
    // the block lifts, but not the auto values or the repaint.
    if (FUpdateBlock) {
        FRefreshPendingAfterBlock = true;
        return true;
    }
    // The order is critical path, then stale auto values, then heap growth ends, then the repaint.
    RefreshCriticalPath();
    if (FAutoValuesStale)
        RefreshAutoValues();
    // The bulk change is over: its heap stops growing in large steps.
    EndHeapGrowth();
    Repaint();
    return true;
}

bool TCustomGanttChart::BlockUpdate()
{
    // Both the field and the stack keep the state from before this call. Example: an outer block
    // returns false and an inner one returns true, so ending the inner one with true keeps the
    // chart blocked.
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
    // After the pop, this holds the state saved by the enclosing BlockUpdate, or false at the
    // outermost level.
    FUpdateBlockOldState = FBlockStates.empty() ? false : FBlockStates.back();
    // The deferred critical path runs only when no block and no update bracket remain.
    if (!FUpdateBlock && FRefreshPendingAfterBlock && FUpdateCount == 0 && !FDestroying) {
        FRefreshPendingAfterBlock = false;
        RefreshCriticalPath();
    }
    if (!FUpdateBlock && FUpdateCount == 0)
        EndHeapGrowth();
}

void TCustomGanttChart::EndBlockUpdate_RestoreOldState()
{
    // With an empty stack it falls back to the last saved old state.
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
    // Paint checks suppression itself, so Repaint draws no more than Update does.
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
    // Cleared before the refresh, so later DoDataModified calls stop deferring auto values.
    FLoading = false;
    RefreshAutoValues();
    Paint();
}

void TCustomGanttChart::RefreshAutoValues()
{
    // The stale flag drops even when there is no data controller or the chart is being destroyed.
    FAutoValuesStale = false;
    if (FDataController && !FDestroying)
        FDataController->RebuildRowAutoValues();
}

void TCustomGanttChart::RefreshCriticalPath()
{
    if (FDataController)
        FDataController->RefreshCriticalPath();
}

void TCustomGanttChart::SetTopRowIndex(int Value)
{
    // With 10 visible rows, 15 becomes 9; with no rows, max(0, -1) keeps the index at 0.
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
    // Without columns (or no FColumns) the index is 0.
    FLeftColumnIndex = std::clamp(Value, 0, std::max(0, FColumns ? FColumns->Count() - 1 : 0));
    Update();
}

void TCustomGanttChart::SetBarInfoPanelError(bool AError, const QString& AText)
{
    FBarInfoPanelError = AError;
    // Clearing the error also empties its text.
    FBarInfoPanelErrorText = AError ? AText : QString();
}

void TCustomGanttChart::DoDataModified(TObject* Sender, const QString& Action, bool ABarsChanged)
{
    FModified = true;
    // Inside a bracket the cells catch up once it closes.
    if (IsInUpdateMode() || FLoading)
        FAutoValuesStale = FAutoValuesStale || ABarsChanged;
    else if (ABarsChanged || FAutoValuesStale)
        RefreshAutoValues();
    // Listeners get the sender and action, not whether bars changed.
    if (OnDataModified)
        OnDataModified(Sender, Action);
}

void TCustomGanttChart::DoViewModified(TObject* Sender, const QString& Action)
{
    FViewModified = true;
    if (OnViewModified)
        OnViewModified(Sender, Action);
}

void TCustomGanttChart::SetGraphType(TGraphType Value)
{
    FGraphType = Value;
    CloseBarButtons();
    RefreshCriticalPath();
    Update();
}

void TCustomGanttChart::SetHeaderHeight(int Value)
{
    FHeaderHeight = Value;
    Update();
}

int TCustomGanttChart::GetHeaderHeight() const
{
    // Example: FHeaderHeight 30 and two visible bands of 20 give 40; hidden bands add nothing.
    int bands = 0;
    for (int i = 0; i < FTimeScales->Count(); ++i) {
        const TGanttTimeScale* band = FTimeScales->Items(i);
        if (band->Visible())
            bands += band->Height();
    }
    return std::max(FHeaderHeight, bands);
}

void TCustomGanttChart::DestroyObjCheck(const TObject* AObject)
{
    // A null object is ignored. Any other object marks the link layout changed and is dropped from
    // the mouse state before the selection hears of it.
    if (!AObject)
        return;
    LinkLayoutChanged();
    FMouse.Forget(AObject);
    if (FSelection && !FDestroying)
        FSelection->ObjectDestroyed(AObject);
}

TGanttBaseBar* TCustomGanttChart::FindBarByGUID(const TGUID& AGUID) const
{
    return FBarIndex->Find(AGUID);
}

TGanttBaseBar* TCustomGanttChart::FindOpBarByGUID(const TGUID& AGUID) const
{
    return FBarIndex->FindOp(AGUID);
}

void TCustomGanttChart::ApplyDefaultBarOptions(TGanttBaseBar* ABar, const TGanttDefaultBarOptions* AOptions)
{
    // Nothing is applied without a bar, options, or ApplyOptions set.
    if (!ABar || !AOptions || !AOptions->ApplyOptions())
        return;
    TChartBlockUpdateGuard block(this);
    ABar->SetColor(AOptions->Color());
    ABar->SetBorder(AOptions->Border());
    ABar->SetBorderWidth(AOptions->BorderWidth());
    ABar->SetBorderColor(AOptions->BorderColor());
    // Text settings are copied, their font changed, and the whole set written back.
    TGanttTextSettings texts = ABar->TextSettings();
    texts.SetFont(DefaultTextFont());
    ABar->SetTextSettings(texts);
    // Kind-specific settings apply only when the bar's kind matches the options' kind. Otherwise
    // only the common colour, border and font settings take effect.
    if (const auto* text = dynamic_cast<const TGanttDefaultTextBarOptions*>(AOptions)) {
        if (auto* bar = dynamic_cast<TGanttTextBar*>(ABar)) {
            bar->SetTitleFont(text->TitleFont());
            bar->SetFont(text->Font());
            bar->SetTransparent(text->Transparent());
            bar->SetShowTitle(text->ShowTitle());
        }
    } else if (const auto* task = dynamic_cast<const TGanttDefaultTaskBarOptions*>(AOptions)) {
        if (auto* bar = dynamic_cast<TGanttTaskBar*>(ABar)) {
            bar->SetDrawOptions(task->DrawOptions());
            bar->SetMileStoneTaskBarColor(task->MileStoneTaskBarColor());
        }
    } else if (const auto* aoa = dynamic_cast<const TGanttDefaultAOABarOptions*>(AOptions)) {
        if (auto* bar = dynamic_cast<TAOABar*>(ABar)) {
            bar->SetTaskNameFont(aoa->TaskNameFont());
            bar->SetShowTaskName(aoa->ShowTaskName());
        }
    }
}

TGanttTimeScale* TCustomGanttChart::GetGanttTimeScale(int I) const
{
    return FTimeScales->GetItem(I);
}

void TCustomGanttChart::ClearTimeScaleUnits()
{
    for (int i = 0; i < FTimeScales->Count(); ++i) {
        TGanttTimeScale* band = FTimeScales->Items(i);
        // The unit under the mouse goes with the units.
        if (TGanttLayout* layout = PaintLayout())
            layout->ForgetTimeScale(band);
        band->ClearTimeUnits();
    }
}

TGanttBaseBar* TGanttHit::Bar() const
{
    // A hit on anything other than a bar gives nullptr rather than a cast of the object.
    return IsBar() ? static_cast<TGanttBaseBar*>(Object) : nullptr;
}

// Working-time scheduling through the data controller: snapping, typed starts, ends and
// durations, applying the links after a move, summary bars over their children, and the
// critical path.

#include <QLocale>
#include <algorithm>

#include "autodatevalues.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcolumns.h"
#include "ganttcriticalpath.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttprogressbars.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "ganttundoredo.h"
#include "messages.h"

namespace {

// The kinds a summary bar spans.
const TGanttBarTypeSet SpannedBarTypes{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                       TGanttBarType::btProgressBar, TGanttBarType::btMileStoneBar};

// The kind of bar typed dates act on when they do not act on the column's bar kinds.
bool DrawnKind(TCreateNewBarType AType, TGanttBarType& AKind)
{
    switch (AType) {
    case TCreateNewBarType::nbProgressBar:
        AKind = TGanttBarType::btProgressBar;
        return true;
    case TCreateNewBarType::nbMileStoneBar:
        AKind = TGanttBarType::btMileStoneBar;
        return true;
    case TCreateNewBarType::nbTextBar:
        AKind = TGanttBarType::btTextBar;
        return true;
    case TCreateNewBarType::nbImageBar:
        AKind = TGanttBarType::btImageBar;
        return true;
    default:
        return false;
    }
}

} // namespace

// --- Snapping ------------------------------------------------------------------------------------

TDateTime TGanttDataController::SnapDate(TDateTime ADate) const
{
    return SnapStartDate(ChartSnapToTime(FOwner), ADate);
}

TDateTime TGanttDataController::RoundSnapDate(TDateTime ADate) const
{
    return SnapEndDate(ChartSnapToTime(FOwner), ADate);
}

double TGanttDataController::MinDuration() const
{
    return MinDurationFor(ChartSnapToTime(FOwner));
}

// --- Typed dates ------------------------------------------------------------------------------------

std::vector<TGanttBaseBar*> TGanttDataController::ChosenBars(TGanttRow* ARow, bool ATaskBar,
                                                             TGanttBarTypeSet AGanttBarSet, bool ADuration) const
{
    TGanttBarTypeSet kinds = AGanttBarSet;
    if (!ATaskBar) {
        TGanttBarType kind = TGanttBarType::btProgressBar;
        if (!ADuration && !DrawnKind(FOwner->GanttViewDragNewBarType(), kind))
            return {};
        kinds = TGanttBarTypeSet{kind};
    }
    std::vector<TGanttBaseBar*> result;
    for (const auto& bar : ARow->Bars())
        if (kinds.Contains(bar->BarType()))
            result.push_back(bar.get());
    return result;
}

TGanttBaseBar* TGanttDataController::AddChosenBar(TGanttRow* ARow, bool ATaskBar, bool ADuration, TDateTime AStart,
                                                  TDateTime AEnd)
{
    TGanttBarType kind = TGanttBarType::btTaskBar;
    if (!ATaskBar) {
        kind = TGanttBarType::btProgressBar;
        if (!ADuration && !DrawnKind(FOwner->GanttViewDragNewBarType(), kind))
            return nullptr;
    }
    switch (kind) {
    case TGanttBarType::btProgressBar:
        return (AddProgressBar(AStart, AEnd, ARow));
    case TGanttBarType::btMileStoneBar:
        return (AddMileStoneBar(AStart, AEnd, ARow));
    case TGanttBarType::btTextBar:
        return (AddTextBar(AStart, AEnd, ARow));
    case TGanttBarType::btImageBar:
        return (AddImageBar(AStart, AEnd, ARow));
    default:
        return (AddTaskBar(AStart, AEnd, ARow));
    }
}

void TGanttDataController::AfterBarsChanged()
{
    RespanSummaries();
    // Inside a batch every row's cells are brought up to date once, at its end: a paste into
    // n rows would otherwise walk all rows n times.
    if (FRespanHeld == 0)
        RebuildRowAutoValues();
}

TGanttDataController::TRespanBatch::TRespanBatch(TGanttDataController* AController) : FController(AController)
{
    ++FController->FRespanHeld;
}

TGanttDataController::TRespanBatch::~TRespanBatch()
{
    if (--FController->FRespanHeld > 0 || !FController->FRespanPending)
        return;
    FController->RebuildSummaryBars();
    // The group rows' cells show the new spans.
    FController->RebuildRowAutoValues();
}

void TGanttDataController::RespanSummaries()
{
    if (FRespanHeld > 0)
        FRespanPending = true;
    else
        RebuildSummaryBars();
}

void TGanttDataController::AssignStartDate(TGanttRow* ARow, TDateTime AStartDate, bool ATaskBar,
                                           TGanttBarTypeSet AGanttBarSet)
{
    if (!ARow)
        return;
    // The caller has recorded the edit; one critical path and one re-span at the end.
    TUndoBlockGuard block(Undo());
    TChartUpdateGuard update(FOwner);
    TRespanBatch batch(this);
    if (ARow->IsGroupRow()) {
        if (TGanttSummaryBar* summary = ARow->GetSummaryBar()) {
            const TDateTime shift = AStartDate - summary->StartDate();
            summary->RescheduleChilds(summary->StartDate() + shift, summary->GetEndDate() + shift, false);
            ResolveConnections(summary, false, shift > 0);
            AfterBarsChanged();
        }
        return;
    }
    if (!ATaskBar) {
        TGanttBarType kind;
        if (!DrawnKind(FOwner->GanttViewDragNewBarType(), kind))
            return;
    }
    const std::vector<TGanttBaseBar*> bars = ChosenBars(ARow, ATaskBar, AGanttBarSet, false);
    if (bars.empty()) {
        TGanttCalendar* calendar = ARow->GetCalendar();
        const TDateTime end = calendar ? calendar->AddEffective2(AStartDate, MinDuration()) : AStartDate + MinDuration();
        AddChosenBar(ARow, ATaskBar, false, SnapDate(AStartDate), end);
        AfterBarsChanged();
        return;
    }
    TDateTime earliest = 0;
    for (const TGanttBaseBar* bar : bars)
        if (bar->StartDate() > 0 && (earliest == 0 || bar->StartDate() < earliest))
            earliest = bar->StartDate();
    const TDateTime shift = AStartDate - earliest;
    for (TGanttBaseBar* bar : bars) {
        if (!bar->AllowHorizontalDrag() || bar->Locked())
            continue;
        const double working = bar->GetEffectiveDuration();
        const TDateTime start = SnapDate(bar->StartDate() + shift);
        bar->SetDates(start, RoundSnapDate(bar->AddEffective(start, working)));
        ResolveConnections(bar, false, shift > 0);
    }
    AfterBarsChanged();
}

void TGanttDataController::AssignEndDate(TGanttRow* ARow, TDateTime AEndDate, bool ATaskBar,
                                         TGanttBarTypeSet AGanttBarSet)
{
    if (!ARow || ARow->IsGroupRow())
        return;
    if (!ATaskBar) {
        TGanttBarType kind;
        if (!DrawnKind(FOwner->GanttViewDragNewBarType(), kind))
            return;
    }
    TUndoBlockGuard block(Undo());
    TChartUpdateGuard update(FOwner);
    TRespanBatch batch(this);
    // A typed end is the end of that day.
    const TDateTime typedEnd = AEndDate + 1;
    const std::vector<TGanttBaseBar*> bars = ChosenBars(ARow, ATaskBar, AGanttBarSet, false);
    if (bars.empty()) {
        const TDateTime end = RoundSnapDate(typedEnd);
        TGanttCalendar* calendar = ARow->GetCalendar();
        const TDateTime start = calendar ? calendar->SubtEffective2(end, MinDuration()) : end - MinDuration();
        AddChosenBar(ARow, ATaskBar, false, SnapDate(start), end);
        AfterBarsChanged();
        return;
    }
    TGanttBaseBar* latest = nullptr;
    for (TGanttBaseBar* bar : bars)
        if (bar->AllowHorizontalDrag() && !bar->Locked() && (!latest || bar->GetEndDate() > latest->GetEndDate()))
            latest = bar;
    if (!latest)
        return;
    const TDateTime old = latest->GetEndDate();
    const TDateTime shortest = RoundSnapDate(latest->AddEffective(latest->StartDate(), MinDuration()));
    latest->SetEndDate(std::max(shortest, RoundSnapDate(typedEnd)));
    ResolveConnections(latest, false, typedEnd > old);
    AfterBarsChanged();
}

void TGanttDataController::AssignEffDur(TGanttRow* ARow, TDateTime AEffDur, bool ATaskBar,
                                        TGanttBarTypeSet AGanttBarSet)
{
    AEffDur = std::max(AEffDur, MinDuration());
    if (!ARow || ARow->IsGroupRow())
        return;
    TUndoBlockGuard block(Undo());
    TChartUpdateGuard update(FOwner);
    TRespanBatch batch(this);
    std::vector<TGanttBaseBar*> bars = ChosenBars(ARow, ATaskBar, AGanttBarSet, true);
    if (bars.empty()) {
        // On the second (task bars) or third (progress bars) day of the visible range.
        const TDateTime start = SnapDate(FOwner->GanttViewStartDate() + (ATaskBar ? 1 : 2));
        TGanttCalendar* calendar = ARow->GetCalendar();
        const TDateTime end = calendar ? calendar->AddEffective2(start, AEffDur) : start + AEffDur;
        AddChosenBar(ARow, ATaskBar, true, start, RoundSnapDate(end));
        bars = ChosenBars(ARow, ATaskBar, AGanttBarSet, true);
    }
    if (bars.size() == 1) {
        TGanttBaseBar* bar = bars.front();
        const TDateTime old = bar->GetEndDate();
        const TDateTime end = RoundSnapDate(bar->AddEffective(bar->StartDate(), AEffDur));
        bar->SetEndDate(end);
        ResolveConnections(bar, false, old < end);
    }
    AfterBarsChanged();
}

// --- Links after a move -------------------------------------------------------------------------

void TGanttDataController::ResolveConnections(TGanttBaseBar* AFromBar, bool OpBars, bool AToRight)
{
    std::vector<TGanttBaseBar*> seeds;
    if (OpBars) {
        for (const TGanttRow* row : FOwner->AbsoluteRows())
            for (const auto& copy : row->OpBars())
                if (copy->Selected() || copy->OpActiveSumBar())
                    seeds.push_back(copy.get());
    } else {
        if (AFromBar)
            seeds.push_back(AFromBar);
        // The bars a summary carried pass their links on once; the mark is spent then.
        for (const TGanttRow* row : FOwner->AbsoluteRows())
            for (const auto& bar : row->Bars())
                if (bar->OpActiveSumBar()) {
                    bar->SetOpActiveSumBar(false);
                    if (bar.get() != AFromBar)
                        seeds.push_back(bar.get());
                }
    }
    // Drag copies leave the real bars, and so their critical path, as they were.
    if (OpBars) {
        ResolveLinksAround(*FOwner, FConnectionGraph, seeds, OpBars, AToRight);
        return;
    }
    FLastShortfall = TScheduleShortfall();
    ResolveLinksAround(*FOwner, FConnectionGraph, seeds, OpBars, AToRight, &FLastShortfall);
    if (!FLastShortfall.Empty() && !FEventsSilenced)
        ReportShortfall();
    // The groups of the bars that moved span them again before the critical path reads them.
    RespanSummaries();
    // The marks a summary left on the bars it carried are spent; kept, they would seed the
    // next schedule.
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->ResetOpActiveFlags();
    RefreshCriticalPath();
}

void TGanttDataController::ReportShortfall() const
{
    // A long list helps nobody: the first links are named, the rest counted.
    constexpr int Named = 20;
    QString text = ResStr(TResId::rsScheduleBeyondCalendar)
                       .arg(FLastShortfall.Bars.size())
                       .arg(QLocale().toString(ToQDateTime(CalendarMaxDate).date(), QLocale::ShortFormat));
    int named = 0;
    for (const TBarConnection* link : FLastShortfall.Links) {
        if (named++ == Named) {
            text += QStringLiteral("\n…");
            break;
        }
        const TGanttBaseBar* from = link->BarFrom();
        const TGanttBaseBar* to = link->BarTo();
        const QString fromRow = from && from->Row() ? from->Row()->Number() : QStringLiteral("?");
        const QString toRow = to && to->Row() ? to->Row()->Number() : QStringLiteral("?");
        text += QStringLiteral("\n%1 → %2").arg(fromRow, toRow);
    }
    MessageDlg(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}

// --- Summary bars --------------------------------------------------------------------------------

void TGanttDataController::SummaryOfGroupRow(TGanttRow* ARow, int& ACreated)
{
    TDateTime first = 0, last = 0, opFirst = 0, opLast = 0;
    for (const auto& child : ARow->Children()) {
        const TDateTime start = child->GetStartDate(SpannedBarTypes);
        const TDateTime end = child->GetEndDate(SpannedBarTypes);
        if (start > 0 && end > 0) {
            first = first == 0 ? start : std::min(first, start);
            last = std::max(last, end);
        }
        const TDateTime opStart = child->GetOpStartDate(SpannedBarTypes);
        const TDateTime opEnd = child->GetOpEndDate(SpannedBarTypes);
        if (opStart > 0 && opEnd > 0) {
            opFirst = opFirst == 0 ? opStart : std::min(opFirst, opStart);
            opLast = std::max(opLast, opEnd);
        }
    }
    TGanttSummaryBar* summary = ARow->GetSummaryBar();
    if (first > 0) {
        if (summary) {
            summary->SetDates(first, last);
        } else {
            TSilencedEvents silenced(this);
            if (AddSummaryBar(first, last, ARow))
                ++ACreated;
        }
    } else if (summary) {
        TSilencedEvents silenced(this);
        RemoveBar(summary, false);
    }
    if (opFirst > 0) {
        if (TGanttSummaryBar* copy = ARow->GetOpSummaryBar())
            copy->SetDates(opFirst, opLast);
        else
            ARow->AddOpSummaryBar(opFirst, opLast);
    }
}

int TGanttDataController::RebuildSummaryBars()
{
    // Deepest groups first: every group row spans its child groups' settled summaries. The
    // operation that changed the rows has recorded its undo entry.
    TUndoBlockGuard block(Undo());
    FRespanPending = false;
    int created = 0;
    const std::vector<TGanttRow*> rows = FOwner->AbsoluteRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if ((*it)->IsGroupRow())
            SummaryOfGroupRow(*it, created);
    return created;
}

void TGanttDataController::RebuildRowAutoValues()
{
    // Without an automatic column there is nothing to bring up to date.
    const TGanttColumns* columns = FOwner->Columns();
    bool any = false;
    for (int i = 0; i < columns->Count() && !any; ++i) {
        const TGanttColumn* column = columns->Items(i);
        const TGanttColumnEditorType kind = column->PropertySelector();
        any = column->Visible() && (kind == TGanttColumnEditorType::etAutoStart ||
                                    kind == TGanttColumnEditorType::etAutoEnd ||
                                    kind == TGanttColumnEditorType::etAutoDuration);
    }
    if (!any)
        return;
    // The tree, not the flattened list: a notice in the middle of a row move or delete
    // arrives while that list may still hold freed rows.
    const TAutoDateValues dates;
    ForEachRowInTree(FOwner->Rows(), [](TGanttRow* row) { row->RefreshAutoValues(); });
}

// --- Critical path ---------------------------------------------------------------------------------

void TGanttDataController::RefreshCriticalPath()
{
    // Inside an update bracket every pass waits for its end (EndUpdate refreshes).
    if (FOwner->IsInUpdateMode())
        return;
    const TGraphType type = FOwner->GraphType();
    if (FOwner->OptionsSchedule()->UpdateCriticalPath() || type == TGraphType::gtPert || type == TGraphType::gtAOA)
        RefreshCriticalPathGantt();
    if (type == TGraphType::gtDca)
        RefreshCriticalPathDca();
}

void TGanttDataController::RefreshCriticalPathGantt()
{
    // The nodes' lists take the new values and with them their heights.
    NetworkNodesChanged();
    ComputeCriticalPath(*FOwner, FConnectionGraph);
    CopyCPMToPertBars(*FOwner);
    CopyCPMToAOABars(*FOwner);
}

void TGanttDataController::RefreshCriticalPathDca()
{
    NetworkNodesChanged();
    ComputeCriticalPath(*FOwner, FConnectionGraph);
    CopyCPMToDcaBars(*FOwner);
}

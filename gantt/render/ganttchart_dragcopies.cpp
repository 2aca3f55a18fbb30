// What a mouse drag works on instead of the model: the drag copies of the bars with the marks
// that decide which of them follow the mouse, and the bar info panel that tells the user what
// the drag will do.

#include <algorithm>
#include <unordered_set>

#include "dcabars.h"
#include "ganttbarconnections.h"
#include "ganttbarinfopanel.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsummarybar.h"
#include "dcachartview.h"
#include "pertchartview.h"
#include "pertbars.h"

namespace {

// Only bars of these three types are selected, activated or flagged as children of a summary by
// MarkChildOpBarsActive; summary, text and image bars in the subtree stay as they are.
const TGanttBarTypeSet ChildMarkTypes{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                      TGanttBarType::btMileStoneBar};

// Visits the real bars of every absolute row, not their drag copies, so the collision setters
// below act on the model bars.
template <typename Visit>
void ForEveryBar(const TCustomGanttChart& AChart, Visit visit)
{
    for (TGanttRow* row : AChart.AbsoluteRows())
        for (const auto& bar : row->Bars())
            visit(*bar);
}

// The last day a range ends in. A range that ends at midnight ends with the day before; one
// that ends during a day ends on that day, and one without length on the day it starts.
TDateTime LastDayOf(TDateTime AStart, TDateTime AEnd)
{
    // A time within half a millisecond of either end of the day counts as midnight, which absorbs
    // rounding in the fractional day. Start 10.0 and end 12.0 give 11.0, end 12.5 gives 12.5, and
    // start and end both 10.0 give 10.0 because the range has no length.
    const TDateTime time = TimeOf(AEnd);
    const bool midnight = time < OneMillisecond / 2 || time > 1 - OneMillisecond / 2;
    return AEnd > AStart && midnight ? AEnd - 1 : AEnd;
}

QString DurationText(double ADuration)
{
    return FloatToStr(ADuration) + QLatin1Char(' ') + ResStr(TResId::rsUnitDays);
}

} // namespace

// --- Drag copies --------------------------------------------------------------------------------

void TGanttChart::CreateOpBars()
{
    for (TGanttRow* row : AbsoluteRows())
        row->CreateOpBars();
}

void TGanttChart::CreateOpBarOfBar(TGanttBaseBar* ABar)
{
    DataController()->CopyConnectionsToOp();
    for (TGanttRow* row : AbsoluteRows())
        row->CreateOpBarOfBar(ABar);
}

// Builds fresh copies and link copies, then marks which copies follow the mouse: the selection, a
// pressed summary's subtree, link ends, and the real bars reached through links.
void TGanttChart::PrepareOpBarsForDrag()
{
    CreateOpBars();
    DataController()->CopyConnectionsToOp();

    // Every copy starts with its link and summary marks cleared and is active exactly when it is
    // selected; active records whether any copy of the row is.
    for (TGanttRow* row : AbsoluteRows()) {
        bool active = false;
        for (const auto& copy : row->OpBars()) {
            copy->SetOpActiveConn(false);
            copy->SetOpActiveSumBar(false);
            copy->SetOpActive(copy->Selected());
            active = active || copy->OpActive();
        }
        // A row with an active copy pulls the summary copies of its parent and further ancestors
        // into the drag.
        if (active)
            MarkSummaryOpBarsActive(row->Parent());
        // The PERT node, the DCA bar and its two circle nodes are only marked when both copy and
        // real object exist, each active when its own real part is selected.
        if (row->OpPertBar() && row->PertBar())
            row->OpPertBar()->SetOpActive(row->PertBar()->Selected());
        if (row->OpDcaBar() && row->DcaBar()) {
            row->OpDcaBar()->SetOpActive(row->DcaBar()->Selected());
            row->OpDcaBar()->DCAStartCircleNode()->SetOpActive(row->DcaBar()->DCAStartCircleNode()->Selected());
            row->OpDcaBar()->DCAEndCircleNode()->SetOpActive(row->DcaBar()->DCAEndCircleNode()->Selected());
        }
    }

    // A pressed summary bar takes its whole subtree along.
    TGanttBaseBar* pressed = FMouse.Pressed().Bar();
    // Only moving or resizing a pressed summary bar selects and activates the copies below its
    // row; other modes leave the subtree to its own selection.
    if (pressed && pressed->BarType() == TGanttBarType::btSummaryBar && pressed->Row() &&
        (FOperationMode == TOperationMode::omMoveBar || FOperationMode == TOperationMode::omResizeBarLeft ||
         FOperationMode == TOperationMode::omResizeBarRight))
        MarkChildOpBarsActive(pressed->Row(), true, false);

    TGanttDataController* controller = DataController();
    // Both ends of each connection, not only those touching the selection, mark their copy as
    // link-active when FindOpBarByGUID finds one.
    for (int i = 0; i < controller->ConnectionsCount(); ++i) {
        const TBarConnection* link = controller->GetConnection(i);
        for (const TGUID* end : {&link->BarFromGUID(), &link->BarToGUID()})
            if (TGanttBaseBar* copy = FindOpBarByGUID(*end))
                copy->SetOpActiveConn(true);
    }

    // The real bars that the links carry along with the selection sit out the collision tests.
    // A bar reached from one selected bar is reached from every bar it reaches itself, so
    // each chain is walked once.
    std::vector<TGanttBaseBar*> selected;
    for (TGanttRow* row : AbsoluteRows())
        for (const auto& copy : row->OpBars())
            if (copy->Selected())
                selected.push_back(copy.get());
    // Each direction keeps its own set, because being reached forward says nothing about what lies
    // behind a bar.
    std::unordered_set<TGanttBaseBar*> reachedBack, reachedForward;
    std::vector<TGanttBaseBar*> reached;
    // Marks a real bar as link-active, which takes it out of the collision test, and flags the
    // bars under its row as children of a summary without selecting them.
    const auto carry = [&](TGanttBaseBar* real) {
        real->SetOpActiveConn(true);
        MarkChildOpBarsActive(real->Row(), false, true);
    };
    for (TGanttBaseBar* copy : selected) {
        // With A linked to B and both selected, if B is visited first its backward walk reaches A,
        // so A's own backward walk is skipped.
        if (!reachedBack.count(copy)) {
            controller->CollectPredecessorsRecursive(copy, reached);
            for (TGanttBaseBar* predecessor : reached) {
                if (!reachedBack.insert(predecessor).second)
                    continue;
                TGanttBaseBar* real = FindBarByGUID(predecessor->GUID());
                // Backward, only real summary bars are carried; forward, every real bar found by
                // GUID is carried.
                if (real && real->BarType() == TGanttBarType::btSummaryBar)
                    carry(real);
            }
        }
        if (!reachedForward.count(copy)) {
            controller->CollectSuccessorsRecursive(copy, reached);
            for (TGanttBaseBar* successor : reached) {
                if (!reachedForward.insert(successor).second)
                    continue;
                if (TGanttBaseBar* real = FindBarByGUID(successor->GUID()))
                    carry(real);
            }
        }
    }

    // Runs last because it reads Selected and OpActiveConn as set above.
    SetCollisionCheckForUnselected();
}

void TGanttChart::MarkSummaryOpBarsActive(TGanttRow* ARow)
{
    // Walks from ARow up through its ancestors and stops at the first row without a summary copy.
    // Each summary copy is selected, activated and given op dates from its own current start and
    // end.
    for (TGanttRow* row = ARow; row; row = row->Parent()) {
        TGanttSummaryBar* summary = row->GetOpSummaryBar();
        if (!summary)
            return;
        summary->SetOpActive(true);
        summary->SetSelected(true);
        summary->SetOpStart(summary->StartDate());
        summary->SetOpEnd(summary->GetEndDate());
    }
}

void TGanttChart::MarkChildOpBarsActive(TGanttRow* ARow, bool AActive, bool AShowAsChild)
{
    if (!ARow)
        return;
    std::vector<TGanttBaseBar*> copies;
    ARow->GetRecursivChildBars(&copies, true);
    for (TGanttBaseBar* copy : copies) {
        if (!ChildMarkTypes.Contains(copy->BarType()))
            continue;
        if (AActive) {
            copy->SetSelected(true);
            copy->SetOpActive(true);
        }
        if (AShowAsChild)
            copy->SetShowAsChildOfSummary(true);
    }
}

// Real bars that are selected or carried along by links skip collision tests; all others take
// part.
void TGanttChart::SetCollisionCheckForUnselected()
{
    ForEveryBar(*this, [](TGanttBaseBar& bar) { bar.SetCheckCollision(!(bar.Selected() || bar.OpActiveConn())); });
}

// Only bars on ARow are tested, as when a new bar is drawn into that row.
void TGanttChart::SetCollisionCheckForRow(TGanttRow* ARow)
{
    ForEveryBar(*this, [ARow](TGanttBaseBar& bar) { bar.SetCheckCollision(bar.Row() == ARow); });
}

// Every bar except ABar is tested; a null ABar leaves every bar tested.
void TGanttChart::SetCollisionCheckExceptBar(TGanttBaseBar* ABar)
{
    ForEveryBar(*this, [ABar](TGanttBaseBar& bar) { bar.SetCheckCollision(&bar != ABar); });
}

// --- Bar info panel ---------------------------------------------------------------------------------

TBarInfoPanel* TGanttChart::BarInfoPanel() const
{
    return FDrawer->BarInfoPanel();
}

void TGanttChart::ShowBarInfoPanel(const TPoint& APoint)
{
    // The panel is placed relative to APoint and shown; its text is left as it was.
    BarInfoPanel()->PivotPoint = APoint;
    BarInfoPanel()->Visible = true;
}

void TGanttChart::HideBarInfoPanel()
{
    BarInfoPanel()->Visible = false;
}

void TGanttChart::SetBarInfoPanelText(const QString& ACaption, const QString& ASubtext, const QString& ASmallHint,
                                      const QString& ASubLabel)
{
    TBarInfoPanel* panel = BarInfoPanel();
    // Setting any text shows the panel and clears an error left from an earlier step.
    panel->Visible = true;
    panel->Caption = ACaption;
    panel->Subtext = ASubtext;
    panel->SmallHint = ASmallHint;
    panel->SubLabelRessource = ASubLabel;
    SetBarInfoPanelError(false, QString());
}

void TGanttChart::SetBarInfoPanelDates(const QString& ACaption, const QString& ASmallHint, const QString& ASubLabel,
                                       TDateTime A, TDateTime B, double ADuration)
{
    // The dates may come in either order: A = 12.0 and B = 10.0 give start 10.0 and finish 11.0
    // through LastDayOf. Lines end with CR LF and labels are followed by three spaces.
    const TDateTime first = std::min(A, B);
    const TDateTime last = std::max(A, B);
    const QString gap = QStringLiteral("   ");
    const QString text = ResStr(TResId::rsDragStart) + gap + FormatDayDateTime(first) + QStringLiteral("\r\n") +
                         ResStr(TResId::rsDragFinish) + gap + FormatDayDateTime(LastDayOf(first, last)) +
                         QStringLiteral("\r\n") + ResStr(TResId::rsDragDuration) + gap + DurationText(ADuration);
    SetBarInfoPanelText(ACaption, text, ASmallHint, ASubLabel);
}

QString TGanttChart::BarInfoPanelBarText(TDateTime AStart, TDateTime AEnd, double AEffectiveDuration)
{
    // Unlike SetBarInfoPanelDates, the dates are used in the given order, each label gets its own
    // padding, and the text is only returned, not shown.
    return ResStr(TResId::rsDragStart) + QStringLiteral(" ") + FormatDayDateTime(AStart) + QStringLiteral("\r\n") +
           ResStr(TResId::rsDragFinish) + QStringLiteral("    ") + FormatDayDateTime(LastDayOf(AStart, AEnd)) +
           QStringLiteral("\r\n") + ResStr(TResId::rsDragDuration) + QStringLiteral("   ") +
           DurationText(AEffectiveDuration);
}

void TGanttChart::SetBarInfoPanelError(bool AError, const QString& AText)
{
    TCustomGanttChart::SetBarInfoPanelError(AError, AText);
    BarInfoPanel()->ErrorSection = AError;
    BarInfoPanel()->ErrorMsg = AText;
}

// --- The link being drawn -------------------------------------------------------------------------

void TGanttChart::UpdateDraftConnection(TGanttBaseBar* AFromBar, TGanttBaseBar* AToBar, bool AFromLeft,
                                        const TPoint& APoint)
{
    // The first call only creates the draft from AFromBar and its side; AToBar and APoint take
    // effect from the second call on.
    if (!FDraftConnection) {
        FDraftConnection = std::make_unique<TDraftConnection>(this, AFromBar, AFromLeft);
        return;
    }
    FDraftConnection->PointTo(AToBar, APoint);
}

// --- Ghost bars and nodes ---------------------------------------------------------------------------

namespace {

// The combined task-or-progress type becomes a progress bar when Y lies in the progress band
// between the row's table top and bottom; any type not listed becomes a task bar.
TGanttBarType GhostKind(const TGanttChart& AChart, TCreateNewBarType AType, const TGanttRow* ARow, int Y)
{
    switch (AType) {
    case TCreateNewBarType::nbProgressBar:
        return TGanttBarType::btProgressBar;
    case TCreateNewBarType::nbMileStoneBar:
        return TGanttBarType::btMileStoneBar;
    case TCreateNewBarType::nbTextBar:
        return TGanttBarType::btTextBar;
    case TCreateNewBarType::nbImageBar:
        return TGanttBarType::btImageBar;
    case TCreateNewBarType::nbTaskBarOrProgressBar: {
        int top = AChart.Drawer()->Layout().Get(ARow).TableRect.Top;
        int bottom = AChart.Drawer()->Layout().Get(ARow).TableRect.Bottom;
        return AChart.GanttChartView()->ProgressBarView()->IsInProgressBand(Y, top, bottom)
                   ? TGanttBarType::btProgressBar
                   : TGanttBarType::btTaskBar;
    }
    default:
        return TGanttBarType::btTaskBar;
    }
}

// The first row without a node of the view, or a new one when the view makes rows.
template <typename HasNode>
TGanttRow* RowForGhostNode(TGanttChart& AChart, bool AAutoCreateNewRow, HasNode AHasNode)
{
    // Rows are searched in absolute order; with every row taken and auto-creation off, nullptr
    // makes the caller create nothing. A created row other than the first copies its look from the
    // row before it.
    for (TGanttRow* row : AChart.AbsoluteRows())
        if (!AHasNode(row))
            return row;
    if (!AAutoCreateNewRow)
        return nullptr;
    TGanttRow* row = AChart.DataController()->AddRow();
    if (row && row->AbsoluteIndex() > 0)
        row->ApplyVisualFrom(AChart.GetAbsoluteGanttRow(row->AbsoluteIndex() - 1));
    return row;
}

template <typename TGhost>
std::unique_ptr<TGhost> GhostNodeAt(TGanttRow* ARow, int X, int Y)
{
    // The ghost spans today to the next day; a position is set only when X or Y is positive, so
    // (0, 0) keeps the ghost's starting position.
    const TDateTime today = Today();
    auto ghost = std::make_unique<TGhost>(ARow, today, today + 1);
    if (X > 0 || Y > 0) {
        ghost->SetX(X);
        ghost->SetY(Y);
    }
    return ghost;
}

} // namespace

void TGanttChart::DragDraftBar(int X, int Y, TGanttRow* ARow)
{
    TDateTime date = 0;
    GanttViewDateAbs(X, date);
    const TCreateNewBarType type = GanttChartView()->DragNewBarType();
    // X becomes an absolute date; text and image bars use it as it is, other types are snapped.
    const bool unsnapped = type == TCreateNewBarType::nbTextBar || type == TCreateNewBarType::nbImageBar;
    TGanttDataController* controller = DataController();
    // Once ghosts exist, each move only sets their end; the start stays where the press placed it.
    if (!FDraftBars.empty()) {
        for (const auto& ghost : FDraftBars) {
            ghost->SetEndDate(unsnapped ? date : controller->RoundSnapDate(date));
            ghost->SetVisible(true);
            // Dragged left of the press point the ghost covers its range the other way round.
            const TDateTime first = std::min(ghost->StartDate(), ghost->EndDate());
            const TDateTime last = std::max(ghost->StartDate(), ghost->EndDate());
            std::vector<TGanttBaseBar*> hits;
            // A ghost without a row never collides; otherwise its row is tested over the ordered
            // range, so a ghost dragged from 12.0 back to 10.0 is tested over 10.0 to 12.0.
            ghost->SetCollision(ghost->Row() &&
                                ghost->Row()->CheckBarCollision(hits, nullptr, first, last, ghost->BarType()));
            ghost->UpdateMultiRowHeight(Y);
        }
        return;
    }
    if (!ARow)
        return;
    // A new ghost starts at SnapDate and ends at RoundSnapDate of the press date; text and image
    // ghosts use the raw date for both and take their vertical offset from Y.
    auto ghost = std::make_unique<TDraftGanttBar>(ARow, unsnapped ? date : controller->SnapDate(date),
                                                  unsnapped ? date : controller->RoundSnapDate(date));
    ghost->SetBarType(GhostKind(*this, type, ARow, Y));
    if (unsnapped)
        ghost->UpdateVerticalRowOffset(Y);
    AddDraftBar(std::move(ghost));
    // From here on only bars on the press row take part in collision tests.
    SetCollisionCheckForRow(ARow);
}

void TGanttChart::HideDraftBars()
{
    // Ghosts are hidden but kept, so FDraftBars stays non-empty and a later DragDraftBar keeps
    // moving their ends.
    for (const auto& ghost : FDraftBars)
        ghost->SetVisible(false);
}

// Targets the first row without a PERT node; the node type follows the view's chosen time-span
// option.
void TGanttChart::CreateDraftPertBar(int X, int Y)
{
    TGanttRow* row = RowForGhostNode(*this, PertChartView()->AutoCreateNewRow(),
                                     [](const TGanttRow* r) { return r->PertBar() != nullptr; });
    if (!row)
        return;
    FDraftPertBar = GhostNodeAt<TDraftPertBar>(row, X, Y);
    FDraftPertBar->SetPertBarType(PertChartView()->DragPertBarType() == TCreateNewPertBarType::nbPertBarTimeSpan
                                      ? TPertBarType::pbtTimeSpan
                                      : TPertBarType::pbtNoTimeSpan);
}

// Works like the PERT case, but sets no type and creates nothing when no row is found.
void TGanttChart::CreateDraftDcaBar(int X, int Y)
{
    TGanttRow* row = RowForGhostNode(*this, DcaChartView()->AutoCreateNewRow(),
                                     [](const TGanttRow* r) { return r->DcaBar() != nullptr; });
    if (row)
        FDraftDcaBar = GhostNodeAt<TDraftDcaBar>(row, X, Y);
}

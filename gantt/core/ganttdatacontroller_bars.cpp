// Bars entering and leaving rows: one add operation per kind, the network bars that follow
// planned bars when the network views make them automatically, free places for new network
// nodes, and one remove operation for every kind.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "aoabars.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttdraftbars.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttshadowbars.h"
#include "ganttsuite.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "ganttundoredo.h"
#include "heappages.h"
#include "pertbars.h"
#include "paths.h"
#include "pertchartview.h"

namespace {

// Adds bars to Gantt rows through one template driven by a per-kind spec, turns drawn ghosts into
// bars, keeps PERT, AOA and DCA nodes paired with rows that have planned bars, places new nodes in
// free slots found through a cached index, and removes bars one at a time, per row or in batches.
// Each add runs the cancellable before-add event, then records undo, attaches, fires after-add,
// syncs network bars and refreshes the critical path. Sync and add call each other: a new task bar
// can make a PERT node, and a node on an empty row can make a one-day task bar. The slot index is
// extended in place only while one update pass lasts and rows arrive in order; otherwise its stamp
// is zeroed so the next search rebuilds it.
const TGanttBarTypeSet PlannedBars{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                   TGanttBarType::btMileStoneBar};
// Shadow kinds; together with PlannedBars and MultiRowBarTypes they form the set that clearing a
// row removes.
const TGanttBarTypeSet ShadowBars{TGanttBarType::btShadowTaskBar, TGanttBarType::btShadowProgressBar};

// Today at 0:00 by the helpers' clock.
TDateTime HelperToday()
{
    // Whole days step by 1: the sync code uses HelperToday() to HelperToday() + 1 for its one-day
    // task bars.
    return FromQDate(HelperNow().date());
}


// The rectangle a PERT node or DCA activity takes in its view.
template <typename TNode>
TRect NodeRect(const TNode* node)
{
    // This rect is what the slot index stores for every existing node, and for each node appended
    // after an add.
    return TRect(node->X(), node->Y(), node->X() + node->GetWidth(), node->Y() + node->VisibleHeight());
}

} // namespace

// How a Gantt kind is added: whether its dates snap, its undo caption (none: no entry), its
// undo block, its default look, which network bars follow it (in order: 'P'ERT, 'A'OA,
// 'D'CA), whether the critical path comes before the notice, and whether it is as wide as
// its dates.
struct TGanttDataController::TAddSpec {
    // When true, start and end are rounded by the chart's snap-to-time mode; text and image bars
    // keep the exact drawn dates.
    bool Snap;
    // Pushed only after the before-add event accepted the bar, so a cancel leaves no caption
    // behind.
    std::optional<TResId> Undo;
    // The block stays open until AddGanttBar returns, across the network syncs and the
    // critical-path refresh.
    bool Block;
    // Null for the shadow kinds; handed as is to ApplyDefaultBarOptions.
    const TGanttDefaultBarOptions* Options;
    // Null-terminated letters read one by one; an empty string means no sync and also no
    // critical-path refresh.
    const char* Sync;
    bool CriticalPathFirst;
    // Text and image bars: the width is computed from the dates once attached, then the width mode
    // is fixed to by-width.
    bool ByWidth;
    TResId Notice;
};

template <typename TBar>
TBar* TGanttDataController::AddGanttBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow, const TAddSpec& ASpec)
{
    // Reversed dates are swapped before snapping: start 5, end 2 become start 2, end 5, so the
    // snap rounds a real start and a real end.
    if (AStartDate > AEndDate)
        std::swap(AStartDate, AEndDate);
    if (!ARow)
        return nullptr;
    if (ASpec.Snap) {
        const TSnapToTimeMode mode = ChartSnapToTime(FOwner);
        AStartDate = SnapStartDate(mode, AStartDate);
        AEndDate = SnapEndDate(mode, AEndDate);
    }
    AdviseHeapHugePages();
    // Owned here until AppendBar; an early return on cancel destroys it through the unique_ptr.
    auto owned = std::make_unique<TBar>(AStartDate, AEndDate, ARow);
    // Defaults are applied before the before-add event, so a handler sees the bar with its final
    // look.
    FOwner->ApplyDefaultBarOptions(owned.get(), ASpec.Options);
    // A refused bar is freed before anything is recorded.
    if (!FEventsSilenced && FOwner->OnBeforeBarAdd) {
        bool cancel = false;
        FOwner->OnBeforeBarAdd(owned.get(), cancel);
        if (cancel)
            return nullptr;
    }
    if (ASpec.Undo)
        PushUndo(TUndoCaption(*ASpec.Undo));
    std::optional<TUndoBlockGuard> block;
    if (ASpec.Block)
        block.emplace(Undo());

    // Raw pointer taken before ownership moves into the row; the row keeps the bar alive for the
    // rest of the call.
    TBar* bar = owned.get();
    ARow->AppendBar(std::move(owned));
    if (ASpec.ByWidth) {
        bar->UpdateWidthFromDates();
        bar->SetWidthMode(TBarWidthMode::bwmByWidth);
    }
    // With events silenced, neither the image/text defaults nor the after-add event run.
    if (!FEventsSilenced) {
        ApplyNewBarDefaults(bar);
        if (FOwner->OnAfterBarAdd)
            FOwner->OnAfterBarAdd(bar);
    }
    // The order follows the spec: task bars sync P, A, D; milestones and progress bars P, D, A.
    // Each letter is skipped when its view's auto-create switch is off.
    for (const char* kind = ASpec.Sync; *kind; ++kind) {
        if (*kind == 'P' && FOwner->PertChartView()->AutoCreatePertBars())
            SyncPertBar(ARow);
        else if (*kind == 'A' && FOwner->AutoCreateAOABars())
            SyncAOABar(bar, ARow, AStartDate, AEndDate);
        else if (*kind == 'D' && FOwner->DcaChartView()->AutoCreateDcaBars())
            SyncDcaBar(ARow);
    }
    // Any sync letter makes the critical path refresh, even when every matching view has
    // auto-create switched off.
    const bool critical = *ASpec.Sync != '\0';
    if (critical && ASpec.CriticalPathFirst)
        RefreshCriticalPath();
    Notice(bar, ResStr(ASpec.Notice));
    if (critical && !ASpec.CriticalPathFirst)
        RefreshCriticalPath();
    return bar;
}

void TGanttDataController::ApplyNewBarDefaults(TGanttBaseBar* ABar)
{
    // Only image and text bars get content here; every other kind passes through untouched.
    if (auto* image = dynamic_cast<TGanttImageBar*>(ABar)) {
        // Logo.png of the configuration folder beside the program's data when there is one.
        TPicture picture;
        const QString file = QDir(ApplicationDataFolder()).filePath(QStringLiteral("Configuration/Logo.png"));
        // A missing file and a failed load both fall back to the owner's new-image picture.
        if (!QFileInfo::exists(file) || !picture.LoadFromFile(file))
            picture = FOwner->NewImageBarPicture();
        image->SetPicture(picture);
    } else if (auto* text = dynamic_cast<TGanttTextBar*>(ABar)) {
        text->SetTitle(ResStr(TResId::rsMainTextBar));
        text->SetText(QStringLiteral("Quorvatel"));
    }
}

// Snapped, with its own undo caption and block; syncs PERT, AOA and DCA; the critical path
// refreshes after the notice.
TGanttTaskBar* TGanttDataController::AddTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttTaskBar>(AStartDate, AEndDate, ARow,
                                      {true, TResId::rsAddTaskBar, true, FOwner->OptionsView()->DefaultTaskBarOptions(),
                                       "PAD", true, false, TResId::rsAddTaskBar});
}

// As for task bars, except that the DCA node syncs before the AOA node and the critical path
// refreshes before the notice.
TGanttMileStoneBar* TGanttDataController::AddMileStoneBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttMileStoneBar>(
        AStartDate, AEndDate, ARow,
        {true, TResId::rsAddMilestone, true, FOwner->OptionsView()->DefaultMileStoneBarOptions(), "PDA", false, false,
         TResId::rsAddMilestone});
}

TGanttProgressBar* TGanttDataController::AddProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttProgressBar>(
        AStartDate, AEndDate, ARow,
        {true, TResId::rsAddProgressBar, true, FOwner->OptionsView()->DefaultProgressBarOptions(), "PDA", false, false,
         TResId::rsAddProgressBar});
}

// No undo caption or block of its own, so the add records into whatever entry is open; syncs PERT
// and DCA but never AOA.
TGanttSummaryBar* TGanttDataController::AddSummaryBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttSummaryBar>(AStartDate, AEndDate, ARow,
                                         {true, std::nullopt, false, FOwner->OptionsView()->DefaultSummaryBarOptions(),
                                          "PD", false, false, TResId::rsAddSummaryBar});
}

// No default options and no sync letters, so no network node is made and no critical-path refresh
// runs.
TGanttShadowTaskBar* TGanttDataController::AddShadowTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttShadowTaskBar>(AStartDate, AEndDate, ARow,
                                            {true, TResId::rsAddTaskBar, false, nullptr, "", false, false,
                                             TResId::rsAddTaskBar});
}

TGanttShadowProgressBar* TGanttDataController::AddShadowProgressBar(TDateTime AStartDate, TDateTime AEndDate,
                                                                    TGanttRow* ARow)
{
    return AddGanttBar<TGanttShadowProgressBar>(AStartDate, AEndDate, ARow,
                                                {true, TResId::rsAddProgressBar, false, nullptr, "", false, false,
                                                 TResId::rsAddProgressBar});
}

// Not snapped and sized by width, with no network sync.
TGanttTextBar* TGanttDataController::AddTextBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttTextBar>(AStartDate, AEndDate, ARow,
                                      {false, TResId::rsAddTextBar, false, FOwner->OptionsView()->DefaultTextBarOptions(),
                                       "", false, true, TResId::rsAddTextBar});
}

TGanttImageBar* TGanttDataController::AddImageBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
{
    return AddGanttBar<TGanttImageBar>(
        AStartDate, AEndDate, ARow,
        {false, TResId::rsAddImageBar, false, FOwner->OptionsView()->DefaultImageBarOptions(), "", false, true,
         TResId::rsAddImageBar});
}

namespace {

// How a ghost the user drew becomes a bar: the add of its kind and the defaults it takes.
struct TDrawnKind {
    // The draft's bar type that selects this entry; the first match in DrawnKinds wins.
    TGanttBarType Type;
    // Plain function pointer made by AddOfKind, so the table stays constexpr.
    TGanttBaseBar* (*Add)(TGanttDataController&, TDateTime, TDateTime, TGanttRow*);
    // Reads the kind's defaults from the owner's options view at the time of the add.
    const TGanttDefaultBarOptions* (*Options)(const TGanttOptionsView&);
    // Text and image bars: as high as the ghost, at its offset in the row, spanning no group.
    bool Free;
};

// Wraps a member-function pointer into a free function; the derived bar pointer it returns
// converts to TGanttBaseBar*.
template <auto AAdd>
TGanttBaseBar* AddOfKind(TGanttDataController& AController, TDateTime AStart, TDateTime AEnd, TGanttRow* ARow)
{
    return (AController.*AAdd)(AStart, AEnd, ARow);
}

template <auto AOptions>
const TGanttDefaultBarOptions* OptionsOfKind(const TGanttOptionsView& AView)
{
    return (AView.*AOptions)();
}

using DC = TGanttDataController;
using OV = TGanttOptionsView;
// Only these five types become bars from a drawing; summary and shadow drafts find no entry and
// are skipped.
constexpr TDrawnKind DrawnKinds[] = {
    {TGanttBarType::btTaskBar, &AddOfKind<&DC::AddTaskBar>, &OptionsOfKind<&OV::DefaultTaskBarOptions>, false},
    {TGanttBarType::btProgressBar, &AddOfKind<&DC::AddProgressBar>, &OptionsOfKind<&OV::DefaultProgressBarOptions>,
     false},
    {TGanttBarType::btMileStoneBar, &AddOfKind<&DC::AddMileStoneBar>, &OptionsOfKind<&OV::DefaultMileStoneBarOptions>,
     false},
    {TGanttBarType::btTextBar, &AddOfKind<&DC::AddTextBar>, &OptionsOfKind<&OV::DefaultTextBarOptions>, true},
    {TGanttBarType::btImageBar, &AddOfKind<&DC::AddImageBar>, &OptionsOfKind<&OV::DefaultImageBarOptions>, true},
};

} // namespace

// Returns only the bars actually made, in draft order; drafts with no row, a collision, an
// unlisted type or a refused add are skipped without a report.
std::vector<TGanttBaseBar*> TGanttDataController::AddDrawnBars(const std::vector<std::unique_ptr<TDraftGanttBar>>& ADrafts,
                                                               const std::function<void(TGanttBaseBar*)>& AAfterEach)
{
    std::vector<TGanttBaseBar*> made;
    // Every add records into the entry of the first one.
    TUndoGroupGuard group(Undo());
    // Set once any non-free bar lands in a row that has a parent.
    bool inGroup = false;
    for (const auto& draft : ADrafts) {
        TGanttRow* row = draft->Row();
        if (!row || draft->Collision())
            continue;
        const auto kind = std::find_if(std::begin(DrawnKinds), std::end(DrawnKinds),
                                       [&](const TDrawnKind& k) { return k.Type == draft->BarType(); });
        if (kind == std::end(DrawnKinds))
            continue;
        // The kind's add runs its own undo steps, syncs and notice inside the group opened above.
        TGanttBaseBar* bar = kind->Add(*this, draft->StartDate(), draft->EndDate(), row);
        // A refused or failed add made nothing, and nothing is reported.
        if (!bar)
            continue;
        FOwner->ApplyDefaultBarOptions(bar, kind->Options(*FOwner->OptionsView()));
        // Text and image bars keep the ghost's height and vertical offset and never mark the batch
        // as touching a group.
        if (kind->Free) {
            bar->SetHeight(draft->Height());
            bar->SetVerticalRowOffset(draft->VerticalRowOffset());
        } else {
            inGroup = inGroup || row->Parent();
        }
        made.push_back(bar);
        if (AAfterEach)
            AAfterEach(bar);
    }
    // A bar drawn in a group's row widens the group's summary, as a drag's release does, and
    // the group's cells show the new span.
    if (inGroup) {
        // Opened after every add, so the summaries and the critical path are recomputed once for
        // the whole batch rather than per bar.
        TUndoBlockGuard block(Undo());
        AfterBarsChanged();
        RefreshCriticalPath();
    }
    return made;
}

// --- Network bars ---------------------------------------------------------------------------------

bool TGanttDataController::SyncPertBar(TGanttRow* ARow)
{
    // Returns true only when it made a new PERT node; a null row returns false.
    if (!ARow)
        return false;
    if (ARow->PertBar()) {
        // A node stands for an activity: a row without one gets a day's task bar, which
        // widens its group's summary as a drawn bar does.
        if (!ARow->IsGroupRow() && ARow->BarCount(PlannedBars) == 0 &&
            AddTaskBar(HelperToday(), HelperToday() + 1, ARow) && ARow->Parent()) {
            TUndoBlockGuard block(Undo());
            AfterBarsChanged();
        }
        // False even when a task bar was added, since true reports only a new node.
        return false;
    }
    // Group rows need a summary bar; other rows need a planned start above 0, so a row holding
    // only a text bar gets no node.
    const bool groupWithSummary = ARow->IsGroupRow() && ARow->GetSummaryBar();
    const bool plannedRow = !ARow->IsGroupRow() && ARow->GetStartDate(PlannedBars) > 0;
    if (!groupWithSummary && !plannedRow)
        return false;
    return AddPertbar(ARow, nullptr) != nullptr;
}

bool TGanttDataController::SyncDcaBar(TGanttRow* ARow)
{
    // Unlike PERT, group rows never get a DCA node, and the one-day task bar added to a node's
    // empty row does not trigger AfterBarsChanged.
    if (!ARow || ARow->IsGroupRow())
        return false;
    if (ARow->DcaBar()) {
        if (ARow->BarCount(PlannedBars) == 0)
            AddTaskBar(HelperToday(), HelperToday() + 1, ARow);
        return false;
    }
    // A start of 0 or less is read as no planned bars.
    if (ARow->GetStartDate(PlannedBars) <= 0)
        return false;
    return AddDcabar(ARow, nullptr) != nullptr;
}

bool TGanttDataController::SyncAOABar(TGanttBaseBar* ABar, TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
{
    // Group rows never get an AOA node; ABar and the dates pass through to AddAOAbar to place the
    // node's circles.
    if (!ARow || ARow->IsGroupRow())
        return false;
    if (ARow->AOABar()) {
        if (ARow->BarCount(PlannedBars) == 0)
            AddTaskBar(HelperToday(), HelperToday() + 1, ARow);
        return false;
    }
    if (ARow->GetStartDate(PlannedBars) <= 0)
        return false;
    return AddAOAbar(ABar, AStartDate, AEndDate, ARow, nullptr) != nullptr;
}

template <typename TNode, typename TAttach, typename TSync>
TNode* TGanttDataController::AddNetworkBar(std::unique_ptr<TNode> ANode, TResId ACaption, TAttach AAttach, TSync ASync)
{
    // Pointer kept before ANode moves; after AAttach the row owns the node and this pointer stays
    // valid.
    TNode* node = ANode.get();
    // A refused node is freed before anything is recorded or replaced.
    if (!FEventsSilenced && FOwner->OnBeforeBarAdd) {
        bool cancel = false;
        FOwner->OnBeforeBarAdd(node, cancel);
        if (cancel)
            return nullptr;
    }
    // Unlike the Gantt kinds, every network add pushes a caption and opens a block, with no choice
    // in a spec.
    PushUndo(TUndoCaption(ACaption));
    TUndoBlockGuard block(Undo());
    AAttach(std::move(ANode));
    if (!FEventsSilenced && FOwner->OnAfterBarAdd)
        FOwner->OnAfterBarAdd(node);
    // Runs inside the block, so any task bar the sync adds is recorded there too.
    ASync(node);
    RefreshCriticalPath();
    Notice(node, ResStr(ACaption));
    return node;
}

TPertBar* TGanttDataController::AddPertbar(TGanttRow* ARow, const TPertBar* AFromPertBar)
{
    if (!ARow)
        return nullptr;
    // Any error ends the operation with nil; recording is restored whatever happens.
    try {
        // Built on the row's planned span, but the dates are overwritten below with today and
        // tomorrow.
        auto node = std::make_unique<TPertBar>(ARow->GetStartDate(PlannedBars), ARow->GetEndDate(PlannedBars), ARow);
        // The clock reads the time zone each time it is asked: once per node.
        const TDateTime today = HelperToday();
        node->SetStartDate(today);
        node->SetEndDate(today + 1);
        if (AFromPertBar) {
            // Assign runs after the dates are set, so whatever it copies wins over them; no free
            // place is sought.
            node->Assign(*AFromPertBar);
        } else {
            // The row's present node is replaced, so its place counts as free.
            TPoint place;
            FindFreePertPosition(place, ARow->PertBar());
            node->SetX(place.X);
            node->SetY(place.Y);
        }
        return AddNetworkBar<TPertBar>(
            std::move(node), TResId::rsAddPertBar, [&](std::unique_ptr<TPertBar> n) {
                // Read before SetPertBar, since afterwards the row always has a node.
                const bool replaced = ARow->PertBar() != nullptr;
                const TPertBar* added = n.get();
                ARow->SetPertBar(std::move(n));
                // A replacement makes the index drop its cache, because the old node's rect is
                // still inside it.
                NodeAttached(FPertSlots, added, ARow, replaced);
            },
            [&](TPertBar*) {
                if (FOwner->PertChartView()->AutoCreatePertBars())
                    SyncPertBar(ARow);
            });
    } catch (const std::exception&) {
        return nullptr;
    }
}

TDcaBar* TGanttDataController::AddDcabar(TGanttRow* ARow, const TDcaBar* AFromDcaBar)
{
    if (!ARow)
        return nullptr;
    try {
        auto node = std::make_unique<TDcaBar>(ARow->GetStartDate(PlannedBars), ARow->GetEndDate(PlannedBars), ARow);
        // The clock reads the time zone each time it is asked: once per node.
        const TDateTime today = HelperToday();
        node->SetStartDate(today);
        node->SetEndDate(today + 1);
        if (AFromDcaBar) {
            node->Assign(*AFromDcaBar);
        } else {
            // The start circle sits on the free place; the end circle is at the same height, 122
            // to its right.
            TPoint place;
            FindFreeDcaPosition(place, ARow->DcaBar());
            node->SetX(place.X);
            node->SetY(place.Y);
            node->DCAStartCircleNode()->SetX(place.X);
            node->DCAStartCircleNode()->SetY(place.Y);
            node->DCAEndCircleNode()->SetX(place.X + 122);
            node->DCAEndCircleNode()->SetY(place.Y);
        }
        return AddNetworkBar<TDcaBar>(
            std::move(node), TResId::rsAddDcaBar, [&](std::unique_ptr<TDcaBar> n) {
                const bool replaced = ARow->DcaBar() != nullptr;
                const TDcaBar* added = n.get();
                ARow->SetDcaBar(std::move(n));
                NodeAttached(FDcaSlots, added, ARow, replaced);
            },
            [&](TDcaBar*) {
                if (FOwner->DcaChartView()->AutoCreateDcaBars())
                    SyncDcaBar(ARow);
            });
    } catch (const std::exception&) {
        return nullptr;
    }
}

TAOABar* TGanttDataController::AddAOAbar(TGanttBaseBar* aBar, TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow,
                                         const TAOABar* AFromAOABar)
{
    if (!ARow)
        return nullptr;
    try {
        // No free-place search for AOA: with a bar, the circles follow its Gantt x positions; with
        // neither source nor bar they keep what the constructor set.
        auto node = std::make_unique<TAOABar>(AStartDate, AEndDate, ARow, aBar);
        if (AFromAOABar) {
            node->Assign(*AFromAOABar);
        } else if (aBar) {
            // The circles start where the Gantt view puts the task's dates, at its row's top.
            int left = 0;
            int right = 0;
            FOwner->GanttViewXFromDate(aBar->StartDate(), left);
            FOwner->GanttViewXFromDate(aBar->GetEndDate(), right);
            // A negative row top is clamped to 0.
            const int top = std::max(PaintedRow(FOwner, aBar->Row()).TableRect.Top, 0);
            node->AOAStartCircleNode()->SetX(left);
            node->AOAStartCircleNode()->SetY(top);
            node->AOAEndCircleNode()->SetX(right + 122);
            node->AOAEndCircleNode()->SetY(top);
        }
        // The AOA attach leaves the slot index alone, since AOA nodes are placed by date and never
        // by slot.
        return AddNetworkBar<TAOABar>(
            std::move(node), TResId::rsAddAOABar, [&](std::unique_ptr<TAOABar> n) { ARow->SetAOABar(std::move(n)); },
            [&](TAOABar* n) {
                // The new node itself is passed as the bar; the row now has an AOA node, so the
                // sync can add at most a one-day task bar.
                if (FOwner->AutoCreateAOABars())
                    SyncAOABar(n, ARow, n->StartDate(), n->GetEndDate());
            });
    } catch (const std::exception&) {
        return nullptr;
    }
}

// --- Free places for new network nodes --------------------------------------------------------------

namespace {

// Slot geometry handed to FindFreeSlot; PERT and DCA differ only in these values and in the
// spacings read from their views.
const TSlotGeometry PertSlots{150, 0, 200, 400, 50, 150, 100, 200, 100, {23, 0}};
const TSlotGeometry DcaSlots{28, 28, 150, 300, 0, 56, 28, 56, 28, {30, 26}};

} // namespace

// Zero outside update mode, and NodeAttached extends the index only when the stamp is non-zero.
uint64_t TGanttDataController::NodeStamp() const
{
    if (!FOwner->IsInUpdateMode())
        return 0;
    // The update serial fills the high 32 bits and FNodeGeneration the low: serial 3, generation 5
    // give 3 × 2^32 + 5.
    return (FOwner->UpdateSerial() << 32) + FNodeGeneration;
}

template <typename TNode, typename TNodeOf>
TPoint TGanttDataController::FreeNodePlace(TNetworkSlotIndex& AIndex, TNodeOf ANodeOf, const TNode* AIgnore, int Sx,
                                           int Sy, int MaxW, int& MaxH, const TSlotGeometry& AGeometry)
{
    const uint64_t stamp = NodeStamp();
    // A stamp or spacing that no longer matches makes the index rebuild from every row in the
    // tree, each node stored with its row's absolute index.
    if (!AIndex.Current(stamp, Sx, Sy)) {
        AIndex.Reset(stamp, Sx, Sy);
        ForEachRowInTree(FOwner->Rows(), [&](const TGanttRow* row) {
            if (const TNode* node = ANodeOf(row))
                AIndex.Add(node, NodeRect(node), row->AbsoluteIndex());
        });
    }
    // MaxH is in/out: FindFreeSlot may grow it; AIgnore's rect is passed so its place can be
    // reused.
    return AIndex.FindFreeSlot(MaxW, MaxH, AGeometry, AIgnore);
}

template <typename TNode>
void TGanttDataController::NodeAttached(TNetworkSlotIndex& AIndex, const TNode* ANode, const TGanttRow* ARow,
                                        bool AReplaced)
{
    const uint64_t stamp = NodeStamp();
    const auto& absolute = FOwner->AbsoluteRows();
    const int at = ARow->AbsoluteIndex();
    // Appending is allowed only for a row after the last indexed one that sits at its own absolute
    // index: last 7 and row 8 append; a row inserted at 5 clears the cache.
    const bool inOrder = at > AIndex.LastRowIndex() && at < static_cast<int>(absolute.size()) && absolute[at] == ARow;
    if (stamp != 0 && AIndex.Stamp() == stamp && !AReplaced && inOrder)
        AIndex.Add(ANode, NodeRect(ANode), at);
    else
        AIndex.SetStamp(0);
}

bool TGanttDataController::FindFreePertPosition(TPoint& APoint)
{
    // The same search with no node ignored.
    return FindFreePertPosition(APoint, nullptr);
}

bool TGanttDataController::FindFreePertPosition(TPoint& APoint, const TPertBar* AIgnore)
{
    TPertChartView* view = FOwner->PertChartView();
    // The search grows the view's height when no place is free.
    int maxHeight = view->MaxHeight();
    APoint = FreeNodePlace(FPertSlots, [](const TGanttRow* row) { return row->PertBar(); }, AIgnore, view->SpacingX(),
                           view->SpacingY(), view->MaxWidth(), maxHeight, PertSlots);
    view->SetMaxHeight(maxHeight);
    // Always true: instead of failing, the search grows the height.
    return true;
}

bool TGanttDataController::FindFreeDcaPosition(TPoint& APoint)
{
    return FindFreeDcaPosition(APoint, nullptr);
}

bool TGanttDataController::FindFreeDcaPosition(TPoint& APoint, const TDcaBar* AIgnore)
{
    TDCAChartView* view = FOwner->DcaChartView();
    // The search grows the view's height when no place is free.
    int maxHeight = view->MaxHeight();
    // Same search as PERT, over each row's DCA node and with the DCA geometry.
    APoint = FreeNodePlace(FDcaSlots, [](const TGanttRow* row) { return row->DcaBar(); }, AIgnore, view->SpacingX(),
                           view->SpacingY(), view->MaxWidth(), maxHeight, DcaSlots);
    view->SetMaxHeight(maxHeight);
    return true;
}

// --- Removing ---------------------------------------------------------------------------------------

bool TGanttDataController::RemoveBar(TGanttBaseBar* ABar, bool AKeepConnection)
{
    // Returns true only when a bar went; a null bar, a row-less bar, an op bar, a non-network bar
    // missing from the row's list, or a refused removal return false.
    TGanttRow* row = ABar ? ABar->Row() : nullptr;
    // Only a bar of a row goes: not a drag copy (RemoveOpBar) and not an event circle, which
    // goes with its activity.
    if (!row || ABar->OpIsOpBar())
        return false;
    const bool network = ABar == row->PertBar() || ABar == row->DcaBar() || ABar == row->AOABar();
    if (network)
        NetworkNodesChanged();
    const auto at = std::find_if(row->Bars().begin(), row->Bars().end(), [&](const auto& bar) { return bar.get() == ABar; });
    // Network nodes live outside Bars(), so the list check applies only to ordinary bars.
    if (!network && at == row->Bars().end())
        return false;
    FOwner->CloseBarButtons();
    // The release target is cleared so a pending mouse release does not reach the removed bar.
    if (FOwner->Mouse().ReleaseTarget() == ABar)
        FOwner->Mouse().SetReleaseTarget(nullptr);
    if (!FEventsSilenced) {
        bool cancel = false;
        if (FOwner->OnBeforeBarDelete)
            FOwner->OnBeforeBarDelete(ABar, cancel);
        // A refused removal leaves nothing behind, no undo entry either.
        if (cancel)
            return false;
        // With events silenced, no caption is pushed, but the block below still opens.
        PushUndo(TUndoCaption(TResId::rsDeleteBar));
    }
    {
        TUndoBlockGuard block(Undo());
        if (ABar->BarType() == TGanttBarType::btSummaryBar) {
            // A summary bar takes the planned bars of the rows below it.
            std::vector<TGanttRow*> descendants;
            // Each planned bar below is removed through RemoveBar in turn, with its own event,
            // caption and notice.
            row->GetRecursivChildRows(&descendants);
            for (TGanttRow* descendant : descendants)
                RemoveBarsFromRow(descendant, PlannedBars, false);
        }
        if (ABar == row->PertBar()) {
            // A PERT node stands for the row's activity: the planned bars go with it.
            row->FreePertBar();
            RemoveBarsFromRow(row, PlannedBars, false);
        } else if (ABar == row->DcaBar()) {
            row->FreeDcaBar();
        } else if (ABar == row->AOABar()) {
            row->FreeAOABar();
        } else {
            // Out of the list first, then freed.
            std::unique_ptr<TGanttBaseBar> owned = row->TakeBar(ABar);
            owned.reset();
            // With PERT auto-create on, a node left on a row whose last planned bar went is freed
            // too, so rows and nodes stay paired.
            if (FOwner->PertChartView()->AutoCreatePertBars() && row->PertBar() && row->BarCount(PlannedBars) == 0)
                row->FreePertBar();
        }
    }
    // Links are kept by GUID: a link whose bar is gone is found by nobody.
    (void)AKeepConnection;
    // The after-delete event gets the row, since the bar is already freed.
    if (!FEventsSilenced && FOwner->OnAfterBarDelete)
        FOwner->OnAfterBarDelete(row);
    Notice(row, ResStr(TResId::rsDeleteBar));
    RefreshCriticalPath();
    return true;
}

bool TGanttDataController::RemoveBarsFromRow(TGanttRow* ARow, TGanttBarTypeSet BarsToRemove, bool AKeepConnection)
{
    if (!ARow)
        return true;
    bool result = true;
    // Walks backward so a removal does not shift the bars still to visit; the i < BarCount check
    // covers a removal that took several bars at once.
    for (int i = ARow->BarCount() - 1; i >= 0; --i)
        if (i < ARow->BarCount() && BarsToRemove.Contains(ARow->Bar(i)->BarType()))
            result = RemoveBar(ARow->Bar(i), AKeepConnection);
    // A null row gives true; otherwise this is the result of the last RemoveBar call, or true when
    // no bar matched.
    return result;
}

bool TGanttDataController::RemoveBarsFromRow(TGanttRow* ARow, bool AKeepConnection)
{
    // Removes every multi-row, planned and shadow bar; bars of other kinds stay.
    return RemoveBarsFromRow(ARow, MultiRowBarTypes + PlannedBars + ShadowBars, AKeepConnection);
}

bool TGanttDataController::RemoveOpBar(TGanttBaseBar* AOpBar)
{
    TGanttRow* row = AOpBar ? AOpBar->Row() : nullptr;
    if (!row)
        return true;
    // Drag copies live apart from Bars(): taken out with no event, undo entry or notice. Always
    // true, null input included.
    row->TakeOpBar(AOpBar);
    return true;
}

void TGanttDataController::ClearRow(TGanttRow* ARow)
{
    if (!ARow)
        return;
    PostEditor();
    // Content is bars of the cleared kinds or any cell with text or a non-null value.
    const bool anything =
        ARow->BarCount(MultiRowBarTypes + PlannedBars + ShadowBars) > 0 ||
        std::any_of(ARow->Cells().begin(), ARow->Cells().end(),
                    [](const auto& cell) { return !cell->Text().isEmpty() || !cell->Value().isNull(); });
    // A row with nothing to clear returns before any caption is pushed, so it makes no undo entry.
    if (!anything)
        return;
    PushUndo(TUndoCaption(TResId::rsClearContent));
    TUndoBlockGuard block(Undo());
    // Each RemoveBar call still pushes its own delete caption while this block is open.
    RemoveBarsFromRow(ARow, false);
    for (const auto& cell : ARow->Cells())
        cell->ClearContent();
    FOwner->Update();
}

bool TGanttDataController::RemoveBars(const std::vector<TGanttBaseBar*>& ABars, bool AKeepConnection)
{
    // By GUID: a bar removed with an earlier one (below a summary bar) is skipped.
    std::vector<TGUID> guids;
    guids.reserve(ABars.size());
    for (const TGanttBaseBar* bar : ABars)
        if (bar)
            guids.push_back(bar->GUID());
    // One group and one chart-update guard span all the removals and end when the function
    // returns.
    TUndoGroupGuard group(Undo());
    TChartUpdateGuard update(FOwner);
    bool removed = false;
    for (const TGUID& guid : guids)
        if (TGanttBaseBar* bar = FOwner->FindBarByGUID(guid))
            removed = RemoveBar(bar, AKeepConnection) || removed;
    return removed;
}

#include "ganttundoredo.h"

#include <cstdlib>

#include "aoabars.h"
#include "dcabars.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "pertbars.h"

// A model restored from a snapshot, complete but not yet in the chart.
struct TGanttUndoRedoStack::TPreparedModel {
    std::vector<std::unique_ptr<TGanttRow>> Rows;
    std::vector<std::unique_ptr<TGanttColumn>> Cols;
    // Each new row with the entry row it was made from.
    std::vector<std::pair<const TGanttRow*, const TUndoRow*>> Made;
};

TUndoCells::~TUndoCells() = default;
TUndoBars::~TUndoBars() = default;
TUndoNetworkBars::~TUndoNetworkBars() = default;
TUndoRedoStackEntry::TUndoRedoStackEntry() = default;
namespace {

// The row list of the entry freed last, emptied, for the next snapshot: a large project's list
// is megabytes, and memory fresh from the system costs a page fault per page on its first use.
std::vector<TUndoRow>& SpareRows()
{
    thread_local std::vector<TUndoRow> spare;
    return spare;
}

} // namespace

TUndoRedoStackEntry::~TUndoRedoStackEntry()
{
    Rows.clear();
    if (Rows.capacity() > SpareRows().capacity())
        SpareRows().swap(Rows);
}

namespace {

// The values that TGanttCell::Assign copies.
bool SameCell(const TGanttCell& a, const TGanttCell& b)
{
    return a.Color() == b.Color() && a.VertAlignment() == b.VertAlignment() &&
           a.HorzAlignment() == b.HorzAlignment() && a.WordWrap() == b.WordWrap() &&
           SameString(a.Text(), b.Text()) && a.Font() == b.Font() && a.SameValue(b);
}

bool SameCells(const TGanttRow& row, const TUndoCells& cells)
{
    if (row.Cells().size() != cells.Items.size())
        return false;
    for (size_t i = 0; i < cells.Items.size(); ++i)
        if (!SameCell(*row.Cells(i), *cells.Items[i]))
            return false;
    return true;
}

std::shared_ptr<const TUndoCells> CopyCells(const TGanttRow& row)
{
    auto cells = std::make_shared<TUndoCells>();
    TGanttCell::MakeCells(nullptr, nullptr, static_cast<int>(row.Cells().size()), cells->Items);
    for (size_t i = 0; i < cells->Items.size(); ++i)
        cells->Items[i]->Assign(row.Cells()[i].get());
    return cells;
}

bool SameBars(const TGanttRow& row, const TUndoBars& bars)
{
    if (row.Bars().size() != bars.Items.size())
        return false;
    for (size_t i = 0; i < bars.Items.size(); ++i)
        if (!row.Bars()[i]->SameValues(*bars.Items[i]))
            return false;
    return true;
}

std::shared_ptr<const TUndoBars> CopyBars(const TGanttRow& row)
{
    auto bars = std::make_shared<TUndoBars>();
    bars->Items.reserve(row.Bars().size());
    for (const auto& bar : row.Bars())
        if (auto copy = TGanttRow::CopyBar(*bar, nullptr))
            bars->Items.push_back(std::move(copy));
    return bars;
}

// A copy of the kind of the source, or nil.
template <typename T>
std::unique_ptr<T> CopyAs(const T* source, TGanttRow* row)
{
    if (!source)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(TGanttRow::CopyBar(*source, row).release()));
}

// Puts a snapshot's bars into a row that holds none.
void PutBars(TGanttRow& ARow, const TUndoBars& ABars)
{
    for (const auto& copy : ABars.Items)
        if (auto bar = TGanttRow::CopyBar(*copy, &ARow))
            ARow.AppendBar(std::move(bar));
}

// Sets a row's network bars to the snapshot's; a row without any in the snapshot has none.
void PutNetworkBars(TGanttRow& ARow, const TUndoNetworkBars* ANetwork)
{
    ARow.SetPertBar(ANetwork ? CopyAs(ANetwork->PertBar.get(), &ARow) : nullptr);
    ARow.SetDcaBar(ANetwork ? CopyAs(ANetwork->DcaBar.get(), &ARow) : nullptr);
    ARow.SetAOABar(ANetwork ? CopyAs(ANetwork->AOABar.get(), &ARow) : nullptr);
}

template <typename T>
bool SameBar(const T* live, const T* copy)
{
    return live ? copy && live->SameValues(*copy) : !copy;
}

bool SameNetworkBars(const TGanttRow& row, const TUndoNetworkBars& bars)
{
    return SameBar(row.PertBar(), bars.PertBar.get()) && SameBar(row.DcaBar(), bars.DcaBar.get()) &&
           SameBar(row.AOABar(), bars.AOABar.get());
}

std::shared_ptr<const TUndoNetworkBars> CopyNetworkBars(const TGanttRow& row)
{
    if (!row.PertBar() && !row.DcaBar() && !row.AOABar())
        return nullptr;
    auto bars = std::make_shared<TUndoNetworkBars>();
    bars->PertBar = CopyAs(row.PertBar(), nullptr);
    bars->DcaBar = CopyAs(row.DcaBar(), nullptr);
    bars->AOABar = CopyAs(row.AOABar(), nullptr);
    return bars;
}

// The data controller's links still are those kept, in the same order.
bool SameLinks(const TGanttDataController& controller, const std::vector<TUndoConnection>& links)
{
    if (controller.ConnectionsCount() != static_cast<int>(links.size()))
        return false;
    for (int i = 0; i < controller.ConnectionsCount(); ++i)
        if (!(controller.GetConnection(i)->Snapshot() == links[static_cast<size_t>(i)]))
            return false;
    return true;
}

TUndoRowValues ValuesOf(const TGanttRow& row)
{
    TUndoRowValues v;
    v.Visible = row.Visible();
    v.Height = row.Height();
    v.Collapsed = row.Collapsed();
    v.Folded = row.Folded();
    v.Filtered = row.Filtered();
    v.Color = row.Color();
    v.Note = row.Note();
    v.AutomaticScheduling = row.AutomaticScheduling();
    v.GoToBarID = row.GoToBarID();
    v.MileStoneTaskBar = row.MileStoneTaskBar();
    v.RowCalendarID = row.RowCalendarID();
    v.DurationDisplayMode = row.DurationDisplayMode();
    v.Order = row.Order();
    v.AllowResize = row.AllowResize();
    v.Tag = row.Tag();
    v.Tag2 = row.Tag2();
    v.Tag3 = row.Tag3();
    v.Tag4 = row.Tag4();
    return v;
}

void ApplyValues(TGanttRow& row, const TUndoRowValues& v)
{
    row.StoreVisible(v.Visible);
    row.StoreHeight(v.Height);
    row.SetCollapsed(v.Collapsed);
    row.SetFolded(v.Folded);
    row.SetFiltered(v.Filtered);
    row.SetColor(v.Color);
    row.SetNote(v.Note);
    row.SetAutomaticScheduling(v.AutomaticScheduling);
    row.SetGoToBarID(v.GoToBarID);
    row.StoreMileStoneTaskBar(v.MileStoneTaskBar);
    row.SetRowCalendarID(v.RowCalendarID);
    row.SetDurationDisplayMode(v.DurationDisplayMode);
    row.SetOrder(v.Order);
    row.SetAllowResize(v.AllowResize);
    row.SetTag(v.Tag);
    row.SetTag2(v.Tag2);
    row.SetTag3(v.Tag3);
    row.SetTag4(v.Tag4);
}

bool SameNetwork(const TGanttRow& row, const TUndoNetworkBars* network)
{
    return network ? SameNetworkBars(row, *network) : !row.PertBar() && !row.DcaBar() && !row.AOABar();
}

// The live rows depth first, as a snapshot lists them.
std::vector<TGanttRow*> RowsDepthFirst(const TCustomGanttChart& AChart)
{
    std::vector<TGanttRow*> rows;
    rows.reserve(static_cast<size_t>(AChart.AbsoluteRowCount()));
    std::vector<TGanttRow*> stack;
    for (auto it = AChart.Rows().rbegin(); it != AChart.Rows().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TGanttRow* row = stack.back();
        stack.pop_back();
        rows.push_back(row);
        for (auto it = row->Children().rbegin(); it != row->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    return rows;
}

// The live row holds what the snapshot's row holds.
bool SameRow(const TGanttRow& row, const TUndoRow& image)
{
    return row.ChildCount() == image.ChildCount && ValuesOf(row) == image.Values && SameCells(row, *image.Cells) &&
           SameBars(row, *image.Bars) && SameNetwork(row, image.NetworkBars.get());
}

// What putting a snapshot back changes of the rows: the snapshot's rows [First, Last), depth
// first, between those that the live rows share with it at the start and at the end, and whether
// the last paint drew any live row that they replace (when they replace none, a row beside
// the place they come back to).
struct TRestoredRows {
    size_t First = 0;
    size_t Last = 0;
    bool Shown = false;
};

TRestoredRows RestoredRows(const TCustomGanttChart& AChart, const std::vector<TUndoRow>& AImages)
{
    const std::vector<TGanttRow*> live = RowsDepthFirst(AChart);
    const size_t n = AImages.size();
    const size_t m = live.size();
    size_t head = 0;
    while (head < n && head < m && SameRow(*live[head], AImages[head]))
        ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && SameRow(*live[m - 1 - tail], AImages[n - 1 - tail]))
        ++tail;
    TRestoredRows restored{head, n - tail, false};
    size_t from = head;
    size_t to = m - tail;
    if (from == to) {
        from = from > 0 ? from - 1 : from;
        to = std::min(to + 1, m);
    }
    for (size_t i = from; i < to && !restored.Shown; ++i)
        restored.Shown = PaintedRow(&AChart, live[i]).Drawed;
    return restored;
}

// Brings in the restored row nearest to the rows shown: one above them becomes the first shown
// row, one below them the last fully shown one. AMade lists the new rows depth first.
void ShowNearest(TCustomGanttChart& AChart, const std::vector<std::pair<const TGanttRow*, const TUndoRow*>>& AMade,
                 const TRestoredRows& ARestored)
{
    const std::vector<TGanttRow*>& visible = AChart.VisibleRows();
    const int top = AChart.GraphType() == TGraphType::gtAOA ? AChart.AOATopRowIndex() : AChart.TopRowIndex();
    const TGanttRow* nearest = nullptr;
    int distance = 0;
    for (size_t i = ARestored.First; i < ARestored.Last; ++i) {
        const TGanttRow* row = AMade[i].first;
        const int index = row->VisibleIndex();
        // Filtered rows are not listed and cannot be scrolled to.
        if (index < 0 || index >= static_cast<int>(visible.size()) || visible[static_cast<size_t>(index)] != row)
            continue;
        if (!nearest || std::abs(index - top) < distance) {
            nearest = row;
            distance = std::abs(index - top);
        }
    }
    const int column = AChart.LeftColumnIndex();
    if (nearest && column >= 0 && column < nearest->CellCount())
        AChart.MakeVisible(nearest->GetGanttCell(column));
}

// Whether a paint has drawn the chart's rows: a chart on screen keeps what it shows through an
// undo; one nothing draws (a model without a window) takes the snapshot's rows and columns shown.
bool RowsOnScreen(const TCustomGanttChart& AChart)
{
    if (!AChart.PaintLayout())
        return false;
    for (const TGanttRow* row : AChart.VisibleRows())
        if (PaintedRow(&AChart, row).Drawed)
            return true;
    return false;
}

} // namespace

TGanttUndoRedoStack::TGanttUndoRedoStack(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TGanttUndoRedoStack::~TGanttUndoRedoStack()
{
    FUndoStack.clear();
    FRedoStack.clear();
    FDropped.clear();
}

bool TGanttUndoRedoStack::IsActive() const
{
    return FEnabled && !FBlockUndo && FMaxStackSize >= 1;
}

void TGanttUndoRedoStack::Fire(TNotifyEvent TCustomGanttChart::*AEvent)
{
    const TNotifyEvent& event = FOwner->*AEvent;
    if (event)
        event(FOwner);
}

void TGanttUndoRedoStack::DoStackChanged()
{
    if (!FEventBlock)
        Fire(&TCustomGanttChart::OnUndoRedoStackChanged);
}

// --- Blocking and groups ----------------------------------------------------------------------

bool TGanttUndoRedoStack::BlockUndo()
{
    const bool old = FBlockUndo;
    FBlockStates.push_back(old);
    FBlockUndo = true;
    return old;
}

void TGanttUndoRedoStack::EndBlockUndo()
{
    if (!FBlockStates.empty())
        FBlockStates.pop_back();
    FBlockUndo = false;
}

void TGanttUndoRedoStack::EndBlockUndo(bool AValue)
{
    if (!FBlockStates.empty())
        FBlockStates.pop_back();
    FBlockUndo = AValue;
}

void TGanttUndoRedoStack::EndBlockUndoRestoreOldValue()
{
    if (FBlockStates.empty()) {
        FBlockUndo = false;
        return;
    }
    FBlockUndo = FBlockStates.back();
    FBlockStates.pop_back();
}

void TGanttUndoRedoStack::BeginGroup()
{
    if (FGroupDepth++ == 0)
        FGroupIndex = ++FGroupCounter;
}

void TGanttUndoRedoStack::EndGroup()
{
    if (FGroupDepth > 0 && --FGroupDepth == 0)
        FGroupIndex = 0;
}

// --- Size and clearing ----------------------------------------------------------------------------

void TGanttUndoRedoStack::SetMaxStackSize(int Value)
{
    FMaxStackSize = Value;
    const size_t limit = static_cast<size_t>(std::max(Value, 0));
    bool trimmed = false;
    for (TUndoRedoStackArray* stack : {&FUndoStack, &FRedoStack})
        if (stack->size() > limit) {
            stack->erase(stack->begin(), stack->begin() + static_cast<std::ptrdiff_t>(stack->size() - limit));
            trimmed = true;
        }
    if (trimmed)
        DoStackChanged();
}

void TGanttUndoRedoStack::Clear()
{
    // The entries leave the stacks before they are freed, so that the stacks are empty while
    // they go: with the dropped ones, a slice of rows at a time, the data controller's step
    // (which may let events in) between two slices.
    for (TUndoRedoStackArray* stack : {&FRedoStack, &FUndoStack})
        while (!stack->empty()) {
            FDropped.push_back(std::move(stack->back()));
            stack->pop_back();
        }
    if (FBase)
        FDropped.push_back(std::move(FBase));
    // Nothing is left to share: the names of the snapshots' blocks would only keep their
    // memory, and the next snapshot would look up every row among them in vain.
    FLastRows.clear();
    FLastLinks.reset();
    DoStackChanged();
    TGanttDataController* controller = FOwner ? FOwner->DataController() : nullptr;
    while (FreeDropped(TGanttDataController::FreeSliceRows))
        if (controller && controller->OnFreeStep)
            controller->OnFreeStep();
}

void TGanttUndoRedoStack::TakeBaseSnapshot()
{
    if (!IsActive())
        return;
    FBase = Capture(TUndoCaption());
    // The first push would otherwise write its row list into memory fresh from the system,
    // a page fault per page while the user waits for the edit; it is touched now.
    SpareRows().resize(FBase->Rows.size());
    SpareRows().clear();
}

// --- Snapshots ------------------------------------------------------------------------------------

std::unique_ptr<TUndoRedoStackEntry> TGanttUndoRedoStack::Capture(const TUndoCaption& ACaption)
{
    auto entry = std::make_unique<TUndoRedoStackEntry>();
    entry->Caption = ACaption;
    const size_t rowCount = static_cast<size_t>(FOwner->AbsoluteRowCount());
    entry->Rows.swap(SpareRows());
    entry->Rows.reserve(rowCount);
    // While every row stands at its place of the newest snapshot, FLastRows is brought up to
    // date where it is, only blocks copied afresh written into it: a list made anew would
    // take a reference to every block and give up the old ones in a second pass over memory
    // far apart. From the first row found at another place on, the list is made anew.
    bool inPlace = true;
    std::vector<TLastRow> lastRows;
    // The rows of the newest snapshot by row, made only when a row is not at its old place.
    std::unordered_map<const TGanttRow*, const TSharedBlocks*> moved;

    std::vector<const TGanttRow*> stack;
    for (auto it = FOwner->Rows().rbegin(); it != FOwner->Rows().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const TGanttRow* row = stack.back();
        stack.pop_back();
        const size_t place = entry->Rows.size();
        TUndoRow& image = entry->Rows.emplace_back();
        image.Values = ValuesOf(*row);
        image.ChildCount = row->ChildCount();
        // Blocks that still equal the row's cells or bars of the previous snapshot are
        // shared with it.
        const TSharedBlocks* last = nullptr;
        if (place < FLastRows.size() && FLastRows[place].Row == row) {
            last = &FLastRows[place].Blocks;
        } else if (place < FLastRows.size() || !inPlace) {
            // Past the end of an intact list, a row is a new one: every row of the list stood
            // at its place before it.
            if (inPlace) {
                inPlace = false;
                lastRows.swap(FSpareLastRows);
                lastRows.reserve(rowCount);
                lastRows.assign(FLastRows.begin(), FLastRows.begin() + static_cast<std::ptrdiff_t>(place));
            }
            if (moved.empty() && !FLastRows.empty()) {
                moved.reserve(FLastRows.size());
                for (const TLastRow& lastRow : FLastRows)
                    moved.emplace(lastRow.Row, &lastRow.Blocks);
            }
            auto found = moved.find(row);
            if (found != moved.end())
                last = found->second;
        }
        std::shared_ptr<const TUndoCells> cells;
        std::shared_ptr<const TUndoBars> bars;
        std::shared_ptr<const TUndoNetworkBars> network;
        if (last) {
            cells = last->Cells.lock();
            if (cells && !SameCells(*row, *cells))
                cells.reset();
            bars = last->Bars.lock();
            if (bars && !SameBars(*row, *bars))
                bars.reset();
            network = last->NetworkBars.lock();
            const bool hasNetwork = row->PertBar() || row->DcaBar() || row->AOABar();
            if (network && (!hasNetwork || !SameNetworkBars(*row, *network)))
                network.reset();
        }
        const bool sharedCells = cells != nullptr, sharedBars = bars != nullptr, sharedNetwork = network != nullptr;
        image.Cells = cells ? std::move(cells) : CopyCells(*row);
        image.Bars = bars ? std::move(bars) : CopyBars(*row);
        image.NetworkBars = network ? std::move(network) : CopyNetworkBars(*row);
        if (!inPlace) {
            lastRows.push_back(TLastRow{row, TSharedBlocks{image.Cells, image.Bars, image.NetworkBars}});
        } else if (place == FLastRows.size()) {
            FLastRows.push_back(TLastRow{row, TSharedBlocks{image.Cells, image.Bars, image.NetworkBars}});
        } else {
            TSharedBlocks& kept = FLastRows[place].Blocks;
            if (!sharedCells)
                kept.Cells = image.Cells;
            if (!sharedBars)
                kept.Bars = image.Bars;
            if (!sharedNetwork)
                kept.NetworkBars = image.NetworkBars;
        }
        for (auto it = row->Children().rbegin(); it != row->Children().rend(); ++it)
            stack.push_back(it->get());
    }

    const TGanttColumns* columns = FOwner->Columns();
    entry->Cols.reserve(columns->Count());
    for (int i = 0; i < columns->Count(); ++i) {
        auto copy = std::make_unique<TGanttColumn>();
        copy->Assign(*columns->Items(i));
        entry->Cols.push_back(std::move(copy));
    }
    entry->Visual.TopRowIndex = FOwner->TopRowIndex();
    entry->Visual.LeftColIndex = FOwner->LeftColumnIndex();
    entry->Selection = FOwner->Selection()->SelectedRanges();
    const TGanttDataController* controller = FOwner->DataController();
    if (FLastLinks && SameLinks(*controller, *FLastLinks))
        entry->Links = FLastLinks;
    else
        entry->Links = std::make_shared<const std::vector<TUndoConnection>>(controller->SaveConnections());
    FLastLinks = entry->Links;

    if (inPlace) {
        FLastRows.erase(FLastRows.begin() + static_cast<std::ptrdiff_t>(entry->Rows.size()), FLastRows.end());
    } else {
        FLastRows.swap(lastRows);
        lastRows.clear();
        FSpareLastRows.swap(lastRows);
    }
    // What the new snapshot shares of the base it holds now; the rest of the base is stale.
    FBase.reset();
    return entry;
}

TGanttUndoRedoStack::TPreparedModel TGanttUndoRedoStack::Prepare(const TUndoRedoStackEntry& AEntry)
{
    TPreparedModel model;
    TGanttColumns* columns = FOwner->Columns();
    model.Cols.reserve(AEntry.Cols.size());
    for (const auto& copy : AEntry.Cols) {
        // Made for the chart's collection, which takes them over when the model is swapped.
        auto column = std::make_unique<TGanttColumn>(copy->PropertySelector(), columns);
        column->Assign(*copy);
        model.Cols.push_back(std::move(column));
    }

    model.Made.reserve(AEntry.Rows.size());
    // Parents with the number of children still to come.
    std::vector<std::pair<TGanttRow*, int>> open;
    for (const TUndoRow& image : AEntry.Rows) {
        std::unique_ptr<TGanttRow> owned = TGanttRow::CreateWithoutCells(FOwner);
        TGanttRow* row = owned.get();
        ApplyValues(*row, image.Values);
        row->AddCells(static_cast<int>(image.Cells->Items.size()));
        for (size_t i = 0; i < image.Cells->Items.size(); ++i)
            row->Cells()[i]->Assign(image.Cells->Items[i].get());
        PutBars(*row, *image.Bars);
        if (image.NetworkBars)
            PutNetworkBars(*row, image.NetworkBars.get());
        model.Made.emplace_back(row, &image);

        while (!open.empty() && open.back().second == 0)
            open.pop_back();
        if (open.empty()) {
            model.Rows.push_back(std::move(owned));
        } else {
            TGanttRow* parent = open.back().first;
            --open.back().second;
            row->SetParent(parent);
            parent->AppendChild(std::move(owned));
        }
        if (image.ChildCount > 0)
            open.emplace_back(row, image.ChildCount);
    }
    return model;
}

void TGanttUndoRedoStack::SwapIn(TPreparedModel& AModel, const TUndoRedoStackEntry& AEntry)
{
    TGanttDataController* controller = FOwner->DataController();
    // Nothing below can fail: the new model only takes the old one's place.
    controller->ReplaceModel(std::move(AModel.Rows), std::move(AModel.Cols), AEntry.Links.get());
    FLastLinks = AEntry.Links;
    FOwner->SetTopRowIndex(AEntry.Visual.TopRowIndex);
    FOwner->SetLeftColumnIndex(AEntry.Visual.LeftColIndex);
    FOwner->Selection()->SetSelectedRanges(AEntry.Selection);

    // The restored rows share the entry's blocks, so the next snapshot need not copy them.
    // They were made depth first, the order in which the next snapshot meets them.
    std::vector<TLastRow> lastRows;
    lastRows.reserve(AModel.Made.size());
    for (const auto& [row, image] : AModel.Made)
        lastRows.push_back(TLastRow{row, TSharedBlocks{image->Cells, image->Bars, image->NetworkBars}});
    FLastRows = std::move(lastRows);
    FBase.reset();

    if (!controller->EventsSilenced())
        FOwner->DoDataModified(FOwner, ResStr(TResId::rsClearContent));
}

// --- Pushing ----------------------------------------------------------------------------------------

bool TGanttUndoRedoStack::MergesIntoGroup(const TUndoRedoStackArray& ATarget) const
{
    return FGroupIndex != 0 && !ATarget.empty() && ATarget.back()->GroupIndex == FGroupIndex;
}

void TGanttUndoRedoStack::AppendEntry(TUndoRedoStackArray& ATarget, std::unique_ptr<TUndoRedoStackEntry> AEntry)
{
    // Also trims a stack that a lowered size left too long.
    while (!ATarget.empty() && static_cast<int>(ATarget.size()) >= FMaxStackSize) {
        Drop(std::move(ATarget.front()));
        ATarget.erase(ATarget.begin());
    }
    AEntry->GroupIndex = FGroupIndex;
    AEntry->SetID(++FID);
    ATarget.push_back(std::move(AEntry));
    Fire(&ATarget == &FRedoStack ? &TCustomGanttChart::OnPushRedo : &TCustomGanttChart::OnPushUndo);
    DoStackChanged();
}

void TGanttUndoRedoStack::PushEntry(TUndoRedoStackArray& ATarget, const TUndoCaption& ACaption, bool AClearRedo,
                                    std::shared_ptr<const TUndoChartState> AState)
{
    TChartBlockUpdateGuard block(FOwner);
    if (!IsActive())
        return;
    if (!MergesIntoGroup(ATarget)) {
        std::unique_ptr<TUndoRedoStackEntry> entry = Capture(ACaption);
        entry->ChartState = std::move(AState);
        AppendEntry(ATarget, std::move(entry));
    } else if (AState && !ATarget.back()->ChartState) {
        // The group's entry keeps the settings as they were before its first change of them.
        ATarget.back()->ChartState = std::move(AState);
    }
    if (AClearRedo)
        DropRedoStack();
}

void TGanttUndoRedoStack::DropRedoStack()
{
    while (!FRedoStack.empty()) {
        Drop(std::move(FRedoStack.back()));
        FRedoStack.pop_back();
    }
}

void TGanttUndoRedoStack::Drop(std::unique_ptr<TUndoRedoStackEntry> AEntry)
{
    if (!AEntry || AEntry->Rows.size() < FreeLaterRows)
        return;
    FDropped.push_back(std::move(AEntry));
    if (OnDropped)
        OnDropped();
}

bool TGanttUndoRedoStack::FreeDropped(int ARows)
{
    for (int freed = 0; !FDropped.empty() && freed < ARows;) {
        std::vector<TUndoRow>& rows = FDropped.back()->Rows;
        if (rows.empty()) {
            FDropped.pop_back();
            continue;
        }
        const size_t n = std::min(rows.size(), static_cast<size_t>(ARows - freed));
        rows.erase(rows.end() - static_cast<std::ptrdiff_t>(n), rows.end());
        freed += static_cast<int>(n);
    }
    // An entry whose rows are all gone goes too, so that none is left waiting for a call.
    while (!FDropped.empty() && FDropped.back()->Rows.empty())
        FDropped.pop_back();
    return !FDropped.empty();
}

void TGanttUndoRedoStack::PushUndo(const TUndoCaption& ACaption)
{
    PushEntry(FUndoStack, ACaption, true);
}

void TGanttUndoRedoStack::PushUndo(const QString& ACaption)
{
    PushUndo(TUndoCaption(ACaption));
}

void TGanttUndoRedoStack::PushUndo(const TUndoCaption& ACaption, std::shared_ptr<const TUndoChartState> AState)
{
    PushEntry(FUndoStack, ACaption, true, std::move(AState));
}

void TGanttUndoRedoStack::PushUndo(const QString& ACaption, std::shared_ptr<const TUndoChartState> AState)
{
    PushUndo(TUndoCaption(ACaption), std::move(AState));
}

void TGanttUndoRedoStack::PushRedo(const TUndoCaption& ACaption)
{
    PushEntry(FUndoStack, ACaption, false);
}

void TGanttUndoRedoStack::PushRedo(const QString& ACaption)
{
    PushRedo(TUndoCaption(ACaption));
}

// --- Undo and redo ----------------------------------------------------------------------------------

void TGanttUndoRedoStack::Step(TUndoRedoStackArray& AFrom, TUndoRedoStackArray& ATo, bool AUndo)
{
    if (!IsActive())
        return;
    {
        TChartUpdateGuard update(FOwner);
        TChartBlockUpdateGuard block(FOwner);
        if (!AFrom.empty()) {
            // A running in-place edit is stored first, without an entry of its own: it
            // belongs to the present state that the other stack keeps.
            {
                TUndoBlockGuard block(this);
                FOwner->PostTreeEditor();
            }
            const TUndoRedoStackEntry& entry = *AFrom.back();
            // Everything that can fail happens before the chart changes: the present state
            // for the other stack, and the complete model to restore.
            std::unique_ptr<TUndoRedoStackEntry> present;
            if (!MergesIntoGroup(ATo)) {
                present = Capture(entry.Caption);
                if (entry.ChartState)
                    present->ChartState = entry.ChartState->CaptureNow();
            }
            TPreparedModel model = Prepare(entry);
            const bool onScreen = RowsOnScreen(*FOwner);
            const TRestoredRows restored = onScreen ? RestoredRows(*FOwner, entry.Rows) : TRestoredRows{};
            const TViusalSettings view{FOwner->TopRowIndex(), FOwner->LeftColumnIndex()};
            SwapIn(model, entry);
            // A chart on screen keeps the rows and columns the user looks at, unless what comes
            // back lies outside them: then its row nearest to them is brought in.
            if (onScreen) {
                FOwner->SetTopRowIndex(view.TopRowIndex);
                FOwner->SetLeftColumnIndex(view.LeftColIndex);
                if (!restored.Shown)
                    ShowNearest(*FOwner, model.Made, restored);
            }
            if (entry.ChartState)
                entry.ChartState->Restore();
            if (present)
                AppendEntry(ATo, std::move(present));
            AFrom.pop_back();
            Fire(AUndo ? &TCustomGanttChart::OnUndo : &TCustomGanttChart::OnRedo);
        }
    }
    DoStackChanged();
}

void TGanttUndoRedoStack::RollBack()
{
    if (FUndoStack.empty())
        return;
    // The rows and cells stay the objects they are: callers that hold one across an edit
    // that was taken back still hold a live one.
    if (!PutBackInPlace(*FUndoStack.back()))
        PutBack(*FUndoStack.back());
    FUndoStack.pop_back();
    DoStackChanged();
}

void TGanttUndoRedoStack::PutBack(const TUndoRedoStackEntry& AEntry)
{
    TChartUpdateGuard update(FOwner);
    TChartBlockUpdateGuard block(FOwner);
    TUndoBlockGuard undoBlock(this);
    TPreparedModel model = Prepare(AEntry);
    TSilencedEvents silenced(FOwner->DataController());
    SwapIn(model, AEntry);
    if (AEntry.ChartState)
        AEntry.ChartState->Restore();
}

bool TGanttUndoRedoStack::PutBackInPlace(const TUndoRedoStackEntry& AEntry)
{
    const std::vector<TGanttRow*> rows = RowsDepthFirst(*FOwner);
    TGanttColumns* columns = FOwner->Columns();
    if (rows.size() != AEntry.Rows.size() || columns->Count() != static_cast<int>(AEntry.Cols.size()))
        return false;
    // A depth-first list with each row's number of children is the shape of the tree.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->ChildCount() != AEntry.Rows[i].ChildCount ||
            rows[i]->Cells().size() != AEntry.Rows[i].Cells->Items.size())
            return false;
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->PropertySelector() != AEntry.Cols[static_cast<size_t>(i)]->PropertySelector())
            return false;

    TChartUpdateGuard update(FOwner);
    TChartBlockUpdateGuard block(FOwner);
    TUndoBlockGuard undoBlock(this);
    TGanttDataController* controller = FOwner->DataController();
    TSilencedEvents silenced(controller);
    // As in a swap-in: the model is taken as the snapshot kept it, and bars made anew drop
    // no links on the way.
    struct TRestoring {
        TGanttDataController* Controller;
        explicit TRestoring(TGanttDataController* c) : Controller(c) { Controller->SetRestoring(true); }
        ~TRestoring() { Controller->SetRestoring(false); }
    } restoring(controller);

    bool barsMade = false;
    std::vector<TLastRow> lastRows;
    lastRows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TGanttRow& row = *rows[i];
        const TUndoRow& image = AEntry.Rows[i];
        if (!(ValuesOf(row) == image.Values))
            ApplyValues(row, image.Values);
        for (size_t c = 0; c < image.Cells->Items.size(); ++c)
            if (!SameCell(*row.Cells(c), *image.Cells->Items[c]))
                row.Cells()[c]->Assign(image.Cells->Items[c].get());
        if (!SameBars(row, *image.Bars)) {
            if (!barsMade)
                FOwner->CloseBarButtons();
            barsMade = true;
            row.ClearBars();
            PutBars(row, *image.Bars);
        }
        const TUndoNetworkBars* network = image.NetworkBars.get();
        if (!SameNetwork(row, network)) {
            if (!barsMade)
                FOwner->CloseBarButtons();
            barsMade = true;
            PutNetworkBars(row, network);
        }
        lastRows.push_back(TLastRow{&row, TSharedBlocks{image.Cells, image.Bars, image.NetworkBars}});
    }
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->Assign(*AEntry.Cols[static_cast<size_t>(i)]);
    controller->Renumber();
    controller->RebuildAbsoluteRows();
    // The links come back once their bars are in place.
    if (barsMade || !SameLinks(*controller, *AEntry.Links))
        controller->RestoreConnections(*AEntry.Links);
    FLastLinks = AEntry.Links;
    FOwner->SetTopRowIndex(AEntry.Visual.TopRowIndex);
    FOwner->SetLeftColumnIndex(AEntry.Visual.LeftColIndex);
    FOwner->Selection()->SetSelectedRanges(AEntry.Selection);
    FLastRows = std::move(lastRows);
    FBase.reset();
    if (AEntry.ChartState)
        AEntry.ChartState->Restore();
    return true;
}

void TGanttUndoRedoStack::Undo()
{
    Step(FUndoStack, FRedoStack, true);
}

void TGanttUndoRedoStack::Redo()
{
    Step(FRedoStack, FUndoStack, false);
}

void TGanttUndoRedoStack::Undo(int AIndex)
{
    StepTo(true, AIndex);
}

void TGanttUndoRedoStack::Redo(int AIndex)
{
    StepTo(false, AIndex);
}

void TGanttUndoRedoStack::StepTo(bool AUndo, int AIndex)
{
    if (!IsActive())
        return;
    {
        TChartUpdateGuard update(FOwner);
        struct TEventBlock {
            bool& Flag;
            ~TEventBlock() { Flag = false; }
        } eventBlock{FEventBlock};
        FEventBlock = true;
        const int steps = static_cast<int>((AUndo ? FUndoStack : FRedoStack).size()) - AIndex;
        for (int i = 0; i < steps; ++i)
            AUndo ? Undo() : Redo();
    }
    DoStackChanged();
}

// --- A change that may be cancelled -----------------------------------------------------------------

TUndoCancellableChange::TUndoCancellableChange(TGanttUndoRedoStack* AStack, const TUndoCaption& ACaption)
    : FStack(AStack), FRecords(AStack->IsActive()), FModified(AStack->FOwner->Modified())
{
    {
        TChartBlockUpdateGuard block(FStack->FOwner);
        FBefore = FStack->Capture(ACaption);
    }
    FOldBlock = FStack->BlockUndo();
}

TUndoCancellableChange::~TUndoCancellableChange()
{
    if (!FBlocked)
        return;
    EndBlock();
    if (!FRecords || !FStack->IsActive())
        return;
    FStack->DropRedoStack();
    // Inside an open group whose entry exists, that entry already holds an earlier state.
    if (FStack->MergesIntoGroup(FStack->FUndoStack))
        FStack->DoStackChanged();
    else
        FStack->AppendEntry(FStack->FUndoStack, std::move(FBefore));
}

void TUndoCancellableChange::EndBlock()
{
    FBlocked = false;
    FStack->EndBlockUndo(FOldBlock);
}

void TUndoCancellableChange::Cancel()
{
    if (!FBlocked)
        return;
    EndBlock();
    // A change that has already taken back its own rows leaves the model in the snapshot's
    // shape: only what differs is then written back, instead of every row made anew.
    if (!FStack->PutBackInPlace(*FBefore))
        FStack->PutBack(*FBefore);
    FStack->FOwner->SetModified(FModified);
}

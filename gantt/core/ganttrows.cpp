/*
 * Implements the gantt row: a tree node that owns its child rows, cells and bars, plus optional
 * network bars (PERT, DCA, AOA) and a lazily created extras record holding the note, the tags, the
 * go-to bar counter and the drag copies. The extras and drag records are created on the first
 * non-default write and released once every field is back at its default. Row numbers live in
 * TRowNumberText, which packs short plain numbers into a tagged integer and keeps any other text
 * as an owned heap QString. Assign builds a complete deep copy before swapping it in.
 * GetRecursivChildRows walks the tree depth first in pre-order, and SetBarIndex, Collapse, Expand
 * and GetRecursivChildBars rely on that walk.
 */
#include "ganttrows.h"

#include "ganttcalendar.h"

#include <stdexcept>

#include "aoabars.h"
#include "autodatevalues.h"
#include "dcabars.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttresources.h"
#include "ganttshadowbars.h"
#include "ganttsuite.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "mathutil.h"
#include "pertbars.h"

namespace {

// Frees the objects of an owning list from the last to the first, as the owners do.
template <typename TList>
void FreeLastToFirst(TList& list)
{
    // Each pop_back destroys the owned object at the end, so the newest entry is freed first while
    // the earlier ones are still in the list.
    while (!list.empty())
        list.pop_back();
}

// A typed copy of a network bar.
template <typename T>
std::unique_ptr<T> CopyAs(const T* ASource, TGanttRow* ARow)
{
    // A row without that network bar gives no copy.
    if (!ASource)
        return nullptr;
    // CopyBar builds a bar of the source's own dynamic type, so for a T source the downcast yields
    // a T; ownership moves from the base pointer to the typed one.
    return std::unique_ptr<T>(static_cast<T*>(TGanttRow::CopyBar(*ASource, ARow).release()));
}

// The numeration of the chart's indicator column; a row without a chart shows the running
// number.
TRowNumeration ChartNumeration(const TCustomGanttChart* AChart)
{
    // Without a chart, or without an indicator column, the continuous numeration is used.
    return AChart && AChart->IndicatorColumn() ? AChart->IndicatorColumn()->Numeration()
                                               : TRowNumeration::rnContinuous;
}

} // namespace

TGanttRow::TRowDragCopies& TGanttRow::Drag()
{
    // Creates the drag record on first use; read-only callers use Drags, which gives null instead
    // of allocating.
    std::unique_ptr<TRowDragCopies>& drag = Extras().Drag;
    if (!drag)
        drag = std::make_unique<TRowDragCopies>();
    return *drag;
}

void TGanttRow::ReleaseDragIfEmpty()
{
    const TRowDragCopies* drag = Drags();
    // The record is dropped only when no bar copies and no PERT, DCA or AOA copies remain; this
    // may leave the extras empty too, hence the next call.
    if (drag && drag->Bars.empty() && !drag->Pert && !drag->Dca && !drag->AOA) {
        FExtras->Drag.reset();
        ReleaseExtrasIfEmpty();
    }
}

bool TGanttRow::TRowExtras::Empty() const
{
    // True only when every field holds its default, so freeing the record loses nothing.
    return Note.isEmpty() && !Drag && GoToBarID == 0 && std::all_of(std::begin(Tags), std::end(Tags), [](int tag) { return tag == 0; });
}

TGanttRow::TRowExtras& TGanttRow::Extras()
{
    if (!FExtras)
        FExtras = std::make_unique<TRowExtras>();
    return *FExtras;
}

void TGanttRow::ReleaseExtrasIfEmpty()
{
    if (FExtras && FExtras->Empty())
        FExtras.reset();
}

void TGanttRow::SetTagAt(int AIndex, int AValue)
{
    // Writing a zero into a row with no extras would allocate a record just to hold a default.
    if (!FExtras && AValue == 0)
        return;
    Extras().Tags[AIndex] = AValue;
    // Releases the record when this write put the last field back to its default, e.g. resetting
    // the only non-zero tag to 0.
    ReleaseExtrasIfEmpty();
}

void TGanttRow::SetGoToBarID(int Value)
{
    if (!FExtras && Value == 0)
        return;
    Extras().GoToBarID = Value;
    ReleaseExtrasIfEmpty();
}

const QString& TGanttRow::Note() const
{
    // A static empty string lets the getter return a reference when the row has no extras.
    static const QString none;
    return FExtras ? FExtras->Note : none;
}

void TGanttRow::SetNote(const QString& Value)
{
    if (!FExtras && Value.isEmpty())
        return;
    Extras().Note = Value;
    ReleaseExtrasIfEmpty();
}

const TGanttRow::TBarList& TGanttRow::NoBars()
{
    // Shared empty list returned by reference for rows that have no bars of that kind.
    static const TBarList none;
    return none;
}

TRowNumberText& TRowNumberText::operator=(const TRowNumberText& AOther)
{
    if (this != &AOther) {
        // The old heap text is freed first; a heap text is then deep-copied, while a packed number
        // or the null state (0) is copied bit for bit.
        FreeText();
        const QString* text = AOther.Text();
        FBits = text ? reinterpret_cast<uintptr_t>(new QString(*text)) : AOther.FBits;
    }
    return *this;
}

void TRowNumberText::FreeText()
{
    delete Text();
    FBits = 0;
}

QString TRowNumberText::Get() const
{
    // A set low bit marks a packed number kept in the upper bits: "42" is stored as 42 << 1 | 1 =
    // 85, and 85 >> 1 gives back 42.
    if (FBits & 1)
        return QString::number(static_cast<int>(FBits >> 1));
    const QString* text = Text();
    // FBits of 0 stands for a null text.
    return text ? *text : QString();
}

void TRowNumberText::Set(const QString& AText)
{
    // Only the text QString::number gives back is kept as a number: "007" stays a text.
    bool plain = !AText.isEmpty() && AText.size() <= 9 && (AText.size() == 1 || AText[0] != QLatin1Char('0'));
    int number = 0;
    for (qsizetype i = 0; plain && i < AText.size(); ++i) {
        const char16_t c = AText[i].unicode();
        plain = c >= u'0' && c <= u'9';
        if (plain)
            number = number * 10 + (c - u'0');
    }
    // Any previous heap text is freed before FBits is overwritten.
    FreeText();
    // A null QString leaves FBits at 0, while an empty but non-null one is kept as a heap text.
    if (plain)
        FBits = static_cast<uintptr_t>(number) << 1 | 1;
    else if (!AText.isNull())
        FBits = reinterpret_cast<uintptr_t>(new QString(AText));
}

TGanttRow::TGanttRow(TCustomGanttChart* AOwner)
    : TGanttRow(AOwner, AOwner ? AOwner->BarIndex() : nullptr, TNoCells{})
{
    // After the delegated cell-less construction, one cell is made per chart column.
    AppendColumnCells();
}

TGanttRow::TGanttRow(TCustomGanttChart* AOwner, TGanttBarIndex* ABarIndex)
    : TGanttRow(AOwner, ABarIndex, TNoCells{})
{
    AppendColumnCells();
}

TGanttRow::TGanttRow(TCustomGanttChart* AOwner, TNoCells)
    : TGanttRow(AOwner, AOwner ? AOwner->BarIndex() : nullptr, TNoCells{})
{
}

TGanttRow::TGanttRow(TCustomGanttChart* AOwner, TGanttBarIndex* ABarIndex, TNoCells)
    : FOwner(AOwner), FBarIndex(ABarIndex)
{
    // The height comes from the chart's default row height; without a chart or view options
    // FHeight keeps its initial value.
    if (FOwner && FOwner->OptionsView())
        FHeight = FOwner->OptionsView()->DefaultRowHeight();
}

std::unique_ptr<TGanttRow> TGanttRow::CreateWithoutCells(TCustomGanttChart* AOwner)
{
    return std::unique_ptr<TGanttRow>(new TGanttRow(AOwner, TNoCells{}));
}

void TGanttRow::AppendColumnCells()
{
    if (!FOwner || !FOwner->Columns())
        return;
    // The chart stays under an update block while all of its cells are rebuilt.
    TChartBlockUpdateGuard block(FOwner);
    FCells.clear();
    // The painted cell rectangles refer to the cells just removed.
    ForgetCellRects();
    const TGanttColumns* columns = FOwner->Columns();
    AddCells(columns->Count());
    for (int i = 0; i < columns->Count(); ++i) {
        const TGanttColumn* column = columns->Items(i);
        TGanttCell* cell = FCells[i].get();
        // Each new cell takes the default alignments of the column at the same index.
        cell->SetVertAlignment(column->DefaultCellVerticalAlignment());
        cell->SetHorzAlignment(column->DefaultCellHorizontalAlignment());
    }
}

TGanttRow::~TGanttRow()
{
    // Children go first, then cells, bars and drag bar copies; the layout records, network bars
    // and extras follow.
    FreeLastToFirst(FChilds);
    FreeLastToFirst(FCells);
    FreeLastToFirst(FBars);
    if (Drags())
        FreeLastToFirst(Drags()->Bars);
    if (TGanttLayout* layout = FOwner ? FOwner->PaintLayout() : nullptr) {
        // The painters hand these records to the chart as hot objects.
        if (TRowLayout* painted = layout->Find(this)) {
            FOwner->DestroyObjCheck(&painted->Collapser);
            FOwner->DestroyObjCheck(&painted->Selector);
        }
        // The layout drops its record for this row so nothing in it refers to the freed row.
        layout->Forget(this);
    }
    FPertBar.reset();
    if (Drags())
        Drags()->Pert.reset();
    FDcaBar.reset();
    if (Drags())
        Drags()->Dca.reset();
    FAOABar.reset();
    FExtras.reset();
    // The chart is told last, once every part of the row is gone.
    if (FOwner)
        FOwner->DestroyObjCheck(this);
}

void TGanttRow::SetBarIndex(TGanttBarIndex* AIndex)
{
    std::vector<TGanttRow*> rows;
    GetRecursivChildRows(&rows);
    // The row itself is put in front of its descendants so the whole subtree gets the new index.
    rows.insert(rows.begin(), this);
    for (TGanttRow* row : rows) {
        row->FBarIndex = AIndex;
        for (const TBarList* list : {&row->Bars(), &row->OpBars()})
            for (const auto& bar : *list)
                bar->SetBarIndex(AIndex);
        // The row's own and drag-copy network bars are updated as well, skipping the ones that are
        // absent.
        for (TGanttBaseBar* bar : std::initializer_list<TGanttBaseBar*>{
                 row->FPertBar.get(), row->OpPertBar(), row->FDcaBar.get(), row->OpDcaBar(),
                 row->FAOABar.get(), row->OpAOABar()})
            if (bar)
                bar->SetBarIndex(AIndex);
    }
}

void TGanttRow::Changed()
{
    // No update is requested while the chart is loading.
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

// --- Copy --------------------------------------------------------------------------------

void TGanttRow::Assign(const TGanttRow* Source)
{
    // Copying a row onto itself would free the very data being read.
    if (!Source || Source == this)
        return;

    // The copies are made before anything of this row is freed, so that a source inside
    // this row's own subtree stays readable while it is copied.
    std::vector<std::unique_ptr<TGanttRow>> children;
    children.reserve(Source->FChilds.size());
    for (size_t i = 0; i < Source->FChilds.size(); ++i) {
        // Children are made without cells because Assign builds their cells from the source's
        // count.
        std::unique_ptr<TGanttRow> child(new TGanttRow(FOwner, FBarIndex, TNoCells{}));
        child->Assign(Source->FChilds[i].get());
        child->FParent = this;
        // Set after the child's Assign, which had copied the source's ID, so each copied child is
        // numbered by its 1-based position.
        child->FID = static_cast<int>(i) + 1;
        children.push_back(std::move(child));
    }
    std::vector<std::unique_ptr<TGanttBaseBar>> bars;
    bars.reserve(Source->FBars.size());
    // CopyBar gives null for circle nodes and unhandled types; those bars are skipped, so the copy
    // may hold fewer bars than the source.
    for (const auto& sourceBar : Source->FBars)
        if (auto bar = CopyBar(*sourceBar, this))
            bars.push_back(std::move(bar));
    std::unique_ptr<TPertBar> pertBar = CopyAs(Source->FPertBar.get(), this);
    std::unique_ptr<TDcaBar> dcaBar = CopyAs(Source->FDcaBar.get(), this);
    std::unique_ptr<TAOABar> aoaBar = CopyAs(Source->FAOABar.get(), this);
    TCellList cells;
    // As many cells as the source has, each then assigned from the source cell at the same index.
    TGanttCell::MakeCells(FOwner, this, static_cast<int>(Source->Cells().size()), cells);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->Assign(Source->FCells[i].get());

    FVisible = Source->FVisible;
    FHeight = Source->FHeight;
    FID = Source->FID;
    FLevel = Source->FLevel;
    FAbsoluteIndex = Source->FAbsoluteIndex;
    FVisibleIndex = Source->FVisibleIndex;
    FHierarchicalNumber = Source->FHierarchicalNumber;
    FContinuousNumber = Source->FContinuousNumber;
    FOrder = Source->FOrder;
    FFiltered = Source->FFiltered;
    FColor = Source->FColor;
    FRowCalendarID = Source->FRowCalendarID;
    FDurationDisplayMode = Source->FDurationDisplayMode;
    FAutomaticScheduling = Source->FAutomaticScheduling;
    // Note, tags and go-to counter go through the setters so that extras are allocated only when a
    // value is non-default.
    SetNote(Source->Note());
    FAllowResize = Source->FAllowResize;
    FSelectionMark = Source->FSelectionMark;
    SetTag(Source->Tag());
    SetTag2(Source->Tag2());
    SetTag3(Source->Tag3());
    SetTag4(Source->Tag4());
    SetGoToBarID(Source->GoToBarID());
    FMileStoneTaskBar = Source->FMileStoneTaskBar;
    FFolded = Source->FFolded;
    FCollapsed = Source->FCollapsed;

    // The children's levels follow this row's level, which was just copied.
    for (auto& child : children)
        child->FLevel = FLevel + 1;

    // After the swaps the locals hold this row's old children, bars and cells, which are freed
    // next.
    std::swap(FChilds, children);
    std::swap(FBars, bars);
    std::swap(FCells, cells);
    std::swap(FPertBar, pertBar);
    std::swap(FDcaBar, dcaBar);
    std::swap(FAOABar, aoaBar);
    FreeLastToFirst(children);
    FreeLastToFirst(bars);
    FreeLastToFirst(cells);
    // The new cells were never drawn.
    ForgetCellRects();
}

// --- Tree --------------------------------------------------------------------------------

TGanttRow* TGanttRow::GetChild(int I) const
{
    // Out-of-range indexes give null here, while GetGanttCell throws.
    if (I < 0 || I >= ChildCount())
        return nullptr;
    return FChilds[I].get();
}

TGanttRow* TGanttRow::AppendChild(std::unique_ptr<TGanttRow> AChild)
{
    // Only takes ownership; the child's FParent and FLevel are left as they are.
    FChilds.push_back(std::move(AChild));
    return FChilds.back().get();
}

int TGanttRow::GetRecursivChildRows(std::vector<TGanttRow*>* AChildRows) const
{
    if (!AChildRows)
        return 0;
    // The output is cleared first and never contains this row itself.
    AChildRows->clear();
    // Depth first without recursion: deep trees must not exhaust the stack.
    std::vector<const TGanttRow*> stack{this};
    while (!stack.empty()) {
        const TGanttRow* row = stack.back();
        stack.pop_back();
        if (row != this)
            AChildRows->push_back(const_cast<TGanttRow*>(row));
        // Children are pushed in reverse so the first child is popped first: A with children B
        // (which has C) and D yields B, C, D.
        for (auto it = row->FChilds.rbegin(); it != row->FChilds.rend(); ++it)
            stack.push_back(it->get());
    }
    return static_cast<int>(AChildRows->size());
}

int TGanttRow::GetRecursivChildBars(std::vector<TGanttBaseBar*>* AChildBars, bool AOpBars) const
{
    if (!AChildBars)
        return 0;
    std::vector<TGanttRow*> rows;
    // The output list is not cleared, so bars are appended to what it holds; this row's own bars
    // are not included.
    GetRecursivChildRows(&rows);
    for (const TGanttRow* row : rows)
        for (const auto& bar : AOpBars ? row->OpBars() : row->FBars)
            AChildBars->push_back(bar.get());
    return static_cast<int>(AChildBars->size());
}

void TGanttRow::Collapse()
{
    std::vector<TGanttRow*> descendants;
    GetRecursivChildRows(&descendants);
    // Every descendant is folded, not only the direct children.
    for (TGanttRow* row : descendants)
        row->FFolded = true;
    FCollapsed = true;
    // The event handler runs before the chart update.
    if (FOwner && FOwner->OnRowCollapse)
        FOwner->OnRowCollapse(this);
    if (FOwner)
        FOwner->Update();
}

void TGanttRow::Expand()
{
    FCollapsed = false;
    // A row that is itself folded under a collapsed ancestor keeps its children folded:
    // expanding it must not show rows whose parent is hidden.
    std::vector<TGanttRow*> descendants;
    GetRecursivChildRows(&descendants);
    // Parents come before their children in this order, so each parent's flag is final
    // when its children are decided.
    for (TGanttRow* row : descendants) {
        const TGanttRow* parent = row->FParent ? row->FParent : this;
        // E.g. expanding A whose child B is collapsed: B becomes unfolded because A is not
        // collapsed, while B's child C stays folded because B is collapsed.
        row->FFolded = parent->FCollapsed || parent->FFolded;
    }
    if (FOwner && FOwner->OnRowExpand)
        FOwner->OnRowExpand(this);
    if (FOwner)
        FOwner->Update();
}

QString TGanttRow::NumberFor(TRowNumeration ANumeration) const
{
    switch (ANumeration) {
    case TRowNumeration::rnHierarchical:
        // Hierarchical gives the hierarchical text, rnNone gives an empty string, and any other
        // value gives the continuous number.
        return FHierarchicalNumber.Get();
    case TRowNumeration::rnNone:
        return QString();
    default:
        return FContinuousNumber.Get();
    }
}

QString TGanttRow::GetNumber() const
{
    return NumberFor(ChartNumeration(FOwner));
}

int TGanttRow::VisibleHeight() const
{
    // A folded or hidden row takes no vertical space.
    return FFolded || !FVisible ? 0 : FHeight;
}

// --- Cells -------------------------------------------------------------------------------

TGanttCell* TGanttRow::GetGanttCell(int C) const
{
    if (C < 0 || C >= CellCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(C) + ")");
    return FCells[C].get();
}

int TGanttRow::IndexOfCell(const TGanttCell* ACell) const
{
    // Searches from the end; -1 when the cell is not owned by this row.
    for (int i = CellCount() - 1; i >= 0; --i)
        if (FCells[i].get() == ACell)
            return i;
    return -1;
}

TGanttCell* TGanttRow::AppendCell(std::unique_ptr<TGanttCell> ACell)
{
    FCells.emplace_back(ACell.release());
    return FCells.back().get();
}

void TGanttRow::AddCells(int ACount)
{
    TGanttCell::MakeCells(FOwner, this, ACount, FCells);
}

void TGanttRow::ReserveCells(int ACount)
{
    // A negative count reserves nothing.
    FCells.reserve(static_cast<size_t>(std::max(ACount, 0)));
}

TGanttCell* TGanttRow::AddCell()
{
    FCells.emplace_back(new TGanttCell(FOwner, this));
    return FCells.back().get();
}

TGanttCell* TGanttRow::InsertCell(int Index)
{
    // An index below 0 inserts at the front, one above the count appends; the layout is told
    // before the insertion.
    Index = std::clamp(Index, 0, CellCount());
    if (TGanttLayout* layout = FOwner ? FOwner->PaintLayout() : nullptr)
        layout->CellInserted(this, Index);
    auto it = FCells.insert(FCells.begin() + Index, TGanttCellPtr(new TGanttCell(FOwner, this)));
    return it->get();
}

void TGanttRow::DeleteCell(int Index)
{
    if (Index < 0 || Index >= CellCount())
        return;
    // The cell is freed before it leaves the list, so that its position is still known to
    // the code its destructor calls.
    FCells[Index].reset();
    FCells.erase(FCells.begin() + Index);
    if (TGanttLayout* layout = FOwner ? FOwner->PaintLayout() : nullptr)
        layout->CellDeleted(this, Index);
}

void TGanttRow::MoveCell(int ACurIndex, int ANewIndex)
{
    const int count = CellCount();
    // Out-of-range indexes or an unchanged position do nothing.
    if (ACurIndex < 0 || ANewIndex < 0 || ACurIndex >= count || ANewIndex >= count || ACurIndex == ANewIndex)
        return;
    MoveItem(FCells, ACurIndex, ANewIndex);
    if (TGanttLayout* layout = FOwner ? FOwner->PaintLayout() : nullptr)
        layout->CellMoved(this, ACurIndex, ANewIndex);
}

void TGanttRow::ClearCells()
{
    // Frees all cells last to first and drops their painted rectangles.
    FreeLastToFirst(FCells);
    ForgetCellRects();
}

void TGanttRow::ForgetCellRects()
{
    if (TGanttLayout* layout = FOwner ? FOwner->PaintLayout() : nullptr)
        if (TRowLayout* painted = layout->Find(this))
            painted->CellRects.clear();
}

void TGanttRow::ApplyVisualFrom(const TGanttRow* AGanttRow)
{
    TChartUpdateGuard update(FOwner);
    // The guard is created before the early return, so it covers every path.
    if (!AGanttRow || AGanttRow == this)
        return;
    SetHeight(AGanttRow->FHeight);
    FColor = AGanttRow->FColor;
    // Cell styles are copied only when both rows have the same cell count; otherwise only height
    // and colour change.
    if (CellCount() != AGanttRow->CellCount())
        return;
    for (int i = 0; i < CellCount(); ++i) {
        TGanttCell* cell = FCells[i].get();
        const TGanttCell* from = AGanttRow->Cells(i);
        cell->SetColor(from->Color());
        cell->SetFont(from->Font());
        cell->SetWordWrap(from->WordWrap());
        cell->SetVertAlignment(from->VertAlignment());
        cell->SetHorzAlignment(from->HorzAlignment());
    }
}

// --- Bars --------------------------------------------------------------------------------

int TGanttRow::BarCount(TGanttBarTypeSet ABarSet) const
{
    int count = 0;
    // Only bars in FBars are counted; the network bars held in their own fields are not.
    for (const auto& bar : FBars)
        if (ABarSet.Contains(bar->BarType()))
            ++count;
    return count;
}

TGanttBaseBar* TGanttRow::AppendBar(std::unique_ptr<TGanttBaseBar> ABar)
{
    FBars.push_back(std::move(ABar));
    return FBars.back().get();
}

TGanttBaseBar* TGanttRow::AppendOpBar(std::unique_ptr<TGanttBaseBar> ABar)
{
    // Drag bar copies live in the drag record, which Drag creates if needed.
    TBarList& copies = Drag().Bars;
    copies.push_back(std::move(ABar));
    return copies.back().get();
}

namespace {
std::unique_ptr<TGanttBaseBar> TakeFrom(std::vector<std::unique_ptr<TGanttBaseBar>>& AList, const TGanttBaseBar* ABar)
{
    // Matches by identity; the bar leaves the list without being freed and the caller becomes its
    // owner, or gets null when it is not in the list.
    const auto it = std::find_if(AList.begin(), AList.end(), [&](const auto& bar) { return bar.get() == ABar; });
    if (it == AList.end())
        return nullptr;
    std::unique_ptr<TGanttBaseBar> owned = std::move(*it);
    AList.erase(it);
    return owned;
}
} // namespace

std::unique_ptr<TGanttBaseBar> TGanttRow::TakeBar(const TGanttBaseBar* ABar)
{
    return TakeFrom(FBars, ABar);
}

std::unique_ptr<TGanttBaseBar> TGanttRow::TakeOpBar(const TGanttBaseBar* ABar)
{
    // Without a drag record there are no drag bar copies to take.
    return Drags() ? TakeFrom(Drags()->Bars, ABar) : nullptr;
}

void TGanttRow::ClearBars()
{
    FreeLastToFirst(FBars);
}

TGanttBaseBar* TGanttRow::GetBar(int I) const
{
    if (I < 0 || I >= BarCount())
        return nullptr;
    return FBars[I].get();
}

std::unique_ptr<TGanttBaseBar> TGanttRow::CreateBar(TGanttBarType ABarType, TGanttRow* ARow,
                                                     TDateTime AStartDate, TDateTime AEndDate)
{
    switch (ABarType) {
    case TGanttBarType::btBaseBar:
        // The base type cannot be built; types not listed give null.
        throw std::logic_error("Objects of the abstract GanttBaseBar class could not be created.");
    case TGanttBarType::btTaskBar:
        return std::make_unique<TGanttTaskBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btSummaryBar:
        return std::make_unique<TGanttSummaryBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btProgressBar:
        return std::make_unique<TGanttProgressBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btMileStoneBar:
        return std::make_unique<TGanttMileStoneBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btTextBar:
        return std::make_unique<TGanttTextBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btImageBar:
        return std::make_unique<TGanttImageBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btShadowTaskBar:
        return std::make_unique<TGanttShadowTaskBar>(AStartDate, AEndDate, ARow);
    case TGanttBarType::btShadowProgressBar:
        return std::make_unique<TGanttShadowProgressBar>(AStartDate, AEndDate, ARow);
    default:
        return nullptr;
    }
}

std::unique_ptr<TGanttBaseBar> TGanttRow::CopyBar(const TGanttBaseBar& ASource, TGanttRow* ARow, bool AOpCopy)
{
    const TDateTime start = ASource.StartDate();
    const TDateTime end = ASource.GetEndDate();
    std::unique_ptr<TGanttBaseBar> bar;
    // Network bar classes are checked before BarType so they get their own class; circle nodes are
    // never copied.
    if (dynamic_cast<const TPertBar*>(&ASource))
        bar = std::make_unique<TPertBar>(start, end, ARow);
    else if (dynamic_cast<const TDcaBar*>(&ASource))
        bar = std::make_unique<TDcaBar>(start, end, ARow);
    else if (dynamic_cast<const TAOABar*>(&ASource))
        bar = std::make_unique<TAOABar>(start, end, ARow);
    else if (dynamic_cast<const TCircleNode*>(&ASource))
        return nullptr;
    else
        bar = CreateBar(ASource.BarType(), ARow, start, end);
    if (!bar)
        return nullptr;
    // The drag-copy flag is set before Assign copies the source's state into the bar.
    if (AOpCopy)
        bar->SetOpIsOpBar(true);
    bar->Assign(ASource);
    return bar;
}

void TGanttRow::DeselectBars()
{
    for (const auto& bar : FBars)
        bar->SetSelected(false);
    // Network bars and their start and end circle nodes are deselected as well.
    if (FPertBar)
        FPertBar->SetSelected(false);
    if (FDcaBar) {
        FDcaBar->SetSelected(false);
        FDcaBar->DCAStartCircleNode()->SetSelected(false);
        FDcaBar->DCAEndCircleNode()->SetSelected(false);
    }
    if (FAOABar) {
        FAOABar->SetSelected(false);
        FAOABar->AOAStartCircleNode()->SetSelected(false);
        FAOABar->AOAEndCircleNode()->SetSelected(false);
    }
}

TGanttSummaryBar* TGanttRow::GetSummaryBar() const
{
    // The first summary bar in list order, or null.
    for (const auto& bar : FBars)
        if (auto* summary = dynamic_cast<TGanttSummaryBar*>(bar.get()))
            return summary;
    return nullptr;
}

TGanttSummaryBar* TGanttRow::GetOpSummaryBar() const
{
    for (const auto& bar : OpBars())
        if (auto* summary = dynamic_cast<TGanttSummaryBar*>(bar.get()))
            return summary;
    return nullptr;
}

void TGanttRow::SetPertBar(std::unique_ptr<TPertBar> Value)
{
    FPertBar = std::move(Value);
}

void TGanttRow::SetDcaBar(std::unique_ptr<TDcaBar> Value)
{
    FDcaBar = std::move(Value);
}

void TGanttRow::SetAOABar(std::unique_ptr<TAOABar> Value)
{
    FAOABar = std::move(Value);
}

void TGanttRow::SetOpDcaBar(std::unique_ptr<TDcaBar> Value)
{
    Drag().Dca = std::move(Value);
    // Storing a null DCA copy may leave the drag record empty, and then it is released.
    ReleaseDragIfEmpty();
}

void TGanttRow::FreePertBar()
{
    FPertBar.reset();
}

void TGanttRow::FreeDcaBar()
{
    FDcaBar.reset();
}

void TGanttRow::FreeAOABar()
{
    FAOABar.reset();
}

TDCACircleNode* TGanttRow::Dca_StartCircleNode_OpBar() const
{
    return OpDcaBar() ? OpDcaBar()->DCAStartCircleNode() : nullptr;
}

TDCACircleNode* TGanttRow::Dca_EndCircleNode_OpBar() const
{
    return OpDcaBar() ? OpDcaBar()->DCAEndCircleNode() : nullptr;
}

TAOACircleNode* TGanttRow::AOA_StartCircleNode_OpBar() const
{
    return OpAOABar() ? OpAOABar()->AOAStartCircleNode() : nullptr;
}

TAOACircleNode* TGanttRow::AOA_EndCircleNode_OpBar() const
{
    return OpAOABar() ? OpAOABar()->AOAEndCircleNode() : nullptr;
}

void TGanttRow::FormatDuration(double ADays, double& ANumber, QString& AText) const
{
    double n = ADays;
    TResId singular = TResId::rsUnitDay;
    TResId plural = TResId::rsUnitDays;
    switch (DurationDisplayMode()) {
    case TSpinDurationMode::dmHours:
        n = ADays * 24;
        singular = TResId::rsUnitHour;
        plural = TResId::rsUnitHours;
        break;
    case TSpinDurationMode::dmWeeks:
        n = ADays / 7;
        singular = TResId::rsUnitWeek;
        plural = TResId::rsUnitWeeks;
        break;
    default:
        break;
    }
    // Rounded half-even to hundredths: 10 days in weeks is 1.428571..., times 100 is 142.857,
    // rounded to 143, giving 1.43.
    ANumber = static_cast<double>(RoundHalfEven64(n * 100)) / 100;
    // Only values above 1 take the plural unit, so 1 and 0.5 use the singular.
    AText = TAutoDateValues::DurationText(ANumber, ANumber > 1 ? plural : singular);
}

namespace {

template <typename Pred>
TDateTime EarliestStart(const std::vector<std::unique_ptr<TGanttBaseBar>>& bars, Pred include)
{
    // Starts of 0 or below count as "no bar".
    TDateTime result = 0;
    for (const auto& bar : bars) {
        if (!include(*bar))
            continue;
        const TDateTime start = bar->StartDate();
        // E.g. starts 0, 45000 and 44990 give 44990; when no included bar has a positive start the
        // result stays 0.
        if (start > 0 && (start < result || result == 0))
            result = start;
    }
    return result;
}

template <typename Pred>
TDateTime LatestEnd(const std::vector<std::unique_ptr<TGanttBaseBar>>& bars, Pred include)
{
    TDateTime result = 0;
    // Stays 0 when no included bar ends after 0.
    for (const auto& bar : bars)
        if (include(*bar) && bar->GetEndDate() > result)
            result = bar->GetEndDate();
    return result;
}

} // namespace

TDateTime TGanttRow::GetStartDate() const
{
    return EarliestStart(FBars, [](const TGanttBaseBar&) { return true; });
}

TDateTime TGanttRow::GetStartDate(TGanttBarTypeSet AIncludeBars) const
{
    // Only bars whose type is in the set are considered.
    return EarliestStart(FBars, [&](const TGanttBaseBar& bar) { return AIncludeBars.Contains(bar.BarType()); });
}

TDateTime TGanttRow::GetEndDate() const
{
    return LatestEnd(FBars, [](const TGanttBaseBar&) { return true; });
}

TDateTime TGanttRow::GetEndDate(TGanttBarTypeSet AIncludeBars) const
{
    return LatestEnd(FBars, [&](const TGanttBaseBar& bar) { return AIncludeBars.Contains(bar.BarType()); });
}

bool TGanttRow::HasMultiRowBar() const
{
    for (const auto& bar : FBars)
        if (MultiRowBarTypes.Contains(bar->BarType()))
            return true;
    return false;
}

TDateTime TGanttRow::NextGoToBarStart()
{
    const int last = GoToBarID();
    // GoToBarID holds the index of the next bar to visit: with 3 bars, ID 2 returns bar 2's start
    // and stores 3.
    if (last >= 0 && last < BarCount()) {
        SetGoToBarID(last + 1);
        return FBars[last]->StartDate();
    }
    // An ID at or past the bar count, or negative, wraps around: bar 0 is returned and 1 stored;
    // with no bars 0 is returned and the ID stays 0.
    SetGoToBarID(0);
    if (FBars.empty())
        return 0;
    SetGoToBarID(1);
    return FBars[0]->StartDate();
}

// --- Row state ---------------------------------------------------------------------------

void TGanttRow::SetVisible(bool Value)
{
    FVisible = Value;
    Changed();
}

void TGanttRow::SetHeight(int Value)
{
    FHeight = Value;
    Changed();
}

void TGanttRow::SetMileStoneTaskBar(bool Value)
{
    FMileStoneTaskBar = Value;
    Changed();
}

void TGanttRow::UnfilterWithAncestors()
{
    // The row and every ancestor are unfiltered so the path down to it can be shown.
    for (TGanttRow* row = this; row; row = row->FParent)
        row->FFiltered = false;
}

TGanttRowCalendar* TGanttRow::RowCalendar() const
{
    // A negative ID means no row calendar.
    if (FRowCalendarID < 0 || !FOwner || !FOwner->RowCalendarRepository())
        return nullptr;
    return FOwner->RowCalendarRepository()->FindItemID(FRowCalendarID);
}

void TGanttRow::SetRowCalendar(const TGanttRowCalendar* Value)
{
    // Clearing the calendar stores -1.
    FRowCalendarID = Value ? Value->ID() : -1;
}

TGanttCalendar* TGanttRow::GetCalendar() const
{
    // The row's own calendar wins; otherwise the chart's base calendar, or null without a chart.
    if (TGanttRowCalendar* own = RowCalendar())
        return own;
    return FOwner ? FOwner->BaseCalendar() : nullptr;
}

// The row's drag copies, its collision test and its automatic start, end and duration cells.

#include <algorithm>
#include <bit>
#include <cmath>

#include "aoabars.h"
#include "autodatevalues.h"
#include "dcabars.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttsummarybar.h"
#include "pertbars.h"

namespace {

// The bars an automatic cell sums when its column has no settings of its kind.
const TGanttBarTypeSet DefaultAutoBars{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar};

// Date differences carry residue of the sums they come from; they are whole days within this.
constexpr double DayResidue = OneMillisecond / 2;

// A drag copy of a bar for ARow: start, end, working duration and the bar it stands for.
std::unique_ptr<TGanttBaseBar> MakeOpCopy(const TGanttBaseBar& ABar, TGanttRow* ARow)
{
    // CopyBar with AOpCopy set makes the copy a drag copy from the start, so it registers among
    // the copies only; it returns nil for an event circle, which the caller then passes over.
    std::unique_ptr<TGanttBaseBar> copy = TGanttRow::CopyBar(ABar, ARow, true);
    if (!copy)
        return nullptr;
    // The copy records the real bar's values at the moment of copying; for example, a bar from day
    // 10 to day 13 gets OpStart 10, OpEnd 13 and OpDuration 3, next to its working duration.
    copy->SetOpStart(ABar.StartDate());
    copy->SetOpEnd(ABar.GetEndDate());
    copy->SetOpEffective(ABar.GetEffectiveDuration());
    copy->SetOpDuration(ABar.GetEndDate() - ABar.StartDate());
    // The back reference ties the copy to the real bar it stands for.
    copy->SetOpBarRef(&ABar);
    return copy;
}

// Copies a network bar held in a typed owner. A nil source gives nil. CopyBar returns a bar of the
// source's own kind behind a base pointer, so the cast back to T holds. Unlike MakeOpCopy, no Op
// dates are set, only the back reference.
template <typename T>
std::unique_ptr<T> MakeTypedOpCopy(const T* ABar, TGanttRow* ARow)
{
    if (!ABar)
        return nullptr;
    std::unique_ptr<TGanttBaseBar> copy = TGanttRow::CopyBar(*ABar, ARow, true);
    copy->SetOpBarRef(ABar);
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

// Visits every bar whose kind is in ASet, in list order; an empty set visits none.
template <typename Bars, typename Visit>
void ForBarsIn(const Bars& ABars, TGanttBarTypeSet ASet, Visit visit)
{
    for (const auto& bar : ABars)
        if (ASet.Contains(bar->BarType()))
            visit(*bar);
}

TDateTime EarliestStartOf(const std::vector<std::unique_ptr<TGanttBaseBar>>& ABars, TGanttBarTypeSet ASet)
{
    // 0 stands for no start. Starts at or below 0 are skipped, so with starts 0, 5 and 3 the
    // result is 3.
    TDateTime result = 0;
    ForBarsIn(ABars, ASet, [&](const TGanttBaseBar& bar) {
        if (bar.StartDate() > 0 && (result == 0 || bar.StartDate() < result))
            result = bar.StartDate();
    });
    return result;
}

TDateTime LatestEndOf(const std::vector<std::unique_ptr<TGanttBaseBar>>& ABars, TGanttBarTypeSet ASet)
{
    // Starts at 0, so it stays 0 without bars of the set, and also when every end is at or below
    // 0.
    TDateTime result = 0;
    ForBarsIn(ABars, ASet, [&](const TGanttBaseBar& bar) { result = std::max(result, bar.GetEndDate()); });
    return result;
}

// The four ways a range from S to E overlaps a bar from s to e; touching from outside is none.
bool RangesCollide(TDateTime S, TDateTime E, TDateTime s, TDateTime e)
{
    // With a range from 4 to 6 and a bar from 5 to 8, the first clause holds. With a range from 2
    // to 5 and the same bar, no clause holds (5 < 5 fails), so touching at an end is no collision.
    return (S < s && s < E && E < e) || (s < S && S < e && e < E) || (S <= s && E >= e) ||
           (s <= S && S <= e && s <= E && E <= e);
}

QString NumberText(double AValue)
{
    // Up to 15 significant digits with no group separator, so 1500 is written without a thousands
    // mark.
    return TAutoDateValues::NumberLocale().toString(AValue, 'g', 15);
}

// A real bar carries no drag marks once a drag is over: they would seed later schedules.
void ClearDragMarks(TGanttBaseBar& ABar)
{
    // The three marks are the bar's own drag mark, its connection mark and its summary-bar mark.
    ABar.SetOpActive(false);
    ABar.SetOpActiveConn(false);
    ABar.SetOpActiveSumBar(false);
}

// The innermost live TAutoDateValues of this thread, or nil outside any; without one, every helper
// below computes its result anew without caching.
thread_local TAutoDateValues* CurrentAutoDateValues = nullptr;

} // namespace

// Each instance becomes the current one and remembers the one it hides. Scopes must nest, because
// the destructor puts back whatever was current at construction.
TAutoDateValues::TAutoDateValues() : FOuter(CurrentAutoDateValues)
{
    CurrentAutoDateValues = this;
}

TAutoDateValues::~TAutoDateValues()
{
    CurrentAutoDateValues = FOuter;
}

QVariant TAutoDateValues::Of(TDateTime ADate)
{
    // Outside a scope, each call builds a new QVariant.
    TAutoDateValues* values = CurrentAutoDateValues;
    if (!values)
        return QVariant(ToQDateTime(ADate));
    // Keyed by the exact bits: equal keys are equal dates.
    const auto key = std::bit_cast<std::uint64_t>(ADate);
    // The slots are allocated on first use, so a scope that never converts a date allocates
    // nothing.
    if (!values->FSlots)
        values->FSlots = std::make_unique<std::array<TSlot, SlotCount>>();
    // The multiply scatters the key bits, and the shift keeps the top 10 bits, giving a slot from
    // 0 to 1023. Two dates that share a slot overwrite each other.
    TSlot& slot = (*values->FSlots)[(key * 0x9E3779B97F4A7C15ull) >> 54];
    static_assert(SlotCount == std::size_t(1) << 10);
    // An invalid value marks a slot that was never filled, so the key check alone cannot match an
    // empty slot by chance.
    if (!slot.Value.isValid() || slot.Key != key) {
        slot.Key = key;
        slot.Value = QVariant(ToQDateTime(ADate));
    }
    return slot.Value;
}

QString TAutoDateValues::DurationText(double ANumber, TResId AUnit)
{
    auto make = [&] {
        return NumberLocale().toString(ANumber, 'g', 15) + QLatin1Char(' ') + ResStr(AUnit);
    };
    TAutoDateValues* values = CurrentAutoDateValues;
    if (!values)
        return make();
    // Keyed by the number's exact bits, like the dates above.
    const auto key = std::bit_cast<std::uint64_t>(ANumber);
    if (!values->FDurations)
        values->FDurations = std::make_unique<std::array<TDurationSlot, DurationSlotCount>>();
    static_assert(DurationSlotCount == std::size_t(1) << 6);
    // The top 6 bits select one of 64 slots.
    TDurationSlot& slot = (*values->FDurations)[(key * 0x9E3779B97F4A7C15ull) >> 58];
    // The unit is part of the match, because the same number written in hours and in days gives
    // different text. An empty text marks an unused slot.
    if (slot.Text.isEmpty() || slot.Key != key || slot.Unit != AUnit) {
        slot.Key = key;
        slot.Unit = AUnit;
        slot.Text = make();
    }
    return slot.Text;
}

QString TAutoDateValues::DateText(TAutoStartEndCellDisplayMode AMode, TDateTime ADate)
{
    TAutoDateValues* values = CurrentAutoDateValues;
    const bool dayOnly = AMode == TAutoStartEndCellDisplayMode::acdmDays || AMode == TAutoStartEndCellDisplayMode::acdmDate;
    // Only the two day-only modes are cached; every other mode is formatted on each call.
    if (!values || !dayOnly)
        return AutoStartEndCellText(AMode, ADate);
    // These modes write the day alone, so its year, month and day are the whole key.
    int y = 0, m = 0, d = 0;
    DecodeDate(ADate, y, m, d);
    // The key packs the date as year*512 + month*32 + day. Month stays below 16 and day below 32,
    // so distinct days give distinct keys; for example, month 3 day 5 of year y gives y*512 + 101.
    const std::int64_t key = (static_cast<std::int64_t>(y) * 16 + m) * 32 + d;
    if (!values->FDays)
        values->FDays = std::make_unique<std::array<TDaySlot, DaySlotCount>>();
    static_assert(DaySlotCount == std::size_t(1) << 6);
    TDaySlot& slot = (*values->FDays)[(static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 58];
    // A null text marks a slot that was never filled.
    if (slot.Key != key || slot.Text.isNull()) {
        slot.Key = key;
        slot.Text = AutoStartEndCellText(AMode, ADate);
    }
    return slot.Text;
}

const QLocale& TAutoDateValues::NumberLocale()
{
    // Made again when the helpers' locale changes (a test pins another one).
    static QLocale source;
    // Starts as a copy of the default QLocale; `source` records which locale `number` was last
    // built from.
    static QLocale number = [] {
        QLocale l = source;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    const QLocale& current = LocaleDateFormats().Locale;
    // On every call the locale in use is compared with the one last seen, and the number locale is
    // rebuilt only after a change. The same static object is returned each time.
    if (!(current == source)) {
        source = current;
        number = current;
        number.setNumberOptions(QLocale::OmitGroupSeparator);
    }
    return number;
}

// --- Drag copies -------------------------------------------------------------------------------

void TGanttRow::CreateOpBars()
{
    // Every earlier copy goes first, both the bar copies and the three network copies.
    ClearOpBars();
    FreeOpPertBar();
    FreeOpDcaBar();
    FreeOpAOABar();
    // Drag() allocates the copy holder. The release at the end frees it again when nothing was
    // copied, as on a row with no bars and no network bars.
    TRowDragCopies& drag = Drag();
    for (const auto& bar : FBars)
        if (auto copy = MakeOpCopy(*bar, this))
            drag.Bars.push_back(std::move(copy));
    drag.Pert = MakeTypedOpCopy(FPertBar.get(), this);
    drag.Dca = MakeTypedOpCopy(FDcaBar.get(), this);
    if (drag.Dca) {
        // CopyBar copies the event circles along with their activity, so each copied circle is
        // pointed back at the real activity's circle here.
        drag.Dca->DCAStartCircleNode()->SetOpBarRef(FDcaBar->DCAStartCircleNode());
        drag.Dca->DCAEndCircleNode()->SetOpBarRef(FDcaBar->DCAEndCircleNode());
    }
    drag.AOA = MakeTypedOpCopy(FAOABar.get(), this);
    if (drag.AOA) {
        drag.AOA->AOAStartCircleNode()->SetOpBarRef(FAOABar->AOAStartCircleNode());
        drag.AOA->AOAEndCircleNode()->SetOpBarRef(FAOABar->AOAEndCircleNode());
    }
    ReleaseDragIfEmpty();
}

void TGanttRow::CreateOpBarOfBar(TGanttBaseBar* ABar)
{
    // Only the bar copies are cleared; network copies stay. The bar is matched by pointer, so a
    // bar of another row leaves the row with no copy.
    ClearOpBars();
    for (const auto& bar : FBars) {
        if (bar.get() != ABar)
            continue;
        if (auto copy = MakeOpCopy(*bar, this))
            Drag().Bars.push_back(std::move(copy));
        return;
    }
}

void TGanttRow::CreateChangeRowOpBar(TGanttBaseBar* ABar)
{
    if (!ABar)
        return;
    // The model is taken before the clear, so ABar may even be one of this row's own copies. The
    // model itself is freed on return.
    std::unique_ptr<TGanttBaseBar> model = CopyBar(*ABar, this, true);
    ClearOpBars();
    if (model)
        Drag().Bars.push_back(CopyBar(*model, this, true));
}

void TGanttRow::AddMultiRowOpBar(TGanttBaseBar* ABar)
{
    if (!ABar)
        return;
    // A copy is matched by GUID. An existing copy takes ABar's values through Assign and keeps its
    // place in the list.
    for (const auto& copy : OpBars())
        if (copy->GUID() == ABar->GUID()) {
            copy->Assign(*ABar);
            return;
        }
    // A new copy is made through CopyBar directly, so none of its Op values are seeded.
    if (auto copy = CopyBar(*ABar, this, true))
        Drag().Bars.push_back(std::move(copy));
}

void TGanttRow::RemoveOpBarByGUID(const TGUID& AGUID)
{
    if (!Drags())
        return;
    TBarList& copies = Drags()->Bars;
    // The search runs from the last copy backwards. std::next(it).base() is the forward iterator
    // to that same element. The holder is not released here, even when the list ends up empty.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        if ((*it)->GUID() == AGUID) {
            copies.erase(std::next(it).base());
            return;
        }
}

TGanttSummaryBar* TGanttRow::AddOpSummaryBar(TDateTime AStartDate, TDateTime AEndDate)
{
    // Reversed dates are swapped, so (10, 4) gives a summary copy from 4 to 10.
    if (AStartDate > AEndDate)
        std::swap(AStartDate, AEndDate);
    auto summary = std::make_unique<TGanttSummaryBar>(AStartDate, AEndDate, this);
    summary->SetOpIsOpBar(true);
    // The copy list owns the summary bar; the returned pointer stays good only while that copy
    // exists.
    TGanttSummaryBar* result = summary.get();
    Drag().Bars.push_back(std::move(summary));
    return result;
}

void TGanttRow::ClearOpBars()
{
    if (!Drags())
        return;
    // Copies are freed last to first. The holder is then freed if the network copies are gone too.
    while (!Drags()->Bars.empty())
        Drags()->Bars.pop_back();
    ReleaseDragIfEmpty();
}

void TGanttRow::FreeOpPertBar()
{
    // Each Free resets one network copy and frees the holder when nothing else is left in it.
    if (Drags()) {
        Drags()->Pert.reset();
        ReleaseDragIfEmpty();
    }
}

void TGanttRow::FreeOpDcaBar()
{
    if (Drags()) {
        Drags()->Dca.reset();
        ReleaseDragIfEmpty();
    }
}

void TGanttRow::FreeOpAOABar()
{
    if (Drags()) {
        Drags()->AOA.reset();
        ReleaseDragIfEmpty();
    }
}

void TGanttRow::ResetOpActiveFlags()
{
    // Only the real bars are touched; the copies keep their marks.
    for (const auto& bar : FBars)
        ClearDragMarks(*bar);
}

void TGanttRow::CommitOpBars()
{
    for (const auto& copy : OpBars()) {
        // A copy finds its real bar by GUID, not by its back reference.
        const auto real = std::find_if(FBars.begin(), FBars.end(),
                                       [&](const auto& bar) { return bar->GUID() == copy->GUID(); });
        if (real != FBars.end()) {
            (*real)->Assign(*copy);
            ClearDragMarks(**real);
            continue;
        }
        // The copy came from another row (a bar that spans rows moved here) or is new: the bar
        // is made here first, so that its GUID never leaves the chart, and then leaves the row
        // that no longer holds a copy of it.
        TGanttBaseBar* moved = FOwner ? FOwner->FindBarByGUID(copy->GUID()) : nullptr;
        // AOpCopy false makes a real bar that registers under the copy's GUID.
        std::unique_ptr<TGanttBaseBar> bar = CopyBar(*copy, this, false);
        if (!bar)
            continue;
        ClearDragMarks(*bar);
        FBars.push_back(std::move(bar));
        TGanttRow* source = moved ? moved->Row() : nullptr;
        if (!source || source == this)
            continue;
        // When the source row still holds a copy with this GUID, the bar spans both rows and stays
        // in the source as well. Otherwise the old bar is erased there, which frees it.
        const bool copyStayed = std::any_of(source->OpBars().begin(), source->OpBars().end(),
                                            [&](const auto& c) { return c->GUID() == copy->GUID(); });
        const auto old = std::find_if(source->FBars.begin(), source->FBars.end(),
                                      [&](const auto& b) { return b.get() == moved; });
        if (!copyStayed && old != source->FBars.end())
            source->FBars.erase(old);
    }
    // The data controller is told only when a PERT or a DCA copy meets a real network bar; AOA
    // changes alone do not notify it. The notice comes before the values are taken over.
    if ((OpPertBar() && FPertBar) || (OpDcaBar() && FDcaBar))
        if (TGanttDataController* controller = FOwner ? FOwner->DataController() : nullptr)
            controller->NetworkNodesChanged();
    if (OpPertBar() && FPertBar)
        FPertBar->Assign(*OpPertBar());
    if (OpDcaBar() && FDcaBar) {
        FDcaBar->Assign(*OpDcaBar());
        // The event circles take their copies' values one by one, after the activity.
        FDcaBar->DCAStartCircleNode()->Assign(*OpDcaBar()->DCAStartCircleNode());
        FDcaBar->DCAEndCircleNode()->Assign(*OpDcaBar()->DCAEndCircleNode());
    }
    if (OpAOABar() && FAOABar) {
        FAOABar->Assign(*OpAOABar());
        FAOABar->AOAStartCircleNode()->Assign(*OpAOABar()->AOAStartCircleNode());
        FAOABar->AOAEndCircleNode()->Assign(*OpAOABar()->AOAEndCircleNode());
    }
}

// --- Queries -----------------------------------------------------------------------------------

int TGanttRow::OpBarCount(TGanttBarTypeSet ABarSet) const
{
    int count = 0;
    // OpBars() is an empty list when no holder exists, so every query over copies gives 0 then.
    ForBarsIn(OpBars(), ABarSet, [&](const TGanttBaseBar&) { ++count; });
    return count;
}

TDateTime TGanttRow::GetOpStartDate(TGanttBarTypeSet ABarSet) const
{
    return EarliestStartOf(OpBars(), ABarSet);
}

TDateTime TGanttRow::GetOpEndDate(TGanttBarTypeSet ABarSet) const
{
    return LatestEndOf(OpBars(), ABarSet);
}

double TGanttRow::OpDurationSum(TGanttBarTypeSet ABarSet) const
{
    double sum = 0;
    // GetDuration is the calendar span; the working-duration sums below use GetEffectiveDuration
    // instead.
    ForBarsIn(OpBars(), ABarSet, [&](const TGanttBaseBar& bar) { sum += bar.GetDuration(); });
    return sum;
}

double TGanttRow::OpEffectiveDurationSum(TGanttBarTypeSet ABarSet) const
{
    double sum = 0;
    ForBarsIn(OpBars(), ABarSet, [&](const TGanttBaseBar& bar) { sum += bar.GetEffectiveDuration(); });
    return sum;
}

double TGanttRow::DurationSum(TGanttBarTypeSet ABarSet) const
{
    double sum = 0;
    ForBarsIn(FBars, ABarSet, [&](const TGanttBaseBar& bar) { sum += bar.GetDuration(); });
    return sum;
}

double TGanttRow::EffectiveDurationSum(TGanttBarTypeSet ABarSet) const
{
    double sum = 0;
    ForBarsIn(FBars, ABarSet, [&](const TGanttBaseBar& bar) { sum += bar.GetEffectiveDuration(); });
    return sum;
}

// --- Collisions ----------------------------------------------------------------------------------

bool TGanttRow::BarTypesCollide(TGanttBarType ABarType, TGanttBarType AOtherType)
{
    // Examples: a text bar with a task bar gives false, a task bar with a progress bar gives
    // false, a task bar with another task bar gives true, and a progress bar with a milestone
    // gives true.
    if (MultiRowBarTypes.Contains(ABarType) || MultiRowBarTypes.Contains(AOtherType))
        return false;
    const TGanttBarTypeSet taskAndProgress{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar};
    // Only a pair of different kinds drawn from task and progress is excluded; two progress bars
    // still collide.
    return !(ABarType != AOtherType && taskAndProgress.Contains(ABarType) && taskAndProgress.Contains(AOtherType));
}

bool TGanttRow::CheckBarCollision(std::vector<TGanttBaseBar*>& ACollisionBars, const TGanttBaseBar* AExceptBar,
                                  TDateTime AStartDate, TDateTime AEndDate, TGanttBarType ABarType)
{
    // The output list is emptied first, so it only ever holds this call's result.
    ACollisionBars.clear();
    bool result = false;
    for (const auto& bar : FBars) {
        // Every bar's hot mark is reset, including skipped bars, so only the bars colliding now
        // stay marked.
        bar->SetHotCollision(false);
        // The comparison is by GUID, so AExceptBar may be a drag copy of the real bar to skip.
        if (AExceptBar && bar->GUID() == AExceptBar->GUID())
            continue;
        if (!bar->CheckCollision() || !BarTypesCollide(bar->BarType(), ABarType))
            continue;
        if (!RangesCollide(AStartDate, AEndDate, bar->StartDate(), bar->GetEndDate()))
            continue;
        bar->SetHotCollision(true);
        if (std::find(ACollisionBars.begin(), ACollisionBars.end(), bar.get()) == ACollisionBars.end())
            ACollisionBars.push_back(bar.get());
        result = true;
    }
    return result;
}

bool TGanttRow::CheckOpBarCollision(std::vector<TGanttBaseBar*>& ACollisionBars, const TGanttBaseBar* AExceptBar,
                                    TDateTime AStartDate, TDateTime AEndDate, TGanttBarType ABarType) const
{
    ACollisionBars.clear();
    bool result = false;
    for (const auto& copy : OpBars()) {
        // Unlike CheckBarCollision, the excluded bar is matched by pointer, and only copies marked
        // OpActive count.
        if (copy.get() == AExceptBar || !copy->OpActive() || !BarTypesCollide(copy->BarType(), ABarType))
            continue;
        if (!RangesCollide(AStartDate, AEndDate, copy->StartDate(), copy->GetEndDate()))
            continue;
        if (std::find(ACollisionBars.begin(), ACollisionBars.end(), copy.get()) == ACollisionBars.end())
            ACollisionBars.push_back(copy.get());
        result = true;
    }
    return result;
}

// --- Automatic cells ---------------------------------------------------------------------------

void TGanttRow::UpdateAutoValues()
{
    // Without a chart or its columns, nothing happens.
    if (!FOwner || !FOwner->Columns())
        return;
    TChartBlockUpdateGuard block(FOwner);
    const TGanttColumns* columns = FOwner->Columns();
    // Cells must match the columns one to one; otherwise no cell is updated.
    if (CellCount() != columns->Count())
        return;
    for (int i = 0; i < columns->Count(); ++i) {
        const TGanttColumn* column = columns->Items(i);
        TGanttCell* cell = FCells[i].get();
        // Hidden columns are skipped, so their cells keep whatever they held before.
        if (!column->Visible() || !cell)
            continue;
        const TEditorProperties* editor = column->CellEditor();
        switch (column->PropertySelector()) {
        case TGanttColumnEditorType::etAutoStart:
        case TGanttColumnEditorType::etAutoEnd: {
            const auto* props = dynamic_cast<const TAutoDateEditProperties*>(editor);
            // A column whose editor is not of the automatic date kind sums task and summary bars.
            const TGanttBarTypeSet bars = props ? props->IncludeBars() : DefaultAutoBars;
            if (column->PropertySelector() == TGanttColumnEditorType::etAutoStart)
                UpdateAutoStartCell(cell, bars);
            else
                UpdateAutoEndCell(cell, bars);
            break;
        }
        case TGanttColumnEditorType::etAutoDuration: {
            const auto* props = dynamic_cast<const TAutoDurationEditorProperties*>(editor);
            const TGanttBarTypeSet bars = props ? props->IncludeBars() : DefaultAutoBars;
            // Without duration settings, the cell shows the working duration.
            if (!props || props->AsWorkingTime())
                UpdateAutoWorkDurationCell(cell, bars);
            else
                UpdateAutoDurationCell(cell, bars);
            break;
        }
        default:
            break;
        }
    }
}

namespace {

// The display mode of the cell's own column when it is of the wanted automatic kind.
TAutoStartEndCellDisplayMode CellDisplayMode(const TCustomGanttChart* AOwner, const TGanttCell* ACell,
                                             TGanttColumnEditorType AKind)
{
    // Falls back to acdmDays when the cell's column index is out of range, or when the column is
    // not of the wanted kind or has no date settings.
    const int index = ACell->ColumnIndex();
    if (!AOwner || !AOwner->Columns() || index < 0 || index >= AOwner->Columns()->Count())
        return TAutoStartEndCellDisplayMode::acdmDays;
    const TGanttColumn* column = AOwner->Columns()->Items(index);
    const auto* props = dynamic_cast<const TAutoDateEditProperties*>(column->CellEditor());
    if (column->PropertySelector() != AKind || !props)
        return TAutoStartEndCellDisplayMode::acdmDays;
    return props->DisplayMode();
}

// The text of a date cell while copies exist: the copy's date, and the whole days it lies
// away from the real date in bold colour.
QString DateWithShift(const QString& AText, TDateTime ACopy, TDateTime AReal)
{
    const double diff = ACopy - AReal;
    // The residue is added before truncating toward zero. A difference just short of 3 therefore
    // counts as 3 days, while 2.5 counts as 2 and -2.5 as -2.
    const double days = std::trunc(diff + (diff >= 0 ? DayResidue : -DayResidue));
    if (days > 0)
        return QStringLiteral("@@") + AText + QStringLiteral("@b@2") + QStringLiteral(" +") + NumberText(days) +
               QStringLiteral(" d ");
    if (days < 0)
        return QStringLiteral("@@") + AText + QStringLiteral("@b@1") + QStringLiteral(" ") + NumberText(days) +
               QStringLiteral(" d ");
    return AText;
}

} // namespace

namespace {

// Stores the value and the text. Storing a value writes its own text first (a date in the
// short date format), which the given text replaces at once: a value the cell already holds
// is not stored again.
void SetValueAndText(TGanttCell* ACell, const QVariant& AValue, bool ASameValue, const QString& AText)
{
    // ASameValue skips the store, so the cell's value is left as it is.
    if (!ASameValue)
        ACell->SetValue(AValue);
    ACell->SetText(AText);
}

// The date cell's value and text: ADate's, or with drag copies the copy's date and, when the
// row has a real date, the shift from it. No date (0 or below) leaves the cell empty.
void FillDateCell(TGanttCell* ACell, TAutoStartEndCellDisplayMode AMode, bool ACopies, TDateTime AReal,
                  TDateTime ACopy)
{
    const TDateTime date = ACopies ? ACopy : AReal;
    if (date <= 0) {
        // An empty cell is not stored again; a cell with a value is cleared.
        SetValueAndText(ACell, QVariant(), !ACell->HasValue(), QString());
        return;
    }
    const QString text = TAutoDateValues::DateText(AMode, date);
    // The shift appears only when the row also has a real date to measure from.
    const QString shown = ACopies && AReal > 0 ? DateWithShift(text, ACopy, AReal) : text;
    // The value is kept as the date: no conversion to local time until someone reads it.
    if (ACell->HoldsDate(date))
        ACell->SetText(shown);
    else
        ACell->SetDateValue(date, shown);
}

} // namespace

void TGanttRow::UpdateAutoStartCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars)
{
    if (!ACell)
        return;
    // Copies count only when they are of the kinds the column sums.
    const bool copies = OpBarCount(AIncludeBars) > 0;
    const TAutoStartEndCellDisplayMode mode = CellDisplayMode(FOwner, ACell, TGanttColumnEditorType::etAutoStart);
    // Without real bars the real date is 0, which FillDateCell treats as no date.
    const TDateTime real = BarCount() > 0 ? GetStartDate(AIncludeBars) : 0;
    FillDateCell(ACell, mode, copies, real, copies ? GetOpStartDate(AIncludeBars) : 0);
}

void TGanttRow::UpdateAutoEndCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars)
{
    if (!ACell)
        return;
    const bool copies = OpBarCount(AIncludeBars) > 0;
    const TAutoStartEndCellDisplayMode mode = CellDisplayMode(FOwner, ACell, TGanttColumnEditorType::etAutoEnd);
    // With whole days the end shown is the last day the bar covers.
    const double shift = ChartSnapToTime(FOwner) == TSnapToTimeMode::sttDays ? 1 : 0;
    const TDateTime real = BarCount() > 0 ? GetEndDate(AIncludeBars) - shift : 0;
    FillDateCell(ACell, mode, copies, real, copies ? GetOpEndDate(AIncludeBars) - shift : 0);
}

namespace {

void FillDurationCell(const TGanttRow& ARow, TGanttCell* ACell, bool ACopies, double AReal, double ACopy)
{
    // The copy sum is shown while copies exist; a sum of 0 or below empties the cell.
    const double duration = ACopies ? ACopy : AReal;
    if (duration <= 0) {
        SetValueAndText(ACell, QVariant(), !ACell->HasValue(), QString());
        return;
    }
    double number = 0;
    QString text;
    ARow.FormatDuration(duration, number, text);
    // The difference is formatted in the row's own unit and appended without a unit word. For
    // example, real 2 days and copy 3.5 days in day mode give the copy's text with +1.5 appended.
    if (ACopies && AReal > 0) {
        double diffNumber = 0;
        QString diffText;
        ARow.FormatDuration(ACopy - AReal, diffNumber, diffText);
        if (diffNumber > 0)
            text = QStringLiteral("@@") + text + QStringLiteral("@b@2") + QStringLiteral(" +") + NumberText(diffNumber);
        else if (diffNumber < 0)
            text = QStringLiteral("@@") + text + QStringLiteral("@b@1") + QStringLiteral(" ") + NumberText(diffNumber);
    }
    const QVariant& current = ACell->Value();
    // A cell that already holds this number as a double keeps its value; only the text is written.
    SetValueAndText(ACell, number, current.typeId() == QMetaType::Double && current.toDouble() == number, text);
}

} // namespace

void TGanttRow::UpdateAutoDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars)
{
    // Calendar spans, of the bars and of their copies.
    UpdateDurationCell(ACell, AIncludeBars, &TGanttRow::DurationSum, &TGanttRow::OpDurationSum);
}

void TGanttRow::UpdateAutoWorkDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars)
{
    // Working durations, of the bars and of their copies.
    UpdateDurationCell(ACell, AIncludeBars, &TGanttRow::EffectiveDurationSum, &TGanttRow::OpEffectiveDurationSum);
}

void TGanttRow::UpdateDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars, TDurationSum ASum,
                                   TDurationSum AOpSum)
{
    if (!ACell)
        return;
    // A milestone row writes only the text; the cell's value stays untouched.
    if (FMileStoneTaskBar) {
        // Naught in the row's unit, in the interface language.
        double naught = 0;
        QString text;
        FormatDuration(0, naught, text);
        ACell->SetText(text);
        return;
    }
    const bool copies = OpBarCount(AIncludeBars) > 0;
    // The member pointers pick which pair of sums to use; the real sum is 0 without bars, and the
    // copy sum is 0 without copies.
    FillDurationCell(*this, ACell, copies, BarCount() > 0 ? (this->*ASum)(AIncludeBars) : 0,
                     copies ? (this->*AOpSum)(AIncludeBars) : 0);
}

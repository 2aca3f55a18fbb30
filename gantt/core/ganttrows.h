#pragma once

// One line of the project: a node of the row tree that owns its child rows, one cell per
// column and its Gantt bars. What the last paint drew of it lives in the drawer's layout.
// The chart owns the top-level rows. The data controller makes every structural change and
// keeps the flattened lists, indices, order keys and numbers that a row only stores.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "ganttconsts.h"
#include "ganttcellptr.h"
#include "geometry.h"
#include "ganttlayout.h"
#include "guid.h"
#include "object.h"

class TCustomGanttChart;
class TGanttCell;
class TGanttBaseBar;
class TGanttBarIndex;
class TGanttSummaryBar;
class TPertBar;
class TDcaBar;
class TDCACircleNode;
class TAOABar;
class TAOACircleNode;
class TGanttCalendar;
class TGanttRowCalendar;

DECLARE_NAMED_ENUM(TSpinDurationMode, dmHours, dmDays, dmWeeks)

// The bar kinds that may stretch over several rows and take no part in collision tests.
inline const TGanttBarTypeSet MultiRowBarTypes{TGanttBarType::btTextBar, TGanttBarType::btImageBar,
                                               TGanttBarType::btShadowTaskBar,
                                               TGanttBarType::btShadowProgressBar};

// A row flag that decides whether the row takes height in the grid (FVisible, FFolded). It
// reads and writes as a bool; every change counts in one process-wide generation, so that
// what is counted over the rows' heights (the rows' places) is counted again only after a
// change.
class TRowHeightFlag {
public:
    TRowHeightFlag(bool AValue) : FValue(AValue) { Bump(); }
    TRowHeightFlag(const TRowHeightFlag& AOther) : FValue(AOther.FValue) { Bump(); }
    TRowHeightFlag& operator=(bool AValue)
    {
        if (AValue != FValue) {
            FValue = AValue;
            Bump();
        }
        return *this;
    }
    TRowHeightFlag& operator=(const TRowHeightFlag& AOther) { return *this = AOther.FValue; }
    operator bool() const { return FValue; }
    static uint64_t Generation() { return FGeneration.load(std::memory_order_relaxed); }

private:
    static void Bump() { FGeneration.fetch_add(1, std::memory_order_relaxed); }
    bool FValue;
    static inline std::atomic<uint64_t> FGeneration{0};
};

// A row's number text as the data controller numbered it. Nearly every one is a plain number
// ("12"), kept as that number; any other text ("1.2") is kept as it is. One word: the number
// shifted left with the low bit set, or the text's own allocation (nil for no text).
class TRowNumberText {
public:
    TRowNumberText() = default;
    TRowNumberText(const TRowNumberText& AOther) { *this = AOther; }
    TRowNumberText& operator=(const TRowNumberText& AOther);
    ~TRowNumberText() { FreeText(); }
    QString Get() const;
    void Set(const QString& AText);

private:
    void FreeText();
    const QString* Text() const { return FBits & 1 ? nullptr : reinterpret_cast<const QString*>(FBits); }
    uintptr_t FBits = 0;
};

class TGanttRow : public TObject {
public:
    // Height from the chart's default row height; one cell per column of the chart, each
    // with its column's default cell alignments. The row's bars register in the chart's GUID
    // index.
    explicit TGanttRow(TCustomGanttChart* AOwner);
    // The same with the index the row's bars register in; nullptr for rows that are not in
    // the chart (undo snapshots), whose bars the chart's lookups must not find.
    TGanttRow(TCustomGanttChart* AOwner, TGanttBarIndex* ABarIndex);
    // Frees the child rows, cells, bars, drag copies (each last to first) and the network
    // bars with their copies, then tells the chart to forget the row.
    ~TGanttRow() override;
    TGanttRow(const TGanttRow&) = delete;
    TGanttRow& operator=(const TGanttRow&) = delete;
    // A row without cells, for code that gives it its cells itself (restored snapshots).
    static std::unique_ptr<TGanttRow> CreateWithoutCells(TCustomGanttChart* AOwner);

    // Deep copy of a subtree: fields, children, bars and network bars (with their GUIDs) and
    // cells. The copy's own parent and GUID index are kept: the code that places a copy sets
    // the parent, and the copies register where this row's bars do. The row calendar is
    // copied by identity. Nothing happens for nil.
    void Assign(const TGanttRow* Source);

    TCustomGanttChart* GetOwner() const { return FOwner; }

    // The GUID index of the row's bars (nullptr: none). Setting it moves every bar, network
    // bar and drag copy of the row and of its descendants to that index: a row that leaves
    // the chart but lives on is set to nullptr, a kept row that enters it to the chart's.
    TGanttBarIndex* BarIndex() const { return FBarIndex; }
    void SetBarIndex(TGanttBarIndex* AIndex);

    // --- Tree ---------------------------------------------------------------------------
    int ChildCount() const { return static_cast<int>(FChilds.size()); }
    TGanttRow* GetChild(int I) const;
    TGanttRow* Child(int I) const { return GetChild(I); }
    TGanttRow* GetFirstChild() const { return GetChild(0); }
    TGanttRow* GetLastChild() const { return GetChild(ChildCount() - 1); }
    TGanttRow* Parent() const { return FParent; }
    bool GetIsGroupRow() const { return !FChilds.empty(); }
    bool IsGroupRow() const { return GetIsGroupRow(); }
    // Every descendant, depth first, each row before its own descendants. 0 for nil.
    int GetRecursivChildRows(std::vector<TGanttRow*>* AChildRows) const;
    // Appends the bars (or drag copies) of every descendant in that order. 0 for nil.
    int GetRecursivChildBars(std::vector<TGanttBaseBar*>* AChildBars, bool AOpBars) const;

    // Folds every descendant away, or shows the children again while every row below a
    // collapsed sub-group stays folded; fires OnRowCollapse or OnRowExpand and repaints.
    void Collapse();
    void Expand();

    // The number the indicator column shows for the row, by its numeration.
    QString GetNumber() const;
    QString Number() const { return GetNumber(); }
    QString NumberFor(TRowNumeration ANumeration) const;
    // 0 when folded or not visible, else the height.
    int VisibleHeight() const;

    // --- Cells --------------------------------------------------------------------------
    int CellCount() const { return static_cast<int>(FCells.size()); }
    // Throws std::out_of_range outside the cells.
    TGanttCell* GetGanttCell(int C) const;
    TGanttCell* Cells(int C) const { return GetGanttCell(C); }
    // Position of the cell in the row; -1 when it is not the row's.
    int IndexOfCell(const TGanttCell* ACell) const;
    // A new cell at the end (with the cell defaults) or at Index (clamped to the cells).
    TGanttCell* AddCell();
    TGanttCell* InsertCell(int Index);
    // The cell at ACurIndex moves to ANewIndex, the ones between shift by one; nothing
    // unless both are positions of cells.
    void MoveCell(int ACurIndex, int ANewIndex);
    // Frees the cell at Index; nothing outside the cells.
    void DeleteCell(int Index);
    void ClearCells();
    // Height, colour and, when both rows have as many cells, each cell's look.
    void ApplyVisualFrom(const TGanttRow* AGanttRow);

    // --- Bars ---------------------------------------------------------------------------
    int BarCount() const { return static_cast<int>(FBars.size()); }
    int BarCount(TGanttBarTypeSet ABarSet) const;
    TGanttBaseBar* GetBar(int I) const;
    TGanttBaseBar* Bar(int I) const { return GetBar(I); }
    // Makes a bar of a Gantt kind for ARow without adding it to any list; nil for the
    // network kinds; throws for btBaseBar.
    static std::unique_ptr<TGanttBaseBar> CreateBar(TGanttBarType ABarType, TGanttRow* ARow,
                                                    TDateTime AStartDate, TDateTime AEndDate);
    // A copy of a Gantt or network bar for ARow (same kind, source's start and virtual end,
    // then Assign: the GUID and every setting). With AOpCopy the copy is a drag copy from the
    // start, so it registers among the copies only. Nil for an event circle (it is copied
    // with its activity).
    static std::unique_ptr<TGanttBaseBar> CopyBar(const TGanttBaseBar& ASource, TGanttRow* ARow,
                                                  bool AOpCopy = false);
    // Every bar, network bar and event circle of the row unselected.
    void DeselectBars();
    // The first summary bar among the bars, and among the drag copies; nil for none.
    TGanttSummaryBar* GetSummaryBar() const;
    TGanttSummaryBar* SummaryBar() const { return GetSummaryBar(); }
    TGanttSummaryBar* GetOpSummaryBar() const;

    // --- Drag copies ------------------------------------------------------------------------
    // While a mouse operation runs, the row holds copies of its bars; only the copies move,
    // the painters draw them beside the real bars, and at the release the copies are
    // committed to the real bars or freed.

    // A copy of every bar, and of the PERT node, DCA activity and AOA activity, each knowing
    // its start, end, working duration and the real bar it stands for. Earlier copies go.
    void CreateOpBars();
    // The only copy is one of ABar when it is a bar of this row; otherwise no copy.
    void CreateOpBarOfBar(TGanttBaseBar* ABar);
    // The only copy is a copy of ABar (of any row) made for this row.
    void CreateChangeRowOpBar(TGanttBaseBar* ABar);
    // A bar that spans rows enters this row: its copy here takes ABar's values, or a new copy
    // is made.
    void AddMultiRowOpBar(TGanttBaseBar* ABar);
    // Frees the last copy with that GUID.
    void RemoveOpBarByGUID(const TGUID& AGUID);
    // A new summary copy from the earlier to the later date.
    TGanttSummaryBar* AddOpSummaryBar(TDateTime AStartDate, TDateTime AEndDate);
    void ClearOpBars();
    void FreeOpPertBar();
    void FreeOpDcaBar();
    void FreeOpAOABar();
    // The drag marks of every real bar cleared.
    void ResetOpActiveFlags();
    // Each real bar takes the values of its copy (the copy with its GUID) in place, so that
    // every reference to it stays good; a real bar without a copy stays as it is, unless its
    // copy was moved into another row (that row takes the bar over). A copy without a real
    // bar becomes a new bar. The network bars take their copies' values. The copies stay.
    void CommitOpBars();

    // A bar dragged into this row is dropped: every task, progress, milestone, text and image
    // copy becomes a new bar of the row (with the copy's GUID and values), planned bars at
    // least the minimal duration long. Copies of other kinds are passed over.
    void CreateBarsFromOpBars(const TPoint& APertPlace = TPoint(-1, -1));

    // Queries over the copies and the real bars of the kinds in ABarSet.
    int OpBarCount(TGanttBarTypeSet ABarSet) const;
    bool HasOpBars() const { return Drags() && !Drags()->Bars.empty(); }
    // The earliest start above 0 (0 for none) and the latest virtual end of the copies.
    TDateTime GetOpStartDate(TGanttBarTypeSet ABarSet) const;
    TDateTime GetOpEndDate(TGanttBarTypeSet ABarSet) const;
    // Sums of the calendar durations (end - start) and of the working durations.
    double OpDurationSum(TGanttBarTypeSet ABarSet) const;
    double OpEffectiveDurationSum(TGanttBarTypeSet ABarSet) const;
    double DurationSum(TGanttBarTypeSet ABarSet) const;
    double EffectiveDurationSum(TGanttBarTypeSet ABarSet) const;

    // --- Collisions ---------------------------------------------------------------------------
    // Bars that span rows never collide, nor does a task bar with a progress bar.
    static bool BarTypesCollide(TGanttBarType ABarType, TGanttBarType AOtherType);
    // Whether a bar of kind ABarType from AStartDate to AEndDate would overlap a bar of the row
    // that takes part in collision tests (CheckCollision), other than the bar with
    // AExceptBar's GUID; touching at an end does not count. The colliding bars are listed
    // once each and marked hot.
    bool CheckBarCollision(std::vector<TGanttBaseBar*>& ACollisionBars, const TGanttBaseBar* AExceptBar,
                           TDateTime AStartDate, TDateTime AEndDate, TGanttBarType ABarType);
    // The same over the copies that are being dragged (OpActive), other than AExceptBar
    // itself; nothing is marked.
    bool CheckOpBarCollision(std::vector<TGanttBaseBar*>& ACollisionBars, const TGanttBaseBar* AExceptBar,
                             TDateTime AStartDate, TDateTime AEndDate, TGanttBarType ABarType) const;

    // --- Automatic cells ------------------------------------------------------------------------
    // The row's automatic start, end and duration cells from its bars, or from the copies while
    // there are copies (with the difference to the real values).
    void RefreshAutoValues() { UpdateAutoValues(); }
    void UpdateAutoValues();
    void UpdateAutoStartCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars);
    void UpdateAutoEndCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars);
    void UpdateAutoDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars);
    void UpdateAutoWorkDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars);
    // The duration cell from one of the sum pairs: of the bars, and of their drag copies.
    using TDurationSum = double (TGanttRow::*)(TGanttBarTypeSet) const;
    void UpdateDurationCell(TGanttCell* ACell, TGanttBarTypeSet AIncludeBars, TDurationSum ASum, TDurationSum AOpSum);
    // A typed start, end or duration (in the row's display unit) through the data controller.
    void AssignStartDate(TDateTime AStartDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);
    void AssignEndDate(TDateTime AEndDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);
    void AssignEffDur(double AEffDur, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);

    // --- Network bars -------------------------------------------------------------------------
    // The row's PERT node, DCA activity and AOA activity, owned; a setter frees the one it
    // replaces.
    TPertBar* PertBar() const { return FPertBar.get(); }
    void SetPertBar(std::unique_ptr<TPertBar> Value);
    TDcaBar* DcaBar() const { return FDcaBar.get(); }
    void SetDcaBar(std::unique_ptr<TDcaBar> Value);
    TAOABar* AOABar() const { return FAOABar.get(); }
    void SetAOABar(std::unique_ptr<TAOABar> Value);
    void FreePertBar();
    void FreeDcaBar();
    void FreeAOABar();
    // The event circles of the DCA and AOA drag copies; nil whenever there is no copy.
    TDCACircleNode* Dca_StartCircleNode_OpBar() const;
    TDCACircleNode* Dca_EndCircleNode_OpBar() const;
    TAOACircleNode* AOA_StartCircleNode_OpBar() const;
    TAOACircleNode* AOA_EndCircleNode_OpBar() const;

    // A duration in days in the row's display mode: ANumber (hours, days or weeks, rounded to
    // two decimals) and AText, the number with its unit word ("3,5 Tage", "1 Tag").
    void FormatDuration(double ADays, double& ANumber, QString& AText) const;
    // The earliest start above 0 (0 without such a bar), and the latest virtual end.
    TDateTime GetStartDate() const;
    TDateTime GetStartDate(TGanttBarTypeSet AIncludeBars) const;
    TDateTime StartDate() const { return GetStartDate(); }
    TDateTime GetEndDate() const;
    TDateTime GetEndDate(TGanttBarTypeSet AIncludeBars) const;
    TDateTime EndDate() const { return GetEndDate(); }
    bool HasMultiRowBar() const;
    // The start of the next bar in turn, cycling through the bars; 0 without bars.
    TDateTime NextGoToBarStart();

    // --- Row state ----------------------------------------------------------------------
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    bool MileStoneTaskBar() const { return FMileStoneTaskBar; }
    void SetMileStoneTaskBar(bool Value);
    // Only stores the flag: Collapse and Expand fold.
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool Value) { FCollapsed = Value; }
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value) { FFiltered = Value; }
    // Clears the filter flag on the row and every ancestor.
    void UnfilterWithAncestors();
    int Level() const { return FLevel; }
    int AbsoluteIndex() const { return FAbsoluteIndex; }
    int VisibleIndex() const { return FVisibleIndex; }
    QString HierarchicalNumber() const { return FHierarchicalNumber.Get(); }
    QString ContinuousNumber() const { return FContinuousNumber.Get(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    const QString& Note() const;
    void SetNote(const QString& Value);
    bool AutomaticScheduling() const { return FAutomaticScheduling; }
    void SetAutomaticScheduling(bool Value) { FAutomaticScheduling = Value; }
    TSpinDurationMode DurationDisplayMode() const { return static_cast<TSpinDurationMode>(FDurationDisplayMode); }
    void SetDurationDisplayMode(TSpinDurationMode Value) { FDurationDisplayMode = static_cast<uint8_t>(Value); }
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    // The row's own working-time calendar, by the ID of its item in the chart's row-calendar
    // repository; -1 for none (the row then works in the chart's base calendar). A row never
    // holds the calendar object itself, so a copy cannot outlive a deleted calendar.
    int RowCalendarID() const { return FRowCalendarID; }
    void SetRowCalendarID(int Value) { FRowCalendarID = Value; }
    // The row's calendar from the repository, nullptr for none (or when it was deleted).
    TGanttRowCalendar* RowCalendar() const;
    void SetRowCalendar(const TGanttRowCalendar* Value);
    // The calendar every working-time computation of the row's bars uses: its own, else the
    // chart's base calendar.
    TGanttCalendar* GetCalendar() const;
    // Asks for the cache lines that scheduling reads of the row (calendar, bars, scheduling
    // mode), ahead of passes over large projects.
    void PrefetchScheduleFields() const
    {
        for (const void* field : {static_cast<const void*>(&FAutomaticScheduling),
                                  static_cast<const void*>(&FRowCalendarID), static_cast<const void*>(&FBars),
                                  static_cast<const void*>(&FOwner)})
            __builtin_prefetch(field);
    }

    // Numbers of the user's own, stored in the project file.
    int Tag() const { return FExtras ? FExtras->Tags[0] : 0; }
    void SetTag(int Value) { SetTagAt(0, Value); }
    int Tag2() const { return FExtras ? FExtras->Tags[1] : 0; }
    void SetTag2(int Value) { SetTagAt(1, Value); }
    int Tag3() const { return FExtras ? FExtras->Tags[2] : 0; }
    void SetTag3(int Value) { SetTagAt(2, Value); }
    int Tag4() const { return FExtras ? FExtras->Tags[3] : 0; }
    void SetTag4(int Value) { SetTagAt(3, Value); }
    // The bar NextGoToBarStart went to last.
    int GoToBarID() const { return FExtras ? FExtras->GoToBarID : 0; }
    void SetGoToBarID(int Value);

    // A mark the selection leaves on rows before an operation that may copy them (the copies
    // carry it), to find them afterwards.
    int SelectionMark() const { return FSelectionMark; }
    void SetSelectionMark(int Value) { FSelectionMark = Value; }

    // Store without a repaint of their own: file reading, undo and changes made to many rows
    // at once.
    void StoreVisible(bool Value) { FVisible = Value; }
    void StoreHeight(int Value) { FHeight = Value; }
    void StoreMileStoneTaskBar(bool Value) { FMileStoneTaskBar = Value; }

    // --- What the data controller keeps and the row only stores ------------------------
    // The row's position among its siblings (1-based), its depth, its parent, its places in
    // the flattened lists, its sort key among its siblings, its numbers, and whether it is
    // folded away under a collapsed ancestor.
    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    void SetLevel(int Value) { FLevel = Value; }
    void SetParent(TGanttRow* Value) { FParent = Value; }
    void SetAbsoluteIndex(int Value) { FAbsoluteIndex = Value; }
    void SetVisibleIndex(int Value) { FVisibleIndex = Value; }
    double Order() const { return FOrder; }
    void SetOrder(double Value) { FOrder = Value; }
    void SetHierarchicalNumber(const QString& Value) { FHierarchicalNumber.Set(Value); }
    void SetContinuousNumber(const QString& Value) { FContinuousNumber.Set(Value); }
    bool Folded() const { return FFolded; }
    void SetFolded(bool Value) { FFolded = Value; }

    // The owned lists. Changing them is structural work of the data controller, the project
    // reader and undo: the row only keeps what they hand it.
    using TRowList = std::vector<std::unique_ptr<TGanttRow>>;
    using TBarList = std::vector<std::unique_ptr<TGanttBaseBar>>;
    using TCellList = std::vector<TGanttCellPtr>;
    const TRowList& Children() const { return FChilds; }
    // The child list itself, for the code that orders siblings of either a row or the chart.
    TRowList& ChildList() { return FChilds; }
    TGanttRow* AppendChild(std::unique_ptr<TGanttRow> AChild);
    // Every child leaves the row and is handed back.
    TRowList TakeChildren() { return std::exchange(FChilds, {}); }
    const TBarList& Bars() const { return FBars; }
    const TBarList& OpBars() const { return Drags() ? Drags()->Bars : NoBars(); }
    // Appended as they are: a bar made for this row already knows its row and index.
    TGanttBaseBar* AppendBar(std::unique_ptr<TGanttBaseBar> ABar);
    TGanttBaseBar* AppendOpBar(std::unique_ptr<TGanttBaseBar> ABar);
    // The bar (or copy) leaves the list and is handed back; nil when it is not the row's.
    std::unique_ptr<TGanttBaseBar> TakeBar(const TGanttBaseBar* ABar);
    std::unique_ptr<TGanttBaseBar> TakeOpBar(const TGanttBaseBar* ABar);
    // Frees every bar, last to first.
    void ClearBars();
    const TCellList& Cells() const { return FCells; }
    TGanttCell* AppendCell(std::unique_ptr<TGanttCell> ACell);
    void ReserveCells(int ACount);
    // ACount new cells at the end (with the cell defaults), made together.
    void AddCells(int ACount);
    // The drag copies of the network bars; nil while there are none.
    TPertBar* OpPertBar() const { return Drags() ? Drags()->Pert.get() : nullptr; }
    TDcaBar* OpDcaBar() const { return Drags() ? Drags()->Dca.get() : nullptr; }
    TAOABar* OpAOABar() const { return Drags() ? Drags()->AOA.get() : nullptr; }
    void SetOpDcaBar(std::unique_ptr<TDcaBar> Value);

private:
    // A row for a copy: Assign brings its cells.
    struct TNoCells {};
    // Bars register in the chart's index, or in the one given.
    TGanttRow(TCustomGanttChart* AOwner, TNoCells);
    TGanttRow(TCustomGanttChart* AOwner, TGanttBarIndex* ABarIndex, TNoCells);
    // The row's repaint request.
    void Changed();
    void AppendColumnCells();
    // The drawer's rectangles of the row's cells go: the cells they were for are gone.
    void ForgetCellRects();

    TCustomGanttChart* FOwner;
    TGanttBarIndex* FBarIndex;
    // What only a drag fills: the copies of the bars and of the network bars. Allocated while
    // there is a copy.
    struct TRowDragCopies {
        TBarList Bars;
        std::unique_ptr<TPertBar> Pert;
        std::unique_ptr<TDcaBar> Dca;
        std::unique_ptr<TAOABar> AOA;
    };
    TRowDragCopies& Drag();
    TRowDragCopies* Drags() const { return FExtras ? FExtras->Drag.get() : nullptr; }
    void ReleaseDragIfEmpty();
    static const TBarList& NoBars();

    // What few rows hold: a note, the user's numbers, the bar NextGoToBarStart went to, and
    // drag copies. Allocated when one of them is set, freed when all are back to nothing, so
    // that the many rows without them carry one pointer.
    struct TRowExtras {
        QString Note;
        std::unique_ptr<TRowDragCopies> Drag;
        int Tags[4] = {};
        int GoToBarID = 0;
        bool Empty() const;
    };
    TRowExtras& Extras();
    void ReleaseExtrasIfEmpty();
    void SetTagAt(int AIndex, int AValue);

    // Ordered by size, so that a row (of which there are many) wastes no padding.
    std::vector<std::unique_ptr<TGanttRow>> FChilds;
    TCellList FCells;
    std::vector<std::unique_ptr<TGanttBaseBar>> FBars;
    TRowNumberText FHierarchicalNumber;
    TRowNumberText FContinuousNumber;
    TGanttRow* FParent = nullptr;
    std::unique_ptr<TPertBar> FPertBar;
    std::unique_ptr<TDcaBar> FDcaBar;
    std::unique_ptr<TAOABar> FAOABar;
    std::unique_ptr<TRowExtras> FExtras;
    double FOrder = 0;
    int FHeight = 25;
    int FID = 0;
    TColor FColor = clWhite;
    int FAbsoluteIndex = -1;
    int FVisibleIndex = 0;
    int FLevel = 0;
    int FRowCalendarID = -1;
    int FSelectionMark = 0;
    uint8_t FDurationDisplayMode = static_cast<uint8_t>(TSpinDurationMode::dmDays);
    TRowHeightFlag FVisible = true;
    TRowHeightFlag FFolded = false;
    bool FCollapsed = false;
    bool FFiltered = false;
    bool FAutomaticScheduling = true;
    bool FMileStoneTaskBar = false;
    bool FAllowResize = true;
};

// Every row under ARoots in tree order, walking the tree itself: operations may run while a
// row move or a delete has left the chart's flattened row lists behind.
template <typename Fn>
void ForEachRowInTree(const std::vector<std::unique_ptr<TGanttRow>>& ARoots, Fn AFn)
{
    std::vector<TGanttRow*> stack;
    for (auto it = ARoots.rbegin(); it != ARoots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TGanttRow* row = stack.back();
        stack.pop_back();
        AFn(row);
        for (auto it = row->Children().rbegin(); it != row->Children().rend(); ++it)
            stack.push_back(it->get());
    }
}

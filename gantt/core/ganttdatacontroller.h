#pragma once

// The one object through which the structure of the chart's model changes: rows and their
// tree, columns, sorting and filtering, best fit, bars and links, the working-time scheduling
// of typed dates, the critical path, and the work of every mouse move of a drag on the drag
// copies. Every changing operation follows
// one protocol: a running in-place edit is posted, the chart's Before event may veto, an
// undo snapshot is pushed under the operation's caption (only once the operation is known
// to change something), further recording is blocked while nested operations run, the
// change is made, the After event fires, the data-modified notice carries the caption, and
// the chart repaints.
//
// The controller also keeps the chart's flattened row lists (every row depth first, and
// the rows the grid lists), the rows' indices in them, their order keys among siblings and
// their hierarchical and continuous numbers; and it owns the links: the Gantt links with their
// index by bar (which keeps them free of cycles), the network views' links derived from them,
// and the drag copies of the links.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "datetime.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "networkslotindex.h"
#include "ganttbarconnections.h"
#include "ganttnumberwidth.h"
#include "geometry.h"
#include "object.h"

class TCustomGanttChart;
class TGanttBaseBar;
class TGanttCell;
class TGanttColumn;
class TGanttIndicatorColumn;
class TGanttRow;
class TGanttUndoRedoStack;
class TRowNumberTracker;
class TUndoCaption;
class TUndoChartState;
class TGanttTaskBar;
class TGanttMileStoneBar;
class TGanttProgressBar;
class TGanttSummaryBar;
class TGanttShadowTaskBar;
class TGanttShadowProgressBar;
class TGanttTextBar;
class TGanttImageBar;
class TDraftGanttBar;
class TPertBar;
class TDcaBar;
class TAOABar;
class TGanttDataController;
enum class TResId : int;
enum class TChartColor : int;
enum class TViewSetting : int;

// One run of selected sibling rows with the targets of indenting and outdenting it.
// Silences the controller's events for a scope and restores them as they were, also when
// an error ends the work early.
class TSilencedEvents {
public:
    explicit TSilencedEvents(TGanttDataController* AController);
    ~TSilencedEvents();
    TSilencedEvents(const TSilencedEvents&) = delete;
    TSilencedEvents& operator=(const TSilencedEvents&) = delete;

private:
    TGanttDataController* FController;
    bool FOld;
};

struct TRowGroupInfo {
    // Absolute indices of the run's first and last row.
    int AStartRowID = -1;
    int AEndRowID = -1;
    // Absolute index of the row the run goes under when indented; -1 when it cannot be.
    int ANewParentID_Eingliedern = -1;
    // Absolute index of the run's parent, whose parent takes the run when it is outdented;
    // -1 at the top level or when that parent is itself in a run.
    int ANewParentID_Ausgliedern = -1;
    friend bool operator==(const TRowGroupInfo&, const TRowGroupInfo&) = default;
};
using TRowsGroupArr = std::vector<TRowGroupInfo>;
// A long operation's report after each step: ADone of ATotal steps done; false to cancel.
using TBulkStep = std::function<bool(int ADone, int ATotal)>;

// A task of a list that becomes a row of its own: its name and the dates of its task bar.
struct TNewTaskRow {
    TDateTime Start = 0;
    TDateTime End = 0;
    QString Name;
};

class TGanttDataController : public TObject {
public:
    explicit TGanttDataController(TCustomGanttChart* AOwner);
    ~TGanttDataController() override;
    TGanttDataController(const TGanttDataController&) = delete;
    TGanttDataController& operator=(const TGanttDataController&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }

    // While silenced the controller fires none of the chart's Before and After events and
    // skips the notices that would be silent. Not counted.
    void SilenceEvents() { FEventsSilenced = true; }
    void ReleaseEvents() { FEventsSilenced = false; }
    bool EventsSilenced() const { return FEventsSilenced; }

    // --- Rows ------------------------------------------------------------------------------
    int GetRowCount() const;
    int RowCount() const { return GetRowCount(); }
    // Adds or deletes top-level rows at the end until there are Value (at least 0), with no
    // undo entries and no OnRowAdd; one notice at the end.
    void SetRowCount(int Value);
    int GetColCount() const;
    int ColCount() const { return GetColCount(); }

    // Appends a top-level row. The lists are appended to, not rebuilt, so a sorted or
    // filtered grid shows the new row at the end until the next rebuild.
    TGanttRow* AddRow();
    // Appends a last child.
    TGanttRow* AddChildRow(TGanttRow* AParentRow);
    // InsertChildRow with a parent, else InsertRow(AIndex).
    TGanttRow* InsertRow(TGanttRow* AParentRow, int AIndex);
    // A new top-level row before top-level row AIndex (clamped); appends on an empty chart.
    TGanttRow* InsertRow(int AIndex);
    // A new child before child AInsertPos (below 0: the first); at or past the end, appends.
    TGanttRow* InsertChildRow(TGanttRow* AParentRow, int AInsertPos);
    // A new row before the row at that absolute index (clamped), among its siblings;
    // appends on an empty chart.
    TGanttRow* InsertAbsoluteRow(int AAbsoluteIndex);

    // Delete a row with its subtree. False when there is no such row.
    bool DeleteRow(int ARowIndex);
    bool DeleteRow(TGanttRow* ARow);
    bool DeleteAbsoluteRow(int AAbsoluteIndex);
    // Deletes child AIndex (clamped); False for a nil parent or a parent without children.
    bool DeleteChildRow(TGanttRow* AParentRow, int AIndex);
    void DeleteChilds(TGanttRow* AParentRow);
    // Deletes every selected row (wholly selected, or with AllowPartialSelectedRows any
    // cell of it) in one undo entry and selects the row now in the place of the first of
    // them. True.
    bool DeleteSelectedRows(bool AllowPartialSelectedRows);
    // Removes every row; the columns stay.
    void Clear();
    // While set, Clear and the undo stack's Clear free what they drop in slices of
    // FreeSliceRows rows and call it between two slices, so that the caller can let events in
    // while a large project is freed. The rows have left every list of the chart by then.
    std::function<void()> OnFreeStep;
    static constexpr int FreeSliceRows = 128;
    // One new top-level row per task, with a task bar in the chart's default task bar style and
    // the name in the first cell, inside one update bracket and one undo entry. AProgress, when
    // given, hears after each task how many were added; when it answers false the insert stops,
    // the chart, its undo and redo entries and its modified flag are as they were, and the
    // result is false. A stopped insert is taken back row by row from the end; ATakingBack,
    // when given, hears after each row how many are left, so that the caller can let events in
    // while tens of thousands of rows are freed.
    bool AddTaskRows(const std::vector<TNewTaskRow>& ATasks, const std::function<bool(int ADone)>& AProgress = {},
                     const std::function<void(int ALeft)>& ATakingBack = {});

    // Rebuilds the flattened and visible row lists and the rows' indices in them, keeps
    // the top row within the list and lets the selection follow its rows.
    void RebuildAbsoluteRows();
    // Tree positions, levels and the hierarchical and continuous numbers, in tree order;
    // then the indicator column's width follows the numbers when it fits itself.
    void Renumber();
    // The order key of a row inserted before child AIndex of AParent (before top-level row
    // AIndex for nil), taken before the insert: between the keys of the row at that place
    // and the sibling before it in key order, so the new row shows right above that row
    // while a column is sorted. Siblings get fresh keys when the gap between two keys is
    // used up, so keys never tie.
    double NewOrderKey(TGanttRow* AParent, int AIndex);

    // Visible and absolute row index and column index of a cell, each -1 when unknown.
    TCellProperties GetCellProperties(const TGanttCell* ACell) const;
    TGanttColumn* ColumnOfCell(const TGanttCell* ACell) const;
    TGanttRow* RowOfCell(const TGanttCell* ACell) const;
    // The distinct texts of column Index over the flattened rows, in row order.
    void FillEditorItems(int Index, QStringList& AList) const;

    // --- Row hierarchy and moves -------------------------------------------------------------
    // True when ARow lies anywhere below AParent.
    bool IsRowChildOfParent(const TGanttRow* ARow, const TGanttRow* AParent) const;
    // A new row before the first row of the range takes the range as its children; the new
    // row, or nil when nothing moved. Throws std::out_of_range for a bad range.
    TGanttRow* RowsGroup(int AbsoluteStartIndex, int AbsoluteEndIndex);
    // Moves the rows of an absolute range under ANewParent (nil: the top level). Refused
    // (nil, nothing recorded) when the new parent lies inside or below the range.
    TGanttRow* RowsChangeParent(int AbsoluteStartIndex, int AbsoluteEndIndex, TGanttRow* ANewParent);
    // Outdent and indent the selected rows, run by run, in one undo entry.
    void RowsUpgrade();
    void RowsDowngrade();
    // Moves the row at absolute index ARowIndexFrom before the row at ARowIndexTo, or to the
    // end; the chart passes the drop row's index + 1. Always False.
    bool DragRow_(int ARowIndexFrom, int ARowIndexTo);
    // While one bar is dragged across rows: its active drag copy moves into ATarget when that
    // row is a leaf with room for it, keeping the bar's working duration in the row's calendar.
    // True when a copy moved.
    bool ChangeOpBarRow(TObject* ABar, TGanttRow* ATarget);
    // The runs of selected sibling rows with their targets.
    TRowsGroupArr BuildRowGroups() const;

    // --- Single edits: one call and one undo entry per user action --------------------------
    // What every caller may run between the change and the data-modified notice: its own
    // After event (the chart's indicator and mouse events use it; dialogs pass nothing).
    using TAfterChange = std::function<void()>;
    // The row's note. False, with nothing recorded, for a nil row or an unchanged note.
    bool SetRowNote(TGanttRow* ARow, const QString& ANote, const TAfterChange& AAfter = {});
    // Whether the row's bars follow their links automatically. False, with nothing recorded,
    // for a nil row or an unchanged mode.
    bool SetRowAutomaticScheduling(TGanttRow* ARow, bool AValue, const TAfterChange& AAfter = {});
    // Empties the text and value of the cells (the caller has left out the cells it may not
    // edit); the notice names ASender. False, with nothing recorded, when every cell is empty.
    bool ClearCellContents(const std::vector<TGanttCell*>& ACells, TObject* ASender);
    // A value typed into a cell: AChange writes it into ACell, with what follows from it
    // (formats, rescheduling), while painting is held back, after one undo entry under ACaption
    // when ARecord. When AChange throws, everything is put back as it was: the model (from the
    // snapshot, or the cell's own text and value when none was taken), the redo entries and the
    // Modified flag; then ACell is the cell at the edited place, AFailure the error's text, and
    // the result False.
    bool EditCell(TGanttCell*& ACell, const TUndoCaption& ACaption, bool ARecord, QString& AFailure,
                  const std::function<void(TGanttCell*)>& AChange);
    // Text from the clipboard into the cells, in one undo entry under ACaption. A column of a
    // kind takes the text as that kind reads a typed value: a date or a duration moves the row's
    // bars as typed, a number column keeps the number; text columns take it as it is. When any
    // cell cannot read it, nothing changes and the result is False with AFailure the message.
    // False with an empty AFailure when there is no cell. AProgress, when given, hears after
    // each cell how many of how many were written; when it answers false the paste stops and
    // the project is as before, with nothing recorded (false, AFailure empty).
    bool PasteCellText(const std::vector<TGanttCell*>& ACells, const QString& AText, const TUndoCaption& ACaption,
                       QString& AFailure, const TBulkStep& AProgress = {});
    // The column's header caption. False, with nothing recorded, for a nil column or an
    // unchanged caption.
    bool SetColumnCaption(TGanttColumn* AColumn, const QString& ACaption);
    // Moves a planned bar into another row: it keeps its GUID, its links (but those to the new
    // row's ancestors and descendants), its start and its working duration in the new row's
    // calendar. The bar in ARow, or nil, with nothing recorded, when the bar cannot go there
    // (nil bar or row, the same row, a group row, a collision).
    TGanttBaseBar* MoveBarToRow(TGanttBaseBar* ABar, TGanttRow* ARow);
    // The release of a bar dragged across rows: the drag copy that ChangeOpBarRow carried into
    // another row becomes the bar there, ABar (the bar that was pressed) leaves its row, and
    // the links, network links and summary bars follow, in one undo entry. AAfter gets the bar
    // made (nil when the copy did not move). The drag copies are the caller's to clear.
    TGanttBaseBar* CommitBarChangeRow(TGanttBaseBar* ABar, const TPoint& APertPlace = TPoint(-1, -1),
                                      const std::function<void(TGanttBaseBar*)>& AAfter = {});
    // The release of a drag that moved or resized bars through their drag copies: the copies
    // become the bars' dates (and places), in one undo entry pushed now under "move bar" or,
    // with AResize, "change bar"; with ARebuild the summary bars and the critical path follow.
    // The pressed bar is found again by its GUID: AAfter and the notice get it. Nil when it
    // has gone meanwhile (the copies are committed all the same). The copies are the caller's
    // to clear.
    TGanttBaseBar* CommitBarDrag(const TGUID& APressed, bool AResize, bool ARebuild,
                                 const std::function<void(TGanttBaseBar*)>& AAfter = {});
    // A bar whose dates were set directly (its dialog) from AOldStart .. AOldEnd: the links
    // around it and the summary bars follow, as after a drag of the bar. The caller has
    // recorded the edit; nothing happens when the dates are the same.
    void FollowBarDates(TGanttBaseBar* ABar, TDateTime AOldStart, TDateTime AOldEnd);

    // --- Property dialogs: the write of OK as one user action ------------------------------
    // A write that changes something makes one undo entry under the dialog's caption and the
    // data-modified notice; a write that changes nothing records nothing.
    // Runs AAssign (a dialog's write to ABar) with recording blocked. When the bar's values then
    // differ from before, the entry holds the bar as it was (and AState, chart-wide settings as
    // they were before the dialog, when given); new dates move the bars linked to it and its
    // summaries as a drag would, in the same entry. True when the bar changed.
    bool ChangeBar(TGanttBaseBar* ABar, const TUndoCaption& ACaption, const std::function<void()>& AAssign,
                   std::shared_ptr<const TUndoChartState> AState = nullptr);
    // For what the undo snapshots hold (rows, columns), where the dialog tells beforehand
    // whether its write changes anything (AChanges): the entry, then AAssign and the notice;
    // otherwise AAssign alone, with recording blocked. Returns AChanges. AEditedSince: what the
    // dialog already changed while it was open, as it was before; the entry holds it so.
    bool ChangeSnapshotted(bool AChanges, const TUndoCaption& ACaption, const std::function<void()>& AAssign,
                           std::shared_ptr<const TUndoChartState> AEditedSince = nullptr);
    // A dialog's Cancel: what it changed while open goes back as ABefore kept it, with nothing
    // recorded and no change notice.
    void RestoreChartSettings(const std::shared_ptr<const TUndoChartState>& ABefore);
    // Chart-wide settings that no snapshot holds, already changed by a dialog (AChanged): one
    // entry keeps them as they were (ABefore), then the notice. Returns AChanged.
    bool KeepChartSettings(bool AChanged, std::shared_ptr<const TUndoChartState> ABefore, const TUndoCaption& ACaption);
    // A dialog's write of such settings: AAssign runs with recording blocked and tells whether
    // it changed anything; then as KeepChartSettings with ABefore, taken before the write.
    bool ChangeChartSettings(std::shared_ptr<const TUndoChartState> ABefore, const TUndoCaption& ACaption,
                             const std::function<bool()>& AAssign);
    // A new base calendar, written by AChange (true when it changed the calendar): one entry keeps
    // the calendar as it was (ABefore) and the bars' dates. Every task bar keeps the working
    // duration it had under the old calendar, ending that long after its start, and its links
    // and summaries follow as after a drag, in the same entry. Returns what AChange returned.
    bool ChangeCalendarKeepingDurations(std::shared_ptr<const TUndoChartState> ABefore, const TUndoCaption& ACaption,
                                        const std::function<bool()>& AChange);

    // --- Formatting commands: one undo entry each, none when nothing would change ----------------
    // The cells' fill, alignments and font parts, under the commands' own captions.
    bool SetCellsColor(const std::vector<TGanttCell*>& ACells, TColor AValue);
    bool SetCellsHorzAlignment(const std::vector<TGanttCell*>& ACells, TCellHorzAlign AValue);
    bool SetCellsVertAlignment(const std::vector<TGanttCell*>& ACells, TCellVerticalAlign AValue);
    bool SetCellsFontName(const std::vector<TGanttCell*>& ACells, const QString& AName);
    bool SetCellsFontColor(const std::vector<TGanttCell*>& ACells, TColor AValue);
    bool SetCellsFontSize(const std::vector<TGanttCell*>& ACells, int ASize);
    bool SetCellsFontStyle(const std::vector<TGanttCell*>& ACells, TFontStyles AStyles, bool AAdd);
    // The rows' colour and that of every cell of theirs.
    bool SetRowsColor(const std::vector<TGanttRow*>& ARows, TColor AValue);
    // The cell's text goes to the clipboard (also from an empty cell), then its content is
    // cleared.
    bool CutCell(TGanttCell* ACell);
    // A chart-wide colour; its undo entry puts the colour back.
    bool SetChartColor(TChartColor AWhich, TColor AValue);

    // --- View commands: no undo entry; the project is marked modified when they change it ---
    // A view setting (for the time axes: of the Gantt and the AOA view alike). False when it
    // changed nothing.
    bool SetViewSetting(TViewSetting AWhich, double AValue);
    // The title of the PERT diagram.
    bool SetPertCaption(const QString& ACaption);
    // The PERT title and sub-title follow the language shown while they are the program's own.
    void LocalizePertTitles();

    // --- Columns ---------------------------------------------------------------------------
    TGanttColumn* AddColumn();
    TGanttColumn* AddColumn(TGanttColumnEditorType AColumnType);
    TGanttColumn* InsertColumn(int Index);
    // A new column of kind AType captioned ACaption before column Index, or at the end when
    // Index is outside the columns.
    TGanttColumn* InsertColumn(int Index, TGanttColumnEditorType AType, const QString& ACaption);
    // Nothing happens for an index outside the columns.
    void DeleteColumn(int Index);
    void ClearColumns();
    void MoveColumn(int IndexFrom, int IndexTo);
    // Moves every row's cell CurIndex to NewIndex.
    void MoveCellsOfRows(int CurIndex, int NewIndex);
    void ClearColumnFixation();
    TGanttColumn* GetFixedColumn() const;

    // --- Sorting and filtering ---------------------------------------------------------------
    // Sorts every sibling group by the column's cells (stable, by the column kind's order);
    // the tree and the numbers stay, the order keys and so the listed order change.
    void SortColumn(int AColumnID, TColumnSortOrder ASortOrder);
    // Back to tree order; the keys of the last sort stay. Records nothing.
    void CancelSort();
    // Accepts the rows whose cell text of the column is in AFilteredItems; an empty string
    // in the list accepts empty cells. A row is listed when every filtering column accepts
    // it or a descendant of it.
    void ApplyFilter(int AColumnID, const QStringList& AFilteredItems);
    // Empties every filter and unfilters every row, without rebuilding or recording.
    void CancelAllFilter();

    // --- Best fit --------------------------------------------------------------------------
    // Row height to the tallest wrapped cell text and the row number (at least 2).
    void ApplyBestFit(TGanttRow* AGanttRow);
    // Column width to the caption and the widest cell text, within MinWidth .. MaxWidth.
    void ApplyBestFit(TGanttColumn* AColumn);
    // The width in which the column's header shows its whole caption (as the best fit measures
    // it: bold, with its glyph, drop-down button and margins).
    int CaptionFitWidth(const TGanttColumn* AColumn);
    // Indicator column width to its bold caption and to the widest number of the deepest
    // rows with their indentation, within MinWidth .. 300.
    void ApplyBestFit(TGanttIndicatorColumn* AColumn);
    // The same fit after AddRow, measuring only the appended row.
    void FitIndicatorColumnToAppendedRow(const TGanttRow* ARow);
    // What the indicator fit measured: the rows, their deepest level and its widest number
    // in the row font, for the numbering shown.
    struct TIndicatorFit {
        int RowCount = -1;
        int Level = 0;
        TWidestNumber Widest;
        TFont Font;
        TRowNumeration Numeration = TRowNumeration::rnContinuous;
    };
    // Row best fit of every wholly selected row, in one undo entry.
    void BestFitSelectedRows();

    // A new bar of a kind in ARow (nil for a nil row, or when OnBeforeBarAdd refuses it;
    // then nothing is recorded). Reversed dates are swapped; all but text and image bars snap
    // them by the chart's SnapToTime. Planned and summary bars bring the row's network bars
    // along when their views make them automatically.
    TGanttTaskBar* AddTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    TGanttMileStoneBar* AddMileStoneBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    TGanttProgressBar* AddProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    // Records no undo entry of its own.
    TGanttSummaryBar* AddSummaryBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    TGanttShadowTaskBar* AddShadowTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    TGanttShadowProgressBar* AddShadowProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    // As wide as their dates, which do not snap.
    // A text bar of the user's starts with the title "text bar" and the program's name; an
    // image bar with the program's logo (NewImageBarPicture when its data holds none).
    TGanttTextBar* AddTextBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    TGanttImageBar* AddImageBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
    // The bars the user drew with the mouse, from their ghosts: each ghost with a row and no
    // collision becomes a bar of its kind (a text or image bar keeps the ghost's height and
    // offset in the row), and the summary bars, the automatic cells and the critical path
    // follow the bars drawn in a group, all in one undo entry. AAfterEach gets every bar made.
    // The bars made, in the ghosts' order.
    std::vector<TGanttBaseBar*> AddDrawnBars(const std::vector<std::unique_ptr<TDraftGanttBar>>& ADrafts,
                                             const std::function<void(TGanttBaseBar*)>& AAfterEach = {});
    // The row's new network node in place of its present one: a copy of the template, or
    // placed at a free point of its view. Nil when refused or when anything fails; undo
    // recording is restored in every case.
    TPertBar* AddPertbar(TGanttRow* ARow, const TPertBar* AFromPertBar);
    TDcaBar* AddDcabar(TGanttRow* ARow, const TDcaBar* AFromDcaBar);
    // The AOA activity of the Gantt bar aBar, with its circles beside aBar's drawn place.
    TAOABar* AddAOAbar(TGanttBaseBar* aBar, TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow,
                       const TAOABar* AFromAOABar);
    // Top-left point for a new PERT node (DCA activity); the view's MaxHeight grows when the
    // node needs a new line. Always True.
    bool FindFreePertPosition(TPoint& APoint);
    bool FindFreeDcaPosition(TPoint& APoint);
    // Network nodes were moved, resized, replaced or removed, or rows reordered, other than
    // by adding a node: the next free-place search walks the rows again.
    void NetworkNodesChanged() { ++FNodeGeneration; }

    // Removes a bar of a row and what goes with it: the planned bars below a summary bar,
    // the planned bars of a PERT node's row, the PERT node of a row left without planned
    // bars when nodes are made automatically. False when OnBeforeBarDelete refuses (nothing
    // is recorded then) or the bar is no bar of a row (drag copies and event circles).
    bool RemoveBar(TGanttBaseBar* ABar, bool AKeepConnection);
    // RemoveBar for the row's bars of the kinds, last to first; the last result, True when
    // none was removed.
    bool RemoveBarsFromRow(TGanttRow* ARow, TGanttBarTypeSet BarsToRemove, bool AKeepConnection);
    // Every bar but summary bars.
    bool RemoveBarsFromRow(TGanttRow* ARow, bool AKeepConnection);
    // Removes the bars (those still there when their turn comes: a summary bar takes the bars
    // below it along) in one undo entry. False, with nothing recorded, when none was removed.
    bool RemoveBars(const std::vector<TGanttBaseBar*>& ABars, bool AKeepConnection);
    // Frees one drag copy. True.
    bool RemoveOpBar(TGanttBaseBar* AOpBar);
    // Removes the row's bars (not summary or network bars) and empties its cells, in one
    // undo entry.
    void ClearRow(TGanttRow* ARow);

    // --- Links ------------------------------------------------------------------------------
    // A link from ABarFrom to ABarTo, with no undo entry of its own; nil when refused (a nil
    // bar or one that takes no links, a link of a bar to itself, a duplicate of a link with
    // the same two bars, a link that would close a cycle, or a veto of
    // OnBeforeConnectionAdd; nothing is left behind then, and LastConnectionRefusal tells
    // why). With AAutoResolve a link that the bars' present dates break gets the lag that
    // makes it hold.
    TBarConnection* AddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo, TBarConnectionType AConnectionType,
                                  bool AAutoResolve);
    // The same with an undo entry under AUndoCaption, pushed only once the link is certain.
    TBarConnection* AddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo, TBarConnectionType AConnectionType,
                                  bool AAutoResolve, const QString& AUndoCaption);
    // The form for links the user asks for: also refuses links between bars of one row or of
    // a row and its ancestor or descendant; one undo entry when the link is made, none when
    // it is refused; the successors of ABarFrom then follow the new link.
    TBarConnection* AddTaskBarConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                         TBarConnectionType AConnectionType, bool AAutoResolve);
    // A link drawn with the mouse: AddConnection under the caption "create link", then the
    // successors of ABarFrom follow the new link, in that one undo entry. Nil, with nothing
    // recorded, when the link is refused.
    TBarConnection* AddConnectionAndResolve(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                            TBarConnectionType AConnectionType, bool AAutoResolve);
    TConnectionRefusal LastConnectionRefusal() const { return FLastRefusal; }
    // False when the link is none of the chart's or OnBeforeConnectionDelete refuses; nothing
    // is recorded then.
    bool RemoveConnection(TBarConnection* AConnection);
    // A link the user deletes, in any view, as one undo entry: a Gantt link itself, or for a
    // network link every Gantt link between its two rows. OnAfterLinkRemoved tells each
    // removed Gantt link (the predecessor cells follow it), and the selection lets go of the
    // link. False, with nothing recorded, when nothing was removed.
    bool RemoveLink(TBarConnection* ALink);
    // Link changes of one user action: inside the entry the action pushed already
    // (AEntryPushed: recording blocked), else as one entry of their own.
    void ChangeInOneEntry(bool AEntryPushed, const std::function<void()>& AChange);
    // The link's lag; its successors follow, with no entry of its own (the action's entry holds
    // it). False when the lag is the link's already.
    bool SetConnectionLag(TBarConnection* ALink, TDateTime ALag);
    // Links made and removed by an action that failed half-way go back, with nothing recorded:
    // those of AMade still there are removed, those of ADropped come back with their lags.
    void TakeBackLinks(const std::vector<TBarConnection*>& AMade, const std::vector<TUndoConnection>& ADropped);
    // Cell texts that follow a change already recorded (texts naming rows by number): value
    // and text, no entry of their own, one repaint.
    void FollowCellTexts(const std::vector<std::pair<TGanttCell*, QString>>& ATexts);
    // Every Gantt link between the two rows a network link joins, in both directions.
    void RemovePertConnection(TPertBarConnection* AConnection);
    void RemoveAOAConnection(TAOABarConnection* AConnection);
    void RemoveDcaConnection(TDcaBarConnection* AConnection);
    // Links between a row and its ancestor or descendant that start or end at the bar.
    void RemoveHierarchyLinks(const TGUID& AGUID);
    // Frees every link and network link, with no events, undo or notice.
    void FreeConnections();

    // The Gantt links in creation order; nil outside the list.
    int ConnectionsCount() const { return static_cast<int>(FConnections.size()); }
    TBarConnection* GetConnection(int I) const;
    // The links of the network views, derived from the Gantt links between rows.
    int PertConnectionsCount();
    TPertBarConnection* GetPertConnection(int I);
    int AOAConnectionsCount();
    TAOABarConnection* GetAOAConnection(int I);
    int DcaConnectionsCount();
    TDcaBarConnection* GetDcaConnection(int I);
    void RebuildPertConnections();
    void RebuildAOAConnections();
    void RebuildDcaConnections();
    // The Gantt links by bar.
    const TConnectionGraph& ConnectionGraph() const { return FConnectionGraph; }
    // Index of the bar with that GUID in the row's bars; -1 when there is none.
    int FindBarIndexByGUID(int AbsoluteRowIndex, const TGUID& AGUID) const;
    // The last bar with that GUID has left the chart: its links go with it, silently.
    void BarGUIDLeft(const TGUID& AGUID);
    // Snapshots of the links for undo, and putting a snapshot back in place of the links.
    std::vector<TUndoConnection> SaveConnections() const;
    void RestoreConnections(const std::vector<TUndoConnection>& AConnections);
    // Whole rows and columns in place of the chart's (the old ones are freed), the rows
    // numbered and listed again and, when ALinks is given, those links in place of the old
    // ones: the swap-in of an undo step and of a project that was read. The new model is taken
    // as it is (restoring) and nothing in here can fail.
    void ReplaceModel(std::vector<std::unique_ptr<TGanttRow>> ARows, std::vector<std::unique_ptr<TGanttColumn>> ACols,
                      const std::vector<TUndoConnection>* ALinks);
    // While an undo snapshot is put back the model is taken as it was saved: no summary bar
    // is rebuilt and no link is dropped on the way.
    void SetRestoring(bool Value) { FRestoring = Value; }
    bool Restoring() const { return FRestoring; }

    // Drag copies of the links (same order) while a mouse operation runs.
    void CopyConnectionsToOp();
    void FreeOpConnections();
    int OpConnectionsCount() const { return static_cast<int>(FOpConnections.size()); }
    TBarConnection* GetOpConnection(int I) const;
    // Every bar reached backwards (forwards) over links, depth first, each once; for a drag
    // copy, the drag copies.
    void CollectPredecessorsRecursive(TGanttBaseBar* ABar, std::vector<TGanttBaseBar*>& AList) const;
    void CollectSuccessorsRecursive(TGanttBaseBar* ABar, std::vector<TGanttBaseBar*>& AList) const;

    // --- Working-time scheduling ---------------------------------------------------------------
    // Starts cut to the hour or the day (or kept) by the chart's SnapToTime; ends cut to the
    // hour or rounded to the nearest day; one hour, one day or one minute.
    TDateTime SnapDate(TDateTime ADate) const;
    TDateTime RoundSnapDate(TDateTime ADate) const;
    double MinDuration() const;
    // A typed start: the row's bars (of AGanttBarSet with ATaskBar, else of the kind new bars
    // are drawn as) move by one offset so that the earliest starts there, each keeping its
    // working duration in the row's calendar, snapped; a group row moves its whole subtree;
    // a row without such a bar gets one. Their successors follow, the summary bars span
    // their children again and the automatic cells are refreshed.
    void AssignStartDate(TGanttRow* ARow, TDateTime AStartDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);
    // A typed end (the end of that day): the latest-ending bar ends there, at least the
    // minimal duration after its start; or a bar ending there is made.
    void AssignEndDate(TGanttRow* ARow, TDateTime AEndDate, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);
    // A typed working duration for the row's one bar, or a new bar of that duration.
    void AssignEffDur(TGanttRow* ARow, TDateTime AEffDur, bool ATaskBar, TGanttBarTypeSet AGanttBarSet);
    // Applies the links around a moved bar (nil: none) and the bars its summary carried,
    // or, with OpBars, around the selected and carried drag copies; then the critical path.
    // When the links would put bars past the calendar's last (or before its first) date,
    // those bars stay where they are, their links show as not holding, and the user is told
    // how many bars could not be placed and which links cannot hold (not while events are
    // silenced, and never for drag copies).
    void ResolveConnections(TGanttBaseBar* AFromBar, bool OpBars, bool AToRight);
    // What the last ResolveConnections of real bars could not place; empty when all fit.
    const TScheduleShortfall& LastScheduleShortfall() const { return FLastShortfall; }
    // Every group row's summary bar (and summary drag copy) spans its children, deepest
    // groups first; summary bars come and go with their children's bars. The number made.
    // Applying links to real bars (ResolveConnections) ends with it, once per action.
    int RebuildSummaryBars();
    // Every row's automatic cells.
    void RebuildRowAutoValues();

    // --- Critical path --------------------------------------------------------------------------
    // The passes the chart's state asks for: the Gantt pass outside updates when the option
    // is on, and for the PERT and AOA views always; the DCA pass for the DCA view.
    void RefreshCriticalPath();
    void RefreshCriticalPathGantt();
    void RefreshCriticalPathDca();

    // --- Drags through the drag copies --------------------------------------------------------
    // The control turns the mouse into dates and ways; these move the drag copies only.
    // Every active copy follows a shift of AShift days since the press: moved (kept working
    // duration, snapped), or its left or right edge (at least the minimal duration). Copies
    // pushed by links in the previous move start from where the drag began, then the links are
    // applied again. A move that would make any copy collide leaves them all where they were
    // and returns False with the reason in the bar info panel. APressed is the bar under the
    // mouse, whose copy shows the move's mark.
    bool DragOpBars(const TGanttBaseBar* APressed, double AShift);
    bool ResizeBars(const TGanttBaseBar* APressed, double AShift, bool ALeft);
    // Every active PERT node (DCA activity) copy moves by AWay, the mouse's way since the press
    // in the view's own coordinates, snapped to its view's grid and kept inside the view.
    void DragOpPertBars(const TPoint& AWay);
    void DragOpDcaBars(const TPoint& AWay);
    // The active start (or end, by the pressed circle) circle copies of the DCA activities
    // move the same way; each activity copy then spans its two circles.
    void DragOpDca_CircleNode(const TGanttBaseBar* APressed, const TPoint& AWay);

private:
    struct TAddSpec;
    template <typename TBar>
    TBar* AddGanttBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow, const TAddSpec& ASpec);
    // What a new text or image bar of the user's starts with (not while events are silenced).
    void ApplyNewBarDefaults(TGanttBaseBar* ABar);
    template <typename TNode, typename TAttach, typename TSync>
    TNode* AddNetworkBar(std::unique_ptr<TNode> ANode, TResId ACaption, TAttach AAttach, TSync ASync);
    // Network bars that follow the row's planned bars; True when one was made.
    bool SyncPertBar(TGanttRow* ARow);
    bool SyncAOABar(TGanttBaseBar* ABar, TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);
    bool SyncDcaBar(TGanttRow* ARow);
    // The searches with the node that is about to be replaced left out.
    bool FindFreePertPosition(TPoint& APoint, const TPertBar* AIgnore);
    bool FindFreeDcaPosition(TPoint& APoint, const TDcaBar* AIgnore);
    // The nodes' places, kept within one update bracket while nothing but new nodes in row
    // order changes them; 0 outside a bracket (the index is then made anew per search).
    uint64_t NodeStamp() const;
    template <typename TNode, typename TNodeOf>
    TPoint FreeNodePlace(TNetworkSlotIndex& AIndex, TNodeOf ANodeOf, const TNode* AIgnore, int Sx, int Sy, int MaxW,
                         int& MaxH, const TSlotGeometry& AGeometry);
    // After ANode was attached to ARow: an index that is current takes it when its row comes
    // after every row indexed, else the index is made anew at the next search.
    template <typename TNode>
    void NodeAttached(TNetworkSlotIndex& AIndex, const TNode* ANode, const TGanttRow* ARow, bool AReplaced);

    // Follows the rows through an operation that changes the tree's shape, so that the texts
    // naming rows by number follow them. Scopes nest; the outermost one writes the texts.
    class TRenumberScope {
    public:
        explicit TRenumberScope(TGanttDataController* AController);
        ~TRenumberScope();
        TRenumberScope(const TRenumberScope&) = delete;
        TRenumberScope& operator=(const TRenumberScope&) = delete;
        // Once the tree has its new shape: numbers the rows, rebuilds the row lists and makes
        // the texts follow.
        void Finish();

    private:
        TGanttDataController* FController;
        std::unique_ptr<TRowNumberTracker> FTracker;
    };

    TGanttUndoRedoStack* Undo() const;
    void PushUndo(const TUndoCaption& ACaption);
    void Notice(TObject* ASender, const QString& ACaption);
    void PostEditor();
    // The formatting commands' common steps: AApply runs on the cells that AChanges, in one
    // entry under ACaption.
    bool FormatCells(const std::vector<TGanttCell*>& ACells, const TUndoCaption& ACaption,
                     const std::function<bool(const TGanttCell*)>& AChanges,
                     const std::function<void(TGanttCell*)>& AApply);
    bool FormatCellFonts(const std::vector<TGanttCell*>& ACells, const TUndoCaption& ACaption,
                         const std::function<void(TFont&)>& AChange);
    // A new row of the chart, not yet in any list.
    std::unique_ptr<TGanttRow> NewRow();
    // The row list a row lives in: its parent's children or the chart's top-level rows.
    std::vector<std::unique_ptr<TGanttRow>>& SiblingList(TGanttRow* ARow);
    // A new row placed at AIndex of AParent's children (the top-level rows for nil); past
    // the end or below 0 it is appended. Only the tree changes: numbers and lists are
    // brought up to date once, at the end of the operation.
    TGanttRow* LinkNewRow(TGanttRow* AParent, int AIndex);
    // Takes the row out of its list and frees it; OnRowDelete and the notice are the caller's.
    void UnlinkAndFree(TGanttRow* ARow);
    // Frees the top-level rows from AFirst to the end, the last first, keeping the row lists
    // whole after each one (see AddTaskRows).
    void TakeBackAppendedRows(size_t AFirst, const std::function<void(int ALeft)>& ATakingBack);
    // Frees rows that no list of the chart holds any more, one at a time from the last in tree
    // order: a row goes after its subtree and is then the last child left in its parent, so
    // whatever is left between two slices is whole.
    void FreeDetachedRows(std::vector<std::unique_ptr<TGanttRow>> ARows);
    // A copy of ASource placed at the new row ANew, keeping ANew's place and key.
    void CopyRowInto(TGanttRow* ANew, const TGanttRow* ASource, TGanttRow* AParent);
    // Moves a row under a new parent by copy and delete; the new row.
    TGanttRow* MoveRowToParent(TGanttRow* ARow, TGanttRow* ANewParent);
    // The rows of an absolute range without those below an earlier row of it.
    std::vector<TGanttRow*> CollectRange(int AbsoluteStartIndex, int AbsoluteEndIndex) const;
    // Whether the rows can go under ANewParent: it lies above the range and outside them.
    bool CanMoveUnder(const std::vector<TGanttRow*>& ARows, int AbsoluteStartIndex, const TGanttRow* ANewParent) const;
    void MoveRowsUnder(const std::vector<TGanttRow*>& ARows, TGanttRow* ANewParent);
    int ResolveGroupParent(const TRowsGroupArr& AGroups, int AIndex) const;
    // An indent target gives up its planned bars: it becomes a summary row.
    void RemoveTargetPlannedBars(TGanttRow* ATarget);
    // Renumbers the siblings' keys 1000, 2000, ... in their key order.
    void RenormaliseOrderKeys(const std::vector<std::unique_ptr<TGanttRow>>& ASiblings);
    // The visible-row list: the unfolded, unfiltered rows in tree order (ASorted: siblings in
    // key order).
    void BuildVisibleRows(bool ASorted);
    // The new order keys of a sort; false when they are those the rows have.
    bool ComputeSortKeys(int AColumnID, TColumnSortOrder ASortOrder, std::vector<std::pair<TGanttRow*, double>>& AKeys) const;
    // The filter verdict of every row, in absolute order, with the new filter of a column.
    std::vector<bool> ComputeFiltered(int AColumnID, const QStringList& AFilteredItems) const;
    // The highest visible column that is sorted; -1 when none.
    int SortedColumnIndex() const;

    // Links: the add that AddConnection and AddTaskBarConnection share (the undo caption is
    // pushed once the link is known to be made); removing a link without the protocol.
    TBarConnection* DoAddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                    TBarConnectionType AConnectionType, bool AAutoResolve, const TUndoCaption* AUndo);
    // Nil, remembering why.
    TBarConnection* Refuse(TConnectionRefusal AReason);
    void DropConnection(TBarConnection* AConnection);
    void EnsureDerivedConnections();
    // The Gantt links between the rows of a network link's two bars; each through ARemove when
    // given, else RemoveConnection.
    void RemoveLinksBetweenRowsOf(const TGUID& AFrom, const TGUID& ATo, bool AAllowed,
                                  const std::function<bool(TBarConnection*)>& ARemove = {});
    // Whether a network link's Gantt links may go: its ends are network bars of its kind, or
    // the view makes its bars automatically.
    bool NetworkLinkAllowsRemoval(const TBarConnection* ALink) const;
    // The bars a typed date acts on.
    std::vector<TGanttBaseBar*> ChosenBars(TGanttRow* ARow, bool ATaskBar, TGanttBarTypeSet AGanttBarSet,
                                           bool ADuration) const;
    TGanttBaseBar* AddChosenBar(TGanttRow* ARow, bool ATaskBar, bool ADuration, TDateTime AStart, TDateTime AEnd);
    // After a typed date or a bar added to a group's row: the summary bars and automatic cells
    // catch up.
    void AfterBarsChanged();
    // The summary bars span their children again: now, or, while a batch of scheduling runs,
    // once at its end.
    void RespanSummaries();
    class TRespanBatch {
    public:
        explicit TRespanBatch(TGanttDataController* AController);
        ~TRespanBatch();
        TRespanBatch(const TRespanBatch&) = delete;
        TRespanBatch& operator=(const TRespanBatch&) = delete;

    private:
        TGanttDataController* FController;
    };
    int FRespanHeld = 0;
    bool FRespanPending = false;
    void SummaryOfGroupRow(TGanttRow* ARow, int& ACreated);

    TCustomGanttChart* FOwner;
    bool FEventsSilenced = false;
    TIndicatorFit FIndicatorFit;
    std::vector<std::unique_ptr<TBarConnection>> FConnections;
    std::vector<std::unique_ptr<TBarConnection>> FOpConnections;
    std::vector<std::unique_ptr<TPertBarConnection>> FPertConnections;
    std::vector<std::unique_ptr<TAOABarConnection>> FAOAConnections;
    std::vector<std::unique_ptr<TDcaBarConnection>> FDcaConnections;
    // The network links follow the Gantt links when they are next asked for.
    bool FDerivedDirty = false;
    TConnectionGraph FConnectionGraph;
    TConnectionRefusal FLastRefusal = TConnectionRefusal::crNone;
    TScheduleShortfall FLastShortfall;
    // Tells the user what the last schedule could not place.
    void ReportShortfall() const;
    // Putting an undo snapshot back: links of bars that leave on the way are not dropped.
    bool FRestoring = false;
    // The rows of the operation under way, while texts name rows by number.
    TRowNumberTracker* FRowNumbers = nullptr;
    TNetworkSlotIndex FPertSlots;
    TNetworkSlotIndex FDcaSlots;
    uint64_t FNodeGeneration = 1;
};

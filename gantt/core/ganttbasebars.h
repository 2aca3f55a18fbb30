#pragma once

// The bar model: the common base of every object drawn in a row's band or in a network view
// (identity, dates, appearance, drag-copy and scheduling data, hit zones, hints, working-time
// helpers), the texts drawn around a bar, the index that finds bars by GUID, and the task
// bar. The other kinds live in their own units (ganttsummarybar, ganttmilestonebars, ...).

#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "flathashmap.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "guid.h"
#include "object.h"
#include "picture.h"

class TCustomGanttChart;
class TGanttRow;
class TGanttCalendar;
class TGanttBaseBar;
class TGanttBarIndex;
class THuman;

// --- Snapping by the chart's SnapToTime -----------------------------------------------------
// Starts are cut to the full hour or day; ends are cut to the full hour or rounded to the
// nearest day (exactly noon rounds down); minutes leave both unchanged. A date that lies a
// hair below a full hour or day because of floating-point residue counts as that hour or day.
TDateTime SnapStartDate(TSnapToTimeMode AMode, TDateTime ADate);
TDateTime SnapEndDate(TSnapToTimeMode AMode, TDateTime ADate);
// One hour, one day or one minute.
double MinDurationFor(TSnapToTimeMode AMode);
// The chart's SnapToTime; days for no chart.
TSnapToTimeMode ChartSnapToTime(const TCustomGanttChart* AChart);

// A critical bar has no global buffer; working-time sums may leave a residue far below this.
constexpr double CriticalBufferTolerance = OneSecond;

// A copy of AValue as AEdit changed it: for values an object keeps in another form than it
// hands out.
template <class T, class Fn>
T Edited(T AValue, Fn AEdit)
{
    AEdit(AValue);
    return AValue;
}

// --- The texts drawn around and inside a bar ------------------------------------------------
// The font of new bars' texts.
const TSharedFont& DefaultBarTextFont();

class TGanttTextSettings : public TObject {
public:
    explicit TGanttTextSettings(TCustomGanttChart* AOwner);
    TGanttTextSettings(TCustomGanttChart* AOwner, const TSharedFont& AFont) : FOwner(AOwner), FFont(AFont) {}

    TCustomGanttChart* Owner() const { return FOwner; }
    const TFont& Font() const { return *FFont; }
    const TSharedFont& SharedFont() const { return FFont; }
    // Copies the font's values.
    void SetFont(const TFont& Value) { FFont = Value; }

    // Copies the font, the five texts and the ten flags: a copied bar (drag copy, undo
    // snapshot) must show the same texts as its source.
    void Assign(const TGanttTextSettings& ASource);

    QString TextLeft, TextTop, TextRight, TextBottom, TextCenter;
    bool TextLeftTaskName = false, TextTopTaskName = false, TextRightTaskName = false,
         TextBottomTaskName = false, TextCenterTaskName = false;
    bool TextLeftDurationText = false, TextTopDurationText = false, TextRightDurationText = false,
         TextBottomDurationText = false, TextCenterDurationText = false;

private:
    TCustomGanttChart* FOwner;
    TSharedFont FFont;
};

// The fields of one text position (left, top, right, bottom, centre, in that order): its
// text and whether it shows the task name or the duration instead.
struct TBarTextPosition {
    QString TGanttTextSettings::*Text;
    bool TGanttTextSettings::*TaskName;
    bool TGanttTextSettings::*Duration;
};
constexpr int BarTextPositionCount = 5;
extern const TBarTextPosition BarTextPositions[BarTextPositionCount];

// --- Records written by link scheduling and the critical path -------------------------------
struct TConnectionConstraints {
    TDateTime MinStartDate = 0;
    TDateTime MinEndeDate = 0;
    TDateTime MaxEndDate = 0;
    TDateTime MaxStartDate = 0;
    TDateTime FixStartDate = 0;
    TDateTime FixEndDate = 0;
    const TObject* byConnection = nullptr;  // the link that set them; compared only
};

struct TCPMData {
    TDateTime EarliestStart = 0;
    TDateTime EarliestFinish = 0;
    TDateTime LatestStart = 0;
    TDateTime LatestFinish = 0;
    TDateTime LocalBuffer = 0;
    TDateTime GlobalBuffer = 0;
};

// The mouse cursor a bar asks for over one of its regions. DragBar and DragBarInvalid carry
// the numbers of the chart's own screen cursors; None leaves the cursor as it is.
enum class TBarCursor { None = 0, DragBar = 1, DragBarInvalid = 4, SizeWE, SizeNS, SizeNESW, SizeNWSE };

// --- GUID index -------------------------------------------------------------------------------
// Finds bars by GUID: one map for real bars, one for drag copies. A bar registers itself while
// it belongs to an index: bars of a row use the row's index (a chart's rows use the chart's,
// undo snapshots none), event circles use their activity's. Copies share their source's GUID,
// so several bars may hold one GUID for a moment (a row move makes the copy before it frees
// the source row): the bar registered last is found, and when it leaves, the one before it.
class TGanttBarIndex {
public:
    TGanttBarIndex() = default;
    TGanttBarIndex(const TGanttBarIndex&) = delete;
    TGanttBarIndex& operator=(const TGanttBarIndex&) = delete;

    TGanttBaseBar* Find(const TGUID& AGUID) const { return Lookup(FReal, AGUID); }
    TGanttBaseBar* FindOp(const TGUID& AGUID) const { return Lookup(FOp, AGUID); }
    // Number of distinct GUIDs of real bars and of drag copies.
    int Count() const { return FReal.Size(); }
    int OpCount() const { return FOp.Size(); }
    // Changes whenever a bar enters or leaves the index, so that a lookup remembered under
    // the same generation is still good.
    uint64_t Generation() const { return FGeneration; }

    // A GUID gets its first real bar, or its last real bar leaves the index (deleted, or
    // re-keyed by Assign).
    std::function<void(const TGUID&)> OnGUIDEntered;
    std::function<void(const TGUID&)> OnGUIDLeft;

private:
    friend class TGanttBaseBar;
    // The bar registered last under each GUID; the ones it hides, oldest first, in FBelow.
    using TMap = TGUIDMap<TGanttBaseBar*>;
    static TGanttBaseBar* Lookup(const TMap& AMap, const TGUID& AGUID);
    void Add(TGanttBaseBar* ABar, const TGUID& AGUID, bool AOp);
    void Remove(TGanttBaseBar* ABar, const TGUID& AGUID, bool AOp);

    TMap FReal;
    TMap FOp;
    TGUIDMap<std::vector<TGanttBaseBar*>> FBelow[2];
    uint64_t FGeneration = 0;
};

// --- The bar base class -----------------------------------------------------------------------
class TGanttBaseBar : public TObject {
public:
    // The owner is the row's chart; a bar made for no row has neither.
    TGanttBaseBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);
    // Leaves its index and tells the chart to forget every reference it holds to this bar.
    ~TGanttBaseBar() override;
    TGanttBaseBar(const TGanttBaseBar&) = delete;
    TGanttBaseBar& operator=(const TGanttBaseBar&) = delete;

    // Copies every persistent and drag field, the GUID included, so that copies of a bar
    // (drag copies, undo snapshots, moved rows) keep its identity. Not copied: the row, the
    // owner, the hot state, the painted rectangles and whether this object is a drag copy;
    // the resize mark goes along only between bars of a painted chart.
    virtual void Assign(const TGanttBaseBar& ASource);
    // Whether AOther holds every value that Assign copies (the GUID included), so that a
    // copy made earlier still stands for this bar: undo snapshots share such copies instead
    // of copying again. Kinds that add values to Assign add them here.
    virtual bool SameValues(const TGanttBaseBar& AOther) const;

    TGanttRow* Row() const { return FRow; }
    TCustomGanttChart* Owner() const { return FOwner; }
    TGanttBarType BarType() const { return FBarType; }

    const TGUID& GUID() const { return FGUID; }
    void SetGUID(const TGUID& Value);

    // --- Dates ---------------------------------------------------------------------------
    TDateTime StartDate() const { return FStartDate; }
    // Counts, process-wide, every change of the rows' bars that the automatic date and
    // duration cells read: a bar made or freed in a row, a changed date or kind. An edit
    // that leaves it as it was moved no bar.
    static uint64_t DatesGeneration() { return FDatesGeneration.load(std::memory_order_relaxed); }
    // The setters ignore a locked bar.
    virtual void SetStartDate(TDateTime Value);
    virtual void SetEndDate(TDateTime Value);
    // Both dates in one step, so that a far move is never measured against the other old
    // date. A locked bar keeps its dates.
    void SetDates(TDateTime AStart, TDateTime AEnd);
    // The virtual end: kinds that draw to another date than the stored end override it.
    virtual TDateTime GetEndDate() const { return FEndDate; }
    TDateTime EndDate() const { return GetEndDate(); }
    // Calendar days between start and stored end.
    double GetDuration() const { return FEndDate - FStartDate; }
    // Working time between start and end in the row's calendar.
    virtual double GetEffectiveDuration() const;

    // --- What the bar allows -------------------------------------------------------------
    virtual bool AllowVerticalDrag() const { return true; }
    virtual bool AllowHorizontalDrag() const { return true; }
    virtual bool AllowResize() const { return true; }
    virtual bool AllowMultiRow() const { return false; }
    virtual bool AllowConnections() const { return true; }

    // --- Appearance and state ------------------------------------------------------------
    // A locked ("fixiert") bar keeps its dates whatever moves it.
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // The bar is selected; commands, the drag and undo copies read it.
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    bool Border() const { return FBorder; }
    void SetBorder(bool Value) { FBorder = Value; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value) { FBorderWidth = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    const QString& DEBUG_CAP() const { return HintTexts().DebugCap; }
    void SetDEBUG_CAP(const QString& Value) { HintText(&THintTexts::DebugCap, Value); }
    // The texts drawn around the bar and their font, as a copy: change them through
    // SetTextSettings.
    TGanttTextSettings TextSettings() const;
    void SetTextSettings(const TGanttTextSettings& Value);
    // AEdit changes a copy of the texts, which the bar then keeps.
    template <class Fn>
    void EditTextSettings(Fn AEdit)
    {
        SetTextSettings(Edited(TextSettings(), AEdit));
    }
    bool Hint() const { return FHint; }
    void SetHint(bool Value) { FHint = Value; }
    bool DefaultHint() const { return FDefaultHint; }
    void SetDefaultHint(bool Value) { FDefaultHint = Value; }
    const QString& HintTitle() const { return HintTexts().Title; }
    void SetHintTitle(const QString& Value) { HintText(&THintTexts::Title, Value); }
    const QString& HintDescription() const { return HintTexts().Description; }
    void SetHintDescription(const QString& Value) { HintText(&THintTexts::Description, Value); }
    // Multi-row bars: distance of the bar's top from its row's top, in pixels.
    int VerticalRowOffset() const { return FVerticalRowOffset; }
    void SetVerticalRowOffset(int Value) { FVerticalRowOffset = Value; }
    // Pixel width of bars whose WidthMode is bwmByWidth.
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TBarWidthMode WidthMode() const { return FWidthMode; }
    void SetWidthMode(TBarWidthMode Value) { FWidthMode = Value; }

    // The row's AutomaticScheduling flag; True without a row.
    bool GetAutomaticScheduling() const;
    bool AutomaticScheduling() const { return GetAutomaticScheduling(); }
    // The chart computes the critical path and this bar has no global buffer.
    bool IsPartOfCriticalPath() const;

    // --- Working time in the row's calendar ----------------------------------------------
    // The calendar of the bar's row, else the chart's base calendar; nullptr without both
    // (the bar then works every hour).
    TGanttCalendar* Calendar() const;
    TDateTime AddEffective(TDateTime AStart, double AEffDuration) const;
    TDateTime AddEffectiveFromStart(TDateTime AStart, double AEffDuration) const { return AddEffective(AStart, AEffDuration); }
    TDateTime SubtEffective(TDateTime AEnd, double AEffDuration) const;
    TDateTime SubtEffectiveFromEnd(TDateTime AEnd, double AEffDuration) const { return SubtEffective(AEnd, AEffDuration); }
    // Lengthens a bar shorter than the chart's minimal duration (or AMinDuration) of working
    // time: at its end (snapped as ends are) or, when not AFromStart, at its start (snapped
    // as starts are).
    void EnsureMinDuration(bool AFromStart);
    void EnsureMinDurationOf(bool AFromStart, double AMinDuration);
    // End := AValue of working time after the start, at least the minimal duration.
    void SetEffectiveDuration(double AValue);
    void SetEffectiveDuration(double AValue, double AMinDuration);
    // Sets both dates of a drag copy, kept inside the Gantt view's fixed scroll range with
    // their working duration. A locked bar keeps its dates.
    void SetDatesInScrollRange(double AEffDuration, TDateTime AStart, TDateTime AEnd);
    // Width := the Gantt view's x of the end minus that of the start; nothing while the chart
    // has no Gantt view.
    void UpdateWidthFromDates();
    // Multi-row bars while dragged or resized: the height down to Y over the painted visible
    // rows from the bar's row, and the offset of Y in the row under it.
    void UpdateMultiRowHeight(int Y);
    void UpdateVerticalRowOffset(int Y);

    // --- Mouse ---------------------------------------------------------------------------
    // The part of the bar under a point of the last paint: inside, outside, an edge within
    // 3 pixels (resizable bars), a top, bottom or corner (multi-row bars).
    virtual TBarMouseRegion GetRegion(const TPoint& AMousePt) const;
    // The cursor for the region under the point; a locked bar always asks for the invalid
    // drag cursor.
    TBarCursor GetCursor(const TPoint& AMousePt) const;
    // The hint for a bar the mouse rests on: position below the bar's left, a title by kind
    // (with "(fixiert)" for a locked bar), dates, duration and the critical-path note.
    // False when the bar shows no hint or has no title.
    bool GetHintText(TPoint& APosition, QString& ATitle, QString& ADescription) const;

    // --- Drag copies ---------------------------------------------------------------------
    // Whether this object is a drag copy; copies are found among the copies only.
    bool OpIsOpBar() const { return FOpIsOpBar; }
    virtual void SetOpIsOpBar(bool Value);
    // The real bar a drag copy stands for, found by GUID when asked (nullptr when it is gone).
    // A copy holds its source's GUID, so the copy's own GUID names it.
    TGanttBaseBar* OpBarRef() const;
    void SetOpBarRef(const TGanttBaseBar* Value);
    bool HasOpBarRef() const { return FHasOpBarRef; }

    // --- GUID index ----------------------------------------------------------------------
    // The index this bar registers in (nullptr: none). Rows set it for all their bars.
    TGanttBarIndex* BarIndex() const { return FBarIndex; }
    virtual void SetBarIndex(TGanttBarIndex* AIndex);

    // Asks for the cache lines that scheduling and the critical path read of the bar, ahead of
    // passes over large projects whose order jumps around in memory.
    void PrefetchScheduleFields() const
    {
        for (const void* field : {static_cast<const void*>(this), static_cast<const void*>(&FCheckCollision),
                                  static_cast<const void*>(&FCPMData), static_cast<const void*>(&FRow),
                                  static_cast<const void*>(&FBarType), static_cast<const void*>(&FLocked)})
            __builtin_prefetch(field);
        if (FCPMData)
            __builtin_prefetch(FCPMData.get());
    }

    // The scheduling records. Most bars never get them, so a bar keeps them only from the
    // first write on; until then it reads zeros.
    const TConnectionConstraints& ConnectionConstraints() const;
    TConnectionConstraints& MutableConnectionConstraints();
    const TCPMData& CPMData() const;
    TCPMData& MutableCPMData();

    // A bar's and its drag copies' state during a drag: the copy the drag moves or resizes,
    // one a link pulls, one its summary's rescheduling moves; whether the bar is hit by the
    // collision test; whether it lies in the rubber-band selection; a child shown with its
    // dragged summary; the dates the drag began with and the durations to keep. A bar keeps
    // them in a record made on the first mark and dropped when every mark is clear again,
    // since most bars are never dragged.
    bool OpActive() const { return OpState().Active; }
    void SetOpActive(bool Value) { SetOpField(&TOpState::Active, Value); }
    bool OpActiveConn() const { return OpState().ActiveConn; }
    void SetOpActiveConn(bool Value) { SetOpField(&TOpState::ActiveConn, Value); }
    bool OpActiveSumBar() const { return OpState().ActiveSumBar; }
    void SetOpActiveSumBar(bool Value) { SetOpField(&TOpState::ActiveSumBar, Value); }
    bool HotCollision() const { return OpState().HotCollision; }
    void SetHotCollision(bool Value) { SetOpField(&TOpState::HotCollision, Value); }
    bool SelectedDR() const { return OpState().SelectedDR; }
    void SetSelectedDR(bool Value) { SetOpField(&TOpState::SelectedDR, Value); }
    bool ShowAsChildOfSummary() const { return OpState().ShowAsChildOfSummary; }
    void SetShowAsChildOfSummary(bool Value) { SetOpField(&TOpState::ShowAsChildOfSummary, Value); }
    // Start and virtual end when the drag began.
    TDateTime OpStart() const { return OpState().Start; }
    void SetOpStart(TDateTime Value) { SetOpField(&TOpState::Start, Value); }
    TDateTime OpEnd() const { return OpState().End; }
    void SetOpEnd(TDateTime Value) { SetOpField(&TOpState::End, Value); }
    // Working duration and calendar duration a move keeps.
    TDateTime OpEffective() const { return OpState().Effective; }
    void SetOpEffective(TDateTime Value) { SetOpField(&TOpState::Effective, Value); }
    TDateTime OpDuration() const { return OpState().Duration; }
    void SetOpDuration(TDateTime Value) { SetOpField(&TOpState::Duration, Value); }
    // Whether the bar takes part in the collision test. Every bar is marked when a drag
    // begins, so this one mark stays in the bar itself.
    bool CheckCollision() const { return FCheckCollision; }
    void SetCheckCollision(bool Value) { FCheckCollision = Value; }

protected:
    // For kinds whose objects belong to another object than a row (event circles): owner
    // and index are given, the row is nil.
    TGanttBaseBar(TCustomGanttChart* AOwner, TGanttBarIndex* AIndex, TDateTime AStartDate, TDateTime AEndDate);
    // A bar with an index is registered there under its GUID and copy state; these leave the
    // index before one of the three changes and enter it again after.
    void Unregister();
    void Register();
    // Counts a change of a row's bar in DatesGeneration (bars of no row, such as undo copies,
    // do not count).
    void DatesChanged()
    {
        if (FRow)
            FDatesGeneration.fetch_add(1, std::memory_order_relaxed);
    }
    static inline std::atomic<uint64_t> FDatesGeneration{0};

    TGanttRow* FRow;
    TCustomGanttChart* FOwner;
    TGUID FGUID;
    TDateTime FStartDate;
    TDateTime FEndDate;
    TGanttBarType FBarType = TGanttBarType::btBaseBar;
    TColor FColor = clRed;
    int FHeight = 18;
    int FVerticalRowOffset = 0;
    int FTag = 0;
    int FWidth = 0;
    TBarWidthMode FWidthMode = TBarWidthMode::bwmByDate;
    int FBorderWidth = 1;
    TColor FBorderColor = clBlack;
    bool FLocked = false;
    bool FHint = true;
    bool FDefaultHint = true;
    bool FBorder = true;
    // Beside the other flags, so that they share one word.
    bool FSelected = false;
    bool FOpIsOpBar = false;
    bool FHasOpBarRef = false;
    bool FCheckCollision = false;
    // Of the bar texts (FTexts), beside the flags, where they fill the word: bit i of
    // FTextFlags: position i shows the task name, bit 5 + i: the duration; bit i of
    // FTextsFilled: position i has a text of its own.
    uint16_t FTextFlags = 0;
    uint8_t FTextsFilled = 0;

    struct TOpState {
        TDateTime Start = 0;
        TDateTime End = 0;
        TDateTime Effective = 0;
        TDateTime Duration = 0;
        bool Active = false;
        bool ActiveConn = false;
        bool ActiveSumBar = false;
        bool HotCollision = false;
        bool SelectedDR = false;
        bool ShowAsChildOfSummary = false;
        bool operator==(const TOpState&) const = default;
    };
    const TOpState& OpState() const;
    template <typename T>
    void SetOpField(T TOpState::*AField, T Value)
    {
        if (OpState().*AField == Value)
            return;
        if (!FOpState)
            FOpState = std::make_unique<TOpState>();
        (*FOpState).*AField = Value;
        if (*FOpState == TOpState{})
            FOpState.reset();
    }
    std::unique_ptr<TOpState> FOpState;

    // The bar's own hint and caption texts; few bars have any, so they are kept apart.
    struct THintTexts {
        QString DebugCap;
        QString Title;
        QString Description;
    };
    const THintTexts& HintTexts() const;
    void HintText(QString THintTexts::*AText, const QString& Value);
    std::unique_ptr<THintTexts> FHintTexts;

    // The bar texts as the bar keeps them: their font and only the positions' texts that are
    // not empty (in position order), since a bar shows its own text in one or two of its five
    // positions at most. A single text (most bars with a text of their own have one: the task
    // name) is kept in the store itself, two or more in an array; FTextsFilled says which.
    struct TTextStore {
        TSharedFont Font = DefaultBarTextFont();
        union {
            QString One;
            QString* Many;
        };
        TTextStore() : Many(nullptr) {}
        // The bar frees the texts: it knows how many there are.
        ~TTextStore() {}
    };
    // Makes room for the texts of AFilled (empty when their number changes).
    void ReshapeTexts(uint8_t AFilled);
    // The filled positions' texts, in position order.
    QString* OwnTexts();
    const QString* OwnTexts() const;
    void StoreTexts(const TGanttTextSettings& ASettings);
    void LoadTexts(TGanttTextSettings& ASettings) const;
    void CopyTexts(const TGanttBaseBar& ASource);
    bool SameTexts(const TGanttBaseBar& AOther) const;
    TTextStore FTexts;
    std::unique_ptr<TConnectionConstraints> FConnectionConstraints;
    std::unique_ptr<TCPMData> FCPMData;
    TGanttBarIndex* FBarIndex = nullptr;
};

// --- Texts taken from the bar's row ---------------------------------------------------------
// The text of the row's cell in the first column of that editor kind; empty without such a
// column or cell.
QString RowCellTextOfKind(const TGanttRow* ARow, TGanttColumnEditorType AKind);
// The number a duration text starts with, decimals kept as written ("3,5 Tage" gives "3,5",
// "12 Tage" "12"); "0" when the text starts with no digit.
QString LeadingNumberText(const QString& AText);
// The duration text of bars: the row's automatic-duration cell, reduced to its number unless
// the unit is kept; empty when there is no such cell or it is empty.
QString BarDurationText(const TGanttRow* ARow, bool AKeepUnit);

// Two pictures that are copies of one another, and two equal sets of bar texts (undo
// snapshots compare them).
bool SamePicture(const TPicture& a, const TPicture& b);
// Whether two strings are equal; a copy shares its characters with the string it was made
// from while neither changes, so such a pair compares without reading them.
inline bool SameString(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
bool SameTextSettings(const TGanttTextSettings& a, const TGanttTextSettings& b);

// Painted rows from ARow down (their last painted rectangles): the height they cover from
// ARow's top down to Y, and Y's distance to the top of the row that holds it (False, and
// AOffset untouched, when none does).
int PaintedRowsHeightTo(const TGanttRow* ARow, const TCustomGanttChart* AChart, int Y);
bool PaintedRowOffsetAt(const TGanttRow* ARow, const TCustomGanttChart* AChart, int Y, int& AOffset);

// Working hours of a bar (its working time in its row's calendar, in hours): the one measure
// every cost and load is computed from.
double BarWorkingHours(const TGanttBaseBar* ABar);
// The cost of one person on one bar: working hours × assignment units × hourly rate.
inline double AssignmentCost(double AWorkingHours, double AUnits, double ARate) { return AWorkingHours * AUnits * ARate; }

// --- Bar ends ------------------------------------------------------------------------------
// The settings of a bar's two ends that the task bar and the AOA activity both carry:
// buffers, glyphs and end shapes.
struct TGanttBarEndSettings {
    TDateTime BufferTimeLeft = 0;
    TDateTime BufferTimeRight = 0;
    TPicture StartGlyph;
    TPicture EndGlyph;
    TBarShape StartShape = TBarShape::bsNothing;
    TBarShape EndShape = TBarShape::bsNothing;
    TColor StartShapeColor = clNavy;
    TColor EndShapeColor = clNavy;
    TCellHorzAlign StartShapeAlignment = TCellHorzAlign::chaCenter;
    TCellHorzAlign EndShapeAlignment = TCellHorzAlign::chaCenter;

    bool SameValues(const TGanttBarEndSettings& AOther) const;
};

// A person of a task bar as a project file stored it. ListItem is the ID of the people-list
// entry it stands for (the bar's own copy of that entry's fields, which may differ from the
// list's), or -1 for a person of no list, assigned with 1 unit.
struct TStoredPerson {
    int ListItem = -1;
    int Id = 0;
    QString Name, Job, Phone, Email, Description;
    double StandardRate = 0;
    bool operator==(const TStoredPerson&) const = default;
};

// Writes a field of a record that bars share until one changes it: the record is copied for
// this bar only when the value differs, so a bar given the default keeps sharing it.
template <class TRecord, class TFields, class T>
void SetSharedField(QSharedDataPointer<TRecord>& ARecord, T TFields::*AField, const T& AValue)
{
    if (!(ARecord.constData()->*AField == AValue))
        ARecord.data()->*AField = AValue;
}

// The progress and the end settings, for the bars that carry them. Few bars set their ends,
// so bars share one record of the default ends and a bar gets its own at its first change.
class TGanttBarEnds {
public:
    int Progress() const { return FProgress; }
    void SetProgress(int Value) { FProgress = Value; }
    TDateTime BufferTimeLeft() const { return Ends().BufferTimeLeft; }
    void SetBufferTimeLeft(TDateTime Value) { SetEnd(&TGanttBarEndSettings::BufferTimeLeft, Value); }
    TDateTime BufferTimeRight() const { return Ends().BufferTimeRight; }
    void SetBufferTimeRight(TDateTime Value) { SetEnd(&TGanttBarEndSettings::BufferTimeRight, Value); }
    const TPicture& StartGlyph() const { return Ends().StartGlyph; }
    void SetStartGlyph(const TPicture& Value) { SetGlyph(&TGanttBarEndSettings::StartGlyph, Value); }
    const TPicture& EndGlyph() const { return Ends().EndGlyph; }
    void SetEndGlyph(const TPicture& Value) { SetGlyph(&TGanttBarEndSettings::EndGlyph, Value); }
    TBarShape StartShape() const { return Ends().StartShape; }
    void SetStartShape(TBarShape Value) { SetEnd(&TGanttBarEndSettings::StartShape, Value); }
    TColor StartShapeColor() const { return Ends().StartShapeColor; }
    void SetStartShapeColor(TColor Value) { SetEnd(&TGanttBarEndSettings::StartShapeColor, Value); }
    TCellHorzAlign StartShapeAlignment() const { return Ends().StartShapeAlignment; }
    void SetStartShapeAlignment(TCellHorzAlign Value) { SetEnd(&TGanttBarEndSettings::StartShapeAlignment, Value); }
    TBarShape EndShape() const { return Ends().EndShape; }
    void SetEndShape(TBarShape Value) { SetEnd(&TGanttBarEndSettings::EndShape, Value); }
    TColor EndShapeColor() const { return Ends().EndShapeColor; }
    void SetEndShapeColor(TColor Value) { SetEnd(&TGanttBarEndSettings::EndShapeColor, Value); }
    TCellHorzAlign EndShapeAlignment() const { return Ends().EndShapeAlignment; }
    void SetEndShapeAlignment(TCellHorzAlign Value) { SetEnd(&TGanttBarEndSettings::EndShapeAlignment, Value); }

protected:
    TGanttBarEnds();
    // A copy shares the source's ends record.
    void AssignEnds(const TGanttBarEnds& ASource);
    bool SameEnds(const TGanttBarEnds& AOther) const;

private:
    struct TEndsRecord : TGanttBarEndSettings, QSharedData {};
    const TGanttBarEndSettings& Ends() const { return *FEnds.constData(); }
    TGanttBarEndSettings& OwnEnds() { return *FEnds.data(); }
    template <typename T>
    void SetEnd(T TGanttBarEndSettings::*AField, T Value)
    {
        SetSharedField(FEnds, AField, Value);
    }
    void SetGlyph(TPicture TGanttBarEndSettings::*AField, const TPicture& Value);

    QSharedDataPointer<TEndsRecord> FEnds;
    int FProgress = 0;
};

// --- Task bar -----------------------------------------------------------------------------------
// The planned bar ("Sollbalken"): fill style, progress, buffers, glyphs, end shapes, the
// milestone look, and the people assigned to it. The assignments themselves are kept by the
// chart's people list (each person's AssignmentTasks name the bar by GUID), so the bar, its
// drag copies and its undo copies all see the same people, and a person removed from the list
// is no longer assigned anywhere.
class TGanttTaskBar : public TGanttBaseBar, public TGanttBarEnds {
public:
    // Bar texts from the chart's default task-bar options; the milestone look from the row.
    TGanttTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    bool IsMileStoneTaskBar() const { return FIsMileStoneTaskBar; }
    void SetIsMileStoneTaskBar(bool Value) { FIsMileStoneTaskBar = Value; }
    TColor MileStoneTaskBarColor() const { return FMileStoneTaskBarColor; }
    void SetMileStoneTaskBarColor(TColor Value) { FMileStoneTaskBarColor = Value; }
    bool ShowDurationText_unit() const { return FShowDurationText_unit; }
    void SetShowDurationText_unit(bool Value) { FShowDurationText_unit = Value; }
    // The row's task-name cell; the row's duration cell as a number, or with its unit.
    QString GetTaskNameText() const;
    QString TaskNameText() const { return GetTaskNameText(); }
    QString GetDurationText() const;
    QString DurationText() const { return GetDurationText(); }

    // The fill: style, gradient, pattern and progress colour. Bars with the same options share
    // one record of them.
    const TBarDrawOptions& DrawOptions() const { return *FDrawOptions.constData(); }
    void SetDrawOptions(const TBarDrawOptions& Value);
    // AEdit changes a copy of the options, which the bar then keeps.
    template <class Fn>
    void EditDrawOptions(Fn AEdit)
    {
        SetDrawOptions(Edited(DrawOptions(), AEdit));
    }

    // --- People ----------------------------------------------------------------------------
    // The assigned people in assignment order, each once.
    std::vector<THuman*> AssignedHumans() const;
    int GetAssignedHumansCount() const;
    int AssignedHumansCount() const { return GetAssignedHumansCount(); }
    // nullptr outside 0 .. count - 1.
    THuman* GetAssignedHuman(int Index) const;
    // Assigns a person of the chart's people list; a person already assigned keeps its units,
    // a person of no list or of another chart's list is ignored.
    void AddHuman(THuman* Human, double AssignmentUnits);
    // False for nil or a person not assigned.
    bool RemoveHuman(THuman* Human);
    bool HasHuman(const THuman* Human) const;
    // 0 for a person not assigned.
    double GetHumanAssignment(const THuman* Human) const;
    // Ignored for a person not assigned.
    void SetHumanAssignment(THuman* Human, double Value);
    double TotalAssignedUnits() const;
    // The names joined by ", ".
    QString GetHumanNames() const;
    // Sum over the people of working hours × units × standard rate.
    double CalculateHumanCost() const;
    // A new person in the chart's people list, assigned with 1 unit; nullptr for a bar of no
    // chart.
    THuman* Add();
    void ClearHumans();
    // The people a file stored for this bar where they differ from the people list (see
    // TStoredPerson); the others are the list's entries themselves. Persons of no list
    // count in the names and the cost; a copy of a list entry is written back only while
    // that entry stays assigned to the bar.
    const std::vector<TStoredPerson>& StoredPeople() const;
    void SetStoredPeople(std::vector<TStoredPerson> Value);
    // The bar's own copy of a list entry, nullptr when it has none.
    const TStoredPerson* StoredCopyOf(const THuman* Human) const;

private:
    struct TDrawOptionsRecord : TBarDrawOptions, QSharedData {
        TDrawOptionsRecord() = default;
        explicit TDrawOptionsRecord(const TBarDrawOptions& AOptions) : TBarDrawOptions(AOptions) {}
    };
    static QSharedDataPointer<TDrawOptionsRecord> DefaultDrawOptions();

    // First, so that it fills the room the ends leave after their progress.
    TColor FMileStoneTaskBarColor = clBlack;
    QSharedDataPointer<TDrawOptionsRecord> FDrawOptions;
    // Allocated only for a bar whose file stored people of its own.
    std::unique_ptr<std::vector<TStoredPerson>> FStoredPeople;
    bool FShowDurationText_unit = false;
    bool FIsMileStoneTaskBar = false;
};

// The five bar texts from a default-options position set: a task-name position shows the
// task name, a duration position the duration, a custom position stays empty.
void ApplyDefaultBarTexts(TGanttTextSettings& ASettings, TGanttBarDrawText ATop, TGanttBarDrawText ABottom,
                          TGanttBarDrawText ALeft, TGanttBarDrawText ARight, TGanttBarDrawText ACenter,
                          const QString& ATaskName, const QString& ADuration);

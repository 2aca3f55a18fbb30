/*
 * Turns dates into hour or day steps, packs a bar's text settings into the few strings it needs,
 * keeps a GUID index in which a later bar with a GUID shadows an earlier one, and carries the base
 * and task bars' dates, hit regions, hints and assignments. A bar registers in its index under its
 * GUID and copy flag, and must leave it before either changes; the Set methods do that in that
 * order. Optional records (hint texts, constraints, critical path data, drag state, stored people)
 * exist only once written, and readers get shared zeros until then. People are found through the
 * chart's human resource by the bar's GUID, so a copy with the same GUID sees the same
 * assignments.
 */
#include "ganttbasebars.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "humanresource.h"
#include "samebarkind.h"

namespace {

// Floating-point residue of date sums stays far below a millisecond; a date that lies that
// close below a full hour or day counts as that hour or day.
constexpr double SnapResidue = OneMillisecond / 2;

// Positions within 3 pixels of an edge are on the edge.
constexpr int EdgeZone = 3;

// Records kept apart: a copy (none for none), the values (zeros for none), and the record
// made on the first write.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& ASource)
{
    // A deep copy, so the copy and its source never share one record.
    return ASource ? std::make_unique<T>(*ASource) : nullptr;
}

template <class T>
const T& RecordOrZeros(const std::unique_ptr<T>& ARecord)
{
    // One shared value-initialised record stands for every bar without one; callers only read it.
    static const T zeros{};
    return ARecord ? *ARecord : zeros;
}

template <class T>
T& MadeRecord(std::unique_ptr<T>& ARecord)
{
    // Created on the first write, so bars that are never given such values carry no record.
    if (!ARecord)
        ARecord = std::make_unique<T>();
    return *ARecord;
}

} // namespace

// --- Snapping ---------------------------------------------------------------------------------

TDateTime SnapStartDate(TSnapToTimeMode AMode, TDateTime ADate)
{
    // A date lying less than half a millisecond below a step counts as that step: a date a hair
    // below 12:00 of day 1 is 36 hours minus that residue, plus the residue it floors to 36,
    // giving 1.5.
    switch (AMode) {
    case TSnapToTimeMode::sttHours:
        return std::floor(ADate * 24 + SnapResidue * 24) / 24;
    case TSnapToTimeMode::sttDays:
        return std::floor(ADate + SnapResidue);
    default:
        return ADate;
    }
}

// Days round to the nearest midnight: 3.6 gives 4, 3.5 and 3.4 give 3. Hours round down like a
// start.
TDateTime SnapEndDate(TSnapToTimeMode AMode, TDateTime ADate)
{
    switch (AMode) {
    case TSnapToTimeMode::sttHours:
        return SnapStartDate(AMode, ADate);
    case TSnapToTimeMode::sttDays: {
        // The same residue rule as SnapStartDate, so a sum a hair below midnight still counts as
        // that midnight.
        const TDateTime day = std::floor(ADate + SnapResidue);
        // Exactly noon rounds down.
        return ADate - day > 0.5 + SnapResidue ? day + 1 : day;
    }
    default:
        return ADate;
    }
}

// The shortest working duration a bar may have under each snap mode; EnsureMinDuration uses it.
double MinDurationFor(TSnapToTimeMode AMode)
{
    switch (AMode) {
    case TSnapToTimeMode::sttHours:
        return OneHour;
    case TSnapToTimeMode::sttDays:
        return 1;
    default:
        return OneMinute;
    }
}

TSnapToTimeMode ChartSnapToTime(const TCustomGanttChart* AChart)
{
    // Without a chart or schedule options, bars snap to whole days.
    return AChart && AChart->OptionsSchedule() ? AChart->OptionsSchedule()->SnapToTime() : TSnapToTimeMode::sttDays;
}

// --- Text settings ------------------------------------------------------------------------------

TGanttTextSettings::TGanttTextSettings(TCustomGanttChart* AOwner)
    : TGanttTextSettings(AOwner, DefaultBarTextFont())
{
}

void TGanttTextSettings::Assign(const TGanttTextSettings& ASource)
{
    // Guards self-assignment; the font and all fifteen text fields are then copied one by one.
    if (&ASource == this)
        return;
    FFont = ASource.FFont;
    TextLeft = ASource.TextLeft;
    TextTop = ASource.TextTop;
    TextRight = ASource.TextRight;
    TextBottom = ASource.TextBottom;
    TextCenter = ASource.TextCenter;
    TextLeftTaskName = ASource.TextLeftTaskName;
    TextTopTaskName = ASource.TextTopTaskName;
    TextRightTaskName = ASource.TextRightTaskName;
    TextBottomTaskName = ASource.TextBottomTaskName;
    TextCenterTaskName = ASource.TextCenterTaskName;
    TextLeftDurationText = ASource.TextLeftDurationText;
    TextTopDurationText = ASource.TextTopDurationText;
    TextRightDurationText = ASource.TextRightDurationText;
    TextBottomDurationText = ASource.TextBottomDurationText;
    TextCenterDurationText = ASource.TextCenterDurationText;
}

void ApplyDefaultBarTexts(TGanttTextSettings& ASettings, TGanttBarDrawText ATop, TGanttBarDrawText ABottom,
                          TGanttBarDrawText ALeft, TGanttBarDrawText ARight, TGanttBarDrawText ACenter,
                          const QString& ATaskName, const QString& ADuration)
{
    // A task name or duration sets its text and its flag; any other kind clears both flags but
    // leaves the text as it was.
    auto apply = [&](TGanttBarDrawText kind, QString& text, bool& taskName, bool& duration) {
        switch (kind) {
        case TGanttBarDrawText::dtTaskName:
            taskName = true;
            duration = false;
            text = ATaskName;
            break;
        case TGanttBarDrawText::dtDuration:
            taskName = false;
            duration = true;
            text = ADuration;
            break;
        default:
            taskName = false;
            duration = false;
            break;
        }
    };
    apply(ATop, ASettings.TextTop, ASettings.TextTopTaskName, ASettings.TextTopDurationText);
    apply(ABottom, ASettings.TextBottom, ASettings.TextBottomTaskName, ASettings.TextBottomDurationText);
    apply(ALeft, ASettings.TextLeft, ASettings.TextLeftTaskName, ASettings.TextLeftDurationText);
    apply(ARight, ASettings.TextRight, ASettings.TextRightTaskName, ASettings.TextRightDurationText);
    apply(ACenter, ASettings.TextCenter, ASettings.TextCenterTaskName, ASettings.TextCenterDurationText);
}

// --- A bar's texts as it keeps them ----------------------------------------------------------

const TBarTextPosition BarTextPositions[BarTextPositionCount] = {
    {&TGanttTextSettings::TextLeft, &TGanttTextSettings::TextLeftTaskName, &TGanttTextSettings::TextLeftDurationText},
    {&TGanttTextSettings::TextTop, &TGanttTextSettings::TextTopTaskName, &TGanttTextSettings::TextTopDurationText},
    {&TGanttTextSettings::TextRight, &TGanttTextSettings::TextRightTaskName, &TGanttTextSettings::TextRightDurationText},
    {&TGanttTextSettings::TextBottom, &TGanttTextSettings::TextBottomTaskName,
     &TGanttTextSettings::TextBottomDurationText},
    {&TGanttTextSettings::TextCenter, &TGanttTextSettings::TextCenterTaskName,
     &TGanttTextSettings::TextCenterDurationText},
};

namespace {

constexpr int TextPositionCount = BarTextPositionCount;
const TBarTextPosition* const TextPositions = BarTextPositions;

// The number of non-empty texts a bar keeps, one bit per position in the five-position mask.
int FilledCount(uint8_t AFilled)
{
    return __builtin_popcount(AFilled);
}

} // namespace

const TSharedFont& DefaultBarTextFont()
{
    // Built once on the first call and shared by every bar that takes the default font.
    static const TSharedFont font = [] {
        TFont f;
        f.Name = QStringLiteral("Segoe UI");
        f.SetSize(11);
        f.Style = TFontStyles{TFontStyle::fsBold};
        f.Color = clWindowText;
        return TSharedFont(f);
    }();
    return font;
}

// No text needs no storage, one is held inside the union and more go to one array. The old form is
// destroyed before the new one is made, since both share the union. When only the positions change
// and not their count, the strings are kept and the caller overwrites them: from 1 to 3 texts the
// inline string is destroyed and an array of three made.
void TGanttBaseBar::ReshapeTexts(uint8_t AFilled)
{
    const int from = FilledCount(FTextsFilled);
    const int to = FilledCount(AFilled);
    FTextsFilled = AFilled;
    if (from == to)
        return;
    // The count read before FTextsFilled changed decides which form is destroyed.
    if (from == 1)
        FTexts.One.~QString();
    else if (from > 1)
        delete[] FTexts.Many;
    if (to == 1)
        new (&FTexts.One) QString();
    else
        FTexts.Many = to > 1 ? new QString[static_cast<size_t>(to)] : nullptr;
}

// The kept texts in the order of their position bits; only non-empty texts are stored.
QString* TGanttBaseBar::OwnTexts()
{
    return FilledCount(FTextsFilled) == 1 ? &FTexts.One : FTexts.Many;
}

const QString* TGanttBaseBar::OwnTexts() const
{
    return FilledCount(FTextsFilled) == 1 ? &FTexts.One : FTexts.Many;
}

// Task name flags take bits 0 to 4 and duration flags bits 5 to 9; empty texts are not stored.
// With only Top (bit 1) and Center (bit 4) filled, the mask is 0b10010 and the array holds Top
// then Center.
void TGanttBaseBar::StoreTexts(const TGanttTextSettings& ASettings)
{
    FTexts.Font = ASettings.SharedFont();
    uint16_t flags = 0;
    uint8_t filled = 0;
    for (int i = 0; i < TextPositionCount; ++i) {
        const TBarTextPosition& p = TextPositions[i];
        if (ASettings.*p.TaskName)
            flags |= uint16_t(1u << i);
        if (ASettings.*p.Duration)
            flags |= uint16_t(1u << (TextPositionCount + i));
        if (!(ASettings.*p.Text).isEmpty())
            filled |= uint8_t(1u << i);
    }
    FTextFlags = flags;
    // Reshaped after the mask is known, so the storage matches the count written below.
    ReshapeTexts(filled);
    QString* texts = OwnTexts();
    int n = 0;
    for (int i = 0; i < TextPositionCount; ++i)
        if (filled & (1u << i))
            texts[n++] = ASettings.*TextPositions[i].Text;
}

// Undoes StoreTexts: positions whose bit is clear get an empty string, and the font is left to the
// settings' constructor.
void TGanttBaseBar::LoadTexts(TGanttTextSettings& ASettings) const
{
    const QString* texts = OwnTexts();
    int n = 0;
    for (int i = 0; i < TextPositionCount; ++i) {
        const TBarTextPosition& p = TextPositions[i];
        ASettings.*p.TaskName = FTextFlags & (1u << i);
        ASettings.*p.Duration = FTextFlags & (1u << (TextPositionCount + i));
        ASettings.*p.Text = FTextsFilled & (1u << i) ? texts[n++] : QString();
    }
}

// Shares the source's font, then reshapes to the source's mask before copying the packed strings
// in order.
void TGanttBaseBar::CopyTexts(const TGanttBaseBar& ASource)
{
    if (&ASource == this)
        return;
    FTexts.Font = ASource.FTexts.Font;
    FTextFlags = ASource.FTextFlags;
    ReshapeTexts(ASource.FTextsFilled);
    QString* texts = OwnTexts();
    const QString* source = ASource.OwnTexts();
    for (int i = 0, count = FilledCount(FTextsFilled); i < count; ++i)
        texts[i] = source[i];
}

// Fonts match when they are the same shared object or equal in value. Equal masks put the same
// positions in the same order, so the packed strings can be compared pairwise.
bool TGanttBaseBar::SameTexts(const TGanttBaseBar& AOther) const
{
    const TSharedFont& font = FTexts.Font;
    const TSharedFont& other = AOther.FTexts.Font;
    if (FTextFlags != AOther.FTextFlags || FTextsFilled != AOther.FTextsFilled ||
        (&*font != &*other && !(*font == *other)))
        return false;
    const QString* texts = OwnTexts();
    const QString* others = AOther.OwnTexts();
    for (int i = 0, count = FilledCount(FTextsFilled); i < count; ++i)
        if (!SameString(texts[i], others[i]))
            return false;
    return true;
}

// A copy of the bar's texts; changes to it reach the bar only through SetTextSettings.
TGanttTextSettings TGanttBaseBar::TextSettings() const
{
    TGanttTextSettings settings(FOwner, FTexts.Font);
    LoadTexts(settings);
    return settings;
}

void TGanttBaseBar::SetTextSettings(const TGanttTextSettings& Value)
{
    StoreTexts(Value);
}

// --- GUID index --------------------------------------------------------------------------------

TGanttBaseBar* TGanttBarIndex::Lookup(const TMap& AMap, const TGUID& AGUID)
{
    // The bar on top for that GUID, nil when the GUID is not indexed.
    TGanttBaseBar* const* top = AMap.Find(AGUID);
    return top ? *top : nullptr;
}

void TGanttBarIndex::Add(TGanttBaseBar* ABar, const TGUID& AGUID, bool AOp)
{
    // Every change bumps the generation, so holders of remembered lookups can tell the index
    // changed.
    ++FGeneration;
    // Real bars and drag copies have separate maps; FBelow is indexed the same way by the copy
    // flag.
    const auto [top, added] = (AOp ? FOp : FReal).Insert(AGUID, ABar);
    // A GUID already present pushes its earlier bar below and puts the new one on top, so the bar
    // registered last is the one found; OnGUIDEntered is not raised again.
    if (!added) {
        FBelow[AOp].Insert(AGUID, {}).first->push_back(*top);
        *top = ABar;
        return;
    }
    // Only real bars raise OnGUIDEntered, and only for a GUID new to the index.
    if (!AOp && OnGUIDEntered)
        OnGUIDEntered(AGUID);
}

// Bars A then B with one GUID leave B on top and A below. Removing B brings A back; removing A
// then erases the GUID and raises OnGUIDLeft for a real bar.
void TGanttBarIndex::Remove(TGanttBaseBar* ABar, const TGUID& AGUID, bool AOp)
{
    ++FGeneration;
    TMap& map = AOp ? FOp : FReal;
    TGanttBaseBar** top = map.Find(AGUID);
    if (!top)
        return;
    TGUIDMap<std::vector<TGanttBaseBar*>>& belowMap = FBelow[AOp];
    // The shadow map is mostly empty, so the lookup is skipped then.
    std::vector<TGanttBaseBar*>* below = belowMap.Empty() ? nullptr : belowMap.Find(AGUID);
    // A bar that is not on top only leaves the shadow stack; the top bar stays.
    if (*top != ABar) {
        if (below) {
            const auto it = std::find(below->begin(), below->end(), ABar);
            if (it != below->end())
                below->erase(it);
            if (below->empty())
                belowMap.Erase(AGUID);
        }
        return;
    }
    // The most recently shadowed bar takes the top again, and the GUID stays, so no leave event is
    // raised.
    if (below) {
        *top = below->back();
        below->pop_back();
        if (below->empty())
            belowMap.Erase(AGUID);
        return;
    }
    map.Erase(AGUID);
    if (!AOp && OnGUIDLeft)
        OnGUIDLeft(AGUID);
}

// --- Base bar ------------------------------------------------------------------------------------

TGanttBaseBar::TGanttBaseBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
    : FRow(ARow),
      FOwner(ARow ? ARow->GetOwner() : nullptr),
      FGUID(CreateGUID()),
      FStartDate(AStartDate),
      FEndDate(AEndDate),
      FBarIndex(ARow ? ARow->BarIndex() : nullptr)
{
    // Registered before DatesChanged, so the bar can be found by its GUID from then on.
    Register();
    DatesChanged();
}

TGanttBaseBar::TGanttBaseBar(TCustomGanttChart* AOwner, TGanttBarIndex* AIndex, TDateTime AStartDate,
                             TDateTime AEndDate)
    : FRow(nullptr),
      FOwner(AOwner),
      FGUID(CreateGUID()),
      FStartDate(AStartDate),
      FEndDate(AEndDate),
      FBarIndex(AIndex)
{
    // A bar without a row: its calendar falls back to the owner's base calendar, and DatesChanged
    // is not raised.
    Register();
}

const TGanttBaseBar::THintTexts& TGanttBaseBar::HintTexts() const
{
    static const THintTexts none;
    // One shared empty record answers for every bar without hint texts.
    return FHintTexts ? *FHintTexts : none;
}

void TGanttBaseBar::HintText(QString THintTexts::*AText, const QString& Value)
{
    // A file gives every bar its hint texts, mostly empty: those need no record.
    if (!FHintTexts) {
        if (Value.isEmpty())
            return;
        FHintTexts = std::make_unique<THintTexts>();
    }
    (*FHintTexts).*AText = Value;
    // The record is released again once all three texts are empty.
    if (FHintTexts->DebugCap.isEmpty() && FHintTexts->Title.isEmpty() && FHintTexts->Description.isEmpty())
        FHintTexts.reset();
}

TGanttBaseBar::~TGanttBaseBar()
{
    // The texts' union storage needs explicit release before the bar goes away.
    ReshapeTexts(0);
    DatesChanged();
    // Leaving the index lets a bar shadowed under the same GUID be found again.
    Unregister();
    if (FOwner) {
        FOwner->DestroyObjCheck(this);
        if (TGanttLayout* layout = FOwner->PaintLayout())
            layout->ForgetBar(this);
    }
}

// Uses the current GUID and copy flag, so it must run before either changes; Register after.
void TGanttBaseBar::Unregister()
{
    if (FBarIndex)
        FBarIndex->Remove(this, FGUID, FOpIsOpBar);
}

void TGanttBaseBar::Register()
{
    if (FBarIndex)
        FBarIndex->Add(this, FGUID, FOpIsOpBar);
}

void TGanttBaseBar::SetBarIndex(TGanttBarIndex* AIndex)
{
    // The same index is a no-op, so the bar is not shadowed under its own GUID.
    if (AIndex == FBarIndex)
        return;
    Unregister();
    FBarIndex = AIndex;
    Register();
}

void TGanttBaseBar::SetOpIsOpBar(bool Value)
{
    if (Value == FOpIsOpBar)
        return;
    Unregister();
    FOpIsOpBar = Value;
    Register();
}

void TGanttBaseBar::SetGUID(const TGUID& Value)
{
    if (Value == FGUID)
        return;
    Unregister();
    FGUID = Value;
    Register();
}

TGanttBaseBar* TGanttBaseBar::OpBarRef() const
{
    // No pointer is stored: the bar found by this bar's own GUID is returned, since copies keep
    // their source's GUID.
    return FHasOpBarRef && FOwner ? FOwner->FindBarByGUID(FGUID) : nullptr;
}

void TGanttBaseBar::SetOpBarRef(const TGanttBaseBar* Value)
{
    // Copies are made of their source with its GUID; a copy never stands for another bar.
    Q_ASSERT(!Value || Value->GUID() == FGUID);
    FHasOpBarRef = Value != nullptr;
}

const TConnectionConstraints& TGanttBaseBar::ConnectionConstraints() const
{
    return RecordOrZeros(FConnectionConstraints);
}

TConnectionConstraints& TGanttBaseBar::MutableConnectionConstraints()
{
    return MadeRecord(FConnectionConstraints);
}

const TCPMData& TGanttBaseBar::CPMData() const
{
    return RecordOrZeros(FCPMData);
}

TCPMData& TGanttBaseBar::MutableCPMData()
{
    return MadeRecord(FCPMData);
}

const TGanttBaseBar::TOpState& TGanttBaseBar::OpState() const
{
    return RecordOrZeros(FOpState);
}

void TGanttBaseBar::Assign(const TGanttBaseBar& ASource)
{
    if (&ASource == this)
        return;
    // Raised only when dates or type differ, before they are overwritten.
    if (FStartDate != ASource.FStartDate || FEndDate != ASource.FEndDate || FBarType != ASource.FBarType)
        DatesChanged();
    FStartDate = ASource.FStartDate;
    FEndDate = ASource.FEndDate;
    FBarType = ASource.FBarType;
    FOpState = CopyOf(ASource.FOpState);
    FSelected = ASource.Selected();
    FCheckCollision = ASource.FCheckCollision;
    FHasOpBarRef = ASource.FHasOpBarRef;
    FLocked = ASource.FLocked;
    FHeight = ASource.FHeight;
    FVerticalRowOffset = ASource.FVerticalRowOffset;
    FWidth = ASource.FWidth;
    FWidthMode = ASource.FWidthMode;
    FTag = ASource.FTag;
    // The mark shown on a bar goes with its values into drag copies and back; bars of no
    // painted chart (undo copies) keep none.
    const int mark = PaintedBar(&ASource).ResizerArrow;
    if (mark != 0 || PaintedBar(this).ResizerArrow != 0)
        if (TBarLayout* mine = BarLayout(this))
            mine->ResizerArrow = mark;
    FColor = ASource.FColor;
    FBorder = ASource.FBorder;
    FBorderWidth = ASource.FBorderWidth;
    FBorderColor = ASource.FBorderColor;
    // Hint texts are deep copied, so editing a copy's hints leaves the source's alone.
    FHintTexts = ASource.FHintTexts ? std::make_unique<THintTexts>(*ASource.FHintTexts) : nullptr;
    CopyTexts(ASource);
    FHint = ASource.FHint;
    FDefaultHint = ASource.FDefaultHint;
    FConnectionConstraints = CopyOf(ASource.FConnectionConstraints);
    FCPMData = CopyOf(ASource.FCPMData);
    // The GUID comes last: the copy re-registers under the source's GUID and, in the same index,
    // shadows the source until it leaves.
    SetGUID(ASource.FGUID);
}

bool SameTextSettings(const TGanttTextSettings& a, const TGanttTextSettings& b)
{
    // Flags, font and the five texts; texts through SameString.
    return a.TextLeftTaskName == b.TextLeftTaskName && a.TextTopTaskName == b.TextTopTaskName &&
           a.TextRightTaskName == b.TextRightTaskName && a.TextBottomTaskName == b.TextBottomTaskName &&
           a.TextCenterTaskName == b.TextCenterTaskName && a.TextLeftDurationText == b.TextLeftDurationText &&
           a.TextTopDurationText == b.TextTopDurationText && a.TextRightDurationText == b.TextRightDurationText &&
           a.TextBottomDurationText == b.TextBottomDurationText &&
           a.TextCenterDurationText == b.TextCenterDurationText && a.Font() == b.Font() &&
           SameString(a.TextLeft, b.TextLeft) && SameString(a.TextTop, b.TextTop) &&
           SameString(a.TextRight, b.TextRight) && SameString(a.TextBottom, b.TextBottom) &&
           SameString(a.TextCenter, b.TextCenter);
}

namespace {

bool SameConstraints(const TConnectionConstraints& a, const TConnectionConstraints& b)
{
    return a.MinStartDate == b.MinStartDate && a.MinEndeDate == b.MinEndeDate && a.MaxEndDate == b.MaxEndDate &&
           a.MaxStartDate == b.MaxStartDate && a.FixStartDate == b.FixStartDate && a.FixEndDate == b.FixEndDate &&
           a.byConnection == b.byConnection;
}

bool SameCPM(const TCPMData& a, const TCPMData& b)
{
    return a.EarliestStart == b.EarliestStart && a.EarliestFinish == b.EarliestFinish &&
           a.LatestStart == b.LatestStart && a.LatestFinish == b.LatestFinish && a.LocalBuffer == b.LocalBuffer &&
           a.GlobalBuffer == b.GlobalBuffer;
}

} // namespace

bool SamePicture(const TPicture& a, const TPicture& b)
{
    // Pictures are copied by sharing their source, so an unchanged copy has the same one;
    // otherwise what a save would write tells them apart.
    return a.SameAs(b) || (a.Format() == b.Format() && a.Bytes() == b.Bytes() && a.KeptText() == b.KeptText() &&
                           a.Empty() == b.Empty());
}

bool TGanttBarEndSettings::SameValues(const TGanttBarEndSettings& o) const
{
    return BufferTimeLeft == o.BufferTimeLeft && BufferTimeRight == o.BufferTimeRight &&
           StartShape == o.StartShape && StartShapeColor == o.StartShapeColor &&
           StartShapeAlignment == o.StartShapeAlignment && EndShape == o.EndShape && EndShapeColor == o.EndShapeColor &&
           EndShapeAlignment == o.EndShapeAlignment && SamePicture(StartGlyph, o.StartGlyph) &&
           SamePicture(EndGlyph, o.EndGlyph);
}

TGanttBarEnds::TGanttBarEnds()
{
    // Every set of ends starts sharing one default record.
    static const QSharedDataPointer<TEndsRecord> defaults(new TEndsRecord);
    FEnds = defaults;
}

void TGanttBarEnds::AssignEnds(const TGanttBarEnds& ASource)
{
    FProgress = ASource.FProgress;
    FEnds = ASource.FEnds;
}

bool TGanttBarEnds::SameEnds(const TGanttBarEnds& AOther) const
{
    // A shared record is equal without comparing values.
    return FProgress == AOther.FProgress &&
           (FEnds.constData() == AOther.FEnds.constData() || Ends().SameValues(AOther.Ends()));
}

void TGanttBarEnds::SetGlyph(TPicture TGanttBarEndSettings::*AField, const TPicture& Value)
{
    // Writes only when the picture differs, so an unchanged set keeps the ends record shared.
    if (!SamePicture(Ends().*AField, Value))
        (OwnEnds().*AField).Assign(Value);
}

bool TGanttBaseBar::SameValues(const TGanttBaseBar& AOther) const
{
    const TGanttBaseBar& o = AOther;
    // Compares the GUID too, so a copy equals its source only while it keeps the source's GUID;
    // row and owner are not compared.
    return FBarType == o.FBarType && FGUID == o.FGUID && FStartDate == o.FStartDate && FEndDate == o.FEndDate &&
           OpState() == o.OpState() && FSelected == o.FSelected && FCheckCollision == o.FCheckCollision &&
           FHasOpBarRef == o.FHasOpBarRef && FLocked == o.FLocked && FHeight == o.FHeight &&
           FVerticalRowOffset == o.FVerticalRowOffset && FWidth == o.FWidth && FWidthMode == o.FWidthMode &&
           FTag == o.FTag && FColor == o.FColor && FBorder == o.FBorder &&
           FBorderWidth == o.FBorderWidth && FBorderColor == o.FBorderColor && SameString(DEBUG_CAP(), o.DEBUG_CAP()) &&
           SameTexts(o) &&
           FHint == o.FHint && FDefaultHint == o.FDefaultHint && SameString(HintTitle(), o.HintTitle()) &&
           SameString(HintDescription(), o.HintDescription()) && SameConstraints(ConnectionConstraints(), o.ConnectionConstraints()) &&
           SameCPM(CPMData(), o.CPMData());
}

void TGanttBaseBar::SetStartDate(TDateTime Value)
{
    // A locked bar keeps its dates; an unchanged date raises no DatesChanged.
    if (FLocked || FStartDate == Value)
        return;
    FStartDate = Value;
    DatesChanged();
}

void TGanttBaseBar::SetEndDate(TDateTime Value)
{
    if (FLocked || FEndDate == Value)
        return;
    FEndDate = Value;
    DatesChanged();
}

void TGanttBaseBar::SetDates(TDateTime AStart, TDateTime AEnd)
{
    // Both dates change with one DatesChanged.
    if (FLocked || (FStartDate == AStart && FEndDate == AEnd))
        return;
    FStartDate = AStart;
    FEndDate = AEnd;
    DatesChanged();
}

TGanttCalendar* TGanttBaseBar::Calendar() const
{
    // The row's calendar first, then the owner's base calendar; nil when there is neither.
    if (FRow)
        return FRow->GetCalendar();
    return FOwner ? FOwner->BaseCalendar() : nullptr;
}

double TGanttBaseBar::GetEffectiveDuration() const
{
    if (TGanttCalendar* calendar = Calendar())
        return calendar->GetWorkingTime2(FStartDate, FEndDate);
    // Without a calendar the working duration is the plain span of days.
    return std::abs(FEndDate - FStartDate);
}

TDateTime TGanttBaseBar::AddEffective(TDateTime AStart, double AEffDuration) const
{
    if (TGanttCalendar* calendar = Calendar())
        return calendar->AddEffective2(AStart, AEffDuration);
    return AStart + AEffDuration;
}

TDateTime TGanttBaseBar::SubtEffective(TDateTime AEnd, double AEffDuration) const
{
    if (TGanttCalendar* calendar = Calendar())
        return calendar->SubtEffective2(AEnd, AEffDuration);
    return AEnd - AEffDuration;
}

bool TGanttBaseBar::GetAutomaticScheduling() const
{
    // A bar without a row schedules automatically.
    return FRow ? FRow->AutomaticScheduling() : true;
}

bool TGanttBaseBar::IsPartOfCriticalPath() const
{
    // Critical only while critical path updates are on and the global buffer lies within the
    // tolerance of zero.
    return FOwner && FOwner->OptionsSchedule() && FOwner->OptionsSchedule()->UpdateCriticalPath() &&
           std::abs(CPMData().GlobalBuffer) < CriticalBufferTolerance;
}

void TGanttBaseBar::EnsureMinDuration(bool AFromStart)
{
    EnsureMinDurationOf(AFromStart, MinDurationFor(ChartSnapToTime(FOwner)));
}

// AFromStart keeps the start and moves the end; otherwise the end stays and the start moves back.
// In day mode a bar of half a working day, not from the start, starts one working day before its
// end, snapped to that day's midnight.
void TGanttBaseBar::EnsureMinDurationOf(bool AFromStart, double AMinDuration)
{
    // Working sums carry residue; a bar short by less than a millisecond is long enough.
    if (GetEffectiveDuration() >= AMinDuration - OneMillisecond)
        return;
    const TSnapToTimeMode mode = ChartSnapToTime(FOwner);
    if (AFromStart)
        SetEndDate(SnapEndDate(mode, AddEffective(FStartDate, AMinDuration)));
    else
        SetStartDate(SnapStartDate(mode, SubtEffective(FEndDate, AMinDuration)));
}

// The end moves first; a value below the minimum then moves the start back, so a value of 0 gives
// a bar of the minimum length ending at the old start.
void TGanttBaseBar::SetEffectiveDuration(double AValue)
{
    SetEndDate(AddEffective(FStartDate, AValue));
    EnsureMinDuration(false);
}

void TGanttBaseBar::SetEffectiveDuration(double AValue, double AMinDuration)
{
    SetEndDate(AddEffective(FStartDate, AValue));
    EnsureMinDurationOf(false, AMinDuration);
}

// Clamps only a drag copy while the Gantt view fixes its scroll range. Pinning the end runs last,
// so a bar longer than the range ends at the range end and starts before the range start.
void TGanttBaseBar::SetDatesInScrollRange(double AEffDuration, TDateTime AStart, TDateTime AEnd)
{
    if (FLocked)
        return;
    TDateTime rangeStart = 0;
    TDateTime rangeEnd = 0;
    if (OpActive() && FOwner && FOwner->GanttViewFixScrollRange(rangeStart, rangeEnd)) {
        if (AStart <= rangeStart) {
            AStart = rangeStart;
            AEnd = AddEffective(AStart, AEffDuration);
        }
        if (AEnd >= rangeEnd) {
            AEnd = rangeEnd;
            AStart = SubtEffective(AEnd, AEffDuration);
        }
    }
    // Dates are set directly, with one DatesChanged for both.
    if (FStartDate == AStart && FEndDate == AEnd)
        return;
    FStartDate = AStart;
    FEndDate = AEnd;
    DatesChanged();
}

void TGanttBaseBar::UpdateWidthFromDates()
{
    int startX = 0;
    int endX = 0;
    // The width is kept when either date has no x position.
    if (FOwner && FOwner->GanttViewXFromDate(FStartDate, startX) && FOwner->GanttViewXFromDate(FEndDate, endX))
        FWidth = endX - startX;
}

namespace {

// The visible rows from ARow down, as far as their painted rectangles reach Y; the walk
// stops at the row that holds Y or the first row below it.
template <typename Visit>
void WalkPaintedRowsDown(const TGanttRow* ARow, const TCustomGanttChart* AChart, int Y, Visit visit)
{
    // Visible rows from ARow down are passed to visit until it returns false or a row starts below
    // Y.
    if (!ARow || !AChart)
        return;
    const auto& rows = AChart->VisibleRows();
    int first = ARow->VisibleIndex();
    // The row's visible index is only a hint, checked against the list; a stale one falls back to
    // a search.
    if (first < 0 || first >= static_cast<int>(rows.size()) || rows[first] != ARow) {
        const auto it = std::find(rows.begin(), rows.end(), ARow);
        if (it == rows.end())
            return;
        first = static_cast<int>(it - rows.begin());
    }
    for (size_t i = first; i < rows.size(); ++i) {
        const TGanttRow* row = rows[i];
        // Folded rows and rows without a laid-out rectangle (negative edges) are skipped.
        if (row->Folded())
            continue;
        const TRect& r = PaintedRow(AChart, row).TableRect;
        if (r.Top < 0 || r.Bottom < 0)
            continue;
        if (r.Top > Y)
            return;
        if (!visit(r))
            return;
    }
}

} // namespace

// Full heights of rows ending above Y, plus the part of the row holding Y. Rows at 0 to 20 and 20
// to 40 with Y 30 give 20 plus 10, so 30.
int PaintedRowsHeightTo(const TGanttRow* ARow, const TCustomGanttChart* AChart, int Y)
{
    int sum = 0;
    WalkPaintedRowsDown(ARow, AChart, Y, [&](const TRect& r) {
        if (r.Bottom < Y) {
            sum += r.Bottom - r.Top;
            return true;
        }
        sum += Y - r.Top;
        return false;
    });
    return sum;
}

// A Y on the border of two rows belongs to the upper row: with rows 0 to 20 and 20 to 40, Y 20
// gives the first row and offset 20.
bool PaintedRowOffsetAt(const TGanttRow* ARow, const TCustomGanttChart* AChart, int Y, int& AOffset)
{
    bool found = false;
    WalkPaintedRowsDown(ARow, AChart, Y, [&](const TRect& r) {
        if (r.Top <= Y && Y <= r.Bottom) {
            AOffset = Y - r.Top;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

void TGanttBaseBar::UpdateMultiRowHeight(int Y)
{
    const int sum = PaintedRowsHeightTo(FRow, FOwner, Y);
    // Zero means no painted row was reached, and the height stays; otherwise it is at least 10.
    if (sum != 0)
        FHeight = std::max(sum - FVerticalRowOffset, 10);
}

void TGanttBaseBar::UpdateVerticalRowOffset(int Y)
{
    if (!FRow)
        return;
    // Reset first, so it stays 0 when Y lies in no row.
    FVerticalRowOffset = 0;
    PaintedRowOffsetAt(FRow, FOwner, Y, FVerticalRowOffset);
}

// Edges within 3 pixels win over inner and outer, even just outside the rectangle. Right is tested
// after left, so on a bar 4 pixels wide both are near and right wins; bottom wins over top the
// same way. Top and bottom count only for bars that allow several rows, and corners only then.
TBarMouseRegion TGanttBaseBar::GetRegion(const TPoint& AMousePt) const
{
    const TRect& r = PaintedBar(this).Rect;
    const int x = AMousePt.X;
    const int y = AMousePt.Y;
    TBarMouseRegion region = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom ? TBarMouseRegion::bmrInner
                                                                                      : TBarMouseRegion::bmrOuter;
    if (!AllowResize())
        return region;
    const bool nearLeft = std::abs(x - r.Left) <= EdgeZone;
    const bool nearRight = std::abs(x - r.Right) <= EdgeZone;
    if (nearLeft)
        region = TBarMouseRegion::bmrLeft;
    if (nearRight)
        region = TBarMouseRegion::bmrRight;
    if (!AllowMultiRow())
        return region;
    if (std::abs(y - r.Top) <= EdgeZone)
        region = TBarMouseRegion::bmrTop;
    if (std::abs(y - r.Bottom) <= EdgeZone)
        region = TBarMouseRegion::bmrBottom;
    if (region == TBarMouseRegion::bmrTop) {
        if (nearLeft)
            region = TBarMouseRegion::bmrTopLeft;
        if (nearRight)
            region = TBarMouseRegion::bmrTopRight;
    } else if (region == TBarMouseRegion::bmrBottom) {
        if (nearLeft)
            region = TBarMouseRegion::bmrBottomLeft;
        if (nearRight)
            region = TBarMouseRegion::bmrBottomRight;
    }
    return region;
}

TBarCursor TGanttBaseBar::GetCursor(const TPoint& AMousePt) const
{
    // A locked bar shows the invalid drag cursor wherever the mouse is.
    if (FLocked)
        return TBarCursor::DragBarInvalid;
    switch (GetRegion(AMousePt)) {
    case TBarMouseRegion::bmrInner:
        return TBarCursor::DragBar;
    case TBarMouseRegion::bmrLeft:
    case TBarMouseRegion::bmrRight:
        return TBarCursor::SizeWE;
    case TBarMouseRegion::bmrTop:
    case TBarMouseRegion::bmrBottom:
        return TBarCursor::SizeNS;
    case TBarMouseRegion::bmrTopRight:
    case TBarMouseRegion::bmrBottomLeft:
        return TBarCursor::SizeNESW;
    case TBarMouseRegion::bmrBottomRight:
    case TBarMouseRegion::bmrTopLeft:
        return TBarCursor::SizeNWSE;
    // Outer points set no cursor.
    default:
        return TBarCursor::None;
    }
}

bool TGanttBaseBar::GetHintText(TPoint& APosition, QString& ATitle, QString& ADescription) const
{
    // Outputs are reset first, so a bar without a hint reports (-1, -1) and empty texts.
    APosition = TPoint{-1, -1};
    ATitle.clear();
    ADescription.clear();
    if (!FHint)
        return false;
    const TRect& drawn = PaintedBar(this).Rect;
    // The hint sits 2 pixels inside the bottom left corner of the painted rectangle.
    APosition = TPoint{drawn.Left + 2, drawn.Bottom - 2};
    // A custom hint returns true even when its texts are empty.
    if (!FDefaultHint) {
        ATitle = HintTitle();
        ADescription = HintDescription();
        return true;
    }
    switch (FBarType) {
    case TGanttBarType::btTaskBar:
        ATitle = ResStr(TResId::rsTaskBar);
        break;
    case TGanttBarType::btSummaryBar:
        ATitle = ResStr(TResId::rsSummaryBar);
        break;
    case TGanttBarType::btProgressBar:
        ATitle = ResStr(TResId::rsProgressBar);
        break;
    case TGanttBarType::btMileStoneBar:
        ATitle = ResStr(TResId::rsMilestone);
        break;
    default:
        break;
    }
    if (!ATitle.isEmpty() && FLocked)
        ATitle += QLatin1Char(' ') + ResStr(TResId::rsFixed);

    // Ends are exclusive; a bar snapped to whole days ends at the next day's midnight, which
    // the hint shows as the last day of the bar. Hours and minutes show the end as it is.
    TDateTime shownEnd = GetEndDate();
    // A day bar ending at midnight of day 10 is shown as ending on day 9.
    if (ChartSnapToTime(FOwner) == TSnapToTimeMode::sttDays)
        shownEnd -= 1;
    ADescription = QStringLiteral("@@") + ResStr(TResId::rsHintFrom) + QStringLiteral("@b") +
                   FormatDayDateTime(FStartDate) + QStringLiteral("@d") + ResStr(TResId::rsHintTo) +
                   QStringLiteral("@b") + FormatDayDateTime(shownEnd);
    // The duration line needs a row to format it.
    if (FRow) {
        double number = 0;
        QString text;
        FRow->FormatDuration(GetEffectiveDuration(), number, text);
        ADescription += QStringLiteral("\r\n@@") + ResStr(TResId::rsHintDuration) + QStringLiteral(": @b") + text;
    }
    if (IsPartOfCriticalPath())
        ADescription += QStringLiteral("\r\n \r\n@@") + ResStr(TResId::rsHintCriticalPath);
    // A bar type with no default title gives no hint.
    return !ATitle.isEmpty();
}

// --- Texts from the row ------------------------------------------------------------------------

QString RowCellTextOfKind(const TGanttRow* ARow, TGanttColumnEditorType AKind)
{
    // The first column whose editor kind matches gives the text; empty when the row has fewer
    // cells.
    if (!ARow || !ARow->GetOwner() || !ARow->GetOwner()->Columns())
        return QString();
    const TGanttColumns* columns = ARow->GetOwner()->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        if (columns->Items(i)->PropertySelector() != AKind)
            continue;
        return i < ARow->CellCount() ? ARow->GetGanttCell(i)->Text() : QString();
    }
    return QString();
}

// Leading ASCII digits with at most one separator followed by a digit: "12,5 days" gives "12,5",
// "3. May" gives "3", and a text with no leading digit gives "0".
QString LeadingNumberText(const QString& AText)
{
    int end = 0;
    while (end < AText.size() && AText[end].isDigit() && AText[end].unicode() < 128)
        ++end;
    if (end == 0)
        return QStringLiteral("0");
    // One decimal separator, kept as written, when digits follow it.
    if (end + 1 < AText.size() && (AText[end] == QLatin1Char(',') || AText[end] == QLatin1Char('.')) &&
        AText[end + 1].isDigit() && AText[end + 1].unicode() < 128) {
        end += 2;
        while (end < AText.size() && AText[end].isDigit() && AText[end].unicode() < 128)
            ++end;
    }
    return AText.left(end);
}

QString BarDurationText(const TGanttRow* ARow, bool AKeepUnit)
{
    const QString text = RowCellTextOfKind(ARow, TGanttColumnEditorType::etAutoDuration);
    // An empty text stays empty rather than becoming "0".
    if (text.isEmpty() || AKeepUnit)
        return text;
    return LeadingNumberText(text);
}

double BarWorkingHours(const TGanttBaseBar* ABar)
{
    // Working days times 24; 0 for nil.
    return ABar ? ABar->GetEffectiveDuration() * 24.0 : 0;
}

// --- Task bar -------------------------------------------------------------------------------------

QSharedDataPointer<TGanttTaskBar::TDrawOptionsRecord> TGanttTaskBar::DefaultDrawOptions()
{
    // Built once; every task bar starts sharing this record.
    static const QSharedDataPointer<TDrawOptionsRecord> defaults = [] {
        TBarDrawOptions o;
        o.DrawStyle = TGanttBarDrawStyle::dsSolid;
        o.GradientStartColor = 0x800000;
        o.GradientEndColor = 0xFF0000;
        o.GradientDirection = TGradientDirection::gdHorizontal;
        o.BrushStyle = TBrushStyle::bsDiagCross;
        o.PatternColor = 0xFFFFFF;
        o.ProgressColor = 0;
        return QSharedDataPointer<TDrawOptionsRecord>(new TDrawOptionsRecord(o));
    }();
    return defaults;
}

void TGanttTaskBar::SetDrawOptions(const TBarDrawOptions& Value)
{
    if (DrawOptions() == Value)
        return;
    // Bars given options in turn (defaults applied to every bar, a file's bars) mostly get the
    // same options: they share the record made last.
    thread_local QSharedDataPointer<TDrawOptionsRecord> last;
    if (!last || !(static_cast<const TBarDrawOptions&>(*last.constData()) == Value))
        last = new TDrawOptionsRecord(Value);
    FDrawOptions = last;
}

const std::vector<TStoredPerson>& TGanttTaskBar::StoredPeople() const
{
    static const std::vector<TStoredPerson> none;
    return FStoredPeople ? *FStoredPeople : none;
}

void TGanttTaskBar::SetStoredPeople(std::vector<TStoredPerson> Value)
{
    // An empty list is stored as no record.
    FStoredPeople = Value.empty() ? nullptr : std::make_unique<std::vector<TStoredPerson>>(std::move(Value));
}

TGanttTaskBar::TGanttTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate), FDrawOptions(DefaultDrawOptions())
{
    // Default texts come from the view options, with the row's task name and duration text filled
    // in.
    FHeight = 18;
    FBarType = TGanttBarType::btTaskBar;
    if (FOwner && FOwner->OptionsView()) {
        const TGanttDefaultTaskBarOptions* o = FOwner->OptionsView()->DefaultTaskBarOptions();
        TGanttTextSettings texts = TextSettings();
        ApplyDefaultBarTexts(texts, o->TextTop(), o->TextBottom(), o->TextLeft(), o->TextRight(), o->TextCenter(),
                             GetTaskNameText(), GetDurationText());
        SetTextSettings(texts);
    }
    FIsMileStoneTaskBar = ARow && ARow->MileStoneTaskBar();
}

void TGanttTaskBar::Assign(const TGanttBaseBar& ASource)
{
    // The base values first; the task values follow only when the source is a task bar.
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TGanttTaskBar*>(&ASource);
    if (!source || source == this)
        return;
    FDrawOptions = source->FDrawOptions;
    AssignEnds(*source);
    FIsMileStoneTaskBar = source->FIsMileStoneTaskBar;
    FMileStoneTaskBarColor = source->FMileStoneTaskBarColor;
    FShowDurationText_unit = source->FShowDurationText_unit;
    // The people come with the GUID: the assignments name the bar by it.
    FStoredPeople = CopyOf(source->FStoredPeople);
}

bool TGanttTaskBar::SameValues(const TGanttBaseBar& AOther) const
{
    // False when SameBarKind finds the other bar of another kind.
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) &&
           (FDrawOptions.constData() == o->FDrawOptions.constData() || DrawOptions() == o->DrawOptions()) &&
           SameEnds(*o) &&
           FIsMileStoneTaskBar == o->FIsMileStoneTaskBar && FMileStoneTaskBarColor == o->FMileStoneTaskBarColor &&
           FShowDurationText_unit == o->FShowDurationText_unit && StoredPeople() == o->StoredPeople();
}

QString TGanttTaskBar::GetTaskNameText() const
{
    return RowCellTextOfKind(FRow, TGanttColumnEditorType::etTaskName);
}

QString TGanttTaskBar::GetDurationText() const
{
    return BarDurationText(FRow, FShowDurationText_unit);
}

namespace {

THumanResource* PeopleOf(const TCustomGanttChart* AChart)
{
    return AChart ? AChart->HumanResource() : nullptr;
}

} // namespace

std::vector<THuman*> TGanttTaskBar::AssignedHumans() const
{
    std::vector<THuman*> result;
    // Assignments are found by the bar's GUID, so every bar with that GUID has the same people.
    if (THumanResource* people = PeopleOf(FOwner))
        for (const TBarAssignment& a : people->AssignmentsOf(FGUID))
            result.push_back(a.Human);
    return result;
}

int TGanttTaskBar::GetAssignedHumansCount() const
{
    THumanResource* people = PeopleOf(FOwner);
    return people ? static_cast<int>(people->AssignmentsOf(FGUID).size()) : 0;
}

THuman* TGanttTaskBar::GetAssignedHuman(int Index) const
{
    THumanResource* people = PeopleOf(FOwner);
    if (!people)
        return nullptr;
    // All assignments are fetched on each call; an index out of range gives nil.
    const std::vector<TBarAssignment> assignments = people->AssignmentsOf(FGUID);
    return Index >= 0 && Index < static_cast<int>(assignments.size()) ? assignments[Index].Human : nullptr;
}

bool TGanttTaskBar::HasHuman(const THuman* Human) const
{
    THumanResource* people = PeopleOf(FOwner);
    return Human && people && people->FindAssignment(FGUID, Human);
}

void TGanttTaskBar::AddHuman(THuman* Human, double AssignmentUnits)
{
    THumanResource* people = PeopleOf(FOwner);
    // Ignores nil, people of another resource and people already assigned, so no person is
    // assigned twice.
    if (!Human || !people || Human->HumanResource() != people || HasHuman(Human))
        return;
    Human->AddAssignmentTask(FGUID, GetTaskNameText(), AssignmentUnits);
}

bool TGanttTaskBar::RemoveHuman(THuman* Human)
{
    if (!HasHuman(Human))
        return false;
    // Deletes until none is left, so every assignment of this person to the GUID goes.
    while (Human->AssignmentTasks()->DeleteByTaskBarGUID(FGUID)) {
    }
    return true;
}

double TGanttTaskBar::GetHumanAssignment(const THuman* Human) const
{
    THumanResource* people = PeopleOf(FOwner);
    const TAssignmentTask* task = Human && people ? people->FindAssignment(FGUID, Human) : nullptr;
    return task ? task->Units() : 0;
}

void TGanttTaskBar::SetHumanAssignment(THuman* Human, double Value)
{
    THumanResource* people = PeopleOf(FOwner);
    if (TAssignmentTask* task = Human && people ? people->FindAssignment(FGUID, Human) : nullptr)
        task->SetUnits(Value);
}

double TGanttTaskBar::TotalAssignedUnits() const
{
    double total = 0;
    if (THumanResource* people = PeopleOf(FOwner))
        for (const TBarAssignment& a : people->AssignmentsOf(FGUID))
            total += a.Task->Units();
    return total;
}

// Assigned people first, then stored people not in the list (ListItem below 0).
QString TGanttTaskBar::GetHumanNames() const
{
    QStringList names;
    for (const THuman* human : AssignedHumans())
        names << human->Name();
    for (const TStoredPerson& p : StoredPeople())
        if (p.ListItem < 0)
            names << p.Name;
    return names.join(QStringLiteral(", "));
}

double TGanttTaskBar::CalculateHumanCost() const
{
    THumanResource* people = PeopleOf(FOwner);
    // No human resource gives 0, stored people included.
    if (!people)
        return 0;
    const double hours = BarWorkingHours(this);
    double cost = 0;
    for (const TBarAssignment& a : people->AssignmentsOf(FGUID))
        cost += AssignmentCost(hours, a.Task->Units(), a.Human->StandardRate());
    for (const TStoredPerson& p : StoredPeople())
        if (p.ListItem < 0)
            cost += AssignmentCost(hours, 1.0, p.StandardRate);
    return cost;
}

const TStoredPerson* TGanttTaskBar::StoredCopyOf(const THuman* Human) const
{
    for (const TStoredPerson& p : StoredPeople())
        if (Human && p.ListItem >= 0 && p.ListItem == Human->ID())
            return &p;
    return nullptr;
}

THuman* TGanttTaskBar::Add()
{
    THumanResource* people = PeopleOf(FOwner);
    if (!people)
        return nullptr;
    // A new person of the resource, assigned with one full unit.
    THuman* human = people->Add();
    AddHuman(human, 1.0);
    return human;
}

void TGanttTaskBar::ClearHumans()
{
    // The list is taken before removing, so removals cannot disturb the loop.
    for (THuman* human : AssignedHumans())
        RemoveHuman(human);
}

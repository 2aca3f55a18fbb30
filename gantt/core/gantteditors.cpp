/*
 * Sorts, converts and opens in-place editors for the cells of a Gantt chart's columns, with one
 * properties class per editor kind. Each kind orders cell texts in two ways that are built to
 * agree: Compare for pairwise sorts, and SortKey for prepared TSortKey values, which
 * CompareSortKeys orders by rank, then value, then collation. The helpers read dates, times,
 * calendar weeks, amounts and numbers from the texts. All collation goes through one static
 * collator that is rebuilt when the helpers' locale changes. Assign copies the settings of a
 * source of the same kind. CreateEditor records the cell and the keys the editor reacts to, the
 * chart's control factory then makes the widget, and Text reads the edited text back through the
 * same factory.
 */
#include "gantteditors.h"

#include <QCollator>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatetext.h"
#include "ganttindicatoritems.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

// Case-insensitive collation of the helpers' locale; made again when the locale changes,
// not for every comparison of a sort.
const QCollator& Collator()
{
    // The collator and the name of the locale it was built for persist between calls; this pair is
    // the only state shared by every comparison and sort key here.
    static QCollator collator;
    static QString collatorLocale;
    const QLocale& locale = LocaleDateFormats().Locale;
    // An empty name marks the first call. After that the collator is rebuilt only when the
    // helpers' locale reports another name, so sorting many rows builds it at most once.
    if (collatorLocale.isEmpty() || collatorLocale != locale.name()) {
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collatorLocale = locale.name();
    }
    return collator;
}

// Collator results are cut down to -1, 0 or 1, the same range as CompareValues and
// CompareSortKeys, so callers can mix the three freely.
int CollateCompare(const QString& a, const QString& b)
{
    const int result = Collator().compare(a, b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// The collator's sort key is prepared once per text, so CompareSortKeys compares prepared keys
// instead of collating again for every comparison of a sort.
TSortKey CollationKey(int rank, const QString& text)
{
    TSortKey key;
    key.Rank = rank;
    key.Collation.emplace(Collator().sortKey(text));
    return key;
}

// The key has no collation part, so two value keys of one rank with equal values compare as equal.
TSortKey ValueKey(int rank, double value)
{
    TSortKey key;
    key.Rank = rank;
    key.Value = value;
    return key;
}

// Only operator< is used, so values that are unordered against each other, such as NaN, compare as
// equal.
template <typename T>
int CompareValues(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// A time of day in the locale's long or short time format, or as hours and minutes with
// optional seconds.
bool ReadTime(const QString& AText, TDateTime& ATime)
{
    const TLocaleDateFormats& formats = LocaleDateFormats();
    const QString text = AText.trimmed();
    // The formats are tried in this order and the first valid time wins. The result is a fraction
    // of a day: "14:30" is 52,200,000 ms, divided by 86,400,000 gives about 0.604.
    for (const QString& format : {formats.LongTimeFormat, formats.Locale.timeFormat(QLocale::ShortFormat),
                                  QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = formats.Locale.toTime(text, format);
        if (time.isValid()) {
            ATime = time.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}

// A date in the locale's short date format, optionally followed by a time of day: what the
// date-and-time picker writes. The short date may itself hold blanks, so each blank is tried
// as the gap before the time.
bool ReadShortDateAndTime(const QString& AText, TDateTime& AValue)
{
    const QString text = AText.trimmed();
    // A text that is a whole short date is taken before any split is tried.
    if (ReadShortDate(text, AValue))
        return true;
    // Gaps are tried from the left, so the shortest leading part that reads as a date, followed by
    // a readable time, wins. The loop ends when indexOf finds no further blank and returns -1.
    for (qsizetype gap = text.indexOf(QLatin1Char(' ')); gap > 0; gap = text.indexOf(QLatin1Char(' '), gap + 1)) {
        TDateTime date = 0, time = 0;
        if (ReadShortDate(text.left(gap), date) && ReadTime(text.mid(gap + 1), time)) {
            // The time is a fraction below 1, so the sum keeps the date as its whole part.
            AValue = date + time;
            return true;
        }
    }
    return false;
}

// Orders texts that read as a value (by value) before texts that do not (by collation).
int CompareReadable(bool readA, double a, const QString& textA, bool readB, double b, const QString& textB)
{
    // Two readable texts compare by value, one readable text goes first ("3" before "abc"), and
    // two unreadable texts compare by collation.
    if (readA && readB)
        return CompareValues(a, b);
    if (readA != readB)
        return readA ? -1 : 1;
    return CollateCompare(textA, textB);
}

bool IsDayZeroText(const QString& AText)
{
    // The empty text and "0" both stand for day 0 in the date readers.
    return AText.isEmpty() || AText == QStringLiteral("0");
}

// Readable texts first, by value; the rest by collation (what CompareReadable orders).
TSortKey ReadableKey(bool read, double value, const QString& text)
{
    // Ranks 0 and 1 give the same order as CompareReadable, so sorting by SortKey and sorting by
    // Compare agree.
    return read ? ValueKey(0, value) : CollationKey(1, text);
}

// The date and time a date-time or automatic start or end cell text stands for, in each form
// these cells are written in: the day-and-date form, the short date with or without the
// time, the sortable "2025-03-07", the calendar week "10 KW2025" (its Monday) and the time
// of day alone (on day 0).
bool ReadDateCellText(const QString& text, TDateTime& value)
{
    if (IsDayZeroText(text)) {
        value = 0;
        return true;
    }
    const QString t = text.trimmed();
    // The forms are tried in the order listed above, and the first that reads wins.
    if (ParseDayDateTime(t, value) || ReadShortDateAndTime(t, value))
        return true;
    // A bare ISO date gives that day with no time part.
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid()) {
        value = FromQDate(iso);
        return true;
    }
    // The whole text must be a one- or two-digit week, a blank, "KW" and a four-digit year.
    static const QRegularExpression calendarWeek(QStringLiteral("^(\\d{1,2}) KW(\\d{4})$"));
    const QRegularExpressionMatch week = calendarWeek.match(t);
    if (week.hasMatch()) {
        const int number = week.captured(1).toInt();
        // 4 January lies in ISO week 1, so its Monday starts week 1, and 7*(number-1) days more
        // reach the week asked for. For "10 KW2025", 4 January 2025 is a Saturday (dayOfWeek 6),
        // and 1-6+63 = 58 days later is Monday 3 March 2025.
        const QDate jan4(week.captured(2).toInt(), 1, 4);
        const QDate monday = jan4.addDays(1 - jan4.dayOfWeek() + 7 * (number - 1));
        int weekYear = 0;
        // Weeks the year lacks are refused. "53 KW2025" lands on a Monday in week 1 of 2026, so
        // weekNumber returns 1 and the text is not read; "0 KW2025" fails the lower bound.
        if (number >= 1 && monday.weekNumber(&weekYear) == number) {
            value = FromQDate(monday);
            return true;
        }
        // A text that matches the week pattern is not tried as a time.
        return false;
    }
    // A time alone gives a value below 1, which is that time on day 0.
    return ReadTime(t, value);
}

// The day, time or date and time a date-time cell text stands for, by the kind's setting.
bool ReadDateTimeCellText(TDateTimeKind kind, const QString& text, TDateTime& value)
{
    if (IsDayZeroText(text)) {
        value = 0;
        return true;
    }
    // The date and time kinds read only their own single form; the date-time kind reads every form
    // that ReadDateCellText knows.
    switch (kind) {
    case TDateTimeKind::dtkDate:
        return ReadShortDate(text, value);
    case TDateTimeKind::dtkTime:
        return ReadTime(text, value);
    case TDateTimeKind::dtkDateTime:
        break;
    }
    return ReadDateCellText(text, value);
}

} // namespace

// --- Base ----------------------------------------------------------------------------------

TEditorProperties::TEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn)
    : FOwner(AOwner), FColumn(AColumn)
{
}

QString TEditorProperties::SortAscString() const
{
    return ResStr(TResId::rsSortAToZ);
}

QString TEditorProperties::SortDescString() const
{
    return ResStr(TResId::rsSortZToA);
}

// The base order is the locale's case-insensitive collation of the raw texts.
int TEditorProperties::Compare(const QString& Value1, const QString& Value2) const
{
    return CollateCompare(Value1, Value2);
}

// Every text gets rank 0, so collation alone decides the order.
TSortKey TEditorProperties::SortKey(const QString& AText) const
{
    return CollationKey(0, AText);
}

// Keys compare by Rank first, then by Value, and only then by collation.
int CompareSortKeys(const TSortKey& A, const TSortKey& B)
{
    if (A.Rank != B.Rank)
        return A.Rank < B.Rank ? -1 : 1;
    if (A.Value < B.Value)
        return -1;
    if (B.Value < A.Value)
        return 1;
    // Collation counts only when both keys carry it; otherwise keys equal in rank and value
    // compare as equal.
    if (A.Collation && B.Collation) {
        const int result = A.Collation->compare(*B.Collation);
        return result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    return 0;
}

QVariant TEditorProperties::GetValue(const QString& ACellText) const
{
    // The base kind hands the cell text back unchanged.
    return QVariant(ACellText);
}

QString TEditorProperties::GetCellText(const QVariant& AValue) const
{
    // A null or invalid value shows as empty text.
    if (AValue.isNull() || !AValue.isValid())
        return QString();
    QString text;
    // TGanttCell::ValueToText is tried first; toString is the fallback.
    if (TGanttCell::ValueToText(AValue, text))
        return text;
    return AValue.toString();
}

TRect TEditorProperties::GetEditorRect(const TRect& ACellRect, const TEditorArea& AArea)
{
    // -1 in any coordinate marks a cell with no place on screen, and the result keeps that marker
    // in all four coordinates.
    if (ACellRect.Left == -1 || ACellRect.Top == -1 || ACellRect.Right == -1 || ACellRect.Bottom == -1)
        return TRect(-1, -1, -1, -1);
    const int I = AArea.IndicatorWidth;
    const int T = AArea.TreeWidth;
    const int H = AArea.HeaderHeight;
    // The lower limit lies 17 above the client height.
    const int B = AArea.ClientHeight - 17;
    TRect r;
    // Each edge is clamped: across, between the indicator width and the tree width; down, between
    // the header height and the lower limit. The result is then moved by the area's origin. With
    // indicator 12, tree 300, header 40 and client height 417 (limit 400), a cell from (5,30) to
    // (350,60) becomes (12,40) to (300,60) before the move.
    r.Left = std::min(std::max(ACellRect.Left, I), T);
    r.Right = std::min(std::max(ACellRect.Right, I), T);
    r.Top = std::min(std::max(ACellRect.Top, H), B);
    r.Bottom = std::min(std::max(ACellRect.Bottom, H), B);
    r.Left += AArea.Left;
    r.Right += AArea.Left;
    r.Top += AArea.Top;
    r.Bottom += AArea.Top;
    return r;
}

std::unique_ptr<TEditorProperties> CreateEditorProperties(TGanttColumnEditorType AKind, TCustomGanttChart* AOwner,
                                                          TGanttColumn* AColumn)
{
    using K = TGanttColumnEditorType;
    // Each editor type maps to one properties class; a value outside the listed enumerators gives
    // nullptr.
    switch (AKind) {
    case K::etSingleLineText: return std::make_unique<TSingleLineTextEditorProperties>(AOwner, AColumn);
    case K::etMultiLineText: return std::make_unique<TMultiLineTextEditorProperties>(AOwner, AColumn);
    case K::etDateTime: return std::make_unique<TDateTimeEditorProperties>(AOwner, AColumn);
    case K::etComboBox: return std::make_unique<TComboBoxEditorProperties>(AOwner, AColumn);
    case K::etSpinEdit: return std::make_unique<TSpinEditEditorProperties>(AOwner, AColumn);
    case K::etButtonEdit: return std::make_unique<TButtonEditEditorProperties>(AOwner, AColumn);
    case K::etIndicator: return std::make_unique<TIndicatorEditorProperties>(AOwner, AColumn);
    case K::etAutoStart: return std::make_unique<TAutoStartEditProperties>(AOwner, AColumn);
    case K::etAutoEnd: return std::make_unique<TAutoEndEditProperties>(AOwner, AColumn);
    case K::etAutoDuration: return std::make_unique<TAutoDurationEditorProperties>(AOwner, AColumn);
    case K::etCurrencyEdit: return std::make_unique<TCurrencyEditorProperties>(AOwner, AColumn);
    case K::etImageComboBox: return std::make_unique<TImageComboBoxEditorProperties>(AOwner, AColumn);
    case K::etBeforeWork: return std::make_unique<TBeforeWorkEditorProperties>(AOwner, AColumn);
    case K::etTaskName: return std::make_unique<TTaskNameEditorProperties>(AOwner, AColumn);
    }
    return nullptr;
}

void FillEditorItems(const TCustomGanttChart* AChart, int AColumnIndex, QStringList& AList)
{
    // The list is cleared first, so a null chart or a negative index leaves it empty.
    AList.clear();
    if (!AChart || AColumnIndex < 0)
        return;
    // The result holds the distinct texts of the column, in the order the rows first show them.
    // The empty text counts as one entry like any other, and rows that are null or lack the column
    // are skipped.
    QSet<QString> seen;
    seen.reserve(AChart->AbsoluteRowCount());
    for (const TGanttRow* row : AChart->AbsoluteRows()) {
        if (!row || AColumnIndex >= row->CellCount())
            continue;
        const QString& text = row->Cells(AColumnIndex)->Text();
        if (!seen.contains(text)) {
            seen.insert(text);
            AList.append(text);
        }
    }
}

// --- Settings of the kinds ----------------------------------------------------------------

namespace {

// The source as this kind, or nil when it is of another kind.
template <typename T>
const T* SameKind(const TEditorProperties& self, const TEditorProperties& source)
{
    // Self-assignment and sources of another editor type give nullptr, and the dynamic_cast checks
    // the class itself.
    if (&self == &source || source.EditorType() != self.EditorType())
        return nullptr;
    return dynamic_cast<const T*>(&source);
}

} // namespace

void TSingleLineTextEditorProperties::Assign(const TEditorProperties& Source)
{
    // Only this kind's own settings are copied; the owner, the column and the current cell stay as
    // they were.
    if (auto s = SameKind<TSingleLineTextEditorProperties>(*this, Source))
        FAutoComplete = s->FAutoComplete;
}

void TTaskNameEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TTaskNameEditorProperties>(*this, Source))
        FAutoComplete = s->FAutoComplete;
}

void TMultiLineTextEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TMultiLineTextEditorProperties>(*this, Source))
        FScrollBars = s->FScrollBars;
}

void TComboBoxEditorProperties::Assign(const TEditorProperties& Source)
{
    // The whole combo-box settings base is copied in one assignment.
    if (auto s = SameKind<TComboBoxEditorProperties>(*this, Source))
        static_cast<TComboBoxSettings&>(*this) = *s;
}

void TBeforeWorkEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TBeforeWorkEditorProperties>(*this, Source))
        static_cast<TComboBoxSettings&>(*this) = *s;
}

void TSpinEditEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TSpinEditEditorProperties>(*this, Source)) {
        FMinValue = s->FMinValue;
        FMaxValue = s->FMaxValue;
        // The assigned flags travel with the bounds, so a bound that is unset in the source stays
        // unset in the copy.
        FMinValueAssigned = s->FMinValueAssigned;
        FMaxValueAssigned = s->FMaxValueAssigned;
    }
}

QString TSpinEditEditorProperties::SortAscString() const
{
    return ResStr(TResId::rsSort0To9);
}

QString TSpinEditEditorProperties::SortDescString() const
{
    return ResStr(TResId::rsSort9To0);
}

int TSpinEditEditorProperties::Compare(const QString& Value1, const QString& Value2) const
{
    // Empty texts stand below every number, as the column sorts them first; a text that is
    // no number gets a place of its own after the numbers, so that sorting a column that
    // mixes both still sees one consistent order.
    auto rank = [](const QString& text, int& value) {
        // Ranks give the order "" < "-5" < "3" < "abc" < "xyz". "3.5" is no int for toInt, so it
        // ranks with the words.
        if (text.isEmpty())
            return 0;
        bool ok = false;
        value = text.toInt(&ok);
        return ok ? 1 : 2;
    };
    int a = 0, b = 0;
    const int rankA = rank(Value1, a);
    const int rankB = rank(Value2, b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 1)
        return CompareValues(a, b);
    if (rankA == 2)
        return CollateCompare(Value1, Value2);
    return 0;
}

TSortKey TSpinEditEditorProperties::SortKey(const QString& AText) const
{
    // These are the same three ranks as Compare, so sorting by keys and by Compare gives one
    // order.
    if (AText.isEmpty())
        return ValueKey(0, 0);
    bool ok = false;
    const int value = AText.toInt(&ok);
    return ok ? ValueKey(1, value) : CollationKey(2, AText);
}

void TButtonEditEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TButtonEditEditorProperties>(*this, Source)) {
        FAutoComplete = s->FAutoComplete;
        FButtonCaption = s->FButtonCaption;
    }
}

// FItems is owned by this object and made with the chart as its owner.
TIndicatorEditorProperties::TIndicatorEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn)
    : TEditorProperties(AOwner, AColumn), FItems(std::make_unique<TIndicatorItems>(AOwner))
{
}

TIndicatorEditorProperties::~TIndicatorEditorProperties() = default;

void TIndicatorEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TIndicatorEditorProperties>(*this, Source)) {
        // The items are copied through TIndicatorItems::Assign, and this object keeps its own
        // list.
        FItems->Assign(*s->FItems);
        FDrawStyle = s->FDrawStyle;
        FDefaultVisible = s->FDefaultVisible;
        FDrawVerticalLines = s->FDrawVerticalLines;
        FShowInactiveGlyph = s->FShowInactiveGlyph;
    }
}

TIndicatorItem* TIndicatorEditorProperties::GetItem(int I) const
{
    return FItems->GetItem(I);
}

// The symbol starts as the resource's currency text.
TCurrencyEditorProperties::TCurrencyEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn)
    : TEditorProperties(AOwner, AColumn), FCurrency(ResStr(TResId::rsCurrencySymbol))
{
}

void TCurrencyEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TCurrencyEditorProperties>(*this, Source))
        FCurrency = s->FCurrency;
}

QString TCurrencyEditorProperties::SortAscString() const
{
    return ResStr(TResId::rsSort0To9);
}

QString TCurrencyEditorProperties::SortDescString() const
{
    return ResStr(TResId::rsSort9To0);
}

double TCurrencyEditorProperties::AmountOf(const QString& AText) const
{
    QString text = AText;
    // The symbol is removed wherever it stands, before or after the number.
    if (!FCurrency.isEmpty())
        text.remove(FCurrency);
    bool negative = false;
    text = text.trimmed();
    // An amount in brackets is negative. With symbol "$" and a locale that groups with ",",
    // "($1,234.50)" becomes "1,234.50", which reads as 1234.5, so -1234.5 is returned.
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text = text.mid(1, text.size() - 2);
    }
    // All whitespace goes, including any blank that stood next to the removed symbol.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // Empty or symbol-only text counts as 0, so it sorts with zero amounts.
    if (text.isEmpty())
        return 0;
    // Locale readers also take "inf" and "nan", which are no amounts and would break the
    // order of a sort.
    bool ok = false;
    // The helpers' locale is tried first, then the C locale, then ExtractSignedNumber on the same
    // text.
    double amount = LocaleDateFormats().Locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(amount))
        amount = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(amount))
        amount = ExtractSignedNumber(text, 0);
    return negative ? -amount : amount;
}

int TCurrencyEditorProperties::Compare(const QString& Value1, const QString& Value2) const
{
    // Only the amounts decide the order, so two texts with the same amount compare as equal.
    return CompareValues(AmountOf(Value1), AmountOf(Value2));
}

TSortKey TCurrencyEditorProperties::SortKey(const QString& AText) const
{
    // All amounts share one rank, so the value alone orders them.
    return ValueKey(0, AmountOf(AText));
}

void TImageComboBoxEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TImageComboBoxEditorProperties>(*this, Source)) {
        // Every setting is copied, the item list and the images included.
        FItems = s->FItems;
        FAutoCloseUp = s->FAutoCloseUp;
        FAutoComplete = s->FAutoComplete;
        FAutoCompleteDelay = s->FAutoCompleteDelay;
        FAutoDropDown = s->FAutoDropDown;
        FDropDownCount = s->FDropDownCount;
        FItemHeight = s->FItemHeight;
        FShowCaption = s->FShowCaption;
        FImages = s->FImages;
    }
}

// --- Date, time and automatic kinds ----------------------------------------------------------

void TDateTimeEditorProperties::Assign(const TEditorProperties& Source)
{
    // Unlike the other kinds, any source whose class derives from the date-time kind is accepted,
    // without checking the editor type; this lets TAutoDateEditProperties::Assign pass its own
    // source through. FDateAndTime is not copied.
    auto s = dynamic_cast<const TDateTimeEditorProperties*>(&Source);
    if (!s || s == this)
        return;
    FKind = s->FKind;
    FDateFormat = s->FDateFormat;
    FFormat = s->FFormat;
    FShowCalWeeks = s->FShowCalWeeks;
}

QString TDateTimeEditorProperties::SortAscString() const
{
    return ResStr(TResId::rsSortDateAscending);
}

QString TDateTimeEditorProperties::SortDescString() const
{
    return ResStr(TResId::rsSortDateDescending);
}

int TDateTimeEditorProperties::Compare(const QString& Value1, const QString& Value2) const
{
    TDateTime a = 0, b = 0;
    // FKind picks which forms are read, and texts that do not read sort after every readable one.
    const bool readA = ReadDateTimeCellText(FKind, Value1, a);
    const bool readB = ReadDateTimeCellText(FKind, Value2, b);
    return CompareReadable(readA, a, Value1, readB, b, Value2);
}

TSortKey TDateTimeEditorProperties::SortKey(const QString& AText) const
{
    TDateTime value = 0;
    const bool read = ReadDateTimeCellText(FKind, AText, value);
    return ReadableKey(read, value, AText);
}

QVariant TDateTimeEditorProperties::GetValue(const QString& ACellText) const
{
    QVariant result;
    TDateTime value = 0;
    // Each kind reads only its own form, and a text that nothing reads gives a null QVariant.
    if (FKind == TDateTimeKind::dtkDate && ReadShortDate(ACellText, value))
        result = ToQDateTime(value);
    else if (FKind == TDateTimeKind::dtkTime && ReadTime(ACellText, value))
        result = ToQDateTime(value);
    else if (FKind == TDateTimeKind::dtkDateTime && ReadShortDateAndTime(ACellText, value))
        result = ToQDateTime(value);
    // When FDateAndTime is set, a text in the day-and-date form replaces whatever the kind read.
    if (FDateAndTime && ParseDayDateTime(ACellText, value))
        result = ToQDateTime(value);
    return result;
}

void TAutoDateEditProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TAutoDateEditProperties>(*this, Source)) {
        // The date-time settings too: the file stores them and the column dialog sets them,
        // and the undo snapshots copy columns with this.
        TDateTimeEditorProperties::Assign(*s);
        // The bar-follow settings are copied through their own base's assignment.
        TBarFollowSettings::operator=(*s);
        FDisplayMode = s->FDisplayMode;
    }
}

int TAutoDateEditProperties::Compare(const QString& Value1, const QString& Value2) const
{
    // The cells hold the date and time of the row's bars in one of the day-and-date or short
    // date forms; which control the kind made last does not matter.
    TDateTime a = 0, b = 0;
    // The kind's FKind is ignored here: every form that ReadDateCellText knows is read.
    const bool readA = ReadDateCellText(Value1, a);
    const bool readB = ReadDateCellText(Value2, b);
    return CompareReadable(readA, a, Value1, readB, b, Value2);
}

TSortKey TAutoDateEditProperties::SortKey(const QString& AText) const
{
    TDateTime value = 0;
    const bool read = ReadDateCellText(AText, value);
    return ReadableKey(read, value, AText);
}

void TAutoDurationEditorProperties::Assign(const TEditorProperties& Source)
{
    if (auto s = SameKind<TAutoDurationEditorProperties>(*this, Source)) {
        TBarFollowSettings::operator=(*s);
        FAsWorkingTime = s->FAsWorkingTime;
    }
}

QString TAutoDurationEditorProperties::SortAscString() const
{
    return ResStr(TResId::rsSort0To9);
}

QString TAutoDurationEditorProperties::SortDescString() const
{
    return ResStr(TResId::rsSort9To0);
}

int TAutoDurationEditorProperties::Compare(const QString& Value1, const QString& Value2) const
{
    // Only the numbers ExtractSignedNumber takes from the texts decide the order; the rest of each
    // text plays no part.
    return CompareValues(ExtractSignedNumber(Value1, 0), ExtractSignedNumber(Value2, 0));
}

TSortKey TAutoDurationEditorProperties::SortKey(const QString& AText) const
{
    return ValueKey(0, ExtractSignedNumber(AText, 0));
}

// --- In-place controls ---------------------------------------------------------------------
// The kinds decide which keys the in-place editor handles and set themselves up for the
// control; the chart control's factory makes, binds and reads the widgets.

namespace {

using R = TCellEditorKeyReactionsEl;
// These sets tell the cell editor which keys it reacts to; KeysAll adds up and down to Enter and
// Escape.
const TCellEditorKeyReactions KeysAll{R::cekrEnter, R::cekrEscape, R::cekrMoveUp, R::cekrMoveDown};
const TCellEditorKeyReactions KeysEnterEscape{R::cekrEnter, R::cekrEscape};
const TCellEditorKeyReactions KeysEscape{R::cekrEscape};

} // namespace

// Reads an optional sign, digits, and at most one separator, where both "," and "." act as the
// decimal point. "-1,5" gives -1.5, while "1.234,5" (two separators), "+" (no digits) and "1e5" (a
// letter) are refused, and AValue is left unchanged.
bool ReadDecimalNumber(const QString& AText, double& AValue)
{
    QString text = AText.trimmed();
    if (text.isEmpty())
        return false;
    int sign = 1;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        sign = text.startsWith(QLatin1Char('-')) ? -1 : 1;
        text.remove(0, 1);
    }
    int separators = 0;
    int digits = 0;
    for (QChar& c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            ++separators;
            c = QLatin1Char('.');
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else {
            return false;
        }
    }
    if (separators > 1 || digits == 0)
        return false;
    bool ok = false;
    // Every separator is "." by now, so the C locale reads the text the same whatever the user's
    // locale.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    AValue = sign * value;
    return true;
}

TEditorControlFactory* TEditorProperties::Factory() const
{
    // With no owner there is no factory, and every control call below then does nothing or returns
    // empty.
    return FOwner ? FOwner->EditorControls() : nullptr;
}

QWidget* TEditorProperties::MakeControl(TCellEditorKeyReactions& EnumKeyReaction, TCellEditorKeyReactions AKeys,
                                        QChar AInitialChar, TGanttCell* ACell, QWidget** AButton)
{
    // The cell and the key set are recorded even when a missing factory or cell makes the result
    // nullptr.
    FCell = ACell;
    EnumKeyReaction = AKeys;
    TEditorControlFactory* factory = Factory();
    return factory && ACell ? factory->CreateControl(*this, AInitialChar, ACell, AButton) : nullptr;
}

bool TEditorProperties::ReadControlNumber(QWidget* AEditor, double& AValue) const
{
    TEditorControlFactory* factory = Factory();
    return factory && AEditor && factory->ControlNumber(AEditor, AValue);
}

double TEditorProperties::ControlNumber(QWidget* AEditor) const
{
    double value = 0;
    // Returns 0 when no number can be read, so 0 here cannot tell failure apart; ReadControlNumber
    // reports it.
    return ReadControlNumber(AEditor, value) ? value : 0;
}

void TEditorProperties::CreateEditor(QWidget*&, TCellEditorKeyReactions&, QChar, TGanttCell*)
{
    // The base kind has no control of its own, and each edited kind overrides this.
    throw EAbstractError();
}

void TEditorProperties::BindEventsKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown)
{
    if (TEditorControlFactory* factory = Factory(); factory && AEditor)
        factory->BindKeyDown(AEditor, AKeyDown);
}

QString TEditorProperties::Text(QWidget* AEditor) const
{
    TEditorControlFactory* factory = Factory();
    return factory && AEditor ? factory->ControlText(*this, AEditor) : QString();
}

// Without a factory, a default TEditorArea is used for the clamping.
TRect TEditorProperties::GetEditorRect(const TRect& ACellRect) const
{
    TEditorControlFactory* factory = Factory();
    return GetEditorRect(ACellRect, factory ? factory->EditorArea() : TEditorArea());
}

void TSingleLineTextEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                   QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell);
}

void TTaskNameEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell);
}

void TMultiLineTextEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                  QChar AInitialChar, TGanttCell* ACell)
{
    // Enter makes a new line and the arrows move in the text.
    AEditor = MakeControl(EnumKeyReaction, KeysEscape, AInitialChar, ACell);
}

void TComboBoxEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysEnterEscape, AInitialChar, ACell);
}

void TBeforeWorkEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                               QChar AInitialChar, TGanttCell* ACell)
{
    // The list offers the numbers of the chart's rows. They are the open editor's only: the
    // column's stored list stays as it was, so that opening an editor changes nothing that a
    // save writes or an undo restores.
    if (!FOwner || FOwner->AbsoluteRowCount() == 0) {
        AEditor = MakeControl(EnumKeyReaction, KeysEnterEscape, AInitialChar, ACell);
        return;
    }
    QStringList numbers;
    numbers.reserve(FOwner->AbsoluteRowCount());
    // There is one entry per row, in absolute row order, and duplicates are kept.
    for (const TGanttRow* row : FOwner->AbsoluteRows())
        numbers.append(row->GetNumber());
    // Swapping the row numbers in for the factory call and back afterwards leaves the stored Items
    // as they were, and it moves the lists without copying them.
    std::swap(Items, numbers);
    AEditor = MakeControl(EnumKeyReaction, KeysEnterEscape, AInitialChar, ACell);
    std::swap(Items, numbers);
}

void TSpinEditEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysEnterEscape, AInitialChar, ACell);
}

QString TSpinEditEditorProperties::Text(QWidget* AEditor) const
{
    TEditorControlFactory* factory = Factory();
    if (!factory || !AEditor)
        return QString();
    // Text that is no int reads as 0 before clamping. With bounds 1 and 10, "15" gives "10" and
    // "abc" gives "1"; with no bounds assigned, "abc" gives "0".
    int value = factory->ControlText(*this, AEditor).toInt();
    if (FMinValueAssigned && FMinValue >= value)
        value = FMinValue;
    if (FMaxValueAssigned && value >= FMaxValue)
        value = FMaxValue;
    return QString::number(value);
}

void TButtonEditEditorProperties::CreateEditor(QWidget*&, TCellEditorKeyReactions&, QChar, TGanttCell*)
{
    // This kind is opened only through the overload that also returns a button, and the plain form
    // throws.
    throw EAbstractError();
}

void TButtonEditEditorProperties::CreateEditor(QWidget*& AEditor, QWidget*& AButton,
                                               TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                                               TGanttCell* ACell)
{
    // The button is cleared first, so it stays null when the factory makes none.
    AButton = nullptr;
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell, &AButton);
}

void TIndicatorEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar,
                                              TGanttCell* ACell)
{
    // The glyphs are clicked, not edited.
    FCell = ACell;
    // No control is made; only the cell and the full key set are recorded.
    EnumKeyReaction = KeysAll;
    AEditor = nullptr;
}

void TIndicatorEditorProperties::BindEventsKeyDown(QWidget*, const TGanttKeyDownEvent&) {}

QString TIndicatorEditorProperties::Text(QWidget*) const
{
    return QString();
}

void TCurrencyEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell);
}


QString TCurrencyEditorProperties::Text(QWidget* AEditor) const
{
    const QString text = TEditorProperties::Text(AEditor);
    double value = 0;
    // A text that is no amount stays as typed, so that the post can refuse it.
    if (text.trimmed().isEmpty() || !ReadValue(AEditor, value))
        return text;
    // A readable amount is written again in the locale's currency form, with this column's symbol
    // and two decimals.
    return LocaleDateFormats().Locale.toCurrencyString(value, FCurrency, 2);
}

void TImageComboBoxEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                  QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysEnterEscape, AInitialChar, ACell);
}

QString TDateTimeEditorProperties::GetCellText(const QVariant& AValue) const
{
    const QString text = TEditorProperties::GetCellText(AValue);
    // Without a format, or for a null or invalid value, the base text stands.
    if (FFormat.isEmpty() || AValue.isNull() || !AValue.isValid())
        return text;
    TDateTime value = 0;
    // Dates and date-times are converted; any other variant must read as a number of days, or the
    // base text stands.
    if (AValue.typeId() == QMetaType::QDateTime || AValue.typeId() == QMetaType::QDate) {
        const QDateTime dateTime = AValue.toDateTime();
        if (!dateTime.isValid())
            return text;
        value = FromQDateTime(dateTime);
    } else {
        bool ok = false;
        value = AValue.toDouble(&ok);
        if (!ok)
            return text;
    }
    return FormatDateTime(FFormat, value);
}

void TDateTimeEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell);
}

void TAutoDateEditProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                           QChar AInitialChar, TGanttCell* ACell)
{
    // The format and FDateAndTime are set again at each opening, so the control follows the
    // current snap mode and not the stored settings.
    SetFormat(QString());
    FDateAndTime = true;
    // Snapping to days edits a date with no format; any other mode sets the "dd.MM.yy HH:mm"
    // format and the time kind.
    if (FOwner && FOwner->OptionsSchedule()->SnapToTime() == TSnapToTimeMode::sttDays) {
        SetKind(TDateTimeKind::dtkDate);
    } else {
        SetFormat(QStringLiteral("dd.MM.yy HH:mm"));
        SetKind(TDateTimeKind::dtkTime);
    }
    TDateTimeEditorProperties::CreateEditor(AEditor, EnumKeyReaction, AInitialChar, ACell);
}

void TAutoDurationEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                 QChar AInitialChar, TGanttCell* ACell)
{
    AEditor = MakeControl(EnumKeyReaction, KeysAll, AInitialChar, ACell);
}


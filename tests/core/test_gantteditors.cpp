/*
 * Tests the column editor properties: the sort captions of each kind, the comparisons used to sort
 * column texts, the values editors read from text, how Assign copies settings between kinds, where
 * an in-place editor is placed, and the completion list built from a column. Comparisons are
 * checked against expected signs in specific cases. They are also checked, for every editor kind
 * over a mixed list of texts and in two locales, for the properties std::sort needs. TPinnedLocale
 * fixes the locale under test so that numbers, currencies and dates are written and read the same
 * way as in the expectations.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "helperpins.h"

using ET = TGanttColumnEditorType;

namespace {

// Makes the properties for one kind, with both pointer arguments null.
std::unique_ptr<TEditorProperties> Make(ET kind)
{
    return CreateEditorProperties(kind, nullptr, nullptr);
}

// Lists every editor kind, relying on the enum values running from 0 to EnumCount - 1 without
// gaps.
std::vector<ET> AllKinds()
{
    std::vector<ET> kinds;
    for (int k = 0; k < EnumCount<ET>(); ++k)
        kinds.push_back(static_cast<ET>(k));
    return kinds;
}

// Maps a comparison result to -1, 0 or 1, so results of any size can be compared as signs.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// Irreflexive, antisymmetric and transitive, with a transitive equivalence: what std::sort
// needs of a comparison.
void ExpectStrictWeakOrder(const TEditorProperties& e, const QStringList& texts, const std::string& what)
{
    // Builds the full sign matrix once and checks each property on it; with the 31 mixed texts
    // that is 961 Compare calls.
    const int n = static_cast<int>(texts.size());
    std::vector<std::vector<int>> c(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            c[i][j] = Sign(e.Compare(texts[i], texts[j]));
    for (int i = 0; i < n; ++i) {
        // ASSERT leaves the helper at the first broken pair, so one fault does not flood the
        // output over the n cubed triples.
        ASSERT_EQ(c[i][i], 0) << what << " '" << texts[i].toStdString() << "'";
        for (int j = 0; j < n; ++j) {
            ASSERT_EQ(c[i][j], -c[j][i]) << what << " '" << texts[i].toStdString() << "' '" << texts[j].toStdString() << "'";
            for (int k = 0; k < n; ++k) {
                // Transitivity is checked both for strictly-less and for equality, which together
                // cover the strict weak order's requirements.
                if (c[i][j] < 0 && c[j][k] < 0) {
                    ASSERT_LT(c[i][k], 0) << what << " " << i << " " << j << " " << k;
                }
                if (c[i][j] == 0 && c[j][k] == 0) {
                    ASSERT_EQ(c[i][k], 0) << what << " " << i << " " << j << " " << k;
                }
            }
        }
    }
    // Beyond the matrix, an actual sort must finish and leave the list ordered by the same
    // comparison.
    QStringList sorted = texts;
    std::sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) { return e.Compare(a, b) < 0; });
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [&](const QString& a, const QString& b) { return e.Compare(a, b) < 0; }))
        << what;
}

// Texts of every column kind and of none, mixed.
const QStringList MixedTexts{
    "", "0", "5", "12", "-3", " 7 ", "x", "abc", "ABC", "Äpfel", "1,234.50", "$1,234.50", "-$5.00", "1.234,50 €",
    "USD12.00", "(3.00)", "inf", "nan", "3/5/25", "12/31/2024", "03.05.2025", "12:30", "9:15 AM", "25:99",
    "Fri, 2025/03/07 09.05", "Fri, 2025/03/07", "2,5 Tage", "1.5", "3 Wochen", "99999999999", "@@b bold"};

} // namespace

TEST(EditorKinds, SortCaptionsComeFromTheInterfaceTexts)
{
    struct { ET kind; TResId asc, desc; } cases[] = {
        {ET::etSingleLineText, TResId::rsSortAToZ, TResId::rsSortZToA},
        {ET::etComboBox, TResId::rsSortAToZ, TResId::rsSortZToA},
        {ET::etIndicator, TResId::rsSortAToZ, TResId::rsSortZToA},
        {ET::etSpinEdit, TResId::rsSort0To9, TResId::rsSort9To0},
        {ET::etCurrencyEdit, TResId::rsSort0To9, TResId::rsSort9To0},
        {ET::etAutoDuration, TResId::rsSort0To9, TResId::rsSort9To0},
        {ET::etDateTime, TResId::rsSortDateAscending, TResId::rsSortDateDescending},
        {ET::etAutoStart, TResId::rsSortDateAscending, TResId::rsSortDateDescending},
        {ET::etAutoEnd, TResId::rsSortDateAscending, TResId::rsSortDateDescending},
    };
    for (const auto& c : cases) {
        auto e = Make(c.kind);
        // Number kinds use the 0-to-9 captions, date kinds the date captions and text kinds the
        // A-to-Z captions, all taken from ResStr.
        EXPECT_EQ(e->SortAscString(), ResStr(c.asc)) << EnumName(c.kind).toStdString();
        EXPECT_EQ(e->SortDescString(), ResStr(c.desc)) << EnumName(c.kind).toStdString();
    }
    // ResDefault gives the resource's built-in text, which is checked here in German.
    EXPECT_EQ(ResDefault(TResId::rsSort0To9), QStringLiteral("Von 0 bis 9 sortieren"));
    EXPECT_EQ(ResDefault(TResId::rsSortAToZ), QStringLiteral("Von A bis Z sortieren"));
    // A new currency editor starts with the resource's currency symbol.
    EXPECT_EQ(static_cast<TCurrencyEditorProperties*>(Make(ET::etCurrencyEdit).get())->Currency(),
              ResStr(TResId::rsCurrencySymbol));
}

TEST(EditorKinds, EveryKindComparesAsAStrictWeakOrder)
{
    for (const char* locale : {"en_US", "de_DE"}) {
        // Both locales are checked because their separators differ: 1,234.50 and 1.234,50 read as
        // different numbers.
        TPinnedLocale pin(locale);
        for (ET kind : AllKinds()) {
            auto e = Make(kind);
            ExpectStrictWeakOrder(*e, MixedTexts, EnumName(kind).toStdString() + " " + locale);
        }
        // Time is a setting of the date-time editor, not an editor kind, so AllKinds does not
        // cover it and it is checked here.
        TDateTimeEditorProperties times(nullptr, nullptr);
        times.SetKind(TDateTimeKind::dtkTime);
        ExpectStrictWeakOrder(times, MixedTexts, std::string("time ") + locale);
    }
}

TEST(EditorKinds, IntegerSpinSortsEmptyFirstThenNumbersThenOtherTexts)
{
    TSpinEditEditorProperties spin(nullptr, nullptr);
    QStringList texts{"12", "x", "", "5", "-3", "abc", ""};
    // Empty texts sort first, then numbers by value (-3, 5, 12), then other texts alphabetically;
    // stable_sort keeps the two empties in order.
    std::stable_sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) { return spin.Compare(a, b) < 0; });
    EXPECT_EQ(texts, (QStringList{"", "", "-3", "5", "12", "abc", "x"}));
}

TEST(EditorKinds, CurrencyComparesAmountsReadAsItWritesThem)
{
    struct { const char* locale; QString symbol; double a, b; } cases[] = {
        {"en_US", "$", 1234.56, 999.0},
        {"en_US", "USD", 1000000.5, 2.25},
        {"de_DE", "€", 1234.56, 999.0},
        {"de_DE", "€", -5, -12.5},
    };
    for (const auto& c : cases) {
        TPinnedLocale pin(c.locale);
        TCurrencyEditorProperties currency(nullptr, nullptr);
        currency.SetCurrency(c.symbol);
        const QLocale& l = LocaleDateFormats().Locale;
        // Amounts are formatted with the locale's own toCurrencyString, so the editor must read
        // back what the locale writes, negative amounts included.
        const QString ta = l.toCurrencyString(c.a, c.symbol, 2);
        const QString tb = l.toCurrencyString(c.b, c.symbol, 2);
        EXPECT_DOUBLE_EQ(currency.AmountOf(ta), c.a) << ta.toStdString();
        // a and b differ in every case, so Compare must give exactly -1 or 1, never 0.
        EXPECT_EQ(currency.Compare(ta, tb), c.a < c.b ? -1 : 1) << ta.toStdString() << " " << tb.toStdString();
        EXPECT_EQ(currency.Compare(tb, ta), c.a < c.b ? 1 : -1);
    }
    TPinnedLocale pin("en_US");
    TCurrencyEditorProperties currency(nullptr, nullptr);
    // Empty or unreadable text counts as 0, and a plain number without a symbol still reads.
    EXPECT_EQ(currency.AmountOf(""), 0);
    EXPECT_EQ(currency.AmountOf("no amount"), 0);
    EXPECT_EQ(currency.AmountOf("12.5"), 12.5);
}

TEST(EditorKinds, DateAndTimeComparisons)
{
    TPinnedLocale pin("en_US");
    TDateTimeEditorProperties dates(nullptr, nullptr);
    // Empty and "0" are day 0; what does not read goes last.
    EXPECT_EQ(dates.Compare("", "0"), 0);
    EXPECT_EQ(dates.Compare("", "3/5/25"), -1);
    EXPECT_EQ(dates.Compare("3/5/25", "12/31/24"), 1);
    // Two-digit and four-digit years of the same date compare equal.
    EXPECT_EQ(dates.Compare("3/5/2025", "3/5/25"), 0);
    EXPECT_EQ(dates.Compare("abc", "12/31/24"), 1);

    dates.SetKind(TDateTimeKind::dtkTime);
    // In the time kind, 9:15 AM comes before 12:30 PM.
    EXPECT_EQ(dates.Compare("9:15 AM", "12:30 PM"), -1);
    EXPECT_EQ(dates.Compare("0", "9:15 AM"), -1);
    dates.SetKind(TDateTimeKind::dtkDateTime);
    EXPECT_EQ(dates.Compare("3/5/25", "12/31/24"), 1);
    EXPECT_EQ(dates.Compare("3/5/25 9:00:00 AM", "3/5/25 8:30:00 PM"), -1);
    // A date without a time counts as midnight, so 9:00 AM on that day is later.
    EXPECT_EQ(dates.Compare("3/5/25 9:00:00 AM", "3/5/25"), 1);
    EXPECT_EQ(dates.Compare("abc", "3/5/25"), 1);
    EXPECT_EQ(dates.Compare("abc", "abd"), -1) << "unreadable texts keep one fixed order among themselves";

    // The automatic columns compare by the date and time the text stands for, whatever
    // control was made last.
    for (TDateTimeKind kind : {TDateTimeKind::dtkDate, TDateTimeKind::dtkTime}) {
        TAutoStartEditProperties starts(nullptr, nullptr);
        starts.SetKind(kind);
        EXPECT_EQ(starts.Compare("Fri, 2025/03/07 09.05", "Fri, 2025/03/07 08.00"), 1);
        EXPECT_EQ(starts.Compare("Thu, 2025/03/06", "Fri, 2025/03/07 08.00"), -1);
        // A plain short date is read too, and 3/8/25 falls after the long form's day.
        EXPECT_EQ(starts.Compare("3/8/25", "Fri, 2025/03/07 08.00"), 1);
        EXPECT_EQ(starts.Compare("", "3/8/25"), -1);
        EXPECT_EQ(starts.Compare("junk", "3/8/25"), 1);
    }

    TAutoDurationEditorProperties durations(nullptr, nullptr);
    // Durations read comma decimals even under en_US: 2,5 Tage is 2.5, which is below 3.
    EXPECT_EQ(durations.Compare("2,5 Tage", "3 Tage"), -1);
    // -1 reads as a number and so sorts before the unreadable x.
    EXPECT_EQ(durations.Compare("-1", "x"), -1);
    EXPECT_EQ(durations.Compare("10", "9,5"), 1);
}

// Whatever form the automatic cells are shown in, and whichever control the column made
// last, their texts sort by the dates they stand for.
TEST(EditorKinds, AutomaticDateCellsSortByDateInEveryDisplayMode)
{
    using DM = TAutoStartEndCellDisplayMode;
    for (const char* locale : {"de_DE", "en_US"}) {
        TPinnedLocale pin(locale);
        // Far apart enough for the calendar weeks; the time-only form sorts the hours of one day.
        const std::vector<TDateTime> days = {EncodeDate(2024, 11, 4) + 0.25, EncodeDate(2023, 12, 18),
                                             EncodeDate(2024, 1, 29) + 0.75, EncodeDate(2025, 3, 10) + 0.5};
        const std::vector<TDateTime> hours = {EncodeDate(2024, 3, 4) + 0.75, EncodeDate(2024, 3, 4) + 0.3,
                                              EncodeDate(2024, 3, 4) + 0.5};
        for (DM mode : {DM::acdmDays, DM::acdmCalendarWeek, DM::acdmDate, DM::acdmCalendarWeekYear, DM::acdmTime,
                        DM::acdmDateTime}) {
            const std::vector<TDateTime>& dates = mode == DM::acdmTime ? hours : days;
            QStringList texts;
            for (TDateTime d : dates)
                texts << AutoStartEndCellText(mode, d);
            // junk is not in dates, so it keeps its last slot in expected and must sort last.
            texts << "junk";
            QStringList expected = texts;
            std::vector<int> order(dates.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<int>(i);
            // Sorts indexes by the date each text came from: for days the order becomes 1, 2, 0,
            // 3, and for hours 1, 2, 0.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return dates[a] < dates[b]; });
            for (size_t i = 0; i < order.size(); ++i)
                expected[static_cast<int>(i)] = texts[order[i]];
            for (TDateTimeKind kind : {TDateTimeKind::dtkDate, TDateTimeKind::dtkTime}) {
                TAutoEndEditProperties ends(nullptr, nullptr);
                ends.SetKind(kind);
                QStringList byCompare = texts, byKey = texts;
                // Compare and SortKey must both give the date order, so sorting by keys agrees
                // with sorting by comparison.
                std::stable_sort(byCompare.begin(), byCompare.end(),
                                 [&](const QString& a, const QString& b) { return ends.Compare(a, b) < 0; });
                std::stable_sort(byKey.begin(), byKey.end(), [&](const QString& a, const QString& b) {
                    return CompareSortKeys(ends.SortKey(a), ends.SortKey(b)) < 0;
                });
                EXPECT_EQ(byCompare, expected) << EnumName(mode).toStdString() << " " << locale;
                EXPECT_EQ(byKey, expected) << EnumName(mode).toStdString() << " " << locale;
            }
        }
    }
}

TEST(EditorKinds, ValuesAndTexts)
{
    TPinnedLocale pin("en_US");
    auto text = Make(ET::etSingleLineText);
    // Plain text comes back as a string value, and an empty QVariant shows as empty text.
    EXPECT_EQ(text->GetValue("abc"), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(text->GetCellText(QVariant()), QString());
    EXPECT_EQ(text->GetCellText(QVariant(12)), QStringLiteral("12"));

    TDateTimeEditorProperties dates(nullptr, nullptr);
    EXPECT_EQ(dates.GetValue("3/5/25").toDateTime().date(), QDate(2025, 3, 5));
    // Unreadable date text gives a null value, not day 0.
    EXPECT_TRUE(dates.GetValue("abc").isNull());
    dates.SetKind(TDateTimeKind::dtkTime);
    EXPECT_EQ(dates.GetValue("9:15 AM").toDateTime().time(), QTime(9, 15));
    // A date-and-time column reads what its picker writes: the date, a blank and the time.
    dates.SetKind(TDateTimeKind::dtkDateTime);
    EXPECT_EQ(dates.GetValue("3/5/25 9:15 AM").toDateTime(), QDateTime(QDate(2025, 3, 5), QTime(9, 15)));
    // A time alone does not read in the date-and-time kind.
    EXPECT_TRUE(dates.GetValue("9:15 AM").isNull());
}

TEST(EditorKinds, AssignCopiesOnlyFromTheSameKind)
{
    TComboBoxEditorProperties combo(nullptr, nullptr);
    combo.Items = {"Offen", "Fertig"};
    combo.DropDownCount = 5;
    combo.Style = TComboBoxStyle::csDropDownList;
    TBeforeWorkEditorProperties predecessor(nullptr, nullptr);
    // A combo box is a different kind, so Assign copies nothing: the items stay empty and the
    // drop-down count keeps its default of 999.
    predecessor.Assign(combo);
    EXPECT_TRUE(predecessor.Items.isEmpty());
    EXPECT_EQ(predecessor.DropDownCount, 999);

    TBeforeWorkEditorProperties other(nullptr, nullptr);
    other.Items = {"1", "2"};
    other.AutoCloseUp = true;
    other.AutoComplete = false;
    other.AutoCompleteDelay = 100;
    other.AutoDropDown = true;
    other.DropDownCount = 3;
    other.ItemHeight = 20;
    other.Style = TComboBoxStyle::csSimple;
    // From the same kind, every combo setting is copied.
    predecessor.Assign(other);
    EXPECT_EQ(predecessor.Items, other.Items);
    EXPECT_TRUE(predecessor.AutoCloseUp);
    EXPECT_FALSE(predecessor.AutoComplete);
    EXPECT_EQ(predecessor.AutoCompleteDelay, 100);
    EXPECT_TRUE(predecessor.AutoDropDown);
    EXPECT_EQ(predecessor.DropDownCount, 3);
    EXPECT_EQ(predecessor.ItemHeight, 20);
    EXPECT_EQ(predecessor.Style, TComboBoxStyle::csSimple);

    TSingleLineTextEditorProperties single(nullptr, nullptr);
    TTaskNameEditorProperties task(nullptr, nullptr);
    task.SetAutoComplete(false);
    // Task-name properties are a different kind from single-line text, so AutoComplete stays at
    // its default of true.
    single.Assign(task);
    EXPECT_TRUE(single.AutoComplete());

    TSpinEditEditorProperties spin(nullptr, nullptr), spinSource(nullptr, nullptr);
    spinSource.SetMinValue(-4);
    spinSource.SetMaxValueAssigned(true);
    spin.Assign(spinSource);
    EXPECT_EQ(spin.MinValue(), -4);
    EXPECT_TRUE(spin.MaxValueAssigned());

    TAutoStartEditProperties start(nullptr, nullptr), startSource(nullptr, nullptr);
    startSource.SetIncludeBars({TGanttBarType::btProgressBar});
    startSource.SetHandleTaskBars(false);
    startSource.SetDisplayMode(TAutoStartEndCellDisplayMode::acdmCalendarWeek);
    startSource.SetFormat(QStringLiteral("dd.MM.yy HH:mm"));
    startSource.SetDateFormat(TDTDateFormat::dfLong);
    startSource.SetShowCalWeeks(true);
    start.Assign(startSource);
    EXPECT_EQ(start.IncludeBars(), TGanttBarTypeSet{TGanttBarType::btProgressBar});
    EXPECT_FALSE(start.HandleTaskBars());
    EXPECT_EQ(start.DisplayMode(), TAutoStartEndCellDisplayMode::acdmCalendarWeek);
    // The stored date-time settings come along: undo copies columns with Assign.
    EXPECT_EQ(start.Format(), QStringLiteral("dd.MM.yy HH:mm"));
    EXPECT_EQ(start.DateFormat(), TDTDateFormat::dfLong);
    EXPECT_TRUE(start.ShowCalWeeks());
    TAutoEndEditProperties end(nullptr, nullptr);
    // An end editor takes nothing from a start editor: HandleTaskBars keeps its true default and
    // the format stays empty.
    end.Assign(startSource);
    EXPECT_TRUE(end.HandleTaskBars());
    EXPECT_TRUE(end.Format().isEmpty());

    // The date-time kind takes the date settings of any date-time kind.
    TDateTimeEditorProperties dates(nullptr, nullptr);
    startSource.SetKind(TDateTimeKind::dtkTime);
    // The date-time editor accepts an automatic start editor as its source and takes over its kind
    // and format.
    dates.Assign(startSource);
    EXPECT_EQ(dates.Kind(), TDateTimeKind::dtkTime);
    EXPECT_EQ(dates.Format(), QStringLiteral("dd.MM.yy HH:mm"));

    TAutoDurationEditorProperties duration(nullptr, nullptr), durationSource(nullptr, nullptr);
    durationSource.SetAsWorkingTime(false);
    durationSource.SetIncludeBars({});
    // An empty include set is copied as well.
    duration.Assign(durationSource);
    EXPECT_FALSE(duration.AsWorkingTime());
    EXPECT_TRUE(duration.IncludeBars().IsEmpty());

    TCurrencyEditorProperties currency(nullptr, nullptr), currencySource(nullptr, nullptr);
    currencySource.SetCurrency(QStringLiteral("USD"));
    currency.Assign(currencySource);
    EXPECT_EQ(currency.Currency(), QStringLiteral("USD"));

    TImageComboBoxEditorProperties images(nullptr, nullptr), imagesSource(nullptr, nullptr);
    imagesSource.SetItems({"a"});
    imagesSource.SetShowCaption(false);
    imagesSource.SetDropDownCount(4);
    auto* list = reinterpret_cast<TImageList*>(&imagesSource);  // any address: only the reference is kept
    imagesSource.SetImages(list);
    images.Assign(imagesSource);
    EXPECT_EQ(images.Items(), QStringList{"a"});
    EXPECT_FALSE(images.ShowCaption());
    EXPECT_EQ(images.DropDownCount(), 4);
    EXPECT_EQ(images.Images(), list);
}

TEST(EditorKinds, EditorRectangleIsClippedToTheGridArea)
{
    TEditorArea area;
    area.IndicatorWidth = 30;
    area.TreeWidth = 300;
    area.HeaderHeight = 40;
    area.ClientHeight = 217;  // the scroll bars take the bottom 17 pixels
    area.Left = 5;
    area.Top = 7;
    // Each edge is clamped into the grid and then shifted by Left and Top: left at least
    // IndicatorWidth, right at most TreeWidth, top at least HeaderHeight, bottom at most
    // ClientHeight minus 17. In the second case the left of 10 rises to 30 and becomes 35; a left
    // of -1 gives -1 on every side.
    struct { TRect cell, expected; } cases[] = {
        {TRect(-1, 50, 100, 70), TRect(-1, -1, -1, -1)},
        {TRect(10, 50, 100, 70), TRect(35, 57, 105, 77)},
        {TRect(310, 50, 400, 70), TRect(305, 57, 305, 77)},
        {TRect(250, 20, 350, 45), TRect(255, 47, 305, 52)},
        {TRect(40, 190, 100, 230), TRect(45, 197, 105, 207)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEditorProperties::GetEditorRect(c.cell, area), c.expected) << c.cell.Left << "," << c.cell.Top;
}

TEST(EditorKinds, CompletionListHoldsEachTextOnceInRowOrder)
{
    TCustomGanttChart chart;
    chart.Columns()->Add();
    chart.Columns()->Add();
    // Duplicates repeat, letters differ only in case, and an empty text is among them.
    const char* texts[] = {"b", "a", "b", "", "A", "a", "c"};
    for (const char* t : texts)
        AddTopRow(chart)->GetGanttCell(1)->SetText(QString::fromLatin1(t));
    QStringList list{"stale"};
    // The stale entry is replaced. Each text is kept once, at its first row, with case kept
    // distinct and the empty text included.
    FillEditorItems(&chart, 1, list);
    EXPECT_EQ(list, (QStringList{"b", "a", "", "A", "c"}));
    // Only two columns were added, so column 5 does not exist and the list is emptied.
    FillEditorItems(&chart, 5, list);
    EXPECT_TRUE(list.isEmpty());
}

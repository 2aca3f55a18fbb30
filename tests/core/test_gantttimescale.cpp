/*
 * Tests the time-scale bands of the chart header. Cases cover the default band, unit labels for
 * each mode and format, hints with working time from the base calendar, and how the shown unit
 * follows the view. Further cases cover which setters repaint, the recorded units and line
 * positions, and the band collection. PaintCountingChart lets each test set the view's time mode
 * through ViewMode, count paints, and write the layout that recorded units and hot rectangles are
 * read back from. Label and hint tests pin the locale, so locale-dependent names match the
 * expected text.
 */
#include <gtest/gtest.h>

#include "ganttcalendar.h"
#include "ganttlayout.h"
#include "ganttsuite.h"
#include "gantttimescale.h"
#include "helperpins.h"
#include "testutil.h"

namespace {

using tm_ = TGanttChartTimeMode;
using tmf = TGanttTimeFormat;

// A chart whose view mode, paint layout and paint count are set or read by the tests.
class PaintCountingChart : public TCustomGanttChart {
public:
    int Paints = 0;
    // Returned to bands as the view's unit. Tests assign it before SetTimeMode, which takes it as
    // the reference.
    tm_ ViewMode = tm_::tmDay;
    TGanttChartTimeMode GanttViewTimeMode() const override { return ViewMode; }
    // What a paint drew of the units and what the mouse hovers; tests write it.
    mutable TGanttLayout Layout;
    // PaintLayout is a const method, so Layout is mutable to let the chart hand out a writable
    // pointer.
    TGanttLayout* PaintLayout() const override { return &Layout; }

protected:
    void DrawChart() override { ++Paints; }
};

} // namespace

TEST(TimeScales, ANewChartHasOneDefaultBandAndDidNotPaintForIt)
{
    PaintCountingChart chart;
    // A new chart holds exactly one band, and creating it neither painted nor left updates
    // blocked.
    ASSERT_EQ(chart.TimeScales()->Count(), 1);
    EXPECT_EQ(chart.Paints, 0);
    EXPECT_FALSE(chart.IsUpdateBlocked());
    const TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    EXPECT_EQ(band->TimeMode(), tm_::tmDay);
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmDay);
    EXPECT_EQ(band->TimeFormat(), tmf::tmfDayShort);
    EXPECT_EQ(band->Height(), 20);
    EXPECT_EQ(band->Color(), 0xFFFFFFu);
    EXPECT_TRUE(band->Visible() && band->DrawHorzLine() && band->DrawVertLine() && band->FontAutoSize() &&
                band->HotTracked() && band->ShowHint());
    EXPECT_TRUE(band->DisplayFormat().isEmpty());
    // The line-position store starts with 1000 slots.
    EXPECT_EQ(band->HorzPosSlots(), 1000);
    // The display name joins the band's index and its time mode. A band without a chart shows
    // index -1, as a later test checks.
    EXPECT_EQ(band->GetDisplayName(), QStringLiteral("Timescale 0 (tmDay)"));
    // An index past the last band throws rather than returning null.
    EXPECT_THROW(chart.GetGanttTimeScale(1), std::out_of_range);
}

TEST(TimeScales, LabelsFollowTheFormatOfTheShownUnit)
{
    TPinnedLocale locale("de_DE");
    const TDateTime mon5 = EncodeDate(2024, 2, 5);       // a Monday the 5th, ISO week 6
    const TDateTime week5 = EncodeDate(2024, 1, 29);     // Monday of ISO week 5
    const TDateTime march = EncodeDate(2024, 3, 1);
    const TDateTime august = EncodeDate(2024, 8, 1);
    struct Case { tm_ Mode; tmf Format; TDateTime Date; const char* Label; };
    // Each case sets only the format; the mode and date go straight to GetUnitText, so some cases
    // pair a format with another unit's mode. Worked numbers: tmfDayOfYear gives 31 + 5 = 36 for 5
    // February and 366 for 31 December of leap year 2024. Midnight in AM/PM reads 12 AM. 1 January
    // 2021 falls in ISO week 53 of 2020. A weekday count of 7 for Monday + 6 shows Monday counts
    // as 1. 2 October 2024 gives its week's Monday, 30 September.
    const Case cases[] = {
        {tm_::tmHour, tmf::tmfHourStandard, EncodeDateTime(2024, 3, 5, 8, 0, 0, 0), "8"},
        {tm_::tmHour, tmf::tmfHourAMPM, EncodeDateTime(2024, 3, 5, 14, 0, 0, 0), "2 PM"},
        {tm_::tmHour, tmf::tmfHourAMPM, EncodeDate(2024, 3, 5), "12 AM"},
        {tm_::tmHour, tmf::tmfHourTime, EncodeDateTime(2024, 3, 5, 8, 0, 0, 0), "08:00"},
        {tm_::tmHour, tmf::tmfDayFull, EncodeDateTime(2024, 3, 5, 17, 0, 0, 0), "17:00"},
        {tm_::tmDay, tmf::tmfDayFull, mon5, "Montag"},
        {tm_::tmDay, tmf::tmfDayShort, mon5, "M"},
        {tm_::tmDay, tmf::tmfDayOfYear, mon5, "36"},
        {tm_::tmDay, tmf::tmfDayOfYear, EncodeDate(2024, 12, 31), "366"},
        {tm_::tmDay, tmf::tmfDayOfMonth, mon5, "5"},
        {tm_::tmDay, tmf::tmfDayOfWeek, mon5 + 6, "7"},
        {tm_::tmDay, tmf::tmfDayOfWeekChina, mon5, "一"},
        {tm_::tmDay, tmf::tmfDayShortDayNumber, mon5, "Mo 5"},
        {tm_::tmDay, tmf::tmfYearFull, mon5, "Mo 5"},
        {tm_::tmWeek, tmf::tmfWeekYear, week5, "5. KW"},
        {tm_::tmWeek, tmf::tmfWeekYear, EncodeDate(2021, 1, 1), "53. KW"},
        {tm_::tmWeek, tmf::tmfWeekYearNr, week5, "5"},
        {tm_::tmWeek, tmf::tmfWeekMonth, EncodeDate(2024, 9, 30), "1. W"},
        {tm_::tmWeek, tmf::tmfWeekMonth, EncodeDate(2024, 3, 1), "5. W"},
        {tm_::tmWeek, tmf::tmfWeekMonthNr, EncodeDate(2024, 10, 14), "3"},
        {tm_::tmWeek, tmf::tmfWeekStartDay, EncodeDate(2024, 10, 2), "30.09.24"},
        {tm_::tmMonth, tmf::tmfMonthFull, march, "März"},
        {tm_::tmMonth, tmf::tmfMonthMedium, march, "Mär"},
        {tm_::tmMonth, tmf::tmfMonthShort, march, "M"},
        {tm_::tmMonth, tmf::tmfMonthFullYear, march, "2024JahrMärz"},
        {tm_::tmMonth, tmf::tmfMonthMediumYear, march, "2024.03"},
        {tm_::tmMonth, tmf::tmfMonthShortYear, march, "2024.M"},
        {tm_::tmMonth, tmf::tmfMonthNumber, march, "3"},
        {tm_::tmMonth, tmf::tmfMonthFullYearM, march, "2024Jahr3Monat"},
        {tm_::tmMonth, tmf::tmfMonthNumberYear, march, "2024 3"},
        {tm_::tmQuarter, tmf::tmfQuarterFull, august, "3Quartal"},
        {tm_::tmQuarter, tmf::tmfQuarterShort, august, "3Q"},
        {tm_::tmQuarter, tmf::tmfQuarterShortYear, august, "2024.3"},
        {tm_::tmQuarter, tmf::tmfQuarterRoman, august, "III"},
        {tm_::tmQuarter, tmf::tmfQuarterRoman, EncodeDate(2024, 12, 1), "IV"},
        {tm_::tmQuarter, tmf::tmfQuarterChina, august, "三季度"},
        {tm_::tmQuarter, tmf::tmfQuarterFullYear, august, "2024Jahr3Quartal"},
        {tm_::tmQuarter, tmf::tmfMonthFull, august, "2024Jahr3Quartal"},
        {tm_::tmYear, tmf::tmfNone, august, ""},
        {tm_::tmYear, tmf::tmfYearShort, EncodeDate(2005, 1, 1), "05"},
        {tm_::tmYear, tmf::tmfYearFullChina, august, "2024年"},
        {tm_::tmYear, tmf::tmfYearFull, august, "2024"},
        {tm_::tmYear, tmf::tmfDecade, august, "2024"},
    };
    // One free-standing band serves every case, since only its format changes between them.
    TGanttTimeScale band;
    for (const Case& c : cases) {
        band.SetTimeFormat(c.Format);
        // The streamed enum names identify a failing case.
        EXPECT_EQ(band.GetUnitText(c.Mode, c.Date), QString::fromUtf8(c.Label))
            << EnumName(c.Mode).toStdString() << " " << EnumName(c.Format).toStdString();
    }
}

TEST(TimeScales, ADisplayFormatReplacesTheTimeFormatInEveryUnit)
{
    TPinnedLocale locale("de_DE");
    TGanttTimeScale band;
    // A display format takes the place of the time format, so every hour of the day prints only
    // the year.
    band.SetDisplayFormat(QStringLiteral("yyyy"));
    for (int hour = 0; hour < 24; hour += 5)
        EXPECT_EQ(band.GetUnitText(tm_::tmHour, EncodeDateTime(2031, 6, 1, hour, 0, 0, 0)), QStringLiteral("2031"));
    // A format read from a file is only ever interpreted by our own formatter.
    band.SetDisplayFormat(QStringLiteral("%s%n%p%x 'KW' ww"));
    // Worked from 10:20:30: s and n become the seconds 30 and the minutes 20, the quoted KW loses
    // its quotes, and %, p, x and ww stay as written.
    EXPECT_EQ(band.GetUnitText(tm_::tmDay, EncodeDateTime(2031, 6, 1, 10, 20, 30, 0)),
              QStringLiteral("%30%20%p%x KW ww"));
}

TEST(TimeScales, HintsTitleTheShownUnit)
{
    TPinnedLocale locale("de_DE");
    PaintCountingChart chart;
    // The chart's own band can consult the chart's base calendar for tags. The free-standing band
    // below has none and leaves all three outputs empty.
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    struct Case { tm_ Mode; TDateTime Date; const char* Title; const char* Tag; const char* Description; };
    const Case cases[] = {
        {tm_::tmHour, EncodeDateTime(2024, 10, 7, 14, 0, 0, 0), "Stunde 07.10.24 14:00:00", "WORKING", "Arbeitszeit"},
        {tm_::tmDay, EncodeDate(2024, 10, 7), "Montag 07.10.24", "WORKING", "Arbeitszeit"},
        {tm_::tmWeek, EncodeDate(2024, 10, 7), "Woche Mo 07.10.24 bis So 13.10.24", "", ""},
        {tm_::tmMonth, EncodeDate(2024, 10, 1), "Monat Oktober 2024", "", ""},
        {tm_::tmQuarter, EncodeDate(2024, 8, 15), "3. Quartal 2024", "", ""},
        {tm_::tmYear, EncodeDate(2024, 1, 1), "Jahr", "", ""},
    };
    for (const Case& c : cases) {
        band->SetTimeMode(c.Mode);
        // Each output starts as x, so the test sees that GetHintInfo overwrites all three,
        // including with empty text.
        QString title = QStringLiteral("x"), tag = QStringLiteral("x"), description = QStringLiteral("x");
        band->GetHintInfo(c.Date, title, tag, description);
        EXPECT_EQ(title, QString::fromUtf8(c.Title));
        EXPECT_EQ(tag, QString::fromUtf8(c.Tag));
        EXPECT_EQ(description, QString::fromUtf8(c.Description));
    }

    TGanttTimeScale loose;
    QString title = QStringLiteral("x"), tag = QStringLiteral("x"), description = QStringLiteral("x");
    loose.GetHintInfo(EncodeDate(2024, 10, 7), title, tag, description);
    EXPECT_TRUE(title.isEmpty() && tag.isEmpty() && description.isEmpty());
}

TEST(TimeScales, HintsOfHoursAndDaysTellTheBaseCalendarsWorkingTime)
{
    TPinnedLocale locale("de_DE");
    PaintCountingChart chart;
    TGanttCalendar* cal = chart.BaseCalendar();
    // Day 7 is declared nonworking in every week; 13 October 2024, a Sunday, hits it below.
    cal->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
    TWeekException* office = cal->Add("Office")->AddWeekException();
    // Days 1 to 4 work except hours 0 to 7 and 17 to 23, so Monday 7 October splits into three
    // spans.
    TDayException* hours = office->AddDayException_DayOfTheWeek("Office hours", 1, 4);
    hours->DeclareHour("Night", 0, 7, false);
    hours->DeclareHour("Evening", 17, 23, false);
    // Fridays only break for lunch: the day's exception does not cover midnight.
    office->AddDayException_DayOfTheWeek("Friday", 5, 5)->DeclareHour("Lunch", 12, 12, false);
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);

    struct Case { tm_ Mode; TDateTime Date; const char* Tag; const char* Description; };
    const Case cases[] = {
        {tm_::tmDay, EncodeDate(2024, 10, 7), "",
         "00:00 - 07:59 Arbeitsfreie Zeit\r\n08:00 - 16:59 Arbeitszeit\r\n17:00 - 23:59 Arbeitsfreie Zeit"},
        {tm_::tmDay, EncodeDate(2024, 10, 11), "",
         "00:00 - 11:59 Arbeitszeit\r\n12:00 - 12:59 Arbeitsfreie Zeit\r\n13:00 - 23:59 Arbeitszeit"},
        // The weekend identifier reads as the interface's name of its day.
        {tm_::tmDay, EncodeDate(2024, 10, 13), "NONWORKING", " 'Sunday' Arbeitsfreie Zeit"},
        {tm_::tmDay, EncodeDate(2024, 10, 12), "WORKING", "Arbeitszeit"},
        {tm_::tmHour, EncodeDateTime(2024, 10, 7, 7, 30, 0, 0), "NONWORKING", "'Night' Arbeitsfreie Zeit"},
        {tm_::tmHour, EncodeDateTime(2024, 10, 11, 12, 0, 0, 0), "NONWORKING", "'Lunch' Arbeitsfreie Zeit"},
        {tm_::tmHour, EncodeDateTime(2024, 10, 7, 10, 0, 0, 0), "WORKING", "Arbeitszeit"},
    };
    // A day with hour exceptions lists each span with its state, joined by CRLF, and leaves the
    // tag empty. A day without exceptions, such as Saturday 12 October, reads as plain working
    // time. An hour inside a declared span names that span.
    for (const Case& c : cases) {
        band->SetTimeMode(c.Mode);
        QString title, tag, description;
        band->GetHintInfo(c.Date, title, tag, description);
        // The description is streamed so a failing tag names its case.
        EXPECT_EQ(tag, QString::fromUtf8(c.Tag)) << c.Description;
        EXPECT_EQ(description, QString::fromUtf8(c.Description));
    }
}

TEST(TimeScales, TheVisibleUnitMovesWithTheViewWithinHourToYear)
{
    PaintCountingChart chart;
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    chart.ViewMode = tm_::tmDay;
    band->SetTimeMode(tm_::tmMonth);
    // GanttChartViewTimeMode reads the chart's view mode, day here.
    EXPECT_EQ(band->GanttChartViewTimeMode(), tm_::tmDay);
    band->ApplyViewTimeMode(tm_::tmWeek);
    // SetTimeMode stored month as two steps above the day view. In the order hour, day, week,
    // month, quarter, year, a week view plus two gives quarter.
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmQuarter);
    band->ApplyViewTimeMode(tm_::tmYear);
    // Year plus two stops at year, the top of the range.
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmYear);
    band->ApplyViewTimeMode(tm_::tmHour);
    // Hour plus two gives week.
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmWeek);
    // Setting the unit again takes the view's unit as the new reference.
    chart.ViewMode = tm_::tmHour;
    band->SetTimeMode(tm_::tmDay);
    // Now day sits one step above the hour view, so an hour view shows days.
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmDay);
    band->ApplyViewTimeMode(tm_::tmHour);
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmDay);
}

TEST(TimeScales, SettersRepaintButTheStoredFlagsDoNot)
{
    PaintCountingChart chart;
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    // Returns the number of paints a change caused.
    const auto paintsOf = [&](const std::function<void()>& change) {
        const int before = chart.Paints;
        change();
        return chart.Paints - before;
    };
    EXPECT_EQ(paintsOf([&] { band->SetHeight(30); }), 1);
    EXPECT_EQ(paintsOf([&] { band->SetColor(0x00FF00); }), 1);
    EXPECT_EQ(paintsOf([&] { band->SetVisible(false); }), 1);
    EXPECT_EQ(paintsOf([&] { band->SetTimeFormat(tmf::tmfDayFull); }), 1);
    EXPECT_EQ(paintsOf([&] { band->SetDisplayFormat(QStringLiteral("d")); }), 1);
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    EXPECT_EQ(paintsOf([&] { band->SetFont(font); }), 1);
    EXPECT_EQ(band->Font().Name, QStringLiteral("Tahoma"));
    // Hot tracking and hint flags are stored without a repaint.
    EXPECT_EQ(paintsOf([&] { band->SetHotTracked(false); band->SetShowHint(false); }), 0);
    // A free-standing band has no chart to repaint.
    TGanttTimeScale loose;
    // The setter changes a band outside any chart without painting.
    loose.SetHeight(5);
    EXPECT_EQ(loose.GetDisplayName(), QStringLiteral("Timescale -1 (tmDay)"));
}

TEST(TimeScales, RecordedUnitsAreKeptOnceAndForgottenWithTheChartsReferences)
{
    PaintCountingChart chart;
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    const TRect r(10, 0, 35, 20);
    band->AddTimeUnit(r, 100);
    band->AddTimeUnit(r, 100);
    // The same rectangle and date recorded twice keeps one unit; a new date adds a second.
    EXPECT_EQ(band->TimeUnitCount(), 1);
    band->AddTimeUnit(r, 101);
    ASSERT_EQ(band->TimeUnitCount(), 2);
    EXPECT_EQ(band->TimeUnit(1)->TimeScale(), band);
    EXPECT_EQ(band->TimeUnit(1)->Date(), 101);
    EXPECT_EQ(PaintedTimeUnit(band->TimeUnit(1)).Rect, r);
    EXPECT_FALSE(PaintedTimeUnit(band->TimeUnit(1)).Hot);

    chart.Mouse().SetHot(band->TimeUnit(1));
    chart.Mouse().SetLastHot(band->TimeUnit(0));
    chart.Layout.TimeScale(band).HotUnitRect = r;
    // Clearing empties the band, resets Hot and LastHot that pointed at its units, and resets the
    // band's hot rectangle in the layout.
    chart.ClearTimeScaleUnits();
    EXPECT_EQ(band->TimeUnitCount(), 0);
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
    EXPECT_EQ(chart.Mouse().LastHot(), nullptr);
    EXPECT_EQ(PaintedTimeScale(band).HotUnitRect, TRect());
    // A unit recorded again after clearing counts anew.
    band->AddTimeUnit(r, 100);
    EXPECT_EQ(band->TimeUnitCount(), 1);
}

TEST(TimeScales, LinePositionsGrowByAHundredSlotsWhenFull)
{
    TGanttTimeScale band;
    for (int x = 0; x < 1000; ++x)
        band.AddHorzPos(x);
    // Positions 0 to 999 fill the 1000 slots.
    EXPECT_EQ(band.HorzPosSlots(), 1000);
    band.AddHorzPos(999);
    // 999 is already stored, so it takes no slot.
    EXPECT_EQ(band.HorzPosSlots(), 1000);
    band.AddHorzPos(1000);
    // 1000 needs a new slot and grows the store by 100, to 1100.
    EXPECT_EQ(band.HorzPosSlots(), 1100);
    EXPECT_TRUE(band.HorzPosExists(1000));
    EXPECT_FALSE(band.HorzPosExists(1001));
    band.ClearHorzPos();
    EXPECT_FALSE(band.HorzPosExists(0));
    // Clearing removes the positions but keeps the grown slot count.
    EXPECT_EQ(band.HorzPosSlots(), 1100);
}

TEST(TimeScales, CollectionClampsIndexesAndRepaintsOncePerChange)
{
    PaintCountingChart chart;
    TGanttTimeScales* bands = chart.TimeScales();
    bands->Clear();
    EXPECT_EQ(bands->Count(), 0);
    // Delete on an empty collection does nothing.
    bands->Delete(0);  // nothing to delete
    TGanttTimeScale* a = bands->Add();
    TGanttTimeScale* b = bands->Insert(99);
    // Insert clamps its index: 99 appends at the end and -3 inserts at the front, giving c, a, b.
    TGanttTimeScale* c = bands->Insert(-3);
    ASSERT_EQ(bands->Count(), 3);
    EXPECT_EQ(bands->Items(0), c);
    EXPECT_EQ(bands->Items(2), b);
    EXPECT_EQ(a->Index(), 1);
    // b's name shows its final index 2, so names follow the current position.
    EXPECT_EQ(b->GetDisplayName(), QStringLiteral("Timescale 2 (tmDay)"));
    bands->Delete(-1);
    EXPECT_EQ(bands->Items(0), a);
    // Delete clamps too: -1 removed the first band, c, and 99 removes the last, b, leaving a.
    bands->Delete(99);
    ASSERT_EQ(bands->Count(), 1);
    EXPECT_EQ(bands->Items(0), a);

    chart.Paints = 0;
    bands->BeginUpdate();
    bands->Add();
    bands->Add()->SetHeight(40);
    // Inside the collection's update bracket, the adds and the height change paint nothing;
    // EndUpdate then paints once.
    EXPECT_EQ(chart.Paints, 0);
    bands->EndUpdate();
    EXPECT_EQ(chart.Paints, 1);

    chart.BeginLoading();
    // Adding a band while the chart loads does not paint.
    bands->Add();
    chart.Loaded();
    EXPECT_EQ(chart.Paints, 2);  // only the paint of Loaded
}

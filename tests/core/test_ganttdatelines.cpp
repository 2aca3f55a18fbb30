/*
 * Checks a chart's date line collection: the defaults of a newly added line, how Delete and Insert
 * clamp their indexes, and which changes repaint the chart. A subclass counts DrawChart calls, so
 * each test can see exactly when the collection triggers a paint.
 */
#include <gtest/gtest.h>

#include "ganttdatelines.h"
#include "ganttsuite.h"
#include "helperpins.h"
#include "testutil.h"

namespace {

class PaintCountingChart : public TCustomGanttChart {
public:
    // Counts DrawChart calls; tests reset it to measure one stretch of calls.
    int Paints = 0;

protected:
    void DrawChart() override { ++Paints; }
};

} // namespace

TEST(DateLines, ANewLineMarksTodayWithItsDateAsCaption)
{
    // The pinned clock fixes today, so the new line's date is known; the time of day is dropped.
    TPinnedClock clock(QDateTime(QDate(2025, 3, 7), QTime(15, 45)));
    PaintCountingChart chart;
    TGanttDateLine* line = chart.DateLines()->Add();
    EXPECT_EQ(line->Date(), EncodeDate(2025, 3, 7));
    EXPECT_TRUE(line->Visible());
    EXPECT_EQ(line->PenStyle(), TPenStyle::psSolid);
    EXPECT_EQ(line->Width(), 1);
    EXPECT_EQ(line->Color(), 0u);
    EXPECT_TRUE(line->Caption().isEmpty());
    EXPECT_TRUE(line->ShowDateAsCaption());
    EXPECT_EQ(line->DateLineType(), TGanttDateLineType::gdlDateValue);
    EXPECT_EQ(line->TextOrientation(), TTextOrientation::toHorizontal);
    EXPECT_EQ(line->TextVertPosition(), TVerticalAlignment::taVerticalCenter);
    EXPECT_EQ(line->TextHorzAlignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(line->GetDisplayName(), QStringLiteral("Dateline 0"));
    EXPECT_EQ(EnumName(TVerticalAlignment::taAlignBottom), QStringLiteral("taAlignBottom"));
}

TEST(DateLines, CollectionClampsIndexesAndLinePropertiesDoNotRepaint)
{
    PaintCountingChart chart;
    TGanttDateLines* lines = chart.DateLines();
    TGanttDateLine* first = lines->Add();
    TGanttDateLine* second = lines->Add();
    TGanttDateLine* third = lines->Add();
    // Each Add paints once, three in all.
    EXPECT_EQ(chart.Paints, 3);

    third->SetColor(0x0000FF);
    TFont font;
    font.SetSize(14);
    third->SetFont(font);
    third->SetCaption(QStringLiteral("Abnahme"));
    // Changing a line's color, font or caption does not repaint the chart.
    EXPECT_EQ(chart.Paints, 3);
    EXPECT_EQ(third->Font().Size(), 14);

    // An index below zero deletes the first line, and one far past the end deletes the last.
    lines->Delete(-1);
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0), second);
    lines->Delete(99);
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Items(0), second);
    // Insert clamps a negative index to 0 and shifts second to index 1.
    EXPECT_EQ(lines->Insert(-5)->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_THROW(lines->GetItem(2), std::out_of_range);
    (void)first;

    chart.Paints = 0;
    lines->BeginUpdate();
    lines->Clear();
    lines->Add();
    // No paint happens inside the bracket, and EndUpdate paints exactly once.
    EXPECT_EQ(chart.Paints, 0);
    lines->EndUpdate();
    EXPECT_EQ(chart.Paints, 1);
    lines->Delete(0);
    lines->Delete(0);  // empty: nothing happens
    EXPECT_EQ(lines->Count(), 0);
}

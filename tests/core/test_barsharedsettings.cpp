// Task bars share the records of their ends and fill with other bars until one of them changes
// a value, and keep one text of their own inside the bar: a change made to one bar must reach
// no other, and copies must carry every value across each way of storing it.

#include <gtest/gtest.h>

#include <functional>

#include "aoabars.h"
#include "chartfixture.h"
#include "testutil.h"

namespace {

const TDateTime Monday = EncodeDate(2025, 3, 3);

TGanttTaskBar* AddTask(TGanttRow* row)
{
    return dynamic_cast<TGanttTaskBar*>(AddBar(row, TGanttBarType::btTaskBar, Monday, Monday + 2));
}

TPicture Glyph()
{
    TPicture picture;
    EXPECT_TRUE(picture.LoadFromBytes(QByteArray::fromHex(
        "474946383961020001008100" "00ff0000" "0000ff" "000000000000" "2c000000000200010000" "0202440a003b")));
    return picture;
}

} // namespace

TEST(BarSharedSettings, AChangeToOneBarReachesNoOtherThatSharedItsSettings)
{
    const TPicture glyph = Glyph();
    struct Case {
        const char* What;
        std::function<void(TGanttTaskBar&)> Change;
    };
    const Case cases[] = {
        {"buffer", [](TGanttTaskBar& b) { b.SetBufferTimeLeft(2); }},
        {"end shape", [](TGanttTaskBar& b) { b.SetEndShape(TBarShape::bsAmy); }},
        {"shape colour", [](TGanttTaskBar& b) { b.SetStartShapeColor(0x00FF00); }},
        {"alignment", [](TGanttTaskBar& b) { b.SetEndShapeAlignment(TCellHorzAlign::chaRight); }},
        {"start glyph", [&](TGanttTaskBar& b) { b.SetStartGlyph(glyph); }},
        {"end glyph", [&](TGanttTaskBar& b) { b.SetEndGlyph(glyph); }},
        {"progress", [](TGanttTaskBar& b) { b.SetProgress(30); }},
        {"fill", [](TGanttTaskBar& b) { b.EditDrawOptions([](TBarDrawOptions& o) { o.PatternColor = 0x123456; }); }},
    };
    for (const Case& c : cases) {
        TCountingChart chart;
        TGanttTaskBar* first = AddTask(AddTopRow(chart));
        TGanttTaskBar* second = AddTask(AddTopRow(chart));
        TGanttTaskBar* copy = AddTask(AddTopRow(chart));
        copy->Assign(*first);
        ASSERT_TRUE(copy->SameValues(*first)) << c.What;

        c.Change(*copy);
        EXPECT_FALSE(copy->SameValues(*first)) << c.What;
        for (const TGanttTaskBar* untouched : {first, second}) {
            EXPECT_EQ(untouched->BufferTimeLeft(), 0) << c.What;
            EXPECT_EQ(untouched->EndShape(), TBarShape::bsNothing) << c.What;
            EXPECT_EQ(untouched->StartShapeColor(), clNavy) << c.What;
            EXPECT_EQ(untouched->EndShapeAlignment(), TCellHorzAlign::chaCenter) << c.What;
            EXPECT_TRUE(untouched->StartGlyph().Empty()) << c.What;
            EXPECT_TRUE(untouched->EndGlyph().Empty()) << c.What;
            EXPECT_EQ(untouched->Progress(), 0) << c.What;
            EXPECT_EQ(untouched->DrawOptions().PatternColor, 0xFFFFFF) << c.What;
        }

        // Copied back, the change arrives; the bar it came from keeps it.
        first->Assign(*copy);
        EXPECT_TRUE(first->SameValues(*copy)) << c.What;
        EXPECT_FALSE(first->SameValues(*second)) << c.What;
    }
}

TEST(BarSharedSettings, TheActivitysEndsAreItsOwnToo)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    row->SetAOABar(std::make_unique<TAOABar>(Monday, Monday + 1, row));
    TAOABar* activity = row->AOABar();
    TGanttTaskBar* task = AddTask(row);
    activity->SetEndShape(TBarShape::bsAmy);
    activity->SetBufferTimeRight(1.5);
    EXPECT_EQ(task->EndShape(), TBarShape::bsNothing);
    EXPECT_EQ(task->BufferTimeRight(), 0);
}

TEST(BarSharedSettings, TextsSurviveEveryChangeInTheirNumberAndCopiesBetweenBars)
{
    // Texts of their own at none, one and several positions, in an order that goes up and
    // down through each way the bar keeps them.
    struct Texts {
        QString Left, Top, Right, Bottom, Center;
    };
    const Texts steps[] = {
        {"", "", "", "", ""},
        {"", "", "Name", "", ""},
        {"L", "", "", "", "C"},
        {"L", "T", "R", "B", "C"},
        {"", "T", "", "", ""},
        {"", "", "", "", ""},
        {"", "", "", "B", ""},
        {"L", "", "R", "", ""},
    };
    TCountingChart chart;
    TGanttTaskBar* bar = AddTask(AddTopRow(chart));
    std::vector<TGanttTaskBar*> copies;
    for (const Texts& step : steps) {
        bar->EditTextSettings([&](TGanttTextSettings& t) {
            t.TextLeft = step.Left;
            t.TextTop = step.Top;
            t.TextRight = step.Right;
            t.TextBottom = step.Bottom;
            t.TextCenter = step.Center;
            t.TextRightTaskName = !step.Right.isEmpty();
        });
        const TGanttTextSettings t = bar->TextSettings();
        EXPECT_EQ(t.TextLeft, step.Left);
        EXPECT_EQ(t.TextTop, step.Top);
        EXPECT_EQ(t.TextRight, step.Right);
        EXPECT_EQ(t.TextBottom, step.Bottom);
        EXPECT_EQ(t.TextCenter, step.Center);
        EXPECT_EQ(t.TextRightTaskName, !step.Right.isEmpty());

        // Each copy goes from the texts of the step before to these.
        for (TGanttTaskBar* copy : copies) {
            copy->Assign(*bar);
            EXPECT_TRUE(copy->SameValues(*bar));
            EXPECT_TRUE(SameTextSettings(copy->TextSettings(), t));
        }
        copies.push_back(AddTask(AddTopRow(chart)));
        copies.back()->Assign(*bar);
    }
    // A copy's texts stay when the bar they came from changes.
    copies.front()->EditTextSettings([](TGanttTextSettings& t) { t.TextCenter = QStringLiteral("own"); });
    EXPECT_EQ(bar->TextSettings().TextCenter, QString());
}

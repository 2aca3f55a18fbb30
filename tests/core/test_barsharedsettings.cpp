// Task bars share the records of their ends and fill with other bars until one of them changes
// a value, and keep one text of their own inside the bar; the network nodes share their circles'
// looks, their sections' texts and their fonts in the same way. A change made to one bar must
// reach no other, and copies must carry every value across each way of storing it.

#include <gtest/gtest.h>

#include <functional>

#include "aoabars.h"
#include "chartfixture.h"
#include "controllerfixture.h"
#include "dcabars.h"
#include "pertbars.h"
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

namespace {

// The network nodes of one row: a PERT node, a DCA and an AOA activity.
struct TRowNodes {
    TPertBar* Pert;
    TDcaBar* Dca;
    TAOABar* Aoa;
};

TRowNodes AddNodes(TGanttRow* row)
{
    row->SetPertBar(std::make_unique<TPertBar>(Monday, Monday + 1, row));
    row->SetDcaBar(std::make_unique<TDcaBar>(Monday, Monday + 1, row));
    row->SetAOABar(std::make_unique<TAOABar>(Monday, Monday + 1, row));
    return {row->PertBar(), row->DcaBar(), row->AOABar()};
}

TFont OtherFont()
{
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(14);
    font.Color = clRed;
    return font;
}

// Whether every node of the row shows the look it was made with.
void ExpectDefaultLook(const TRowNodes& n, const char* what)
{
    const TFont plain;
    for (const TCircleNode* circle : std::initializer_list<const TCircleNode*>{
             n.Dca->DCAStartCircleNode(), n.Dca->DCAEndCircleNode(), n.Aoa->AOAStartCircleNode(), n.Aoa->AOAEndCircleNode()}) {
        EXPECT_EQ(circle->Title(), QString()) << what;
        EXPECT_EQ(circle->Text(), QStringLiteral("工作任务节点")) << what;
        EXPECT_TRUE(circle->Font() == plain) << what;
        EXPECT_TRUE(circle->TitleFont() == plain) << what;
        EXPECT_TRUE(circle->ShowTitle()) << what;
        EXPECT_FALSE(circle->Transparent()) << what;
    }
    EXPECT_TRUE(n.Aoa->TaskNameFont() == plain) << what;
    for (const TPertBarSection* section : std::initializer_list<const TPertBarSection*>{
             n.Pert->TopSection(), n.Pert->MainSection(), n.Pert->BottomSection(), n.Pert->AdditionalSection()}) {
        EXPECT_TRUE(section->Settings()->Font() == *DefaultBarTextFont()) << what;
        EXPECT_EQ(section->Settings()->TextCenter, QString()) << what;
    }
}

using TNodeChange = std::function<void(const TRowNodes&)>;

struct TNodeCase {
    const char* What;
    TNodeChange Change;
};

const std::vector<TNodeCase>& NodeChanges()
{
    static const std::vector<TNodeCase> cases = {
        {"circle title", [](const TRowNodes& n) { n.Dca->DCAStartCircleNode()->SetTitle(QStringLiteral("E1")); }},
        {"circle text", [](const TRowNodes& n) { n.Aoa->AOAEndCircleNode()->SetText(QStringLiteral("end")); }},
        {"circle font", [](const TRowNodes& n) { n.Aoa->AOAStartCircleNode()->SetFont(OtherFont()); }},
        {"circle title font", [](const TRowNodes& n) { n.Dca->DCAEndCircleNode()->SetTitleFont(OtherFont()); }},
        {"circle flags",
         [](const TRowNodes& n) {
             n.Dca->DCAEndCircleNode()->SetShowTitle(false);
             n.Dca->DCAEndCircleNode()->SetTransparent(true);
         }},
        {"task-name font", [](const TRowNodes& n) { n.Aoa->SetTaskNameFont(OtherFont()); }},
        {"section font", [](const TRowNodes& n) { n.Pert->MainSection()->EditSettings()->SetFont(OtherFont()); }},
        {"list section text", [](const TRowNodes& n) { n.Pert->AdditionalSection()->EditSettings()->TextCenter = "x"; }},
    };
    return cases;
}

bool SameNodes(const TRowNodes& a, const TRowNodes& b)
{
    return a.Pert->SameValues(*b.Pert) && a.Dca->SameValues(*b.Dca) && a.Aoa->SameValues(*b.Aoa);
}

} // namespace

TEST(BarSharedSettings, NetworkNodesShareTheirLookUntilOneChangesIt)
{
    for (const TNodeCase& c : NodeChanges()) {
        TCountingChart chart;
        const TRowNodes first = AddNodes(AddTopRow(chart));
        const TRowNodes second = AddNodes(AddTopRow(chart));
        const TRowNodes copy = AddNodes(AddTopRow(chart));
        copy.Pert->Assign(*first.Pert);
        copy.Dca->Assign(*first.Dca);
        copy.Aoa->Assign(*first.Aoa);
        ASSERT_TRUE(SameNodes(copy, first)) << c.What;

        c.Change(copy);
        EXPECT_FALSE(SameNodes(copy, first)) << c.What;
        ExpectDefaultLook(first, c.What);
        ExpectDefaultLook(second, c.What);

        // Copied back, the change arrives, and the copy keeps it when the other changes again.
        first.Pert->Assign(*copy.Pert);
        first.Dca->Assign(*copy.Dca);
        first.Aoa->Assign(*copy.Aoa);
        EXPECT_TRUE(SameNodes(first, copy)) << c.What;
        first.Pert->Assign(*second.Pert);
        first.Dca->Assign(*second.Dca);
        first.Aoa->Assign(*second.Aoa);
        ExpectDefaultLook(first, c.What);
        EXPECT_FALSE(SameNodes(copy, first)) << c.What;
    }
}

// Undo keeps a copy of every node; a look changed after it is given back by undo and taken
// again by redo.
TEST_F(ControllerTest, UndoGivesBackANetworkNodesChangedLook)
{
    Build(QStringLiteral("A B"));
    TGanttRow* row = chart.AbsoluteRows()[1];
    AddNodes(row);
    for (const TNodeCase& c : NodeChanges()) {
        undo()->PushUndo(QStringLiteral("change"));
        c.Change({row->PertBar(), row->DcaBar(), row->AOABar()});
        undo()->Undo();
        row = chart.AbsoluteRows()[1];
        ExpectDefaultLook({row->PertBar(), row->DcaBar(), row->AOABar()}, c.What);
        undo()->Redo();
        row = chart.AbsoluteRows()[1];
        const TRowNodes redone{row->PertBar(), row->DcaBar(), row->AOABar()};
        TCountingChart other;
        const TRowNodes changed = AddNodes(AddTopRow(other));
        c.Change(changed);
        EXPECT_TRUE(redone.Pert->MainSection()->Settings()->Font() == changed.Pert->MainSection()->Settings()->Font())
            << c.What;
        EXPECT_EQ(redone.Pert->AdditionalSection()->Settings()->TextCenter,
                  changed.Pert->AdditionalSection()->Settings()->TextCenter) << c.What;
        EXPECT_EQ(redone.Dca->DCAStartCircleNode()->Title(), changed.Dca->DCAStartCircleNode()->Title()) << c.What;
        EXPECT_EQ(redone.Aoa->AOAEndCircleNode()->Text(), changed.Aoa->AOAEndCircleNode()->Text()) << c.What;
        EXPECT_TRUE(redone.Aoa->TaskNameFont() == changed.Aoa->TaskNameFont()) << c.What;
        EXPECT_TRUE(redone.Aoa->AOAStartCircleNode()->Font() == changed.Aoa->AOAStartCircleNode()->Font()) << c.What;
        EXPECT_EQ(redone.Dca->DCAEndCircleNode()->Transparent(), changed.Dca->DCAEndCircleNode()->Transparent())
            << c.What;
        // Back to the start for the next case.
        undo()->Undo();
        undo()->Clear();
        row = chart.AbsoluteRows()[1];
    }
}

// A file gives every bar its hint texts, mostly empty; an empty text read or set leaves the
// bar as it was, and a text set and cleared again too.
TEST(BarSharedSettings, EmptyHintTextsAreTheSameAsNone)
{
    TCountingChart chart;
    TGanttTaskBar* plain = AddTask(AddTopRow(chart));
    TGanttTaskBar* bar = AddTask(AddTopRow(chart));
    bar->Assign(*plain);
    bar->SetHintTitle(QString());
    bar->SetHintDescription(QStringLiteral(""));
    EXPECT_TRUE(bar->SameValues(*plain));
    bar->SetHintTitle(QStringLiteral("Title"));
    bar->SetDEBUG_CAP(QStringLiteral("cap"));
    EXPECT_FALSE(bar->SameValues(*plain));
    TGanttTaskBar* copy = AddTask(AddTopRow(chart));
    copy->Assign(*bar);
    EXPECT_EQ(copy->HintTitle(), QStringLiteral("Title"));
    EXPECT_EQ(copy->DEBUG_CAP(), QStringLiteral("cap"));
    bar->SetHintTitle(QString());
    EXPECT_EQ(bar->DEBUG_CAP(), QStringLiteral("cap"));
    bar->SetDEBUG_CAP(QString());
    EXPECT_TRUE(bar->SameValues(*plain));
    EXPECT_EQ(copy->HintTitle(), QStringLiteral("Title"));
}

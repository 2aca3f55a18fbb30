// The link buttons beside the bar under the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include "dcabars.h"
#include "ganttbarbuttons.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using namespace renderfixture;

namespace {

// Tuesday, day 1 of the sample chart's axis; each bar the fixture adds runs three days from here.
const TDateTime Start = EncodeDate(2025, 1, 7);

class BarButtonTest : public ::testing::Test {
protected:
    // chart is declared before buttons, so it is built first and the initializer can take its
    // manager.
    BarButtonTest() : buttons(chart.BarButtonManager()) {}

    // Each call appends another three-day bar to the absolute row, so repeated calls on one row
    // stack bars in it.
    TGanttBaseBar* Bar(TGanttBarType kind = TGanttBarType::btTaskBar, int row = 0)
    {
        TGanttRow* r = chart.GetAbsoluteGanttRow(row);
        r->AppendBar(TGanttRow::CreateBar(kind, r, Start, Start + 3));
        return r->Bars().back().get();
    }

    TSampleChart chart;
    TBarButtonManager* buttons;
};

TEST_F(BarButtonTest, WhichBarsGetLinkButtons)
{
    TGanttBaseBar* task = Bar();
    // Layout coordinates: the bar is 100..175 wide. The 20-wide start button at offset -25 ends 5
    // pixels left of the bar, and the end button starts 5 pixels right of it.
    BarLayout(task)->Info.ARect = TRect(100, 50, 175, 68);
    buttons->CreateButtonsAtBar(task);
    ASSERT_EQ(buttons->Buttons().size(), 2u);
    EXPECT_TRUE(buttons->Visible());
    const TGanttBarButton& start = *buttons->Buttons()[0];
    const TGanttBarButton& end = *buttons->Buttons()[1];
    EXPECT_EQ(start.ButtonOffset, TPoint(-25, -1));
    EXPECT_EQ(start.Alignment, TBarButtonAlign::bbLeft);
    EXPECT_EQ(start.BarButtonOperation, TBarButtonOperation::bboConnectionFromStart);
    EXPECT_EQ(end.ButtonOffset, TPoint(5, -1));
    EXPECT_EQ(end.Alignment, TBarButtonAlign::bbRight);
    EXPECT_EQ(end.BarButtonOperation, TBarButtonOperation::bboConnectionFromEnd);
    EXPECT_EQ(start.RessourceIMG, QStringLiteral("CONNECTION"));
    EXPECT_FALSE(start.FHint.isEmpty());
    EXPECT_NE(start.FHint, end.FHint);

    // Text and shadow-task bars get no buttons, while shadow-progress and milestone bars get two,
    // and Visible follows whether any exist. These bars go into row 1, so row 0's task bar is left
    // untouched.
    const struct {
        TGanttBarType kind;
        size_t count;
    } kinds[] = {{TGanttBarType::btTextBar, 0},
                 {TGanttBarType::btShadowTaskBar, 0},
                 {TGanttBarType::btShadowProgressBar, 2},
                 {TGanttBarType::btMileStoneBar, 2}};
    for (const auto& k : kinds) {
        buttons->CreateButtonsAtBar(Bar(k.kind, 1));
        EXPECT_EQ(buttons->Buttons().size(), k.count) << EnumName(k.kind).toStdString();
        EXPECT_EQ(buttons->Visible(), k.count > 0);
    }

    // A TDcaBar built on the stack for row 2 gets no buttons either, and asking for it clears the
    // earlier ones.
    TDcaBar dca(Start, Start + 1, chart.GetAbsoluteGanttRow(2));
    buttons->CreateButtonsAtBar(&dca);
    EXPECT_TRUE(buttons->Buttons().empty());

    // With AddConnections off, even the task bar that got two buttons above gets none, and the
    // manager hides.
    chart.OptionsBehaviour()->SetAddConnections(false);
    buttons->CreateButtonsAtBar(task);
    EXPECT_TRUE(buttons->Buttons().empty());
    EXPECT_FALSE(buttons->Visible());
}

TEST_F(BarButtonTest, ButtonsStandBesideThePaintedBar)
{
    TGanttBaseBar* bar = Bar();
    BarLayout(bar)->Info.ARect = TRect(100, 50, 175, 68);  // 18 high
    // The layout rectangle gives x, and the painted rectangle gives y, which makes the difference
    // visible.
    SetPaintedRect(bar, TRect(396, 54, 471, 72));       // painted centre y 63
    buttons->CreateButtonsAtBar(bar);
    TBitmap bitmap;
    bitmap.SetSize(600, 120);
    bitmap.Canvas().Brush.Color = clWhite;
    bitmap.Canvas().FillRect(TRect(0, 0, 600, 120));
    TRect area(300, 0, 600, 120);
    TGanttBarButton& start = *buttons->Buttons()[0];
    TGanttBarButton& end = *buttons->Buttons()[1];
    // Only the start button is hot, so the two fills below differ.
    start.isHotTracked = true;
    start.Draw(bitmap.Canvas(), area, 4, false);
    end.Draw(bitmap.Canvas(), area, 4, false);

    // x = area left 300 minus the 4 passed to Draw, plus the offset, plus the bar edge: start
    // 371..391, end 476..496. Both are 20 high and centred on painted y 63, so 53..73.
    EXPECT_EQ(start.DrawedRect, TRect(300 - 4 - 25 + 100, 53, 300 - 4 - 25 + 100 + 20, 73));
    EXPECT_EQ(end.DrawedRect, TRect(300 - 4 + 5 + 175, 53, 300 - 4 + 5 + 175 + 20, 73));
    const QImage& image = bitmap.Image();
    // The hot button fills with the hot colour, the other with white inside a black outline.
    EXPECT_EQ(PixelColor(image, start.DrawedRect.Left + 1, start.DrawedRect.Top + 10),
              chart.OptionsView()->ColorHot());
    // The left edge plus one, halfway down, is inside the fill. The top edge's middle pixel is the
    // black outline.
    EXPECT_EQ(PixelColor(image, end.DrawedRect.Left + 1, end.DrawedRect.Top + 10), clWhite);
    EXPECT_EQ(PixelColor(image, end.DrawedRect.Left + 10, end.DrawedRect.Top), clBlack);
    // The link picture lies inside each button.
    EXPECT_GT(CountColor(image, TRect(end.DrawedRect.Left + 2, end.DrawedRect.Top + 2, end.DrawedRect.Left + 18,
                                      end.DrawedRect.Top + 18), clWhite),
              0);
    // The 16 × 16 inside of the end button is partly white and partly ink, so some picture was
    // drawn there.
    EXPECT_LT(CountColor(image, TRect(end.DrawedRect.Left + 2, end.DrawedRect.Top + 2, end.DrawedRect.Left + 18,
                                      end.DrawedRect.Top + 18), clWhite),
              16 * 16);
}

TEST_F(BarButtonTest, ButtonsCloseHalfASecondAfterTheMouseLeaves)
{
    // Shown so that the timer runs and paints actually happen.
    chart.show();
    TGanttBaseBar* bar = Bar();
    buttons->CreateButtonsAtBar(bar);

    // Onto a button within the delay: they stay. (Checked on the timer, not on the clock, so
    // that a loaded machine cannot let the delay run out before the mouse arrives.)
    buttons->SlowClose();
    // SlowClose starts the close timer, and SetActive stops it. Waiting past CloseDelay then still
    // finds both buttons.
    ASSERT_TRUE(buttons->CloseTimerActive());
    buttons->SetActive();
    EXPECT_FALSE(buttons->CloseTimerActive());
    QTest::qWait(TBarButtonManager::CloseDelay + 100);
    EXPECT_TRUE(buttons->Visible());
    EXPECT_EQ(buttons->Buttons().size(), 2u);

    // Away from both: they close and the chart repaints.
    const int paints = chart.DrawedCtr();
    // The paint count is taken before closing, so a repaint caused by the close must raise it.
    buttons->SlowClose();
    EXPECT_TRUE(buttons->Visible());
    // Waits for the close itself, up to 10 seconds, instead of a fixed sleep.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !buttons->Visible(); }, 10000));
    EXPECT_FALSE(buttons->Visible());
    EXPECT_TRUE(buttons->Buttons().empty());
    EXPECT_FALSE(buttons->CloseTimerActive());
    EXPECT_GT(chart.DrawedCtr(), paints);
}

// The mouse handlers may hold a button as the hot, last hot, pressed or released object.
TEST_F(BarButtonTest, FreedButtonsLeaveNoReferenceInTheChart)
{
    buttons->CreateButtonsAtBar(Bar());
    // The end button fills all four mouse slots. FastClose frees it, and every slot must then be
    // null.
    TGanttBarButton* button = buttons->Buttons()[1].get();
    chart.Mouse().SetHot(button);
    chart.Mouse().SetLastHot(button);
    chart.Mouse().SetPressed(button);
    chart.Mouse().SetReleaseTarget(button);

    buttons->FastClose();
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
    EXPECT_EQ(chart.Mouse().LastHot(), nullptr);
    EXPECT_EQ(chart.Mouse().Pressed(), nullptr);
    EXPECT_EQ(chart.Mouse().ReleaseTarget(), nullptr);
}

// Undo, redo, clearing and deleting free the bar the buttons stand beside.
TEST_F(BarButtonTest, BulkModelChangesCloseTheButtons)
{
    TGanttDataController* controller = chart.DataController();
    TGanttUndoRedoStack* undo = chart.UndoRedoStack();
    // The changes run in order and share one chart: "redo" replays the step that "undo" pushed and
    // undid, and "graph type" switches to Pert and back.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"undo", [&] { undo->PushUndo(QStringLiteral("x")); undo->Undo(); }},
        {"redo", [&] { undo->Redo(); }},
        {"remove bar", [&] { controller->RemoveBar(chart.GetAbsoluteGanttRow(0)->Bar(0), false); }},
        {"delete row", [&] { controller->DeleteAbsoluteRow(0); }},
        {"graph type", [&] { chart.SetGraphType(TGraphType::gtPert); chart.SetGraphType(TGraphType::gtGantt); }},
        {"clear", [&] { controller->Clear(); }},
    };
    // Before each change the loop adds a row if deleting or clearing left none, and a task bar if
    // the row has none. That way every change starts with buttons visible on row 0's first bar.
    for (const auto& [name, change] : changes) {
        if (chart.AbsoluteRowCount() == 0)
            controller->AddRow();
        TGanttRow* row = chart.GetAbsoluteGanttRow(0);
        if (row->BarCount() == 0)
            controller->AddTaskBar(Start, Start + 2, row);
        buttons->CreateButtonsAtBar(row->Bar(0));
        ASSERT_TRUE(buttons->Visible()) << name;
        change();
        EXPECT_FALSE(buttons->Visible()) << name;
        EXPECT_TRUE(buttons->Buttons().empty()) << name;
    }
}

} // namespace

/*
 * Drives the chart-options dialog through EditChartOptions with a scripted dialog runner, then
 * checks what OK and Cancel write to the chart's option view, undo stack, modified flag and paint
 * count. TCountingChart adds a repaint counter to the chart. The ChartOptions fixture's Settle
 * resets that counter, the undo stack and the modified flag, so each check sees only what one
 * dialog run did. Edit installs a runner that applies a lambda to the open dialog and answers OK
 * or Cancel.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "barsoptionsedit_frm.h"
#include "bartextpositions.h"
#include "drawstylepages.h"
#include "ganttchart.h"
#include "ganttoptions.h"
#include "ganttsplitter.h"
#include "ganttundoredo.h"
#include "messages.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

// Counts the chart's paints.
class TCountingChart : public TGanttChart {
public:
    // Incremented on every DrawChart call; Settle zeroes it, so a test reads the repaints caused
    // by a single dialog run.
    int Paints = 0;

protected:
    void DrawChart() override
    {
        // Counts before delegating, so the chart still draws as it otherwise would.
        ++Paints;
        TGanttChart::DrawChart();
    }
};

struct ChartOptions : ::testing::Test {
    TCountingChart Chart;
    TScriptedMessageService Messages;

    // Called after options are arranged, so whatever the arranging setters left in the undo stack,
    // the modified flag or the paint count is not charged to the dialog.
    void Settle()
    {
        Chart.UndoRedoStack()->Clear();
        Chart.SetModified(false);
        Chart.Paints = 0;
    }
    TGanttOptionsView* View() { return Chart.OptionsView(); }
    TGanttDefaultTaskBarOptions* Task() { return View()->DefaultTaskBarOptions(); }
    // Counts undo entries only; redo entries are not included.
    int UndoCount() const { return static_cast<int>(Chart.UndoRedoStack()->UndoStack().size()); }
    // Returns what EditChartOptions returns. The tests expect false for Cancel and for an OK with
    // nothing changed, and true when OK wrote a change.
    bool Edit(const std::function<void(TfrmBarsOptionsEdit&)>& AEdit, bool AOk = true)
    {
        // The lambda is handed the dialog, and its return value decides whether the dialog closes
        // with OK or Cancel.
        TDialogRunnerGuard runner([&](QDialog* d) {
            if (AEdit)
                AEdit(*dynamic_cast<TfrmBarsOptionsEdit*>(d));
            return AOk ? mrOk : mrCancel;
        });
        return EditChartOptions(nullptr, &Chart);
    }
};

} // namespace

TEST_F(ChartOptions, OKWithoutChangesKeepsEveryOption)
{
    using S = TGanttBarDrawStyle;
    using T = TGanttBarDrawText;
    // Eight rows, one per pen style, each paired with a draw style, gradient direction and text
    // choice. Every pen style must pass through an unchanged OK, including psAlternate, which has
    // no list entry.
    const struct {
        TPenStyle Pen;
        S Style;
        TGradientDirection Direction;
        T Text;
    } cases[] = {
        {TPenStyle::psClear, S::dsSolid, TGradientDirection::gdHorizontal, T::dtTaskName},
        {TPenStyle::psDash, S::dsGradient, TGradientDirection::gdHorizontal, T::dtDuration},
        {TPenStyle::psDot, S::dsGradient, TGradientDirection::gdVertical, T::dtCustom},
        {TPenStyle::psDashDot, S::dsPattern, TGradientDirection::gdVertical, T::dtTaskName},
        {TPenStyle::psDashDotDot, S::ds3D, TGradientDirection::gdHorizontal, T::dtDuration},
        {TPenStyle::psInsideFrame, S::dsSolid, TGradientDirection::gdHorizontal, T::dtCustom},
        {TPenStyle::psSolid, S::dsSolid, TGradientDirection::gdHorizontal, T::dtCustom},
        {TPenStyle::psAlternate, S::dsSolid, TGradientDirection::gdHorizontal, T::dtCustom}, // no entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Pen));
        View()->CriticalPathOptions()->SetPenStyle(c.Pen);
        Task()->SetDrawStyle(c.Style);
        Task()->SetGradientDirection(c.Direction);
        Task()->SetColor(0x123456);
        Task()->SetPatternColor(0x654321);
        Task()->SetTextTop(c.Text);
        View()->DefaultSummaryBarOptions()->SetTextBottom(c.Text);
        TFont font = View()->DefaultAOABarOptions()->NumberFont();
        // Orientation is set on the font read from the options and written back with
        // SetNumberFont; the check after OK expects the same 900.
        font.Orientation = 900;
        View()->DefaultAOABarOptions()->SetNumberFont(font);
        Settle();
        // An empty lambda presses OK untouched, so the result must be false and nothing may be
        // written.
        EXPECT_FALSE(Edit([](TfrmBarsOptionsEdit&) {}));
        EXPECT_EQ(View()->CriticalPathOptions()->PenStyle(), c.Pen);
        EXPECT_EQ(Task()->DrawStyle(), c.Style);
        EXPECT_EQ(Task()->GradientDirection(), c.Direction);
        EXPECT_EQ(Task()->TextTop(), c.Text);
        EXPECT_EQ(View()->DefaultSummaryBarOptions()->TextBottom(), c.Text);
        EXPECT_EQ(View()->DefaultAOABarOptions()->NumberFont().Orientation, 900);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(Chart.Modified());
    }
}

TEST_F(ChartOptions, ListEntriesWriteTheStylesTheyName)
{
    // Seven list entries, indices 0 to 6; each run selects one and expects the pen style
    // PenStyleOfItem gives for it.
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        Edit([&](TfrmBarsOptionsEdit& d) { d.CBoxPenStyle->setCurrentIndex(item); });
        EXPECT_EQ(View()->CriticalPathOptions()->PenStyle(), TfrmBarsOptionsEdit::PenStyleOfItem(item));
    }
    // Two fixed pairs pin the mapping by value, so it is not only checked against itself.
    EXPECT_EQ(TfrmBarsOptionsEdit::PenStyleOfItem(2), TPenStyle::psDot);
    EXPECT_EQ(TfrmBarsOptionsEdit::PenStyleOfItem(4), TPenStyle::psDashDotDot);

    // Solid to Pattern without picking a colour keeps the bar colours it had.
    Task()->SetDrawStyle(TGanttBarDrawStyle::dsSolid);
    Task()->SetColor(0x00AA00);
    Task()->SetPatternColor(0x0000BB);
    Task()->SetGradientStartColor(0x111111);
    // Index 3 of the draw-style combo is the pattern style, as the next check shows.
    Edit([](TfrmBarsOptionsEdit& d) { d.cbDrawStyle->ComboBox_DrawStyle->setCurrentIndex(3); });
    EXPECT_EQ(Task()->DrawStyle(), TGanttBarDrawStyle::dsPattern);
    EXPECT_EQ(Task()->Color(), TColor(0x00AA00));
    EXPECT_EQ(Task()->PatternColor(), TColor(0x0000BB));
    EXPECT_EQ(Task()->GradientStartColor(), TColor(0x111111));
}

TEST_F(ChartOptions, TextPositionBoxesExcludeEachOther)
{
    Task()->SetTextLeft(TGanttBarDrawText::dtTaskName);
    Task()->SetTextRight(TGanttBarDrawText::dtDuration);
    Settle();
    EXPECT_TRUE(Edit([](TfrmBarsOptionsEdit& d) {
        d.TaskTexts->DurationBoxes[0]->setChecked(true); // left: the task-name box goes off
        EXPECT_FALSE(d.TaskTexts->TaskNameBoxes[0]->isChecked());
        d.TaskTexts->DurationBoxes[2]->setChecked(false); // right: neither box
    }));
    EXPECT_EQ(Task()->TextLeft(), TGanttBarDrawText::dtDuration);
    // With neither box checked on the right, the position falls back to dtCustom.
    EXPECT_EQ(Task()->TextRight(), TGanttBarDrawText::dtCustom);
}

TEST_F(ChartOptions, OKIsOneUndoEntryAndOneRepaintCancelChangesNothing)
{
    const TColor hot = View()->ColorHot();
    Settle();
    EXPECT_FALSE(Edit([](TfrmBarsOptionsEdit& d) {
        d.spdColorHot->SetColor(clRed);
        d.SpinEdit6->SetValue(20);
    }, false));
    EXPECT_EQ(View()->ColorHot(), hot);
    EXPECT_FALSE(Chart.Modified());
    EXPECT_EQ(Chart.Paints, 0);

    EXPECT_TRUE(Edit([](TfrmBarsOptionsEdit& d) {
        d.spdColorHot->SetColor(clRed);
        d.SpinEdit6->SetValue(20);
        d.sbGridlineColor->SetColor(clBlue);
    }));
    EXPECT_EQ(View()->ColorHot(), clRed);
    EXPECT_EQ(Chart.Splitter()->Width(), 20);
    EXPECT_EQ(View()->GridLineColor(), clBlue);
    EXPECT_EQ(Chart.Paints, 1);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified());

    // Undo restores both the colour and the splitter width, so the single entry held every change
    // from that OK.
    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(View()->ColorHot(), hot);
    EXPECT_NE(Chart.Splitter()->Width(), 20);
    Chart.UndoRedoStack()->Redo();
    EXPECT_EQ(View()->GridLineColor(), clBlue);
}

TEST_F(ChartOptions, Screenshot)
{
    TfrmBarsOptionsEdit dlg(nullptr);
    // The dialog is filled from the chart but never run, so the screenshots need no runner.
    dlg.ShowData2(&Chart);
    EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_chartoptions")));
    dlg.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_chartoptions_taskbar")));
}

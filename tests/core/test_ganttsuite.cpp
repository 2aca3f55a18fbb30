/*
 * Tests the chart's update bracketing, change notices, reference clearing and option defaults on a
 * bare chart. CountingChart replaces the paint, the critical-path refresh and the scroll-bar
 * recolouring with counters, so each test can see how often the chart asked for them. The update
 * tests pair BeginUpdate with EndUpdate and BlockUpdate with EndBlockUpdate. They check that
 * refreshing and painting wait for the outermost bracket or the block's end, and that the guard
 * classes close their brackets when they leave scope.
 */
#include <gtest/gtest.h>

#include "ganttoptions.h"
#include "ganttsuite.h"

namespace {

// Counts what the hub asks of the control.
class CountingChart : public TCustomGanttChart {
public:
    int Paints = 0;
    int Refreshes = 0;
    int ScrollBarRecolours = 0;
    void RefreshCriticalPath() override { ++Refreshes; }
    void ApplyScrollBarColors() override { ++ScrollBarRecolours; }

protected:
    // Replaces drawing, so Paints counts every paint the chart performs.
    void DrawChart() override { ++Paints; }
};

} // namespace

TEST(ChartUpdate, OnlyTheOutermostEndUpdateRefreshesAndPaints)
{
    CountingChart chart;
    chart.BeginUpdate();
    chart.BeginUpdate();
    // An Update inside the brackets is held back.
    chart.Update();
    // EndUpdate returns whether it closed the outermost bracket. The inner one returns false and
    // neither refreshes nor paints.
    EXPECT_FALSE(chart.EndUpdate());
    EXPECT_EQ(chart.Paints, 0);
    EXPECT_EQ(chart.Refreshes, 0);
    // Closing the outermost bracket refreshes the critical path once and paints once.
    EXPECT_TRUE(chart.EndUpdate());
    EXPECT_EQ(chart.Paints, 1);
    EXPECT_EQ(chart.Refreshes, 1);
    // An EndUpdate in excess keeps the count at zero and still refreshes and paints.
    EXPECT_TRUE(chart.EndUpdate());
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_EQ(chart.Paints, 2);
}

TEST(ChartUpdate, BlockHoldsBackPaintingOnly)
{
    CountingChart chart;
    // BlockUpdate returns the previous blocked state, to be handed back to EndBlockUpdate.
    const bool old = chart.BlockUpdate();
    EXPECT_FALSE(old);
    chart.Update();
    chart.Repaint();
    EXPECT_EQ(chart.Paints, 0);
    // A block inside a block reports the blocked state and keeps it.
    EXPECT_TRUE(chart.BlockUpdate());
    // Handing back true, the state the inner block found, keeps the chart blocked.
    chart.EndBlockUpdate(true);
    EXPECT_TRUE(chart.IsUpdateBlocked());
    chart.EndBlockUpdate(old);
    EXPECT_FALSE(chart.IsUpdateBlocked());
    EXPECT_EQ(chart.Paints, 0); // ending a block repaints nothing
    chart.Update();
    // Only an Update issued after the block has ended paints.
    EXPECT_EQ(chart.Paints, 1);
}

TEST(ChartUpdate, NestedRestoreOldStateUnblocksInTheEnd)
{
    CountingChart chart;
    chart.BlockUpdate();
    chart.BlockUpdate();
    chart.EndBlockUpdate_RestoreOldState();
    EXPECT_TRUE(chart.IsUpdateBlocked());
    chart.EndBlockUpdate_RestoreOldState();
    EXPECT_FALSE(chart.IsUpdateBlocked());
}

TEST(ChartUpdate, EndUpdateUnderABlockRefreshesWhenTheBlockEnds)
{
    CountingChart chart;
    chart.BeginUpdate();
    const bool old = chart.BlockUpdate();
    EXPECT_TRUE(chart.EndUpdate());
    EXPECT_EQ(chart.UpdateCount(), 0);
    // Under a block, EndUpdate still closes the bracket and returns true. The refresh waits for
    // the block to end, and even then nothing is painted.
    EXPECT_EQ(chart.Refreshes, 0);
    EXPECT_EQ(chart.Paints, 0);
    chart.EndBlockUpdate(old);
    EXPECT_EQ(chart.Refreshes, 1);
    EXPECT_EQ(chart.Paints, 0);
}

TEST(ChartUpdate, GuardsPairTheirBracketsOnExceptions)
{
    CountingChart chart;
    try {
        TChartUpdateGuard update(&chart);
        // Locals are destroyed in reverse order while the exception unwinds. The block guard
        // therefore ends its block before the update guard closes its bracket.
        TChartBlockUpdateGuard block(&chart);
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_FALSE(chart.IsUpdateBlocked());
    EXPECT_EQ(chart.Refreshes, 1); // the refresh held back by the block came when it ended
}

TEST(ChartUpdate, LoadingSuppressesUntilLoaded)
{
    CountingChart chart;
    // While loading, both Update and Repaint are suppressed; Loaded then paints once.
    chart.BeginLoading();
    chart.Update();
    chart.Repaint();
    EXPECT_EQ(chart.Paints, 0);
    chart.Loaded();
    EXPECT_EQ(chart.Paints, 1);
}

TEST(ChartNotices, DataAndViewModifiedSetTheirFlagsAndFire)
{
    CountingChart chart;
    EXPECT_FALSE(chart.Modified());
    QString dataAction, viewAction;
    TObject* dataSender = &chart;
    chart.OnDataModified = [&](TObject* s, const QString& a) { dataSender = s; dataAction = a; };
    chart.OnViewModified = [&](TObject*, const QString& a) { viewAction = a; };
    // The null sender reaches the handler unchanged. The data notice sets Modified but not
    // ViewModified.
    chart.DoDataModified(nullptr, "Eingabe");
    EXPECT_TRUE(chart.Modified());
    EXPECT_FALSE(chart.ViewModified());
    EXPECT_EQ(dataAction, "Eingabe");
    EXPECT_EQ(dataSender, nullptr);
    chart.DoViewModified(&chart, "Tabelle scrollen");
    EXPECT_TRUE(chart.ViewModified());
    EXPECT_EQ(viewAction, "Tabelle scrollen");
    chart.SetModified(false);
    // NoticeModified sets Modified again and fires the data handler with an empty action.
    chart.NoticeModified();
    EXPECT_TRUE(chart.Modified());
    EXPECT_EQ(dataAction, "");
}

TEST(ChartReferences, DestroyObjCheckClearsEveryReferenceToTheObject)
{
    CountingChart chart;
    // Only a is destroyed, so the reference to b in LastHot must survive.
    TObject a, b;
    chart.Mouse().SetHot(TGanttHit(THitKind::hkRow, &a));
    chart.Mouse().SetLastHot(TGanttHit(THitKind::hkRow, &b));
    chart.Mouse().SetPressedBar(&a);
    chart.Mouse().SetRowChangedBar(&a);
    chart.Mouse().SetReleaseTarget(TGanttHit(THitKind::hkRow, &a));
    chart.Mouse().SetPressed(TGanttHit(THitKind::hkRow, &a));
    // Clears each mouse reference that points at a: hot, pressed bar, row-changed bar, release
    // target and pressed hit.
    chart.DestroyObjCheck(&a);
    for (TObject* ref : {chart.Mouse().Hot().Object, chart.Mouse().PressedBar(), chart.Mouse().RowChangedBar(),
                         chart.Mouse().ReleaseTarget().Object, chart.Mouse().Pressed().Object})
        EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(chart.Mouse().LastHot(), &b);
}

TEST(ChartOptions, DefaultsOfANewChart)
{
    CountingChart chart;
    const TGanttOptionsView& v = *chart.OptionsView();
    EXPECT_EQ(v.GridLineColor(), 0xD4D4D4);
    EXPECT_TRUE(v.DrawGridLinesSoft());
    EXPECT_EQ(v.DefaultRowHeight(), 25);
    EXPECT_TRUE(v.ShowBarButtons());
    EXPECT_FALSE(v.CriticalPathOptions()->Visible);
    EXPECT_EQ(v.CriticalPathOptions()->Color, 0x0000FF);
    EXPECT_EQ(v.DefaultTaskBarOptions()->Color, 0x877664);
    EXPECT_EQ(v.DefaultTaskBarOptions()->BrushStyle, TBrushStyle::bsDiagCross);
    EXPECT_EQ(v.DefaultSummaryBarOptions()->Color, 0x605446);
    EXPECT_EQ(v.DefaultProgressBarOptions()->Color, 0x0AA3F0);
    EXPECT_EQ(v.DefaultMileStoneBarOptions()->Color, 0x800000);
    EXPECT_FALSE(v.DefaultTextBarOptions()->Border);
    EXPECT_EQ(v.DefaultAOABarOptions()->Color, 0x000000);
    EXPECT_EQ(v.DefaultTextBarOptions()->Font().Size(), 9);
    EXPECT_EQ(v.DefaultTextBarOptions()->TitleFont().Size(), 12);
    EXPECT_EQ(v.DefaultCellOptions()->Font().Size(), 11);
    EXPECT_EQ(v.NoDataToDisplay(), "<No data to display>");
    EXPECT_EQ(chart.OptionsSchedule()->SnapToTime(), TSnapToTimeMode::sttDays);
    EXPECT_FALSE(chart.OptionsBehaviour()->DeleteRows());
    EXPECT_FALSE(chart.OptionsBehaviour()->InsertRows());
    EXPECT_TRUE(chart.OptionsSelection()->MultiSelect());
}

TEST(ChartOptions, ColourSettersRepaintAndHotColoursRecolourScrollBars)
{
    CountingChart chart;
    TGanttOptionsView& v = *chart.OptionsView();
    // A plain colour setter repaints once and leaves the scroll bars alone.
    v.SetGridLineColor(0x111111);
    EXPECT_EQ(chart.Paints, 1);
    EXPECT_EQ(chart.ScrollBarRecolours, 0);
    // The hot colour recolours the scroll bars and repaints, even when the value does not change.
    v.SetColorHot(v.ColorHot()); // the same value still recolours and repaints
    EXPECT_EQ(chart.ScrollBarRecolours, 1);
    EXPECT_EQ(chart.Paints, 2);
    v.SetGridProgressSplitLineColor(0x222222); // a plain value
    // The paint count stays at two, so this setter does not repaint.
    EXPECT_EQ(chart.Paints, 2);
}

TEST(ChartOptions, DefaultOptionSettersCopyTheValues)
{
    CountingChart chart;
    TGanttOptionsView& v = *chart.OptionsView();
    TGanttDefaultTaskBarOptions* owned = v.DefaultTaskBarOptions();
    {
        TGanttDefaultTaskBarOptions other(&chart);
        other.Color = 0x123456;
        other.DrawStyle = TGanttBarDrawStyle::ds3D;
        // The setter copies into the options object the view already owns. The pointer stays the
        // same, and the values outlive the temporary other.
        v.SetDefaultTaskBarOptions(other);
    }
    EXPECT_EQ(v.DefaultTaskBarOptions(), owned);
    EXPECT_EQ(owned->Color, 0x123456);
    EXPECT_EQ(owned->DrawStyle, TGanttBarDrawStyle::ds3D);

    TGanttDefaultCellOptions* cells = v.DefaultCellOptions();
    {
        TFont bold;
        bold.Name = "Courier";
        bold.Style.Include(TFontStyle::fsBold);
        // The font is copied, since bold goes out of scope before the checks.
        cells->SetFont(bold);
    }
    EXPECT_EQ(cells->Font().Name, "Courier");
    EXPECT_TRUE(cells->Font().Style.Contains(TFontStyle::fsBold));
}

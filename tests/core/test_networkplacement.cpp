// New PERT nodes and DCA activities take the free place that a walk over every node of the
// view in row order gives, however the project grew: rows appended or put in between, nodes
// replaced, removed or resized, the view narrowed, inside an update bracket or not.

#include <gtest/gtest.h>

#include <random>

#include "controllerfixture.h"
#include "networkwalk.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

using namespace networkwalk;

class NodePlacement : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        chart.PertChartView()->SetAutoCreatePertBars(false);
        chart.DcaChartView()->SetAutoCreateDcaBars(false);
        chart.PertChartView()->SetSpacingX(30);
        chart.PertChartView()->SetSpacingY(40);
        chart.DcaChartView()->SetSpacingX(20);
        chart.DcaChartView()->SetSpacingY(30);
    }

    // The rectangles of the view's nodes in row order, without the one about to be replaced.
    template <typename TNodeOf>
    std::vector<TRect> Nodes(TNodeOf ANodeOf, const void* AIgnore) const
    {
        std::vector<TRect> rects;
        ForEachRowInTree(chart.Rows(), [&](const TGanttRow* row) {
            if (const auto* node = ANodeOf(row); node && node != AIgnore)
                rects.push_back(RectOf(node));
        });
        return rects;
    }

    // Adds both nodes of the row and checks each against the walk.
    void AddNodesAndCompare(TGanttRow* ARow)
    {
        TPertChartView* pv = chart.PertChartView();
        int pertMaxH = pv->MaxHeight();
        const TPoint pertPlace = WalkForFreePlace(Nodes([](const TGanttRow* r) { return r->PertBar(); }, ARow->PertBar()),
                                                  pv->SpacingX(), pv->SpacingY(), pv->MaxWidth(), pertMaxH, PertWalk);
        TPertBar* pert = dc()->AddPertbar(ARow, nullptr);
        ++FAdded;
        ASSERT_TRUE(pert);
        ASSERT_EQ(TPoint(pert->X(), pert->Y()), pertPlace) << "PERT node " << FAdded;
        ASSERT_EQ(pv->MaxHeight(), pertMaxH);

        TDCAChartView* dv = chart.DcaChartView();
        int dcaMaxH = dv->MaxHeight();
        const TPoint dcaPlace = WalkForFreePlace(Nodes([](const TGanttRow* r) { return r->DcaBar(); }, ARow->DcaBar()),
                                                 dv->SpacingX(), dv->SpacingY(), dv->MaxWidth(), dcaMaxH, DcaWalk);
        TDcaBar* dca = dc()->AddDcabar(ARow, nullptr);
        ASSERT_TRUE(dca);
        ASSERT_EQ(TPoint(dca->X(), dca->Y()), dcaPlace) << "DCA activity " << FAdded;
        ASSERT_EQ(dv->MaxHeight(), dcaMaxH);
    }

    // ASteps steps chosen by a seeded generator: mostly rows appended with their nodes, and
    // between them everything else that moves nodes or the order of the rows.
    void PlayMixedSteps(int ASteps, unsigned ASeed)
    {
        std::mt19937 random(ASeed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<TGanttRow*> groups;
        const TDateTime start = EncodeDate(2026, 3, 2);
        for (int step = 0; step < ASteps && !HasFatalFailure(); ++step) {
            const int kind = pick(100);
            TGanttRow* row = nullptr;
            if (kind < 70 || chart.AbsoluteRowCount() < 4) {
                row = groups.empty() || pick(3) == 0 ? dc()->AddRow() : dc()->AddChildRow(groups[pick(static_cast<int>(groups.size()))]);
                if (pick(8) == 0)
                    groups.push_back(row);
            } else if (kind < 78) {
                // A row put in between others.
                row = dc()->InsertAbsoluteRow(pick(chart.AbsoluteRowCount()));
            } else if (kind < 86) {
                // A row that has its nodes gets new ones.
                row = chart.GetAbsoluteGanttRow(pick(chart.AbsoluteRowCount()));
            } else if (kind < 90) {
                TGanttRow* victim = chart.GetAbsoluteGanttRow(pick(chart.AbsoluteRowCount()));
                if (victim->PertBar())
                    dc()->RemoveBar(victim->PertBar(), false);
                continue;
            } else if (kind < 94) {
                // A node grows: whoever changes a node's size says so.
                TGanttRow* grown = chart.GetAbsoluteGanttRow(pick(chart.AbsoluteRowCount()));
                if (TPertBar* node = grown->PertBar()) {
                    node->SetPertBarType(TPertBarType::pbtNoTimeSpan);
                    node->AdditionalSection()->SetItems(QStringList(pick(6) + 1, QStringLiteral("item")));
                    dc()->NetworkNodesChanged();
                }
                continue;
            } else if (kind < 97) {
                chart.PertChartView()->SetMaxWidth(600 + pick(3000));
                chart.DcaChartView()->SetMaxWidth(500 + pick(2500));
                continue;
            } else {
                chart.PertChartView()->SetMaxHeight(pick(400));
                continue;
            }
            if (row->BarCount() == 0)
                dc()->AddTaskBar(start + pick(200), start + 200 + pick(10), row);
            AddNodesAndCompare(row);
        }
    }

    int FAdded = 0;
};

} // namespace

// A bulk insert: 2,000 rows, each with its task bar and so its nodes, in one update, the
// view narrowed now and then.
TEST_F(NodePlacement, TwoThousandTaskBarsAddedOneByOneGetTheWalksPlaces)
{
    chart.PertChartView()->SetAutoCreatePertBars(true);
    chart.DcaChartView()->SetAutoCreateDcaBars(true);
    const int pertHeight = chart.PertChartView()->MaxHeight();
    const int dcaHeight = chart.DcaChartView()->MaxHeight();
    const TDateTime start = EncodeDate(2026, 3, 2);
    {
        TChartUpdateGuard update(&chart);
        TUndoBlockGuard block(undo());
        for (int i = 0; i < 2000; ++i)
            dc()->AddTaskBar(start + i % 90, start + i % 90 + 1 + i % 4, dc()->AddRow());
    }
    ExpectWalkPlaces(chart, [](const TGanttRow* r) { return r->PertBar(); }, chart.PertChartView(), pertHeight,
                     PertWalk, "PERT node", 61);
    ExpectWalkPlaces(chart, [](const TGanttRow* r) { return r->DcaBar(); }, chart.DcaChartView(), dcaHeight, DcaWalk,
                     "DCA activity", 61);
}

TEST_F(NodePlacement, MixedChangesInOneUpdateLeaveTheWalksPlaces)
{
    chart.PertChartView()->SetMaxWidth(2400);
    chart.DcaChartView()->SetMaxWidth(1800);
    TChartUpdateGuard update(&chart);
    PlayMixedSteps(300, 7);
    EXPECT_GE(FAdded, 200);
}

TEST_F(NodePlacement, SingleAddsOutsideAnUpdateTakeTheWalksPlaces)
{
    chart.PertChartView()->SetMaxWidth(1500);
    PlayMixedSteps(200, 11);
    EXPECT_GE(FAdded, 130);
}

TEST_F(NodePlacement, ASpacingChangedWithinAnUpdateIsHonoured)
{
    Build("A B C D");
    const TDateTime start = EncodeDate(2026, 3, 2);
    TChartUpdateGuard update(&chart);
    for (int i = 0; i < 4; ++i) {
        TGanttRow* row = chart.GetAbsoluteGanttRow(i);
        dc()->AddTaskBar(start, start + 3, row);
        if (i == 2) {
            chart.PertChartView()->SetSpacingX(90);
            chart.DcaChartView()->SetSpacingY(70);
        }
        AddNodesAndCompare(row);
    }
}

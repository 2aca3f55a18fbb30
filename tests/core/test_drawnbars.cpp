// Bars the user drew with the mouse, added from their ghosts in one operation: the summaries,
// automatic cells and critical path follow in the same undo entry as the bars.

#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "dcachartview.h"
#include "ganttdraftbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "modeldigest.h"

namespace {

using modeldigest::Digest;
using modeldigest::ExpectSame;

class DrawnBarsTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        chart.DcaChartView()->SetAutoCreateDcaBars(false);
    }

    void Draft(TGanttRow* ARow, TGanttBarType AType, TDateTime AStart, TDateTime AEnd, bool ACollision = false)
    {
        auto draft = std::make_unique<TDraftGanttBar>(ARow, AStart, AEnd);
        draft->SetBarType(AType);
        draft->SetHeight(40);
        draft->SetVerticalRowOffset(3);
        draft->SetCollision(ACollision);
        drafts.push_back(std::move(draft));
    }

    std::vector<std::unique_ptr<TDraftGanttBar>> drafts;
};

} // namespace

// Rows A(B C) D; C has a bar and A its summary over it. Drawn: a task bar in B after C's, a
// text bar in D, a ghost that collides and one without a row (both skipped).
TEST_F(DrawnBarsTest, BarsAndTheirSummariesComeInOneUndoEntry)
{
    Build("A(B C) D");
    dc()->AddTaskBar(45000, 45002, Row("C"));
    dc()->RebuildSummaryBars();
    ASSERT_NE(Row("A")->GetSummaryBar(), nullptr);
    undo()->Clear();
    const QStringList before = Digest(chart);

    Draft(Row("B"), TGanttBarType::btTaskBar, 45005, 45007);
    Draft(Row("D"), TGanttBarType::btTextBar, 45001, 45003);
    Draft(Row("B"), TGanttBarType::btTaskBar, 45010, 45011, true);
    Draft(nullptr, TGanttBarType::btTaskBar, 45010, 45011);
    std::vector<TGanttBaseBar*> told;
    const std::vector<TGanttBaseBar*> made = dc()->AddDrawnBars(drafts, [&](TGanttBaseBar* bar) { told.push_back(bar); });

    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(told, made);
    EXPECT_EQ(made[0]->Row(), Row("B"));
    EXPECT_EQ(made[1]->Row(), Row("D"));
    EXPECT_EQ(made[1]->Height(), 40) << "a text bar keeps the ghost's height";
    EXPECT_EQ(made[1]->VerticalRowOffset(), 3);
    EXPECT_EQ(Row("B")->BarCount(), 1) << "the colliding ghost makes nothing";
    const TGanttSummaryBar* summary = Row("A")->GetSummaryBar();
    ASSERT_NE(summary, nullptr);
    EXPECT_DOUBLE_EQ(summary->StartDate(), 45000);
    EXPECT_DOUBLE_EQ(summary->GetEndDate(), 45007) << "the summary spans the drawn bar";
    ASSERT_EQ(undo()->UndoStack().size(), 1u);
    EXPECT_EQ(Captions(), QStringList{ResStr(TResId::rsAddTaskBar)});

    const QStringList after = Digest(chart);
    undo()->Undo();
    ExpectSame(before, Digest(chart), "undone");
    undo()->Redo();
    ExpectSame(after, Digest(chart), "redone");
}

TEST_F(DrawnBarsTest, NothingDrawnRecordsNothing)
{
    Build("A(B)");
    Draft(Row("B"), TGanttBarType::btTaskBar, 45005, 45007, true);
    Draft(Row("B"), TGanttBarType::btSummaryBar, 45005, 45007);
    EXPECT_TRUE(dc()->AddDrawnBars(drafts).empty());
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_EQ(Row("A")->GetSummaryBar(), nullptr);
}

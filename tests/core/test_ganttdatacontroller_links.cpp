/*
 * Tests link creation, refusal, removal and undo through the controller, together with
 * network-view links and the drag copies of links. LinkOperations gives each of three tasks its
 * own row, placed so that a ends when b starts and b ends when c starts. AddConnection adds a link
 * without recording an undo entry, while AddTaskBarConnection records one and moves the
 * successors. LastConnectionRefusal gives the reason the latest attempt returned nil. Further
 * tests check that links go with their bars and rows and return on undo, and that link copies
 * resolve to bar copies.
 */
#include <gtest/gtest.h>

#include "ganttmilestonebars.h"
#include "ganttresources.h"
#include "ganttsummarybar.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "gantttextbars.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "schedulecontroller.h"

using bc = TBarConnectionType;
using R = TConnectionRefusal;

namespace {

class LinkOperations : public ScheduleControllerTest {
protected:
    void SetUp() override
    {
        ScheduleControllerTest::SetUp();
        // a covers Mon to Mon + 2, b covers Mon + 2 to Mon + 3, and c covers Mon + 3 to Mon + 4,
        // so finish-to-start links between them hold without moving anything.
        a = Task(NewRow(), Mon, Mon + 2);
        b = Task(NewRow(), Mon + 2, Mon + 3);
        c = Task(NewRow(), Mon + 3, Mon + 4);
    }
    TGanttBaseBar *a = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(LinkOperations, RefusedLinksLeaveNothingAndSayWhy)
{
    // A text bar is a bar that takes no links, which is what the crNoLinks case uses.
    TGanttBaseBar* text = dc()->AddTextBar(Mon, Mon + 1, a->Row());
    ASSERT_TRUE(dc()->AddConnection(a, b, bc::bcFinishToStart, false));
    ASSERT_TRUE(dc()->AddConnection(b, c, bc::bcFinishToStart, false));
    // The stack is cleared so the refusals can be shown to add no entry.
    undo()->Clear();
    struct Case {
        const char* name;
        TGanttBaseBar *from, *to;
        R reason;
    } cases[] = {
        {"missing bar", a, nullptr, R::crNoBar},
        {"bar without links", text, b, R::crNoLinks},
        {"to itself", a, a, R::crSameBar},
        {"duplicate", a, b, R::crDuplicate},
        {"closes a cycle", c, a, R::crCycle},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(dc()->AddConnection(k.from, k.to, bc::bcFinishToStart, false), nullptr) << k.name;
        EXPECT_EQ(dc()->LastConnectionRefusal(), k.reason) << k.name;
    }
    // Both the link list and the link graph still hold only the two links made before the
    // refusals.
    EXPECT_EQ(dc()->ConnectionsCount(), 2);
    EXPECT_EQ(dc()->ConnectionGraph().LinkCount(), 2);
    EXPECT_TRUE(undo()->UndoStack().empty());
    // The opposite of an existing link is no duplicate, but it would close a cycle.
    EXPECT_EQ(dc()->AddConnection(b, a, bc::bcStartToStart, false), nullptr);
    EXPECT_EQ(dc()->LastConnectionRefusal(), R::crCycle);
    // An index one past the end, or a negative index, gives nil instead of a link.
    EXPECT_EQ(dc()->GetConnection(dc()->ConnectionsCount()), nullptr);
    EXPECT_EQ(dc()->GetConnection(-1), nullptr);
}

TEST_F(LinkOperations, AVetoedLinkIsFreedAndNoEventOrNoticeFollows)
{
    int before = 0, after = 0, notices = 0;
    // The before-add handler vetoes the link, so the after-add event and the notice never run.
    chart.OnBeforeConnectionAdd = [&](TBarConnection*, bool& cancel) {
        ++before;
        cancel = true;
    };
    chart.OnAfterConnectionAdd = [&](TBarConnection*) { ++after; };
    chart.OnDataModified = [&](TObject*, const QString&) { ++notices; };
    EXPECT_EQ(dc()->AddTaskBarConnection(a, b, bc::bcFinishToStart, false), nullptr);
    EXPECT_EQ(dc()->LastConnectionRefusal(), R::crCancelled);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(dc()->ConnectionsCount(), 0);
    EXPECT_TRUE(undo()->UndoStack().empty());

    chart.OnBeforeConnectionAdd = nullptr;
    TBarConnection* link = dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    ASSERT_TRUE(link);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(notices, 1);
    // With no veto, AddConnection fires the after-add event and one notice.
    EXPECT_TRUE(undo()->UndoStack().empty());  // AddConnection records nothing of its own
}

TEST_F(LinkOperations, AutomaticLagMakesABrokenLinkHold)
{
    // b now starts at Mon + 1 while a ends at Mon + 2, so the automatic lag comes out as -1.
    b->SetDates(Mon + 1, Mon + 3);  // starts a working day before a ends
    TBarConnection* link = dc()->AddConnection(a, b, bc::bcFinishToStart, true);
    ASSERT_TRUE(link);
    EXPECT_DOUBLE_EQ(link->MinDistance(), -1);
    EXPECT_TRUE(link->Valid());
    TBarConnection* kept = dc()->AddConnection(b, c, bc::bcFinishToStart, true);
    // b ends at Mon + 3 and c starts at Mon + 3, so the automatic lag is 0.
    EXPECT_DOUBLE_EQ(kept->MinDistance(), 0);
}

TEST_F(LinkOperations, TheUsersLinkIsOneUndoEntryAndItsSuccessorsFollow)
{
    TGanttRow* group = NewRow();
    TGanttRow* child = NewRow(group);
    TGanttBaseBar* inner = Task(child, Mon, Mon + 1);
    // One group row, so one summary bar is built.
    EXPECT_EQ(dc()->RebuildSummaryBars(), 1);
    TGanttBaseBar* summary = group->GetSummaryBar();
    ASSERT_TRUE(summary);
    struct Case {
        const char* name;
        TGanttBaseBar *from, *to;
        R reason;
    } refusals[] = {
        {"same row", a, dc()->AddMileStoneBar(Mon + 5, Mon + 5, a->Row()), R::crSameRow},
        {"summary to its own task", summary, inner, R::crHierarchy},
        {"task to its summary", inner, summary, R::crHierarchy},
        {"nil", nullptr, b, R::crNoBar},
        {"equal", a, a, R::crSameBar},
    };
    undo()->Clear();
    for (const Case& k : refusals) {
        EXPECT_EQ(dc()->AddTaskBarConnection(k.from, k.to, bc::bcFinishToStart, false), nullptr) << k.name;
        EXPECT_EQ(dc()->LastConnectionRefusal(), k.reason) << k.name;
    }
    EXPECT_TRUE(undo()->UndoStack().empty());

    // b and c are moved back onto Mon to Mon + 1, so the new links have to push them.
    b->SetDates(Mon, Mon + 1);
    c->SetDates(Mon, Mon + 1);
    // b to c first moves c to start at b's end, Mon + 1. Then a to b moves b to Mon + 2, and c
    // follows to Mon + 3. Each link is its own undo entry.
    ASSERT_TRUE(dc()->AddTaskBarConnection(b, c, bc::bcFinishToStart, false));
    ASSERT_TRUE(dc()->AddTaskBarConnection(a, b, bc::bcFinishToStart, false));
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsCreateLink), ResStr(TResId::rsCreateLink)}));
    EXPECT_EQ(b->StartDate(), Mon + 2);
    EXPECT_EQ(c->StartDate(), Mon + 3);
    // c to a would close the cycle, so it is refused and the stack still holds two entries.
    EXPECT_EQ(dc()->AddTaskBarConnection(c, a, bc::bcFinishToStart, false), nullptr);
    EXPECT_EQ(undo()->UndoStack().size(), 2u);

    // Undo gives back the dates and the links of before, redo those of after (undo makes
    // new bar objects: only GUIDs last).
    const TGUID ga = a->GUID(), gb = b->GUID(), gc = c->GUID();
    // Undoing the a to b link leaves only b to c, and b is back on Mon.
    undo()->Undo();
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_EQ(chart.FindBarByGUID(gb)->StartDate(), Mon);
    undo()->Redo();
    ASSERT_EQ(dc()->ConnectionsCount(), 2);
    // Redo puts the a to b link back second in the list.
    EXPECT_EQ(dc()->GetConnection(1)->BarFromGUID(), ga);
    EXPECT_EQ(chart.FindBarByGUID(gc)->StartDate(), Mon + 3);
    EXPECT_FALSE(dc()->ConnectionGraph().CanAdd(gc, ga));
    EXPECT_TRUE(IsInPredecessorChain(chart.FindBarByGUID(ga), chart.FindBarByGUID(gc)));
}

TEST_F(LinkOperations, RemovingALinkReportsWhatHappened)
{
    TBarConnection* link = dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    TBarConnection stranger(&chart, a, c, bc::bcFinishToStart);
    // A link that is not in the chart's list, or nil, cannot be removed.
    EXPECT_FALSE(dc()->RemoveConnection(&stranger));
    EXPECT_FALSE(dc()->RemoveConnection(nullptr));
    // A vetoed removal keeps the link and records nothing.
    chart.OnBeforeConnectionDelete = [](TBarConnection*, bool& cancel) { cancel = true; };
    EXPECT_FALSE(dc()->RemoveConnection(link));
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_TRUE(undo()->UndoStack().empty());
    chart.OnBeforeConnectionDelete = nullptr;
    // Deleting through the link itself goes through the controller's removal and records one
    // rsRemoveLink entry.
    EXPECT_TRUE(link->Delete());
    EXPECT_EQ(dc()->ConnectionsCount(), 0);
    EXPECT_EQ(Captions(), QStringList{ResStr(TResId::rsRemoveLink)});
    undo()->Undo();
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
}

TEST_F(LinkOperations, LinksGoWithTheirBarsAndComeBackWithThem)
{
    dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    dc()->AddConnection(b, c, bc::bcFinishToStart, false);
    dc()->AddConnection(a, c, bc::bcFinishToStart, false);
    undo()->Clear();
    const TGUID guidB = b->GUID();
    // Removing b takes its two links with it and leaves a to c, which is still valid.
    ASSERT_TRUE(dc()->RemoveBar(b, false));
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_TRUE(dc()->GetConnection(0)->Valid());
    // Deleting c's row removes the last link.
    ASSERT_TRUE(dc()->DeleteRow(c->Row()));
    EXPECT_EQ(dc()->ConnectionsCount(), 0);
    // Two undos bring back the row and then b, and all three links return valid.
    undo()->Undo();
    undo()->Undo();
    EXPECT_EQ(dc()->ConnectionsCount(), 3);
    EXPECT_TRUE(chart.FindBarByGUID(guidB));
    for (int i = 0; i < dc()->ConnectionsCount(); ++i)
        EXPECT_TRUE(dc()->GetConnection(i)->Valid());
}

TEST_F(LinkOperations, NetworkLinksJoinRowsOncePerPairWithTheirDirections)
{
    chart.PertChartView()->SetAutoCreatePertBars(true);
    // Each of a's and b's rows gets its own network node.
    for (TGanttRow* row : {a->Row(), b->Row()})
        dc()->AddPertbar(row, nullptr);
    dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    TGanttBaseBar* later = dc()->AddTaskBar(Mon + 5, Mon + 6, b->Row());
    // The later bar in b's row is linked to a, which joins the same pair of rows in the other
    // direction.
    dc()->AddConnection(later, a, bc::bcFinishToStart, false);
    // Both task links share one network link between the two rows, and that link has both knot
    // flags set.
    ASSERT_EQ(dc()->PertConnectionsCount(), 1);
    TPertBarConnection* pert = dc()->GetPertConnection(0);
    EXPECT_TRUE(pert->EndKnot());
    EXPECT_TRUE(pert->StartKnot());
    // Removing the network link removes both of the task links it stood for.
    dc()->RemovePertConnection(pert);
    EXPECT_EQ(dc()->ConnectionsCount(), 0);
    EXPECT_EQ(dc()->PertConnectionsCount(), 0);
}

TEST_F(LinkOperations, LinkingTwoPertNodesLinksTheirTasks)
{
    chart.PertChartView()->SetAutoCreatePertBars(true);
    b->SetDates(Mon, Mon + 1);
    TPertBar* from = dc()->AddPertbar(a->Row(), nullptr);
    TPertBar* to = dc()->AddPertbar(b->Row(), nullptr);
    // Linking the two nodes adds a finish-to-start link from a's task to b's task, which pushes b
    // to start at a's end, Mon + 2.
    ASSERT_TRUE(dc()->AddConnection(from, to, bc::bcFinishToStart, false));
    ASSERT_EQ(dc()->ConnectionsCount(), 2);
    EXPECT_EQ(dc()->GetConnection(1)->BarFromGUID(), a->GUID());
    EXPECT_EQ(b->StartDate(), Mon + 2);
}

TEST_F(LinkOperations, AFileThatClosesACycleOpensWithoutThatLink)
{
    // As a project reader adds its links: inside an update, one after the other.
    chart.BeginUpdate();
    EXPECT_TRUE(dc()->AddConnection(a, b, bc::bcFinishToStart, false));
    EXPECT_TRUE(dc()->AddConnection(b, c, bc::bcFinishToStart, false));
    // Inside an update, the cycle check still refuses the link that would close a to b to c back
    // to a.
    EXPECT_FALSE(dc()->AddConnection(c, a, bc::bcStartToStart, false));
    EXPECT_EQ(dc()->LastConnectionRefusal(), R::crCycle);
    chart.EndUpdate();
    EXPECT_EQ(dc()->ConnectionsCount(), 2);
    // c is the first bar in its row, so its index is 0. An unknown row index gives -1.
    EXPECT_EQ(dc()->FindBarIndexByGUID(c->Row()->AbsoluteIndex(), c->GUID()), 0);
    EXPECT_EQ(dc()->FindBarIndexByGUID(99, c->GUID()), -1);
}

TEST_F(LinkOperations, DragCopiesOfLinksAndTheBarsTheyReach)
{
    dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    dc()->AddConnection(b, c, bc::bcFinishToStart, false);
    std::vector<TGanttBaseBar*> reached;
    // Successors are collected in link order: b first, then c through b.
    dc()->CollectSuccessorsRecursive(a, reached);
    EXPECT_EQ(reached, (std::vector<TGanttBaseBar*>{b, c}));
    // The same vector is passed again without clearing, yet it holds only b and a, so the call
    // starts the list afresh.
    dc()->CollectPredecessorsRecursive(c, reached);
    EXPECT_EQ(reached, (std::vector<TGanttBaseBar*>{b, a}));

    // The link copies are made before any bar copies exist. A copy knows its bars by GUID and
    // resolves BarTo to b's copy once the rows have made their copies.
    dc()->CopyConnectionsToOp();
    ASSERT_EQ(dc()->OpConnectionsCount(), 2);
    TBarConnection* copy = dc()->GetOpConnection(0);
    EXPECT_TRUE(copy->IsOpConnection());
    EXPECT_EQ(copy->BarToGUID(), b->GUID());
    for (TGanttRow* row : chart.AbsoluteRows())
        row->CreateOpBars();
    EXPECT_EQ(copy->BarTo(), chart.FindOpBarByGUID(b->GUID()));
    // Starting from a's copy, the walk follows the copied links and reaches b's copy first.
    dc()->CollectSuccessorsRecursive(chart.FindOpBarByGUID(a->GUID()), reached);
    EXPECT_EQ(reached.front(), chart.FindOpBarByGUID(b->GUID()));
    dc()->FreeOpConnections();
    EXPECT_EQ(dc()->OpConnectionsCount(), 0);
}

TEST_F(LinkOperations, LinksBetweenARowAndItsDescendantGoAfterARowMove)
{
    TGanttRow* group = NewRow();
    TGanttBaseBar* inner = Task(NewRow(group), Mon, Mon + 1);
    // A summary on the group row, linked to the task under it, makes a link between a row and its
    // descendant.
    TGanttBaseBar* summary = dc()->AddSummaryBar(Mon, Mon + 1, group);
    dc()->AddConnection(summary, inner, bc::bcStartToStart, false);
    dc()->AddConnection(inner, c, bc::bcFinishToStart, false);
    // Only the link between inner and its ancestor's summary goes away; the link from inner to c
    // is kept.
    dc()->RemoveHierarchyLinks(inner->GUID());
    ASSERT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_EQ(dc()->GetConnection(0)->BarToGUID(), c->GUID());
}

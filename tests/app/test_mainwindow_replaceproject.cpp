// Opening a project in place of a large one: the open project is freed in slices with the
// window's events let in between them, the chart empty meanwhile, and the open ends as before:
// the new project in place, no undo entry left, nothing modified.

#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "humanresource.h"
#include "imagelist.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "plannernetwork.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Enough rows for a dozen slices of the freeing, of a hundred rows or so each.
constexpr int Rows = 1500;

struct MainWindowReplaceProject : TProjectFilesWindow {
    // A planner's project of ARows rows; each one written has bars of GUIDs of its own. With
    // APeople, each row's bar is assigned to one of them in turn.
    QString WritePlan(const QString& AName, int ARows, int APeople = 0)
    {
        TImageList images;
        TGanttChart source;
        plannernet::Build(source, ARows);
        if (APeople > 0)
            plannernet::AssignPeople(source, APeople);
        return Write(AName, TGanttProjectFile(&source, &images).WriteDocument());
    }
};

}  // namespace

// The open project goes from its last row to its first. Between the freeing of its last row and
// that of its first the open lets events in again and again (a count of looks at the progress,
// each of which lets them in on the test's clock), and at each of those looks the chart lists
// no row: nothing on the screen reaches a row half freed. A single stretch takes no look there.
TEST_F(MainWindowReplaceProject, TheOldProjectIsFreedWithEventsLetInBetweenSlices)
{
    Open(WritePlan(QStringLiteral("old.gant"), Rows));
    ASSERT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), Rows);
    const TGUID first = chart()->GetAbsoluteGanttRow(0)->GetBar(0)->GUID();
    const TGUID last = chart()->GetAbsoluteGanttRow(Rows - 1)->GetBar(0)->GUID();
    // An edit leaves an undo entry and asks to be saved first.
    chart()->DataController()->AddRow();
    ASSERT_FALSE(UndoStacks(chart()).isEmpty());
    ASSERT_TRUE(form->Modified());
    const QString next = WritePlan(QStringLiteral("new.gant"), Rows / 2);

    int looksWhileFreeing = 0;
    int listedRows = 0;
    bool painted = false;
    qint64 now = 0;
    TBulkProgress::SetClock([&] {
        now += TProgressWatch::TickMs;
        if (chart()->FindBarByGUID(first) && !chart()->FindBarByGUID(last)) {
            ++looksWhileFreeing;
            listedRows += chart()->RowCount() + chart()->AbsoluteRowCount() + chart()->VisibleRowCount();
            if (!painted) {
                painted = true;
                form->grab();
            }
        }
        return now;
    });
    messages.Answers = {mrNo};
    Open(next);
    TBulkProgress::SetClock(nullptr);

    EXPECT_GE(looksWhileFreeing, 5);
    EXPECT_EQ(listedRows, 0);
    ASSERT_EQ(messages.Asked.size(), 1) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chart()->AbsoluteRowCount(), Rows / 2);
    EXPECT_FALSE(chart()->FindBarByGUID(first));
    EXPECT_FALSE(chart()->FindBarByGUID(last));
    EXPECT_TRUE(UndoStacks(chart()).isEmpty());
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->findChild<QProgressDialog*>());
}

// The open project's bars are assigned to ten people, a tenth of them each. The open lets each
// bar's assignment go from its person without searching what the person holds: the people's
// lists are looked at a few times per assignment (the collections count what they look at and
// move), not once for every assignment that stays, which made the open of a file over a large
// project with people take seconds per thousand rows.
TEST_F(MainWindowReplaceProject, TheOldProjectsPeopleLetGoOfItsBarsAtAFewLooksPerAssignment)
{
    Open(WritePlan(QStringLiteral("old.gant"), Rows, 10));
    ASSERT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    THumanResource* people = chart()->HumanResource();
    ASSERT_EQ(people->Count(), 10);
    for (int p = 0; p < people->Count(); ++p)
        ASSERT_EQ(people->GetItem(p)->AssignmentTasksCount(), Rows / 10);
    const QString next = WritePlan(QStringLiteral("new.gant"), Rows / 2);

    const uint64_t visits = TCollectionBase::ItemVisits();
    Open(next);
    EXPECT_LE(TCollectionBase::ItemVisits() - visits, 4u * Rows);
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chart()->AbsoluteRowCount(), Rows / 2);
    EXPECT_EQ(chart()->HumanResource()->Count(), 0);
}

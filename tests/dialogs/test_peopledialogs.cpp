/*
 * Tests the people dialogs against a chart holding two people, ids 7 and 8, and one task bar:
 * adding a person to a grid, posting the people list back to the chart, and assigning people to
 * the bar from its tab, along with the undo entries and Modified flag each leaves behind. Grids
 * are filled through PeopleGrid helpers. Dialogs opened by EditHumanResource or EditBar are driven
 * by a TDialogRunnerGuard lambda, whose return is taken as the dialog's result. Confirmations are
 * answered from Messages.Answers, and Messages.Asked counts every message shown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLocale>
#include <QTableWidget>

#include "dialogfixture.h"
#include "humanresource.h"
#include "humanresource_add_frm.h"
#include "humanresource_frm.h"
#include "peoplegrid.h"
#include "propertydialogs.h"
#include "taskbaredit_addhuman_frm.h"
#include "taskbaredit_frm.h"
#include "testutil.h"

namespace {

// The bar spans this day and the two days after it.
const TDateTime kDay = EncodeDate(2025, 3, 4);

struct People : ::testing::Test, TDialogFixture {
    // Members are set up in declaration order: List before Row, and Row before Bar, which is added
    // to it.
    THumanResource* List = Chart.HumanResource();
    TGanttRow* Row = AddRow();
    TGanttTaskBar* Bar = AddBar<TGanttTaskBar>(Row, TGanttBarType::btTaskBar, kDay, kDay + 2);

    THuman* Person(int id, const QString& name)
    {
        THuman* h = List->Add();
        h->SetId(id);
        h->SetName(name);
        return h;
    }
    void SetUp() override
    {
        Person(7, "Ada");
        Person(8, "Bo");
        // After this call the tests expect an unmodified chart with no undo entries until a dialog
        // writes.
        Settle();
    }
    // Reads the id column of every row, from top to bottom.
    static QStringList Ids(const QTableWidget* grid)
    {
        QStringList ids;
        for (int r = 0; r < grid->rowCount(); ++r)
            ids << PeopleGrid::Cell(grid, r, PeopleGrid::colId);
        return ids;
    }
    QStringList AssignedNames() const
    {
        QStringList names;
        for (const THuman* h : Bar->AssignedHumans())
            names << h->Name();
        return names;
    }
};

} // namespace

TEST_F(People, AddPersonChecksNumberDuplicateAndRate)
{
    // The German locale writes decimals with a comma, so "1,5" is a valid rate and the default
    // rate shows as "1,0".
    QLocale::setDefault(QLocale(QLocale::German));
    struct TCase {
        QString Id, Rate;
        bool Accepted;
    };
    // Only " 9 " passes, with its spaces accepted; "007" counts as the 7 already in the grid; each
    // of the four refusals shows one message.
    const TCase cases[] = {
        {"x1", "1,5", false},  // no number
        {"7", "1,5", false},   // in the grid already
        {"007", "1,5", false}, // the same number written otherwise
        {"9", "abc", false},   // no rate
        {" 9 ", "1,5", true},
    };
    QTableWidget grid;
    grid.setColumnCount(PeopleGrid::ColumnCount);
    PeopleGrid::AppendRow(&grid, {"7", "Ada"});
    for (const TCase& c : cases) {
        TfrmHumanResource_Add add(nullptr, &grid, List);
        add.Edit_Id->setText(c.Id);
        add.Edit_Name->setText(QStringLiteral("Bob"));
        add.Edit_Rate->setText(c.Rate);
        EXPECT_EQ(add.Post(), c.Accepted) << c.Id.toStdString() << " " << c.Rate.toStdString();
    }
    // The accepted id is appended without its spaces, as "9".
    EXPECT_EQ(Ids(&grid), (QStringList{"7", "9"}));
    EXPECT_EQ(Messages.Asked.size(), 4);

    // The start rate is written in the user's own format, so it is accepted as it stands.
    TfrmHumanResource_Add add(nullptr, &grid, List);
    EXPECT_EQ(add.Edit_Rate->text(), "1,0");
    add.Edit_Id->setText("10");
    add.Edit_Name->setText(QStringLiteral("Cy"));
    EXPECT_TRUE(add.Post());
    // Put back to C for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(People, PeopleListPostKeepsMatchedPeopleAddsNewOnesAndRemovesTheRest)
{
    TfrmHumanResource dlg(nullptr);
    dlg.ShowData(List);
    THuman* ada = List->FindHumanID(7);
    // Row 1 is Bo (id 8); the delete confirmation is answered Yes.
    dlg.StringGrid1->selectRow(1);
    Messages.Answers = {mrYes};
    EXPECT_TRUE(dlg.DeleteSelected());
    // The rate 2.5 goes in the sixth cell.
    PeopleGrid::AppendRow(dlg.StringGrid1, {"12", "Cy", "", "", "", "2.5", ""});
    // Post matches people by id: Ada stays the same object, Bo is removed and Cy is added.
    EXPECT_TRUE(dlg.Post());
    ASSERT_EQ(List->Count(), 2);
    EXPECT_EQ(List->FindHumanID(7), ada);
    EXPECT_EQ(List->FindHumanID(8), nullptr);
    EXPECT_DOUBLE_EQ(List->FindHumanID(12)->StandardRate(), 2.5);
    // A second Post with nothing changed returns false.
    EXPECT_FALSE(dlg.Post());

    // An empty grid still posts and empties the list.
    dlg.StringGrid1->setRowCount(0);
    EXPECT_TRUE(dlg.Post());
    EXPECT_EQ(List->Count(), 0);
}

TEST_F(People, APersonWithATaskCannotBeDeleted)
{
    // Ada has a task, so deleting her is refused twice, first with no row selected and then with
    // her row selected; each refusal shows one message and the grid keeps both rows.
    Bar->AddHuman(List->FindHumanID(7), 1);
    TfrmHumanResource dlg(nullptr);
    dlg.ShowData(List);
    EXPECT_FALSE(dlg.DeleteSelected());
    dlg.StringGrid1->selectRow(0);
    EXPECT_FALSE(dlg.DeleteSelected());
    EXPECT_EQ(dlg.StringGrid1->rowCount(), 2);
    EXPECT_EQ(Messages.Asked.size(), 2);
}

TEST_F(People, CancelPutsPostedPeopleBackAndOKKeepsTheGrid)
{
    {
        // The dialog posts an emptied grid, then cancels: the people come back and the chart is
        // not marked modified.
        TDialogRunnerGuard runner([](QDialog* d) {
            auto* dlg = dynamic_cast<TfrmHumanResource*>(d);
            dlg->StringGrid1->setRowCount(0);
            dlg->Post();
            return mrCancel;
        });
        EXPECT_FALSE(EditHumanResource(nullptr, &Chart));
    }
    EXPECT_EQ(List->Count(), 2);
    EXPECT_FALSE(Chart.Modified());
    TDialogRunnerGuard runner([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmHumanResource*>(d);
        PeopleGrid::AppendRow(dlg->StringGrid1, {"20", "Di", "", "", "", "1", ""});
        return mrOk;
    });
    EXPECT_TRUE(EditHumanResource(nullptr, &Chart));
    EXPECT_NE(List->FindHumanID(20), nullptr);
    EXPECT_TRUE(Chart.Modified());
    // One undo entry under the dialog's caption, holding the list as it was.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoCaption(), ResStr(TResId::rsDlgResource));
    // Undo takes out id 20 and gives back the two people; Redo puts id 20 back.
    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(List->FindHumanID(20), nullptr);
    EXPECT_EQ(List->Count(), 2);
    Chart.UndoRedoStack()->Redo();
    EXPECT_NE(List->FindHumanID(20), nullptr);

    // OK without a change leaves no entry.
    Settle();
    // OK with nothing changed makes EditHumanResource return false.
    TDialogRunnerGuard unchanged([](QDialog*) { return mrOk; });
    EXPECT_FALSE(EditHumanResource(nullptr, &Chart));
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());
}

TEST_F(People, PeopleTabAssignsAndUnassigns)
{
    TPeopleTab tab(nullptr);
    tab.ShowData(List, Bar);
    // Picks from the full people list into the tab's grid; Post with no row selected is refused.
    TfrmTaskBarEdit_AddHuman pick(nullptr, tab.StringGrid_People, List);
    EXPECT_FALSE(pick.Post());
    pick.StringGrid1->selectRow(0);
    EXPECT_TRUE(pick.Post());
    EXPECT_FALSE(pick.Post()); // already listed
    pick.StringGrid1->selectRow(1);
    EXPECT_TRUE(pick.Post());
    EXPECT_EQ(Messages.Asked.size(), 2);
    // Picking only fills the tab's grid: the bar is unchanged until the tab posts.
    EXPECT_TRUE(AssignedNames().isEmpty());

    EXPECT_TRUE(tab.Post());
    EXPECT_EQ(AssignedNames(), (QStringList{"Ada", "Bo"}));
    // A new assignment is expected to get the value 1.
    EXPECT_DOUBLE_EQ(Bar->GetHumanAssignment(List->FindHumanID(7)), 1);
    EXPECT_FALSE(tab.Post());

    tab.StringGrid_People->selectRow(0);
    Messages.Answers = {mrYes};
    // Deleting from the tab and posting unassigns Ada but keeps her in the people list.
    EXPECT_TRUE(tab.DeleteSelected());
    EXPECT_TRUE(tab.Post());
    EXPECT_EQ(AssignedNames(), QStringList{"Bo"});
    EXPECT_EQ(List->FindHumanID(7)->AssignmentTasksCount(), 0);
    EXPECT_EQ(List->Count(), 2);
}

TEST_F(People, CancellingTheTaskBarDialogTakesBackPostedAssignments)
{
    {
        // Posting inside the dialog and then cancelling must take the assignment back.
        TDialogRunnerGuard runner([](QDialog* d) {
            auto* dlg = dynamic_cast<TfrmTaskBarEdit*>(d);
            PeopleGrid::AppendRow(dlg->People->StringGrid_People, {"8", "Bo"});
            dlg->People->Post();
            return mrCancel;
        });
        EXPECT_FALSE(EditBar(nullptr, &Chart, Bar));
    }
    EXPECT_TRUE(AssignedNames().isEmpty());
    EXPECT_FALSE(Chart.Modified());

    TDialogRunnerGuard runner([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmTaskBarEdit*>(d);
        PeopleGrid::AppendRow(dlg->People->StringGrid_People, {"8", "Bo"});
        return mrOk;
    });
    EXPECT_TRUE(EditBar(nullptr, &Chart, Bar));
    EXPECT_EQ(AssignedNames(), QStringList{"Bo"});
    EXPECT_TRUE(Chart.Modified());
    // Assignments alone are one undo entry too, and undoing it takes them back (the rows are
    // put back as copies: the bar is asked for again).
    EXPECT_EQ(UndoCount(), 1);
    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(List->FindHumanID(8)->AssignmentTasksCount(), 0);
    // After Undo, the bar is looked up again through row 0 rather than through the fixture's Bar
    // pointer.
    auto* bar = dynamic_cast<TGanttTaskBar*>(Chart.GetAbsoluteGanttRow(0)->Bars()[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->AssignedHumansCount(), 0);
}

TEST_F(People, Screenshots)
{
    Bar->AddHuman(List->FindHumanID(7), 1);
    TfrmHumanResource list(nullptr);
    list.ShowData(List);
    EXPECT_TRUE(testutil::SaveScreenshot(&list, "dialog_people"));
    QTableWidget grid;
    grid.setColumnCount(PeopleGrid::ColumnCount);
    TfrmHumanResource_Add add(nullptr, &grid, List);
    EXPECT_TRUE(testutil::SaveScreenshot(&add, "dialog_people_add"));
    TfrmTaskBarEdit task(nullptr);
    task.ShowData(Bar);
    task.PageControl1->setCurrentWidget(task.People);
    EXPECT_TRUE(testutil::SaveScreenshot(&task, "dialog_taskbar_people"));
    TfrmTaskBarEdit_AddHuman pick(nullptr, task.People->StringGrid_People, List);
    EXPECT_TRUE(testutil::SaveScreenshot(&pick, "dialog_taskbar_pickpeople"));
}

// A cell edit still open when a project file command runs: it is stored first, so that the
// file holds what the grid shows and nothing typed into one project reaches the next one.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "gantthelpers.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "mainwindowtests.h"
#include "standarddialogs.h"

namespace {

using ET = TGanttColumnEditorType;

struct EditBeforeFile : TShownMainWindow {
    QTemporaryDir dir;
    TStandardDialogsGuard dialogs;
    QString path;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        path = dir.filePath(QStringLiteral("plan.gant"));
        const auto answer = [this](TStdDialogCall& call) {
            call.Text = path;
            return true;
        };
        dialogs.Always(TStdDialogKind::SaveFile, answer);
        dialogs.Always(TStdDialogKind::OpenFile, answer);
        // Two tasks side by side, as a new plan has them before any link.
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        dc->AddTaskBar(start, start + 1, chart()->GetAbsoluteGanttRow(0));
        dc->AddTaskBar(start, start + 1, chart()->GetAbsoluteGanttRow(1));
    }

    // Every bar with its dates, then every link.
    QStringList Outline() const
    {
        QStringList lines;
        for (TGanttRow* row : chart()->AbsoluteRows())
            for (int i = 0; i < row->BarCount(); ++i)
                lines << row->HierarchicalNumber() + QLatin1Char(' ') + GUIDToString(row->GetBar(i)->GUID()) +
                             QLatin1Char(' ') + DateTimeToSortableText(row->GetBar(i)->StartDate()) +
                             QLatin1Char(' ') + DateTimeToSortableText(row->GetBar(i)->EndDate());
        TGanttDataController* dc = chart()->DataController();
        for (int i = 0; i < dc->ConnectionsCount(); ++i)
            lines << GUIDToString(dc->GetConnection(i)->BarFromGUID()) + QStringLiteral(" -> ") +
                         GUIDToString(dc->GetConnection(i)->BarToGUID());
        return lines;
    }
    TGanttCell* Predecessors(int row) const
    {
        return chart()->GetAbsoluteGanttRow(row)->GetGanttCell(ColumnOfKind(chart(), ET::etBeforeWork));
    }
};

}  // namespace

// The second task's predecessor typed but not yet confirmed, then Save and Open: the file holds
// the link and the moved task, and reading it gives back exactly that.
TEST_F(EditBeforeFile, SaveStoresTheTypedTextAndOpenGivesBackWhatWasSaved)
{
    TypeIntoCell(chart(), Predecessors(1), QStringLiteral("1"), false);
    ASSERT_TRUE(chart()->TreeCellEditor()->Active());
    const TDateTime firstEnd = chart()->GetAbsoluteGanttRow(0)->GetBar(0)->EndDate();

    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_FALSE(chart()->TreeCellEditor()->Active());
    const QStringList saved = Outline();
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 1);
    EXPECT_GE(chart()->GetAbsoluteGanttRow(1)->GetBar(0)->StartDate(), firstEnd) << "the task follows its predecessor";
    EXPECT_FALSE(form->Modified());

    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    EXPECT_EQ(Outline(), saved);
    EXPECT_EQ(Predecessors(1)->Text(), QStringLiteral("1"));
}

// Opened over an edit still open: the text goes into the project being left, which then asks
// to be saved; the project read from the file is the one that was written.
TEST_F(EditBeforeFile, OpenStoresTheTypedTextInTheProjectItLeaves)
{
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    const QStringList saved = Outline();
    TypeIntoCell(chart(), Predecessors(1), QStringLiteral("1"), false);
    messages.Answers = {mrNo};

    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    EXPECT_EQ(messages.Asked.size(), 1) << "the save question";
    EXPECT_FALSE(chart()->TreeCellEditor()->Active());
    EXPECT_EQ(Outline(), saved);
    EXPECT_EQ(Predecessors(1)->Text(), QString());
}

// A text the cell refuses keeps its editor and its message; nothing is written until the user
// mends or drops it.
TEST_F(EditBeforeFile, ARefusedTextHoldsTheSaveBack)
{
    TypeIntoCell(chart(), chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etAutoDuration)),
                 QStringLiteral("abc"), false);
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_EQ(messages.Asked.size(), 1) << "the refused text is reported";
    EXPECT_TRUE(chart()->TreeCellEditor()->Active());
    EXPECT_FALSE(QFile::exists(path));

    QTest::keyClick(KeysOf(chart()->TreeCellEditor()->CellEditor), Qt::Key_Escape);
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(path));
}

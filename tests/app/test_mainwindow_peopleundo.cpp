// Rows whose bars are assigned to people, deleted and brought back through the window's undo
// and redo: each person's list of assignments is saved in the order it had before the delete.

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "humanresource.h"
#include "imagelist.h"
#include "projectfiletests.h"

namespace {

constexpr int Rows = 200, Persons = 3;

struct MainWindowPeopleUndo : TProjectFilesWindow {
    int saves = 0;

    // Rows "T0" .. with a task bar each, no links; bar i goes to person i mod Persons.
    QString WritePlan()
    {
        TImageList images;
        TGanttChart source;
        TGanttDataController* dc = source.DataController();
        dc->AddColumn(TGanttColumnEditorType::etTaskName);
        std::vector<THuman*> people;
        for (int p = 0; p < Persons; ++p) {
            people.push_back(source.HumanResource()->Add());
            people.back()->SetName(QStringLiteral("Person %1").arg(p));
        }
        const TDateTime start = EncodeDate(2026, 1, 5);
        for (int i = 0; i < Rows; ++i) {
            TGanttRow* row = dc->AddRow();
            row->GetGanttCell(0)->SetText(QStringLiteral("T%1").arg(i));
            dc->AddTaskBar(start + i, start + i + 1, row)->AddHuman(people[i % Persons], 1);
        }
        return Write(QStringLiteral("plan.gant"), TGanttProjectFile(&source, &images).WriteDocument());
    }

    // Saves the project under a new name with Save As; each person's tasks in the saved file,
    // in the file's order, one line per person.
    QStringList SavedLists()
    {
        const QString path = dir.filePath(QStringLiteral("saved%1.gant").arg(++saves));
        dialogs.SaveFile(path);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        const QString document = QString::fromUtf8(DocumentInFile(path));
        QStringList lists;
        static const QRegularExpression held(
            QStringLiteral(R"re((<HumanResource\b)|HumanResource_AssignmentTasks_TaskName="([^"]*)")re"));
        for (auto it = held.globalMatch(document); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength(1))
                lists << QString();
            else if (!lists.isEmpty())
                lists.back() += (lists.back().isEmpty() ? "" : " ") + m.captured(2);
        }
        return lists;
    }
    void Click(const char* AId) { QTest::mouseClick(RibbonCommand(*form, AId), Qt::LeftButton); }
};

} // namespace

TEST_F(MainWindowPeopleUndo, UndoOfARowDeleteGivesEachPersonTheirTasksBackInOrder)
{
    Open(WritePlan());
    ASSERT_EQ(chart()->AbsoluteRowCount(), Rows);
    const QStringList before = SavedLists();
    ASSERT_EQ(before.size(), Persons);
    ASSERT_TRUE(before[0].startsWith(QStringLiteral("T0 T3 T6 "))) << before[0].toStdString();
    ASSERT_TRUE(before[0].endsWith(QStringLiteral(" T195 T198"))) << before[0].toStdString();

    // Rows 0 to 84, Row › Delete: each person keeps the tasks of the rows that stay, in order.
    chart()->Selection()->SelectRange(0, 84, TSelectionAddMode::omDefaultSelect);
    Click("scButton26");
    ASSERT_EQ(chart()->AbsoluteRowCount(), Rows - 85);
    QStringList kept;
    for (const QString& list : before) {
        QStringList tasks = list.split(QLatin1Char(' '));
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const QString& t) { return t.mid(1).toInt() <= 84; }),
                    tasks.end());
        kept << tasks.join(QLatin1Char(' '));
    }
    EXPECT_EQ(SavedLists(), kept);

    // Undo, Redo, Undo again: each time the lists as they were.
    Click("UndoButton");
    ASSERT_EQ(chart()->AbsoluteRowCount(), Rows);
    EXPECT_EQ(SavedLists(), before);
    Click("RedoButton");
    ASSERT_EQ(chart()->AbsoluteRowCount(), Rows - 85);
    EXPECT_EQ(SavedLists(), kept);
    Click("UndoButton");
    EXPECT_EQ(SavedLists(), before);
    // The bars list their people as before too.
    THumanResource* people = chart()->HumanResource();
    for (int i = 0; i < Rows; i += 37) {
        auto* bar = dynamic_cast<TGanttTaskBar*>(chart()->GetAbsoluteGanttRow(i)->GetBar(0));
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->AssignedHumansCount(), 1);
        EXPECT_EQ(bar->GetAssignedHuman(0), people->GetItem(i % Persons)) << "row " << i;
    }
}

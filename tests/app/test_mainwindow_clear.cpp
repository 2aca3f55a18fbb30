// The ribbon's Clear command empties the project.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttprojectfile.h"
#include "main_frm.h"
#include "mainwindowtests.h"

using MainWindowClear = TShownMainWindow;

// The row numbers go with the rows: a fitted number column fits the empty grid at once, as it
// does after undo and redo, so the saved project does not depend on the way it was reached.
TEST_F(MainWindowClear, TheFittedNumberColumnFollowsTheEmptiedGrid)
{
    TGanttDataController* dc = chart()->DataController();
    while (chart()->AbsoluteRowCount() < 120)
        dc->AddRow();
    ASSERT_TRUE(chart()->IndicatorColumn()->AutoWidth());
    const int wide = chart()->IndicatorColumn()->Width();
    QTest::mouseClick(RibbonCommand(*form, "scButton9"), Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 0);
    EXPECT_LT(chart()->IndicatorColumn()->Width(), wide);
    const QByteArray cleared = form->ProjectFile().WriteDocument();
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(chart()->IndicatorColumn()->Width(), wide);
    QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_TRUE(form->ProjectFile().WriteDocument() == cleared);
}

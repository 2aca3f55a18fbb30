// Commands, clicks and keys given while a refused cell edit is open: each stores the edit
// first, the refusal puts the model back, and the command then works on rows, cells and
// columns that are still alive.

#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// Rows: 1 { 1.1 }, 2, 3; the edit is typed into the predecessor cell of 1.1.
struct RefusedEditThenCommand : TShownMainWindow {
    // Absolute index of the row whose predecessor cell gets the refused text. With the rows 1 {
    // 1.1 }, 2, 3 that Build makes, index 1 is the child 1.1, which is why Build asserts level 1
    // for it.
    static constexpr int EditedRow = 1;

    // Build runs at the start of every case, so each command meets the same model. It keeps
    // clicking scButton16 until four absolute rows exist. It then presses on EditedRow's row
    // number before clicking scButton24, which makes that row a level-1 child. Last, it gives row
    // 3 a bar that starts one day after the view's start and ends two days later, so the bar click
    // case has something to hit.
    void Build()
    {
        // Assigning a new window to form destroys the one the previous case left, before SetUp
        // shows the new one.
        form = std::make_unique<TfrmMain>();
        TShownMainWindow::SetUp();
        // The loop stops at four rows however many the fresh window starts with, so Row(0) to
        // Row(3) all exist below.
        while (chart()->AbsoluteRowCount() < 4)
            Ribbon("scButton16");
        chart()->Repaint();
        const QPoint at = RowNumberPoint(chart(), Row(EditedRow));
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        Ribbon("scButton24");
        ASSERT_EQ(Row(EditedRow)->Level(), 1);
        // The bar is placed from the start date the view reports after the set, so its dates do
        // not depend on the day the test runs.
        chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 3, 5));
        const TDateTime day = chart()->GanttChartView()->StartDate();
        chart()->DataController()->AddTaskBar(day + 1, day + 3, Row(3));
        chart()->Repaint();
    }

    // Absolute indices count children in tree order: 0 is 1, 1 is 1.1, 2 is 2 and 3 is 3.
    TGanttRow* Row(int AAbsolute) const { return chart()->GetAbsoluteGanttRow(AAbsolute); }
    // The column is looked up by its kind on each call rather than held as a number.
    int BeforeColumn() const { return ColumnOfKind(chart(), ET::etBeforeWork); }

    // Page 0 is made active before each click, so every command is clicked on the same page
    // whatever page an earlier step left. processEvents lets work queued by the click run before
    // the caller looks at the model.
    void Ribbon(const char* AId)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(RibbonCommand(*form, AId), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The repaint comes first so that PaintedCellRect reads the current layout. The press lands at
    // the cell's centre: a rect of (10,20)-(110,40) gives (60,30). The ASSERT ends the case when
    // the cell has no painted height.
    void ClickCell(int ARow, int AColumn)
    {
        chart()->Repaint();
        const TRect r = PaintedCellRect(chart(), Row(ARow)->GetGanttCell(AColumn));
        ASSERT_LT(r.Top, r.Bottom) << "cell not shown";
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        QApplication::processEvents();
    }
};

} // namespace

// In each case the window is rebuilt and "1FS+" is typed unposted into 1.1's predecessor cell,
// then the case's action runs. The test expects a message (the stored edit was refused), a row
// count changed only by RowChange, and no cell anywhere holding "1FS+".
TEST_F(RefusedEditThenCommand, WorksOnTheModelThatIsLeft)
{
    const struct {
        const char* Name;
        std::function<void(RefusedEditThenCommand&)> Act;
        int RowChange; // rows added (or removed) by the command
    } cases[] = {
        {"add row", [](auto& t) { t.Ribbon("scButton16"); }, 1},
        {"insert row above a child", [](auto& t) { t.Ribbon("scButton27"); }, 1},
        {"outdent", [](auto& t) { t.Ribbon("scButton25"); }, 0},
        {"indent", [](auto& t) { t.Ribbon("scButton24"); }, 0},
        {"insert column", [](auto& t) { t.Ribbon("scButton32"); }, 0},
        {"click on another row's cell", [](auto& t) { t.ClickCell(3, 1); }, 0},
        {"click on the edited row's name", [](auto& t) { t.ClickCell(EditedRow, 1); }, 0},
        {"click on a row number", [](auto& t) {
             t.chart()->Repaint();
             const QPoint at = RowNumberPoint(t.chart(), t.Row(2));
             SendChartMouse(t.chart(), QEvent::MouseMove, at, Qt::NoButton);
             SendChartMouse(t.chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
             SendChartMouse(t.chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
         }, 0},
        {"click on a bar", [](auto& t) {
             t.chart()->Repaint();
             const QPoint at = CenterOf(PaintedBar(t.Row(3)->GetBar(0)).Rect);
             SendChartMouse(t.chart(), QEvent::MouseMove, at, Qt::NoButton);
             SendChartMouse(t.chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
             SendChartMouse(t.chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
         }, 0},
        {"paste", [](auto& t) {
             QApplication::clipboard()->setText(QStringLiteral("Walls"));
             t.Ribbon("scButton43");
         }, 0},
        {"undo key", [](auto& t) { QTest::keyClick(t.chart(), Qt::Key_Z, Qt::ControlModifier); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rebuilding per case keeps a row or column added by one case out of the next.
        Build();
        const int rows = chart()->AbsoluteRowCount();
        // Clearing Asked leaves only the messages raised in this case.
        messages.Asked.clear();
        // Passing false leaves the editor open and holding the text, so the command itself must
        // store it.
        TypeIntoCell(chart(), Row(EditedRow)->GetGanttCell(BeforeColumn()), QStringLiteral("1FS+"), false);
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());

        c.Act(*this);

        EXPECT_FALSE(messages.Asked.isEmpty()) << "the command stored the edit, which was refused";
        EXPECT_EQ(chart()->AbsoluteRowCount(), rows + c.RowChange);
        // Every cell of every row is scanned, including the cells of a column the command may have
        // inserted.
        for (int r = 0; r < chart()->AbsoluteRowCount(); ++r)
            for (int col = 0; col < Row(r)->CellCount(); ++col)
                EXPECT_NE(Row(r)->GetGanttCell(col)->Text(), QStringLiteral("1FS+")) << "the refused text is kept";
        // Any editor the refusal left open is closed before the screenshot and before the next
        // case.
        chart()->TreeCellEditor()->CancelEditor();
        chart()->Repaint();
        // &c == cases holds only for the first entry, so only one screenshot is saved.
        if (&c == cases) {
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-command-over-refused-edit")));
        }
    }
}

// The predecessor texts of the main window as a user changes them: rows dragged in the number
// column, typing into the predecessor cells, clicks elsewhere, undo and its captions.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "testutil.h"

namespace {

// The main window, shown, with five rows: task bars in rows 1, 2, 3 and 5, none in row 4.
class PredecessorTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguage(EnglishLanguageIndex);
        form.resize(1400, 800);
        form.show();
        chart->SetTreeWidth(1000);
        TGanttDataController* dc = chart->DataController();
        while (chart->AbsoluteRowCount() < 5)
            dc->AddRow();
        const TDateTime start = chart->GanttChartView()->StartDate();
        for (int i : {0, 1, 2, 4})
            dc->AddTaskBar(start + i * 7, start + i * 7 + 2, chart->GetAbsoluteGanttRow(i));
        column = ColumnOfKind(chart, TGanttColumnEditorType::etBeforeWork);
        ASSERT_GE(column, 0);
        chart->UndoRedoStack()->Clear();
        chart->Repaint();
    }

    void TearDown() override { SetLanguage(EnglishLanguageIndex); }

    TGanttRow* Row(int number) const { return chart->GetAbsoluteGanttRow(number - 1); }
    TGanttCell* Cell(int number) const { return Row(number)->GetGanttCell(column); }
    QString Text(int number) const { return Cell(number)->Text(); }
    int UndoCount() const { return static_cast<int>(chart->UndoRedoStack()->UndoStack().size()); }

    // The links as "from>to" in row numbers, sorted.
    QStringList Links() const
    {
        QStringList out;
        TGanttDataController* dc = chart->DataController();
        for (int i = 0; i < dc->ConnectionsCount(); ++i) {
            const TBarConnection* link = dc->GetConnection(i);
            out << QStringLiteral("%1>%2")
                       .arg(link->BarFrom()->Row()->AbsoluteIndex() + 1)
                       .arg(link->BarTo()->Row()->AbsoluteIndex() + 1);
        }
        out.sort();
        return out;
    }

    void Mouse(QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons AHeld)
    {
        SendChartMouse(chart, AType, APoint, AHeld);
    }

    // The middle of a cell as the last paint drew it.
    QPoint At(TGanttCell* ACell) const
    {
        const TRect& r = PaintedCellRect(ACell->Owner(), ACell);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // The row's part of the number column.
    QPoint NumberOf(int number) const
    {
        return RowNumberPoint(chart, Row(number));
    }

    void Click(const QPoint& APoint)
    {
        chart->Repaint();
        Mouse(QEvent::MouseMove, APoint, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, APoint, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, APoint, Qt::NoButton);
    }

    // A double press on the row's number starts the drag; the release over another row's
    // number drops it there.
    void DragRow(int from, int onto)
    {
        DragRowByNumber(chart, Row(from), Row(onto));
    }

    // Clicks the row's predecessor cell, types the text (the first key opens the editor with
    // it) and presses Enter, as a user does.
    void Type(int number, const QString& text)
    {
        Click(At(Cell(number)));
        QTest::keyClicks(chart, text.left(1));
        QWidget* editor = chart->TreeCellEditor()->CellEditor.data();
        ASSERT_TRUE(editor && editor->isVisible());
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->text(), text.left(1));
        QTest::keyClicks(line, text.mid(1));
        QTest::keyClick(line, Qt::Key_Return);
    }

    TGanttCell* NameCell(int number) const
    {
        const int name = ColumnOfKind(chart, TGanttColumnEditorType::etTaskName);
        return Row(number)->GetGanttCell(name >= 0 ? name : 0);
    }

    // The captions of the window's undo history, newest first.
    QStringList UndoHistory() const
    {
        QStringList out;
        for (const QAction* item : form.Undo1->actions())
            out << item->text();
        return out;
    }

    TScriptedMessageService messages;
    TfrmMain form;
    TGanttChart* chart = form.GanttChart1;
    int column = -1;
};

} // namespace

TEST_F(PredecessorTexts, ARowDraggedInTheNumberColumnRenumbersEveryTextInOneUndoEntry)
{
    Type(3, QStringLiteral("1"));
    Type(5, QStringLiteral("1+2"));
    ASSERT_EQ(Text(3), QStringLiteral("1"));
    ASSERT_EQ(Text(5), QStringLiteral("1FS+2"));
    ASSERT_EQ(Links(), (QStringList{"1>3", "1>5"}));
    // Numbers of rows without a bar and the user's own notation, as a paste leaves them.
    Cell(3)->SetText(QStringLiteral("1,4"));
    Cell(2)->SetText(QStringLiteral("1,4SS"));
    const int entries = UndoCount();
    messages.Asked.clear();

    // Row 1 dropped onto the last row goes to the end: 1 -> 5, 2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4.
    DragRow(1, 5);
    ASSERT_EQ(Links(), (QStringList{"5>2", "5>4"}));
    EXPECT_EQ(Text(2), QStringLiteral("3,5"));
    EXPECT_EQ(Text(4), QStringLiteral("5FS+2"));
    EXPECT_EQ(Text(1), QStringLiteral("3,5SS"));
    EXPECT_EQ(UndoCount(), entries + 1);
    EXPECT_TRUE(testutil::SaveScreenshot(&form, "predecessors_after_row_drag"));

    QTest::mouseClick(RibbonCommand(form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(Links(), (QStringList{"1>3", "1>5"}));
    EXPECT_EQ(Text(3), QStringLiteral("1,4"));
    EXPECT_EQ(Text(5), QStringLiteral("1FS+2"));
    EXPECT_EQ(Text(2), QStringLiteral("1,4SS"));

    QTest::mouseClick(RibbonCommand(form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(Text(2), QStringLiteral("3,5"));
    EXPECT_EQ(Text(4), QStringLiteral("5FS+2"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(PredecessorTexts, AnUndoOfAnotherEditKeepsNumbersWithoutLinks)
{
    Type(3, QStringLiteral("1,4"));
    ASSERT_EQ(Text(3), QStringLiteral("1,4"));
    NameCell(2)->SetText(QStringLiteral("Plan"));
    Click(At(NameCell(2)));
    QTest::keyClick(chart, Qt::Key_Delete);
    QTest::mouseClick(RibbonCommand(form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(Text(3), QStringLiteral("1,4"));
    EXPECT_EQ(Links(), QStringList{"1>3"});
}

TEST_F(PredecessorTexts, AfterARefusedEditTheCellHasItsTextAndTheClickGoesWhereItWasAimed)
{
    Type(3, QStringLiteral("1"));
    ASSERT_EQ(Text(3), QStringLiteral("1"));
    const struct {
        const char* Typed;
        bool ByClick;  // leaves the cell by a click on another cell, else by Enter alone
    } cases[] = {{"abc", true}, {"3", true}, {"x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        messages.Asked.clear();
        Type(3, QString::fromUtf8(c.Typed));
        EXPECT_EQ(messages.Asked.size(), 1);
        EXPECT_EQ(Text(3), QStringLiteral("1"));
        EXPECT_FALSE(chart->TreeCellEditor()->Active());
        if (c.ByClick) {
            TGanttCell* aimed = NameCell(5);
            Click(At(aimed));
            EXPECT_EQ(messages.Asked.size(), 1);
            EXPECT_EQ(chart->Selection()->GetFirstSelectedCell(), aimed);
            EXPECT_TRUE(testutil::SaveScreenshot(&form, "predecessors_after_refused_edit"));
        }
        EXPECT_EQ(Links(), QStringList{"1>3"});
    }
}

TEST_F(PredecessorTexts, MilestonesTakeLinksAndANumberWithoutALinkIsReported)
{
    TGanttDataController* dc = chart->DataController();
    dc->RemoveBar(Row(3)->GetBar(0), false);
    const TDateTime start = chart->GanttChartView()->StartDate();
    dc->AddMileStoneBar(start + 30, start + 30, Row(3));
    chart->UndoRedoStack()->Clear();
    messages.Asked.clear();

    Type(3, QStringLiteral("1"));
    EXPECT_EQ(Text(3), QStringLiteral("1"));
    EXPECT_EQ(Links(), QStringList{"1>3"});
    EXPECT_TRUE(messages.Asked.isEmpty());

    // Into the milestone, and from it.
    Type(5, QStringLiteral("3,4,2"));
    EXPECT_EQ(Text(5), QStringLiteral("2,3,4"));
    EXPECT_EQ(Links(), (QStringList{"1>3", "2>5", "3>5"}));
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].contains(QLatin1Char('4'))) << messages.Asked[0].toStdString();
}

TEST_F(PredecessorTexts, UndoCaptionsReadTheTextsOfTheLanguageShownNow)
{
    DragRow(1, 3);
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoHistory(), QStringList{QStringLiteral("(0)  Move row")});

    SetLanguage(5);  // German
    form.LocalizeDlg();
    EXPECT_EQ(UndoHistory(), QStringList{QStringLiteral("(0)  ") + ResStr(TResId::rsMoveRow)});
    EXPECT_NE(ResStr(TResId::rsMoveRow), QStringLiteral("Move row"));
}

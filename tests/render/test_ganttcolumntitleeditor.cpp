/*
 * Tests the in-place column title editor and the row note dialog. The TitleEditing fixture builds
 * a chart with one column whose sort and filter menus are off, clears the undo stack and modified
 * flag, and pins the column's header rectangle in the drawer layout so the edit's geometry can be
 * checked against fixed numbers. The RowNote tests drive EditRowNote through a scripted message
 * service, and the note form through a timer that acts on the modal form once it is shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dlgeditrownote.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttcolumns.h"
#include "ganttcolumntitleeditor.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "messages.h"
#include "testutil.h"

namespace {

class TitleEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(900, 400);
        chart.SetTreeWidth(300);
        column = chart.Columns()->Add();
        column->SetCaption(QStringLiteral("Name"));
        column->ColumnMenueOptions().SetSorting(false);
        column->ColumnMenueOptions().SetFiltering(false);
        chart.UndoRedoStack()->Clear();
        chart.SetModified(false);
        chart.show();
        // The header keeps the rectangle the tests give it.
        chart.BlockUpdate();
        // The header spans x 100 to 220, so the edit below runs from 101 to 220 (width 119), one
        // pixel in from the left edge.
        chart.Drawer()->Layout().Column(column).HeaderRect = TRect(100, 0, 220, 40);
    }

    TGanttColumnTitleEditor* Editor() { return chart.ColumnTitleEditor(); }
    int UndoCount() { return static_cast<int>(chart.UndoRedoStack()->UndoStack().size()); }

    TGanttChart chart;
    TGanttColumn* column = nullptr;
};

} // namespace

TEST_F(TitleEditing, OpensOverTheHeaderAndStoresOnEnterOrTab)
{
    // Runs twice, storing once with Return and once with Tab, which yields two undo entries.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        Editor()->Show(column);
        QLineEdit* edit = Editor()->Edit();
        ASSERT_TRUE(Editor()->Visible());
        EXPECT_EQ(edit->geometry(), QRect(101, 0, 119, 40));
        EXPECT_EQ(edit->text(), column->Caption());
        EXPECT_TRUE(edit->font().bold());
        edit->selectAll();
        QTest::keyClicks(edit, key == Qt::Key_Return ? "Aufgabe" : "Vorgang");
        QTest::keyClick(edit, key);
        EXPECT_FALSE(Editor()->Visible());
        EXPECT_EQ(column->Caption(), key == Qt::Key_Return ? QStringLiteral("Aufgabe") : QStringLiteral("Vorgang"));
    }
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, QStringLiteral("Spaltentitel bearbeiten"));
    EXPECT_TRUE(chart.Modified());
    // Undo reverts only the second edit, so the caption falls back to "Aufgabe", not to "Name".
    chart.UndoRedoStack()->Undo();
    EXPECT_EQ(chart.Columns()->Items(0)->Caption(), QStringLiteral("Aufgabe"));
}

TEST_F(TitleEditing, EscUnchangedOrHandlerResetKeepTheCaption)
{
    QStringList seen;
    bool reset = false;
    chart.OnColumnTitleEdited = [&](TGanttColumn*, QString& newTitle, const QString& oldTitle) {
        seen << newTitle;
        if (reset)
            newTitle = oldTitle;
    };
    Editor()->Show(column);
    QTest::keyClicks(Editor()->Edit(), "x");
    // Escape closes without calling the handler, so the typed "x" is dropped.
    QTest::keyClick(Editor()->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Editor()->Visible());
    EXPECT_TRUE(seen.isEmpty());

    // Unchanged: the event fires, nothing is recorded.
    Editor()->Show(column);
    QTest::keyClick(Editor()->Edit(), Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Name")});

    reset = true;
    Editor()->Show(column);
    Editor()->Edit()->setText(QStringLiteral("Neu"));
    // Hide with true is used as the storing path; the handler's reset makes the new title equal
    // the old, so no caption change, undo entry or modified flag follows.
    Editor()->Hide(true);
    EXPECT_EQ(column->Caption(), QStringLiteral("Name"));
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(chart.Modified());
}

TEST_F(TitleEditing, LeavesTheDropDownButtonFreeAndStaysInsideTheGrid)
{
    column->ColumnMenueOptions().SetSorting(true);
    Editor()->Show(column);
    // With sorting on, the edit stops at 200, leaving the header's last 20 pixels to the drop-down
    // button.
    EXPECT_EQ(Editor()->Edit()->geometry(), QRect(101, 0, 99, 40));

    // Cut at the grid's right edge.
    chart.Drawer()->Layout().Column(column).HeaderRect = TRect(250, 0, 370, 40);
    Editor()->Show(column);
    // The tree width set in SetUp (300) is the grid's right edge, so a header running to 370 gets
    // an edit cut at 300.
    EXPECT_EQ(Editor()->Edit()->geometry().right() + 1, 300);

    // A header scrolled beyond the grid gets no visible edit.
    chart.Drawer()->Layout().Column(column).HeaderRect = TRect(320, 0, 440, 40);
    Editor()->Show(column);
    EXPECT_FALSE(Editor()->Visible());
}

TEST(RowNote, OkStoresTheNoteWithOneUndoEntryAndCancelKeepsIt)
{
    TGanttChart chart;
    TGanttRow* row = chart.DataController()->AddRow();
    row->SetNote(QStringLiteral("alt"));
    chart.UndoRedoStack()->Clear();
    // With no memo answers queued the service makes EditRowNote act as cancelled and return false.
    TScriptedMessageService messages;

    // Cancel.
    EXPECT_FALSE(chart.EditRowNote(row));
    EXPECT_EQ(row->Note(), QStringLiteral("alt"));

    // OK with the same text records nothing; with an empty memo stores an empty note.
    messages.MemoAnswers = {QStringLiteral("alt"), QString()};
    EXPECT_TRUE(chart.EditRowNote(row));
    EXPECT_TRUE(chart.UndoRedoStack()->UndoStack().empty());
    EXPECT_TRUE(chart.EditRowNote(row));
    EXPECT_EQ(row->Note(), QString());
    ASSERT_EQ(chart.UndoRedoStack()->UndoStack().size(), 1u);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, QStringLiteral("Zeilennotiz bearbeiten"));
    chart.UndoRedoStack()->Undo();
    EXPECT_EQ(chart.GetAbsoluteGanttRow(0)->Note(), QStringLiteral("alt"));
}

TEST(RowNote, TheFormEditsTheText)
{
    QString text = QStringLiteral("eins");
    // The form answers itself once it is shown.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmEditRowNote*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->size(), QSize(419, 240));
        EXPECT_EQ(form->GanttFlatButton2->text(), QStringLiteral("&OK"));
        EXPECT_EQ(form->GanttFlatButton1->text(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(form->edRowNote->toPlainText(), QStringLiteral("eins"));
        form->edRowNote->setPlainText(QStringLiteral("zwei"));
        form->GanttFlatButton2->click();
    });
    // OK makes Execute return true and write the edited text back.
    EXPECT_TRUE(TfrmEditRowNote::Execute(QString(), text));
    EXPECT_EQ(text, QStringLiteral("zwei"));

    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmEditRowNote*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->edRowNote->setPlainText(QStringLiteral("drei"));
        form->GanttFlatButton1->click();
    });
    // Cancel returns false and leaves the text as the previous call stored it.
    EXPECT_FALSE(TfrmEditRowNote::Execute(QString(), text));
    EXPECT_EQ(text, QStringLiteral("zwei"));
}

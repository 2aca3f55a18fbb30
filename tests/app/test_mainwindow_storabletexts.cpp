// Control characters that a user types or pastes into the window's texts: each becomes U+FFFD
// as it enters the project, so that Save writes a file that Open takes back as it was.

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "col_edit_frm.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// "Design", NUL, "x", BEL, ESC, "!" and what the project makes of it.
const QString Typed = QStringLiteral("Design") + QChar(0) + QStringLiteral("x\a\x1B!");
// The same eleven characters as Typed, with each of NUL, BEL and ESC replaced by U+FFFD: "Design",
// FFFD, "x", FFFD, FFFD, "!".
const QString Stored = QStringLiteral("Design\uFFFDx\uFFFD\uFFFD!");

struct StorableTexts : TShownMainWindow {
    QTemporaryDir dir;
    // Numbers the files, so each SaveAndOpen writes a fresh file: the first call gives
    // texts1.gant, the next texts2.gant.
    int saves = 0;
    TStandardDialogsGuard dialogs;

    // Looked up on every call rather than held, so it always names the first row's task-name cell
    // of the project loaded now.
    TGanttCell* TaskName() const { return chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName)); }

    // Save as and Open through the ribbon, both answered with a new file; nothing is said.
    void SaveAndOpen()
    {
        const QString path = dir.filePath(QStringLiteral("texts%1.gant").arg(++saves));
        const auto answer = [path](TStdDialogCall& call) {
            call.Text = path;
            return true;
        };
        // Both dialogs get the same path, so Open reads exactly the file that Save As has just
        // written.
        dialogs.Always(TStdDialogKind::SaveFile, answer);
        dialogs.Always(TStdDialogKind::OpenFile, answer);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        // A project still marked modified means the save did not go through; the messages the
        // window asked are printed to show why. Failing here returns only from this helper, not
        // from the test.
        ASSERT_FALSE(form->Modified()) << messages.Asked.join('\n').toStdString();
        QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
        // The window's file name being the new path shows that Open read this round's file.
        EXPECT_EQ(form->GantteFileName, path);
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    }
};

}  // namespace

TEST_F(StorableTexts, TextsTypedOrPastedIntoACellAreStoredAsAFileHoldsThem)
{
    const struct {
        const char* How;
        std::function<void(StorableTexts&)> Enter;
    } ways[] = {
        {"typed, the rest through an input method",
         [](StorableTexts& t) {
             // Only "D" is typed, which opens the cell's editor; the other ten characters, control
             // ones included, arrive as one input-method commit, and Return ends the edit.
             TypeIntoCell(t.chart(), t.TaskName(), Typed.left(1), false);
             QWidget* editor = KeysOf(t.chart()->TreeCellEditor()->CellEditor);
             QInputMethodEvent commit;
             commit.setCommitString(Typed.mid(1));
             QApplication::sendEvent(editor, &commit);
             QTest::keyClick(editor, Qt::Key_Return);
         }},
        {"pasted into the cell's editor",
         [](StorableTexts& t) {
             // The clipboard is filled before the editor opens; Ctrl+V then adds the ten
             // characters after the typed "D".
             QGuiApplication::clipboard()->setText(Typed.mid(1));
             TypeIntoCell(t.chart(), t.TaskName(), Typed.left(1), false);
             QWidget* editor = KeysOf(t.chart()->TreeCellEditor()->CellEditor);
             QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(editor, Qt::Key_Return);
         }},
        {"pasted with the ribbon",
         [](StorableTexts& t) {
             // The whole text goes in through the ribbon's paste command on the selected cell,
             // with no cell editor open.
             QGuiApplication::clipboard()->setText(Typed);
             t.chart()->Selection()->SelectCell(t.TaskName());
             QTest::mouseClick(RibbonCommand(*t.form, "scButton43"), Qt::LeftButton);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.How);
        // Each way starts from an empty cell, so the previous way's stored text cannot pass this
        // way's check.
        TaskName()->SetText(QString());
        way.Enter(*this);
        // Checked twice: once as the text enters the project, and again after the file has been
        // written and read back.
        EXPECT_EQ(TaskName()->Text(), Stored);
        SaveAndOpen();
        EXPECT_EQ(TaskName()->Text(), Stored);
        // Cleared so that the next way's SaveAndOpen judges only its own messages.
        messages.Asked.clear();
    }
}

// A dialog's fields show the replacement as soon as the text is pasted, and OK stores what
// they show: a line edit (a column's caption) and a memo (a row's note).
TEST_F(StorableTexts, ADialogFieldShowsAndStoresWhatAFileHolds)
{
    const int column = ColumnOfKind(chart(), ET::etTaskName);
    chart()->Repaint();
    const QPoint at = CenterOf(PaintedCellRect(chart(), TaskName()));
    // Move, press and release on the task-name cell make it the current column, which the column
    // dialog below edits.
    SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
    SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(form->CurrentColumnIndex, column);
    QGuiApplication::clipboard()->setText(Typed);
    // One runner answers both dialogs, telling them apart by type; any other dialog fails the
    // check and is cancelled.
    TDialogRunnerGuard runner([&](QDialog* d) {
        QWidget* field = nullptr;
        std::function<QString()> shown;
        if (auto* columnDialog = dynamic_cast<TfrmCol_Edit*>(d)) {
            field = columnDialog->Edit1;
            shown = [columnDialog] { return columnDialog->Edit1->text(); };
        } else if (auto* rowDialog = dynamic_cast<TfrmRowEdit*>(d)) {
            field = rowDialog->MemoNote;
            shown = [rowDialog] { return rowDialog->MemoNote->toPlainText(); };
        }
        EXPECT_NE(field, nullptr);
        if (!field)
            return mrCancel;
        d->show();
        field->setFocus();
        // Ctrl+A before Ctrl+V makes the paste replace the field's whole content instead of adding
        // to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), Stored);
        EXPECT_TRUE(testutil::SaveScreenshot(d, QStringLiteral("storable_text_%1").arg(d->metaObject()->className())));
        return static_cast<TPropertyDialog*>(d)->PressOK() ? mrOk : mrCancel;
    });
    // The column dialog comes first, for the current column; then row 0 is selected and the row
    // dialog is opened for it.
    QTest::mouseClick(RibbonCommand(*form, "scButton2"), Qt::LeftButton);
    chart()->Selection()->SelectRow(0);
    QTest::mouseClick(RibbonCommand(*form, "scButton35"), Qt::LeftButton);
    EXPECT_EQ(chart()->Columns()->Items(column)->Caption(), Stored);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->Note(), Stored);
    SaveAndOpen();
    EXPECT_EQ(chart()->Columns()->Items(column)->Caption(), Stored);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->Note(), Stored);
}

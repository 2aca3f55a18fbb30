// The chart's keys: selection moves, cancelling a mouse operation, inserting and deleting at
// the object under the mouse, and opening the in-place editor.

#include "ganttchart.h"

#include <QKeyEvent>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"

namespace {

// Characters that start the in-place editor when typed, compared in upper case.
bool IsTypingCharacter(QChar AChar)
{
    // The argument is upper-cased before the search, so lower-case letters match through their
    // upper-case forms here.
    static const QString chars =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789!?%&/()=*_:;+#-.,@\"`\u00B4\u00DF\u00DC\u00D6\u00C4");
    return chars.contains(AChar.toUpper());
}

} // namespace

void TGanttChart::keyPressEvent(QKeyEvent* event)
{
    // A key without a mapping gives 0 and skips KeyDown. Only single-character text goes to
    // KeyPress, and the event is always accepted, so it is not passed on.
    int key = VirtualKeyFromQt(event->key());
    if (key != 0)
        KeyDown(key, ShiftStateFromQt(event->modifiers()));
    const QString text = event->text();
    if (text.size() == 1) {
        QChar ch = text.at(0);
        KeyPress(ch);
    }
    event->accept();
}

void TGanttChart::KeyDown(int& Key, TShiftState Shift)
{
    // A handler can set Key to 0 to stop the chart's own handling.
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (Key == 0)
        return;
    // Shift widens the selection only for the four arrow keys; the other moves ignore it.
    const bool addToSelection = Shift.Contains(TShiftStateItem::ssShift);
    switch (Key) {
    case VK::UP:
        FSelection->SelectionMoveUp(addToSelection);
        break;
    case VK::DOWN:
        FSelection->SelectionMoveDown(addToSelection);
        break;
    case VK::LEFT:
        FSelection->SelectionMoveLeft(addToSelection);
        break;
    case VK::RIGHT:
        FSelection->SelectionMoveRight(addToSelection);
        break;
    case VK::HOME:
        FSelection->SelectionMoveFirstColumn();
        break;
    case VK::END:
        FSelection->SelectionMoveLastColumn();
        break;
    case VK::NEXT:
        FSelection->SelectionMovePageDown();
        break;
    case VK::PRIOR:
        FSelection->SelectionMovePageUp();
        break;
    case VK::ESCAPE:
        CancelOperation();
        break;
    case VK::F2:
        KeyInvokeTreeEditor();
        break;
    case VK::INSERT:
        if (FOptionsBehavior->InsertRows())
            InsertRowAtHotObject();
        break;
    case VK::DELETE_:
        DeleteAtHotObject();
        break;
    default:
        break;
    }
}

void TGanttChart::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    // A handler can clear Key to stop the chart's own handling.
    if (Key.isNull())
        return;
    // A typing character opens the editor with that character; Enter opens it without one.
    if (FOptionsBehavior->TreeCellEditOnTyping() && IsTypingCharacter(Key))
        KeyInvokeTreeEditorWithChar(Key);
    if (Key == QChar(u'\r') && FOptionsBehavior->TreeCellEditOnEnter())
        KeyInvokeTreeEditor();
}

void TGanttChart::InsertRowAtHotObject()
{
    TGanttRow* hotRow = nullptr;
    // The last hot object chooses the action: nothing appends a row through AddRow, and a row or a
    // cell inserts a row at that row's absolute index. Any other hit does nothing.
    switch (FMouse.LastHot().Kind) {
    case THitKind::hkNothing:
        FDataController->AddRow();
        return;
    case THitKind::hkRow:
        hotRow = FMouse.LastHot().As<TGanttRow>();
        break;
    case THitKind::hkCell:
        hotRow = GetAbsoluteGanttRow(FMouse.LastHot().As<TGanttCell>()->AbsoluteRowIndex());
        break;
    default:
        break;
    }
    if (!hotRow)
        return;
    TChartUpdateGuard update(this);
    // The new row copies its look from the row it was inserted at.
    if (TGanttRow* made = FDataController->InsertAbsoluteRow(hotRow->AbsoluteIndex()))
        made->ApplyVisualFrom(hotRow);
}

void TGanttChart::DeleteAtHotObject()
{
    if (FOptionsBehavior->DeleteBars()) {
        if (TGanttBaseBar* bar = FMouse.LastHot().Bar()) {
            // The data controller records the removal only when no handler refuses it.
            const TGanttBarType kind = bar->BarType();
            // Shadow bars are never removed, but the last hot object is still cleared and the
            // chart updated.
            if (kind != TGanttBarType::btShadowTaskBar && kind != TGanttBarType::btShadowProgressBar)
                FDataController->RemoveBar(bar, false);
            FMouse.SetLastHot(nullptr);
            Update();
        }
    }
    // A connection is deleted only while it is still marked selected.
    if (FOptionsBehavior->DeleteConnections() && FSelection->SelectedConnection() &&
        FSelection->SelectedConnection()->Selected()) {
        // The same operation as the ribbon's delete-link command.
        FDataController->RemoveLink(FSelection->SelectedConnection());
        FSelection->SetSelectedConnection(nullptr);
        Update();
    }
    if (FOptionsBehavior->DeleteCellContent() && FMouse.LastHot().Kind == THitKind::hkCell) {
        std::vector<TGanttCell*> allowed;
        // Cells a handler refuses, or whose column is read-only, are left untouched; the rest are
        // cleared together.
        for (TGanttCell* cell : FSelection->SelectedCells()) {
            bool canEdit = true;
            if (OnCellAllowEdit)
                OnCellAllowEdit(cell, canEdit);
            const TGanttColumn* column = FDataController->ColumnOfCell(cell);
            if (canEdit && !(column && column->ReadOnly()))
                allowed.push_back(cell);
        }
        // Nothing to clear records nothing.
        FDataController->ClearCellContents(allowed, FSelection.get());
    }
    // Rows are deleted only when a row, not a cell, was last under the mouse.
    if (FOptionsBehavior->DeleteRows() && FMouse.LastHot().Kind == THitKind::hkRow) {
        TChartUpdateGuard update(this);
        FDataController->DeleteSelectedRows(false);
    }
}

void TGanttChart::CancelOperation()
{
    // Ending the drag comes first, then the operation and draft objects are dropped; cursors are
    // reset on both the widget and the screen, the pressed object is cleared and the chart
    // repaints at once.
    EndDrag();
    ClearOpBars();
    FDataController->FreeOpConnections();
    ResetOpActiveFlags();
    FreeDraftConnection();
    ClearDraftBars();
    setCursor(ChartCursor(crDefault));
    SetScreenCursor(crDefault);
    FMouse.SetPressed(nullptr);
    Repaint();
}

void TGanttChart::KeyInvokeTreeEditorWithChar(QChar AChar)
{
    if (FOptionsBehavior->TreeCellEditOnTyping())
        InvokeTreeEditor(FSelection->GetFirstSelectedCell(), AChar);
}

void TGanttChart::KeyInvokeTreeEditor()
{
    // Opens the editor on the first selected cell; InvokeTreeEditor ignores a null cell and
    // read-only columns.
    InvokeTreeEditor(FSelection->GetFirstSelectedCell());
}

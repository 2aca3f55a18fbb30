// The chart's event handlers, and undo and redo with their history lists.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "gantttextbars.h"
#include "ganttundoredo.h"
#include "main_frm.h"

// Each assignment replaces the chart's handler for that event, and each lambda drops the arguments
// its window handler does not take (button, coordinates, and for some events the shift state).
// Running this twice leaves one handler per event.
void TfrmMain::BindChartEvents()
{
    TGanttChart* chart = GanttChart1;
    chart->OnAfterBarAdd = [this](TGanttBaseBar* Bar) { GanttChart1AfterBarAdd(Bar); };
    // The chart reports a press on a bar for task bars only; a double click on any other bar
    // kind comes with the press on the object, so that every bar kind's dialog opens.
    chart->OnGanttObjectMouseDown = [this](TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
        const auto* bar = dynamic_cast<TGanttBaseBar*>(Sender);
        if (!bar)
            return;
        // Only the kinds listed go to the window's bar handler here. Any other kind falls to
        // default and does nothing, leaving it to OnBarMouseDown below.
        switch (bar->BarType()) {
        case TGanttBarType::btProgressBar:
        case TGanttBarType::btMileStoneBar:
        case TGanttBarType::btTextBar:
        case TGanttBarType::btImageBar:
        case TGanttBarType::btSummaryBar: GanttChart1BarMouseDown(Sender, Shift); break;
        default: break;
        }
    };
    chart->OnBarMouseDown = [this](TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
        GanttChart1BarMouseDown(Sender, Shift);
    };
    chart->OnCellMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) {
        GanttChart1CellMouseDown(Sender);
    };
    chart->OnColumnHeaderMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) {
        GanttChart1ColumnHeaderMouseDown(Sender);
    };
    chart->OnIndicatorColumnHeaderMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) {
        GanttChart1IndicatorColumnHeaderMouseDown(Sender);
    };
    // The cell and row lists the chart passes are not used; the window handler takes no arguments.
    chart->OnSelectionChanged = [this](TObject*, const std::vector<TGanttCell*>&, const std::vector<TGanttRow*>&) {
        GanttChart1SelectionChanged();
    };
    chart->OnSplitterMoved = [this](TObject*) { GanttChart1SplitterMoved(); };
    // The shown tree width is bounded by the chart's width, so the spin edit follows resizes too.
    chart->OnResize = [this](TObject*) { GanttChart1SplitterMoved(); };
    chart->OnUndoRedoStackChanged = [this](TObject*) { RefreshUndoRedoMenus(); };
    chart->OnCellStartEditing = [this](TGanttCell* Cell) { GanttChart1CellStartEditing(Cell); };
    // AValue and AText are references, so whatever the window's validator writes into them reaches
    // the chart.
    chart->OnCellValidate = [this](TGanttCell* Cell, QVariant& AValue, QString& AText) {
        GanttChart1CellValidate(Cell, AValue, AText);
    };
    // ACreate and AAutoResolve are references, so the window's handler can set what the chart does
    // with the accepted link.
    chart->OnAfterConnectionAccepted = [this](TObject* Sender, TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo,
                                              TBarConnectionType AType, bool& ACreate, bool& AAutoResolve) {
        GanttChart1AfterConnectionAccepted(Sender, BarFrom, BarTo, AType, ACreate, AAutoResolve);
    };
    chart->OnAfterLinkRemoved = [this](TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo) {
        GanttChart1AfterLinkRemoved(BarFrom, BarTo);
    };
}

// Keeps the bar-style box in step with the kind of bar just added. An image bar shows index 4 and
// a text bar index 3; any other kind leaves the box as it was.
void TfrmMain::GanttChart1AfterBarAdd(TGanttBaseBar* Bar)
{
    if (!Bar)
        return;
    // The controller gave the bar its defaults; the box shows the kind, without changing the
    // kind that drawing makes.
    const QSignalBlocker blocker(CBBarStyle);
    // The image test comes first, so a bar that is both an image bar and a text bar shows index 4.
    if (dynamic_cast<TGanttImageBar*>(Bar))
        CBBarStyle->setCurrentIndex(4);
    else if (dynamic_cast<TGanttTextBar*>(Bar))
        CBBarStyle->setCurrentIndex(3);
}

// Only a double click acts. EditBar returns once its dialog has closed, and the chart's current
// operation is cancelled whether or not Sender was a bar.
void TfrmMain::GanttChart1BarMouseDown(TObject* Sender, TShiftState Shift)
{
    if (!Shift.Contains(TShiftStateItem::ssDouble))
        return;
    if (dynamic_cast<TGanttBaseBar*>(Sender))
        EditBar(Sender);
    GanttChart1->CancelOperation();
}

// Remembers the column of the first selected cell for ColumnSettingsClick. With no selected cell,
// the last remembered column stays.
void TfrmMain::GanttChart1CellMouseDown(TObject* Sender)
{
    if (!dynamic_cast<TGanttCell*>(Sender))
        return;
    if (const TGanttCell* first = GanttChart1->Selection()->GetFirstSelectedCell())
        CurrentColumnIndex = first->ColumnIndex();
}

// A press on a column header cancels the chart's current operation. It then makes that column the
// one ColumnSettingsClick edits.
void TfrmMain::GanttChart1ColumnHeaderMouseDown(TObject* Sender)
{
    auto* column = dynamic_cast<TGanttColumn*>(Sender);
    if (!column)
        return;
    GanttChart1->CancelOperation();
    CurrentColumnIndex = column->Index();
}

// -1 marks the row-number column. ColumnSettingsClick opens the indicator column's dialog for it.
void TfrmMain::GanttChart1IndicatorColumnHeaderMouseDown(TObject* Sender)
{
    if (!dynamic_cast<TGanttIndicatorColumn*>(Sender))
        return;
    GanttChart1->CancelOperation();
    CurrentColumnIndex = -1;
}

void TfrmMain::GanttChart1SelectionChanged()
{
    SelectionToFontControls();
}

// scSpinEdit1's valueChanged runs scSpinEdit1Change, so the blocker keeps this echo from writing
// the width back into the chart. The box clamps to its range 0..10000, so a width of 12000 shows
// as 10000.
void TfrmMain::GanttChart1SplitterMoved()
{
    const QSignalBlocker blocker(scSpinEdit1);
    scSpinEdit1->setValue(GanttChart1->TreeWidth());
}

// --- Undo and redo --------------------------------------------------------------------------------

void TfrmMain::acUndoExecute()
{
    // The snapshot brings the links back with the colours they had.
    GanttChart1->UndoRedoStack()->Undo();
}

void TfrmMain::acRedoExecute()
{
    GanttChart1->UndoRedoStack()->Redo();
}

// Rebuilds both history menus from the chart's stack and sets the enabled state of the actions and
// ribbon buttons from them. Undo1 is made in CreateRibbon; until then there is nothing to fill.
void TfrmMain::RefreshUndoRedoMenus()
{
    if (!Undo1)
        return;
    const TGanttUndoRedoStack* stack = GanttChart1->UndoRedoStack();
    auto fill = [this](QMenu* AMenu, const TUndoRedoStackArray& AEntries, bool AUndo) {
        // The menu owns the actions made by addAction, so clear deletes the old entries together
        // with their connections.
        AMenu->clear();
        const int n = static_cast<int>(AEntries.size());
        // The newest entry on top, numbered by how many entries are newer than it.
        for (int i = n - 1; i >= 0; --i) {
            // Example with three entries: i = 2 is the newest and reads "(0) caption", while i = 0
            // reads "(2) caption". A click passes i, the index in the stack array, not the shown
            // number.
            QAction* item = AMenu->addAction(QStringLiteral("(%1)  %2").arg(n - i - 1).arg(AEntries[i]->Caption.Text()));
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, i, AUndo] {
                if (AUndo)
                    UndoToEntryClick(i);
                else
                    RedoToEntryClick(i);
            });
        }
        // An empty history greys out its submenu.
        AMenu->setEnabled(n > 0);
    };
    fill(Undo1, stack->UndoStack(), true);
    fill(Redo1, stack->RedoStack(), false);
    // Each action is enabled exactly when its history holds an entry. The ribbon buttons are set
    // from the actions, in addition to the enabledChanged link made in CreateRibbon.
    acUndo->setEnabled(!Undo1->isEmpty());
    acRedo->setEnabled(!Redo1->isEmpty());
    Command("UndoButton")->setEnabled(acUndo->isEnabled());
    Command("RedoButton")->setEnabled(acRedo->isEnabled());
}

// Ribbon clicks go through the action, so the button and Ctrl+Z take one path.
void TfrmMain::UndoClick()
{
    acUndo->trigger();
}

void TfrmMain::RedoClick()
{
    acRedo->trigger();
}

// ATag is the stack-array index stored by the history menu in RefreshUndoRedoMenus.
void TfrmMain::UndoToEntryClick(int ATag)
{
    GanttChart1->UndoRedoStack()->Undo(ATag);
}

void TfrmMain::RedoToEntryClick(int ATag)
{
    GanttChart1->UndoRedoStack()->Redo(ATag);
}

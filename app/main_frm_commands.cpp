// Row, column, bar and link commands of the Start page.

#include <QComboBox>
#include <unordered_set>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "main_frm.h"

namespace {

// The rows and every row below them.
void CollectSubtree(TGanttRow* ARow, std::vector<TGanttRow*>& AList)
{
    // The row goes in before its children, so AList comes out in pre-order: the row, then each
    // child's subtree in child order; the recursion is as deep as the tree.
    AList.push_back(ARow);
    for (int i = 0; i < ARow->ChildCount(); ++i)
        CollectSubtree(ARow->Child(i), AList);
}

} // namespace

void TfrmMain::AddRowClick()
{
    TGanttSelection* selection = GanttChart1->Selection();
    const TGanttCell* current = selection->GetFirstSelectedCell();
    // With no selected cell the new row gets the selection in its first column, index 0.
    const int column = current ? current->ColumnIndex() : 0;
    TGanttRow* row = GanttChart1->DataController()->AddRow();
    // Typing goes on in the new row, in the column the user was in.
    if (TGanttCell* cell = row ? row->GetGanttCell(column) : nullptr) {
        selection->SelectCell(cell);
        GanttChart1->MakeVisible(cell);
    }
    GanttChart1->Update();
}

void TfrmMain::InsertRow()
{
    TGanttDataController* controller = GanttChart1->DataController();
    TGanttRow* selected = GanttChart1->Selection()->GetFirstSelectedRow(true);
    // A selected row gives the new row its absolute index; with no row selected the new row is
    // appended, as in AddRowClick.
    TGanttRow* row = selected ? controller->InsertAbsoluteRow(selected->AbsoluteIndex()) : controller->AddRow();
    if (row)
        GanttChart1->MakeVisible(row);
}

void TfrmMain::DeleteSelectedRows()
{
    TGanttSelection* selection = GanttChart1->Selection();
    if (selection->SelectedRows().empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectRow));
        return;
    }
    // The delete takes partly selected rows and the subtrees of all of them: none of those may
    // carry a link end, or the link would be left pointing at a bar that is gone.
    TGanttDataController* controller = GanttChart1->DataController();
    // Both ends of every link go into one set of GUIDs, so each bar of the rows to delete is
    // checked against all links with one lookup.
    std::unordered_set<TGUID> linkEnds;
    for (int i = 0; i < controller->ConnectionsCount(); ++i) {
        const TBarConnection* link = controller->GetConnection(i);
        linkEnds.insert(link->BarFromGUID());
        linkEnds.insert(link->BarToGUID());
    }
    std::vector<TGanttRow*> doomed;
    for (TGanttRow* row : selection->SelectedRowsPartial())
        CollectSubtree(row, doomed);
    // A single bar that is a link end stops the whole delete before any row is removed, so rows
    // are either all deleted or none.
    for (const TGanttRow* row : doomed) {
        for (int b = 0; b < row->BarCount(); ++b) {
            if (linkEnds.count(row->Bar(b)->GUID())) {
                ShowWarning(ResStr(TResId::rsMainRowHasLink));
                return;
            }
        }
    }
    controller->DeleteSelectedRows(true);
}

void TfrmMain::UpgradeRows()
{
    // With nothing selected only the message is shown and the rows stay as they are.
    if (GanttChart1->Selection()->SelectedRows().empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectRow));
        return;
    }
    GanttChart1->DataController()->RowsUpgrade();
}

void TfrmMain::DowngradeRows()
{
    if (GanttChart1->Selection()->SelectedRows().empty())
        ShowInfo(ResStr(TResId::rsMainSelectRow));
    else
        GanttChart1->DataController()->RowsDowngrade();
    // The absolute rows are rebuilt after either branch, also when only the message was shown.
    GanttChart1->DataController()->RebuildAbsoluteRows();
}

void TfrmMain::AddColumnClick()
{
    // A refused edit keeps its editor and message, and no column is added.
    if (!StoreOpenEdit())
        return;
    GanttChart1->DataController()->AddColumn();
}

void TfrmMain::InsertColumnClick()
{
    if (!StoreOpenEdit())
        return;
    TGanttDataController* controller = GanttChart1->DataController();
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    // Without a selected cell the column goes to the end.
    if (TGanttColumn* column = controller->InsertColumn(cell ? cell->ColumnIndex() : -1,
                                                        TGanttColumnEditorType::etAutoStart,
                                                        ResStr(TResId::rsMainNewColumn)))
        GanttChart1->MakeVisible(column);
}

// Shared by the delete and move commands, so each of them stores the open edit first and asks for
// a cell in the same way.
const TGanttCell* TfrmMain::CellOfColumnCommand()
{
    if (!StoreOpenEdit())
        return nullptr;
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    if (!cell)
        ShowInfo(ResStr(TResId::rsMainSelectColumn));
    return cell;
}

void TfrmMain::DeleteColumnClick()
{
    if (const TGanttCell* cell = CellOfColumnCommand())
        GanttChart1->DataController()->DeleteColumn(cell->ColumnIndex());
}

void TfrmMain::MoveSelectedColumn(int ADelta)
{
    const TGanttCell* cell = CellOfColumnCommand();
    if (!cell)
        return;
    // The first column does not move left, nor the last one right.
    const int from = cell->ColumnIndex();
    const int to = from + ADelta;
    // A negative start index is refused as well. With five columns, index 4 moving right gives 5,
    // which is not below 5, and index 0 moving left gives -1, so both return without a move.
    if (from < 0 || to < 0 || to >= GanttChart1->DataController()->ColCount())
        return;
    GanttChart1->DataController()->MoveColumn(from, to);
}

void TfrmMain::MoveColumnLeftClick()
{
    MoveSelectedColumn(-1);
}

void TfrmMain::MoveColumnRightClick()
{
    MoveSelectedColumn(1);
}

void TfrmMain::CBBarStyleChange()
{
    // The combo index picks the kind from this table: index 2 gives nbMileStoneBar. An index of -1
    // (no item) or one past 4 leaves the chart's drag type unchanged.
    static constexpr TCreateNewBarType kinds[] = {TCreateNewBarType::nbTaskBar, TCreateNewBarType::nbProgressBar,
                                                   TCreateNewBarType::nbMileStoneBar, TCreateNewBarType::nbTextBar,
                                                   TCreateNewBarType::nbImageBar};
    const int index = CBBarStyle->currentIndex();
    if (index >= 0 && index < 5)
        GanttChart1->GanttChartView()->SetDragNewBarType(kinds[index]);
}

void TfrmMain::DeleteBarsClick()
{
    const std::vector<TGanttBaseBar*> bars = GanttChart1->Selection()->SelectedBars();
    if (bars.empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectBar));
        return;
    }
    // All selected bars go in one call rather than one at a time.
    GanttChart1->DataController()->RemoveBars(bars, false);
}

void TfrmMain::DeleteBar()
{
    // The pop-up deletes only the first selected bar, even when several are selected.
    TGanttBaseBar* bar = GanttChart1->Selection()->GetFirstSelectedBar();
    if (!bar)
        return;
    // The guard stays in place for the remove and ends when the function returns.
    TChartUpdateGuard update(GanttChart1);
    GanttChart1->DataController()->RemoveBar(bar, false);
}

void TfrmMain::DeleteLinkClick()
{
    TGanttSelection* selection = GanttChart1->Selection();
    TBarConnection* link = selection->SelectedConnection();
    // A connection the selection still holds but that is no longer selected counts as none.
    if (!link || !link->Selected()) {
        ShowInfo(ResStr(TResId::rsMainSelectConnection));
        return;
    }
    // The predecessor cells follow through the chart's link-removed event.
    GanttChart1->DataController()->RemoveLink(link);
    GanttChart1->Update();
}

void TfrmMain::bnClearAll()
{
    // An empty chart is left as it is, so the clear and its update run only when there is at least
    // one row.
    if (GanttChart1->AbsoluteRowCount() == 0)
        return;
    TChartUpdateGuard update(GanttChart1);
    GanttChart1->DataController()->Clear();
}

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
    AList.push_back(ARow);
    for (int i = 0; i < ARow->ChildCount(); ++i)
        CollectSubtree(ARow->Child(i), AList);
}

} // namespace

void TfrmMain::acAddRowExecute()
{
    TGanttSelection* selection = GanttChart1->Selection();
    const TGanttCell* current = selection->GetFirstSelectedCell();
    const int column = current ? current->ColumnIndex() : 0;
    TGanttRow* row = GanttChart1->DataController()->AddRow();
    // Typing goes on in the new row, in the column the user was in.
    if (TGanttCell* cell = row ? row->GetGanttCell(column) : nullptr) {
        selection->SelectCell(cell);
        GanttChart1->DataController()->MakeVisible(cell);
    }
    GanttChart1->Update();
}

void TfrmMain::InsertRow()
{
    TGanttDataController* controller = GanttChart1->DataController();
    TGanttRow* selected = GanttChart1->Selection()->GetFirstSelectedRow(true);
    TGanttRow* row = selected ? controller->InsertAbsoluteRow(selected->AbsoluteIndex()) : controller->AddRow();
    if (row)
        controller->MakeVisible(row);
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
    std::unordered_set<TGUID> linkEnds;
    for (int i = 0; i < controller->ConnectionsCount(); ++i) {
        const TBarConnection* link = controller->GetConnection(i);
        linkEnds.insert(link->BarFromGUID());
        linkEnds.insert(link->BarToGUID());
    }
    std::vector<TGanttRow*> doomed;
    for (TGanttRow* row : selection->SelectedRowsPartial())
        CollectSubtree(row, doomed);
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
    GanttChart1->DataController()->RebuildAbsoluteRows();
}

void TfrmMain::scButton28Click()
{
    if (GanttChart1->DataController()->AddColumn())
        SetModified(true);
}

void TfrmMain::scButton32Click()
{
    TGanttDataController* controller = GanttChart1->DataController();
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    TGanttColumn* column = cell ? controller->InsertColumn(cell->ColumnIndex()) : controller->AddColumn();
    if (!column)
        return;
    controller->MakeVisible(column);
    column->SetPropertySelector(TGanttColumnEditorType::etAutoStart);
    column->SetCaption(ResStr(TResId::rsMainNewColumn));
    SetModified(true);
}

void TfrmMain::scButton31Click()
{
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    if (!cell) {
        ShowInfo(ResStr(TResId::rsMainSelectColumn));
        return;
    }
    const int index = cell->ColumnIndex();
    GanttChart1->GetGanttColumn(index)->OnButtonClicked = nullptr;
    GanttChart1->DataController()->DeleteColumn(index);
    SetModified(true);
}

void TfrmMain::MoveSelectedColumn(int ADelta)
{
    const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    if (!cell) {
        ShowInfo(ResStr(TResId::rsMainSelectColumn));
        return;
    }
    // The first column does not move left, nor the last one right.
    const int from = cell->ColumnIndex();
    const int to = from + ADelta;
    if (from < 0 || to < 0 || to >= GanttChart1->DataController()->ColCount())
        return;
    GanttChart1->DataController()->MoveColumn(from, to);
    SetModified(true);
}

void TfrmMain::scButton30Click()
{
    MoveSelectedColumn(-1);
}

void TfrmMain::scButton29Click()
{
    MoveSelectedColumn(1);
}

void TfrmMain::CBBarStyleChange()
{
    static constexpr TCreateNewBarType kinds[] = {TCreateNewBarType::nbTaskBar, TCreateNewBarType::nbProgressBar,
                                                   TCreateNewBarType::nbMileStoneBar, TCreateNewBarType::nbTextBar,
                                                   TCreateNewBarType::nbImageBar};
    const int index = CBBarStyle->currentIndex();
    if (index >= 0 && index < 5)
        GanttChart1->GanttChartView()->SetDragNewBarType(kinds[index]);
}

void TfrmMain::scButton6Click()
{
    const std::vector<TGanttBaseBar*> bars = GanttChart1->Selection()->SelectedBars();
    if (bars.empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectBar));
        return;
    }
    // A summary bar takes the bars below it along: remove by GUID, so that a bar already gone
    // is skipped.
    std::vector<TGUID> guids;
    for (const TGanttBaseBar* bar : bars)
        guids.push_back(bar->GUID());
    for (const TGUID& guid : guids)
        if (TGanttBaseBar* bar = GanttChart1->FindBarByGUID(guid))
            GanttChart1->DataController()->RemoveBar(bar, false);
}

void TfrmMain::DeleteBar()
{
    TGanttBaseBar* bar = GanttChart1->Selection()->GetFirstSelectedBar();
    if (!bar)
        return;
    TChartUpdateGuard update(GanttChart1);
    GanttChart1->DataController()->RemoveBar(bar, false);
}

void TfrmMain::scButton7Click()
{
    TGanttSelection* selection = GanttChart1->Selection();
    TBarConnection* link = selection->SelectedConnection;
    if (!link || !link->Selected()) {
        ShowInfo(ResStr(TResId::rsMainSelectConnection));
        return;
    }
    TGanttDataController* controller = GanttChart1->DataController();
    switch (GanttChart1->GraphType()) {
    case TGraphType::gtGantt: {
        const TGanttBaseBar* from = link->BarFrom();
        const TGanttBaseBar* to = link->BarTo();
        TGanttRow* successor = to ? to->Row() : nullptr;
        const int n = from && from->Row() ? from->Row()->AbsoluteIndex() + 1 : 0;
        if (!controller->RemoveConnection(link))
            break;
        selection->SelectedConnection = nullptr;
        // The predecessor cells follow only once the link is gone, in every before-work
        // column; the link's undo entry restores them with it.
        if (successor && n > 0) {
            TUndoBlockGuard block(GanttChart1->UndoRedoStack());
            for (int c = 0; c < controller->ColCount(); ++c) {
                if (GanttChart1->GetGanttColumn(c)->PropertySelector() != TGanttColumnEditorType::etBeforeWork)
                    continue;
                TGanttCell* cell = successor->Cells(c);
                if (!cell)
                    continue;
                const QString text = RemoveRowNumber(cell->Text(), n);
                if (text != cell->Text()) {
                    cell->SetValue(text);
                    cell->SetText(text);
                }
            }
        }
        break;
    }
    case TGraphType::gtPert:
        if (auto* pert = dynamic_cast<TPertBarConnection*>(link))
            controller->RemovePertConnection(pert);
        selection->SelectedConnection = nullptr;
        break;
    case TGraphType::gtAOA:
        if (auto* aoa = dynamic_cast<TAOABarConnection*>(link))
            controller->RemoveAOAConnection(aoa);
        selection->SelectedConnection = nullptr;
        break;
    case TGraphType::gtDca:
        if (auto* dca = dynamic_cast<TDcaBarConnection*>(link))
            controller->RemoveDcaConnection(dca);
        selection->SelectedConnection = nullptr;
        break;
    default:
        break;
    }
    GanttChart1->Update();
}

void TfrmMain::bnClearAll()
{
    if (GanttChart1->AbsoluteRowCount() == 0)
        return;
    TChartUpdateGuard update(GanttChart1);
    GanttChart1->DataController()->Clear();
}

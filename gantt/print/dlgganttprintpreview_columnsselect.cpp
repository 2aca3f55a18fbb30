/*
 * Fills, reads and applies the check list of printable columns. The row order ties the three
 * methods together: row 0 is the indicator column, then one row per column whose flag in
 * AInitialVisibleStates is set, in column order, and GetColStates walks the same flags with a
 * second index to match rows back to columns. APrintableCols holds one answer per flag;
 * SetUp_Columns fills it from the chart so that columns not offered keep their flag, and
 * ApplyColStates writes every answer back to the chart.
 */
#include "dlgganttprintpreview_columnsselect.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttresources.h"

namespace {

void AddCheckItem(QListWidget* AList, const QString& ACaption, bool AChecked)
{
    auto* item = new QListWidgetItem(ACaption, AList);
    // Items can be checked and selected but not edited.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmColumnsSelect::TfrmColumnsSelect(QWidget* AOwner)
    : TPrintDialogFrame(AOwner), lbHeading(new QLabel(Client())), lbPrompt(new QLabel(Client())),
      clbColumns(new QListWidget(Client()))
{
    QFont heading = lbHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lbHeading->setFont(heading);
    lbPrompt->setWordWrap(true);
    ClientLayout()->addWidget(lbHeading);
    ClientLayout()->addWidget(lbPrompt);
    ClientLayout()->addWidget(clbColumns, 1);
    setMinimumSize(360, 420);
    LocalizeDlg();
}

void TfrmColumnsSelect::LocalizeDlg()
{
    setWindowTitle(ResStr(TResId::rsPrintColumnsSelectCaption));
    lbHeading->setText(ResStr(TResId::rsPrintColumnsSelectCaption));
    lbPrompt->setText(ResStr(TResId::rsPrintColumnsSelectPrompt));
}

void TfrmColumnsSelect::SetUp_Columns(TGanttChart* AGantt, const std::vector<bool>& AInitialVisibleStates)
{
    clbColumns->clear();
    const size_t n = AInitialVisibleStates.size();
    APrintableCols.assign(n, false);
    // The indicator row's check follows the column's visibility, while the stored answer
    // AIndicatorState starts from its printable flag.
    AddCheckItem(clbColumns, AGantt->IndicatorColumn()->Caption(), AGantt->IndicatorColumn()->Visible());
    AIndicatorState = AGantt->IndicatorColumn()->Printable();
    TGanttColumns* columns = AGantt->Columns();
    // The loop stops at the shorter of the flag vector and the chart's column list; answers beyond
    // the chart stay false.
    for (size_t j = 0; j < n && static_cast<int>(j) < columns->Count(); ++j) {
        const TGanttColumn* column = columns->Items(static_cast<int>(j));
        APrintableCols[j] = column->Printable();
        if (AInitialVisibleStates[j])
            AddCheckItem(clbColumns, column->Caption(), column->Printable());
    }
}

void TfrmColumnsSelect::GetColStates(const std::vector<bool>& AInitialVisibleStates)
{
    const size_t n = AInitialVisibleStates.size();
    APrintableCols.resize(n, false);
    // An empty list, as before SetUp_Columns has run, leaves the answers unchanged.
    if (clbColumns->count() == 0)
        return;
    AIndicatorState = clbColumns->item(0)->checkState() == Qt::Checked;
    int k = 1;
    for (size_t j = 0; j < n; ++j) {
        // k moves only over offered columns: with flags true, false, true, rows 1 and 2 go to
        // columns 0 and 2, and column 1 keeps its answer.
        if (!AInitialVisibleStates[j] || k >= clbColumns->count())
            continue;
        APrintableCols[j] = clbColumns->item(k)->checkState() == Qt::Checked;
        ++k;
    }
}

void TfrmColumnsSelect::ApplyColStates(TGanttChart* AGantt) const
{
    AGantt->IndicatorColumn()->SetPrintable(AIndicatorState);
    TGanttColumns* columns = AGantt->Columns();
    // Answers beyond the chart's column count are not written.
    for (size_t j = 0; j < APrintableCols.size() && static_cast<int>(j) < columns->Count(); ++j)
        columns->Items(static_cast<int>(j))->SetPrintable(APrintableCols[j]);
}

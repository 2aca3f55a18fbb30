// Cell formatting, clipboard and colour commands: each is one call of a data-controller
// operation, which records one undo entry and marks the project modified when it changes
// something.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartcolors.h"
#include "ganttdatacontroller.h"
#include "ganttlegend.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "main_frm.h"

std::vector<TGanttCell*> TfrmMain::SelectedCells() const
{
    return GanttChart1->Selection()->SelectedCells();
}

void TfrmMain::SetCellColor(TColor Value)
{
    GanttChart1->DataController()->SetCellsColor(SelectedCells(), Value);
}

void TfrmMain::SetCellHorzAlignment(TCellHorzAlign Value)
{
    GanttChart1->DataController()->SetCellsHorzAlignment(SelectedCells(), Value);
}

void TfrmMain::SetCellVertAlignment(TCellVerticalAlign Value)
{
    GanttChart1->DataController()->SetCellsVertAlignment(SelectedCells(), Value);
}

void TfrmMain::AlignCellsHorizontally(int ATag)
{
    SetCellHorzAlignment(static_cast<TCellHorzAlign>(ATag));
}

void TfrmMain::AlignCellsVertically(int ATag)
{
    SetCellVertAlignment(static_cast<TCellVerticalAlign>(ATag));
}

void TfrmMain::SetCellFontName(const QString& Name)
{
    GanttChart1->DataController()->SetCellsFontName(SelectedCells(), Name);
}

void TfrmMain::SetCellFontColor(TColor Value)
{
    GanttChart1->DataController()->SetCellsFontColor(SelectedCells(), Value);
}

void TfrmMain::SetCellFontSize(int Value)
{
    GanttChart1->DataController()->SetCellsFontSize(SelectedCells(), Value);
}

void TfrmMain::SetCellFontStyle(TFontStyles Styles, bool Add)
{
    GanttChart1->DataController()->SetCellsFontStyle(SelectedCells(), Styles, Add);
}

void TfrmMain::cbFontNamesChange()
{
    if (!cbFontNames->currentText().isEmpty())
        SetCellFontName(cbFontNames->currentText());
}

void TfrmMain::cbFontSizeChange()
{
    bool ok = false;
    const int size = cbFontSize->currentText().trimmed().toInt(&ok);
    if (ok && size > 0)
        SetCellFontSize(size);
}

// A click with no cell selected changes nothing, its toggle included.
void TfrmMain::ToggleCellStyle(bool& AToggle, TFontStyle AStyle)
{
    if (GanttChart1->Selection()->SelectedCells().empty())
        return;
    AToggle = !AToggle;
    SetCellFontStyle(TFontStyles{AStyle}, AToggle);
}

void TfrmMain::BoldClick()
{
    ToggleCellStyle(BoldToggle, TFontStyle::fsBold);
}

void TfrmMain::ItalicClick()
{
    ToggleCellStyle(ItalicToggle, TFontStyle::fsItalic);
}

void TfrmMain::UnderlineClick()
{
    ToggleCellStyle(UnderlineToggle, TFontStyle::fsUnderline);
}

// --- Clipboard ----------------------------------------------------------------------------------

void TfrmMain::CutClick()
{
    GanttChart1->DataController()->CutCell(GanttChart1->Selection()->GetFirstSelectedCell());
}

void TfrmMain::CopyClick()
{
    // Copying changes nothing of the project.
    if (const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell())
        cell->Copy();
}

void TfrmMain::PasteClick()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // Each column reads the text as it reads a typed value; a paste it cannot take changes no
    // cell and says so once.
    // Thousands of cells take a while; a cancelled paste leaves the project as it was.
    const std::vector<TGanttCell*> cells = GanttChart1->Selection()->SelectedCells();
    QString failure;
    {
        TBulkProgress progress(this, ResStr(TResId::rsMainPaste), ResStr(TResId::rsPastingCells),
                               static_cast<int>(cells.size()), ProgressAfterMs);
        GanttChart1->DataController()->PasteCellText(cells, data->text(), TUndoCaption(TResId::rsUndoCellAlignment),
                                                     failure, [&](int done, int) { return progress.Step(done); });
    }
    // Said once the progress window is gone, never under it.
    if (!failure.isEmpty())
        ShowWarning(failure);
}

// --- Colour commands of the project tab -----------------------------------------------------------

void TfrmMain::ApplyChartColor(TChartColor AWhich)
{
    TColor color;
    if (PickColor(color))
        GanttChart1->DataController()->SetChartColor(AWhich, color);
}

void TfrmMain::EmptyAreaColorClick()
{
    ApplyChartColor(TChartColor::ccTableArea);
}

void TfrmMain::RowColorClick()
{
    const std::vector<TGanttRow*> rows = GanttChart1->Selection()->SelectedRows();
    if (rows.empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectRow));
        return;
    }
    TColor color;
    if (PickColor(color))
        GanttChart1->DataController()->SetRowsColor(rows, color);
}

void TfrmMain::FrameColorClick()
{
    ApplyChartColor(TChartColor::ccGridLineBorder);
}

void TfrmMain::SoftGridColorClick()
{
    ApplyChartColor(TChartColor::ccGridLineSoft);
}

void TfrmMain::GridLineColorClick()
{
    ApplyChartColor(TChartColor::ccGridLine);
}

void TfrmMain::PertGridColorClick()
{
    ApplyChartColor(TChartColor::ccPertGrid);
}

void TfrmMain::LegendFrameColorClick()
{
    ApplyChartColor(TChartColor::ccLegendBorder);
}

void TfrmMain::LegendColorClick()
{
    ApplyChartColor(TChartColor::ccLegend);
}

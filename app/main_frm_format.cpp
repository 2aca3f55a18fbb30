// Cell formatting, clipboard and colour commands. Each change that alters the project records
// one undo entry and marks the project modified; a command that changes nothing records
// nothing.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttlegend.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "pertchartview.h"

void TfrmMain::FormatSelectedCells(TResId ACaption, const std::function<void(TGanttCell*)>& AChange)
{
    const std::vector<TGanttCell*> cells = GanttChart1->Selection()->SelectedCells();
    if (cells.empty())
        return;
    GanttChart1->UndoRedoStack()->PushUndo(ACaption);
    {
        TChartUpdateGuard update(GanttChart1);
        TUndoBlockGuard block(GanttChart1->UndoRedoStack());
        for (TGanttCell* cell : cells)
            AChange(cell);
    }
    SetModified(true);
}

void TfrmMain::SetCellColor(TColor Value)
{
    FormatSelectedCells(TResId::rsUndoCellColor, [Value](TGanttCell* cell) { cell->SetColor(Value); });
}

void TfrmMain::SetCellHorzAlignment(TCellHorzAlign Value)
{
    FormatSelectedCells(TResId::rsUndoCellAlignment, [Value](TGanttCell* cell) { cell->SetHorzAlignment(Value); });
}

void TfrmMain::SetCellVertAlignment(TCellVerticalAlign Value)
{
    FormatSelectedCells(TResId::rsUndoCellAlignment, [Value](TGanttCell* cell) { cell->SetVertAlignment(Value); });
}

void TfrmMain::SetCellFontName(const QString& Name)
{
    FormatSelectedCells(TResId::rsUndoFont, [&Name](TGanttCell* cell) {
        TFont font = cell->Font();
        font.Name = Name;
        cell->SetFont(font);
    });
}

void TfrmMain::SetCellFontColor(TColor Value)
{
    FormatSelectedCells(TResId::rsUndoFontColor, [Value](TGanttCell* cell) {
        TFont font = cell->Font();
        font.Color = Value;
        cell->SetFont(font);
    });
}

void TfrmMain::SetCellFontSize(int Value)
{
    FormatSelectedCells(TResId::rsUndoFontSize, [Value](TGanttCell* cell) {
        TFont font = cell->Font();
        font.SetSize(Value);
        cell->SetFont(font);
    });
}

void TfrmMain::SetCellFontStyle(TFontStyles Styles, bool Add)
{
    FormatSelectedCells(TResId::rsUndoFontStyle, [Styles, Add](TGanttCell* cell) {
        TFont font = cell->Font();
        font.Style = Add ? font.Style + Styles : font.Style - Styles;
        cell->SetFont(font);
    });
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

void TfrmMain::scButton4Click()
{
    ToggleCellStyle(BoldToggle, TFontStyle::fsBold);
}

void TfrmMain::scButton11Click()
{
    ToggleCellStyle(ItalicToggle, TFontStyle::fsItalic);
}

void TfrmMain::scButton17Click()
{
    ToggleCellStyle(UnderlineToggle, TFontStyle::fsUnderline);
}

// --- Clipboard ----------------------------------------------------------------------------------

void TfrmMain::Cut_ButtonClick()
{
    TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell();
    if (!cell)
        return;
    if (cell->Text().isEmpty() && cell->Value().isNull()) {
        cell->Copy();
        return;
    }
    GanttChart1->UndoRedoStack()->PushUndo(TResId::rsUndoCellAlignment);
    {
        TChartUpdateGuard update(GanttChart1);
        TUndoBlockGuard block(GanttChart1->UndoRedoStack());
        cell->cut();
    }
    SetModified(true);
}

void TfrmMain::scButton40Click()
{
    // Copying changes nothing of the project.
    if (const TGanttCell* cell = GanttChart1->Selection()->GetFirstSelectedCell())
        cell->Copy();
}

void TfrmMain::scButton43Click()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    FormatSelectedCells(TResId::rsUndoCellAlignment, [](TGanttCell* cell) { cell->Paste(); });
}

// --- Colour commands of the project tab -----------------------------------------------------------

void TfrmMain::ApplyChartColor(const std::function<void(TColor)>& AApply)
{
    TColor color;
    if (!PickColor(color))
        return;
    GanttChart1->UndoRedoStack()->PushUndo(TResId::rsUndoFontColor);
    {
        TChartUpdateGuard update(GanttChart1);
        TUndoBlockGuard block(GanttChart1->UndoRedoStack());
        AApply(color);
    }
    SetModified(true);
}

void TfrmMain::scButton33Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->SetColor(color); });
}

void TfrmMain::scButton5Click()
{
    if (GanttChart1->Selection()->SelectedRows().empty()) {
        ShowInfo(ResStr(TResId::rsMainSelectRow));
        return;
    }
    ApplyChartColor([this](TColor color) {
        for (TGanttRow* row : GanttChart1->Selection()->SelectedRows()) {
            row->SetColor(color);
            for (int c = 0; c < row->CellCount(); ++c)
                row->Cells(c)->SetColor(color);
        }
    });
}

void TfrmMain::scButton44Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->OptionsView()->SetGridLineBorderColor(color); });
}

void TfrmMain::scButton45Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->OptionsView()->SetGridLineSoftColor(color); });
}

void TfrmMain::scButton46Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->OptionsView()->SetGridLineColor(color); });
}

void TfrmMain::scButton48Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->PertChartView()->PertGridColor = color; });
    GanttChart1->Repaint();
}

void TfrmMain::scButton41Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->Legend()->BorderColor = color; });
}

void TfrmMain::scButton42Click()
{
    ApplyChartColor([this](TColor color) { GanttChart1->Legend()->Color = color; });
}

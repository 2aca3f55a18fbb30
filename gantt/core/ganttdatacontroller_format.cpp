// The formatting commands of the main window as operations: cell look, row colour, cut and
// paste of cell text, chart colours, and a column made with its kind and caption. Each is one
// undo entry and one notice, and none at all when it would change nothing.

#include <algorithm>

#include "ganttcell.h"
#include "ganttchartcolors.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

// The commands' captions are interface texts whose defaults are the commands' own names.
const TUndoCaption CellColorCaption{TResId::rsUndoCellColor};
// Both alignment commands use this one caption, so a horizontal and a vertical alignment change
// show the same entry text.
const TUndoCaption CellAlignmentCaption{TResId::rsUndoCellAlignment};
// One caption serves the font colour, the row colour and the chart colour commands.
const TUndoCaption ColorCaption{TResId::rsUndoFontColor};

// AApply on the items that AChanges, after one undo entry under ACaption and in one update;
// then the notice. Nothing at all when no item changes.
template <typename T>
bool ChangeEach(TCustomGanttChart* AChart, const std::vector<T*>& AItems, const TUndoCaption& ACaption,
                const std::function<bool(const T*)>& AChanges, const std::function<void(T*)>& AApply)
{
    // The changing items are gathered before anything is pushed, so a call where no item changes
    // leaves no undo entry and no notice; null items are skipped here and never reach AApply.
    std::vector<T*> changing;
    for (T* item : AItems)
        if (item && AChanges(item))
            changing.push_back(item);
    if (changing.empty())
        return false;
    // Without a stack the items still change, only without an entry.
    TGanttUndoRedoStack* stack = AChart->UndoRedoStack();
    if (stack)
        stack->PushUndo(ACaption);
    {
        // The single entry is already pushed, so every AApply call runs inside these guards, which
        // close before the notice below is sent.
        TChartUpdateGuard update(AChart);
        TUndoBlockGuard block(stack);
        for (T* item : changing)
            AApply(item);
    }
    // The notice carries the caption's text once for the whole batch, however many items changed.
    AChart->DoDataModified(AChart, ACaption.Text());
    return true;
}

} // namespace

// A thin wrapper over ChangeEach, so every cell command shares its rule of no entry and no notice
// when nothing changes.
bool TGanttDataController::FormatCells(const std::vector<TGanttCell*>& ACells, const TUndoCaption& ACaption,
                                       const std::function<bool(const TGanttCell*)>& AChanges,
                                       const std::function<void(TGanttCell*)>& AApply)
{
    return ChangeEach(FOwner, ACells, ACaption, AChanges, AApply);
}

bool TGanttDataController::FormatCellFonts(const std::vector<TGanttCell*>& ACells, const TUndoCaption& ACaption,
                                           const std::function<void(TFont&)>& AChange)
{
    // Builds a copy of the cell's font with AChange applied; it runs once to test the cell and
    // once to apply, so AChange must give the same font each time it is given the same font.
    auto changed = [&AChange](const TGanttCell* ACell) {
        TFont font = ACell->Font();
        AChange(font);
        return font;
    };
    // A cell counts as changing only when the altered copy differs from its present font, so
    // adding bold to a font that is already bold leaves that cell out.
    return FormatCells(
        ACells, ACaption, [&](const TGanttCell* cell) { return !(changed(cell) == cell->Font()); },
        [&](TGanttCell* cell) { cell->SetFont(changed(cell)); });
}

bool TGanttDataController::SetCellsColor(const std::vector<TGanttCell*>& ACells, TColor AValue)
{
    return FormatCells(
        ACells, CellColorCaption, [AValue](const TGanttCell* cell) { return cell->Color() != AValue; },
        [AValue](TGanttCell* cell) { cell->SetColor(AValue); });
}

bool TGanttDataController::SetCellsHorzAlignment(const std::vector<TGanttCell*>& ACells, TCellHorzAlign AValue)
{
    return FormatCells(
        ACells, CellAlignmentCaption, [AValue](const TGanttCell* cell) { return cell->HorzAlignment() != AValue; },
        [AValue](TGanttCell* cell) { cell->SetHorzAlignment(AValue); });
}

bool TGanttDataController::SetCellsVertAlignment(const std::vector<TGanttCell*>& ACells, TCellVerticalAlign AValue)
{
    return FormatCells(
        ACells, CellAlignmentCaption, [AValue](const TGanttCell* cell) { return cell->VertAlignment() != AValue; },
        [AValue](TGanttCell* cell) { cell->SetVertAlignment(AValue); });
}

bool TGanttDataController::SetCellsFontName(const std::vector<TGanttCell*>& ACells, const QString& AName)
{
    return FormatCellFonts(ACells, TUndoCaption(TResId::rsUndoFont), [&AName](TFont& font) { font.Name = AName; });
}

bool TGanttDataController::SetCellsFontColor(const std::vector<TGanttCell*>& ACells, TColor AValue)
{
    return FormatCellFonts(ACells, ColorCaption, [AValue](TFont& font) { font.Color = AValue; });
}

bool TGanttDataController::SetCellsFontSize(const std::vector<TGanttCell*>& ACells, int ASize)
{
    // A size past the largest a project file holds is taken as that largest, so that what is
    // saved opens again as it was.
    const int size = std::min(ASize, TFont::MaxSize);
    // A request above TFont::MaxSize sets MaxSize, so cells already at that size are skipped as
    // unchanged.
    return FormatCellFonts(ACells, TUndoCaption(TResId::rsUndoFontSize), [size](TFont& font) { font.SetSize(size); });
}

bool TGanttDataController::SetCellsFontStyle(const std::vector<TGanttCell*>& ACells, TFontStyles AStyles, bool AAdd)
{
    return FormatCellFonts(ACells, TUndoCaption(TResId::rsUndoFontStyle), [AStyles, AAdd](TFont& font) {
        // The style set is unioned or subtracted; removing a style that a font lacks yields an
        // equal font, so that cell makes no entry.
        font.Style = AAdd ? font.Style + AStyles : font.Style - AStyles;
    });
}

bool TGanttDataController::SetRowsColor(const std::vector<TGanttRow*>& ARows, TColor AValue)
{
    // A row changes when its own colour or any one of its cells differs, so a row already in
    // AValue with a single odd cell still gets the entry and has every cell recoloured.
    const std::function<bool(const TGanttRow*)> changes = [AValue](const TGanttRow* ARow) {
        if (ARow->Color() != AValue)
            return true;
        for (int c = 0; c < ARow->CellCount(); ++c)
            if (ARow->Cells(c)->Color() != AValue)
                return true;
        return false;
    };
    // The template argument is given explicitly because a lambda cannot be deduced as a
    // std::function parameter.
    return ChangeEach<TGanttRow>(FOwner, ARows, ColorCaption, changes, [AValue](TGanttRow* ARow) {
        ARow->SetColor(AValue);
        for (int c = 0; c < ARow->CellCount(); ++c)
            ARow->Cells(c)->SetColor(AValue);
    });
}

bool TGanttDataController::CutCell(TGanttCell* ACell)
{
    if (!ACell)
        return false;
    // For an empty cell only Copy runs: nothing in the model changes, so no entry is pushed and
    // false is returned.
    if (ACell->Text().isEmpty() && ACell->Value().isNull()) {
        ACell->Copy();
        return false;
    }
    // The test always returns true, so a non-empty cell always gets exactly one entry and one
    // notice.
    return FormatCells({ACell}, CellAlignmentCaption, [](const TGanttCell*) { return true; },
                       [](TGanttCell* cell) { cell->cut(); });
}

bool TGanttDataController::SetChartColor(TChartColor AWhich, TColor AValue)
{
    if (FOwner->ChartColor(AWhich) == AValue)
        return false;
    // The colour state captured here goes into the entry together with the caption.
    if (TGanttUndoRedoStack* stack = Undo())
        stack->PushUndo(ColorCaption, TChartColorsState::Capture(FOwner));
    {
        TChartUpdateGuard update(FOwner);
        FOwner->SetChartColor(AWhich, AValue);
    }
    Notice(FOwner, ColorCaption.Text());
    return true;
}

TGanttColumn* TGanttDataController::InsertColumn(int Index, TGanttColumnEditorType AType, const QString& ACaption)
{
    TGanttColumns* columns = FOwner->Columns();
    // A negative index or one at or past the count appends; for example, with 5 columns, Index 5
    // calls Add and Index 2 calls Insert(2).
    const bool append = Index < 0 || Index >= columns->Count();
    const TUndoCaption caption(append ? TResId::rsAddColumn : TResId::rsInsertColumn);
    // The entry and the notice come whether or not a column is returned; a null result is passed
    // on to the caller.
    PushUndo(caption);
    TGanttColumn* column = append ? columns->Add() : columns->Insert(Index);
    if (column) {
        // The property selector and the caption are set inside the undo block, after the entry was
        // pushed.
        TUndoBlockGuard block(Undo());
        column->SetPropertySelector(AType);
        column->SetCaption(ACaption);
    }
    Notice(FOwner, caption.Text());
    return column;
}

// Columns with their undo entries, sorting and filtering the rows by column values, and
// fitting row heights and column widths to their texts.

#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <climits>

#include "canvas.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

// "Caption `Name`": an undo caption that names the column.
TUndoCaption WithColumn(TResId AId, const TGanttColumn* AColumn)
{
    return TUndoCaption(AId, QStringLiteral(" `") + AColumn->Caption() + QStringLiteral("`"));
}

const QString& CellText(const TGanttRow* ARow, int AColumn)
{
    static const QString empty;
    return AColumn >= 0 && AColumn < ARow->CellCount() ? ARow->Cells(AColumn)->Text() : empty;
}


// --- Text measuring of best fit -------------------------------------------------------------
// The margins that keep cell texts off the cell's edges.
constexpr int CellMarginLeft = 3;
constexpr int CellMarginRight = 3;
constexpr int CellMarginTop = 3;
constexpr int CellMarginBottom = 3;

// A canvas on a one-pixel image for measuring while a chart has no back buffer: made once per
// thread and kept, since starting a painter costs far more than a measure (a project built
// row by row measures every appended row's number).
TCanvas* SpareMeasureCanvas()
{
    thread_local QImage* image = nullptr;
    thread_local TCanvas* canvas = nullptr;
    if (!canvas) {
        // Never freed: a painter must not end after the application object is gone.
        image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        canvas = new TCanvas(image);
    }
    return canvas;
}

// The back buffer's canvas, or the spare one while the chart has none.
class TMeasureCanvas {
public:
    explicit TMeasureCanvas(TCustomGanttChart* AChart)
    {
        FCanvas = AChart->GetBackCanvas();
        if (!FCanvas)
            FCanvas = SpareMeasureCanvas();
        FSavedFont = FCanvas->Font;
    }
    ~TMeasureCanvas() { FCanvas->Font = FSavedFont; }
    TMeasureCanvas(const TMeasureCanvas&) = delete;
    TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;

    // The canvas with that font, for measuring many texts in it.
    TCanvas& WithFont(const TFont& AFont)
    {
        FCanvas->Font = AFont;
        return *FCanvas;
    }
    int TextWidth(const TFont& AFont, const QString& AText) { return WithFont(AFont).TextWidth(AText); }
    int TextHeight(const TFont& AFont, const QString& AText) { return WithFont(AFont).TextHeight(AText); }
    // Height of the text word-wrapped to AWidth pixels.
    int WrappedHeight(const TFont& AFont, const QString& AText, int AWidth)
    {
        const QFontMetrics metrics = WithFont(AFont).FontMetrics();
        const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(AWidth, 1), INT_MAX / 2),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, AText);
        return bounds.height();
    }

private:
    TCanvas* FCanvas = nullptr;
    TFont FSavedFont;
};

TFont Bold(TFont AFont)
{
    AFont.Style.Include(TFontStyle::fsBold);
    return AFont;
}

// The height a cell's text takes wrapped into the column's width, with the margins, at most
// AMost; 0 for an empty text. Only what could fill that height is measured.
int CellTextHeight(TMeasureCanvas& ACanvas, const TGanttCell* ACell, int AWidth, int AMost)
{
    if (ACell->Text().isEmpty())
        return 0;
    const int room = AWidth - CellMarginLeft - CellMarginRight;
    const int lineHeight = ACanvas.TextHeight(ACell->Font(), QStringLiteral("A"));
    const QString text = VisibleTextPart(ACell->Text(), VisibleTextLimit(room, AMost, lineHeight),
                                         TCellVerticalAlign::cvaTop);
    return std::min(AMost, CellMarginTop + CellMarginBottom + ACanvas.WrappedHeight(ACell->Font(), text, room));
}

// The row number's height in the indicator column's bold row font, with the margins.
int RowNumberHeight(TMeasureCanvas& ACanvas, const TGanttIndicatorColumn* AIndicator, const TGanttRow* ARow)
{
    return CellMarginTop + CellMarginBottom + ACanvas.TextHeight(Bold(AIndicator->FontRow()), ARow->Number());
}

// The header's width: the bold caption, the glyph and the drop-down button.
int ColumnCaptionWidth(TMeasureCanvas& ACanvas, const TGanttColumn* AColumn)
{
    int width = ACanvas.TextWidth(Bold(AColumn->Font()), AColumn->Caption());
    width += AColumn->HeaderGlyphSize().width();
    if (AColumn->ColumnMenueOptions().Visible())
        width += 20;
    return width;
}

// The indicator column's width for the widest number of its deepest rows: at least its bold
// caption and MinWidth; at most 300, which may pass MaxWidth (that bounds only the mouse).
int IndicatorFitWidth(TMeasureCanvas& ACanvas, const TGanttIndicatorColumn* AColumn,
                      const TGanttDataController::TIndicatorFit& AFit)
{
    constexpr int MaxFittedWidth = 300;
    int width = std::max(AColumn->MinWidth(), ACanvas.TextWidth(Bold(AColumn->Font()), AColumn->Caption()) +
                                                  CellMarginLeft + CellMarginRight + 2);
    width = std::max(width, AFit.Widest.Widest() + (AFit.Level + 1) * AColumn->TreeNodeIndentWidth() + 20);
    return std::min(width, MaxFittedWidth);
}

} // namespace

// --- Column operations --------------------------------------------------------------------------

TGanttColumn* TGanttDataController::AddColumn()
{
    PushUndo(TResId::rsAddColumn);
    TGanttColumn* column = FOwner->Columns()->Add();
    Notice(FOwner, ResStr(TResId::rsAddColumn));
    return column;
}

TGanttColumn* TGanttDataController::AddColumn(TGanttColumnEditorType AColumnType)
{
    PushUndo(TResId::rsAddColumn);
    TGanttColumn* column = FOwner->Columns()->Add(AColumnType);
    Notice(FOwner, ResStr(TResId::rsAddColumn));
    return column;
}

TGanttColumn* TGanttDataController::InsertColumn(int Index)
{
    PushUndo(TResId::rsInsertColumn);
    TGanttColumn* column = FOwner->Columns()->Insert(Index);
    Notice(FOwner, ResStr(TResId::rsInsertColumn));
    return column;
}

void TGanttDataController::DeleteColumn(int Index)
{
    TGanttColumns* columns = FOwner->Columns();
    if (Index < 0 || Index >= columns->Count())
        return;
    const TUndoCaption caption = WithColumn(TResId::rsRemoveColumn, columns->Items(Index));
    const bool filtered = !columns->Items(Index)->FilteredItems().isEmpty();
    PushUndo(caption);
    columns->Delete(Index);
    // The rows that the column filtered away come back, and a sort or filter that went with
    // the column no longer orders or thins the lists.
    if (filtered) {
        const std::vector<bool> flags = ComputeFiltered(-1, QStringList());
        for (size_t i = 0; i < flags.size(); ++i)
            FOwner->AbsoluteRows()[i]->SetFiltered(flags[i]);
    }
    RebuildAbsoluteRows();
    FOwner->Selection()->ClampColumns();
    Notice(FOwner, caption);
}

void TGanttDataController::ClearColumns()
{
    if (FOwner->Columns()->Count() == 0)
        return;
    PushUndo(TResId::rsRemoveAllColumns);
    FOwner->Columns()->Clear();
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->SetFiltered(false);
    RebuildAbsoluteRows();
    FOwner->Selection()->ClampColumns();
    Notice(FOwner, ResStr(TResId::rsRemoveAllColumns));
}

void TGanttDataController::MoveColumn(int IndexFrom, int IndexTo)
{
    TGanttColumns* columns = FOwner->Columns();
    if (IndexFrom < 0 || IndexFrom >= columns->Count() || IndexTo < 0 || IndexTo >= columns->Count() ||
        IndexFrom == IndexTo)
        return;
    const TUndoCaption caption = WithColumn(TResId::rsMoveColumn, columns->Items(IndexFrom));
    {
        TChartUpdateGuard update(FOwner);
        PushUndo(caption);
        columns->Items(IndexFrom)->SetIndex(IndexTo);
        MoveCellsOfRows(IndexFrom, IndexTo);
    }
    Notice(FOwner, caption);
}

void TGanttDataController::MoveCellsOfRows(int CurIndex, int NewIndex)
{
    ForEachRowInTree(FOwner->Rows(), [&](TGanttRow* row) {
        row->MoveCell(CurIndex, NewIndex);
    });
}

void TGanttDataController::ClearColumnFixation()
{
    TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->SetFixedTillHere(false);
}

TGanttColumn* TGanttDataController::GetFixedColumn() const
{
    const TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->FixedTillHere())
            return columns->Items(i);
    return nullptr;
}

// --- Sorting ---------------------------------------------------------------------------------------

bool TGanttDataController::ComputeSortKeys(int AColumnID, TColumnSortOrder ASortOrder,
                                           std::vector<std::pair<TGanttRow*, double>>& AKeys) const
{
    const TEditorProperties* editor = FOwner->Columns()->Items(AColumnID)->CellEditor();
    // Each distinct text is read once.
    QHash<QString, int> keyIndex;
    std::vector<TSortKey> keys;
    auto keyOf = [&](const TGanttRow* row) {
        const QString& text = CellText(row, AColumnID);
        auto it = keyIndex.find(text);
        if (it != keyIndex.end())
            return it.value();
        keys.push_back(editor ? editor->SortKey(text) : TSortKey());
        const int index = static_cast<int>(keys.size()) - 1;
        keyIndex.insert(text, index);
        return index;
    };

    // Every group is sorted after the groups below it. One running counter goes through the
    // whole sort: a group whose members have children continues after the last key that the
    // group of its last such member gave.
    std::vector<double> groupEnd(FOwner->AbsoluteRowCount(), 0.0);
    auto sortGroup = [&](const std::vector<std::unique_ptr<TGanttRow>>& group) {
        double counter = 0;
        for (const auto& member : group)
            if (!member->Children().empty())
                counter = groupEnd[member->AbsoluteIndex()];
        std::vector<std::pair<TGanttRow*, int>> members;
        members.reserve(group.size());
        for (const auto& member : group)
            members.emplace_back(member.get(), keyOf(member.get()));
        const bool descending = ASortOrder == TColumnSortOrder::csDesc;
        std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
            const int result = CompareSortKeys(keys[a.second], keys[b.second]);
            return descending ? result > 0 : result < 0;
        });
        for (const auto& member : members) {
            counter += 1000;
            AKeys.emplace_back(member.first, counter);
        }
        return counter;
    };
    const auto& rows = FOwner->AbsoluteRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!(*it)->Children().empty())
            groupEnd[(*it)->AbsoluteIndex()] = sortGroup((*it)->Children());
    sortGroup(FOwner->Rows());

    for (const auto& [row, key] : AKeys)
        if (row->Order() != key)
            return true;
    return false;
}

void TGanttDataController::SortColumn(int AColumnID, TColumnSortOrder ASortOrder)
{
    TGanttColumns* columns = FOwner->Columns();
    if (AColumnID < 0 || AColumnID >= columns->Count())
        return;
    TGanttColumn* column = columns->Items(AColumnID);
    std::vector<std::pair<TGanttRow*, double>> keys;
    bool keysChange = false;
    if (ASortOrder != TColumnSortOrder::csNone) {
        keys.reserve(FOwner->AbsoluteRowCount());
        keysChange = ComputeSortKeys(AColumnID, ASortOrder, keys);
    }
    if (!keysChange && column->SortOrder() == ASortOrder)
        return;

    const TUndoCaption caption = WithColumn(TResId::rsSort, column);
    PushUndo(caption);
    column->SetSortOrder(ASortOrder);
    for (const auto& [row, key] : keys)
        row->SetOrder(key);
    RebuildAbsoluteRows();
    if (FOwner->OnColumnSort)
        FOwner->OnColumnSort(column, ASortOrder);
    Notice(column, ResStr(TResId::rsSort));
    FOwner->Update();
}

void TGanttDataController::CancelSort()
{
    TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->ClearSortOrder();
    RebuildAbsoluteRows();
}

// --- Filtering -------------------------------------------------------------------------------------

std::vector<bool> TGanttDataController::ComputeFiltered(int AColumnID, const QStringList& AFilteredItems) const
{
    // The accepted texts of every filtering column; an empty string accepts empty cells.
    std::vector<std::pair<int, QSet<QString>>> filters;
    const TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const QStringList& items = i == AColumnID ? AFilteredItems : columns->Items(i)->FilteredItems();
        if (!items.isEmpty())
            filters.emplace_back(i, QSet<QString>(items.begin(), items.end()));
    }
    const auto& rows = FOwner->AbsoluteRows();
    std::vector<bool> filtered(rows.size(), false);
    if (filters.empty())
        return filtered;
    for (size_t i = 0; i < rows.size(); ++i)
        for (const auto& [column, accepted] : filters)
            if (!accepted.contains(CellText(rows[i], column))) {
                filtered[i] = true;
                break;
            }
    // A row that passes keeps its ancestors listed. Ancestors come first in the list, so a
    // walk up can stop at the first ancestor that is already listed.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (filtered[i])
            continue;
        for (const TGanttRow* up = rows[i]->Parent(); up && filtered[up->AbsoluteIndex()]; up = up->Parent())
            filtered[up->AbsoluteIndex()] = false;
    }
    return filtered;
}

void TGanttDataController::ApplyFilter(int AColumnID, const QStringList& AFilteredItems)
{
    TGanttColumns* columns = FOwner->Columns();
    if (AColumnID < 0 || AColumnID >= columns->Count())
        return;
    TGanttColumn* column = columns->Items(AColumnID);
    const std::vector<bool> filtered = ComputeFiltered(AColumnID, AFilteredItems);
    const auto& rows = FOwner->AbsoluteRows();
    bool changes = column->FilteredItems() != AFilteredItems;
    for (size_t i = 0; i < rows.size() && !changes; ++i)
        changes = rows[i]->Filtered() != filtered[i];
    if (!changes)
        return;

    PushUndo(WithColumn(TResId::rsFilter, column));
    column->SetFilteredItems(AFilteredItems);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->SetFiltered(filtered[i]);
    // The grid starts from the top again.
    if (FOwner->GraphType() == TGraphType::gtAOA)
        FOwner->SetAOATopRowIndex(0);
    else if (FOwner->GraphType() == TGraphType::gtGantt || FOwner->GraphType() == TGraphType::gtPert)
        FOwner->SetTopRowIndex(0);
    RebuildAbsoluteRows();
    FOwner->Update();
    if (FOwner->OnColumnFiltered)
        FOwner->OnColumnFiltered(column);
    Notice(column, ResStr(TResId::rsFilter));
}

void TGanttDataController::CancelAllFilter()
{
    TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->SetFilteredItems(QStringList());
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->SetFiltered(false);
}

// --- Best fit --------------------------------------------------------------------------------------

void TGanttDataController::ApplyBestFit(TGanttRow* AGanttRow)
{
    if (!AGanttRow)
        return;
    TMeasureCanvas canvas(FOwner);
    int height = RowNumberHeight(canvas, FOwner->IndicatorColumn(), AGanttRow);
    // A row grows no taller than the chart can show.
    constexpr int TallestRow = 10000;  // without a window: the tallest row a file may hold
    const int most = FOwner->ClientHeight() > 0 ? FOwner->ClientHeight() : TallestRow;
    const TGanttColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count() && i < AGanttRow->CellCount(); ++i) {
        const TGanttColumn* column = columns->Items(i);
        if (column->Visible())
            height = std::max(height, CellTextHeight(canvas, AGanttRow->Cells(i), column->Width(), most));
    }
    AGanttRow->SetHeight(std::max(height, 2));
}

int TGanttDataController::CaptionFitWidth(const TGanttColumn* AColumn)
{
    TMeasureCanvas canvas(FOwner);
    return ColumnCaptionWidth(canvas, AColumn) + CellMarginLeft + CellMarginRight + 2;
}

void TGanttDataController::ApplyBestFit(TGanttColumn* AColumn)
{
    if (!AColumn)
        return;
    const int index = AColumn->Index();
    TMeasureCanvas canvas(FOwner);
    int width = AColumn->MinWidth();
    width = std::max(width, CaptionFitWidth(AColumn));
    const bool multiLine = AColumn->PropertySelector() == TGanttColumnEditorType::etMultiLineText;
    for (const TGanttRow* row : FOwner->AbsoluteRows()) {
        if (index < 0 || index >= row->CellCount())
            continue;
        const TGanttCell* cell = row->Cells(index);
        if (cell->Text().isEmpty())
            continue;
        QString text = cell->Text();
        if (multiLine) {
            // The longest line by characters, the first of equally long ones.
            QString longest;
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (line.size() > longest.size())
                    longest = line;
            text = longest;
            text.remove(QLatin1Char('\r'));
        }
        width = std::max(width, canvas.TextWidth(cell->Font(), text) + CellMarginLeft + CellMarginRight + 2);
    }
    AColumn->SetWidth(width >= AColumn->MaxWidth() ? AColumn->MaxWidth() : std::max(width, AColumn->MinWidth()));
}

void TGanttDataController::ApplyBestFit(TGanttIndicatorColumn* AColumn)
{
    if (!AColumn)
        return;
    TMeasureCanvas canvas(FOwner);
    // Only the deepest rows are measured: they carry the longest hierarchical numbers and
    // the widest indentation. The tree is walked, as the flattened list may still hold rows
    // that a running operation has just freed.
    TIndicatorFit other;
    TIndicatorFit& fit = AColumn == FOwner->IndicatorColumn() ? FIndicatorFit : other;
    fit.RowCount = 0;
    fit.Level = 0;
    fit.Font = AColumn->FontRow();
    fit.Numeration = AColumn->Numeration();
    fit.Widest.Clear();
    ForEachRowInTree(FOwner->Rows(), [&](const TGanttRow* row) {
        fit.Level = std::max(fit.Level, row->Level());
        ++fit.RowCount;
    });
    TCanvas& numbers = canvas.WithFont(Bold(fit.Font));
    ForEachRowInTree(FOwner->Rows(), [&](const TGanttRow* row) {
        if (row->Level() == fit.Level)
            fit.Widest.Add(numbers, row->Number());
    });
    AColumn->SetWidth(IndicatorFitWidth(canvas, AColumn, fit));
}

void TGanttDataController::FitIndicatorColumnToAppendedRow(const TGanttRow* ARow)
{
    TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    if (!indicator || !indicator->AutoWidth())
        return;
    // What the last fit measured still holds when the appended row is the only row added
    // since and the numbers are shown alike; else everything is measured again.
    if (FIndicatorFit.RowCount != FOwner->AbsoluteRowCount() - 1 || !(FIndicatorFit.Font == indicator->FontRow()) ||
        FIndicatorFit.Numeration != indicator->Numeration()) {
        ApplyBestFit(indicator);
        return;
    }
    TMeasureCanvas canvas(FOwner);
    ++FIndicatorFit.RowCount;
    if (ARow->Level() == FIndicatorFit.Level)
        FIndicatorFit.Widest.Add(canvas.WithFont(Bold(FIndicatorFit.Font)), ARow->Number());
    indicator->SetWidth(IndicatorFitWidth(canvas, indicator, FIndicatorFit));
}

void TGanttDataController::BestFitSelectedRows()
{
    const std::vector<TGanttRow*> rows = FOwner->Selection()->SelectedRows();
    if (rows.empty())
        return;
    // Measured first, so that rows that already fit leave no undo entry.
    std::vector<int> before;
    before.reserve(rows.size());
    for (TGanttRow* row : rows)
        before.push_back(row->Height());
    bool changes = false;
    {
        TChartUpdateGuard update(FOwner);
        for (TGanttRow* row : rows)
            ApplyBestFit(row);
        for (size_t i = 0; i < rows.size() && !changes; ++i)
            changes = rows[i]->Height() != before[i];
        if (changes) {
            // The entry must hold the heights from before the fit.
            std::vector<int> after;
            for (size_t i = 0; i < rows.size(); ++i) {
                after.push_back(rows[i]->Height());
                rows[i]->StoreHeight(before[i]);
            }
            PushUndo(TResId::rsRowHeight);
            TUndoBlockGuard block(Undo());
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i]->SetHeight(after[i]);
        }
    }
    if (changes)
        Notice(FOwner, ResStr(TResId::rsRowHeight));
}

/*
 * Implements the grid's columns and the collection that owns them through a vector of unique_ptr
 * whose order is the column order. Inserting, deleting or clearing columns first does the same to
 * the cells of every row of the chart, inside a blocked chart update, so that a row's cell i keeps
 * belonging to column i; moving a column with SetIndex leaves the cells alone. A column reaches
 * its chart through its collection's owner, and its setters store the value and then ask the chart
 * to repaint unless it is loading. The collection's own repaint request also waits while a
 * BeginUpdate of the collection is open.
 */
#include "ganttcolumns.h"

#include <algorithm>
#include <stdexcept>

#include "ganttcell.h"
#include "imageencode.h"
#include "gantteditors.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

// Every row of the chart (none without one): a row that the flattened list does not hold
// yet must still get its cell, or cell i would stop belonging to column i.
template <typename Fn>
void ForEachRow(TCustomGanttChart* chart, Fn fn)
{
    if (chart)
        ForEachRowInTree(chart->Rows(), fn);
}

} // namespace

// --- TGanttColumn --------------------------------------------------------------------------

TGanttColumn::TGanttColumn() : FGUID(CreateGUID()) {}

TGanttColumn::TGanttColumn(TGanttColumns* Collection) : TGanttColumn()
{
    // The collection is set before the editor object is made, because Owner() goes through it and
    // the editor is created for that chart.
    FCollection = Collection;
    FCellEditor = CreateEditorProperties(TGanttColumnEditorType::etSingleLineText, Owner(), this);
}

TGanttColumn::TGanttColumn(TGanttColumnEditorType AColumnType, TGanttColumns* Collection) : TGanttColumn()
{
    FCollection = Collection;
    // With no editor object yet, this always creates one of the given kind for the chart reached
    // through Collection.
    SetPropertySelector(AColumnType);
}

TGanttColumn::~TGanttColumn()
{
    // The editor object is released first. Then the chart's paint layout drops its record of this
    // column, and both the record's drop-down part and the column itself go through the chart's
    // DestroyObjCheck. A free-standing column, or one whose chart has no paint layout, skips those
    // steps.
    FCellEditor.reset();
    if (TCustomGanttChart* owner = Owner()) {
        if (TGanttLayout* layout = owner->PaintLayout()) {
            // The hit test hands the drop-down record to the chart as a hot object too.
            if (TColumnLayout* painted = layout->FindColumn(this))
                owner->DestroyObjCheck(&painted->DropDown);
            layout->ForgetColumn(this);
        }
        owner->DestroyObjCheck(this);
    }
}

TCustomGanttChart* TGanttColumn::Owner() const
{
    return FCollection ? FCollection->Owner() : nullptr;
}

int TGanttColumn::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TGanttColumn::SetIndex(int Value)
{
    if (!FCollection)
        return;
    auto& items = FCollection->FItems;
    const int from = Index();
    // The target is clamped to the last position: with five columns, 9 becomes 4 and -2 becomes 0.
    const int to = std::clamp(Value, 0, FCollection->Count() - 1);
    if (from < 0 || from == to)
        return;
    // The column is taken out and put back at to, which counts positions after the removal: moving
    // A of A B C D to 2 gives B C A D, so A ends at index 2.
    std::unique_ptr<TGanttColumn> self = std::move(items[from]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(self));
    // The collection's request, so no repaint happens while a collection update is open.
    FCollection->Changed();
}

void TGanttColumn::Changed()
{
    TCustomGanttChart* owner = Owner();
    // Unlike the collection's Changed, this does not look at the collection's update count; only a
    // loading chart holds the repaint back.
    if (owner && !owner->IsLoading())
        owner->Update();
}

void TGanttColumn::Assign(const TGanttColumn& Source)
{
    if (&Source == this)
        return;
    FCaption = Source.FCaption;
    FWidth = Source.FWidth;
    FVisible = Source.FVisible;
    FPrintable = Source.FPrintable;
    FReadOnly = Source.FReadOnly;
    FSortOrder = Source.FSortOrder;
    FColor = Source.FColor;
    FVertAlign = Source.FVertAlign;
    FHorzAlign = Source.FHorzAlign;
    FFont.Assign(Source.FFont);
    // The copy takes the source's GUID, so after Assign both columns carry the same one.
    FGUID = Source.FGUID;
    FTag = Source.FTag;
    FData = Source.FData;
    FMinWidth = Source.FMinWidth;
    FMaxWidth = Source.FMaxWidth;
    FAutoWidth = Source.FAutoWidth;
    FBarTextKey = Source.FBarTextKey;
    FDefaultCellVertAlignment = Source.FDefaultCellVertAlignment;
    FDefaultCellHorzAlignment = Source.FDefaultCellHorzAlignment;
    FAllowCaptionEditing = Source.FAllowCaptionEditing;
    FAllowResize = Source.FAllowResize;
    FColumnMenueOptions = Source.FColumnMenueOptions;
    FColumnHintOptions = Source.FColumnHintOptions;
    FHeaderGlyph = Source.FHeaderGlyph;
    FHeaderGlyphSource = Source.FHeaderGlyphSource;
    FHeaderGlyphVertAlignment = Source.FHeaderGlyphVertAlignment;
    FHeaderGlyphHorzAlignment = Source.FHeaderGlyphHorzAlignment;
    OnButtonClicked = Source.OnButtonClicked;
    FFixedTillHere = Source.FFixedTillHere;
    // The kind is set before the editor settings are copied, so the editor object is of the
    // source's kind. A different kind gets a fresh editor, which then takes the source editor's
    // settings. A source without an editor object leaves this column's editor with the settings it
    // has once the kind is set.
    SetPropertySelector(Source.FPropertySelector);
    if (FCellEditor && Source.FCellEditor)
        FCellEditor->Assign(*Source.FCellEditor);
    FFilteredItems = Source.FFilteredItems;
}

QString TGanttColumn::GetDisplayName() const
{
    QString result = QStringLiteral("Column %1").arg(Index());
    if (!FCaption.isEmpty())
        result += QStringLiteral(" - '") + FCaption + QStringLiteral("'");
    return result;
}

void TGanttColumn::SetCaption(const QString& Value)
{
    FCaption = Value;
    Changed();
}

void TGanttColumn::SetVisible(bool Value)
{
    FVisible = Value;
    Changed();
}

void TGanttColumn::SetPrintable(bool Value)
{
    FPrintable = Value;
    Changed();
}

void TGanttColumn::SetWidth(int Value)
{
    FWidth = Value < 0 ? 0 : Value;
    Changed();
}

void TGanttColumn::SetColor(TColor Value)
{
    FColor = Value;
    Changed();
}

void TGanttColumn::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    Changed();
}

void TGanttColumn::SetPropertySelector(TGanttColumnEditorType Value)
{
    FPropertySelector = Value;
    // A missing editor object is also created here, whatever the kind.
    if (!FCellEditor || FCellEditor->EditorType() != Value)
        FCellEditor = CreateEditorProperties(Value, Owner(), this);
}

void TGanttColumn::FreeCellEditor()
{
    FCellEditor.reset();
}

void TGanttColumn::SetVertAlignment(TCellVerticalAlign Value)
{
    FVertAlign = Value;
    Changed();
}

void TGanttColumn::SetHorzAlignment(TCellHorzAlign Value)
{
    FHorzAlign = Value;
    Changed();
}

void TGanttColumn::SetHeaderGlyph(const QImage& Value)
{
    FHeaderGlyph = Value;
    // Only one glyph form is held at a time: an image set here drops the file bytes, and the
    // TPicture overload below clears the image.
    FHeaderGlyphSource.Clear();
    Changed();
}

void TGanttColumn::SetHeaderGlyph(const TPicture& Value)
{
    FHeaderGlyph = QImage();
    FHeaderGlyphSource = Value;
    Changed();
}

QSize TGanttColumn::HeaderGlyphSize() const
{
    return GlyphSize(FHeaderGlyph, FHeaderGlyphSource);
}

void TGanttColumn::SetHeaderGlyphVertAlignmnet(TCellVerticalAlign Value)
{
    FHeaderGlyphVertAlignment = Value;
    Changed();
}

void TGanttColumn::SetHeaderGlyphHorzAlignmnet(TCellHorzAlign Value)
{
    FHeaderGlyphHorzAlignment = Value;
    Changed();
}

void TGanttColumn::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    Changed();
}

void TGanttColumn::SetSortOrder(TColumnSortOrder Value)
{
    FSortOrder = Value;
    Changed();
}

void TGanttColumn::SetFixedTillHere(bool Value)
{
    // Every column, this one included, is cleared before this one takes the flag; setting false
    // clears only this column. With column 1 fixed, setting it on column 3 leaves only column 3
    // fixed.
    if (Value && FCollection && FCollection->Count() > 0)
        for (int i = 0; i < FCollection->Count(); ++i)
            FCollection->Items(i)->FFixedTillHere = false;
    FFixedTillHere = Value;
    Changed();
}

// --- TGanttColumns -------------------------------------------------------------------------

TGanttColumns::TGanttColumns(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TGanttColumns::~TGanttColumns()
{
    while (!FItems.empty())
        FItems.pop_back();
}

TGanttColumn* TGanttColumns::InsertColumn(int Index, std::unique_ptr<TGanttColumn> AColumn)
{
    TGanttColumn* column = AColumn.get();
    // Index is not checked here: Add passes Count and Insert clamps before calling.
    FItems.insert(FItems.begin() + Index, std::move(AColumn));
    {
        // The cells are added inside the guard's scope, which ends before the collection's own
        // Changed below.
        TChartBlockUpdateGuard block(FOwner);
        ForEachRow(FOwner, [&](TGanttRow* row) {
            TGanttCell* cell = row->InsertCell(Index);
            // A new cell takes the column's default cell alignments, not the column's own
            // VertAlignment and HorzAlignment.
            cell->SetVertAlignment(column->DefaultCellVerticalAlignment());
            cell->SetHorzAlignment(column->DefaultCellHorizontalAlignment());
        });
    }
    Changed();
    // The collection owns the column; the returned pointer is only borrowed.
    return column;
}

TGanttColumn* TGanttColumns::Add()
{
    return InsertColumn(Count(), std::make_unique<TGanttColumn>(this));
}

TGanttColumn* TGanttColumns::Add(TGanttColumnEditorType AColumnType)
{
    return InsertColumn(Count(), std::make_unique<TGanttColumn>(AColumnType, this));
}

TGanttColumn* TGanttColumns::Insert(int Index)
{
    // With three columns, 7 appends at 3 and -1 inserts at 0.
    Index = std::clamp(Index, 0, Count());
    return InsertColumn(Index, std::make_unique<TGanttColumn>(this));
}

void TGanttColumns::Delete(int Index)
{
    if (FItems.empty())
        return;
    // With four columns, Delete(10) removes the last column, index 3.
    Index = std::clamp(Index, 0, Count() - 1);
    {
        TChartBlockUpdateGuard block(FOwner);
        // The rows' cells go first, at the same index, so each row again has one cell per column
        // once the column is gone.
        ForEachRow(FOwner, [&](TGanttRow* row) { row->DeleteCell(Index); });
    }
    // The column is freed while it is still in the collection, as a collection item is.
    FItems[Index].reset();
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TGanttColumns::Clear()
{
    {
        TChartBlockUpdateGuard block(FOwner);
        // Every row loses all its cells before the columns are freed, last to first.
        ForEachRow(FOwner, [](TGanttRow* row) { row->ClearCells(); });
    }
    while (!FItems.empty()) {
        FItems.back().reset();
        FItems.pop_back();
    }
    Changed();
}

std::vector<std::unique_ptr<TGanttColumn>> TGanttColumns::ExchangeItems(std::vector<std::unique_ptr<TGanttColumn>> AItems)
{
    // Each incoming column is pointed at this collection; the returned columns still name this
    // collection as theirs too.
    for (auto& column : AItems)
        column->FCollection = this;
    std::swap(FItems, AItems);
    Changed();
    return AItems;
}

void TGanttColumns::BeginUpdate()
{
    // Calls nest: only the EndUpdate that brings the count back to zero sends the collection's
    // repaint request.
    ++FUpdateCount;
    if (FOwner)
        FOwner->BeginUpdate();
}

void TGanttColumns::EndUpdate()
{
    // The count never drops below zero, and an EndUpdate without an open update sends no request.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
    if (FOwner && !FOwner->IsDestroying())
        FOwner->EndUpdate();
}

void TGanttColumns::Update(TGanttColumn*)
{
    // The item is ignored: any change asks the chart to update as a whole, unless it is loading.
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void TGanttColumns::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

TGanttColumn* TGanttColumns::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[Index].get();
}

void TGanttColumns::SetItem(int Index, const TGanttColumn& Value)
{
    // Only the column's settings change; its position and the rows' cells stay as they are, and an
    // index outside the collection throws before anything is copied.
    GetItem(Index)->Assign(Value);
}

int TGanttColumns::IndexOf(const TGanttColumn* AColumn) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == AColumn)
            return i;
    return -1;
}

int TGanttColumns::VisibleColumns() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& c) { return c->Visible(); }));
}

int TGanttColumns::VisibleColumnWidth() const
{
    // Hidden columns add nothing, and only Width counts; MinWidth and MaxWidth play no part.
    int width = 0;
    for (const auto& c : FItems)
        if (c->Visible())
            width += c->Width();
    return width;
}

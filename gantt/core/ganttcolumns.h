#pragma once

// The grid's columns: each column's header look, width limits, sort and filter state and
// its editor kind, whose editor object decides how the column's cells are edited, compared
// and formatted. The collection keeps the rows' cells in step: adding, inserting, deleting
// or clearing columns does the same to the matching cell of every row of the chart.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "guid.h"
#include "object.h"
#include "picture.h"

class TCustomGanttChart;
class TEditorProperties;
class TGanttColumns;

using TColumnNotifyEvent = std::function<void(TObject* Sender)>;

// Which entries the header's drop-down menu offers.
class TColumnMenueOptions {
public:
    bool Sorting() const { return FSorting; }
    void SetSorting(bool Value) { FSorting = Value; }
    bool Filtering() const { return FFiltering; }
    void SetFiltering(bool Value) { FFiltering = Value; }
    // The header shows the drop-down button when either entry is on.
    bool Visible() const { return FSorting || FFiltering; }

private:
    bool FSorting = true;
    bool FFiltering = true;
};

class TColumnHintOptions {
public:
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    const QString& HintTitle() const { return FHintTitle; }
    void SetHintTitle(const QString& Value) { FHintTitle = Value; }
    const QString& HintDescription() const { return FHintDescription; }
    void SetHintDescription(const QString& Value) { FHintDescription = Value; }

private:
    bool FShowHint = false;
    QString FHintTitle;
    QString FHintDescription;
};

class TGanttColumn : public TObject {
public:
    // A free-standing column (no collection, no editor object), as undo snapshots keep them.
    TGanttColumn();
    // A column of the collection with the single-line text kind. The collection adds it to
    // its list; use TGanttColumns::Add or Insert.
    explicit TGanttColumn(TGanttColumns* Collection);
    TGanttColumn(TGanttColumnEditorType AColumnType, TGanttColumns* Collection);
    ~TGanttColumn() override;
    TGanttColumn(const TGanttColumn&) = delete;
    TGanttColumn& operator=(const TGanttColumn&) = delete;

    // Copies every setting (GUID, sort order and FixedTillHere as values only), then the
    // editor kind and the editor object's settings, then the filter. No repaint.
    void Assign(const TGanttColumn& Source);
    // "Column 3", or "Column 3 - 'Dauer'" with a caption.
    QString GetDisplayName() const;

    TGanttColumns* Collection() const { return FCollection; }
    // The collection's owner, the chart; nil for a free-standing column.
    TCustomGanttChart* Owner() const;
    // Position in the collection; -1 for a free-standing column.
    int Index() const;
    // Moves the column to another position of its collection (clamped); the rows' cells
    // are the caller's to move.
    void SetIndex(int Value);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Printable() const { return FPrintable; }
    void SetPrintable(bool Value);
    // A negative width is stored as 0; the limits are applied by best fit only.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { FMinWidth = Value; }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { FMaxWidth = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // Setting the kind the column has keeps its editor object; another kind replaces it with
    // a fresh one (the old settings are lost). No repaint.
    TGanttColumnEditorType PropertySelector() const { return FPropertySelector; }
    void SetPropertySelector(TGanttColumnEditorType Value);
    TEditorProperties* CellEditor() const { return FCellEditor.get(); }
    void FreeCellEditor();

    TCellVerticalAlign VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(TCellVerticalAlign Value);
    TCellHorzAlign HorzAlignment() const { return FHorzAlign; }
    void SetHorzAlignment(TCellHorzAlign Value);
    // The glyph set as an image; null for one a file gave, drawn from HeaderGlyphSource.
    const QImage& HeaderGlyph() const { return FHeaderGlyph; }
    void SetHeaderGlyph(const QImage& Value);
    // A glyph read from a file: its bytes are written back as they were, also when they do not
    // decode, until the glyph is set otherwise. It is decoded when it is drawn, never here.
    void SetHeaderGlyph(const TPicture& Value);
    // The size the glyph takes in the header, either kind (0 x 0 for none).
    QSize HeaderGlyphSize() const;
    // The glyph as a file gave it; empty once the glyph is set otherwise.
    const TPicture& HeaderGlyphSource() const { return FHeaderGlyphSource; }
    TCellVerticalAlign HeaderGlyphVertAlignmnet() const { return FHeaderGlyphVertAlignment; }
    void SetHeaderGlyphVertAlignmnet(TCellVerticalAlign Value);
    TCellHorzAlign HeaderGlyphHorzAlignmnet() const { return FHeaderGlyphHorzAlignment; }
    void SetHeaderGlyphHorzAlignmnet(TCellHorzAlign Value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);

    // Stores the order; sorting the rows by it is the data controller's.
    TColumnSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TColumnSortOrder Value);
    // Resets the order without sorting or repainting.
    void ClearSortOrder() { FSortOrder = TColumnSortOrder::csNone; }

    TColumnMenueOptions& ColumnMenueOptions() { return FColumnMenueOptions; }
    const TColumnMenueOptions& ColumnMenueOptions() const { return FColumnMenueOptions; }
    TColumnHintOptions& ColumnHintOptions() { return FColumnHintOptions; }
    const TColumnHintOptions& ColumnHintOptions() const { return FColumnHintOptions; }

    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool Value) { FAutoWidth = Value; }
    const QString& BarTextKey() const { return FBarTextKey; }
    void SetBarTextKey(const QString& Value) { FBarTextKey = Value; }
    TCellVerticalAlign DefaultCellVerticalAlignment() const { return FDefaultCellVertAlignment; }
    void SetDefaultCellVerticalAlignment(TCellVerticalAlign Value) { FDefaultCellVertAlignment = Value; }
    TCellHorzAlign DefaultCellHorizontalAlignment() const { return FDefaultCellHorzAlignment; }
    void SetDefaultCellHorizontalAlignment(TCellHorzAlign Value) { FDefaultCellHorzAlignment = Value; }
    const TGUID& GUID() const { return FGUID; }
    void SetGUID(const TGUID& Value) { FGUID = Value; }
    bool AllowCaptionEditing() const { return FAllowCaptionEditing; }
    void SetAllowCaptionEditing(bool Value) { FAllowCaptionEditing = Value; }
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    // The button-edit kind wires its in-place button to it; Sender is the column.
    TColumnNotifyEvent OnButtonClicked;

    // At most one column has it: setting it clears it on every other column.
    bool FixedTillHere() const { return FFixedTillHere; }
    void SetFixedTillHere(bool Value);
    // The cell texts the filter accepts; empty means no filter. Copied, no repaint.
    const QStringList& FilteredItems() const { return FFilteredItems; }
    void SetFilteredItems(const QStringList& Value) { FFilteredItems = Value; }

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }

private:
    friend class TGanttColumns;
    // The column's repaint request.
    void Changed();

    TGanttColumns* FCollection = nullptr;
    QString FCaption;
    bool FVisible = true;
    bool FPrintable = true;
    int FWidth = 110;
    TColor FColor = clWhite;
    bool FReadOnly = false;
    TCellVerticalAlign FVertAlign = TCellVerticalAlign::cvaBottom;
    TCellHorzAlign FHorzAlign = TCellHorzAlign::chaCenter;
    TFont FFont;
    TGUID FGUID;
    std::unique_ptr<TEditorProperties> FCellEditor;
    TGanttColumnEditorType FPropertySelector = TGanttColumnEditorType::etSingleLineText;
    TColumnMenueOptions FColumnMenueOptions;
    TColumnHintOptions FColumnHintOptions;
    QImage FHeaderGlyph;
    TPicture FHeaderGlyphSource;
    TCellVerticalAlign FHeaderGlyphVertAlignment = TCellVerticalAlign::cvaBottom;
    TCellHorzAlign FHeaderGlyphHorzAlignment = TCellHorzAlign::chaLeft;
    QStringList FFilteredItems;
    bool FFixedTillHere = false;
    TColumnSortOrder FSortOrder = TColumnSortOrder::csNone;
    TCellVerticalAlign FDefaultCellVertAlignment = TCellVerticalAlign::cvaCenter;
    TCellHorzAlign FDefaultCellHorzAlignment = TCellHorzAlign::chaLeft;
    int FMinWidth = 20;
    int FMaxWidth = 300;
    bool FAutoWidth = false;
    QString FBarTextKey;
    bool FAllowCaptionEditing = true;
    bool FAllowResize = true;
    int FTag = 0;
    void* FData = nullptr;
};

class TGanttColumns : public TObject {
public:
    explicit TGanttColumns(TCustomGanttChart* AOwner);
    ~TGanttColumns() override;
    TGanttColumns(const TGanttColumns&) = delete;
    TGanttColumns& operator=(const TGanttColumns&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }

    // Each adds or inserts a column and gives every row of the chart a cell at its position,
    // aligned by the new column's default cell alignments.
    TGanttColumn* Add();
    TGanttColumn* Add(TGanttColumnEditorType AColumnType);
    // Index is clamped to 0 .. Count.
    TGanttColumn* Insert(int Index);
    // Index is clamped to 0 .. Count-1; frees the column's cell in every row. Nothing happens
    // without columns.
    void Delete(int Index);
    // Frees every column and every row's cells.
    void Clear();
    // Puts the given columns in place of the collection's and hands the previous ones back,
    // without touching any row: the caller gives the rows cells that fit. Each new column
    // must have been made for this collection.
    std::vector<std::unique_ptr<TGanttColumn>> ExchangeItems(std::vector<std::unique_ptr<TGanttColumn>> AItems);

    // Also open and close an update of the chart.
    void BeginUpdate();
    void EndUpdate();
    void Update(TGanttColumn* Item);

    // Throws std::out_of_range outside the collection.
    TGanttColumn* GetItem(int Index) const;
    TGanttColumn* Items(int Index) const { return GetItem(Index); }
    // The column at Index copies Value's settings.
    void SetItem(int Index, const TGanttColumn& Value);
    int IndexOf(const TGanttColumn* AColumn) const;

    int VisibleColumns() const;
    int VisibleColumnWidth() const;

private:
    friend class TGanttColumn;
    TGanttColumn* InsertColumn(int Index, std::unique_ptr<TGanttColumn> AColumn);
    // The collection's repaint request.
    void Changed();

    TCustomGanttChart* FOwner;
    std::vector<std::unique_ptr<TGanttColumn>> FItems;
    int FUpdateCount = 0;
};

#pragma once

// The chart's legend: a table of rows of cells with border frames over blocks of cells, which
// printed pages show below or right of the chart. The application fills it; the legend only
// knows where its rows and cells lie.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "picture.h"

class TGanttChart;
class TGanttLegend;
class TGanttLegendRow;

class TGanttLegendCell {
public:
    TGanttLegendCell(TGanttChart* AOwner, TGanttLegend* ALegend, TGanttLegendRow* ARow);

    int Width = 50;
    TColor Color;
    TCellVerticalAlign VertAlignment = TCellVerticalAlign::cvaTop;
    TCellHorzAlign HorzAlignment = TCellHorzAlign::chaLeft;
    bool WordWrap = true;
    QString Text;
    TPicture Picture;
    int Tag = 0;
    const TFont& Font() const { return FFont; }
    // Copies the font's attributes into the cell's own font.
    void SetFont(const TFont& AFont) { FFont.Assign(AFont); }
    int RowIndex() const { return FRowIndex; }
    int CellIndex() const { return FCellIndex; }
    TGanttLegendRow* Row() const { return FRow; }

private:
    friend class TGanttLegendRow;
    TGanttChart* FOwner;
    TGanttLegend* FLegend;
    TGanttLegendRow* FRow;
    TFont FFont;
    int FRowIndex = -1;
    int FCellIndex = -1;
};

class TGanttLegendRow {
public:
    TGanttLegendRow(TGanttChart* AOwner, TGanttLegend* ALegend, int ARowIndex);

    int Height = 20;
    TGanttRowAlignment Alignment = TGanttRowAlignment::tgRALeft;
    // With tgRAStretch the cells up to this index hug the left edge, the others the right.
    int SplitAt = 0;
    int RowIndex() const { return FRowIndex; }

    TGanttLegendCell* AddCell();
    int CellCount() const { return static_cast<int>(FCells.size()); }
    // Nil for an index that is no cell.
    TGanttLegendCell* GetCell(int I) const;
    void Clear() { FCells.clear(); }
    // The sum of the cells' widths.
    int Width() const;
    // The rectangle of cell AID within the row rectangle; empty for an index that is no cell
    // or an alignment of no kind.
    TRect GetCellRect(int AID, const TRect& ARect) const;

private:
    TGanttChart* FOwner;
    TGanttLegend* FLegend;
    int FRowIndex;
    std::vector<std::unique_ptr<TGanttLegendCell>> FCells;
};

// A frame from the left edge of cell StartCell of row StartRow to the right edge of cell
// EndCell of row EndRow.
class TGanttLegendBorder {
public:
    int StartRow = 0;
    int EndRow = 0;
    int StartCell = 0;
    int EndCell = 0;
    TColor Color = 0x000000;
    int Thickness = 1;
};

// A handler that sets ADone draws the cell itself; fill and cell lines stay the legend's.
using TCustomDrawLegendCellEvent =
    std::function<void(TGanttLegendCell* Sender, TCanvas& ACanvas, const TRect& ARect, bool& ADone)>;

class TGanttLegend {
public:
    explicit TGanttLegend(TGanttChart* AOwner) : FOwner(AOwner) {}
    TGanttLegend(const TGanttLegend&) = delete;
    TGanttLegend& operator=(const TGanttLegend&) = delete;

    TGanttLegendPosition Position = TGanttLegendPosition::glposBelow;
    bool Visible = true;
    // The background; new cells take it as their colour.
    TColor Color = 0xFFFFFF;
    TColor BorderColor = 0x000000;
    // Width of the cell lines; 0 draws none.
    int BorderWidth = 0;
    TCustomDrawLegendCellEvent OnCustomDrawLegendeCell;

    TGanttLegendRow* AddRow();
    TGanttLegendBorder* AddBorder();
    void Clear();
    int RowCount() const { return static_cast<int>(FRows.size()); }
    int BorderCount() const { return static_cast<int>(FBorders.size()); }
    // Nil for an index that is none.
    TGanttLegendRow* GetRow(int I) const;
    TGanttLegendBorder* GetBorder(int I) const;
    // (the widest row's width, the sum of the rows' heights).
    TPoint GetExtension() const;
    // The band of row ARowID when the rows are stacked from ARect's top; past the last row an
    // empty band under them.
    TRect GetRowRect(const TRect& ARect, int ARowID) const;

private:
    TGanttChart* FOwner;
    std::vector<std::unique_ptr<TGanttLegendRow>> FRows;
    std::vector<std::unique_ptr<TGanttLegendBorder>> FBorders;
};

#pragma once

// The indicator column: the fixed column at the left edge of the grid that shows each row's
// number and the expand/collapse box of rows with children, and a caption in its header. A
// settings object owned by the chart; the painters draw it and record where it landed.

#include <QString>

#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class TCustomGanttChart;

class TGanttIndicatorColumn : public TObject {
public:
    explicit TGanttIndicatorColumn(TCustomGanttChart* AOwner);

    TCustomGanttChart* Owner() const { return FOwner; }

    // Every setter stores and then asks the chart to repaint (not while it is loading).
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Printable() const { return FPrintable; }
    void SetPrintable(bool Value);
    // Any value from 0 up; the bounds below hold only for the mouse and the best fit.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    // Which number the rows show (TGanttRow::Number); with AutoWidth the width is fitted to
    // the new numbers.
    TRowNumeration Numeration() const { return FNumeration; }
    void SetNumeration(TRowNumeration Value);
    // Bounds of a width dragged with the mouse.
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool Value);
    // Caption, numbers and collapse boxes across the row; the caption along it.
    TCellVerticalAlign VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(TCellVerticalAlign Value);
    TCellHorzAlign HorzAlignment() const { return FHorzAlign; }
    void SetHorzAlignment(TCellHorzAlign Value);
    // Header font and row-number font; the setters copy the given font.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    const TFont& FontRow() const { return FFontRow; }
    void SetFontRow(const TFont& Value);
    // Indentation per tree level in pixels.
    int TreeNodeIndentWidth() const { return FTreeNodeIndentWidth; }
    void SetTreeNodeIndentWidth(int Value);

    // Setting these repaints nothing until the chart's next update.
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    bool UseRowColorAsColor() const { return FUseRowColorAsColor; }
    void SetUseRowColorAsColor(bool Value) { FUseRowColorAsColor = Value; }
    TNodeCollapserAlign NodeCollapserAlign() const { return FNodeCollapserAlign; }
    void SetNodeCollapserAlign(TNodeCollapserAlign Value) { FNodeCollapserAlign = Value; }

private:
    void UpdateOwner();

    TCustomGanttChart* FOwner;
    QString FCaption = QStringLiteral("No");
    bool FVisible = true;
    bool FPrintable = true;
    int FWidth = 100;
    TColor FColor = clWhite;
    TColor FHeaderColor = clWhite;
    TRowNumeration FNumeration = TRowNumeration::rnContinuous;
    int FMinWidth = 10;
    int FMaxWidth = 100;
    bool FAutoWidth = true;
    TCellVerticalAlign FVertAlign = TCellVerticalAlign::cvaCenter;
    TCellHorzAlign FHorzAlign = TCellHorzAlign::chaCenter;
    TFont FFont;
    TFont FFontRow;
    int FTreeNodeIndentWidth = 10;
    bool FAllowResize = true;
    bool FUseRowColorAsColor = false;
    TNodeCollapserAlign FNodeCollapserAlign = TNodeCollapserAlign::ncRight;
};

/*
 * Setters of the indicator column: each stores its value and then asks the owning chart for a
 * repaint through UpdateOwner.
 */
#include "ganttindicator.h"

#include <algorithm>

#include "ganttdatacontroller.h"
#include "ganttsuite.h"

TGanttIndicatorColumn::TGanttIndicatorColumn(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

void TGanttIndicatorColumn::UpdateOwner()
{
    // Without an owner, or while the chart is loading, the new value is only stored.
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void TGanttIndicatorColumn::SetCaption(const QString& Value)
{
    FCaption = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetVisible(bool Value)
{
    FVisible = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetPrintable(bool Value)
{
    FPrintable = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetWidth(int Value)
{
    // Every layout adds the width to the grid's left edge: a negative one would put the
    // cells left of the grid and turn the column's rectangles inside out.
    FWidth = std::max(Value, 0);
    UpdateOwner();
}

void TGanttIndicatorColumn::SetColor(TColor Value)
{
    FColor = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetHeaderColor(TColor Value)
{
    FHeaderColor = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetNumeration(TRowNumeration Value)
{
    FNumeration = Value;
    // The best fit runs before the repaint, so the repaint already shows the width fitted to the
    // new numbers; it needs AutoWidth and a data controller.
    if (FAutoWidth && FOwner && FOwner->DataController())
        FOwner->DataController()->ApplyBestFit(this);
    UpdateOwner();
}

void TGanttIndicatorColumn::SetMinWidth(int Value)
{
    // Stored as given, with no check against MaxWidth or the current width.
    FMinWidth = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetMaxWidth(int Value)
{
    FMaxWidth = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetAutoWidth(bool Value)
{
    // Turning AutoWidth on fits nothing here; only a later change of numeration runs the best fit.
    FAutoWidth = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetVertAlignment(TCellVerticalAlign Value)
{
    FVertAlign = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetHorzAlignment(TCellHorzAlign Value)
{
    FHorzAlign = Value;
    UpdateOwner();
}

void TGanttIndicatorColumn::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    UpdateOwner();
}

void TGanttIndicatorColumn::SetFontRow(const TFont& Value)
{
    FFontRow.Assign(Value);
    UpdateOwner();
}

void TGanttIndicatorColumn::SetTreeNodeIndentWidth(int Value)
{
    FTreeNodeIndentWidth = Value;
    UpdateOwner();
}

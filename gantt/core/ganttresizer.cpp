/*
 * Applies a finished resize drag to a row, the indicator column or an ordinary column, recording
 * one undo entry only when something changes. The drag distance comes from the resizer's stored
 * start and current points. The bounds come from the fixed row limits or from each column's own
 * minimum and maximum.
 */
#include "ganttresizer.h"

#include <algorithm>
#include <vector>

#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

// Raised to the minimum, then lowered to the maximum: when the bounds cross, the maximum wins.
int BoundWidth(int AWidth, int AMin, int AMax)
{
    // Example: width 5, minimum 20, maximum 10 gives 20, then 10.
    if (AWidth <= AMin)
        AWidth = AMin;
    if (AWidth >= AMax)
        AWidth = AMax;
    return AWidth;
}

} // namespace

void TGanttResizer::UpdateResizedObject()
{
    if (!FResizerObject || !FOwner)
        return;
    // Example: a horizontal drag from x 100 to x 130 gives d = 30. Both rmNone and rmVertical use
    // y.
    const int d = FResizeMode == TResizeMode::rmHorizontal ? FPos.X - FPosInitial.X : FPos.Y - FPosInitial.Y;
    const auto pushUndo = [&](TResId AId) {
        if (TGanttUndoRedoStack* stack = FOwner->UndoRedoStack())
            stack->PushUndo(AId);
    };

    if (auto* row = dynamic_cast<TGanttRow*>(FResizerObject)) {
        // Example: height 25 dragged up by 30 gives -5, which is clamped to 2. A row that may not
        // resize keeps its height, yet selected rows that may resize still take that height.
        const int h = row->AllowResize() ? std::clamp(row->Height() + d, 2, 250) : row->Height();
        // The other rows that take the new height.
        std::vector<TGanttRow*> others;
        const TGanttSelection* selection = FOwner->Selection();
        if (FOwner->OptionsBehaviour()->ResizeMultipleRows() && selection && selection->Selected(row))
            for (TGanttRow* other : FOwner->AbsoluteRows())
                if (other != row && other->AllowResize() && other->Height() != h && selection->Selected(other))
                    others.push_back(other);
        if (h == row->Height() && others.empty())
            return;
        pushUndo(TResId::rsRowHeight);
        {
            TChartUpdateGuard update(FOwner);
            row->SetHeight(h);
            for (TGanttRow* other : others)
                other->SetHeight(h);
        }
        // The event fires once, for the dragged row only, after the update guard's scope has
        // closed.
        if (FOwner->OnRowResized)
            FOwner->OnRowResized(row);
        return;
    }
    // Tested before the column case, so an indicator column is handled here.
    if (auto* indicator = dynamic_cast<TGanttIndicatorColumn*>(FResizerObject)) {
        const int w = BoundWidth(indicator->Width() + d, indicator->MinWidth(), indicator->MaxWidth());
        if (w == indicator->Width())
            return;
        pushUndo(TResId::rsColumnWidth);
        indicator->SetWidth(w);
        return;
    }
    if (auto* column = dynamic_cast<TGanttColumn*>(FResizerObject)) {
        const int w = BoundWidth(column->Width() + d, column->MinWidth(), column->MaxWidth());
        if (w == column->Width())
            return;
        pushUndo(TResId::rsColumnWidth);
        column->SetWidth(w);
    }
}

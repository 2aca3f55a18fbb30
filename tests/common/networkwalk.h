#pragma once

// The free place for a new PERT node or DCA activity as a plain walk over every node of the
// view in row order: the last node in reading order, a slot right of it, and the slot moved
// past the first node that overlaps it until none does. Tests compare the chart's placing
// with it. ExpectWalkPlaces checks the nodes of a project whose nodes were all made in row
// order, each against the walk over the nodes above it.

#include <vector>

#include <gtest/gtest.h>

#include "geometry.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace networkwalk {

struct TWalkGeometry {
    int FirstTopOffset, FirstBottomOffset, Width, WrapRoom, GrowBy, NewLineHeight, GrowTopBy, GrowTopTo, BelowHeight;
    TPoint ResultOffset;
};
inline const TWalkGeometry PertWalk{150, 0, 200, 400, 50, 150, 100, 200, 100, {23, 0}};
inline const TWalkGeometry DcaWalk{28, 28, 150, 300, 0, 56, 28, 56, 28, {30, 26}};

// The search as a plain walk: find the last node in reading order, try right of it, and
// move the slot past the first node in row order that overlaps it until none does.
inline TPoint WalkForFreePlace(const std::vector<TRect>& nodes, int Sx, int Sy, int MaxW, int& MaxH, const TWalkGeometry& g)
{
    int bottom = Sy;
    int right = Sx;
    for (const TRect& r : nodes)
        if (r.Bottom >= bottom && r.Right > right) {
            bottom = r.Bottom;
            right = r.Right;
        }
    if (Sy >= bottom)
        return {Sx + 23, Sy};
    TRect slot(Sx + right, bottom - g.FirstTopOffset, Sx + right + g.Width, bottom + g.FirstBottomOffset);
    if (MaxW < right + 2 * Sx + g.WrapRoom) {
        if (MaxH < bottom + Sy - g.GrowBy)
            MaxH = bottom + 2 * Sy - g.GrowBy;
        slot = TRect(Sx, bottom + Sy, Sx + g.Width, bottom + Sy + g.NewLineHeight);
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (const TRect& r : nodes) {
            if (!r.IntersectsWith(slot))
                continue;
            const int f = Sx + r.Right;
            if (f + g.Width < MaxW) {
                slot = TRect(f, slot.Top, f + g.Width, slot.Bottom);
            } else {
                if (MaxH < slot.Top + Sy + g.GrowTopBy)
                    MaxH = slot.Top + 2 * Sy + g.GrowTopTo;
                slot = TRect(Sx, r.Bottom + Sy, Sx + g.Width, r.Bottom + Sy + g.BelowHeight);
            }
            moved = true;
            break;
        }
    }
    return {slot.Left + g.ResultOffset.X, slot.Top + g.ResultOffset.Y};
}

template <typename TNode>
inline TRect RectOf(const TNode* node)
{
    return TRect(node->X(), node->Y(), node->X() + node->GetWidth(), node->Y() + node->VisibleHeight());
}

// Each node against the walk over the nodes of the rows above it, with the view's height
// grown as the walk grows it; nodes taken in row order, as the open makes them.
// The walk is slow on purpose (it rescans every node after each move), so a large project may
// check only every AEvery-th node beyond the first hundred, and the last ones; the view's
// grown height is then left unchecked.
template <typename TNodeOf, typename TView>
inline void ExpectWalkPlaces(const TCustomGanttChart& AChart, TNodeOf ANodeOf, const TView* AView, int AFirstMaxHeight,
                             const TWalkGeometry& AGeometry, const char* AKind, int AEvery = 1)
{
    std::vector<TRect> placed;
    int maxHeight = AFirstMaxHeight;
    const int count = AChart.AbsoluteRowCount();
    for (int i = 0; i < count; ++i) {
        const TGanttRow* row = AChart.AbsoluteRows()[static_cast<size_t>(i)];
        const auto* node = ANodeOf(row);
        ASSERT_TRUE(node) << AKind << " of row " << i;
        if (AEvery == 1 || i < 100 || i % AEvery == 0 || i >= count - 3) {
            const TPoint walk =
                WalkForFreePlace(placed, AView->SpacingX(), AView->SpacingY(), AView->MaxWidth(), maxHeight, AGeometry);
            ASSERT_EQ(TPoint(node->X(), node->Y()), walk) << AKind << " of row " << i;
        }
        placed.push_back(RectOf(node));
    }
    if (AEvery == 1) {
        EXPECT_EQ(AView->MaxHeight(), maxHeight) << AKind;
    }
}

} // namespace networkwalk

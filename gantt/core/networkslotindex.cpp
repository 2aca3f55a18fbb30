#include "networkslotindex.h"

#include <algorithm>

namespace {

int64_t CellOf(int64_t v, int size)
{
    return v >= 0 ? v / size : -((-v + size - 1) / size);
}

} // namespace

void TNetworkSlotIndex::Reset(uint64_t AStamp, int Sx, int Sy)
{
    FEntries.clear();
    FCells.clear();
    FWide.clear();
    FStamp = AStamp;
    FSx = Sx;
    FSy = Sy;
    FBottom = Sy;
    FRight = Sx;
    FLastRow = -1;
    FLast = {};
}

void TNetworkSlotIndex::Add(const void* ANode, const TRect& ARect, int ARowIndex)
{
    const int index = static_cast<int>(FEntries.size());
    FEntries.push_back({ANode, ARect});
    FLastRow = ARowIndex;
    if (ARect.Bottom >= FBottom && ARect.Right > FRight) {
        FBottom = ARect.Bottom;
        FRight = ARect.Right;
    }
    // A rectangle given with its edges swapped still overlaps only slots within its span.
    const int64_t x0 = CellOf(std::min(ARect.Left, ARect.Right), CellSize);
    const int64_t x1 = CellOf(std::max(ARect.Left, ARect.Right), CellSize);
    const int64_t y0 = CellOf(std::min(ARect.Top, ARect.Bottom), CellSize);
    const int64_t y1 = CellOf(std::max(ARect.Top, ARect.Bottom), CellSize);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerNode) {
        FWide.push_back(index);
        return;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy)
            FCells[CellKey(cx, cy)].push_back(index);
}

int TNetworkSlotIndex::FirstOverlap(const TRect& ASlot, const void* AIgnore) const
{
    int first = -1;
    const auto consider = [&](int index) {
        if ((first < 0 || index < first) && FEntries[index].Node != AIgnore &&
            FEntries[index].Rect.IntersectsWith(ASlot))
            first = index;
    };
    const int64_t x0 = CellOf(std::min(ASlot.Left, ASlot.Right), CellSize);
    const int64_t x1 = CellOf(std::max(ASlot.Left, ASlot.Right), CellSize);
    const int64_t y0 = CellOf(std::min(ASlot.Top, ASlot.Bottom), CellSize);
    const int64_t y1 = CellOf(std::max(ASlot.Top, ASlot.Bottom), CellSize);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerNode) {
        // A slot this large (odd spacings) is checked against every node.
        for (int i = 0; i < static_cast<int>(FEntries.size()); ++i)
            consider(i);
        return first;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) {
            const auto cell = FCells.find(CellKey(cx, cy));
            if (cell != FCells.end())
                for (int index : cell->second)
                    consider(index);
        }
    for (int index : FWide)
        consider(index);
    return first;
}

TPoint TNetworkSlotIndex::FindFreeSlot(int MaxW, int& MaxH, const TSlotGeometry& g, const void* AIgnore)
{
    const int Sx = FSx;
    const int Sy = FSy;
    int bottom = FBottom;
    int right = FRight;
    if (AIgnore) {
        // The replaced node may be the one the walk ended on: walk again without it.
        bottom = Sy;
        right = Sx;
        for (const TEntry& e : FEntries)
            if (e.Node != AIgnore && e.Rect.Bottom >= bottom && e.Rect.Right > right) {
                bottom = e.Rect.Bottom;
                right = e.Rect.Right;
            }
    }
    if (Sy >= bottom)
        return {Sx + 23, Sy};
    TRect slot(Sx + right, bottom - g.FirstTopOffset, Sx + right + g.Width, bottom + g.FirstBottomOffset);
    if (MaxW < right + 2 * Sx + g.WrapRoom) {
        if (MaxH < bottom + Sy - g.GrowBy)
            MaxH = bottom + 2 * Sy - g.GrowBy;
        slot = TRect(Sx, bottom + Sy, Sx + g.Width, bottom + Sy + g.NewLineHeight);
    }
    const TRect start = slot;
    // The skip needs heights that a wrap grows to lie above the wrap's own test, which holds
    // for spacings of 0 and more.
    const bool resume = !AIgnore && Sy >= 0 && FLast.Valid && FLast.Start == start && FLast.MaxW == MaxW &&
                        MaxH >= FLast.MaxH;
    if (resume)
        slot = FLast.Rest;
    // Every move takes the slot further right on its line or to a lower line, so the search
    // ends once the slot lies beyond every node.
    for (int hit = FirstOverlap(slot, AIgnore); hit >= 0; hit = FirstOverlap(slot, AIgnore)) {
        const TRect& r = FEntries[hit].Rect;
        const int f = Sx + r.Right;
        if (f + g.Width < MaxW) {
            slot = TRect(f, slot.Top, f + g.Width, slot.Bottom);
        } else {
            if (MaxH < slot.Top + Sy + g.GrowTopBy)
                MaxH = slot.Top + 2 * Sy + g.GrowTopTo;
            slot = TRect(Sx, r.Bottom + Sy, Sx + g.Width, r.Bottom + Sy + g.BelowHeight);
        }
    }
    if (!AIgnore)
        FLast = {true, start, MaxW, slot, MaxH};
    return {slot.Left + g.ResultOffset.X, slot.Top + g.ResultOffset.Y};
}

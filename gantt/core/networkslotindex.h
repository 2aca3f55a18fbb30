#pragma once

// Where the nodes of one network view (PERT or DCA) lie, kept in the order of the rows, so
// that finding a free place for a new node looks only at the nodes near the places it tries.
// The search gives exactly the place of a walk over every node in row order: the first node
// (in row order) that overlaps the slot moves it, until no node does.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry.h"

// The slot search's measures; they differ by view.
struct TSlotGeometry {
    int FirstTopOffset;    // first slot: from Bottom - this
    int FirstBottomOffset; // .. to Bottom + this
    int Width;             // slot width
    int WrapRoom;          // wrap when MaxWidth < Right + 2 * Sx + this
    int GrowBy;            // wrap grows MaxHeight when MaxHeight < Bottom + Sy - GrowBy ...
    int NewLineHeight;     // height of a slot on a new line after wrapping
    int GrowTopBy;         // moving down grows MaxHeight when MaxHeight < Top + Sy + this
    int GrowTopTo;         // ... to Top + 2 * Sy + this
    int BelowHeight;       // height of a slot on the line below a node
    TPoint ResultOffset;   // result := slot's top-left + this
};

class TNetworkSlotIndex {
public:
    // The stamp names the state of the project the index was made from; 0 is never current.
    bool Current(uint64_t AStamp, int Sx, int Sy) const
    {
        return AStamp != 0 && FStamp == AStamp && FSx == Sx && FSy == Sy;
    }
    uint64_t Stamp() const { return FStamp; }
    void SetStamp(uint64_t AStamp) { FStamp = AStamp; }
    // Empties the index for a walk over the rows with these spacings.
    void Reset(uint64_t AStamp, int Sx, int Sy);
    // The next node in row order, of the row at ARowIndex (its absolute index).
    void Add(const void* ANode, const TRect& ARect, int ARowIndex);
    // The absolute index of the last row added, -1 for none: a node of a later row may be
    // added without a rebuild.
    int LastRowIndex() const { return FLastRow; }

    // The free place for a new node; AIgnore (the node a new one replaces) counts as absent.
    // MaxH grows where the search wraps below the view's height.
    TPoint FindFreeSlot(int MaxW, int& MaxH, const TSlotGeometry& g, const void* AIgnore);

private:
    struct TEntry {
        const void* Node;
        TRect Rect;
    };
    static constexpr int CellSize = 256;
    // A node that spans more cells than this sits in a list every search looks at.
    static constexpr int64_t MaxCellsPerNode = 1024;

    static uint64_t CellKey(int64_t cx, int64_t cy)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    // The first entry in row order that overlaps ASlot, -1 for none.
    int FirstOverlap(const TRect& ASlot, const void* AIgnore) const;

    // The last search: where its slot started, with which width of the view, where it came
    // to rest and the view's height then. Nodes added since lie after all others in row
    // order, so they cannot change a move the last search made (an older node overlapped
    // the slot there, and the first one in row order moves it): a search from the same
    // start goes on from the last rest. Heights the skipped moves would grow are no higher
    // than the one then, so they are skipped only while the view is at least that high.
    struct TLastSearch {
        bool Valid = false;
        TRect Start;
        int MaxW = 0;
        TRect Rest;
        int MaxH = 0;
    };
    TLastSearch FLast;
    std::vector<TEntry> FEntries;
    std::unordered_map<uint64_t, std::vector<int>> FCells;
    std::vector<int> FWide;
    // The lowest, right-most node in reading order so far (Bottom, Right), as the walk over
    // the rows finds it.
    int FBottom = 0;
    int FRight = 0;
    int FSx = 0;
    int FSy = 0;
    int FLastRow = -1;
    uint64_t FStamp = 0;
};

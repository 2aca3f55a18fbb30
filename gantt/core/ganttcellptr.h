#pragma once

// Owning pointer of a grid cell, apart from the cell itself so that the row's header needs no
// more of the cell than this.

#include <memory>

class TGanttCell;

// Frees a cell of either kind: destroyed in its block (which goes with its last cell), or
// deleted.
struct TGanttCellFree {
    void operator()(TGanttCell* ACell) const;
};
using TGanttCellPtr = std::unique_ptr<TGanttCell, TGanttCellFree>;

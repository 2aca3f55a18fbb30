#pragma once

// For the bar kinds' SameValues: the other bar as this bar's kind when both are of exactly
// the same kind, else nil. Copies compared with their source (undo snapshots, dialogs) are
// made as the source's kind, and comparing the types costs far less than a dynamic_cast,
// which the snapshot of a large project would pay several times for every row.

#include <typeinfo>

#include "ganttbasebars.h"

template <typename T>
const T* SameBarKind(const T& AThis, const TGanttBaseBar& AOther)
{
    return typeid(AOther) == typeid(AThis) ? static_cast<const T*>(&AOther) : nullptr;
}

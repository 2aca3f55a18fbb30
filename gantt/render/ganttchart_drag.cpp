#include "ganttchart.h"

// Movements while an operation runs: each advances the operation that the press started.
void TGanttChart::MouseMoveOperation(TShiftState Shift, int X, int Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
}

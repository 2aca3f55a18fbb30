#pragma once

// The settings of how a project is shown that the view commands change: which diagram, the
// numbering, the time axes of the Gantt and the AOA view, the tree and PERT sizes and the
// legend. The chart keeps them; the undo snapshots do not hold them.

enum class TViewSetting : int {
    vsGraphType,          // GraphType (a TGraphType)
    vsNumeration,         // the indicator column's Numeration (a TRowNumeration)
    vsTimeMode,           // the time unit of the Gantt and the AOA view (a TGanttChartTimeMode)
    vsStartDate,          // the first date shown by the Gantt and the AOA view
    vsScrollRangeStart,   // the scroll range of both views
    vsScrollRangeEnd,
    vsTreeWidth,          // the width of the grid
    vsCellWidth,          // the width of a time unit in both views
    vsLegendPosition,     // where printed pages put the legend (a TGanttLegendPosition)
    vsLegendBorderWidth,
    vsPertMaxWidth,       // the size of the PERT drawing
    vsPertMaxHeight,
};

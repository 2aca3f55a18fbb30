#pragma once

// The critical path over the chart's planned bars (task, progress and milestone bars) and the
// Gantt links: for every planned bar how far it can move earlier and later under its links
// and within the project's span, in working time, written to its CPMData; and which links
// bind a critical bar.
//
// A bar's slack to the right is the smallest, over the chains of links leaving it, of the
// links' slack summed along the chain plus the last bar's distance to the project end, and
// never more than its own distance to the project end (the left side mirrors it): the
// earliest start never lies before the project start, and a bar that ends the project is
// critical whatever its links say. The smallest of those sums is found by dynamic programming over an
// order of the bars in which every link runs forward, so one pass costs time in proportion to
// the bars plus the links, however many chains the links form.

#include "ganttconsts.h"

class TCustomGanttChart;
class TBarConnection;
class TConnectionGraph;
class TGanttRow;

// The bar kinds that count as a row's planned activity.
inline const TGanttBarTypeSet PlannedActivityBarTypes{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                                      TGanttBarType::btMileStoneBar};

// Earlier than every start and later than every end: the running minima start here.
constexpr double CriticalPathNoChain = 100000.0;

// The project's span: the earliest start above 0 and the latest end over the planned bars of
// all rows; both 0 when there is no planned bar.
void GetProjectRange(const TCustomGanttChart& AChart, TDateTime& AStart, TDateTime& AEnd);

// One pass: clears every link's critical mark, then, when the chart has a planned bar,
// computes every planned bar's CPMData and marks the links whose successor is critical and
// cannot move earlier on the link. Links whose bars are gone end chains and are never
// critical. The links are those of the index (which holds no cycle; the pass would still end
// on one).
void ComputeCriticalPath(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph);

// The critical-path values of a row's task bars handed to its network bars: earliest and
// latest start from the earliest-starting task bar, the rest from the latest-ending one.
void CopyCPMToPertBars(const TCustomGanttChart& AChart);
void CopyCPMToAOABars(const TCustomGanttChart& AChart);
void CopyCPMToDcaBars(const TCustomGanttChart& AChart);

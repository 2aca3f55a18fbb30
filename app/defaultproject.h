#pragma once

// The default empty project of the main window's chart, without the window: what a fresh
// chart is set to when the window is created, the reset that start-up and opening a file
// begin with, and the project of the New command.

class TGanttChart;

// The chart as the main window makes it: six default columns, five time bands, the default
// bar colours, legend, views and tree width.
void ApplyFormDefaults(TGanttChart* AChart);
// The six default columns (task name, duration, predecessors, planned start and end, notes)
// in place of every column there is.
void CreateDefaultColumns(TGanttChart* AChart);
// One empty row, the two weekend categories, the views starting today over the current
// calendar year, tree width 610, first column 235 wide, no undo history.
void ResetToEmptyProject(TGanttChart* AChart);
// A clean new project: no rows, people, date lines, calendar entries or undo history of the
// previous project; the default columns and the five default time bands of a new project.
void ResetToNewProjectModel(TGanttChart* AChart);
// The base calendar's weekend: "WeekEnds6" (Saturday) and "WeekEnds7" (Sunday), not working.
void AddWeekendCategories(TGanttChart* AChart);
// The default captions of the indicator column and of every column of the six default kinds,
// in the current language.
void CaptionDefaultColumns(TGanttChart* AChart);

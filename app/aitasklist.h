#pragma once

// The task list in an assistant's answer: the JSON cut out of the prose around it, read into
// tasks with their dates and names, and the tasks added to a chart as new rows with task bars.

#include <QString>
#include <functional>
#include <vector>

#include "datetime.h"

class TCustomGanttChart;

// From the first "{" or "[" to the character after which both the brace and the bracket
// depth are back at 0 (outside strings), or to the end; the trimmed text when it holds
// neither.
QString ExtractJsonText(const QString& AText);

struct TAiTask {
    TDateTime Start = 0;
    TDateTime End = 0;
    QString Name;
};

struct TAiTaskList {
    // The tasks read before the first failure, in order.
    std::vector<TAiTask> Tasks;
    // Why reading stopped early; empty when every task was read.
    QString Error;
    // The failure came from the JSON reader itself.
    bool JsonError = false;
};

// The JSON part of an answer: an array whose object elements are tasks (other elements are
// skipped), or one task object. A task has "StartTime", "EndTime" (ISO 8601, converted to
// UTC; no zone is taken as written) and "TaskName"; a date outside the chart's range is a
// failure.
TAiTaskList ReadAiTaskList(const QString& AAnswer);

// An ISO 8601 date or date-time as a date, moved to UTC when it has an offset; False when the
// text is none.
bool ReadIsoDateTime(const QString& AText, TDateTime& AValue);

// One new top-level row per task, with a task bar in the chart's default task bar style and
// the name in the first cell, inside one update bracket and one undo entry. The chart must
// have a column. AProgress, when given, hears after each task how many were added; when it
// answers false the insert stops and the chart, its undo and redo entries and its modified
// flag are as they were before; the result is then false.
bool AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks,
                const std::function<bool(int ADone)>& AProgress = {});

#pragma once

// The task list in an assistant's answer: the JSON cut out of the prose around it, read into
// tasks with their dates and names, and the tasks added to a chart as new rows with task bars.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "datetime.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"

class TCustomGanttChart;

// From the first "{" or "[" to the character after which both the brace and the bracket
// depth are back at 0 (outside strings), or to the end; the trimmed text when it holds
// neither.
QString ExtractJsonText(const QString& AText);

// A task of an answer: a row of its own once added.
using TAiTask = TNewTaskRow;

struct TAiTaskList {
    // The tasks read before the first failure, in order.
    std::vector<TAiTask> Tasks;
    // Why reading stopped early; empty when every task was read.
    QString Error;
    // The same as an interface text and what fills it in; none when every task was read.
    std::optional<TResId> ErrorId;
    QStringList ErrorArgs;
    // The position of the task at which reading stopped, from 1; 0 when no task failed.
    int StoppedAt = 0;
    // The failure came from the JSON reader itself.
    bool JsonError = false;
};

// The JSON part of an answer: an array whose object elements are tasks (other elements are
// skipped), or one task object. A task has "StartTime", "EndTime" (ISO 8601, converted to
// UTC; no zone is taken as written) and "TaskName", the first of two members with one name
// counting; a date outside the chart's range is a failure.
TAiTaskList ReadAiTaskList(const QString& AAnswer);
// The same without the message (Error stays empty): it reads no interface text, so it may
// run away from the main thread. AiTaskListError gives the message on the main thread.
TAiTaskList ParseAiTaskList(const QString& AAnswer);
QString AiTaskListError(const TAiTaskList& AList);

// An ISO 8601 date or date-time as a date, moved to UTC when it has an offset; False when the
// text is none.
bool ReadIsoDateTime(const QString& AText, TDateTime& AValue);

// The tasks as new rows through the chart's data controller (AddTaskRows): one undo entry,
// and nothing at all when AProgress stops the insert (the result is then false); ATakingBack
// hears how many rows are left while a stopped insert is taken back.
bool AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks,
                const std::function<bool(int ADone)>& AProgress = {},
                const std::function<void(int ALeft)>& ATakingBack = {});

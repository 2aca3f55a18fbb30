#pragma once

// How the main window opens the property dialogs: each opener creates the dialog with the
// main window as owner, shows the object, runs the dialog modally and on OK writes the object
// back as one user action (one undo entry under the dialog's caption and the project marked
// modified when something changed; nothing when nothing changed).

#include <QDialog>
#include <functional>

class TGanttBaseBar;
class TGanttChart;
class TGanttColumn;
class TGanttRow;
class TImageList;
class TRegistryIniFile;

// Runs a dialog modally and returns its modal result; tests replace it to fill and close the
// dialog without showing it.
using TDialogRunner = std::function<int(QDialog* ADialog)>;
TDialogRunner& DialogRunner();
class TDialogRunnerGuard {
public:
    explicit TDialogRunnerGuard(TDialogRunner ARunner);
    ~TDialogRunnerGuard();
    TDialogRunnerGuard(const TDialogRunnerGuard&) = delete;
    TDialogRunnerGuard& operator=(const TDialogRunnerGuard&) = delete;

private:
    TDialogRunner FPrevious;
};

// Each returns true when OK changed the object.
// The dialog of the bar's class: a task bar drawn as a milestone gets the milestone-task-bar
// dialog; shadow and network bars have none.
bool EditBar(QWidget* AOwner, TGanttChart* AChart, TGanttBaseBar* ABar);
bool EditRow(QWidget* AOwner, TGanttChart* AChart, TGanttRow* ARow);
bool EditIndicatorColumn(QWidget* AOwner, TGanttChart* AChart);
// The dialog of the column's kind; a change of kind keeps the cells. When writing fails,
// "This column cannot be converted!".
// An image-combo column shows the pictures of AImages (the image list every such column
// shares), whose editor keeps its settings in AIni; its texts and pictures must be as many.
// Pictures that editor applied stay, also when the dialog is cancelled.
bool EditColumn(QWidget* AOwner, TGanttChart* AChart, TGanttColumn* AColumn, TImageList* AImages = nullptr,
                TRegistryIniFile* AIni = nullptr);
bool EditWorkDays(QWidget* AOwner, TGanttChart* AChart);
// The time-scale dialog, whose buttons change the chart at once: Cancel puts the time scales
// back as they were, OK keeps the changes as one undo entry.
bool EditTimeScales(QWidget* AOwner, TGanttChart* AChart);
// The chart options dialog: OK that changes an option is one undo entry and marks the project
// modified; the chart repaints once.
bool EditChartOptions(QWidget* AOwner, TGanttChart* AChart);
bool EditHumanResource(QWidget* AOwner, TGanttChart* AChart);

// The ribbon's bar settings: the first selected bar's dialog, then the chart ends any mouse
// operation; with no bar selected "Please select a task bar first!".
void BarSettingsCommand(QWidget* AOwner, TGanttChart* AChart);
// The ribbon's row settings: the row dialog when exactly one row is selected, else "Please
// click with the mouse to select an entire row!".
void RowSettingsCommand(QWidget* AOwner, TGanttChart* AChart);

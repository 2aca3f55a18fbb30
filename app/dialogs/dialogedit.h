#pragma once

// Writing a dialog's values back as one user action: a write that changes something makes one
// undo entry under the dialog's caption and marks the project modified; a write that changes
// nothing leaves the undo stack and the modified flag alone.

#include <QString>
#include <functional>

class TCustomGanttChart;
class TGanttBaseBar;

// Runs AAssign (a dialog's AssignValue on ABar). When the bar's values then differ from
// before, the undo entry holds the bar as it was. True when the bar changed.
bool AssignBarAsOneAction(TCustomGanttChart* AChart, TGanttBaseBar* ABar, const QString& ACaption,
                          const std::function<void()>& AAssign);

// For objects that the undo snapshots hold (rows): when AChanges, pushes the entry, runs AAssign
// and marks the project modified; otherwise runs AAssign with undo blocked (it may still fire
// events or repaint, but stores nothing new). Returns AChanges.
bool AssignAsOneAction(TCustomGanttChart* AChart, bool AChanges, const QString& ACaption,
                       const std::function<void()>& AAssign);

// For objects that the undo snapshots do not hold (base calendar, people, row-number column):
// marks the project modified when AChanged.
void MarkModified(TCustomGanttChart* AChart, bool AChanged, const QString& ACaption);

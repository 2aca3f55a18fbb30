#pragma once

// Writing a dialog's values back as one user action: a write that changes something makes one
// undo entry under the dialog's caption and marks the project modified; a write that changes
// nothing leaves the undo stack and the modified flag alone.

#include <QString>
#include <functional>
#include <memory>

class TCustomGanttChart;
class TGanttBaseBar;
class TUndoCaption;
class TUndoChartState;

// These forward to the chart's data controller, which records the entry.

// Runs AAssign (a dialog's AssignValue on ABar). When the bar's values then differ from
// before, the undo entry holds the bar as it was (and AState, chart-wide settings as they were
// before the dialog, when given); new dates move the bars linked to it and its summaries as a
// drag would, in the same entry. True when the bar changed.
bool AssignBarAsOneAction(TCustomGanttChart* AChart, TGanttBaseBar* ABar, const TUndoCaption& ACaption,
                          const std::function<void()>& AAssign, std::shared_ptr<const TUndoChartState> AState = nullptr);

// For objects that the undo snapshots hold (rows): when AChanges, pushes the entry, runs AAssign
// and marks the project modified; otherwise runs AAssign with undo blocked (it may still fire
// events or repaint, but stores nothing new). Returns AChanges.
// AEditedSince: what the dialog changed while open, as it was before; the entry holds it so.
bool AssignAsOneAction(TCustomGanttChart* AChart, bool AChanges, const TUndoCaption& ACaption,
                       const std::function<void()>& AAssign,
                       std::shared_ptr<const TUndoChartState> AEditedSince = nullptr);

// Cancel of a dialog that changed settings while open: they go back as ABefore kept them,
// with nothing recorded and the modified flag left alone.
void RestoreChartState(TCustomGanttChart* AChart, const std::shared_ptr<const TUndoChartState>& ABefore);

// After a dialog changed chart-wide settings that the rows do not hold (AChanged): one undo
// entry keeps them as they were (ABefore) and the project is marked modified. True when
// AChanged (and there is a chart).
bool KeepChartChange(TCustomGanttChart* AChart, bool AChanged, std::shared_ptr<const TUndoChartState> ABefore,
                     const TUndoCaption& ACaption);

// A dialog's write of chart-wide settings (AAssign, which tells whether it changed anything),
// run by the data controller: one undo entry keeps them as ABefore holds them. True when
// changed.
bool ChangeChartAsOneAction(TCustomGanttChart* AChart, std::shared_ptr<const TUndoChartState> ABefore,
                            const TUndoCaption& ACaption, const std::function<bool()>& AAssign);

// For what no undo entry holds (the shared pictures, a column left half converted): marks the
// project modified when AChanged.
void MarkModified(TCustomGanttChart* AChart, bool AChanged, const QString& ACaption);

// Tasks that arrive as a list (an assistant's answer): one new row with a task bar per task, as
// one user action.

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "autodatevalues.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "storabletext.h"
#include "ganttundoredo.h"

namespace {

// Holds the chart's data-modified listener aside for a scope, so that it hears of an insert
// once and not once per row: a listener that walks the rows would make n rows cost n².
class THeldDataNotices {
public:
    explicit THeldDataNotices(TCustomGanttChart* AChart)
        : FChart(AChart), FListener(std::exchange(AChart->OnDataModified, nullptr)) {}
    ~THeldDataNotices() { FChart->OnDataModified = std::move(FListener); }
    THeldDataNotices(const THeldDataNotices&) = delete;
    THeldDataNotices& operator=(const THeldDataNotices&) = delete;

private:
    TCustomGanttChart* FChart;
    TGanttActionEvent FListener;
};

} // namespace

void TGanttDataController::TakeBackAppendedRows(size_t AFirst, const std::function<void(int ALeft)>& ATakingBack)
{
    auto& rows = FOwner->Rows();
    const auto dropLast = [](std::vector<TGanttRow*>& AList, const TGanttRow* ARow) {
        // Appended rows stand at the end of the lists; a rebuild in between may have moved them.
        if (!AList.empty() && AList.back() == ARow)
            AList.pop_back();
        else if (const auto at = std::find(AList.rbegin(), AList.rend(), ARow); at != AList.rend())
            AList.erase(std::next(at).base());
    };
    while (rows.size() > AFirst) {
        TGanttRow* row = rows.back().get();
        dropLast(FOwner->AbsoluteRows(), row);
        dropLast(FOwner->VisibleRows(), row);
        UnlinkAndFree(row);
        if (ATakingBack)
            ATakingBack(static_cast<int>(rows.size() - AFirst));
    }
}

bool TGanttDataController::AddTaskRows(const std::vector<TNewTaskRow>& ATasks,
                                       const std::function<bool(int ADone)>& AProgress,
                                       const std::function<void(int ALeft)>& ATakingBack)
{
    if (ATasks.empty())
        return true;
    const TGanttDefaultTaskBarOptions* defaults = FOwner->OptionsView()->DefaultTaskBarOptions();
    TUndoCancellableChange change(Undo(), TResId::rsInsertTask);
    std::optional<TChartUpdateGuard> update(std::in_place, FOwner);
    // The new rows stand at the end, at the top level, unlinked: no other row's automatic
    // cells change, and each new row's are filled as it comes, in the insert's slices, instead
    // of all rows' at the end at one go.
    const bool staleBefore = FOwner->AutoValuesStale();
    // Freeing tens of thousands of rows at one go would hold the window for half a second: a
    // stopped insert frees its own rows first, in steps the caller may let events in between,
    // and the snapshot then puts back only the rows that were there before.
    const size_t firstNew = FOwner->Rows().size();
    int done = 0;
    {
        THeldDataNotices held(FOwner);
        // While it lives, the rows' date cells share the values of equal dates.
        const TAutoDateValues dates;
        for (const TNewTaskRow& task : ATasks) {
            TGanttRow* row = AddRow();
            if (!row)
                break;
            if (TGanttTaskBar* bar = AddTaskBar(task.Start, task.End, row)) {
                bar->EditDrawOptions([defaults](TBarDrawOptions& o) { o.DrawStyle = defaults->DrawStyle(); });
                bar->SetColor(defaults->Color());
            }
            if (row->CellCount() > 0)
                row->GetGanttCell(0)->SetText(StorableText(task.Name));
            row->RefreshAutoValues();
            if (AProgress && !AProgress(++done)) {
                TakeBackAppendedRows(firstNew, ATakingBack);
                change.Cancel();
                return false;
            }
        }
    }
    // Listeners hear of the insert once.
    FOwner->NoticeModified();
    if (!staleBefore)
        FOwner->AutoValuesCaughtUp();
    // The bracket's end (the chart painted with the new rows) runs while the insert can still
    // be taken back, and the events come in once more before the commit, which frees the redo
    // entries the insert replaces: each of the two holds the window on its own.
    update.reset();
    if (AProgress && !AProgress(done)) {
        TChartUpdateGuard restore(FOwner);
        TakeBackAppendedRows(firstNew, ATakingBack);
        change.Cancel();
        return false;
    }
    return true;
}

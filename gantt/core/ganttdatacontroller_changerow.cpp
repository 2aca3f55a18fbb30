// A bar dragged across rows: only its drag copy changes rows; the release makes the move real.

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

// The resize-arrow marker of a copy being carried into another row.
constexpr int MarkChangeRow = 10;

} // namespace

bool TGanttDataController::ChangeOpBarRow(TObject* ABar, TGanttRow* target)
{
    if (!target)
        return false;
    bool result = false;
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        for (const auto& owned : row->OpBars()) {
            TGanttBaseBar* copy = owned.get();
            TGanttBaseBar* source = copy->OpBarRef();
            if (source && source == ABar)
                SetResizerArrow(copy, MarkChangeRow);
            if (!copy->OpActive() || !source)
                continue;
            TGanttCalendar* calendar = target->GetCalendar();
            const double working = source->GetEffectiveDuration();
            copy->SetEndDate(calendar ? calendar->AddEffective2(copy->StartDate(), working)
                                      : copy->StartDate() + working);
            copy->EnsureMinDuration(true);
            std::vector<TGanttBaseBar*> hits;
            if (target == row || target->IsGroupRow() ||
                target->CheckBarCollision(hits, source, copy->OpStart(), copy->GetEndDate(), source->BarType()))
                continue;
            target->CreateChangeRowOpBar(copy);
            // The copy left its row: the row holds no copy any more, so its walk ends here.
            row->ClearOpBars();
            for (const auto& moved : target->OpBars())
                moved->EnsureMinDuration(true);
            result = true;
            break;
        }
    }
    return result;
}

// The actions of the indicator glyphs: a single press on a glyph runs its item's automatic
// behaviour for the glyph's row.

#include "ganttchart.h"

#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttindicatoritems.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "messages.h"

namespace {

// The view's month check stays off only while the chart itself scrolls to a bar.
class TSkipMonthCheckGuard {
public:
    explicit TSkipMonthCheckGuard(TGanttChartView* AView) : FView(AView) { FView->SetSkipMonthCheck(true); }
    ~TSkipMonthCheckGuard() { FView->SetSkipMonthCheck(false); }
    TSkipMonthCheckGuard(const TSkipMonthCheckGuard&) = delete;
    TSkipMonthCheckGuard& operator=(const TSkipMonthCheckGuard&) = delete;

private:
    TGanttChartView* FView;
};

} // namespace

void TGanttChart::DoIndicatorItemAction(TGanttColumn* AColumn, TGanttRow* ARow, TIndicatorItem* AItem)
{
    if (!ARow || !AItem)
        return;
    // Going to a bar changes no data, so it works in a read-only column too.
    const bool readOnly = AColumn && AColumn->ReadOnly();
    switch (AItem->AutoBehaviour) {
    case TGanttIndicatorAutoItem::giaNothing:
        break;

    case TGanttIndicatorAutoItem::giaGoToBar: {
        const TGanttBarTypeSet kinds{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                     TGanttBarType::btMileStoneBar};
        if (ARow->GetStartDate(kinds) > 0) {
            TSkipMonthCheckGuard skip(FGanttChartView.get());
            // Each click steps on to the row's next bar.
            FGanttChartView->SetStartDate(ARow->NextGoToBarStart());
        }
        if (OnIndicatorActionGoToBar)
            OnIndicatorActionGoToBar(ARow);
        break;
    }

    case TGanttIndicatorAutoItem::giaAutoSchedule: {
        if (readOnly)
            break;
        const QString caption = ResStr(TResId::rsRowModeAutoSchedule);
        // Recorded, so that a later undo does not silently switch the mode back with
        // whatever it undoes.
        UndoRedoStack()->PushUndo(caption);
        ARow->SetAutomaticScheduling(!ARow->AutomaticScheduling());
        Update();
        if (OnIndicatorActionAutoSchedule)
            OnIndicatorActionAutoSchedule(ARow);
        DoDataModified(ARow, caption);
        break;
    }

    case TGanttIndicatorAutoItem::giaNote: {
        if (readOnly)
            break;
        // EditRowNote records the undo entry of a changed note.
        if (!EditRowNote(ARow))
            break;
        const QString caption = ResStr(TResId::rsEditRowNote);
        Update();
        if (OnIndicatorActionEditNote)
            OnIndicatorActionEditNote(ARow);
        DoDataModified(ARow, caption);
        break;
    }
    }
}

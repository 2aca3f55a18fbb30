// The actions of the indicator glyphs: a single press on a glyph runs its item's automatic
// behaviour for the glyph's row.

#include "ganttchart.h"

#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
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
    switch (AItem->AutoBehaviour()) {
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

    case TGanttIndicatorAutoItem::giaAutoSchedule:
        if (readOnly)
            break;
        FDataController->SetRowAutomaticScheduling(ARow, !ARow->AutomaticScheduling(), [this, ARow] {
            if (OnIndicatorActionAutoSchedule)
                OnIndicatorActionAutoSchedule(ARow);
        });
        break;

    case TGanttIndicatorAutoItem::giaNote:
        if (readOnly)
            break;
        EditRowNote(ARow, [this, ARow] {
            if (OnIndicatorActionEditNote)
                OnIndicatorActionEditNote(ARow);
        });
        break;
    }
}

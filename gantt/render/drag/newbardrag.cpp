// A new bar drawn in the chart area: its ghost follows the mouse and the release makes the
// bar. In one row the ghost snaps to the grid and the bar info panel shows its dates; a text
// or image bar may span rows.

#include "dragkinds.h"
#include "ganttbarinfopanel.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcursors.h"
#include "ganttresources.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"

namespace {

// The single-row and the multi-row drags share this release.
class TNewBarDragBase : public TDragHandler {
public:
    using TDragHandler::TDragHandler;

    bool Release(const TDragRelease&) override
    {
        Chart.CreateBarsFromDrafts();
        // The drafts are cleared only after they became bars; the other order would leave nothing
        // to create.
        Chart.ClearDraftBars();
        // A text or image bar is drawn once per choice of the type.
        TGanttChartView* view = Chart.GanttChartView();
        const TCreateNewBarType kind = view->DragNewBarType();
        // A task bar type stays chosen for the next drag; only text and image bars fall back to
        // task bars.
        if (kind == TCreateNewBarType::nbTextBar || kind == TCreateNewBarType::nbImageBar)
            view->SetDragNewBarType(TCreateNewBarType::nbTaskBar);
        return false;
    }
};

class TNewBarDrag : public TNewBarDragBase {
public:
    explicit TNewBarDrag(TGanttChart& AChart) : TNewBarDragBase(AChart, TOperationMode::omStartDragNewBar) {}

    void Move(TShiftState, int X, int Y) override
    {
        Chart.AutoScrollChart(X, Y, 0);
        const TGanttHit pressed = Chart.Mouse().Pressed();
        const TGanttHit hot = Chart.Mouse().Hot();
        // Leaving the pressed hit for a place where a row drop is allowed turns the operation into
        // a selection rectangle. Otherwise the ghost keeps following the mouse.
        if (hot != pressed && Chart.IsRowDropAllowed(pressed, hot, Y)) {
            Chart.SetOperationMode(TOperationMode::omSelectionRect);
        } else {
            Chart.DragDraftBar(X, Y, nullptr);
            Chart.RepaintAfterMove();
        }
        // The panel shows the newest draft's start, end and effective duration. With no draft the
        // panel is left untouched.
        if (!Chart.DraftBars().empty()) {
            const TDraftGanttBar* ghost = Chart.DraftBars().back().get();
            Chart.SetBarInfoPanelDates(ResStr(TResId::rsCreateNewTask), QString(), QStringLiteral("ESCAPE"),
                                       ghost->StartDate(), ghost->EndDate(), ghost->EffectiveDuration());
            // The error appears only for a colliding ghost that lies in a row, with "%s" replaced
            // by that row's number: row "12" gives the message naming row 12.
            if (ghost->Collision() && ghost->Row())
                Chart.SetBarInfoPanelError(
                    true, ResStr(TResId::rsTaskCannotBeCreated).replace(QLatin1String("%s"), ghost->Row()->Number()));
        }
        // This runs after the dates, so over a group row the panel instead shows the
        // no-bars-on-summary-rows hint, pinned at the press point, with the no-entry cursor.
        if (hot.Kind == THitKind::hkRow && hot.As<TGanttRow>()->IsGroupRow()) {
            Chart.SetScreenCursor(crNo);
            Chart.BarInfoPanel()->PivotPoint = Chart.Mouse().PressPoint();
            Chart.SetBarInfoPanelText(QStringLiteral("Information"), ResStr(TResId::rsNoBarsOnSummaryRows),
                                      QStringLiteral("Smallhint"), QString());
        }
    }
};

class TNewMultiRowBarDrag : public TNewBarDragBase {
public:
    explicit TNewMultiRowBarDrag(TGanttChart& AChart)
        : TNewBarDragBase(AChart, TOperationMode::omStartDragNewMultiRowBar)
    {
    }

    void Move(TShiftState, int X, int Y) override
    {
        // The multi-row ghost only follows the mouse, with no switch to a selection rectangle and
        // no panel.
        Chart.AutoScrollChart(X, Y, 0);
        Chart.DragDraftBar(X, Y, nullptr);
        Chart.RepaintAfterMove();
    }
};

// A range of rows and dates dragged out in the chart area: the release selects the bars in it.
class TSelectionRectDrag : public TDragHandler {
public:
    explicit TSelectionRectDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omSelectionRect) {}

    void Move(TShiftState, int X, int Y) override
    {
        Chart.SetMoveCursor(crCross);
        Chart.HideBarInfoPanel();
        const TGanttHit hot = Chart.Mouse().Hot();
        // Away from the pressed hit, the range follows the mouse, but only its end row and end
        // date are set here. Back on the pressed hit, and only if new bars may be added, the
        // operation becomes a new bar again; otherwise it stays a rectangle.
        if (hot != Chart.Mouse().Pressed()) {
            Chart.AutoScrollChart(X, Y, 2);
            // The new bar's ghost is hidden while the rectangle is shown.
            Chart.HideDraftBars();
            if (hot.Kind == THitKind::hkRow) {
                TGanttRangeSelector* range = Chart.GanttChartView()->GanttSelectorRect();
                range->EndRow = hot.As<TGanttRow>()->AbsoluteIndex();
                // EndDate takes the date at the mouse's X.
                Chart.GanttViewDateAbs(X, range->EndDate);
                range->Visible = true;
                Chart.RepaintAfterMove();
            }
        } else if (Chart.OptionsBehaviour()->AddBars()) {
            // Back over the pressed row: the new bar goes on.
            Chart.SetOperationMode(TOperationMode::omStartDragNewBar);
        }
        // Fires on every movement, whether or not the range or the selection changed.
        if (Chart.OnSelectionChanged)
            Chart.OnSelectionChanged(&Chart, Chart.Selection()->SelectedCells(), Chart.Selection()->SelectedRows());
    }

    bool Release(const TDragRelease&) override
    {
        Chart.SelectBarsInRange();
        // Keeps the bars just selected from being deselected by a following right click.
        Chart.Mouse().SetClearBarSelectionOnRightClick(false);
        if (Chart.OnSelectionChanged)
            Chart.OnSelectionChanged(&Chart, Chart.Selection()->SelectedCells(), Chart.Selection()->SelectedRows());
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeNewBarDrag(TGanttChart& AChart, TOperationMode AMode)
{
    // Every other mode, omStartDragNewBar among them, gets the single-row drag with its grid
    // snapping and info panel.
    if (AMode == TOperationMode::omStartDragNewMultiRowBar)
        return std::make_unique<TNewMultiRowBarDrag>(AChart);
    return std::make_unique<TNewBarDrag>(AChart);
}

std::unique_ptr<TDragHandler> MakeSelectionRectDrag(TGanttChart& AChart)
{
    return std::make_unique<TSelectionRectDrag>(AChart);
}

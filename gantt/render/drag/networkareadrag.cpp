// The empty area of a PERT or DCA view pressed: with Shift the drag becomes a rubber band that
// selects the nodes in it, otherwise (where new nodes may be added) a new node.

#include <cstdlib>
#include <optional>

#include "dragkinds.h"
#include "ganttchart.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttnetworkservices.h"
#include "ganttoptions.h"

namespace {

using om = TOperationMode;

// The view's origin on the chart as its painter last placed it (none without a painter): nodes,
// ghosts and the rubber band all go through it, so what a drag makes lies under the pointer.
std::optional<TPoint> ViewPivot(const TGanttChart& AChart, bool APert)
{
    const TGanttDrawer* drawer = AChart.Drawer();
    const TNetworkViewDrawer* view = APert ? drawer->PertDrawer() : drawer->DcaDrawer();
    if (!view)
        return std::nullopt;
    return view->Pivot(drawer->LastAreas().Network);
}

class TNetworkPressDrag : public TDragHandler {
public:
    TNetworkPressDrag(TGanttChart& AChart, bool APert)
        : TDragHandler(AChart, APert ? om::omClickEmptyPertChart : om::omClickEmptyDCAChart), FPert(APert)
    {
    }

    void Move(TShiftState Shift, int X, int Y) override
    {
        const TPoint pressed = Chart.Mouse().PressPoint();
        if (Shift.Contains(TShiftStateItem::ssShift))
            Chart.SetOperationMode(FPert ? om::omSelectionRectPert : om::omSelectionRectDCA);
        else if (Chart.OptionsBehaviour()->AddBars() && pressed.X > Chart.TreeWidth() &&
                 (std::abs(X - pressed.X) > 5 || std::abs(Y - pressed.Y) > 5))
            Chart.SetOperationMode(FPert ? om::omDragNewPertBar : om::omDragNewDCABar);
    }

private:
    bool FPert;
};

// The ghost node appears at the press point with the first movement; the release makes it.
class TNewNodeDrag : public TDragHandler {
public:
    TNewNodeDrag(TGanttChart& AChart, bool APert)
        : TDragHandler(AChart, APert ? om::omDragNewPertBar : om::omDragNewDCABar), FPert(APert)
    {
    }

    void Move(TShiftState, int, int) override
    {
        const std::optional<TPoint> pivot = ViewPivot(Chart, FPert);
        if (!pivot)
            return;
        const TPoint at = Chart.Mouse().PressPoint() - *pivot;
        if (FPert && !Chart.DraftPertBar()) {
            Chart.CreateDraftPertBar(at.X, at.Y);
            Chart.RepaintAfterMove();
        } else if (!FPert && !Chart.DraftDcaBar()) {
            Chart.CreateDraftDcaBar(at.X, at.Y);
            Chart.RepaintAfterMove();
        }
    }

    bool Release(const TDragRelease&) override
    {
        Chart.CreateBarsFromDrafts();
        Chart.ClearDraftBars();
        return false;
    }

private:
    bool FPert;
};

// The band is kept in the view's content coordinates, so that it stays on the nodes while the
// view scrolls under it.
class TNetworkRectDrag : public TDragHandler {
public:
    TNetworkRectDrag(TGanttChart& AChart, bool APert)
        : TDragHandler(AChart, APert ? om::omSelectionRectPert : om::omSelectionRectDCA), FPert(APert)
    {
    }

    void Move(TShiftState, int X, int Y) override
    {
        // The painter's mapping, taken from before this movement's own scroll.
        const std::optional<TPoint> pivot = ViewPivot(Chart, FPert);
        if (!pivot)
            return;
        Chart.AutoScrollChart(X, Y, 2);
        TNetworkRangeSelector& band = Band();
        if (!band.Visible) {
            band.Left = Chart.Mouse().PressPoint().X - pivot->X;
            band.Top = Chart.Mouse().PressPoint().Y - pivot->Y;
            band.Visible = true;
        }
        band.Right = X - pivot->X;
        band.Bottom = Y - pivot->Y;
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease&) override
    {
        Band().Visible = false;
        if (FPert)
            Chart.SelectPertBarsInRect();
        else
            Chart.SelectDcaBarsInRect();
        return false;
    }

private:
    TNetworkRangeSelector& Band() const
    {
        TGanttLayout& layout = Chart.Drawer()->Layout();
        return FPert ? layout.PertSelectorRect() : layout.DcaSelectorRect();
    }

    bool FPert;
};

} // namespace

std::unique_ptr<TDragHandler> MakeNetworkPressDrag(TGanttChart& AChart, bool APert)
{
    return std::make_unique<TNetworkPressDrag>(AChart, APert);
}

std::unique_ptr<TDragHandler> MakeNewNodeDrag(TGanttChart& AChart, bool APert)
{
    return std::make_unique<TNewNodeDrag>(AChart, APert);
}

std::unique_ptr<TDragHandler> MakeNetworkRectDrag(TGanttChart& AChart, bool APert)
{
    return std::make_unique<TNetworkRectDrag>(AChart, APert);
}

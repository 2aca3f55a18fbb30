// A link drawn from a bar's button: a rubber band follows the mouse from the bar's start or
// end; a release over a bar that takes the link makes it, otherwise the band follows the mouse
// until the next press.

#include "dragkinds.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttlayout.h"
#include "ganttchart.h"
#include "ganttcursors.h"

namespace {

using om = TOperationMode;

// The bar the link is drawn from is the operation's bar (BarDrag()->BarGUID).
class TConnectionDrag : public TBarDragHandler {
public:
    TConnectionDrag(TGanttChart& AChart, om AMode) : TBarDragHandler(AChart, AMode) {}

    void Move(TShiftState, int X, int Y) override
    {
        Chart.AutoScrollChart(X, Y, 2);
        if (TDraftConnection* draft = Chart.DraftConnection())
            Chart.SetMoveCursor(draft->Valid() ? crConnection : crConnectionInvalid);
        if (TGanttBaseBar* from = Chart.FindBarByGUID(FBarDrag.BarGUID)) {
            TGanttBaseBar* to = Chart.Mouse().Hot().Bar();
            if (to)
                SetBarHot(to, true);
            Chart.UpdateDraftConnection(from, to, Mode() == om::omStartDragStartConnection, TPoint(X, Y));
        }
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease&) override
    {
        TDraftConnection* draft = Chart.DraftConnection();
        if (!draft || !draft->Valid())
            return true;
        // A link button under the release gets no mouse-up event.
        if (Chart.Mouse().ReleaseTarget().Kind == THitKind::hkLinkButton)
            Chart.Mouse().SetReleaseTarget(nullptr);
        Chart.AcceptDraftConnection();
        Chart.FreeDraftConnection();
        return false;
    }

    // The second click ends the drawing.
    void PressAgain() override
    {
        Chart.EndDrag();
        Chart.AcceptDraftConnection();
        Chart.FreeDraftConnection();
        Chart.Repaint();
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeConnectionDrag(TGanttChart& AChart, TOperationMode AMode)
{
    return std::make_unique<TConnectionDrag>(AChart, AMode);
}

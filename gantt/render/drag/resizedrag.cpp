// A row's or column's border dragged: the resizer follows the mouse, the release applies the
// way to the row's height or the column's width and reports a size that changed.

#include "dragkinds.h"
#include "ganttcolumns.h"
#include "ganttchart.h"
#include "ganttindicator.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttrows.h"

namespace {

// The size a resize drag changes: a column's or the indicator column's width, a row's height.
int ResizedSize(const TGanttHit& AHit)
{
    switch (AHit.Kind) {
    case THitKind::hkColumnHeader: return AHit.As<TGanttColumn>()->Width();
    case THitKind::hkIndicatorHeader: return AHit.As<TGanttIndicatorColumn>()->Width();
    case THitKind::hkRow: return AHit.As<TGanttRow>()->Height();
    default: return 0;
    }
}

class TResizeDrag : public TDragHandler {
public:
    explicit TResizeDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omResizing) {}

    void Move(TShiftState, int X, int Y) override
    {
        Chart.Resizer()->SetPos(TPoint(X, Y));
        Chart.Resizer()->SetDragging(true);
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease& ARelease) override
    {
        TGanttResizer* resizer = Chart.Resizer();
        TObject* object = resizer->ResizerObject();
        // The press found a row's border (a vertical resize), the indicator column's or a column's.
        THitKind kind = THitKind::hkColumnHeader;
        if (resizer->ResizeMode() == TResizeMode::rmVertical)
            kind = THitKind::hkRow;
        else if (object == Chart.IndicatorColumn())
            kind = THitKind::hkIndicatorHeader;
        const TGanttHit resized(kind, object);
        const int before = ResizedSize(resized);
        if (TPoint{ARelease.X, ARelease.Y} != resizer->PosInitial()) {
            resizer->SetPos(TPoint{ARelease.X, ARelease.Y});
            resizer->UpdateResizedObject();
        }
        // Only a size that changed is reported.
        if (resized && ResizedSize(resized) != before) {
            if (resized.Kind == THitKind::hkColumnHeader) {
                if (Chart.OnColumnResized)
                    Chart.OnColumnResized(object);
                Chart.DoDataModified(object, ResStr(TResId::rsColumnWidth));
            } else if (resized.Kind == THitKind::hkIndicatorHeader) {
                if (Chart.OnIndicatorColumnResized)
                    Chart.OnIndicatorColumnResized(object);
                Chart.DoDataModified(object, ResStr(TResId::rsColumnWidth));
            } else {
                Chart.DoDataModified(object, ResStr(TResId::rsRowHeight));
            }
        }
        resizer->SetResizeMode(TResizeMode::rmNone);
        resizer->SetResizerObject(nullptr);
        resizer->SetDragging(false);
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeResizeDrag(TGanttChart& AChart)
{
    return std::make_unique<TResizeDrag>(AChart);
}

/*
 * Converts the tree width to and from a percentage of the room beside the splitter, and stores the
 * splitter's width and colours; each setter repaints the owning chart unless it is loading.
 */
#include "ganttsplitter.h"

#include "ganttchart.h"
#include "mathutil.h"

namespace {

int Room(const TGanttChart* AOwner, int AWidth)
{
    // A client width of 800 and a splitter of 10 leave 772.
    return AOwner->width() - AWidth - 18;
}

} // namespace

double TGanttSplitter::GetOpenPercent() const
{
    const int room = Room(FOwner, FWidth);
    if (room <= 0)
        return 0;
    // A tree width of 193 in a room of 772 gives 25.
    return static_cast<double>(FOwner->GetTreeWidth()) / room * 100;
}

void TGanttSplitter::SetOpenPercent(double Value)
{
    if (Fixed)
        return;
    // A share of 12.5 of 772 gives 96.5, which is stored as 96.
    FOwner->SetTreeWidth(RoundHalfEven(Room(FOwner, FWidth) / 100.0 * Value));
}

void TGanttSplitter::Changed()
{
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void TGanttSplitter::SetWidth(int Value)
{
    FWidth = Value;
    Changed();
}

void TGanttSplitter::SetColor(TColor Value)
{
    FColor = Value;
    Changed();
}

void TGanttSplitter::SetColorHot(TColor Value)
{
    FColorHot = Value;
    Changed();
}

void TGanttSplitter::SetDotColor(TColor Value)
{
    FDotColor = Value;
    Changed();
}

void TGanttSplitter::SetDotColorHot(TColor Value)
{
    FDotColorHot = Value;
    Changed();
}

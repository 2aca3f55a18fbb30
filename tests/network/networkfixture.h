#pragma once

// Charts for the network-view tests: the render tests' sample chart with the network painters
// registered before its drawer is made, and helpers that place nodes and find ink.

#include <QImage>

#include "../render/renderfixture.h"
#include "aoadrawer.h"
#include "ganttdatacontroller.h"
#include "networkpainters.h"

namespace networkfixture {

using renderfixture::CountBlended;
using renderfixture::CountColor;
using renderfixture::InkBounds;
using renderfixture::PixelColor;

struct TPaintersRegistered {
    TPaintersRegistered() { RegisterNetworkPainters(); }
};

// 1000 x 400, tree 300 wide: the network views' area is (302, 40, 983, 400).
class TNetworkChart : private TPaintersRegistered, public renderfixture::TSampleChart {
public:
    explicit TNetworkChart(int ARows = 5) : TSampleChart(ARows) {}
    TRect Area() const { return Drawer()->LastAreas().Network; }
    // The number the last paint of the AOA view gave the event circle.
    int EventNumber(const TAOACircleNode* ANode) const
    {
        return static_cast<const TAOADrawer*>(Drawer()->AOADrawer())->EventNumber(ANode);
    }
};

// A gantt link between the first task bars of two rows (the network links follow them).
inline void LinkRows(TGanttChart& AChart, TGanttRow* AFrom, TGanttRow* ATo)
{
    AChart.DataController()->AddConnection(AFrom->GetBar(0), ATo->GetBar(0), TBarConnectionType::bcFinishToStart,
                                           false);
}

inline TPoint Centre(const TRect& r)
{
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

} // namespace networkfixture

/*
 * Keeps the registered painter factories in a function-local static, so the registry exists on
 * first use whatever the static initialisation order, and each registration replaces it whole.
 */
#include "ganttnetworkservices.h"

#include <algorithm>

#include "ganttrows.h"

namespace {

TNetworkDrawerFactories& Registry()
{
    static TNetworkDrawerFactories factories;
    return factories;
}

} // namespace

void RegisterNetworkDrawers(const TNetworkDrawerFactories& AFactories)
{
    Registry() = AFactories;
}

int AOALastRowHang(const std::vector<TGanttRow*>& AVisibleRows)
{
    return AVisibleRows.empty() ? 0 : std::max(0, AOALabelBandHeight - AVisibleRows.back()->VisibleHeight() / 2);
}

const TNetworkDrawerFactories& NetworkDrawerFactories()
{
    return Registry();
}

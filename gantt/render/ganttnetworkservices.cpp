#include "ganttnetworkservices.h"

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

const TNetworkDrawerFactories& NetworkDrawerFactories()
{
    return Registry();
}

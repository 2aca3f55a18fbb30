/*
 * Builds the table of factories for the PERT, DCA and AOA painters and hands it to
 * RegisterNetworkDrawers, after registering the module's embedded resources. Each factory makes a
 * new painter for the chart, and the drawer where one is passed, so no painter object is shared
 * between charts.
 */
#include "networkpainters.h"

#include <QtGlobal>
#include <memory>

#include "aoadrawer.h"
#include "dcadrawer.h"
#include "ganttnetworkservices.h"
#include "pertdrawer.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitNetworkResources()
{
    Q_INIT_RESOURCE(network);
}

void RegisterNetworkPainters()
{
    // The resources are registered first, so they are present before any painter is made.
    InitNetworkResources();
    TNetworkDrawerFactories f;
    f.PertDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TPertDrawer>(o, d); };
    f.PertHeaderDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TPertHeaderDrawer>(o, d); };
    f.DcaDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TDcaDrawer>(o, d); };
    f.DcaHeaderDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TDcaHeaderDrawer>(o, d); };
    f.DCATimeScaleDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TDCATimeScaleDrawer>(o, d); };
    f.DraftPertBarDrawer = [](TGanttChart* o) { return std::make_unique<TDraftPertBarDrawer>(o); };
    f.DraftDcaBarDrawer = [](TGanttChart* o) { return std::make_unique<TDraftDcaBarDrawer>(o); };
    f.DraftDca_CircleNodeBarDrawer = [](TGanttChart* o) { return std::make_unique<TDraftDca_CircleNodeBarDrawer>(o); };
    f.AOADrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TAOADrawer>(o, d); };
    f.AOATimeScaleDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TAOATimeScaleDrawer>(o, d); };
    RegisterNetworkDrawers(f);
}

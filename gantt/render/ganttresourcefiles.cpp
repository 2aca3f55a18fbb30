/*
 * Registers the render resources on the first call only; later calls do nothing.
 */
#include "ganttresourcefiles.h"

#include <QtGlobal>

static void InitRenderResources()
{
    Q_INIT_RESOURCE(render);
}

void EnsureRenderResources()
{
    static const bool done = (InitRenderResources(), true);
    (void)done;
}

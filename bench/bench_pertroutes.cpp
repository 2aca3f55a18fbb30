// Routing every PERT link of a generated diagram: nodes on a grid of places, a link from each
// node to the next and one to the node below. The routes are worked out once per change of the
// diagram (scrolling reuses them); this is the cost of that once.

#include <benchmark/benchmark.h>

#include "pertrouter.h"

namespace {

void BM_PertRoutes(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    std::vector<TRect> boxes;
    std::vector<TPertLinkEnds> links;
    for (int i = 0; i < nodes; ++i) {
        const int x = (i % 8) * 260 + 20, y = (i / 8) * 200 + 20;
        boxes.emplace_back(x, y, x + 200, y + 150);
        if (i + 1 < nodes)
            links.push_back({i, i + 1});
        if (i + 8 < nodes && i % 3 == 0)
            links.push_back({i, i + 8});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RoutePertLinks(boxes, links));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(links.size()));
}

} // namespace

BENCHMARK(BM_PertRoutes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

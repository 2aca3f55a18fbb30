#pragma once

// Routes of the PERT view's links: each link leaves its from node at the bottom and enters its
// to node at the top (or at the bottom when the to node does not lie at least 20 px lower), on
// a track of its own: no two links run along the same stretch, and no link runs under a node.

#include <climits>
#include <utility>
#include <vector>

#include "ganttbarconnections.h"
#include "geometry.h"

struct TPertLinkEnds {
    int From = -1;  // indices into the node boxes
    int To = -1;
};

// One route per link, in link order (empty when an end is missing or was never laid out).
// Several links on one side of a node get their own attachment points, spread around the
// middle of that side; a single link keeps the middle.
std::vector<TPtsArray> RoutePertLinks(const std::vector<TRect>& ABoxes, const std::vector<TPertLinkEnds>& ALinks);

// Routes keep from paint to paint while the nodes and links stay where they were; scrolling
// only moves them.
class TPertRouteCache {
public:
    const std::vector<TPtsArray>& Get(const std::vector<TRect>& ABoxes, const std::vector<TPertLinkEnds>& ALinks,
                                      const TPoint& AShift);

private:
    std::vector<TRect> FBoxes;  // unshifted
    std::vector<std::pair<int, int>> FLinks;
    std::vector<TPtsArray> FRoutes;
    std::vector<TPtsArray> FShifted;
    TPoint FShift{INT_MIN, INT_MIN};
    bool FValid = false;
};

#include "pertrouter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int PortGap = 12;     // between attachment points on one side of a node
constexpr int TrackStep = 5;    // between the tracks a link may take
constexpr int Apart = 4;        // parallel legs closer than this read as one line
constexpr int Clearance = 4;    // kept free around every node
constexpr int Stub = 8;         // shortest leg at either end, room for an arrow head
constexpr int Cell = 128;       // bucket size of the lookup grids

struct TSeg {
    TPoint A, B;
    bool Horizontal() const { return A.Y == B.Y; }
};

// A bucket grid over the plane: what lies near a rectangle is found without visiting all.
class TGrid {
public:
    void Add(const TRect& ABounds, int AItem)
    {
        ForCells(ABounds, [&](long long key) { FCells[key].push_back(AItem); });
    }
    // Calls AVisit once for every item whose bucket meets the rectangle.
    template <typename F>
    void Near(const TRect& ABounds, F&& AVisit)
    {
        ++FStamp;
        ForCells(ABounds, [&](long long key) {
            const auto it = FCells.find(key);
            if (it == FCells.end())
                return;
            for (int item : it->second) {
                if (item >= static_cast<int>(FSeen.size()))
                    FSeen.resize(static_cast<size_t>(item) + 1, 0);
                if (FSeen[static_cast<size_t>(item)] == FStamp)
                    continue;
                FSeen[static_cast<size_t>(item)] = FStamp;
                AVisit(item);
            }
        });
    }

private:
    static int CellOf(int v) { return v >= 0 ? v / Cell : -((-v + Cell - 1) / Cell); }
    template <typename F>
    static void ForCells(const TRect& r, F&& AEach)
    {
        for (int cx = CellOf(r.Left); cx <= CellOf(r.Right); ++cx)
            for (int cy = CellOf(r.Top); cy <= CellOf(r.Bottom); ++cy)
                AEach((static_cast<long long>(cx) << 32) ^ static_cast<unsigned int>(cy));
    }
    std::unordered_map<long long, std::vector<int>> FCells;
    std::vector<unsigned> FSeen;
    unsigned FStamp = 0;
};

TRect SegBounds(const TSeg& s, int AMargin)
{
    return TRect(std::min(s.A.X, s.B.X) - AMargin, std::min(s.A.Y, s.B.Y) - AMargin, std::max(s.A.X, s.B.X) + AMargin,
                 std::max(s.A.Y, s.B.Y) + AMargin);
}

// The leg runs through the node or its clearance.
bool CrossesBox(const TSeg& s, const TRect& b)
{
    const TRect r(b.Left - Clearance, b.Top - Clearance, b.Right + Clearance, b.Bottom + Clearance);
    const int x1 = std::min(s.A.X, s.B.X), x2 = std::max(s.A.X, s.B.X);
    const int y1 = std::min(s.A.Y, s.B.Y), y2 = std::max(s.A.Y, s.B.Y);
    if (s.Horizontal())
        return r.Top < y1 && y1 < r.Bottom && x1 < r.Right && x2 > r.Left;
    return r.Left < x1 && x1 < r.Right && y1 < r.Bottom && y2 > r.Top;
}

// Two legs that run along each other for a stretch.
bool Shares(const TSeg& a, const TSeg& b)
{
    if (a.Horizontal() != b.Horizontal())
        return false;
    if (a.Horizontal()) {
        if (std::abs(a.A.Y - b.A.Y) >= Apart)
            return false;
        const int lo = std::max(std::min(a.A.X, a.B.X), std::min(b.A.X, b.B.X));
        const int hi = std::min(std::max(a.A.X, a.B.X), std::max(b.A.X, b.B.X));
        return hi > lo;
    }
    if (std::abs(a.A.X - b.A.X) >= Apart)
        return false;
    const int lo = std::max(std::min(a.A.Y, a.B.Y), std::min(b.A.Y, b.B.Y));
    const int hi = std::min(std::max(a.A.Y, a.B.Y), std::max(b.A.Y, b.B.Y));
    return hi > lo;
}

// Drops repeated points and the middle one of three in a line.
TPtsArray Simplified(const TPtsArray& p)
{
    TPtsArray out;
    for (const TPoint& q : p) {
        if (!out.empty() && out.back() == q)
            continue;
        if (out.size() >= 2) {
            const TPoint& a = out[out.size() - 2];
            const TPoint& b = out.back();
            if ((a.X == b.X && b.X == q.X) || (a.Y == b.Y && b.Y == q.Y)) {
                out.back() = q;
                continue;
            }
        }
        out.push_back(q);
    }
    if (out.size() == 1)
        out.push_back(out.front());
    return out;
}

int Length(const TPtsArray& p)
{
    int n = 0;
    for (size_t i = 1; i < p.size(); ++i)
        n += std::abs(p[i].X - p[i - 1].X) + std::abs(p[i].Y - p[i - 1].Y);
    return n;
}

class TRouter {
public:
    TRouter(const std::vector<TRect>& ABoxes) : FBoxes(ABoxes)
    {
        for (size_t i = 0; i < FBoxes.size(); ++i)
            if (!FBoxes[i].IsEmpty())
                FBoxGrid.Add(FBoxes[i], static_cast<int>(i));
    }

    // How many nodes and routed legs the route runs into; AFrom and ATo only count away from
    // the legs that leave and enter them.
    int Conflicts(const TPtsArray& p, int AFrom, int ATo, int ALimit)
    {
        int n = 0;
        const size_t last = p.size() - 2;
        for (size_t i = 0; i + 1 < p.size() && n < ALimit; ++i) {
            const TSeg s{p[i], p[i + 1]};
            if (s.A == s.B)
                continue;
            FBoxGrid.Near(SegBounds(s, Clearance), [&](int b) {
                if ((b == AFrom && i == 0) || (b == ATo && i == last))
                    return;
                if (CrossesBox(s, FBoxes[static_cast<size_t>(b)]))
                    ++n;
            });
            FSegGrid.Near(SegBounds(s, Apart), [&](int k) {
                if (Shares(s, FSegs[static_cast<size_t>(k)]))
                    ++n;
            });
        }
        return n;
    }

    void Keep(const TPtsArray& p)
    {
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const TSeg s{p[i], p[i + 1]};
            if (s.A == s.B)
                continue;
            FSegGrid.Add(SegBounds(s, 0), static_cast<int>(FSegs.size()));
            FSegs.push_back(s);
        }
    }

    // x values beside the nodes near the route, where a leg can pass them.
    std::vector<int> Lanes(const TPoint& s, const TPoint& e)
    {
        std::vector<int> xs;
        const TRect area(std::min(s.X, e.X) - 400, std::min(s.Y, e.Y) - 400, std::max(s.X, e.X) + 400,
                         std::max(s.Y, e.Y) + 400);
        FBoxGrid.Near(area, [&](int b) {
            const TRect& r = FBoxes[static_cast<size_t>(b)];
            for (int k = 0; k < 4; ++k) {
                xs.push_back(r.Left - Clearance - 8 - k * TrackStep);
                xs.push_back(r.Right + Clearance + 8 + k * TrackStep);
            }
        });
        for (int k = -4; k <= 4; ++k)
            xs.push_back((s.X + e.X) / 2 + k * TrackStep);
        std::sort(xs.begin(), xs.end(), [&](int a, int b) {
            const int ca = std::abs(a - s.X) + std::abs(a - e.X), cb = std::abs(b - s.X) + std::abs(b - e.X);
            return ca != cb ? ca < cb : a < b;
        });
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        if (xs.size() > 40)
            xs.resize(40);
        return xs;
    }

    std::vector<TRect> FBoxes;
    TGrid FBoxGrid;
    TGrid FSegGrid;
    std::vector<TSeg> FSegs;
};

// The track heights from APreferred outward, in steps, inside [ALow, AHigh].
std::vector<int> Tracks(int APreferred, int ALow, int AHigh)
{
    std::vector<int> ys;
    if (ALow > AHigh)
        return ys;
    APreferred = std::clamp(APreferred, ALow, AHigh);
    ys.push_back(APreferred);
    for (int k = 1; k < 60; ++k) {
        const int up = APreferred - k * TrackStep, down = APreferred + k * TrackStep;
        if (down <= AHigh)
            ys.push_back(down);
        if (up >= ALow)
            ys.push_back(up);
        if (up < ALow && down > AHigh)
            break;
    }
    return ys;
}

} // namespace

std::vector<TPtsArray> RoutePertLinks(const std::vector<TRect>& ABoxes, const std::vector<TPertLinkEnds>& ALinks)
{
    const int nodes = static_cast<int>(ABoxes.size());
    std::vector<TPtsArray> routes(ALinks.size());
    const auto valid = [&](const TPertLinkEnds& l) {
        return l.From >= 0 && l.To >= 0 && l.From < nodes && l.To < nodes &&
               ABoxes[static_cast<size_t>(l.To)].Top != -1;
    };
    // The side a link meets its to node: the top when that node lies at least 20 px lower,
    // else its bottom.
    std::vector<char> fromAbove(ALinks.size(), 0);
    // Attachment points: every side of every node lists the links that meet it there.
    struct TEnd {
        size_t Link;
        bool Start;
        int OtherX;
    };
    std::vector<std::vector<TEnd>> bottoms(static_cast<size_t>(nodes)), tops(static_cast<size_t>(nodes));
    for (size_t i = 0; i < ALinks.size(); ++i) {
        if (!valid(ALinks[i]))
            continue;
        const TRect& F = ABoxes[static_cast<size_t>(ALinks[i].From)];
        const TRect& T = ABoxes[static_cast<size_t>(ALinks[i].To)];
        fromAbove[i] = F.Bottom + 20 <= T.Top;
        bottoms[static_cast<size_t>(ALinks[i].From)].push_back({i, true, T.CenterPoint().X});
        (fromAbove[i] ? tops : bottoms)[static_cast<size_t>(ALinks[i].To)].push_back({i, false, F.CenterPoint().X});
    }
    std::vector<TPoint> starts(ALinks.size()), ends(ALinks.size());
    const auto spread = [&](std::vector<TEnd>& ASide, const TRect& ABox, int AY) {
        // Ordered by where the other end lies, so that neighbouring links do not cross here.
        std::sort(ASide.begin(), ASide.end(), [](const TEnd& a, const TEnd& b) {
            return a.OtherX != b.OtherX ? a.OtherX < b.OtherX : a.Link < b.Link;
        });
        const int k = static_cast<int>(ASide.size());
        const int room = std::max(ABox.Width() - 16, 0);
        const double gap = k > 1 ? std::min<double>(PortGap, double(room) / (k - 1)) : 0;
        const int mid = ABox.Left + ABox.Width() / 2;
        for (int i = 0; i < k; ++i) {
            const TPoint p(mid + int(std::lround((i - (k - 1) / 2.0) * gap)), AY);
            (ASide[static_cast<size_t>(i)].Start ? starts : ends)[ASide[static_cast<size_t>(i)].Link] = p;
        }
    };
    for (int n = 0; n < nodes; ++n) {
        spread(bottoms[static_cast<size_t>(n)], ABoxes[static_cast<size_t>(n)], ABoxes[static_cast<size_t>(n)].Bottom);
        spread(tops[static_cast<size_t>(n)], ABoxes[static_cast<size_t>(n)], ABoxes[static_cast<size_t>(n)].Top);
    }

    TRouter router(ABoxes);
    // Short links first: they have the fewest ways round, the long ones the most.
    std::vector<size_t> order;
    for (size_t i = 0; i < ALinks.size(); ++i)
        if (valid(ALinks[i]))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto span = [&](size_t i) {
            return std::abs(starts[i].X - ends[i].X) + std::abs(starts[i].Y - ends[i].Y);
        };
        return span(a) < span(b);
    });

    for (size_t i : order) {
        const int from = ALinks[i].From, to = ALinks[i].To;
        const TRect& F = ABoxes[static_cast<size_t>(from)];
        const TRect& T = ABoxes[static_cast<size_t>(to)];
        TPtsArray best;
        int bestConflicts = INT_MAX;
        const auto consider = [&](const TPtsArray& ACandidate) {
            const TPtsArray p = Simplified(ACandidate);
            const int n = router.Conflicts(p, from, to, bestConflicts);
            if (n < bestConflicts || (n == bestConflicts && Length(p) < Length(best))) {
                bestConflicts = n;
                best = p;
            }
            return n == 0;
        };
        // The attachment points as spread; only when no track is free there, half a gap beside
        // them (a port straight across a narrow gap from another one).
        bool done = false;
        for (const TPoint& shift : {TPoint(0, 0), TPoint(0, 6), TPoint(6, 0), TPoint(0, -6), TPoint(-6, 0)}) {
            const TPoint s(starts[i].X + shift.X, starts[i].Y), e(ends[i].X + shift.Y, ends[i].Y);
            if (s.X <= F.Left || s.X >= F.Right || e.X <= T.Left || e.X >= T.Right)
                continue;
            // One track across: down from the from node, along, into the to node.
            std::vector<int> ys;
            if (fromAbove[i])
                ys = Tracks(s.Y + (e.Y - s.Y) / 2, s.Y + Stub, e.Y - Stub);
            else
                ys = Tracks(std::max(F.Bottom, T.Bottom) + 20, std::max(F.Bottom, T.Bottom) + Stub,
                            std::max(F.Bottom, T.Bottom) + 20 + 40 * TrackStep);
            for (int y : ys)
                if ((done = consider({s, {s.X, y}, {e.X, y}, e})))
                    break;
            if (done)
                break;
        }
        // Otherwise round the nodes in the way: along below the from node, down or up beside
        // the obstacles, along again next to the to node.
        if (!done) {
            const TPoint s = starts[i], e = ends[i];
            const std::vector<int> y1s = Tracks(s.Y + 20, s.Y + Stub, s.Y + 20 + 6 * TrackStep);
            const std::vector<int> y2s = fromAbove[i] ? Tracks(e.Y - 20, e.Y - 20 - 6 * TrackStep, e.Y - Stub)
                                                      : Tracks(e.Y + 20, e.Y + Stub, e.Y + 20 + 6 * TrackStep);
            for (int x : router.Lanes(s, e)) {
                for (int y1 : y1s) {
                    for (int y2 : y2s)
                        if ((done = consider({s, {s.X, y1}, {x, y1}, {x, y2}, {e.X, y2}, e})))
                            break;
                    if (done)
                        break;
                }
                if (done)
                    break;
            }
        }
        router.Keep(best);
        routes[i] = std::move(best);
    }
    return routes;
}

const std::vector<TPtsArray>& TPertRouteCache::Get(const std::vector<TRect>& ABoxes,
                                                   const std::vector<TPertLinkEnds>& ALinks, const TPoint& AShift)
{
    // The routes are worked out with the boxes moved back to the unscrolled place.
    std::vector<TRect> boxes(ABoxes.size());
    for (size_t i = 0; i < ABoxes.size(); ++i) {
        boxes[i] = ABoxes[i];
        if (boxes[i].Top != -1)
            boxes[i].Offset(-AShift.X, -AShift.Y);
    }
    std::vector<std::pair<int, int>> links(ALinks.size());
    for (size_t i = 0; i < ALinks.size(); ++i)
        links[i] = {ALinks[i].From, ALinks[i].To};
    if (!FValid || boxes != FBoxes || links != FLinks) {
        FRoutes = RoutePertLinks(boxes, ALinks);
        FBoxes = std::move(boxes);
        FLinks = std::move(links);
        FValid = true;
        FShift = TPoint(INT_MIN, INT_MIN);
    }
    if (!(FShift == AShift)) {
        FShifted = FRoutes;
        for (TPtsArray& p : FShifted)
            for (TPoint& q : p)
                q = q + AShift;
        FShift = AShift;
    }
    return FShifted;
}

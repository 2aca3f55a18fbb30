// The link graph keeps each bar's links in both directions with the bar at the other end,
// in the order they were added, through removals and while the graph grows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ganttbarconnections.h"

namespace {

TGUID Guid(int n)
{
    return TGUID::fromString(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

class Graph {
public:
    TBarConnection* Link(int AFrom, int ATo)
    {
        FLinks.push_back(std::make_unique<TBarConnection>(nullptr, Guid(AFrom), Guid(ATo),
                                                          TBarConnectionType::bcFinishToStart));
        return FLinks.back().get();
    }
    TConnectionGraph G;

private:
    std::vector<std::unique_ptr<TBarConnection>> FLinks;
};

// The links leaving (AOut) or entering a bar, each checked to name the node at its other end.
std::vector<TBarConnection*> Links(const TConnectionGraph& G, int ABar, bool AOut)
{
    const int node = G.NodeIndex(Guid(ABar));
    const auto links = AOut ? G.OutLinks(node) : G.InLinks(node);
    const auto others = AOut ? G.OutNodes(node) : G.InNodes(node);
    EXPECT_EQ(links.size(), others.size());
    for (size_t k = 0; k < links.size(); ++k)
        EXPECT_EQ(G.NodeGUID(others[k]), AOut ? links[k]->BarToGUID() : links[k]->BarFromGUID());
    return {links.begin(), links.end()};
}

std::vector<TBarConnection*> Out(const TConnectionGraph& G, int ABar)
{
    return Links(G, ABar, true);
}

std::vector<TBarConnection*> In(const TConnectionGraph& G, int ABar)
{
    return Links(G, ABar, false);
}

} // namespace

TEST(ConnectionGraph, LinksKeepTheirOrderAndOtherEndsThroughRemovalsAndGrowth)
{
    Graph g;
    // One bar with five successors and one with three predecessors: past the link each
    // way that a bar keeps inside.
    std::vector<TBarConnection*> hub;
    for (int to = 2; to <= 6; ++to) {
        hub.push_back(g.Link(1, to));
        ASSERT_TRUE(g.G.Add(hub.back()));
    }
    TBarConnection* into[3] = {g.Link(7, 9), g.Link(8, 9), g.Link(6, 9)};
    for (TBarConnection* link : into)
        ASSERT_TRUE(g.G.Add(link));

    g.G.Remove(hub[1]);
    g.G.Remove(hub[3]);
    g.G.Remove(into[0]);
    EXPECT_EQ(Out(g.G, 1), (std::vector<TBarConnection*>{hub[0], hub[2], hub[4]}));
    EXPECT_EQ(In(g.G, 9), (std::vector<TBarConnection*>{into[1], into[2]}));
    EXPECT_TRUE(In(g.G, 3).empty());
    EXPECT_EQ(g.G.LinkCount(), 5);

    // Many more bars: the nodes move in memory and keep their links.
    for (int n = 100; n < 400; ++n)
        ASSERT_TRUE(g.G.Add(g.Link(n, n + 1)));
    EXPECT_EQ(Out(g.G, 1), (std::vector<TBarConnection*>{hub[0], hub[2], hub[4]}));
    EXPECT_EQ(In(g.G, 9), (std::vector<TBarConnection*>{into[1], into[2]}));
    const auto incoming = g.G.Incoming(Guid(200));
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_EQ(incoming[0]->BarFromGUID(), Guid(199));
    EXPECT_EQ(In(g.G, 200), (std::vector<TBarConnection*>{incoming[0]}));

    // Emptied and filled again; a cycle is still refused.
    for (TBarConnection* link : {hub[0], hub[2], hub[4]})
        g.G.Remove(link);
    EXPECT_TRUE(Out(g.G, 1).empty());
    TBarConnection* again = g.Link(1, 4);
    ASSERT_TRUE(g.G.Add(again));
    EXPECT_EQ(Out(g.G, 1), (std::vector<TBarConnection*>{again}));
    EXPECT_FALSE(g.G.Add(g.Link(399, 100)));
    EXPECT_TRUE(g.G.Outgoing(Guid(12345)).empty());
}

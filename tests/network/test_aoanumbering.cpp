/*
 * Checks how NumberAOAEvents gives each planned activity row a start and end event number, a
 * circle placement and connector rows, and how AOAFollows decides that one activity follows
 * another. A case table lists row specs and the expected numbers and placements row by row. Rows
 * turns the specs into TAOAEventRow input and derives successor lists from the predecessor lists.
 * Other tests check the connector rows and the follow rule one at a time.
 */
#include <gtest/gtest.h>

#include "aoanumbering.h"

namespace {

// Base day for every date here; each case gives starts and ends as whole-day offsets from it.
constexpr TDateTime D = 45663;

// Planned defaults to true, so a three-value spec is a planned row and a fourth value of false
// gives a row without planned bars.
struct TRowSpec {
    TDateTime Start;
    TDateTime End;
    std::vector<int> Pred;
    bool Planned = true;
};

// Rows with activities; successors follow from the predecessor lists.
std::vector<TAOAEventRow> Rows(const std::vector<TRowSpec>& ASpecs)
{
    // Sized before the loop so a predecessor listed below the current row (index above i) can
    // already take its Succ entry.
    std::vector<TAOAEventRow> rows(ASpecs.size());
    for (size_t i = 0; i < ASpecs.size(); ++i) {
        rows[i].Planned = ASpecs[i].Planned;
        rows[i].HasActivity = true;
        rows[i].Start = ASpecs[i].Start;
        rows[i].End = ASpecs[i].End;
        rows[i].Pred = ASpecs[i].Pred;
        // Successors are appended in row order, so in "two successors, one above" rows 0 and 2
        // both name row 1 and rows[1].Succ becomes {0, 2}; every index in Pred must lie inside
        // ASpecs.
        for (int p : ASpecs[i].Pred)
            rows[static_cast<size_t>(p)].Succ.push_back(static_cast<int>(i));
    }
    return rows;
}

} // namespace

// Event numbers and circle placement by the neighbours of each activity.
TEST(AOANumbering, NumbersFollowTheNeighboursOfEachActivity)
{
    using P = TAOAPlacement;
    // numbers holds the expected (Start, End) event pair per row, with {0, 0} where a row gets no
    // number; placement holds the expected circle placement.
    struct TCase {
        const char* name;
        std::vector<TRowSpec> rows;
        std::vector<std::pair<int, int>> numbers;
        std::vector<P> placement;
    };
    // Example: in "a gap of two days" row 1 starts at D + 4 and its predecessor ends at D + 2, so
    // it does not follow, gets its own events 3 and 4 and apPlain26.
    const TCase cases[] = {
        {"independent tasks",
         {{D, D + 2, {}}, {D + 1, D + 3, {}}, {D + 5, D + 6, {}}},
         {{1, 2}, {3, 4}, {5, 6}},
         {P::apPlain24, P::apPlain24, P::apPlain24}},
        {"a chain starting the day after shares the event",
         {{D, D + 2, {}}, {D + 3, D + 5, {0}}},
         {{1, 2}, {2, 3}},
         {P::apPlain24, P::apShared}},
        {"a chain starting at the end shares the event",
         {{D, D + 2, {}}, {D + 2, D + 5, {0}}},
         {{1, 2}, {2, 3}},
         {P::apPlain24, P::apShared}},
        {"a gap of two days gives an event of its own",
         {{D, D + 2, {}}, {D + 4, D + 5, {0}}},
         {{1, 2}, {3, 4}},
         {P::apPlain24, P::apPlain26}},
        {"a shared start two rows down continues after the row between",
         {{D, D + 2, {}}, {D, D + 9, {}}, {D + 2, D + 4, {0}}},
         {{1, 2}, {3, 4}, {2, 5}},
         {P::apPlain24, P::apPlain24, P::apShared}},
        {"a predecessor below: numbered after the row above",
         {{D, D + 1, {}}, {D + 4, D + 6, {2}}, {D, D + 4, {}}},
         {{1, 2}, {3, 4}, {5, 6}},
         {P::apPlain24, P::apPlain26, P::apPlain24}},
        {"two predecessors: shared with the last one followed",
         {{D, D + 2, {}}, {D, D + 3, {}}, {D + 3, D + 4, {0, 1}}},
         {{1, 2}, {3, 4}, {4, 5}},
         {P::apPlain24, P::apPlain24, P::apShared}},
        {"two predecessors, none followed: own event",
         {{D, D + 2, {}}, {D, D + 3, {}}, {D + 6, D + 7, {0, 1}}},
         {{1, 2}, {3, 4}, {5, 6}},
         {P::apPlain24, P::apPlain24, P::apPlain26}},
        {"two successors, one above: not numbered, and a follower starts from no number",
         {{D + 5, D + 6, {1}}, {D, D + 2, {}}, {D + 2, D + 4, {1}}},
         {{1, 2}, {0, 0}, {0, 1}},
         {P::apLayout, P::apLayout, P::apShared}},
        {"a follower of a milestone, which has no circles, numbers on from the rows above",
         {{D, D + 2, {}}, {D + 2, D + 3, {0}, false}, {D + 4, D + 9, {1}}},
         {{1, 2}, {0, 0}, {3, 4}},
         {P::apPlain24, P::apLayout, P::apPlain26}},
        {"a row without planned bars is passed over",
         {{D, D + 2, {}}, {D, D + 2, {}, false}, {D + 5, D + 6, {}}},
         {{1, 2}, {0, 0}, {3, 4}},
         {P::apPlain24, P::apLayout, P::apPlain24}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TAOAEvents> events = NumberAOAEvents(Rows(c.rows));
        // Stops the case before the row loop could index numbers or placement past their end.
        ASSERT_EQ(events.size(), c.numbers.size());
        for (size_t i = 0; i < events.size(); ++i) {
            // Compared as a pair so a failure shows both event numbers at once.
            EXPECT_EQ(std::make_pair(events[i].Start, events[i].End), c.numbers[i]) << "row " << i;
            EXPECT_EQ(events[i].Placement, c.placement[i]) << "row " << i;
        }
    }
}

// Row 0 ends at D + 2 and row 1 below starts there, so it follows; row 2 starts at D + 6 where row
// 3 below ends; row 1's predecessor is above it, so it gets no connector.
TEST(AOANumbering, ConnectorsLeadToAFollowingSuccessorBelowAndFromAFollowedPredecessorBelow)
{
    const std::vector<TAOAEvents> events =
        NumberAOAEvents(Rows({{D, D + 2, {}}, {D + 2, D + 3, {0}}, {D + 6, D + 7, {3}}, {D, D + 6, {}}}));
    EXPECT_EQ(events[0].SuccRow, 1);
    EXPECT_EQ(events[2].PredRow, 3);
    EXPECT_EQ(events[1].PredRow, -1);
    EXPECT_EQ(events[3].SuccRow, -1);  // its successor lies above
}

// Exactly at the end, or one day later plus a sliver, counts as following; two days later, or
// starting before the end, does not.
TEST(AOANumbering, FollowingAllowsTheNextDayWithinASecond)
{
    EXPECT_TRUE(AOAFollows(D + 2, D + 2));
    EXPECT_TRUE(AOAFollows(D + 3 + 1e-9, D + 2));
    EXPECT_FALSE(AOAFollows(D + 4, D + 2));
    EXPECT_FALSE(AOAFollows(D + 1, D + 2));
}

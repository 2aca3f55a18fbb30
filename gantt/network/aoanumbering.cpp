/*
 * Gives each row's AOA activity its event numbers and circle placement in one pass from the top. A
 * prefix table of the nearest planned activity row lets each row find the row it numbers on from.
 * Small helpers number a row as the first, sequentially after a row, past the larger number of a
 * row, or from a predecessor's shared end circle. Each row reads only records of rows above it
 * that are already filled in.
 */
#include "aoanumbering.h"

#include <cmath>

#include "ganttbarconnections.h"

// True when AStart lies within LinkDateTolerance of the end itself or of the end plus one day,
// TDateTime counting days.
bool AOAFollows(TDateTime AStart, TDateTime AEnd)
{
    return std::fabs(AStart - AEnd) < LinkDateTolerance || std::fabs(AStart - (AEnd + 1)) < LinkDateTolerance;
}

std::vector<TAOAEvents> NumberAOAEvents(const std::vector<TAOAEventRow>& ARows)
{
    std::vector<TAOAEvents> events;
    NumberAOAEvents(ARows, events);
    return events;
}

void NumberAOAEvents(const std::vector<TAOAEventRow>& ARows, std::vector<TAOAEvents>& out)
{
    const int n = static_cast<int>(ARows.size());
    // Every row starts with the empty record, so rows skipped below keep 0 numbers, apLayout and
    // no connectors. Assigning into the caller's list keeps its storage.
    out.assign(static_cast<size_t>(n), TAOAEvents());
    // The nearest planned row with an activity at or above b, not above a; -1 for none. Rows
    // without an activity are passed over: they have no numbers to continue.
    std::vector<int> lastPlanned(static_cast<size_t>(n), -1);
    for (int i = 0, last = -1; i < n; ++i) {
        if (ARows[i].Planned && ARows[i].HasActivity)
            last = i;
        lastPlanned[static_cast<size_t>(i)] = last;
    }
    // Answers from the prefix table without a scan. With row 5 planned and rows 6 and 7 not,
    // last(0, 7) is 5 and last(6, 7) is -1.
    const auto last = [&](int a, int b) {
        if (b < 0 || b < a)
            return -1;
        const int q = lastPlanned[static_cast<size_t>(b)];
        return q >= a ? q : -1;
    };

    for (int r = 0; r < n; ++r) {
        const TAOAEventRow& row = ARows[static_cast<size_t>(r)];
        if (!row.Planned || !row.HasActivity)
            continue;
        TAOAEvents& e = out[static_cast<size_t>(r)];
        const auto first = [&] {
            e.Start = 1;
            e.End = 2;
        };
        // A row q numbered 3 and 4 gives 5 and 6.
        const auto sequential = [&](int q) {
            e.Start = out[static_cast<size_t>(q)].End + 1;
            e.End = e.Start + 1;
        };
        // Continues past the larger of q's two numbers: q with 7 and 4 gives 8 and 9.
        const auto compared = [&](int q) {
            const TAOAEvents& o = out[static_cast<size_t>(q)];
            if (o.Start < o.End)
                e.Start = o.End + 1;
            else if (o.End < o.Start)
                e.Start = o.Start + 1;
            e.End = e.Start + 1;
        };
        // Sequential after the nearest planned row above, or the first numbers.
        const auto afterAbove = [&] {
            const int q = last(0, r - 1);
            if (q >= 0)
                sequential(q);
            else
                first();
        };
        const auto comparedAbove = [&] {
            const int q = r > 0 ? last(0, r - 1) : -1;
            if (q >= 0)
                compared(q);
            else
                first();
        };
        const auto sharedWith = [&](int p) {
            // A milestone row draws no circles: its follower starts an event of its own, numbered
            // on from the rows above rather than from the milestone's missing end number.
            if (!ARows[static_cast<size_t>(p)].Planned || !ARows[static_cast<size_t>(p)].HasActivity) {
                e.Placement = TAOAPlacement::apPlain26;
                afterAbove();
                return;
            }
            // Start reuses p's end number, so both activities meet at one circle. With rows
            // between them, p is planned and lies in p..r-1, so q is at least p, and the end
            // continues past q: p ending 4 and a row between ending 9 give 4 and 10.
            e.Placement = TAOAPlacement::apShared;
            e.SharedWith = p;
            e.Start = out[static_cast<size_t>(p)].End;
            if (p == r - 1) {
                e.End = e.Start + 1;
            } else {
                const int q = last(p, r - 1);
                e.End = q >= 0 ? out[static_cast<size_t>(q)].End + 1 : e.Start + 1;
            }
        };
        const auto follows = [&](int other) {
            return AOAFollows(row.Start, ARows[static_cast<size_t>(other)].End);
        };
        // The one successor below that follows the activity gets a connector.
        const auto successorConnector = [&] {
            // Only a lone successor is checked, and only one below that follows this end. A
            // successor above gets no connector.
            if (row.Succ.size() != 1)
                return;
            const int s = row.Succ.front();
            if (s > r && AOAFollows(ARows[static_cast<size_t>(s)].Start, row.End))
                e.SuccRow = s;
        };

        // No predecessor and at most one successor: own circles numbered past the row above.
        if (row.Pred.empty() && row.Succ.size() <= 1) {
            e.Placement = TAOAPlacement::apPlain24;
            comparedAbove();
            successorConnector();
        } else if (row.Pred.size() == 1) {
            const int p = row.Pred.front();
            if (p < r && follows(p)) {
                sharedWith(p);
            } else if (p < r) {
                e.Placement = TAOAPlacement::apPlain26;
                const int q = p == r - 1 ? -1 : last(p, r - 1);
                if (q >= 0) {
                    sequential(q);
                } else {
                    e.Start = out[static_cast<size_t>(p)].End + 1;
                    e.End = e.Start + 1;
                }
            } else {
                // Predecessor below: the numbers come from the rows above. A follower also gets a
                // connector up from row p, which this pass numbers later.
                if (follows(p)) {
                    e.Placement = TAOAPlacement::apPlain26;
                    e.PredRow = p;
                }
                afterAbove();
            }
            successorConnector();
        } else if (!row.Pred.empty()) {
            // Of several predecessors, the last one in link order that the row follows decides. If
            // that one lies below, the record stays empty.
            int p = -1;
            for (int candidate : row.Pred)
                if (follows(candidate))
                    p = candidate;
            if (p >= 0) {
                if (p < r)
                    sharedWith(p);
            } else {
                e.Placement = TAOAPlacement::apPlain26;
                // At row 0 the record keeps 0 numbers; afterAbove would have given it 1 and 2.
                if (r > 0)
                    afterAbove();
            }
        } else {
            // No predecessor, several successors: numbered only when none of them lies above.
            bool above = false;
            // Several successors with none above: numbered past the row above, placement left to
            // the layout.
            for (int s : row.Succ)
                above = above || s < r;
            if (!above)
                comparedAbove();
        }
    }
}

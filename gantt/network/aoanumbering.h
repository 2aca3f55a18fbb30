#pragma once

// Where the event circles of the AOA activities go and which numbers they carry. An activity
// that directly follows a predecessor above it starts at the very circle where that one ended;
// numbers continue those of the nearest planned row above. The numbering is one pass over all
// rows from the top, so that the same project always shows the same numbers, whatever was
// scrolled or painted before and on screen as on paper.

#include <vector>

#include "datetime.h"

// One row of the row list, as the numbering sees it.
struct TAOAEventRow {
    // The row has planned bars and is no milestone row.
    bool Planned = false;
    // It carries an activity with circles (of the kind without a time span of its own).
    bool HasActivity = false;
    TDateTime Start = 0;
    TDateTime End = 0;
    // Row indexes of the activity's immediate predecessors and successors, in link order.
    std::vector<int> Pred;
    std::vector<int> Succ;
};

enum class TAOAPlacement {
    apLayout,  // the circles stay where the layout put them
    apPlain24, // own circles, the end circle 24 px wide
    apPlain26, // own circles, the end circle 26 px wide
    apShared   // the start circle is the end circle of row SharedWith
};

struct TAOAEvents {
    int Start = 0;  // 0: no number
    int End = 0;
    TAOAPlacement Placement = TAOAPlacement::apLayout;
    int SharedWith = -1;
    // The red connectors to a related row that may lie off screen: PredRow starts the activity
    // from below, SuccRow continues its end downwards; -1 for none.
    int PredRow = -1;
    int SuccRow = -1;
};

// Whether an activity starting at AStart follows one ending at AEnd: it starts at that end or
// one day later (within a second, which working-time sums may leave).
bool AOAFollows(TDateTime AStart, TDateTime AEnd);

// The placement and numbers of every row's activity; rows without one get the empty record.
std::vector<TAOAEvents> NumberAOAEvents(const std::vector<TAOAEventRow>& ARows);
// The same into a list that keeps its storage from paint to paint.
void NumberAOAEvents(const std::vector<TAOAEventRow>& ARows, std::vector<TAOAEvents>& AEvents);

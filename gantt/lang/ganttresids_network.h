#pragma once

// Interface texts of the network diagrams (PERT, AOA, DCA): ids as in ganttresources.h, defaults in
// tables/network/default.txt, language texts in tables/network/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_NETWORK(X) \
    /* end of the list */

#pragma once

// Interface texts of the network diagrams (PERT, AOA, DCA): ids as in ganttresources.h, defaults in
// tables/network/default.txt, language texts in tables/network/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  with a trailing backslash.
#define QUORVATEL_RESOURCE_IDS_NETWORK(X)

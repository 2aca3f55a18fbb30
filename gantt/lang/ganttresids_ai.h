#pragma once

// Interface texts of the AI assistant window and its service keys: ids as in ganttresources.h, defaults in
// tables/ai/default.txt, language texts in tables/ai/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_AI(X) \
    /* end of the list */

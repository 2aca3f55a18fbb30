#pragma once

// Interface texts of printing, the print preview and its dialogs, legends: ids as in ganttresources.h, defaults in
// tables/print/default.txt, language texts in tables/print/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_PRINT(X) \
    /* end of the list */

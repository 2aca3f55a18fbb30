#pragma once

// Interface texts of the project file commands and the File page with its recent files: ids as in ganttresources.h, defaults in
// tables/file/default.txt, language texts in tables/file/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_FILE(X) \
    /* end of the list */

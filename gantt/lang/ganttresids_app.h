#pragma once

// Interface texts of the main window, the File page, the AI assistant and the splash window: ids as in ganttresources.h, defaults in
// tables/app/default.txt, language texts in tables/app/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_APP(X) \
    X(rsOptions, Lang)  /* "Optionen" */                                                      \
    /* end of the list */

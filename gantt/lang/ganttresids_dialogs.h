#pragma once

// Interface texts of the property dialogs, the options dialog, the about box and the image list editor: ids as in ganttresources.h, defaults in
// tables/dialogs/default.txt, language texts in tables/dialogs/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_DIALOGS(X) \
    X(rsAboutCaption, Lang)  /* "Über Quorvatel" */                                           \
    X(rsStyle, Lang)  /* "Style" */                                                           \
    X(rsLanguage, Lang)  /* "Language" */                                                     \
    /* end of the list */

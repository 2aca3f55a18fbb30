#pragma once

// Interface texts of the property dialogs, the options dialog, the about box and the image list editor: ids as in ganttresources.h, defaults in
// tables/dialogs/default.txt, language texts in tables/dialogs/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  with a trailing backslash.
#define QUORVATEL_RESOURCE_IDS_DIALOGS(X)

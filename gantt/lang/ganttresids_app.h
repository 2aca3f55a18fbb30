#pragma once

// Interface texts of the main window, the File page, the AI assistant and the splash window: ids as in ganttresources.h, defaults in
// tables/app/default.txt, language texts in tables/app/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  with a trailing backslash.
#define QUORVATEL_RESOURCE_IDS_APP(X)

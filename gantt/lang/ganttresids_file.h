#pragma once

// Interface texts of the project file commands and the File page with its recent files: ids as in ganttresources.h, defaults in
// tables/file/default.txt, language texts in tables/file/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  with a trailing backslash.
#define QUORVATEL_RESOURCE_IDS_FILE(X)

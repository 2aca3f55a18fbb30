#pragma once

// Interface texts of the AI assistant window and its service keys: ids as in ganttresources.h, defaults in
// tables/ai/default.txt, language texts in tables/ai/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  with a trailing backslash.
#define QUORVATEL_RESOURCE_IDS_AI(X)

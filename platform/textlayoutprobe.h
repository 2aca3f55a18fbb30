#pragma once

// How far the canvases lay out text: the most characters of one text that any canvas was
// asked to measure or draw since the last reset. Tests see from it that a long text is laid
// out only as far as it can show.

#include <QtGlobal>

qsizetype LongestTextLaidOut();
void ResetLongestTextLaidOut();

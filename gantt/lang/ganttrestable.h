#pragma once

// The text tables in tables/ (and tables/<area>/ for the windows around the chart): "default.txt" with every default text and one file per language
// ("<LanguageCode>.txt"), compiled in under the resource prefix "/lang".
//
// Format: UTF-8, one text per line, "<id><TAB><text>". The text runs from the first tab to the
// end of the line, blanks included; "\t", "\n" and "\\" stand for a tab, a line break and a
// backslash, and no other backslash may occur. Empty lines and lines that begin with "#" are
// ignored. Lines end in LF; a CR anywhere is an error. A file names each id at most once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "ganttresources.h"

inline constexpr int DefaultTableIndex = -1;

struct TResTableEntry {
    TResId Id;
    QString Text;
};

struct TResTable {
    std::vector<TResTableEntry> Entries;  // in file order, without the lines in error
    QStringList Errors;                   // "line 12: unknown id \"rsFoo\"" ...
};

TResTable ParseResTable(const QByteArray& utf8);

// ":/lang/default.txt" for DefaultTableIndex, ":/lang/<code>.txt" for a language index.
QString ResTablePath(int tableIndex);

// The areas whose texts lie in tables/<area>/ beside the chart's own in tables/.
inline constexpr const char* ResTableAreas[] = {"app", "file", "ai", "network", "print", "dialogs"};

// The root path, then ":/lang/<area>/<same file name>" for each area.
QStringList ResTablePaths(int tableIndex);

// Reads and parses a compiled-in table with its area files; a missing root file is an error of
// the result, an area without its file adds nothing. a missing resource is an error of the result.
TResTable LoadResTable(int tableIndex);

#pragma once

// A legend: a small table of coloured cells with text and pictures, framed by border lines,
// read from a legend file (.LEG) and painted onto printed pages as an overlay picture.
// Unrelated to the chart's own legend.
//
// A legend file is INI text (ANSI, UTF-8 or UTF-16 with its byte-order mark) followed by
// image blocks: one length byte N (at most 50), the ASCII header "IMGDATA<id>SIZE<n><",
// zero bytes up to 51 bytes, then n bytes of a BMP file. Legend files come from outside:
// the reader stays inside the file's bytes, bounds its counts and refuses a damaged file
// with ELegendFileError, leaving the table it had.

#include <QImage>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "colors.h"
#include "fonts.h"
#include "geometry.h"

// Stored as one byte each.
enum class TRowAlignment : quint8 { raLeft, raRight, raCenter, raStretch };
enum class TCellHorzAlignment : quint8 { chaLeft, chaCenter, chaRight };
enum class TCellVertAlignment : quint8 { cvaTop, cvaCenter, cvaBottom };

struct TLegendCell {
    int Width = 0;
    // May hold CR LF line breaks.
    QString Text;
    TColor Color = 0;
    TCellHorzAlignment HorzAlignment = TCellHorzAlignment::chaLeft;
    TCellVertAlignment VertAlignment = TCellVertAlignment::cvaTop;
    // Null: no picture.
    QImage CellImage;
    // The id of the image block that holds the picture; -1 for none.
    int CellImagePOSID = -1;
    TFont Font;
    bool Marked = false;
    bool UseImage = false;
    bool Focused = false;
    // The text broken into lines, filled by the drawer before each paint.
    QStringList Lines;
};

struct TLegendRow {
    int Height = 0;
    std::vector<TLegendCell> Cells;
    TRowAlignment Alignment = TRowAlignment::raLeft;
    // Kept and stored; no layout uses it.
    int SplitAt = 0;
    bool Focused = false;
};

struct TLegendBorder {
    // The two corner cells; -1 means unset.
    int StartRow = -1;
    int StartCell = -1;
    int EndRow = -1;
    int EndCell = -1;
    TColor Color = 0;
    int Width = 1;
    bool Focused = false;
};

struct TLegend {
    std::vector<TLegendRow> LegendRow;
    // Painted under every cell: the frame around each cell's fill.
    TColor BorderColor = 0;
    // Inset of each cell's fill and text from the cell's edges.
    int BorderWidth = 0;
    // Read with the file; not painted.
    TColor BackgroundColor = 0;
    QString autotextinifile;
};

struct TAutoTextInfo {
    QString AMatchCriteria;
    QString AValue;
};

struct TDefaultSettings {
    TColor LegendeBackgroundColor = 0;
    int RowHeight = 0;
    TColor RulerColor = 0;
    TRowAlignment RowAlignment = TRowAlignment::raLeft;
    TColor NormalRowColor = 0;
    TColor FocusedRowColor = 0;
    int CellWidth = 0;
    TColor CellColor = 0;
    TCellHorzAlignment CellHorzAlignment = TCellHorzAlignment::chaLeft;
    TCellVertAlignment CellVertAlignment = TCellVertAlignment::cvaTop;
    QString CellFont;
    int CellFontSize = 0;
    TColor CellFontColor = 0;
    TColor BorderColor = 0;
    int BorderWidth = 0;
    TColor LegendBorderColor = 0;
    int LegendBorderWidth = 0;
};

// A legend file that cannot be read. The message is an interface text naming the file.
class ELegendFileError : public std::runtime_error {
public:
    enum TKind { lfeCannotOpen, lfeDamaged, lfeTooLarge };
    ELegendFileError(TKind AKind, const QString& AMessage)
        : std::runtime_error(AMessage.toStdString()), Kind(AKind), Message(AMessage) {}
    TKind Kind;
    QString Message;
};

// What a legend file may hold at most; a file beyond these is refused as too large.
struct TLegendLimits {
    static constexpr int MaxRows = 1000;
    static constexpr int MaxCellsPerRow = 1000;
    static constexpr int MaxCells = 10000;
    static constexpr int MaxBorders = 1000;
    static constexpr int MaxImages = 1000;
    // Side of a cell picture in pixels.
    static constexpr int MaxImageSide = 4096;
};

class TLegendHandler {
public:
    TLegendHandler();

    int DrawWidth = 1000;
    int DrawHeight = 1000;
    int LeftOffset = 0;
    int TopOffset = 1;
    TDefaultSettings DefaultSettings;
    TLegend Legende;
    std::vector<TLegendBorder> Borders;
    bool CompressImages = true;
    std::vector<TAutoTextInfo> AutoTexts;

    void InitDefaultSettings();

    // Replaces the table by the content of a legend file. Throws ELegendFileError (the
    // table stays as it was) for a file that cannot be opened, is damaged or too large.
    void LoadFromIniFile(const QString& IniFileName);
    // The same from the file's bytes; AFileName only names the file in the error.
    void LoadFromBytes(const QByteArray& ABytes, const QString& AFileName = QString());

    int RowCount() const { return static_cast<int>(Legende.LegendRow.size()); }
    // 0 for an index that is not a row.
    int CellCount(int Row) const;
    bool HasRow(int Row) const { return Row >= 0 && Row < RowCount(); }
    int BorderCount() const { return static_cast<int>(Borders.size()); }
    // Sum of the heights of the rows above.
    int RowTopPosition(int Row) const;
    // Sum of the widths of the row's cells; 0 for an index that is not a row.
    int RowWidth(int Row) const;
    // The cell's left edge by the row's alignment; 0 for an index that is not a row.
    int CellLeftPosition(int Row, int Cell) const;
    // The cell's rectangle relative to the table's origin, shrunk by the legend's border
    // width on every side.
    TRect GetCellRect(int Row, int Cell) const;
    // The input unchanged: the table's auto-text list stays empty.
    QString GetAutoText(const QString& AInput) const;
    static QString MakeEmptyCharString(int ACount);
};

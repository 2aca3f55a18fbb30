#pragma once

// One grid cell: the text the grid paints, the value behind it, and the cell's own look.
// Every row owns one cell per column, in column order; a cell does not know its column, it
// finds its position through its row.
//
// A row's cells are made together in one block (MakeCells), so that a row of six columns
// costs one allocation instead of six; a cell made later is allocated on its own. Cells are
// owned through TGanttCellPtr, whose deleter knows both kinds.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "ganttcellptr.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class TCustomGanttChart;
class TGanttRow;

class TGanttCell final : public TObject {
public:
    // The font and colour come from the chart's default cell options. A cell of a row belongs
    // to the row's chart (AOwner is that chart).
    TGanttCell(TCustomGanttChart* AOwner, TGanttRow* ARow);
    // Neither the chart nor the in-place editor keeps a reference to a freed cell.
    ~TGanttCell() override;
    TGanttCell(const TGanttCell&) = delete;
    TGanttCell& operator=(const TGanttCell&) = delete;

    // Copies text, value, alignments, font, colour and word wrap; where the cell was drawn
    // is the drawer's. No repaint: rows copy their cells with it. Nothing happens for nil.
    void Assign(const TGanttCell* Source);

    // Every setter stores, then asks the chart to repaint (unless it is loading).
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    TCellVerticalAlign VertAlignment() const { return static_cast<TCellVerticalAlign>(FVertAlign); }
    void SetVertAlignment(TCellVerticalAlign Value);
    TCellHorzAlign HorzAlignment() const { return static_cast<TCellHorzAlign>(FHorzAlign); }
    void SetHorzAlignment(TCellHorzAlign Value);
    // Setting a value that is not null rewrites Text from it (see ValueToText).
    QVariant Value() const;
    bool HasValue() const { return FValueKind != vkNone; }
    void SetValue(const QVariant& AValue);
    // The value of an automatic date cell: the local date-time of ADate, kept as the date
    // itself, with the cell's text. HoldsDate tells whether the value is that of ADate.
    void SetDateValue(TDateTime ADate, const QString& AText);
    bool HoldsDate(TDateTime ADate) const { return FValueKind == vkDate && FDate == ADate; }
    // Whether both cells hold the same value (as Value() == Value(), without making either).
    bool SameValue(const TGanttCell& AOther) const;
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    const TFont& Font() const { return *FFont; }
    void SetFont(const TFont& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The cell's row indices and its position in the row; each -1 when the cell has no row
    // or is not found.
    TCellProperties GetCellProperties() const;
    int AbsoluteRowIndex() const { return GetCellProperties().AbsoluteRowIndex; }
    int ColumnIndex() const { return GetCellProperties().ColumnIndex; }

    // Empties text and value without a repaint of its own.
    void ClearContent();

    // The system clipboard, as plain text. Paste sets only the text (the value stays) and
    // does nothing when the clipboard holds no text.
    void Copy() const;
    void cut();
    void Paste();

    TGanttRow* Row() const { return FHome & LooseCell ? nullptr : reinterpret_cast<TGanttRow*>(FHome); }
    TCustomGanttChart* Owner() const;

    // The text a value of a known kind is shown with: integers in decimal, floating point in
    // the shortest general form of the locale, dates in the locale's short date format
    // (the time dropped), booleans as "-1" and "0", strings as they are. False for the
    // null value and kinds without a text form.
    static bool ValueToText(const QVariant& AValue, QString& AText);

    // ACount new cells of ARow (with the cell defaults) appended to AInto, made in one block.
    static void MakeCells(TCustomGanttChart* AOwner, TGanttRow* ARow, int ACount, std::vector<TGanttCellPtr>& AInto);

private:
    friend struct TGanttCellFree;
    void Changed();
    void ResetValue();

    // Every row has six cells or more, so a cell keeps one word for where it lives: its row
    // (whose chart it belongs to), or, for a cell of no row, its chart marked by the low bit.
    static constexpr uintptr_t LooseCell = 1;
    uintptr_t FHome;
    QString FText;
    // Most cells hold no value, and most values are the numbers and dates of the automatic
    // cells: those are kept in place, only other values are allocated.
    enum TValueKind : uint8_t { vkNone, vkNumber, vkDate, vkOther };
    union {
        double FNumber = 0;
        TDateTime FDate;
        QVariant* FOther;
    };
    TSharedFont FFont;
    TColor FColor = clWhite;
    uint8_t FVertAlign = static_cast<uint8_t>(TCellVerticalAlign::cvaTop);
    uint8_t FHorzAlign = static_cast<uint8_t>(TCellHorzAlign::chaLeft);
    uint8_t FValueKind : 2 = vkNone;
    bool FWordWrap : 1 = true;
    // 1 + the cell's place in its block; 0 for a cell allocated on its own.
    uint8_t FSlot = 0;
};

// The most characters a box of that size can show in lines of that height, at one pixel or
// more a character, with a line to spare.
qsizetype VisibleTextLimit(int AWidth, int AHeight, int ALineHeight);
// At most ALimit characters of a text, taken where a box of that vertical alignment shows a
// text too long for it: the start (top), the end (bottom) or the middle. Cells are measured
// and painted from this part, so a text of megabytes costs what its visible part costs.
QString VisibleTextPart(const QString& AText, qsizetype ALimit, TCellVerticalAlign AAlign);

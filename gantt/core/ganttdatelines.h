#pragma once

// Vertical lines across the chart area at one date each, with an optional caption: a
// deadline, today, or the start or end of the selected bars. The chart-area painter draws
// them at the Gantt view's x of their date.

#include <QString>
#include <memory>
#include <vector>

#include "alignment.h"
#include "canvas.h"
#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "object.h"
#include "ganttcollection.h"

class TCustomGanttChart;
class TGanttDateLines;

// Setters store only; callers repaint.
class TGanttDateLine : public TObject {
public:
    // A line of the collection (which adds it to its list; use TGanttDateLines::Add or
    // Insert), or a free-standing line. Its date is today at 00:00.
    explicit TGanttDateLine(TGanttDateLines* Collection = nullptr);
    ~TGanttDateLine() override = default;
    TGanttDateLine(const TGanttDateLine&) = delete;
    TGanttDateLine& operator=(const TGanttDateLine&) = delete;

    TGanttDateLines* Collection() const { return FCollection; }
    int Index() const;
    // "Dateline 0".
    QString GetDisplayName() const;

    // The date of a gdlDateValue line; the other kinds take theirs when painted.
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value) { FDate = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle Value) { FPenStyle = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // The locale's date-time text of the date follows the caption.
    bool ShowDateAsCaption() const { return FShowDateAsCaption; }
    void SetShowDateAsCaption(bool Value) { FShowDateAsCaption = Value; }
    TGanttDateLineType DateLineType() const { return FDateLineType; }
    void SetDateLineType(TGanttDateLineType Value) { FDateLineType = Value; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    TTextOrientation TextOrientation() const { return FTextOrientation; }
    void SetTextOrientation(TTextOrientation Value) { FTextOrientation = Value; }
    // Caption position along the line and across it.
    TVerticalAlignment TextVertPosition() const { return FTextVertPosition; }
    void SetTextVertPosition(TVerticalAlignment Value) { FTextVertPosition = Value; }
    TAlignment TextHorzAlignment() const { return FTextHorzPosition; }
    void SetTextHorzAlignment(TAlignment Value) { FTextHorzPosition = Value; }

private:
    TGanttDateLines* FCollection = nullptr;
    TDateTime FDate = 0;
    bool FVisible = true;
    TPenStyle FPenStyle = TPenStyle::psSolid;
    int FWidth = 1;
    TColor FColor = 0;
    QString FCaption;
    bool FShowDateAsCaption = true;
    TGanttDateLineType FDateLineType = TGanttDateLineType::gdlDateValue;
    TFont FFont;
    TTextOrientation FTextOrientation = TTextOrientation::toHorizontal;
    TVerticalAlignment FTextVertPosition = TVerticalAlignment::taVerticalCenter;
    TAlignment FTextHorzPosition = TAlignment::taLeftJustify;
};

class TGanttDateLines : public TGanttChartCollection<TGanttDateLine, TGanttDateLines> {
public:
    explicit TGanttDateLines(TCustomGanttChart* AOwner) : TGanttChartCollection(AOwner) {}
};

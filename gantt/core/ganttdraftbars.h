#pragma once

// The ghosts a new bar shows while the user drags it out (in the Gantt chart and in the PERT
// and DCA views). The chart owns them for the length of one drag.

#include "datetime.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class TCustomGanttChart;
class TGanttRow;

// The ghost of a new Gantt bar. Its end may lie before its start while the mouse is left of
// the press point.
class TDraftGanttBar : public TObject {
public:
    TDraftGanttBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);

    TCustomGanttChart* Owner() const { return FOwner; }
    TGanttRow* Row() const { return FRow; }
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value) { FStartDate = Value; }
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime Value) { FEndDate = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    // btBaseBar until the chart sets the kind being drawn.
    TGanttBarType BarType() const { return FBarType; }
    void SetBarType(TGanttBarType Value) { FBarType = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int VerticalRowOffset() const { return FVerticalRowOffset; }
    void SetVerticalRowOffset(int Value) { FVerticalRowOffset = Value; }
    // The chart sets it when the ghost would overlap a bar of its row.
    bool Collision() const { return FCollision; }
    void SetCollision(bool Value) { FCollision = Value; }

    // The kinds that may stretch over several rows.
    bool AllowMultiRow() const;
    // Working time between start and end in the row's calendar; 0 without a row.
    double EffectiveDuration() const;
    // The height reaches down to Y over the painted rows from the ghost's row (0 leaves it).
    void UpdateMultiRowHeight(int Y);
    // Y's distance to the top of the painted row that holds it; kept when no row holds Y.
    void UpdateVerticalRowOffset(int Y);

private:
    TCustomGanttChart* FOwner;
    TDateTime FStartDate;
    TDateTime FEndDate;
    TGanttRow* FRow;
    bool FVisible = true;
    TGanttBarType FBarType = TGanttBarType::btBaseBar;
    int FHeight = 18;
    int FVerticalRowOffset = 0;
    bool FCollision = false;
};

// What the ghost nodes of the PERT and DCA views share: their dates, size and place. A new
// ghost stands where the view's next free place is.
class TDraftNetworkBar : public TObject {
public:
    TCustomGanttChart* Owner() const { return FOwner; }
    TGanttRow* Row() const { return FRow; }
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    int X() const { return FX; }
    void SetX(int Value) { FX = Value; }
    int Y() const { return FY; }
    void SetY(int Value) { FY = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }

protected:
    TDraftNetworkBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate, int AWidth, int AHeight);
    void PlaceAt(const TPoint& APoint) { FX = APoint.X; FY = APoint.Y; }

    TCustomGanttChart* FOwner;
    TDateTime FStartDate;
    TDateTime FEndDate;
    int FHeight;
    int FWidth;
    int FX = 0;
    int FY = 0;
    TGanttRow* FRow;
};

class TDraftPertBar : public TDraftNetworkBar {
public:
    TDraftPertBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);
    TPertBarType PertBarType() const { return FPertBarType; }
    void SetPertBarType(TPertBarType Value) { FPertBarType = Value; }

private:
    TPertBarType FPertBarType = TPertBarType::pbtTimeSpan;
};

class TDraftDcaBar : public TDraftNetworkBar {
public:
    TDraftDcaBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);
    TDcaBarType DcaBarType() const { return FDcaBarType; }
    void SetDcaBarType(TDcaBarType Value) { FDcaBarType = Value; }

private:
    TDcaBarType FDcaBarType = TDcaBarType::dbtNoTimeSpan;
};

// The ghost of a DCA event circle. Nothing creates one; its painter draws nothing.
class TDraftDca_CircleNodeBar : public TObject {
public:
    explicit TDraftDca_CircleNodeBar(TGanttRow*) {}
    TGanttRow* Row() const { return nullptr; }
};

#pragma once

// Settings of the DCA view: the diagram's size limits, spacing, grid, caption and the kind of
// activity a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "ganttdraftbars.h"
#include "object.h"

class TCustomGanttChart;

class TDCAChartView : public TObject {
public:
    explicit TDCAChartView(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    int MaxWidth = 2000;
    int MaxHeight = 1000;
    bool AutoExpand = true;
    int SpacingX = 10;
    int SpacingY = 10;
    int RasterSpacingX = 10;
    int RasterSpacingY = 10;
    bool AutoCreateDcaBars = true;
    bool AutoCreateNewRow = true;
    bool ShowDcaGrid = true;
    TColor DcaGridColor = clBlack;
    TCreateNewDcaBarType DragDcaBarType = TCreateNewDcaBarType::nbDcaBarTimeSpan;

    // The interface texts "DCADIAGRAMM" and "DCAdarstellung des Ablaufplanes" in the current
    // language until a caption is set.
    QString DcaCaption() const;
    void SetDcaCaption(const QString& Value) { FDcaCaption = Value; }
    QString DcaSubCaption() const;
    void SetDcaSubCaption(const QString& Value) { FDcaSubCaption = Value; }

    // The rubber-band rectangle of a selection in the view.
    TDcaRangeSelector* DcaSelectorRect() { return &FDcaSelectorRect; }

private:
    TCustomGanttChart* FOwner;
    std::optional<QString> FDcaCaption;
    std::optional<QString> FDcaSubCaption;
    TDcaRangeSelector FDcaSelectorRect;
};

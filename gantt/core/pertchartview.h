#pragma once

// Settings of the PERT view: the diagram's size limits, spacing, node grid, caption and the
// kind of node a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "ganttdraftbars.h"
#include "object.h"

class TCustomGanttChart;

class TPertChartView : public TObject {
public:
    explicit TPertChartView(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    int MaxWidth = 2000;
    int MaxHeight = 1000;
    bool AutoExpand = true;
    int SpacingX = 10;
    int SpacingY = 30;
    int RasterSpacingX = 10;
    int RasterSpacingY = 10;
    bool AutoCreatePertBars = false;
    bool AutoCreateNewRow = false;
    bool ShowPertGrid = true;
    TColor PertGridColor = clBlack;
    TCreateNewPertBarType DragPertBarType = TCreateNewPertBarType::nbPertBarTimeSpan;

    // The interface texts "PERTDIAGRAMM" and "Pertdarstellung des Ablaufplanes" in the
    // current language until a caption is set.
    QString PertCaption() const;
    void SetPertCaption(const QString& Value) { FPertCaption = Value; }
    QString PertSubCaption() const;
    void SetPertSubCaption(const QString& Value) { FPertSubCaption = Value; }

    // The rubber-band rectangle of a selection in the view.
    TPertRangeSelector* PertSelectorRect() { return &FPertSelectorRect; }

private:
    TCustomGanttChart* FOwner;
    std::optional<QString> FPertCaption;
    std::optional<QString> FPertSubCaption;
    TPertRangeSelector FPertSelectorRect;
};

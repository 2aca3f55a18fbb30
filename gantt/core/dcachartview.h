#pragma once

// Settings of the DCA view: beside the size limits and spacing shared with the PERT view, the
// grid, caption and the kind of activity a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "networkchartview.h"

class TCustomGanttChart;

class TDCAChartView : public TNetworkChartView {
public:
    explicit TDCAChartView(TCustomGanttChart* AOwner) : TNetworkChartView(10), FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    bool AutoCreateDcaBars() const { return FAutoCreateDcaBars; }
    void SetAutoCreateDcaBars(bool Value) { FAutoCreateDcaBars = Value; }
    bool AutoCreateNewRow() const { return FAutoCreateNewRow; }
    void SetAutoCreateNewRow(bool Value) { FAutoCreateNewRow = Value; }
    bool ShowDcaGrid() const { return FShowDcaGrid; }
    void SetShowDcaGrid(bool Value) { FShowDcaGrid = Value; }
    TColor DcaGridColor() const { return FDcaGridColor; }
    void SetDcaGridColor(TColor Value) { FDcaGridColor = Value; }
    TCreateNewDcaBarType DragDcaBarType() const { return FDragDcaBarType; }
    void SetDragDcaBarType(TCreateNewDcaBarType Value) { FDragDcaBarType = Value; }

    // The interface texts "DCADIAGRAMM" and "DCAdarstellung des Ablaufplanes" in the current
    // language until a caption is set.
    QString DcaCaption() const;
    void SetDcaCaption(const QString& Value) { FDcaCaption = Value; }
    QString DcaSubCaption() const;
    void SetDcaSubCaption(const QString& Value) { FDcaSubCaption = Value; }

private:
    bool FAutoCreateDcaBars = true;
    bool FAutoCreateNewRow = true;
    bool FShowDcaGrid = true;
    TColor FDcaGridColor = clBlack;
    TCreateNewDcaBarType FDragDcaBarType = TCreateNewDcaBarType::nbDcaBarTimeSpan;
    TCustomGanttChart* FOwner;
    std::optional<QString> FDcaCaption;
    std::optional<QString> FDcaSubCaption;
};

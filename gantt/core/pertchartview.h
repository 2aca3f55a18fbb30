#pragma once

// Settings of the PERT view: beside the size limits and spacing shared with the DCA view, the
// node grid, caption and the kind of node a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "networkchartview.h"

class TCustomGanttChart;

class TPertChartView : public TNetworkChartView {
public:
    explicit TPertChartView(TCustomGanttChart* AOwner) : TNetworkChartView(30), FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    bool AutoCreatePertBars() const { return FAutoCreatePertBars; }
    void SetAutoCreatePertBars(bool Value) { FAutoCreatePertBars = Value; }
    bool AutoCreateNewRow() const { return FAutoCreateNewRow; }
    void SetAutoCreateNewRow(bool Value) { FAutoCreateNewRow = Value; }
    bool ShowPertGrid() const { return FShowPertGrid; }
    void SetShowPertGrid(bool Value) { FShowPertGrid = Value; }
    TColor PertGridColor() const { return FPertGridColor; }
    void SetPertGridColor(TColor Value) { FPertGridColor = Value; }
    TCreateNewPertBarType DragPertBarType() const { return FDragPertBarType; }
    void SetDragPertBarType(TCreateNewPertBarType Value) { FDragPertBarType = Value; }

    // The interface texts "PERTDIAGRAMM" and "Pertdarstellung des Ablaufplanes" in the
    // current language until a caption is set.
    QString PertCaption() const;
    void SetPertCaption(const QString& Value) { FPertCaption = Value; }
    QString PertSubCaption() const;
    void SetPertSubCaption(const QString& Value) { FPertSubCaption = Value; }

private:
    bool FAutoCreatePertBars = false;
    bool FAutoCreateNewRow = false;
    bool FShowPertGrid = true;
    TColor FPertGridColor = clBlack;
    TCreateNewPertBarType FDragPertBarType = TCreateNewPertBarType::nbPertBarTimeSpan;
    TCustomGanttChart* FOwner;
    std::optional<QString> FPertCaption;
    std::optional<QString> FPertSubCaption;
};

#pragma once

// Settings of the PERT view: the diagram's size limits, spacing, node grid, caption and the
// kind of node a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "object.h"

class TCustomGanttChart;

class TPertChartView : public TObject {
public:
    explicit TPertChartView(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { FMaxWidth = Value; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { FMaxHeight = Value; }
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool Value) { FAutoExpand = Value; }
    int SpacingX() const { return FSpacingX; }
    void SetSpacingX(int Value) { FSpacingX = Value; }
    int SpacingY() const { return FSpacingY; }
    void SetSpacingY(int Value) { FSpacingY = Value; }
    int RasterSpacingX() const { return FRasterSpacingX; }
    void SetRasterSpacingX(int Value) { FRasterSpacingX = Value; }
    int RasterSpacingY() const { return FRasterSpacingY; }
    void SetRasterSpacingY(int Value) { FRasterSpacingY = Value; }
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
    int FMaxWidth = 2000;
    int FMaxHeight = 1000;
    bool FAutoExpand = true;
    int FSpacingX = 10;
    int FSpacingY = 30;
    int FRasterSpacingX = 10;
    int FRasterSpacingY = 10;
    bool FAutoCreatePertBars = false;
    bool FAutoCreateNewRow = false;
    bool FShowPertGrid = true;
    TColor FPertGridColor = clBlack;
    TCreateNewPertBarType FDragPertBarType = TCreateNewPertBarType::nbPertBarTimeSpan;
    TCustomGanttChart* FOwner;
    std::optional<QString> FPertCaption;
    std::optional<QString> FPertSubCaption;
};

#pragma once

// Settings of the DCA view: the diagram's size limits, spacing, grid, caption and the kind of
// activity a drag creates.

#include <QString>
#include <optional>

#include "colors.h"
#include "ganttconsts.h"
#include "object.h"

class TCustomGanttChart;

class TDCAChartView : public TObject {
public:
    explicit TDCAChartView(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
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
    int FMaxWidth = 2000;
    int FMaxHeight = 1000;
    bool FAutoExpand = true;
    int FSpacingX = 10;
    int FSpacingY = 10;
    int FRasterSpacingX = 10;
    int FRasterSpacingY = 10;
    bool FAutoCreateDcaBars = true;
    bool FAutoCreateNewRow = true;
    bool FShowDcaGrid = true;
    TColor FDcaGridColor = clBlack;
    TCreateNewDcaBarType FDragDcaBarType = TCreateNewDcaBarType::nbDcaBarTimeSpan;
    TCustomGanttChart* FOwner;
    std::optional<QString> FDcaCaption;
    std::optional<QString> FDcaSubCaption;
};

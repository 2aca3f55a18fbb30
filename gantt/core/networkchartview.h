#pragma once

// Size limits and spacing shared by the network views (PERT and DCA): how large the diagram
// may grow, whether it grows by itself, and the spacing of nodes and of the snap grid.

#include "object.h"

class TNetworkChartView : public TObject {
public:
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

protected:
    // The views differ only in the default vertical spacing between node rows.
    explicit TNetworkChartView(int ASpacingY) : FSpacingY(ASpacingY) {}

private:
    int FMaxWidth = 2000;
    int FMaxHeight = 1000;
    bool FAutoExpand = true;
    int FSpacingX = 10;
    int FSpacingY;
    int FRasterSpacingX = 10;
    int FRasterSpacingY = 10;
};

#pragma once

// The painters of the Gantt bar kinds and the routines they share: lock icon, critical-path
// frame, buffer zones, glyphs and end shapes of task bars, the five bar texts with their
// placeholders, and the resize marks.
//
// A painter draws one bar into the chart area. It records where the bar landed in the layout
// record (which hit testing, links and bar buttons read) and offers the bar to the
// chart's OnCustomDrawBar first. Painting never changes what the user stored in a bar: texts
// with placeholders are expanded for the display only.

#include <QString>

#include "canvas.h"
#include "colors.h"
#include "ganttconsts.h"
#include "geometry.h"

class TGanttChart;
class TGanttBaseBar;
class TGanttTaskBar;

// One painter per kind; each holds the bar and the chart, neither owned.
#define QV_DECLARE_BAR_DRAWER(NAME)                                                                      \
    class NAME {                                                                                         \
    public:                                                                                              \
        NAME(TGanttChart* AOwner, TGanttBaseBar* ABar) : FBar(ABar), FOwner(AOwner) {}                   \
        void Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol); \
                                                                                                         \
    private:                                                                                             \
        TGanttBaseBar* FBar;                                                                             \
        TGanttChart* FOwner;                                                                             \
    };

QV_DECLARE_BAR_DRAWER(TTaskBarDrawer)
QV_DECLARE_BAR_DRAWER(TSummaryBarDrawer)
QV_DECLARE_BAR_DRAWER(TProgressBarDrawer)
QV_DECLARE_BAR_DRAWER(TMileStoneBarDrawer)
QV_DECLARE_BAR_DRAWER(TTextBarDrawer)
QV_DECLARE_BAR_DRAWER(TImageBarDrawer)
QV_DECLARE_BAR_DRAWER(TShadowTaskBarDrawer)
QV_DECLARE_BAR_DRAWER(TShadowProgressBarDrawer)

#undef QV_DECLARE_BAR_DRAWER

// Paints a bar of a Gantt kind with the painter of its kind; other kinds are not painted here.
void DrawGanttBar(TGanttChart* AOwner, TGanttBaseBar* ABar, TCanvas& ACanvas, TRect& ARect, int ALeftZero,
                  bool Printing, bool PrintFixedSymbol);

// --- Shared routines -----------------------------------------------------------------------
// The 16 x 16 lock picture at the top-left of the bar's drawn rectangle, red on a drag copy.
void DrawBarLockIcon(TCanvas& ACanvas, const TGanttBaseBar* ABar);
// A double frame just inside the rectangle in the critical-path pen.
void DrawCriticalPathFrame(const TGanttChart* AOwner, TCanvas& ACanvas, const TRect& ARect);
// Task-bar decorations; nothing for a bar of another kind.
void DrawBufferTimeLeft(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                        const TGanttChart* AOwner);
void DrawBufferTimeRight(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                         const TGanttChart* AOwner);
void DrawStartGlyph(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                    const TGanttChart* AOwner);
void DrawEndGlyph(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                  const TGanttChart* AOwner);
void DrawStartShape(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, TBarShape AShape,
                    TCellHorzAlign AAlignment, const TGanttChart* AOwner, int AXOffset, TColor AColor);
void DrawEndShape(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, TBarShape AShape,
                  TCellHorzAlign AAlignment, const TGanttChart* AOwner, int AXOffset, TColor AColor);
// The placeholders of a bar text replaced by the bar's and its row's values; the template
// unchanged without "[" or without a row.
QString ExpandBarTextTemplate(const TGanttBaseBar* ABar, const QString& ATemplate);
// The texts the bar shows at its five positions, as they are displayed: task name or
// duration where the text settings ask for them, placeholders expanded.
struct TBarDisplayTexts {
    QString Top, Bottom, Left, Right, Center;
};
TBarDisplayTexts GetBarDisplayTexts(const TGanttBaseBar* ABar);
// The five texts around and in the rectangle.
void DrawBarTexts(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, const TGanttChart* AOwner);
// The resize or move marks of a code 1 .. 11; the area rectangle is not used.
void DrawBarResizerArrows(TCanvas& ACanvas, const TRect& AArea, const TRect& ARect, int ACode);

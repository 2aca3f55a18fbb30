#pragma once

// Free drawing routines shared by the chart's painters, the bar painters, the network
// diagrams, the print preview and the bar dialogs. Every routine draws on the canvas it is
// given and keeps nothing between calls, apart from the decoded program pictures.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"

// Text margins: wrapped and aligned texts stay this far inside their rectangle.
inline constexpr int CellMarginLeft = 3;
inline constexpr int CellMarginTop = 3;
inline constexpr int CellMarginRight = 3;
inline constexpr int CellMarginBottom = 3;

// Alignments are plain numbers in the platform's orders: horizontal 0 left, 1 right,
// 2 centre; vertical 0 top, 1 bottom, 2 centre. Display modes of DrawGraphicInRect:
// 0 stretch, 1 natural size, any other value tiles.

// Lines
void DrawDashedPolyline(TCanvas& canvas, const std::vector<TPoint>& points, int dashLength, int gapLength);
void DrawSineWaveLine(TCanvas& canvas, const std::vector<TPoint>& points, int fromIndex, int toIndex, bool wavy,
                      double amplitude, double waveLength);
void DrawAntiAliasedPolyline(TCanvas& canvas, const std::vector<TPoint>& points, float penWidth, TColor color);
// The 8-bit value is not used; callers pass 4.
void DrawDimensionLine(TCanvas& canvas, TColor color, quint8 unused, const TRect& rect, int position,
                       bool horizontal);
void FillGradient(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor, bool alongX);
// The frame of a picked range: 2 px in the colour with a white line inside; its left side only
// when the range starts right of areaLeft.
void DrawRangeFrame(TCanvas& canvas, TColor color, const TRect& range, int areaLeft);

// Fills and shapes
void FillHatchedRect(TCanvas& canvas, const TRect& rect, TBrushStyle brushStyle, TColor backColor,
                     TColor hatchColor);
void Draw3DBar(TCanvas& canvas, const TRect& rect, TColor color);
void DrawBarShape(TCanvas& canvas, const TRect& rect, TBarShape shape, TColor color);
void DrawDownTriangle(TCanvas& canvas, const TPoint& p);
void DrawExpandCollapseBox(TCanvas& canvas, const TPoint& p, bool plus);

// Pictures. Program pictures are the Qt resources ":/gantt/<NAME>.png" and
// ":/gantt/<NAME>.bmp", decoded once per name; a name the program does not hold draws
// nothing.
void DrawGraphicInRect(TCanvas& canvas, const QImage& picture, const TRect& rect, int displayMode,
                       int vertAlignment, int horzAlignment, bool keepAspectRatio);
// The size DrawGraphicInRect stretches a picture of the given size to in rect with its aspect
// kept (so that a picture decoded at that size is drawn without a second resampling).
QSize StretchedGraphicSize(const QSize& picture, const TRect& rect);
void DrawResourcePNG(TCanvas& canvas, const QString& resourceName, int x, int y, int width, int height);
void DrawResourcePNGAligned(TCanvas& canvas, const QString& resourceName, int boxLeft, int boxTop, int boxWidth,
                            int boxHeight, int horzAlignment, int vertAlignment, int size);
// The two trailing integers are not used.
void DrawResourceBitmap(TCanvas& canvas, const QString& resourceName, int x, int y, int unused1 = 0,
                        int unused2 = 0);

// Text
void AssignCanvasFont(TCanvas& canvas, const TFont& font);
void SetCanvasFont(TCanvas& canvas, const QString& fontName, TColor color, int size, TFontStyles style);
// Writes at (x, y) turned counter-clockwise by the angle in degrees; leaves the brush clear.
void DrawRotatedText(TCanvas& canvas, int x, int y, const QString& text, int angle);
// Width of a text; a text that starts with "@@" is measured with its inline style codes.
// The canvas font is left as it was.
int GetRichTextWidth(TCanvas& canvas, const QString& text);
// Fills the list with the lines of the text fitted to the rectangle's width between the
// margins. The canvas font is left as it was.
void WrapTextLines(TCanvas& canvas, const TRect& rect, const QString& text, QStringList& lines, bool wordWrap,
                   bool wrapRichLines);
void DrawWrappedText(TCanvas& canvas, const TRect& rect, const QString& text, int horzAlignment,
                     int vertAlignment);
// Where a line of text is placed from: its start, its end or its middle stands at a point.
enum class TLineAnchor { laStart, laEnd, laMiddle };
// The part of a one-line text that can show on the canvas when it is placed from AX as AAnchor
// says: at one unit or more a character, no more characters than lie between AX and the far
// edge of what the canvas shows. A text of any length then costs what that part costs to
// measure and shape. A line that starts with "@@" keeps its marker and, in front of the part,
// the codes in force where the part starts. Where the canvas does not know its area, the
// whole text.
QString ShownLinePart(TCanvas& canvas, const QString& text, int x, TLineAnchor anchor);
// Writes one line at (x, y); a line that starts with "@@" is painted with its inline codes
// (styles b, i, u, d and colours 0, 1, 2), which are never shown as text. The codes leave the
// canvas font as they set it, and the brush clear.
void DrawRichTextLine(TCanvas& canvas, int x, int y, const QString& line);

#pragma once

// Paints a legend table onto a canvas: every row's cells (a block of the legend's border
// colour with the cell's colour inset by the border width, its picture and its wrapped
// text), then the border lines. A drawer lives for one painting job and owns nothing.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "gantt20legendestruktur.h"
#include "picture.h"

class QPainter;
class QPicture;
class QRect;
class TCanvas;
class TDecodeControl;

// Breaks a cell text into lines no wider than AWidth: after the last space that fits, else
// between characters; a character wider than AWidth stands alone; CR LF breaks the line, and
// a line break at the start (or two in a row) gives a line of one space. AAdvance measures
// one character.
QStringList LegendWordWrap(const QString& AText, int AWidth, const std::function<int(QChar)>& AAdvance);

class TLegendDrawer {
public:
    // The settings are not used by any drawing operation.
    TLegendDrawer(TCanvas* ACanvas, TLegendHandler* ALegende, const TDefaultSettings& ADefaultSettings);

    void DrawLegende();
    void DrawLegendRow(int Row);
    void DrawCell(int Row, int Cell);
    // Fills the cell's Lines with the text DrawCell writes, measured in the cell's font.
    void WordWrapText(int Row, int Cell);
    void DrawBorders();

private:
    TCanvas* FCanvas;
    TLegendHandler* FLegende;
};

// The legend painted into a picture as the page setup places it: rows aligned left, the
// blank rows before the first and after the last row with cells left out, at most
// DrawWidth x DrawHeight legend pixels. The picture holds LegendPictureScale pixels per
// legend pixel, so that it stays sharp on paper.
inline constexpr int LegendPictureScale = 3;
// ASource, the legend file's bytes, travels inside the picture (a PNG text entry), so that a
// project opened again can replay the legend as a drawing.
TPicture LegendToPicture(TLegendHandler& ALegend, const QByteArray& ASource = QByteArray());
// The same legend recorded as drawing commands, its bounding rectangle the legend's size in
// legend pixels: replayed on a printer it stays lines and text.
std::shared_ptr<const QPicture> LegendToDrawing(TLegendHandler& ALegend);
// Replays a drawing of LegendToDrawing stretched into ATarget (device pixels of APainter's
// current mapping), on a screen image and a printer page alike.
void DrawLegendDrawing(QPainter& APainter, const QPicture& ADrawing, const QRect& ATarget);
// Whether picture bytes carry a legend's source, as a picture of LegendToPicture does: only
// the headers of their chunks are read.
bool CarriesLegend(const QByteArray& APictureBytes);
// The drawing of the legend the bytes of a picture of LegendToPicture carry; empty for any
// other picture, for a legend that does not read or has no rows, and once AControl halts the
// reading (looked at as its text is inflated and between the steps after). AUnreadable, when
// given, says whether the picture carries a legend that does not read (its text is no base64,
// or the legend file in it is damaged).
std::shared_ptr<const QPicture> LegendDrawingOfPicture(const QByteArray& APictureBytes, TDecodeControl* AControl = nullptr,
                                                       bool* AUnreadable = nullptr);

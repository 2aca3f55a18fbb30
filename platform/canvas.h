#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "colors.h"
#include "fonts.h"
#include "geometry.h"
#include "picture.h"

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum class TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                      pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum class TGradientDirection { gdHorizontal, gdVertical };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    // A pattern that is not empty paints, tiled, instead of colour and style.
    QImage Bitmap;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style);
Qt::PenStyle ToQtPenStyle(TPenStyle style);

struct TTextWidths;

// Drawing with the semantics the painters assume: pen, brush and font as plain values that
// each operation applies; Rectangle and FillRect with exclusive right and bottom edges;
// LineTo leaves out its end point; TextOut places the top-left of the text cell and fills
// its background unless the brush is clear. Draws onto any paint device (an image, a
// widget's back buffer or a printer page) or onto a painter that the caller owns.
class TCanvas {
public:
    explicit TCanvas(QPaintDevice* device);
    explicit TCanvas(QPainter* painter);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    QPainter* Painter() { return FPainter; }
    QPaintDevice* Device() const;
    // How many device pixels one logical unit spans across: below 1 on a printed page that
    // shrinks the chart to fit, 1 on screen and without a painter.
    double DeviceScale() const;

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& p) { FPenPos = p; }
    void MoveTo(int x, int y) { FPenPos = {x, y}; }
    void LineTo(int x, int y);

    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int l, int t, int r, int b, int rx, int ry);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Ellipse(int l, int t, int r, int b);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void Pixel(int x, int y, TColor color);

    void TextOut(int x, int y, const QString& text);
    // Text clipped to a rectangle and written at (x, y), as GDI's TextRect does.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    QSize TextExtent(const QString& text);
    // Per-character advances of the current font, for linear-time text measuring.
    QFontMetrics FontMetrics();

    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const TRect& r, const QImage& image);
    // A picture drawn into r, held at the device pixels r spans (PictureImage).
    void StretchDrawPicture(const TRect& r, const TPicture& APicture) { StretchDraw(r, PictureImage(APicture, r)); }

    // How a picture drawn here is had when the cache does not hold it at the size drawn.
    enum class TPictureWait {
        Decode,  // decoded now on this thread (dialogs, pictures of pages in tests)
        Poll,    // decoded on a worker while APoll is called; its false stops the wait (printing)
        Later,   // drawn with what the cache holds, decoded on a worker for the next paint (screen)
    };
    void SetPictureWait(TPictureWait AWait, std::function<bool()> APoll = nullptr);
    // Who wants the decodings this canvas's pictures start (Later and Poll): they run while
    // it wants them. None: while the pictures live.
    void SetPictureRequester(TPictureRequester* ARequester) { FPictureRequester = ARequester; }
    TPictureRequester* PictureRequester() const { return FPictureRequester; }
    // The image of APicture to draw into r (logical units), held at the device pixels r spans.
    QImage PictureImage(const TPicture& APicture, const TRect& r);
    // A glyph drawn ASize large: AImage when it has one, else the picture kept in its place,
    // had as PictureImage has it (null while a decoding it waits for runs).
    QImage GlyphImage(const QImage& AImage, const TPicture& APicture, const QSize& ASize);
    // Pictures drawn without the image they need, since the canvas was made (Later).
    int PicturesPending() const { return FPicturesPending; }
    // For what else a page draws that is made on a worker as pictures are: how it is waited
    // for here, the poll of a wait (false once it stops the wait; true without one), and one
    // drawn without it (counted with PicturesPending).
    TPictureWait PictureWait() const { return FPictureWait; }
    bool PollPictureWait() const { return !FPicturePoll || FPicturePoll(); }
    void NotePicturePending() { ++FPicturesPending; }
    // The device pixels a rectangle of logical units spans.
    QSize DeviceSize(const TRect& r) const;
    void CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect);
    void GradientFill(const TRect& r, TColor startColor, TColor endColor, TGradientDirection direction);

    // Clipping in device coordinates; HasClip is false when the whole device is drawn on.
    TRect ClipRect() const;
    bool HasClip() const;
    void SetClipRect(const TRect& r);
    void ResetClip();
    // A rectangle in device pixels that every clip stays inside, whatever the painter's
    // transform: a printed page region whose edges fall between logical units.
    void SetBaseClip(const QRect& deviceRect);
    void ClearBaseClip();

    // Slanted and curved outlines (lines and polygons that are not axis-aligned, ellipses,
    // rounded corners: diamonds, arrow heads, sloped links, node circles) are drawn with smooth
    // edges, as text is, unless this is cleared; axis-aligned lines and rectangles stay on the
    // pixel grid. Raster pen modes (XOR and the like) stay aliased.
    bool SmoothShapes = true;

    // Anti-aliased polyline with a fractional pen width (the smooth lines of the painters).
    void AntiAliasedPolyline(const std::vector<QPointF>& points, double width, TColor color);

    // Applies the current pen, brush and font to the painter; drawing operations call it.
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();

private:
    void SelectBaseClip();
    // The width of a text in the painter's font, remembered per font and screen resolution
    // across canvases and paints.
    int Advance(const QString& text);

    bool Smooth() const;
    TPictureWait FPictureWait = TPictureWait::Decode;
    std::function<bool()> FPicturePoll;
    TPictureRequester* FPictureRequester = nullptr;
    int FPicturesPending = 0;
    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnedPainter;
    QRect FBaseClip;
    bool FHasBaseClip = false;
    TPoint FPenPos;
    bool FFontValid = false;
    TFont FAppliedFont;
    std::shared_ptr<TTextWidths> FWidths;
};

// A bitmap with its own canvas: an ARGB image painted through a TCanvas.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }
    ~TBitmap();

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    void SetSize(int width, int height);
    bool Empty() const { return FImage.isNull(); }

    // The canvas on the image; it stays open until the size changes or Image() is read.
    TCanvas& Canvas();
    // The finished image (ends painting so that every pending stroke is in it).
    const QImage& Image();
    void Assign(const QImage& image);

private:
    void EndCanvas();
    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

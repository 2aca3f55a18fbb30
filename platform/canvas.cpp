#include "canvas.h"
#include "textlayoutprobe.h"

#include <QFontMetrics>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QLinearGradient>
#include <QPainterPath>
#include <QThread>
#include <atomic>
#include <cmath>
#include <cstdlib>

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::bsSolid: return Qt::SolidPattern;
    case TBrushStyle::bsClear: return Qt::NoBrush;
    case TBrushStyle::bsHorizontal: return Qt::HorPattern;
    case TBrushStyle::bsVertical: return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern; // "\", falling from left to right
    case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern; // "/", rising from left to right
    case TBrushStyle::bsCross: return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

Qt::PenStyle ToQtPenStyle(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psSolid: return Qt::SolidLine;
    case TPenStyle::psDash: return Qt::DashLine;
    case TPenStyle::psDot: return Qt::DotLine;
    case TPenStyle::psDashDot: return Qt::DashDotLine;
    case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::psClear: return Qt::NoPen;
    case TPenStyle::psInsideFrame: return Qt::SolidLine;
    case TPenStyle::psUserStyle: return Qt::CustomDashLine;
    case TPenStyle::psAlternate: return Qt::DotLine;
    }
    return Qt::SolidLine;
}

namespace {

QPainter::CompositionMode ToComposition(TPenMode mode)
{
    switch (mode) {
    case TPenMode::pmXor:
    case TPenMode::pmNotXor: return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNot: return QPainter::RasterOp_NotDestination;
    case TPenMode::pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMask: return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmNotCopy: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

TCanvas::TCanvas(QPaintDevice* device)
    : FOwnedPainter(std::make_unique<QPainter>(device))
{
    FPainter = FOwnedPainter.get();
}

TCanvas::TCanvas(QPainter* painter) : FPainter(painter) {}

TCanvas::~TCanvas()
{
    if (FOwnedPainter && FOwnedPainter->isActive())
        FOwnedPainter->end();
}

QPaintDevice* TCanvas::Device() const
{
    return FPainter ? FPainter->device() : nullptr;
}

void TCanvas::ApplyPen()
{
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setCompositionMode(ToComposition(Pen.Mode));
    if (Pen.Style == TPenStyle::psClear) {
        FPainter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(ColorToQColor(Pen.Color));
    pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
    pen.setStyle(ToQtPenStyle(Pen.Style));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    FPainter->setPen(pen);
}

void TCanvas::ApplyBrush()
{
    if (!Brush.Bitmap.isNull()) {
        FPainter->setBrush(QBrush(Brush.Bitmap));
        return;
    }
    if (Brush.Style == TBrushStyle::bsClear) {
        FPainter->setBrush(Qt::NoBrush);
        return;
    }
    FPainter->setBrush(QBrush(ColorToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
    // Hatched brushes paint their gaps in the background colour only when opaque; GDI
    // hatches with a transparent background leave them transparent.
    FPainter->setBackgroundMode(Qt::TransparentMode);
}

void TCanvas::ApplyFont()
{
    if (!FFontValid || !(FAppliedFont == Font)) {
        QFont font = Font.ToQFont();
        // Printed text keeps its letters: a ligature glyph ("fi" as one) would not be found
        // by a search in the document.
        const QPaintDevice* device = FPainter->device();
        if (device && device->devType() == QInternal::Printer)
            font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        FPainter->setFont(font);
        FAppliedFont = Font;
        FFontValid = true;
    }
}

namespace {

bool Slanted(const TPoint& a, const TPoint& b)
{
    return a.X != b.X && a.Y != b.Y;
}

bool AnySlanted(const std::vector<TPoint>& points, bool closed)
{
    for (size_t i = 1; i < points.size(); ++i)
        if (Slanted(points[i - 1], points[i]))
            return true;
    return closed && points.size() > 2 && Slanted(points.back(), points.front());
}

// Smooth drawing for one shape: the half-pixel shift puts a one-pixel pen on the pixel row or
// column it covers when aliased, so the straight parts of the shape stay crisp.
class TSmoothShape {
public:
    TSmoothShape(QPainter* APainter, bool AOn) : FPainter(AOn ? APainter : nullptr)
    {
        if (!FPainter)
            return;
        FPainter->save();
        FPainter->setRenderHint(QPainter::Antialiasing, true);
        FPainter->translate(0.5, 0.5);
    }
    ~TSmoothShape()
    {
        if (FPainter)
            FPainter->restore();
    }
    TSmoothShape(const TSmoothShape&) = delete;
    TSmoothShape& operator=(const TSmoothShape&) = delete;

private:
    QPainter* FPainter;
};

} // namespace

bool TCanvas::Smooth() const
{
    return SmoothShapes && Pen.Mode == TPenMode::pmCopy;
}

void TCanvas::LineTo(int x, int y)
{
    ApplyPen();
    const TPoint from = FPenPos;
    FPenPos = {x, y};
    if (Pen.Style == TPenStyle::psClear)
        return;
    // A cosmetic pen with flat caps leaves out the pixel at the far end of the major axis:
    // the end point of a line that runs right or down, but the start of one that runs back.
    // A line that runs back is drawn with both ends and its end point clipped away.
    if (Smooth() && Slanted(from, FPenPos)) {
        TSmoothShape smooth(FPainter, true);
        FPainter->drawLine(QPointF(from.X, from.Y), QPointF(x, y));
        return;
    }
    const int dx = x - from.X;
    const int dy = y - from.Y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const bool back = xMajor ? dx < 0 : dy < 0;
    if (!back || Pen.Width > 1) {
        FPainter->drawLine(from.X, from.Y, x, y);
        return;
    }
    const QRect keep = xMajor ? QRect(x + 1, std::min(y, from.Y), -dx, std::abs(dy) + 1)
                              : QRect(std::min(x, from.X), y + 1, std::abs(dx) + 1, -dy);
    QPen pen = FPainter->pen();
    pen.setCapStyle(Qt::SquareCap);
    FPainter->save();
    FPainter->setPen(pen);
    FPainter->setClipRect(keep, Qt::IntersectClip);
    FPainter->drawLine(from.X, from.Y, x, y);
    FPainter->restore();
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r == l || b == t)
        return;
    ApplyPen();
    ApplyBrush();
    if (Pen.Style == TPenStyle::psClear) {
        // Without a pen the interior reaches one pixel less to the right and bottom.
        if (Brush.Style != TBrushStyle::bsClear)
            FPainter->fillRect(QRect(l, t, r - l - 1, b - t - 1), FPainter->brush());
        return;
    }
    const int w = Pen.Width <= 1 ? 1 : Pen.Width;
    if (Brush.Style != TBrushStyle::bsClear)
        FPainter->fillRect(QRect(l, t, r - l, b - t), FPainter->brush());
    if (w == 1) {
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawRect(QRect(l, t, r - l - 1, b - t - 1));
    } else {
        // A wide pen is centred on the outline, inside the rectangle's box.
        QPen pen = FPainter->pen();
        const QColor c = pen.color();
        const int half = w / 2;
        FPainter->fillRect(QRect(l, t, r - l, w), c);
        FPainter->fillRect(QRect(l, b - w, r - l, w), c);
        FPainter->fillRect(QRect(l, t, w, b - t), c);
        FPainter->fillRect(QRect(r - w, t, w, b - t), c);
        (void)half;
    }
}

void TCanvas::RoundRect(int l, int t, int r, int b, int rx, int ry)
{
    ApplyPen();
    ApplyBrush();
    TSmoothShape smooth(FPainter, Smooth() && rx > 0 && ry > 0);
    FPainter->drawRoundedRect(QRectF(l, t, r - l - 1, b - t - 1), rx / 2.0, ry / 2.0);
}

void TCanvas::FillRect(const TRect& r)
{
    if (r.IsEmpty() || (Brush.Style == TBrushStyle::bsClear && Brush.Bitmap.isNull()))
        return;
    ApplyBrush();
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->fillRect(r.ToQRect(), FPainter->brush());
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    const QBrush c = Brush.Bitmap.isNull() ? QBrush(ColorToQColor(Brush.Color)) : QBrush(Brush.Bitmap);
    FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    FPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    FPainter->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    FPainter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    ApplyPen();
    ApplyBrush();
    TSmoothShape smooth(FPainter, Smooth());
    FPainter->drawEllipse(QRectF(l, t, r - l - 1, b - t - 1));
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    ApplyPen();
    ApplyBrush();
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const TPoint& p : points)
        poly << p.ToQPoint();
    TSmoothShape smooth(FPainter, Smooth() && AnySlanted(points, true));
    FPainter->drawPolygon(poly);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    ApplyPen();
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const TPoint& p : points)
        poly << p.ToQPoint();
    TSmoothShape smooth(FPainter, Smooth() && AnySlanted(points, false));
    FPainter->drawPolyline(poly);
}

void TCanvas::Pixel(int x, int y, TColor color)
{
    FPainter->fillRect(QRect(x, y, 1, 1), ColorToQColor(color));
}

// Widths of texts in one font on devices of one resolution. A frame measures mostly the
// texts the frame before measured (cells, labels, numbers), and shaping a text costs far more
// than finding its width again. Kept per thread, as pages may be drawn off the main thread.
struct TTextWidths {
    QFont Font;
    int Dpi = 0;
    QHash<QString, int> Widths;
};

namespace {

constexpr size_t MaxWidthFonts = 32;
constexpr qsizetype MaxWidthTexts = 4096;

std::shared_ptr<TTextWidths> WidthTable(const QFont& font, int dpi)
{
    thread_local std::vector<std::shared_ptr<TTextWidths>> tables;
    for (const auto& table : tables)
        if (table->Dpi == dpi && table->Font == font)
            return table;
    if (tables.size() >= MaxWidthFonts)
        tables.erase(tables.begin());
    auto table = std::make_shared<TTextWidths>();
    table->Font = font;
    table->Dpi = dpi;
    tables.push_back(table);
    return table;
}

} // namespace

namespace {

std::atomic<qsizetype> LongestLaidOut{0};

void NoteLaidOut(qsizetype ALength)
{
    qsizetype longest = LongestLaidOut.load(std::memory_order_relaxed);
    while (ALength > longest && !LongestLaidOut.compare_exchange_weak(longest, ALength, std::memory_order_relaxed)) {
    }
}

} // namespace

qsizetype LongestTextLaidOut()
{
    return LongestLaidOut.load(std::memory_order_relaxed);
}

void ResetLongestTextLaidOut()
{
    LongestLaidOut.store(0, std::memory_order_relaxed);
}

int TCanvas::Advance(const QString& text)
{
    NoteLaidOut(text.size());
    ApplyFont();
    // The painter's own font decides: a restored painter state may hold another one.
    const QFont& font = FPainter->font();
    const int dpi = FPainter->device() ? FPainter->device()->logicalDpiX() : 0;
    if (!FWidths || FWidths->Dpi != dpi || !(FWidths->Font == font))
        FWidths = WidthTable(font, dpi);
    const auto found = FWidths->Widths.constFind(text);
    if (found != FWidths->Widths.constEnd())
        return *found;
    const int width = FPainter->fontMetrics().horizontalAdvance(text);
    if (FWidths->Widths.size() >= MaxWidthTexts)
        FWidths->Widths.clear();
    FWidths->Widths.insert(text, width);
    return width;
}

namespace {

// Devices that keep what is drawn on them as text (a PDF, a printer, a recorded picture that
// a printer replays): a search there finds every run whole, whatever the clip hides of it.
bool KeepsText(const QPainter& APainter)
{
    const QPaintEngine* engine = APainter.paintEngine();
    const QPaintDevice* device = APainter.device();
    return (engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture)) ||
           (device && device->devType() == QInternal::Printer);
}

// The area of the painter's device in logical units: for a printed page the whole sheet, as
// the printer's origin lies at its printable area; empty for a device of no known size.
QRectF DeviceArea(const QPainter& APainter)
{
    const QPaintDevice* device = APainter.device();
    if (!device || device->devType() == QInternal::Picture)
        return QRectF();
    QRectF area(0, 0, device->width(), device->height());
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(device)) {
        const QPageLayout layout = paged->pageLayout();
        const int dpi = device->logicalDpiX();
        area = layout.fullRectPixels(dpi).translated(-layout.paintRectPixels(dpi).topLeft());
    }
    return APainter.combinedTransform().inverted().mapRect(area);
}

} // namespace

void TCanvas::TextOut(int x, int y, const QString& text)
{
    NoteLaidOut(text.size());
    ApplyFont();
    const QFontMetrics fm = FPainter->fontMetrics();
    const int width = Advance(text);
    FPenPos = {x + width, y};
    // What a reader can see: the clip, or on a device that keeps text without one, the sheet.
    const bool keepsText = KeepsText(*FPainter);
    const bool clipped = FPainter->hasClipping();
    const QRectF visible = clipped ? FPainter->clipBoundingRect() : keepsText ? DeviceArea(*FPainter) : QRectF();
    const bool limited = clipped || !visible.isEmpty();
    // Text wholly outside it is left out: a document would still carry it, and a search would
    // find it on a page that does not show it.
    if (limited && !visible.intersects(QRectF(x, y, width, fm.height())))
        return;
    if (Brush.Style != TBrushStyle::bsClear)
        FPainter->fillRect(QRect(x, y, width, fm.height()), ColorToQColor(Brush.Color));
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPoint origin(x, y + fm.ascent());
    // Where text stays text, a run whose letters (the band from the baseline up to the
    // capitals' height) the visible area cuts is drawn as outlines: the reader sees its
    // visible part, and a search finds no word that shows only in part.
    if (keepsText && limited &&
        !visible.contains(QRectF(x, origin.y() - fm.capHeight(), width, fm.capHeight()))) {
        QPainterPath outline;
        outline.addText(origin, FPainter->font(), text);
        FPainter->fillPath(outline, ColorToQColor(Font.Color));
        return;
    }
    FPainter->setPen(ColorToQColor(Font.Color));
    FPainter->drawText(origin, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    FPainter->save();
    FPainter->setClipRect(r.ToQRect(), Qt::IntersectClip);
    if (Brush.Style != TBrushStyle::bsClear)
        FPainter->fillRect(r.ToQRect(), ColorToQColor(Brush.Color));
    const TBrushStyle keep = Brush.Style;
    Brush.Style = TBrushStyle::bsClear;
    TextOut(x, y, text);
    Brush.Style = keep;
    FPainter->restore();
    FFontValid = false;
}

QFontMetrics TCanvas::FontMetrics()
{
    ApplyFont();
    return FPainter->fontMetrics();
}

int TCanvas::TextWidth(const QString& text)
{
    return Advance(text);
}

int TCanvas::TextHeight(const QString& text)
{
    return FontMetrics().height();
}

QSize TCanvas::TextExtent(const QString& text)
{
    const int width = Advance(text);
    return QSize(width, FontMetrics().height());
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    if (image.isNull())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(QPoint(x, y), image);
}

void TCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    if (image.isNull() || r.IsEmpty())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    FPainter->drawImage(r.ToQRect(), image);
}

void TCanvas::SetPictureWait(TPictureWait AWait, std::function<bool()> APoll)
{
    FPictureWait = AWait;
    FPicturePoll = std::move(APoll);
}

QSize TCanvas::DeviceSize(const TRect& r) const
{
    if (!FPainter)
        return QSize(r.Width(), r.Height());
    const QRectF mapped = FPainter->combinedTransform().mapRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
    const QPaintDevice* device = FPainter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return QSize(static_cast<int>(std::ceil(mapped.width() * ratio)), static_cast<int>(std::ceil(mapped.height() * ratio)));
}

QImage TCanvas::PictureImage(const TPicture& APicture, const TRect& r)
{
    if (APicture.Empty())
        return QImage();
    const QSize device = DeviceSize(r);
    if (FPictureWait == TPictureWait::Decode)
        return APicture.ImageFor(device, true);
    bool ready = false;
    QImage image = APicture.ImageFor(device, false, &ready, FPictureRequester);
    if (FPictureWait == TPictureWait::Poll) {
        // Asked again until the image the size needs comes (it is taken in the same look that
        // finds it, so that the cache cannot let it go in between).
        while (!ready) {
            if (FPicturePoll && !FPicturePoll())
                return image;
            QThread::msleep(2);
            image = APicture.ImageFor(device, false, &ready, FPictureRequester);
        }
        return image;
    }
    if (!ready)
        ++FPicturesPending;
    return image;
}

QImage TCanvas::GlyphImage(const QImage& AImage, const TPicture& APicture, const QSize& ASize)
{
    if (!AImage.isNull() || APicture.Empty() || ASize.isEmpty())
        return AImage;
    QImage image = PictureImage(APicture, TRect(0, 0, ASize.width(), ASize.height()));
    // An image of a nearby size drawn meanwhile, or one for a finer device, at the glyph's size.
    if (!image.isNull() && image.size() != ASize)
        image = image.scaled(ASize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect)
{
    if (source.isNull() || dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(dest.ToQRect(), source, sourceRect.ToQRect());
}

void TCanvas::GradientFill(const TRect& r, TColor startColor, TColor endColor, TGradientDirection direction)
{
    if (r.IsEmpty())
        return;
    QLinearGradient g;
    if (direction == TGradientDirection::gdHorizontal) {
        g.setStart(r.Left, 0);
        g.setFinalStop(r.Right, 0);
    } else {
        g.setStart(0, r.Top);
        g.setFinalStop(0, r.Bottom);
    }
    g.setColorAt(0, ColorToQColor(startColor));
    g.setColorAt(1, ColorToQColor(endColor));
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->fillRect(r.ToQRect(), QBrush(g));
}

TRect TCanvas::ClipRect() const
{
    if (FPainter->hasClipping())
        return TRect::FromQRect(FPainter->clipBoundingRect().toAlignedRect());
    const QPaintDevice* d = FPainter->device();
    return d ? TRect(0, 0, d->width(), d->height()) : TRect();
}

bool TCanvas::HasClip() const
{
    return FPainter->hasClipping();
}

double TCanvas::DeviceScale() const
{
    return FPainter ? std::abs(FPainter->combinedTransform().m11()) : 1.0;
}

void TCanvas::SelectBaseClip()
{
    const QTransform world = FPainter->worldTransform();
    FPainter->setWorldTransform(QTransform());
    FPainter->setClipRect(FBaseClip, Qt::ReplaceClip);
    FPainter->setWorldTransform(world);
}

void TCanvas::SetClipRect(const TRect& r)
{
    if (!FHasBaseClip) {
        FPainter->setClipRect(r.ToQRect(), Qt::ReplaceClip);
        return;
    }
    SelectBaseClip();
    FPainter->setClipRect(r.ToQRect(), Qt::IntersectClip);
}

namespace {

// Drops the clip with what it held: a painter only switched off keeps its last clip, and on a
// PDF or printer page the next intersecting clip is cut by it again.
void DropClip(QPainter& APainter)
{
    APainter.setClipRect(QRect(), Qt::NoClip);
}

} // namespace

void TCanvas::ResetClip()
{
    if (!FHasBaseClip)
        DropClip(*FPainter);
    else
        SelectBaseClip();
}

void TCanvas::SetBaseClip(const QRect& deviceRect)
{
    FBaseClip = deviceRect;
    FHasBaseClip = true;
    SelectBaseClip();
}

void TCanvas::ClearBaseClip()
{
    FHasBaseClip = false;
    DropClip(*FPainter);
}

void TCanvas::AntiAliasedPolyline(const std::vector<QPointF>& points, double width, TColor color)
{
    if (points.size() < 2)
        return;
    FPainter->save();
    FPainter->setRenderHint(QPainter::Antialiasing, true);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(ColorToQColor(color));
    pen.setWidthF(width);
    FPainter->setPen(pen);
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPolyline(points.data(), static_cast<int>(points.size()));
    FPainter->restore();
    FFontValid = false;
}

TBitmap::~TBitmap()
{
    EndCanvas();
}

void TBitmap::EndCanvas()
{
    FCanvas.reset();
}

void TBitmap::SetSize(int width, int height)
{
    if (width == FImage.width() && height == FImage.height() && !FImage.isNull())
        return;
    EndCanvas();
    // The old picture goes first: a window's back buffer is megabytes, and the new one is
    // painted afresh, so the two are never needed at once.
    FImage = QImage();
    if (width <= 0 || height <= 0)
        return;
    FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    FImage.fill(Qt::white);
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas) {
        if (FImage.isNull())
            SetSize(1, 1);
        FCanvas = std::make_unique<TCanvas>(&FImage);
    }
    return *FCanvas;
}

const QImage& TBitmap::Image()
{
    EndCanvas();
    return FImage;
}

void TBitmap::Assign(const QImage& image)
{
    EndCanvas();
    FImage = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

#include "ganttdrawutils.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QStringView>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>

#include "ganttresourcefiles.h"
#include "mathutil.h"

namespace {

bool IsRichText(QStringView text)
{
    return text.size() >= 2 && text.startsWith(u"@@");
}

// Program pictures by name, decoded once. A name the program does not hold is remembered as
// a null image, which every drawing routine skips.
const QImage& ResourceImage(const QString& name, const char* extension)
{
    static QHash<QString, QImage> cache;
    EnsureRenderResources();
    const QString path = QStringLiteral(":/gantt/") + name + QLatin1String(extension);
    auto it = cache.constFind(path);
    if (it == cache.constEnd())
        it = cache.insert(path, QImage(path));
    return *it;
}

void DrawArrowHead(TCanvas& canvas, int x, int y, int s, char direction)
{
    switch (direction) {
    case 'L': canvas.Polygon({{x + s, y}, {x, y + s}, {x + s, y + 2 * s}}); break;
    case 'R': canvas.Polygon({{x, y}, {x + s, y + s}, {x, y + 2 * s}}); break;
    case 'U': canvas.Polygon({{x, y + s}, {x + s, y}, {x + 2 * s, y + s}}); break;
    default: canvas.Polygon({{x, y}, {x + s, y + s}, {x + 2 * s, y}}); break;
    }
}

// Single-character widths as TextWidth gives them, in the canvas font's style at the time
// of asking. Latin-1 characters are remembered per style, so that a long text costs about
// one lookup per character however often its codes switch the style.
class TCharWidths {
public:
    explicit TCharWidths(TCanvas& canvas) : FCanvas(canvas) {}

    // The canvas font's style has changed.
    void StyleChanged() { FCurrent = nullptr; }

    int Width(QStringView ch)
    {
        if (!FCurrent)
            Select();
        if (ch.size() == 1 && ch[0].unicode() < FCurrent->Latin.size()) {
            int& w = FCurrent->Latin[ch[0].unicode()];
            if (w < 0)
                w = FCurrent->Metrics.horizontalAdvance(ch.toString());
            return w;
        }
        return FCurrent->Metrics.horizontalAdvance(ch.toString());
    }

private:
    struct TStyleWidths {
        TStyleWidths(TFontStyles style, const QFontMetrics& metrics) : Style(style), Metrics(metrics) { Latin.fill(-1); }
        TFontStyles Style;
        QFontMetrics Metrics;
        std::array<int, 256> Latin;
    };

    void Select()
    {
        for (const auto& s : FStyles)
            if (s->Style == FCanvas.Font.Style) {
                FCurrent = s.get();
                return;
            }
        FStyles.push_back(std::make_unique<TStyleWidths>(FCanvas.Font.Style, FCanvas.FontMetrics()));
        FCurrent = FStyles.back().get();
    }

    TCanvas& FCanvas;
    std::vector<std::unique_ptr<TStyleWidths>> FStyles;
    TStyleWidths* FCurrent = nullptr;
};

// Length of the character at i: a surrogate pair is measured as the one character it is.
qsizetype CharLength(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// Estimated widths of the prefixes of a segment of a line, from cumulative character advances
// in one font; grown only as far as a caller asks. It only guides the exact search below.
class TPrefixEstimate {
public:
    void Reset(TCanvas& canvas, QStringView line, qsizetype base)
    {
        canvas.ApplyFont();
        FMetrics.emplace(canvas.Painter()->font());
        FLine = line;
        FBase = base;
        FStyle = canvas.Font.Style;
        FCum.assign(1, 0.0);
        FLatin.fill(-1);
    }
    bool Valid(const TCanvas& canvas) const { return FMetrics.has_value() && FStyle == canvas.Font.Style; }

    // Estimated width of the line's characters from the base up to (not including) end.
    double Width(qsizetype end)
    {
        while (FBase + qsizetype(FCum.size()) - 1 < end) {
            const QChar c = FLine[FBase + qsizetype(FCum.size()) - 1];
            double advance;
            if (c.unicode() < FLatin.size()) {
                double& known = FLatin[c.unicode()];
                if (known < 0)
                    known = FMetrics->horizontalAdvance(c);
                advance = known;
            } else {
                advance = FMetrics->horizontalAdvance(c);
            }
            FCum.push_back(FCum.back() + advance);
        }
        return FCum[end - FBase];
    }

private:
    std::optional<QFontMetricsF> FMetrics;
    QStringView FLine;
    qsizetype FBase = 0;
    TFontStyles FStyle;
    std::vector<double> FCum;
    std::array<double, 256> FLatin;
};

// The shortest prefix of the segment (1..length characters) that is wider than the room, in
// the canvas's current font, or 0 when the whole segment fits. Prefix widths grow with the
// prefix, so the estimate's guess is corrected by galloping and bisecting with exact
// measures of a few prefixes near it; the answer is the one that measuring every growing
// prefix would give.
qsizetype FirstPrefixWiderThan(TCanvas& canvas, QStringView segment, int room, qsizetype guess)
{
    const qsizetype n = segment.size();
    if (n == 0)
        return 0;
    auto over = [&](qsizetype k) { return canvas.TextWidth(segment.left(k).toString()) > room; };
    guess = std::clamp<qsizetype>(guess, 1, n);
    qsizetype lo = 0; // not wider (the empty prefix counts as fitting)
    qsizetype hi = 0; // wider
    if (over(guess)) {
        hi = guess;
        for (qsizetype step = 1;; step *= 2) {
            const qsizetype probe = hi - step;
            if (probe <= 0) {
                lo = 0;
                break;
            }
            if (!over(probe)) {
                lo = probe;
                break;
            }
            hi = probe;
        }
    } else {
        lo = guess;
        for (qsizetype step = 1;; step *= 2) {
            if (lo == n)
                return 0;
            const qsizetype probe = std::min(n, lo + step);
            if (over(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
        }
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (over(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The codes that give the rest of a rich line the style and colour in force after its first
// characters, so that a line cut from it paints as it would have uninterrupted.
QString CodesInForce(QStringView prefix)
{
    bool bold = false, italic = false, underline = false;
    QChar colour = u'0';
    for (qsizetype i = 2; i + 1 < prefix.size(); ++i) {
        if (prefix[i] != u'@')
            continue;
        switch (prefix[i + 1].unicode()) {
        case u'd': bold = italic = underline = false; break;
        case u'b': bold = true; break;
        case u'i': italic = true; break;
        case u'u': underline = true; break;
        case u'0':
        case u'1':
        case u'2': colour = prefix[i + 1]; break;
        default: break;
        }
        ++i;
    }
    QString codes = QStringLiteral("@@");
    if (bold)
        codes += QStringLiteral("@b");
    if (italic)
        codes += QStringLiteral("@i");
    if (underline)
        codes += QStringLiteral("@u");
    if (colour != u'0')
        codes += QLatin1Char('@') + colour;
    return codes;
}

// Word-wraps one line: segments that are too wide are cut at the last space before the first
// character that overflows; a segment without such a space stays whole. A rich line that is
// cut goes on as a rich line in the style and colour it had at the cut.
void WrapLine(TCanvas& canvas, const QString& line, int room, bool wrapRichLines, TFontStyles style,
              QStringList& out)
{
    TPrefixEstimate estimate;
    QString carried; // the rest of a cut rich line with its codes
    QStringView source(line);
    QStringView rest(line);
    qsizetype offset = 0;
    for (;;) {
        const bool rich = rest.size() > 2 && rest.startsWith(u"@@");
        if (rich) {
            if (!wrapRichLines) {
                out << rest.toString();
                return;
            }
            canvas.Font.Style = style;
            if (GetRichTextWidth(canvas, rest.toString()) <= room) {
                out << rest.toString();
                return;
            }
            // A rich line is drawn from the plain style on, so it is cut in that style.
            canvas.Font.Style = TFontStyles();
        } else {
            canvas.Font.Style = style;
        }

        if (!estimate.Valid(canvas))
            estimate.Reset(canvas, source, offset);
        const double start = estimate.Width(offset);
        qsizetype guess = 1;
        while (guess < rest.size() && estimate.Width(offset + guess) - start <= room)
            ++guess;

        const qsizetype k = FirstPrefixWiderThan(canvas, rest, room, guess);
        if (k == 0) {
            out << rest.toString();
            return;
        }
        const qsizetype cut = rest.left(k).lastIndexOf(u' ');
        if (cut < 0) {
            out << rest.toString();
            return;
        }
        out << rest.left(cut).toString();
        if (rich) {
            // The rest keeps its codes; the estimate follows the new line from its start.
            QString next = rest.size() > cut + 1 ? CodesInForce(rest.left(cut)) + rest.mid(cut + 1).toString() : QString();
            carried = std::move(next);
            source = rest = QStringView(carried);
            estimate = TPrefixEstimate();
            offset = 0;
            continue;
        }
        rest = rest.mid(cut + 1);
        offset += cut + 1;
    }
}

// The lines of a text as a string list takes them: split at CR LF, CR or LF, with no empty
// line after a final line break.
QStringList SplitLines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        result << text.mid(start);
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lines

namespace {

// Narrows [t0, t1] to the parameters t at which the point (ax, ay) + t (dx, dy) lies in the
// box (edges included); false when none does.
bool ClipToBox(double ax, double ay, double dx, double dy, double left, double top, double right, double bottom,
               double& t0, double& t1)
{
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// How far a recorded picture without a clip is taken to reach from its origin every way: it
// has no size of its own until it is played back.
constexpr double PictureReach = 1 << 20;

// The part of the drawing plane that can still change pixels: the device cut by the clip, in
// the painter's own coordinates, widened on every side by the margin.
struct TReach {
    double Left, Top, Right, Bottom;
};

std::optional<TReach> Reach(TCanvas& canvas, double margin)
{
    const QPainter* painter = canvas.Painter();
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    if (!device)
        return std::nullopt;
    std::optional<QRectF> area;
    // A recorded picture grows with what is drawn on it: only its clip bounds it.
    if (device->devType() != QInternal::Picture) {
        bool invertible = false;
        const QTransform toLogical = painter->combinedTransform().inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        area = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (painter->hasClipping())
        area = area ? *area & painter->clipBoundingRect() : painter->clipBoundingRect();
    if (!area)
        area = QRectF(-PictureReach, -PictureReach, 2 * PictureReach, 2 * PictureReach);
    if (area->isEmpty())
        return std::nullopt;
    return TReach{area->left() - margin, area->top() - margin, area->right() + margin, area->bottom() + margin};
}

} // namespace

// Lines of a link can run across years of a fine time scale: hundreds of millions of pixels.
// Dashes and wave samples are therefore walked only where they can show, in the painted area
// widened by a pattern period and the pen; the pattern keeps its anchor at the segment's start,
// so the part that shows is the same as on a whole walk wherever the view scrolls.
void DrawDashedPolyline(TCanvas& canvas, const std::vector<TPoint>& points, int dashLength, int gapLength)
{
    // A pattern that does not advance would never end; one that steps back is no pattern.
    if (dashLength < 0 || gapLength < 0 || dashLength + gapLength <= 0)
        return;
    const std::int64_t period = std::int64_t(dashLength) + gapLength;
    const std::optional<TReach> reach = Reach(canvas, double(period) + std::max(canvas.Pen.Width, 1) + 2);
    if (!reach)
        return;
    // The first dash start at or after from + k * period that reaches `low`, k a whole number.
    const auto firstAt = [period](std::int64_t from, double low) {
        if (low <= double(from))
            return from;
        const std::int64_t skipped = static_cast<std::int64_t>((low - double(from)) / double(period));
        return from + skipped * period;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const TPoint a = points[i];
        const TPoint b = points[i + 1];
        if (a.X == b.X || a.Y == b.Y) {
            const bool vertical = a.X == b.X;
            const int across = vertical ? a.X : a.Y;
            if (across < (vertical ? reach->Left : reach->Top) || across > (vertical ? reach->Right : reach->Bottom))
                continue;
            const std::int64_t end = vertical ? std::max(a.Y, b.Y) : std::max(a.X, b.X);
            const std::int64_t from = vertical ? std::min(a.Y, b.Y) : std::min(a.X, b.X);
            const double stop = std::min(double(end), vertical ? reach->Bottom : reach->Right);
            // Each period is a dash and a gap; the last dash is cut at the end.
            for (std::int64_t p = firstAt(from, vertical ? reach->Top : reach->Left); double(p) < stop; p += period) {
                const int dashEnd = static_cast<int>(std::min(p + dashLength, end));
                if (vertical) {
                    canvas.MoveTo(a.X, static_cast<int>(p));
                    canvas.LineTo(a.X, dashEnd);
                } else {
                    canvas.MoveTo(static_cast<int>(p), a.Y);
                    canvas.LineTo(dashEnd, a.Y);
                }
            }
        } else {
            const double dx = b.X - a.X;
            const double dy = b.Y - a.Y;
            const double length = std::sqrt(dx * dx + dy * dy);
            const double ux = dx / length;
            const double uy = dy / length;
            // Dash k starts at a + k * (dash + gap steps), each step rounded to whole pixels, while
            // the length left, length - k * period, is above zero.
            const std::int64_t dashX = RoundHalfEven(dashLength * ux), dashY = RoundHalfEven(dashLength * uy);
            const std::int64_t stepX = dashX + RoundHalfEven(ux * gapLength);
            const std::int64_t stepY = dashY + RoundHalfEven(uy * gapLength);
            std::int64_t dashes = static_cast<std::int64_t>(std::ceil(length / double(period)));
            while (dashes > 0 && !(length - double((dashes - 1) * period) > 0))
                --dashes;
            while (length - double(dashes * period) > 0)
                ++dashes;
            double k0 = 0, k1 = double(dashes - 1);
            if (dashes == 0 || !ClipToBox(a.X, a.Y, double(stepX), double(stepY), reach->Left, reach->Top,
                                          reach->Right, reach->Bottom, k0, k1))
                continue;
            const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(k0)) - 1);
            const std::int64_t last = std::min(dashes - 1, static_cast<std::int64_t>(std::ceil(k1)) + 1);
            for (std::int64_t k = first; k <= last; ++k) {
                const std::int64_t x = a.X + k * stepX, y = a.Y + k * stepY;
                canvas.MoveTo(static_cast<int>(x), static_cast<int>(y));
                canvas.LineTo(static_cast<int>(x + dashX), static_cast<int>(y + dashY));
            }
        }
    }
}

void DrawRangeFrame(TCanvas& canvas, TColor color, const TRect& range, int areaLeft)
{
    const int l = range.Left, t = range.Top, r = range.Right, b = range.Bottom;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = color;
    canvas.Pen.Width = 2;
    canvas.MoveTo(l, t);
    canvas.LineTo(r, t);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
    if (l > areaLeft)
        canvas.LineTo(l, t - 1);
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(l + 1, t + 1);
    canvas.LineTo(r - 2, t + 1);
    canvas.LineTo(r - 2, b - 2);
    canvas.LineTo(l + 1, b - 2);
    canvas.LineTo(l + 1, t + 1);
}

void DrawSineWaveLine(TCanvas& canvas, const std::vector<TPoint>& points, int fromIndex, int toIndex, bool wavy,
                      double amplitude, double waveLength)
{
    const int count = static_cast<int>(points.size());
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count)
        return;
    const TPoint a = points[fromIndex];
    const TPoint b = points[toIndex];
    if (!wavy) {
        canvas.Polyline({a, b});
        return;
    }
    if (!(waveLength > 0))
        return;
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double waves = length / waveLength;
    // Twenty samples a whole wave, counted in floating point: beyond 2^53 they could not be
    // told apart.
    const double last = std::min(std::trunc(waves) * 20 + 1, 0x1p53);
    const double angle = std::atan2(dy, dx);
    const double ox = -std::sin(angle);
    const double oy = std::cos(angle);
    // Only the samples along the part of the segment that can show, and one more at each side.
    const double margin = std::ceil(std::fabs(amplitude)) + std::max(canvas.Pen.Width, 1) + 2;
    const std::optional<TReach> reach = Reach(canvas, margin);
    double t0 = 0, t1 = 1;
    if (!reach || !ClipToBox(a.X, a.Y, dx, dy, reach->Left, reach->Top, reach->Right, reach->Bottom, t0, t1))
        return;
    const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(t0 * last)) - 1);
    const auto end = std::min(static_cast<std::int64_t>(last), static_cast<std::int64_t>(std::ceil(t1 * last)) + 1);
    std::vector<TPoint> samples;
    samples.reserve(static_cast<size_t>(end - first + 1));
    for (std::int64_t i = first; i <= end; ++i) {
        const double t = double(i) / last;
        const double offset = amplitude * std::sin(t * 2 * std::numbers::pi * waves);
        samples.emplace_back(RoundHalfEven(a.X + t * dx + offset * ox), RoundHalfEven(a.Y + t * dy + offset * oy));
    }
    canvas.Polyline(samples);
}

void DrawAntiAliasedPolyline(TCanvas& canvas, const std::vector<TPoint>& points, float penWidth, TColor color)
{
    if (points.size() < 2)
        return;
    std::vector<QPointF> pts;
    pts.reserve(points.size());
    for (const TPoint& p : points)
        pts.emplace_back(p.X, p.Y);
    canvas.AntiAliasedPolyline(pts, penWidth, ColorToRGB(color));
}

void DrawDimensionLine(TCanvas& canvas, TColor color, quint8, const TRect& rect, int position, bool horizontal)
{
    const TPenStyle oldStyle = canvas.Pen.Style;
    const TPenMode oldMode = canvas.Pen.Mode;
    const TBrush oldBrush = canvas.Brush;

    const int m = std::min(std::max(rect.Width(), rect.Height()), 500);
    int arrow = RoundHalfEven(m / 500.0 * 5);
    if (arrow < 2)
        arrow = 1;
    else if (arrow >= 5)
        arrow = 5;

    canvas.Pen.Color = color;
    canvas.Pen.Style = TPenStyle::psDot;
    canvas.Pen.Mode = TPenMode::pmCopy;
    if (horizontal) {
        canvas.MoveTo(rect.Left, position);
        canvas.LineTo(rect.Right, position);
    } else {
        canvas.MoveTo(position, rect.Top);
        canvas.LineTo(position, rect.Bottom);
    }

    // Solid heads in the line colour; the caller's brush is left alone.
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Color = color;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    if (horizontal) {
        DrawArrowHead(canvas, rect.Left, position - arrow, arrow, 'R');
        DrawArrowHead(canvas, rect.Right - arrow - 1, position - arrow, arrow, 'L');
    } else {
        DrawArrowHead(canvas, position - arrow, rect.Top, arrow, 'D');
        DrawArrowHead(canvas, position - arrow, rect.Bottom - arrow - 1, arrow, 'U');
    }

    canvas.Brush = oldBrush;
    canvas.Pen.Style = oldStyle;
    canvas.Pen.Mode = oldMode;
}

namespace {

// Whether a one-pixel line of the canvas's pen covers exactly the pixels of a one-pixel-wide
// rectangle: a plain solid pen drawn in copy mode, on a painter that maps whole pixels to
// whole pixels.
bool PenLinesAreFills(TCanvas& canvas)
{
    if (canvas.Pen.Style != TPenStyle::psSolid || canvas.Pen.Width > 1 || canvas.Pen.Mode != TPenMode::pmCopy)
        return false;
    const QTransform& t = canvas.Painter()->worldTransform();
    return t.type() == QTransform::TxNone ||
           (t.type() == QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy()));
}

} // namespace

void FillGradient(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor, bool alongX)
{
    const int first = alongX ? rect.Left : rect.Top;
    const int last = (alongX ? rect.Right : rect.Bottom) - 1;
    const int steps = std::max(last - first, 1);
    // Channels straight from the value: system colours are not resolved here.
    double r = GetRValue(startColor), g = GetGValue(startColor), b = GetBValue(startColor);
    const double dr = (GetRValue(endColor) - r) / steps;
    const double dg = (GetGValue(endColor) - g) / steps;
    const double db = (GetBValue(endColor) - b) / steps;
    // Each step is a line across the rectangle; where such a line is a plain fill, steps of
    // one colour are filled together, which costs far less than a pen per line.
    const bool fills = last >= first && (alongX ? rect.Bottom > rect.Top : rect.Right > rect.Left) &&
                       PenLinesAreFills(canvas);
    QPainter* painter = canvas.Painter();
    if (fills)
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    int runStart = first;
    TColor runColor = clNone;
    auto fillRun = [&](int AEnd) {
        if (AEnd <= runStart)
            return;
        const QRect band = alongX ? QRect(runStart, rect.Top, AEnd - runStart, rect.Bottom - rect.Top)
                                  : QRect(rect.Left, runStart, rect.Right - rect.Left, AEnd - runStart);
        if (!band.isEmpty())
            painter->fillRect(band, ColorToQColor(runColor));
    };
    for (int p = first; p <= last; ++p) {
        const TColor color = RGB(RoundHalfEven(r), RoundHalfEven(g), RoundHalfEven(b));
        canvas.Pen.Color = color;
        if (!fills) {
            if (alongX) {
                canvas.MoveTo(p, rect.Top);
                canvas.LineTo(p, rect.Bottom);
            } else {
                canvas.MoveTo(rect.Left, p);
                canvas.LineTo(rect.Right, p);
            }
        } else if (color != runColor) {
            fillRun(p);
            runStart = p;
            runColor = color;
        }
        r += dr;
        g += dg;
        b += db;
    }
    if (fills) {
        fillRun(last + 1);
        canvas.MoveTo(alongX ? last : rect.Right, alongX ? rect.Bottom : last);
    }
}

// ---------------------------------------------------------------------------------------
// Fills and shapes

void FillHatchedRect(TCanvas& canvas, const TRect& rect, TBrushStyle brushStyle, TColor backColor, TColor hatchColor)
{
    const TBrush old = canvas.Brush;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = backColor;
    canvas.FillRect(rect);

    bool hatch = false;
    switch (brushStyle) {
    case TBrushStyle::bsHorizontal:
    case TBrushStyle::bsVertical:
    case TBrushStyle::bsFDiagonal:
    case TBrushStyle::bsBDiagonal:
    case TBrushStyle::bsCross:
    case TBrushStyle::bsDiagCross: hatch = true; break;
    default: break;
    }
    if (hatch) {
        // Without a pen only the hatch lines paint over the back colour.
        canvas.Brush.Style = brushStyle;
        canvas.Brush.Color = hatchColor;
        canvas.Pen.Style = TPenStyle::psClear;
        canvas.Rectangle(rect);
        canvas.Pen.Style = TPenStyle::psSolid;
    }
    canvas.Brush = old;
}

void Draw3DBar(TCanvas& canvas, const TRect& rect, TColor color)
{
    const TColor rgb = ColorToRGB(color);
    const TColor light80 = ColorAdjustLuma(rgb, 80);
    const TColor dark20 = ColorAdjustLuma(rgb, -20);
    const TColor dark4 = ColorAdjustLuma(rgb, -4);

    canvas.Brush.Color = color;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(rect);

    const int band = std::min(rect.Height() / 3, 8);
    const TRect upper(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Top + band);
    const TRect lower(rect.Left + 1, rect.Bottom - band, rect.Right - 1, rect.Bottom - 1);

    canvas.Pen.Color = dark20;
    canvas.Rectangle(rect);

    canvas.GradientFill(upper, light80, rgb, TGradientDirection::gdVertical);
    canvas.GradientFill(lower, rgb, dark20, TGradientDirection::gdVertical);

    canvas.Pen.Color = dark4;
    canvas.Brush.Color = dark4;
    const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    canvas.Polygon({{l + 1, t + 1}, {l + band + 1, t + band + 1}, {l + band + 1, b - band - 2}, {l + 1, b - 2}});
    canvas.Polygon({{r - 1, t + 1}, {r - band - 1, t + band + 1}, {r - band - 1, b - band - 2}, {r - 1, b - 2}});
}

void DrawBarShape(TCanvas& canvas, const TRect& rect, TBarShape shape, TColor color)
{
    // Each shape is one polygon through points of a 5 x 5 grid over the rectangle, given as
    // (column, row) pairs.
    struct TShapePoints {
        int Count;
        std::array<std::array<quint8, 2>, 8> P;
    };
    static constexpr std::array<TShapePoints, 27> Shapes = {{
        {0, {}},                                                                       // bsNothing
        {0, {}},                                                                       // bsAbbie: ellipse
        {3, {{{0, 4}, {2, 0}, {4, 4}}}},                                               // bsAdrienne
        {3, {{{0, 0}, {4, 0}, {2, 4}}}},                                               // bsAgatha
        {3, {{{0, 0}, {4, 2}, {0, 4}}}},                                               // bsAlexandra
        {3, {{{0, 2}, {4, 0}, {4, 4}}}},                                               // bsAmanda
        {5, {{{0, 4}, {0, 2}, {2, 0}, {4, 2}, {4, 4}}}},                               // bsAmy
        {5, {{{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 2}}}},                               // bsAnastasia
        {5, {{{0, 0}, {2, 0}, {4, 2}, {2, 4}, {0, 4}}}},                               // bsAndrea
        {5, {{{2, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 2}}}},                               // bsAnne
        {7, {{{1, 4}, {1, 2}, {0, 2}, {2, 0}, {4, 2}, {3, 2}, {3, 4}}}},               // bsAntonia
        {7, {{{1, 0}, {3, 0}, {3, 2}, {4, 2}, {2, 4}, {0, 2}, {1, 2}}}},               // bsAshley
        {7, {{{0, 1}, {2, 1}, {2, 0}, {4, 2}, {2, 4}, {2, 3}, {0, 3}}}},               // bsAurora
        {7, {{{0, 2}, {2, 0}, {2, 1}, {4, 1}, {4, 3}, {2, 3}, {2, 4}}}},               // bsBabette
        {4, {{{0, 4}, {2, 0}, {4, 4}, {2, 3}}}},                                       // bsBetty
        {4, {{{0, 0}, {2, 1}, {4, 0}, {2, 4}}}},                                       // bsBeverly
        {4, {{{0, 0}, {4, 2}, {0, 4}, {1, 2}}}},                                       // bsBridget
        {4, {{{0, 2}, {4, 0}, {3, 2}, {4, 4}}}},                                       // bsCarla
        {4, {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}},                                       // bsCarlotta
        {4, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},                                       // bsCarol
        {4, {{{1, 2}, {2, 1}, {3, 2}, {2, 3}}}},                                       // bsCaroline
        {4, {{{0, 2}, {2, 0}, {4, 2}, {2, 4}}}},                                       // bsCatherine
        {4, {{{0, 2}, {2, 3}, {4, 0}, {2, 4}}}},                                       // bsCharlotte
        {8, {{{1, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}}},       // bsChristine
        {8, {{{3, 0}, {3, 1}, {1, 1}, {1, 3}, {3, 3}, {3, 4}, {0, 4}, {0, 0}}}},       // bsClara
        {4, {{{3, 0}, {4, 0}, {4, 4}, {3, 4}}}},                                       // bsConstance
        {4, {{{0, 0}, {1, 0}, {1, 4}, {0, 4}}}},                                       // bsCordelia
    }};

    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Brush.Style = TBrushStyle::bsSolid;

    const int index = static_cast<int>(shape);
    if (shape == TBarShape::bsNothing || index < 0 || index >= int(Shapes.size()))
        return;
    if (shape == TBarShape::bsAbbie) {
        canvas.Ellipse(rect);
        return;
    }
    const int hw = rect.Width() / 2, qw = rect.Width() / 4;
    const int hh = rect.Height() / 2, qh = rect.Height() / 4;
    const std::array<int, 5> xs = {rect.Left, rect.Left + qw, rect.Left + hw, rect.Left + hw + qw, rect.Left + 2 * hw};
    const std::array<int, 5> ys = {rect.Top, rect.Top + qh, rect.Top + hh, rect.Top + hh + qh, rect.Top + 2 * hh};
    const TShapePoints& s = Shapes[index];
    std::vector<TPoint> polygon;
    polygon.reserve(s.Count);
    for (int i = 0; i < s.Count; ++i)
        polygon.emplace_back(xs[s.P[i][0]], ys[s.P[i][1]]);
    canvas.Polygon(polygon);
}

void DrawDownTriangle(TCanvas& canvas, const TPoint& p)
{
    canvas.Polygon({{p.X, p.Y}, {p.X + 8, p.Y}, {p.X + 4, p.Y + 4}});
}

void DrawExpandCollapseBox(TCanvas& canvas, const TPoint& p, bool plus)
{
    const int x = p.X, y = p.Y;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 10, y);
    canvas.LineTo(x + 10, y + 10);
    canvas.LineTo(x, y + 10);
    canvas.LineTo(x, y);
    canvas.MoveTo(x + 2, y + 5);
    canvas.LineTo(x + 9, y + 5);
    if (plus) {
        canvas.MoveTo(x + 5, y + 2);
        canvas.LineTo(x + 5, y + 9);
    }
}

// ---------------------------------------------------------------------------------------
// Pictures

QSize StretchedGraphicSize(const QSize& picture, const TRect& rect)
{
    const int bw = picture.width();
    const int bh = picture.height();
    if (bw <= 0 || bh <= 0)
        return QSize();
    const int rw = rect.Width();
    const int rh = rect.Height();
    if (rw <= 0 || rh <= 0)
        return QSize();
    const double scale = double(bh) / (rh + 1) <= double(bw) / (rw + 1) ? double(rw) / bw : double(rh) / bh;
    // A picture far thinner than the rectangle (1 x 200 in a header 54 pixels tall) keeps one
    // pixel of its thin side rather than rounding to nothing.
    return QSize(std::max(1, RoundHalfEven(bw * scale)), std::max(1, RoundHalfEven(bh * scale)));
}

void DrawGraphicInRect(TCanvas& canvas, const QImage& picture, const TRect& rect, int displayMode,
                       int vertAlignment, int horzAlignment, bool keepAspectRatio)
{
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(rect);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;

    const int bw = picture.width();
    const int bh = picture.height();
    TRect source(0, 0, bw, bh);
    TRect dest = rect;

    if (displayMode == 0) {
        if (keepAspectRatio) {
            const QSize fitted = StretchedGraphicSize(QSize(bw, bh), rect);
            const int sw = fitted.width();
            const int sh = fitted.height();
            dest.Right = rect.Left + sw;
            dest.Bottom = rect.Top + sh;
            const int g = rect.Right - dest.Right;
            const int h = rect.Bottom - dest.Bottom;
            if (g < h) {
                dest.Offset(0, h / 2);
            } else if (horzAlignment == 1) {
                dest.Right = rect.Right;
                dest.Left = dest.Right - sw;
            } else if (horzAlignment == 2) {
                dest.Offset(g / 2, 0);
            }
        }
        canvas.CopyRect(dest, picture, source);
    } else if (displayMode == 1) {
        int x = rect.Left;
        if (horzAlignment == 1)
            x = rect.Right - bw;
        else if (horzAlignment == 2)
            x = rect.Left / 2 + rect.Right / 2 - bw / 2;
        int y = rect.Top;
        if (vertAlignment == 1)
            y = rect.Bottom - bh;
        else if (vertAlignment == 2)
            y = rect.Top / 2 + rect.Bottom / 2 - bh / 2;
        dest = TRect(x, y, x + bw, y + bh);

        // Cut the picture to the rectangle on every side.
        if (dest.Left < rect.Left) {
            const int over = rect.Left - dest.Left;
            source.Left += over;
            if (horzAlignment == 2)
                source.Right -= over;
            dest.Left = rect.Left;
            dest.Right = rect.Right;
        }
        if (dest.Right > rect.Right) {
            source.Right -= dest.Right - rect.Right;
            dest.Right = rect.Right;
        }
        if (dest.Top < rect.Top) {
            const int over = rect.Top - dest.Top;
            source.Top += over;
            if (vertAlignment == 2)
                source.Bottom -= over;
            dest.Top = rect.Top;
            dest.Bottom = rect.Bottom;
        }
        if (dest.Bottom > rect.Bottom) {
            source.Bottom -= dest.Bottom - rect.Bottom;
            dest.Bottom = rect.Bottom;
        }
        canvas.CopyRect(dest, picture, source);
    } else {
        const int columns = rect.Width() / bw + 1;
        const int rows = rect.Height() / bh + 1;
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                TRect d(rect.Left + c * bw, rect.Top + r * bh, rect.Left + (c + 1) * bw, rect.Top + (r + 1) * bh);
                TRect s(0, 0, bw, bh);
                if (d.Right > rect.Right) {
                    s.Right -= d.Right - rect.Right;
                    d.Right = rect.Right;
                }
                if (d.Bottom > rect.Bottom) {
                    s.Bottom -= d.Bottom - rect.Bottom;
                    d.Bottom = rect.Bottom;
                }
                canvas.CopyRect(d, picture, s);
            }
        }
    }
}

void DrawResourcePNG(TCanvas& canvas, const QString& resourceName, int x, int y, int width, int height)
{
    const QImage& image = ResourceImage(resourceName, ".png");
    if (!image.isNull())
        canvas.StretchDraw(TRect(x, y, x + width, y + height), image);
}

void DrawResourcePNGAligned(TCanvas& canvas, const QString& resourceName, int boxLeft, int boxTop, int boxWidth,
                            int boxHeight, int horzAlignment, int vertAlignment, int size)
{
    int x = boxLeft;
    if (horzAlignment == 1)
        x = boxLeft + boxWidth - size;
    else if (horzAlignment == 2)
        x = boxLeft + (boxWidth - size) / 2;
    int y = boxTop;
    if (vertAlignment == 1)
        y = boxTop + boxHeight - size;
    else if (vertAlignment == 2)
        y = boxTop + (boxHeight - size) / 2;
    DrawResourcePNG(canvas, resourceName, x, y, size, size);
}

void DrawResourceBitmap(TCanvas& canvas, const QString& resourceName, int x, int y, int, int)
{
    const QImage& image = ResourceImage(resourceName, ".bmp");
    if (!image.isNull())
        canvas.Draw(x, y, image);
}

// ---------------------------------------------------------------------------------------
// Text

void AssignCanvasFont(TCanvas& canvas, const TFont& font)
{
    canvas.Font.Assign(font);
    // The pixel height is what counts, whatever the canvas's resolution.
    canvas.Font.SetHeight(font.Height());
}

void SetCanvasFont(TCanvas& canvas, const QString& fontName, TColor color, int size, TFontStyles style)
{
    canvas.Font.Name = fontName;
    canvas.Font.Color = color;
    canvas.Font.SetHeight(-size);
    canvas.Font.Style = style;
}

void DrawRotatedText(TCanvas& canvas, int x, int y, const QString& text, int angle)
{
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.ApplyFont();
    QPainter* painter = canvas.Painter();
    const QTransform old = painter->transform();
    const TPoint penPos = canvas.PenPos();
    // The text cell turns about its top-left corner, counter-clockwise on the screen.
    painter->translate(x, y);
    painter->rotate(-angle);
    canvas.TextOut(0, 0, text);
    painter->setTransform(old);
    canvas.SetPenPos(penPos);
}

namespace {

// The characters [AFrom, ATo) of the text shown in full, as VisibleTextPart cuts them: a
// surrogate pair is never split.
QString CharacterRange(const QString& AText, qsizetype AFrom, qsizetype ATo)
{
    if (AFrom > 0 && AFrom < AText.size() && AText[AFrom].isLowSurrogate() && AText[AFrom - 1].isHighSurrogate())
        ++AFrom;
    if (ATo > AFrom && ATo < AText.size() && AText[ATo].isLowSurrogate() && AText[ATo - 1].isHighSurrogate())
        --ATo;
    return AText.mid(AFrom, std::max<qsizetype>(ATo - AFrom, 0));
}

// The shown characters [AFrom, ATo) of a "@@" line (codes not counted), with the marker and
// the codes in force at AFrom in front, so that the part looks as it does within the line.
QString RichCharacterRange(const QString& AText, qsizetype AFrom, qsizetype ATo)
{
    bool reset = false, bold = false, underline = false, italic = false;
    QChar colour;
    qsizetype shown = 0, start = -1, end = AText.size();
    const qsizetype n = AText.size();
    for (qsizetype i = 2; i < n;) {
        if (AText[i] == u'@' && i + 1 < n) {
            if (start < 0)
                switch (AText[i + 1].unicode()) {
                case u'd': reset = true; bold = underline = italic = false; break;
                case u'b': bold = true; break;
                case u'u': underline = true; break;
                case u'i': italic = true; break;
                case u'0': case u'1': case u'2': colour = AText[i + 1]; break;
                default: break;
                }
            i += 2;
            continue;
        }
        if (shown == AFrom && start < 0)
            start = i;
        if (shown == ATo) {
            end = i;
            break;
        }
        ++shown;
        i += CharLength(AText, i);
    }
    if (start < 0)
        return QStringLiteral("@@");
    QString part = QStringLiteral("@@");
    if (reset)
        part += QLatin1String("@d");
    if (bold)
        part += QLatin1String("@b");
    if (underline)
        part += QLatin1String("@u");
    if (italic)
        part += QLatin1String("@i");
    if (!colour.isNull()) {
        part += QLatin1Char('@');
        part += colour;
    }
    part += QStringView(AText).mid(start, end - start);
    return part;
}

// The characters a "@@" line shows (its codes not counted).
qsizetype RichCharacterCount(const QString& AText)
{
    qsizetype shown = 0;
    const qsizetype n = AText.size();
    for (qsizetype i = 2; i < n; ++shown) {
        while (i < n && AText[i] == u'@' && i + 1 < n)
            i += 2;
        if (i >= n)
            break;
        i += CharLength(AText, i);
    }
    return shown;
}

// What the canvas shows, in its logical units: the clip, or else the device's area; empty
// where that is not known (a recorded picture).
QRectF ShownArea(TCanvas& canvas)
{
    const QPainter* painter = canvas.Painter();
    if (!painter)
        return QRectF();
    if (painter->hasClipping())
        return painter->clipBoundingRect();
    const QPaintDevice* device = painter->device();
    if (!device || device->devType() == QInternal::Picture)
        return QRectF();
    return painter->combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
}

} // namespace

QString ShownLinePart(TCanvas& canvas, const QString& text, int x, TLineAnchor anchor)
{
    const QRectF shown = ShownArea(canvas);
    // A text no longer than the canvas is wide is taken whole, uncounted.
    if (shown.isEmpty() || text.size() <= shown.width())
        return text;
    const double before = std::max(0.0, x - shown.left());
    const double after = std::max(0.0, shown.right() - x);
    const double room = anchor == TLineAnchor::laStart ? after
                        : anchor == TLineAnchor::laEnd ? before
                                                       : 2 * std::max(before, after);
    // A unit to spare at each end.
    const qsizetype limit = static_cast<qsizetype>(std::ceil(room)) + 2;
    const bool rich = IsRichText(text);
    const qsizetype count = rich ? RichCharacterCount(text) : text.size();
    if (count <= limit)
        return text;
    const qsizetype from = anchor == TLineAnchor::laStart ? 0
                           : anchor == TLineAnchor::laEnd ? count - limit
                                                          : (count - limit) / 2;
    return rich ? RichCharacterRange(text, from, from + limit) : CharacterRange(text, from, from + limit);
}

int GetRichTextWidth(TCanvas& canvas, const QString& text)
{
    if (!IsRichText(text))
        return canvas.TextWidth(text);

    const TFontStyles style = canvas.Font.Style;
    TCharWidths widths(canvas);
    int width = 0;
    const qsizetype n = text.size();
    qsizetype i = 2;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'@' && i + 1 < n) {
            TFontStyles s = canvas.Font.Style;
            switch (text[i + 1].unicode()) {
            case u'd': s = TFontStyles(); break;
            case u'b': s.Include(TFontStyle::fsBold); break;
            case u'u': s.Include(TFontStyle::fsUnderline); break;
            case u'i': s.Include(TFontStyle::fsItalic); break;
            default: break; // colour codes and unknown letters change no width
            }
            if (!(s == canvas.Font.Style)) {
                canvas.Font.Style = s;
                widths.StyleChanged();
            }
            i += 2;
            continue;
        }
        const qsizetype len = CharLength(text, i);
        width += widths.Width(QStringView(text).mid(i, len));
        i += len;
    }
    canvas.Font.Style = style;
    return width;
}

void WrapTextLines(TCanvas& canvas, const TRect& rect, const QString& text, QStringList& lines, bool wordWrap,
                   bool wrapRichLines)
{
    lines = SplitLines(text);
    if (!wordWrap)
        return;
    const int room = rect.Width() - CellMarginLeft - CellMarginRight;
    const TFontStyles style = canvas.Font.Style;
    QStringList wrapped;
    wrapped.reserve(lines.size());
    for (const QString& line : std::as_const(lines))
        WrapLine(canvas, line, room, wrapRichLines, style, wrapped);
    canvas.Font.Style = style;
    lines = std::move(wrapped);
}

void DrawWrappedText(TCanvas& canvas, const TRect& rect, const QString& text, int horzAlignment, int vertAlignment)
{
    QStringList lines;
    WrapTextLines(canvas, rect, text, lines, true, true);

    TRect r = rect;
    r.Left += 1;
    r.Top += 1;
    const int lineHeight = canvas.TextHeight(QStringLiteral("A"));
    const int block = lineHeight * int(lines.size());

    int y = r.Top + CellMarginTop;
    if (vertAlignment == 1)
        y = r.Bottom - block - CellMarginBottom;
    else if (vertAlignment == 2)
        y = r.Top + CellMarginTop + (r.Height() - (block + CellMarginTop + CellMarginBottom)) / 2;

    for (const QString& line : std::as_const(lines)) {
        int x = r.Left;
        if (horzAlignment == 1)
            x = r.Right - GetRichTextWidth(canvas, line);
        else if (horzAlignment == 2)
            x = r.Left + (r.Width() - (GetRichTextWidth(canvas, line) + CellMarginRight)) / 2;
        DrawRichTextLine(canvas, x, y, line);
        y += lineHeight;
    }
}

void DrawRichTextLine(TCanvas& canvas, int x, int y, const QString& line)
{
    if (!IsRichText(line)) {
        canvas.TextOut(x, y, line);
        return;
    }
    canvas.Font.Style = TFontStyles();
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TColor startColor = canvas.Font.Color;
    int cx = x;
    const qsizetype n = line.size();
    qsizetype i = 2;
    while (i < n) {
        if (line[i] == u'@' && i + 1 < n) {
            switch (line[i + 1].unicode()) {
            case u'd': canvas.Font.Style = TFontStyles(); break;
            case u'b': canvas.Font.Style.Include(TFontStyle::fsBold); break;
            case u'u': canvas.Font.Style.Include(TFontStyle::fsUnderline); break;
            case u'i': canvas.Font.Style.Include(TFontStyle::fsItalic); break;
            case u'0': canvas.Font.Color = startColor; break;
            case u'1': canvas.Font.Color = 0x0014E5; break;
            case u'2': canvas.Font.Color = 0x339933; break;
            default: break;
            }
            i += 2;
            continue;
        }
        const QString ch = line.mid(i, CharLength(line, i));
        canvas.TextOut(cx, y, ch);
        cx += canvas.TextWidth(ch);
        i += ch.size();
    }
}

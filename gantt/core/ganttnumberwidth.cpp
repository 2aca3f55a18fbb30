#include "ganttnumberwidth.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include "canvas.h"

namespace {

// Shaping the characters and their pairs costs about as much as measuring this many texts.
constexpr int MeasuredBeforeAdvances = 150;

QChar CharOf(int AIndex)
{
    return AIndex < 10 ? QChar(u'0' + AIndex) : QChar(u'.');
}

} // namespace

void TWidestNumber::Clear()
{
    FMeasured = 0;
    FWidestSum = -1;
    FWidest = 0;
}

bool TWidestNumber::TakeAdvances(TCanvas& ACanvas)
{
    const QPaintDevice* device = ACanvas.Device();
    const int dpi = device ? device->logicalDpiX() : 0;
    if (FKnown && FDpi == dpi && FFont == ACanvas.Font && FFont.PixelsPerInch() == ACanvas.Font.PixelsPerInch())
        return FAdditive;
    FKnown = true;
    FDpi = dpi;
    // Sums in another font or resolution say nothing about the widths measured so far.
    FWidestSum = -1;
    FFont = ACanvas.Font;
    const QFontMetricsF metrics(ACanvas.FontMetrics());
    for (int i = 0; i < static_cast<int>(FAdvance.size()); ++i)
        FAdvance[i] = metrics.horizontalAdvance(QString(CharOf(i)));
    // Advances are multiples of a fixed fraction of a pixel, so the sums are exact.
    FAdditive = true;
    for (int a = 0; a < static_cast<int>(FAdvance.size()) && FAdditive; ++a)
        for (int b = 0; b < static_cast<int>(FAdvance.size()) && FAdditive; ++b)
            FAdditive = metrics.horizontalAdvance(QString(CharOf(a)) + CharOf(b)) == FAdvance[a] + FAdvance[b];
    return FAdditive;
}

double TWidestNumber::Sum(const QString& AText) const
{
    double sum = 0;
    for (const QChar c : AText) {
        if (c == u'.')
            sum += FAdvance[10];
        else if (c >= u'0' && c <= u'9')
            sum += FAdvance[c.unicode() - u'0'];
        else
            return -1;
    }
    return sum;
}

void TWidestNumber::Add(TCanvas& ACanvas, const QString& AText)
{
    double sum = -1;
    if (FMeasured >= MeasuredBeforeAdvances && TakeAdvances(ACanvas)) {
        sum = Sum(AText);
        if (sum >= 0 && sum <= FWidestSum)
            return;
    }
    ++FMeasured;
    FWidest = std::max(FWidest, ACanvas.TextWidth(AText));
    FWidestSum = std::max(FWidestSum, sum);
}

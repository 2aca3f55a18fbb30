/*
 * Converts between the program's packed colour values and Qt colours, colour identifiers, text,
 * and hue/luminance/saturation triples. A value whose top byte is all ones stands for an entry of
 * a fixed system palette picked by its low byte; any other value keeps its low 24 bits as RGB. One
 * identifier table serves naming in both directions, the list a colour box offers and string
 * formatting. HLS works on an integer scale of 240 with rounded divisions, and ColorAdjustLuma
 * goes through both conversions.
 */
#include "colors.h"
#include "colornames.h"

#include <algorithm>
#include <array>

namespace {

// The classic desktop palette, so that painting does not depend on the machine's theme.
constexpr std::array<TColor, 31> kSystemColors = {
    0xC8C8C8, // scroll bar
    0x000000, // background
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // app workspace
    0xD77800, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // gray text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
    0x000000, // (unused)
    0xCC6600, // hot light
    0xEAD1B9, // gradient active caption
    0xF2E4D7, // gradient inactive caption
    0xFF9933, // menu highlight
    0xF0F0F0, // menu bar
};

// The order of kIdents is the order ColorIdentNames returns, and both lookups stop at the first
// matching entry.
struct Ident {
    TColor Value;
    const char* Name;
};

constexpr Ident kIdents[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"}, {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"}, {clNone, "clNone"},
    {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

} // namespace

TColor ColorToRGB(TColor color)
{
    // For example, 0xFF00000D takes index 13, giving 0xD77800. An index past the 31 entries gives
    // 0 rather than reading outside the table.
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return color & 0x00FFFFFF;
}

QColor ColorToQColor(TColor color)
{
    // clNone is tested before ColorToRGB, so it becomes fully transparent instead of being read as
    // an RGB value.
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToColor(const QColor& color)
{
    // Any colour with zero alpha maps back to clNone; any other alpha is dropped, so a partly
    // transparent colour comes back opaque.
    if (color.alpha() == 0)
        return clNone;
    return RGB(color.red(), color.green(), color.blue());
}

bool ColorToIdent(TColor color, QString& ident)
{
    // If two identifiers share a value, the one listed first is returned.
    for (const Ident& i : kIdents)
        if (i.Value == color) {
            ident = QString::fromLatin1(i.Name);
            return true;
        }
    return false;
}

bool IdentToColor(const QString& ident, TColor& color)
{
    // Matching ignores case, so "CLRED" finds clRed.
    for (const Ident& i : kIdents)
        if (ident.compare(QLatin1String(i.Name), Qt::CaseInsensitive) == 0) {
            color = i.Value;
            return true;
        }
    return false;
}

QStringList ColorIdentNames()
{
    QStringList names;
    for (const Ident& i : kIdents)
        names << QString::fromLatin1(i.Name);
    return names;
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // Values without an identifier become "$" and eight uppercase hex digits, for example
    // "$00FF8000".
    return QStringLiteral("$%1").arg(static_cast<uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool TryStringToColor(const QString& text, TColor& color)
{
    const QString t = text.trimmed();
    // Identifiers are tried first; then a "$" or "0x" prefix means hexadecimal, and anything else
    // is read as decimal.
    if (IdentToColor(t, color))
        return true;
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Negative values down to INT32_MIN are accepted and kept as their 32-bit pattern, so "-1"
    // gives 0xFFFFFFFF.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return false;
    color = static_cast<TColor>(static_cast<uint32_t>(v));
    return true;
}

namespace {
constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;
// Greys have no hue; they get 160 on the 0..240 scale.
constexpr int UNDEFINED_HUE = HLSMAX * 2 / 3;

// After one wrap into range, the hue selects a ramp: rising from n1 to n2 below 40, n2 below 120,
// falling back to n1 below 160, and n1 after that. Adding 20 before dividing by 40 rounds the
// result.
int HueToRGB(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    if (hue < HLSMAX / 6)
        return n1 + ((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6);
    if (hue < HLSMAX / 2)
        return n2;
    if (hue < HLSMAX * 2 / 3)
        return n1 + ((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
    return n1;
}
} // namespace

void ColorRGBToHLS(TColor rgb, int& hue, int& luminance, int& saturation)
{
    rgb = ColorToRGB(rgb);
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    // Pure red (255,0,0): (255*240+255)/510 gives 120; white gives 240.
    luminance = ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    if (cMax == cMin) {
        saturation = 0;
        hue = UNDEFINED_HUE;
        return;
    }
    // For pure red, luminance 120 takes the first branch: (255*240+127)/255 gives 240.
    if (luminance <= HLSMAX / 2)
        saturation = ((cMax - cMin) * HLSMAX + (cMax + cMin) / 2) / (cMax + cMin);
    else
        saturation = ((cMax - cMin) * HLSMAX + (2 * RGBMAX - cMax - cMin) / 2) / (2 * RGBMAX - cMax - cMin);
    // Each channel's distance from the maximum is scaled to a sixth of the circle (40). For red,
    // gDelta = bDelta = 40, so the hue is 40 - 40 = 0.
    const int rDelta = ((cMax - r) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    const int gDelta = ((cMax - g) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    const int bDelta = ((cMax - b) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    if (r == cMax)
        hue = bDelta - gDelta;
    else if (g == cMax)
        hue = HLSMAX / 3 + rDelta - bDelta;
    else
        hue = 2 * HLSMAX / 3 + gDelta - rDelta;
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
}

TColor ColorHLSToRGB(int hue, int luminance, int saturation)
{
    int r, g, b;
    if (saturation == 0) {
        r = g = b = (luminance * RGBMAX) / HLSMAX;
    } else {
        int magic2;
        if (luminance <= HLSMAX / 2)
            magic2 = (luminance * (HLSMAX + saturation) + HLSMAX / 2) / HLSMAX;
        else
            magic2 = luminance + saturation - (luminance * saturation + HLSMAX / 2) / HLSMAX;
        const int magic1 = 2 * luminance - magic2;
        // Red back again (hue 0, luminance 120, saturation 240): magic2 = 240 and magic1 = 0. Red
        // reads hue 80 and gets 240, which becomes 255; green reads hue 0 and gets 0; blue reads
        // -80, which wraps to 160 and gives 0.
        r = (HueToRGB(magic1, magic2, hue + HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
        g = (HueToRGB(magic1, magic2, hue) * RGBMAX + HLSMAX / 2) / HLSMAX;
        b = (HueToRGB(magic1, magic2, hue - HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
    }
    // The clamps keep rounded channels within 0..255.
    return RGB(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

TColor ColorAdjustLuma(TColor rgb, int amount)
{
    int h, l, s;
    ColorRGBToHLS(rgb, h, l, s);
    // Only luminance changes, clamped to 0..240. Greys keep saturation 0 and so stay grey.
    return ColorHLSToRGB(h, std::clamp(l + amount, 0, HLSMAX), s);
}

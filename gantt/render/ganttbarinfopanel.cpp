#include "ganttbarinfopanel.h"

#include <QGuiApplication>
#include <QScreen>

#include "ganttdrawutils.h"
#include "ganttresources.h"

namespace {

constexpr TColor PanelColor = 0xFF0000;
constexpr TColor ErrorColor = 0x2500A2;

// The texts keep their pixel height at every screen resolution.
int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : TFont::DefaultPixelsPerInch;
    return ppi > 0 ? ppi : TFont::DefaultPixelsPerInch;
}

void SetPanelFont(TCanvas& ACanvas, int ASize)
{
    TFont font;
    font.Charset = 1;
    font.Name = QStringLiteral("Segoe UI");
    font.Color = clWhite;
    font.Style = ACanvas.Font.Style;
    font.SetSize(ASize);
    AssignCanvasFont(ACanvas, font);
}

} // namespace

TRect TBarInfoPanel::GetPanelRect(const TRect& R) const
{
    const int px = PivotPoint.X;
    const int py = PivotPoint.Y;
    TRect b(px - 115, py, px + 115, py + 120);
    if (!SubLabelRessource.isEmpty())
        b.Bottom += 20;
    TRect p = b;
    p.Top = py < R.Top + R.Height() / 3 ? b.Top + 40 : b.Top - b.Height() - 40;
    p.Bottom = p.Top + b.Height();
    if (p.Right > R.Right) {
        p.Right = R.Right - 40;
        p.Left = p.Right - b.Width();
    }
    if (p.Left < R.Left) {
        p.Left = R.Left + 40;
        p.Right = p.Left + b.Width();
    }
    return p;
}

void TBarInfoPanel::Draw(TCanvas& ACanvas, const TRect& AClientRect) const
{
    const TRect p = GetPanelRect(AClientRect);
    const int ppi = ScreenPixelsPerInch();
    const auto scaled = [&](int ASize) { return ASize * 96 / ppi; };

    ACanvas.Brush.Color = PanelColor;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(p);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    SetPanelFont(ACanvas, scaled(18));
    ACanvas.TextOut(p.Left + 10, p.Top + 7, Caption);
    SetPanelFont(ACanvas, scaled(12));
    if (!Subtext.isEmpty())
        DrawWrappedText(ACanvas, TRect(p.Left + 10, p.Top + 40, p.Right, p.Bottom), Subtext, 0, 0);

    if (SubLabelRessource == QLatin1String("ESCAPE")) {
        SetPanelFont(ACanvas, scaled(8));
        const QString text = ResStr(TResId::rsPressKeyToCancel);
        ACanvas.TextOut(p.Left + 10, p.Bottom - 22, text);
        // The key sits in the run of blanks after the first words, wherever the language
        // puts it: measured, not at a fixed x.
        const int gap = text.indexOf(QLatin1String("  "));
        const int keyX = gap >= 0 ? p.Left + 10 + ACanvas.TextWidth(text.left(gap)) + ACanvas.TextWidth(QStringLiteral(" "))
                                  : p.Left + 10 + ACanvas.TextWidth(text) + 4;
        DrawResourcePNG(ACanvas, SubLabelRessource, keyX, p.Bottom - 23, 16, 16);
    }

    if (ErrorSection) {
        const TRect e(p.Left, p.Bottom, p.Right, p.Bottom + 35);
        ACanvas.Brush.Color = ErrorColor;
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.FillRect(e);
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        SetPanelFont(ACanvas, 8);
        ACanvas.TextOut(e.Left + 10, e.Top + 8, ErrorMsg);
    }
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

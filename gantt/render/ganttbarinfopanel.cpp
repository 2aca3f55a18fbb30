/*
 * Shows a floating info panel near a pivot point: a caption, a wrapped subtext, an optional cancel
 * hint with a key picture and an optional error band. Measure sizes the panel from its texts and
 * Place positions a rectangle of that size against a client rectangle. Draw repeats both before
 * painting, so what it paints matches GetPanelRect when that is given a canvas. Measure and Draw
 * both change the canvas font as they go.
 */
#include "ganttbarinfopanel.h"

#include <algorithm>

#include "ganttdrawutils.h"
#include "ganttresources.h"

namespace {

constexpr TColor PanelColor = 0xFF0000;
constexpr TColor ErrorColor = 0x2500A2;
// Horizontal gap between each side of the panel and its texts.
constexpr int Margin = 10;

// Sizes in points at 96 pixels per inch, as every font of the chart: the texts have the same
// pixel height at every screen resolution, like the rest of the chart.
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

// Takes CR LF and a lone CR as line breaks; an empty text gives no lines, so it adds no height in
// Measure.
QStringList TextLines(const QString& AText)
{
    QString text = AText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

// Centres the panel horizontally on the pivot. A pivot in the top third of R puts the panel 40
// pixels below it, otherwise 40 pixels above. Example: R from 0 to 600 high with the pivot at y
// 150 gives a top of 190. The left clamp runs last, so on a too-narrow R the left margin wins.
TRect TBarInfoPanel::Place(const TRect& R, int AWidth, int AHeight) const
{
    const int px = PivotPoint.X;
    const int py = PivotPoint.Y;
    const TRect b(px - AWidth / 2, py, px - AWidth / 2 + AWidth, py + AHeight);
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

// A fixed default size that does not measure the texts, so it can be smaller than the rectangle
// Draw paints.
TRect TBarInfoPanel::GetPanelRect(const TRect& R) const
{
    return Place(R, 230, SubLabelRessource.isEmpty() ? 120 : 140);
}

TBarInfoPanel::TLayout TBarInfoPanel::Measure(TCanvas& ACanvas) const
{
    TLayout layout;
    layout.Width = 230;
    layout.Height = SubLabelRessource.isEmpty() ? 120 : 140;
    int widest = 0;
    SetPanelFont(ACanvas, 18);
    widest = std::max(widest, ACanvas.TextWidth(Caption));
    // The subtext starts at least 40 pixels down, and lower when the caption line is taller.
    layout.SubtextTop = std::max(40, 7 + ACanvas.TextHeight(QStringLiteral("Ay")) + 4);
    SetPanelFont(ACanvas, 12);
    const QStringList lines = TextLines(Subtext);
    // The wrapping of the text block keeps its margins free: the widest line fits between them.
    for (const QString& line : lines)
        widest = std::max(widest, GetRichTextWidth(ACanvas, line) + 1 + CellMarginLeft + CellMarginRight);
    int bottom = layout.SubtextTop + 1 + CellMarginTop + ACanvas.TextHeight(QStringLiteral("A")) * int(lines.size());
    SetPanelFont(ACanvas, 8);
    if (SubLabelRessource == QLatin1String("ESCAPE")) {
        // The cancel line keeps its place 22 pixels above the bottom, clear of the dates.
        bottom += 4 + 22;
    } else {
        bottom += CellMarginBottom;
    }
    if (ErrorSection)
        widest = std::max(widest, ACanvas.TextWidth(ErrorMsg));
    // Width and height only grow past the defaults, never below 230 by 120 or 140.
    layout.Width = std::max(layout.Width, Margin + widest + Margin);
    layout.Height = std::max(layout.Height, bottom);
    return layout;
}

TRect TBarInfoPanel::GetPanelRect(TCanvas& ACanvas, const TRect& R) const
{
    const TLayout layout = Measure(ACanvas);
    return Place(R, layout.Width, layout.Height);
}

void TBarInfoPanel::Draw(TCanvas& ACanvas, const TRect& AClientRect) const
{
    const TLayout layout = Measure(ACanvas);
    const TRect p = Place(AClientRect, layout.Width, layout.Height);

    ACanvas.Brush.Color = PanelColor;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(p);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    SetPanelFont(ACanvas, 18);
    ACanvas.TextOut(p.Left + Margin, p.Top + 7, Caption);
    SetPanelFont(ACanvas, 12);
    if (!Subtext.isEmpty())
        DrawWrappedText(ACanvas, TRect(p.Left + Margin, p.Top + layout.SubtextTop, p.Right, p.Bottom), Subtext, 0, 0);

    if (SubLabelRessource == QLatin1String("ESCAPE")) {
        SetPanelFont(ACanvas, 8);
        const QString text = ResStr(TResId::rsPressKeyToCancel);
        ACanvas.TextOut(p.Left + Margin, p.Bottom - 22, text);
        // The key sits in the run of blanks after the first words, wherever the language
        // puts it: measured, not at a fixed x.
        const int gap = text.indexOf(QLatin1String("  "));
        // With no double blank in the text, the key follows the whole text, 4 pixels on.
        const int keyX = gap >= 0 ? p.Left + Margin + ACanvas.TextWidth(text.left(gap)) + ACanvas.TextWidth(QStringLiteral(" "))
                                  : p.Left + Margin + ACanvas.TextWidth(text) + 4;
        DrawResourcePNG(ACanvas, SubLabelRessource, keyX, p.Bottom - 23, 16, 16);
    }

    if (ErrorSection) {
        // The error band hangs 35 pixels below the panel's bottom, outside the rectangle that
        // Place and GetPanelRect return.
        const TRect e(p.Left, p.Bottom, p.Right, p.Bottom + 35);
        ACanvas.Brush.Color = ErrorColor;
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.FillRect(e);
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        SetPanelFont(ACanvas, 8);
        ACanvas.TextOut(e.Left + 10, e.Top + 8, ErrorMsg);
    }
    // Restores the solid brush that the text drawing left clear.
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

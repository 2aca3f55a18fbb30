/*
 * Turns a loaded legend table into output: a raster picture that carries the legend file's bytes
 * as base64 text, a recorded drawing, and the replay of such a drawing into any rectangle. It also
 * rebuilds a drawing from picture bytes. PlaceLegend first rewrites the handler's rows and returns
 * the size. TLegendDrawer then paints every row, then the borders. DrawLegendRow calls DrawCell,
 * which calls WordWrapText, so each cell's Lines are rebuilt inside the handler on every paint,
 * and the handler must be writable.
 */
#include "gantt20legendedrawer.h"
#include "picturelayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPicture>

#include "canvas.h"
#include "decodecontrol.h"
#include "imageencode.h"
#include "mathutil.h"

namespace {

constexpr TColor FocusedBorderBrushColor = 0xC0C0C0;

// Removes a line break at the start of ARest: CR and the LF after it.
void RemoveLineBreak(QString& ARest)
{
    // Callers only call this when ARest starts with CR. It drops two characters when an LF follows
    // ("\r\nAB" becomes "AB") and one otherwise ("\rAB" becomes "AB").
    ARest.remove(0, ARest.size() > 1 && ARest[1] == QLatin1Char('\n') ? 2 : 1);
}

// Blank lines at the start of ARest each give a line of one space.
void TakeBlankLines(QString& ARest, QStringList& ALines)
{
    // Each CR at the front yields one line of a single space, so "\r\n\r\nX" gives two such lines
    // before X is wrapped.
    while (ARest.startsWith(QLatin1Char('\r'))) {
        ALines << QStringLiteral(" ");
        RemoveLineBreak(ARest);
    }
}

} // namespace

QStringList LegendWordWrap(const QString& AText, int AWidth, const std::function<int(QChar)>& AAdvance)
{
    QStringList lines;
    QString rest = AText;
    TakeBlankLines(rest, lines);
    while (!rest.isEmpty()) {
        // Positions count from 1 as in the text: the character at i is rest[i - 1].
        QString line = rest.left(1);
        // The first character is always taken, however wide, so every pass consumes at least one
        // character and the loop ends.
        int width = AAdvance(rest[0]);
        int lastSpace = 0;
        int i = 1;
        // Grows the line until the end of the text, a CR, or a width of at least AWidth; the
        // character that reaches AWidth is still appended. lastSpace is the line length just past
        // the latest space before that character, so breaking there keeps the space on the line.
        while (i < rest.size() && rest[i] != QLatin1Char('\r') && width < AWidth) {
            if (rest[i - 1] == QLatin1Char(' '))
                lastSpace = i;
            line += rest[i];
            width += AAdvance(rest[i]);
            ++i;
        }
        // Stopped below AWidth (end of text or CR), or holding only its first character: the line
        // stays whole, and a CR that ended it goes with its LF. With AWidth 0 or less, every
        // character lands here alone.
        if (width < AWidth || i == 1) {
            if (i >= rest.size()) {
                rest.clear();
            } else {
                rest.remove(0, i);
                if (rest.startsWith(QLatin1Char('\r')))
                    RemoveLineBreak(rest);
            }
        } else if (lastSpace > 0) {
            // Breaks at the space. At one pixel per character and AWidth 5, "ab cdef" reaches "ab
            // cd" at width 5 with lastSpace 3, so the line is "ab " and "cdef" remains, which then
            // fits at width 4.
            line = line.left(lastSpace);
            rest.remove(0, lastSpace);
        } else {
            // With no space, the overflowing character goes back to the rest: "abcde" at AWidth 5
            // gives "abcd" and "e". A kept line is therefore strictly narrower than AWidth unless
            // it is a single character.
            line.chop(1);
            rest.remove(0, i - 1);
        }
        lines << line;
        TakeBlankLines(rest, lines);
    }
    return lines;
}

TLegendDrawer::TLegendDrawer(TCanvas* ACanvas, TLegendHandler* ALegende, const TDefaultSettings&)
    : FCanvas(ACanvas), FLegende(ALegende)
{
}

void TLegendDrawer::DrawLegende()
{
    for (int row = 0; row < FLegende->RowCount(); ++row)
        DrawLegendRow(row);
    DrawBorders();
}

void TLegendDrawer::DrawLegendRow(int Row)
{
    if (!FLegende->HasRow(Row))
        return;
    TCanvas& c = *FCanvas;
    const int bw = FLegende->Legende.BorderWidth;
    const TLegendRow& row = FLegende->Legende.LegendRow[static_cast<size_t>(Row)];
    const int y = FLegende->TopOffset + FLegende->RowTopPosition(Row);
    const int h = row.Height;
    for (int cell = 0; cell < FLegende->CellCount(Row); ++cell) {
        const TLegendCell& lc = row.Cells[static_cast<size_t>(cell)];
        const int x = FLegende->LeftOffset + FLegende->CellLeftPosition(Row, cell);
        const int w = lc.Width;
        c.Pen.Color = lc.Color;
        c.Pen.Style = TPenStyle::psSolid;
        c.Pen.Width = 1;
        c.Brush.Style = TBrushStyle::bsSolid;
        c.Brush.Color = FLegende->Legende.BorderColor;
        // Fills a border-colour block one pixel higher at the top and one wider at the right, then
        // the cell colour inset by bw over it, leaving a frame bw wide. With bw 2, x 10, y 5, w
        // 100 and h 40, the block is (10,4,111,45) and the fill is (12,6,109,43).
        c.FillRect(TRect(x, y - 1, x + w + 1, y + h));
        c.Brush.Color = lc.Color;
        c.FillRect(TRect(x + bw, y + bw - 1, x + w - bw + 1, y + h - bw));
        DrawCell(Row, cell);
        // With bw 0 the fill covers the whole block, and both vertical edges are redrawn in the
        // cell colour after the text.
        if (bw == 0) {
            c.Pen.Color = lc.Color;
            c.MoveTo(x, y);
            c.LineTo(x, y + h);
            c.MoveTo(x + w, y);
            c.LineTo(x + w, y + h);
        }
    }
}

void TLegendDrawer::DrawCell(int Row, int Cell)
{
    if (Cell < 0 || Cell >= FLegende->CellCount(Row))
        return;
    TCanvas& c = *FCanvas;
    TRect r = FLegende->GetCellRect(Row, Cell);
    r.Offset(FLegende->LeftOffset, FLegende->TopOffset);
    // Rebuilds Lines from the current text and font, wrapped to the cell's full Width rather than
    // the inset rectangle.
    WordWrapText(Row, Cell);
    const TLegendCell& cell = FLegende->Legende.LegendRow[static_cast<size_t>(Row)].Cells[static_cast<size_t>(Cell)];
    c.Font = cell.Font;
    if (cell.UseImage && !cell.CellImage.isNull() && !r.IsEmpty())
        c.StretchDraw(r, cell.CellImage);
    const int k = static_cast<int>(cell.Lines.size());
    if (k < 1)
        return;
    const int h = c.TextHeight(QStringLiteral("A"));
    int y0 = r.Top;
    // Centred text starts half the spare height down, rounded half to even. With Top 6, Bottom 43
    // and two lines of 15, (37 - 30) / 2 = 3.5 rounds to 4, so y0 is 10; bottom alignment gives 43
    // - 30 = 13. Too many lines make the spare height negative.
    if (cell.VertAlignment == TCellVertAlignment::cvaCenter)
        y0 = r.Top + RoundHalfEven((r.Bottom - r.Top - k * h) / 2.0);
    else if (cell.VertAlignment == TCellVertAlignment::cvaBottom)
        y0 = r.Bottom - k * h;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.Brush.Color = cell.Color;
    for (int i = 0; i < k; ++i) {
        const QString& line = cell.Lines[i];
        const int w = c.TextWidth(line);
        int x = r.Left;
        if (cell.HorzAlignment == TCellHorzAlignment::chaCenter)
            x = r.Left + RoundHalfEven((r.Right - r.Left - w) / 2.0);
        else if (cell.HorzAlignment == TCellHorzAlignment::chaRight)
            x = r.Right - w;
        const int top = y0 + i * h;
        // The clip is clamped vertically to the rectangle, so lines beyond it are cut or skipped.
        const TRect clip(x, std::max(top, r.Top), r.Right, std::min(top + h, r.Bottom));
        if (!clip.IsEmpty())
            c.TextRect(clip, x, top, line);
    }
}

void TLegendDrawer::WordWrapText(int Row, int Cell)
{
    if (Cell < 0 || Cell >= FLegende->CellCount(Row))
        return;
    TLegendCell& cell = FLegende->Legende.LegendRow[static_cast<size_t>(Row)].Cells[static_cast<size_t>(Cell)];
    // Measured as on the screen, at 96 pixels per inch.
    static const QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetrics metrics(cell.Font.ToQFont(), &screen);
    cell.Lines = LegendWordWrap(FLegende->GetAutoText(cell.Text), cell.Width,
                                [&metrics](QChar ch) { return metrics.horizontalAdvance(ch); });
}

void TLegendDrawer::DrawBorders()
{
    TCanvas& c = *FCanvas;
    for (const TLegendBorder& b : FLegende->Borders) {
        // Skips borders with any corner at -1 or a row outside the table; cell indices go to
        // GetCellRect unchecked.
        if (b.StartRow == -1 || b.StartCell == -1 || b.EndRow == -1 || b.EndCell == -1)
            continue;
        if (!FLegende->HasRow(b.StartRow) || !FLegende->HasRow(b.EndRow))
            continue;
        const TRect r1 = FLegende->GetCellRect(b.StartRow, b.StartCell);
        const TRect r2 = FLegende->GetCellRect(b.EndRow, b.EndCell);
        c.Pen.Color = b.Color;
        c.Pen.Width = b.Width;
        c.Pen.Style = TPenStyle::psSolid;
        if (b.Focused) {
            c.Brush.Color = FocusedBorderBrushColor;
            c.Brush.Style = TBrushStyle::bsDiagCross;
        } else {
            c.Brush.Style = TBrushStyle::bsClear;
        }
        const int l = FLegende->LeftOffset;
        const int t = FLegende->TopOffset;
        // Runs from the start cell's top-left to the end cell's bottom-right, both inset by the
        // border width and moved by the offsets.
        c.Rectangle(r1.Left + l, r1.Top + t, r2.Right + l, r2.Bottom + t);
        c.Brush.Color = clBlack;
    }
}

namespace {

// Lays the legend out as the page setup places it and returns its size in legend pixels.
QSize PlaceLegend(TLegendHandler& ALegend)
{
    std::vector<TLegendRow>& rows = ALegend.Legende.LegendRow;
    int width = 0;
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        TLegendRow& row = rows[static_cast<size_t>(i)];
        row.Alignment = TRowAlignment::raLeft;
        row.Focused = false;
        width = std::max(width, ALegend.RowWidth(i));
        if (!row.Cells.empty()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    int height = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Rows before first or after last get height 0, and so do all rows when none has cells, so
        // they take no space.
        if (first < 0 || i < first || i > last)
            rows[static_cast<size_t>(i)].Height = 0;
        height += rows[static_cast<size_t>(i)].Height;
    }
    // Adds one pixel each way, then clamps to DrawWidth x DrawHeight with a minimum of 1. A widest
    // row of 300 and heights 40 + 40 give 301 x 81.
    return QSize(std::max(std::min(ALegend.DrawWidth, width + 1), 1), std::max(std::min(ALegend.DrawHeight, height + 1), 1));
}

} // namespace

namespace {

// The picture's text entry that holds the legend file, in base64.
const QString LegendSourceKey = QStringLiteral("QuorvatelLegend");

} // namespace

TPicture LegendToPicture(TLegendHandler& ALegend, const QByteArray& ASource)
{
    const QSize size = PlaceLegend(ALegend);
    // The image holds LegendPictureScale pixels per legend pixel each way, and the painter scales
    // by the same factor, so the drawer keeps working in legend pixels.
    QImage image(size.width() * LegendPictureScale, size.height() * LegendPictureScale,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so that painting ends before the image gets its text and is
        // converted.
        QPainter painter(&image);
        painter.scale(LegendPictureScale, LegendPictureScale);
        TCanvas canvas(&painter);
        TLegendDrawer drawer(&canvas, &ALegend, ALegend.DefaultSettings);
        drawer.DrawLegende();
    }
    if (!ASource.isEmpty())
        image.setText(LegendSourceKey, QString::fromLatin1(ASource.toBase64()));
    return PictureFromImage(image);
}

std::shared_ptr<const QPicture> LegendToDrawing(TLegendHandler& ALegend)
{
    const QSize size = PlaceLegend(ALegend);
    auto drawing = std::make_shared<QPicture>();
    {
        QPainter painter(drawing.get());
        TCanvas canvas(&painter);
        TLegendDrawer drawer(&canvas, &ALegend, ALegend.DefaultSettings);
        drawer.DrawLegende();
    }
    // Set after recording, so the bounding rectangle is the laid-out size rather than the extent
    // of the recorded commands; DrawLegendDrawing scales by it.
    drawing->setBoundingRect(QRect(QPoint(0, 0), size));
    return drawing;
}

void DrawLegendDrawing(QPainter& APainter, const QPicture& ADrawing, const QRect& ATarget)
{
    const QRect size = ADrawing.boundingRect();
    const QPaintDevice* device = APainter.device();
    if (size.isEmpty() || ATarget.isEmpty() || !device)
        return;
    // A picture replays scaled by the device's resolution over its own (a printer's 600 dpi
    // over 96 would print the legend six times its size): the target already is in device
    // pixels, so that factor is taken out again.
    const double dpiX = static_cast<double>(ADrawing.logicalDpiX()) / device->logicalDpiX();
    const double dpiY = static_cast<double>(ADrawing.logicalDpiY()) / device->logicalDpiY();
    APainter.save();
    APainter.translate(ATarget.left(), ATarget.top());
    // Example: a 96 dpi drawing 300 wide, drawn into a 1500-pixel target on a 600 dpi printer,
    // scales by 96/600 * 5 = 0.8, and the replay's factor of 6.25 brings it to 5.
    APainter.scale(dpiX * ATarget.width() / size.width(), dpiY * ATarget.height() / size.height());
    APainter.drawPicture(0, 0, ADrawing);
    APainter.restore();
}

bool CarriesLegend(const QByteArray& APictureBytes)
{
    return PngHasText(APictureBytes, LegendSourceKey.toLatin1());
}

std::shared_ptr<const QPicture> LegendDrawingOfPicture(const QByteArray& APictureBytes, TDecodeControl* AControl,
                                                       bool* AUnreadable)
{
    if (AUnreadable)
        *AUnreadable = false;
    const auto unreadable = [AUnreadable] {
        if (AUnreadable)
            *AUnreadable = true;
        return nullptr;
    };
    // Read from the picture's text chunk: a page picture is not decoded to learn whether it
    // is a legend.
    const QByteArray text = PngTextBytes(APictureBytes, LegendSourceKey.toLatin1(), AControl);
    if (DecodeHalted(AControl))
        return nullptr;
    // A text that is there and does not inflate.
    if (text.isEmpty())
        return CarriesLegend(APictureBytes) ? unreadable() : nullptr;
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (DecodeHalted(AControl))
        return nullptr;
    if (!decoded)
        return unreadable();
    TLegendHandler legend;
    try {
        legend.LoadFromBytes(*decoded);
    } catch (const ELegendFileError&) {
        return unreadable();
    }
    // A legend without rows gives no drawing but is not reported unreadable.
    if (legend.Legende.LegendRow.empty() || DecodeHalted(AControl))
        return nullptr;
    // The fresh handler keeps its default DrawWidth and DrawHeight, so those bound the drawing's
    // size.
    return LegendToDrawing(legend);
}

// Legend files read into a legend table, the table's cell geometry, and the drawer's text
// wrapping and painting.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "../render/renderfixture.h"
#include "canvas.h"
#include "gantt20legendedrawer.h"
#include "gantt20legendestruktur.h"
#include "legendfixture.h"
#include "testutil.h"

using legendfixture::Block;
using legendfixture::Bmp;
using renderfixture::PixelColor;

namespace {

// Loads the bytes into a fresh handler under the name test.leg; a damaged input throws
// ELegendFileError out of here, so only well-formed bytes belong in Read.
TLegendHandler Read(const QByteArray& ABytes)
{
    TLegendHandler legend;
    legend.LoadFromBytes(ABytes, QStringLiteral("test.leg"));
    return legend;
}

// at() throws std::out_of_range for a missing row or cell, so a wrongly read table fails the test
// instead of reading past a vector.
const TLegendCell& CellOf(const TLegendHandler& L, int r, int c)
{
    return L.Legende.LegendRow.at(static_cast<size_t>(r)).Cells.at(static_cast<size_t>(c));
}

// Two rows: the first with three cells, the second with one; two borders.
const QByteArray TwoRows = "[Legende]\r\nVersion=1.0\r\nRows=2\r\nBorders=2\r\nBorderWidth=2\r\n"
                           "[Row0]\r\nCells=3\r\nHeight=30\r\nAlignment=7\r\n"
                           "[Cell_R0_C0]\r\nWidth=100\r\nText=one<ZUMB_>two\r\nHAlignment=5\r\nVAlignment=-1\r\n"
                           "[Cell_R0_C1]\r\nWidth=50\r\nText=abc\r\nFuehrendeLeerzeichen=3\r\nFontSize=9\r\n"
                           "UseImage=1\r\nCellImageID=12\r\nHAlignment=2\r\nVAlignment=1\r\n"
                           "[Cell_R0_C2]\r\nWidth=30\r\nUseImage=0\r\nCellImageID=12\r\n"
                           "[Row1]\r\nCells=1\r\nAlignment=2\r\n"
                           "[Cell_R1_C0]\r\nUseImage=1\r\nCellImageID=12\r\nText=IMGDATA7SIZE99<\r\n"
                           "[Border0]\r\nEndRow=2\r\nEndCell=1\r\nColor=255\r\n"
                           "[Border1]\r\nStartRow=1\r\n";

} // namespace

// Both picture blocks follow the ini text; only id 12 is named by a cell, so block 99 must be read
// past without being attached anywhere.
TEST(LegendFile, ReadsTheTableWithItsDefaults)
{
    const QByteArray file = TwoRows + Block(99, Bmp(2, 2, qRgb(0, 0, 255))) + Block(12, Bmp(4, 3, qRgb(255, 0, 0)));
    const TLegendHandler L = Read(file);
    ASSERT_EQ(L.RowCount(), 2);
    EXPECT_EQ(L.Legende.BorderWidth, 2);
    // The file sets no background colour, and row 1 has no Height line, so these two expectations
    // check the reader's defaults.
    EXPECT_EQ(L.Legende.BackgroundColor, 0xFFF8F0);
    EXPECT_EQ(L.Legende.LegendRow[0].Alignment, TRowAlignment::raLeft);  // 7
    EXPECT_EQ(L.Legende.LegendRow[1].Alignment, TRowAlignment::raCenter);
    EXPECT_EQ(L.Legende.LegendRow[1].Height, 40);

    const TLegendCell& a = CellOf(L, 0, 0);
    // The <ZUMB_> marker in the stored text becomes a CR LF line break.
    EXPECT_EQ(a.Text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(a.HorzAlignment, TCellHorzAlignment::chaLeft);  // 5
    EXPECT_EQ(a.VertAlignment, TCellVertAlignment::cvaTop);   // -1
    // Cell 0 has no FontSize, font or Color line, so size 7, Segoe UI and this colour are
    // defaults.
    EXPECT_EQ(a.Font.Size(), 7);
    EXPECT_EQ(a.Font.Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(a.Color, 0xD2FFFF);
    EXPECT_EQ(a.CellImagePOSID, -1);

    const TLegendCell& b = CellOf(L, 0, 1);
    // FuehrendeLeerzeichen=3 puts three spaces in front of the stored text abc.
    EXPECT_EQ(b.Text, QStringLiteral("   abc"));
    EXPECT_EQ(b.Font.Size(), 9);
    EXPECT_EQ(b.HorzAlignment, TCellHorzAlignment::chaRight);
    EXPECT_EQ(b.VertAlignment, TCellVertAlignment::cvaCenter);
    // Both cells naming id 12 get its picture; the block of id 99 names no cell.
    EXPECT_EQ(b.CellImagePOSID, 12);
    EXPECT_EQ(b.CellImage.size(), QSize(4, 3));
    EXPECT_EQ(CellOf(L, 1, 0).CellImage.size(), QSize(4, 3));
    // A cell text that looks like a block header is text, not a block.
    EXPECT_EQ(CellOf(L, 1, 0).Text, QStringLiteral("IMGDATA7SIZE99<"));
    // UseImage 0: no id and no picture, though a block of its id exists.
    EXPECT_EQ(CellOf(L, 0, 2).CellImagePOSID, -1);
    EXPECT_TRUE(CellOf(L, 0, 2).CellImage.isNull());
    EXPECT_FALSE(CellOf(L, 0, 2).UseImage);

    ASSERT_EQ(L.BorderCount(), 2);
    // EndRow=2 names a row past the last of the two, yet the reader stores it unchanged.
    EXPECT_EQ(L.Borders[0].EndRow, 2);  // beyond the last row, kept
    EXPECT_EQ(L.Borders[0].Color, 255);
    // Border1 has no Width line, so 5 is the default width.
    EXPECT_EQ(L.Borders[1].Width, 5);
    EXPECT_EQ(L.Borders[1].StartRow, 1);
}

TEST(LegendFile, EmptyTablesAndOtherEncodings)
{
    // Rows outside a [Legende] section are ignored, and an empty byte array reads as an empty
    // table without error.
    EXPECT_EQ(Read("[Other]\r\nRows=3\r\n").RowCount(), 0);
    EXPECT_EQ(Read("[Legende]\r\nRows=0\r\nBorders=0\r\n").RowCount(), 0);
    EXPECT_EQ(Read(QByteArray()).BorderCount(), 0);

    // UTF-16 with its byte-order mark, names in another case.
    const QString text = QStringLiteral("[LEGENDE]\r\nrows=1\r\n[row0]\r\ncells=1\r\n[cell_r0_c0]\r\ntext=Grüße 日程\r\n");
    // The bytes FF FE lead the UTF-16 code units; section and key names in other cases show that
    // names are matched regardless of case.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // A picture block appended in bytes after the UTF-16 text still reads without error.
    const TLegendHandler wide = Read(utf16 + Block(1, Bmp(1, 1, qRgb(1, 2, 3))));
    ASSERT_EQ(wide.RowCount(), 1);
    EXPECT_EQ(CellOf(wide, 0, 0).Text, QStringLiteral("Grüße 日程"));
    // 8-bit text that is not UTF-8.
    EXPECT_EQ(CellOf(Read("[Legende]\nRows=1\n[Row0]\nCells=1\n[Cell_R0_C0]\nText=Gr\xFC\xDF" "e\n"), 0, 0).Text,
              QStringLiteral("Grüße"));
}

// Damaged and oversized files are refused with their error, and the table keeps what it had.
TEST(LegendFile, RefusesDamagedFiles)
{
    // One cell asking for picture 3, so each case's block 3 is one the reader has to use.
    const QByteArray oneCell = "[Legende]\r\nRows=1\r\n[Row0]\r\nCells=1\r\n[Cell_R0_C0]\r\nUseImage=1\r\nCellImageID=3\r\n";
    const QByteArray bmp = Bmp(2, 2, qRgb(9, 9, 9));
    QByteArray bigBmp = Bmp(2, 2, qRgb(9, 9, 9));
    // In the BMP layout bytes 18 and 19 are the low half of the little-endian width, so a width of
    // 2 becomes 0xFFFF, 65535.
    bigBmp[18] = '\xFF';  // width far beyond any cell picture
    bigBmp[19] = '\xFF';
    struct Case {
        const char* Name;
        QByteArray Bytes;
        ELegendFileError::TKind Kind;
    };
    // Malformed structure or values must give lfeDamaged; counts beyond the reader's limits must
    // give lfeTooLarge.
    const Case cases[] = {
        {"size beyond the file", oneCell + Block(3, bmp, bmp.size() + 1), ELegendFileError::lfeDamaged},
        {"huge size", oneCell + Block(3, bmp, 9999999999LL), ELegendFileError::lfeDamaged},
        {"header cut short", oneCell + Block(3, bmp).left(30), ELegendFileError::lfeDamaged},
        {"no number after SIZE", oneCell + QByteArray("\x0fIMGDATA3SIZEx<") + QByteArray(36, '\0'),
         ELegendFileError::lfeDamaged},
        {"block at offset 0 cut", Block(3, bmp).left(60), ELegendFileError::lfeDamaged},
        {"not a BMP", oneCell + Block(3, "BMnot a picture at all"), ELegendFileError::lfeDamaged},
        {"picture too large", oneCell + Block(3, bigBmp), ELegendFileError::lfeDamaged},
        {"bytes after the blocks", oneCell + Block(3, bmp) + "garbage", ELegendFileError::lfeDamaged},
        {"negative row height", "[Legende]\nRows=1\n[Row0]\nHeight=-5\n", ELegendFileError::lfeDamaged},
        {"leading spaces", "[Legende]\nRows=1\n[Row0]\nCells=1\n[Cell_R0_C0]\nFuehrendeLeerzeichen=2147483647\n",
         ELegendFileError::lfeDamaged},
        {"rows", "[Legende]\nRows=2147483647\n", ELegendFileError::lfeTooLarge},
        {"borders", "[Legende]\nBorders=1001\n", ELegendFileError::lfeTooLarge},
        {"cells of a row", "[Legende]\nRows=1\n[Row0]\nCells=2147483647\n", ELegendFileError::lfeTooLarge},
        {"cells in all", "[Legende]\nRows=11\n" + QByteArray("[Row0]\nCells=1000\n[Row1]\nCells=1000\n[Row2]\nCells=1000\n"
                                                              "[Row3]\nCells=1000\n[Row4]\nCells=1000\n[Row5]\nCells=1000\n"
                                                              "[Row6]\nCells=1000\n[Row7]\nCells=1000\n[Row8]\nCells=1000\n"
                                                              "[Row9]\nCells=1000\n[Row10]\nCells=1\n"),
         ELegendFileError::lfeTooLarge},
        {"image blocks", [&] {
             // The cell plus MaxImages + 1 one-byte blocks with distinct ids from 100: exactly one
             // block more than the limit.
             QByteArray b = oneCell;
             for (int i = 0; i < TLegendLimits::MaxImages + 1; ++i)
                 b += Block(100 + i, "x");
             return b;
         }(),
         ELegendFileError::lfeTooLarge},
    };
    // Each case starts from a handler that already holds the two-row table, so the counts checked
    // after the throw prove a failed load leaves the earlier table in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLegendHandler legend;
        legend.LoadFromBytes(TwoRows, QStringLiteral("before.leg"));
        try {
            legend.LoadFromBytes(c.Bytes, QStringLiteral("broken.leg"));
            // Reached only when no exception came; the row and border checks below still run.
            ADD_FAILURE() << "read without error";
        } catch (const ELegendFileError& error) {
            EXPECT_EQ(error.Kind, c.Kind);
            // The message must name the file passed to this load, not the earlier before.leg.
            EXPECT_TRUE(error.Message.contains(QStringLiteral("broken.leg")));
        }
        EXPECT_EQ(legend.RowCount(), 2);
        EXPECT_EQ(legend.BorderCount(), 2);
    }
    // A file that does not exist is reported too.
    TLegendHandler legend;
    // A path that cannot be opened throws the same exception type as a damaged file.
    EXPECT_THROW(legend.LoadFromIniFile(QStringLiteral("/nonexistent/none.leg")), ELegendFileError);
}

// Row 0 holds cells 100, 50 and 30 wide; row 1 has a height but no cells.
TEST(LegendTable, CellGeometry)
{
    TLegendHandler L;
    L.Legende.LegendRow.resize(2);
    L.Legende.LegendRow[0].Height = 40;
    L.Legende.LegendRow[1].Height = 25;
    for (int w : {100, 50, 30}) {
        TLegendCell cell;
        cell.Width = w;
        L.Legende.LegendRow[0].Cells.push_back(cell);
    }
    const struct {
        TRowAlignment Alignment;
        int Left[3];
    } rows[] = {{TRowAlignment::raLeft, {0, 100, 150}},
                {TRowAlignment::raRight, {819, 919, 969}},
                {TRowAlignment::raCenter, {410, 510, 560}},
                {TRowAlignment::raStretch, {0, 0, 0}}};
    // Left, right and centre keep the running offsets 0, 100, 150 from a start of 0, 819 or 410;
    // stretch reports 0 for every cell.
    for (const auto& r : rows) {
        L.Legende.LegendRow[0].Alignment = r.Alignment;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(L.CellLeftPosition(0, c), r.Left[c]) << static_cast<int>(r.Alignment) << " cell " << c;
    }
    // A row that does not exist gives 0, not an exception.
    EXPECT_EQ(L.CellLeftPosition(5, 0), 0);
    // 100 + 50 + 30 = 180.
    EXPECT_EQ(L.RowWidth(0), 180);
    // Row 1 starts at row 0's height, 40.
    EXPECT_EQ(L.RowTopPosition(1), 40);
    EXPECT_EQ(L.CellCount(7), 0);

    L.Legende.LegendRow[0].Alignment = TRowAlignment::raLeft;
    L.Legende.BorderWidth = 2;
    // The border width insets each side: cell 0 spans 0..100 by 0..40, so 2 in gives 2, 2, 98, 38.
    EXPECT_EQ(L.GetCellRect(0, 0), TRect(2, 2, 98, 38));
    // Row 1 has no cells, so width 0 gives right 0 - 2 = -2; top is 40 + 2 = 42 and bottom 40 + 25
    // - 2 = 63.
    EXPECT_EQ(L.GetCellRect(1, 0), TRect(2, 42, -2, 63));  // a row without that cell
    // A negative count gives an empty string, not an error.
    EXPECT_EQ(TLegendHandler::MakeEmptyCharString(-2), QString());
}

TEST(LegendDrawer, WrapsText)
{
    // Every character is 10 wide. A line as wide as the limit breaks: abcdefghij at 50 gives lines
    // of four, 40 wide; a character wider than the limit still takes a line of its own; an empty
    // line becomes a single space; empty text gives no lines.
    const auto fixed = [](QChar) { return 10; };
    const struct {
        const char* Text;
        int Width;
        QStringList Lines;
    } cases[] = {
        {"abc", 100, {"abc"}},
        {"ab\r\ncd", 100, {"ab", "cd"}},
        {"\r\nab", 100, {" ", "ab"}},
        {"ab\r\n\r\ncd", 100, {"ab", " ", "cd"}},
        {"hello world", 80, {"hello ", "world"}},
        {"abcdefghij", 50, {"abcd", "efgh", "ij"}},
        {"ab", 5, {"a", "b"}},
        {"ab\rcd", 100, {"ab", "cd"}},  // a lone CR breaks without eating a character
        {"", 100, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegendWordWrap(QString::fromUtf8(c.Text), c.Width, fixed), c.Lines) << c.Text;
}

TEST(LegendDrawer, PaintsCellsAndBorders)
{
    constexpr TColor CellColor = 0x30C060;
    constexpr TColor FrameColor = 0x202080;
    // One row 40 high with one cell 100 wide, in the given border width and frame colour.
    auto legendWith = [&](int ABorderWidth) {
        TLegendHandler L;
        L.Legende.BorderWidth = ABorderWidth;
        L.Legende.BorderColor = FrameColor;
        TLegendRow row;
        row.Height = 40;
        TLegendCell cell;
        cell.Width = 100;
        cell.Color = CellColor;
        row.Cells.push_back(cell);
        L.Legende.LegendRow.push_back(row);
        return L;
    };
    auto paint = [](TLegendHandler& L) {
        QImage image = testutil::BlankImage(160, 80);
        TCanvas canvas(&image);
        TLegendDrawer(&canvas, &L, L.DefaultSettings).DrawLegende();
        return image;
    };

    TLegendHandler flat = legendWith(0);
    const QImage a = paint(flat);
    // The cell fills one pixel past its width and height, 101 by 41, entirely in its colour.
    EXPECT_EQ(renderfixture::InkBounds(a, TRect(0, 0, 160, 80)), TRect(0, 0, 101, 41));
    EXPECT_EQ(renderfixture::CountColor(a, TRect(0, 0, 101, 41), CellColor), 101 * 41);

    TLegendHandler inset = legendWith(3);
    const QImage b = paint(inset);
    // A border width of 3 paints the frame over three pixels inside each edge: x 0..2 and 98..100,
    // y 0..2 and 38..40.
    EXPECT_EQ(PixelColor(b, 2, 20), FrameColor);
    EXPECT_EQ(PixelColor(b, 3, 20), CellColor);
    EXPECT_EQ(PixelColor(b, 97, 20), CellColor);
    EXPECT_EQ(PixelColor(b, 98, 20), FrameColor);
    EXPECT_EQ(PixelColor(b, 50, 2), FrameColor);
    EXPECT_EQ(PixelColor(b, 50, 3), CellColor);
    EXPECT_EQ(PixelColor(b, 50, 37), CellColor);
    EXPECT_EQ(PixelColor(b, 50, 38), FrameColor);

    // A border whose end row is not a row is not drawn; the other one is.
    TLegendHandler framed = legendWith(0);
    // The two borders differ only in their third field and colour; the second names row 1, which
    // this one-row table lacks, so only the first colour may appear.
    framed.Borders.push_back(TLegendBorder{0, 0, 0, 0, 0x0000FF, 1, false});
    framed.Borders.push_back(TLegendBorder{0, 0, 1, 0, 0xFF0000, 1, false});
    const QImage c = paint(framed);
    EXPECT_GT(renderfixture::CountColor(c, TRect(0, 0, 160, 80), 0x0000FF), 0);
    EXPECT_EQ(renderfixture::CountColor(c, TRect(0, 0, 160, 80), 0xFF0000), 0);
}

TEST(LegendDrawer, LegendFileBecomesAPicture)
{
    // A blank row before and after the rows with cells; a table 300 wide and 120 high.
    QByteArray file = "[Legende]\r\nRows=4\r\nBorders=1\r\n[Row0]\r\n[Row1]\r\nCells=2\r\nHeight=80\r\nAlignment=1\r\n"
                      "[Cell_R1_C0]\r\nWidth=200\r\nColor=65280\r\nText=Kritischer Vorgang<ZUMB_>zweite Zeile\r\n"
                      "HAlignment=1\r\nVAlignment=1\r\nFontSize=10\r\nFontBold=1\r\n"
                      "[Cell_R1_C1]\r\nWidth=100\r\nUseImage=1\r\nCellImageID=4\r\n"
                      "[Row2]\r\nCells=1\r\n[Cell_R2_C0]\r\nWidth=300\r\nText=Meilenstein\r\nColor=16777088\r\n"
                      "[Row3]\r\n[Border0]\r\nStartRow=1\r\nEndRow=2\r\nColor=128\r\nWidth=2\r\n";
    file += Block(4, Bmp(8, 8, qRgb(200, 40, 40)));
    QTemporaryDir dir;
    const QString path = legendfixture::WriteFile(dir, QStringLiteral("legend.leg"), file);

    TLegendHandler legend;
    legend.LoadFromIniFile(path);
    const TPicture picture = LegendToPicture(legend);
    EXPECT_EQ(picture.Width(), 301 * LegendPictureScale);
    EXPECT_EQ(picture.Height(), 121 * LegendPictureScale);
    // Rows with no cells read as height 0, while a row with cells and no Height gets 40, so the
    // table is 80 + 40 = 120 high and 300 wide; the picture adds the one-pixel edge and is scaled.
    EXPECT_EQ(legend.Legende.LegendRow[0].Height, 0);
    EXPECT_EQ(legend.Legende.LegendRow[3].Height, 0);
    // Alignment=1 reads as raLeft.
    EXPECT_EQ(legend.Legende.LegendRow[1].Alignment, TRowAlignment::raLeft);
    // The cell's picture fills its cell, the cell colour the other one.
    const QImage& image = picture.Image();
    // With row 0 at height 0, point (250, 40) lies in cell 1 of row 1, x 200..300, where the 8 x 8
    // bitmap is stretched; point (5, 5) lies in cell 0, which is painted in its cell colour.
    EXPECT_EQ(QColor(image.pixel(250 * LegendPictureScale, 40 * LegendPictureScale)).red(), 200);
    EXPECT_EQ(QColor(image.pixel(5 * LegendPictureScale, 5 * LegendPictureScale)).green(), 255);
    // Saves the picture for inspection; the expectation only asserts that the save succeeded.
    EXPECT_TRUE(testutil::SaveScreenshot(image, QStringLiteral("legend_picture")));
}

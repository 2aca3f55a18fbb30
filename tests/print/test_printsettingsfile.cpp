/*
 * Tests the attribute form of the print settings. PrintSettingsAttributes turns a
 * TPrintPreviewOptions into an ordered list of name and value byte pairs, ReadPrintSettings fills
 * options from such a list, ResetPrintSettings sets the new-project values, and the project
 * functions store one settings set per graph type under an XML root. FillEverything moves settings
 * off their defaults, so that a write, a read and a second write compare the full list. Read turns
 * plain string pairs into that list, which lets the cases check what absent, empty and unreadable
 * values fall back to while the other values are still read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "ganttprintoptions.h"
#include "ganttprintsettingsfile.h"
#include "printfixture.h"
#include "testutil.h"

using printfixture::PngPicture;

namespace {

using TTexts = std::vector<std::pair<QString, QString>>;

// Names and values are converted to UTF-8 bytes in their given order, so the cases can be written
// as QString pairs.
void Read(const TTexts& ATexts, TPrintPreviewOptions& ASettings)
{
    TXmlAttributes attributes;
    for (const auto& [name, value] : ATexts)
        attributes.emplace_back(name.toUtf8(), value.toUtf8());
    ReadPrintSettings(attributes, ASettings);
}

// Settings with every setting away from its default.
void FillEverything(TPrintPreviewOptions& S)
{
    S.PrinterName = QStringLiteral("Office Laser");
    S.Paperformat = QStringLiteral("Letter");
    S.GanttColumnZoom = 120;
    S.Printer_Orientation = TPrinterOrientation::poPortrait;
    S.PreviewZoomMode = TPreviewZoomMode::pzmMultiplePages;
    S.PreviewZoom = 1.25;
    S.MarginLeftMM = 11;
    S.MarginBottomMM = 12;
    S.MarginRightMM = 13;
    S.MarginTopMM = 44;
    S.MarginHeaderMM = 5;
    S.MarginFooterMM = 6;
    S.MarginTitleMM = 25;
    // 0.755 is written as a percentage with a decimal comma, "75,5", as the first test checks.
    S.Zoom = 0.755;
    S.FitToPage = false;
    S.ScaleToPagesWidth = true;
    S.ScaleToPagesHeight = true;
    S.ScaleToPageWidthCount = 3;
    S.ScaleToPageHeightCount = 2;
    S.BorderVisible = false;
    // 0x123456 is 1193046 in decimal; the first test expects it under PageSetup-BorderColorValue,
    // while PageSetup-BorderColor is written as "0".
    S.BorderColor = 0x123456;
    S.BorderWidth = 3;
    S.Title.Font.Name = QStringLiteral("Tahoma");
    S.Title.Font.Style = TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut};
    S.Title.Font.SetSize(14);
    S.Title.Font.Color = clRed;
    S.Title.Text = QStringLiteral("Plan\r\n[Projekt]");
    S.Title.Color = 0x00F2F2F2;
    S.Title.HorzAlignment = TAlignment::taCenter;
    S.Title.VertAlignment = TVerticalAlignment::taVerticalCenter;
    S.Title.TitleOnEachPage = true;
    S.Background.UsePicture = true;
    S.Background.UseColor = true;
    S.Background.Picture = PngPicture(qRgb(10, 20, 30));
    S.Background.Color = clBtnFace;
    S.PageBreak = true;
    S.ColumnBreak = true;
    S.ShowTimeScaleAtBottom = true;
    S.HeaderOnEachPage = true;
    S.SetColumnsOnEachPage({QStringLiteral("Nr"), QStringLiteral("Task Name")});
    // Boxes 1 to 3 are the header sections and 4 to 6 the footer sections, as the reads below show
    // for box 1 and box 4. Box 2 gets no colour and only box 3 an image, so box 1 is written with
    // image "None".
    for (int box = 1; box <= 6; ++box) {
        TFooterHeaderSectionSettings* sec = S.Section(box);
        sec->Font.Name = QStringLiteral("Box %1").arg(box);
        sec->Font.Style = TFontStyles{TFontStyle::fsItalic};
        sec->Font.SetSize(9 + box);
        sec->Text = QStringLiteral("[Page] of box %1").arg(box);
        sec->Color = box == 2 ? clNone : 0x00AABBCC;
        sec->HorzAlignment = TAlignment::taRightJustify;
        sec->VertAlignment = TVerticalAlignment::taAlignBottom;
        sec->IsImage = box == 3;
        if (box == 3)
            sec->Picture = PngPicture(qRgb(200, 0, 0));
        // idmTile is written as imageStyle "2".
        sec->ImageMode = TFooterHeaderImageDisplayMode::idmTile;
    }
    S.PrintFixedLabel = false;
    S.PrintConnections = false;
    // Of the two overlays only the first gets a picture and only the second is stretched, so both
    // picture states and both stretch states are written.
    for (int i = 0; i < 2; ++i) {
        TOverlayImageEntity* img = S.OverlayImages.Add();
        img->Caption = QStringLiteral("Logo %1").arg(i);
        if (i == 0)
            img->Picture = PngPicture(qRgb(0, 0, 200));
        img->DistanceX_MM = 7 + i;
        img->DistanceY_MM = 8;
        img->WidthMM = 40;
        img->HeightMM = 20;
        img->AlignTo = TOverlayAlignToMode::atBottomLeft;
        img->Stretched = i == 1;
        img->AutoAlignTo = false;
        img->AutoScaleOptions.AutoScale = true;
        img->AutoScaleOptions.OriginalPage_WidthMM = 297;
        img->AutoScaleOptions.OriginalPage_HeightMM = 210;
    }
}

// Returns the value of the first attribute with that name. A missing name gives "<missing>", so
// the comparison fails with a readable message instead of an empty string.
QString Value(const TXmlAttributes& A, const QString& AName)
{
    for (const auto& [name, value] : A)
        if (name == AName.toUtf8())
            return QString::fromUtf8(value);
    return QStringLiteral("<missing>");
}

} // namespace

TEST(PrintSettingsFile, WriteReadWriteGivesTheSameBytes)
{
    TPrintPreviewOptions written;
    FillEverything(written);
    const TXmlAttributes first = PrintSettingsAttributes(written);
    // 44 + 6 * 14 + 3 + 2 * 12 = 155 attributes, the factors matching the six boxes and the two
    // overlay images filled above.
    ASSERT_EQ(first.size(), size_t(44 + 6 * 14 + 3 + 2 * 12));
    EXPECT_EQ(first[0].first, QByteArray("PrinterName"));
    EXPECT_EQ(first[6], std::make_pair(QByteArray("Version"), QByteArray("313")));
    EXPECT_EQ(Value(first, QStringLiteral("Zoom-Zoom")), QStringLiteral("75,5"));
    EXPECT_EQ(Value(first, QStringLiteral("PreviewZoom")), QStringLiteral("1,25"));
    EXPECT_EQ(Value(first, QStringLiteral("PageSetup-BorderColor")), QStringLiteral("0"));
    EXPECT_EQ(Value(first, QStringLiteral("PageSetup-BorderColorValue")), QStringLiteral("1193046"));
    EXPECT_EQ(Value(first, QStringLiteral("PageSetup-Backgroundcolor")), QStringLiteral("clBtnFace"));
    EXPECT_EQ(Value(first, QStringLiteral("Ganttoptions-Columns")), QStringLiteral("Nr\r\nTask Name\r\n"));
    EXPECT_EQ(Value(first, QStringLiteral("HeaderandFooter-box1_imageFile")), QStringLiteral("None"));
    // Box 3's picture is written as the hex of its PNG bytes, which begin with the PNG signature
    // 89504E47.
    EXPECT_TRUE(Value(first, QStringLiteral("HeaderandFooter-box3_imageFile")).startsWith(QStringLiteral("89504E47")));
    EXPECT_EQ(Value(first, QStringLiteral("HeaderandFooter-box6_imageStyle")), QStringLiteral("2"));
    EXPECT_EQ(Value(first, QStringLiteral("OverlayimagesOPageSize1")), QStringLiteral("297"));

    TPrintPreviewOptions read;
    ReadPrintSettings(first, read);
    // Writing the read options must give the same list, so every attribute survives the round
    // trip, pictures and font styles included.
    EXPECT_EQ(PrintSettingsAttributes(read), first);
    EXPECT_EQ(read.Background.Picture.Image().pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(read.Title.Font.Style, (TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut}));
}

TEST(PrintSettingsFile, AbsentAndEmptyAttributesTakeTheirDefaults)
{
    // before runs on the fresh options ahead of the read, to set values the read should keep or
    // clear; nullptr skips it.
    struct TCase {
        const char* name;
        TTexts attributes;
        std::function<void(TPrintPreviewOptions&)> before;
        std::function<void(const TPrintPreviewOptions&)> check;
    };
    const std::vector<TCase> cases = {
        {"empty printer name", {{QStringLiteral("PrinterName"), QString()}}, nullptr,
         [](const TPrintPreviewOptions& s) { EXPECT_EQ(s.PrinterName, DefaultPrinterName); }},
        {"no top margin gives 10, not the reset's 30", {}, nullptr,
         [](const TPrintPreviewOptions& s) {
             // With no attributes at all the read gives a top margin of 10, fit to page and the
             // fit-to-width preview mode.
             EXPECT_EQ(s.MarginTopMM, 10);
             EXPECT_TRUE(s.FitToPage);
             EXPECT_EQ(s.PreviewZoomMode, TPreviewZoomMode::pzmFitToPageWidth);
         }},
        {"zoom with a decimal comma", {{QStringLiteral("Zoom-Zoom"), QStringLiteral("75,5")}}, nullptr,
         [](const TPrintPreviewOptions& s) { EXPECT_DOUBLE_EQ(s.Zoom, 0.755); }},
        {"zoom with a decimal point", {{QStringLiteral("Zoom-Zoom"), QStringLiteral("100")}}, nullptr,
         [](const TPrintPreviewOptions& s) { EXPECT_DOUBLE_EQ(s.Zoom, 1.0); }},
        {"no title text keeps it, no box text empties it", {},
         [](TPrintPreviewOptions& s) {
             s.Title.Text = QStringLiteral("kept");
             s.Header.CenterSection.Text = QStringLiteral("gone");
         },
         [](const TPrintPreviewOptions& s) {
             EXPECT_EQ(s.Title.Text, QStringLiteral("kept"));
             EXPECT_TRUE(s.Header.CenterSection.Text.isEmpty());
             // A section whose image style is absent reads as idmStretch.
             EXPECT_EQ(s.Header.LeftSection.ImageMode, TFooterHeaderImageDisplayMode::idmStretch);
         }},
        {"no bold attribute clears bold", {{QStringLiteral("HeaderandFooter-box1_fontface"), QStringLiteral("Arial")}},
         [](TPrintPreviewOptions& s) { s.Header.LeftSection.Font.Style = TFontStyles{TFontStyle::fsBold}; },
         [](const TPrintPreviewOptions& s) {
             // Only the font face is given: the absent bold clears the style set before, and size
             // and colour read as 8 and black.
             EXPECT_TRUE(s.Header.LeftSection.Font.Style.IsEmpty());
             EXPECT_EQ(s.Header.LeftSection.Font.Size(), 8);
             EXPECT_EQ(s.Header.LeftSection.Font.Color, clBlack);
         }},
        {"two overlays without their attributes", {{QStringLiteral("Overlayimagescount"), QStringLiteral("2")}},
         nullptr,
         [](const TPrintPreviewOptions& s) {
             // The count alone creates that many overlays, each with a 50 by 30 mm size, zero
             // distances, stretching, no caption and no picture.
             ASSERT_EQ(s.OverlayImages.Count(), 2);
             for (int i = 0; i < 2; ++i) {
                 const TOverlayImageEntity* img = s.OverlayImages.Items(i);
                 EXPECT_EQ(img->WidthMM, 50);
                 EXPECT_EQ(img->HeightMM, 30);
                 EXPECT_EQ(img->DistanceX_MM, 0);
                 EXPECT_EQ(img->DistanceY_MM, 0);
                 EXPECT_TRUE(img->Stretched);
                 EXPECT_TRUE(img->Caption.isEmpty());
                 EXPECT_TRUE(img->Picture.Empty());
             }
         }},
    };
    // Each case gets its own fresh options, so no case sees values left by another.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintPreviewOptions s;
        if (c.before)
            c.before(s);
        Read(c.attributes, s);
        c.check(s);
    }
}

TEST(PrintSettingsFile, UnreadableValuesFallBackAndTheRestIsRead)
{
    TPrintPreviewOptions s;
    // The picture set before the read shows that the unreadable background bytes replace it rather
    // than being skipped.
    s.Background.Picture = PngPicture(qRgb(1, 2, 3));
    Read({{QStringLiteral("PageMargins-Left"), QStringLiteral("abc")},
          {QStringLiteral("PageMargins-Right"), QStringLiteral("17")},
          {QStringLiteral("PageMargins-Top"), QStringLiteral("-40")},
          {QStringLiteral("PrinterOrientation"), QStringLiteral("7")},
          {QStringLiteral("PreviewZoomMode"), QStringLiteral("-1")},
          {QStringLiteral("HeaderandFooter-box4_imageStyle"), QStringLiteral("9")},
          {QStringLiteral("PageTitle-title_halign"), QStringLiteral("2")},
          {QStringLiteral("Zoom-Zoom"), QStringLiteral("0")},
          {QStringLiteral("Zoom-FitToPage"), QStringLiteral("maybe")},
          {QStringLiteral("Zoom-ScaleToPagesWidthCount"), QStringLiteral("0")},
          {QStringLiteral("PageSetup-BorderColorValue"), QStringLiteral("clNoSuchColour")},
          {QStringLiteral("PageSetup-Backgroundfile"), QStringLiteral("4E6F7420612070696374757265")},
          {QStringLiteral("Overlayimagescount"), QStringLiteral("1000000000")},
          {QStringLiteral("Ganttoptions-PrintFixed"), QStringLiteral("False")}},
         s);
    // "abc" is not a number and falls back to 10. The later value -40 for the top margin also
    // gives 10, while the valid right margin 17 is read.
    EXPECT_EQ(s.MarginLeftMM, 10);
    EXPECT_EQ(s.MarginRightMM, 17);
    EXPECT_EQ(s.MarginTopMM, 10);
    // Out-of-range enum values fall back: orientation 7 gives landscape, mode -1 fit to width, and
    // box 4's image style 9 gives stretch on the footer's left section.
    EXPECT_EQ(s.Printer_Orientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(s.PreviewZoomMode, TPreviewZoomMode::pzmFitToPageWidth);
    EXPECT_EQ(s.Footer.LeftSection.ImageMode, TFooterHeaderImageDisplayMode::idmStretch);
    EXPECT_EQ(s.Title.HorzAlignment, TAlignment::taCenter);
    // Zoom 0 gives 1.0, "maybe" gives fit to page, a page count of 0 gives 1 and the unknown
    // colour name gives 13948116.
    EXPECT_DOUBLE_EQ(s.Zoom, 1.0);
    EXPECT_TRUE(s.FitToPage);
    EXPECT_EQ(s.ScaleToPageWidthCount, 1);
    EXPECT_EQ(s.BorderColor, 13948116);
    // Bytes that are no picture show nothing, and are kept for the next save to write back.
    EXPECT_TRUE(s.Background.Picture.Empty());
    EXPECT_EQ(s.Background.Picture.Bytes(), QByteArray("Not a picture"));
    // A huge overlay count is capped at MaxOverlayImagesRead.
    EXPECT_EQ(s.OverlayImages.Count(), MaxOverlayImagesRead);
    // "False" is still read after the many unreadable values before it.
    EXPECT_FALSE(s.PrintFixedLabel);
}

TEST(PrintSettingsFile, ResetGivesTheNewProjectSettingsAndKeepsTheViewSettings)
{
    TPrintPreviewOptions s;
    FillEverything(s);
    // With IgnoreTitleSettings set, the reset leaves the title alone, as the last check shows.
    s.IgnoreTitleSettings = true;
    ResetPrintSettings(s);
    // The reset's top margin is 30, while reading with no attributes gives 10.
    EXPECT_EQ(s.MarginTopMM, 30);
    EXPECT_EQ(s.MarginBottomMM, 20);
    EXPECT_EQ(s.MarginTitleMM, 20);
    EXPECT_TRUE(s.FitToPage);
    EXPECT_EQ(s.OverlayImages.Count(), 0);
    EXPECT_TRUE(s.ColumnsOnEachPage().isEmpty());
    EXPECT_EQ(s.Footer.RightSection.Font.Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(s.Footer.RightSection.Font.Style, TFontStyles{TFontStyle::fsItalic});
    // Kept: orientation, column zoom, preview zoom and mode, and the title (ignored).
    EXPECT_EQ(s.Printer_Orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(s.GanttColumnZoom, 120);
    EXPECT_EQ(s.PreviewZoomMode, TPreviewZoomMode::pzmMultiplePages);
    EXPECT_EQ(s.Title.Text, QStringLiteral("Plan\r\n[Projekt]"));
}

TEST(PrintSettingsFile, ProjectElementsReadIntoTheirOwnPreviews)
{
    TPrintPreviewOptions gantt, aoa, pert;
    FillEverything(gantt);
    FillEverything(pert);
    // The PERT settings differ from the Gantt ones in the left margin, so mixing up the two
    // elements would fail the comparisons.
    pert.MarginLeftMM = 33;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("GanttData");
    // The slots are Gantt, AOA and PERT in that order; the null AOA slot writes no element for it.
    AppendProjectPrintSettings(root, {&gantt, nullptr, &pert});

    TPrintPreviewOptions g2, a2, p2;
    // Giving the AOA options an overlay first shows that a missing element resets them instead of
    // leaving them as they were.
    a2.OverlayImages.Add();
    ReadProjectPrintSettings(root, {&g2, &a2, &p2});
    EXPECT_EQ(PrintSettingsAttributes(g2), PrintSettingsAttributes(gantt));
    EXPECT_EQ(PrintSettingsAttributes(p2), PrintSettingsAttributes(pert));
    // No AOA element: the new-project settings.
    TPrintPreviewOptions fresh;
    ResetPrintSettings(fresh);
    EXPECT_EQ(a2.OverlayImages.Count(), 0);
    EXPECT_EQ(a2.MarginTopMM, 30);
    EXPECT_TRUE(a2.FitToPage);
}

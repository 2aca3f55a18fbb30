/*
 * Checks the print settings model on its own, with no window or printer. The tests cover the
 * constructor defaults, how the overlay list clamps out-of-range indices when inserting and
 * deleting, and how items are named. They also check that Assign makes deep copies that stay apart
 * from the source.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "ganttprintoptions.h"
#include "printfixture.h"
#include "testutil.h"

using printfixture::PngPicture;

TEST(PrintOptions, NewSettingsHaveTheConstructorValues)
{
    const TPrintPreviewOptions s;
    EXPECT_EQ(s.MarginLeftMM, 10);
    EXPECT_EQ(s.MarginTopMM, 50);
    EXPECT_EQ(s.MarginRightMM, 10);
    EXPECT_EQ(s.MarginBottomMM, 20);
    EXPECT_EQ(s.MarginHeaderMM, 10);
    EXPECT_EQ(s.MarginFooterMM, 10);
    EXPECT_EQ(s.MarginTitleMM, 30);
    EXPECT_FALSE(s.FitToPage);
    EXPECT_EQ(s.Printer_Orientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(s.GanttColumnZoom, 67);
    EXPECT_EQ(s.PrinterName, QStringLiteral("Microsoft Print to PDF"));
    EXPECT_EQ(s.Paperformat, QStringLiteral("A4"));
    EXPECT_EQ(s.BorderColor, 0xD4D4D4);
    EXPECT_EQ(s.GanttRangeEnd - s.GanttRangeStart, 10);
    EXPECT_TRUE(s.Title.TitleOnEachPage);
    EXPECT_EQ(s.Header.CenterSection.Color, clWhite);
    // The enum's underlying values are part of what gets stored, so its order is pinned here.
    EXPECT_EQ(static_cast<int>(TOverlayAlignToMode::atBottomRight), 2);
}

TEST(PrintOptions, OverlayListClampsIndicesAndNamesItems)
{
    TPrintPreviewOptions s;
    TOverlayImages& list = s.OverlayImages;
    // Deleting on an empty list is ignored rather than failing.
    list.Delete(0);  // nothing on an empty list
    list.Add()->Caption = QStringLiteral("B");
    // A negative index is clamped to 0, so "A" goes in front of "B".
    list.Insert(-5)->Caption = QStringLiteral("A");
    // An index past the end appends, giving the order A, B, C.
    list.Insert(list.Count() + 3)->Caption = QStringLiteral("C");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->Caption, QStringLiteral("A"));
    EXPECT_EQ(list.Items(2)->Caption, QStringLiteral("C"));
    // An index past the end deletes the last item: "C" goes and "B" stays at index 1.
    list.Delete(list.Count() + 3);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->Caption, QStringLiteral("B"));
    list.Items(0)->Caption.clear();
    // An empty caption falls back to "Item" followed by the item's index.
    EXPECT_EQ(list.Items(0)->DisplayName(), QStringLiteral("Item 0"));
    EXPECT_EQ(list.Items(1)->DisplayName(), QStringLiteral("B"));
}

TEST(PrintOptions, CopiesAreIndependent)
{
    TPrintPreviewOptions a;
    TOverlayImageEntity* item = a.OverlayImages.Add();
    item->Picture = PngPicture(qRgb(255, 0, 0));
    item->WidthMM = 40;
    item->AutoScaleOptions.OriginalPage_WidthMM = 297;
    a.Header.LeftSection.Picture = PngPicture(qRgb(0, 255, 0));
    a.Header.LeftSection.Font.Name = QStringLiteral("Tahoma");

    TPrintPreviewOptions b;
    b.OverlayImages.Add();
    b.OverlayImages.Add();
    // Assign replaces the two existing items, so b ends up with exactly one copied item.
    b.OverlayImages.Assign(&a.OverlayImages);
    b.Header.Assign(&a.Header);
    ASSERT_EQ(b.OverlayImages.Count(), 1);
    EXPECT_EQ(b.OverlayImages.Items(0)->WidthMM, 40);
    EXPECT_EQ(b.OverlayImages.Items(0)->AutoScaleOptions.OriginalPage_WidthMM, 297);
    // The copy belongs to b's list, not to the source's list.
    EXPECT_EQ(b.OverlayImages.Items(0)->Collection(), &b.OverlayImages);
    EXPECT_EQ(b.Header.LeftSection.Font.Name, QStringLiteral("Tahoma"));

    // Changing b's picture and clearing b's header picture must leave a's pictures untouched.
    b.OverlayImages.Items(0)->Picture = PngPicture(qRgb(0, 0, 255));
    b.Header.LeftSection.Picture.Clear();
    EXPECT_EQ(a.OverlayImages.Items(0)->Picture.Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_FALSE(a.Header.LeftSection.Picture.Empty());

    // Assigning nothing changes nothing.
    b.OverlayImages.Items(0)->Assign(nullptr);
    EXPECT_EQ(b.OverlayImages.Items(0)->WidthMM, 40);
}

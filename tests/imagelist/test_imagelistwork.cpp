// The image list editor's working list: strips, reordering, replacing, rebuilding, export.
#include "imagelist.h"
#include "imagelistwork.h"
#include "messages.h"

#include <gtest/gtest.h>

namespace {

QImage Filled(int w, int h, QRgb rgb)
{
    // RGB888 has no alpha, so every pixel is opaque.
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor::fromRgb(rgb));
    return image;
}

// A strip of w/16 squares, square i coloured (i+1)*10 in red.
QImage Strip(int squares)
{
    QImage image(16 * squares, 16, QImage::Format_RGB888);
    for (int i = 0; i < squares; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(16 * i + x, y, qRgb((i + 1) * 10, 0, 0));
    return image;
}

// A list whose images are told apart by their red value: image i has red i. The bottom-left
// pixel, white, becomes the transparent colour.
TImageListWork Numbered(int count)
{
    TImageListWork work;
    TSplitAnswer answer = TSplitAnswer::Ask;
    for (int i = 0; i < count; ++i) {
        QImage image = Filled(16, 16, qRgb(i, 0, 0));
        // Only this corner differs, so the centre pixel still carries the image number.
        image.setPixel(0, 15, qRgb(255, 255, 255));
        // A 16x16 picture fits the cell exactly, so no split question is asked.
        work.AddBitmapImage(image, QString(), false, answer, false);
    }
    return work;
}

std::vector<int> Order(const TImageListWork& work)
{
    std::vector<int> order;
    for (const TWorkImage& image : work.Images)
        order.push_back(qRed(image.Cell.pixel(8, 8)));
    return order;
}

} // namespace

TEST(ImageListWork, LargePicturesAreSplitOnYesAndStretchedOnNo)
{
    const struct {
        int reply;
        std::vector<int> reds; // red of each added image's centre
    } cases[] = {
        {mrYes, {10, 20, 30}},
        {mrNo, {20}}, // stretched: the middle square lands in the centre
    };
    for (const auto& c : cases) {
        TImageListWork work;
        QStringList asked;
        // Receives the file name without its folder and the number of cells the picture would
        // give.
        work.AskSplit = [&](const QString& name, int count) {
            asked << QStringLiteral("%1:%2").arg(name).arg(count);
            return c.reply;
        };
        TSplitAnswer answer = TSplitAnswer::Ask;
        work.AddBitmapImage(Strip(3), QStringLiteral("/some/where/strip.bmp"), false, answer, false);
        EXPECT_EQ(asked, QStringList{"strip.bmp:3"});
        EXPECT_EQ(Order(work), c.reds);
        EXPECT_EQ(answer, TSplitAnswer::Ask) << "a plain Yes or No is not remembered";
    }

    // Small pictures are never asked about: 20 x 20 is stretched, 10 x 10 centred with a clear border.
    TImageListWork work;
    // Fails the test if a question is asked at all.
    work.AskSplit = [](const QString&, int) -> int { ADD_FAILURE() << "asked"; return mrNo; };
    TSplitAnswer answer = TSplitAnswer::Ask;
    work.AddBitmapImage(Filled(20, 20, qRgb(1, 2, 3)), QString(), false, answer, false);
    work.AddBitmapImage(Filled(10, 10, qRgb(1, 2, 3)), QString(), false, answer, false);
    // The search-result flag keeps a wide picture as one fitted image without asking.
    work.AddBitmapImage(Strip(4), QString(), true, answer, false); // a search result is one image
    ASSERT_EQ(work.Count(), 3);
    EXPECT_EQ(work.Images[0].Info->Option, cfStretch);
    EXPECT_EQ(work.Images[1].Info->Option, cfCentre);
    // The centred 10x10 picture leaves a transparent border in the 16x16 cell.
    EXPECT_EQ(qAlpha(work.ListImage(1).pixel(0, 0)), 0);
    EXPECT_EQ(work.ListImage(1).pixel(8, 8), qRgb(1, 2, 3));
    EXPECT_EQ(work.Images[2].Info->Image.size(), QSize(16, 16)) << "a search result keeps the fitted picture";
}

TEST(ImageListWork, YesToAllAnswersTheRestOfTheImport)
{
    TImageListWork work;
    int questions = 0;
    work.AskSplit = [&](const QString&, int) {
        ++questions;
        // Yes to all is stored in the shared answer, so the second strip is split without a
        // question: 2 plus 3 gives 5 images.
        return mrYesToAll;
    };
    TSplitAnswer answer = TSplitAnswer::Ask;
    work.AddBitmapImage(Strip(2), QString(), false, answer, false);
    work.AddBitmapImage(Strip(3), QString(), false, answer, false);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(work.Count(), 5);
    // A fresh answer variable starts a new import, so the next strip asks again.
    TSplitAnswer next = TSplitAnswer::Ask; // the next import asks again
    work.AddBitmapImage(Strip(2), QString(), false, next, false);
    EXPECT_EQ(questions, 2);
}

TEST(ImageListWork, DraggingMovesTheSelectedImagesBeforeTheTarget)
{
    const struct {
        std::vector<int> selected;
        int target;
        std::vector<int> order;
        // placed holds the new positions of the moved images, which the caller can select.
        std::vector<int> placed;
    } cases[] = {
        {{1, 2}, 4, {0, 3, 1, 2, 4, 5}, {2, 3}},
        {{1, 2}, -1, {0, 3, 4, 5, 1, 2}, {4, 5}},
        {{4, 1}, 0, {1, 4, 0, 2, 3, 5}, {0, 1}},
        {{2}, 2, {0, 1, 2, 3, 4, 5}, {2}}, // onto itself
        {{}, 3, {0, 1, 2, 3, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        TImageListWork work = Numbered(6);
        EXPECT_EQ(work.MoveTo(c.selected, c.target), c.placed);
        EXPECT_EQ(Order(work), c.order);
    }
}

TEST(ImageListWork, DeletingSelectsTheFormerPositionOrTheLast)
{
    TImageListWork work = Numbered(5);
    // Deleting 3 and 1 from five images returns 1, the lowest deleted position, which still
    // exists.
    EXPECT_EQ(work.Delete({3, 1}), 1);
    EXPECT_EQ(Order(work), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(work.Delete({2}), 1) << "past the end: the last";
    // Once the list is empty, or the positions do not exist, -1 is returned and nothing is
    // selected.
    EXPECT_EQ(work.Delete({0, 1}), -1);
    EXPECT_EQ(work.Delete({7}), -1);
}

TEST(ImageListWork, ReplacingPutsTheNewImagesWhereTheFirstSelectedWas)
{
    // Replace = delete, set aside from the first selected position, add, append again.
    const struct {
        std::vector<int> selected;
        std::vector<int> order;
    } cases[] = {
        {{2, 5}, {0, 1, 100, 101, 102, 3, 4, 6, 7}},
        {{7}, {0, 1, 2, 3, 4, 5, 6, 100, 101, 102}}, // the last image: the new ones go last
    };
    for (const auto& c : cases) {
        TImageListWork work = Numbered(8);
        const int first = *std::min_element(c.selected.begin(), c.selected.end());
        work.Delete(c.selected);
        // For {2,5}: the list becomes [0,1,3,4,6,7], and TakeFrom(2) sets [3,4,6,7] aside and
        // leaves [0,1]. For {7}, nothing is set aside.
        auto aside = work.TakeFrom(first);
        TSplitAnswer answer = TSplitAnswer::Ask;
        for (int i = 100; i < 103; ++i)
            work.AddBitmapImage(Filled(16, 16, qRgb(i, 0, 0)), QString(), false, answer, false);
        work.Append(std::move(aside));
        EXPECT_EQ(Order(work), c.order);
    }
}

TEST(ImageListWork, RebuildingFitsImagesWithoutSourceByTheNewSize)
{
    TImageList list(16, 16);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // A picture from an existing list has no source info, so rebuilding must fit it from its cell
    // picture alone.
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    picture.setPixel(15, 15, qRgb(0, 0, 255));
    list.Add(picture);
    const struct {
        QSize size;
        TCellFit option;
    } cases[] = {{{32, 32}, cfCentre}, {{12, 12}, cfStretch}, {{16, 16}, cfCrop}};
    for (const auto& c : cases) {
        TImageListWork work;
        work.LoadFrom(list);
        EXPECT_FALSE(work.Images[0].Info);
        work.RebuildImages(c.size, true, false);
        ASSERT_TRUE(work.Images[0].Info);
        EXPECT_EQ(work.Images[0].Info->Option, c.option);
        EXPECT_EQ(work.Images[0].Cell.size(), c.size);
    }
    TImageListWork work;
    work.LoadFrom(list);
    work.RebuildImages({32, 32}, true, false);
    // Centred: the corner pixels sit 8 pixels in, the rest stays transparent.
    EXPECT_EQ(work.ListImage(0).pixel(8, 8), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(work.ListImage(0).pixel(0, 0)), 0);
    // With the second flag false and the third true, the list becomes alpha style and no source
    // info is kept.
    work.RebuildImages({32, 32}, false, true);
    EXPECT_TRUE(work.IsAlphaList());
    EXPECT_FALSE(work.Images[0].Info) << "without keeping, no info stays";
}

TEST(ImageListWork, ApplyWritesAnIndependentCopyOfSizeStyleAndPictures)
{
    TImageListWork work = Numbered(3);
    TImageList list(8, 8);
    // SaveTo replaces the list's 8x8 size with the working list's 16x16.
    work.SaveTo(list);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Width(), 16);
    EXPECT_FALSE(list.Alpha());
    work.Delete({0});
    EXPECT_EQ(list.Count(), 3) << "the edited list changes only on write-back";
    work.RebuildImages({24, 24}, true, true);
    work.SaveTo(list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Width(), 24);
    EXPECT_TRUE(list.Alpha());

    TImageListWork again;
    again.LoadFrom(list);
    EXPECT_TRUE(again.IsAlphaList());
    // Image 0 was deleted before the second write-back, so the reloaded list holds numbers 1 and
    // 2.
    EXPECT_EQ(Order(again), (std::vector<int>{1, 2}));
}

TEST(ImageListWork, ExportLaysImagesOutInRowsOfTheLargestDivisor)
{
    const struct {
        int count;
        int rows;
    } cases[] = {{1, 1}, {2, 1}, {6, 2}, {7, 1}, {12, 3}, {16, 4}, {18, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ExportRows(c.count), c.rows) << c.count;

    TImageListWork work = Numbered(6);
    // The images are laid out in list order whatever order the indices are given in: 0, 1 and 2 on
    // the top row and 3, 4 and 5 below.
    const QImage picture = work.ExportPicture({5, 0, 1, 2, 3, 4});
    ASSERT_EQ(picture.size(), QSize(48, 32));
    EXPECT_EQ(qRed(picture.pixel(8, 8)), 0);
    EXPECT_EQ(qRed(picture.pixel(40, 8)), 2);
    EXPECT_EQ(qRed(picture.pixel(8, 24)), 3);
    EXPECT_EQ(qRed(picture.pixel(40, 24)), 5);
}

TEST(ImageListWork, KeywordHistoryMovesRepeatsToTheTopAndKeepsTen)
{
    QStringList history;
    for (int i = 0; i < 12; ++i)
        history = PushKeyword(history, QString::number(i));
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), QStringLiteral("11"));
    // A keyword already present moves to the top instead of being added twice.
    history = PushKeyword(history, QStringLiteral("5"));
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), QStringLiteral("5"));
    EXPECT_EQ(history.count(QStringLiteral("5")), 1);
}

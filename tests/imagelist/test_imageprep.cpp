// Fitting and converting pictures into cells of the image list editor.
#include "imageprep.h"

#include <gtest/gtest.h>

namespace {
// Builds a w×h picture in the given format with every pixel set to argb, keeping its alpha so that
// ARGB pictures can carry part-transparent pixels.
QImage Filled(int w, int h, QRgb argb, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(QColor::fromRgba(argb));
    return image;
}
} // namespace

TEST(ImagePrep, PlainStyleBlendsAlphaOverWhite)
{
    // Each case pairs an input pixel with the RGB888 pixel expected in the plain style. Half alpha
    // blends red toward white, so green and blue land near the middle. Alpha 20 is clear enough
    // that the cell takes the transparent colour instead of a blend. Full alpha passes through
    // unchanged.
    const struct {
        QRgb in;
        QRgb out;
    } cases[] = {
        {qRgba(255, 0, 0, 128), qRgb(253, 126, 126)},
        {qRgba(255, 0, 0, 20), kFuchsia | 0xFF000000}, // transparent
        {qRgba(10, 20, 30, 255), qRgb(10, 20, 30)},
    };
    for (const auto& c : cases) {
        // kMaskUndecided lets RenderCell choose the transparent colour itself, and every case
        // expects it to settle on kFuchsia.
        QRgb mask = kMaskUndecided;
        const QImage cell = RenderCell(Filled(16, 16, c.in), {16, 16}, 0, 0, cfCrop, mask, false);
        EXPECT_EQ(cell.format(), QImage::Format_RGB888);
        EXPECT_EQ(cell.pixel(5, 5), c.out) << std::hex << c.in;
        EXPECT_EQ(mask, kFuchsia);
    }
}

TEST(ImagePrep, AlphaStyleMakesTheTransparentColourClear)
{
    QImage plain = Filled(4, 4, qRgb(0, 0, 255), QImage::Format_RGB888);
    plain.setPixel(1, 1, qRgb(255, 0, 0));
    plain.setPixel(2, 2, qRgb(255, 0, 1));
    // The transparent colour is compared on RGB only, so the alpha byte is stripped. Pixel
    // (255,0,1) differs by one blue step and must stay opaque.
    QRgb mask = qRgb(255, 0, 0) & 0xFFFFFF;
    const QImage cell = RenderCell(plain, {4, 4}, 0, 0, cfCrop, mask, true);
    ASSERT_EQ(cell.format(), QImage::Format_ARGB32);
    EXPECT_EQ(cell.pixel(1, 1), 0u);
    EXPECT_EQ(cell.pixel(2, 2), qRgba(255, 0, 1, 255));
    EXPECT_EQ(cell.pixel(0, 0), qRgba(0, 0, 255, 255));
    // Without alpha support the alpha style is not used.
    QRgb undecided = kMaskUndecided;
    // The last argument turns alpha support off, so RenderCell falls back to the plain style
    // although the alpha style was asked for.
    EXPECT_EQ(RenderCell(plain, {4, 4}, 0, 0, cfCrop, undecided, true, false).format(), QImage::Format_RGB888);
    EXPECT_EQ(undecided, qRgb(0, 0, 255) & 0xFFFFFF) << "plain style takes the bottom-left pixel";
}

TEST(ImagePrep, FitsCropStretchAndCentre)
{
    // The 48×16 strip holds three 16×16 cells coloured red, green and red. Cell index 1 picks the
    // green one and index 2 the last red one.
    QImage strip = Filled(48, 16, qRgb(255, 0, 0), QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            strip.setPixel(x, y, qRgb(0, 255, 0));
    QRgb mask = kFuchsia;
    EXPECT_EQ(RenderCell(strip, {16, 16}, 1, 0, cfCrop, mask, false).pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(RenderCell(strip, {16, 16}, 2, 0, cfCrop, mask, false).pixel(8, 8), qRgb(255, 0, 0));

    const QImage small = Filled(10, 10, qRgb(0, 0, 255), QImage::Format_RGB888);
    // A 10×10 picture centred in a 16×16 cell gets (16−10)/2 = 3 border pixels on each side.
    // Pixels 3 through 12 show the picture, and pixels 2 and 13 keep the transparent colour.
    const QImage centred = RenderCell(small, {16, 16}, 0, 0, cfCentre, mask, false);
    EXPECT_EQ(centred.pixel(2, 2), kFuchsia | 0xFF000000) << "border stays transparent";
    EXPECT_EQ(centred.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(centred.pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_EQ(centred.pixel(13, 13), kFuchsia | 0xFF000000);
    // Stretching scales the 20×20 picture down to the whole 16×16 cell, so both corners carry
    // picture colour and no border is left.
    const QImage stretched = RenderCell(Filled(20, 20, qRgb(0, 0, 255), QImage::Format_RGB888), {16, 16}, 0, 0,
                                        cfStretch, mask, false);
    EXPECT_EQ(stretched.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(stretched.pixel(15, 15), qRgb(0, 0, 255));
}

TEST(ImagePrep, TransparentColourGuess)
{
    // A single-coloured picture yields kMaskUndecided. Once the top-right pixel is kFuchsia, the
    // guess becomes kFuchsia.
    QImage image = Filled(8, 6, qRgb(1, 2, 3), QImage::Format_RGB888);
    EXPECT_EQ(GuessTransparentColour(image), kMaskUndecided);
    image.setPixel(7, 0, kFuchsia);
    EXPECT_EQ(GuessTransparentColour(image), kFuchsia);
}

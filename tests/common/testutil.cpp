/*
 * Helpers the tests share. They make plain images and find the box a colour covers in one, and
 * build the path of a test data file. They wait until the picture cache has no decodings or
 * settling left, and count picture rows made on the window thread through a test hook. A reference
 * area resize and a PSNR serve to compare images. Screenshots are saved only when a folder is
 * named in the environment.
 */
#include "testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "picturecache.h"
#include "picturelayout.h"

namespace testutil {

QImage BlankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRect ColourBounds(const QImage& image, QRgb colour)
{
    // Converting first lets pixel() read any source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect bounds;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Each channel may be within 8 of the colour, so (250, 6, 3) counts as red; no match
            // leaves an empty rectangle.
            if (std::abs(qRed(p) - qRed(colour)) <= 8 && std::abs(qGreen(p) - qGreen(colour)) <= 8 &&
                std::abs(qBlue(p) - qBlue(colour)) <= 8)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

QString DataPath(const QString& relative)
{
    // Relative to QUORVATEL_TEST_DATA; when that is unset, the empty path stands for the current
    // folder.
    return QDir(qEnvironmentVariable("QUORVATEL_TEST_DATA")).filePath(relative);
}

void SettlePictures()
{
    // At most 20 rounds. It returns early only from the second round on, once nothing is decoding
    // or settling after the events have run.
    for (int round = 0; round < 20; ++round) {
        // The sizes a view waits for to hold have held: the test stands still.
        TPictureCache::Instance().SettleNow();
        TPictureCache::Instance().WaitForDecodings();
        QCoreApplication::processEvents();
        if (round > 0 && TPictureCache::Instance().Decodings() == 0 && TPictureCache::Instance().Settling() == 0)
            return;
    }
}

namespace {
// Atomic because the hook may run on any thread.
std::atomic<int> RowsOnWindowThread{0};
} // namespace

TWindowThreadDecodes::TWindowThreadDecodes()
{
    RowsOnWindowThread = 0;
    // Counts only calls made on the application's thread. Keep one object at a time, since the
    // count and the hook are shared.
    PictureRowHookForTests = [] {
        if (QThread::currentThread() == qApp->thread())
            ++RowsOnWindowThread;
    };
}

TWindowThreadDecodes::~TWindowThreadDecodes()
{
    PictureRowHookForTests = nullptr;
}

int TWindowThreadDecodes::Rows() const
{
    return RowsOnWindowThread.load();
}

// The image resized in one step, each pixel the average of the source area it covers (the
// fractions of pixels at its edges weighted by how much of them it covers).
QImage AreaResize(const QImage& ASource, QSize ASize)
{
    const QImage src = ASource.convertToFormat(QImage::Format_RGB32);
    QImage out(ASize, QImage::Format_RGB32);
    // Source pixels per output pixel: 3 to 2 gives 1.5, so output pixel 0 takes source pixel 0
    // whole and half of pixel 1, with weights 1 and 0.5.
    const double fx = static_cast<double>(src.width()) / ASize.width();
    const double fy = static_cast<double>(src.height()) / ASize.height();
    for (int y = 0; y < ASize.height(); ++y)
        for (int x = 0; x < ASize.width(); ++x) {
            double sum[3] = {0, 0, 0};
            double area = 0;
            for (int sy = static_cast<int>(y * fy); sy < std::min<double>(src.height(), (y + 1) * fy); ++sy)
                for (int sx = static_cast<int>(x * fx); sx < std::min<double>(src.width(), (x + 1) * fx); ++sx) {
                    const double w = (std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx)) *
                                     (std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy));
                    const QRgb p = src.pixel(sx, sy);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                    area += w;
                }
            out.setPixel(x, y, qRgb(qRound(sum[0] / area), qRound(sum[1] / area), qRound(sum[2] / area)));
        }
    return out;
}

double Psnr(const QImage& A, const QImage& B)
{
    double squares = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y);
            const QRgb b = B.pixel(x, y);
            for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                squares += d * d;
        }
    // Mean square error over all three channels of every pixel, with B read at A's size.
    const double mse = squares / (3.0 * A.width() * A.height());
    // Identical images give 99 in place of infinity; an MSE of 1 gives about 48.1 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

QString ScreenshotDir()
{
    return qEnvironmentVariable("QUORVATEL_SCREENSHOT_DIR");
}

bool SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = ScreenshotDir();
    // With no folder named, nothing is saved and the call counts as success.
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

bool SaveScreenshot(QWidget* widget, const QString& name)
{
    if (ScreenshotDir().isEmpty())
        return true;
    widget->ensurePolished();
    // A hidden widget is sized and shown off screen so that grab draws it; processing the events
    // lets it lay out and paint first.
    if (!widget->isVisible()) {
        widget->adjustSize();
        widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        widget->show();
    }
    QApplication::processEvents();
    return SaveScreenshot(widget->grab().toImage(), name);
}

} // namespace testutil

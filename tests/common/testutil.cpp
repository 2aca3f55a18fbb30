#include "testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QWidget>
#include <atomic>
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
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect bounds;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= 8 && std::abs(qGreen(p) - qGreen(colour)) <= 8 &&
                std::abs(qBlue(p) - qBlue(colour)) <= 8)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

QString DataPath(const QString& relative)
{
    return QDir(qEnvironmentVariable("QUORVATEL_TEST_DATA")).filePath(relative);
}

void SettlePictures()
{
    for (int round = 0; round < 20; ++round) {
        TPictureCache::Instance().WaitForDecodings();
        QCoreApplication::processEvents();
        if (round > 0 && TPictureCache::Instance().Decodings() == 0)
            return;
    }
}

namespace {
std::atomic<int> RowsOnWindowThread{0};
} // namespace

TWindowThreadDecodes::TWindowThreadDecodes()
{
    RowsOnWindowThread = 0;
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

QString ScreenshotDir()
{
    return qEnvironmentVariable("QUORVATEL_SCREENSHOT_DIR");
}

bool SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = ScreenshotDir();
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
    if (!widget->isVisible()) {
        widget->adjustSize();
        widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        widget->show();
    }
    QApplication::processEvents();
    return SaveScreenshot(widget->grab().toImage(), name);
}

} // namespace testutil

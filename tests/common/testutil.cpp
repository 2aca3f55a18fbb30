#include "testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include "picturecache.h"

namespace testutil {

QImage BlankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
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

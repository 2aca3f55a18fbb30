#include "testutil.h"

#include <QDir>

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

} // namespace testutil

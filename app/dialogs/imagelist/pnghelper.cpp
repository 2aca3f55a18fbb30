#include "pnghelper.h"

#include <QImage>
#include <QImageReader>

namespace {

bool gAvailable = true;

int Convert(const QString& source, const char* sourceFormat, const QString& target, const char* targetFormat)
{
    if (!gAvailable)
        return 0;
    QImageReader reader(source, sourceFormat);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return 0;
    return image.save(target, targetFormat) ? 1 : 0;
}

} // namespace

bool PngHelperAvailable()
{
    return gAvailable;
}

void SetPngHelperAvailableForTest(bool available)
{
    gAvailable = available;
}

int ConvertPngFileToBmp(const QString& pngFile, const QString& bmpFile)
{
    return Convert(pngFile, "png", bmpFile, "bmp");
}

int ConvertBmpFileToPng(const QString& bmpFile, const QString& pngFile)
{
    return Convert(bmpFile, "bmp", pngFile, "png");
}

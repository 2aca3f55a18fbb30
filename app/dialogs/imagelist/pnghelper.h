#pragma once

#include <QString>

// The PNG <-> bitmap conversions of the image list editor. They run on Qt's own image codecs,
// so the helper is always present; the "missing" switch exists so that the callers' paths for
// a helper that cannot convert stay testable.
bool PngHelperAvailable();
void SetPngHelperAvailableForTest(bool available);

class QImage;
// Reads a picture file of the given format ("png", "bmp", "ico") whatever its content claims,
// refusing pictures too large to be icons; null when it cannot be read.
QImage ReadPictureFile(const QString& fileName, const char* format);
// Writes a bitmap file: 32-bit with its alpha channel when the picture has one, else 24-bit.
bool SaveBitmapFile(const QImage& image, const QString& bmpFile);

// Both return non-zero on success and 0 when the source cannot be read or the target written.
int ConvertPngFileToBmp(const QString& pngFile, const QString& bmpFile);
int ConvertBmpFileToPng(const QString& bmpFile, const QString& pngFile);

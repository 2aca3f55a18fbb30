#include "jpegcodec.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back
// to DecodeJpeg, the only frame between the library calls and the jump target, so no
// destructor is skipped.
struct TJpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

// Warnings (a damaged tail, extraneous bytes) do not stop the decoding.
void JpegOutputMessage(j_common_ptr) {}

} // namespace

bool DecodeJpeg(const QByteArray& bytes, QImage& image, qint64 AMaxFullPixels, qint64 AMaxScaledPixels)
{
    if (bytes.size() < 4)
        return false;
    // Everything with a destructor is made before the jump target.
    QImage decoded;
    jpeg_decompress_struct cinfo{};
    TJpegErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.output_message = JpegOutputMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    const qint64 fullPixels = static_cast<qint64>(cinfo.image_width) * cinfo.image_height;
    const bool scaled = AMaxFullPixels > 0 && AMaxScaledPixels > 0 && fullPixels > AMaxFullPixels;
    if (scaled) {
        // The decoder scales by 1/2, 1/4 or 1/8 as it goes; what is still larger is scaled
        // down below once decoded.
        cinfo.scale_num = 1;
        cinfo.scale_denom = 8;
        for (unsigned d = 1; d <= 8; d *= 2)
            if (fullPixels / (static_cast<qint64>(d) * d) <= AMaxScaledPixels) {
                cinfo.scale_denom = d;
                break;
            }
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    if (width <= 0 || height <= 0 || components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    decoded = QImage(width, height, cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (decoded.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // CMYK scanlines are read into a row of their own, then converted pixel by pixel.
    QByteArray cmykLine(cmyk ? width * 4 : 0, '\0');
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(cmykLine.data()) : decoded.scanLine(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            auto* out = reinterpret_cast<QRgb*>(decoded.scanLine(y));
            const auto* in = reinterpret_cast<const unsigned char*>(cmykLine.constData());
            // Adobe writes inverted ink values: 255 means no ink.
            for (int x = 0; x < width; ++x, in += 4) {
                const int k = in[3];
                out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    const qint64 pixels = static_cast<qint64>(width) * height;
    if (scaled && pixels > AMaxScaledPixels) {
        const double f = std::sqrt(static_cast<double>(AMaxScaledPixels) / static_cast<double>(pixels));
        decoded = decoded.scaled(std::max(1, static_cast<int>(width * f)), std::max(1, static_cast<int>(height * f)),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = decoded;
    return true;
}

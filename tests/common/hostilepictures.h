#pragma once

// Pictures whose headers declare far more than their few bytes hold, as a hostile or damaged
// file carries them: real small pictures with the size in their header rewritten.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace hostile {

// A JPEG of AWidth x AHeight written by libjpeg from ARow(y), the interleaved samples of row y
// (3 per pixel, 4 for CMYK); ASettings changes the defaults before the compression starts.
inline QByteArray WriteJpeg(int AWidth, int AHeight, J_COLOR_SPACE ASpace,
                            const std::function<void(jpeg_compress_struct&)>& ASettings,
                            const std::function<const unsigned char*(JDIMENSION)>& ARow)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(AWidth);
    cinfo.image_height = static_cast<JDIMENSION>(AHeight);
    cinfo.input_components = ASpace == JCS_CMYK ? 4 : 3;
    cinfo.in_color_space = ASpace;
    jpeg_set_defaults(&cinfo);
    ASettings(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<unsigned char*>(ARow(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return bytes;
}

// A JPEG of AWidth x AHeight written by libjpeg from a grey ramp: progressive or baseline, its
// colour sampled 2 x 2 (as cameras write) or not at all (AFullColour).
inline QByteArray JpegBytes(int AWidth, int AHeight, bool AProgressive, bool AFullColour = false)
{
    std::vector<unsigned char> row(static_cast<size_t>(AWidth) * 3);
    return WriteJpeg(
        AWidth, AHeight, JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            if (AFullColour)
                cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
            if (AProgressive)
                jpeg_simple_progression(&cinfo);
        },
        [&](JDIMENSION y) {
            for (int x = 0; x < AWidth; ++x)
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<unsigned char>((x + y) % 256);
            return row.data();
        });
}

// The JPEG with its frame header (baseline or progressive) declaring AWidth x AHeight.
inline QByteArray JpegDeclaring(QByteArray AJpeg, int AWidth, int AHeight)
{
    for (qsizetype i = 2; i + 9 < AJpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(AJpeg[i + 1]);
        if (static_cast<unsigned char>(AJpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // FF Cn, length (2), precision (1), height (2), width (2)
            AJpeg[i + 5] = static_cast<char>(AHeight >> 8);
            AJpeg[i + 6] = static_cast<char>(AHeight & 0xFF);
            AJpeg[i + 7] = static_cast<char>(AWidth >> 8);
            AJpeg[i + 8] = static_cast<char>(AWidth & 0xFF);
            return AJpeg;
        }
    }
    return AJpeg;
}

inline uint32_t Crc32(const char* AData, qsizetype ALength)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < ALength; ++i) {
        crc ^= static_cast<unsigned char>(AData[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG with its header chunk declaring AWidth x AHeight (its check sum made to match).
inline QByteArray PngDeclaring(QByteArray APng, uint32_t AWidth, uint32_t AHeight)
{
    // Signature (8), length (4), "IHDR", width (4), height (4), 5 more bytes, CRC (4).
    const auto put = [&APng](qsizetype at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            APng[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
    };
    put(16, AWidth);
    put(20, AHeight);
    put(29, Crc32(APng.constData() + 12, 17));
    return APng;
}

} // namespace hostile

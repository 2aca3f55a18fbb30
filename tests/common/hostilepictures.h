#pragma once

// Pictures whose headers declare far more than their few bytes hold, as a hostile or damaged
// file carries them: real small pictures with the size in their header rewritten.

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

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

// A photo as a camera takes one: soft gradients of colour with a fine texture of a few pixels'
// period over them, which a picture held a pixel off, or squeezed without averaging, shows.
inline QImage Photo(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    const auto channel = [](double c) { return static_cast<int>(std::clamp(c, 0.0, 255.0)); };
    for (int y = 0; y < AHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < AWidth; ++x) {
            const double u = x, v = y;
            row[x] = qRgb(channel(128 + 70 * std::sin(u / 97 + v / 131) + 35 * std::sin(u / 7.3) * std::cos(v / 8.1)),
                          channel(120 + 60 * std::cos(u / 61 - v / 83) + 30 * std::sin((u + v) / 6.7)),
                          channel(130 + 70 * std::sin(v / 53) + 25 * std::cos(u / 9.3 - v / 5.9)));
        }
    }
    return image;
}

// A JPEG of the image written by libjpeg at AQuality, baseline or progressive, its colour
// sampled 2 x 2 as cameras write.
inline QByteArray JpegOf(const QImage& AImage, bool AProgressive, int AQuality = 95)
{
    const QImage image = AImage.convertToFormat(QImage::Format_RGB888);
    return WriteJpeg(
        image.width(), image.height(), JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, AQuality, TRUE);
            if (AProgressive)
                jpeg_simple_progression(&cinfo);
        },
        [&](JDIMENSION y) { return image.constScanLine(static_cast<int>(y)); });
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

// A PNG chunk of AType holding AData, its check sum made to match.
inline QByteArray PngChunk(const QByteArray& AType, const QByteArray& AData)
{
    QByteArray chunk(4, '\0');
    for (int k = 0; k < 4; ++k)
        chunk[k] = static_cast<char>((AData.size() >> (24 - 8 * k)) & 0xFF);
    chunk += AType + AData;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), static_cast<uInt>(chunk.size() - 4));
    for (int k = 0; k < 4; ++k)
        chunk += static_cast<char>((crc >> (24 - 8 * k)) & 0xFF);
    return chunk;
}

// The PNG with AChunks right after its header chunk.
inline QByteArray PngWithChunks(const QByteArray& APng, const QByteArray& AChunks)
{
    return APng.left(33) + AChunks + APng.mid(33);
}

inline QByteArray Deflated(const QByteArray& AText)
{
    uLongf size = compressBound(static_cast<uLong>(AText.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(AText.constData()),
              static_cast<uLong>(AText.size()), Z_BEST_SPEED);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// The PNG with its image data in one chunk in place of the first, the zlib stream of it as
// AChange leaves it (the chunk's check sum made to match): how a damaged stream is made.
inline QByteArray PngWithImageData(const QByteArray& APng, const std::function<void(QByteArray&)>& AChange)
{
    const auto be32 = [&](qsizetype at) {
        return static_cast<qsizetype>(static_cast<unsigned char>(APng[at])) << 24 |
               static_cast<unsigned char>(APng[at + 1]) << 16 | static_cast<unsigned char>(APng[at + 2]) << 8 |
               static_cast<unsigned char>(APng[at + 3]);
    };
    QByteArray before = APng.left(8), after, data;
    for (qsizetype at = 8; at + 12 <= APng.size();) {
        const qsizetype length = be32(at);
        const QByteArray chunk = APng.mid(at, 12 + length);
        if (APng.mid(at + 4, 4) == "IDAT")
            data += chunk.mid(8, length);
        else
            (data.isEmpty() ? before : after) += chunk;
        at += 12 + length;
    }
    AChange(data);
    return before + PngChunk("IDAT", data) + after;
}

// The offset of a GIF's first image descriptor, past its screen, its palette and the
// extensions before it (a GIF written by WriteGif).
inline qsizetype GifFirstImage(const QByteArray& AGif)
{
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(AGif[at]); };
    qsizetype at = 13 + ((byte(10) & 0x80) ? qsizetype(3) << ((byte(10) & 7) + 1) : 0);
    while (byte(at) == 0x21) {
        for (at += 2; byte(at) != 0; at += 1 + byte(at)) {
        }
        ++at;
    }
    return at;
}

// The GIF of one image (from WriteGif) made an animation of AFrames frames: what follows its
// palette (the graphic control, the image) repeated before the trailer.
inline QByteArray GifFrames(const QByteArray& AGif, int AFrames)
{
    const qsizetype screen = 13 + ((AGif[10] & 0x80) ? qsizetype(3) << ((AGif[10] & 7) + 1) : 0);
    return AGif.left(screen) + AGif.mid(screen, AGif.size() - 1 - screen).repeated(AFrames) + ';';
}

// A text chunk of AType ("tEXt", "zTXt" or "iTXt") under AKey. ABody is the text as the
// chunk stores it: deflated already for zTXt, and for iTXt when ACompressed says so.
inline QByteArray PngTextChunk(const QByteArray& AType, const QByteArray& AKey, const QByteArray& ABody,
                               bool ACompressed = false)
{
    QByteArray data = AKey + '\0';
    if (AType == "zTXt")
        data += '\0';  // deflate
    else if (AType == "iTXt")
        data += QByteArray(ACompressed ? "\1\0" : "\0\0", 2) + "en" + '\0' + '\0';
    return PngChunk(AType, data + ABody);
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

// The progressive JPEG with its last scan (from its start-of-scan marker to the end of
// image) repeated AExtra times more: libjpeg reads each again, as a scan that refines nothing.
inline QByteArray JpegWithExtraScans(const QByteArray& AJpeg, int AExtra)
{
    const qsizetype last = AJpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = AJpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    const QByteArray scan = AJpeg.mid(last, end - last);
    QByteArray bytes = AJpeg.left(end);
    for (int i = 0; i < AExtra; ++i)
        bytes += scan;
    return bytes + AJpeg.mid(end);
}

// The GIF with its logical screen declared AWidth x AHeight.
inline QByteArray GifDeclaringScreen(QByteArray AGif, int AWidth, int AHeight)
{
    AGif[6] = static_cast<char>(AWidth & 0xFF);
    AGif[7] = static_cast<char>(AWidth >> 8);
    AGif[8] = static_cast<char>(AHeight & 0xFF);
    AGif[9] = static_cast<char>(AHeight >> 8);
    return AGif;
}

// A BMP of AWidth x AHeight, 8 bits a pixel run-length coded: two colours, each row one run of
// red and one of blue, so that a few bytes a row make the whole picture.
inline QByteArray Rle8Bmp(int AWidth, int AHeight)
{
    QByteArray data;
    for (int y = 0; y < AHeight; ++y) {
        for (int x = 0; x < AWidth; x += 255) {
            data += static_cast<char>(std::min(255, AWidth - x));
            data += static_cast<char>(x < AWidth / 2 ? 0 : 1);
        }
        data += QByteArray("\0\0", 2);  // end of row
    }
    data += QByteArray("\0\1", 2);  // end of picture
    const auto le32 = [](quint32 v) {
        return QByteArray(1, static_cast<char>(v & 0xFF)) + static_cast<char>((v >> 8) & 0xFF) +
               static_cast<char>((v >> 16) & 0xFF) + static_cast<char>(v >> 24);
    };
    const quint32 offset = 14 + 40 + 2 * 4;
    QByteArray bytes = "BM" + le32(offset + data.size()) + le32(0) + le32(offset);
    bytes += le32(40) + le32(AWidth) + le32(AHeight) + QByteArray("\1\0\x08\0", 4) + le32(1) + le32(data.size()) +
             le32(2835) + le32(2835) + le32(2) + le32(2);
    bytes += QByteArray("\0\0\xff\0\xff\0\0\0", 8);  // red, blue (BGRA)
    return bytes + data;
}

// A PNG written by libpng from AImage, of ADepth (8 or 16) bits a channel, interlaced or not:
// grey for a grey image, a palette (with its clear colours) for an indexed one, RGB or RGBA
// otherwise.
inline QByteArray WritePng(const QImage& AImage, int ADepth, bool AInterlaced)
{
    const bool grey = AImage.format() == QImage::Format_Grayscale8 || AImage.format() == QImage::Format_Grayscale16;
    const bool palette = AImage.format() == QImage::Format_Indexed8;
    const bool alpha = AImage.hasAlphaChannel() && !palette;
    QImage rows;
    int colour = 0;
    if (grey) {
        rows = AImage.convertToFormat(ADepth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        colour = PNG_COLOR_TYPE_GRAY;
    } else if (palette) {
        rows = AImage;
        colour = PNG_COLOR_TYPE_PALETTE;
    } else {
        rows = AImage.convertToFormat(ADepth == 16 ? (alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64)
                                                   : (alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888));
        colour = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    }
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data),
                                                                static_cast<qsizetype>(length));
        },
        nullptr);
    png_set_compression_level(png, 1);
    // Pictures wider or taller than a million pixels too.
    png_set_user_limits(png, 0x7fffffffu, 0x7fffffffu);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()), static_cast<png_uint_32>(rows.height()),
                 palette ? 8 : ADepth, colour, AInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    std::vector<png_byte> clear;
    if (palette) {
        for (const QRgb c : rows.colorTable()) {
            entries.push_back({static_cast<png_byte>(qRed(c)), static_cast<png_byte>(qGreen(c)), static_cast<png_byte>(qBlue(c))});
            clear.push_back(static_cast<png_byte>(qAlpha(c)));
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_set_tRNS(png, info, clear.data(), static_cast<int>(clear.size()), nullptr);
    }
    png_write_info(png, info);
    if (ADepth == 16 && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(png);
    if (!grey && !palette && !alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // RGBX rows written as RGB
    std::vector<png_bytep> pointers;
    for (int y = 0; y < rows.height(); ++y)
        pointers.push_back(const_cast<png_bytep>(rows.constScanLine(y)));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A BMP of the parts given, in the order the format has them: file header, a header of
// AParts.Header bytes (12: the core header of OS/2 1.x), the masks after a 40-byte header for bit
// fields, the palette (3 bytes an entry after a core header, else 4), the rows.
struct TBmpParts {
    int Header = 40;
    int Width = 1;
    int Height = 1;
    int Bits = 24;
    int Compression = 0;  // 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    bool TopDown = false;
    std::vector<QRgb> Palette;
    uint32_t ColoursUsed = 0;
    uint32_t Masks[4] = {};  // red, green, blue, alpha
    QByteArray Rows;
};

inline QByteArray WriteBmp(const TBmpParts& AParts)
{
    const auto le = [](uint32_t v, int ABytes) {
        QByteArray b;
        for (int k = 0; k < ABytes; ++k)
            b += static_cast<char>((v >> (8 * k)) & 0xFF);
        return b;
    };
    QByteArray header;
    if (AParts.Header == 12) {
        header = le(12, 4) + le(AParts.Width, 2) + le(AParts.Height, 2) + le(1, 2) + le(AParts.Bits, 2);
    } else {
        const uint32_t height = AParts.TopDown ? 0u - static_cast<uint32_t>(AParts.Height) : AParts.Height;
        header = le(AParts.Header, 4) + le(AParts.Width, 4) + le(height, 4) + le(1, 2) + le(AParts.Bits, 2) +
                 le(AParts.Compression, 4) + le(AParts.Rows.size(), 4) + le(2835, 4) + le(2835, 4) +
                 le(AParts.ColoursUsed, 4) + le(0, 4);
        QByteArray masks;
        for (const uint32_t m : AParts.Masks)
            masks += le(m, 4);
        if (AParts.Header > 40)
            header += (masks + QByteArray(AParts.Header, '\0')).left(AParts.Header - 40);
        else if (AParts.Compression == 3 || AParts.Compression == 6)
            header += masks.left(AParts.Compression == 6 ? 16 : 12);
    }
    for (const QRgb c : AParts.Palette)
        header += le(c & 0xFFFFFF, AParts.Header == 12 ? 3 : 4);
    const uint32_t offset = 14 + static_cast<uint32_t>(header.size());
    return "BM" + le(offset + AParts.Rows.size(), 4) + le(0, 4) + le(offset, 4) + header + AParts.Rows;
}

// A GIF written by giflib: a screen with its global palette (none when empty) and background
// index, a graphic control with a transparent index (none when negative), and one image at
// Left, Top of AIndex(x, y) indexes, interlaced or not, with its own palette when given.
struct TGifParts {
    int ScreenWidth = 1;
    int ScreenHeight = 1;
    int Background = 0;
    std::vector<QRgb> Global;
    int Transparent = -1;
    int Left = 0;
    int Top = 0;
    int Width = 1;
    int Height = 1;
    bool Interlaced = false;
    std::vector<QRgb> Local;
    std::function<int(int, int)> Index = [](int, int) { return 0; };
};

inline QByteArray WriteGif(const TGifParts& AParts)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes,
                                [](GifFileType* g, const GifByteType* data, int length) {
                                    static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(data), length);
                                    return length;
                                },
                                &error);
    EGifSetGifVersion(gif, true);
    const auto map = [](const std::vector<QRgb>& AColours) -> ColorMapObject* {
        if (AColours.empty())
            return nullptr;
        int count = 2;
        while (count < static_cast<int>(AColours.size()))
            count *= 2;
        std::vector<GifColorType> colours(static_cast<size_t>(count), GifColorType{0, 0, 0});
        for (size_t i = 0; i < AColours.size(); ++i)
            colours[i] = {static_cast<GifByteType>(qRed(AColours[i])), static_cast<GifByteType>(qGreen(AColours[i])),
                          static_cast<GifByteType>(qBlue(AColours[i]))};
        return GifMakeMapObject(count, colours.data());
    };
    ColorMapObject* global = map(AParts.Global);
    ColorMapObject* local = map(AParts.Local);
    EGifPutScreenDesc(gif, AParts.ScreenWidth, AParts.ScreenHeight, 8, AParts.Background, global);
    if (AParts.Transparent >= 0) {
        GraphicsControlBlock control{};
        control.TransparentColor = AParts.Transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, AParts.Left, AParts.Top, AParts.Width, AParts.Height, AParts.Interlaced, local);
    std::vector<GifPixelType> line(static_cast<size_t>(AParts.Width));
    const auto put = [&](int y) {
        for (int x = 0; x < AParts.Width; ++x)
            line[x] = static_cast<GifPixelType>(AParts.Index(x, y));
        EGifPutLine(gif, line.data(), AParts.Width);
    };
    if (AParts.Interlaced) {
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < AParts.Height; y += step)
                put(y);
    } else {
        for (int y = 0; y < AParts.Height; ++y)
            put(y);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return bytes;
}

// A PNG of the parts given: AParts.Samples are every pixel's samples in order (a palette index,
// grey, grey and alpha, RGB or RGBA, each of Depth bits), packed into rows of Width pixels as
// the format packs them (16 bits high byte first), and each row filtered by None, Sub, Up,
// Average and Paeth in turn; a palette with the alphas of its first entries, or a transparent
// colour, when given.
struct TPngParts {
    int Width = 1;
    int Depth = 8;
    int Colour = 0;
    std::vector<uint16_t> Samples;
    std::vector<QRgb> Palette;  // PLTE, and tRNS of the alphas of its first PaletteAlphas entries
    int PaletteAlphas = 0;
    std::vector<uint16_t> Key;  // tRNS of a grey or RGB picture: grey, or R, G, B
};

inline QByteArray WriteFilteredPng(const TPngParts& AParts)
{
    const int channels = AParts.Colour == 2 ? 3 : AParts.Colour == 4 ? 2 : AParts.Colour == 6 ? 4 : 1;
    const qsizetype pixels = static_cast<qsizetype>(AParts.Samples.size()) / channels;
    const int height = static_cast<int>(pixels / AParts.Width);
    const qsizetype rowBytes = (static_cast<qsizetype>(AParts.Width) * channels * AParts.Depth + 7) / 8;
    const qsizetype bpp = std::max(1, channels * AParts.Depth / 8);
    const auto be = [](uint32_t v, int ABytes) {
        QByteArray b;
        for (int k = ABytes - 1; k >= 0; --k)
            b += static_cast<char>((v >> (8 * k)) & 0xFF);
        return b;
    };
    QByteArray filtered;
    std::vector<unsigned char> previous(static_cast<size_t>(rowBytes), 0), row(static_cast<size_t>(rowBytes));
    size_t next = 0;
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (qsizetype s = 0; s < AParts.Width * channels; ++s) {
            const uint16_t v = AParts.Samples[next++];
            if (AParts.Depth == 16) {
                row[static_cast<size_t>(2 * s)] = static_cast<unsigned char>(v >> 8);
                row[static_cast<size_t>(2 * s + 1)] = static_cast<unsigned char>(v & 0xFF);
            } else {
                const qsizetype bit = s * AParts.Depth;
                row[static_cast<size_t>(bit / 8)] |= static_cast<unsigned char>(v << (8 - AParts.Depth - bit % 8));
            }
        }
        const int filter = y % 5;
        filtered += static_cast<char>(filter);
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? row[static_cast<size_t>(i - bpp)] : 0, b = previous[static_cast<size_t>(i)];
            const int c = i >= bpp ? previous[static_cast<size_t>(i - bpp)] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            filtered += static_cast<char>(row[static_cast<size_t>(i)] - predicted[filter]);
        }
        previous = row;
    }
    QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8);
    bytes += PngChunk("IHDR", be(static_cast<uint32_t>(AParts.Width), 4) + be(static_cast<uint32_t>(height), 4) +
                                  static_cast<char>(AParts.Depth) + static_cast<char>(AParts.Colour) + QByteArray(3, '\0'));
    if (!AParts.Palette.empty()) {
        QByteArray entries, alphas;
        for (const QRgb c : AParts.Palette)
            entries += be(c & 0xFFFFFF, 3);
        for (int i = 0; i < AParts.PaletteAlphas; ++i)
            alphas += static_cast<char>(qAlpha(AParts.Palette[static_cast<size_t>(i)]));
        bytes += PngChunk("PLTE", entries);
        if (!alphas.isEmpty())
            bytes += PngChunk("tRNS", alphas);
    }
    if (!AParts.Key.empty()) {
        QByteArray key;
        for (const uint16_t k : AParts.Key)
            key += be(k, 2);
        bytes += PngChunk("tRNS", key);
    }
    return bytes + PngChunk("IDAT", Deflated(filtered)) + PngChunk("IEND", QByteArray());
}

// A 1-bit grey PNG of one column and AHeight rows, deflated as it is made (a few bytes a
// thousand rows): in the top half every fourth row is white, the rest black; the bottom half
// is white.
inline QByteArray TallOneBitPng(int AHeight)
{
    const auto be32 = [](uint32_t v) {
        QByteArray b;
        for (int k = 3; k >= 0; --k)
            b += static_cast<char>((v >> (8 * k)) & 0xFF);
        return b;
    };
    QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8);
    bytes += PngChunk("IHDR", be32(1) + be32(static_cast<uint32_t>(AHeight)) + QByteArray("\1\0\0\0\0", 5));
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::vector<unsigned char> rows(1 << 16), out(1 << 20);
    QByteArray data;
    for (int y = 0;;) {
        // Rows of a filter byte (none) and a byte of the pixel (its top bit).
        size_t n = 0;
        for (; n + 2 <= rows.size() && y < AHeight; n += 2, ++y) {
            rows[n] = 0;
            rows[n + 1] = y >= AHeight / 2 || y % 4 == 0 ? 0x80 : 0;
        }
        const bool last = y >= AHeight;
        z.next_in = rows.data();
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size() - z.avail_out));
        } while (z.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&z);
    // Image data chunks of at most 1 MB.
    for (qsizetype at = 0; at < data.size(); at += 1 << 20)
        bytes += PngChunk("IDAT", data.mid(at, 1 << 20));
    return bytes + PngChunk("IEND", QByteArray());
}

// A GIF of AWidth x AHeight (two colours) whose image data is ABlocks blocks of 255 bytes of
// LZW clear codes (3 bits each at the smallest code size) and nothing else: giflib resets its
// table for each and makes no pixel, so the whole of it is read inside the call for the first
// row. The data then ends without an end code, as the testers' file of 20 MB does.
inline QByteArray ClearCodesGif(int ABlocks, int AWidth = 1, int AHeight = 1)
{
    const auto le16 = [](int v) { return QByteArray(1, static_cast<char>(v & 0xFF)) + static_cast<char>(v >> 8); };
    QByteArray bytes = "GIF89a" + le16(AWidth) + le16(AHeight) + QByteArray::fromHex("f00000" "c81e1e" "1ea028");
    bytes += "," + le16(0) + le16(0) + le16(AWidth) + le16(AHeight) + QByteArray(1, '\0');
    bytes += '\x02';  // the smallest code size: clear code 4, three bits
    // Eight clear codes in three bytes: 100 100 100 ... from the lowest bit up.
    const QByteArray block = '\xff' + QByteArray::fromHex("244992").repeated(85);
    bytes += block.repeated(ABlocks);
    return bytes + QByteArray("\0;", 2);
}

// A 1 x 1 grey PNG carrying ACount compressed texts before its image data (keys k000, k001,
// ...), each inflating to AInflated bytes: small, however much its texts inflate to.
inline QByteArray PngWithCompressedTexts(int ACount, qsizetype AInflated)
{
    QImage pixel(1, 1, QImage::Format_Grayscale8);
    pixel.fill(128);
    const QByteArray body = Deflated(QByteArray(AInflated, 'A'));
    QByteArray chunks;
    for (int i = 0; i < ACount; ++i)
        chunks += PngTextChunk("zTXt", QByteArray("k") + QByteArray::number(i).rightJustified(3, '0'), body);
    return PngWithChunks(WritePng(pixel, 8, false), chunks);
}

// A grey PNG of AWidth x AHeight whose chunks are whole and whose image data inflates, but
// each of whose rows names a filter past Paeth: nothing before its decoder finds the damage,
// so it fails only once it is drawn.
inline QByteArray PngDamagedInItsRows(int AWidth, int AHeight)
{
    QImage grey(AWidth, AHeight, QImage::Format_Grayscale8);
    grey.fill(128);
    const QByteArray png = WritePng(grey, 8, false);
    QByteArray rows;
    for (int y = 0; y < AHeight; ++y)
        rows += '\x05' + QByteArray(AWidth, '\x80');
    const qsizetype from = png.indexOf("IDAT") - 4;
    const qsizetype to = png.indexOf("IEND") - 4;
    return png.left(from) + PngChunk("IDAT", Deflated(rows)) + png.mid(to);
}

} // namespace hostile

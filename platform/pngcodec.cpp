#include "pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

namespace {

// libpng reports a fatal error by calling the error function, which must not return: it
// jumps back to ReadHeader or ReadRows. Between those and the library's frames nothing holds
// a destructor, so the jump skips none; the objects that do live in DecodePngScaled's frame.
void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings (an ancillary chunk out of place, extra data after the image) do not stop it.
void PngWarning(png_structp, png_const_charp) {}

struct TSource {
    const png_byte* Next;
    size_t Left;
};

void ReadFromMemory(png_structp png, png_bytep AOut, size_t ALength)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    if (ALength > source->Left)
        png_error(png, "the picture breaks off");
    std::memcpy(AOut, source->Next, ALength);
    source->Next += ALength;
    source->Left -= ALength;
}

// Reads the header and sets up rows of 8-bit RGBA whatever the picture's own kind: palette
// and grey expanded, a transparent colour made alpha, 16 bits cut to 8, an opaque picture
// given alpha 255. False for an interlaced picture or a damaged header.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* AWidth, png_uint_32* AHeight, bool* AAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, AWidth, AHeight, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE)
        return false;
    *AAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!*AAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(*AWidth) * 4;
}

// Averages the full-size rows into the held image: each source column and row counts
// towards the one held column and row it falls in. Rows are first summed column by column,
// a channel to an array (a loop the compiler vectorises), and those sums folded into the
// held columns once per held row. With alpha the colours are summed premultiplied, so that
// the colour of clear pixels does not bleed into the rest.
class TBoxAverage {
public:
    TBoxAverage(png_uint_32 AFullWidth, png_uint_32 AFullHeight, QImage& AOut, bool AAlpha)
        : FOut(AOut), FFullHeight(AFullHeight), FAlpha(AAlpha), FRun(static_cast<size_t>(AOut.width())),
          FColumns(static_cast<size_t>(AFullWidth) * 4), FSum(static_cast<size_t>(AOut.width()) * 4)
    {
        const auto w = static_cast<uint64_t>(AOut.width());
        for (png_uint_32 x = 0; x < AFullWidth; ++x)
            ++FRun[static_cast<size_t>(x * w / AFullWidth)];
    }

    void AddRow(const png_byte* ARgba, png_uint_32 ARow)
    {
        const int row = static_cast<int>(static_cast<uint64_t>(ARow) * static_cast<uint64_t>(FOut.height()) / FFullHeight);
        if (row != FRow) {
            Emit();
            FRow = row;
        }
        ++FRows;
        const size_t n = FColumns.size() / 4;
        uint32_t* r = FColumns.data();
        uint32_t* g = r + n;
        uint32_t* b = g + n;
        uint32_t* a = b + n;
        if (FAlpha) {
            for (size_t x = 0; x < n; ++x) {
                const uint32_t alpha = ARgba[4 * x + 3];
                r[x] += ARgba[4 * x] * alpha;
                g[x] += ARgba[4 * x + 1] * alpha;
                b[x] += ARgba[4 * x + 2] * alpha;
                a[x] += alpha;
            }
        } else {
            for (size_t x = 0; x < n; ++x) {
                r[x] += ARgba[4 * x];
                g[x] += ARgba[4 * x + 1];
                b[x] += ARgba[4 * x + 2];
            }
        }
        // 65,536 rows of 255 * 255 still fit the column sums.
        if (++FPending == 65536)
            Fold();
    }

    // The held row being summed, averaged into the image. Multiplied by reciprocals: a
    // division a channel would cost more than the sums.
    void Emit()
    {
        if (FRows == 0)
            return;
        Fold();
        auto* out = reinterpret_cast<QRgb*>(FOut.scanLine(FRow));
        const double perRow = 1.0 / static_cast<double>(FRows);
        uint64_t* s = FSum.data();
        for (size_t x = 0; x < FRun.size(); ++x, s += 4) {
            const double f = perRow / FRun[x];
            // Premultiplied, each colour sum is of colour times alpha: over 255 as well.
            const double colour = FAlpha ? f / 255 : f;
            const int a = FAlpha ? static_cast<int>(static_cast<double>(s[3]) * f + 0.5) : 255;
            const auto avg = [colour, a](uint64_t v) {
                return std::min(a, static_cast<int>(static_cast<double>(v) * colour + 0.5));
            };
            out[x] = qRgba(avg(s[0]), avg(s[1]), avg(s[2]), a);
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        FRows = 0;
    }

private:
    // The column sums into the held columns' sums.
    void Fold()
    {
        if (FPending == 0)
            return;
        const size_t n = FColumns.size() / 4;
        const uint32_t* r = FColumns.data();
        const uint32_t* g = r + n;
        const uint32_t* b = g + n;
        const uint32_t* a = b + n;
        uint64_t* s = FSum.data();
        size_t x = 0;
        for (const uint32_t run : FRun) {
            uint64_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (const size_t end = x + run; x < end; ++x) {
                sr += r[x];
                sg += g[x];
                sb += b[x];
                sa += a[x];
            }
            s[0] += sr;
            s[1] += sg;
            s[2] += sb;
            s[3] += sa;
            s += 4;
        }
        std::fill(FColumns.begin(), FColumns.end(), 0);
        FPending = 0;
    }

    QImage& FOut;
    png_uint_32 FFullHeight;
    bool FAlpha;
    std::vector<uint32_t> FRun;      // source columns in each held column
    std::vector<uint32_t> FColumns;  // per channel, per source column: the rows' sums
    std::vector<uint64_t> FSum;      // per held column and channel
    int FRow = 0;                    // the held row being summed
    uint64_t FRows = 0;              // source rows summed into it
    uint32_t FPending = 0;           // of those, rows not yet folded
};

bool ReadRows(png_structp png, png_bytep ARow, png_uint_32 ARows, TBoxAverage* AAverage)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < ARows; ++y) {
        png_read_row(png, ARow, nullptr);
        AAverage->AddRow(ARow, y);
    }
    AAverage->Emit();
    return true;
}

} // namespace

TPngDecode DecodePngScaled(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image)
{
    image = QImage();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return TPngDecode::Damaged;
    png_infop info = png_create_info_struct(png);
    struct TFree {
        png_structp& Png;
        png_infop& Info;
        ~TFree() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    } free{png, info};
    if (!info)
        return TPngDecode::Damaged;
    TSource source{reinterpret_cast<const png_byte*>(bytes.constData()), static_cast<size_t>(bytes.size())};
    png_set_read_fn(png, &source, ReadFromMemory);
    // The chunks' own checksums still find damage; the zlib checksum over every inflated
    // byte would cost a tenth of the decoding again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
    if (!ReadHeader(png, info, &width, &height, &alpha) || static_cast<qint64>(width) != AFull.width() ||
        static_cast<qint64>(height) != AFull.height() || AHeld.width() < 1 || AHeld.height() < 1 ||
        AHeld.width() > AFull.width() || AHeld.height() > AFull.height())
        return TPngDecode::Damaged;
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return TPngDecode::Damaged;
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    TBoxAverage average(width, height, held, alpha);
    if (!ReadRows(png, row.data(), height, &average))
        return TPngDecode::Damaged;
    image = std::move(held);
    return TPngDecode::Decoded;
}

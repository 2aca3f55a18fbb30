#include "pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>

#include "boxaverage.h"
#include "decodecontrol.h"
#include "picturelayout.h"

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

// What libpng allocates, counted: each block carries its size ahead of it.
struct TPngMemory {
    size_t Held = 0;
    size_t Peak = 0;
};
constexpr size_t BlockHeader = alignof(std::max_align_t);

png_voidp PngMalloc(png_structp png, png_alloc_size_t ASize)
{
    auto* memory = static_cast<TPngMemory*>(png_get_mem_ptr(png));
    auto* block = static_cast<unsigned char*>(std::malloc(ASize + BlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &ASize, sizeof(ASize));
    memory->Held += ASize;
    memory->Peak = std::max(memory->Peak, memory->Held);
    return block + BlockHeader;
}

void PngFree(png_structp png, png_voidp APointer)
{
    if (!APointer)
        return;
    auto* block = static_cast<unsigned char*>(APointer) - BlockHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    static_cast<TPngMemory*>(png_get_mem_ptr(png))->Held -= size;
    std::free(block);
}

// No ancillary chunk but a transparent colour is read: libpng would inflate every text and
// keep it (and others: profiles, palettes of suggestions) with the picture, which nothing
// draws. They are passed over unread, checked only by their checksums; what libpng may take
// for one chunk or keep of them is bounded all the same. A chunk may be as long as a legend's
// text, so that a picture carrying one still decodes.
void IgnoreAncillaryChunks(png_structp png)
{
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, 1);
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(MaxPngTextBytes) + 65536);
}

struct TSource {
    const png_byte* Next;
    size_t Left;
    TDecodeControl* Control = nullptr;
    // The last row is being read: once it is made, the decoding ends without inflating what
    // may follow it (libpng would inflate the rest of the image data to its end, however long).
    bool LastRow = false;
    png_bytep Row = nullptr;
    bool Ended = false;
    bool Halted = false;
    // The pass and row being read, for the frame a jump comes back to.
    int Pass = 0;
    png_uint_32 Y = 0;
};

void ReadFromMemory(png_structp png, png_bytep AOut, size_t ALength)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    if (ALength > source->Left)
        png_error(png, "the picture breaks off");
    // Between blocks of image data, a decoding stopped or past its time gives up.
    if (source->Control && source->Control->Halted()) {
        source->Halted = true;
        png_longjmp(png, 1);
    }
    std::memcpy(AOut, source->Next, ALength);
    source->Next += ALength;
    source->Left -= ALength;
}

// Runs on every row once libpng has made it, before it finishes the row. The last row is
// taken here and the decoding ends at once.
void TakeLastRow(png_structp png, png_row_infop AInfo, png_bytep AData)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    if (!source->LastRow)
        return;
    std::memcpy(source->Row, AData, AInfo->rowbytes);
    source->Ended = true;
    png_longjmp(png, 1);
}

// Reads the header and sets up rows of 8-bit RGBA whatever the picture's own kind: palette
// and grey expanded, a transparent colour made alpha, 16 bits cut to 8, an opaque picture
// given alpha 255. An interlaced picture's rows come pass by pass, each of the pixels of its
// pass alone (AInterlaced). False for a damaged header.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* AWidth, png_uint_32* AHeight, bool* AAlpha,
                bool* AInterlaced)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, AWidth, AHeight, &depth, &colour, &interlace, nullptr, nullptr);
    *AInterlaced = interlace != PNG_INTERLACE_NONE;
    *AAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!*AAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_read_user_transform_fn(png, TakeLastRow);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(*AWidth) * 4;
}

// What a jump out of the reading means: the last row taken, a stop, or damage.
TPngDecode Jumped(const TSource& ASource)
{
    return ASource.Ended ? TPngDecode::Decoded : ASource.Halted ? TPngDecode::Stopped : TPngDecode::Damaged;
}

// Reads a row into ARow; the last one of the picture through TakeLastRow.
void ReadRow(png_structp png, png_bytep ARow, TSource& ASource, bool ALast)
{
    ASource.LastRow = ALast;
    ASource.Row = ARow;
    png_read_row(png, ARow, nullptr);
}

TPngDecode ReadRows(png_structp png, png_bytep ARow, png_uint_32 ARows, TBoxAverage* AAverage, TSource& ASource)
{
    // The row being read when a jump comes back here.
    // The row being read lives in ASource, outside this frame, so a jump back keeps it.
    ASource.Y = 0;
    if (setjmp(png_jmpbuf(png))) {
        const TPngDecode result = Jumped(ASource);
        if (result == TPngDecode::Decoded) {
            AAverage->AddRow(ARow, ASource.Y);
            AAverage->Emit();
        }
        return result;
    }
    for (; ASource.Y < ARows; ++ASource.Y) {
        if (DecodeHalted(ASource.Control))
            return TPngDecode::Stopped;
        ReadRow(png, ARow, ASource, ASource.Y + 1 == ARows);
        AAverage->AddRow(ARow, ASource.Y);
    }
    AAverage->Emit();
    return TPngDecode::Decoded;
}

// The last of the seven passes that has pixels: its last row is the picture's last.
int LastPass(png_uint_32 AWidth, png_uint_32 AHeight)
{
    int pass = 6;
    while (pass > 0 && (PNG_PASS_COLS(AWidth, pass) == 0 || PNG_PASS_ROWS(AHeight, pass) == 0))
        --pass;
    return pass;
}

// The seven passes of an interlaced picture, each row at its place in the full picture.
template <typename TSum>
TPngDecode ReadPasses(png_structp png, png_bytep ARow, png_uint_32 AWidth, png_uint_32 AHeight,
                      TGridAverage<TSum>* AAverage, TSource& ASource)
{
    const int lastPass = LastPass(AWidth, AHeight);
    // The pass and its row being read live in ASource, outside this frame.
    int& pass = ASource.Pass;
    png_uint_32& r = ASource.Y;
    pass = 0;
    r = 0;
    const auto add = [&] {
        AAverage->AddPixels(ARow, PNG_PASS_COLS(AWidth, pass), PNG_ROW_FROM_PASS_ROW(r, pass),
                            PNG_COL_FROM_PASS_COL(0, pass), 1u << PNG_PASS_COL_SHIFT(pass));
    };
    if (setjmp(png_jmpbuf(png))) {
        const TPngDecode result = Jumped(ASource);
        if (result == TPngDecode::Decoded) {
            add();
            AAverage->Emit();
        }
        return result;
    }
    for (; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(AWidth, pass), rows = PNG_PASS_ROWS(AHeight, pass);
        // libpng passes over a pass without pixels.
        if (columns == 0 || rows == 0)
            continue;
        for (r = 0; r < rows; ++r) {
            if (DecodeHalted(ASource.Control))
                return TPngDecode::Stopped;
            ReadRow(png, ARow, ASource, pass == lastPass && r + 1 == rows);
            add();
        }
    }
    AAverage->Emit();
    return TPngDecode::Decoded;
}

template <typename TSum>
TPngDecode AveragePasses(png_structp png, png_bytep ARow, png_uint_32 AWidth, png_uint_32 AHeight, QImage& AHeld,
                         bool AAlpha, TSource& ASource)
{
    TGridAverage<TSum> average(AWidth, AHeight, AHeld, AAlpha);
    return ReadPasses(png, ARow, AWidth, AHeight, &average, ASource);
}

} // namespace

TPngDecode DecodePngScaled(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image,
                           TDecodeControl* AControl, qint64* ALibraryPeakBytes)
{
    image = QImage();
    // Outlives the library's structures, which it counts until they are freed.
    TPngMemory memory;
    struct TPeak {
        const TPngMemory& Memory;
        qint64* Out;
        ~TPeak()
        {
            if (Out)
                *Out = static_cast<qint64>(Memory.Peak);
        }
    } peak{memory, ALibraryPeakBytes};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, &memory,
                                               PngMalloc, PngFree);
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
    source.Control = AControl;
    png_set_read_fn(png, &source, ReadFromMemory);
    // A picture is judged by the pixels it declares (walked and bounded before any decoding),
    // not by libpng's default of a million a side.
    png_set_user_limits(png, 0x7fffffffu, 0x7fffffffu);
    // The chunks' own checksums still find damage; the zlib checksum over every inflated
    // byte would cost a tenth of the decoding again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    IgnoreAncillaryChunks(png);
    png_uint_32 width = 0, height = 0;
    bool alpha = false, interlaced = false;
    const bool header = ReadHeader(png, info, &width, &height, &alpha, &interlaced);
    if (source.Halted)
        return TPngDecode::Stopped;
    if (!header || static_cast<qint64>(width) != AFull.width() ||
        static_cast<qint64>(height) != AFull.height() || AHeld.width() < 1 || AHeld.height() < 1 ||
        AHeld.width() > AFull.width() || AHeld.height() > AFull.height())
        return TPngDecode::Damaged;
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return TPngDecode::Damaged;
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    TPngDecode result;
    if (!interlaced) {
        TBoxAverage average(width, height, held, alpha);
        result = ReadRows(png, row.data(), height, &average, source);
    } else if (GridSumsAreNarrow(AFull, AHeld)) {
        result = AveragePasses<uint16_t>(png, row.data(), width, height, held, alpha, source);
    } else {
        result = AveragePasses<uint64_t>(png, row.data(), width, height, held, alpha, source);
    }
    if (result == TPngDecode::Decoded)
        image = std::move(held);
    return result;
}

QImage AverageDown(const QImage& AFull, const QSize& AHeld, TDecodeControl* AControl)
{
    if (AFull.isNull() || AHeld.width() < 1 || AHeld.height() < 1 || AHeld.width() > AFull.width() ||
        AHeld.height() > AFull.height())
        return QImage();
    const bool alpha = AFull.hasAlphaChannel();
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return QImage();
    const auto width = static_cast<png_uint_32>(AFull.width()), height = static_cast<png_uint_32>(AFull.height());
    TBoxAverage average(width, height, held, alpha);
    // Rows a band at a time, converted into the byte order the averaging takes whatever the
    // image's format: a conversion of a band costs what a row's would, so that a picture of
    // millions of narrow rows pays it a few hundred times, not millions.
    const png_uint_32 band = std::max<png_uint_32>(1, 65536 / width);
    for (png_uint_32 y = 0; y < height; y += band) {
        if (DecodeHalted(AControl))
            return QImage();
        const png_uint_32 rows = std::min(band, height - y);
        QImage view(AFull.constScanLine(static_cast<int>(y)), AFull.width(), static_cast<int>(rows), AFull.bytesPerLine(),
                    AFull.format());
        view.setColorTable(AFull.colorTable());
        const QImage part = view.convertToFormat(QImage::Format_RGBA8888);
        for (png_uint_32 i = 0; i < rows; ++i)
            average.AddRow(part.constScanLine(static_cast<int>(i)), y + i);
    }
    average.Emit();
    return held;
}

#include "pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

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

// A 16-bit sample (high byte first) cut to 8 bits, rounded as libpng's png_set_scale_16 does:
// V * 255 / 65535.
inline uint32_t Scale16(uint32_t AHigh, uint32_t ALow)
{
    int32_t v = static_cast<int32_t>(AHigh);
    v += ((static_cast<int32_t>(ALow) - v + 128) * 65535) >> 24;
    return static_cast<uint32_t>(v);
}

// A row of the picture's own samples made 8-bit RGBA (the bytes R, G, B, A), as the
// transforms ReadHeader sets libpng up with make it: palette and grey expanded, a transparent
// colour made alpha (compared at the picture's own bits), 16 bits cut to 8. For rows that
// are read without libpng (TRunReader).
struct TSamples {
    int Depth = 8;
    int Colour = 0;
    int Channels = 1;
    // Grey of up to 8 bits and palette indexes: the pixel of each value. Indexes past the
    // palette are black, as libpng's palette of 256 entries has them.
    uint32_t Lookup[256] = {};
    // The transparent colour of a grey or RGB picture of 8 or 16 bits (grey, or R, G, B).
    bool Keyed = false;
    uint32_t Key[3] = {};

    TSamples() = default;
    TSamples(png_structp png, png_infop info, int ADepth, int AColour) : Depth(ADepth), Colour(AColour)
    {
        Channels = AColour == PNG_COLOR_TYPE_RGB ? 3 : AColour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                   : AColour == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                                                                                          : 1;
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_color_16p key = nullptr;
        const bool transparent = png_get_tRNS(png, info, &alphas, &alphaCount, &key) != 0;
        const uint32_t most = (1u << std::min(ADepth, 16)) - 1;
        if (AColour == PNG_COLOR_TYPE_PALETTE) {
            png_colorp palette = nullptr;
            int count = 0;
            png_get_PLTE(png, info, &palette, &count);
            for (int i = 0; i < 256; ++i) {
                const png_color c = i < count && palette ? palette[i] : png_color{0, 0, 0};
                const uint32_t a = transparent && alphas && i < alphaCount ? alphas[i] : 255;
                Lookup[i] = PackRgba(c.red, c.green, c.blue, a);
            }
        } else if (AColour == PNG_COLOR_TYPE_GRAY && ADepth <= 8) {
            for (uint32_t v = 0; v <= most; ++v) {
                const uint32_t g = v * 255 / most;
                Lookup[v] = PackRgba(g, g, g, transparent && key && v == (key->gray & most) ? 0 : 255);
            }
        } else if (transparent && key && (AColour == PNG_COLOR_TYPE_GRAY || AColour == PNG_COLOR_TYPE_RGB)) {
            Keyed = true;
            Key[0] = AColour == PNG_COLOR_TYPE_GRAY ? key->gray & most : key->red & most;
            Key[1] = key->green & most;
            Key[2] = key->blue & most;
        }
    }

    // The bytes of a row of AWidth pixels, and of a whole pixel (at least one), as filters
    // count them.
    size_t RowBytes(png_uint_32 AWidth) const { return (static_cast<size_t>(AWidth) * Channels * Depth + 7) / 8; }
    size_t PixelBytes() const { return std::max<size_t>(1, static_cast<size_t>(Channels * Depth) / 8); }

    void Convert(const png_byte* s, uint32_t* out, png_uint_32 AWidth) const
    {
        const size_t w = AWidth;
        const bool wide = Depth == 16;
        if (Colour == PNG_COLOR_TYPE_PALETTE || (Colour == PNG_COLOR_TYPE_GRAY && !wide)) {
            if (Depth == 8) {
                for (size_t x = 0; x < w; ++x)
                    out[x] = Lookup[s[x]];
                return;
            }
            const unsigned mask = (1u << Depth) - 1;
            for (size_t x = 0; x < w; ++x) {
                const size_t bit = x * static_cast<size_t>(Depth);
                out[x] = Lookup[(s[bit >> 3] >> (8 - Depth - static_cast<int>(bit & 7))) & mask];
            }
            return;
        }
        // Samples of 8 or 16 bits: the value, and its 8 bits.
        const auto value = [&](size_t i) -> uint32_t { return wide ? s[2 * i] << 8 | s[2 * i + 1] : s[i]; };
        const auto eight = [&](size_t i) -> uint32_t { return wide ? Scale16(s[2 * i], s[2 * i + 1]) : s[i]; };
        switch (Colour) {
        case PNG_COLOR_TYPE_GRAY:
            for (size_t x = 0; x < w; ++x) {
                const uint32_t g = eight(x);
                out[x] = PackRgba(g, g, g, Keyed && value(x) == Key[0] ? 0 : 255);
            }
            break;
        case PNG_COLOR_TYPE_RGB:
            for (size_t x = 0; x < w; ++x) {
                const size_t i = 3 * x;
                const bool clear = Keyed && value(i) == Key[0] && value(i + 1) == Key[1] && value(i + 2) == Key[2];
                out[x] = PackRgba(eight(i), eight(i + 1), eight(i + 2), clear ? 0 : 255);
            }
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            for (size_t x = 0; x < w; ++x) {
                const uint32_t g = eight(2 * x);
                out[x] = PackRgba(g, g, g, eight(2 * x + 1));
            }
            break;
        default:
            for (size_t x = 0; x < w; ++x)
                out[x] = PackRgba(eight(4 * x), eight(4 * x + 1), eight(4 * x + 2), eight(4 * x + 3));
            break;
        }
    }
};

// Reads the header and sets up rows of 8-bit RGBA whatever the picture's own kind: palette
// and grey expanded, a transparent colour made alpha, 16 bits cut to 8, an opaque picture
// given alpha 255. An interlaced picture's rows come pass by pass, each of the pixels of its
// pass alone (AInterlaced). ASamples is told the picture's own samples. False for a damaged
// header.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* AWidth, png_uint_32* AHeight, bool* AAlpha,
                bool* AInterlaced, TSamples* ASamples)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, AWidth, AHeight, &depth, &colour, &interlace, nullptr, nullptr);
    *AInterlaced = interlace != PNG_INTERLACE_NONE;
    *AAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    // Read before png_read_update_info, which makes the info the transformed picture's.
    *ASamples = TSamples(png, info, depth, colour);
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

// A narrow picture's rows read in runs: its image data inflated straight from its chunks a run
// of rows at a time, each row unfiltered and made RGBA here, and the run averaged down at
// once. libpng's work for a row (a call into inflate for a few bytes, the filter, each
// transform) is what a picture of one pixel a row pays for each pixel, many times the pixel's
// own; here a row costs little more than its bytes. Nothing after the last row is inflated.
//
// Damaged bytes are read as libpng reads them, so that both readers refuse the same and show the
// same pixels: the image data in libpng's pieces (APiece bytes, no more than its chunk holds),
// each read whole or the bytes are damaged; a new piece wherever libpng takes one, whenever
// inflate has used the last and a row is still to be made, also before the last row; once a
// chunk is spent and more is wanted, its checksum, then the next chunk's header, which must be
// image data. zlib as libpng is set up: its largest window whatever the stream declares, its
// Adler-32 not checked. Damaged where libpng fails: a bad filter, a chunk's wrong checksum, a
// next chunk of another kind, data zlib cannot inflate or that ends before the last row.
class TRunReader {
public:
    TRunReader(const TSamples& ASamples, png_uint_32 AWidth, png_uint_32 AHeight, TSource& ASource, size_t APiece)
        : FSamples(ASamples), FWidth(AWidth), FHeight(AHeight), FSource(ASource),
          FRowBytes(ASamples.RowBytes(AWidth)), FRun(std::min(RunRows(AWidth), AHeight)),
          FRaw(static_cast<size_t>(FRun) * (FRowBytes + 1)), FPrevious(FRowBytes + 1, 0),
          FRgba(static_cast<size_t>(FRun) * AWidth), FPiece(std::max<size_t>(1, APiece))
    {
    }
    ~TRunReader()
    {
        if (FInflating)
            inflateEnd(&FZ);
    }
    TRunReader(const TRunReader&) = delete;
    TRunReader& operator=(const TRunReader&) = delete;

    // Rows a run holds: about 65,536 pixels (a picture's own rows, when fewer).
    static png_uint_32 RunRows(png_uint_32 AWidth) { return std::max<png_uint_32>(1, 65536 / std::max<png_uint_32>(1, AWidth)); }

    TPngDecode Read(TBoxAverage& AAverage)
    {
        // libpng stopped right after the header of the first image data chunk.
        FAt = FSource.Next - 8;
        if (!StartChunk() || inflateInit(&FZ) != Z_OK)
            return TPngDecode::Damaged;
        FInflating = true;
        if (inflateValidate(&FZ, 0) != Z_OK)
            return TPngDecode::Damaged;
        const size_t stride = FRowBytes + 1;
        for (png_uint_32 y = 0; y < FHeight;) {
            if (DecodeHalted(FSource.Control))
                return TPngDecode::Stopped;
            const png_uint_32 rows = std::min(FRun, FHeight - y);
            // The last row inflated alone: libpng takes a new piece before it when inflate has
            // used the last, and so fails where the chunk after it is damaged, even when the
            // data already read makes the row.
            const size_t last = y + rows == FHeight && rows > 1 ? stride : 0;
            TPngDecode inflated = Inflate(FRaw.data(), rows * stride - last);
            if (inflated == TPngDecode::Decoded && last > 0)
                inflated = Inflate(FRaw.data() + rows * stride - last, last);
            if (inflated != TPngDecode::Decoded)
                return inflated;
            for (png_uint_32 i = 0; i < rows; ++i) {
                png_bytep row = FRaw.data() + i * stride;
                if (!Unfilter(row, i == 0 ? FPrevious.data() : row - stride))
                    return TPngDecode::Damaged;
                FSamples.Convert(row + 1, FRgba.data() + static_cast<size_t>(i) * FWidth, FWidth);
            }
            std::memcpy(FPrevious.data(), FRaw.data() + (rows - 1) * stride, stride);
            AAverage.AddRows(reinterpret_cast<const unsigned char*>(FRgba.data()), static_cast<size_t>(FWidth) * 4, y, rows);
            y += rows;
        }
        AAverage.Emit();
        return TPngDecode::Decoded;
    }

private:
    static uint32_t Be32(const png_byte* p)
    {
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
    }

    // Whether ACount bytes follow FAt.
    bool Has(uint64_t ACount) const { return static_cast<uint64_t>(FSource.Next + FSource.Left - FAt) >= ACount; }

    // The header of an image data chunk at FAt: its data is read from here on.
    bool StartChunk()
    {
        if (!Has(8))
            return false;
        const uint32_t length = Be32(FAt);
        if (length > 0x7FFFFFFFu || Be32(FAt + 4) != 0x49444154u)
            return false;
        FChunkCrc = crc32(0, FAt + 4, 4);
        FChunkLeft = length;
        FAt += 8;
        return true;
    }

    // The next piece of image data given to inflate. False at the end of the image data, or
    // damage.
    bool Feed()
    {
        while (FChunkLeft == 0) {
            // The chunk's checksum, then the next chunk.
            if (!Has(4) || Be32(FAt) != FChunkCrc)
                return false;
            FAt += 4;
            if (!StartChunk())
                return false;
        }
        if (DecodeHalted(FSource.Control)) {
            FSource.Halted = true;
            return false;
        }
        const uInt piece = static_cast<uInt>(std::min<uint64_t>(FChunkLeft, FPiece));
        if (!Has(piece))
            return false;
        FChunkCrc = crc32(FChunkCrc, FAt, piece);
        FZ.next_in = const_cast<png_bytep>(FAt);
        FZ.avail_in = piece;
        FAt += piece;
        FChunkLeft -= piece;
        return true;
    }

    TPngDecode Inflate(png_bytep AOut, size_t ABytes)
    {
        FZ.next_out = AOut;
        FZ.avail_out = static_cast<uInt>(ABytes);
        while (FZ.avail_out > 0) {
            if (FZ.avail_in == 0 && !Feed())
                return FSource.Halted ? TPngDecode::Stopped : TPngDecode::Damaged;
            const int result = inflate(&FZ, Z_NO_FLUSH);
            if (result == Z_STREAM_END ? FZ.avail_out > 0 : result != Z_OK)
                return TPngDecode::Damaged;
        }
        return TPngDecode::Decoded;
    }

    // The row's filter (its first byte) undone against the row above (unfiltered already).
    bool Unfilter(png_bytep ARow, const png_byte* APrevious) const
    {
        const size_t n = FRowBytes, bpp = FSamples.PixelBytes();
        png_bytep x = ARow + 1;
        const png_byte* up = APrevious + 1;
        switch (ARow[0]) {
        case 0:
            break;
        case 1:
            for (size_t i = bpp; i < n; ++i)
                x[i] = static_cast<png_byte>(x[i] + x[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i)
                x[i] = static_cast<png_byte>(x[i] + up[i]);
            break;
        case 3:
            for (size_t i = 0; i < n; ++i)
                x[i] = static_cast<png_byte>(x[i] + ((i >= bpp ? x[i - bpp] : 0) + up[i]) / 2);
            break;
        case 4:
            for (size_t i = 0; i < n; ++i) {
                const int a = i >= bpp ? x[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                x[i] = static_cast<png_byte>(x[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            break;
        default:
            return false;
        }
        return true;
    }

    const TSamples& FSamples;
    png_uint_32 FWidth;
    png_uint_32 FHeight;
    TSource& FSource;
    size_t FRowBytes;
    png_uint_32 FRun;
    std::vector<png_byte> FRaw;       // a run of rows as inflated: a filter byte, the samples
    std::vector<png_byte> FPrevious;  // the last row of the run before, unfiltered
    std::vector<uint32_t> FRgba;      // the run made RGBA
    size_t FPiece;                    // the most data libpng reads at once
    z_stream FZ{};
    bool FInflating = false;
    const png_byte* FAt = nullptr;  // the next byte read: image data not yet fed, or what follows it
    uint64_t FChunkLeft = 0;        // the data of the current chunk not yet fed
    uLong FChunkCrc = 0;
};

template <typename TSum>
TPngDecode AveragePasses(png_structp png, png_bytep ARow, png_uint_32 AWidth, png_uint_32 AHeight, QImage& AHeld,
                         bool AAlpha, TSource& ASource)
{
    TGridAverage<TSum> average(AWidth, AHeight, AHeld, AAlpha);
    return ReadPasses(png, ARow, AWidth, AHeight, &average, ASource);
}

} // namespace

bool PngRunReaderForTests = true;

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
    // byte would cost a tenth of the decoding again (and once the last row is made, a wrong
    // one at the end of the data damages nothing shown). The largest window whatever the
    // stream declares: a stream reaching back past the window it declares is read as far as it
    // goes, and how far back it may reach does not hang on how much is inflated at a time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    IgnoreAncillaryChunks(png);
    png_uint_32 width = 0, height = 0;
    bool alpha = false, interlaced = false;
    TSamples samples;
    const bool header = ReadHeader(png, info, &width, &height, &alpha, &interlaced, &samples);
    if (source.Halted)
        return TPngDecode::Stopped;
    if (!header || static_cast<qint64>(width) != AFull.width() ||
        static_cast<qint64>(height) != AFull.height() || AHeld.width() < 1 || AHeld.height() < 1 ||
        AHeld.width() > AFull.width() || AHeld.height() > AFull.height())
        return TPngDecode::Damaged;
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return TPngDecode::Damaged;
    TPngDecode result;
    if (PngReadInRuns(AFull, interlaced) && PngRunReaderForTests) {
        TBoxAverage average(width, height, held, alpha);
        result = TRunReader(samples, width, height, source, png_get_compression_buffer_size(png)).Read(average);
        if (result == TPngDecode::Decoded)
            image = std::move(held);
        return result;
    }
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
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

qint64 PngRunBytes(const QSize& AFull, int AColour, int ADepth)
{
    const int channels = AColour == 2 ? 3 : AColour == 4 ? 2 : AColour == 6 ? 4 : 1;
    const auto width = static_cast<png_uint_32>(std::max(1, AFull.width()));
    const qint64 rows = std::min<qint64>(TRunReader::RunRows(width), AFull.height());
    const qint64 rowBytes = (static_cast<qint64>(width) * channels * ADepth + 7) / 8;
    return rows * (rowBytes + 1 + 4 * static_cast<qint64>(width)) + rowBytes + 1;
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

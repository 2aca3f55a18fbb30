#include "bmpcodec.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "boxaverage.h"

namespace {

// The bytes read, each read checked against their end by the caller.
struct TLittle {
    const unsigned char* D;
    uint32_t U16(qint64 at) const { return D[at] | D[at + 1] << 8; }
    uint32_t U32(qint64 at) const { return U16(at) | U16(at + 2) << 16; }
};

constexpr uint32_t Black = PackRgba(0, 0, 0, 255);

// One channel of a 16 or 32-bit pixel: its bits moved down and scaled to 8 bits, a value v of
// n bits to v * 255 / (2^n - 1) rounded, so that a full channel is 255 (a set alpha bit is
// opaque) whatever its bits. Channels of up to 8 bits are looked up.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    double Scale = 0;
    bool Table = false;
    unsigned char Of8[256] = {};

    TChannel() = default;
    explicit TChannel(uint32_t AMask) : Mask(AMask)
    {
        if (!AMask)
            return;
        Shift = std::countr_zero(AMask);
        // The top of a mask with gaps counts as its span, as its bits are read.
        const uint32_t most = AMask >> Shift;
        const int span = std::bit_width(most);
        const double full = static_cast<double>((uint64_t(1) << span) - 1);
        // v * 255 / (2^n - 1) is never halfway between two integers (both factors are odd), so
        // a double rounds it exactly.
        Scale = 255.0 / full;
        Table = span <= 8;
        if (Table)
            for (uint32_t v = 0; v <= most; ++v)
                Of8[v] = static_cast<unsigned char>(static_cast<double>(v) * Scale + 0.5);
    }
    uint32_t Of(uint32_t APixel) const
    {
        const uint32_t v = (APixel & Mask) >> Shift;
        return Table ? Of8[v] : static_cast<uint32_t>(static_cast<double>(v) * Scale + 0.5);
    }
};

// Pixels are made and averaged down a part of a row at a time: all of it, or this many pixels
// of a wider one, so that a row of a hundred million pixels takes no more than a narrow one.
constexpr qint64 PartPixels = TBoxAverage::WideColumns;

// The rows as the bytes give them, each put at its place in the picture and averaged down, in
// parts. The decoding looks at its control after a band of rows (or each part of a wide row).
class TRowsOut {
public:
    TRowsOut(const TBmpHeader& AHeader, TBoxAverage& AAverage, TDecodeControl* AControl)
        : FAverage(AAverage), FLook(std::min(AHeader.Width, PartPixels), AControl), FTopDown(AHeader.TopDown),
          FLast(static_cast<uint32_t>(AHeader.Height - 1)), FWide(AHeader.Width > PartPixels)
    {
    }
    // Row ARow of the bytes' order begins.
    void Begin(qint64 ARow)
    {
        const auto row = static_cast<uint32_t>(ARow);
        FAverage.BeginRow(FTopDown ? row : FLast - row);
    }
    // ACount pixels of it from column AFirst; false once the decoding must give up.
    bool Add(const std::vector<uint32_t>& APixels, qint64 AFirst, qint64 ACount)
    {
        FAverage.AddPixels(reinterpret_cast<const unsigned char*>(APixels.data()), static_cast<uint32_t>(AFirst),
                           static_cast<uint32_t>(ACount));
        return !FWide || !FLook.Halted();
    }
    bool End()
    {
        FAverage.EndRow();
        return !FLook.Halted();
    }
    // Rows AFirst to ALast of the bytes' order, clear.
    void Clear(qint64 AFirst, qint64 ALast)
    {
        const auto first = static_cast<uint32_t>(AFirst), last = static_cast<uint32_t>(ALast);
        FAverage.AddClearRows(FTopDown ? first : FLast - first, FTopDown ? last : FLast - last);
    }

private:
    TBoxAverage& FAverage;
    TBandLook FLook;
    bool FTopDown;
    uint32_t FLast;
    bool FWide;
};

class TBmpReader {
public:
    TBmpReader(const QByteArray& ABytes, const TBmpHeader& AHeader)
        : FHeader(AHeader), FData(reinterpret_cast<const unsigned char*>(ABytes.constData()) + AHeader.DataStart),
          FRow(static_cast<size_t>(std::min(AHeader.Width, PartPixels)))
    {
        const TLittle b{reinterpret_cast<const unsigned char*>(ABytes.constData())};
        std::fill(std::begin(FPalette), std::end(FPalette), Black);
        // A 1-bit picture without a second colour shows its ones white, as the image reader did.
        FPalette[1] = AHeader.Bits == 1 ? PackRgba(255, 255, 255, 255) : Black;
        for (int i = 0; i < AHeader.PaletteEntries; ++i) {
            const qint64 at = AHeader.PaletteStart + static_cast<qint64>(i) * AHeader.EntryBytes;
            FPalette[i] = PackRgba(b.D[at + 2], b.D[at + 1], b.D[at], 255);
        }
        for (int c = 0; c < 4; ++c)
            FChannel[c] = TChannel(AHeader.Masks[c]);
        FPlain = AHeader.Bits == 24 ||
                 (AHeader.Bits == 32 && !AHeader.Alpha && AHeader.Masks[0] == 0xFF0000u &&
                  AHeader.Masks[1] == 0xFF00u && AHeader.Masks[2] == 0xFFu);
    }

    // Rows padded to four bytes, every one of them there (the header's walk saw to that).
    TStreamDecode ReadRows(TRowsOut& AOut)
    {
        const qint64 stride = FHeader.Stride(), width = FHeader.Width;
        for (qint64 y = 0; y < FHeader.Height; ++y) {
            AOut.Begin(y);
            for (qint64 x = 0; x < width; x += PartPixels) {
                const qint64 n = std::min(PartPixels, width - x);
                Convert(FData + y * stride, x, n);
                if (!AOut.Add(FRow, x, n))
                    return TStreamDecode::Stopped;
            }
            if (!AOut.End())
                return TStreamDecode::Stopped;
        }
        return TStreamDecode::Decoded;
    }

    // Runs and escapes. Runs reaching past the row are cut at its end; a jump past the last row,
    // and bytes that end early, end the picture. Pixels are written into a part of the row at a
    // time, and only parts written to are averaged (the rest is clear). AClear tells whether a
    // pixel was left unwritten.
    TStreamDecode ReadRuns(TRowsOut& AOut, bool& AClear)
    {
        const qint64 width = FHeader.Width, height = FHeader.Height;
        const bool four = FHeader.Compression == 2;
        const unsigned char* p = FData;
        const unsigned char* const end = FData + FHeader.DataBytes;
        std::fill(FRow.begin(), FRow.end(), 0);
        qint64 x = 0, y = 0, written = 0, part = 0;
        bool partWritten = false;
        AClear = false;
        // The part written to, averaged and cleared.
        const auto flush = [&] {
            if (!partWritten)
                return true;
            partWritten = false;
            const bool going = AOut.Add(FRow, part, std::min(PartPixels, width - part));
            std::fill(FRow.begin(), FRow.end(), 0);
            return going;
        };
        // The row being written ends and the next one begins clear, at the same column.
        const auto nextRow = [&] {
            AClear = AClear || written < width;
            if (!flush() || !AOut.End())
                return false;
            if (++y < height)
                AOut.Begin(y);
            written = part = 0;
            return true;
        };
        // ACount pixels from x on, the i-th of them APixel(i), cut at the row's end.
        const auto write = [&](qint64 ACount, const auto& APixel) {
            const qint64 n = std::min(ACount, width - x);
            for (qint64 i = 0; i < n;) {
                if (x + i >= part + PartPixels) {
                    if (!flush())
                        return false;
                    part = (x + i) / PartPixels * PartPixels;
                }
                const qint64 to = std::min(n, part + PartPixels - x);
                for (; i < to; ++i)
                    FRow[static_cast<size_t>(x + i - part)] = APixel(i);
                partWritten = true;
            }
            x += n;
            written += n;
            return true;
        };
        bool going = true;
        AOut.Begin(0);
        while (going && y < height && end - p >= 2) {
            const unsigned count = p[0], value = p[1];
            p += 2;
            if (count > 0) {
                const uint32_t first = FPalette[four ? value >> 4 : value], second = FPalette[four ? value & 15 : value];
                going = write(count, [&](qint64 i) { return i & 1 ? second : first; });
            } else if (value == 0) {  // end of row
                going = nextRow();
                x = 0;
            } else if (value == 1) {  // end of picture
                break;
            } else if (value == 2) {  // a jump right and down
                if (end - p < 2)
                    break;
                const unsigned right = p[0], down = p[1];
                p += 2;
                for (unsigned k = 0; going && k < down && y < height; ++k)
                    going = nextRow();
                x = std::min(x + right, width);
            } else {  // that many pixels as they are, padded to two bytes
                const qint64 bytes = four ? (value + 1) / 2 : value;
                const qint64 there = std::min<qint64>(bytes, end - p);
                const qint64 pixels = four ? std::min<qint64>(value, there * 2) : there;
                const unsigned char* from = p;
                going = write(pixels, [&](qint64 i) {
                    return FPalette[four ? (from[i >> 1] >> (i & 1 ? 0 : 4)) & 15 : from[i]];
                });
                if (there < bytes)
                    break;
                p += std::min<qint64>(bytes + (bytes & 1), end - p);
            }
        }
        // The row written last, and the rows no run reached (one begun, the rest at once).
        if (going && y < height)
            going = nextRow();
        if (going && y < height) {
            AClear = true;
            going = AOut.End();
            if (y + 1 < height)
                AOut.Clear(y + 1, height - 1);
        }
        return going ? TStreamDecode::Decoded : TStreamDecode::Stopped;
    }

private:
    // ACount pixels of a row of the bytes from column AFirst on.
    void Convert(const unsigned char* s, qint64 AFirst, qint64 ACount)
    {
        const auto first = static_cast<size_t>(AFirst), w = static_cast<size_t>(ACount);
        uint32_t* out = FRow.data();
        switch (FHeader.Bits) {
        case 1:
            for (size_t i = 0, x = first; i < w; ++i, ++x)
                out[i] = FPalette[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (size_t i = 0, x = first; i < w; ++i, ++x)
                out[i] = FPalette[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
            break;
        case 8:
            s += first;
            for (size_t i = 0; i < w; ++i)
                out[i] = FPalette[s[i]];
            break;
        case 16:
            s += 2 * first;
            for (size_t i = 0; i < w; ++i)
                out[i] = Masked(s[2 * i] | s[2 * i + 1] << 8);
            break;
        case 24:
            s += 3 * first;
            for (size_t i = 0; i < w; ++i)
                out[i] = PackRgba(s[3 * i + 2], s[3 * i + 1], s[3 * i], 255);
            break;
        default:
            s += 4 * first;
            if (FPlain) {
                for (size_t i = 0; i < w; ++i)
                    out[i] = PackRgba(s[4 * i + 2], s[4 * i + 1], s[4 * i], 255);
            } else {
                const TLittle b{s};
                for (size_t i = 0; i < w; ++i)
                    out[i] = Masked(b.U32(static_cast<qint64>(4 * i)));
            }
            break;
        }
    }

    uint32_t Masked(uint32_t APixel) const
    {
        return PackRgba(FChannel[0].Of(APixel), FChannel[1].Of(APixel), FChannel[2].Of(APixel),
                    FHeader.Alpha ? FChannel[3].Of(APixel) : 255);
    }

    const TBmpHeader& FHeader;
    const unsigned char* FData;
    std::vector<uint32_t> FRow;
    uint32_t FPalette[256];
    TChannel FChannel[4];
    bool FPlain = false;  // 24 bits, or 32 in the usual order without alpha
};

}  // namespace

bool ReadBmpHeader(const QByteArray& bytes, TBmpHeader& h)
{
    h = TBmpHeader();
    const qint64 n = bytes.size();
    const TLittle b{reinterpret_cast<const unsigned char*>(bytes.constData())};
    const auto has = [n](qint64 at, qint64 count) { return at >= 0 && count >= 0 && count <= n - at; };
    if (!has(0, 18) || b.D[0] != 'B' || b.D[1] != 'M')
        return false;
    const qint64 offset = b.U32(10);
    const qint64 headerSize = b.U32(14);
    if (headerSize < 12 || !has(14, headerSize))
        return false;
    qint64 width = 0, height = 0, compression = 0, colours = 0;
    if (headerSize == 12) {
        width = b.U16(18);
        height = b.U16(20);
        h.Bits = static_cast<int>(b.U16(24));
        h.EntryBytes = 3;
    } else {
        if (headerSize < 40)
            return false;
        width = static_cast<qint32>(b.U32(18));
        height = static_cast<qint32>(b.U32(22));
        h.Bits = static_cast<int>(b.U16(28));
        compression = b.U32(30);
        h.RunBytes = b.U32(34);
        colours = b.U32(46);
    }
    h.TopDown = height < 0;
    height = height < 0 ? -height : height;
    const int bits = h.Bits;
    const bool fields = compression == 3 || compression == 6;
    // Bit fields are of 16 and 32-bit pixels (in the 64-byte header of OS/2 2.x the value 3
    // is another coding), runs of 8 and 4-bit ones.
    const bool form = compression == 0 || (compression == 1 && bits == 8) || (compression == 2 && bits == 4) ||
                      (fields && (bits == 16 || bits == 32) && headerSize != 64);
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || !form ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return false;
    h.Compression = static_cast<int>(compression);
    // The masks follow a 40-byte header, or are in a longer one (at the same place for the
    // usual headers).
    h.PaletteStart = 14 + headerSize;
    if (fields) {
        const qint64 at = headerSize < 52 ? 14 + headerSize : 54;
        const int count = compression == 6 || headerSize >= 56 ? 4 : 3;
        if (!has(at, 4 * count))
            return false;
        for (int c = 0; c < count; ++c)
            h.Masks[c] = b.U32(at + 4 * c);
        if (headerSize < 52)
            h.PaletteStart += 4 * count;
    } else if (bits == 16) {
        h.Masks[0] = 0x7C00u, h.Masks[1] = 0x3E0u, h.Masks[2] = 0x1Fu;
    } else if (bits >= 24) {
        h.Masks[0] = 0xFF0000u, h.Masks[1] = 0xFF00u, h.Masks[2] = 0xFFu;
        // A 32-bit picture of a header with an alpha mask has alpha there.
        if (bits == 32 && headerSize >= 56)
            h.Masks[3] = b.U32(66);
    }
    h.Alpha = h.Masks[3] != 0;
    if (bits <= 8) {
        // The palette holds the colours the header names, but not past where the rows begin;
        // rows said to begin inside the headers begin after the whole palette.
        qint64 entries = headerSize == 12 || colours == 0 ? qint64(1) << bits : colours;
        if (entries > 256)
            return false;
        if (offset >= h.PaletteStart) {
            entries = std::min(entries, (offset - h.PaletteStart) / h.EntryBytes);
            h.DataStart = offset;
        } else {
            h.DataStart = h.PaletteStart + entries * h.EntryBytes;
        }
        if (!has(h.PaletteStart, entries * h.EntryBytes))
            return false;
        h.PaletteEntries = static_cast<int>(entries);
    } else {
        h.DataStart = std::max(offset, h.PaletteStart);
    }
    if (h.DataStart > n)
        return false;
    h.Width = width;
    h.Height = height;
    h.DataBytes = n - h.DataStart;
    // Rows padded to four bytes: every one of them must be there; run-length coded data must
    // fit the size the header gives it.
    if (!h.RunLength())
        return h.DataBytes / h.Stride() >= height;
    return h.RunBytes <= h.DataBytes;
}

TStreamDecode DecodeBmp(const QByteArray& bytes, const QSize& AHeld, QImage& image, TDecodeControl* AControl)
{
    image = QImage();
    TBmpHeader header;
    if (!ReadBmpHeader(bytes, header) || AHeld.width() < 1 || AHeld.height() < 1 || AHeld.width() > header.Width ||
        AHeld.height() > header.Height)
        return TStreamDecode::Damaged;
    const bool alpha = header.Alpha || header.RunLength();
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return TStreamDecode::Damaged;
    TBoxAverage average(static_cast<uint32_t>(header.Width), static_cast<uint32_t>(header.Height), held, alpha);
    TRowsOut out(header, average, AControl);
    TBmpReader reader(bytes, header);
    bool clear = header.Alpha;
    const TStreamDecode result = header.RunLength() ? reader.ReadRuns(out, clear) : reader.ReadRows(out);
    if (result != TStreamDecode::Decoded)
        return result;
    average.Emit();
    // Runs that wrote every pixel make an opaque picture: the bytes of one premultiplied and
    // opaque are those of one without alpha.
    if (alpha && !clear)
        held.reinterpretAsFormat(QImage::Format_RGB32);
    image = std::move(held);
    return TStreamDecode::Decoded;
}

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

// One channel of a 16 or 32-bit pixel: its bits moved down and scaled to 8 bits as the image
// reader scaled them (a 5-bit 31 is 248); a channel of more than 8 bits keeps its top 8.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Down = 0;
    uint32_t Scale = 0;

    TChannel() = default;
    explicit TChannel(uint32_t AMask) : Mask(AMask)
    {
        if (!AMask)
            return;
        Shift = std::countr_zero(AMask);
        const uint32_t most = AMask >> Shift;
        const int span = std::bit_width(most);
        Down = std::max(0, span - 8);
        Scale = span > 8 ? 1 : 256 / (most + 1);
    }
    uint32_t Of(uint32_t APixel) const { return ((APixel & Mask) >> Shift >> Down) * Scale; }
};

// The rows as the bytes give them, each put at its place in the picture and averaged down.
class TRowsOut {
public:
    TRowsOut(const TBmpHeader& AHeader, TBoxAverage& AAverage, TDecodeControl* AControl)
        : FAverage(AAverage), FLook(AHeader.Width, AControl), FTopDown(AHeader.TopDown),
          FLast(static_cast<uint32_t>(AHeader.Height - 1))
    {
    }
    // Row ARow of the bytes' order; false once the decoding must give up.
    bool Put(const std::vector<uint32_t>& ARow, qint64 ARowOfBytes)
    {
        const auto row = static_cast<uint32_t>(ARowOfBytes);
        FAverage.AddRow(reinterpret_cast<const unsigned char*>(ARow.data()), FTopDown ? row : FLast - row);
        return !FLook.Halted();
    }
    // A row of clear pixels (of a picture averaged with alpha).
    bool PutClear(qint64 ARowOfBytes)
    {
        const auto row = static_cast<uint32_t>(ARowOfBytes);
        FAverage.AddClearRow(FTopDown ? row : FLast - row);
        return !FLook.Halted();
    }

private:
    TBoxAverage& FAverage;
    TBandLook FLook;
    bool FTopDown;
    uint32_t FLast;
};

class TBmpReader {
public:
    TBmpReader(const QByteArray& ABytes, const TBmpHeader& AHeader)
        : FHeader(AHeader), FData(reinterpret_cast<const unsigned char*>(ABytes.constData()) + AHeader.DataStart),
          FRow(static_cast<size_t>(AHeader.Width))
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
        const qint64 stride = FHeader.Stride();
        for (qint64 y = 0; y < FHeader.Height; ++y) {
            Convert(FData + y * stride);
            if (!AOut.Put(FRow, y))
                return TStreamDecode::Stopped;
        }
        return TStreamDecode::Decoded;
    }

    // Runs and escapes. Runs reaching past the row are cut at its end; a jump past the last row,
    // and bytes that end early, end the picture. AClear tells whether a pixel was left unwritten.
    TStreamDecode ReadRuns(TRowsOut& AOut, bool& AClear)
    {
        const qint64 width = FHeader.Width, height = FHeader.Height;
        const bool four = FHeader.Compression == 2;
        const unsigned char* p = FData;
        const unsigned char* const end = FData + FHeader.DataBytes;
        std::fill(FRow.begin(), FRow.end(), 0);
        qint64 x = 0, y = 0, written = 0;
        AClear = false;
        // The row being written goes out and the next one begins clear, at the same column.
        const auto nextRow = [&] {
            AClear = AClear || written < width;
            if (written == 0)
                return AOut.PutClear(y++);
            const bool going = AOut.Put(FRow, y++);
            std::fill(FRow.begin(), FRow.end(), 0);
            written = 0;
            return going;
        };
        const auto clearRowsTo = [&](qint64 AEnd) {
            for (; y < std::min(AEnd, height); ++y) {
                AClear = true;
                if (!AOut.PutClear(y))
                    return false;
            }
            return true;
        };
        // ACount pixels from x on, the i-th of them APixel(i), cut at the row's end.
        const auto write = [&](qint64 ACount, const auto& APixel) {
            const qint64 n = std::min(ACount, width - x);
            for (qint64 i = 0; i < n; ++i)
                FRow[static_cast<size_t>(x + i)] = APixel(i);
            x += n;
            written += n;
        };
        while (y < height && end - p >= 2) {
            const unsigned count = p[0], value = p[1];
            p += 2;
            if (count > 0) {
                const uint32_t first = FPalette[four ? value >> 4 : value], second = FPalette[four ? value & 15 : value];
                write(count, [&](qint64 i) { return i & 1 ? second : first; });
                continue;
            }
            if (value == 0) {  // end of row
                if (!nextRow())
                    return TStreamDecode::Stopped;
                x = 0;
            } else if (value == 1) {  // end of picture
                break;
            } else if (value == 2) {  // a jump right and down
                if (end - p < 2)
                    break;
                const unsigned right = p[0], down = p[1];
                p += 2;
                x = std::min(x + right, width);
                if (down > 0 && (!nextRow() || !clearRowsTo(y + down - 1)))
                    return TStreamDecode::Stopped;
            } else {  // that many pixels as they are, padded to two bytes
                const qint64 bytes = four ? (value + 1) / 2 : value;
                const qint64 there = std::min<qint64>(bytes, end - p);
                const qint64 pixels = four ? std::min<qint64>(value, there * 2) : there;
                const unsigned char* from = p;
                write(pixels, [&](qint64 i) {
                    return FPalette[four ? (from[i >> 1] >> (i & 1 ? 0 : 4)) & 15 : from[i]];
                });
                if (there < bytes)
                    break;
                p += std::min<qint64>(bytes + (bytes & 1), end - p);
            }
        }
        if (y < height && !nextRow())
            return TStreamDecode::Stopped;
        return clearRowsTo(height) ? TStreamDecode::Decoded : TStreamDecode::Stopped;
    }

private:
    // A row of the bytes into pixels.
    void Convert(const unsigned char* s)
    {
        const size_t w = FRow.size();
        uint32_t* out = FRow.data();
        switch (FHeader.Bits) {
        case 1:
            for (size_t x = 0; x < w; ++x)
                out[x] = FPalette[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (size_t x = 0; x < w; ++x)
                out[x] = FPalette[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
            break;
        case 8:
            for (size_t x = 0; x < w; ++x)
                out[x] = FPalette[s[x]];
            break;
        case 16:
            for (size_t x = 0; x < w; ++x)
                out[x] = Masked(s[2 * x] | s[2 * x + 1] << 8);
            break;
        case 24:
            for (size_t x = 0; x < w; ++x)
                out[x] = PackRgba(s[3 * x + 2], s[3 * x + 1], s[3 * x], 255);
            break;
        default:
            if (FPlain) {
                for (size_t x = 0; x < w; ++x)
                    out[x] = PackRgba(s[4 * x + 2], s[4 * x + 1], s[4 * x], 255);
            } else {
                const TLittle b{s};
                for (size_t x = 0; x < w; ++x)
                    out[x] = Masked(b.U32(static_cast<qint64>(4 * x)));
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

#include "picturelayout.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "bmpcodec.h"
#include "decodecontrol.h"

namespace {

using TKind = TPictureLayout::TKind;

// The bytes walked, each read checked against their end.
class TBytes {
public:
    explicit TBytes(const QByteArray& ABytes)
        : FData(reinterpret_cast<const unsigned char*>(ABytes.constData())), FSize(ABytes.size())
    {
    }
    qint64 Size() const { return FSize; }
    bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && count <= FSize - at; }
    unsigned Byte(qint64 at) const { return FData[at]; }
    unsigned Be16(qint64 at) const { return FData[at] << 8 | FData[at + 1]; }
    quint32 Be32(qint64 at) const { return static_cast<quint32>(Be16(at)) << 16 | Be16(at + 2); }
    unsigned Le16(qint64 at) const { return FData[at] | FData[at + 1] << 8; }
    quint32 Le32(qint64 at) const { return Le16(at) | static_cast<quint32>(Le16(at + 2)) << 16; }
    // The first 0xFF at or after AFrom; Size() when none.
    qint64 NextFF(qint64 AFrom) const
    {
        if (AFrom >= FSize)
            return FSize;
        const void* found = std::memchr(FData + AFrom, 0xFF, static_cast<size_t>(FSize - AFrom));
        return found ? static_cast<const unsigned char*>(found) - FData : FSize;
    }

private:
    const unsigned char* FData;
    qint64 FSize;
};

void ReadPng(const TBytes& b, TPictureLayout& ALayout)
{
    ALayout.Damaged = true;
    // Signature, then the header chunk: length 13, "IHDR", width, height, depth, colour type,
    // compression, filter, interlace, check sum.
    if (!b.Has(8, 25) || b.Be32(8) != 13 || b.Be32(12) != 0x49484452u)
        return;
    const quint32 width = b.Be32(16), height = b.Be32(20);
    const int depth = static_cast<int>(b.Byte(24)), colour = static_cast<int>(b.Byte(25));
    const unsigned interlace = b.Byte(28);
    const bool depthFits = [&] {
        switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
        }
    }();
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || !depthFits || interlace > 1)
        return;
    ALayout.Size = QSize(static_cast<int>(width), static_cast<int>(height));
    ALayout.Depth = depth;
    ALayout.Colour = colour;
    ALayout.Interlaced = interlace == 1;
    // Chunks: length, type, data, check sum. Text and other chunks before the image data are
    // read (and allocated) whole by the decoders: none may reach past the bytes.
    bool data = false;
    for (qint64 at = 33; at < b.Size();) {
        if (!b.Has(at, 8))
            return;
        const quint32 length = b.Be32(at);
        const quint32 type = b.Be32(at + 4);
        if (length > 0x7FFFFFFFu || !b.Has(at + 8, static_cast<qint64>(length) + 4))
            return;
        if (type == 0x49444154u) {  // IDAT
            data = true;
            ALayout.DataBytes += length;
        } else if (type == 0x49454E44u) {  // IEND
            break;
        } else if (type == 0x74524E53u) {  // tRNS
            ALayout.Transparent = true;
        }
        at += 12 + static_cast<qint64>(length);
    }
    ALayout.Damaged = !data;
}

// A JPEG's frame: its components' sampling factors.
struct TFrame {
    int Components = 0;
    int H[4] = {};
    int V[4] = {};
    int Id[4] = {};
    int HMax = 1;
    int VMax = 1;
};

qint64 CeilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

void ReadJpeg(const TBytes& b, TPictureLayout& ALayout)
{
    ALayout.Damaged = true;
    TFrame frame;
    qint64 width = 0, height = 0;
    // The blocks of component c, alone in a scan (not interleaved), and the MCUs of an
    // interleaved scan.
    const auto componentBlocks = [&](int c) {
        return CeilDiv(CeilDiv(width * frame.H[c], frame.HMax), 8) * CeilDiv(CeilDiv(height * frame.V[c], frame.VMax), 8);
    };
    const auto mcus = [&] { return CeilDiv(width, 8LL * frame.HMax) * CeilDiv(height, 8LL * frame.VMax); };
    if (!b.Has(0, 2) || b.Byte(0) != 0xFF || b.Byte(1) != 0xD8)
        return;
    qint64 at = 2;
    for (;;) {
        // Like libjpeg, bytes that are no marker between segments are passed over, and a
        // marker may be preceded by any number of fill bytes 0xFF.
        at = b.NextFF(at);
        while (b.Has(at, 1) && b.Byte(at) == 0xFF)
            ++at;
        if (!b.Has(at, 1))
            break;  // no end marker: libjpeg ends the picture where its bytes end
        const unsigned marker = b.Byte(at++);
        if (marker == 0xD9)  // EOI
            break;
        if (marker == 0xD8)  // a second start of image
            return;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x00)
            continue;  // markers without a length (0x00 is no marker: a stray byte)
        if (!b.Has(at, 2))
            return;
        const qint64 length = b.Be16(at);
        if (length < 2 || !b.Has(at, length))
            return;
        const qint64 body = at + 2;
        const bool frameMarker = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameMarker) {
            if (length < 8 || frame.Components)
                return;
            height = b.Be16(body + 1);
            width = b.Be16(body + 3);
            const int n = static_cast<int>(b.Byte(body + 5));
            if (width == 0 || height == 0 || n < 1 || n > 4 || length != 8 + 3 * n)
                return;
            frame.Components = n;
            for (int c = 0; c < n; ++c) {
                frame.Id[c] = static_cast<int>(b.Byte(body + 6 + 3 * c));
                frame.H[c] = static_cast<int>(b.Byte(body + 7 + 3 * c) >> 4);
                frame.V[c] = static_cast<int>(b.Byte(body + 7 + 3 * c) & 15);
                if (frame.H[c] < 1 || frame.H[c] > 4 || frame.V[c] < 1 || frame.V[c] > 4)
                    return;
                frame.HMax = std::max(frame.HMax, frame.H[c]);
                frame.VMax = std::max(frame.VMax, frame.V[c]);
            }
            ALayout.Size = QSize(static_cast<int>(width), static_cast<int>(height));
            ALayout.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            ALayout.Components = n;
            qint64 perMcu = 0;
            for (int c = 0; c < n; ++c)
                perMcu += frame.H[c] * frame.V[c];
            ALayout.Blocks = mcus() * perMcu;
        }
        at += length;
        if (marker != 0xDA)  // SOS
            continue;
        const int n = static_cast<int>(b.Byte(body));
        if (!frame.Components || n < 1 || n > 4 || length != 6 + 2 * n)
            return;
        if (++ALayout.Scans > TPictureLayout::MaxScans)
            break;
        if (n == 1) {
            const int* found = std::find(frame.Id, frame.Id + frame.Components, static_cast<int>(b.Byte(body + 1)));
            ALayout.ScanBlocks += found == frame.Id + frame.Components ? 0 : componentBlocks(static_cast<int>(found - frame.Id));
        } else {
            qint64 perMcu = 0;
            for (int k = 0; k < n; ++k) {
                const int* found = std::find(frame.Id, frame.Id + frame.Components, static_cast<int>(b.Byte(body + 1 + 2 * k)));
                if (found != frame.Id + frame.Components)
                    perMcu += frame.H[found - frame.Id] * frame.V[found - frame.Id];
            }
            ALayout.ScanBlocks += mcus() * perMcu;
        }
        // The entropy-coded data runs to the next marker: 0xFF followed by neither a stuffed
        // 0x00 nor a restart marker.
        const qint64 start = at;
        for (;;) {
            at = b.NextFF(at);
            if (!b.Has(at, 2)) {
                at = b.Size();
                break;
            }
            const unsigned next = b.Byte(at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                at += 1;
            else
                break;
        }
        ALayout.DataBytes += at - start;
    }
    ALayout.Damaged = !frame.Components || ALayout.Scans == 0;
}

// The LZW codes of a GIF image's data (sub-blocks from AAt, as far as the bytes hold them),
// read as giflib reads them, counted with the codes among them that clear its table: giflib
// resets its table of 4096 codes for each, so that data of nothing but clear codes costs far
// more a byte than any picture's codes.
void CountGifCodes(const TBytes& b, qint64 AAt, unsigned ACodeSize, TGifCodes& ACodes)
{
    if (ACodeSize > 8)
        return;
    const uint32_t clear = 1u << ACodeSize, end = clear + 1;
    int bits = static_cast<int>(ACodeSize) + 1;
    uint32_t running = end + 1, most = 1u << bits;
    uint64_t pending = 0;
    int pendingBits = 0;
    for (qint64 n = 0; b.Has(AAt, 1) && (n = b.Byte(AAt++)) != 0; AAt += n) {
        for (qint64 i = AAt; i < std::min(AAt + n, b.Size()); ++i) {
            pending |= static_cast<uint64_t>(b.Byte(i)) << pendingBits;
            pendingBits += 8;
            while (pendingBits >= bits) {
                const uint32_t code = static_cast<uint32_t>(pending & ((1u << bits) - 1));
                pending >>= bits;
                pendingBits -= bits;
                ++ACodes.Codes;
                if (running < 4097 && ++running > most && bits < 12) {
                    most <<= 1;
                    ++bits;
                }
                if (code == clear) {
                    ++ACodes.ClearCodes;
                    bits = static_cast<int>(ACodeSize) + 1;
                    running = end + 1;
                    most = 1u << bits;
                } else if (code == end) {
                    return;
                }
            }
        }
    }
}

// The blocks up to the first image and its descriptor, palette and code size, each whole; then
// its data, whose blocks may break off where the bytes end (GifCut): the decoder reads what
// there is, and shows the image when every row of it is there. What follows the first image is
// no part of the picture and is not walked.
void ReadGif(const TBytes& b, TPictureLayout& ALayout, TGifCodes* ACodes = nullptr)
{
    ALayout.Damaged = true;
    if (!b.Has(0, 13))
        return;
    const int screenWidth = static_cast<int>(b.Le16(6)), screenHeight = static_cast<int>(b.Le16(8));
    const unsigned flags = b.Byte(10);
    qint64 at = 13 + ((flags & 0x80) ? 3LL << ((flags & 7) + 1) : 0);
    if (!b.Has(0, at))
        return;
    // Sub-blocks of data: a length byte, then that many bytes, until a length of 0. False when
    // the bytes end first, AAt then at the length of the block they end in (or at their end).
    const auto skipBlocks = [&b](qint64& AAt, qint64* ABytes) {
        for (;;) {
            if (!b.Has(AAt, 1))
                return false;
            const unsigned n = b.Byte(AAt);
            if (n == 0) {
                ++AAt;
                return true;
            }
            if (!b.Has(AAt + 1, n)) {
                if (ABytes)
                    *ABytes += b.Size() - AAt - 1;
                return false;
            }
            AAt += 1 + n;
            if (ABytes)
                *ABytes += n;
        }
    };
    while (b.Has(at, 1)) {
        const unsigned block = b.Byte(at++);
        if (block == 0x21) {  // extension: a label, then sub-blocks
            if (!b.Has(at, 1))
                return;
            ++at;
            if (!skipBlocks(at, nullptr))
                return;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, sub-blocks
            if (!b.Has(at, 9))
                return;
            const int left = static_cast<int>(b.Le16(at)), top = static_cast<int>(b.Le16(at + 2));
            const int w = static_cast<int>(b.Le16(at + 4)), h = static_cast<int>(b.Le16(at + 6));
            const unsigned imageFlags = b.Byte(at + 8);
            at += 9 + ((imageFlags & 0x80) ? 3LL << ((imageFlags & 7) + 1) : 0);
            if (!b.Has(at, 1))
                return;
            const unsigned codeSize = b.Byte(at++);
            const qint64 data = at;
            if (!skipBlocks(at, &ALayout.DataBytes))
                ALayout.GifCut = at;
            if (ACodes)
                CountGifCodes(b, data, codeSize, *ACodes);
            ALayout.Frame = QSize(w, h);
            ALayout.Interlaced = (imageFlags & 0x40) != 0;
            // The decoder allocates the screen, grown to hold an image reaching past it.
            ALayout.Size = QSize(std::max(screenWidth, left + w), std::max(screenHeight, top + h));
            ALayout.Damaged = ALayout.Size.isEmpty();
            return;
        } else {
            return;  // the trailer, or no block of a GIF, before any image
        }
    }
}

// The headers, read as the decoder reads them.
void ReadBmp(const QByteArray& bytes, TPictureLayout& ALayout)
{
    TBmpHeader header;
    ALayout.Damaged = !ReadBmpHeader(bytes, header);
    if (header.Width > 0)
        ALayout.Size = QSize(static_cast<int>(header.Width), static_cast<int>(header.Height));
    ALayout.BitsPerPixel = header.Bits;
    ALayout.Compression = header.Compression;
    ALayout.DataBytes = header.DataBytes;
}

} // namespace

void (*PictureRowHookForTests)() = nullptr;

TGifCodes CountGifCodes(const QByteArray& bytes)
{
    TGifCodes codes;
    TPictureLayout layout;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        ReadGif(TBytes(bytes), layout, &codes);
    return layout.Damaged ? TGifCodes() : codes;
}

TPictureLayout ReadPictureLayout(const QByteArray& bytes)
{
    TPictureLayout layout;
    const TBytes b(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        layout.Kind = TKind::Png;
        ReadPng(b, layout);
    } else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
        layout.Kind = TKind::Gif;
        ReadGif(b, layout);
    } else if (bytes.startsWith("\xff\xd8\xff")) {
        layout.Kind = TKind::Jpeg;
        ReadJpeg(b, layout);
    } else if (bytes.startsWith("BM") && bytes.size() > 14) {
        layout.Kind = TKind::Bmp;
        ReadBmp(bytes, layout);
    }
    return layout;
}

namespace {

// A text chunk under a key: its text as it stands in the chunk.
struct TPngTextChunk {
    QByteArrayView Text;
    bool Compressed = false;
    bool International = false;
};

// The first text chunk before the image data whose keyword is AKey. False when there is none,
// or when that one is malformed (the chunks after it are not looked at).
bool FindPngText(const QByteArray& bytes, const QByteArray& AKey, TPngTextChunk& AChunk)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    const TBytes b(bytes);
    constexpr quint32 Text = 0x74455874u, Compressed = 0x7A545874u, International = 0x69545874u;
    constexpr quint32 Data = 0x49444154u, End = 0x49454E44u;
    const QByteArray keyword = AKey + '\0';
    for (qint64 at = 8; b.Has(at, 8);) {
        const quint32 length = b.Be32(at);
        const quint32 type = b.Be32(at + 4);
        if (length > 0x7FFFFFFFu || !b.Has(at + 8, static_cast<qint64>(length) + 4) || type == Data || type == End)
            return false;
        const QByteArrayView data(bytes.constData() + at + 8, static_cast<qsizetype>(length));
        at += 12 + static_cast<qint64>(length);
        if ((type != Text && type != Compressed && type != International) || !data.startsWith(keyword))
            continue;
        QByteArrayView rest = data.sliced(keyword.size());
        AChunk.International = type == International;
        if (type == Compressed) {
            // The method: deflate.
            if (rest.isEmpty())
                return false;
            rest = rest.sliced(1);
            AChunk.Compressed = true;
        } else if (type == International) {
            // Compressed or not, the method, a language and a translated keyword.
            if (rest.size() < 2)
                return false;
            AChunk.Compressed = rest[0] != 0;
            const qsizetype language = rest.indexOf('\0', 2);
            const qsizetype translated = language < 0 ? -1 : rest.indexOf('\0', language + 1);
            if (translated < 0)
                return false;
            rest = rest.sliced(translated + 1);
        }
        AChunk.Text = rest;
        return true;
    }
    return false;
}

// A compressed text inflated a piece at a time, never past MaxPngTextBytes; empty when it
// holds more, does not inflate whole, or AControl halts it.
QByteArray InflatedText(QByteArrayView AIn, TDecodeControl* AControl)
{
    if (PngTextInflateHookForTests)
        PngTextInflateHookForTests();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AIn.data()));
    z.avail_in = static_cast<uInt>(AIn.size());
    // As much as the input can inflate to (deflate packs at most 1032 to 1), within the bound:
    // the text is written once, never moved as it grows.
    QByteArray out;
    out.reserve(std::min<qint64>(MaxPngTextBytes + 1, static_cast<qint64>(AIn.size()) * 1032 + 64));
    int result = Z_OK;
    while (result == Z_OK) {
        // Room for one byte past the bound: a text that fills it is longer than a text may be.
        char piece[65536];
        const qsizetype room = std::min<qsizetype>(sizeof(piece), MaxPngTextBytes + 1 - out.size());
        if (room <= 0 || DecodeHalted(AControl))
            break;
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = static_cast<uInt>(room);
        result = inflate(&z, Z_NO_FLUSH);
        out.append(piece, room - static_cast<qsizetype>(z.avail_out));
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END || out.size() > MaxPngTextBytes)
        return {};
    return out;
}

QByteArray TextOf(const TPngTextChunk& AChunk, TDecodeControl* AControl)
{
    if (AChunk.Compressed)
        return InflatedText(AChunk.Text, AControl);
    if (AChunk.Text.size() > MaxPngTextBytes)
        return {};
    return AChunk.Text.toByteArray();
}

}  // namespace

void (*PngTextInflateHookForTests)() = nullptr;

bool PngHasText(const QByteArray& bytes, const QByteArray& AKey)
{
    TPngTextChunk chunk;
    return FindPngText(bytes, AKey, chunk);
}

QByteArray PngTextBytes(const QByteArray& bytes, const QByteArray& AKey, TDecodeControl* AControl)
{
    TPngTextChunk chunk;
    return FindPngText(bytes, AKey, chunk) ? TextOf(chunk, AControl) : QByteArray();
}

QString PngText(const QByteArray& bytes, const QByteArray& AKey)
{
    TPngTextChunk chunk;
    if (!FindPngText(bytes, AKey, chunk))
        return QString();
    const QByteArray text = TextOf(chunk, nullptr);
    return chunk.International ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

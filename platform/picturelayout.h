#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// What picture bytes declare, read by walking their chunks (PNG), segments (JPEG), blocks
// (GIF) or headers (BMP) without decoding anything: linear in the bytes, allocating nothing.
// Every decoder is handed only bytes this walk found whole, so that no library ever sees a
// part that declares more bytes than follow it (and allocates what it declares); a GIF's first
// image whose data the bytes cut short is handed with its last block declaring what is left.
struct TPictureLayout {
    enum class TKind { None, Png, Jpeg, Gif, Bmp };
    TKind Kind = TKind::None;
    // A part declares more bytes than are left, or a header is not one of its format.
    bool Damaged = false;
    // The size the header declares (a GIF: its logical screen, grown to hold its first image,
    // which is what its decoding composes).
    QSize Size;

    // PNG: bits a sample, colour type, interlaced (Adam7; a GIF's first image interlaced), a
    // transparent colour (tRNS).
    int Depth = 0;
    int Colour = 0;
    bool Interlaced = false;
    bool Transparent = false;

    // JPEG: progressive, the scans counted (counting stops past MaxScans), the 8 x 8 blocks
    // of every component together, the blocks the scans visit (a progressive picture's
    // every scan goes over the blocks of its components), the components and the bytes of
    // entropy-coded data.
    bool Progressive = false;
    int Scans = 0;
    qint64 Blocks = 0;
    qint64 ScanBlocks = 0;
    int Components = 0;

    // GIF: the first image's own size. BMP: bits a pixel and compression (0 none, 1 RLE8,
    // 2 RLE4, 3 and 6 bit fields).
    QSize Frame;
    // GIF: the bytes end inside the first image's data, at the block whose length this is the
    // offset of (the end of the bytes when they end where a block's length would be); -1 when
    // its data ends with its terminator. Nothing after the first image is walked: a file cut
    // inside a later frame holds its first whole.
    qint64 GifCut = -1;
    int BitsPerPixel = 0;
    int Compression = 0;

    // The bytes of the pixel data: PNG image data chunks, JPEG entropy-coded segments,
    // a GIF's first image's data, BMP pixel data (from where its rows begin to the end).
    qint64 DataBytes = 0;

    qint64 Pixels() const { return static_cast<qint64>(Size.width()) * Size.height(); }

    // More scans than any encoder writes (they write a few dozen at most; tools that read
    // them stop at a thousand): counting stops here, and such a JPEG is refused.
    static constexpr int MaxScans = 300;
};

TPictureLayout ReadPictureLayout(const QByteArray& bytes);

// The LZW codes of a GIF's first image data as giflib reads them, and those among them that
// clear its table (none for bytes that are no whole GIF). Read code by code: what the cost of
// a decoding tells, not what a load or a decoding reads.
struct TGifCodes {
    qint64 Codes = 0;
    qint64 ClearCodes = 0;
};
TGifCodes CountGifCodes(const QByteArray& bytes);

class TDecodeControl;

// The text a PNG's text chunk before its image data holds under AKey (plain, compressed or
// international), read from the bytes without decoding the picture. Only the first chunk
// under the key is read, no other: empty when there is none, when it is malformed or does not
// inflate, and when its text is longer than MaxPngTextBytes, stored so or once inflated (the
// inflating stops there).
constexpr qsizetype MaxPngTextBytes = qsizetype(16) << 20;
QString PngText(const QByteArray& bytes, const QByteArray& AKey);
// The same text's bytes as the chunk holds them (Latin-1, or UTF-8 in an international one);
// empty too once AControl halts the inflating.
QByteArray PngTextBytes(const QByteArray& bytes, const QByteArray& AKey, TDecodeControl* AControl = nullptr);
// Whether a text chunk before the image data is under AKey, nothing inflated.
bool PngHasText(const QByteArray& bytes, const QByteArray& AKey);
// Tests only: called each time a compressed text is inflated.
extern void (*PngTextInflateHookForTests)();

// Tests only: called by the decoders between rows (of the output, and of every scan libjpeg
// reads) when set, so that a test can stop a decoding halfway.
extern void (*PictureRowHookForTests)();

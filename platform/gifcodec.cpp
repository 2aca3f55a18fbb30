#include "gifcodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "boxaverage.h"
#include "picturelayout.h"

namespace {

constexpr uint32_t Black = PackRgba(0, 0, 0, 255);
constexpr uint32_t White = PackRgba(255, 255, 255, 255);

// The bytes as giflib reads them, in pieces. Bytes that end inside the first image's data are
// read as if its data ended there: the block they end in declares what is left of it, and the
// block terminator follows, so that giflib makes every row the data holds and reads no block
// past the bytes.
struct TSource {
    TSource(const QByteArray& bytes, qint64 ACut, TDecodeControl* AControl) : Control(AControl)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qint64 size = bytes.size();
        if (ACut < 0) {
            Pieces[Count++] = {data, size};
            return;
        }
        Pieces[Count++] = {data, ACut};
        if (ACut < size) {
            Mended[0] = static_cast<unsigned char>(size - ACut - 1);
            Pieces[Count++] = {Mended, 1};
            Pieces[Count++] = {data + ACut + 1, size - ACut - 1};
        }
        Pieces[Count++] = {Mended + 1, 1};
    }
    TSource(const TSource&) = delete;
    TSource& operator=(const TSource&) = delete;

    struct TPiece {
        const unsigned char* Next = nullptr;
        qint64 Left = 0;
    };
    TPiece Pieces[4];
    int Count = 0;
    int Piece = 0;
    // The length of the block cut short, and the block terminator.
    unsigned char Mended[2] = {0, 0};
    TDecodeControl* Control = nullptr;
    // The control halted the decoding at a read.
    bool Halted = false;
};

// giflib takes a read shorter than it asked for as the end of the bytes. It reads a block of
// image data (255 bytes at most) at a time, and may spend the whole image's data inside one
// call for a row (clear codes make no pixel): the control is looked at on every read, so that
// a stop or the clock is heard within a block whatever the data holds.
int ReadFromMemory(GifFileType* AGif, GifByteType* AOut, int ALength)
{
    auto* source = static_cast<TSource*>(AGif->UserData);
    if (source->Halted || DecodeHalted(source->Control)) {
        source->Halted = true;
        return 0;
    }
    int n = 0;
    while (n < ALength && source->Piece < source->Count) {
        TSource::TPiece& piece = source->Pieces[source->Piece];
        const int take = static_cast<int>(std::min<qint64>(ALength - n, piece.Left));
        std::memcpy(AOut + n, piece.Next, static_cast<size_t>(take));
        piece.Next += take;
        piece.Left -= take;
        n += take;
        if (piece.Left == 0)
            ++source->Piece;
    }
    return n;
}

struct TClose {
    GifFileType* Gif;
    ~TClose()
    {
        int error = 0;
        DGifCloseFile(Gif, &error);
    }
};

// The records before the first image: its transparent colour is the last graphic control's
// (-1 for none). False when the bytes end, or hold something else, before an image.
bool ReadToFirstImage(GifFileType* AGif, int& ATransparent)
{
    ATransparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(AGif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(AGif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(AGif, &code, &block) == GIF_ERROR)
            return false;
        // Its first block: flags, delay (2), transparent colour.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            ATransparent = (block[1] & 1) ? block[4] : -1;
        while (block)
            if (DGifGetExtensionNext(AGif, &block) == GIF_ERROR)
                return false;
    }
}

// The first image's rows composed onto the screen: a row of the screen with the image's
// pixels in it, or a row of the screen alone.
class TComposer {
public:
    TComposer(GifFileType* AGif, const TSource& ASource, const QSize& AScreen, int ATransparent, bool ACut)
        : FGif(AGif), FSource(ASource), FCut(ACut), FFrame(AGif->Image), FLine(static_cast<size_t>(std::max(0, FFrame.Width))),
          FScreen(static_cast<size_t>(AScreen.width())), FRow(FScreen.size())
    {
        const ColorMapObject* colours = FFrame.ColorMap ? FFrame.ColorMap : AGif->SColorMap;
        std::fill(std::begin(FColours), std::end(FColours), White);
        for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
            const GifColorType& c = colours->Colors[i];
            FColours[i] = PackRgba(c.Red, c.Green, c.Blue, 255);
        }
        uint32_t screen = 0;
        const bool covers = FFrame.Left == 0 && FFrame.Top == 0 && FFrame.Width >= AScreen.width() &&
                            FFrame.Height >= AScreen.height();
        if (ATransparent < 0 && !covers) {
            const ColorMapObject* global = AGif->SColorMap;
            const int background = AGif->SBackGroundColor;
            screen = !global ? Black : background < global->ColorCount ? PackRgba(global->Colors[background].Red,
                                                                                   global->Colors[background].Green,
                                                                                   global->Colors[background].Blue, 255)
                                                                        : White;
        } else if (ATransparent < 0) {
            screen = Black;
        }
        if (ATransparent >= 0)
            FColours[ATransparent] = screen;
        FScreenClear = ATransparent >= 0;
        std::fill(FScreen.begin(), FScreen.end(), screen);
        FRow = FScreen;
        FReading = FFrame.Width > 0 && FFrame.Height > 0;
    }

    // The row of the screen that holds the image's next row as the bytes order them; the
    // screen alone once the image data broke off.
    const unsigned char* ImageRow()
    {
        if (FReading && DGifGetLine(FGif, FLine.data(), FFrame.Width) == GIF_ERROR) {
            FReading = false;
            FBrokeOff = true;
        }
        if (!FReading)
            return ScreenRow();
        uint32_t* out = FRow.data() + FFrame.Left;
        for (size_t x = 0; x < FLine.size(); ++x)
            out[x] = FColours[FLine[x]];
        return reinterpret_cast<const unsigned char*>(FRow.data());
    }
    const unsigned char* ScreenRow() const { return reinterpret_cast<const unsigned char*>(FScreen.data()); }
    // The screen is clear (there is a transparent colour).
    bool ScreenClear() const { return FScreenClear; }
    // The decoding was halted while giflib read the image data.
    bool Halted() const { return FSource.Halted; }
    // Bytes cut inside the image data lack some of its rows: the picture is damaged (rows past
    // the cut are not made up).
    bool Lost() const { return FCut && FBrokeOff; }

    int Top() const { return FFrame.Top; }
    int Height() const { return FFrame.Height; }
    bool Interlaced() const { return FFrame.Interlace; }

private:
    GifFileType* FGif;
    const TSource& FSource;
    bool FCut;
    const GifImageDesc& FFrame;
    std::vector<GifPixelType> FLine;
    std::vector<uint32_t> FScreen;
    std::vector<uint32_t> FRow;
    uint32_t FColours[256];
    bool FReading = false;
    bool FBrokeOff = false;
    bool FScreenClear = false;
};

// The row of the image each row of an interlaced image's bytes is: every eighth from 0, every
// eighth from 4, every fourth from 2, every second from 1.
template <typename TEach>
bool ForEachInterlacedRow(int AHeight, const TEach& AEach)
{
    constexpr int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = first[pass]; r < AHeight; r += step[pass])
            if (!AEach(r))
                return false;
    return true;
}

TStreamDecode ReadInOrder(TComposer& AComposer, const QSize& AScreen, QImage& AHeld, bool AAlpha, TDecodeControl* AControl)
{
    const auto width = static_cast<uint32_t>(AScreen.width()), height = static_cast<uint32_t>(AScreen.height());
    TBoxAverage average(width, height, AHeld, AAlpha);
    TBandLook look(width, AControl);
    const auto top = static_cast<uint32_t>(AComposer.Top()), bottom = top + static_cast<uint32_t>(AComposer.Height());
    for (uint32_t y = 0; y < height; ++y) {
        if (y >= top && y < bottom)
            average.AddRow(AComposer.ImageRow(), y);
        else if (AComposer.ScreenClear())
            average.AddClearRow(y);
        else
            average.AddRow(AComposer.ScreenRow(), y);
        if (AComposer.Lost())
            return TStreamDecode::Damaged;
        if (AComposer.Halted() || look.Halted())
            return TStreamDecode::Stopped;
    }
    average.Emit();
    return TStreamDecode::Decoded;
}

// An interlaced image held at the screen's size: its rows written where they belong.
TStreamDecode WriteInterlaced(TComposer& AComposer, QImage& AHeld, bool AAlpha, TDecodeControl* AControl)
{
    const auto pixel = [AAlpha](const unsigned char* p) {
        return AAlpha ? qPremultiply(qRgba(p[0], p[1], p[2], p[3])) : qRgb(p[0], p[1], p[2]);
    };
    const auto put = [&](const unsigned char* ARow, int y) {
        auto* out = reinterpret_cast<QRgb*>(AHeld.scanLine(y));
        for (int x = 0; x < AHeld.width(); ++x)
            out[x] = pixel(ARow + 4 * x);
    };
    for (int y = 0; y < AHeld.height(); ++y)
        put(AComposer.ScreenRow(), y);
    TBandLook look(AHeld.width(), AControl);
    const bool done = ForEachInterlacedRow(AComposer.Height(), [&](int r) {
        put(AComposer.ImageRow(), AComposer.Top() + r);
        return !AComposer.Lost() && !AComposer.Halted() && !look.Halted();
    });
    return AComposer.Lost() ? TStreamDecode::Damaged : done ? TStreamDecode::Decoded : TStreamDecode::Stopped;
}

// An interlaced image averaged down: every row summed into the held pixels it falls in.
template <typename TSum>
TStreamDecode AverageInterlaced(TComposer& AComposer, const QSize& AScreen, QImage& AHeld, bool AAlpha,
                                TDecodeControl* AControl)
{
    const auto width = static_cast<uint32_t>(AScreen.width());
    TGridAverage<TSum> average(width, static_cast<uint32_t>(AScreen.height()), AHeld, AAlpha);
    TBandLook look(width, AControl);
    const int top = AComposer.Top(), bottom = top + AComposer.Height();
    for (int y = 0; y < AScreen.height(); ++y) {
        if (y >= top && y < bottom)
            continue;
        average.AddPixels(AComposer.ScreenRow(), width, static_cast<uint32_t>(y), 0, 1);
        if (look.Halted())
            return TStreamDecode::Stopped;
    }
    const bool done = ForEachInterlacedRow(AComposer.Height(), [&](int r) {
        average.AddPixels(AComposer.ImageRow(), width, static_cast<uint32_t>(top + r), 0, 1);
        return !AComposer.Lost() && !AComposer.Halted() && !look.Halted();
    });
    if (AComposer.Lost())
        return TStreamDecode::Damaged;
    if (!done)
        return TStreamDecode::Stopped;
    average.Emit();
    return TStreamDecode::Decoded;
}

}  // namespace

TStreamDecode DecodeGif(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image,
                        TDecodeControl* AControl)
{
    image = QImage();
    if (AHeld.width() < 1 || AHeld.height() < 1 || AHeld.width() > AFull.width() || AHeld.height() > AFull.height())
        return TStreamDecode::Damaged;
    const TPictureLayout layout = ReadPictureLayout(bytes);
    if (layout.Kind != TPictureLayout::TKind::Gif || layout.Damaged)
        return TStreamDecode::Damaged;
    TSource source(bytes, layout.GifCut, AControl);
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
    if (!gif)
        return source.Halted ? TStreamDecode::Stopped : TStreamDecode::Damaged;
    const TClose close{gif};
    int transparent = -1;
    if (!ReadToFirstImage(gif, transparent))
        return source.Halted ? TStreamDecode::Stopped : TStreamDecode::Damaged;
    if (!gif->Image.ColorMap && !gif->SColorMap)
        return TStreamDecode::Damaged;
    const GifImageDesc& frame = gif->Image;
    const QSize screen(std::max(gif->SWidth, frame.Left + frame.Width), std::max(gif->SHeight, frame.Top + frame.Height));
    if (screen != AFull || frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0)
        return TStreamDecode::Damaged;
    const bool alpha = transparent >= 0;
    QImage held(AHeld, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (held.isNull())
        return TStreamDecode::Damaged;
    TComposer composer(gif, source, screen, transparent, layout.GifCut >= 0);
    TStreamDecode result;
    if (!composer.Interlaced())
        result = ReadInOrder(composer, screen, held, alpha, AControl);
    else if (AHeld == screen)
        result = WriteInterlaced(composer, held, alpha, AControl);
    else if (GridSumsAreNarrow(screen, AHeld))
        result = AverageInterlaced<uint16_t>(composer, screen, held, alpha, AControl);
    else
        result = AverageInterlaced<uint64_t>(composer, screen, held, alpha, AControl);
    if (result == TStreamDecode::Decoded)
        image = std::move(held);
    return result;
}

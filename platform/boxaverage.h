#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <vector>

// A pixel as the averagings read it: the bytes R, G, B, A in memory, whatever the byte order.
constexpr uint32_t PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return r | g << 8 | b << 16 | a << 24;
#else
    return r << 24 | g << 16 | b << 8 | a;
#endif
}

// Averages the full-size rows of a picture (RGBA, 8 bits a channel) into the held image as
// they come, so that the full-size picture is never held: each source column and row counts
// towards the one held column and row it falls in. Rows come in order, top down or bottom up
// (a BMP's): each held row's rows arrive together. Rows are first summed column by column, a
// channel to an array (a loop the compiler vectorises), and those sums folded into the held
// columns once per held row. A picture wider than WideColumns is summed straight into the held
// columns instead, so that nothing a source column is allocated; its rows may come in parts.
// With alpha the colours are summed premultiplied, so that the colour of clear pixels does not
// bleed into the rest (the held image is then ARGB32_Premultiplied, else RGB32, and the fourth
// byte of a row is not read); clear pixels add nothing, and may be left out of a row.
class TBoxAverage {
public:
    static constexpr uint32_t WideColumns = 65536;

    TBoxAverage(uint32_t AFullWidth, uint32_t AFullHeight, QImage& AOut, bool AAlpha)
        : FOut(AOut), FFullWidth(AFullWidth), FFullHeight(AFullHeight), FAlpha(AAlpha), FWide(AFullWidth > WideColumns),
          FRun(static_cast<size_t>(AOut.width())), FColumns(FWide ? 0 : static_cast<size_t>(AFullWidth) * 4),
          FSum(static_cast<size_t>(AOut.width()) * 4)
    {
        // The source columns of each held column: from the first x with x * w / W of it.
        const auto w = static_cast<uint64_t>(AOut.width());
        for (uint64_t c = 0; c < w; ++c)
            FRun[c] = static_cast<uint32_t>(FirstColumn(c + 1) - FirstColumn(c));
    }

    // A whole row.
    void AddRow(const unsigned char* ARgba, uint32_t ARow)
    {
        BeginRow(ARow);
        AddPixels(ARgba, 0, FFullWidth);
        EndRow();
    }

    // ACount whole rows from ARow down, AStride bytes apart: a run of the rows of each held row
    // summed in one loop, so that a picture of millions of narrow rows pays little a row.
    void AddRows(const unsigned char* ARgba, size_t AStride, uint32_t ARow, uint32_t ACount)
    {
        while (ACount > 0) {
            Advance(ARow);
            // The rows of this held row, as many as the column sums still fit.
            uint32_t n = std::min(ACount, FNextRowStart - ARow);
            if (!FWide)
                n = std::min(n, 65536 - FPending);
            for (uint32_t i = 0; i < n; ++i, ARgba += AStride)
                AddPixels(ARgba, 0, FFullWidth);
            FRows += n;
            ARow += n;
            ACount -= n;
            if (!FWide && (FPending += n) == 65536)
                Fold();
        }
    }

    // A row of clear pixels, with alpha: it counts, and adds nothing to the sums.
    void AddClearRow(uint32_t ARow)
    {
        BeginRow(ARow);
        EndRow();
    }

    // Clear rows AFirst to ALast, counting up or down as they come: each held row they fall in
    // counts them at once, so that millions of them cost what the held rows do.
    void AddClearRows(uint32_t AFirst, uint32_t ALast)
    {
        for (uint32_t row = AFirst;;) {
            Advance(row);
            // The rows of this held row from here on, in the order they come.
            const uint32_t to = AFirst <= ALast ? std::min(ALast, FNextRowStart - 1) : std::max(ALast, FRowStart);
            FRows += (to > row ? to - row : row - to) + 1;
            if (to == ALast)
                return;
            row = AFirst <= ALast ? to + 1 : to - 1;
        }
    }

    // A row in parts: begun, its pixels ACount from column AFirst (with alpha, the rest of it
    // is clear), ended.
    void BeginRow(uint32_t ARow)
    {
        Advance(ARow);
        ++FRows;
    }
    void AddPixels(const unsigned char* ARgba, uint32_t AFirst, uint32_t ACount)
    {
        if (FWide)
            SumIntoHeldColumns(ARgba, AFirst, ACount);
        else
            SumIntoColumns(ARgba, AFirst, ACount);
    }
    void EndRow()
    {
        // 65,536 rows of 255 * 255 still fit the column sums.
        if (!FWide && ++FPending == 65536)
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
    // The first source column of held column AColumn.
    uint64_t FirstColumn(uint64_t AColumn) const
    {
        const auto w = static_cast<uint64_t>(FOut.width());
        return (AColumn * FFullWidth + w - 1) / w;
    }

    void SumIntoColumns(const unsigned char* ARgba, uint32_t AFirst, uint32_t ACount)
    {
        const size_t n = FColumns.size() / 4;
        uint32_t* r = FColumns.data() + AFirst;
        uint32_t* g = r + n;
        uint32_t* b = g + n;
        uint32_t* a = b + n;
        if (FAlpha) {
            for (size_t x = 0; x < ACount; ++x) {
                const uint32_t alpha = ARgba[4 * x + 3];
                r[x] += ARgba[4 * x] * alpha;
                g[x] += ARgba[4 * x + 1] * alpha;
                b[x] += ARgba[4 * x + 2] * alpha;
                a[x] += alpha;
            }
        } else {
            for (size_t x = 0; x < ACount; ++x) {
                r[x] += ARgba[4 * x];
                g[x] += ARgba[4 * x + 1];
                b[x] += ARgba[4 * x + 2];
            }
        }
    }

    // Each run of pixels of one held column summed and added to its sums.
    void SumIntoHeldColumns(const unsigned char* ARgba, uint32_t AFirst, uint32_t ACount)
    {
        uint64_t column = static_cast<uint64_t>(AFirst) * static_cast<uint64_t>(FOut.width()) / FFullWidth;
        for (uint64_t x = AFirst, end = static_cast<uint64_t>(AFirst) + ACount; x < end; ++column) {
            const uint64_t to = std::min(end, FirstColumn(column + 1));
            uint64_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (const unsigned char* p = ARgba + 4 * (x - AFirst); x < to; ++x, p += 4) {
                const uint32_t alpha = FAlpha ? p[3] : 1;
                sr += p[0] * alpha;
                sg += p[1] * alpha;
                sb += p[2] * alpha;
                sa += p[3];
            }
            uint64_t* s = FSum.data() + 4 * column;
            s[0] += sr;
            s[1] += sg;
            s[2] += sb;
            s[3] += sa;
        }
    }

    // Emits the held row being summed when ARow belongs to another. The held row is worked out
    // only where a new one may begin: a picture of millions of narrow rows pays a comparison a
    // row, not a division.
    void Advance(uint32_t ARow)
    {
        if (ARow >= FNextRowStart || ARow < FRowStart) {
            const int row = static_cast<int>(static_cast<uint64_t>(ARow) * static_cast<uint64_t>(FOut.height()) / FFullHeight);
            if (row != FRow) {
                Emit();
                FRow = row;
            }
            // The first source row of held rows FRow and FRow + 1.
            const auto h = static_cast<uint64_t>(FOut.height());
            FRowStart = static_cast<uint32_t>((static_cast<uint64_t>(FRow) * FFullHeight + h - 1) / h);
            FNextRowStart = static_cast<uint32_t>(std::min<uint64_t>(
                (static_cast<uint64_t>(FRow + 1) * FFullHeight + h - 1) / h, UINT32_MAX));
        }
    }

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
    uint32_t FFullWidth;
    uint32_t FFullHeight;
    bool FAlpha;
    bool FWide;
    std::vector<uint32_t> FRun;      // source columns in each held column
    std::vector<uint32_t> FColumns;  // per channel, per source column: the rows' sums
    std::vector<uint64_t> FSum;      // per held column and channel
    int FRow = 0;                    // the held row being summed
    uint32_t FRowStart = 1;          // its first source row, and the next held row's
    uint32_t FNextRowStart = 0;      // (none yet: the first row works them out)
    uint64_t FRows = 0;              // source rows summed into it
    uint32_t FPending = 0;           // of those, rows not yet folded
};

// The average of every held pixel's box summed cell by cell, for pixels that come in no order
// of rows (an interlaced picture's passes): a sum of each channel, premultiplied by alpha as
// an 8-bit premultiplied image has it, for every held pixel. Sums of 16 bits where a box is of
// at most 257 pixels (the most of 255 that fit them), of 64 bits otherwise (a box that large
// makes the held picture a 258th of the full one at most).
template <typename TSum>
class TGridAverage {
public:
    TGridAverage(uint32_t AFullWidth, uint32_t AFullHeight, QImage& AOut, bool AAlpha)
        : FOut(AOut), FAlpha(AAlpha), FColumn(AFullWidth), FRowOf(AFullHeight),
          FRunX(static_cast<size_t>(AOut.width())), FRunY(static_cast<size_t>(AOut.height())),
          FSum(static_cast<size_t>(AOut.width()) * static_cast<size_t>(AOut.height()) * 4)
    {
        for (uint32_t x = 0; x < AFullWidth; ++x)
            ++FRunX[FColumn[x] = static_cast<uint32_t>(static_cast<uint64_t>(x) * AOut.width() / AFullWidth)];
        for (uint32_t y = 0; y < AFullHeight; ++y)
            ++FRunY[FRowOf[y] = static_cast<uint32_t>(static_cast<uint64_t>(y) * AOut.height() / AFullHeight)];
    }

    // ACount RGBA pixels of row AY, at columns AX, AX + AStep, ...
    void AddPixels(const unsigned char* ARgba, uint32_t ACount, uint32_t AY, uint32_t AX, uint32_t AStep)
    {
        TSum* row = FSum.data() + static_cast<size_t>(FRowOf[AY]) * FRunX.size() * 4;
        for (uint32_t i = 0; i < ACount; ++i, AX += AStep, ARgba += 4) {
            TSum* s = row + static_cast<size_t>(FColumn[AX]) * 4;
            if (FAlpha) {
                const unsigned a = ARgba[3];
                s[0] += Premultiplied(ARgba[0], a);
                s[1] += Premultiplied(ARgba[1], a);
                s[2] += Premultiplied(ARgba[2], a);
                s[3] += a;
            } else {
                s[0] += ARgba[0];
                s[1] += ARgba[1];
                s[2] += ARgba[2];
            }
        }
    }

    void Emit()
    {
        const TSum* s = FSum.data();
        for (size_t y = 0; y < FRunY.size(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(FOut.scanLine(static_cast<int>(y)));
            for (size_t x = 0; x < FRunX.size(); ++x, s += 4) {
                const double f = 1.0 / (static_cast<double>(FRunX[x]) * FRunY[y]);
                const auto avg = [f](TSum v) { return static_cast<int>(static_cast<double>(v) * f + 0.5); };
                out[x] = qRgba(avg(s[0]), avg(s[1]), avg(s[2]), FAlpha ? avg(s[3]) : 255);
            }
        }
    }

private:
    // As an 8-bit premultiplied image rounds it.
    static unsigned Premultiplied(unsigned c, unsigned a)
    {
        const unsigned t = c * a + 0x80;
        return (t + (t >> 8)) >> 8;
    }

    QImage& FOut;
    bool FAlpha;
    std::vector<uint32_t> FColumn;  // the held column of each source column
    std::vector<uint32_t> FRowOf;   // the held row of each source row
    std::vector<uint32_t> FRunX;    // source columns in each held column
    std::vector<uint32_t> FRunY;    // source rows in each held row
    std::vector<TSum> FSum;         // per held pixel and channel
};

// Whether pixels of AFull averaged down to AHeld cell by cell fit sums of 16 bits (2 bytes a
// channel, else 8): boxes of at most 257 pixels.
inline bool GridSumsAreNarrow(const QSize& AFull, const QSize& AHeld)
{
    const qint64 across = (qint64(AFull.width()) + AHeld.width() - 1) / AHeld.width() + 1;
    const qint64 down = (qint64(AFull.height()) + AHeld.height() - 1) / AHeld.height() + 1;
    return across * down <= 257;
}

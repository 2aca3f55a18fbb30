#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// A test sets this to have every held image an averaging makes filled, before any row comes,
// with a pixel no averaging writes (clear, yet with colour: no premultiplied pixel is so, and
// an opaque one is opaque), so that a pixel left unwritten shows.
inline std::atomic<bool> FillHeldImagesForTests{false};
constexpr QRgb UnwrittenPixel = 0x00FF00FF;

inline void FillHeldImageForTests(QImage& AImage)
{
    if (FillHeldImagesForTests.load(std::memory_order_relaxed))
        AImage.fill(UnwrittenPixel);
}

// How the source pixels along one side of a picture fall into the held ones: held pixel i of
// n covers [i * S / n, (i + 1) * S / n) of the source, S its span (the source pixels the held
// side covers: all of them, or a fraction of a pixel fewer; at least as many as held), and
// each source pixel counts towards a held one by the part of it that falls there (an area
// average), pixels past the span towards none. Whole pixels alone (a source pixel wholly in
// the held pixel it begins in) would weigh a held pixel's pixels unevenly where it takes two of
// them and the next three, which shows on edges and fine detail.
struct TBoxSpans {
    std::vector<uint32_t> First;  // held pixel i takes source pixels First[i] ... wholly,
    std::vector<uint32_t> Run;    // Run[i] of them,
    std::vector<double> Before;   // and parts of the source pixels either side of those
    std::vector<double> After;    // (0: none)
    std::vector<double> Area;     // all of them together

    TBoxSpans(uint32_t AFull, uint32_t AHeld, double ASpan)
        : First(AHeld), Run(AHeld), Before(AHeld), After(AHeld), Area(AHeld)
    {
        const double span = ASpan > 0 ? std::min(std::max(ASpan, static_cast<double>(AHeld)), static_cast<double>(AFull))
                                      : static_cast<double>(AFull);
        // A bound that falls on a whole source pixel, but for the rounding of its product.
        const auto bound = [&](uint64_t i) {
            const double b = static_cast<double>(i) * span / AHeld;
            return std::abs(b - std::nearbyint(b)) < 1e-7 ? std::nearbyint(b) : b;
        };
        for (uint32_t i = 0; i < AHeld; ++i) {
            const double a = bound(i), b = bound(static_cast<uint64_t>(i) + 1);
            const auto first = std::min<uint64_t>(static_cast<uint64_t>(std::ceil(a)), AFull);
            const auto end = std::max(first, std::min<uint64_t>(static_cast<uint64_t>(std::floor(b)), AFull));
            First[i] = static_cast<uint32_t>(first);
            Run[i] = static_cast<uint32_t>(end - first);
            Before[i] = static_cast<double>(first) > a ? static_cast<double>(first) - a : 0;
            After[i] = b > static_cast<double>(end) && end < AFull ? b - static_cast<double>(end) : 0;
            Area[i] = Run[i] + Before[i] + After[i];
        }
    }

    // The first and the end of the source pixels that count towards held pixel i in any part.
    uint32_t Begin(size_t i) const { return First[i] - (Before[i] > 0 ? 1 : 0); }
    uint32_t End(size_t i) const { return First[i] + Run[i] + (After[i] > 0 ? 1 : 0); }
};

// Averages the full-size rows of a picture (RGBA, 8 bits a channel) into the held image as
// they come, so that the full-size picture is never held: each source column and row counts
// towards the held columns and rows it falls in, by the part of it that falls in each
// (TBoxSpans; ASpan, when valid, the part of the source the held image covers). Rows come in
// order, top down or bottom up (a BMP's): each held row's rows arrive together. Rows are first
// summed column by column, a channel to an array (a loop the compiler vectorises), and those
// sums folded into the held columns once per held row; a source row that falls into two held
// rows is folded on its own into both. A picture wider than WideColumns is summed straight into the
// held columns instead, so that nothing a source column is allocated; its rows may come in
// parts. With alpha the colours are summed premultiplied, so that the colour of clear pixels
// does not bleed into the rest (the held image is then ARGB32_Premultiplied, else RGB32, and
// the fourth byte of a row is not read); clear pixels add nothing, and may be left out of a row.
// The held image is no larger than the source, or than the span.
class TBoxAverage {
public:
    static constexpr uint32_t WideColumns = 65536;

    TBoxAverage(uint32_t AFullWidth, uint32_t AFullHeight, QImage& AOut, bool AAlpha, const QSizeF& ASpan = QSizeF())
        : FOut(AOut), FFullWidth(AFullWidth), FFullHeight(AFullHeight), FAlpha(AAlpha), FWide(AFullWidth > WideColumns),
          FColumnsOf(AFullWidth, static_cast<uint32_t>(AOut.width()), ASpan.width()),
          FRowsOf(AFullHeight, static_cast<uint32_t>(AOut.height()), ASpan.height()),
          FColumns(FWide ? 0 : static_cast<size_t>(AFullWidth) * 4), FSum(static_cast<size_t>(AOut.width()) * 4),
          FCarry(FSum.size())
    {
        FillHeldImageForTests(AOut);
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
            // The rows of this held row from here that count wholly, as many as the column sums
            // still fit; a row it shares with the next is added alone.
            uint32_t n = ARow >= FWholeBegin && ARow < FWholeEnd ? std::min(ACount, FWholeEnd - ARow) : 0;
            if (n == 0) {
                AddRow(ARgba, ARow);
                n = 1;
                ARgba += AStride;
            } else {
                if (!FWide)
                    n = std::min(n, 65536 - FPending);
                for (uint32_t i = 0; i < n; ++i, ARgba += AStride)
                    AddPixels(ARgba, 0, FFullWidth);
                FRows += n;
                if (!FWide && (FPending += n) == 65536)
                    Fold();
            }
            ARow += n;
            ACount -= n;
        }
    }

    // A row of clear pixels, with alpha: it counts, and adds nothing to the sums.
    void AddClearRow(uint32_t ARow) { CountRow(ARow); }

    // Clear rows AFirst to ALast, counting up or down as they come: each held row they fall in
    // counts them at once, so that millions of them cost what the held rows do.
    void AddClearRows(uint32_t AFirst, uint32_t ALast)
    {
        const bool down = AFirst <= ALast;
        for (uint32_t row = AFirst;;) {
            Advance(row);
            uint32_t to = row;
            if (row >= FWholeBegin && row < FWholeEnd) {
                // The rows of this held row from here on that count wholly, in the order they come.
                to = down ? std::min(ALast, FWholeEnd - 1) : std::max(ALast, FWholeBegin);
                FRows += (to > row ? to - row : row - to) + 1;
            } else {
                AddClearRow(row);
            }
            if (to == ALast)
                return;
            row = down ? to + 1 : to - 1;
        }
    }

    // A row in parts: begun, its pixels ACount from column AFirst (with alpha, the rest of it
    // is clear), ended. A row shared with the next held row is folded on its own, in part into
    // each (past the span, into neither).
    void BeginRow(uint32_t ARow)
    {
        FShared = CountRow(ARow);
        if (FShared)
            Fold();
    }
    void AddPixels(const unsigned char* ARgba, uint32_t AFirst, uint32_t ACount)
    {
        if (FWide) {
            SumIntoHeldColumns(ARgba, AFirst, ACount, FSum.data(), FShared ? FHere : 1);
            if (FShared && FThere > 0)
                SumIntoHeldColumns(ARgba, AFirst, ACount, FCarry.data(), FThere);
        } else {
            SumIntoColumns(ARgba, AFirst, ACount);
        }
    }
    void EndRow()
    {
        if (FShared) {
            if (!FWide)
                FoldInto(FHere, FThere);
            FShared = false;
        } else if (!FWide && ++FPending == 65536) {
            // 65,536 rows of 255 * 255 still fit the column sums.
            Fold();
        }
    }

    // The held rows being summed, averaged into the image.
    void Emit()
    {
        EmitRow();
        // A row shared with the next that had no other.
        if (FCarryRows > 0)
            MoveTo(FCarryRow);
        EmitRow();
    }

private:
    // Counts ARow towards the held rows it falls in: true when it is not wholly in the one being
    // summed (in part there and in part in the held row next in the order rows come, FHere and
    // FThere; or past the span).
    bool CountRow(uint32_t ARow)
    {
        Advance(ARow);
        if (ARow >= FWholeBegin && ARow < FWholeEnd) {
            ++FRows;
            return false;
        }
        FHere = FThere = 0;
        if (ARow < FRowBegin || ARow >= FRowEnd)
            return true;
        const size_t r = static_cast<size_t>(FRow);
        const bool before = ARow < FWholeBegin;
        FHere = before ? FRowsOf.Before[r] : FRowsOf.After[r];
        FCarryRow = before ? FRow - 1 : FRow + 1;
        FThere = FCarryRow < 0 || FCarryRow >= FOut.height() ? 0
                 : before ? FRowsOf.After[static_cast<size_t>(FCarryRow)]
                          : FRowsOf.Before[static_cast<size_t>(FCarryRow)];
        FRows += FHere;
        FCarryRows += FThere;
        return true;
    }

    // The held row being summed, averaged into the image. Multiplied by reciprocals: a
    // division a channel would cost more than the sums.
    void EmitRow()
    {
        if (FRows <= 0)
            return;
        Fold();
        auto* out = reinterpret_cast<QRgb*>(FOut.scanLine(FRow));
        const double perRow = 1.0 / FRows;
        double* s = FSum.data();
        for (size_t x = 0; x < FColumnsOf.Area.size(); ++x, s += 4) {
            const double f = perRow / FColumnsOf.Area[x];
            // Premultiplied, each colour sum is of colour times alpha: over 255 as well.
            const double colour = FAlpha ? f / 255 : f;
            const int a = FAlpha ? static_cast<int>(s[3] * f + 0.5) : 255;
            const auto avg = [colour, a](double v) { return std::min(a, static_cast<int>(v * colour + 0.5)); };
            out[x] = qRgba(avg(s[0]), avg(s[1]), avg(s[2]), a);
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        FRows = 0;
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

    // The pixels of each held column summed, times AWeight, into its sums in ASums.
    void SumIntoHeldColumns(const unsigned char* ARgba, uint32_t AFirst, uint32_t ACount, double* ASums, double AWeight)
    {
        const uint64_t end = static_cast<uint64_t>(AFirst) + ACount;
        const auto sum = [&](uint64_t AFrom, uint64_t ATo, double* s, double w) {
            AFrom = std::max<uint64_t>(AFrom, AFirst);
            ATo = std::min(ATo, end);
            uint64_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (const unsigned char* p = ARgba + 4 * (AFrom - AFirst); AFrom < ATo; ++AFrom, p += 4) {
                const uint32_t alpha = FAlpha ? p[3] : 1;
                sr += p[0] * alpha;
                sg += p[1] * alpha;
                sb += p[2] * alpha;
                sa += p[3];
            }
            s[0] += static_cast<double>(sr) * w;
            s[1] += static_cast<double>(sg) * w;
            s[2] += static_cast<double>(sb) * w;
            s[3] += static_cast<double>(sa) * w;
        };
        const TBoxSpans& c = FColumnsOf;
        // The first held column a pixel of the part counts towards.
        auto column = static_cast<size_t>(static_cast<uint64_t>(AFirst) * c.First.size() / std::max<uint32_t>(1, FFullWidth));
        while (column > 0 && c.End(column - 1) > AFirst)
            --column;
        while (column < c.First.size() && c.End(column) <= AFirst)
            ++column;
        for (; column < c.First.size() && c.Begin(column) < end; ++column) {
            double* s = ASums + 4 * column;
            sum(c.First[column], static_cast<uint64_t>(c.First[column]) + c.Run[column], s, AWeight);
            if (c.Before[column] > 0)
                sum(c.First[column] - 1, c.First[column], s, AWeight * c.Before[column]);
            if (c.After[column] > 0)
                sum(c.First[column] + c.Run[column], static_cast<uint64_t>(c.First[column]) + c.Run[column] + 1, s,
                    AWeight * c.After[column]);
        }
    }

    // Emits the held row being summed when ARow belongs to none it is summed into. The held row
    // is worked out only where a new one may begin: a picture of millions of narrow rows pays a
    // comparison a row, not a division.
    void Advance(uint32_t ARow)
    {
        if (ARow >= FRowEnd || ARow < FRowBegin) {
            // The held row it counts towards; of two that share it, the one whose other rows
            // came before it (the upper one top down, the lower one bottom up).
            const TBoxSpans& r = FRowsOf;
            const size_t h = r.First.size();
            auto row = static_cast<size_t>(std::min<uint64_t>(
                static_cast<uint64_t>(ARow) * h / std::max<uint32_t>(1, FFullHeight), h - 1));
            while (row > 0 && ARow < r.Begin(row))
                --row;
            while (row + 1 < h && ARow >= r.End(row))
                ++row;
            if (row > 0 && ARow < r.End(row - 1))
                --row;
            if (FLastRow >= 0 && ARow < FLastRow && row + 1 < h && ARow >= r.Begin(row + 1))
                ++row;
            MoveTo(static_cast<int>(row));
        }
        FLastRow = static_cast<int64_t>(ARow);
    }

    // Emits the held row being summed, and begins ARow (with what rows shared with it brought).
    void MoveTo(int ARow)
    {
        if (ARow == FRow)
            return;
        EmitRow();
        FRow = ARow;
        if (FCarryRow == ARow && FCarryRows > 0) {
            FSum.swap(FCarry);
            FRows = FCarryRows;
        }
        std::fill(FCarry.begin(), FCarry.end(), 0.0);
        FCarryRows = 0;
        FCarryRow = -1;
        const size_t r = static_cast<size_t>(ARow);
        FRowBegin = FRowsOf.Begin(r);
        FRowEnd = FRowsOf.End(r);
        FWholeBegin = FRowsOf.First[r];
        FWholeEnd = FRowsOf.First[r] + FRowsOf.Run[r];
    }

    // The column sums of whole rows into the held columns' sums.
    void Fold()
    {
        if (FPending == 0)
            return;
        FoldInto(1, 0);
        FPending = 0;
    }

    // The column sums into the held columns' sums times AHere, and into those of the held row
    // next in order times AThere.
    void FoldInto(double AHere, double AThere)
    {
        const size_t n = FColumns.size() / 4;
        const TBoxSpans& c = FColumnsOf;
        double* s = FSum.data();
        for (size_t x = 0; x < c.First.size(); ++x, s += 4) {
            const size_t from = c.First[x], to = from + c.Run[x];
            for (size_t k = 0; k < 4; ++k) {
                const uint32_t* v = FColumns.data() + k * n;
                uint64_t whole = 0;
                for (size_t i = from; i < to; ++i)
                    whole += v[i];
                double sum = static_cast<double>(whole);
                if (c.Before[x] > 0)
                    sum += c.Before[x] * v[from - 1];
                if (c.After[x] > 0)
                    sum += c.After[x] * v[to];
                s[k] += sum * AHere;
                if (AThere > 0)
                    FCarry[4 * x + k] += sum * AThere;
            }
        }
        std::fill(FColumns.begin(), FColumns.end(), 0);
    }

    QImage& FOut;
    uint32_t FFullWidth;
    uint32_t FFullHeight;
    bool FAlpha;
    bool FWide;
    TBoxSpans FColumnsOf;
    TBoxSpans FRowsOf;
    std::vector<uint32_t> FColumns;  // per channel, per source column: the rows' sums
    std::vector<double> FSum;        // per held column and channel
    std::vector<double> FCarry;      // the same for the held row next in order
    int FRow = -1;                   // the held row being summed
    uint32_t FRowBegin = 1;          // the source rows that count towards it, in any part
    uint32_t FRowEnd = 0;            // (none yet: the first row works them out)
    uint32_t FWholeBegin = 0;        // and those that count wholly
    uint32_t FWholeEnd = 0;
    int64_t FLastRow = -1;           // the source row that came last
    double FRows = 0;                // source rows summed into it
    uint32_t FPending = 0;           // of those, rows not yet folded
    // A row shared with the held row next in order: its parts here and there.
    bool FShared = false;
    double FHere = 0;
    double FThere = 0;
    int FCarryRow = -1;              // that held row, and the rows it has already
    double FCarryRows = 0;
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
        FillHeldImageForTests(AOut);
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

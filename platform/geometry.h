#pragma once

#include <QPoint>
#include <QRect>
#include <algorithm>

// Integer point and rectangle with the Windows GDI drawing semantics: Right and Bottom are
// exclusive, so Width = Right - Left. Converted to Qt types only where a painter needs them.
struct TPoint {
    int X = 0;
    int Y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int x, int y) : X(x), Y(y) {}

    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
    constexpr TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
    constexpr TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }

    QPoint ToQPoint() const { return QPoint(X, Y); }
    static TPoint FromQPoint(const QPoint& p) { return {p.x(), p.y()}; }
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(const TPoint& topLeft, const TPoint& bottomRight)
        : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}

    friend constexpr bool operator==(const TRect&, const TRect&) = default;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    // Summed wide: a box laid out far off the screen can sit near the int range's end.
    constexpr TPoint CenterPoint() const { return {Midway(Left, Right), Midway(Top, Bottom)}; }
    static constexpr int Midway(int a, int b)
    {
        return static_cast<int>((static_cast<long long>(a) + b) / 2);
    }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    // PtInRect: the left and top edges belong to the rectangle, the right and bottom do not.
    constexpr bool Contains(const TPoint& p) const
    {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr bool IntersectsWith(const TRect& r) const
    {
        return Left < r.Right && r.Left < Right && Top < r.Bottom && r.Top < Bottom;
    }
    constexpr TRect Intersected(const TRect& r) const
    {
        TRect res(std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right),
                  std::min(Bottom, r.Bottom));
        if (res.IsEmpty())
            return TRect();
        return res;
    }
    constexpr void Offset(int dx, int dy)
    {
        Left += dx; Right += dx; Top += dy; Bottom += dy;
    }
    constexpr void Inflate(int dx, int dy)
    {
        Left -= dx; Right += dx; Top -= dy; Bottom += dy;
    }

    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

inline constexpr TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
inline constexpr TRect Bounds(int l, int t, int w, int h) { return TRect(l, t, l + w, t + h); }
inline constexpr TPoint Point(int x, int y) { return TPoint(x, y); }


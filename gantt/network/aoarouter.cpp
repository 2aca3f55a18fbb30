/*
 * Decides how an AOA free-float link is drawn. ChooseFreeFloatCase turns where the rows lie and
 * what is on screen into a case. FreeFloatStyle maps that case to colours, gate and arrow kind.
 * ReshapeFreeFloat bends an already routed point list to fit the case. AOAArrowHead then picks the
 * head from the arrow kind and link type. None of the functions keeps state, so the caller passes
 * the chosen case on to the others.
 */
#include "aoarouter.h"

TFreeFloatCase ChooseFreeFloatCase(const TFreeFloatSituation& s)
{
    using C = TFreeFloatCase;
    // Successor below: its own start circle if shown, else E, else F, each split by whether that
    // row is shown.
    if (s.TargetBelow) {
        if (s.TargetOnScreen)
            return C::ffD;
        if (s.HasE)
            return s.EOnScreen ? C::ffA2 : C::ffA1;
        if (s.HasF)
            return s.FOnScreen ? C::ffA4 : C::ffA3;
        return C::ffNone;
    }
    // Successor above: an F that is on screen yields ffNone, and so does having neither E nor F.
    if (s.SourceOnScreen)
        return C::ffS;
    if (s.HasE)
        return s.EOnScreen ? C::ffB2 : C::ffB1;
    if (s.HasF && !s.FOnScreen)
        return C::ffB3;
    return C::ffNone;
}

TFreeFloatStyle FreeFloatStyle(TFreeFloatCase ACase)
{
    constexpr TColor green = 0x008000, black = 0x000000, red = 0x0000FF, yellow = 0x00FFFF;
    using G = TFreeFloatGate;
    using K = TArrowKind;
    switch (ACase) {
    case TFreeFloatCase::ffA1:
    case TFreeFloatCase::ffA2: return {green, black, G::fgE, K::akB};
    case TFreeFloatCase::ffA3: return {green, green, G::fgF, K::akB};
    case TFreeFloatCase::ffA4: return {red, red, G::fgF, K::akB};
    case TFreeFloatCase::ffD: return {green, black, G::fgTarget, K::akB};
    case TFreeFloatCase::ffB1:
    case TFreeFloatCase::ffB2: return {green, black, G::fgE, K::akC};
    case TFreeFloatCase::ffB3: return {green, yellow, G::fgF, K::akC};
    case TFreeFloatCase::ffS: return {green, black, G::fgSource, K::akC};
    case TFreeFloatCase::ffNone: break;
    }
    // ffNone, and any value the switch does not name, gets black lines, the target gate and a
    // plain akA head.
    return {black, black, G::fgTarget, K::akA};
}

void ReshapeFreeFloat(TFreeFloatCase ACase, const TFreeFloatBoxes& b, TPtsArray& P)
{
    const size_t n = P.size();
    // Fewer than two points leave nothing to bend.
    if (n < 2)
        return;
    const auto cx = [](const TRect& r) { return TRect::Midway(r.Left, r.Right); };
    const auto cy = [](const TRect& r) { return TRect::Midway(r.Top, r.Bottom); };
    const int W = b.TargetStart.Width(), H = b.TargetStart.Height();
    // The vertical end down (or up) from the level of the source's end circle.
    const auto drop = [&](const TRect& ATo, int AY) {
        // Rewrites the last three points: level with the source's end circle over to the target's
        // centre x, then vertically to AY, the final point doubled.
        P[n - 3] = TPoint(cx(ATo), cy(b.SourceEnd));
        P[n - 2] = P[n - 1] = TPoint(cx(ATo), AY);
    };
    // The end moved by (dx, dy), then straight over from the start's level.
    const auto moveEnd = [&](int dx, int dy) {
        // Keeps P[0] and rebuilds a four-point route as horizontal, then vertical. With a 24 px
        // circle, ffA1 moves the end 12 left and 36 up. ffB3 uses H - H/2, the upper half rounded
        // up, so a 25 px circle gives 13.
        P[3] = TPoint(P[3].X + dx, P[3].Y + dy);
        P[2] = P[3];
        P[1] = TPoint(P[3].X, P[0].Y);
    };
    switch (ACase) {
    case TFreeFloatCase::ffD: drop(b.TargetStart, b.TargetStart.Top); break;
    case TFreeFloatCase::ffS: drop(b.TargetStart, b.TargetStart.Bottom); break;
    case TFreeFloatCase::ffA1:
    case TFreeFloatCase::ffB1:
        if (n == 4)
            moveEnd(-W / 2, -H - H / 2);
        break;
    case TFreeFloatCase::ffA2:
    case TFreeFloatCase::ffB2:
        if (n == 4) {
            // The route goes level from the source's end circle to E's end circle, then ends on
            // its top.
            P[1] = TPoint(cx(b.EEnd), cy(b.SourceEnd));
            P[2] = P[3] = TPoint(cx(b.EEnd), b.EEnd.Top);
        }
        break;
    case TFreeFloatCase::ffA3:
    case TFreeFloatCase::ffA4:
        if (n == 4)
            moveEnd(W / 2, H + H / 2);
        break;
    case TFreeFloatCase::ffB3:
        if (n == 4)
            moveEnd(W / 2, H - H / 2);
        break;
    case TFreeFloatCase::ffNone: break;
    }
}

TArrowHeadPlace AOAArrowHead(TArrowKind AKind, TBarConnectionType AType, const TPoint& AEnd)
{
    using A = TArrowDirection;
    using T = TBarConnectionType;
    switch (AType) {
    // Start-to-finish and start-to-start ignore the kind and point left and right.
    case T::bcStartToFinish: return {A::adLeft, AEnd};
    case T::bcStartToStart: return {A::adRight, AEnd};
    case T::bcFinishToStart:
    case T::bcFinishToFinish:
        switch (AKind) {
        case TArrowKind::akA: return {AType == T::bcFinishToStart ? A::adRight : A::adLeft, AEnd};
        case TArrowKind::akB: return {A::adDown, AEnd};
        // akC points up, with its tip one pixel above the route's end.
        case TArrowKind::akC: return {A::adUp, TPoint(AEnd.X, AEnd.Y - 1)};
        }
    }
    // Link types that the switch does not name fall back to a right-pointing head at the end.
    return {A::adRight, AEnd};
}

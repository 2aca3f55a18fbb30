/*
 * Table-driven checks of the free-float routing helpers for AOA links. ChooseFreeFloatCase maps
 * seven flags about where the rows lie and what is on screen to a TFreeFloatCase. FreeFloatStyle
 * gives each case its colours, gate and arrow kind. AOAArrowHead places the head by arrow kind and
 * link type, and ReshapeFreeFloat rewrites a route's points in place by case and the boxes given.
 */
#include <gtest/gtest.h>

#include "aoarouter.h"

// Which free-float line a link gets, by where its rows lie and what is on screen.
TEST(AOARouter, TheFreeFloatCaseFollowsRowsAndScreen)
{
    using C = TFreeFloatCase;
    struct TCase {
        const char* name;
        // Brace-initialised in the field order named in the comment above the table.
        TFreeFloatSituation s;
        C expected;
    };
    // TargetBelow, TargetOnScreen, SourceOnScreen, HasE, EOnScreen, HasF, FOnScreen
    const TCase cases[] = {
        {"d: target below on screen", {true, true, false, true, true, false, false}, C::ffD},
        {"a1: E off screen", {true, false, true, true, false, false, false}, C::ffA1},
        {"a2: E on screen", {true, false, true, true, true, false, false}, C::ffA2},
        {"a3: F off screen", {true, false, true, false, false, true, false}, C::ffA3},
        {"a4: F on screen", {true, false, true, false, false, true, true}, C::ffA4},
        {"below, neither E nor F", {true, false, true, false, false, false, false}, C::ffNone},
        {"s: source on screen", {false, false, true, true, false, false, false}, C::ffS},
        {"b1: E off screen", {false, true, false, true, false, false, false}, C::ffB1},
        {"b2: E on screen", {false, true, false, true, true, false, false}, C::ffB2},
        {"b3: F off screen", {false, true, false, false, false, true, false}, C::ffB3},
        {"above, F on screen", {false, true, false, false, false, true, true}, C::ffNone},
    };
    // In this table a target below and on screen gives ffD; below but off screen with the source
    // shown, E is tried before F; the source shown with the target above gives ffS; the target
    // shown above gives the B cases, and F on screen there gives ffNone.
    for (const TCase& c : cases)
        EXPECT_EQ(ChooseFreeFloatCase(c.s), c.expected) << c.name;
}

TEST(AOARouter, EachCaseHasItsColoursGateAndHead)
{
    using C = TFreeFloatCase;
    using G = TFreeFloatGate;
    using K = TArrowKind;
    struct TCase {
        C kind;
        TColor wave, line;
        G gate;
        K arrow;
    };
    // A1 and A2 share one style, as do B1 and B2; the A cases and ffD use arrow kind akB, the B
    // cases and ffS use akC; ffNone has no row here.
    const TCase cases[] = {
        {C::ffA1, 0x008000, 0x000000, G::fgE, K::akB},      {C::ffA2, 0x008000, 0x000000, G::fgE, K::akB},
        {C::ffA3, 0x008000, 0x008000, G::fgF, K::akB},      {C::ffA4, 0x0000FF, 0x0000FF, G::fgF, K::akB},
        {C::ffD, 0x008000, 0x000000, G::fgTarget, K::akB},  {C::ffB1, 0x008000, 0x000000, G::fgE, K::akC},
        {C::ffB2, 0x008000, 0x000000, G::fgE, K::akC},      {C::ffB3, 0x008000, 0x00FFFF, G::fgF, K::akC},
        {C::ffS, 0x008000, 0x000000, G::fgSource, K::akC},
    };
    // Each case is styled on its own; int(c.kind) in the messages names the failing case by its
    // enum value.
    for (const TCase& c : cases) {
        const TFreeFloatStyle s = FreeFloatStyle(c.kind);
        EXPECT_EQ(s.Wave, c.wave) << int(c.kind);
        EXPECT_EQ(s.Line, c.line) << int(c.kind);
        EXPECT_EQ(s.Gate, c.gate) << int(c.kind);
        EXPECT_EQ(s.Arrow, c.arrow) << int(c.kind);
    }
}

TEST(AOARouter, TheHeadByKindAndLinkType)
{
    using A = TArrowDirection;
    using T = TBarConnectionType;
    // One fixed end point, so only the head's direction and any tip shift vary between cases.
    const TPoint end(100, 50);
    struct TCase {
        TArrowKind kind;
        T type;
        A direction;
        TPoint tip;
    };
    // akA points right for finish-to-start and start-to-start, left otherwise; akB and akC turn
    // finish-to-start and finish-to-finish down and up; only the akC up heads move the tip one
    // pixel, from (100, 50) to (100, 49).
    const TCase cases[] = {
        {TArrowKind::akA, T::bcFinishToStart, A::adRight, end},  {TArrowKind::akA, T::bcStartToFinish, A::adLeft, end},
        {TArrowKind::akA, T::bcStartToStart, A::adRight, end},   {TArrowKind::akA, T::bcFinishToFinish, A::adLeft, end},
        {TArrowKind::akB, T::bcFinishToStart, A::adDown, end},   {TArrowKind::akB, T::bcStartToFinish, A::adLeft, end},
        {TArrowKind::akB, T::bcStartToStart, A::adRight, end},   {TArrowKind::akB, T::bcFinishToFinish, A::adDown, end},
        {TArrowKind::akC, T::bcFinishToStart, A::adUp, {100, 49}}, {TArrowKind::akC, T::bcStartToFinish, A::adLeft, end},
        {TArrowKind::akC, T::bcStartToStart, A::adRight, end},   {TArrowKind::akC, T::bcFinishToFinish, A::adUp, {100, 49}},
    };
    for (const TCase& c : cases) {
        const TArrowHeadPlace place = AOAArrowHead(c.kind, c.type, end);
        EXPECT_EQ(place.Direction, c.direction) << int(c.kind) << " " << int(c.type);
        EXPECT_EQ(place.Tip, c.tip) << int(c.kind) << " " << int(c.type);
    }
}

// How each case reshapes a four-point route (P0 at the source's end, P3 at the target's start).
TEST(AOARouter, TheRouteIsReshapedByCase)
{
    // A plain four-point route from the source's end (100, 62) to the target's start (200, 112),
    // with its vertical leg at x 190.
    const TPtsArray base = {{100, 62}, {190, 62}, {190, 112}, {200, 112}};
    TFreeFloatBoxes boxes;
    boxes.SourceEnd = TRect(76, 51, 100, 76);      // centre (88, 63)
    boxes.TargetStart = TRect(200, 101, 224, 126);  // centre x 212; W 24, H 25
    boxes.EEnd = TRect(150, 151, 176, 176);         // centre x 163
    using C = TFreeFloatCase;
    struct TCase {
        C kind;
        TPtsArray expected;
    };
    // Example for ffD: P1 goes to the target's centre x 212 at the source's centre y 63, then P2
    // and P3 drop to the target's top, 101; ffS ends at the bottom, 126; ffA2 turns at E's centre
    // x 163 down to E's top, 151.
    const TCase cases[] = {
        {C::ffD, {{100, 62}, {212, 63}, {212, 101}, {212, 101}}},
        {C::ffS, {{100, 62}, {212, 63}, {212, 126}, {212, 126}}},
        {C::ffA1, {{100, 62}, {188, 62}, {188, 75}, {188, 75}}},
        {C::ffA2, {{100, 62}, {163, 63}, {163, 151}, {163, 151}}},
        {C::ffA3, {{100, 62}, {212, 62}, {212, 149}, {212, 149}}},
        {C::ffB3, {{100, 62}, {212, 62}, {212, 125}, {212, 125}}},
    };
    for (const TCase& c : cases) {
        // A fresh copy per case, because ReshapeFreeFloat changes the points it is given.
        TPtsArray points = base;
        ReshapeFreeFloat(c.kind, boxes, points);
        EXPECT_EQ(points, c.expected) << int(c.kind);
    }
    // The cases before d and s leave a six-point detour as it is; d moves its last three points.
    const TPtsArray detour = {{100, 62}, {110, 62}, {110, 90}, {180, 90}, {180, 112}, {200, 112}};
    // One array is passed through both calls, so ffD acts on what ffA1 left, which the next check
    // shows is the detour unchanged.
    TPtsArray points = detour;
    ReshapeFreeFloat(C::ffA1, boxes, points);
    EXPECT_EQ(points, detour);
    ReshapeFreeFloat(C::ffD, boxes, points);
    EXPECT_EQ(points[3], TPoint(212, 63));
    EXPECT_EQ(points[5], TPoint(212, 101));
    EXPECT_EQ(points[2], detour[2]);
}

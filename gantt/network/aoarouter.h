#pragma once

// The choices of the AOA link router: which free-float line a link between two activities
// needs, how that reshapes its route, in which colours it is drawn and which arrow head ends
// it. Links whose successor starts where the predecessor ends have no line: the shared event
// circle shows them.

#include "colors.h"
#include "ganttbarconnections.h"
#include "ganttconsts.h"
#include "networkshared.h"

// Where the rows lie and what is on screen, for a link whose successor starts after its
// predecessor ends. E is the successor's exact predecessor (ending where it starts), F, when
// there is no E, the predecessor in the lowest row.
struct TFreeFloatSituation {
    bool TargetBelow = true;  // the successor's row lies below the predecessor's
    bool TargetOnScreen = false;
    bool SourceOnScreen = false;
    bool HasE = false;
    bool EOnScreen = false;
    bool HasF = false;
    bool FOnScreen = false;
};

enum class TFreeFloatCase { ffNone, ffA1, ffA2, ffA3, ffA4, ffD, ffB1, ffB2, ffB3, ffS };
// Whose row's parent decides whether the lines are drawn (a collapsed parent hides them).
enum class TFreeFloatGate { fgE, fgF, fgTarget, fgSource };
enum class TArrowKind { akA, akB, akC };

struct TFreeFloatStyle {
    TColor Wave;
    TColor Line;
    TFreeFloatGate Gate;
    TArrowKind Arrow;
};

TFreeFloatCase ChooseFreeFloatCase(const TFreeFloatSituation& ASituation);
// The colours, gate and head of a case other than ffNone.
TFreeFloatStyle FreeFloatStyle(TFreeFloatCase ACase);

// The boxes a reshaping reads: the source's end circle, the target's start circle and E's end
// circle (when there is an E), in canvas pixels.
struct TFreeFloatBoxes {
    TRect SourceEnd;
    TRect TargetStart;
    TRect EEnd;
};
// Reshapes the route for the case. The cases before d and s change only four-point routes.
void ReshapeFreeFloat(TFreeFloatCase ACase, const TFreeFloatBoxes& ABoxes, TPtsArray& APoints);

// The head at the route's end by kind and link type, and where its tip goes.
struct TArrowHeadPlace {
    TArrowDirection Direction;
    TPoint Tip;
};
TArrowHeadPlace AOAArrowHead(TArrowKind AKind, TBarConnectionType AType, const TPoint& AEnd);

/*
 * Implements the AOA activity and its start and end circles. The constructor builds both circles,
 * and SetBarIndex and SetOpIsOpBar pass each change on to them, so the three share one index and
 * flag. Assign and SameValues walk the same fields at each level: the base part first, then the
 * ends, the activity's own fields, and the circles through AssignCircle and SameCircle. A field
 * added to one of them must be added to the other.
 */
#include "aoabars.h"

#include "ganttsuite.h"
#include "samebarkind.h"

TAOACircleNode::TAOACircleNode(TAOABar* AOwnerAOABar, TAOANodeType ANodeType)
    : TCircleNode(*AOwnerAOABar, TGanttBarType::btAOACircleNode), FAOANodeType(ANodeType), FOwnerAOABar(AOwnerAOABar)
{
}

void TAOACircleNode::Assign(const TGanttBaseBar& ASource)
{
    // The base part is copied from any source. The node's own fields are copied only when the
    // source is another AOA circle and not this one.
    TCircleNode::Assign(ASource);
    const auto* source = dynamic_cast<const TAOACircleNode*>(&ASource);
    if (!source || source == this)
        return;
    FAOANodeType = source->FAOANodeType;
    FIsVirtual = source->FIsVirtual;
    FIsShared = source->FIsShared;
}

TAOABar::TAOABar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow, const TGanttBaseBar* AAOAGuanlianBar)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    // The circles are built after the base part exists, because each circle copies this activity's
    // owner, bar index and dates when it is constructed.
    FBarType = TGanttBarType::btAOABar;
    FHeight = 18;
    SetAOAGuanlianBar(AAOAGuanlianBar);
    FAOAStartCircleNode = std::make_unique<TAOACircleNode>(this, TAOANodeType::AOAntStart);
    FAOAEndCircleNode = std::make_unique<TAOACircleNode>(this, TAOANodeType::AOAntEnd);
}

void TAOABar::SetBarIndex(TGanttBarIndex* AIndex)
{
    // Base first, then both circles, so the circles are registered in the same GUID index as the
    // activity that owns them.
    TGanttBaseBar::SetBarIndex(AIndex);
    FAOAStartCircleNode->SetBarIndex(AIndex);
    FAOAEndCircleNode->SetBarIndex(AIndex);
}

void TAOABar::SetOpIsOpBar(bool Value)
{
    TGanttBaseBar::SetOpIsOpBar(Value);
    FAOAStartCircleNode->SetOpIsOpBar(Value);
    FAOAEndCircleNode->SetOpIsOpBar(Value);
}

bool TAOACircleNode::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    return o && TCircleNode::SameValues(AOther) && FAOANodeType == o->FAOANodeType &&
           FIsVirtual == o->FIsVirtual && FIsShared == o->FIsShared;
}

bool TAOABar::SameValues(const TGanttBaseBar& AOther) const
{
    // Compares the font by value rather than by shared copy. The circles are also compared on
    // position and width, through SameCircle.
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && SameEnds(*o) && FAOABarType == o->FAOABarType &&
           FAOAGuanlianBarGUID == o->FAOAGuanlianBarGUID && FDrawAOABar_Frame == o->FDrawAOABar_Frame &&
           FShowTaskName == o->FShowTaskName && *FTaskNameFont == *o->FTaskNameFont &&
           FShowDurationText == o->FShowDurationText && FShowDurationText_unit == o->FShowDurationText_unit &&
           FTransparent == o->FTransparent && SameCircle(*FAOAStartCircleNode, *o->FAOAStartCircleNode) &&
           SameCircle(*FAOAEndCircleNode, *o->FAOAEndCircleNode);
}

void TAOABar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TAOABar*>(&ASource);
    if (!source || source == this)
        return;
    AssignEnds(*source);
    FAOABarType = source->FAOABarType;
    FAOAGuanlianBarGUID = source->FAOAGuanlianBarGUID;
    FDrawAOABar_Frame = source->FDrawAOABar_Frame;
    FShowTaskName = source->FShowTaskName;
    FTaskNameFont = source->FTaskNameFont;
    FShowDurationText = source->FShowDurationText;
    FShowDurationText_unit = source->FShowDurationText_unit;
    FTransparent = source->FTransparent;
    AssignCircle(*FAOAStartCircleNode, *source->FAOAStartCircleNode);
    AssignCircle(*FAOAEndCircleNode, *source->FAOAEndCircleNode);
}

QString TAOABar::GetTaskName() const
{
    return RowCellTextOfKind(FRow, TGanttColumnEditorType::etTaskName);
}

QString TAOABar::GetTaskStartDate() const
{
    return RowCellTextOfKind(FRow, TGanttColumnEditorType::etAutoStart);
}

QString TAOABar::GetDurationText() const
{
    return BarDurationText(FRow, FShowDurationText_unit);
}

// Null when there is no owner chart or no GUID is kept; otherwise the owner's lookup result, which
// is null if no bar has that GUID.
TGanttBaseBar* TAOABar::AOAGuanlianBar() const
{
    return FOwner && !FAOAGuanlianBarGUID.isNull() ? FOwner->FindBarByGUID(FAOAGuanlianBarGUID) : nullptr;
}

/*
 * Implements the event circles and the DCA activity. Each circle is built from its activity,
 * copying the activity's owner, bar index and dates. Every circle starts on one shared look record
 * until a setter gives it its own. The activity creates its start and end circles at its own
 * origin and forwards index and operation-flag changes to both. Assign and SameValues cover the
 * same fields at each level. AssignCircle and SameCircle also carry the position and width that
 * sit beside a circle's Assign.
 */
#include "dcabars.h"

#include "ganttsuite.h"
#include "pertbars.h"
#include "samebarkind.h"

// --- Event circles ------------------------------------------------------------------------------

TCircleNode::TCircleNode(const TGanttBaseBar& AActivity, TGanttBarType ABarType)
    : TGanttBaseBar(AActivity.Owner(), AActivity.BarIndex(), AActivity.StartDate(), AActivity.GetEndDate()),
      FLook(DefaultLook())
{
    FBarType = ABarType;
    FWidth = 25;
    FHeight = 25;
}

const QSharedDataPointer<TCircleNode::TCircleLook>& TCircleNode::DefaultLook()
{
    // Built once on the first call; its text is a fixed default, and the other fields keep
    // TCircleLook's initial values.
    static const QSharedDataPointer<TCircleLook> look = [] {
        QSharedDataPointer<TCircleLook> made(new TCircleLook);
        made->Text = QStringLiteral("工作任务节点");
        return made;
    }();
    return look;
}

void TCircleNode::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TCircleNode*>(&ASource);
    if (!source || source == this)
        return;
    FLook = source->FLook;
}

bool TCircleNode::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    if (!o || !TGanttBaseBar::SameValues(AOther))
        return false;
    const TCircleLook& a = Look();
    const TCircleLook& b = o->Look();
    // Circles that still share one record, the usual case, match by address alone; otherwise the
    // fields are compared one by one.
    return &a == &b || (a.Font == b.Font && a.TitleFont == b.TitleFont && a.Text == b.Text && a.Title == b.Title &&
                        a.Transparent == b.Transparent && a.ShowTitle == b.ShowTitle);
}

bool TDCACircleNode::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    return o && TCircleNode::SameValues(AOther) && FNodeType == o->FNodeType;
}

bool SameCircle(const TCircleNode& a, const TCircleNode& b)
{
    // X, Y and width are checked here because AssignCircle sets them apart from Assign; SameValues
    // covers everything else.
    return a.SameValues(b) && a.X() == b.X() && a.Y() == b.Y() && a.GetWidth() == b.GetWidth();
}

bool TDcaBar::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FX == o->FX && FY == o->FY && FActivityWidth == o->FActivityWidth &&
           FDcaBarType == o->FDcaBarType && FDetailed == o->FDetailed && FDrawDcaBar_Frame == o->FDrawDcaBar_Frame &&
           FText == o->FText && FColumnGUID == o->FColumnGUID && FGuanlianBarGUID == o->FGuanlianBarGUID &&
           FCanDrawDetailed == o->FCanDrawDetailed && SameCircle(*FDCAStartCircleNode, *o->FDCAStartCircleNode) &&
           SameCircle(*FDCAEndCircleNode, *o->FDCAEndCircleNode);
}

void AssignCircle(TCircleNode& ATarget, const TCircleNode& ASource)
{
    ATarget.Assign(ASource);
    ATarget.SetX(ASource.X());
    ATarget.SetY(ASource.Y());
    ATarget.SetWidth(ASource.GetWidth());
}

TDCACircleNode::TDCACircleNode(TDcaBar* AOwnerDcaBar, TNodeType ANodeType)
    : TCircleNode(*AOwnerDcaBar, TGanttBarType::btDcaCircleNode), FNodeType(ANodeType), FOwnerDcaBar(AOwnerDcaBar)
{
}

void TDCACircleNode::Assign(const TGanttBaseBar& ASource)
{
    TCircleNode::Assign(ASource);
    // The node type is copied only from another DCA circle; any other source leaves it unchanged.
    if (const auto* source = dynamic_cast<const TDCACircleNode*>(&ASource))
        FNodeType = source->FNodeType;
}

// --- Activity -------------------------------------------------------------------------------------

TDcaBar::TDcaBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btDcaBar;
    FColor = clWhite;
    FHeight = 28;
    // The circles are made after the base part so they copy this activity's owner, index and
    // dates. They are then moved to the activity's origin, 0,0 here, instead of the circle default
    // of 50,50.
    FDCAStartCircleNode = std::make_unique<TDCACircleNode>(this, TNodeType::ntStart);
    FDCAEndCircleNode = std::make_unique<TDCACircleNode>(this, TNodeType::ntEnd);
    for (TDCACircleNode* node : {FDCAStartCircleNode.get(), FDCAEndCircleNode.get()}) {
        node->SetX(FX);
        node->SetY(FY);
    }
    SetWidthAll(150);
}

void TDcaBar::SetBarIndex(TGanttBarIndex* AIndex)
{
    TGanttBaseBar::SetBarIndex(AIndex);
    FDCAStartCircleNode->SetBarIndex(AIndex);
    FDCAEndCircleNode->SetBarIndex(AIndex);
}

void TDcaBar::SetOpIsOpBar(bool Value)
{
    TGanttBaseBar::SetOpIsOpBar(Value);
    FDCAStartCircleNode->SetOpIsOpBar(Value);
    FDCAEndCircleNode->SetOpIsOpBar(Value);
}

void TDcaBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TDcaBar*>(&ASource);
    if (!source || source == this)
        return;
    FX = source->FX;
    FY = source->FY;
    FActivityWidth = source->FActivityWidth;
    FDcaBarType = source->FDcaBarType;
    FDetailed = source->FDetailed;
    FDrawDcaBar_Frame = source->FDrawDcaBar_Frame;
    FText = source->FText;
    FColumnGUID = source->FColumnGUID;
    FGuanlianBarGUID = source->FGuanlianBarGUID;
    FCanDrawDetailed = source->FCanDrawDetailed;
    AssignCircle(*FDCAStartCircleNode, *source->FDCAStartCircleNode);
    AssignCircle(*FDCAEndCircleNode, *source->FDCAEndCircleNode);
}

int TDcaBar::VisibleHeight() const
{
    // Example: with dates and FHeight 28, detailed gives 28 + 50 = 78 and plain gives 28; without
    // dates, detailed gives 30 and plain gives 50.
    if (FDcaBarType == TDcaBarType::dbtNoTimeSpan)
        return FDetailed ? 30 : 50;
    return FDetailed ? FHeight + 50 : FHeight;
}

TGanttBaseBar* TDcaBar::GuanlianBar() const
{
    // Null when there is no owner chart or no GUID is kept; otherwise the owner's lookup result.
    return FOwner && !FGuanlianBarGUID.isNull() ? FOwner->FindBarByGUID(FGuanlianBarGUID) : nullptr;
}

TGanttColumn* TDcaBar::GetLinkedColumn() const
{
    // Resolved through the owner on each call, so the activity holds only the column's GUID and no
    // pointer.
    return FindColumnByGUID(FOwner, FColumnGUID);
}

void TDcaBar::SetLinkedColumn(const TGanttColumn* AGanttColumn)
{
    // Keeps only the GUID that LinkedColumnGUID derives for the column within this owner.
    FColumnGUID = LinkedColumnGUID(FOwner, AGanttColumn);
}

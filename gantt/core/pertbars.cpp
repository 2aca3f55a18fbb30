#include "pertbars.h"

#include <algorithm>

#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "samebarkind.h"

TGanttColumn* FindColumnByGUID(const TCustomGanttChart* AChart, const TGUID& AGUID)
{
    if (!AChart || !AChart->Columns() || AGUID.isNull())
        return nullptr;
    const TGanttColumns* columns = AChart->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->GUID() == AGUID)
            return columns->Items(i);
    return nullptr;
}

TGUID LinkedColumnGUID(const TCustomGanttChart* AChart, const TGanttColumn* AColumn)
{
    if (!AChart || !AChart->Columns() || !AColumn || AChart->Columns()->IndexOf(AColumn) < 0)
        return TGUID();
    return AColumn->GUID();
}

// --- Sections ---------------------------------------------------------------------------------

TPertBarSection::TPertBarSection(TCustomGanttChart* AOwner, TPertBar* ABar)
    : FOwner(AOwner), FBar(ABar), FSettings(std::make_unique<TGanttTextSettings>(AOwner))
{
}

TGanttColumn* TPertBarSection::GetLinkedColumn() const
{
    return FindColumnByGUID(FOwner, FColumnGUID);
}

void TPertBarSection::SetLinkedColumn(const TGanttColumn* AGanttColumn)
{
    FColumnGUID = LinkedColumnGUID(FOwner, AGanttColumn);
}

void TPertBarSection::Assign(const TPertBarSection& APertBarSection)
{
    if (&APertBarSection == this)
        return;
    FSettings->Assign(*APertBarSection.FSettings);
    FColor = APertBarSection.FColor;
    FHeight = APertBarSection.FHeight;
    FWidth = APertBarSection.FWidth;
    FAlignment = APertBarSection.FAlignment;
    FText = APertBarSection.FText;
    FColumnGUID = APertBarSection.FColumnGUID;
    FTextAlignment = APertBarSection.FTextAlignment;
    FAutoText = APertBarSection.FAutoText;
}

void TPertBarListSection::Assign(const TPertBarListSection& ASource)
{
    TPertBarSection::Assign(ASource);
    FItemHeight = ASource.FItemHeight;
    FItems = ASource.FItems;
}

// --- Node -----------------------------------------------------------------------------------------

TPertBar::TPertBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btPertBar;
    FColor = clWhite;
    FHeight = 100;
    FTopSection = std::make_unique<TPertBarSection>(FOwner, this);
    FTopSection->SetHeight(25);
    FMainSection = std::make_unique<TPertBarSection>(FOwner, this);
    FMainSection->SetHeight(50);
    FBottomSection = std::make_unique<TPertBarSection>(FOwner, this);
    FBottomSection->SetHeight(25);
    FAdditionalSection = std::make_unique<TPertBarListSection>(FOwner, this);
    FAdditionalSection->SetAlignment(TAlignment::taRightJustify);
    SetWidthAll(200);
}

namespace {

bool SameSection(const TPertBarSection& a, const TPertBarSection& b)
{
    return SameTextSettings(*a.Settings(), *b.Settings()) && a.Color() == b.Color() && a.Height() == b.Height() &&
           a.Width() == b.Width() && a.Alignment() == b.Alignment() && a.Text() == b.Text() &&
           a.ColumnGUID() == b.ColumnGUID() && a.TextAlignment() == b.TextAlignment() && a.AutoText() == b.AutoText();
}

} // namespace

bool TPertBar::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FX == o->FX && FY == o->FY && FNodeWidth == o->FNodeWidth &&
           FPertBarType == o->FPertBarType && FDetailed == o->FDetailed && FText == o->FText &&
           FColumnGUID == o->FColumnGUID &&
           SameSection(*FTopSection, *o->FTopSection) && SameSection(*FMainSection, *o->FMainSection) &&
           SameSection(*FBottomSection, *o->FBottomSection) &&
           SameSection(*FAdditionalSection, *o->FAdditionalSection) &&
           FAdditionalSection->ItemHeight() == o->FAdditionalSection->ItemHeight() &&
           FAdditionalSection->Items() == o->FAdditionalSection->Items();
}

void TPertBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TPertBar*>(&ASource);
    if (!source || source == this)
        return;
    FX = source->FX;
    FY = source->FY;
    FNodeWidth = source->FNodeWidth;
    FPertBarType = source->FPertBarType;
    FDetailed = source->FDetailed;
    FText = source->FText;
    FColumnGUID = source->FColumnGUID;
    FTopSection->Assign(*source->FTopSection);
    FMainSection->Assign(*source->FMainSection);
    FBottomSection->Assign(*source->FBottomSection);
    FAdditionalSection->Assign(*source->FAdditionalSection);
}

int TPertBar::GetWidth() const
{
    if (FPertBarType == TPertBarType::pbtNoTimeSpan)
        return std::max({FTopSection->Width(), FMainSection->Width(), FBottomSection->Width()});
    return FNodeWidth;
}

void TPertBar::SetWidthAll(int AWidth)
{
    FNodeWidth = AWidth;
    FTopSection->SetWidth(AWidth);
    FMainSection->SetWidth(AWidth);
    FBottomSection->SetWidth(AWidth);
    FAdditionalSection->SetWidth(std::max(AWidth - 10, 0));
}

bool TPertBar::CanDrawDetailed() const
{
    if (!FDetailed || FPertBarType != TPertBarType::pbtTimeSpan || !Row())
        return false;
    return Row()->BarCount({TGanttBarType::btTaskBar}) > 0;
}

int TPertBar::VisibleHeight() const
{
    if (FPertBarType == TPertBarType::pbtTimeSpan)
        return FDetailed ? FHeight + 50 : FHeight;
    const int sections = FTopSection->Height() + FMainSection->Height() + FBottomSection->Height();
    return FDetailed ? sections + FAdditionalSection->VisibleHeight() : sections;
}

TGanttColumn* TPertBar::GetLinkedColumn() const
{
    return FindColumnByGUID(FOwner, FColumnGUID);
}

void TPertBar::SetLinkedColumn(const TGanttColumn* AGanttColumn)
{
    FColumnGUID = LinkedColumnGUID(FOwner, AGanttColumn);
}

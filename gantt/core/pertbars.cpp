/*
 * Defines the PERT node and its sections: copying, comparing, sizing, and resolving the grid
 * column each one links to. A node owns its four sections in one block, and each section points
 * back to its chart and node. Both nodes and sections store a column only as a GUID. They turn it
 * back into a column by searching the chart's current columns, so a deleted column simply resolves
 * to nullptr. Text settings stay shared until a section asks to edit them.
 */
#include "pertbars.h"

#include <algorithm>

#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "samebarkind.h"

TGanttColumn* FindColumnByGUID(const TCustomGanttChart* AChart, const TGUID& AGUID)
{
    // A null GUID returns before the scan, so unlinked sections never match a column. Otherwise
    // the first column with an equal GUID wins.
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
    // A column that is not in this chart's list yields a null GUID rather than its own, so a
    // foreign or removed column is never stored.
    if (!AChart || !AChart->Columns() || !AColumn || AChart->Columns()->IndexOf(AColumn) < 0)
        return TGUID();
    return AColumn->GUID();
}

// --- Sections ---------------------------------------------------------------------------------

TPertBarSection::TPertBarSection(TCustomGanttChart* AOwner, TPertBar* ABar) : FOwner(AOwner), FBar(ABar) {}

const TGanttTextSettings& TPertBarSection::DefaultSettings()
{
    // Built once on first use without an owner, and returned by every section that has no settings
    // of its own.
    static const TGanttTextSettings settings(nullptr);
    return settings;
}

TGanttTextSettings* TPertBarSection::EditSettings()
{
    // The copy is created with the section's chart as owner, and later calls return the same
    // object.
    if (!FSettings)
        FSettings = std::make_unique<TGanttTextSettings>(FOwner);
    return FSettings.get();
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
    // A source still on the shared default makes the target drop its own copy and share the
    // default too. The owner and bar pointers are not copied, so the section stays with its own
    // node.
    if (APertBarSection.FSettings)
        EditSettings()->Assign(*APertBarSection.FSettings);
    else
        FSettings.reset();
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
    // The base part is copied first, then the list's item height and items.
    FItems = ASource.FItems;
}

// --- Node -----------------------------------------------------------------------------------------

TPertBar::TPertBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btPertBar;
    FColor = clWhite;
    FHeight = 100;
    // The sections must exist before the heights and SetWidthAll below touch them. The heights 25
    // + 50 + 25 add up to the node's 100.
    FSections = std::make_unique<TSections>(FOwner, this);
    FSections->Top.SetHeight(25);
    FSections->Main.SetHeight(50);
    FSections->Bottom.SetHeight(25);
    FSections->Additional.SetAlignment(TAlignment::taRightJustify);
    // With 200, the node and the three stacked sections get 200 and the list section gets 190.
    SetWidthAll(200);
}

namespace {

bool SameSection(const TPertBarSection& a, const TPertBarSection& b)
{
    // Settings() resolves to the shared default when a section has none, so both cases are
    // compared the same way.
    return SameTextSettings(*a.Settings(), *b.Settings()) && a.Color() == b.Color() && a.Height() == b.Height() &&
           a.Width() == b.Width() && a.Alignment() == b.Alignment() && a.Text() == b.Text() &&
           a.ColumnGUID() == b.ColumnGUID() && a.TextAlignment() == b.TextAlignment() && a.AutoText() == b.AutoText();
}

} // namespace

bool TPertBar::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    // SameBarKind gives nullptr for any other bar type, and the && then returns false before any
    // field is read.
    return o && TGanttBaseBar::SameValues(AOther) && FX == o->FX && FY == o->FY && FNodeWidth == o->FNodeWidth &&
           FPertBarType == o->FPertBarType && FDetailed == o->FDetailed && FText == o->FText &&
           FColumnGUID == o->FColumnGUID &&
           SameSection(FSections->Top, o->FSections->Top) && SameSection(FSections->Main, o->FSections->Main) &&
           SameSection(FSections->Bottom, o->FSections->Bottom) &&
           SameSection(FSections->Additional, o->FSections->Additional) &&
           FSections->Additional.ItemHeight() == o->FSections->Additional.ItemHeight() &&
           FSections->Additional.Items() == o->FSections->Additional.Items();
}

void TPertBar::Assign(const TGanttBaseBar& ASource)
{
    // The base fields are copied even from a bar of another kind; only the PERT fields need a PERT
    // source.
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
    FSections->Top.Assign(source->FSections->Top);
    FSections->Main.Assign(source->FSections->Main);
    FSections->Bottom.Assign(source->FSections->Bottom);
    FSections->Additional.Assign(source->FSections->Additional);
}

int TPertBar::GetWidth() const
{
    if (FPertBarType == TPertBarType::pbtNoTimeSpan)
        return std::max({FSections->Top.Width(), FSections->Main.Width(), FSections->Bottom.Width()});
    return FNodeWidth;
}

void TPertBar::SetWidthAll(int AWidth)
{
    FNodeWidth = AWidth;
    FSections->Top.SetWidth(AWidth);
    FSections->Main.SetWidth(AWidth);
    FSections->Bottom.SetWidth(AWidth);
    // For example, 200 gives 190, and 5 gives 0 instead of -5.
    FSections->Additional.SetWidth(std::max(AWidth - 10, 0));
}

bool TPertBar::CanDrawDetailed() const
{
    if (!FDetailed || FPertBarType != TPertBarType::pbtTimeSpan || !Row())
        return false;
    // Only task bars count, and a node with no row can never draw the detailed band.
    return Row()->BarCount({TGanttBarType::btTaskBar}) > 0;
}

int TPertBar::VisibleHeight() const
{
    if (FPertBarType == TPertBarType::pbtTimeSpan)
        return FDetailed ? FHeight + 50 : FHeight;
    const int sections = FSections->Top.Height() + FSections->Main.Height() + FSections->Bottom.Height();
    // For example, 25 + 50 + 25 plus three items of 21 gives 100 + 63 = 163 when detailed.
    return FDetailed ? sections + FSections->Additional.VisibleHeight() : sections;
}

TGanttColumn* TPertBar::GetLinkedColumn() const
{
    return FindColumnByGUID(FOwner, FColumnGUID);
}

void TPertBar::SetLinkedColumn(const TGanttColumn* AGanttColumn)
{
    FColumnGUID = LinkedColumnGUID(FOwner, AGanttColumn);
}

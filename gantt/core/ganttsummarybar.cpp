/*
 * Holds the bar of a group row, which spans its children's bars and carries them along when it
 * moves. The constructor fills the default texts from the chart's view options. SameValues and
 * Assign add the duration-unit flag to the base bar's values. RescheduleChilds pushes a new
 * position down the tree, and SpanChildren pulls the children's dates up into the summary. Both
 * work on the planned bars or on the drag copies, as AOpBars selects, and both recurse through
 * nested group rows by way of SummaryOf.
 */
#include "ganttsummarybar.h"

#include <algorithm>

#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "samebarkind.h"

namespace {

// The planned-activity kinds that move with their summary bar.
const TGanttBarTypeSet PlannedBarTypes{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                       TGanttBarType::btMileStoneBar};

// The kinds a summary bar spans.
const TGanttBarTypeSet SpannedBarTypes{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                       TGanttBarType::btProgressBar, TGanttBarType::btMileStoneBar};

// Returns the summary bar of the same set that is being processed (drag copy or planned), so a
// recursion never mixes the two sets.
TGanttSummaryBar* SummaryOf(const TGanttRow* ARow, bool AOpBars)
{
    return AOpBars ? ARow->GetOpSummaryBar() : ARow->GetSummaryBar();
}

} // namespace

TGanttSummaryBar::TGanttSummaryBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btSummaryBar;
    // With no owner or no view options, the bar keeps the texts the base constructor gave it.
    if (FOwner && FOwner->OptionsView()) {
        const TGantTDefaultSummaryBarOptions* o = FOwner->OptionsView()->DefaultSummaryBarOptions();
        TGanttTextSettings texts = TextSettings();
        // The task name and duration text are read from the row at this point and handed along as
        // the values the default text slots may refer to.
        ApplyDefaultBarTexts(texts, o->TextTop(), o->TextBottom(), o->TextLeft(), o->TextRight(), o->TextCenter(),
                             GetTaskNameText(), GetDurationText());
        SetTextSettings(texts);
    }
}

bool TGanttSummaryBar::SameValues(const TGanttBaseBar& AOther) const
{
    // SameBarKind yields null unless AOther is the same kind of bar; the base values are then not
    // compared at all.
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FShowDurationText_unit == o->FShowDurationText_unit;
}

void TGanttSummaryBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    // A source of another bar kind still gives its base values, and the duration-unit flag stays
    // as it was.
    if (const auto* source = dynamic_cast<const TGanttSummaryBar*>(&ASource))
        FShowDurationText_unit = source->FShowDurationText_unit;
}

QString TGanttSummaryBar::GetTaskNameText() const
{
    return RowCellTextOfKind(FRow, TGanttColumnEditorType::etTaskName);
}

QString TGanttSummaryBar::GetDurationText() const
{
    return BarDurationText(FRow, FShowDurationText_unit);
}

bool TGanttSummaryBar::RescheduleChilds(TDateTime AbarStart, TDateTime ABarEnd, bool AOpBars)
{
    // A locked summary holds its whole subtree; a locked summary further down holds its own.
    if (!FRow || FLocked)
        return false;
    // The shift is measured from the summary's current start, so a drag from day 100 to day 103
    // gives 3, and a child task at day 110 goes to day 113.
    const TDateTime shift = AbarStart - FStartDate;
    // Drag copies shift from their own OpStart instead, so several calls during one drag do not
    // add up.
    const TDateTime opShift = AbarStart - OpStart();
    for (const auto& child : FRow->Children()) {
        if (child->IsGroupRow()) {
            // The nested summary moves by the same shift, and its own call applies that shift to
            // its subtree. If it is locked, it returns False and its subtree stays where it is.
            if (TGanttSummaryBar* summary = SummaryOf(child.get(), AOpBars))
                summary->RescheduleChilds(summary->FStartDate + shift, summary->GetEndDate() + shift, AOpBars);
            continue;
        }
        // The bars of a group row itself are never moved here; they move only through the
        // recursion above.
        for (const auto& bar : AOpBars ? child->OpBars() : child->Bars()) {
            if (!PlannedBarTypes.Contains(bar->BarType()))
                continue;
            // The working time is captured before the start changes. The end is then rebuilt from
            // the new start by AddEffective, so the calendar span can grow or shrink over
            // non-working time.
            const double working = bar->GetEffectiveDuration();
            const TDateTime start = AOpBars ? bar->OpStart() + opShift : bar->StartDate() + shift;
            bar->SetStartDate(start);
            bar->SetEndDate(bar->AddEffective(bar->StartDate(), working));
            bar->SetOpActiveSumBar(true);
        }
    }
    // The summary's own dates are set only after every child has moved. ABarEnd is taken as given
    // and is not derived from the children.
    SetStartDate(AbarStart);
    SetEndDate(ABarEnd);
    return true;
}

bool TGanttSummaryBar::SpanChildren(bool AOpBars)
{
    if (!FRow)
        return false;
    // A date of 0 means "none" here, so a bar whose start is not positive never sets a child's
    // start.
    TDateTime first = 0;
    TDateTime last = 0;
    bool found = false;
    for (const auto& child : FRow->Children()) {
        // The nested summary is spanned first, because its bar is one of the child's bars read
        // below and must already cover its own subtree.
        if (child->IsGroupRow())
            if (TGanttSummaryBar* summary = SummaryOf(child.get(), AOpBars))
                summary->SpanChildren(AOpBars);
        const auto& bars = AOpBars ? child->OpBars() : child->Bars();
        TDateTime start = 0;
        TDateTime end = 0;
        for (const auto& bar : bars) {
            if (!SpannedBarTypes.Contains(bar->BarType()))
                continue;
            // Start is the smallest positive start, while end is the largest end of every spanned
            // bar, including bars that start at 0.
            if (bar->StartDate() > 0 && (start == 0 || bar->StartDate() < start))
                start = bar->StartDate();
            end = std::max(end, bar->GetEndDate());
        }
        // A child whose only bar is a text bar keeps start 0 and takes no part.
        if (start <= 0 || end <= 0)
            continue;
        // The first child that takes part sets both bounds. For example, children spanning 5..8
        // and 3..6 give 3..8.
        first = found ? std::min(first, start) : start;
        last = found ? std::max(last, end) : end;
        found = true;
    }
    // When no child takes part, the summary's dates are left untouched.
    if (!found)
        return false;
    SetStartDate(first);
    SetEndDate(last);
    return true;
}

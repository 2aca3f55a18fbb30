#pragma once

// The bar of a group row ("Sammelbalken"): it spans the planned bars of the row's children,
// and moving it moves every planned bar below it by the same shift while each keeps its
// working-time duration. The user cannot drag it.

#include "ganttbasebars.h"

class TGanttSummaryBar : public TGanttBaseBar {
public:
    // Bar texts from the chart's default summary-bar options.
    TGanttSummaryBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowVerticalDrag() const override { return false; }
    bool AllowHorizontalDrag() const override { return false; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    bool ShowDurationText_unit() const { return FShowDurationText_unit; }
    void SetShowDurationText_unit(bool Value) { FShowDurationText_unit = Value; }
    QString GetTaskNameText() const;
    QString TaskNameText() const { return GetTaskNameText(); }
    QString GetDurationText() const;
    QString DurationText() const { return GetDurationText(); }

    // Moves the summary to AbarStart .. ABarEnd and every planned bar (task, progress,
    // milestone) below it by the shift of its start, each keeping its working-time duration
    // in its row's calendar; nested group rows move through their own summary bars. With
    // AOpBars the drag copies move instead, shifted from where they were when the drag began.
    // Locked bars stay where they are. A locked summary refuses the move of its subtree as a
    // whole and returns False; a summary without a row changes nothing.
    bool RescheduleChilds(TDateTime AbarStart, TDateTime ABarEnd, bool AOpBars);

    // Sets the summary's dates to span the planned and summary bars of the row's direct
    // children (drag copies with AOpBars), after first doing the same for every summary bar
    // of the child group rows, so that nested groups settle in one call. Children without
    // such a bar (or with a start or end of 0) take no part. Returns False, changing nothing,
    // when no child takes part.
    bool SpanChildren(bool AOpBars = false);

private:
    bool FShowDurationText_unit = false;
};

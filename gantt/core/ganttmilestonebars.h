#pragma once

// The milestone ("Meilenstein"): a point in time with an optional picture. It lasts the
// chart's minimal duration (an hour, a day or a minute by SnapToTime), which is where its end
// lies; the stored end is kept but not used.

#include "ganttbasebars.h"

class TGanttMileStoneBar : public TGanttBaseBar {
public:
    // Both dates are the start.
    TGanttMileStoneBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowResize() const override { return false; }
    TDateTime GetEndDate() const override { return FStartDate + GetEffectiveDuration(); }
    double GetEffectiveDuration() const override { return MinDurationFor(ChartSnapToTime(FOwner)); }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& Value) { FPicture.Assign(Value); }
    // A number that project files store with the milestone; no meaning here.
    int GlpyhTag() const { return FGlpyhTag; }
    void SetGlpyhTag(int Value) { FGlpyhTag = Value; }

private:
    TPicture FPicture;
    int FGlpyhTag = -2;
};

#pragma once

// What the chart's hover and press steps both ask of a hit.

#include "ganttbasebars.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttlayout.h"
#include "gantthit.h"

namespace chartmouse {

inline bool IsTaskBar(const TGanttHit& AHit)
{
    return AHit.Kind == THitKind::hkBar && AHit.As<TGanttBaseBar>()->BarType() == TGanttBarType::btTaskBar;
}

// The indicator item of the column that the selector names; nil when there is none.
inline TIndicatorItem* IndicatorItemOf(const TGanttColumn* AColumn, const TIndicatorSelector* ASelector)
{
    const auto* editor = dynamic_cast<const TIndicatorEditorProperties*>(AColumn->CellEditor());
    if (!editor || ASelector->IndicatorID() < 0 || ASelector->IndicatorID() >= editor->Items()->Count())
        return nullptr;
    return editor->Items()->Items(ASelector->IndicatorID());
}

} // namespace chartmouse

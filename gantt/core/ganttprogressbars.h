#pragma once

// The actual-progress bar ("Istbalken"): a lower, 10-pixel bar in the row's progress band.

#include "ganttbasebars.h"

class TGanttProgressBar : public TGanttBaseBar {
public:
    TGanttProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);
};

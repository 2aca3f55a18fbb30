#pragma once

// A chart for the scrolling tests: ARows rows of 20 pixels under the 40-pixel header, one
// 100-pixel column, the tree 300 wide and a day axis that does not animate. It records the
// captions of its view-modified notices.

#include <QStringList>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"

namespace scrollfixture {

struct TScrollChart : TGanttChart {
    QStringList ViewChanges;
    explicit TScrollChart(int ARows = 20, int AWidth = 1000, int AHeight = 300)
    {
        {
            TChartUpdateGuard batch(this);
            resize(AWidth, AHeight);
            Columns()->Add()->SetWidth(100);
            for (int i = 0; i < ARows; ++i)
                DataController()->AddRow()->SetHeight(20);
            GanttChartView()->SetSmoothScrolling(false);
        }
        SetUseSmoothScroll(false);
        OnViewModified = [this](TObject*, const QString& Action) { ViewChanges << Action; };
    }
};

} // namespace scrollfixture

#pragma once

// A chart that counts its paints, and row-tree helpers that keep the chart's row lists the
// way the data controller does (depth first; hidden and filtered subtrees left out of the
// visible list).

#include <memory>

#include "ganttbasebars.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"

class TCountingChart : public TCustomGanttChart {
public:
    int Paints = 0;
    // What a paint would have drawn of the rows; tests write it.
    mutable TGanttLayout Layout;
    TGanttLayout* PaintLayout() const override { return &Layout; }

protected:
    void DrawChart() override { ++Paints; }
};

inline void RebuildRowLists(TCustomGanttChart& chart)
{
    chart.AbsoluteRows().clear();
    chart.VisibleRows().clear();
    chart.LinkLayoutChanged();
    auto add = [&](auto&& self, TGanttRow* row, bool visible) -> void {
        row->SetAbsoluteIndex(chart.AbsoluteRowCount());
        chart.AbsoluteRows().push_back(row);
        visible = visible && row->Visible() && !row->Filtered();
        if (visible) {
            row->SetVisibleIndex(chart.VisibleRowCount());
            chart.VisibleRows().push_back(row);
        }
        for (auto& child : row->Children())
            self(self, child.get(), visible);
    };
    for (auto& row : chart.Rows())
        add(add, row.get(), true);
}

inline TGanttRow* AddTopRow(TCustomGanttChart& chart)
{
    chart.Rows().push_back(std::make_unique<TGanttRow>(&chart));
    TGanttRow* row = chart.Rows().back().get();
    row->SetID(chart.RowCount());
    RebuildRowLists(chart);
    return row;
}

// A child of the parent, not yet in the chart's lists.
inline TGanttRow* AddChildRow(TGanttRow* parent)
{
    parent->AppendChild(std::make_unique<TGanttRow>(parent->GetOwner()));
    TGanttRow* child = parent->Children().back().get();
    child->SetParent(parent);
    child->SetLevel(parent->Level() + 1);
    child->SetID(parent->ChildCount());
    return child;
}

inline TGanttBaseBar* AddBar(TGanttRow* row, TGanttBarType kind, TDateTime start, TDateTime end)
{
    row->AppendBar(TGanttRow::CreateBar(kind, row, start, end));
    return row->Bars().back().get();
}

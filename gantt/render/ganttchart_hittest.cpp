/*
 * Finds what lies under a point of the chart by reading the rectangles the drawer's layout stored
 * in the last paint. HitTest checks in a fixed order: the range picker, the header's time scale
 * units (Gantt view only), the splitter, each row's tree part and bars, the network view nodes
 * from the last row to the first, the column headers and their drop-downs, then the links of the
 * four views and, last, the link buttons. It fills the hint info for bars and column headers on
 * the way. HitTestResizer finds column and row borders separately, and the two hot-state methods
 * write a hit back into the layout's hot flags.
 */
#include "ganttchart.h"

#include "aoabars.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "gantttimescale.h"
#include "dcabars.h"
#include "pertbars.h"

// Hit testing reads the rectangles the painters stored in the last paint: whatever was not
// painted (scrolled away, never shown) is simply not found.

namespace {

bool In(const TRect& ARect, int X, int Y)
{
    return ARect.Contains(TPoint{X, Y});
}

// An indicator glyph of the cell's column under X; the row's selector filled in, or nil.
TIndicatorSelector* IndicatorGlyphAt(TGanttLayout& ALayout, TGanttRow* ARow, int AColumn, const TRect& ACellRect, int X)
{
    // A glyph matches when its column is AColumn and X lies in the half-open range [Left, Right):
    // a glyph from 10 to 26 is hit for X 10 to 25, and X 26 belongs to the next glyph.
    for (const TIndicatorStateItem& state : ALayout.Get(ARow).IndicatorState) {
        if (state.ColumnID != AColumn || X < state.Left || X >= state.Right)
            continue;
        // The selector lives in the row's layout record, so each hit on the same row overwrites
        // it, and the pointer returned is only as good as that record.
        TIndicatorSelector* selector = &ALayout.Row(ARow).Selector;
        selector->SetAbsoluteRowID(ARow->AbsoluteIndex());
        selector->SetColumnID(AColumn);
        selector->SetIndicatorID(state.IndicatorID);
        selector->SetLeft(state.Left);
        selector->SetRight(state.Right);
        // Top is the cell's bottom edge; the hover code uses it as the hint's vertical position,
        // so the hint shows below the cell.
        selector->SetTop(ACellRect.Bottom);
        selector->SetGlyphShown(state.AGlyphShown);
        return selector;
    }
    return nullptr;
}

// What a row's grid part holds under the point: the row or its collapser in the indicator
// part, an indicator glyph, a cell, or nothing.
TGanttHit GridObjectAt(const TGanttChart& AChart, TGanttRow* ARow, int X, int Y)
{
    const TGanttIndicatorColumn* indicator = AChart.IndicatorColumn();
    // The indicator part runs from 0 to its width inclusive; when the indicator column is hidden,
    // only X at or left of 0 counts.
    if (X <= (indicator->Visible() ? indicator->Width() : 0)) {
        // The collapser sits inside the row's indicator part, so it is tested before the row
        // itself is returned.
        if (In(AChart.Drawer()->Layout().Get(ARow).Collapser.Rect(), X, Y))
            return &AChart.Drawer()->Layout().Row(ARow).Collapser;
        return ARow;
    }
    // Taking the smaller count keeps both Cells(c) and Items(c) in range when the row has fewer
    // cells than the chart has columns, or the other way round.
    const int count = std::min(ARow->CellCount(), AChart.Columns()->Count());
    for (int c = 0; c < count; ++c) {
        TGanttCell* cell = ARow->Cells(c);
        const TRect& drawn = AChart.Drawer()->Layout().CellRect(ARow, c);
        if (!In(drawn, X, Y))
            continue;
        // Only indicator-editor columns are searched for glyphs; in those, an X between glyphs
        // still yields the cell.
        if (AChart.Columns()->Items(c)->PropertySelector() == TGanttColumnEditorType::etIndicator)
            if (TIndicatorSelector* selector = IndicatorGlyphAt(AChart.Drawer()->Layout(), ARow, c, drawn, X))
                return selector;
        return cell;
    }
    return {};
}

// The bar of a row's chart area under the point, with its hint. Shadow bars are never found
// (the row under them is); a progress bar hidden from view is passed over, so that the bar
// or the row beneath it is found instead.
TGanttBaseBar* ChartBarAt(const TGanttChart& AChart, TGanttRow* ARow, int X, int Y, THintInfo& AHintInfo)
{
    // Bars are tried in the row's own order and the first one that passes all the checks below
    // wins.
    for (const auto& owned : ARow->Bars()) {
        TGanttBaseBar* bar = owned.get();
        const TGanttBarType kind = bar->BarType();
        if (!In(PaintedBar(bar).Rect, X, Y))
            continue;
        // A row that was not painted reaches here only through a multi-row bar; in it only text
        // and image bars can be hit.
        if (!AChart.Drawer()->Layout().Drawed(ARow) && kind != TGanttBarType::btTextBar && kind != TGanttBarType::btImageBar)
            continue;
        if (kind == TGanttBarType::btShadowTaskBar || kind == TGanttBarType::btShadowProgressBar)
            continue;
        if (kind == TGanttBarType::btProgressBar && !AChart.GanttChartView()->ProgressBarView()->ShowProgressBars())
            continue;
        TPoint position;
        QString title;
        QString description;
        // When the bar gives no hint text, the hint info keeps the empty state HitTest set.
        if (bar->GetHintText(position, title, description)) {
            // The hint is pushed out of the tree part: a position at X 100 with a tree 300 wide
            // becomes X 305.
            if (position.X < AChart.TreeWidth())
                position.X = AChart.TreeWidth() + 5;
            AHintInfo.Position = position;
            AHintInfo.Title = title;
            AHintInfo.Description = description;
            AHintInfo.RessourceICON.clear();
        }
        return bar;
    }
    return nullptr;
}

// A DCA or AOA activity (of the row, last to first) and its event circles under the point.
template <typename TActivity, typename TStartNode, typename TEndNode>
TGanttHit NetworkActivityAt(TActivity* AActivity, TStartNode* AStart, TEndNode* AEnd, int X, int Y)
{
    // The circles are only tried inside the activity's rectangle; a circle part outside it is not
    // found.
    if (!In(PaintedBar(AActivity).Rect, X, Y))
        return {};
    if (AStart && In(PaintedBar(AStart).Rect, X, Y))
        return AStart;
    if (AEnd && In(PaintedBar(AEnd).Rect, X, Y))
        return AEnd;
    return AActivity;
}

// Returns the first link, by index, that is non-null, visible and accepts the point in its own
// HitTest.
template <typename TGet>
TGanttHit FirstLinkAt(int ACount, TGet AGet, int X, int Y)
{
    for (int i = 0; i < ACount; ++i) {
        auto* link = AGet(i);
        if (link && link->Visible() && link->HitTest(X, Y))
            return link;
    }
    return {};
}

} // namespace

TGanttHit TGanttChart::HitTest(int X, int Y, THintInfo& AHintInfo)
{
    // A hit that sets no hint leaves position (-1, -1) and empty texts.
    AHintInfo = THintInfo{{-1, -1}, {}, {}, {}};
    if (In(FDrawer->Layout().Picker().Rect, X, Y))
        return FSelection.get();

    TGanttHit result;
    const int treeWidth = TreeWidth();
    // The loop does not stop at the first match: every unit under the point is marked hot, and the
    // last one found is kept in result.
    if (X > treeWidth && Y < GetHeaderHeight() && FGraphType == TGraphType::gtGantt) {
        for (int i = 0; i < FTimeScales->Count(); ++i) {
            TGanttTimeScale* band = FTimeScales->Items(i);
            if (!band->Visible())
                continue;
            for (int u = 0; u < band->TimeUnitCount(); ++u) {
                TGanttTimeScaleTimeUnit* unit = band->TimeUnit(u);
                TTimeUnitLayout& painted = FDrawer->Layout().TimeUnit(unit);
                if (In(painted.Rect, X, Y)) {
                    painted.Hot = true;
                    result = unit;
                }
            }
        }
    }

    if (!FSplitter->Fixed && In(FSplitter->FDrawedRect, X, Y))
        return FSplitter.get();

    for (TGanttRow* row : FAbsoluteRows) {
        const TRowLayout& painted = FDrawer->Layout().Get(row);
        // Unpainted rows are skipped unless they have a multi-row bar, whose bars are still
        // tested.
        if (!painted.Drawed && !row->HasMultiRowBar())
            continue;
        // The grid object is returned at once, even when it is empty.
        if (painted.Drawed && In(painted.TreeRect, X, Y))
            return GridObjectAt(*this, row, X, Y);
        if (FGraphType == TGraphType::gtGantt) {
            if (In(painted.TableRect, X, Y)) {
                // Clearing hot-left tells MouseMoveIdle not to rewrite the rows' hot states for
                // this hit.
                FMouse.SetHotLeft(false);
                result = row;
            }
            if (X > treeWidth)
                if (TGanttBaseBar* bar = ChartBarAt(*this, row, X, Y, AHintInfo))
                    return bar;
        }
        // Once result holds something (a time unit from the header, or this row), the scan stops,
        // so later rows' bars are never tested.
        if (result)
            break;
    }

    // The network views: the rows from the last to the first.
    const auto lastRowObjectAt = [this](auto AObjectAt) -> TGanttHit {
        // Later rows win: the first row, counted from the end, whose lambda returns a hit ends the
        // search.
        for (auto it = FAbsoluteRows.rbegin(); it != FAbsoluteRows.rend(); ++it)
            if (TGanttHit found = AObjectAt(*it))
                return found;
        return {};
    };
    TGanttHit node;
    // Only the current graph type's nodes are searched; the Gantt view leaves node empty.
    switch (FGraphType) {
    case TGraphType::gtPert:
        node = lastRowObjectAt([&](TGanttRow* row) -> TGanttHit {
            if (TPertBar* pert = row->PertBar(); pert && In(PaintedBar(pert).Rect, X, Y))
                return pert;
            return {};
        });
        break;
    case TGraphType::gtDca:
        node = lastRowObjectAt([&](TGanttRow* row) -> TGanttHit {
            TDcaBar* dca = row->DcaBar();
            return dca ? NetworkActivityAt(dca, dca->DCAStartCircleNode(), dca->DCAEndCircleNode(), X, Y) : TGanttHit();
        });
        break;
    case TGraphType::gtAOA:
        node = lastRowObjectAt([&](TGanttRow* row) -> TGanttHit {
            TAOABar* aoa = row->AOABar();
            return aoa ? NetworkActivityAt(aoa, aoa->AOAStartCircleNode(), aoa->AOAEndCircleNode(), X, Y) : TGanttHit();
        });
        break;
    default: break;
    }
    if (node)
        return node;

    TGanttLayout& layout = FDrawer->Layout();
    if (FIndicatorColumn->Visible() && In(layout.GetColumn(FIndicatorColumn.get()).HeaderRect, X, Y))
        return FIndicatorColumn.get();

    if (X <= treeWidth) {
        for (int c = 0; c < FColumns->Count(); ++c) {
            TGanttColumn* column = FColumns->Items(c);
            if (!column->Visible() || !In(layout.GetColumn(column).HeaderRect, X, Y))
                continue;
            // Found under the mouse, so painted: the record exists.
            TColumnLayout& painted = layout.Column(column);
            const TColumnHintOptions& hint = column->ColumnHintOptions();
            if (hint.ShowHint()) {
                // The hint is anchored 2 pixels inside the header's bottom-left corner.
                AHintInfo.Position = TPoint{painted.HeaderRect.Left + 2, painted.HeaderRect.Bottom - 2};
                AHintInfo.Title = hint.HintTitle();
                AHintInfo.Description = hint.HintDescription();
            }
            // The drop-down lies inside the header, so it is tested before the column; its column
            // index is set so the receiver knows which column it belongs to.
            if (In(painted.DropDown.Rect(), X, Y)) {
                painted.DropDown.SetColIndex(c);
                return &painted.DropDown;
            }
            return column;
        }
    }

    TGanttDataController* controller = FDataController.get();
    // The link kinds are tried as Gantt, PERT, AOA, DCA. A Gantt link replaces a row or time unit
    // already in result; the other kinds are tried only while result is still empty.
    if (TGanttHit link = FirstLinkAt(controller->ConnectionsCount(),
                                     [&](int i) { return controller->GetConnection(i); }, X, Y))
        result = link;
    if (!result)
        result = FirstLinkAt(controller->PertConnectionsCount(),
                             [&](int i) { return controller->GetPertConnection(i); }, X, Y);
    if (!result)
        result = FirstLinkAt(controller->AOAConnectionsCount(),
                             [&](int i) { return controller->GetAOAConnection(i); }, X, Y);
    if (!result)
        result = FirstLinkAt(controller->DcaConnectionsCount(),
                             [&](int i) { return controller->GetDcaConnection(i); }, X, Y);

    // The link buttons lie over everything else.
    if (FBarButtonManager->Visible())
        for (const auto& button : FBarButtonManager->Buttons())
            if (In(button->DrawedRect, X, Y))
                return button.get();
    // At this point result is a row, a time unit, a link or nothing.
    return result;
}

TGanttHit TGanttChart::HitTestResizer(int X, int Y)
{
    const TGanttOptionsBehaviour* behaviour = OptionsBehaviour();
    // Column borders count only with column resizing on and in the tree part; ordinary columns are
    // checked before the indicator column, and the first match wins.
    if (behaviour->ColumnResizing() && X <= TreeWidth()) {
        for (int c = 0; c < FColumns->Count(); ++c) {
            TGanttColumn* column = FColumns->Items(c);
            if (column->Visible() && column->AllowResize() && In(FDrawer->Layout().GetColumn(column).ResizerRect, X, Y))
                return column;
        }
        if (FIndicatorColumn->Visible() && FIndicatorColumn->AllowResize() &&
            In(FDrawer->Layout().GetColumn(FIndicatorColumn.get()).ResizerRect, X, Y))
            return FIndicatorColumn.get();
    }
    // Rows are checked in visible order, and only those painted in the last paint.
    if (behaviour->RowResizing())
        for (TGanttRow* row : FVisibleRows)
            if (row->AllowResize() && FDrawer->Layout().Get(row).Drawed && In(FDrawer->Layout().Get(row).ResizerRect, X, Y))
                return row;
    return {};
}

void TGanttChart::UpdateRowHotState(const TGanttHit& AHot)
{
    // Rows the layout has not seen were never painted, so nothing of them shows hot.
    FDrawer->Layout().ForEach([&](const TGanttRow* row, TRowLayout& layout) {
        // Each row is hot exactly when it is the hit, so the previous hot row goes cold here.
        layout.Hot = AHot == row;
        layout.Collapser.SetHot(AHot == &layout.Collapser);
    });
}

void TGanttChart::UpdateColumnHotState(const TGanttHit& AHot)
{
    TGanttLayout& layout = FDrawer->Layout();
    for (int c = 0; c < FColumns->Count(); ++c) {
        TGanttColumn* column = FColumns->Items(c);
        TColumnLayout& painted = layout.Column(column);
        // A hot drop-down also makes its column hot.
        const bool dropDownHot = AHot == &painted.DropDown;
        painted.DropDown.SetHot(dropDownHot);
        painted.Hot = AHot == column || dropDownHot;
    }
    layout.Column(FIndicatorColumn.get()).Hot = AHot == FIndicatorColumn.get();
}

void TGanttChart::SetBarResizerArrow(TGanttBaseBar* ABar, TBarMouseRegion ARegion)
{
    if (!ABar)
        return;
    // Each mouse region gets its own mark from 1 to 8, for example bmrLeft gives 2; any other
    // region gives 0.
    int mark = 0;
    switch (ARegion) {
    case TBarMouseRegion::bmrRight: mark = 1; break;
    case TBarMouseRegion::bmrLeft: mark = 2; break;
    case TBarMouseRegion::bmrTop: mark = 3; break;
    case TBarMouseRegion::bmrBottom: mark = 4; break;
    case TBarMouseRegion::bmrTopRight: mark = 5; break;
    case TBarMouseRegion::bmrBottomRight: mark = 6; break;
    case TBarMouseRegion::bmrBottomLeft: mark = 7; break;
    case TBarMouseRegion::bmrTopLeft: mark = 8; break;
    default: break;
    }
    SetResizerArrow(ABar, mark);
}

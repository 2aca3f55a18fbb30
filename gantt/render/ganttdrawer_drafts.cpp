// What the chart area shows of a running mouse operation: the ghosts of new bars, the link
// buttons beside the hot bar and the range picked in the view.

#include "ganttbarbuttons.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdraftbars.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttoptions.h"
#include "ganttrows.h"

// Outlines a draft bar as a closed 3-pixel frame from the x of its start date to the x of its end
// date, inside its row's table band. ALeftZero is the canvas x where the axis' own x of zero
// lands. Nothing is drawn when the draft has no row, or when its row was not laid out (Drawed
// unset) in this paint.
void TTableDrawer::DrawDraftBar(TCanvas& ACanvas, int ALeftZero, const TRect& ARect, const TDraftGanttBar& ABar)
{
    const TGanttRow* row = ABar.Row();
    if (!row || !FGanttDrawer->Layout().Get(row).Drawed)
        return;
    const TCustomTimeAxisView* view = Axis();
    const TRect band = FGanttDrawer->Layout().Get(row).TableRect;
    // The frame is inset one pixel from the band's top and bottom. The top also moves down by the
    // draft's own vertical offset within the row.
    int top = band.Top + ABar.VerticalRowOffset() + 1;
    int bottom = band.Bottom - 1;
    TGetXFromDateResultState state;
    // Both ends use the same result state and the chart area width. The x values are relative to
    // the axis, and ALeftZero is only added when drawing.
    const int x1 = view->GetXFromDate(ABar.StartDate(), state, ARect.Width(), 0);
    const int x2 = view->GetXFromDate(ABar.EndDate(), state, ARect.Width(), 0);
    // A multi-row draft keeps its own height from the top. Task and progress drafts have their
    // band narrowed by the progress bar view, with 18 and 10 as the sizes passed. Any other bar
    // type keeps the whole inset band.
    if (ABar.AllowMultiRow())
        bottom = top + ABar.Height();
    else if (ABar.BarType() == TGanttBarType::btTaskBar)
        view->ProgressBarView()->AdjustTaskBarBand(top, bottom, 18);
    else if (ABar.BarType() == TGanttBarType::btProgressBar)
        view->ProgressBarView()->AdjustProgressBarBand(top, bottom, 10);
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Pen.Color = ABar.Collision() ? TColor(0x0000FF) : TColor(0x804000);
    ACanvas.Pen.Width = 3;
    // The four segments return to the starting corner, so the outline is closed.
    ACanvas.MoveTo(ALeftZero + x1, top);
    ACanvas.LineTo(ALeftZero + x2, top);
    ACanvas.LineTo(ALeftZero + x2, bottom);
    ACanvas.LineTo(ALeftZero + x1, bottom);
    ACanvas.LineTo(ALeftZero + x1, top);
    // The canvas is shared with the rest of the paint, so the pen goes back to width 1.
    ACanvas.Pen.Width = 1;
}

// Paints in stacking order: draft bars first, then the bar buttons, then the range selector on
// top. Drafts get ARect.Left - AOffset as their zero, so scrolling moves them. For example, Left
// 200 and offset 50 put the axis x of 0 at 150.
void TTableDrawer::DrawDrafts(TCanvas& ACanvas, const TRect& ARect, bool APrinting, int AOffset)
{
    for (const auto& draft : FOwner->DraftBars())
        if (draft && draft->Visible())
            DrawDraftBar(ACanvas, ARect.Left - AOffset, ARect, *draft);
    if (FOwner->OptionsView()->ShowBarButtons())
        DrawBarButtons(ACanvas, ARect, APrinting, AOffset);
    if (Axis()->GanttSelectorRect()->Visible)
        DrawRangeSelector(ACanvas, ARect);
}

// Nothing is drawn when the chart has no button manager. Each button gets its own copy of ARect,
// so whatever one Draw does to the rect never reaches the next button.
void TTableDrawer::DrawBarButtons(TCanvas& ACanvas, const TRect& ARect, bool APrinting, int AOffset)
{
    TBarButtonManager* manager = FOwner->BarButtonManager();
    if (!manager)
        return;
    for (const auto& button : manager->Buttons()) {
        TRect area = ARect;
        button->Draw(ACanvas, area, AOffset, APrinting);
    }
}

void TTableDrawer::DrawRangeSelector(TCanvas& ACanvas, const TRect& ARect)
{
    const TGanttRangeSelector* range = Axis()->GanttSelectorRect();
    // A negative row or a zero date means the range is not picked yet, so no frame is drawn.
    if (range->StartRow < 0 || range->EndRow < 0 || range->StartDate == 0 || range->EndDate == 0)
        return;
    // A range picked upwards is put in order. For example, StartRow 7 and EndRow 3 span rows 3 to
    // 7: from row 3's SelectorY1 to row 7's SelectorY2, which UpdateRowSelectorSpans records.
    const TGanttRow* first = FOwner->GetAbsoluteGanttRow(std::min(range->StartRow, range->EndRow));
    const TGanttRow* last = FOwner->GetAbsoluteGanttRow(std::max(range->StartRow, range->EndRow));
    if (!first || !last)
        return;
    const TCustomTimeAxisView* view = Axis();
    const int y1 = FGanttDrawer->Layout().Get(first).SelectorY1, y2 = FGanttDrawer->Layout().Get(last).SelectorY2;
    const int x1 = ARect.Left + view->GetXFromDate2(range->StartDate);
    const int x2 = ARect.Left + view->GetXFromDate2(range->EndDate);
    DrawRangeFrame(ACanvas, FOwner->OptionsView()->SelectionRangeColor(), TRect(x1, y1, x2, y2), ARect.Left);
}

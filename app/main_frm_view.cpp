// View commands: which diagram the chart shows, the numbering, the time unit, the dates of the
// time axis, the legend's place and the PERT title. They record no undo entry; a user change
// marks the project modified, so that closing asks to save it.

#include <QAction>
#include <QDateEdit>
#include <QInputDialog>

#include "datetime.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttlegend.h"
#include "ganttresources.h"
#include "main_frm.h"
#include "pertchartview.h"

namespace {

void TickOnly(QAction* AItem, std::initializer_list<QAction*> AOthers)
{
    AItem->setChecked(true);
    for (QAction* other : AOthers)
        other->setChecked(false);
}

} // namespace

void TfrmMain::Gantt1Click()
{
    TickOnly(Gantt1, {Pert1, AOA});
    if (GanttChart1->GraphType() == TGraphType::gtGantt)
        return;
    GanttChart1->SetGraphType(TGraphType::gtGantt);
    SetModified(true);
}

void TfrmMain::Pert1Click()
{
    TickOnly(Pert1, {Gantt1, AOA});
    if (GanttChart1->GraphType() == TGraphType::gtPert)
        return;
    GanttChart1->SetGraphType(TGraphType::gtPert);
    SetModified(true);
}

void TfrmMain::AOAClick()
{
    TickOnly(AOA, {Gantt1, Pert1});
    if (GanttChart1->GraphType() == TGraphType::gtAOA)
        return;
    GanttChart1->SetGraphType(TGraphType::gtAOA);
    SetModified(true);
}

void TfrmMain::Hierarchical1Click(QAction* Sender)
{
    if (!Sender)
        return;
    Sender->setChecked(true);
    SetNumeration(Sender->data().toInt() == 0 ? TRowNumeration::rnHierarchical : TRowNumeration::rnContinuous);
}

void TfrmMain::bnClickTimeMode(QAction* Sender)
{
    if (!Sender)
        return;
    const int tag = Sender->data().toInt();
    if (tag < 0 || tag > 5)
        return;
    Sender->setChecked(true);
    SetTimeMode(static_cast<TGanttChartTimeMode>(tag));
}

void TfrmMain::BelowClick()
{
    TickOnly(Below, {Right});
    if (GanttChart1->Legend()->Position == TGanttLegendPosition::glposBelow)
        return;
    GanttChart1->Legend()->Position = TGanttLegendPosition::glposBelow;
    SetModified(true);
}

void TfrmMain::RightClick()
{
    TickOnly(Right, {Below});
    if (GanttChart1->Legend()->Position == TGanttLegendPosition::glposRight)
        return;
    GanttChart1->Legend()->Position = TGanttLegendPosition::glposRight;
    SetModified(true);
}

void TfrmMain::DateTimePicker_StartDateChange()
{
    const TDateTime date = FromQDate(DateTimePicker_StartDate->date());
    GanttChart1->GanttChartView()->SetStartDate(date);
    GanttChart1->AOAChartView()->SetStartDate(date);
    SetModified(true);
}

void TfrmMain::DateTimePicker_ScrollRangeStartChange()
{
    const TDateTime date = FromQDate(DateTimePicker_ScrollRangeStart->date());
    GanttChart1->GanttChartView()->SetScrollRangeStart(date);
    GanttChart1->AOAChartView()->SetScrollRangeStart(date);
    SetModified(true);
}

void TfrmMain::DateTimePicker_ScrollRangeEndChange()
{
    const TDateTime date = FromQDate(DateTimePicker_ScrollRangeEnd->date());
    GanttChart1->GanttChartView()->SetScrollRangeEnd(date);
    GanttChart1->AOAChartView()->SetScrollRangeEnd(date);
    SetModified(true);
}

void TfrmMain::scButton34Click()
{
    QString text = GanttChart1->PertChartView()->PertCaption();
    const QString caption = ResStr(TResId::rsMainTitle);
    const QString prompt = ResStr(TResId::rsMainEnterText);
    bool ok = false;
    if (OnInputQuery) {
        ok = OnInputQuery(caption, prompt, text);
    } else {
        text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
    }
    if (!ok || text == GanttChart1->PertChartView()->PertCaption())
        return;
    GanttChart1->PertChartView()->SetPertCaption(text);
    SetModified(true);
}

void TfrmMain::scButton36Click()
{
    scButton34Click();
}

void TfrmMain::scButton15Click()
{
    // The help file is a Windows help book that no viewer here can show; the button stays
    // for the ribbon's layout and does nothing.
}

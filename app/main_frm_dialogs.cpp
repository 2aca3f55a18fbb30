// The main window's openers of the property dialogs: the ribbon's commands and the double
// click on a bar. The dialogs and their write-back live in app/dialogs (propertydialogs.h).

#include "main_frm.h"

#include <QScopeGuard>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "propertydialogs.h"

namespace {

// Every property dialog of the window is opened through here. A dialog writes through the
// model's setters, and only some of them repaint (a row's milestone flag, a bar's height, a
// column's colour do not): the chart is painted once the dialog is done, OK or Cancel, so that
// the screen never waits for the pointer to cross the chart.
template <class TOpen>
void OpenPropertyDialog(TGanttChart* AChart, TOpen AOpen)
{
    const auto paint = qScopeGuard([AChart] { AChart->Repaint(); });
    AOpen();
}

} // namespace

void TfrmMain::EditBar(TObject* Sender)
{
    if (auto* bar = dynamic_cast<TGanttBaseBar*>(Sender))
        OpenPropertyDialog(GanttChart1, [&] { ::EditBar(this, GanttChart1, bar); });
}

void TfrmMain::BarSettingsClick()
{
    OpenPropertyDialog(GanttChart1, [&] { BarSettingsCommand(this, GanttChart1); });
}

void TfrmMain::ColumnSettingsClick()
{
    // The options may hide or change the column of an open cell edit.
    if (!StoreOpenEdit())
        return;
    OpenPropertyDialog(GanttChart1, [&] {
        // -1 is the row-number column.
        if (CurrentColumnIndex == -1)
            EditIndicatorColumn(this, GanttChart1);
        else if (CurrentColumnIndex >= 0 && CurrentColumnIndex < GanttChart1->Columns()->Count())
            EditColumn(this, GanttChart1, GanttChart1->Columns()->Items(CurrentColumnIndex),
                       ImageComboBoxEditor_ImageList(), FIni.get());
    });
}

void TfrmMain::RowSettingsClick()
{
    OpenPropertyDialog(GanttChart1, [&] { RowSettingsCommand(this, GanttChart1); });
}

void TfrmMain::PeopleClick()
{
    OpenPropertyDialog(GanttChart1, [&] { EditHumanResource(this, GanttChart1); });
}

void TfrmMain::TimeScalesClick()
{
    OpenPropertyDialog(GanttChart1, [&] { EditTimeScales(this, GanttChart1); });
}

void TfrmMain::WorkingCalendarClick()
{
    OpenPropertyDialog(GanttChart1, [&] { EditWorkDays(this, GanttChart1); });
}

void TfrmMain::ChartOptionsClick()
{
    OpenPropertyDialog(GanttChart1, [&] { EditChartOptions(this, GanttChart1); });
}

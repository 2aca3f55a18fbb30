// The main window's openers of the property dialogs: the ribbon's commands and the double
// click on a bar. The dialogs and their write-back live in app/dialogs (propertydialogs.h).

#include "main_frm.h"

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "propertydialogs.h"

void TfrmMain::EditBar(TObject* Sender)
{
    if (auto* bar = dynamic_cast<TGanttBaseBar*>(Sender))
        ::EditBar(this, GanttChart1, bar);
}

void TfrmMain::BarSettingsClick()
{
    BarSettingsCommand(this, GanttChart1);
}

void TfrmMain::ColumnSettingsClick()
{
    // The options may hide or change the column of an open cell edit.
    if (!StoreOpenEdit())
        return;
    // -1 is the row-number column.
    if (CurrentColumnIndex == -1)
        EditIndicatorColumn(this, GanttChart1);
    else if (CurrentColumnIndex >= 0 && CurrentColumnIndex < GanttChart1->Columns()->Count())
        EditColumn(this, GanttChart1, GanttChart1->Columns()->Items(CurrentColumnIndex), ImageComboBoxEditor_ImageList(),
                   FIni.get());
}

void TfrmMain::RowSettingsClick()
{
    RowSettingsCommand(this, GanttChart1);
}

void TfrmMain::PeopleClick()
{
    EditHumanResource(this, GanttChart1);
}

void TfrmMain::TimeScalesClick()
{
    EditTimeScales(this, GanttChart1);
}

void TfrmMain::WorkingCalendarClick()
{
    EditWorkDays(this, GanttChart1);
}

void TfrmMain::ChartOptionsClick()
{
    EditChartOptions(this, GanttChart1);
}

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

void TfrmMain::scButton8Click()
{
    BarSettingsCommand(this, GanttChart1);
}

void TfrmMain::scButton2Click()
{
    // -1 is the row-number column.
    if (CurrentColumnIndex == -1)
        EditIndicatorColumn(this, GanttChart1);
    else if (CurrentColumnIndex >= 0 && CurrentColumnIndex < GanttChart1->Columns()->Count())
        EditColumn(this, GanttChart1, GanttChart1->Columns()->Items(CurrentColumnIndex), ImageComboBoxEditor_ImageList(),
                   FIni.get());
}

void TfrmMain::scButton35Click()
{
    RowSettingsCommand(this, GanttChart1);
}

void TfrmMain::scButton50Click()
{
    EditHumanResource(this, GanttChart1);
}

void TfrmMain::scButton3Click()
{
    EditTimeScales(this, GanttChart1);
}

void TfrmMain::scButton39Click()
{
    EditWorkDays(this, GanttChart1);
}

void TfrmMain::Option_ButtonClick()
{
    EditChartOptions(this, GanttChart1);
}

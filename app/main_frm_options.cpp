// The application options and the about box of the main window.

#include "about_frm.h"
#include "appoption_frm.h"
#include "ganttchart.h"
#include "main_frm.h"
#include "menu_file_frm.h"

void TfrmMain::AppOptionsClick()
{
    TfrmAppOption dialog(this);
    // A language choice re-captions the windows that are open now; windows made later read
    // the new texts when they are made.
    connect(&dialog, &TfrmAppOption::LanguageChanged, this, [this] {
        LocalizeDlg();
        frmMenu_File()->LocalizeDlg();
        // The chart's own words (duration units in the cells, time-scale labels, the captions
        // of the calendar categories) are read when they are computed and painted: compute and
        // paint them now, not at the next change of the view.
        GanttChart1->RefreshAutoValues();
        GanttChart1->Repaint();
    });
    dialog.exec();
}

void TfrmMain::AboutClick()
{
    TfrmAbout about(this);
    about.exec();
}

// The print-preview command of the main window.

#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "ganttprintcommand.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttprintsettingsfile.h"
#include "main_frm.h"

TGanttPrintPreview* TfrmMain::PrintPreviewAt(int AIndex)
{
    std::shared_ptr<TGanttPrintPreview>& preview = FPrintPreviews[AIndex];
    if (!preview) {
        preview = std::make_shared<TGanttPrintPreview>();
        preview->SetGanttChart(GanttChart1);
        ProjectFile().GetPrintSettings(AIndex, *preview->PageSettings());
    }
    return preview.get();
}

TGanttPrintPreview* TfrmMain::GanttPrintPreview_Gantt()
{
    return PrintPreviewAt(0);
}

TGanttPrintPreview* TfrmMain::GanttPrintPreview_AOA()
{
    return PrintPreviewAt(1);
}

TGanttPrintPreview* TfrmMain::GanttPrintPreview_PERT()
{
    return PrintPreviewAt(2);
}

TProjectPrintSettings TfrmMain::ProjectPrintSettings()
{
    auto made = [this](int AIndex) { return FPrintPreviews[AIndex] ? FPrintPreviews[AIndex]->PageSettings() : nullptr; };
    return {made(0), made(1), made(2)};
}

void TfrmMain::bnPrintPreview()
{
    // The preview window, unless another one was put in its place.
    if (!TGanttPrintPreview::HasWindowFactory())
        InstallPrintPreviewWindow();
    TPrintPreviewCommand command(GanttPrintPreview_Gantt(), GanttPrintPreview_AOA(), GanttPrintPreview_PERT());
    command.OpenOrNew = OpenOrNew == NewGanttFile ? TProjectState::NewGanttFile : TProjectState::OpenGanttFile;
    command.PrintPreviewModified = PrintPreviewModified;
    // The project document always exists here: the file procedures keep the project's page
    // settings from the open on.
    command.Run(GanttChart1, true);
    PrintPreviewModified = command.PrintPreviewModified;
}

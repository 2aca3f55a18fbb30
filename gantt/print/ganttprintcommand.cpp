/*
 * Carries out the print-preview command for a chart. It picks the Gantt, AOA or PERT preview by
 * the chart's graph type. On the first run after a new project it resets the page settings of all
 * three previews. After each run it marks the preview state and the chart as modified.
 */
#include "ganttprintcommand.h"

#include "ganttchart.h"
#include "ganttprintpreview.h"
#include "ganttprintsettingsfile.h"
#include "ganttresources.h"
#include "messages.h"

TGanttPrintPreview* TPrintPreviewCommand::PreviewFor(const TGanttChart* AChart) const
{
    if (!AChart)
        return nullptr;
    switch (AChart->GraphType()) {
    case TGraphType::gtGantt: return FGantt;
    case TGraphType::gtAOA: return FAOA;
    case TGraphType::gtPert: return FPERT;
    default: return nullptr;
    }
}

int TPrintPreviewCommand::Run(TGanttChart* AChart, bool AHasDocument)
{
    if (!AHasDocument) {
        MessageDlg(ResStr(TResId::rsPrintXmlNotInitialized), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        return 0;
    }
    // The reset happens only once per new project, because the flag is set below on every run that
    // passes the document check.
    if (OpenOrNew == TProjectState::NewGanttFile && !PrintPreviewModified)
        for (TGanttPrintPreview* preview : {FGantt, FAOA, FPERT})
            if (preview)
                ResetPrintSettings(*preview->PageSettings());
    int result = 0;
    if (TGanttPrintPreview* preview = PreviewFor(AChart))
        result = preview->ShowPreview(QString());
    // This is set even when no preview opened, so a later run on the same new project does not
    // reset the settings again.
    PrintPreviewModified = true;
    if (AChart)
        AChart->SetModified(true);
    return result;
}

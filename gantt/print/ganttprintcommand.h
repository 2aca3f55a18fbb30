#pragma once

// What the main window's print-preview command decides, without the window: which page
// settings a preview starts from and which of the three previews opens. The page settings of
// an opened project are read when it is opened (the main window hands them to the previews
// then), so printing never depends on whether a preview ran since, and a save never loses
// the settings of a view that was not previewed.

class TGanttChart;
class TGanttPrintPreview;

enum class TProjectState { NewGanttFile, OpenGanttFile };

class TPrintPreviewCommand {
public:
    TPrintPreviewCommand(TGanttPrintPreview* AGantt, TGanttPrintPreview* AAOA, TGanttPrintPreview* APERT)
        : FGantt(AGantt), FAOA(AAOA), FPERT(APERT)
    {
    }

    // "NewGanttFile" after start-up and New, "OpenGanttFile" after an open or a save.
    TProjectState OpenOrNew = TProjectState::NewGanttFile;
    // False after start-up, New and Open; the first run prepares the settings and sets it.
    bool PrintPreviewModified = false;

    // New and Open: the settings are to be prepared again by the next run.
    void ProjectChanged(TProjectState AState)
    {
        OpenOrNew = AState;
        PrintPreviewModified = false;
    }

    // The preview of the chart's graph type (nil for DCA and SCA).
    TGanttPrintPreview* PreviewFor(const TGanttChart* AChart) const;

    // The command: without a project document the message "XML document not initialized!"
    // and nothing else; for a new project not yet prepared the three previews get the
    // settings of a new project; then the preview of the graph type opens, and the project is
    // marked modified. Returns the preview's modal result (0 when none opened).
    int Run(TGanttChart* AChart, bool AHasDocument);

private:
    TGanttPrintPreview* FGantt;
    TGanttPrintPreview* FAOA;
    TGanttPrintPreview* FPERT;
};

#pragma once

// The project commands New, Open, Save and Save as, the save question, the recent-file open,
// the command-line open and the template fallback, with the project state they keep. The
// main window supplies its own resets through the hooks; file dialogs go through the
// standard-dialogs service and questions and messages through the message service, so that
// all of it runs without a window in tests.

#include <QString>
#include <QStringList>
#include <functional>

#include "ganttprintsettingsfile.h"

class QWidget;
class TGanttChart;
class TGanttProjectFile;

class TProjectCommands {
public:
    // Values of OpenOrNew.
    static const QString NewGanttFile;
    static const QString OpenGanttFile;
    static const QString CommandLineGanttFile;

    TProjectCommands(TGanttChart* AChart, TGanttProjectFile* AFile);

    // --- State -------------------------------------------------------------------------------
    QString GantteFileName;
    QString OpenOrNew = NewGanttFile;
    bool PrintPreviewModified = false;
    int ProjectCounter = 1;
    bool Modified() const;

    // The template read in place of a file that cannot be read.
    static QString TemplateFileName();
    // "NewProject" and the counter.
    QString NewProjectName() const;
    // The counter of a start with a file named: the low bits of the time stamp, never negative.
    static int TimeStampProjectNumber();
    // The counter after ANumber; past the largest number it starts again at 1.
    static int NextProjectNumber(int ANumber);
    // The caption rule: the file name, eight blanks and the product name.
    QString CaptionText() const;

    // --- Hooks of the main window --------------------------------------------------------------
    // The window the open and save dialogs belong to (none without a window).
    QWidget* DialogParent = nullptr;
    // The chart back to the default empty project (before a file's project replaces it).
    std::function<void()> InitEmptyProject;
    // The New command's reset of rows, views, time scales and page settings.
    std::function<void()> NewProjectReset;
    // The project page's controls from the chart.
    std::function<void()> RefreshControls;
    std::function<void(const QString& ACaption)> CaptionChanged;
    // A file was opened (not at start-up): the File page puts it first in its list.
    std::function<void(const QString& AFileName)> FileOpened;
    // The File page's Close: all rows removed as one change.
    std::function<void()> ClearAll;
    // The page settings the print previews hold (nil members for previews not made yet): they
    // are handed the project's after New and Open, and a write takes them back first.
    std::function<TProjectPrintSettings()> PrintPreviewSettings;
    // The progress of a file's read: makes the report that hears the per cent done (and whether
    // a cancel can still be heard) and says whether to go on; what shows the progress lives as
    // long as the report. A cancelled open leaves the project as it was and says nothing.
    std::function<std::function<bool(int APercent, bool ACancellable)>()> OpenProgress;

    // --- Commands ------------------------------------------------------------------------------
    // "The file has been edited .." / "Do you need to save it？": mrYes, mrNo or mrCancel.
    int AskSaveQuestion() const;
    // Asks the save question for a modified project and saves on Yes; false when the user
    // cancelled or the save did not happen.
    bool SaveQuestionAllowsReplace();

    void New();
    void Open();
    void Save();
    void SaveAs();
    // Saves, asking for a name where needed; true when the project was written.
    bool SaveFile(bool ASaveAs);
    // A click on a recent file: nothing when the file is gone; else the save question, then
    // the open.
    void OpenRecent(const QString& AFileName);
    // The first argument, when it names an existing file ending in ".gant" (letter case
    // counts); true when such a file was opened.
    bool OpenCommandLine(const QStringList& AArguments);
    // The File page's Close.
    void CloseProject();

    enum class TOpenSource { OpenCommand, Recent, CommandLine, Template };
    // Reads the file; on failure shows why and falls back to the template. True when the file
    // itself was read.
    bool OpenPath(const QString& AFileName, TOpenSource ASource);

    // Writes the project; a failure is shown and leaves Modified set. True when written.
    bool WriteTo(const QString& AFileName, bool AUpdate);

private:
    // The save dialog and the overwrite question; false when either was declined.
    bool AskFileName(const QString& ATitle, QString& AChosen) const;
    void SetCaption(const QString& ACaption);
    void Refresh();

    TGanttChart* FChart;
    TGanttProjectFile* FFile;
};

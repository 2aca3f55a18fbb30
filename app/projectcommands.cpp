#include "projectcommands.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdint>
#include <limits>
#include <new>

#include "ganttchart.h"
#include "gantthelpers.h"
#include "ganttprojectfile.h"
#include "ganttresources.h"
#include "ganttundoredo.h"
#include "heappages.h"
#include "messages.h"
#include "paths.h"
#include "standarddialogs.h"
#include "picturecache.h"

const QString TProjectCommands::NewGanttFile = QStringLiteral("NewGanttFile");
const QString TProjectCommands::OpenGanttFile = QStringLiteral("OpenGanttFile");
const QString TProjectCommands::CommandLineGanttFile = QStringLiteral("OpenVududIdavGanttFile");

namespace {

const QString ProductName = QStringLiteral("Quorvatel");

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
}

}  // namespace

TProjectCommands::TProjectCommands(TGanttChart* AChart, TGanttProjectFile* AFile) : FChart(AChart), FFile(AFile)
{
    GantteFileName = NewProjectName();
}

bool TProjectCommands::Modified() const
{
    return FChart->Modified();
}

QString TProjectCommands::TemplateFileName()
{
    return QDir(ConfigurationFolder()).filePath(QStringLiteral("NewProject1.gant"));
}

QString TProjectCommands::NewProjectName() const
{
    return ResStr(TResId::rsMainNewProject) + QString::number(ProjectCounter);
}

int TProjectCommands::TimeStampProjectNumber()
{
    // A name never reads "NewProject-1227937785": the sign bit is left out.
    return static_cast<int>(NewTimeStampID() & 0x7FFFFFFF);
}

int TProjectCommands::NextProjectNumber(int ANumber)
{
    return ANumber >= std::numeric_limits<int>::max() || ANumber < 0 ? 1 : ANumber + 1;
}

QString TProjectCommands::CaptionText() const
{
    return GantteFileName + QStringLiteral("        ") + ProductName;
}

void TProjectCommands::SetCaption(const QString& ACaption)
{
    if (CaptionChanged)
        CaptionChanged(ACaption);
}

void TProjectCommands::Refresh()
{
    if (RefreshControls)
        RefreshControls();
}

int TProjectCommands::AskSaveQuestion() const
{
    return MessageDlg(ResStr(TResId::rsMainFileEdited) + QStringLiteral("\r\r") + ResStr(TResId::rsMainNeedSave),
                      TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel},
                      TMsgDlgBtn::mbYes);
}

bool TProjectCommands::SaveQuestionAllowsReplace()
{
    if (!Modified())
        return true;
    switch (AskSaveQuestion()) {
    case mrYes: return SaveFile(false);
    case mrNo: return true;
    default: return false;
    }
}

bool TProjectCommands::AskFileName(const QString& ATitle, QString& AChosen) const
{
    // The dialog proposes the name without folder and extension; the overwrite question is
    // the command's own.
    const QString proposed = QFileInfo(GantteFileName).completeBaseName();
    if (!StandardDialogs::SaveFile(DialogParent, ATitle, DocumentsFolder() + proposed,
                                   QStringLiteral("Project(*.gant) (*.gant)"), AChosen, QStringLiteral("gant"),
                                   false))
        return false;
    if (QFileInfo::exists(AChosen) &&
        MessageDlg(ResStr(TResId::rsFileExists), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                   TMsgDlgBtn::mbNo) != mrYes)
        return false;
    return true;
}

bool TProjectCommands::WriteTo(const QString& AFileName, bool AUpdate)
{
    if (PrintPreviewSettings)
        FFile->SetPrintSettings(PrintPreviewSettings());
    QString failure;
    bool failed = false;
    try {
        FFile->SaveToFile(AFileName, AUpdate);
    } catch (const EProjectFileError& e) {
        failed = true;
        failure = e.Message();
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // The document and its archive were built in memory (a project of photos takes hundreds of
    // megabytes there); freed, that goes back to the system as after an open, failed or not.
    ReleaseFreeHeap();
    if (failed) {
        // The previous file is untouched and the project stays modified.
        MessageDlg(ResStr(TResId::rsSaveFailed) + failure, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    GantteFileName = AFileName;
    OpenOrNew = OpenGanttFile;
    FChart->SetModified(false);
    return true;
}

void TProjectCommands::New()
{
    if (Modified()) {
        const int answer = AskSaveQuestion();
        if (answer == mrCancel)
            return;
        if (answer == mrYes) {
            // The saved project stays; a second New makes the new one.
            SaveFile(false);
            PrintPreviewModified = false;
            return;
        }
    }
    if (NewProjectReset)
        NewProjectReset();
    ProjectCounter = NextProjectNumber(ProjectCounter);
    GantteFileName = NewProjectName();
    SetCaption(CaptionText());
    OpenOrNew = NewGanttFile;
    FChart->SetModified(false);
    FFile->ResetPrintSettings();
    if (PrintPreviewSettings)
        FFile->GetPrintSettings(PrintPreviewSettings());
    // From the New command on, floats are written with a decimal comma.
    projectfile::SetDecimalSeparator(QLatin1Char(','));
    Refresh();
    PrintPreviewModified = false;
}

void TProjectCommands::Open()
{
    // A modified project is not replaced without the save question.
    if (!SaveQuestionAllowsReplace())
        return;
    QString chosen;
    if (!StandardDialogs::OpenFile(DialogParent, ResStr(TResId::rsOpenTitle), DocumentsFolder(),
                                   QStringLiteral("Project(*.gant) (*.gant);;All files (*.*) (*)"), chosen))
        return;
    OpenPath(chosen, TOpenSource::OpenCommand);
}

bool TProjectCommands::OpenPath(const QString& AFileName, TOpenSource ASource)
{
    // The heap stops growing in large steps before a project is freed: the old one when the
    // read one replaces it, the read one when Cancel drops it. The heaps of the threads that
    // decoded their pictures then give back what is freed into them.
    FFile->OnBeforeReplace = [this] {
        FChart->ReleasePictures();
        EndHeapGrowth();
        if (InitEmptyProject)
            InitEmptyProject();
    };
    if (OpenProgress)
        FFile->OnProgress = [progress = OpenProgress()](int APercent, bool ACancellable) {
            const bool goOn = progress(APercent, ACancellable);
            if (!goOn && ACancellable)
                EndHeapGrowth();
            return goOn;
        };
    enum class TOutcome { Read, Cancelled, OutOfMemory, Damaged } outcome = TOutcome::Read;
    QString damage;
    try {
        FFile->LoadFromFile(AFileName);
    } catch (const EProjectFileCancelled&) {
        outcome = TOutcome::Cancelled;
    } catch (const std::bad_alloc&) {
        outcome = TOutcome::OutOfMemory;
    } catch (const EProjectFileError& e) {
        outcome = TOutcome::Damaged;
        damage = e.Message();
    }
    // The read is over: its progress goes away before any message. What it and the project it
    // replaced freed (decoded pictures can take gigabytes) goes back to the system.
    FFile->OnBeforeReplace = nullptr;
    FFile->OnProgress = nullptr;
    ReleaseFreeHeap();
    switch (outcome) {
    case TOutcome::Read:
        break;
    case TOutcome::Cancelled:
        // The project is as it was.
        return false;
    case TOutcome::OutOfMemory:
        MessageDlg(ResStr(ASource == TOpenSource::Recent ? TResId::rsRecentOutOfMemory : TResId::rsOpenOutOfMemory),
                   ASource == TOpenSource::Recent ? TMsgDlgType::mtInformation : TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
        return false;
    case TOutcome::Damaged: {
        if (ASource == TOpenSource::Template)
            return false;
        const QString text = ResStr(ASource == TOpenSource::Recent ? TResId::rsRecentOpenError : TResId::rsOpenDamaged);
        MessageDlg(text + QStringLiteral("\n\n") + damage, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        // The template in place of the damaged file; the project is then a new one, so that
        // Save asks for a name and never writes over the template.
        const QString templateFile = TemplateFileName();
        if (QFileInfo::exists(templateFile) && QFileInfo(templateFile) != QFileInfo(AFileName) &&
            OpenPath(templateFile, TOpenSource::Template)) {
            OpenOrNew = NewGanttFile;
            GantteFileName = NewProjectName();
            SetCaption(CaptionText());
            FChart->SetModified(false);
            Refresh();
        }
        return false;
    }
    }
    // The project was read with painting held back: it is shown at once, before any message.
    FChart->Repaint();
    if (PrintPreviewSettings)
        FFile->GetPrintSettings(PrintPreviewSettings());
    if (ASource == TOpenSource::Template)
        return true;
    GantteFileName = AFileName;
    OpenOrNew = OpenGanttFile;
    SetCaption(CaptionText());
    PrintPreviewModified = false;
    if (ASource != TOpenSource::CommandLine && FileOpened)
        FileOpened(AFileName);
    Refresh();
    // The first edit then copies only what it changes, not the whole project.
    FChart->UndoRedoStack()->TakeBaseSnapshot();
    if (!FFile->Warnings().isEmpty()) {
        // Each kind under its own heading: what was left out, what was taken otherwise, and the
        // pictures that are kept but cannot be shown.
        const std::pair<TOpenWarningKind, TResId> headings[] = {
            {TOpenWarningKind::LeftOut, TResId::rsOpenWarnings},
            {TOpenWarningKind::Changed, TResId::rsOpenChangedValues},
            {TOpenWarningKind::NotShown, TResId::rsOpenPicturesNotShown}};
        QStringList parts;
        for (const auto& [kind, heading] : headings)
            if (const QStringList lines = FFile->Warnings(kind); !lines.isEmpty())
                parts << ResStr(heading) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
        MessageDlg(parts.join(QStringLiteral("\n\n")), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
    }
    FChart->SetModified(false);
    return true;
}

void TProjectCommands::Save()
{
    if (OpenOrNew == NewGanttFile) {
        QString chosen;
        if (AskFileName(ResStr(TResId::rsSaveTitle), chosen) && WriteTo(chosen, false)) {
            SetCaption(CaptionText());
            PrintPreviewModified = false;
        }
    } else if (OpenOrNew == OpenGanttFile) {
        if (WriteTo(GantteFileName, true)) {
            SetCaption(CaptionText());
            PrintPreviewModified = false;
        }
    }
    Refresh();
}

void TProjectCommands::SaveAs()
{
    QString chosen;
    if (AskFileName(ResStr(TResId::rsSaveAsTitle), chosen) && WriteTo(chosen, false)) {
        SetCaption(CaptionText());
        PrintPreviewModified = false;
    }
    Refresh();
}

bool TProjectCommands::SaveFile(bool ASaveAs)
{
    bool written = false;
    if (ASaveAs || OpenOrNew == NewGanttFile) {
        QString chosen;
        const QString title = ResStr(OpenOrNew == NewGanttFile ? TResId::rsSaveTitle : TResId::rsSaveAsTitle);
        if (AskFileName(title, chosen) && WriteTo(chosen, false)) {
            SetCaption(chosen);
            written = true;
        }
    } else if (!GantteFileName.isEmpty()) {
        written = WriteTo(GantteFileName, true);
        if (written)
            SetCaption(CaptionText());
    }
    Refresh();
    return written;
}

void TProjectCommands::OpenRecent(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName)) {
        PrintPreviewModified = false;
        return;
    }
    if (SaveQuestionAllowsReplace())
        OpenPath(AFileName, TOpenSource::Recent);
    PrintPreviewModified = false;
}

bool TProjectCommands::OpenCommandLine(const QStringList& AArguments)
{
    if (AArguments.isEmpty())
        return false;
    const QString path = AArguments.first();
    const QFileInfo info(path);
    if (!info.isFile() || !path.endsWith(QLatin1String(".gant"), Qt::CaseSensitive))
        return false;
    ProjectCounter = TimeStampProjectNumber();
    GantteFileName = NewProjectName();
    OpenOrNew = CommandLineGanttFile;
    const bool opened = OpenPath(info.absoluteFilePath(), TOpenSource::CommandLine);
    if (!opened && OpenOrNew == CommandLineGanttFile)
        OpenOrNew = NewGanttFile;
    PrintPreviewModified = false;
    return opened;
}

void TProjectCommands::CloseProject()
{
    if (Modified()) {
        const int answer = AskSaveQuestion();
        if (answer == mrYes) {
            SaveFile(false);
            return;
        }
        if (answer != mrNo)
            return;
    }
    EndHeapGrowth();
    // Nobody is shown the closed project's pictures: their decodings stop now.
    FChart->ReleasePictures();
    if (ClearAll)
        ClearAll();
    // The closed project's pictures stay with its undo entry as their bytes; their images go,
    // decoded again should an undo bring them back into view.
    TPictureCache::Instance().Clear();
    ReleaseFreeHeap();
    GantteFileName = ProductName;
    SetCaption(ProductName);
    OpenOrNew = NewGanttFile;
    FChart->SetModified(false);
    PrintPreviewModified = false;
}

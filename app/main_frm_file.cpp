// The main window's project commands (New, Open, Save, Save as), the project file procedures
// and the File page. The commands themselves live in TProjectCommands; the window gives them
// its file dialogs, resets and captions, and keeps the project state they change.

#include <QToolButton>
#include <algorithm>

#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttprojectfile.h"
#include "ganttresources.h"
#include "imagelist.h"
#include "main_frm.h"
#include "menu_file_frm.h"
#include "projectcommands.h"

// What the window owns for its project file: one per window, freed with it.
class TProjectFileCommands : public QObject {
public:
    explicit TProjectFileCommands(TfrmMain* AWindow)
        : QObject(AWindow), File(AWindow->GanttChart1, &ImageComboBoxEditor_ImageList), Commands(AWindow->GanttChart1, &File)
    {
    }

    // The image list that every image-combo column shares.
    TImageList ImageComboBoxEditor_ImageList;
    TGanttProjectFile File;
    TProjectCommands Commands;
    TfrmMenu_File* Page = nullptr;
};

TProjectFileCommands& TfrmMain::FileCommands()
{
    if (FFileCommands)
        return *FFileCommands;
    FFileCommands = new TProjectFileCommands(this);
    TProjectCommands& c = FFileCommands->Commands;
    c.DialogParent = this;
    c.InitEmptyProject = [this] { InitEmptyProject(); };
    c.NewProjectReset = [this] { ResetToNewProject(); };
    c.RefreshControls = [this] { RefreshProjectControls(); };
    c.CaptionChanged = [this](const QString& ACaption) { setWindowTitle(ACaption); };
    c.FileOpened = [this](const QString& AFileName) { frmMenu_File()->OpenFile(AFileName); };
    c.PrintPreviewSettings = [this] { return ProjectPrintSettings(); };
    c.OpenProgress = [this] {
        auto progress = std::make_shared<TBulkProgress>(this, ResStr(TResId::rsOpenTitle),
                                                        ResStr(TResId::rsOpeningProject), 100, ProgressAfterMs);
        return [progress](int APercent, bool ACancellable) {
            progress->SetCancellable(ACancellable);
            return progress->Step(APercent);
        };
    };
    c.ClearAll = [this] {
        GanttChart1->DataController()->Clear();
        RefreshUndoRedoMenus();
    };
    return *FFileCommands;
}

TImageList* TfrmMain::ImageComboBoxEditor_ImageList()
{
    return &FileCommands().ImageComboBoxEditor_ImageList;
}

TProjectCommands& TfrmMain::ProjectCommands()
{
    return FileCommands().Commands;
}

TGanttProjectFile& TfrmMain::ProjectFile()
{
    return FileCommands().File;
}

TfrmMenu_File* TfrmMain::frmMenu_File()
{
    TProjectFileCommands& f = FileCommands();
    if (f.Page)
        return f.Page;
    f.Page = new TfrmMenu_File(this);
    f.Page->hide();
    f.Page->OnNew = [this] { NewClick(); };
    f.Page->OnOpen = [this] { OpenClick(); };
    f.Page->OnSave = [this] { SaveClick(); };
    f.Page->OnSaveAs = [this] { SaveAsClick(); };
    f.Page->OnPrint = [this] { bnPrintPreview(); };
    f.Page->OnOptions = [this] { ChartOptionsClick(); };
    f.Page->OnExit = [this] { close(); };
    f.Page->OnCloseProject = [this] {
        // Without unsaved changes the page closes before the project does; otherwise it stays
        // behind the save question.
        if (!Modified())
            frmMenu_File()->CloseUp(false);
        RunFileCommand([](TProjectCommands& c) { c.CloseProject(); });
    };
    f.Page->OnOpenRecent = [this](const QString& AFileName) {
        RunFileCommand([&](TProjectCommands& c) { c.OpenRecent(AFileName); });
    };
    return f.Page;
}

void TfrmMain::RunFileCommand(const std::function<void(TProjectCommands&)>& ACommand)
{
    // A save writes what the grid shows, and a post left for later would land while an open
    // swaps the projects, on bars of the file read.
    if (!StoreOpenEdit())
        return;
    TProjectCommands& c = ProjectCommands();
    c.GantteFileName = GantteFileName;
    c.OpenOrNew = OpenOrNew == StartGanttFile ? NewGanttFile : OpenOrNew;
    c.PrintPreviewModified = PrintPreviewModified;
    c.ProjectCounter = ProjectCounter;
    ACommand(c);
    GantteFileName = c.GantteFileName;
    OpenOrNew = c.OpenOrNew;
    PrintPreviewModified = c.PrintPreviewModified;
    ProjectCounter = c.ProjectCounter;
    RefreshUndoRedoMenus();
}

void TfrmMain::NewClick()
{
    RunFileCommand([](TProjectCommands& c) { c.New(); });
}

void TfrmMain::OpenClick()
{
    RunFileCommand([](TProjectCommands& c) { c.Open(); });
}

void TfrmMain::SaveClick()
{
    RunFileCommand([](TProjectCommands& c) { c.Save(); });
}

void TfrmMain::SaveAsClick()
{
    RunFileCommand([](TProjectCommands& c) { c.SaveAs(); });
}

bool TfrmMain::SaveFile(bool ASaveAs)
{
    bool written = false;
    RunFileCommand([&](TProjectCommands& c) { written = c.SaveFile(ASaveAs); });
    return written;
}

void TfrmMain::SaveTo_XML_ZipFile(const QString& AFileName)
{
    RunFileCommand([&](TProjectCommands& c) {
        if (c.WriteTo(AFileName, c.OpenOrNew == OpenGanttFile && AFileName == c.GantteFileName))
            setWindowTitle(c.CaptionText());
    });
}

void TfrmMain::Open_File(const QString& Filename)
{
    // Read at start-up (the command line) the file stays out of the recent list.
    const bool commandLine = OpenOrNew == OpenVududIdavGanttFile;
    RunFileCommand([&](TProjectCommands& c) {
        c.OpenPath(Filename, commandLine ? TProjectCommands::TOpenSource::CommandLine
                                         : TProjectCommands::TOpenSource::OpenCommand);
    });
}

void TfrmMain::scGPButton1DropDown()
{
    TfrmMenu_File* page = frmMenu_File();
    page->LocalizeDlg();
    // The page hangs below the File button and opens towards the window's inside: rightwards, or
    // leftwards from the button's right edge when the window is mirrored; it never leaves the window.
    page->setLayoutDirection(layoutDirection());
    const QRect button(scGPButton1->mapToGlobal(QPoint(0, 0)), scGPButton1->size());
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    page->resize(std::min(page->width(), window.width()), std::min(page->height(), window.height()));
    const int left = isRightToLeft() ? button.right() + 1 - page->width() : button.left();
    page->move(std::clamp(left, window.left(), window.right() + 1 - page->width()),
               std::clamp(button.bottom() + 1, window.top(), window.bottom() + 1 - page->height()));
    page->show();
    page->raise();
}

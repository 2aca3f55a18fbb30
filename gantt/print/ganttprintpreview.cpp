/*
 * Finds the folders and profile names for print settings and opens a chart's print preview.
 * Storage options resolve the profile and image folders and list the profile sections of the ini
 * file, and page options delete a profile by erasing its section. The component keeps one window
 * factory and one printer count override for the whole process, both in function-local statics.
 * ShowPreview marks the chart as printing, builds a window with the factory, prepares the chart
 * while the modal window is open, and has the window release its content after the chart has been
 * restored.
 */
#include "ganttprintpreview.h"

#include <QDir>
#include <QFileInfo>

#include "ganttprintprepare.h"
#include "ganttprintpreviewutils.h"
#include "ganttresources.h"
#include "inifiles.h"
#include "messages.h"
#include "paths.h"

namespace {

TPrintPreviewWindowFactory& WindowFactory()
{
    static TPrintPreviewWindowFactory factory;
    return factory;
}

int& PrinterCountOverride()
{
    // -1 means no override, and HavePrinter then asks the system.
    static int count = -1;
    return count;
}

QString WithDelimiter(const QString& APath)
{
    return APath.endsWith(u'/') ? APath : APath + u'/';
}

// The profile folder beside other users' data: created when missing, failures ignored.
QString DefaultProfileFolder()
{
    const QString folder = QDir(CommonAppDataFolder()).filePath(QStringLiteral("Razez313"));
    ForceDirectories(folder);
    return WithDelimiter(folder);
}

} // namespace

// --- Storage -------------------------------------------------------------------------------

QString TPrintPreviewStorageOptions::IniFileDataDir() const
{
    // A configured data folder is used only when it exists as a folder, while the image folder
    // below is taken as configured without that check.
    if (!FIniFileDataDir.isEmpty() && QFileInfo(FIniFileDataDir).isDir())
        return WithDelimiter(FIniFileDataDir);
    return DefaultProfileFolder();
}

QString TPrintPreviewStorageOptions::ImageDataDir() const
{
    if (!FImageDataDir.isEmpty())
        return WithDelimiter(FImageDataDir);
    return DefaultProfileFolder();
}

void TPrintPreviewStorageOptions::GetProfiles(QStringList& AList)
{
    AList.clear();
    // Names are compared without case, so a section differing only in case is listed once. The
    // standard profile is appended last unless it is already present.
    auto contains = [&AList](const QString& AName) { return AList.contains(AName, Qt::CaseInsensitive); };
    if (!IniFileName.isEmpty()) {
        IniFileName = QStringLiteral("Print.ini");
        const TIniFile ini(IniFileDataDir() + IniFileName);
        for (const QString& section : ini.ReadSections())
            if (section != QLatin1String("defaultsection") && !contains(section))
                AList.append(section);
    }
    DefaultPrintProfileName = ResStr(TResId::rsPrintProfileStandard);
    if (!contains(DefaultPrintProfileName))
        AList.append(DefaultPrintProfileName);
}

// --- Profiles of the page settings -----------------------------------------------------------

void TPrintPreviewOptions::LoadFromProfile(const QString& AProfileName)
{
    if (FOwner && !FOwner->Storage()->IniFileName.isEmpty() && !AProfileName.isEmpty())
        FOwner->Storage()->IniFileDataDir();
}

void TPrintPreviewOptions::SaveAsProfile(const QString&)
{
}

void TPrintPreviewOptions::DeleteProfile(const QString& AProfileName)
{
    if (!FOwner || FOwner->Storage()->IniFileName.isEmpty() || AProfileName.isEmpty())
        return;
    const TPrintPreviewStorageOptions* storage = FOwner->Storage();
    TIniFile ini(storage->IniFileDataDir() + storage->IniFileName);
    ini.EraseSection(AProfileName);
}

// --- The component ---------------------------------------------------------------------------

TGanttPrintPreview::TGanttPrintPreview()
    : FStorage(std::make_unique<TPrintPreviewStorageOptions>(this)),
      FPageSettings(std::make_unique<TPrintPreviewOptions>(this))
{
    FStorage->DefaultPrintProfileName = ResStr(TResId::rsPrintProfileStandard);
}

TGanttPrintPreview::~TGanttPrintPreview() = default;

void TGanttPrintPreview::SetWindowFactory(TPrintPreviewWindowFactory AFactory)
{
    WindowFactory() = std::move(AFactory);
}

bool TGanttPrintPreview::HasWindowFactory()
{
    return static_cast<bool>(WindowFactory());
}

void TGanttPrintPreview::SetInstalledPrinterCountForTest(int ACount)
{
    PrinterCountOverride() = ACount;
}

bool TGanttPrintPreview::HavePrinter()
{
    const int count = PrinterCountOverride();
    // A count set for tests, 0 included, wins over the installed printers.
    return count >= 0 ? count > 0 : PrintersExist();
}

int TGanttPrintPreview::ShowPreview(const QString&)
{
    TGanttChart* chart = GanttChart();
    if (!chart)
        return mrNone;
    const TChartPrintingFlag printing(chart);
    // The PDF printer is always there, so there is always a printer: a machine without
    // others opens the preview on it without asking.
    if (!WindowFactory())
        return mrNone;
    std::unique_ptr<TPrintPreviewWindow> window = WindowFactory()(this);
    if (!window)
        return mrNone;
    int result = mrNone;
    {
        TGanttChartPrintPreparation preparation(chart);
        FPreparation = &preparation;
        // TClear is declared after the preparation, so it is destroyed first: FPreparation is
        // reset before the chart is restored, and this also happens when ShowModal throws.
        struct TClear {
            TGanttChartPrintPreparation*& P;
            ~TClear() { P = nullptr; }
        } clear{FPreparation};
        result = window->ShowModal();
    }
    // The window outlives the preparation block, so its content is released only after the chart
    // is back in its screen state.
    window->ReleaseContent();
    return result;
}

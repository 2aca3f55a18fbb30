#pragma once

// The print preview component: binds one chart to one set of page settings and opens the
// print-preview window for that chart. The main window owns one per printable graph type.
// Print profiles are names only (the section names of Print.ini); their settings are never
// stored there, the project file carries the page settings.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ganttchart.h"
#include "ganttprintoptions.h"

class TGanttPrintPreview;
class TGanttChartPrintPreparation;

DECLARE_NAMED_ENUM(TGPPixelFormat, tgpPixelAuto, tgp8bit, tgp16bit, tgp24bit)

class TPrintPreviewStorageOptions {
public:
    explicit TPrintPreviewStorageOptions(TGanttPrintPreview* AOwner = nullptr) : FOwner(AOwner) {}

    TGanttPrintPreview* Owner() const { return FOwner; }

    // The stored folder when it is set and exists, else the folder "Razez313" in the common
    // application-data folder (created when missing); ends with a path delimiter.
    QString IniFileDataDir() const;
    void SetIniFileDataDir(const QString& Value) { FIniFileDataDir = Value; }
    // As IniFileDataDir, but a stored folder is taken without checking that it exists.
    QString ImageDataDir() const;
    void SetImageDataDir(const QString& Value) { FImageDataDir = Value; }

    QString IniFileName = QStringLiteral("print.ini");
    QString XMLFileName = QStringLiteral("Print.XML");
    QString DefaultPrintProfileName;
    bool LoadDefaultProfileFromIniOnStart = false;

    // The profile names: the sections of the profile file (without "defaultsection" and
    // without duplicates that differ in case), then the default name when not listed.
    void GetProfiles(QStringList& AList);

private:
    TGanttPrintPreview* FOwner;
    QString FIniFileDataDir;
    QString FImageDataDir;
};

// The modal preview window, built elsewhere; ShowPreview creates one per run.
class TPrintPreviewWindow {
public:
    virtual ~TPrintPreviewWindow() = default;
    // Shows the window modally and returns its modal result.
    virtual int ShowModal() = 0;
    // Frees the rendered pages after the window closed.
    virtual void ReleaseContent() = 0;
};
using TPrintPreviewWindowFactory = std::function<std::unique_ptr<TPrintPreviewWindow>(TGanttPrintPreview*)>;

class TGanttPrintPreview {
public:
    TGanttPrintPreview();
    ~TGanttPrintPreview();
    TGanttPrintPreview(const TGanttPrintPreview&) = delete;
    TGanttPrintPreview& operator=(const TGanttPrintPreview&) = delete;

    // The chart to preview; nil once that chart is destroyed.
    TGanttChart* GanttChart() const { return FGanttChart.data(); }
    void SetGanttChart(TGanttChart* Value) { FGanttChart = Value; }
    TPrintPreviewOptions* PageSettings() const { return FPageSettings.get(); }
    TPrintPreviewStorageOptions* Storage() const { return FStorage.get(); }

    // Job title handed to the printer; empty selects the default title.
    QString PrinterJobName;
    bool PrintGraph = true;
    bool PrintTable = true;
    TGPPixelFormat PixelFormat = TGPPixelFormat::tgp8bit;
    bool ShowSupportDialog = true;

    // Opens the preview window modally with the chart prepared for paper, and returns the
    // window's modal result; 0 without a chart. The chart's printing flag is set for the
    // whole run. The PDF file printer is always there, so no printer is ever missing. The
    // profile name is not used.
    int ShowPreview(const QString& AProfileName);

    // The window ShowPreview opens; without one ShowPreview shows nothing and returns 0.
    static void SetWindowFactory(TPrintPreviewWindowFactory AFactory);
    static bool HasWindowFactory();

    // Whether a printer besides the PDF printer is installed; for tests, how many are,
    // overriding the system's answer (-1: ask).
    static void SetInstalledPrinterCountForTest(int ACount);
    static bool HavePrinter();

    // The chart's preparation while ShowPreview runs (the window reads the saved column
    // states); nil otherwise.
    TGanttChartPrintPreparation* Preparation() const { return FPreparation; }

private:
    TGanttChartPrintPreparation* FPreparation = nullptr;
    QPointer<TGanttChart> FGanttChart;
    std::unique_ptr<TPrintPreviewStorageOptions> FStorage;
    std::unique_ptr<TPrintPreviewOptions> FPageSettings;
};

// The chart's printing flag for the lifetime of the object, cleared also when an exception
// leaves the scope.
class TChartPrintingFlag {
public:
    explicit TChartPrintingFlag(TGanttChart* AChart) : FChart(AChart)
    {
        if (FChart)
            FChart->SetPrinting(true);
    }
    ~TChartPrintingFlag()
    {
        if (FChart) {
            FChart->SetPrinting(false);
            // The screen shows the chart as it is again.
            FChart->Repaint();
        }
    }
    TChartPrintingFlag(const TChartPrintingFlag&) = delete;
    TChartPrintingFlag& operator=(const TChartPrintingFlag&) = delete;

private:
    QPointer<TGanttChart> FChart;
};

#pragma once

// Free routines of printing: millimetres to device pixels and back, the reference
// resolution in which the chart is laid out for paper, the installed printers and their
// papers. All rounding is to the nearest integer with halves to even.

#include <QString>
#include <QStringList>
#include <vector>

#include "ganttconsts.h"
#include "geometry.h"

class QComboBox;
class QPaintDevice;
class QPrinter;
class TPrintPreviewOptions;

// One chart pixel at print zoom 1.0 measures 1/3.2 mm on paper.
inline constexpr TRealPt ReferenceResolution{3.2, 3.2};

// What the geometry needs of a device: its printable surface in millimetres and in pixels,
// and for a printer where that surface lies on the sheet.
struct TDeviceCaps {
    TPoint SizeMM;          // printable width and height in mm
    TPoint SizePx;          // the same in device pixels
    TPoint PhysicalOffset;  // printable surface's top-left on the sheet, px
    TPoint PhysicalSize;    // the whole sheet, px
    bool operator==(const TDeviceCaps&) const = default;
};

// The device's own capabilities (a printer's from its page layout).
TDeviceCaps GetDeviceCaps(const QPaintDevice& ADevice);
TDeviceCaps GetDeviceCaps(const QPrinter& APrinter);
// The surface of preview bitmaps: 96 pixels per inch.
TDeviceCaps ScreenDeviceCaps();

TPoint GetPageSizeMM(const TDeviceCaps& DC);
TRealPt GetPixelsPerMM(const TDeviceCaps& DC);
TPoint GetPageSizePx(const TDeviceCaps& DC);
int MMToPixelsX(const TDeviceCaps& DC, double AMM);
int MMToPixelsY(const TDeviceCaps& DC, double AMM);
TPoint MMToPixels(const TDeviceCaps& DC, const TPoint& AMM);
TRealPt MMToPixelsF(const TDeviceCaps& DC, const TPoint& AMM);
// A coordinate whose pixels per mm are 0 is left as it is in the result.
void PixelsToMM(const TDeviceCaps& DC, const TPoint& APixels, TPoint& AResult);
// Reference resolution / device pixels per mm, per axis.
TRealPt GetScreenToDeviceFactors(const TDeviceCaps& DC);
TPoint ScalePoint(const TPoint& APoint, double AFactor);
TPoint ScalePointXY(const TPoint& APoint, const TRealPt& AFactors);
// A factor of 0 leaves the point unchanged.
TPoint UnscalePoint(const TPoint& APoint, double AFactor);
TPoint RectSize(const TRect& ARect);

// --- Printers and papers ---------------------------------------------------------------
// Paper infos as the driver lists them: name, code, size in tenths of a millimetre.
struct TPaperInfo {
    QString papername;
    quint16 paperID = 0;
    TPoint papersize;
};
using TPaperInfos = std::vector<TPaperInfo>;

// A printer is installed (the PDF file printer does not count).
bool PrintersExist();
// The installed printers, then the PDF file printer, which is always there.
QStringList PrinterNames();
// The printer that prints for a name: an installed one of that name, else the PDF file.
bool IsPdfPrinterName(const QString& AName);
// What a printer is called on screen; the PDF printer's stored name is not what it is here.
QString PrinterDisplayName(const QString& AName);
// The papers of a printer (of the PDF printer for an unknown name).
TPaperInfos GetPaperInfos(const QString& APrinterName);
void GetPaperNames(QStringList& AStrings, const QString& APrinterName);

// Sets up a printer from page settings: an installed printer of the settings' name, or PDF
// output; paper by name (A4 when unknown) and orientation.
void SetupPrinter(QPrinter& APrinter, const TPrintPreviewOptions& ASettings);

// The combo boxes of the preview window and page setup, filled without firing their
// change signals.
void FillPrinterCombo(QComboBox* AComboBox, const QString& ACurrentPrinter);
void FillPaperCombo(QComboBox* AComboBox, const QString& APrinterName, const QString& ACurrentPaper);

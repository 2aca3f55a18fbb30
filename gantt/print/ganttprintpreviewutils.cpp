/*
 * Converts between millimetres and device pixels for print preview and printing, and lists
 * printers and papers for the preview's combo boxes. Device measurements are captured into a
 * TDeviceCaps, from a paint device, from a printer's page layout or from a fixed screen model, and
 * every conversion derives pixels per millimetre from its SizeMM and SizePx. Any printer name that
 * is not an installed printer is treated as the PDF printer. Stored paper names are mapped to Qt
 * page sizes, both to set up a QPrinter and to select a combo entry.
 */
#include "ganttprintpreviewutils.h"

#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>

#include "ganttprintoptions.h"
#include "mathutil.h"

TDeviceCaps GetDeviceCaps(const QPaintDevice& ADevice)
{
    TDeviceCaps c;
    c.SizeMM = TPoint(ADevice.widthMM(), ADevice.heightMM());
    c.SizePx = TPoint(ADevice.width(), ADevice.height());
    // A plain paint device has no unprintable margin, so its full size is its pixel size and
    // PhysicalOffset is left as TDeviceCaps initialises it.
    c.PhysicalSize = c.SizePx;
    return c;
}

// Sizes here describe the printable area (paint rect), while PhysicalSize is the whole sheet and
// PhysicalOffset is where the printable area starts on it. So pixels per millimetre come from the
// printable area, with millimetres rounded half-even.
TDeviceCaps GetDeviceCaps(const QPrinter& APrinter)
{
    const QPageLayout layout = APrinter.pageLayout();
    const int dpi = APrinter.resolution();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    const QRectF paintMM = layout.paintRect(QPageLayout::Millimeter);
    TDeviceCaps c;
    c.SizeMM = TPoint(RoundHalfEven(paintMM.width()), RoundHalfEven(paintMM.height()));
    c.SizePx = TPoint(paint.width(), paint.height());
    c.PhysicalOffset = TPoint(paint.left() - full.left(), paint.top() - full.top());
    c.PhysicalSize = TPoint(full.width(), full.height());
    return c;
}

TDeviceCaps ScreenDeviceCaps()
{
    // 3780 pixels per metre: 96 pixels per inch.
    TDeviceCaps c;
    c.SizeMM = TPoint(1000, 1000);
    c.SizePx = TPoint(3780, 3780);
    c.PhysicalSize = c.SizePx;
    return c;
}

TPoint GetPageSizeMM(const TDeviceCaps& DC)
{
    return DC.SizeMM;
}

// An axis with a zero millimetre size gives 0 rather than dividing by zero. For example, the
// screen caps give 3780 / 1000 = 3.78 pixels per millimetre.
TRealPt GetPixelsPerMM(const TDeviceCaps& DC)
{
    TRealPt r;
    r.X = DC.SizeMM.X != 0 ? static_cast<double>(DC.SizePx.X) / DC.SizeMM.X : 0;
    r.Y = DC.SizeMM.Y != 0 ? static_cast<double>(DC.SizePx.Y) / DC.SizeMM.Y : 0;
    return r;
}

TPoint GetPageSizePx(const TDeviceCaps& DC)
{
    return MMToPixels(DC, GetPageSizeMM(DC));
}

// Traced with the screen caps: 10 mm times 3.78 is 37.8, which rounds to 38 pixels.
int MMToPixelsX(const TDeviceCaps& DC, double AMM)
{
    return RoundHalfEven(AMM * GetPixelsPerMM(DC).X);
}

int MMToPixelsY(const TDeviceCaps& DC, double AMM)
{
    return RoundHalfEven(AMM * GetPixelsPerMM(DC).Y);
}

TPoint MMToPixels(const TDeviceCaps& DC, const TPoint& AMM)
{
    return TPoint(MMToPixelsX(DC, AMM.X), MMToPixelsY(DC, AMM.Y));
}

TRealPt MMToPixelsF(const TDeviceCaps& DC, const TPoint& AMM)
{
    const TRealPt ppmm = GetPixelsPerMM(DC);
    return TRealPt{AMM.X * ppmm.X, AMM.Y * ppmm.Y};
}

// When an axis has no scale, that axis of AResult keeps whatever value it already held, so callers
// must initialise it.
void PixelsToMM(const TDeviceCaps& DC, const TPoint& APixels, TPoint& AResult)
{
    const TRealPt ppmm = GetPixelsPerMM(DC);
    if (ppmm.X != 0)
        AResult.X = RoundHalfEven(APixels.X / ppmm.X);
    if (ppmm.Y != 0)
        AResult.Y = RoundHalfEven(APixels.Y / ppmm.Y);
}

TRealPt GetScreenToDeviceFactors(const TDeviceCaps& DC)
{
    const TRealPt ppmm = GetPixelsPerMM(DC);
    // An axis with no scale gets a factor of 1, so scaling by it leaves lengths unchanged.
    return TRealPt{ppmm.X != 0 ? ReferenceResolution.X / ppmm.X : 1.0,
                   ppmm.Y != 0 ? ReferenceResolution.Y / ppmm.Y : 1.0};
}

TPoint ScalePoint(const TPoint& APoint, double AFactor)
{
    return TPoint(RoundHalfEven(APoint.X * AFactor), RoundHalfEven(APoint.Y * AFactor));
}

TPoint ScalePointXY(const TPoint& APoint, const TRealPt& AFactors)
{
    return TPoint(RoundHalfEven(APoint.X * AFactors.X), RoundHalfEven(APoint.Y * AFactors.Y));
}

TPoint UnscalePoint(const TPoint& APoint, double AFactor)
{
    // A zero factor returns the point unchanged instead of dividing by zero.
    if (AFactor == 0)
        return APoint;
    return TPoint(RoundHalfEven(APoint.X / AFactor), RoundHalfEven(APoint.Y / AFactor));
}

TPoint RectSize(const TRect& ARect)
{
    return TPoint(ARect.Width(), ARect.Height());
}

// --- Printers and papers -------------------------------------------------------------------

bool PrintersExist()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The default name is appended only when it is not an installed printer, so the PDF entry is
    // always offered, last in the list.
    if (!names.contains(DefaultPrinterName))
        names.append(DefaultPrinterName);
    return names;
}

QString PrinterDisplayName(const QString& AName)
{
    // The PDF printer keeps its stored name in the files; here it is a PDF file.
    return AName == DefaultPrinterName ? QStringLiteral("PDF") : AName;
}

bool IsPdfPrinterName(const QString& AName)
{
    // Any unknown name counts as PDF, including an empty name or a stored name whose printer has
    // been removed. SetupPrinter then falls back to PDF output.
    return !QPrinterInfo::availablePrinterNames().contains(AName);
}

TPaperInfos GetPaperInfos(const QString& APrinterName)
{
    QList<QPageSize> sizes;
    if (!IsPdfPrinterName(APrinterName))
        sizes = QPrinterInfo::printerInfo(APrinterName).supportedPageSizes();
    // An installed printer that reports no sizes also gets this list.
    if (sizes.isEmpty()) {
        // What a PDF file takes: the common ISO and North American sheets.
        for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
                                         QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid})
            sizes.append(QPageSize(id));
    }
    TPaperInfos infos;
    for (const QPageSize& size : sizes) {
        TPaperInfo info;
        info.papername = size.name();
        // The Windows paper id is narrowed to 16 bits. FillPaperCombo maps it back with
        // QPageSize::id to match papers.
        info.paperID = static_cast<quint16>(size.windowsId());
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Stored in tenths of a millimetre: A4, 210 by 297 mm, becomes 2100 by 2970.
        info.papersize = TPoint(RoundHalfEven(mm.width() * 10), RoundHalfEven(mm.height() * 10));
        infos.push_back(info);
    }
    return infos;
}

void GetPaperNames(QStringList& AStrings, const QString& APrinterName)
{
    const TPaperInfos infos = GetPaperInfos(APrinterName);
    if (infos.empty())
        return;
    AStrings.clear();
    for (const TPaperInfo& info : infos)
        AStrings.append(info.papername);
}

namespace {

// The paper a stored name means: its full name ("Letter / ANSI A") or its short one ("Letter");
// Custom for a name of no known paper.
QPageSize::PageSizeId PageSizeIdByName(const QString& AName)
{
    // Ids are scanned in enum order, so the first page size whose name or key matches wins.
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        if (pageId == QPageSize::Custom)
            continue;
        if (QPageSize::name(pageId).compare(AName, Qt::CaseInsensitive) == 0 ||
            QPageSize::key(pageId).compare(AName, Qt::CaseInsensitive) == 0)
            return pageId;
    }
    return QPageSize::Custom;
}

QPageSize PageSizeByName(const QString& AName)
{
    const QPageSize::PageSizeId id = PageSizeIdByName(AName);
    // An unknown name gives A4, so the printer always receives a standard size.
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

} // namespace

void SetupPrinter(QPrinter& APrinter, const TPrintPreviewOptions& ASettings)
{
    if (IsPdfPrinterName(ASettings.PrinterName)) {
        APrinter.setOutputFormat(QPrinter::PdfFormat);
    } else {
        APrinter.setOutputFormat(QPrinter::NativeFormat);
        // The printer name is set only for native output; PDF output keeps the printer's own name.
        APrinter.setPrinterName(ASettings.PrinterName);
    }
    APrinter.setPageSize(PageSizeByName(ASettings.Paperformat));
    APrinter.setPageOrientation(ASettings.Printer_Orientation == TPrinterOrientation::poPortrait
                                    ? QPageLayout::Portrait
                                    : QPageLayout::Landscape);
}

void FillPrinterCombo(QComboBox* AComboBox, const QString& ACurrentPrinter)
{
    // Signals are blocked until the function returns, so clearing and refilling fire no change
    // handlers.
    const QSignalBlocker block(AComboBox);
    AComboBox->clear();
    for (const QString& name : PrinterNames())
        AComboBox->addItem(PrinterDisplayName(name), name);
    // Entries are matched on their stored name rather than the displayed one. An absent name gives
    // -1, which leaves no entry selected.
    AComboBox->setCurrentIndex(AComboBox->findData(ACurrentPrinter));
}

void FillPaperCombo(QComboBox* AComboBox, const QString& APrinterName, const QString& ACurrentPaper)
{
    const QSignalBlocker block(AComboBox);
    AComboBox->clear();
    // The entry of that name, else the entry of the paper that name means, which the printer
    // is given (a short name such as "Letter" stands for the entry "Letter / ANSI A").
    const QPageSize::PageSizeId paper = PageSizeIdByName(ACurrentPaper);
    int current = -1;
    int samePaper = -1;
    for (const TPaperInfo& info : GetPaperInfos(APrinterName)) {
        if (info.papername.compare(ACurrentPaper, Qt::CaseInsensitive) == 0)
            current = AComboBox->count();
        else if (samePaper < 0 && paper != QPageSize::Custom && QPageSize::id(info.paperID) == paper)
            samePaper = AComboBox->count();
        AComboBox->addItem(info.papername, info.paperID);
    }
    // An exact name match is preferred over the first entry of the same paper. If there is
    // neither, -1 leaves the combo with no selection.
    AComboBox->setCurrentIndex(current >= 0 ? current : samePaper);
}

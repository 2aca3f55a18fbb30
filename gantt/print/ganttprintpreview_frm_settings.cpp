// The print-preview window: the settings panel (printer, paper, orientation, print scaling,
// the chart's time-scale zoom, printable columns) and the settings changed on the page with
// the mouse (margins, header, footer and title sections, overlay pictures).

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "canvas.h"
#include "colors.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdrawutils.h"
#include "ganttindicator.h"
#include "dlgganttprintpreview_columnsselect.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "gantt20legendedrawer.h"
#include "legenddrawings.h"
#include "ganttprintprepare.h"
#include "ganttprintpreviewutils.h"
#include "ganttprintpreview_frm.h"
#include "ganttresources.h"
#include "mathutil.h"

namespace {

// Three shades for the page overlay: clGuide for the resting guide lines, picture frames and
// anchor triangles; clGuideHot for the line or section under the mouse and for the grips;
// clGuideDrag for a margin line while it is dragged.
constexpr TColor clGuide = 0x009F9FD5;
constexpr TColor clGuideHot = 0x006767BC;
constexpr TColor clGuideDrag = 0x004D4DAE;

// The label is created without text. Only the resource id is stored, as an int in the dynamic
// property "resid", so nothing visible is set here.
QLabel* TextLabel(QWidget* AParent, TResId AId)
{
    auto* label = new QLabel(AParent);
    label->setProperty("resid", static_cast<int>(AId));
    return label;
}

// The cell width that counts as 100 % of the time-scale zoom, per time mode: week 45, month 65,
// every other mode 30. A month chart with cells 130 wide therefore reads as 200 %.
int BaseCellWidth(TGanttChartTimeMode AMode)
{
    switch (AMode) {
    case TGanttChartTimeMode::tmWeek: return 45;
    case TGanttChartTimeMode::tmMonth: return 65;
    default: return 30;
    }
}

// Qt gives the mouse position as a QPointF; toPoint rounds it to whole pixels, which the integer
// rectangles and hit tests below need.
QPoint Pt(const QMouseEvent* AEvent)
{
    return AEvent->position().toPoint();
}

} // namespace

// --- The settings panel -----------------------------------------------------------------------

QWidget* TfrmGanttPrintPreview_2::CreateSettingsPanel()
{
    // Builds the panel from top to bottom in one vertical layout, then wires every control to one
    // setter of the window at the end. The fixed width keeps the preview area beside it from
    // jumping as label texts change.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnPrintSettings"));
    panel->setFixedWidth(280);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(8, 8, 8, 8);

    l->addWidget(TextLabel(panel, TResId::rsPpPrinter));
    cbPrinters = new QComboBox(panel);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    l->addWidget(cbPrinters);
    l->addWidget(TextLabel(panel, TResId::rsPpPaperOrientation));
    cbPaperformats = new QComboBox(panel);
    cbPaperformats->setObjectName(QStringLiteral("cbPaperformats"));
    l->addWidget(cbPaperformats);
    // The two orientation buttons are checkable and auto-exclusive, so at most one is checked,
    // like a radio pair. UpdateOrientationButtons sets them from the printer, not from a click.
    auto* orientation = new QHBoxLayout;
    bnQuerformat = new QToolButton(panel);
    bnQuerformat->setObjectName(QStringLiteral("bnQuerformat"));
    bnHochformat = new QToolButton(panel);
    bnHochformat->setObjectName(QStringLiteral("bnHochformat"));
    for (QToolButton* b : {bnQuerformat, bnHochformat}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        orientation->addWidget(b);
    }
    l->addLayout(orientation);

    l->addSpacing(8);
    l->addWidget(TextLabel(panel, TResId::rsPpGanttSettings));
    l->addWidget(TextLabel(panel, TResId::rsPpTimeScaleZoom));
    auto* zoom = new QHBoxLayout;
    GanttFlatButton3 = new QToolButton(panel);
    GanttFlatButton3->setObjectName(QStringLiteral("GanttFlatButton3"));
    GanttFlatButton3->setText(QStringLiteral("-"));
    // The zoom field is read-only: its number changes only through the step buttons,
    // ApplyColumnZoom and AutoCellWidth, and ColumnZoomStep reads its current value back from this
    // text.
    edGanttColumnZoom = new QLineEdit(panel);
    edGanttColumnZoom->setObjectName(QStringLiteral("edGanttColumnZoom"));
    edGanttColumnZoom->setReadOnly(true);
    edGanttColumnZoom->setFixedWidth(50);
    GanttFlatButton2 = new QToolButton(panel);
    GanttFlatButton2->setObjectName(QStringLiteral("GanttFlatButton2"));
    GanttFlatButton2->setText(QStringLiteral("+"));
    GanttFlatButton5 = new QToolButton(panel);
    GanttFlatButton5->setObjectName(QStringLiteral("GanttFlatButton5"));
    GanttFlatButton5->setText(QStringLiteral("%"));
    bnGanttCellWidthAuto = new QToolButton(panel);
    bnGanttCellWidthAuto->setObjectName(QStringLiteral("bnGanttCellWidthAuto"));
    // The list is typed explicitly because tool buttons and a line edit in one braced list cannot
    // be deduced to a single element type.
    for (QWidget* w : std::initializer_list<QWidget*>{GanttFlatButton3, edGanttColumnZoom, GanttFlatButton2,
                                                       GanttFlatButton5, bnGanttCellWidthAuto})
        zoom->addWidget(w);
    zoom->addStretch();
    l->addLayout(zoom);

    l->addSpacing(8);
    l->addWidget(TextLabel(panel, TResId::rsPpScaling));
    auto* scaling = new QGridLayout;
    chkFitToPage = new QRadioButton(panel);
    chkFitToPage->setObjectName(QStringLiteral("chkFitToPage"));
    chkZoom = new QRadioButton(panel);
    chkZoom->setObjectName(QStringLiteral("chkZoom"));
    edPrintZoom = new QLineEdit(panel);
    edPrintZoom->setObjectName(QStringLiteral("edPrintZoom"));
    edPrintZoom->setFixedWidth(70);
    chkFitToPageWidths = new QRadioButton(panel);
    chkFitToPageWidths->setObjectName(QStringLiteral("chkFitToPageWidths"));
    chkFitToPageHeights = new QRadioButton(panel);
    chkFitToPageHeights->setObjectName(QStringLiteral("chkFitToPageHeights"));
    edPagesWidth = new QSpinBox(panel);
    edPagesWidth->setObjectName(QStringLiteral("edPagesWidth"));
    edPagesHeight = new QSpinBox(panel);
    edPagesHeight->setObjectName(QStringLiteral("edPagesHeight"));
    // A count of 0 can be entered, but SetFitToPageWidths and SetFitToPageHeights store at least
    // 1.
    for (QSpinBox* s : {edPagesWidth, edPagesHeight})
        s->setRange(0, 100);
    // Each choice on its own line, its value with the unit below it.
    scaling->addWidget(chkFitToPage, 0, 0, 1, 3);
    scaling->addWidget(chkZoom, 1, 0, 1, 3);
    scaling->addWidget(edPrintZoom, 2, 1);
    scaling->addWidget(TextLabel(panel, TResId::rsPpOfDefaultSize), 2, 2);
    scaling->addWidget(chkFitToPageWidths, 3, 0, 1, 3);
    scaling->addWidget(edPagesWidth, 4, 1);
    scaling->addWidget(TextLabel(panel, TResId::rsPpPageWidths), 4, 2);
    scaling->addWidget(chkFitToPageHeights, 5, 0, 1, 3);
    scaling->addWidget(edPagesHeight, 6, 1);
    scaling->addWidget(TextLabel(panel, TResId::rsPpPageHeights), 6, 2);
    // Column 0 stays empty and at least 16 wide, so each value field sits indented under its
    // choice; column 2 takes the remaining width.
    scaling->setColumnMinimumWidth(0, 16);
    scaling->setColumnStretch(2, 1);
    l->addLayout(scaling);

    l->addSpacing(8);
    l->addWidget(TextLabel(panel, TResId::rsPpPrintableColumns));
    bnSetPrintableColumns = new QPushButton(panel);
    // Enter in a field applies that field; it does not press this button too.
    bnSetPrintableColumns->setAutoDefault(false);
    bnSetPrintableColumns->setObjectName(QStringLiteral("bnSetPrintableColumns"));
    l->addWidget(bnSetPrintableColumns);
    l->addStretch();

    // The printer combo is driven by each item's data, the printer name, not by its visible text.
    // SelectPrinter sets the index again under a signal blocker, so this handler does not run
    // twice.
    connect(cbPrinters, &QComboBox::currentIndexChanged, this,
            [this] { SelectPrinter(cbPrinters->currentData().toString()); });
    connect(cbPaperformats, &QComboBox::currentTextChanged, this, [this](const QString& AName) { SelectPaper(AName); });
    connect(bnQuerformat, &QToolButton::clicked, this, [this] { SetLandscape(true); });
    connect(bnHochformat, &QToolButton::clicked, this, [this] { SetLandscape(false); });
    connect(chkFitToPage, &QRadioButton::clicked, this, &TfrmGanttPrintPreview_2::SetFitToPage);
    connect(chkFitToPageWidths, &QRadioButton::clicked, this, [this] { SetFitToPageWidths(edPagesWidth->value()); });
    connect(chkFitToPageHeights, &QRadioButton::clicked, this, [this] { SetFitToPageHeights(edPagesHeight->value()); });
    // Changing a page count also switches the scaling to that choice, as if its radio button had
    // been clicked.
    connect(edPagesWidth, &QSpinBox::valueChanged, this, [this](int AValue) { SetFitToPageWidths(AValue); });
    connect(edPagesHeight, &QSpinBox::valueChanged, this, [this](int AValue) { SetFitToPageHeights(AValue); });
    // Both choosing Zoom and pressing Enter in the field apply the text currently in the field;
    // typing alone applies nothing.
    connect(chkZoom, &QRadioButton::clicked, this, [this] { SetPrintZoomText(edPrintZoom->text()); });
    connect(edPrintZoom, &QLineEdit::returnPressed, this, [this] { SetPrintZoomText(edPrintZoom->text()); });
    // The minus and plus buttons step the time-scale zoom by 10 percentage points.
    connect(GanttFlatButton3, &QToolButton::clicked, this, [this] { ColumnZoomStep(-10); });
    connect(GanttFlatButton2, &QToolButton::clicked, this, [this] { ColumnZoomStep(10); });
    // The popup opens at the button's lower left corner, mapped to screen coordinates.
    connect(GanttFlatButton5, &QToolButton::clicked, this,
            [this] { ganttzoomDropDown->popup(GanttFlatButton5->mapToGlobal(QPoint(0, GanttFlatButton5->height()))); });
    connect(bnGanttCellWidthAuto, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::AutoCellWidth);
    connect(bnSetPrintableColumns, &QPushButton::clicked, this, &TfrmGanttPrintPreview_2::OpenPrintableColumns);
    return panel;
}

// Marks the chart as modified, so print settings changed here count as a change to the chart.
// Without a chart it does nothing.
void TfrmGanttPrintPreview_2::ChartModified()
{
    if (PrintPreview && PrintPreview->GanttChart())
        PrintPreview->GanttChart()->SetModified(true);
}

// The common tail of the setters: mark the chart modified, then lay out and redraw the preview.
void TfrmGanttPrintPreview_2::SettingsChanged()
{
    ChartModified();
    Refresh();
}

// Reads the orientation the printer ended up with after ApplyPrinter, not the option value, so the
// buttons show what will actually print.
void TfrmGanttPrintPreview_2::UpdateOrientationButtons()
{
    const bool landscape = Printer.pageLayout().orientation() == QPageLayout::Landscape;
    bnQuerformat->setChecked(landscape);
    bnHochformat->setChecked(!landscape);
}

// Choosing a printer resets the orientation to landscape and refills the paper list for that
// printer, keeping the stored paper name. The printer is applied before the buttons are updated,
// because they read its page layout.
void TfrmGanttPrintPreview_2::SelectPrinter(const QString& AName)
{
    if (!PrintPreviewOptions || AName.isEmpty())
        return;
    StopRunningThreads();
    // A printer just chosen prints landscape, as the chart is wide.
    PrintPreviewOptions->PrinterName = AName;
    PrintPreviewOptions->Printer_Orientation = TPrinterOrientation::poLandscape;
    {
        // Setting the index programmatically would emit currentIndexChanged and call this method
        // again; the blocker holds the signals until the end of the block.
        const QSignalBlocker block(cbPrinters);
        cbPrinters->setCurrentIndex(cbPrinters->findData(AName));
    }
    FillPaperCombo(cbPaperformats, AName, PrintPreviewOptions->Paperformat);
    ApplyPrinter();
    UpdateOrientationButtons();
    SettingsChanged();
}

// The paper name is stored first, the printer applied, and the preview zoom limited again, since
// the page size the zoom is bounded by may have changed.
void TfrmGanttPrintPreview_2::SelectPaper(const QString& AName)
{
    if (!PrintPreviewOptions || AName.isEmpty())
        return;
    StopRunningThreads();
    PrintPreviewOptions->Paperformat = AName;
    {
        const QSignalBlocker block(cbPaperformats);
        cbPaperformats->setCurrentIndex(cbPaperformats->findText(AName));
    }
    ApplyPrinter();
    PrintPreviewOptions->PreviewZoom = LimitPreviewZoom(PrintPreviewOptions->PreviewZoom);
    SettingsChanged();
}

// Orientation is stored in the options, applied to the printer, and the buttons are then re-read
// from the printer.
void TfrmGanttPrintPreview_2::SetLandscape(bool ALandscape)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    PrintPreviewOptions->Printer_Orientation =
        ALandscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
    ApplyPrinter();
    UpdateOrientationButtons();
    SettingsChanged();
}

namespace {

// Zoom has no flag of its own in the options: it is the state in which all three fit flags are
// false.
enum class TScaling { FitToPage, PageWidths, PageHeights, Zoom };

// One way of scaling onto pages: the others are switched off.
void ChooseScaling(TPrintPreviewOptions* AOptions, TScaling AScaling)
{
    // Exactly one flag is set for FitToPage, PageWidths or PageHeights; for Zoom all three are
    // cleared.
    AOptions->FitToPage = AScaling == TScaling::FitToPage;
    AOptions->ScaleToPagesWidth = AScaling == TScaling::PageWidths;
    AOptions->ScaleToPagesHeight = AScaling == TScaling::PageHeights;
}

} // namespace

void TfrmGanttPrintPreview_2::SetFitToPage()
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    ChooseScaling(PrintPreviewOptions, TScaling::FitToPage);
    SettingsChanged();
}

void TfrmGanttPrintPreview_2::SetFitToPageWidths(int ACount)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    ChooseScaling(PrintPreviewOptions, TScaling::PageWidths);
    // A count below 1 is stored as 1, so a spin box at 0 still scales to one page width.
    PrintPreviewOptions->ScaleToPageWidthCount = std::max(ACount, 1);
    SettingsChanged();
}

void TfrmGanttPrintPreview_2::SetFitToPageHeights(int ACount)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    ChooseScaling(PrintPreviewOptions, TScaling::PageHeights);
    PrintPreviewOptions->ScaleToPageHeightCount = std::max(ACount, 1);
    SettingsChanged();
}

void TfrmGanttPrintPreview_2::SetPrintZoomText(const QString& AText)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    ChooseScaling(PrintPreviewOptions, TScaling::Zoom);
    // The number is read from the text with 100 as the fallback passed, limited to 0.25 .. 500
    // percent, and stored as a factor. For example, "150 %" gives 1.5 and "900" gives 5.0.
    PrintPreviewOptions->Zoom = std::clamp(ExtractNumber(AText, 100), 0.25, 500.0) / 100;
    SettingsChanged();
}

// --- Time-scale zoom ---------------------------------------------------------------------------

int TfrmGanttPrintPreview_2::GetColumnZoomPercent() const
{
    // Derives the percent from the chart's current cell width rather than from the stored option.
    // For example, a week chart with cells 45 wide gives 100, and a day chart with cells 10 wide
    // gives 33.3, which rounds to 33. The result is always 30 .. 800; without a time-axis view it
    // is 100.
    TGanttChart* chart = PrintPreview ? PrintPreview->GanttChart() : nullptr;
    const TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    if (!view)
        return 100;
    const int base = BaseCellWidth(view->TimeMode());
    return std::clamp(RoundHalfEven(view->GanttCellWidth() * 100.0 / base), 30, 800);
}

void TfrmGanttPrintPreview_2::SetColumnZoomPercent(int APercent)
{
    TGanttChart* chart = PrintPreview ? PrintPreview->GanttChart() : nullptr;
    TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    if (!view)
        return;
    // The percent is limited to 30 .. 800 and turned back into a cell width. For example, 150 % on
    // a month chart gives 97.5, which RoundHalfEven makes 98.
    APercent = std::max(APercent, 30);
    view->SetGanttCellWidth(RoundHalfEven(std::min(APercent, 800) / 100.0 * BaseCellWidth(view->TimeMode())));
}

// Clamps, applies the width to the chart, shows the clamped number and stores it in the options.
// The preview refreshes only once the form has been shown, so calls made while it is set up do not
// lay out pages.
void TfrmGanttPrintPreview_2::ApplyColumnZoom(int APercent)
{
    // The edit shows only what the chart can take.
    APercent = std::clamp(APercent, 30, 800);
    SetColumnZoomPercent(APercent);
    edGanttColumnZoom->setText(QString::number(APercent));
    if (PrintPreviewOptions)
        PrintPreviewOptions->GanttColumnZoom = APercent;
    if (FFormShown)
        Refresh();
}

void TfrmGanttPrintPreview_2::ColumnZoomStep(int ADelta)
{
    StopRunningThreads();
    // Steps from the number in the field, not from the chart. For example, 35 minus 10 gives 25,
    // which passes the floor of 20 here and is then raised to 30 by ApplyColumnZoom; 795 plus 10
    // is capped at 800.
    const int percent = static_cast<int>(ExtractNumber(edGanttColumnZoom->text(), 100)) + ADelta;
    ApplyColumnZoom(ADelta < 0 ? std::max(percent, 20) : std::min(percent, 800));
    ChartModified();
}

// Picks a cell width that makes the time scale fill its last printed page, or, when fitting to one
// page, makes the chart's proportions match the page's. The result is written straight to the
// chart, truncated and at least 4; the field then shows the percent as GetColumnZoomPercent
// reports it.
void TfrmGanttPrintPreview_2::AutoCellWidth()
{
    TGanttChart* chart = PrintPreview ? PrintPreview->GanttChart() : nullptr;
    TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    if (!view || !PrintPreviewOptions)
        return;
    StopRunningThreads();
    const TPrepareValues& v = Pages.PrepValues_Preview;
    TDateTime start = 0;
    TDateTime end = 0;
    Pages.GetPrintDateRange(start, end);
    // n is the number of time units in the print date range, at least 1, so the later divisions by
    // n are defined.
    const int n = std::max(view->GetUnitCount(start, end), 1);
    const double cw = view->GanttCellWidth();
    const double zoom = v.zoomPrint > 0 ? v.zoomPrint : 1.0;
    const double s = PrintPreviewOptions->FitToPage ? v.GanttSize.X * zoom : v.GanttSize.X;
    // c is the fraction of its last page the chart fills. For example, a width of 2500 over print
    // areas of 1000 gives 2.5 pages, so c is 0.5.
    const double c = v.GraphPrintAreaSize.X > 0 ? s / v.GraphPrintAreaSize.X - std::trunc(s / v.GraphPrintAreaSize.X) : 0;
    const double e = v.PrintablePageSizePX.Y > 0 ? double(v.PrintablePageSizePX.X) / v.PrintablePageSizePX.Y : 1;
    const double g = v.GanttSize.Y > 0 ? double(v.GanttSize.X) / v.GanttSize.Y : 1;
    // h is the width left empty on that last page, brought back to chart units by the print zoom
    // and by fx. For example, 1000 × (1 − 0.5) / 1 / 1 gives 500.
    const double h = v.PrintablePageSizePX.X * (1 - c) / zoom / (v.fx != 0 ? v.fx : 1);
    // Each of the n cells grows by h / n, so the chart grows by h and ends at a page edge. For
    // example, with 50 cells of 40 and h = 500, the width becomes (500 + 2000) / 50 = 50.
    double w = (h + n * cw) / n;
    // When the page is less wide for its height than the chart (e < g), the width shrinks instead,
    // by GanttSize.X × (1 − e / g). For example, a chart 2000 × 500 (g = 4) on a page 1000 × 500
    // (e = 2) loses 1000; with 50 cells of 40 that gives (2000 − 1000) / 50 = 20.
    if (PrintPreviewOptions->FitToPage && e < g)
        w = (n * cw - (v.GanttSize.X - v.GanttSize.X * e / g)) / n;
    view->SetGanttCellWidth(std::max(static_cast<int>(std::trunc(w)), 4));
    // The percent is read back from the chart, so the field and the stored option show the 30 ..
    // 800 range even when the truncated width lies outside it.
    const int percent = GetColumnZoomPercent();
    edGanttColumnZoom->setText(QString::number(percent));
    PrintPreviewOptions->GanttColumnZoom = percent;
    ChartModified();
    Refresh();
}

// --- Dialogs opened from the window -------------------------------------------------------------

void TfrmGanttPrintPreview_2::OpenPageSetup(int ASection, int APicture)
{
    // The printer, paper and orientation are saved before the dialog, so the method can tell
    // afterwards whether the dialog changed them, even on a cancel.
    if (!PrintPreview || !PrintPreviewOptions)
        return;
    StopRunningThreads();
    const QString printer = PrintPreviewOptions->PrinterName;
    const QString paper = PrintPreviewOptions->Paperformat;
    const TPrinterOrientation orientation = PrintPreviewOptions->Printer_Orientation;
    TPageSetupDlg dlg(this, PrintPreview->GanttChart());
    dlg.ShowPrintPreviewOptions(PrintPreviewOptions);
    // The dialog opens on the section and picture asked for; a double click on the page passes a
    // section id with -1 as the picture.
    dlg.FocusSection(ASection, APicture);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Printer, paper and orientation act at once in the dialog, so a cancel keeps them too.
    if (ok)
        dlg.GetPrintPreviewOptions(PrintPreviewOptions);
    else
        dlg.GetPrinterChoice(PrintPreviewOptions);
    {
        // The combos are refilled under signal blockers, so SelectPrinter and SelectPaper do not
        // run again and reset the orientation the dialog chose.
        const QSignalBlocker block(cbPrinters);
        cbPrinters->setCurrentIndex(cbPrinters->findData(PrintPreviewOptions->PrinterName));
    }
    {
        const QSignalBlocker block(cbPaperformats);
        FillPaperCombo(cbPaperformats, PrintPreviewOptions->PrinterName, PrintPreviewOptions->Paperformat);
    }
    ApplyPrinter();
    UpdateOrientationButtons();
    // Accepting, or any change of printer, paper or orientation, marks the chart modified. A
    // cancel that changed none of them only redraws.
    if (ok || printer != PrintPreviewOptions->PrinterName || paper != PrintPreviewOptions->Paperformat ||
        orientation != PrintPreviewOptions->Printer_Orientation)
        SettingsChanged();
    else
        Refresh();
}

void TfrmGanttPrintPreview_2::OpenPrintableColumns()
{
    // Shows the columns dialog and, once accepted, applies the visibility states to the chart. The
    // states are applied only for Gantt, PERT and AOA charts; for any other type an accepted
    // dialog changes nothing.
    TGanttChart* chart = PrintPreview ? PrintPreview->GanttChart() : nullptr;
    TGanttChartPrintPreparation* preparation = PrintPreview ? PrintPreview->Preparation() : nullptr;
    if (!chart || !preparation || !PrintPreviewOptions)
        return;
    // The columns offered are those the chart showed before it was prepared for paper.
    const std::vector<bool> offered = preparation->PrepareBackUp().AColumnVisibleStates;
    TfrmColumnsSelect dlg(this);
    dlg.SetUp_Columns(chart, offered);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const TGraphType type = chart->GraphType();
    if (type != TGraphType::gtGantt && type != TGraphType::gtPert && type != TGraphType::gtAOA)
        return;
    StopRunningThreads();
    dlg.GetColStates(offered);
    {
        // The guard spans applying the states, updating the preparation's column visibilities and
        // fitting the tree width, and is released at the end of the block, before SettingsChanged
        // redraws.
        const TChartUpdateGuard update(chart);
        dlg.ApplyColStates(chart);
        preparation->SetColumnVisibilities();
        chart->FitTreeWidth();
    }
    SettingsChanged();
}

// --- Overlay pictures --------------------------------------------------------------------------

void TfrmGanttPrintPreview_2::DeleteOverlayImage(int AIndex)
{
    // An index outside the list of overlay pictures is ignored; so is a call without options.
    if (!PrintPreviewOptions || AIndex < 0 || AIndex >= PrintPreviewOptions->OverlayImages.Count())
        return;
    StopRunningThreads();
    PrintPreviewOptions->OverlayImages.Delete(AIndex);
    SettingsChanged();
}

void TfrmGanttPrintPreview_2::AnchorOverlayImage(int AIndex, TOverlayAlignToMode AMode)
{
    if (!PrintPreviewOptions || AIndex < 0 || AIndex >= PrintPreviewOptions->OverlayImages.Count())
        return;
    StopRunningThreads();
    TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    // A corner chosen by hand ends automatic anchoring; otherwise the next move through
    // ApplyImageMove would have AutoAnchor choose a corner again.
    image->AutoAlignTo = false;
    // The distances stay: the picture moves to the new corner.
    image->AlignTo = AMode;
    SettingsChanged();
}

void TfrmGanttPrintPreview_2::ToggleAutoAnchor(int AIndex)
{
    if (!PrintPreviewOptions || AIndex < 0 || AIndex >= PrintPreviewOptions->OverlayImages.Count())
        return;
    StopRunningThreads();
    TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    // The menu's check mark follows the new state. Switching on re-anchors at once, to the corner
    // nearest the picture's current place on the preview page.
    image->AutoAlignTo = !image->AutoAlignTo;
    bnOverlaySetAutoAlignTo->setChecked(image->AutoAlignTo);
    if (image->AutoAlignTo)
        AutoAnchor(image, OverlayRectOnPreview(AIndex));
    SettingsChanged();
}

// The picture's rectangle in preview pixels on the page drawn at ADrawRectPage. The index is not
// checked here; every caller passes one already known to be in range.
TRect TfrmGanttPrintPreview_2::OverlayRectOnPreview(int AIndex)
{
    TRect r;
    Pages.GetOverlayImageRect(PrintPreviewOptions->OverlayImages.Items(AIndex), Pages.PrepValues_Preview, r, true,
                              ADrawRectPage);
    return r;
}

namespace {

// The picture's left and top edges in mm from the page's top-left corner.
void EdgesMM(const TOverlayImageEntity* AImage, int AW, int AH, int AEffW, int AEffH, int& ALeft, int& ATop)
{
    // Turns distances from the anchored corner into left and top edges. For example, on a page 210
    // mm wide, a picture 50 mm wide anchored on the right at 10 mm gets a left edge of 210 − 50 −
    // 10 = 150.
    const bool left = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atBottomLeft;
    const bool top = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atTopRight;
    ALeft = left ? AImage->DistanceX_MM : AW - AEffW - AImage->DistanceX_MM;
    ATop = top ? AImage->DistanceY_MM : AH - AEffH - AImage->DistanceY_MM;
}

// Stores the left and top edges as distances from the anchored corner.
void StoreEdgesMM(TOverlayImageEntity* AImage, int AW, int AH, int AEffW, int AEffH, int ALeft, int ATop)
{
    const bool left = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atBottomLeft;
    const bool top = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atTopRight;
    // The inverse of EdgesMM for the same sizes and corner: a left edge of 150 stores a distance
    // of 10 again.
    AImage->DistanceX_MM = left ? ALeft : AW - AEffW - ALeft;
    AImage->DistanceY_MM = top ? ATop : AH - AEffH - ATop;
}

} // namespace

// Moves the anchor to the page quarter that holds the picture's centre, without moving the
// picture. The edges are first read against the old corner, then stored against the new one. A
// centre on the vertical midline counts as right; one on the horizontal midline counts as lower.
// An empty page or picture rectangle changes nothing.
void TfrmGanttPrintPreview_2::AutoAnchor(TOverlayImageEntity* AImage, const TRect& ARect)
{
    const TRect& P = ADrawRectPage;
    if (P.IsEmpty() || ARect.IsEmpty())
        return;
    const int W = Pages.PrepValues_Preview.FullPageMM.X;
    const int H = Pages.PrepValues_Preview.FullPageMM.Y;
    // The picture's size in mm is taken from its preview rectangle. For example, 100 px on a page
    // drawn 500 px wide that is 250 mm wide gives 50 mm.
    const int effW = RoundHalfEven(double(ARect.Width()) / P.Width() * W);
    const int effH = RoundHalfEven(double(ARect.Height()) / P.Height() * H);
    int left = 0;
    int top = 0;
    EdgesMM(AImage, W, H, effW, effH, left, top);
    const int cx = (ARect.Left + ARect.Right) / 2;
    const int cy = (ARect.Top + ARect.Bottom) / 2;
    const int pcx = (P.Left + P.Right) / 2;
    const int pcy = (P.Top + P.Bottom) / 2;
    const bool upper = cy < pcy;
    const bool right = cx >= pcx;
    AImage->AlignTo = upper ? (right ? TOverlayAlignToMode::atTopRight : TOverlayAlignToMode::atTopLeft)
                            : (right ? TOverlayAlignToMode::atBottomRight : TOverlayAlignToMode::atBottomLeft);
    StoreEdgesMM(AImage, W, H, effW, effH, left, top);
}

// --- Guide lines and sections ------------------------------------------------------------------

void TfrmGanttPrintPreview_2::LayoutMargins()
{
    const TRect& P = ADrawRectPage;
    const TPrepareValues& v = Pages.PrepValues_Preview;
    const double W = std::max(v.FullPageMM.X, 1);
    const double H = std::max(v.FullPageMM.Y, 1);
    auto y = [&P, H](double AMM) { return P.Top + RoundHalfEven(P.Height() * AMM / H); };
    Margins[1] = {y(v.RealMargins.Top), false, false};
    Margins[2] = {y(v.RealMarginHeader), false, false};
    Margins[3] = {y(v.RealMarginTitle), false, false};
    Margins[4] = {y(H - v.RealMargins.Bottom), false, false};
    Margins[5] = {y(H - v.RealMarginFooter), false, false};
    Margins[6] = {P.Left + RoundHalfEven(P.Width() * v.RealMargins.Left / W), true, false};
    Margins[7] = {P.Right - RoundHalfEven(P.Width() * v.RealMargins.Right / W), true, false};
    const int l = Margins[6].Pos;
    const int r = Margins[7].Pos;
    const int third = (r - l) / 3;
    for (int i = 0; i < 3; ++i) {
        const int left = l + i * third;
        const int right = i == 2 ? r : left + third;
        HotTrackSection[static_cast<size_t>(1 + i)].Rect = TRect(left, Margins[2].Pos, right, Margins[3].Pos + 1);
        HotTrackSection[static_cast<size_t>(4 + i)].Rect = TRect(left, Margins[4].Pos, right, Margins[5].Pos + 1);
    }
    // Section 7 spans from the title line to the top margin line. The +1 on each bottom edge lets
    // the rectangle include the line that closes it.
    HotTrackSection[7].Rect = TRect(l, Margins[3].Pos, r, Margins[1].Pos + 1);
    // Every hot flag is cleared, since new rectangles need a new hit test to be hot again.
    for (THotTrackSection& s : HotTrackSection)
        s.Hot = false;
}

// Draws the seven guide lines, the hot one in the hot colour, and frames the section under the
// mouse, with the edit picture in its middle. Nothing is drawn before the page has a rectangle.
void TfrmGanttPrintPreview_2::DrawMargins(QImage& AImage)
{
    if (ADrawRectPage.IsEmpty())
        return;
    TCanvas canvas(&AImage);
    const TRect& P = ADrawRectPage;
    for (int id = 1; id <= 7; ++id) {
        const TPreviewMargin& m = Margins[static_cast<size_t>(id)];
        const TColor color = m.Hot ? clGuideHot : clGuide;
        if (m.Vertical)
            DrawDimensionLine(canvas, color, 4, TRect(m.Pos, P.Top, m.Pos + 1, P.Bottom), m.Pos, false);
        else
            DrawDimensionLine(canvas, color, 4, TRect(P.Left, m.Pos, P.Right, m.Pos + 1), m.Pos, true);
    }
    if (HotTrackID >= 1 && HotTrackID <= 7) {
        const TRect& r = HotTrackSection[static_cast<size_t>(HotTrackID)].Rect;
        QPainter* p = canvas.Painter();
        // The section's picture in a centred square, at most 250 px.
        const int side = std::min({r.Width(), r.Height(), 250});
        if (side > 0) {
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->drawImage(QRect(r.Left + (r.Width() - side) / 2, r.Top + (r.Height() - side) / 2, side, side),
                         SectionPicture());
        }
        p->setPen(ColorToQColor(clGuideHot));
        p->setBrush(Qt::NoBrush);
        // The frame sits one pixel inside the section, so the guide lines at its edges stay
        // visible.
        p->drawRect(QRect(r.Left + 1, r.Top + 1, r.Width() - 3, r.Height() - 3));
    }
}

// Draws the picture under the mouse again over the guide lines, with its frame, anchor mark and
// grips. It uses the legend drawing when one exists, else whatever picture the cache already
// holds.
void TfrmGanttPrintPreview_2::DrawImageHighlight(QImage& AImage, int AIndex)
{
    TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    TRect r = OverlayRectOnPreview(AIndex);
    // Drawn again over the guide lines, inside the page.
    const TRect& P = ADrawRectPage;
    // A rectangle that sticks out of the page is shifted back, and the left and top edges win when
    // it is wider than the page. For example, with P 0..500 and r 480..540, dx = max(min(0, −40),
    // −480) = −40, giving 440..500.
    const int dx = std::max(std::min(0, P.Right - r.Right), P.Left - r.Left);
    const int dy = std::max(std::min(0, P.Bottom - r.Bottom), P.Top - r.Top);
    r = TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
    QPainter p(&AImage);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target(r.Left, r.Top, r.Width(), r.Height());
    bool ready = true;
    // The legend the pages draw, held for them as long as the preview is open.
    const std::shared_ptr<const QPicture> drawing = OverlayDrawing(*image, false, &ready, &FPictureRequester);
    // This flag is only ever raised here, so one legend not yet ready keeps it set.
    FPicturesPending = FPicturesPending || !ready;
    if (drawing && !drawing->boundingRect().isEmpty()) {
        p.save();
        p.setClipRect(target);
        DrawLegendDrawing(p, *drawing, target);
        p.restore();
    } else if (!image->Picture.Empty()) {
        // What the cache holds, never a decoding on the window's thread while the user drags;
        // each drawing's decoding replaces the last's, so a resize asks for its last size only.
        FDragPictures.BeginFrame();
        p.drawImage(target, image->Picture.ImageFor(target.size(), false, nullptr, &FDragPictures));
        FDragPictures.EndFrame();
    }
    p.setPen(QPen(ColorToQColor(clGuide), 2));
    p.drawRect(QRect(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1));
    p.setPen(Qt::NoPen);
    // Pictures 20 px high or less get no anchor triangle, as the 13 px mark would cover much of
    // them.
    if (r.Height() > 20) {
        // The anchored corner: a right triangle of 13 px along both edges.
        const bool left = image->AlignTo == TOverlayAlignToMode::atTopLeft ||
                          image->AlignTo == TOverlayAlignToMode::atBottomLeft;
        const bool top = image->AlignTo == TOverlayAlignToMode::atTopLeft ||
                         image->AlignTo == TOverlayAlignToMode::atTopRight;
        const double x = left ? r.Left : r.Right;
        const double y = top ? r.Top : r.Bottom;
        const double sx = left ? 13 : -13;
        const double sy = top ? 13 : -13;
        p.setBrush(ColorToQColor(clGuide));
        p.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + sx, y), QPointF(x, y + sy)}));
    }
    // The grips the mouse can take: the corners, the side centres, the top and bottom
    // centres only on a stretched picture.
    p.setBrush(ColorToQColor(clGuideHot));
    const int cx = r.Left + r.Width() / 2;
    const int cy = r.Top + r.Height() / 2;
    std::vector<TPoint> grips{TPoint(r.Left, r.Top), TPoint(r.Right - 5, r.Top), TPoint(r.Right - 5, cy),
                              TPoint(r.Right - 5, r.Bottom - 5), TPoint(r.Left, r.Bottom - 5), TPoint(r.Left, cy)};
    // The top and bottom centre grips are added only for stretched pictures, matching handles 2
    // and 6, which ImageHitTest offers only then.
    if (image->Stretched) {
        grips.emplace_back(cx, r.Top);
        grips.emplace_back(cx, r.Bottom - 5);
    }
    for (const TPoint& c : grips)
        p.drawRect(QRect(c.X, c.Y, 5, 5));
}

// A 64 × 64 picture built on the first call and kept in a function-local static, so every later
// call and every window shares the same image; DrawMargins scales it into the section.
const QImage& TfrmGanttPrintPreview_2::SectionPicture()
{
    // A sheet with lines of text and a pen over it: the section's text is edited here.
    static const QImage picture = [] {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = ColorToQColor(clGuideHot);
        p.setPen(QPen(ink, 2.5));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(QRectF(8, 6, 38, 50), 3, 3);
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(15, 17 + i * 9), QPointF(i == 3 ? 28 : 39, 17 + i * 9));
        p.translate(46, 36);
        p.rotate(45);
        p.setPen(QPen(ink, 2));
        p.setBrush(ColorToQColor(clGuide));
        p.drawRect(QRectF(-4, -18, 8, 26));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(-4, 8), QPointF(4, 8), QPointF(0, 15)}));
        return image;
    }();
    return picture;
}

// Clears every hot flag, then returns the id (1 .. 7) of the first line in MarginsOrder within 2
// px of the point and marks it hot, or returns 0. Points more than 5 px outside the page never
// hit. Where lines lie close together, MarginsOrder decides which one wins.
int TfrmGanttPrintPreview_2::MarginHitTest(const QPoint& APoint)
{
    for (TPreviewMargin& m : Margins)
        m.Hot = false;
    const TRect& P = ADrawRectPage;
    if (APoint.x() < P.Left - 5 || APoint.x() > P.Right + 5 || APoint.y() < P.Top - 5 || APoint.y() > P.Bottom + 5)
        return 0;
    for (int id : MarginsOrder) {
        TPreviewMargin& m = Margins[static_cast<size_t>(id)];
        if (std::abs((m.Vertical ? APoint.x() : APoint.y()) - m.Pos) <= 2) {
            m.Hot = true;
            return id;
        }
    }
    return 0;
}

// Returns the first overlay picture in list order whose rectangle holds the point, or -1 if none
// does. AHandle then names the 5 × 5 grip hit, numbered clockwise from the top-left corner: 1
// top-left, 2 top centre, 3 top-right, 4 right, 5 bottom-right, 6 bottom centre, 7 bottom-left, 8
// left. It stays -1 for the picture's body.
int TfrmGanttPrintPreview_2::ImageHitTest(const QPoint& APoint, int& AHandle)
{
    AHandle = -1;
    if (!PrintPreviewOptions)
        return -1;
    const TPoint pt(APoint.x(), APoint.y());
    for (int i = 0; i < PrintPreviewOptions->OverlayImages.Count(); ++i) {
        const TRect R = OverlayRectOnPreview(i);
        if (!R.Contains(pt))
            continue;
        const bool stretched = PrintPreviewOptions->OverlayImages.Items(i)->Stretched;
        // Element 0 is a filler, so that each handle number indexes its own point. The grips lie
        // inside the rectangle (Right − 5, Bottom − 5), so the containment test above does not
        // exclude them.
        const std::array<TPoint, 9> handles{TPoint(),
                                            TPoint(R.Left, R.Top),
                                            TPoint(R.Left + R.Width() / 2, R.Top),
                                            TPoint(R.Right - 5, R.Top),
                                            TPoint(R.Right - 5, R.Top + R.Height() / 2),
                                            TPoint(R.Right - 5, R.Bottom - 5),
                                            TPoint(R.Left + R.Width() / 2, R.Bottom - 5),
                                            TPoint(R.Left, R.Bottom - 5),
                                            TPoint(R.Left, R.Top + R.Height() / 2)};
        for (int h = 1; h <= 8; ++h) {
            if ((h == 2 || h == 6) && !stretched)
                continue;
            const TPoint c = handles[static_cast<size_t>(h)];
            if (TRect(c.X, c.Y, c.X + 5, c.Y + 5).Contains(pt)) {
                AHandle = h;
                break;
            }
        }
        return i;
    }
    return -1;
}

// --- Mouse on the page -------------------------------------------------------------------------

void TfrmGanttPrintPreview_2::PreviewMouseMove(QMouseEvent* AEvent)
{
    // Sets the cursor and the hover state. With several pages shown, only a hand over a page is
    // offered; with the left button held, only the drag preview is drawn; otherwise the margin,
    // section and picture under the mouse are found, and a picture takes precedence over a
    // section.
    if (!PrintPreviewOptions)
        return;
    const QPoint pt = Pt(AEvent);
    if (PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages) {
        bool over = false;
        for (const TPageInfo& page : Pages.PreviewPages)
            over = over || page.whpDrawRect.Contains(TPoint(pt.x(), pt.y()));
        Preview->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (AEvent->buttons() & Qt::LeftButton) {
        // Drag feedback is drawn only when the pages were prepared and a press started a move, a
        // resize or a margin drag.
        if (Pages.FPrepareResult == TPrepareResult::rsOK && PreviewOperationMode != TPreviewOperationMode::omNothing &&
            PreviewOperationMode != TPreviewOperationMode::omCursorOverImage)
            DrawDragFeedback(pt);
        return;
    }
    if (PreviewOperationMode == TPreviewOperationMode::omNothing ||
        PreviewOperationMode == TPreviewOperationMode::omCursorOverImage) {
        const int margin = MarginHitTest(pt);
        Qt::CursorShape cursor = Qt::ArrowCursor;
        if (margin > 0)
            cursor = Margins[static_cast<size_t>(margin)].Vertical ? Qt::SplitHCursor : Qt::SplitVCursor;
        int section = -1;
        for (int id = 1; id <= 7; ++id)
            if (HotTrackSection[static_cast<size_t>(id)].Rect.Contains(TPoint(pt.x(), pt.y())))
                section = id;
        int handle = -1;
        const int image = ImageHitTest(pt, handle);
        if (image >= 0) {
            section = -1;
            static const std::array<Qt::CursorShape, 9> shapes{
                Qt::SizeAllCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
            // The shape follows the handle numbering: 1 and 5 diagonal one way, 3 and 7 the other,
            // 2 and 6 vertical, 4 and 8 horizontal. A body hit (−1) maps to element 0, the move
            // cursor.
            cursor = shapes[static_cast<size_t>(std::max(handle, 0))];
            PreviewOperationMode = TPreviewOperationMode::omCursorOverImage;
        } else {
            PreviewOperationMode = TPreviewOperationMode::omNothing;
        }
        Preview->setCursor(cursor);
        // The page is redrawn only when the hot section, picture or line changes, not on every
        // movement.
        if (section != HotTrackID || image != HotImgID || margin != FHotMargin) {
            HotTrackID = section;
            HotImgID = image;
            FHotMargin = margin;
            ShowPages(false);
            if (margin > 0) {
                // The hot line is flagged again after ShowPages, so it is drawn hot whatever the
                // redraw left in the flags.
                Margins[static_cast<size_t>(margin)].Hot = true;
                DrawMargins(Preview->Bitmap);
            }
            if (HotImgID >= 0)
                DrawImageHighlight(Preview->Bitmap, HotImgID);
            Preview->update();
        }
    }
}

void TfrmGanttPrintPreview_2::PreviewMouseDown(QMouseEvent* AEvent)
{
    if (!PrintPreviewOptions)
        return;
    const QPoint pt = Pt(AEvent);
    // The frame as it stands at the press is kept, so each drag frame is drawn over a fresh copy
    // of it.
    FBackBitmap = Preview->Bitmap.copy();
    PreviewOperationMode = TPreviewOperationMode::omNothing;
    AClickedImgID = -1;
    AClickedImgEdgeID = -1;
    FDragMargin = 0;
    if (PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages)
        return;
    // A right click on a picture opens its menu; HotImgID names the picture the menu acts on, and
    // the auto-anchor check shows that picture's state.
    if (AEvent->button() == Qt::RightButton) {
        int handle = -1;
        const int image = ImageHitTest(pt, handle);
        if (image >= 0) {
            HotImgID = image;
            bnOverlaySetAutoAlignTo->setChecked(PrintPreviewOptions->OverlayImages.Items(image)->AutoAlignTo);
            ImagePopUP->popup(Preview->mapToGlobal(pt));
        }
        return;
    }
    int handle = -1;
    const int image = ImageHitTest(pt, handle);
    if (image >= 0) {
        // A picture above a guide line takes the drag.
        AClickPos = pt;
        AClickedImgID = image;
        AClickedImgEdgeID = handle;
        // A grip hit starts a resize, a body hit a move.
        PreviewOperationMode = handle < 0 ? TPreviewOperationMode::omMoveImage : TPreviewOperationMode::omScaleImage;
        return;
    }
    const int margin = MarginHitTest(pt);
    if (margin > 0) {
        FDragMargin = margin;
        AClickPos = pt;
        PreviewOperationMode = TPreviewOperationMode::omMarginDragging;
    }
}

// Each frame starts from the copy taken at the press, so earlier feedback never accumulates. A
// margin line is shown clamped to the page. A picture is shown moved by the drag distance, or at
// its resized rectangle.
void TfrmGanttPrintPreview_2::DrawDragFeedback(const QPoint& APoint)
{
    QImage frame = FBackBitmap;
    QPainter p(&frame);
    const TRect& P = ADrawRectPage;
    if (PreviewOperationMode == TPreviewOperationMode::omMarginDragging && FDragMargin > 0) {
        const bool vertical = Margins[static_cast<size_t>(FDragMargin)].Vertical;
        p.setPen(ColorToQColor(clGuideDrag));
        if (vertical) {
            const int x = std::clamp(APoint.x(), P.Left, P.Right);
            p.drawLine(x, P.Top, x, P.Bottom);
        } else {
            const int y = std::clamp(APoint.y(), P.Top, P.Bottom);
            p.drawLine(P.Left, y, P.Right, y);
        }
    } else if (AClickedImgID >= 0) {
        TRect r = PreviewOperationMode == TPreviewOperationMode::omMoveImage
                      ? OverlayRectOnPreview(AClickedImgID)
                      : ResizedRect(AClickedImgID, AClickedImgEdgeID, APoint);
        if (PreviewOperationMode == TPreviewOperationMode::omMoveImage) {
            const QPoint d = APoint - AClickPos;
            r = TRect(r.Left + d.x(), r.Top + d.y(), r.Right + d.x(), r.Bottom + d.y());
        }
        const TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AClickedImgID);
        if (!image->Picture.Empty()) {
            // Only pictures already in the drag cache are drawn, so the window's thread does not
            // decode pictures during the drag.
            FDragPictures.BeginFrame();
            p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()),
                        image->Picture.ImageFor(QSize(r.Width(), r.Height()), false, nullptr, &FDragPictures));
            FDragPictures.EndFrame();
        }
        p.setPen(QPen(ColorToQColor(clGuide), 2));
        p.drawRect(QRect(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1));
    }
    p.end();
    Preview->Bitmap = frame;
    Preview->update();
}

void TfrmGanttPrintPreview_2::PreviewMouseUp(QMouseEvent* AEvent)
{
    if (!PrintPreviewOptions)
        return;
    const QPoint pt = Pt(AEvent);
    // A click on a page among several switches to a fit-to-width view of that page.
    if (PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages) {
        for (int i = 0; i < static_cast<int>(Pages.PreviewPages.size()); ++i)
            if (Pages.PreviewPages[static_cast<size_t>(i)].whpDrawRect.Contains(TPoint(pt.x(), pt.y()))) {
                StopRunningThreads();
                PrintPreviewOptions->PreviewZoomMode = TPreviewZoomMode::pzmFitToPageWidth;
                Pages.CurPageID = i;
                Refresh(true, true);
                ShowPageID(i);
                break;
            }
        return;
    }
    // The mode is taken and reset before the button check, so releasing any button ends the
    // operation, but only a left-button release applies it.
    const TPreviewOperationMode mode = PreviewOperationMode;
    PreviewOperationMode = TPreviewOperationMode::omNothing;
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (mode == TPreviewOperationMode::omMarginDragging && FDragMargin > 0) {
        StopRunningThreads();
        ApplyMarginDrag(FDragMargin, pt);
        // The line dragged last is found first next time.
        auto it = std::find(MarginsOrder.begin(), MarginsOrder.end(), FDragMargin);
        // std::rotate moves the dragged id to the front and shifts the ones before it back by one.
        // For example, the order {1,2,3,4,5,6,7} with 4 dragged becomes {4,1,2,3,5,6,7}.
        std::rotate(MarginsOrder.begin(), it, it + 1);
        FDragMargin = 0;
        ChartModified();
        Refresh(false, true);
    } else if (mode == TPreviewOperationMode::omMoveImage && AClickedImgID >= 0) {
        StopRunningThreads();
        ApplyImageMove(AClickedImgID, pt);
        AClickedImgID = -1;
        ChartModified();
        Refresh(false, true);
    } else if (mode == TPreviewOperationMode::omScaleImage && AClickedImgID >= 0) {
        StopRunningThreads();
        ApplyImageResize(AClickedImgID, AClickedImgEdgeID, pt);
        AClickedImgID = -1;
        ChartModified();
        Refresh(false, true);
    }
}

// A double click in a header, footer or title section opens the page setup on that section, with
// no picture focused.
void TfrmGanttPrintPreview_2::PreviewDoubleClick(QMouseEvent* AEvent)
{
    const QPoint pt = Pt(AEvent);
    for (int id = 1; id <= 7; ++id)
        if (HotTrackSection[static_cast<size_t>(id)].Rect.Contains(TPoint(pt.x(), pt.y()))) {
            OpenPageSetup(id, -1);
            return;
        }
}

void TfrmGanttPrintPreview_2::ApplyMarginDrag(int AMarginID, const QPoint& APoint)
{
    TPrintPreviewOptions* s = PrintPreviewOptions;
    const TRect& P = ADrawRectPage;
    const TPrepareValues& v = Pages.PrepValues_Preview;
    const TRect& N = v.NonPrintableMargin;
    const double W = v.FullPageMM.X;
    const double H = v.FullPageMM.Y;
    if (P.IsEmpty() || W <= 0 || H <= 0)
        return;
    if (AMarginID == 6 || AMarginID == 7) {
        const int x = std::clamp(APoint.x(), P.Left, P.Right);
        if (AMarginID == 6)
            s->MarginLeftMM = RoundHalfEven(double(x - P.Left) / P.Width() * W) + N.Left;
        else
            s->MarginRightMM = RoundHalfEven(double(P.Right - x) / P.Width() * W) + N.Right;
        return;
    }
    int y = std::clamp(APoint.y(), P.Top, P.Bottom);
    auto pos = [this](int AID) { return Margins[static_cast<size_t>(AID)].Pos; };
    // The line stays between its neighbours in the order header (2) ≤ title (3) ≤ top (1) ≤ bottom
    // (4) ≤ footer (5). Each upper bound is raised to its lower one, so the clamp stays valid when
    // the neighbours have crossed.
    switch (AMarginID) {
    case 2: y = std::clamp(y, P.Top, std::max(P.Top, pos(3))); break;
    case 3: y = std::clamp(y, pos(2), std::max(pos(2), pos(1))); break;
    case 1: y = std::clamp(y, pos(3), std::max(pos(3), pos(4))); break;
    case 4: y = std::clamp(y, pos(1), std::max(pos(1), pos(5))); break;
    case 5: y = std::max(y, pos(4)); break;
    default: break;
    }
    const int fromTop = RoundHalfEven(double(y - P.Top) / P.Height() * H);
    const int fromBottom = RoundHalfEven(double(P.Bottom - y) / P.Height() * H);
    const int iH = static_cast<int>(H);
    switch (AMarginID) {
    // At least a tenth of the page height, rounded down, stays between the top and bottom margins.
    // For example, with H = 297 and a bottom margin of 20, the top margin is at most 297 − 20 − 29
    // = 248.
    case 1: s->MarginTopMM = std::min(fromTop + N.Top, iH - s->MarginBottomMM - iH / 10); break;
    case 2: s->MarginHeaderMM = fromTop + N.Top; break;
    case 3: s->MarginTitleMM = fromTop; break;
    case 4: s->MarginBottomMM = std::min(fromBottom + N.Bottom, iH - s->MarginTopMM - iH / 10); break;
    case 5: s->MarginFooterMM = fromBottom; break;
    default: break;
    }
}

// The new top-left corner is the old one plus the drag distance. It is converted to mm, limited so
// the whole picture stays on the page, and stored against the anchored corner. For example, with W
// = 200 and a picture 50 mm wide, a left edge of 170 becomes 150.
void TfrmGanttPrintPreview_2::ApplyImageMove(int AIndex, const QPoint& APoint)
{
    TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    const TRect& P = ADrawRectPage;
    const TRect r = OverlayRectOnPreview(AIndex);
    const int W = Pages.PrepValues_Preview.FullPageMM.X;
    const int H = Pages.PrepValues_Preview.FullPageMM.Y;
    if (P.IsEmpty() || W <= 0 || H <= 0)
        return;
    const int effW = RoundHalfEven(double(r.Width()) / P.Width() * W);
    const int effH = RoundHalfEven(double(r.Height()) / P.Height() * H);
    const QPoint corner = QPoint(r.Left, r.Top) + APoint - AClickPos;
    int left = RoundHalfEven(double(corner.x() - P.Left) / P.Width() * W);
    int top = RoundHalfEven(double(corner.y() - P.Top) / P.Height() * H);
    left = std::clamp(left, 0, std::max(W - effW, 0));
    top = std::clamp(top, 0, std::max(H - effH, 0));
    StoreEdgesMM(image, W, H, effW, effH, left, top);
    // With automatic anchoring, the rectangle is moved to the stored place in pixels, and
    // AutoAnchor chooses the corner from there.
    if (image->AutoAlignTo) {
        const int dx = RoundHalfEven(double(left) / W * P.Width()) + P.Left - r.Left;
        const int dy = RoundHalfEven(double(top) / H * P.Height()) + P.Top - r.Top;
        AutoAnchor(image, TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy));
    }
}

// Moves the edges of the grip taken by the drag distance, never past the opposite edge; the
// handles are numbered as in ImageHitTest. An unstretched picture keeps its proportions, and the
// result is clipped to the page last.
TRect TfrmGanttPrintPreview_2::ResizedRect(int AIndex, int AHandle, const QPoint& APoint)
{
    const TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    TRect R = OverlayRectOnPreview(AIndex);
    const int dx = APoint.x() - AClickPos.x();
    const int dy = APoint.y() - AClickPos.y();
    TRect n = R;
    if (AHandle == 3 || AHandle == 4 || AHandle == 5)
        n.Right = std::max(R.Right + dx, R.Left);
    if (AHandle == 1 || AHandle == 2 || AHandle == 3)
        n.Top = std::min(R.Top + dy, R.Bottom);
    if (AHandle == 5 || AHandle == 6 || AHandle == 7)
        n.Bottom = std::max(R.Bottom + dy, R.Top);
    if (AHandle == 1 || AHandle == 7 || AHandle == 8)
        n.Left = std::min(R.Left + dx, R.Right);
    // The picture's proportions, from what its bytes declare: nothing is decoded to learn them.
    const QSize picture(image->Picture.Width(), image->Picture.Height());
    // The height follows the new width. The top grips (1, 3) keep the bottom edge, all others keep
    // the top. For example, a width of 120 for a picture 400 × 300 gives a height of 90.
    if (!image->Stretched && !picture.isEmpty()) {
        const int h = RoundHalfEven(double(n.Width()) * picture.height() / picture.width());
        if (AHandle == 1 || AHandle == 3)
            n.Top = n.Bottom - h;
        else
            n.Bottom = n.Top + h;
    }
    const TRect& P = ADrawRectPage;
    n.Left = std::max(n.Left, P.Left);
    n.Top = std::max(n.Top, P.Top);
    n.Right = std::min(n.Right, P.Right);
    n.Bottom = std::min(n.Bottom, P.Bottom);
    return n;
}

// Scales the size in mm by the ratio of the new preview size to the old: corner grips change both
// sides, 4 and 8 only the width, 2 and 6 only the height. For example, 60 mm with a rectangle
// going from 120 to 180 px gives 90 mm.
void TfrmGanttPrintPreview_2::ApplyImageResize(int AIndex, int AHandle, const QPoint& APoint)
{
    TOverlayImageEntity* image = PrintPreviewOptions->OverlayImages.Items(AIndex);
    const TRect& P = ADrawRectPage;
    const TRect R = OverlayRectOnPreview(AIndex);
    const TRect n = ResizedRect(AIndex, AHandle, APoint);
    const int W = Pages.PrepValues_Preview.FullPageMM.X;
    const int H = Pages.PrepValues_Preview.FullPageMM.Y;
    if (P.IsEmpty() || R.IsEmpty() || W <= 0 || H <= 0)
        return;
    const bool both = AHandle == 1 || AHandle == 3 || AHandle == 5 || AHandle == 7;
    if (both || AHandle == 4 || AHandle == 8)
        image->WidthMM = RoundHalfEven(image->WidthMM * double(n.Width()) / R.Width());
    if (both || AHandle == 2 || AHandle == 6)
        image->HeightMM = RoundHalfEven(image->HeightMM * double(n.Height()) / R.Height());
    // The new rectangle's edges become the picture's edges.
    int left = RoundHalfEven(double(n.Left - P.Left) / P.Width() * W);
    int top = RoundHalfEven(double(n.Top - P.Top) / P.Height() * H);
    // The size stays at least 2 mm and within the page from its left or top edge on; the edges are
    // then limited so the whole picture fits.
    image->WidthMM = std::clamp(image->WidthMM, 2, std::max(W - left, 2));
    image->HeightMM = std::clamp(image->HeightMM, 2, std::max(H - top, 2));
    left = std::clamp(left, 0, std::max(W - image->WidthMM, 0));
    top = std::clamp(top, 0, std::max(H - image->HeightMM, 0));
    const int effW = RoundHalfEven(double(n.Width()) / P.Width() * W);
    const int effH = RoundHalfEven(double(n.Height()) / P.Height() * H);
    StoreEdgesMM(image, W, H, effW, effH, left, top);
}

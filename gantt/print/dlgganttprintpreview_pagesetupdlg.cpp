/*
 * Builds the page setup dialog of the print preview, with six tabs: printer and margins, header
 * and footer sections, title, Gantt chart options, overlay pictures, and border and background.
 * The dialog edits local copies of the header, footer, title, overlay and background settings;
 * ShowPrintPreviewOptions assigns the options into them and fills the controls, and
 * GetPrintPreviewOptions reads the controls and assigns the copies back out. ISLoadingValues is
 * the shared guard: while code fills controls it stops their change handlers from writing back or
 * re-applying the margin limits. The small widget classes only draw what the dialog hands them and
 * report clicks through callbacks.
 */
#include "dlgganttprintpreview_pagesetupdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "canvas.h"
#include "editcontrols.h"
#include "gantt20legendedrawer.h"
#include "gantt20legendestruktur.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawutils.h"
#include "ganttindicator.h"
#include "ganttprintpreviewutils.h"
#include "ganttresources.h"
#include "mathutil.h"
#include "messages.h"
#include "optionini.h"
#include "standarddialogs.h"

namespace {

// Colours of the margin guides, of their highlighted line and of the selected section box's
// caption.
constexpr TColor GuideColor = 0xC0C0C0;
constexpr TColor GuideHighlightColor = 0x000080;
constexpr TColor SelectedSectionColor = 0x000080;
// A new overlay starts this many millimetres wide; its height follows from the picture's
// proportions.
constexpr int NewOverlayWidthMM = 30;

// Exactly five style indexes count as dark here (1, 5, 7, 9 and 11); every other index, 0
// included, gives light previews.
bool IsDarkStyle(int AStyleIndex)
{
    return AStyleIndex == 1 || AStyleIndex == 5 || AStyleIndex == 7 || AStyleIndex == 9 || AStyleIndex == 11;
}

QString Res(TResId AId)
{
    return ResStr(AId);
}

// The automatic text fields of the buttons with tags 1 .. 6, which page rendering replaces.
QString AutoTextField(int ATag)
{
    // Tags outside 1 .. 6 give an empty string; tag 4, for example, gives "[Page]".
    static const char* fields[6] = {"[Time]", "[Date]", "[DateTime]", "[Page]", "[Pages]", "[PageFromPages]"};
    return ATag >= 1 && ATag <= 6 ? QString::fromLatin1(fields[ATag - 1]) : QString();
}

// The picture files the picture dialogs offer; legend files only where overlays are added.
QString PictureFileFilter(bool ALegends = false)
{
    // Each extension is listed in both cases, so the filter matches either spelling where file
    // names are case-sensitive.
    return ALegends ? QStringLiteral("All (*.bmp *.jpg *.jpeg *.png *.leg *.BMP *.JPG *.JPEG *.PNG *.LEG)")
                    : QStringLiteral("All (*.bmp *.jpg *.jpeg *.png *.BMP *.JPG *.JPEG *.PNG)");
}

Qt::Alignment ToQtAlignment(TAlignment AHorz, TVerticalAlignment AVert)
{
    // Any horizontal value other than centre or right maps to left, and any vertical value other
    // than centre or bottom maps to top.
    Qt::Alignment a = AHorz == TAlignment::taCenter ? Qt::AlignHCenter
                    : AHorz == TAlignment::taRightJustify ? Qt::AlignRight
                                                          : Qt::AlignLeft;
    a |= AVert == TVerticalAlignment::taVerticalCenter ? Qt::AlignVCenter
       : AVert == TVerticalAlignment::taAlignBottom ? Qt::AlignBottom
                                                    : Qt::AlignTop;
    return a;
}

// A group box whose name finds its caption, with a layout of the given kind.
template <class TLayout>
std::pair<QGroupBox*, TLayout*> NewGroup(QWidget* AParent, const QString& AName)
{
    auto* box = new QGroupBox(AParent);
    box->setObjectName(AName);
    // The layout is built with the box as its parent, which makes it the box's layout.
    return {box, new TLayout(box)};
}

// A label whose name finds its caption.
QLabel* NewCaption(QWidget* AParent, const QString& AName)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(AName);
    return label;
}

// A colour swatch that starts the colour dialog at its own colour.
TColorSwatch* NewSwatch(QWidget* AParent)
{
    auto* swatch = new TColorSwatch(AParent, nullptr);
    swatch->setToolTip(QString());
    return swatch;
}

// Widgets side by side in one grid row from the first column.
void AddRow(QGridLayout* AGrid, int ARow, std::initializer_list<QWidget*> AWidgets)
{
    int column = 0;
    for (QWidget* w : AWidgets)
        AGrid->addWidget(w, ARow, column++);
}

// Text that would not stand out from the preview's background (black text on the black of
// the dark styles) is shown in white or black instead, whichever can be read.
QColor TextPreviewColor(TColor AFontColor, TColor ABackground)
{
    const QColor text = ColorToQColor(AFontColor);
    const QColor back = ColorToQColor(ABackground);
    // Compares grey levels: text and background at least 100 apart, say grey 30 on grey 200, keep
    // the font colour; otherwise white is used on a background darker than 128 and black on any
    // other.
    if (std::abs(qGray(text.rgb()) - qGray(back.rgb())) >= 100)
        return text;
    return qGray(back.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// Draws text the way the section and title previews show it: in the font, aligned, on the
// background colour.
void PaintTextPreview(QPainter& APainter, const QRect& ARect, const QString& AText, const TFont& AFont,
                      TAlignment AHorz, TVerticalAlignment AVert, TColor ABackground)
{
    APainter.fillRect(ARect, ColorToQColor(ABackground));
    APainter.setFont(AFont.ToQFont());
    APainter.setPen(TextPreviewColor(AFont.Color, ABackground));
    // The text is inset 2 px from the rectangle and wraps at word boundaries.
    APainter.drawText(ARect.adjusted(2, 2, -2, -2), ToQtAlignment(AHorz, AVert) | Qt::TextWordWrap, AText);
}

// The kit's picture preview showing a picture whole, with its aspect kept; the dialog's own
// buttons choose and clear it.
TPicturePreview* NewPicturePreview(QWidget* AParent)
{
    auto* preview = new TPicturePreview(AParent, QString());
    // The kit's own load and delete buttons are hidden so the picture can only change through the
    // dialog.
    preview->SetKeepAspect(true);
    preview->LoadButton->hide();
    preview->DeleteButton->hide();
    return preview;
}

} // namespace

// --- Small widgets of the dialog ---------------------------------------------------------

// One header or footer section: its caption, and the section's text or picture as printed.
class TPageSetupSectionBox : public QFrame {
public:
    // Tag is the section number 1 .. 6 that OnSelect reports, numbered as CurrentSection numbers
    // the sections.
    TPageSetupSectionBox(QWidget* AParent, int ATag) : QFrame(AParent), Tag(ATag)
    {
        setFrameShape(QFrame::StyledPanel);
        setMinimumSize(150, 70);
    }
    int Tag;
    QString Caption;
    bool Selected = false;
    // Section points into the dialog's header or footer copy and is set by DrawSectionPreviews;
    // while it is null the box shows only its caption.
    const TFooterHeaderSectionSettings* Section = nullptr;
    bool DarkPreview = false;
    std::function<void(int)> OnSelect;

private:
    // The section's picture is decoded on a worker; the box draws again once it is.
    TPicturesShown FPictures{[this] { update(); }};

protected:
    // A press of any mouse button selects the section.
    void mousePressEvent(QMouseEvent*) override
    {
        if (OnSelect)
            OnSelect(Tag);
    }
    void paintEvent(QPaintEvent* AEvent) override
    {
        QFrame::paintEvent(AEvent);
        QPainter p(this);
        QFont f = font();
        f.setBold(Selected);
        p.setFont(f);
        p.setPen(Selected ? ColorToQColor(SelectedSectionColor) : QColor(Qt::black));
        // The caption strip is one line of the current (possibly bold) font plus 4 px; the preview
        // area starts below it.
        const int captionHeight = QFontMetrics(f).height() + 4;
        p.drawText(QRect(4, 2, width() - 8, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, Caption);
        if (!Section)
            return;
        const QRect area(4, captionHeight + 2, width() - 8, height() - captionHeight - 6);
        // A text section is drawn on its own colour, or on black in dark previews, and
        // TextPreviewColor keeps its text readable there.
        if (!Section->IsImage) {
            PaintTextPreview(p, area, Section->Text, Section->Font, Section->HorzAlignment, Section->VertAlignment,
                             DarkPreview ? clBlack : Section->Color);
            return;
        }
        if (Section->Picture.Empty())
            return;
        // The picture is composed on a white off-screen image the size of the area and then drawn
        // once.
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            // Stretched it fills the box with its aspect kept, as the printed page draws it;
            // otherwise it is drawn at its own size.
            const QSize own(Section->Picture.Width(), Section->Picture.Height());
            const QSize size = static_cast<int>(Section->ImageMode) == 0
                                   ? StretchedGraphicSize(own, TRect(0, 0, image.width(), image.height()))
                                   : own;
            const QImage picture = FPictures.ImageFor(Section->Picture, size);
            // Image mode and both alignments go to DrawGraphicInRect as plain integers.
            DrawGraphicInRect(canvas, picture, TRect(0, 0, image.width(), image.height()),
                              static_cast<int>(Section->ImageMode), static_cast<int>(Section->VertAlignment),
                              static_cast<int>(Section->HorzAlignment), true);
        }
        p.drawImage(area.topLeft(), image);
    }
};

// The page preview of the print settings: the page of the chosen paper with its margin
// lines and printable area, and its size in millimetres.
class TPageSetupPagePreview : public QWidget {
public:
    explicit TPageSetupPagePreview(QWidget* AParent) : QWidget(AParent) { setMinimumSize(220, 220); }
    // PageMM is the page in millimetres, X across and Y down; Margins holds one value per margin
    // field, indexed by TMarginField.
    TPoint PageMM;
    TMarginValues Margins{};

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The whole preview is drawn into a fresh image each paint and then copied to the widget.
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Draw(image);
        QPainter(this).drawImage(0, 0, image);
    }

private:
    int M(TMarginField AField) const { return Margins[static_cast<size_t>(AField)]; }
    void Draw(QImage& AImage) const
    {
        TCanvas c(&AImage);
        const int w = AImage.width();
        const int h = AImage.height();
        c.GradientFill(TRect(0, 0, w, h), 0xFFFFFF, 0xDAE0E7, TGradientDirection::gdVertical);
        // Without a page size only the background gradient is drawn.
        if (PageMM.X <= 0 || PageMM.Y <= 0)
            return;
        // s is pixels per millimetre, fitting the longer page side into the smaller widget side
        // less 20 px: in a 220 by 220 widget, a 210 by 297 page gets s = 200 / 297, about 0.673,
        // and so 141 by 200 px, placed at 39, 10.
        const double s = (std::min(w, h) - 20) / static_cast<double>(std::max(PageMM.X, PageMM.Y));
        const int pw = RoundHalfEven(PageMM.X * s);
        const int ph = RoundHalfEven(PageMM.Y * s);
        const int left = (w - pw) / 2;
        const int top = (h - ph) / 2;
        const TRect page(left, top, left + pw, top + ph);
        // The floor line with its fading ends.
        const int floorY = page.Bottom - 5;
        // The line runs the full width first; the two horizontal gradients then paint over it on
        // each side of the page.
        c.Pen.Color = 0xC8D0DB;
        c.MoveTo(0, floorY);
        c.LineTo(w, floorY);
        c.GradientFill(TRect(0, floorY, page.Left, floorY + 1), 0xE1E6EC, 0xC8D0DB, TGradientDirection::gdHorizontal);
        c.GradientFill(TRect(page.Right, floorY, w, floorY + 1), 0xC8D0DB, 0xE1E6EC, TGradientDirection::gdHorizontal);
        // The page.
        c.Brush.Color = clWhite;
        c.Brush.Style = TBrushStyle::bsSolid;
        c.Pen.Color = 0x282860;
        c.Rectangle(page);
        c.Pen.Color = 0xA2ACCC;
        // Lines along the bottom and right edges, one pixel inside the frame, shade the page's
        // edge.
        c.MoveTo(page.Left, page.Bottom - 1);
        c.LineTo(page.Right - 1, page.Bottom - 1);
        c.LineTo(page.Right - 1, page.Top - 1);
        // The same scale serves vertical and horizontal margins alike.
        auto y = [&](int mm) { return RoundHalfEven(mm * s); };
        // Header, title and top are measured down from the page top, bottom and footer up from the
        // page bottom, and left and right in from their edges.
        const int headerY = page.Top + y(M(TMarginField::Header));
        const int titleY = page.Top + y(M(TMarginField::Title));
        const int topY = page.Top + y(M(TMarginField::Top));
        const int bottomY = page.Bottom - y(M(TMarginField::Bottom));
        const int footerY = page.Bottom - y(M(TMarginField::Footer));
        const int leftX = page.Left + y(M(TMarginField::Left));
        const int rightX = page.Right - y(M(TMarginField::Right));
        // All five horizontal margin lines are drawn whatever their values; of the vertical ones
        // the left line is drawn only for a left margin above zero.
        for (int lineY : {headerY, titleY, topY, bottomY, footerY}) {
            c.MoveTo(page.Left, lineY);
            c.LineTo(page.Right, lineY);
        }
        if (M(TMarginField::Left) > 0) {
            c.MoveTo(leftX, page.Top);
            c.LineTo(leftX, page.Bottom);
        }
        c.MoveTo(rightX, page.Top);
        c.LineTo(rightX, page.Bottom);
        // The printable area.
        const TRect area(leftX, topY, rightX, bottomY);
        // When the margins leave no area, the hatching, the mirror below the page and the size
        // text are all skipped.
        if (area.IsEmpty())
            return;
        // The diagonal-cross brush of the rectangle then hatches the area over this gradient.
        c.GradientFill(area, 0xD1D7E7, 0xB3BCD7, TGradientDirection::gdVertical);
        c.Brush.Color = 0xB0B0DF;
        c.Brush.Style = TBrushStyle::bsDiagCross;
        c.Pen.Color = 0x000080;
        c.Rectangle(area);
        // Below the page: its mirror on the floor.
        c.Brush.Style = TBrushStyle::bsSolid;
        c.Brush.Color = 0xC8CEDF;
        // The floor below the page is filled, and the page edges and side margin lines continue
        // down to the widget bottom as 1 px strokes.
        c.FillRect(TRect(page.Left, page.Bottom, page.Right, h));
        c.Brush.Color = 0xB5BDD7;
        for (int x : {page.Left, page.Right - 1, leftX, rightX})
            c.FillRect(TRect(x, page.Bottom, x + 1, h));
        c.Pen.Color = 0xB5BDD7;
        for (int mirror : {page.Bottom + (page.Bottom - bottomY), page.Bottom + (page.Bottom - footerY)}) {
            c.MoveTo(page.Left, mirror);
            c.LineTo(page.Right, mirror);
        }
        // The paper size.
        c.Font.Name = QStringLiteral("Segoe UI");
        c.Font.SetSize(7);
        c.Font.Color = 0x282860;
        c.Brush.Style = TBrushStyle::bsClear;
        // The size text is centred in the printable area, not on the page.
        const QString text = QStringLiteral("%1 x %2 mm").arg(PageMM.X).arg(PageMM.Y);
        const QSize extent = c.TextExtent(text);
        c.TextOut(area.Left + (area.Width() - extent.width()) / 2, area.Top + (area.Height() - extent.height()) / 2,
                  text);
    }
};

// The margin guides: a page outline whose seven margin lines lead to the seven fields; the
// line of the field with the focus is highlighted.
class TPageSetupMarginGuides : public QWidget {
public:
    explicit TPageSetupMarginGuides(QWidget* AParent) : QWidget(AParent) { setMinimumSize(110, 150); }
    // The field tag 1 .. 7 highlighted; 0 for none.
    int Highlighted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The outline is the widget less 10 px at the sides and 6 px at top and bottom; step is a
        // tenth of its height, so the guides sit at fixed steps whatever the margin values are.
        const QRect page = rect().adjusted(10, 6, -10, -6);
        p.fillRect(page, Qt::white);
        p.setPen(QPen(ColorToQColor(GuideColor), 1));
        p.drawRect(page);
        const int step = page.height() / 10;
        // Tags: 1 header, 2 title, 3 top, 4 bottom, 5 footer, 6 left, 7 right.
        const std::array<QLine, MarginFieldCount> lines{
            QLine(page.left(), page.top() + step, page.right(), page.top() + step),
            QLine(page.left(), page.top() + 2 * step, page.right(), page.top() + 2 * step),
            QLine(page.left(), page.top() + 3 * step, page.right(), page.top() + 3 * step),
            QLine(page.left(), page.bottom() - 2 * step, page.right(), page.bottom() - 2 * step),
            QLine(page.left(), page.bottom() - step, page.right(), page.bottom() - step),
            QLine(page.left() + step, page.top(), page.left() + step, page.bottom()),
            QLine(page.right() - step, page.top(), page.right() - step, page.bottom())};
        // Each tag draws lines[tag - 1]; the highlighted line is thicker and darker but stays
        // dotted.
        for (int tag = 1; tag <= MarginFieldCount; ++tag) {
            const bool on = tag == Highlighted;
            p.setPen(QPen(ColorToQColor(on ? GuideHighlightColor : GuideColor), on ? 2 : 1, Qt::DotLine));
            p.drawLine(lines[static_cast<size_t>(tag - 1)]);
        }
    }
};

// --- Free routines -----------------------------------------------------------------------

TMarginLimits MarginLimits(const TMarginValues& AValues, const TPoint& APageMM)
{
    // Each field's range depends on its neighbours: left and right share the page width, header
    // stays at or below title and title at or below top, footer stays at or below bottom, and top
    // and bottom share the height.
    auto v = [&](TMarginField f) { return AValues[static_cast<size_t>(f)]; };
    TMarginLimits l;
    // The -1 keeps at least a millimetre between opposite margins: on a page 210 mm wide with a
    // right margin of 15, the left margin may run from 0 to 194.
    auto set = [&](TMarginField f, int lo, int hi) { l[static_cast<size_t>(f)] = TMarginLimit{lo, hi}; };
    set(TMarginField::Left, 0, APageMM.X - v(TMarginField::Right) - 1);
    set(TMarginField::Right, 0, APageMM.X - v(TMarginField::Left) - 1);
    set(TMarginField::Header, 0, v(TMarginField::Title));
    set(TMarginField::Title, v(TMarginField::Header), v(TMarginField::Top));
    set(TMarginField::Top, v(TMarginField::Title), APageMM.Y - v(TMarginField::Bottom) - 1);
    set(TMarginField::Bottom, v(TMarginField::Footer), APageMM.Y - v(TMarginField::Top) - 1);
    set(TMarginField::Footer, 0, v(TMarginField::Bottom));
    return l;
}

// A missing or zero-width picture gives 10 mm; otherwise the height keeps the picture's
// proportions: 400 by 300 px at 30 mm wide gives 22.5, rounded half to even to 22.
int OverlayHeightForWidth(const TPicture& APicture, int AWidthMM)
{
    if (APicture.Empty() || APicture.Width() <= 0)
        return 10;
    return RoundHalfEven(static_cast<double>(AWidthMM) * APicture.Height() / APicture.Width());
}

// The legend of a file as a bitmap (for the project file) and as a drawing (for the pages).
TPicture LegendFileToPicture(const QString& AFileName, std::shared_ptr<const QPicture>& ADrawing)
{
    TLegendHandler legend;
    // AddOverlayFile calls this inside a try that catches ELegendFileError.
    legend.LoadFromIniFile(AFileName);
    ADrawing = LegendToDrawing(legend);
    // The file itself goes into the picture, so that the project replays the legend.
    QFile file(AFileName);
    // A file that cannot be opened gives an empty byte array here instead of an error.
    const QByteArray source = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return LegendToPicture(legend, source);
}

// --- The dialog --------------------------------------------------------------------------

TPageSetupDlg::TPageSetupDlg(QWidget* AOwner, TGanttChart* AGanttChart) : QDialog(AOwner), FGanttChart(AGanttChart)
{
    // Initialize runs first because the page builders' lambdas and the calls at the end of the
    // constructor reach the local settings copies it creates.
    Initialize();
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    // ActivePage and SetActivePage use the indexes of the tabs in this order.
    PageControl->addTab(BuildPrintSettingsPage(), QString());
    PageControl->addTab(BuildHeaderFooterPage(), QString());
    PageControl->addTab(BuildTitlePage(), QString());
    PageControl->addTab(BuildGanttChartPage(), QString());
    PageControl->addTab(BuildOverlayPage(), QString());
    PageControl->addTab(BuildBorderBackgroundPage(), QString());
    layout->addWidget(PageControl, 1);
    auto* row = new QHBoxLayout;
    const TOkCancelButtons buttons = AddOkCancelButtons(this, row);
    layout->addLayout(row);
    connect(buttons.OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // FillPrinters settles a printer and paper before PageSizeMM asks for the page size.
    FillPrinters();
    Image12->PageMM = PageSizeMM();
    LocalizeDlg();
    // The overlay editors start empty and disabled, and the header's left section is selected.
    ResetOverlayProperties();
    SelectSection(1);
    ShowTitleEditors();
    KeepTextsStorable(this);
    resize(760, 560);
}

TPageSetupDlg::~TPageSetupDlg() = default;

void TPageSetupDlg::Initialize()
{
    // The local copies start as defaults; ShowPrintPreviewOptions assigns the real settings into
    // them.
    ISLoadingValues = false;
    CurImgID = -1;
    FFocusHeaderFooterText = false;
    FHeaderLocal = std::make_unique<THeaderFooterSettings>();
    FFooterLocal = std::make_unique<THeaderFooterSettings>();
    FTitleLocal = std::make_unique<TTitleSettings>();
    FOverlayImagesLocal = std::make_unique<TOverlayImages>();
    FBackgroundLocal = std::make_unique<TBackgroundSettings>();
    // Read once: the previews are redrawn on every key stroke.
    // Without a stored style the page setup takes style 0, a light one.
    FDarkPreviews = IsDarkStyle(OptionIni::StyleIndex(0));
}

QWidget* TPageSetupDlg::BuildPrintSettingsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto [printer, pl] = NewGroup<QGridLayout>(page, QStringLiteral("gbPrinter"));
    cbPrinters = new QComboBox(printer);
    lbSetupPrinter = new QPushButton(printer);
    // A flat button, so the printer setup link looks like a label.
    lbSetupPrinter->setFlat(true);
    cbPaperformats = new QComboBox(printer);
    chkPortrait = new QRadioButton(printer);
    chkLandscape = new QRadioButton(printer);
    pl->addWidget(cbPrinters, 0, 0, 1, 2);
    pl->addWidget(lbSetupPrinter, 0, 2);
    pl->addWidget(NewCaption(printer, QStringLiteral("lbFormat")), 1, 0);
    pl->addWidget(cbPaperformats, 1, 1, 1, 2);
    AddRow(pl, 2, {NewCaption(printer, QStringLiteral("lbOrientation")), chkPortrait, chkLandscape});
    grid->addWidget(printer, 0, 0);

    auto [scaling, sl] = NewGroup<QGridLayout>(page, QStringLiteral("gbScaling"));
    chkFitToPage = new QRadioButton(scaling);
    chkZoom = new QRadioButton(scaling);
    edPrintZoom = new QLineEdit(scaling);
    edPrintZoom->setMaximumWidth(60);
    chkFitToPageWidths = new QRadioButton(scaling);
    edPagesWidth = new TSpinEdit(scaling, 0, 9999);
    chkFitToPageHeights = new QRadioButton(scaling);
    edPagesHeight = new TSpinEdit(scaling, 0, 9999);
    sl->addWidget(chkFitToPage, 0, 0, 1, 3);
    AddRow(sl, 1, {chkZoom, edPrintZoom, NewCaption(scaling, QStringLiteral("lbPercent"))});
    AddRow(sl, 2, {chkFitToPageWidths, edPagesWidth, NewCaption(scaling, QStringLiteral("lbPagesWidth"))});
    AddRow(sl, 3, {chkFitToPageHeights, edPagesHeight, NewCaption(scaling, QStringLiteral("lbPagesHeight"))});
    // The four scaling radios form one button group, so checking one clears the others.
    auto* scaleGroup = new QButtonGroup(scaling);
    for (QRadioButton* r : {chkFitToPage, chkZoom, chkFitToPageWidths, chkFitToPageHeights})
        scaleGroup->addButton(r);
    grid->addWidget(scaling, 1, 0);

    auto [margins, ml] = NewGroup<QGridLayout>(page, QStringLiteral("gbMargins"));
    Image4 = new TPageSetupMarginGuides(margins);
    // The grid and the two side cells are kept so that PlaceSideMargins can move the side fields
    // later.
    FMarginGrid = ml;
    // Field places around the guides: header, title, top above; bottom, footer below; left
    // and right beside (placed by PlaceSideMargins).
    const std::array<std::pair<int, int>, MarginFieldCount> places{
        {{0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}, {3, 0}, {3, 2}}};
    // Fields are built in the order of seMargins: header, title, top, bottom, footer, left, right,
    // the order ShowPrintPreviewOptions fills them in.
    for (int i = 0; i < MarginFieldCount; ++i) {
        auto* spin = new TSpinEdit(margins, 0, 9999);
        seMargins[static_cast<size_t>(i)] = spin;
        // eventFilter reads this Tag, 1 .. 7, to highlight the matching guide line.
        spin->setProperty("Tag", i + 1);
        auto* cell = new QHBoxLayout;
        cell->addWidget(NewCaption(margins, QStringLiteral("lbMargin%1").arg(i + 1)));
        cell->addWidget(spin);
        ml->addLayout(cell, places[static_cast<size_t>(i)].first, places[static_cast<size_t>(i)].second);
        if (i == static_cast<int>(TMarginField::Left))
            FSideMarginCells[0] = cell;
        else if (i == static_cast<int>(TMarginField::Right))
            FSideMarginCells[1] = cell;
        // The dialog watches each field for focus changes.
        spin->installEventFilter(this);
        // Every value change redraws the page preview; limits apply only after a change outside
        // loading.
        connect(spin, &TSpinEdit::valueChanged, this, [this] { MarginChanged(); });
    }
    ml->addWidget(Image4, 3, 1);
    // The group box is watched for changes of its layout direction.
    margins->installEventFilter(this);
    PlaceSideMargins();
    grid->addWidget(margins, 0, 1, 2, 1);

    auto [preview, vl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbPreview"));
    Image12 = new TPageSetupPagePreview(preview);
    vl->addWidget(Image12);
    grid->addWidget(preview, 0, 2, 2, 1);

    // While ISLoadingValues is set, refilling the combos in FillPrinters does not call back into
    // SelectPrinter or SelectPaper.
    connect(cbPrinters, &QComboBox::currentIndexChanged, this, [this] {
        const QString name = cbPrinters->currentData().toString();
        // Entries whose data is empty name no printer and are ignored.
        if (!ISLoadingValues && !name.isEmpty())
            SelectPrinter(name);
    });
    connect(cbPaperformats, &QComboBox::currentTextChanged, this, [this](const QString& paper) {
        if (!ISLoadingValues && !paper.isEmpty())
            SelectPaper(paper);
    });
    // Only the radio being turned on acts; the other one's toggled(false) is ignored.
    connect(chkPortrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !ISLoadingValues)
            SelectOrientation(TPrinterOrientation::poPortrait);
    });
    connect(chkLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !ISLoadingValues)
            SelectOrientation(TPrinterOrientation::poLandscape);
    });
    connect(lbSetupPrinter, &QPushButton::clicked, this, [this] {
        // The setup runs on a temporary QPrinter prepared from the current choice; only
        // orientation and paper name are taken back, the printer name stays.
        QPrinter printer;
        TPrintPreviewOptions probe;
        probe.PrinterName = FPrinterName;
        probe.Paperformat = FPaperformat;
        probe.Printer_Orientation = FOrientation;
        SetupPrinter(printer, probe);
        QPageSetupDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Any orientation other than portrait counts as landscape.
        FOrientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? TPrinterOrientation::poPortrait
                                                                                   : TPrinterOrientation::poLandscape;
        FPaperformat = printer.pageLayout().pageSize().name();
        // FillPrinters shows the new paper and orientation in the combo and radios before both
        // previews are refreshed.
        FillPrinters();
        Image4->update();
        Image12->PageMM = PageSizeMM();
        Image12->update();
    });
    return page;
}

QPlainTextEdit* TPageSetupDlg::AddTextEditor(QWidget* AParent, QGridLayout* AGrid, int ARow, const QString& AName,
                                             const std::function<TTextFormat()>& AFormat,
                                             const std::function<void()>& AChanged)
{
    auto* memo = new QPlainTextEdit(AParent);
    // The memo spans three rows of column 0; the alignment buttons, the font button and the colour
    // button stack in column 1.
    AGrid->addWidget(memo, ARow, 0, 3, 1);
    // Tags 1 .. 6: left, centre, right, then top, middle, bottom.
    auto* align = new QGridLayout;
    // Arrow glyphs: left, both ways and right across; up, both ways and down.
    const char* glyphs[6] = {"\u2190", "\u2194", "\u2192", "\u2191", "\u2195", "\u2193"};
    for (int tag = 1; tag <= 6; ++tag) {
        auto* b = new QToolButton(AParent);
        b->setText(QString::fromUtf8(glyphs[tag - 1]));
        b->setObjectName(QStringLiteral("bn%1Align%2").arg(AName).arg(tag));
        align->addWidget(b, (tag - 1) / 3, (tag - 1) % 3);
        // AFormat is called at click time, so the buttons act on whichever section or title is
        // current then.
        connect(b, &QToolButton::clicked, this, [this, tag, AFormat, AChanged] {
            const TTextFormat f = AFormat();
            // An empty format (no current section) or loading ignores the click.
            if (!f.Font || ISLoadingValues)
                return;
            static const TAlignment horz[3] = {TAlignment::taLeftJustify, TAlignment::taCenter,
                                               TAlignment::taRightJustify};
            static const TVerticalAlignment vert[3] = {TVerticalAlignment::taAlignTop,
                                                       TVerticalAlignment::taVerticalCenter,
                                                       TVerticalAlignment::taAlignBottom};
            // Tags 1 .. 3 set the horizontal alignment; 4 .. 6 the vertical one, so tag 5 picks
            // vert[1], centre.
            if (tag <= 3)
                *f.Horz = horz[tag - 1];
            else
                *f.Vert = vert[tag - 4];
            AChanged();
        });
    }
    AGrid->addLayout(align, ARow, 1);
    auto* font = new QPushButton(AParent);
    font->setObjectName(QStringLiteral("bn%1Font").arg(AName));
    auto* color = new QPushButton(AParent);
    color->setObjectName(QStringLiteral("bn%1Color").arg(AName));
    AGrid->addWidget(font, ARow + 1, 1);
    AGrid->addWidget(color, ARow + 2, 1);
    connect(font, &QPushButton::clicked, this, [this, AFormat, AChanged] {
        const TTextFormat f = AFormat();
        // Only a true result from the font dialog redraws the previews.
        if (f.Font && StandardDialogs::PickFont(this, *f.Font))
            AChanged();
    });
    connect(color, &QPushButton::clicked, this, [this, AFormat, AChanged] {
        const TTextFormat f = AFormat();
        // The colour edited here is the background of the section or title, as its caption says.
        if (f.Color && StandardDialogs::PickColor(this, *f.Color))
            AChanged();
    });
    return memo;
}

QWidget* TPageSetupDlg::BuildHeaderFooterPage()
{
    auto* page = new QWidget;
    auto* vl = new QVBoxLayout(page);
    auto* boxes = new QGridLayout;
    // Six boxes in a 2 by 3 grid: header left, centre and right on the first row, footer on the
    // second; tag i + 1 matches CurrentSection.
    for (int i = 0; i < 6; ++i) {
        auto* box = new TPageSetupSectionBox(page, i + 1);
        box->setObjectName(QStringLiteral("pnSection%1").arg(i + 1));
        box->OnSelect = [this](int tag) { SelectSection(tag); };
        SectionBoxes[static_cast<size_t>(i)] = box;
        boxes->addWidget(box, i / 3, i % 3);
    }
    vl->addLayout(boxes);

    pcSectionKind = new QTabWidget(page);
    auto* textPage = new QWidget;
    auto* tl = new QGridLayout(textPage);
    // The format getter gives an empty TTextFormat when no section is current, which the buttons
    // treat as nothing to edit.
    Memo1 = AddTextEditor(
        textPage, tl, 0, QStringLiteral("Section"),
        [this] {
            TFooterHeaderSectionSettings* s = CurrentSection();
            return s ? TTextFormat{&s->Font, &s->Color, &s->HorzAlignment, &s->VertAlignment} : TTextFormat{};
        },
        [this] { DrawSectionPreviews(); });
    auto [autoTexts, al] = NewGroup<QHBoxLayout>(textPage, QStringLiteral("gbAutoTexts"));
    // Each button is labelled with its field text and inserts it at the memo's cursor.
    for (int tag = 1; tag <= 6; ++tag) {
        auto* b = new QPushButton(AutoTextField(tag), autoTexts);
        al->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tag] { InsertAutoText(tag); });
    }
    tl->addWidget(autoTexts, 3, 0, 1, 2);
    // The text tab is index 0 and the picture tab index 1; the tab handler below reads index 1 as
    // picture mode.
    pcSectionKind->addTab(textPage, QString());

    auto* picturePage = new QWidget;
    auto* il = new QGridLayout(picturePage);
    bnSectionPicture = new QPushButton(picturePage);
    bnSectionPictureRemove = new QPushButton(picturePage);
    cbHdrFtrImageMode = new QComboBox(picturePage);
    AddRow(il, 0, {bnSectionPicture, bnSectionPictureRemove});
    AddRow(il, 1, {NewCaption(picturePage, QStringLiteral("lbImageMode")), cbHdrFtrImageMode});
    il->setRowStretch(2, 1);
    pcSectionKind->addTab(picturePage, QString());
    vl->addWidget(pcSectionKind, 1);

    // Each keystroke copies the whole text into the current section and repaints all six boxes.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        TFooterHeaderSectionSettings* s = CurrentSection();
        if (!s || ISLoadingValues)
            return;
        s->Text = Memo1->toPlainText();
        DrawSectionPreviews();
    });
    connect(pcSectionKind, &QTabWidget::currentChanged, this, [this](int index) {
        TFooterHeaderSectionSettings* s = CurrentSection();
        if (!s || ISLoadingValues)
            return;
        // Switching tabs switches the section between text and picture, keeping both its text and
        // its picture.
        s->IsImage = index == 1;
        DrawSectionPreviews();
    });
    connect(cbHdrFtrImageMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        TFooterHeaderSectionSettings* s = CurrentSection();
        if (!s || ISLoadingValues || index < 0)
            return;
        // The combo index is taken as the display mode, in the order LocalizeDlg lists the modes.
        s->ImageMode = static_cast<TFooterHeaderImageDisplayMode>(index);
        DrawSectionPreviews();
    });
    connect(bnSectionPicture, &QPushButton::clicked, this, [this] {
        QString file;
        // Nothing changes unless the file dialog returns a file.
        if (StandardDialogs::OpenFile(this, bnSectionPicture->text(), QString(), PictureFileFilter(), file))
            LoadSectionPicture(file);
    });
    connect(bnSectionPictureRemove, &QPushButton::clicked, this, [this] {
        TFooterHeaderSectionSettings* s = CurrentSection();
        if (!s)
            return;
        // After removal the section stays in picture mode with no picture, so its box shows only
        // its caption.
        s->IsImage = true;
        s->Picture.Clear();
        bnSectionPictureRemove->setEnabled(false);
        DrawSectionPreviews();
    });
    return page;
}

QWidget* TPageSetupDlg::BuildTitlePage()
{
    auto* page = new QWidget;
    auto* gl = new QGridLayout(page);
    auto [previewBox, pl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbTitlePreview"));
    lbTitlePreview = new QLabel(previewBox);
    lbTitlePreview->setMinimumHeight(80);
    lbTitlePreview->setAutoFillBackground(true);
    lbTitlePreview->setWordWrap(true);
    pl->addWidget(lbTitlePreview);
    gl->addWidget(previewBox, 0, 0, 1, 2);
    // The title's editor takes grid row 1 and always edits the title's own font, colour and
    // alignments.
    Memo2 = AddTextEditor(
        page, gl, 1, QStringLiteral("Title"),
        [this] {
            return TTextFormat{&FTitleLocal->Font, &FTitleLocal->Color, &FTitleLocal->HorzAlignment,
                               &FTitleLocal->VertAlignment};
        },
        [this] {
            // The memo takes the title font so the typed text looks as it will print.
            Memo2->setFont(FTitleLocal->Font.ToQFont());
            DrawTitlePreview();
        });
    gl->setRowStretch(3, 1);
    cbTitleOnEachPage = new QCheckBox(page);
    gl->addWidget(cbTitleOnEachPage, 4, 0, 1, 2);
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
        if (ISLoadingValues)
            return;
        FTitleLocal->Text = Memo2->toPlainText();
        DrawTitlePreview();
    });
    connect(cbTitleOnEachPage, &QCheckBox::toggled, this, [this](bool on) {
        // The check box writes straight into the title copy.
        if (!ISLoadingValues)
            FTitleLocal->TitleOnEachPage = on;
    });
    return page;
}

QWidget* TPageSetupDlg::BuildGanttChartPage()
{
    auto* page = new QWidget;
    auto* gl = new QGridLayout(page);
    auto [breaks, bl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbBreaks"));
    cbRowPageBreak = new QCheckBox(breaks);
    cbColumnPageBreak = new QCheckBox(breaks);
    cbShowTimeScaleAtBottom = new QCheckBox(breaks);
    cbHeaderOnEachPage = new QCheckBox(breaks);
    for (QCheckBox* c : {cbRowPageBreak, cbColumnPageBreak, cbShowTimeScaleAtBottom, cbHeaderOnEachPage})
        bl->addWidget(c);
    gl->addWidget(breaks, 0, 0);

    auto [range, rl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbTimeRange"));
    cbTimeRangeAuto = new QRadioButton(range);
    cbTimeRangeDefined = new QRadioButton(range);
    auto* radios = new QHBoxLayout;
    radios->addWidget(cbTimeRangeAuto);
    radios->addWidget(cbTimeRangeDefined);
    rl->addLayout(radios);
    gbTimeRangeDays = new QGroupBox(range);
    auto* dl = new QGridLayout(gbTimeRangeDays);
    peTimeRangeAdditionalDaysLeft = new TSpinEdit(gbTimeRangeDays, 0, 9999);
    peTimeRangeAdditionalDaysRight = new TSpinEdit(gbTimeRangeDays, 0, 9999);
    // Two rows of caption, spin field and unit label, for the days added on the left and on the
    // right.
    for (int i = 0; i < 2; ++i)
        AddRow(dl, i,
               {NewCaption(gbTimeRangeDays, i == 0 ? QStringLiteral("lbDaysLeft") : QStringLiteral("lbDaysRight")),
                i == 0 ? peTimeRangeAdditionalDaysLeft : peTimeRangeAdditionalDaysRight,
                NewCaption(gbTimeRangeDays, QStringLiteral("lbDaysUnit%1").arg(i))});
    rl->addWidget(gbTimeRangeDays);
    gbTimeRangeDates = new QGroupBox(range);
    auto* el = new QGridLayout(gbTimeRangeDates);
    deTimeRangeStart = new TDateEdit(gbTimeRangeDates);
    deTimeRangeEnd = new TDateEdit(gbTimeRangeDates);
    AddRow(el, 0, {NewCaption(gbTimeRangeDates, QStringLiteral("lbStart")), deTimeRangeStart});
    AddRow(el, 1, {NewCaption(gbTimeRangeDates, QStringLiteral("lbEnd")), deTimeRangeEnd});
    rl->addWidget(gbTimeRangeDates);
    rl->addStretch(1);
    gl->addWidget(range, 1, 0);
    // Only the automatic radio is connected; since the two radios exclude each other, its toggled
    // fires on either choice.
    connect(cbTimeRangeAuto, &QRadioButton::toggled, this, [this] { UpdateTimeRangeGroups(); });

    auto [columns, cl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbColumns"));
    // Filled with column captions by ShowPrintPreviewOptions and read back by caption.
    clbColumns = new QListWidget(columns);
    cl->addWidget(clbColumns);
    gl->addWidget(columns, 0, 1, 2, 1);

    auto [misc, xl] = NewGroup<QVBoxLayout>(page, QStringLiteral("gbMisc"));
    cbPrintFixedBarLabels = new QCheckBox(misc);
    cbPrintConnections = new QCheckBox(misc);
    xl->addWidget(cbPrintFixedBarLabels);
    xl->addWidget(cbPrintConnections);
    gl->addWidget(misc, 2, 0, 1, 2);
    return page;
}

QWidget* TPageSetupDlg::BuildOverlayPage()
{
    auto* page = new QWidget;
    auto* gl = new QGridLayout(page);
    gl->addWidget(NewCaption(page, QStringLiteral("lbImages")), 0, 0);
    lbOverlayImages = new QListWidget(page);
    gl->addWidget(lbOverlayImages, 1, 0, 4, 1);
    bnOverlayAdd = new QPushButton(page);
    bnOverlayDelete = new QPushButton(page);
    bnOverlayDeleteAll = new QPushButton(page);
    bnOverlayChange = new QPushButton(page);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {bnOverlayAdd, bnOverlayDelete, bnOverlayDeleteAll, bnOverlayChange})
        buttons->addWidget(b);
    buttons->addStretch(1);
    gl->addLayout(buttons, 1, 1, 4, 1);
    prOverlayImagePreview = NewPicturePreview(page);
    gl->addWidget(prOverlayImagePreview, 1, 2, 2, 1);

    gbOverlayProperties = new QGroupBox(page);
    auto* pl = new QGridLayout(gbOverlayProperties);
    cbOverlayAutoAlignTo = new QRadioButton(gbOverlayProperties);
    cbAlignTo = new QRadioButton(gbOverlayProperties);
    cbOverlayAlignTo = new QComboBox(gbOverlayProperties);
    // Four empty items captioned by LocalizeDlg; OverlayPropertyChanged stores the item index as
    // the anchor mode.
    cbOverlayAlignTo->addItems({QString(), QString(), QString(), QString()});
    // Overlay height and width run from 1 to 300 mm.
    seOverlayHeight = new TSpinEdit(gbOverlayProperties, 1, 300);
    seOverlayWidth = new TSpinEdit(gbOverlayProperties, 1, 300);
    cbOverlayProportional = new QCheckBox(gbOverlayProperties);
    cbOverlayAutoSize = new QCheckBox(gbOverlayProperties);
    pl->addWidget(NewCaption(gbOverlayProperties, QStringLiteral("lbAnchor")), 0, 0);
    pl->addWidget(cbOverlayAutoAlignTo, 0, 1, 1, 2);
    pl->addWidget(cbAlignTo, 1, 1);
    pl->addWidget(cbOverlayAlignTo, 1, 2);
    AddRow(pl, 2, {NewCaption(gbOverlayProperties, QStringLiteral("lbOverlayWidth")), seOverlayWidth});
    AddRow(pl, 3, {NewCaption(gbOverlayProperties, QStringLiteral("lbOverlayHeight")), seOverlayHeight});
    pl->addWidget(cbOverlayProportional, 4, 0, 1, 3);
    pl->addWidget(cbOverlayAutoSize, 5, 0, 1, 3);
    gl->addWidget(gbOverlayProperties, 3, 2, 2, 1);
    gl->setColumnStretch(0, 1);
    gl->setColumnStretch(2, 1);
    gl->setRowStretch(4, 1);

    connect(lbOverlayImages, &QListWidget::currentRowChanged, this, [this](int row) {
        // A negative row, as when the list is cleared, selects nothing.
        if (!ISLoadingValues && row >= 0)
            ShowOverlayImage(row);
    });
    connect(bnOverlayAdd, &QPushButton::clicked, this, [this] {
        QString file;
        if (StandardDialogs::OpenFile(this, Res(TResId::rsPsAdd), QString(),
                                        PictureFileFilter(true), file))
            AddOverlayFile(file);
    });
    connect(bnOverlayChange, &QPushButton::clicked, this, [this] {
        QString file;
        // Changing asks for a file only while an entry is chosen, and offers no legend files,
        // unlike adding.
        if (CurImgID >= 0 &&
            StandardDialogs::OpenFile(this, Res(TResId::rsPsModify), QString(),
                                        PictureFileFilter(), file))
            ChangeOverlayFile(file);
    });
    connect(bnOverlayDelete, &QPushButton::clicked, this, [this] { DeleteOverlay(); });
    connect(bnOverlayDeleteAll, &QPushButton::clicked, this, [this] { DeleteAllOverlays(); });
    // Every property control goes through OverlayPropertyChanged, which writes the whole set into
    // the current entry.
    auto changed = [this] { OverlayPropertyChanged(); };
    connect(cbOverlayAutoAlignTo, &QRadioButton::toggled, this, changed);
    connect(cbOverlayAlignTo, &QComboBox::currentIndexChanged, this, changed);
    connect(seOverlayHeight, &QSpinBox::valueChanged, this, changed);
    connect(seOverlayWidth, &QSpinBox::valueChanged, this, changed);
    connect(cbOverlayProportional, &QCheckBox::toggled, this, changed);
    connect(cbOverlayAutoSize, &QCheckBox::toggled, this, changed);
    return page;
}

QWidget* TPageSetupDlg::BuildBorderBackgroundPage()
{
    auto* page = new QWidget;
    auto* vl = new QVBoxLayout(page);
    auto [border, bl] = NewGroup<QGridLayout>(page, QStringLiteral("gbBorder"));
    cbShowBorder = new QCheckBox(border);
    seBorderWidth = new TSpinEdit(border, 0, 300);
    spBorderColor = NewSwatch(border);
    bnBorderColor = new QPushButton(border);
    bl->addWidget(cbShowBorder, 0, 0, 1, 3);
    AddRow(bl, 1, {NewCaption(border, QStringLiteral("lbBorderWidth")), seBorderWidth});
    AddRow(bl, 2, {NewCaption(border, QStringLiteral("lbBorderColor")), spBorderColor, bnBorderColor});
    bl->setColumnStretch(3, 1);
    vl->addWidget(border);
    connect(cbShowBorder, &QCheckBox::toggled, this, [this] { UpdateBorderControls(); });
    // The modify button opens the swatch's own colour picker.
    connect(bnBorderColor, &QPushButton::clicked, spBorderColor, [this] { spBorderColor->PickColor(); });

    auto [background, gl] = NewGroup<QGridLayout>(page, QStringLiteral("gbBackground"));
    cbNoBackground = new QRadioButton(background);
    cbFillBackground = new QRadioButton(background);
    cbFillPicture = new QRadioButton(background);
    spBackgroundColor = NewSwatch(background);
    bnBackgroundColor = new QPushButton(background);
    previewBackgroundImage = NewPicturePreview(background);
    bnBackgroundPicture = new QPushButton(background);
    bnBackgroundPictureClear = new QPushButton(background);
    gl->addWidget(cbNoBackground, 0, 0);
    AddRow(gl, 1, {cbFillBackground, spBackgroundColor, bnBackgroundColor});
    gl->addWidget(cbFillPicture, 2, 0);
    gl->addWidget(previewBackgroundImage, 2, 1, 2, 1);
    gl->addWidget(bnBackgroundPicture, 2, 2);
    gl->addWidget(bnBackgroundPictureClear, 3, 2, Qt::AlignTop);
    gl->setColumnStretch(3, 1);
    vl->addWidget(background);
    vl->addStretch(1);
    // Picking a background colour also chooses colour filling.
    connect(spBackgroundColor, &TColorSwatch::ColorPicked, this, [this] { cbFillBackground->setChecked(true); });
    connect(bnBackgroundColor, &QPushButton::clicked, spBackgroundColor, [this] { spBackgroundColor->PickColor(); });
    connect(bnBackgroundPicture, &QPushButton::clicked, this, [this] {
        QString file;
        if (!StandardDialogs::OpenFile(this, bnBackgroundPicture->text(), QString(),
                                         PictureFileFilter(), file))
            return;
        TPicture picture;
        // The picture is read first; an unreadable file leaves the preview and the radio choice as
        // they were.
        if (!picture.LoadFromFile(file)) {
            MessageDlg(Res(TResId::rsPsPictureUnreadable).arg(file), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
            return;
        }
        cbFillPicture->setChecked(true);
        previewBackgroundImage->SetPicture(picture);
    });
    connect(bnBackgroundPictureClear, &QPushButton::clicked, this,
            [this] { previewBackgroundImage->SetPicture(TPicture()); });
    return page;
}

void TPageSetupDlg::LocalizeDlg()
{
    using enum TResId;
    setWindowTitle(Res(rsPpPageSetup));
    // Tab captions in the order the tabs were added.
    const TResId tabs[6] = {rsPsPrintSettings, rsPsHeaderFooter,    rsPsTitleTab,
                            rsPsGanttChart,    rsPrintLegendImages, rsPsBorderBackground};
    for (int i = 0; i < 6; ++i)
        PageControl->setTabText(i, Res(tabs[i]));

    // Group boxes, labels and buttons found by their names.
    const std::pair<const char*, TResId> named[] = {
        // Print settings.
        {"gbPrinter", rsPsPrinterAndFormat}, {"lbFormat", rsPsFormat}, {"lbOrientation", rsPsOrientation},
        {"gbScaling", rsPsScaling}, {"lbPercent", rsPsPercentOfNormal}, {"lbPagesWidth", rsPpPageWidths},
        {"lbPagesHeight", rsPpPageHeights}, {"gbMargins", rsPsMargins}, {"gbPreview", rsPsPreview},
        {"lbMargin1", rsPsHeader}, {"lbMargin2", rsPsTitle}, {"lbMargin3", rsPsTop}, {"lbMargin4", rsPsBottom},
        {"lbMargin5", rsPsFooter}, {"lbMargin6", rsPsLeft}, {"lbMargin7", rsPsRight},
        // Header and footer.
        {"bnSectionFont", rsPsFont}, {"bnSectionColor", rsPsSectionBackground}, {"gbAutoTexts", rsPsAutoTextFields},
        {"lbImageMode", rsPsViewMode},
        // Title.
        {"gbTitlePreview", rsPsTitlePreview}, {"bnTitleFont", rsPsFont}, {"bnTitleColor", rsPsSectionBackground},
        // Gantt chart.
        {"gbBreaks", rsPsBreaks}, {"gbTimeRange", rsPsTimeRange}, {"lbDaysLeft", rsPsLeft}, {"lbDaysRight", rsPsRight},
        {"lbDaysUnit0", rsPsDays}, {"lbDaysUnit1", rsPsDays}, {"lbStart", rsPsStart}, {"lbEnd", rsPsEnd},
        {"gbColumns", rsPsColumnsOnEachPage}, {"gbMisc", rsPsMisc},
        // Overlay pictures.
        {"lbImages", rsPsImages}, {"lbAnchor", rsPpAnchor}, {"lbOverlayHeight", rsPsHeight},
        {"lbOverlayWidth", rsPsWidth},
        // Frame and background.
        {"gbBorder", rsPsBorder}, {"lbBorderWidth", rsPsWidth}, {"lbBorderColor", rsPsColor},
        {"gbBackground", rsPsBackground}};
    // Each name is tried as a group box, then a label, then a button; a name that matches none is
    // skipped.
    for (const auto& [name, id] : named) {
        const QString objectName = QString::fromLatin1(name);
        if (auto* w = findChild<QGroupBox*>(objectName))
            w->setTitle(Res(id));
        else if (auto* l = findChild<QLabel*>(objectName))
            l->setText(Res(id));
        else if (auto* b = findChild<QAbstractButton*>(objectName))
            b->setText(Res(id));
    }

    const std::pair<QAbstractButton*, TResId> buttons[] = {
        // Print settings.
        {lbSetupPrinter, rsPsSetupPrinter}, {chkPortrait, rsPpPortrait}, {chkLandscape, rsPpLandscape},
        {chkFitToPage, rsPpFitToPage}, {chkZoom, rsPpScaleTo}, {chkFitToPageWidths, rsPpAdjustTo},
        {chkFitToPageHeights, rsPpAdjustTo},
        // Header and footer.
        {bnSectionPicture, rsPsChoose}, {bnSectionPictureRemove, rsPsRemove},
        // Title.
        {cbTitleOnEachPage, rsPsTitleOnEachPage},
        // Gantt chart.
        {cbRowPageBreak, rsPsAvoidRowBreak}, {cbColumnPageBreak, rsPsAvoidColumnBreak},
        {cbShowTimeScaleAtBottom, rsPsTimeScaleBelow}, {cbHeaderOnEachPage, rsPsHeaderOnEachPage},
        {cbTimeRangeAuto, rsPsTimeRangeAll}, {cbTimeRangeDefined, rsPsTimeRangeDefined},
        {cbPrintFixedBarLabels, rsPsPrintFixed}, {cbPrintConnections, rsPsPrintConnections},
        // Overlay pictures.
        {bnOverlayAdd, rsPsAdd}, {bnOverlayDelete, rsPsDelete}, {bnOverlayDeleteAll, rsPsDeleteAll},
        {bnOverlayChange, rsPsModify}, {cbOverlayAutoAlignTo, rsPpAutoAnchor}, {cbAlignTo, rsPsAlign},
        {cbOverlayProportional, rsPsProportional}, {cbOverlayAutoSize, rsPsAutoSize},
        // Frame and background.
        {cbShowBorder, rsPsPrintBorder}, {bnBorderColor, rsPsModify}, {cbNoBackground, rsPsNone},
        {cbFillBackground, rsPsColor}, {cbFillPicture, rsPsBackgroundImage}, {bnBackgroundColor, rsPsModify},
        {bnBackgroundPicture, rsPsModify}, {bnBackgroundPictureClear, rsPsRemove}};
    for (const auto& [button, id] : buttons)
        button->setText(Res(id));

    const TResId sections[6] = {rsPsHeaderLeft, rsPsHeaderCenter, rsPsHeaderRight,
                                rsPsFooterLeft, rsPsFooterCenter, rsPsFooterRight};
    // Section box captions in tag order, header left to footer right.
    for (int i = 0; i < 6; ++i)
        SectionBoxes[static_cast<size_t>(i)]->Caption = Res(sections[i]);
    pcSectionKind->setTabText(0, Res(rsPsText));
    pcSectionKind->setTabText(1, Res(rsPsImage));
    {
        // The list is rebuilt with signals blocked, so clearing it writes no mode into the current
        // section and the former choice comes back; an index of -1 becomes 0.
        const QSignalBlocker block(cbHdrFtrImageMode);
        const int index = cbHdrFtrImageMode->currentIndex();
        cbHdrFtrImageMode->clear();
        cbHdrFtrImageMode->addItems({Res(rsPsStretch), Res(rsPsAlign), Res(rsPsTile)});
        cbHdrFtrImageMode->setCurrentIndex(std::max(index, 0));
    }
    gbTimeRangeDays->setTitle(Res(rsPsAdditionalDays));
    gbOverlayProperties->setTitle(Res(rsPsProperties));
    // Item i is the anchor OverlayPropertyChanged stores as mode i.
    const TResId anchors[4] = {rsPpTopLeft, rsPpTopRight, rsPpBottomRight, rsPpBottomLeft};
    for (int i = 0; i < 4; ++i)
        cbOverlayAlignTo->setItemText(i, Res(anchors[i]));
}

void TPageSetupDlg::FillPrinters()
{
    // The guard is saved and restored, so a call from ShowPrintPreviewOptions leaves it set.
    const bool loading = ISLoadingValues;
    ISLoadingValues = true;
    FillPrinterCombo(cbPrinters, FPrinterName);
    if (cbPrinters->currentIndex() < 0 && cbPrinters->count() > 0) {
        // An unknown name prints to the PDF file, which the list names last.
        cbPrinters->setCurrentIndex(cbPrinters->count() - 1);
        FPrinterName = cbPrinters->currentData().toString();
    }
    FillPaperCombo(cbPaperformats, FPrinterName, FPaperformat);
    // A paper the printer does not list falls back to A4 when offered, else to the first format.
    if (cbPaperformats->currentIndex() < 0 && cbPaperformats->count() > 0) {
        const int a4 = cbPaperformats->findText(QStringLiteral("A4"));
        cbPaperformats->setCurrentIndex(a4 >= 0 ? a4 : 0);
    }
    // FPaperformat takes the combo's text, so it names a listed format, or is empty when there are
    // none.
    FPaperformat = cbPaperformats->currentText();
    // Under the guard the radios' toggled handlers do nothing.
    chkPortrait->setChecked(FOrientation == TPrinterOrientation::poPortrait);
    chkLandscape->setChecked(FOrientation == TPrinterOrientation::poLandscape);
    ISLoadingValues = loading;
}

void TPageSetupDlg::SelectPrinter(const QString& AName)
{
    // A new printer can change the paper list and the page size, so FillPrinters, the preview and
    // the margin ranges follow.
    FPrinterName = AName;
    FillPrinters();
    Image12->PageMM = PageSizeMM();
    Image12->update();
    ApplyMarginLimits();
}

void TPageSetupDlg::SelectPaper(const QString& APaper)
{
    // A new paper changes the page size and so the preview and margin ranges.
    FPaperformat = APaper;
    FillPrinters();
    Image12->PageMM = PageSizeMM();
    Image12->update();
    ApplyMarginLimits();
}

void TPageSetupDlg::SelectOrientation(TPrinterOrientation AOrientation)
{
    // Turning the page swaps width and height for the preview and the margin ranges.
    FOrientation = AOrientation;
    FillPrinters();
    Image12->PageMM = PageSizeMM();
    Image12->update();
    ApplyMarginLimits();
}

TPoint TPageSetupDlg::PageSizeMM() const
{
    // The printable surface of the chosen printer, paper and orientation.
    static std::map<std::tuple<QString, QString, int>, TPoint> cache;
    const auto key = std::make_tuple(FPrinterName, FPaperformat, static_cast<int>(FOrientation));
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    QPrinter printer;
    TPrintPreviewOptions probe;
    probe.PrinterName = FPrinterName;
    probe.Paperformat = FPaperformat;
    probe.Printer_Orientation = FOrientation;
    SetupPrinter(printer, probe);
    const TPoint size = GetPageSizeMM(GetDeviceCaps(printer));
    cache[key] = size;
    return size;
}

void TPageSetupDlg::ShowPrintPreviewOptions(const TPrintPreviewOptions* O)
{
    // The guard stays set while the controls are filled, so no handler writes back into the
    // options being shown.
    ISLoadingValues = true;
    FPrinterName = O->PrinterName;
    FPaperformat = O->Paperformat;
    FOrientation = O->Printer_Orientation;
    FillPrinters();
    ISLoadingValues = true;

    // Values in the order of seMargins.
    const int margins[MarginFieldCount] = {O->MarginHeaderMM, O->MarginTitleMM,  O->MarginTopMM,
                                           O->MarginBottomMM, O->MarginFooterMM, O->MarginLeftMM,
                                           O->MarginRightMM};
    for (int i = 0; i < MarginFieldCount; ++i)
        seMargins[static_cast<size_t>(i)]->setValue(margins[i]);

    // Fit to page only when neither page-count mode is set; zoom when none of the three is; pages
    // across wins when both page counts are set.
    chkFitToPage->setChecked(O->FitToPage && !O->ScaleToPagesWidth && !O->ScaleToPagesHeight);
    chkZoom->setChecked(!O->FitToPage && !O->ScaleToPagesWidth && !O->ScaleToPagesHeight);
    if (O->ScaleToPagesWidth)
        chkFitToPageWidths->setChecked(true);
    else if (O->ScaleToPagesHeight)
        chkFitToPageHeights->setChecked(true);
    edPagesWidth->setValue(O->ScaleToPageWidthCount);
    edPagesHeight->setValue(O->ScaleToPageHeightCount);
    // Zoom is stored as a factor and shown as a percentage in the user's locale: 1.5 is shown as
    // "150".
    edPrintZoom->setText(QLocale().toString(O->Zoom * 100, 'g', 6));

    FHeaderLocal->Assign(&O->Header);
    FFooterLocal->Assign(&O->Footer);
    FTitleLocal->Assign(&O->Title);
    FOverlayImagesLocal->Assign(&O->OverlayImages);
    FBackgroundLocal->Assign(&O->Background);
    // No background when neither flag is set; when both are, the picture radio, checked last,
    // wins.
    cbNoBackground->setChecked(!O->Background.UseColor && !O->Background.UsePicture);
    if (O->Background.UseColor)
        cbFillBackground->setChecked(true);
    if (O->Background.UsePicture)
        cbFillPicture->setChecked(true);
    spBackgroundColor->SetColor(O->Background.Color);
    previewBackgroundImage->SetPicture(O->Background.Picture);

    cbRowPageBreak->setChecked(O->PageBreak);
    cbColumnPageBreak->setChecked(O->ColumnBreak);
    cbShowTimeScaleAtBottom->setChecked(O->ShowTimeScaleAtBottom);
    cbTimeRangeAuto->setChecked(O->GanttRangeAuto);
    cbTimeRangeDefined->setChecked(!O->GanttRangeAuto);
    peTimeRangeAdditionalDaysLeft->setValue(O->GanttRangeAutoDaysLeft);
    peTimeRangeAdditionalDaysRight->setValue(O->GanttRangeAutoDaysRight);
    deTimeRangeStart->setDate(ToQDate(O->GanttRangeStart));
    deTimeRangeEnd->setDate(ToQDate(O->GanttRangeEnd));
    UpdateTimeRangeGroups();

    // The columns list is rebuilt from the chart: the indicator column if visible, then each
    // visible column, checked when its caption is among the saved ColumnsOnEachPage; captions are
    // the key, so two columns with one caption share an answer.
    clbColumns->clear();
    auto addColumn = [this, O](const QString& caption) {
        auto* item = new QListWidgetItem(caption, clbColumns);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(O->ColumnsOnEachPage().contains(caption) ? Qt::Checked : Qt::Unchecked);
    };
    if (FGanttChart) {
        if (FGanttChart->IndicatorColumn()->Visible())
            addColumn(FGanttChart->IndicatorColumn()->Caption());
        for (int i = 0; i < FGanttChart->Columns()->Count(); ++i)
            if (FGanttChart->Columns()->Items(i)->Visible())
                addColumn(FGanttChart->Columns()->Items(i)->Caption());
    }

    // After the list is rebuilt the first overlay is shown, or the editors are reset when there is
    // none.
    RebuildOverlayList();
    if (FOverlayImagesLocal->Count() == 0)
        ShowOverlayImage(-1);
    else
        ShowOverlayImage(0);
    ISLoadingValues = true;

    cbHeaderOnEachPage->setChecked(O->HeaderOnEachPage);
    cbPrintFixedBarLabels->setChecked(O->PrintFixedLabel);
    cbPrintConnections->setChecked(O->PrintConnections);
    // The border controls are set after the guard is lifted; their handler only enables or
    // disables the width and colour controls.
    ISLoadingValues = false;

    cbShowBorder->setChecked(O->BorderVisible);
    seBorderWidth->setValue(O->BorderWidth);
    spBorderColor->SetColor(O->BorderColor);
    UpdateBorderControls();
    // The dialog opens on the print settings tab with the header's left section chosen.
    PageControl->setCurrentIndex(tsPrintSettings);
    SelectSection(1);
    Image12->PageMM = PageSizeMM();
    // The preview copies the margins after the fields hold their values.
    for (int i = 0; i < MarginFieldCount; ++i)
        Image12->Margins[static_cast<size_t>(i)] = seMargins[static_cast<size_t>(i)]->value();
    Image12->update();
    ShowTitleEditors();
    DrawSectionPreviews();
}

void TPageSetupDlg::GetPrintPreviewOptions(TPrintPreviewOptions* O) const
{
    O->FitToPage = chkFitToPage->isChecked();
    bool ok = false;
    // Read in the user's locale, the way ShowPrintPreviewOptions writes it: "150" gives 1.5, "0.1"
    // is raised to 0.25 and gives 0.0025, and text that does not parse gives 1.0.
    const double zoom = QLocale().toDouble(edPrintZoom->text().trimmed(), &ok);
    // The zooms the preview's own field takes, 0.25 to 500 %; "nan" and "inf", which the
    // reader takes, are no zoom.
    O->Zoom = ok && std::isfinite(zoom) ? std::clamp(zoom, 0.25, 500.0) / 100.0 : 1.0;
    O->ScaleToPagesWidth = chkFitToPageWidths->isChecked();
    O->ScaleToPagesHeight = chkFitToPageHeights->isChecked();
    O->ScaleToPageWidthCount = edPagesWidth->value();
    O->ScaleToPageHeightCount = edPagesHeight->value();
    O->MarginHeaderMM = MarginField(TMarginField::Header)->value();
    O->MarginTitleMM = MarginField(TMarginField::Title)->value();
    O->MarginTopMM = MarginField(TMarginField::Top)->value();
    O->MarginBottomMM = MarginField(TMarginField::Bottom)->value();
    O->MarginFooterMM = MarginField(TMarginField::Footer)->value();
    O->MarginLeftMM = MarginField(TMarginField::Left)->value();
    O->MarginRightMM = MarginField(TMarginField::Right)->value();
    // FBackgroundLocal is written although the method is const, since the unique_ptr's pointee is
    // not const; the copy is filled from the controls before it is assigned out.
    FBackgroundLocal->UseColor = cbFillBackground->isChecked();
    FBackgroundLocal->Color = spBackgroundColor->Color();
    FBackgroundLocal->UsePicture = cbFillPicture->isChecked();
    FBackgroundLocal->Picture = previewBackgroundImage->Picture();
    O->Header.Assign(FHeaderLocal.get());
    O->Footer.Assign(FFooterLocal.get());
    O->Title.Assign(FTitleLocal.get());
    O->OverlayImages.Assign(FOverlayImagesLocal.get());
    O->Background.Assign(FBackgroundLocal.get());
    O->PageBreak = cbRowPageBreak->isChecked();
    O->ColumnBreak = cbColumnPageBreak->isChecked();
    O->ShowTimeScaleAtBottom = cbShowTimeScaleAtBottom->isChecked();
    O->GanttRangeAuto = cbTimeRangeAuto->isChecked();
    O->GanttRangeAutoDaysLeft = peTimeRangeAdditionalDaysLeft->value();
    O->GanttRangeAutoDaysRight = peTimeRangeAdditionalDaysRight->value();
    O->GanttRangeStart = FromQDate(deTimeRangeStart->date());
    O->GanttRangeEnd = FromQDate(deTimeRangeEnd->date());
    O->BorderVisible = cbShowBorder->isChecked();
    O->BorderWidth = seBorderWidth->value();
    O->BorderColor = spBorderColor->Color();
    // Only checked captions are saved.
    QStringList columns;
    for (int i = 0; i < clbColumns->count(); ++i)
        if (clbColumns->item(i)->checkState() == Qt::Checked)
            columns << clbColumns->item(i)->text();
    O->SetColumnsOnEachPage(columns);
    O->HeaderOnEachPage = cbHeaderOnEachPage->isChecked();
    O->PrintFixedLabel = cbPrintFixedBarLabels->isChecked();
    O->PrintConnections = cbPrintConnections->isChecked();
    // The printer choice travels with the settings, so that the preview keeps it.
    GetPrinterChoice(O);
}

void TPageSetupDlg::GetPrinterChoice(TPrintPreviewOptions* O) const
{
    O->PrinterName = FPrinterName;
    O->Paperformat = FPaperformat;
    O->Printer_Orientation = FOrientation;
}

void TPageSetupDlg::FocusSection(int ASectionID, int AParamID)
{
    // IDs 1 .. 6 are the header and footer sections, 7 the title, 8 an overlay whose index is
    // AParamID; other IDs do nothing. The memo focus waits for showEvent through the flags.
    if (ASectionID >= 1 && ASectionID <= 6) {
        SelectSection(ASectionID);
        PageControl->setCurrentIndex(tsHeaderFooter);
        FFocusHeaderFooterText = true;
    } else if (ASectionID == 7) {
        PageControl->setCurrentIndex(tsTitle);
        FFocusTitleText = true;
    } else if (ASectionID == 8) {
        PageControl->setCurrentIndex(tsOverlays);
        // An overlay index outside the list leaves the selection as it is.
        if (AParamID >= 0 && AParamID < lbOverlayImages->count()) {
            lbOverlayImages->setCurrentRow(AParamID);
            ShowOverlayImage(AParamID);
        }
    }
}

int TPageSetupDlg::ActivePage() const
{
    return PageControl->currentIndex();
}

void TPageSetupDlg::SetActivePage(int AIndex)
{
    PageControl->setCurrentIndex(AIndex);
}

void TPageSetupDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The section memo gets the focus only while the section is in text mode.
    if (FFocusHeaderFooterText && pcSectionKind->currentIndex() == 0) {
        Memo1->setFocus();
        Memo1->selectAll();
    }
    if (FFocusTitleText) {
        Memo2->setFocus();
        Memo2->selectAll();
    }
}

// --- Margins -----------------------------------------------------------------------------

void TPageSetupDlg::MarginChanged()
{
    // The preview follows every change, even during loading; the limits apply only after a change
    // outside loading, and FMarginLimitsActive then stays on.
    for (int i = 0; i < MarginFieldCount; ++i)
        Image12->Margins[static_cast<size_t>(i)] = seMargins[static_cast<size_t>(i)]->value();
    Image12->update();
    if (ISLoadingValues)
        return;
    FMarginLimitsActive = true;
    ApplyMarginLimits();
}

void TPageSetupDlg::ApplyMarginLimits()
{
    // Until a margin is changed by the user, the stored values are shown without limits.
    if (!FMarginLimitsActive || ISLoadingValues)
        return;
    TMarginValues values;
    for (int i = 0; i < MarginFieldCount; ++i)
        values[static_cast<size_t>(i)] = seMargins[static_cast<size_t>(i)]->value();
    const TMarginLimits limits = MarginLimits(values, PageSizeMM());
    // The guard stops setRange and setValue from re-entering MarginChanged through valueChanged
    // and looping.
    ISLoadingValues = true;
    for (int i = 0; i < MarginFieldCount; ++i) {
        QSpinBox* spin = seMargins[static_cast<size_t>(i)];
        const TMarginLimit& l = limits[static_cast<size_t>(i)];
        // A field whose limit is not enabled is pinned to its minimum and disabled.
        if (l.Enabled()) {
            spin->setRange(l.Min, l.Max);
            spin->setEnabled(true);
        } else {
            spin->setRange(l.Min, l.Min);
            spin->setValue(l.Min);
            spin->setEnabled(false);
        }
    }
    ISLoadingValues = false;
    // Read again, since setRange may have moved values into their new ranges.
    for (int i = 0; i < MarginFieldCount; ++i)
        Image12->Margins[static_cast<size_t>(i)] = seMargins[static_cast<size_t>(i)]->value();
    Image12->update();
}

// The guides draw the page as it prints, its left margin at the left in every language; the
// left and right fields stay beside the lines they edit, so a layout that mirrors the columns
// (right to left) gets them in swapped columns.
void TPageSetupDlg::PlaceSideMargins()
{
    // The margins group box's direction decides whether the columns are mirrored.
    const bool mirrored = Image4->parentWidget()->isRightToLeft();
    for (int side = 0; side < 2; ++side) {
        QLayout* cell = FSideMarginCells[static_cast<size_t>(side)];
        // Removing the cell and clearing its parent lets addLayout take it again in its new
        // column.
        FMarginGrid->removeItem(cell);
        cell->setParent(nullptr);
        // The left cell goes to column 0 and the right to column 2, swapped when the layout is
        // mirrored.
        FMarginGrid->addLayout(cell, 3, (side == 0) != mirrored ? 0 : 2);
    }
}

bool TPageSetupDlg::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The group box, watched since construction, reports direction changes here.
    if (AEvent->type() == QEvent::LayoutDirectionChange && AObject == Image4->parentWidget())
        PlaceSideMargins();
    if (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut) {
        // Only the margin fields carry a Tag; other watched objects leave the guides alone.
        const QVariant tag = AObject->property("Tag");
        if (tag.isValid()) {
            // Focus out clears the highlight, so at most one line is highlighted.
            Image4->Highlighted = AEvent->type() == QEvent::FocusIn ? tag.toInt() : 0;
            Image4->update();
        }
    }
    // The event always goes on; nothing is consumed here.
    return QDialog::eventFilter(AObject, AEvent);
}

// --- Header and footer -------------------------------------------------------------------

TFooterHeaderSectionSettings* TPageSetupDlg::CurrentSection() const
{
    // Sections 1 .. 3 are the header's left, centre and right, 4 .. 6 the footer's.
    switch (FCurrentSection) {
    case 1: return &FHeaderLocal->LeftSection;
    case 2: return &FHeaderLocal->CenterSection;
    case 3: return &FHeaderLocal->RightSection;
    case 4: return &FFooterLocal->LeftSection;
    case 5: return &FFooterLocal->CenterSection;
    case 6: return &FFooterLocal->RightSection;
    default: return nullptr;
    }
}

void TPageSetupDlg::SelectSection(int ASection)
{
    // A number outside 1 .. 6 leaves the selection as it is.
    if (ASection < 1 || ASection > 6)
        return;
    FCurrentSection = ASection;
    for (TPageSetupSectionBox* box : SectionBoxes)
        box->Selected = box->Tag == ASection;
    ShowSectionEditors();
    DrawSectionPreviews();
}

void TPageSetupDlg::ShowSectionEditors()
{
    TFooterHeaderSectionSettings* s = CurrentSection();
    if (!s)
        return;
    const bool loading = ISLoadingValues;
    // Filling the editors under the guard keeps the memo, tab and combo handlers from writing back
    // into the section.
    ISLoadingValues = true;
    Memo1->setPlainText(s->Text);
    pcSectionKind->setCurrentIndex(s->IsImage ? 1 : 0);
    cbHdrFtrImageMode->setCurrentIndex(static_cast<int>(s->ImageMode));
    bnSectionPictureRemove->setEnabled(!s->Picture.Empty());
    ISLoadingValues = loading;
}

void TPageSetupDlg::DrawSectionPreviews()
{
    // Pointers are handed out afresh on each call, since the section boxes hold no settings of
    // their own.
    const TFooterHeaderSectionSettings* sections[6] = {
        &FHeaderLocal->LeftSection, &FHeaderLocal->CenterSection, &FHeaderLocal->RightSection,
        &FFooterLocal->LeftSection, &FFooterLocal->CenterSection, &FFooterLocal->RightSection};
    for (int i = 0; i < 6; ++i) {
        TPageSetupSectionBox* box = SectionBoxes[static_cast<size_t>(i)];
        box->Section = sections[i];
        box->DarkPreview = FDarkPreviews;
        box->update();
    }
}

bool TPageSetupDlg::LoadSectionPicture(const QString& AFileName)
{
    TFooterHeaderSectionSettings* s = CurrentSection();
    if (!s)
        return false;
    TPicture picture;
    // An unreadable file leaves the section unchanged and returns false after the message.
    if (!picture.LoadFromFile(AFileName)) {
        MessageDlg(Res(TResId::rsPsPictureUnreadable).arg(AFileName), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    // Loading a picture also switches the section to picture mode.
    s->IsImage = true;
    s->Picture = picture;
    ShowSectionEditors();
    DrawSectionPreviews();
    return true;
}

void TPageSetupDlg::InsertAutoText(int ATag)
{
    // The memo's change stores the text.
    Memo1->insertPlainText(AutoTextField(ATag));
}

// --- Title -------------------------------------------------------------------------------

void TPageSetupDlg::ShowTitleEditors()
{
    const bool loading = ISLoadingValues;
    // The guard keeps the memo and check box handlers from writing the same values back.
    ISLoadingValues = true;
    Memo2->setPlainText(FTitleLocal->Text);
    Memo2->setFont(FTitleLocal->Font.ToQFont());
    cbTitleOnEachPage->setChecked(FTitleLocal->TitleOnEachPage);
    ISLoadingValues = loading;
    DrawTitlePreview();
}

TColor TPageSetupDlg::PreviewBackground(TColor AColor) const
{
    // Dark previews put every background on black.
    return FDarkPreviews ? clBlack : AColor;
}

void TPageSetupDlg::DrawTitlePreview()
{
    lbTitlePreview->setText(FTitleLocal->Text);
    lbTitlePreview->setFont(FTitleLocal->Font.ToQFont());
    lbTitlePreview->setAlignment(ToQtAlignment(FTitleLocal->HorzAlignment, FTitleLocal->VertAlignment));
    QPalette palette = lbTitlePreview->palette();
    // The label fills its background from the palette, as set when it was built.
    palette.setColor(QPalette::Window, ColorToQColor(PreviewBackground(FTitleLocal->Color)));
    palette.setColor(QPalette::WindowText,
                     TextPreviewColor(FTitleLocal->Font.Color, PreviewBackground(FTitleLocal->Color)));
    lbTitlePreview->setPalette(palette);
}

// --- Gantt chart, frame ------------------------------------------------------------------

void TPageSetupDlg::UpdateTimeRangeGroups()
{
    // Only one of the two groups shows: the days for the automatic range, the dates otherwise.
    gbTimeRangeDays->setVisible(cbTimeRangeAuto->isChecked());
    gbTimeRangeDates->setVisible(!cbTimeRangeAuto->isChecked());
}

void TPageSetupDlg::UpdateBorderControls()
{
    seBorderWidth->setEnabled(cbShowBorder->isChecked());
    spBorderColor->setEnabled(cbShowBorder->isChecked());
    bnBorderColor->setEnabled(cbShowBorder->isChecked());
}

// --- Overlay pictures --------------------------------------------------------------------

void TPageSetupDlg::RebuildOverlayList()
{
    const bool loading = ISLoadingValues;
    // Under the guard, clearing and refilling the list does not call ShowOverlayImage.
    ISLoadingValues = true;
    lbOverlayImages->clear();
    for (int i = 0; i < FOverlayImagesLocal->Count(); ++i)
        lbOverlayImages->addItem(FOverlayImagesLocal->Items(i)->DisplayName());
    ISLoadingValues = loading;
}

void TPageSetupDlg::ResetOverlayProperties()
{
    const bool loading = ISLoadingValues;
    ISLoadingValues = true;
    // CurImgID -1 makes OverlayPropertyChanged ignore the reset values.
    CurImgID = -1;
    prOverlayImagePreview->SetPicture(TPicture());
    cbOverlayAutoAlignTo->setChecked(true);
    cbOverlayAlignTo->setCurrentIndex(0);
    // The size fields start at 1, so QSpinBox keeps 0 at 1.
    seOverlayHeight->setValue(0);
    seOverlayWidth->setValue(0);
    cbOverlayProportional->setChecked(false);
    cbOverlayAutoSize->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{gbOverlayProperties, bnOverlayDelete, bnOverlayDeleteAll,
                                                      bnOverlayChange})
        w->setEnabled(false);
    ISLoadingValues = loading;
}

void TPageSetupDlg::ShowOverlayImage(int AIndex)
{
    // An index outside the list resets the editors instead.
    if (AIndex < 0 || AIndex >= FOverlayImagesLocal->Count()) {
        ResetOverlayProperties();
        return;
    }
    const bool loading = ISLoadingValues;
    ISLoadingValues = true;
    CurImgID = AIndex;
    const TOverlayImageEntity* e = FOverlayImagesLocal->Items(AIndex);
    // Under the guard, setting the row does not call back into ShowOverlayImage.
    lbOverlayImages->setCurrentRow(AIndex);
    for (QWidget* w : std::initializer_list<QWidget*>{gbOverlayProperties, bnOverlayDelete, bnOverlayDeleteAll,
                                                      bnOverlayChange})
        w->setEnabled(true);
    prOverlayImagePreview->SetPicture(e->Picture);
    cbOverlayAutoAlignTo->setChecked(e->AutoAlignTo);
    cbAlignTo->setChecked(!e->AutoAlignTo);
    cbOverlayAlignTo->setCurrentIndex(static_cast<int>(e->AlignTo));
    cbOverlayAlignTo->setEnabled(cbAlignTo->isChecked());
    seOverlayHeight->setValue(e->HeightMM);
    seOverlayWidth->setValue(e->WidthMM);
    // The proportional check box shows the entry's Stretched flag inverted.
    cbOverlayProportional->setChecked(!e->Stretched);
    cbOverlayAutoSize->setChecked(e->AutoScaleOptions.AutoScale);
    ISLoadingValues = loading;
}

void TPageSetupDlg::OverlayPropertyChanged()
{
    // The anchor combo follows the radio even while loading.
    cbOverlayAlignTo->setEnabled(cbAlignTo->isChecked());
    if (ISLoadingValues || CurImgID < 0 || CurImgID >= FOverlayImagesLocal->Count())
        return;
    TOverlayImageEntity* e = FOverlayImagesLocal->Items(CurImgID);
    e->AutoAlignTo = cbOverlayAutoAlignTo->isChecked();
    // The anchor is stored only when the explicit anchor is chosen; the automatic choice keeps the
    // last one.
    if (cbAlignTo->isChecked())
        e->AlignTo = static_cast<TOverlayAlignToMode>(std::max(cbOverlayAlignTo->currentIndex(), 0));
    // A size field shows its range; the entry keeps its own size until the field changes.
    if (seOverlayHeight->value() != std::clamp(e->HeightMM, seOverlayHeight->minimum(), seOverlayHeight->maximum()))
        e->HeightMM = seOverlayHeight->value();
    // With WidthMM 450 the field shows 300, and 450 clamped is also 300, so the entry keeps 450
    // until the field shows another value.
    if (seOverlayWidth->value() != std::clamp(e->WidthMM, seOverlayWidth->minimum(), seOverlayWidth->maximum()))
        e->WidthMM = seOverlayWidth->value();
    e->Stretched = !cbOverlayProportional->isChecked();
    e->AutoScaleOptions.AutoScale = cbOverlayAutoSize->isChecked();
}

bool TPageSetupDlg::AddOverlayFile(const QString& AFileName)
{
    // Read first: an unreadable file adds no entry.
    TPicture picture;
    std::shared_ptr<const QPicture> drawing;
    // The suffix is compared in upper case, so ".leg" and ".LEG" both load as legends.
    const QString suffix = QFileInfo(AFileName).suffix().toUpper();
    if (suffix == QLatin1String("LEG")) {
        // A missing legend file returns false without a message.
        if (!QFileInfo::exists(AFileName))
            return false;
        try {
            picture = LegendFileToPicture(AFileName, drawing);
        } catch (const ELegendFileError& error) {
            MessageDlg(error.Message, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
            return false;
        }
    } else if (!picture.LoadFromFile(AFileName)) {
        MessageDlg(Res(TResId::rsPsPictureUnreadable).arg(AFileName), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    // The entry is added only after the file was read.
    TOverlayImageEntity* e = FOverlayImagesLocal->Add();
    e->Picture = picture;
    e->Drawing = drawing;
    e->Caption = QFileInfo(AFileName).fileName();
    e->WidthMM = NewOverlayWidthMM;
    e->HeightMM = OverlayHeightForWidth(picture, NewOverlayWidthMM);
    // New entries start with automatic scaling on.
    e->AutoScaleOptions.AutoScale = true;
    RebuildOverlayList();
    // The new entry, last in the list, becomes current.
    ShowOverlayImage(FOverlayImagesLocal->Count() - 1);
    return true;
}

bool TPageSetupDlg::ChangeOverlayFile(const QString& AFileName)
{
    if (CurImgID < 0 || CurImgID >= FOverlayImagesLocal->Count())
        return false;
    TPicture picture;
    if (!picture.LoadFromFile(AFileName)) {
        MessageDlg(Res(TResId::rsPsPictureUnreadable).arg(AFileName), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    TOverlayImageEntity* e = FOverlayImagesLocal->Items(CurImgID);
    e->Picture = picture;
    // The new file is loaded as a plain picture, so any legend drawing is dropped.
    e->Drawing.reset();
    e->Caption = QFileInfo(AFileName).fileName();
    lbOverlayImages->item(CurImgID)->setText(e->DisplayName());
    // The height is recomputed from the new picture at the entry's current width.
    e->HeightMM = OverlayHeightForWidth(picture, e->WidthMM);
    e->AutoScaleOptions.AutoScale = true;
    // The recorded original page size is reset to 0 together with automatic scaling.
    e->AutoScaleOptions.OriginalPage_WidthMM = 0;
    e->AutoScaleOptions.OriginalPage_HeightMM = 0;
    ShowOverlayImage(CurImgID);
    return true;
}

void TPageSetupDlg::DeleteOverlay()
{
    if (CurImgID < 0 || CurImgID >= FOverlayImagesLocal->Count())
        return;
    // The picture's name goes inside the question, set apart from it.
    const QString question = Res(TResId::rsPsDeleteQuestion).arg(FOverlayImagesLocal->Items(CurImgID)->DisplayName());
    // Only Yes deletes; No and Cancel both leave the list as it is.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel},
                   TMsgDlgBtn::mbYes) != mrYes)
        return;
    FOverlayImagesLocal->Delete(CurImgID);
    RebuildOverlayList();
    // The entry before the deleted one becomes current, or the new first one when the first was
    // deleted; an empty list resets the editors.
    int next = CurImgID - 1;
    if (next < 0 && FOverlayImagesLocal->Count() > 0)
        next = 0;
    ShowOverlayImage(next);
}

void TPageSetupDlg::DeleteAllOverlays()
{
    if (MessageDlg(Res(TResId::rsPsDeleteAllQuestion), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, TMsgDlgBtn::mbYes) != mrYes)
        return;
    // After clearing, the list is emptied and the editors reset and disabled.
    FOverlayImagesLocal->Clear();
    RebuildOverlayList();
    ResetOverlayProperties();
}

// The print-preview window: building the window, showing pages and thumbnails, navigation
// and the preview zoom.

#include "ganttprintpreview_frm.h"
#include "legenddrawings.h"
#include "picturecache.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "canvas.h"
#include "colors.h"
#include "ganttchart.h"
#include "ganttconsts.h"
#include "ganttresources.h"
#include "mathutil.h"
#include "messages.h"

namespace {

// Colours of the window ($00BBGGRR values).
constexpr TColor clPagePanel = 0x00E8E8E8;
constexpr TColor clThumbStrip = 0x00F3F4F8;
constexpr TColor clThumbFrame = 0x00323274;
constexpr TColor clThumbWaiting = 0x00607C92;
constexpr TColor clThumbCurrent = 0x00DAE0E7;
constexpr TColor clCurrentPageFrame = 0x009F9FD5;

// Converts one of the window's $00BBGGRR colours to the packed RGB value that QImage::fill and
// TPreviewImage::SetBitmapSize take, by way of ColorToQColor.
QRgb Rgb(TColor AColor)
{
    return ColorToQColor(AColor).rgb();
}

// Pages larger than this many pixels are not shown.
constexpr qint64 MaxPreviewPixels = 100000000;

// Creates an auto-raised tool button, parented to AParent so that Qt owns and frees it. The object
// name set here is what LocalizeDlg and findChild look the button up by later.
QToolButton* ToolButton(QWidget* AParent, const QString& AName, const QString& AText = QString())
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(AText);
    button->setAutoRaise(true);
    return button;
}

// A page arrow of the toolbar, drawn rather than typed so that it can be mirrored: a triangle
// pointing left, with a bar at its tip for the first page; APointsRight mirrors it.
QIcon PageArrowIcon(bool AToEnd, bool APointsRight, const QColor& AColor)
{
    // Draws on a 16 x 16 transparent image. With AToEnd the tip moves one pixel right, from x 4 to
    // x 5, to leave room for the bar at x 3; the triangle's base always lies 7 pixels right of its
    // tip.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AColor);
        const qreal tip = AToEnd ? 5 : 4;
        p.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(tip + 7, 3), QPointF(tip + 7, 13)}));
        if (AToEnd)
            p.drawRect(QRectF(3, 3, 1.5, 10));
    }
    // mirrored(true, false) flips only horizontally, so a left-pointing arrow becomes a
    // right-pointing one and the same drawing serves all four page buttons.
    return QIcon(QPixmap::fromImage(APointsRight ? image.mirrored(true, false) : image));
}

// The number typed, "." or "," as decimal separator; ADefault when none can be read.
double TypedNumber(const QString& AText, double ADefault)
{
    // Used by the zoom field, whose text carries a trailing " %". Typing "150" gives 150, which
    // the caller divides by 100 to get a zoom of 1.5.
    return ExtractNumber(AText, ADefault);
}

} // namespace

// --- The preview image ------------------------------------------------------------------------

TPreviewImage::TPreviewImage(QWidget* AParent) : QWidget(AParent)
{
    // Move events arrive even without a pressed button, so OnMouseMove sees the pointer hovering
    // over the page.
    setMouseTracking(true);
    // paintEvent covers every exposed pixel with the bitmap, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps both sides at least 1 pixel, so a zero or negative request still yields a valid image. The
// image is reallocated only when its size changes, but it is refilled with AFill every time, so
// earlier drawing never survives the call. setFixedSize makes the scroll area size its content,
// and hence its scroll ranges, to the bitmap.
void TPreviewImage::SetBitmapSize(int AWidth, int AHeight, QRgb AFill)
{
    AWidth = std::max(AWidth, 1);
    AHeight = std::max(AHeight, 1);
    if (Bitmap.width() != AWidth || Bitmap.height() != AHeight)
        Bitmap = QImage(AWidth, AHeight, QImage::Format_RGB32);
    Bitmap.fill(AFill);
    setFixedSize(AWidth, AHeight);
}

void TPreviewImage::paintEvent(QPaintEvent* AEvent)
{
    // Copies only the exposed rectangle from Bitmap, one to one, so a scroll or a partial update
    // repaints just that part.
    QPainter painter(this);
    const QRect r = AEvent->rect();
    painter.drawImage(r, Bitmap, r);
}

void TPreviewImage::mousePressEvent(QMouseEvent* AEvent)
{
    if (OnMouseDown)
        OnMouseDown(AEvent);
}

void TPreviewImage::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (OnMouseMove)
        OnMouseMove(AEvent);
}

void TPreviewImage::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (OnMouseUp)
        OnMouseUp(AEvent);
}

// Without a double-click handler the second click of a double click still reaches OnMouseDown, so
// no click is lost.
void TPreviewImage::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (OnDoubleClick)
        OnDoubleClick(AEvent);
    else
        mousePressEvent(AEvent);
}

// --- Creation ------------------------------------------------------------------------------

TfrmGanttPrintPreview_2::TfrmGanttPrintPreview_2(TGanttPrintPreview* APrintPreview, QWidget* AOwner)
    : QDialog(AOwner),
      PrintPreview(APrintPreview),
      PrintPreviewOptions(APrintPreview ? APrintPreview->PageSettings() : nullptr),
      Pages(APrintPreview),
      Printer(QPrinter::HighResolution)
{
    // Pages is built from the same component, and Printer uses high resolution so that its device
    // caps, read in ApplyPrinter, reflect the printer's full resolution.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The user works here as in the main window: messages of work (pictures that cannot be
    // shown) open over it.
    SetMessagesShowOver(this);
    // The two sets of layout values are kept apart: one lays out the page panel and the other the
    // thumbnail strip, and each is passed to PreparePreview and RenderPage on its own.
    Pages.PrepValues_Preview.IsThumbnail = false;
    Pages.PrepValues_Thumb.IsThumbnail = true;
    // The waiting mark: three 6-pixel dots at x 1, 9 and 17 fit inside the 24 x 8 image.
    // ShowWaitingThumbnail draws it only when it fits inside a thumbnail.
    FPlaceholder = QImage(24, 8, QImage::Format_ARGB32);
    FPlaceholder.fill(Qt::transparent);
    {
        // Three dots: the thumbnail is on its way.
        QPainter p(&FPlaceholder);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorToQColor(clThumbWaiting));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(1 + i * 8, 1, 6, 6));
    }
    // Order matters here. CreateMenus finds the "MainMenu" bar that CreateControls made and uses
    // bnZoomDropDown from the toolbar. LocalizeDlg finds actions and labels by object name, so it
    // must run after both.
    CreateControls();
    CreateMenus();
    LocalizeDlg();
    // Fills the printer and paper lists and applies the printer before the first layout, so
    // Pages.PrinterCaps is set by the time FormActivate refreshes.
    if (PrintPreviewOptions) {
        FillPrinterCombo(cbPrinters, PrintPreviewOptions->PrinterName);
        FillPaperCombo(cbPaperformats, PrintPreviewOptions->PrinterName, PrintPreviewOptions->Paperformat);
        ApplyPrinter();
    }
    resize(1200, 800);
    // Pages drawn before their pictures were decoded, or their legends read, are drawn again
    // once they are; what was drawn stays shown until then.
    const auto ready = [this] { DrawPicturesReady(); };
    // Both caches report to the same handler. The tokens are kept so the destructor can remove the
    // listeners again.
    FPicturesReady = TPictureCache::Instance().AddReadyListener(ready);
    FLegendsReady = TLegendDrawings::Instance().AddReadyListener(ready);
}

void TfrmGanttPrintPreview_2::DrawPicturesReady()
{
    // FPicturesPending is raised only by RenderPage when a canvas left pictures to come, so a
    // ready signal with nothing pending does no work.
    if (!FPicturesPending)
        return;
    // A job hears this while it waits for a picture of its own in the middle of a page: the
    // screen's layout and pages, drawn through the chart's drawer, would change the drawer
    // under the page being printed. They wait for the job's end.
    if (FPrintJobRunning) {
        FDrawPicturesAfterJob = true;
        return;
    }
    FPicturesPending = false;
    // Marks only finished drawings as outdated. They stay ready and on screen, and the render
    // chains draw them again because they treat a ready but outdated page like an empty one.
    for (TPageInfo& page : Pages.PreviewPages) {
        page.thumbOutdated = page.thumbBitmapState == TPagePreviewBitmapState::bpsReady;
        page.whpOutdated = page.whpBitmapState == TPagePreviewBitmapState::bpsReady;
    }
    // Keeps the page arrays and lets the current page move, so the laid-out pages survive and only
    // the drawings are redone.
    Refresh(true, true);
}

TfrmGanttPrintPreview_2::~TfrmGanttPrintPreview_2()
{
    // The listeners go first, so no ready signal can reach a window that is being destroyed. Then
    // the posted renders are invalidated.
    TPictureCache::Instance().RemoveListener(FPicturesReady);
    TLegendDrawings::Instance().RemoveListener(FLegendsReady);
    StopRunningThreads();
}

QWidget* TfrmGanttPrintPreview_2::CreateToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnToolbar"));
    // Toolbar widgets are added to the layout in the order of the list below. In a right-to-left
    // layout that order is mirrored, which is why UpdatePageArrows checks the direction.
    bar->setFixedHeight(32);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    bnPrintPlan = ToolButton(bar, QStringLiteral("bnPrintPlan"));
    bnPageSetup = ToolButton(bar, QStringLiteral("bnPageSetup"));
    bnFirstPage = ToolButton(bar, QStringLiteral("bnFirstPage"));
    bnPrevPage = ToolButton(bar, QStringLiteral("bnPrevPage"));
    edCurrentPage = new QLineEdit(bar);
    edCurrentPage->setObjectName(QStringLiteral("edCurrentPage"));
    edCurrentPage->setFixedWidth(44);
    edCurrentPage->setAlignment(Qt::AlignRight);
    edMaxPages = new QLineEdit(bar);
    edMaxPages->setObjectName(QStringLiteral("edMaxPages"));
    edMaxPages->setReadOnly(true);
    edMaxPages->setFixedWidth(44);
    bnNextPage = ToolButton(bar, QStringLiteral("bnNextPage"));
    bnLastPage = ToolButton(bar, QStringLiteral("bnLastPage"));
    // Runs only after all four page buttons exist, since it sets the icon of each.
    UpdatePageArrows();
    bnZoomOut = ToolButton(bar, QStringLiteral("bnZoomOut"), QStringLiteral("-"));
    edZoomFactorPrintPreview = new QLineEdit(bar);
    edZoomFactorPrintPreview->setObjectName(QStringLiteral("edZoomFactorPrintPreview"));
    edZoomFactorPrintPreview->setFixedWidth(80);
    bnZoomIn = ToolButton(bar, QStringLiteral("bnZoomIn"), QStringLiteral("+"));
    bnZoomDropDown = ToolButton(bar, QStringLiteral("bnZoomDropDown"), QStringLiteral("%"));
    bnZoomModeSinglePage = ToolButton(bar, QStringLiteral("bnZoomModeSinglePage"));
    bnZoomModePageWidth = ToolButton(bar, QStringLiteral("bnZoomModePageWidth"));
    bnZoomModeAllPages = ToolButton(bar, QStringLiteral("bnZoomModeAllPages"));
    // The three zoom-mode buttons are checkable so that UpdatePreviewControls can show the active
    // mode as checked.
    for (QToolButton* b : {bnZoomModeSinglePage, bnZoomModePageWidth, bnZoomModeAllPages})
        b->setCheckable(true);
    for (QWidget* w : std::initializer_list<QWidget*>{bnPrintPlan, bnPageSetup, bnFirstPage, bnPrevPage, edCurrentPage,
                                                       edMaxPages, bnNextPage, bnLastPage, bnZoomOut,
                                                       edZoomFactorPrintPreview, bnZoomIn, bnZoomDropDown,
                                                       bnZoomModeSinglePage, bnZoomModePageWidth, bnZoomModeAllPages})
        l->addWidget(w);
    l->addStretch();

    connect(bnPrintPlan, &QToolButton::clicked, this, [this] { perform_PrintDialog(); });
    connect(bnPageSetup, &QToolButton::clicked, this, [this] { OpenPageSetup(); });
    connect(bnFirstPage, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::FirstPage);
    connect(bnPrevPage, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::PreviousPage);
    connect(bnNextPage, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::NextPage);
    connect(bnLastPage, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::LastPage);
    connect(bnZoomIn, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::ZoomIn);
    connect(bnZoomOut, &QToolButton::clicked, this, &TfrmGanttPrintPreview_2::ZoomOut);
    connect(bnZoomModeSinglePage, &QToolButton::clicked, this, [this] { SetZoomMode(TPreviewZoomMode::pzmOnePage); });
    connect(bnZoomModePageWidth, &QToolButton::clicked, this,
            [this] { SetZoomMode(TPreviewZoomMode::pzmFitToPageWidth); });
    connect(bnZoomModeAllPages, &QToolButton::clicked, this,
            [this] { SetZoomMode(TPreviewZoomMode::pzmMultiplePages); });
    // Text that is not a whole number, or a layout with no pages, restores the current page's
    // number. A number is clamped into 1..PageCount, so with 5 pages "0" shows the first page and
    // "99" shows the fifth.
    connect(edCurrentPage, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const int n = edCurrentPage->text().trimmed().toInt(&ok);
        if (ok && Pages.PageCount > 0)
            ShowPageID(std::clamp(n, 1, Pages.PageCount) - 1);
        else
            edCurrentPage->setText(QString::number(Pages.CurPageID + 1));
    });
    connect(edZoomFactorPrintPreview, &QLineEdit::returnPressed, this, [this] {
        // The current zoom in percent is the fallback, so unreadable text leaves the zoom as it
        // is. It still resets the mode to one page through SetPreviewZoom.
        const double current = PrintPreviewOptions ? PrintPreviewOptions->PreviewZoom * 100 : 100;
        SetPreviewZoom(TypedNumber(edZoomFactorPrintPreview->text(), current) / 100);
    });
    return bar;
}

void TfrmGanttPrintPreview_2::CreateControls()
{
    // The root layout has no margins or spacing, so the toolbar, settings panel and pages meet
    // edge to edge.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    root->setMenuBar(menuBar);
    root->addWidget(CreateToolbar());

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    root->addLayout(body, 1);
    pnPrintSettings = CreateSettingsPanel();
    body->addWidget(pnPrintSettings);

    Splitter = new QSplitter(Qt::Horizontal, this);
    body->addWidget(Splitter, 1);
    pnMainPanel = new QWidget(Splitter);
    pnMainPanel->setObjectName(QStringLiteral("pnMainPanel"));
    auto* main = new QVBoxLayout(pnMainPanel);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // Scroll area for the page panel. Its window colour fills any viewport area that the Preview
    // bitmap does not cover.
    ScrollBox1 = new QScrollArea(pnMainPanel);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    {
        QPalette pal = ScrollBox1->palette();
        pal.setColor(QPalette::Window, ColorToQColor(clPagePanel));
        ScrollBox1->setPalette(pal);
    }
    // The 100 x 100 size is only a start. ShowPages and WriteMessage resize the bitmap to what
    // they draw.
    Preview = new TPreviewImage(ScrollBox1);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->SetBitmapSize(100, 100, Rgb(clPagePanel));
    ScrollBox1->setWidget(Preview);
    // The viewport's wheel events go to eventFilter, which scrolls and zooms in its own way
    // instead of the scroll area's.
    ScrollBox1->viewport()->installEventFilter(this);
    main->addWidget(ScrollBox1, 1);
    lbFormatInfo = new QLabel(pnMainPanel);
    lbFormatInfo->setObjectName(QStringLiteral("lbFormatInfo"));
    lbFormatInfo->setContentsMargins(6, 2, 6, 2);
    main->addWidget(lbFormatInfo);

    pnThumbnails = new QWidget(Splitter);
    pnThumbnails->setObjectName(QStringLiteral("pnThumbnails"));
    auto* thumbs = new QVBoxLayout(pnThumbnails);
    thumbs->setContentsMargins(0, 0, 0, 0);
    ThumbnailsScrollBox = new QScrollArea(pnThumbnails);
    ThumbnailsScrollBox->setObjectName(QStringLiteral("ThumbnailsScrollBox"));
    ThumbnailsScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The strip scrolls only vertically. RefreshThumbnails makes its bitmap 18 pixels narrower
    // than the panel, to leave room for the vertical bar.
    ThumbnailsScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThumbnailsImg = new TPreviewImage(ThumbnailsScrollBox);
    ThumbnailsImg->setObjectName(QStringLiteral("ThumbnailsImg"));
    ThumbnailsImg->SetBitmapSize(100, 100, Rgb(clThumbStrip));
    ThumbnailsScrollBox->setWidget(ThumbnailsImg);
    thumbs->addWidget(ThumbnailsScrollBox);
    Splitter->addWidget(pnMainPanel);
    Splitter->addWidget(pnThumbnails);
    // The page panel takes any extra width, and the thumbnail strip keeps its own width.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    Splitter->setSizes({900, 140});
    // Before the first show, the layout is built by FormActivate. After it, dragging the splitter
    // changes the strip width, so the running renders are dropped and the thumbnails are laid out
    // anew.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        if (FFormShown) {
            StopRunningThreads();
            RefreshThumbnails(false);
        }
    });

    Preview->OnMouseDown = [this](QMouseEvent* e) { PreviewMouseDown(e); };
    Preview->OnMouseMove = [this](QMouseEvent* e) { PreviewMouseMove(e); };
    Preview->OnMouseUp = [this](QMouseEvent* e) { PreviewMouseUp(e); };
    Preview->OnDoubleClick = [this](QMouseEvent* e) { PreviewDoubleClick(e); };
    // Only a left click picks a page. The position is in bitmap coordinates, which are the
    // coordinates of thmbRect.
    ThumbnailsImg->OnMouseDown = [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            ThumbnailClicked(e->position().toPoint());
    };
}

void TfrmGanttPrintPreview_2::CreateMenus()
{
    // This is the bar CreateControls set as the root layout's menu bar. Menus and actions get
    // empty texts here and LocalizeDlg fills them.
    auto* menuBar = findChild<QMenuBar*>(QStringLiteral("MainMenu"));
    QMenu* document = menuBar->addMenu(QString());
    document->setObjectName(QStringLiteral("mnDocument"));
    actPrint = document->addAction(QString(), this, [this] { perform_PrintDialog(); });
    actPageSetup = document->addAction(QString(), this, [this] { OpenPageSetup(); });
    document->addSeparator();
    // Renders still posted are invalidated before the window closes.
    actExit = document->addAction(QString(), this, [this] {
        StopRunningThreads();
        close();
    });
    QMenu* view = menuBar->addMenu(QString());
    view->setObjectName(QStringLiteral("mnView"));
    actFirst = view->addAction(QString(), this, &TfrmGanttPrintPreview_2::FirstPage);
    actPrevious = view->addAction(QString(), this, &TfrmGanttPrintPreview_2::PreviousPage);
    actNext = view->addAction(QString(), this, &TfrmGanttPrintPreview_2::NextPage);
    actLast = view->addAction(QString(), this, &TfrmGanttPrintPreview_2::LastPage);
    view->addSeparator();
    actThumbnails = view->addAction(QString());
    actThumbnails->setCheckable(true);
    actThumbnails->setChecked(true);
    // The action's checked state is passed straight on. SetShowThumbnails sets it back as well,
    // which keeps the menu and the strip in step when it is called from elsewhere.
    connect(actThumbnails, &QAction::triggered, this, [this](bool AOn) { SetShowThumbnails(AOn); });

    zoomDropDownMenu = new QMenu(this);
    // Each preset passes its percent as a factor, so "125 %" sets a preview zoom of 1.25 and
    // switches to one-page mode.
    for (int percent : {10, 25, 50, 75, 100, 125, 150, 175, 200, 400, 600, 800})
        zoomDropDownMenu->addAction(QStringLiteral("%1 %").arg(percent), this,
                                    [this, percent] { SetPreviewZoom(std::max(percent, 10) / 100.0); });
    zoomDropDownMenu->addSeparator();
    zoomDropDownMenu->addAction(QString(), this, [this] { SetZoomMode(TPreviewZoomMode::pzmFitToPageWidth); })
        ->setObjectName(QStringLiteral("mnZoomPageWidth"));
    zoomDropDownMenu->addAction(QString(), this, [this] { SetZoomMode(TPreviewZoomMode::pzmMultiplePages); })
        ->setObjectName(QStringLiteral("mnZoomAllPages"));
    connect(bnZoomDropDown, &QToolButton::clicked, this,
            [this] { zoomDropDownMenu->popup(bnZoomDropDown->mapToGlobal(QPoint(0, bnZoomDropDown->height()))); });

    ganttzoomDropDown = new QMenu(this);
    // The chart's column zoom presets. Renders are dropped first, because ApplyColumnZoom changes
    // how the chart draws and a page drawn under the old zoom would be mixed with the new one.
    for (int percent : {50, 90, 100, 125, 150, 200, 250, 400, 800})
        ganttzoomDropDown->addAction(QStringLiteral("%1 %").arg(percent), this, [this, percent] {
            StopRunningThreads();
            ApplyColumnZoom(percent);
            ChartModified();
        });
    ganttzoomDropDown->addAction(QString(), this, [this] { AutoCellWidth(); })
        ->setObjectName(QStringLiteral("mnGanttZoomAuto"));

    ImagePopUP = new QMenu(this);
    // HotImgID is read when the action fires, not when the menu is built, so each action acts on
    // the overlay image that is hot at that moment.
    ImagePopUP->addAction(QString(), this, [this] { DeleteOverlayImage(HotImgID); })
        ->setObjectName(QStringLiteral("delete11"));
    ImagePopUP->addSeparator();
    ImagePopUP->addSection(QString())->setObjectName(QStringLiteral("mnAnchor"));
    // Tag i of the anchor actions maps to modes[i], and LocalizeDlg uses the same tag order for
    // the corner texts, so actions and captions stay paired.
    const std::array<TOverlayAlignToMode, 4> modes{TOverlayAlignToMode::atTopLeft, TOverlayAlignToMode::atTopRight,
                                                   TOverlayAlignToMode::atBottomRight, TOverlayAlignToMode::atBottomLeft};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = ImagePopUP->addAction(QString(), this, [this, mode = modes[static_cast<size_t>(tag)]] {
            AnchorOverlayImage(HotImgID, mode);
        });
        a->setObjectName(QStringLiteral("bnOverlaySetAncor%1").arg(tag));
    }
    bnOverlaySetAutoAlignTo = ImagePopUP->addAction(QString(), this, [this] { ToggleAutoAnchor(HotImgID); });
    bnOverlaySetAutoAlignTo->setCheckable(true);
    ImagePopUP->addSeparator();
    // Opens the page setup for the hot overlay image, passing 8 and the image's ID.
    ImagePopUP->addAction(QString(), this, [this] { OpenPageSetup(8, HotImgID); })
        ->setObjectName(QStringLiteral("Eigenschaften1"));
}

void TfrmGanttPrintPreview_2::LocalizeDlg()
{
    setWindowTitle(ResStr(TResId::rsPpCaption));
    findChild<QMenu*>(QStringLiteral("mnDocument"))->setTitle(ResStr(TResId::rsPpMenuDocument));
    findChild<QMenu*>(QStringLiteral("mnView"))->setTitle(ResStr(TResId::rsPpMenuView));
    actPrint->setText(ResStr(TResId::rsPpPrintMenu));
    actPageSetup->setText(ResStr(TResId::rsPpPageSetupMenu));
    actExit->setText(ResStr(TResId::rsPpExit));
    actFirst->setText(ResStr(TResId::rsPpFirstPage));
    actPrevious->setText(ResStr(TResId::rsPpPrevPage));
    actNext->setText(ResStr(TResId::rsPpNextPage));
    actLast->setText(ResStr(TResId::rsPpLastPage));
    actThumbnails->setText(ResStr(TResId::rsPpThumbnails));
    bnPrintPlan->setText(ResStr(TResId::rsPpPrint));
    bnPageSetup->setText(ResStr(TResId::rsPpPageSetup));
    bnFirstPage->setToolTip(ResStr(TResId::rsPpFirstPage));
    bnPrevPage->setToolTip(ResStr(TResId::rsPpPrevPage));
    bnNextPage->setToolTip(ResStr(TResId::rsPpNextPage));
    bnLastPage->setToolTip(ResStr(TResId::rsPpLastPage));
    bnZoomIn->setToolTip(ResStr(TResId::rsPpZoomIn));
    bnZoomOut->setToolTip(ResStr(TResId::rsPpZoomOut));
    bnZoomDropDown->setToolTip(ResStr(TResId::rsPpZoomAdjust));
    bnZoomModeSinglePage->setText(ResStr(TResId::rsPpSinglePage));
    bnZoomModePageWidth->setText(ResStr(TResId::rsPpPageWidth));
    bnZoomModeAllPages->setText(ResStr(TResId::rsPpAllPages));
    zoomDropDownMenu->findChild<QAction*>(QStringLiteral("mnZoomPageWidth"))->setText(ResStr(TResId::rsPpPageWidth));
    zoomDropDownMenu->findChild<QAction*>(QStringLiteral("mnZoomAllPages"))->setText(ResStr(TResId::rsPpAllPages));
    ganttzoomDropDown->findChild<QAction*>(QStringLiteral("mnGanttZoomAuto"))->setText(ResStr(TResId::rsPpPageWidth));
    ImagePopUP->findChild<QAction*>(QStringLiteral("delete11"))->setText(ResStr(TResId::rsPpDelete));
    ImagePopUP->findChild<QAction*>(QStringLiteral("mnAnchor"))->setText(ResStr(TResId::rsPpAnchor));
    const std::array<TResId, 4> corners{TResId::rsPpTopLeft, TResId::rsPpTopRight, TResId::rsPpBottomRight,
                                        TResId::rsPpBottomLeft};
    for (int tag = 0; tag < 4; ++tag)
        ImagePopUP->findChild<QAction*>(QStringLiteral("bnOverlaySetAncor%1").arg(tag))
            ->setText(ResStr(corners[static_cast<size_t>(tag)]));
    bnOverlaySetAutoAlignTo->setText(ResStr(TResId::rsPpAutoAnchor));
    ImagePopUP->findChild<QAction*>(QStringLiteral("Eigenschaften1"))->setText(ResStr(TResId::rsDlgProperties));
    // Settings-panel labels that carry a "resid" property get the text of that resource. Labels
    // without one keep their text.
    for (auto* label : pnPrintSettings->findChildren<QLabel*>())
        if (label->property("resid").isValid())
            label->setText(ResStr(static_cast<TResId>(label->property("resid").toInt())));
    bnQuerformat->setText(ResStr(TResId::rsPpLandscape));
    bnHochformat->setText(ResStr(TResId::rsPpPortrait));
    chkFitToPage->setText(ResStr(TResId::rsPpFitToPage));
    chkZoom->setText(ResStr(TResId::rsPpScaleTo));
    chkFitToPageWidths->setText(ResStr(TResId::rsPpAdjustTo));
    chkFitToPageHeights->setText(ResStr(TResId::rsPpAdjustTo));
    bnGanttCellWidthAuto->setText(ResStr(TResId::rsPpAdjust));
    bnSetPrintableColumns->setText(ResStr(TResId::rsPpSetPrintableColumns));
}

// --- Activation -------------------------------------------------------------------------------

void TfrmGanttPrintPreview_2::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // showEvent fires each time the dialog is shown. FFormShown lets the first layout run once
    // only.
    if (!FFormShown) {
        FFormShown = true;
        FormActivate();
    }
}

void TfrmGanttPrintPreview_2::FormActivate()
{
    if (!PrintPreview || !PrintPreviewOptions)
        return;
    // Takes the stored column zoom when it is positive, else the chart's current one, and clamps
    // it into 30..800. A stored 0 with a chart at 1000 gives 800. The result is written back so
    // later runs start from it.
    const int zoom = std::clamp(PrintPreviewOptions->GanttColumnZoom > 0 ? PrintPreviewOptions->GanttColumnZoom
                                                                          : GetColumnZoomPercent(),
                                30, 800);
    SetColumnZoomPercent(zoom);
    edGanttColumnZoom->setText(QString::number(zoom));
    PrintPreviewOptions->GanttColumnZoom = zoom;
    {
        // The blocker keeps the index change from emitting the combo's change signal. A saved
        // printer that is no longer listed falls back to the default printer, and then to the
        // first entry.
        const QSignalBlocker block(cbPrinters);
        int index = cbPrinters->findData(PrintPreviewOptions->PrinterName);
        if (index < 0)
            index = std::max(cbPrinters->findData(DefaultPrinterName), 0);
        cbPrinters->setCurrentIndex(index);
    }
    FillPaperCombo(cbPaperformats, PrintPreviewOptions->PrinterName, PrintPreviewOptions->Paperformat);
    {
        const QSignalBlocker block(cbPaperformats);
        // When the saved paper is not offered by this printer, "A4" is chosen if listed, else the
        // first entry, else nothing.
        if (cbPaperformats->currentIndex() < 0) {
            const int a4 = cbPaperformats->findText(QStringLiteral("A4"));
            cbPaperformats->setCurrentIndex(a4 >= 0 ? a4 : (cbPaperformats->count() > 0 ? 0 : -1));
        }
    }
    // Renders left from before are dropped, then the printer is applied so that the layout done by
    // Refresh uses its caps.
    StopRunningThreads();
    ApplyPrinter();
    UpdateOrientationButtons();
    Refresh();
}

// The layout mirrors the buttons' order right to left, so the first page's button stands at
// the right: every arrow then points the other way.
void TfrmGanttPrintPreview_2::UpdatePageArrows()
{
    const bool mirrored = bnFirstPage->isRightToLeft();
    const QColor color = bnFirstPage->palette().color(QPalette::ButtonText);
    bnFirstPage->setIcon(PageArrowIcon(true, mirrored, color));
    bnPrevPage->setIcon(PageArrowIcon(false, mirrored, color));
    bnNextPage->setIcon(PageArrowIcon(false, !mirrored, color));
    bnLastPage->setIcon(PageArrowIcon(true, !mirrored, color));
}

void TfrmGanttPrintPreview_2::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    // bnFirstPage is checked because these events can arrive before CreateToolbar has made the
    // buttons.
    if ((AEvent->type() == QEvent::LayoutDirectionChange || AEvent->type() == QEvent::PaletteChange) && bnFirstPage)
        UpdatePageArrows();
}

void TfrmGanttPrintPreview_2::ApplyPrinter()
{
    if (!PrintPreviewOptions)
        return;
    // Pages lays out with the printer's device caps, so any change to the printer options needs
    // this call before the next layout.
    SetupPrinter(Printer, *PrintPreviewOptions);
    Pages.PrinterCaps = GetDeviceCaps(Printer);
}

void TfrmGanttPrintPreview_2::reject()
{
    // Escape and the close box leave the window open while a job prints, the job goes on;
    // the progress window's Cancel stops it.
    if (FPrintJobRunning)
        return;
    QDialog::reject();
}

void TfrmGanttPrintPreview_2::closeEvent(QCloseEvent* AEvent)
{
    // Invalidates every posted render before the dialog closes.
    StopRunningThreads();
    QDialog::closeEvent(AEvent);
}

void TfrmGanttPrintPreview_2::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    if (!FFormShown || !PrintPreviewOptions)
        return;
    // The chart a job prints is not drawn for the screen between two of its pages.
    if (FPrintJobRunning) {
        // The panel is fitted once the job has ended, in place of this resize.
        FFitAfterJob = true;
        return;
    }
    // The first-show guard keeps resizes during construction from laying out pages before
    // FormActivate has prepared them.
    FitPagesToPanel();
}

void TfrmGanttPrintPreview_2::FitPagesToPanel()
{
    // Page width and all pages follow the panel; one page keeps its zoom.
    if (PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmOnePage)
        ShowPages(true);
    else
        RefreshPreview(true, false);
    if (FShowThumbnails)
        RefreshThumbnails(true);
}

void TfrmGanttPrintPreview_2::ReleaseContent()
{
    // Renders are stopped before the pages are cleared, so none runs against an emptied page list.
    StopRunningThreads();
    Pages.ClearPreviewPages();
}

// --- Refreshing -------------------------------------------------------------------------------

void TfrmGanttPrintPreview_2::Refresh(bool AKeepPreviewPagesAr, bool AKeepPageConstant)
{
    // A new layout can move pages and overlays, so the hovered page and image IDs are reset to -1.
    StopRunningThreads();
    HotTrackID = -1;
    HotImgID = -1;
    RefreshPreview(AKeepPreviewPagesAr, AKeepPageConstant);
    if (FShowThumbnails)
        RefreshThumbnails(AKeepPreviewPagesAr);
}

void TfrmGanttPrintPreview_2::RefreshPreview(bool AKeepPreviewPagesAr, bool AKeepPageConstant)
{
    StopRunningThreads();
    // Undoes the block set by StopRunningThreads just above, so the new layout's render chain can
    // start.
    THREADBLOCK = false;
    if (!PrintPreviewOptions)
        return;
    TPrepareValues& v = Pages.PrepValues_Preview;
    v.IsThumbnail = false;
    v.IsMultiplePages = PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages;
    // Minimum sizes of 100 keep a collapsed panel from being laid out as zero-sized.
    Pages.MainPanelWidth = std::max(pnMainPanel->width(), 100);
    // maximumViewportSize is the viewport's size without scroll bars, so the layout does not
    // depend on whether bars are shown at that moment.
    Pages.PreviewPanelSize = ScrollBox1->maximumViewportSize().expandedTo(QSize(100, 100));
    Pages.PreparePreview(ScreenDeviceCaps(), false, v, AKeepPreviewPagesAr, AKeepPageConstant);
    ShowPages(true);
}

void TfrmGanttPrintPreview_2::RefreshThumbnails(bool AKeepPreviewPagesAr)
{
    if (!FShowThumbnails || !PrintPreviewOptions)
        return;
    THREADBLOCK = false;
    // A strip narrower than 60 pixels is laid out as 60 wide.
    Pages.ThumbnailsPanelWidth = std::max(pnThumbnails->width(), 60);
    TPrepareValues& t = Pages.PrepValues_Thumb;
    t.IsThumbnail = true;
    t.IsMultiplePages = false;
    // The page shown stays rendered: the thumbnails' layout does not change it.
    std::vector<QImage> shown;
    for (const TPageInfo& page : Pages.PreviewPages)
        shown.push_back(page.prvBitmap);
    if (Pages.PreparePreview(ScreenDeviceCaps(), false, t, AKeepPreviewPagesAr) != TPrepareResult::rsOK) {
        // No thumbnails of an earlier layout stay in the strip.
        ThumbnailsImg->SetBitmapSize(Pages.ThumbnailsPanelWidth - 18, std::max(pnThumbnails->height(), 1),
                                     Rgb(clThumbStrip));
        return;
    }
    if (shown.size() == Pages.PreviewPages.size())
        for (size_t i = 0; i < shown.size(); ++i)
            if (!shown[i].isNull()) {
                Pages.PreviewPages[i].prvBitmap = shown[i];
                Pages.PreviewPages[i].prvBitmapState = TPagePreviewBitmapState::bpsReady;
            }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ThumbnailsScrollBox->verticalScrollBar()->setValue(0);
    // The strip is as tall as the last thumbnail's bottom plus 20 pixels for its caption and
    // margin. With no pages it is 0, which SetBitmapSize raises to 1.
    const int height = Pages.PreviewPages.empty() ? 0 : Pages.PreviewPages.back().thmbRect.Bottom + 20;
    ThumbnailsImg->SetBitmapSize(Pages.ThumbnailsPanelWidth - 18, height, Rgb(clThumbStrip));
    // ShowAllThumbnails clears the strip and starts the thumbnail chain. The wait cursor covers
    // only this setup; the thumbnails themselves are drawn later, on the event loop.
    ShowAllThumbnails();
    QApplication::restoreOverrideCursor();
}

void TfrmGanttPrintPreview_2::WriteMessage(int AX, int AY, const QString& AText, bool ABold, bool AClear)
{
    // A cleared message starts at the top left of an empty panel the size of the viewport. Further
    // lines are then added with AClear false.
    if (AClear) {
        ScrollBox1->horizontalScrollBar()->setValue(0);
        ScrollBox1->verticalScrollBar()->setValue(0);
        const QSize size = ScrollBox1->viewport()->size();
        Preview->SetBitmapSize(size.width(), size.height(), Rgb(clPagePanel));
    }
    QPainter p(&Preview->Bitmap);
    QFont font = p.font();
    font.setPointSize(10);
    font.setBold(ABold);
    p.setFont(font);
    p.setPen(Qt::black);
    // AY is the top of the text, since the baseline is placed one ascent below it.
    p.drawText(QPoint(AX, AY + QFontMetrics(font).ascent()), AText);
}

QImage TfrmGanttPrintPreview_2::RenderPage(TPrepareValues& AValues, int APageID, double AZoom, bool AThumbnail)
{
    // Sides below 20 pixels are raised to 20, so even the smallest thumbnail gets an image to draw
    // on.
    const TPoint size = AValues.ResPageSize;
    const int w = std::max(size.X, 20);
    const int h = std::max(size.Y, 20);
    // Very large pages take half the memory per pixel.
    const QImage::Format format =
        Pages.GetBitmapPixelFormat(w, h) >= 24 ? QImage::Format_RGB32 : QImage::Format_RGB16;
    QImage image(w, h, format);
    image.fill(Qt::white);
    const TPoint page = Pages.PreviewPages[static_cast<size_t>(APageID)].Page;
    {
        TCanvas canvas(&image);
        canvas.Painter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The page is shown at once; its pictures, decoded at the size they have on it, follow.
        canvas.SetPictureWait(TCanvas::TPictureWait::Later);
        canvas.SetPictureRequester(&FPictureRequester);
        // Set to the 1-based number of the page before it is drawn, so the page being drawn is
        // numbered by it: page ID 0 draws as 1.
        Pages.AutoTextCurPage = APageID + 1;
        Pages.GetPagePreview(canvas, page.X, page.Y, AZoom, AThumbnail, AValues);
        // ORed across renders, so one page with pictures still to come keeps the flag raised until
        // DrawPicturesReady clears it.
        FPicturesPending = FPicturesPending || canvas.PicturesPending() > 0;
    }
    return image;
}

void TfrmGanttPrintPreview_2::ShowPages(bool ARefreshUI)
{
    if (!PrintPreviewOptions)
        return;
    // When the layout was refused for its page count, no page is drawn; the panel shows the count
    // and the hint to use larger paper, and the page buttons are disabled through
    // UpdatePreviewControls.
    if (Pages.FPrepareResult == TPrepareResult::rsToManyPages) {
        WriteMessage(10, 15, ResStr(TResId::rsPrintTooManyPages), true, true);
        WriteMessage(10, 35,
                     ResStr(TResId::rsPrintPageCountBefore) + QString::number(Pages.PageCount) +
                         ResStr(TResId::rsPrintPageCountAfter),
                     false, false);
        WriteMessage(10, 50, ResStr(TResId::rsPpLargerPaper), false, false);
        Preview->update();
        if (ARefreshUI)
            UpdatePreviewControls();
        return;
    }
    if (!Pages.Prepared || Pages.PreviewPages.empty())
        return;
    QScrollBar* hb = ScrollBox1->horizontalScrollBar();
    QScrollBar* vb = ScrollBox1->verticalScrollBar();
    // Each scroll bar's position is kept as maximum over value, so it can be restored in
    // proportion after the bitmap changes. Value 100 of maximum 400 gives 4; with a new maximum of
    // 800 the bar returns to 200. A bar at 0 gives 0 and is left at the start.
    auto ratio = [](QScrollBar* AB) { return AB->value() < 1 ? 0.0 : double(AB->maximum()) / AB->value(); };
    const double hr = ratio(hb);
    const double vr = ratio(vb);
    ScrollBox1->setUpdatesEnabled(false);
    // The panel without scroll bars; a page larger than it leaves room for the bar it needs.
    const QSize box = ScrollBox1->maximumViewportSize();
    TPrepareValues& v = Pages.PrepValues_Preview;
    if (PrintPreviewOptions->PreviewZoomMode != TPreviewZoomMode::pzmMultiplePages) {
        // CurPageID is clamped into the page list, since a new layout may have fewer pages than
        // the old one.
        Pages.CurPageID = std::clamp(Pages.CurPageID, 0, static_cast<int>(Pages.PreviewPages.size()) - 1);
        TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(Pages.CurPageID)];
        // Only a page without a drawing is rendered. A page kept across the layout is drawn again
        // only when it was cleared.
        if (page.prvBitmap.isNull()) {
            page.prvBitmap = RenderPage(v, Pages.CurPageID, v.zoomPreview, false);
            page.prvBitmapState = TPagePreviewBitmapState::bpsReady;
        }
        hb->setValue(0);
        vb->setValue(0);
        const int pw = page.prvBitmap.width();
        const int ph = page.prvBitmap.height();
        // Whether each bar is needed depends on the other, since a bar takes 18 pixels. A page
        // that just fits in height becomes too tall once a horizontal bar takes 18 pixels, so the
        // vertical test is made again after the horizontal one.
        bool needV = ph + 2 > box.height();
        const bool needH = pw + 2 > box.width() - (needV ? 18 : 0);
        needV = needV || ph + 2 > box.height() - (needH ? 18 : 0);
        const int availW = box.width() - (needV ? 18 : 0);
        const int availH = box.height() - (needH ? 18 : 0);
        // A page larger than the panel gets a 10-pixel margin on each side. Otherwise the bitmap
        // fills the free area and the page is centred in it.
        Preview->SetBitmapSize(needH ? pw + 20 : availW, needV ? ph + 20 : availH, Rgb(clPagePanel));
        const int left = needH ? 10 : (availW - pw) / 2;
        const int top = needV ? 10 : (availH - ph) / 2;
        // The page's place in the bitmap, kept for LayoutMargins and the mouse handlers.
        ADrawRectPage = TRect(left, top, left + pw, top + ph);
        {
            QPainter p(&Preview->Bitmap);
            p.setPen(Qt::black);
            p.drawRect(QRect(left - 1, top - 1, pw + 1, ph + 1));
            p.drawImage(left, top, page.prvBitmap);
        }
        LayoutMargins();
        DrawMargins(Preview->Bitmap);
    } else {
        const TPoint s = v.ResPageSize;
        // Each page takes its size plus a 10-pixel gap, with 10 more after the last. With 3 pages
        // across of width 200, that is 640 pixels, or the panel minus the scroll bar width if the
        // panel is wider.
        const int w = std::max(box.width() - 18, Pages.Pages.X * (s.X + 10) + 10);
        const int h = std::max(box.height() - 18, Pages.Pages.Y * (s.Y + 10) + 10);
        Preview->SetBitmapSize(w, h, Rgb(clPagePanel));
        ADrawRectPage = TRect();
        for (TPageInfo& page : Pages.PreviewPages) {
            // Every drawing has to be painted onto the new bitmap again. A page still marked as
            // rendering when no render is posted would wait forever, so it is set back to empty.
            page.whpBitmapShown = false;
            if (page.whpBitmapState == TPagePreviewBitmapState::bpsThreadRunning && FThreadsRunning == 0)
                page.whpBitmapState = TPagePreviewBitmapState::pbsEmpty;
        }
        ShowPreview_MultiplePages_Threading();
    }
    // Zero means the bar was at its start and stays there.
    if (hr != 0)
        hb->setValue(RoundHalfEven(hb->maximum() / hr));
    if (vr != 0)
        vb->setValue(RoundHalfEven(vb->maximum() / vr));
    for (QScrollBar* b : {hb, vb})
        b->setSingleStep(std::clamp(b->maximum() / 100, 8, 100));
    ScrollBox1->setUpdatesEnabled(true);
    Preview->update();
    if (ARefreshUI)
        UpdatePreviewControls();
}

// --- The two page chains ------------------------------------------------------------------

void TfrmGanttPrintPreview_2::StopRunningThreads()
{
    // The block flag stops both chains from starting a further render until a refresh clears it.
    THREADBLOCK = true;
    // Renders are posted with the generation of their time. Raising it here makes every one posted
    // so far return at once in WorkerDone.
    ++FGeneration;
    FThumbWorker = false;
    FPagesWorker = false;
    // Renders already posted belong to the old generation and do nothing when they run.
    FThreadsRunning = 0;
    HoldWhileChainsRun();
    // Pages left marked as rendering are set back to empty, so the next chain renders them again.
    // Ready drawings are kept.
    for (TPageInfo& page : Pages.PreviewPages) {
        if (page.thumbBitmapState == TPagePreviewBitmapState::bpsThreadRunning)
            page.thumbBitmapState = TPagePreviewBitmapState::pbsEmpty;
        if (page.whpBitmapState == TPagePreviewBitmapState::bpsThreadRunning)
            page.whpBitmapState = TPagePreviewBitmapState::pbsEmpty;
    }
}

void TfrmGanttPrintPreview_2::HoldWhileChainsRun()
{
    // FChainsHeld is engaged while at least one render is posted and reset once none is.
    if (FThreadsRunning == 0)
        FChainsHeld.reset();
    else if (!FChainsHeld)
        FChainsHeld.emplace();
}

void TfrmGanttPrintPreview_2::StartWorker(TWorkerThreadMode AMode, int APageID)
{
    TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(APageID)];
    // An outdated drawing stays ready: a refresh before its new one keeps showing it.
    if (AMode == TWorkerThreadMode::tmThumbnail) {
        // A ready page keeps its state while it is redrawn, so it stays shown; only an empty page
        // is marked as rendering.
        if (page.thumbBitmapState != TPagePreviewBitmapState::bpsReady)
            page.thumbBitmapState = TPagePreviewBitmapState::bpsThreadRunning;
        FThumbWorker = true;
    } else {
        if (page.whpBitmapState != TPagePreviewBitmapState::bpsReady)
            page.whpBitmapState = TPagePreviewBitmapState::bpsThreadRunning;
        FPagesWorker = true;
    }
    ++FThreadsRunning;
    HoldWhileChainsRun();
    const quint64 generation = FGeneration;
    // The render does not run here. It is posted to this window's event loop with a zero-delay
    // timer and runs after the events already queued, and it carries the generation of its start.
    QTimer::singleShot(0, this, [this, AMode, APageID, generation] { WorkerDone(AMode, APageID, generation); });
}

void TfrmGanttPrintPreview_2::WorkerDone(TWorkerThreadMode AMode, int APageID, quint64 AGeneration)
{
    if (AGeneration != FGeneration)
        return;
    // Only renders of the current generation decrement the count, which StopRunningThreads has set
    // to 0 for the older ones.
    --FThreadsRunning;
    // Once the render has started the chain's next, or found none.
    const auto held = qScopeGuard([this] { HoldWhileChainsRun(); });
    const bool thumb = AMode == TWorkerThreadMode::tmThumbnail;
    (thumb ? FThumbWorker : FPagesWorker) = false;
    // A stopped chain, or a page list that became shorter, ends the chain here without drawing
    // anything.
    if (THREADBLOCK || APageID >= static_cast<int>(Pages.PreviewPages.size()))
        return;
    TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(APageID)];
    ++FChainRenderCount;
    if (thumb) {
        TPrepareValues& t = Pages.PrepValues_Thumb;
        // Each step draws one page, shows it, and then asks its chain for the next. There is at
        // most one render posted per chain, and the window stays responsive between pages.
        page.thumbBitmap = RenderPage(t, APageID, t.zoomPreview, true);
        page.thumbBitmapState = TPagePreviewBitmapState::bpsReady;
        page.thumbOutdated = false;
        ShowThumbnail(APageID);
        ThumbnailsImg->update();
        ShowThumbnailsThreaded();
    } else {
        TPrepareValues& v = Pages.PrepValues_Preview;
        page.whpBitmap = RenderPage(v, APageID, v.MultiplePagesZoomFactor, false);
        page.whpBitmapState = TPagePreviewBitmapState::bpsReady;
        page.whpOutdated = false;
        ShowPreview_MultiplePage(APageID);
        Preview->update();
        ShowPreview_MultiplePages_Threading();
    }
}

void TfrmGanttPrintPreview_2::ShowPreview_MultiplePages_Threading()
{
    // Runs only in multiple-page mode, and never while this chain already has a render posted.
    if (THREADBLOCK || FPagesWorker || !PrintPreviewOptions ||
        PrintPreviewOptions->PreviewZoomMode != TPreviewZoomMode::pzmMultiplePages)
        return;
    // Every page drawn is shown first, an outdated one too; then the next one to draw.
    for (int i = 0; i < static_cast<int>(Pages.PreviewPages.size()); ++i) {
        TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(i)];
        if (page.whpBitmapState == TPagePreviewBitmapState::bpsReady && !page.whpBitmapShown)
            ShowPreview_MultiplePage(i);
    }
    // Only the first page needing a drawing is started: an empty one, or a ready one marked
    // outdated. WorkerDone calls back here for the next, so the pages are drawn in order.
    for (int i = 0; i < static_cast<int>(Pages.PreviewPages.size()); ++i) {
        const TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(i)];
        if (page.whpBitmapState == TPagePreviewBitmapState::pbsEmpty ||
            (page.whpBitmapState == TPagePreviewBitmapState::bpsReady && page.whpOutdated)) {
            StartWorker(TWorkerThreadMode::tmWholePageZoom, i);
            return;
        }
    }
}

void TfrmGanttPrintPreview_2::ShowPreview_MultiplePage(int APageID)
{
    TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(APageID)];
    if (page.whpBitmapState != TPagePreviewBitmapState::bpsReady)
        return;
    const TPrepareValues& v = Pages.PrepValues_Preview;
    const double w = v.ResPageSize.X;
    const double h = v.ResPageSize.Y;
    const int x = page.Page.X;
    const int y = page.Page.Y;
    // Pages are spread across the panel with 10-pixel gaps and centred as a block when narrower
    // than it. With page width 200 and 3 columns, total is 630; in an 800-pixel viewport the
    // offset is 85, so column 1 spans 95..295 and column 2 starts at 305.
    const int total = RoundHalfEven(Pages.Pages.X * w) + 10 * Pages.Pages.X;
    const int panel = ScrollBox1->viewport()->width();
    const int o = total < panel ? (panel - total) / 2 : 0;
    const TRect place(RoundHalfEven((x - 1) * w) + 10 * x + o, RoundHalfEven((y - 1) * h) + 10 * y,
                      RoundHalfEven(x * w) + 10 * x + o, RoundHalfEven(y * h) + 10 * y);
    QPainter p(&Preview->Bitmap);
    // The current page gets a 3-pixel coloured frame, the others a 1-pixel black one.
    if (APageID == Pages.CurPageID)
        p.fillRect(QRect(place.Left - 3, place.Top - 3, place.Width() + 6, place.Height() + 6),
                   ColorToQColor(clCurrentPageFrame));
    else {
        p.setPen(Qt::black);
        p.drawRect(QRect(place.Left - 1, place.Top - 1, place.Width() + 1, place.Height() + 1));
    }
    // The rectangle is kept for the mouse handlers to find the page under the pointer.
    page.whpDrawRect = place;
    p.drawImage(QRect(place.Left, place.Top, place.Width(), place.Height()), page.whpBitmap);
    page.whpBitmapShown = true;
}

void TfrmGanttPrintPreview_2::ShowAllThumbnails()
{
    if (!FShowThumbnails)
        return;
    // The strip is cleared and every thumbnail marked unshown, so the chain paints them all again.
    // This is how the current page's highlight moves.
    ThumbnailsImg->Bitmap.fill(Rgb(clThumbStrip));
    for (TPageInfo& page : Pages.PreviewPages) {
        page.thumbnailShown = false;
        page.thumbnailEmptyDrawn = false;
    }
    ShowThumbnailsThreaded();
    ThumbnailsImg->update();
}

void TfrmGanttPrintPreview_2::ShowThumbnailsThreaded()
{
    // Does nothing while the strip is hidden, the chains are blocked, or a thumbnail render is
    // already posted.
    if (!FShowThumbnails || THREADBLOCK || FThumbWorker)
        return;
    // Every thumbnail drawn is shown first, an outdated one too, and the others wait; then the
    // next one to draw.
    const int count = static_cast<int>(Pages.PreviewPages.size());
    for (int i = 0; i < count; ++i) {
        TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(i)];
        // A thumbnail not yet drawn shows its waiting frame once, until its drawing replaces it.
        if (page.thumbBitmapState == TPagePreviewBitmapState::bpsReady) {
            if (!page.thumbnailShown)
                ShowThumbnail(i);
        } else if (!page.thumbnailEmptyDrawn)
            ShowWaitingThumbnail(i);
    }
    for (int i = 0; i < count; ++i) {
        const TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(i)];
        if (page.thumbBitmapState == TPagePreviewBitmapState::pbsEmpty ||
            (page.thumbBitmapState == TPagePreviewBitmapState::bpsReady && page.thumbOutdated)) {
            StartWorker(TWorkerThreadMode::tmThumbnail, i);
            return;
        }
    }
}

void TfrmGanttPrintPreview_2::ShowWaitingThumbnail(int APageID)
{
    TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(APageID)];
    const TRect& r = page.thmbRect;
    QPainter p(&ThumbnailsImg->Bitmap);
    p.setPen(ColorToQColor(clThumbWaiting));
    p.drawRect(QRect(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1));
    // The dots are centred and drawn only when strictly smaller than the thumbnail on both sides;
    // a tiny thumbnail gets the frame alone.
    if (FPlaceholder.width() < r.Width() && FPlaceholder.height() < r.Height())
        p.drawImage(r.Left + (r.Width() - FPlaceholder.width()) / 2, r.Top + (r.Height() - FPlaceholder.height()) / 2,
                    FPlaceholder);
    page.thumbnailEmptyDrawn = true;
}

void TfrmGanttPrintPreview_2::ShowThumbnail(int APageID)
{
    TPageInfo& page = Pages.PreviewPages[static_cast<size_t>(APageID)];
    // A thumbnail asked to show before its render is drawn at once, so this call never shows an
    // empty image.
    if (page.thumbBitmap.isNull()) {
        TPrepareValues& t = Pages.PrepValues_Thumb;
        page.thumbBitmap = RenderPage(t, APageID, t.zoomPreview, true);
        page.thumbBitmapState = TPagePreviewBitmapState::bpsReady;
    }
    const TRect& r = page.thmbRect;
    QPainter p(&ThumbnailsImg->Bitmap);
    if (APageID == Pages.CurPageID)
        p.fillRect(QRect(0, r.Top - 10, ThumbnailsImg->Bitmap.width(), r.Height() + 27),
                   ColorToQColor(clThumbCurrent));
    p.setPen(ColorToQColor(clThumbFrame));
    p.drawRect(QRect(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1));
    p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), page.thumbBitmap);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(9);
    p.setFont(font);
    // The caption is the 1-based page number, "- 3 -" for page ID 2, centred under the thumbnail.
    const QString caption = QStringLiteral("- %1 -").arg(APageID + 1);
    const int tw = QFontMetrics(font).horizontalAdvance(caption);
    p.drawText(QPoint(r.Left + (r.Width() - tw) / 2, r.Bottom + 1 + QFontMetrics(font).ascent()), caption);
    page.thumbnailShown = true;
}

void TfrmGanttPrintPreview_2::ThumbnailClicked(const QPoint& APoint)
{
    ThumbnailsScrollBox->setFocus();
    for (int i = 0; i < static_cast<int>(Pages.PreviewPages.size()); ++i) {
        const TRect& r = Pages.PreviewPages[static_cast<size_t>(i)].thmbRect;
        if (r.Contains(TPoint(APoint.x(), APoint.y()))) {
            // Multiple-page mode would show every page anyway, so a click switches to page width
            // and lays out again before going to the page.
            if (PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages) {
                PrintPreviewOptions->PreviewZoomMode = TPreviewZoomMode::pzmFitToPageWidth;
                Refresh(true, false);
            }
            ShowPageID(i);
            return;
        }
    }
}

void TfrmGanttPrintPreview_2::SetShowThumbnails(bool AValue)
{
    // Stopping halts both chains, so the multiple-page chain is unblocked and restarted below when
    // that mode is on.
    StopRunningThreads();
    FShowThumbnails = AValue;
    pnThumbnails->setVisible(AValue);
    actThumbnails->setChecked(AValue);
    RefreshThumbnails(false);
    if (PrintPreviewOptions && PrintPreviewOptions->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages) {
        THREADBLOCK = false;
        ShowPreview_MultiplePages_Threading();
    }
}

// --- Navigation -------------------------------------------------------------------------------

void TfrmGanttPrintPreview_2::ShowPageID(int APageID)
{
    // IDs outside the page list are ignored, so NextPage and LastPage do nothing when there are no
    // pages.
    if (APageID < 0 || APageID >= static_cast<int>(Pages.PreviewPages.size()))
        return;
    Pages.CurPageID = APageID;
    Pages.CurPage = Pages.PreviewPages[static_cast<size_t>(APageID)].Page;
    ShowPages(true);
    // Thumbnails are repainted so that the highlight follows the current page.
    ShowAllThumbnails();
}

void TfrmGanttPrintPreview_2::NextPage()
{
    // Stays on the last page instead of passing it.
    ShowPageID(std::min(Pages.CurPageID + 1, Pages.PageCount - 1));
}

void TfrmGanttPrintPreview_2::PreviousPage()
{
    ShowPageID(std::max(Pages.CurPageID - 1, 0));
}

void TfrmGanttPrintPreview_2::FirstPage()
{
    ShowPageID(0);
}

void TfrmGanttPrintPreview_2::LastPage()
{
    ShowPageID(Pages.PageCount - 1);
}

void TfrmGanttPrintPreview_2::UpdatePreviewControls()
{
    if (!PrintPreviewOptions)
        return;
    const TPrintPreviewOptions* s = PrintPreviewOptions;
    {
        // Blocked so that setting the texts does not emit the fields' change signals.
        const QSignalBlocker b1(edMaxPages), b2(edCurrentPage), b3(edZoomFactorPrintPreview);
        edMaxPages->setText(QString::number(Pages.PageCount));
        edCurrentPage->setText(QString::number(Pages.CurPageID + 1));
        edZoomFactorPrintPreview->setText(QString::number(s->PreviewZoom * 100, 'f', 2) + QStringLiteral(" %"));
    }
    // A printout refused for its page count has no pages to go to.
    const bool laidOut = Pages.FPrepareResult == TPrepareResult::rsOK;
    // Each pair of buttons and menu entries is enabled only where a page exists in that direction:
    // on page 1 of 5, Next and Last are on and Previous and First are off.
    const bool more = laidOut && Pages.CurPageID + 1 < Pages.PageCount;
    const bool less = laidOut && Pages.CurPageID > 0;
    bnNextPage->setEnabled(more);
    bnLastPage->setEnabled(more);
    actNext->setEnabled(more);
    actLast->setEnabled(more);
    bnPrevPage->setEnabled(less);
    bnFirstPage->setEnabled(less);
    actPrevious->setEnabled(less);
    actFirst->setEnabled(less);
    bnZoomModeSinglePage->setChecked(s->PreviewZoomMode == TPreviewZoomMode::pzmOnePage);
    bnZoomModePageWidth->setChecked(s->PreviewZoomMode == TPreviewZoomMode::pzmFitToPageWidth);
    bnZoomModeAllPages->setChecked(s->PreviewZoomMode == TPreviewZoomMode::pzmMultiplePages);
    const TPoint mm = Pages.PrepValues_Preview.FullPageMM;
    // FullPageMM is the paper size in millimetres, shown with the selected printer's name.
    lbFormatInfo->setText(QStringLiteral("%1 x %2 mm %3").arg(mm.X).arg(mm.Y).arg(cbPrinters->currentText()));

    const QSignalBlocker b4(chkFitToPage), b5(chkZoom), b6(chkFitToPageWidths), b7(chkFitToPageHeights),
        b8(edPrintZoom), b9(edPagesWidth), b10(edPagesHeight);
    // The three scale modes are exclusive in the controls. Scaling to a number of pages unchecks
    // both fit-to-page and zoom, whatever FitToPage holds.
    const bool scaled = s->ScaleToPagesWidth || s->ScaleToPagesHeight;
    chkFitToPage->setChecked(s->FitToPage && !scaled);
    chkZoom->setChecked(!s->FitToPage && !scaled);
    chkFitToPageWidths->setChecked(s->ScaleToPagesWidth);
    chkFitToPageHeights->setChecked(s->ScaleToPagesHeight);
    // The print zoom is shown rounded to two decimals: 0.123456 gives 12.35 %.
    edPrintZoom->setText(QString::number(std::round(s->Zoom * 100 * 100) / 100, 'g', 6) + QStringLiteral(" %"));
    edPagesWidth->setValue(s->ScaleToPageWidthCount);
    edPagesHeight->setValue(s->ScaleToPageHeightCount);
}

// --- Preview zoom -----------------------------------------------------------------------------

double TfrmGanttPrintPreview_2::LimitPreviewZoom(double AZoom) const
{
    // The zoom is capped at 20. The page size in screen pixels comes from the printer's paper
    // size, so the cap on pixels follows the paper chosen.
    AZoom = std::min(AZoom, 20.0);
    const TDeviceCaps screen = ScreenDeviceCaps();
    const TPoint page = MMToPixels(screen, GetPageSizeMM(Pages.PrinterCaps));
    auto pixels = [&page](double AZ) {
        return static_cast<qint64>(RoundHalfEven64(page.X * AZ)) * static_cast<qint64>(RoundHalfEven64(page.Y * AZ));
    };
    if (pixels(AZoom) <= MaxPreviewPixels)
        return AZoom;
    // A zoom that is too large is replaced by searching from 1 upwards in 5 % steps, going one
    // step past the limit, then stepping down by 5 % until under it. For a page of 1000 x 1000
    // screen pixels (limit zoom 10), z reaches 10.40, then 10.92, then down to about 9.86.
    double z = 1.0;
    while (pixels(z) < MaxPreviewPixels)
        z *= 1.05;
    if (z != 1.0)
        z *= 1.05;
    while (pixels(z) > MaxPreviewPixels)
        z *= 0.95;
    return z;
}

void TfrmGanttPrintPreview_2::SetPreviewZoom(double AZoom)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    // Any explicit zoom switches to one-page mode, since the other modes compute their own zoom
    // from the panel.
    PrintPreviewOptions->PreviewZoomMode = TPreviewZoomMode::pzmOnePage;
    PrintPreviewOptions->PreviewZoom = LimitPreviewZoom(AZoom);
    ChartModified();
    Refresh(true, false);
}

void TfrmGanttPrintPreview_2::ZoomIn()
{
    // Each step is 7 %, and a step in and a step out return to the same zoom: 1.0 becomes 1.07 and
    // then 1.0.
    if (PrintPreviewOptions)
        SetPreviewZoom(PrintPreviewOptions->PreviewZoom * 1.07);
}

void TfrmGanttPrintPreview_2::ZoomOut()
{
    if (PrintPreviewOptions)
        SetPreviewZoom(PrintPreviewOptions->PreviewZoom / 1.07);
}

void TfrmGanttPrintPreview_2::SetZoomMode(TPreviewZoomMode AMode)
{
    if (!PrintPreviewOptions)
        return;
    StopRunningThreads();
    PrintPreviewOptions->PreviewZoomMode = AMode;
    // Only the fit modes mark the chart modified here; SetPreviewZoom marks it for one-page mode.
    if (AMode != TPreviewZoomMode::pzmOnePage)
        ChartModified();
    Refresh(true, false);
}

bool TfrmGanttPrintPreview_2::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ScrollBox1->viewport() && AEvent->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(AEvent);
        // Only the sign of the wheel's vertical delta counts, so every event moves by one single
        // step. Scrolling up lowers the bar's value.
        const int notch = wheel->angleDelta().y() > 0 ? 1 : (wheel->angleDelta().y() < 0 ? -1 : 0);
        const Qt::KeyboardModifiers mods =
            wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Alt and any other combination of keys match no branch. The event is still consumed
        // below, so the scroll area never scrolls on its own.
        if (mods == Qt::NoModifier) {
            QScrollBar* b = ScrollBox1->verticalScrollBar();
            b->setValue(b->value() - notch * b->singleStep());
        } else if (mods == Qt::ShiftModifier) {
            QScrollBar* b = ScrollBox1->horizontalScrollBar();
            b->setValue(b->value() - notch * b->singleStep());
        } else if (mods == Qt::ControlModifier && notch != 0 && !FPrintJobRunning) {
            // The page panel is disabled while a job prints, but its wheel still comes here:
            // the zoom waits like the toolbar's.
            if (notch > 0)
                ZoomIn();
            else
                ZoomOut();
        }
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// --- Opening the window from the print preview component --------------------------------------

namespace {

class TPreviewWindowAdapter : public TPrintPreviewWindow {
public:
    explicit TPreviewWindowAdapter(TGanttPrintPreview* APreview)
    {
        // The dialog is owned by the chart's top-level window when there is a chart, so it opens
        // over that window.
        QWidget* owner = APreview->GanttChart() ? APreview->GanttChart()->window() : nullptr;
        FWindow = std::make_unique<TfrmGanttPrintPreview_2>(APreview, owner);
    }
    int ShowModal() override
    {
        // The window opens maximized each time.
        FWindow->setWindowState(FWindow->windowState() | Qt::WindowMaximized);
        // Accepted gives 1 and any other result 2, which become ShowPreview's result.
        return FWindow->exec() == QDialog::Accepted ? 1 : 2;
    }
    void ReleaseContent() override { FWindow->ReleaseContent(); }

private:
    std::unique_ptr<TfrmGanttPrintPreview_2> FWindow;
};

} // namespace

void InstallPrintPreviewWindow()
{
    // Once installed, every ShowPreview creates a fresh adapter and with it a new dialog for the
    // chart of that component.
    TGanttPrintPreview::SetWindowFactory(
        [](TGanttPrintPreview* APreview) { return std::make_unique<TPreviewWindowAdapter>(APreview); });
}

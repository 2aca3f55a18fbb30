#pragma once

// The modal print-preview window: one page, the page width or all pages at once, a strip of
// page thumbnails, page navigation and the preview zoom; the settings panel (printer, paper,
// orientation, print scaling, the chart's time-scale zoom, printable columns); margins dragged
// on the page, header, footer and title opened by a double click, overlay pictures moved,
// resized and anchored with the mouse; and printing with a progress window.
//
// Pages are rendered on the main thread, one page per turn of the event loop: the thumbnail
// chain and the all-pages chain each post their next page as a queued call, so input and
// painting are served between two pages and a long printout never freezes the window.

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ganttprintoptions.h"
#include "ganttprintpages.h"
#include "ganttprintpreview.h"
#include "picturecache.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolButton;
class TfrmGanttPrintForm;

// A picture shown at its own size in a scroll box; tells the mouse to its owner.
class TPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewImage(QWidget* AParent);

    QImage Bitmap;
    // Sizes the bitmap and the widget and fills the bitmap.
    void SetBitmapSize(int AWidth, int AHeight, QRgb AFill);

    std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp, OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
};

enum class TPreviewOperationMode { omNothing, omMarginDragging, omMarginHoover, omMoveImage, omScaleImage, omCursorOverImage };
enum class TWorkerThreadMode { tmThumbnail, tmWholePageZoom };

// A guide line on the preview image: margin ids 1 top, 2 header, 3 title, 4 bottom, 5 footer
// (horizontal), 6 left, 7 right (vertical).
struct TPreviewMargin {
    int Pos = 0;
    bool Vertical = false;
    bool Hot = false;
};

// Header sections 1 to 3, footer sections 4 to 6, the title 7.
struct THotTrackSection {
    TRect Rect;
    bool Hot = false;
};

class TfrmGanttPrintPreview_2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGanttPrintPreview_2(TGanttPrintPreview* APrintPreview, QWidget* AOwner = nullptr);
    ~TfrmGanttPrintPreview_2() override;

    TGanttPrintPreview* PrintPreview;
    TPrintPreviewOptions* PrintPreviewOptions;
    // Page geometry, the page list and the current page.
    TGanttPrintPages Pages;
    // The printer pages are laid out for and printed on.
    QPrinter Printer;

    // --- display --------------------------------------------------------------------------
    void Refresh(bool AKeepPreviewPagesAr = false, bool AKeepPageConstant = false);
    void RefreshPreview(bool AKeepPreviewPagesAr, bool AKeepPageConstant);
    void RefreshThumbnails(bool AKeepPreviewPagesAr);
    // Shows the pages of the last preparation on the preview image.
    void ShowPages(bool ARefreshUI);
    void ShowPageID(int APageID);
    void NextPage();
    void PreviousPage();
    void FirstPage();
    void LastPage();
    void SetShowThumbnails(bool AValue);
    bool ShowThumbnails() const { return FShowThumbnails; }
    // Stops both page chains; they start again with the next refresh.
    void StopRunningThreads();
    // Frees the rendered pages.
    void ReleaseContent();
    // Pages whose render is posted and has not run yet.
    int ThreadsRunning() const { return FThreadsRunning; }
    // Pages rendered by the two chains since the window was made.
    int ChainRenderCount() const { return FChainRenderCount; }

    // --- preview zoom ---------------------------------------------------------------------
    void ZoomIn();
    void ZoomOut();
    // A zoom factor (1.0 = 100 %) for the one-page view.
    void SetPreviewZoom(double AZoom);
    void SetZoomMode(TPreviewZoomMode AMode);
    double LimitPreviewZoom(double AZoom) const;

    // --- settings (each stops the chains, writes the page settings, marks the chart
    // modified and refreshes) -------------------------------------------------------------
    void SelectPrinter(const QString& AName);
    void SelectPaper(const QString& AName);
    void SetLandscape(bool ALandscape);
    void SetFitToPage();
    void SetFitToPageWidths(int ACount);
    void SetFitToPageHeights(int ACount);
    // The print zoom typed in percent (0.25 .. 500).
    void SetPrintZoomText(const QString& AText);
    // Time-scale zoom in percent of the time mode's base cell width (30 .. 800).
    int GetColumnZoomPercent() const;
    void SetColumnZoomPercent(int APercent);
    void ApplyColumnZoom(int APercent);
    void ColumnZoomStep(int ADelta);
    // Cell width that fills the last page column.
    void AutoCellWidth();
    void OpenPageSetup(int ASection = -1, int APicture = -1);
    void OpenPrintableColumns();

    // --- overlay pictures -----------------------------------------------------------------
    void DeleteOverlayImage(int AIndex);
    void AnchorOverlayImage(int AIndex, TOverlayAlignToMode AMode);
    void ToggleAutoAnchor(int AIndex);
    // The picture a header, footer or title section shows under the mouse: a double click
    // edits it.
    static const QImage& SectionPicture();

    // --- printing -------------------------------------------------------------------------
    // Asks which pages and how many copies in the print dialog and prints them; true when the
    // dialog was confirmed.
    bool perform_PrintDialog();
    // Prints what a confirmed print dialog asks for.
    bool PrintFromDialog(const TfrmGanttPrintForm& ADialog);
    // Prints the pages (indexes from 0) in copies; false when the job failed or was cancelled.
    // Output for the PDF file printer goes where the standard save dialog says; cancelling
    // it cancels the print.
    bool PrintPages(std::vector<int> APages, int ACopies);
    // Prints every page the printer's layout has, in copies; as PrintPages otherwise.
    bool PrintAllPages(int ACopies);
    // Told after each printed page with the page index and the progress window (tests).
    std::function<void(int, QDialog*)> OnPagePrinted;
    // While a job prints, everything that changes the layout is disabled, and the preview
    // stays open.
    bool PrintJobRunning() const { return FPrintJobRunning; }

    // --- controls -------------------------------------------------------------------------
    QToolButton *bnPrintPlan, *bnPageSetup, *bnFirstPage = nullptr, *bnPrevPage, *bnNextPage, *bnLastPage, *bnZoomIn,
        *bnZoomOut, *bnZoomDropDown, *bnZoomModeSinglePage, *bnZoomModePageWidth, *bnZoomModeAllPages;
    QLineEdit *edCurrentPage, *edMaxPages, *edZoomFactorPrintPreview;
    QWidget* pnPrintSettings;
    QComboBox *cbPrinters, *cbPaperformats;
    QToolButton *bnQuerformat, *bnHochformat;
    QRadioButton *chkFitToPage, *chkZoom, *chkFitToPageWidths, *chkFitToPageHeights;
    QLineEdit* edPrintZoom;
    QSpinBox *edPagesWidth, *edPagesHeight;
    QLineEdit* edGanttColumnZoom;
    QToolButton *GanttFlatButton2, *GanttFlatButton3, *GanttFlatButton5, *bnGanttCellWidthAuto;
    QPushButton* bnSetPrintableColumns;
    QWidget* pnMainPanel;
    QScrollArea* ScrollBox1;
    TPreviewImage* Preview;
    QLabel* lbFormatInfo;
    QSplitter* Splitter;
    QWidget* pnThumbnails;
    QScrollArea* ThumbnailsScrollBox;
    TPreviewImage* ThumbnailsImg;
    QAction *actPrint, *actPageSetup, *actExit, *actFirst, *actPrevious, *actNext, *actLast, *actThumbnails;
    QMenu* zoomDropDownMenu;
    QMenu* ganttzoomDropDown;
    QMenu* ImagePopUP;
    QAction* bnOverlaySetAutoAlignTo;

    // --- page interaction state -----------------------------------------------------------
    std::array<TPreviewMargin, 8> Margins{};     // by margin id 1..7
    std::array<int, 7> MarginsOrder{1, 2, 3, 4, 5, 6, 7};
    std::array<THotTrackSection, 8> HotTrackSection{};  // by section id 1..7
    int HotTrackID = -1;
    int HotImgID = -1;
    TPreviewOperationMode PreviewOperationMode = TPreviewOperationMode::omNothing;
    TRect ADrawRectPage;

protected:
    void reject() override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Lays the pages out again for the page panel's size.
    void FitPagesToPanel();
    // Draws again the pages drawn before their pictures were decoded, or their legends read.
    void DrawPicturesReady();
    void CreateControls();
    QWidget* CreateToolbar();
    QWidget* CreateSettingsPanel();
    void CreateMenus();
    void LocalizeDlg();
    void FormActivate();
    void ApplyPrinter();
    void UpdatePreviewControls();
    void UpdateOrientationButtons();
    void UpdatePageArrows();
    void ChartModified();
    void SettingsChanged();
    void WriteMessage(int AX, int AY, const QString& AText, bool ABold, bool AClear);
    QImage RenderPage(TPrepareValues& AValues, int APageID, double AZoom, bool AThumbnail);
    void ShowPreview_MultiplePages_Threading();
    void ShowPreview_MultiplePage(int APageID);
    void ShowAllThumbnails();
    void ShowThumbnailsThreaded();
    void ShowThumbnail(int APageID);
    void ShowWaitingThumbnail(int APageID);
    void StartWorker(TWorkerThreadMode AMode, int APageID);
    void WorkerDone(TWorkerThreadMode AMode, int APageID, quint64 AGeneration);
    void ThumbnailClicked(const QPoint& APoint);
    // Guide lines and sections from the page's place on the preview image.
    void LayoutMargins();
    void DrawMargins(QImage& AImage);
    // The picture under the mouse drawn again over the guide lines, with its frame, the
    // triangle of its anchored corner and its grips.
    void DrawImageHighlight(QImage& AImage, int AIndex);
    void PreviewMouseDown(QMouseEvent* AEvent);
    void PreviewMouseMove(QMouseEvent* AEvent);
    void PreviewMouseUp(QMouseEvent* AEvent);
    void PreviewDoubleClick(QMouseEvent* AEvent);
    int MarginHitTest(const QPoint& APoint);
    int ImageHitTest(const QPoint& APoint, int& AHandle);
    TRect OverlayRectOnPreview(int AIndex);
    void ApplyMarginDrag(int AMarginID, const QPoint& APoint);
    void ApplyImageMove(int AIndex, const QPoint& APoint);
    void ApplyImageResize(int AIndex, int AHandle, const QPoint& APoint);
    TRect ResizedRect(int AIndex, int AHandle, const QPoint& APoint);
    void AutoAnchor(TOverlayImageEntity* AImage, const TRect& ARect);
    void DrawDragFeedback(const QPoint& APoint);

    // Disables the controls that change the layout for a job's lifetime.
    class TPrintJobLock;
    // Prints the listed pages of the printer's layout, or all of them without a list.
    bool PrintJob(const std::vector<int>* APages, int ACopies);
    bool FPrintJobRunning = false;
    // The window was resized while a job printed, or pictures its pages wait for came: the
    // screen is laid out and drawn again when the job ends.
    bool FFitAfterJob = false;
    bool FDrawPicturesAfterJob = false;
    bool FShowThumbnails = true;
    bool FFormShown = false;
    bool THREADBLOCK = false;
    // A page was drawn without a picture's image or a legend's drawing; the listeners of the
    // picture cache and of the legend drawings.
    bool FPicturesPending = false;
    // The decodings of the pictures its pages draw: they stop when the preview closes.
    TPictureRequester FPictureRequester;
    // Those of the picture an overlay's drag and highlight draw: each drawing's replace the
    // last's, so that a resize decodes the size it ends at, not every size it passed.
    TPictureRequester FDragPictures;
    int FPicturesReady = 0;
    int FLegendsReady = 0;
    int FThreadsRunning = 0;
    // Held while a page chain runs: its pages and thumbnails, drawn one after another, are one
    // action with the decodings they ask for, whose failures are said together.
    std::optional<TPictureWorkHold> FChainsHeld;
    void HoldWhileChainsRun();
    int FChainRenderCount = 0;
    // Bumped by every stop: posted renders of an older generation do nothing.
    quint64 FGeneration = 0;
    bool FThumbWorker = false;
    bool FPagesWorker = false;
    QImage FBackBitmap;
    QPoint AClickPos;
    int AClickedImgID = -1;
    int AClickedImgEdgeID = -1;
    int FDragMargin = 0;
    int FHotMargin = 0;
    QImage FPlaceholder;
};

// Makes print previews open this window.
void InstallPrintPreviewWindow();

// The print-preview window driven as a user drives it: paging, zooming, the view modes and
// thumbnails, orientation and paper, dragging a margin, and printing to PDF files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSemaphore>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <cstdlib>
#include <map>

#include "dlgganttprintform.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "dlgganttprintformprogress.h"
#include "editcontrols.h"
#include "ganttprintpreview_frm.h"
#include "ganttresources.h"
#include "imageencode.h"
#include "mathutil.h"
#include "messages.h"
#include "messagewatch.h"
#include "picturecache.h"
#include "previewwindowfixture.h"

using namespace printfixture;


TEST(PrintPreviewWindow, OpensOnTheFirstPageAndPagesThrough)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const int count = w->Pages.PageCount;
    ASSERT_GE(count, 4);
    EXPECT_EQ(w->edMaxPages->text(), QString::number(count));
    EXPECT_EQ(w->edCurrentPage->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->bnPrevPage->isEnabled());
    EXPECT_FALSE(w->ADrawRectPage.IsEmpty());

    QTest::mouseClick(w->bnNextPage, Qt::LeftButton);
    EXPECT_EQ(w->Pages.CurPageID, 1);
    EXPECT_EQ(w->edCurrentPage->text(), QStringLiteral("2"));
    QTest::mouseClick(w->bnLastPage, Qt::LeftButton);
    EXPECT_EQ(w->Pages.CurPageID, count - 1);
    EXPECT_FALSE(w->bnNextPage->isEnabled());
    w->NextPage();
    EXPECT_EQ(w->Pages.CurPageID, count - 1);
    QTest::mouseClick(w->bnFirstPage, Qt::LeftButton);
    w->PreviousPage();
    EXPECT_EQ(w->Pages.CurPageID, 0);

    // The page typed in the current-page box, limited to the document.
    const std::vector<std::pair<QString, int>> typed{
        {QStringLiteral("3"), 2}, {QStringLiteral("0"), 0}, {QStringLiteral("-4"), 0},
        {QStringLiteral("999"), count - 1}, {QStringLiteral("abc"), count - 1}};
    for (const auto& [text, page] : typed) {
        w->edCurrentPage->setText(text);
        QTest::keyClick(w->edCurrentPage, Qt::Key_Return);
        EXPECT_EQ(w->Pages.CurPageID, page) << text.toStdString();
        EXPECT_EQ(w->edCurrentPage->text(), QString::number(page + 1)) << text.toStdString();
    }
    w->FirstPage();
    sample.Settle();
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_one_page")));
}

TEST(PrintPreviewWindow, ZoomsInStepsAndKeepsPagesWithinThePixelLimit)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPrintPreviewOptions* s = sample.Sample.Settings();
    w->SetPreviewZoom(1.0);
    sample.Sample.Chart.SetModified(false);
    QTest::mouseClick(w->bnZoomIn, Qt::LeftButton);
    EXPECT_NEAR(s->PreviewZoom, 1.07, 1e-9);
    EXPECT_EQ(w->edZoomFactorPrintPreview->text(), QStringLiteral("107.00 %"));
    EXPECT_TRUE(sample.Sample.Chart.Modified());
    QTest::mouseClick(w->bnZoomOut, Qt::LeftButton);
    EXPECT_NEAR(s->PreviewZoom, 1.0, 1e-9);
    const int width100 = w->Pages.PreviewPages[0].prvBitmap.width();
    w->edZoomFactorPrintPreview->setText(QStringLiteral("50,5 %"));
    QTest::keyClick(w->edZoomFactorPrintPreview, Qt::Key_Return);
    EXPECT_NEAR(s->PreviewZoom, 0.505, 1e-9);
    EXPECT_NEAR(w->Pages.PreviewPages[0].prvBitmap.width(), width100 * 0.505, 2);

    // A4 at 20 times its size is far above 100,000,000 pixels: the zoom found lies just below.
    const double z = w->LimitPreviewZoom(20);
    const TPoint page = MMToPixels(ScreenDeviceCaps(), GetPageSizeMM(w->Pages.PrinterCaps));
    const double pixels = double(RoundHalfEven(page.X * z)) * RoundHalfEven(page.Y * z);
    EXPECT_LE(pixels, 1e8);
    EXPECT_GT(pixels, 0.85e8);
    EXPECT_EQ(w->LimitPreviewZoom(2.5), 2.5);
}

TEST(PrintPreviewWindow, ThumbnailsAndAllPagesRenderOnePagePerTurnOfTheEventLoop)
{
    TWindowSample sample;
    // A timer of the event loop notes how many pages were rendered each time it is served.
    std::vector<int> seen;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { seen.push_back(sample.Window->ChainRenderCount()); });
    tick.start();
    TfrmGanttPrintPreview_2* w = sample.Open();
    tick.stop();
    const int count = w->Pages.PageCount;
    ASSERT_EQ(w->ChainRenderCount(), count);
    for (const TPageInfo& page : w->Pages.PreviewPages)
        EXPECT_EQ(page.thumbBitmapState, TPagePreviewBitmapState::bpsReady);
    int between = 0;
    for (int n : seen)
        between += n > 0 && n < count ? 1 : 0;
    EXPECT_GE(between, count - 2) << "the event loop was not served between pages";

    // All pages: the second chain draws every page at its place.
    sample.Window->SetZoomMode(TPreviewZoomMode::pzmMultiplePages);
    sample.Settle();
    EXPECT_EQ(w->ChainRenderCount(), 2 * count);
    for (const TPageInfo& page : w->Pages.PreviewPages) {
        EXPECT_TRUE(page.whpBitmapShown);
        EXPECT_FALSE(page.whpDrawRect.IsEmpty());
    }
    EXPECT_TRUE(w->bnZoomModeAllPages->isChecked());
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_all_pages")));

    // A click on a thumbnail opens its page in the page-width view.
    const TRect thumb = w->Pages.PreviewPages[2].thmbRect;
    QTest::mouseClick(w->ThumbnailsImg, Qt::LeftButton, {}, QPoint(thumb.Left + 5, thumb.Top + 5));
    EXPECT_EQ(sample.Sample.Settings()->PreviewZoomMode, TPreviewZoomMode::pzmFitToPageWidth);
    EXPECT_EQ(w->Pages.CurPageID, 2);
    sample.Settle();
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_page_width")));

    // Without thumbnails the strip goes and nothing more is rendered for it.
    w->actThumbnails->trigger();
    EXPECT_FALSE(w->pnThumbnails->isVisible());
    EXPECT_FALSE(w->ShowThumbnails());
}

TEST(PrintPreviewWindow, OrientationAndPaperLayTheChartOutAgain)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPrintPreviewOptions* s = sample.Sample.Settings();
    sample.Sample.Chart.SetModified(false);
    QTest::mouseClick(w->bnHochformat, Qt::LeftButton);
    EXPECT_EQ(s->Printer_Orientation, TPrinterOrientation::poPortrait);
    EXPECT_LT(w->Pages.PrepValues_Preview.FullPageMM.X, w->Pages.PrepValues_Preview.FullPageMM.Y);
    EXPECT_TRUE(sample.Sample.Chart.Modified());
    const int portraitWidth = w->Pages.PrepValues_Preview.FullPageMM.X;

    const int a3 = w->cbPaperformats->findText(QStringLiteral("A3"));
    ASSERT_GE(a3, 0);
    w->cbPaperformats->setCurrentIndex(a3);
    EXPECT_EQ(s->Paperformat, QStringLiteral("A3"));
    EXPECT_GT(w->Pages.PrepValues_Preview.FullPageMM.X, portraitWidth);
    EXPECT_TRUE(w->lbFormatInfo->text().startsWith(QString::number(w->Pages.PrepValues_Preview.FullPageMM.X)));

    // Scaling onto one page width.
    w->edPagesWidth->setValue(0);
    EXPECT_TRUE(s->ScaleToPagesWidth);
    EXPECT_EQ(s->ScaleToPageWidthCount, 1);
    EXPECT_EQ(w->Pages.Pages.X, 1);
    w->edPrintZoom->setText(QStringLiteral("1000"));
    QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
    EXPECT_FALSE(s->ScaleToPagesWidth);
    EXPECT_DOUBLE_EQ(s->Zoom, 5.0);

    // The time-scale zoom never goes below 30 %.
    w->ApplyColumnZoom(30);
    QTest::mouseClick(w->GanttFlatButton3, Qt::LeftButton);
    EXPECT_EQ(w->edGanttColumnZoom->text(), QStringLiteral("30"));
    EXPECT_EQ(s->GanttColumnZoom, 30);
}

TEST(PrintPreviewWindow, DraggingGuideLinesStoresTheMargins)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPrintPreviewOptions* s = sample.Sample.Settings();
    const TRect page = w->ADrawRectPage;
    const int H = w->Pages.PrepValues_Preview.FullPageMM.Y;
    const int before = s->MarginTopMM;
    const int x = (page.Left + page.Right) / 2;
    const QPoint from(x, w->Margins[1].Pos);
    const QPoint to(x, w->Margins[1].Pos + 40);
    QTest::mousePress(w->Preview, Qt::LeftButton, {}, from);
    EXPECT_EQ(w->PreviewOperationMode, TPreviewOperationMode::omMarginDragging);
    QTest::mouseMove(w->Preview, to);
    QTest::mouseRelease(w->Preview, Qt::LeftButton, {}, to);
    EXPECT_EQ(w->PreviewOperationMode, TPreviewOperationMode::omNothing);
    EXPECT_NEAR(s->MarginTopMM, before + 40.0 / page.Height() * H, 1.5);
    EXPECT_EQ(w->MarginsOrder[0], 1);

    // Dragged below the bottom line the top margin stops there, leaving a tenth of the page.
    const QPoint top(x, w->Margins[1].Pos);
    const QPoint low(x, w->ADrawRectPage.Bottom - 2);
    QTest::mousePress(w->Preview, Qt::LeftButton, {}, top);
    QTest::mouseRelease(w->Preview, Qt::LeftButton, {}, low);
    EXPECT_LE(s->MarginTopMM, H - s->MarginBottomMM - H / 10);

    // The left line.
    const int leftBefore = s->MarginLeftMM;
    const QPoint left(w->Margins[6].Pos, (page.Top + page.Bottom) / 2);
    QTest::mousePress(w->Preview, Qt::LeftButton, {}, left);
    QTest::mouseRelease(w->Preview, Qt::LeftButton, {}, left + QPoint(30, 0));
    EXPECT_GT(s->MarginLeftMM, leftBefore);
}

TEST(PrintPreviewWindow, PrintsAllTheCurrentPageOrAListToPdfWithProgress)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    w->ShowPageID(2);
    struct TCase {
        const char* Name;
        int Choice;  // 0 all, 1 current, 2 list
        const char* List;
    };
    const int count = w->Pages.PageCount;
    for (const TCase& c : {TCase{"all", 0, ""}, TCase{"current", 1, ""}, TCase{"list", 2, "1,3-4"}}) {
        TPdfOutput pdf;
        TfrmGanttPrintForm dialog;
        dialog.PageCount = count;
        (c.Choice == 0 ? dialog.cbPrintAll : c.Choice == 1 ? dialog.cbPrintCurrent : dialog.cbPrintRange)
            ->setChecked(true);
        dialog.edPageNumbers->setText(QString::fromUtf8(c.List));
        dialog.accept();
        std::vector<int> printed;
        int progressMax = -1;
        bool progressShown = false;
        w->OnPagePrinted = [&](int AIndex, QDialog* AProgress) {
            printed.push_back(AIndex);
            progressMax = static_cast<TfrmPrintProgress*>(AProgress)->ProgressBar1->maximum();
            progressShown = AProgress->isVisible();
        };
        ASSERT_TRUE(w->PrintFromDialog(dialog)) << c.Name;
        std::vector<int> expected;
        if (c.Choice == 0)
            for (int i = 0; i < count; ++i)
                expected.push_back(i);
        else
            expected = c.Choice == 1 ? std::vector<int>{2} : std::vector<int>{0, 2, 3};
        EXPECT_EQ(printed, expected) << c.Name;
        EXPECT_EQ(PdfPageCount(pdf.FileName), static_cast<int>(expected.size())) << c.Name;
        EXPECT_EQ(progressMax, static_cast<int>(expected.size())) << c.Name;
        EXPECT_EQ(progressShown, expected.size() > 1) << c.Name;
        // The page shown stays the current page.
        EXPECT_EQ(w->Pages.CurPageID, 2) << c.Name;
    }
    EXPECT_TRUE(messages.Asked.isEmpty());
    // An empty job name titles the job with the interface text.
    EXPECT_EQ(w->Printer.docName(), ResStr(TResId::rsPrintJobTitle));
}

TEST(PrintPreviewWindow, ThePrintCommandAsksInItsDialog)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPdfOutput pdf;
    std::vector<int> printed;
    w->OnPagePrinted = [&](int AIndex, QDialog*) { printed.push_back(AIndex); };
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testutil::SaveScreenshot(dialog, QStringLiteral("print_dialog_from_preview")));
        QTest::keyClicks(dialog->edPageNumbers, QStringLiteral("2"));
        QTest::mouseClick(dialog->bnOkBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(w->perform_PrintDialog());
    EXPECT_EQ(printed, std::vector<int>{1});

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->bnCancelBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(w->perform_PrintDialog());
    EXPECT_EQ(printed.size(), 1u);
}

TEST(PrintPreviewWindow, CancellingHalfWayStopsTheJobAndLeavesNoFile)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPdfOutput pdf;
    std::vector<int> printed;
    w->OnPagePrinted = [&](int AIndex, QDialog* AProgress) {
        printed.push_back(AIndex);
        if (printed.size() == 2)
            QTest::mouseClick(static_cast<TfrmPrintProgress*>(AProgress)->bnCancel, Qt::LeftButton);
    };
    EXPECT_FALSE(w->PrintPages({0, 1, 2, 3}, 1));
    EXPECT_EQ(printed, (std::vector<int>{0, 1}));
    EXPECT_FALSE(QFile::exists(pdf.FileName));
    EXPECT_TRUE(messages.Asked.isEmpty());
    // The window shows its pages again.
    EXPECT_EQ(w->Pages.PageCount, static_cast<int>(w->Pages.PreviewPages.size()));
}

TEST(PrintPreviewWindow, AFailedPrintJobIsReported)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    sample.Sample.Preview.PrinterJobName = QStringLiteral("Plan 7");
    {
        TStandardDialogsGuard dialogs;
        dialogs.SaveFile(QStringLiteral("/nonexistent-folder/none/out.pdf"));
        EXPECT_FALSE(w->PrintPages({0, 1}, 1));
    }
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].startsWith(ResStr(TResId::rsPrintErrorFile)));
    EXPECT_EQ(w->Printer.docName(), QStringLiteral("Plan 7"));
}

// A job that fails with its progress showing says so once the progress window is closed, and
// the message's OK closes it.
TEST(PrintPreviewWindow, AJobFailingUnderWaySaysSoAfterItsProgressCloses)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPdfOutput pdf;
    bool progressShown = false;
    w->OnPagePrinted = [&](int, QDialog* AProgress) {
        progressShown = progressShown || AProgress->isVisible();
        // A folder now stands where the file goes: the finished job cannot be put there.
        QDir().mkpath(pdf.FileName + QStringLiteral("/taken"));
    };
    TMessageWatch watch(QStringLiteral("print_job_failed_message"));
    EXPECT_FALSE(w->PrintPages({0, 1, 2}, 1));
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(watch.Texts.size(), 1) << watch.Texts.join('|').toStdString();
    EXPECT_TRUE(watch.Texts[0].startsWith(ResStr(TResId::rsPrintErrorFile))) << watch.Texts[0].toStdString();
    EXPECT_EQ(watch.Covered, 0);
    EXPECT_EQ(watch.Stuck, 0);
}

// The toolbar's page setup opens the dialog on the window's settings; OK writes them back and
// marks the chart modified, Cancel without a printer change leaves it as it was. A double
// click on the title opens the dialog on the title's tab.
TEST(PrintPreviewWindow, PageSetupOpensOnTheSettingsAndOKMarksTheChartModified)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TGanttChart* chart = w->PrintPreview->GanttChart();
    struct TCase {
        int Section;
        bool Accept;
        int Tab;
    };
    for (const TCase c : {TCase{7, false, TPageSetupDlg::tsTitle}, TCase{-1, true, -1}}) {
        chart->SetModified(false);
        int tab = -2;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
            seen = dlg != nullptr;
            if (!dlg)
                return;
            tab = dlg->ActivePage();
            c.Accept ? dlg->accept() : dlg->reject();
        });
        w->OpenPageSetup(c.Section, -1);
        sample.Settle();
        EXPECT_TRUE(seen);
        if (c.Tab >= 0) {
            EXPECT_EQ(tab, c.Tab);
        }
        EXPECT_EQ(chart->Modified(), c.Accept);
    }
}

namespace {

// The picture's edges on the preview image, within a millimetre.
void ExpectEdges(const TPictureWindow& AWindow, const TRect& AExpected, const char* ACase)
{
    const TRect r = AWindow.OnPreview();
    const double mm = AWindow.PxPerMM() + 1;
    EXPECT_NEAR(r.Left, AExpected.Left, mm) << ACase;
    EXPECT_NEAR(r.Top, AExpected.Top, mm) << ACase;
    EXPECT_NEAR(r.Right, AExpected.Right, mm) << ACase;
    EXPECT_NEAR(r.Bottom, AExpected.Bottom, mm) << ACase;
}

TRect Moved(const TRect& R, int ADx, int ADy)
{
    return TRect(R.Left + ADx, R.Top + ADy, R.Right + ADx, R.Bottom + ADy);
}

} // namespace

// Dragging a picture's body moves it by the mouse travel, never off the page; with automatic
// anchoring the corner nearest its centre becomes the anchor and the picture stays where it
// was dropped.
TEST(PrintPreviewWindow, DraggingAPictureMovesItOnThePage)
{
    TPictureWindow w;
    const TRect P = w.W->ADrawRectPage;
    struct TCase {
        const char* Name;
        bool Auto;
        QPoint Travel;
        TOverlayAlignToMode Anchor;
    };
    const QPoint farRight(P.Width() * 2, 0);
    const QPoint lowerRight(P.Width() / 2, P.Height() / 2);
    for (const TCase& c : {TCase{"plain move", false, QPoint(60, 45), TOverlayAlignToMode::atTopLeft},
                           TCase{"past the right edge", false, farRight, TOverlayAlignToMode::atTopLeft},
                           TCase{"re-anchored", true, lowerRight, TOverlayAlignToMode::atBottomRight}}) {
        w.Place(TOverlayAlignToMode::atTopLeft, 20, 30, c.Auto);
        const TRect R = w.OnPreview();
        const QPoint from(R.Left + R.Width() / 2, R.Top + R.Height() / 2);
        QTest::mousePress(w.W->Preview, Qt::LeftButton, {}, from);
        EXPECT_EQ(w.W->PreviewOperationMode, TPreviewOperationMode::omMoveImage) << c.Name;
        QTest::mouseRelease(w.W->Preview, Qt::LeftButton, {}, from + c.Travel);
        w.Settle();
        EXPECT_EQ(w.W->PreviewOperationMode, TPreviewOperationMode::omNothing) << c.Name;
        EXPECT_EQ(w.Picture->AlignTo, c.Anchor) << c.Name;
        TRect expected = Moved(R, c.Travel.x(), c.Travel.y());
        if (expected.Right > P.Right)
            expected = Moved(expected, P.Right - expected.Right, 0);
        ExpectEdges(w, expected, c.Name);
    }
    EXPECT_EQ(w.Picture->WidthMM, 40);
    EXPECT_EQ(w.Picture->HeightMM, 30);
}

// A handle moves only its own sides; the picture's size in mm follows the new rectangle.
TEST(PrintPreviewWindow, DraggingAPictureHandleResizesIt)
{
    TPictureWindow w;
    struct TCase {
        const char* Name;
        int Handle;
        QPoint Travel;
    };
    for (const TCase& c : {TCase{"bottom right", 5, QPoint(40, 20)}, TCase{"top left", 1, QPoint(-30, -20)},
                           TCase{"right side", 4, QPoint(50, 30)}, TCase{"bottom side", 6, QPoint(30, 25)}}) {
        w.Place(TOverlayAlignToMode::atTopLeft, 60, 60, false);
        const TRect R = w.OnPreview();
        // A point inside the handle's 5 x 5 square.
        const std::map<int, QPoint> grips{{1, QPoint(R.Left + 2, R.Top + 2)},
                                          {4, QPoint(R.Right - 3, R.Top + R.Height() / 2 + 2)},
                                          {5, QPoint(R.Right - 3, R.Bottom - 3)},
                                          {6, QPoint(R.Left + R.Width() / 2 + 2, R.Bottom - 3)}};
        const QPoint from = grips.at(c.Handle);
        QTest::mousePress(w.W->Preview, Qt::LeftButton, {}, from);
        EXPECT_EQ(w.W->PreviewOperationMode, TPreviewOperationMode::omScaleImage) << c.Name;
        QTest::mouseRelease(w.W->Preview, Qt::LeftButton, {}, from + c.Travel);
        w.Settle();
        TRect expected = R;
        const int dx = c.Travel.x();
        const int dy = c.Travel.y();
        if (c.Handle == 1) {
            expected.Left += dx;
            expected.Top += dy;
        }
        if (c.Handle == 4 || c.Handle == 5)
            expected.Right += dx;
        if (c.Handle == 5 || c.Handle == 6)
            expected.Bottom += dy;
        ExpectEdges(w, expected, c.Name);
        EXPECT_NEAR(w.Picture->WidthMM, 40.0 * expected.Width() / R.Width(), 1) << c.Name;
        EXPECT_NEAR(w.Picture->HeightMM, 30.0 * expected.Height() / R.Height(), 1) << c.Name;
        EXPECT_EQ(w.Picture->AlignTo, TOverlayAlignToMode::atTopLeft) << c.Name;
    }
}

// The picture menu opened by a right click: automatic anchoring picks the nearest corner
// and keeps the picture in place, a chosen corner keeps the distances so the picture jumps
// there, and delete removes it.
TEST(PrintPreviewWindow, ThePictureMenuAnchorsAndDeletes)
{
    TPictureWindow w;
    const TRect P = w.W->ADrawRectPage;
    const TPoint page = w.W->Pages.PrepValues_Preview.FullPageMM;
    // Near the bottom right corner, but measured from the top left.
    w.Place(TOverlayAlignToMode::atTopLeft, page.X - 40 - 20, page.Y - 30 - 35, false);
    const TRect R = w.OnPreview();
    auto menu = [&](const QString& AItem) {
        QTest::mouseClick(w.W->Preview, Qt::RightButton, {}, QPoint(R.Left + R.Width() / 2, R.Top + R.Height() / 2));
        EXPECT_TRUE(w.W->ImagePopUP->isVisible()) << AItem.toStdString();
        EXPECT_EQ(w.W->HotImgID, 0);
        EXPECT_EQ(w.W->bnOverlaySetAutoAlignTo->isChecked(), w.Picture->AutoAlignTo);
        QAction* action = AItem.isEmpty() ? w.W->bnOverlaySetAutoAlignTo
                                          : w.W->ImagePopUP->findChild<QAction*>(AItem);
        EXPECT_NE(action, nullptr) << AItem.toStdString();
        if (action)
            action->trigger();
        w.W->ImagePopUP->hide();
        w.Settle();
    };

    menu(QString());
    EXPECT_TRUE(w.Picture->AutoAlignTo);
    EXPECT_EQ(w.Picture->AlignTo, TOverlayAlignToMode::atBottomRight);
    EXPECT_NEAR(w.Picture->DistanceX_MM, 20, 1);
    EXPECT_NEAR(w.Picture->DistanceY_MM, 35, 1);
    ExpectEdges(w, R, "automatic anchor");

    menu(QStringLiteral("bnOverlaySetAncor0"));
    EXPECT_FALSE(w.Picture->AutoAlignTo);
    EXPECT_EQ(w.Picture->AlignTo, TOverlayAlignToMode::atTopLeft);
    const double k = w.PxPerMM();
    const int dx = RoundHalfEven(w.Picture->DistanceX_MM * k);
    const int dy = RoundHalfEven(w.Picture->DistanceY_MM * k);
    ExpectEdges(w, TRect(P.Left + dx, P.Top + dy, P.Left + dx + R.Width(), P.Top + dy + R.Height()), "top left");
    EXPECT_NEAR(w.Picture->DistanceX_MM, 20, 1);

    // The menu is opened on the picture's new place.
    const TRect moved = w.OnPreview();
    QTest::mouseClick(w.W->Preview, Qt::RightButton, {}, QPoint(moved.Left + 3, moved.Top + 8));
    ASSERT_EQ(w.W->HotImgID, 0);
    w.W->ImagePopUP->findChild<QAction*>(QStringLiteral("delete11"))->trigger();
    w.W->ImagePopUP->hide();
    EXPECT_EQ(w.Sample.Settings()->OverlayImages.Count(), 0);
}

namespace {

// A photo of one colour as an overlay stretched over AWidthMM x AHeightMM, 20 mm from the left
// and 30 mm from the top of the page, its bytes taken undecoded as a file gives them.
TOverlayImageEntity* AddPhotoOverlay(TWindowSample& ASample, QSize ASize, QRgb AColour, int AWidthMM, int AHeightMM)
{
    TOverlayImageEntity* overlay = ASample.Sample.Settings()->OverlayImages.Add();
    QImage photo(ASize, QImage::Format_RGB32);
    photo.fill(AColour);
    overlay->Picture.TakeBytes(EncodeImage(photo));
    overlay->Stretched = true;
    overlay->WidthMM = AWidthMM;
    overlay->HeightMM = AHeightMM;
    overlay->AlignTo = TOverlayAlignToMode::atTopLeft;
    overlay->DistanceX_MM = 20;
    overlay->DistanceY_MM = 30;
    overlay->AutoAlignTo = false;
    return overlay;
}

} // namespace

// A page picture that no page has drawn is not decoded until the preview draws its page: the
// page shows at once without it (the window does not wait for the decoding), and with it once
// it is ready, held at about the size the preview draws it rather than its own.
TEST(PrintPreviewWindow, APagePictureIsDecodedAtThePreviewSizeAndShownOnceReady)
{
    TWindowSample sample;
    TOverlayImageEntity* overlay = AddPhotoOverlay(sample, QSize(3000, 2250), qRgb(30, 140, 200), 80, 60);
    ASSERT_EQ(overlay->Picture.Load(), TPicture::TLoad::Shown);
    // Every decoding held until the page without the picture was seen.
    QSemaphore go;
    std::atomic<int> decodes{0};
    TPictureCache::DecodeHook() = [&] {
        ++decodes;
        go.acquire();
    };
    TfrmGanttPrintPreview_2* w = sample.Open();
    TRect r;
    w->Pages.GetOverlayImageRect(overlay, w->Pages.PrepValues_Preview, r, true, w->ADrawRectPage);
    ASSERT_GT(r.Width(), 20);
    const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_NE(w->Preview->Bitmap.pixel(centre) | 0xFF000000u, qRgb(30, 140, 200));
    go.release(1000);
    TPictureCache::Instance().WaitForDecodings();
    TPictureCache::DecodeHook() = nullptr;
    EXPECT_GE(decodes.load(), 1);
    testutil::SettlePictures();
    sample.Settle();
    // Within what a page of 16 bits a pixel keeps of a colour.
    const QColor shown = w->Preview->Bitmap.pixelColor(centre);
    EXPECT_NEAR(shown.red(), 30, 8);
    EXPECT_NEAR(shown.green(), 140, 8);
    EXPECT_NEAR(shown.blue(), 200, 8);
    EXPECT_TRUE(overlay->Picture.ReadyFor(QSize(r.Width(), r.Height())));
    EXPECT_FALSE(overlay->Picture.ReadyFor(QSize(3000, 2250)));
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_page_picture")));

    // On paper it is decoded at the printer's resolution (80 mm at 1200 dpi: its own size).
    TScriptedMessageService messages;
    TPdfOutput pdf;
    TfrmGanttPrintForm dialog;
    dialog.PageCount = w->Pages.PageCount;
    dialog.cbPrintCurrent->setChecked(true);
    dialog.accept();
    ASSERT_TRUE(w->PrintFromDialog(dialog));
    EXPECT_TRUE(overlay->Picture.ReadyFor(QSize(3000, 2250)));
    QFile printed(pdf.FileName);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains("/Subtype /Image"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}

// Thumbnails drawn before a page picture was decoded stay as they were drawn until their new
// drawing, with the picture, replaces them: at no turn of the event loop does one go back to
// the waiting box (or to the bare strip). The pages of the all-pages view likewise.
TEST(PrintPreviewWindow, DrawnThumbnailsStayShownUntilTheirPicturesAreDrawnIn)
{
    TWindowSample sample;
    const QRgb blue = qRgb(30, 140, 200);
    TOverlayImageEntity* overlay = AddPhotoOverlay(sample, QSize(600, 450), blue, 120, 90);
    ASSERT_EQ(overlay->Picture.Load(), TPicture::TLoad::Shown);
    // Every decoding held until the thumbnails were drawn without the picture.
    QSemaphore go;
    TPictureCache::DecodeHook() = [&] { go.acquire(); };
    TfrmGanttPrintPreview_2* w = sample.Open();
    w->SetZoomMode(TPreviewZoomMode::pzmMultiplePages);
    sample.Settle();
    const QImage& strip = w->ThumbnailsImg->Bitmap;
    TRect place;
    w->Pages.GetOverlayImageRect(overlay, w->Pages.PrepValues_Thumb, place, true, w->Pages.PreviewPages[0].thmbRect);
    ASSERT_GT(place.Width(), 4);
    const QPoint centre((place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2);
    auto shows = [&](QPoint AAt, QRgb AColour, const QImage& AOn = QImage()) {
        const QColor c = (AOn.isNull() ? strip : AOn).pixelColor(AAt);
        return std::abs(c.red() - qRed(AColour)) <= 8 && std::abs(c.green() - qGreen(AColour)) <= 8 &&
               std::abs(c.blue() - qBlue(AColour)) <= 8;
    };
    ASSERT_FALSE(shows(centre, blue));
    // A drawn thumbnail's corner is the white of its page margin; a waiting box shows the strip.
    int notShown = 0;
    auto look = [&] {
        for (const TPageInfo& page : w->Pages.PreviewPages) {
            notShown += shows(QPoint(page.thmbRect.Left + 1, page.thmbRect.Top + 1), qRgb(255, 255, 255)) ? 0 : 1;
            const QPoint corner(page.whpDrawRect.Left + 1, page.whpDrawRect.Top + 1);
            notShown += shows(corner, qRgb(255, 255, 255), w->Preview->Bitmap) ? 0 : 1;
        }
    };
    look();
    ASSERT_EQ(notShown, 0);
    const int drawn = w->ChainRenderCount();
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, look);
    tick.start();
    go.release(1000);
    TPictureCache::Instance().WaitForDecodings();
    TPictureCache::DecodeHook() = nullptr;
    testutil::SettlePictures();
    sample.Settle();
    tick.stop();
    look();
    EXPECT_EQ(notShown, 0) << "thumbnails went back to waiting";
    EXPECT_GE(w->ChainRenderCount(), drawn + 2 * w->Pages.PageCount);
    EXPECT_TRUE(shows(centre, blue)) << "the thumbnail was not drawn again with its picture";
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_thumbnail_pictures")));
}

// Page setup opened as a user opens it, with its button and its Legend and Images tab clicked,
// or on that tab from a picture's menu: the picture of the entry chosen at the open, and of each
// one clicked after, fills the preview box as laid out then, its aspect kept and centred.
TEST(PrintPreviewWindow, PageSetupShowsEveryOverlayPictureFillingItsBox)
{
    TWindowSample sample;
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 170, 60), qRgb(40, 60, 200)};
    for (const QRgb colour : colours) {
        QImage image(96, 64, QImage::Format_RGB32);
        image.fill(colour);
        TOverlayImageEntity* overlay = sample.Sample.Settings()->OverlayImages.Add();
        overlay->Picture.TakeBytes(EncodeImage(image));  // undecoded, as a file gives it
        overlay->WidthMM = 30;
        overlay->HeightMM = 20;
    }
    TfrmGanttPrintPreview_2* w = sample.Open();
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "from the picture menu" : "with the button");
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
            seen = dlg != nullptr;
            if (!dlg)
                return;
            if (!fromMenu) {
                QTabBar* tabs = dlg->findChild<QTabWidget*>()->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TPageSetupDlg::tsOverlays).center());
                QApplication::processEvents();
            }
            EXPECT_EQ(dlg->ActivePage(), TPageSetupDlg::tsOverlays);
            QWidget* box = dlg->prOverlayImagePreview->ScrollBox->viewport();
            for (int entry = 0; entry < 3; ++entry) {
                SCOPED_TRACE(entry);
                if (entry > 0) {
                    QListWidget* list = dlg->lbOverlayImages;
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(entry)).center());
                    QApplication::processEvents();
                }
                EXPECT_EQ(dlg->CurImgID, entry);
                testutil::SettlePictures();
                const QSize fitted = QSize(96, 64).scaled(box->size(), Qt::KeepAspectRatio);
                EXPECT_GT(fitted.width(), 96);
                const QRect drawn = testutil::ColourBounds(box->grab().toImage(), colours[entry]);
                EXPECT_NEAR(drawn.width(), fitted.width(), 1);
                EXPECT_NEAR(drawn.height(), fitted.height(), 1);
                EXPECT_NEAR(drawn.center().x(), box->rect().center().x(), 1);
                EXPECT_NEAR(drawn.center().y(), box->rect().center().y(), 1);
                if (entry == 0) {
                    EXPECT_TRUE(testutil::SaveScreenshot(dlg, QStringLiteral("pagesetup_overlays_first")));
                }
            }
            dlg->reject();
        });
        if (fromMenu)
            w->OpenPageSetup(8, 0);  // what the picture menu's page setup does
        else
            QTest::mouseClick(w->bnPageSetup, Qt::LeftButton);
        EXPECT_TRUE(seen);
    }
}

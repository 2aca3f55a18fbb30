// Printed pages of a chart shrunk onto them (fitted to one page, scaled to pages across), drawn
// as the print preview shows them: the finest time-scale band walks unbroken units, every bar
// starts where its date lies on that band, and in the AOA view no name or duration lies across
// an arrow (the last row's duration hangs below the rows). The pages are written as pictures
// when QUORVATEL_SCREENSHOT_DIR names a folder, so that the shrunk time scale can be looked at.

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "../core/helperpins.h"
#include "aoadrawer.h"
#include "canvas.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttlayout.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

struct TTask {
    const char* Name;
    const char* Start;
    const char* Days;
};

struct TPinnedGermanLocale {
    TPinnedLocale pin{"de_DE"};
};

using TScaling = std::function<void(TfrmGanttPrintPreview_2&)>;

// A radio button of the preview's settings panel clicked on its round mark.
void ClickRadio(QRadioButton* AButton)
{
    QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
}

void FitToOnePage(TfrmGanttPrintPreview_2& AWindow)
{
    ClickRadio(AWindow.chkFitToPage);
}

void TwoPagesAcross(TfrmGanttPrintPreview_2& AWindow)
{
    ClickRadio(AWindow.chkFitToPageWidths);
    TypeInto(AWindow.edPagesWidth, QStringLiteral("2"));
    QTest::keyClick(AWindow.edPagesWidth, Qt::Key_Return);
}

struct MainWindowPrintShrunk : TPinnedGermanLocale, TShownMainWindow {
    void TearDown() override
    {
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    }

    // Adds each task through the ribbon and types its name, start and duration into its cells.
    void AddTasks(std::initializer_list<TTask> ATasks)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        for (const TTask& t : ATasks) {
            QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
            TGanttRow* row = chart()->AbsoluteRows().back();
            for (const auto& [kind, text] : {std::pair{ET::etTaskName, t.Name}, {ET::etAutoStart, t.Start},
                                             {ET::etAutoDuration, t.Days}})
                TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), kind)), QString::fromUtf8(text));
        }
    }

    // Opens the print preview from the file menu, picks the scaling in the window's settings
    // panel and the zoom (percent) in its tool bar, and draws every page through the pages' own
    // paint at that zoom, as the one-page view shows it; the pages' pictures are saved as
    // AShot-pageN. Returns the preview's page count.
    int PrintedPages(const TScaling& AScaling, const QString& AZoom, const QString& AShot)
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
        TGanttPrintPreview::SetWindowFactory(nullptr);
        int pages = -1;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            if (!window)
                return;
            QTest::mouseClick(window->bnZoomModeSinglePage, Qt::LeftButton);
            AScaling(*window);
            TypeInto(window->edZoomFactorPrintPreview, AZoom);
            QTest::keyClick(window->edZoomFactorPrintPreview, Qt::Key_Return);
            TGanttPrintPages& layout = window->Pages;
            TPrepareValues& values = layout.PrepValues_Preview;
            pages = layout.PageCount;
            for (int i = 0; i < pages; ++i) {
                SCOPED_TRACE(i + 1);
                QImage picture(values.ResPageSize.X, values.ResPageSize.Y, QImage::Format_RGB32);
                picture.fill(Qt::white);
                {
                    TCanvas canvas(&picture);
                    const TPoint page = layout.PreviewPages[static_cast<size_t>(i)].Page;
                    layout.GetPagePreview(canvas, page.X, page.Y, values.zoomPreview, false, values);
                }
                testutil::SaveScreenshot(picture, AShot + QStringLiteral("-page%1").arg(i + 1));
                ExpectUnbrokenFinestBand();
                if (chart()->GraphType() == TGraphType::gtGantt)
                    ExpectBarsOnTheirDates();
                else
                    ExpectLabelsClearOfArrows();
            }
            window->close();
        });
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(5), Qt::LeftButton);
        return pages;
    }

    // The band that counts in the view's own unit (days in a day view, hours in an hour view).
    const TGanttTimeScale* FinestBand() const
    {
        const TGanttTimeScales* bands = chart()->TimeScales();
        for (int i = 0; i < bands->Count(); ++i)
            if (bands->Items(i)->Visible() &&
                bands->Items(i)->VisibleTimeMode() == chart()->GanttChartView()->TimeMode())
                return bands->Items(i);
        return nullptr;
    }

    // The units the last page walked follow each other without gap or overlap, later dates to
    // the right.
    void ExpectUnbrokenFinestBand() const
    {
        const TGanttTimeScale* band = FinestBand();
        ASSERT_NE(band, nullptr);
        ASSERT_GT(band->TimeUnitCount(), 1);
        for (int k = 1; k < band->TimeUnitCount(); ++k) {
            const TGanttTimeScaleTimeUnit* before = band->TimeUnit(k - 1);
            const TGanttTimeScaleTimeUnit* unit = band->TimeUnit(k);
            ASSERT_EQ(PaintedTimeUnit(unit).Rect.Left, PaintedTimeUnit(before).Rect.Right) << k;
            ASSERT_GT(unit->Date(), before->Date()) << k;
        }
    }

    // Each task bar's left edge lies where its start date lies on the finest band's units.
    void ExpectBarsOnTheirDates() const
    {
        const TGanttTimeScale* band = FinestBand();
        ASSERT_NE(band, nullptr);
        for (const TGanttRow* row : chart()->AbsoluteRows()) {
            const TGanttBaseBar* bar = row->BarCount() > 0 ? row->GetBar(0) : nullptr;
            if (!bar)
                continue;
            SCOPED_TRACE(row->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName))->Text().toStdString());
            const TDateTime start = bar->StartDate();
            bool found = false;
            for (int k = 0; k + 1 < band->TimeUnitCount() && !found; ++k) {
                const TGanttTimeScaleTimeUnit* unit = band->TimeUnit(k);
                const TGanttTimeScaleTimeUnit* next = band->TimeUnit(k + 1);
                if (!(unit->Date() <= start && start < next->Date()))
                    continue;
                found = true;
                const TRect& r = PaintedTimeUnit(unit).Rect;
                const double at = r.Left + (start - unit->Date()) / (next->Date() - unit->Date()) * r.Width();
                EXPECT_NEAR(PaintedBar(bar).Rect.Left, at, 1);
            }
            EXPECT_TRUE(found);
        }
    }

    // No activity's name or duration lies across an arrow of the AOA view.
    void ExpectLabelsClearOfArrows() const
    {
        const auto* view = static_cast<const TAOADrawer*>(chart()->Drawer()->AOADrawer());
        ASSERT_FALSE(view->Arrows().empty());
        for (const TPtsArray& arrow : view->Arrows())
            for (size_t i = 1; i < arrow.size(); ++i) {
                const TPoint a = arrow[i - 1], b = arrow[i];
                if (a.Y != b.Y)
                    continue;
                for (const TRect& label : view->Labels())
                    EXPECT_FALSE(label.Top < a.Y && a.Y < label.Bottom && label.Left < std::max(a.X, b.X) &&
                                 std::min(a.X, b.X) < label.Right)
                        << "label " << label.Left << "," << label.Top << " " << label.Right << "," << label.Bottom
                        << " across the arrow at y " << a.Y;
            }
    }
};

// Three weeks in hours and four months in days fitted to one page, in the Gantt and the AOA
// view, then a year and a half in days scaled to two pages across.
TEST_F(MainWindowPrintShrunk, PagesOfAChartFittedOntoThem)
{
    AddTasks({{"Planung", "01.03.2027", "4"}, {"Bau", "05.03.2027", "8"}, {"Abnahme", "17.03.2027", "5"}});
    RibbonCommand<QAction>(*form, "Hours1")->trigger();
    EXPECT_EQ(PrintedPages(FitToOnePage, QStringLiteral("1200"), QStringLiteral("print-shrunk-hours-one-page")), 1);

    RibbonCommand<QAction>(*form, "Days1")->trigger();
    AddTasks({{"Ausbau", "29.03.2027", "45"}, {"Übergabe", "31.05.2027", "30"}});
    for (const char* view : {"Gantt1", "AOA"}) {
        SCOPED_TRACE(view);
        RibbonCommand<QAction>(*form, view)->trigger();
        EXPECT_EQ(PrintedPages(FitToOnePage, QStringLiteral("300"),
                               QStringLiteral("print-shrunk-days-one-page-") + QLatin1String(view)),
                  1);
    }

    RibbonCommand<QAction>(*form, "Gantt1")->trigger();
    AddTasks({{"Betrieb", "01.03.2028", "120"}});
    EXPECT_EQ(PrintedPages(TwoPagesAcross, QStringLiteral("300"), QStringLiteral("print-shrunk-days-two-across")), 2);
}

} // namespace

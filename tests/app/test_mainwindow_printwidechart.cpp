// The print preview of a plan that spans decades at the finest time scale: a printed page
// walks only its own stretch of the time scale, not every hour of the whole span (that held
// the preview for minutes). A page that shrinks a wide chart walks no more units than it has
// pixels across.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../core/helperpins.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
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

struct TPinnedGermanLocale {
    TPinnedLocale pin{"de_DE"};
};

struct MainWindowPrintWideChart : TPinnedGermanLocale, TShownMainWindow {
    void TearDown() override
    {
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    }

    // Opens the print preview from the file menu; returns the most time units a band of the
    // time scale walked for the last page the preview drew, and the preview's page count.
    std::pair<int, int> PreviewUnitsAndPages(const QString& AShot = QStringLiteral("print-preview-decades-in-hours"))
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
        TGanttPrintPreview::SetWindowFactory(nullptr);
        int units = -1;
        int pages = 0;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            if (!window)
                return;
            pages = window->Pages.PageCount;
            const TGanttTimeScales* bands = chart()->TimeScales();
            for (int i = 0; i < bands->Count(); ++i)
                units = std::max(units, bands->Items(i)->VisibleTimeUnits());
            testutil::SaveScreenshot(window, AShot);
            window->close();
        });
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(5), Qt::LeftButton);
        return {units, pages};
    }

    // Adds a task from 1 January 2001 lasting ADays through the ribbon and its cells; returns
    // the days the chart's bars span.
    double AddTaskFrom2001(const QString& ADays)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        if (chart()->AbsoluteRows().empty())
            return 0;
        TGanttRow* row = chart()->AbsoluteRows().front();
        TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart)), QStringLiteral("01.01.2001"));
        TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoDuration)), ADays);
        return chart()->GanttChartView()->GetLastBarEnd() - chart()->GanttChartView()->GetFirstBarStart();
    }
};

TEST_F(MainWindowPrintWideChart, APageOfDecadesInHoursWalksOnlyItsOwnHours)
{
    // A duration past the axis's end stops there: a century of hours.
    const double days = AddTaskFrom2001(QStringLiteral("32000"));
    RibbonCommand<QAction>(*form, "Hours1")->trigger();
    ASSERT_EQ(chart()->GanttChartView()->TimeMode(), TGanttChartTimeMode::tmHour);
    ASSERT_GT(days, 30000);

    const auto [units, pages] = PreviewUnitsAndPages();
    ASSERT_GT(pages, 1);
    ASSERT_GE(units, 1);
    // A page walks about its share of the span's hours, not all of them.
    EXPECT_LT(units, 2 * days * 24 / pages);
    EXPECT_FALSE(chart()->IsPrinting());
}

// Years of hours shrunk to fit the pages (the preview's default scaling): many hours fall on
// one printed pixel, and walking each of them, on every band and every page drawn, held the
// preview for minutes in the activity view.
TEST_F(MainWindowPrintWideChart, AShrunkChartWalksNoMoreUnitsThanThePageHasPixels)
{
    const double hours = 24 * AddTaskFrom2001(QStringLiteral("1500"));
    ASSERT_GT(hours, 30000);

    for (const char* view : {"Gantt1", "AOA"}) {
        SCOPED_TRACE(view);
        RibbonCommand<QAction>(*form, view)->trigger();
        RibbonCommand<QAction>(*form, "Hours1")->trigger();
        const auto [units, pages] = PreviewUnitsAndPages(QStringLiteral("print-preview-shrunk-hours-") + QLatin1String(view));
        ASSERT_GE(pages, 1);
        ASSERT_GE(units, 1);
        // A previewed page is at most a few thousand pixels across, far fewer than its hours.
        EXPECT_LT(units, hours / 8 / pages);
        EXPECT_FALSE(chart()->IsPrinting());
    }
}

} // namespace

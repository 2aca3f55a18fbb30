// The print preview of a plan that spans decades at the finest time scale: a printed page
// walks only its own stretch of the time scale, not every hour of the whole span (that held
// the preview for minutes).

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
    std::pair<int, int> PreviewUnitsAndPages()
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
            testutil::SaveScreenshot(window, QStringLiteral("print-preview-decades-in-hours"));
            window->close();
        });
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(5), Qt::LeftButton);
        return {units, pages};
    }
};

TEST_F(MainWindowPrintWideChart, APageOfDecadesInHoursWalksOnlyItsOwnHours)
{
    form->scGPToolPager1->SetActivePageIndex(0);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    ASSERT_GE(chart()->AbsoluteRows().size(), 1u);
    TGanttRow* row = chart()->AbsoluteRows().front();
    TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart)), QStringLiteral("01.01.2001"));
    // A duration past the axis's end stops there: a century of hours.
    TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoDuration)), QStringLiteral("32000"));
    RibbonCommand<QAction>(*form, "Hours1")->trigger();
    ASSERT_EQ(chart()->GanttChartView()->TimeMode(), TGanttChartTimeMode::tmHour);
    const double days = chart()->GanttChartView()->GetLastBarEnd() - chart()->GanttChartView()->GetFirstBarStart();
    ASSERT_GT(days, 30000);

    const auto [units, pages] = PreviewUnitsAndPages();
    ASSERT_GT(pages, 1);
    ASSERT_GE(units, 1);
    // A page walks about its share of the span's hours, not all of them.
    EXPECT_LT(units, 2 * days * 24 / pages);
    EXPECT_FALSE(chart()->IsPrinting());
}

} // namespace

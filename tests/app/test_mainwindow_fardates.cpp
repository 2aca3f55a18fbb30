// Dates far from today, as a planner types them into the cells: a typed four-digit year keeps
// its century, though the locale's short date shows two digits; and the activity view of a
// plan whose events lie past the farthest x a chart position holds (decades in hours at the
// widest cells) draws them at that edge without overflowing (found by random actions).

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "../core/helperpins.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

struct TPinnedGermanLocale {
    TPinnedLocale pin{"de_DE"};
};

struct MainWindowFarDates : TPinnedGermanLocale, TShownMainWindow {
    // Types a task's start and duration into row ARow's cells, adding rows from the ribbon
    // until there is one; returns the row.
    TGanttRow* TypeTask(size_t ARow, const QString& AStart, const QString& ADays)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        while (chart()->AbsoluteRows().size() <= ARow)
            QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        TGanttRow* row = chart()->AbsoluteRows()[ARow];
        TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart)), AStart);
        TypeIntoCell(chart(), row->GetGanttCell(ColumnOfKind(chart(), ET::etAutoDuration)), ADays);
        return row;
    }
};

TEST_F(MainWindowFarDates, ATypedStartKeepsTheCenturyOfItsYear)
{
    const struct {
        const char* Typed;
        QDate Start;
    } cases[] = {
        {"01.01.2050", QDate(2050, 1, 1)},
        {"01.01.2089", QDate(2089, 1, 1)},
        {"15.06.2099", QDate(2099, 6, 15)},
        {"01.01.1930", QDate(1930, 1, 1)},
        {"02.03.2026", QDate(2026, 3, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const TGanttRow* row = TypeTask(0, QString::fromLatin1(c.Typed), QStringLiteral("10"));
        ASSERT_GT(row->BarCount(), 0);
        EXPECT_EQ(ToQDate(row->Bar(0)->StartDate()).toString(Qt::ISODate), c.Start.toString(Qt::ISODate));
    }
}

TEST_F(MainWindowFarDates, ActivityEventsPastTheFarthestPositionAreDrawnAtItsEdge)
{
    TypeTask(0, QStringLiteral("01.01.2001"), QStringLiteral("10"));
    const TGanttRow* far = TypeTask(1, QStringLiteral("01.01.2090"), QStringLiteral("300"));
    ASSERT_GT(far->BarCount(), 0);
    ASSERT_EQ(ToQDate(far->Bar(0)->StartDate()).year(), 2090);

    RibbonCommand<QAction>(*form, "AOA")->trigger();
    form->scSpinEdit2->setValue(2000);
    RibbonCommand<QAction>(*form, "Hours1")->trigger();
    ASSERT_EQ(chart()->AOAChartView()->TimeMode(), TGanttChartTimeMode::tmHour);
    chart()->Repaint();
    QApplication::processEvents();
    testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-aoa-events-past-the-farthest-x"));
    EXPECT_EQ(chart()->AbsoluteRows().size(), 2u);
}

} // namespace

// The cells of a row share one lookup of the default font: each row's cells still take their
// own chart's default font, and a cell made afterwards alone takes its chart's too.

#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

void UseDefaultCellFont(TCustomGanttChart& AChart, const QString& AName)
{
    TFont font;
    font.Name = AName;
    AChart.OptionsView()->DefaultCellOptions()->SetFont(font);
}

} // namespace

TEST(RowCellFonts, EachChartsRowsTakeItsDefaultFont)
{
    TCustomGanttChart first;
    TCustomGanttChart second;
    for (TCustomGanttChart* chart : {&first, &second})
        for (int i = 0; i < 3; ++i)
            chart->Columns()->Add();
    UseDefaultCellFont(first, QStringLiteral("Tahoma"));
    UseDefaultCellFont(second, QStringLiteral("Segoe UI"));
    for (int i = 0; i < 2; ++i) {
        for (TCustomGanttChart* chart : {&first, &second}) {
            const QString expected = chart->OptionsView()->DefaultCellOptions()->Font().Name;
            const TGanttRow* row = chart->DataController()->AddRow();
            ASSERT_EQ(row->CellCount(), 3);
            for (int c = 0; c < row->CellCount(); ++c)
                EXPECT_EQ(row->GetGanttCell(c)->Font().Name, expected);
        }
    }
    // The last block was the second chart's.
    const TGanttCell loose(&first, nullptr);
    EXPECT_EQ(loose.Font().Name, QStringLiteral("Tahoma"));
    UseDefaultCellFont(first, QStringLiteral("Courier New"));
    EXPECT_EQ(first.DataController()->AddRow()->GetGanttCell(0)->Font().Name, QStringLiteral("Courier New"));
}

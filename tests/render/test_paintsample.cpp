// A sample project painted whole: the picture a person looks at. Set QUORVATEL_SCREENSHOT_DIR
// to a folder and the test writes "sample-chart.png" there.

#include <QDir>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttdatelines.h"
#include "ganttlayout.h"
#include "gantttextbars.h"
#include "gantteditors.h"
#include "imagelist.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

// Draws a 16 x 16 transparent image holding an antialiased filled circle inset by 2 pixels and
// outlined in a darker shade of the same colour; the three swatches made from it become the
// pictures of the Status column's combo items.
QImage Swatch(QColor AColor)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AColor);
    p.setPen(AColor.darker());
    p.drawEllipse(2, 2, 12, 12);
    return image;
}

} // namespace

// The whole chart is set up inside the braced block, rendered once, and then checked on its layout
// and on two pixels. The picture is saved only when the screenshot folder is set.
TEST(PaintSample, AProjectRendersWithItsGridHeaderTimeScalesShadingAndDateLines)
{
    TSampleChart chart(0);
    // The three swatches are added in the same order as the three combo items set further down, so
    // the item at index i is paired with the swatch at index i.
    TImageList images(16, 16);
    images.Add(Swatch(Qt::green));
    images.Add(Swatch(QColor(0xF0, 0xA0, 0x20)));
    images.Add(Swatch(Qt::red));
    {
        // The guard lives until the closing brace of this block, so every setting below is made
        // before Render is called.
        TChartBlockUpdateGuard noPaint(&chart);
        chart.resize(1200, 520);
        chart.SetTreeWidth(470);
        // Each row's cells at index 2 are later filled with this combo's item texts, so the added
        // column sits behind the two the chart already has.
        TGanttColumn* state = chart.Columns()->Add(TGanttColumnEditorType::etImageComboBox);
        state->SetCaption(QStringLiteral("Status"));
        state->SetWidth(110);
        // The cast relies on a column created as etImageComboBox carrying image-combo editor
        // properties.
        auto* combo = static_cast<TImageComboBoxEditorProperties*>(state->CellEditor());
        combo->SetItems({QStringLiteral("On track"), QStringLiteral("At risk"), QStringLiteral("Late")});
        combo->SetImages(&images);
        // These give the header a sort order, a filter and a fixed-column state to paint. They are
        // set on the first two columns, not on the new Status column.
        chart.Columns()->Items(0)->SetSortOrder(TColumnSortOrder::csAsc);
        chart.Columns()->Items(1)->SetFilteredItems({QStringLiteral("3 Tage")});
        chart.Columns()->Items(0)->SetFixedTillHere(true);

        // The nine names follow the order of AbsoluteRows: Planning with three children, Build
        // with two, Testing, and Release. The third is a "@@" rich line whose codes make "draft"
        // bold and then reset.
        const QStringList names = {QStringLiteral("Planning"), QStringLiteral("Kick-off meeting"),
                                   QStringLiteral("@@Write @bdraft@d"),
                                   QStringLiteral("Review with a long name that wraps"), QStringLiteral("Build"),
                                   QStringLiteral("Backend"), QStringLiteral("Frontend"),
                                   QStringLiteral("Testing"), QStringLiteral("Release")};
        TGanttRow* planning = AddTopRow(chart);
        for (int i = 1; i < 4; ++i)
            AddChildRow(planning);
        TGanttRow* build = AddTopRow(chart);
        AddChildRow(build);
        AddChildRow(build);
        TGanttRow* testing = AddTopRow(chart);
        AddTopRow(chart);
        // Runs after each batch of rows is added and before those rows are reached by index or
        // given text.
        chart.Numbers();
        int n = 0;
        // n runs from 0 to 8. Column 1 reads n % 4 + 2 days (2, 3, 4, 5, 2, 3, 4, 5, 2), so rows 1
        // and 5 hold the "3 Tage" that the column filter names. Column 2 cycles through the three
        // combo items.
        for (TGanttRow* row : chart.AbsoluteRows()) {
            row->Cells(0)->SetText(names[n]);
            row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(n % 4 + 2));
            row->Cells(2)->SetText(combo->Items()[n % 3]);
            ++n;
        }
        TFont bold = planning->Cells(0)->Font();
        bold.Style.Include(TFontStyle::fsBold);
        planning->Cells(0)->SetFont(bold);
        // Row 3 is the review row with the long name; the extra height gives that name room.
        chart.AbsoluteRows()[3]->SetHeight(40);
        testing->SetColor(0xF4F0EC);

        AddWeekend(chart.BaseCalendar());
        // Epiphany is declared from 6 January 2025 to 6 January 2025, so the exception covers that
        // single day.
        TYearException* holiday = chart.BaseCalendar()->Add(QStringLiteral("Holidays"))->AddYearException();
        holiday->DeclareDate(QStringLiteral("Epiphany"), EncodeDate(2025, 1, 6), EncodeDate(2025, 1, 6), false);
        holiday->SetColor(HolidayColor);
        // The build team works Saturdays.
        TGanttRowCalendar* sixDays = chart.RowCalendarRepository()->Add();
        // With the base calendar off, only the Sunday exception declared here (day 7 to day 7)
        // applies, and only to the Build row.
        sixDays->SetUseBaseCalendar(false);
        TWeekException* sunday = sixDays->Add(QStringLiteral("Sunday"))->AddWeekException();
        sunday->DeclareDayOfTheWeek(QStringLiteral("Sunday"), 7, 7, false);
        sunday->SetColor(0xB8E0B8);
        build->SetRowCalendar(sixDays);
        // This row is added only after the naming loop. That loop indexes names by position and
        // the list has nine entries, so a tenth row added before it would read past the list.
        TGanttRow* later = AddTopRow(chart);
        AddChildRow(later);
        chart.Numbers();
        later->Cells(0)->SetText(QStringLiteral("Later (collapsed)"));
        later->Collapse();

        // Bars of every Gantt kind.
        const std::vector<TGanttRow*>& rows = chart.AbsoluteRows();
        // day(d) is d January 2025, so day(6) is 6 January.
        const auto day = [](int d) { return EncodeDate(2025, 1, d); };
        // Adds a task bar to row ARow from day AFrom to day ATo, colours it and returns it typed.
        // The cast relies on btTaskBar producing a TGanttTaskBar.
        const auto task = [&](int ARow, int AFrom, int ATo) {
            auto* bar = static_cast<TGanttTaskBar*>(AddBar(rows[ARow], TGanttBarType::btTaskBar, day(AFrom), day(ATo)));
            bar->SetColor(0x877664);
            return bar;
        };
        // The summary runs from 6 to 16 January, which spans the three Planning tasks at 6-9, 9-14
        // and 13-16.
        TGanttBaseBar* planned = AddBar(planning, TGanttBarType::btSummaryBar, day(6), day(16));
        planned->SetColor(0x605446);
        TGanttTaskBar* first = task(1, 6, 9);
        // Nothing left of these two: the weekend before them stays clear.
        for (TGanttBaseBar* bar : {static_cast<TGanttBaseBar*>(planned), static_cast<TGanttBaseBar*>(first)}) {
            bar->EditTextSettings([](TGanttTextSettings& t) {
                t.TextLeftTaskName = false;
                t.TextLeft.clear();
            });
        }
        first->SetProgress(60);
        first->EditDrawOptions([&](TBarDrawOptions& o) { o.ProgressColor = clWhite; });
        first->SetLocked(true);
        // Row 1 carries three bars over one another: the task from 6 to 9, a shadow bar from 6 to
        // 11, and a progress bar from 6 to 8.
        AddBar(rows[1], TGanttBarType::btShadowTaskBar, day(6), day(11))->SetColor(0xD8D8D8);
        AddBar(rows[1], TGanttBarType::btProgressBar, day(6), day(8))->SetColor(0x0AA3F0);
        TGanttTaskBar* second = task(2, 9, 14);
        second->EditDrawOptions([&](TBarDrawOptions& o) {
            o.DrawStyle = TGanttBarDrawStyle::dsGradient;
            o.GradientStartColor = 0x800000;
            o.GradientEndColor = 0xFF0000;
        });
        second->SetSelected(true);
        // This bar keeps a global buffer of 0, while the loop further down gives every other bar
        // 1. It is the one bar set apart when the critical path is shown.
        TGanttTaskBar* third = task(3, 13, 16);
        third->EditDrawOptions([&](TBarDrawOptions& o) {
            o.DrawStyle = TGanttBarDrawStyle::dsPattern;
            o.BrushStyle = TBrushStyle::bsDiagCross;
            o.PatternColor = clWhite;
        });
        third->SetHeight(26);
        third->MutableCPMData().GlobalBuffer = 0;
        AddBar(rows[4], TGanttBarType::btSummaryBar, day(15), day(24))->SetColor(0x605446);
        TGanttTaskBar* backend = task(5, 15, 21);
        backend->EditDrawOptions([&](TBarDrawOptions& o) { o.DrawStyle = TGanttBarDrawStyle::ds3D; });
        SetResizerArrow(backend, 1);
        backend->SetBufferTimeRight(2);
        TGanttTaskBar* frontend = task(6, 18, 24);
        SetBarHot(frontend, true);
        frontend->SetEndShape(TBarShape::bsAmanda);
        frontend->SetEndShapeColor(clNavy);
        TGanttTaskBar* milestone = task(7, 27, 28);
        milestone->SetIsMileStoneTaskBar(true);
        AddBar(rows[8], TGanttBarType::btMileStoneBar, day(29), day(29))->SetColor(0x800000);
        // The note runs past the end of January, so its end is encoded directly instead of through
        // day().
        auto* note = static_cast<TGanttTextBar*>(AddBar(rows[7], TGanttBarType::btTextBar, day(30), EncodeDate(2025, 2, 4)));
        note->SetColor(0xE0FFFF);
        note->SetHeight(50);
        note->SetTitle(QStringLiteral("Note"));
        note->SetText(QStringLiteral("Release notes go out with the build."));
        chart.OptionsSchedule()->SetUpdateCriticalPath(true);
        chart.OptionsView()->CriticalPathOptions()->Visible = true;
        // bar.get() compares the owning pointer's target with third, which is how that one bar is
        // skipped.
        for (TGanttRow* row : rows)
            for (const auto& bar : row->Bars())
                if (bar.get() != third)
                    bar->MutableCPMData().GlobalBuffer = 1;

        // The view starts on Saturday 4 January, which makes the first chart column a weekend day.
        chart.GanttChartView()->SetStartDate(EncodeDate(2025, 1, 4));
        chart.GanttChartView()->SetShowTimeScaleAtBottom(true);
        TGanttDateLine* deadline = chart.DateLines()->Add();
        // Adding 0.5 to a date moves it half a day, so the line stands at noon of 17 January.
        deadline->SetDate(EncodeDate(2025, 1, 17) + 0.5);
        deadline->SetColor(clRed);
        deadline->SetWidth(2);
        deadline->SetCaption(QStringLiteral("Deadline "));
        deadline->SetTextVertPosition(TVerticalAlignment::taAlignTop);
        deadline->SetTextHorzAlignment(TAlignment::taRightJustify);
        TGanttDateLine* review = chart.DateLines()->Add();
        review->SetDate(EncodeDate(2025, 1, 24));
        review->SetColor(clNavy);
        review->SetPenStyle(TPenStyle::psDash);
        review->SetShowDateAsCaption(false);
        review->SetCaption(QStringLiteral("Review"));
        review->SetTextOrientation(TTextOrientation::toVertical);
    }
    // Render comes after the guard's block has closed, so it paints the finished setup.
    const QImage& image = chart.Render();

    // The grid starts under the header and the chart area right of the tree.
    const TDrawAreas& areas = chart.Drawer()->LastAreas();
    EXPECT_EQ(areas.Grid.Top, chart.GetHeaderHeight());
    // With the tree width set to 470, the chart area starts at 472 plus the splitter width.
    EXPECT_EQ(areas.Chart.Left, chart.GetTreeWidth() + 2 + chart.GetSplitterWidth());
    // Saturday 4 January is the first column and shaded.
    EXPECT_EQ(PixelColor(image, areas.Chart.Left + 12, areas.Chart.Top + 30), WeekendColor);
    // The deadline line at noon of 17 January.
    const int x = areas.Chart.Left + chart.GanttChartView()->GetXFromDate2(EncodeDate(2025, 1, 17) + 0.5);
    EXPECT_EQ(PixelColor(image, x, areas.Chart.Top + 100), clRed);

    // When the variable is unset or empty, nothing is written and the test only checks pixels.
    const QByteArray folder = qgetenv("QUORVATEL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("sample-chart.png"));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

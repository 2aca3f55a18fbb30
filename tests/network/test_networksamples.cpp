// Sample projects painted in each network view: the pictures a person looks at. Set
// QUORVATEL_SCREENSHOT_DIR to a folder and the tests write "sample-pert.png",
// "sample-dca.png" and "sample-aoa.png" there.

#include <gtest/gtest.h>

#include "dcabars.h"
#include "dcachartview.h"
#include "aoabars.h"
#include "ganttchartview.h"
#include "ganttlayout.h"
#include "networkfixture.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "testutil.h"

using namespace networkfixture;

namespace {

constexpr TDateTime Mon = 45663;  // Monday 6 January 2025

// Plan, two parallel builds, test, release; the builds hang under a summary row.
struct TSampleProject {
    // The guard lives until the constructor returns, so every change below is made while it is
    // held.
    explicit TSampleProject(TNetworkChart& AChart) : chart(AChart)
    {
        TChartBlockUpdateGuard noPaint(&chart);
        chart.resize(1200, 560);
        chart.SetTreeWidth(300);
        const QStringList names = {QStringLiteral("Plan"), QStringLiteral("Design"), QStringLiteral("Build backend"),
                                   QStringLiteral("Build frontend"), QStringLiteral("Test"), QStringLiteral("Release")};
        const TDateTime starts[] = {Mon, Mon + 3, Mon + 7, Mon + 7, Mon + 14, Mon + 18};
        const TDateTime ends[] = {Mon + 3, Mon + 7, Mon + 12, Mon + 10, Mon + 17, Mon + 19};
        rows = chart.AbsoluteRows();
        // rows is a vector held here and not updated by AddTopRow, so it is read again after each
        // row is added until six exist.
        while (rows.size() < 6) {
            AddTopRow(chart);
            rows = chart.AbsoluteRows();
        }
        // Rows are read once more after Numbers() so the loop below uses the list as it stands
        // after that call.
        chart.Numbers();
        rows = chart.AbsoluteRows();
        for (int i = 0; i < 6; ++i) {
            rows[i]->Cells(0)->SetText(names[i]);
            // The duration cell is end minus start in days; for "Build backend", Mon + 12 minus
            // Mon + 7 gives "5 Tage".
            rows[i]->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(ends[i] - starts[i]));
            chart.DataController()->AddTaskBar(starts[i], ends[i], rows[i]);
        }
    }
    void Link()
    {
        // Plan to Design, Design to both builds, both builds to Test, Test to Release: six links,
        // the count the DCA test asserts.
        const int links[][2] = {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}};
        for (const auto& l : links)
            LinkRows(chart, rows[l[0]], rows[l[1]]);
    }
    // A reference, so a TSampleProject must not outlive its chart; each test constructs it after
    // the chart.
    TNetworkChart& chart;
    std::vector<TGanttRow*> rows;
};

} // namespace

TEST(NetworkSamples, PertDiagramOfASmallProject)
{
    TNetworkChart chart(6);
    // Turned on before the project is built, so it is already set when the task bars are added.
    chart.PertChartView()->SetAutoCreatePertBars(true);
    TSampleProject project(chart);
    const TPoint places[] = {{40, 30}, {300, 30}, {560, 0}, {560, 200}, {820, 100}, {40, 280}};
    for (int i = 0; i < 6; ++i) {
        TPertBar* n = chart.DataController()->AddPertbar(project.rows[i], nullptr);
        n->SetX(places[i].X);
        n->SetY(places[i].Y);
        n->SetText(project.rows[i]->Cells(0)->Text());
        // Every node gets the same CPM figures, so the pictures differ only by layout and the node
        // set up below.
        n->MutableCPMData() = {Mon, Mon + 3, Mon + 1, Mon + 4, 0.5, 1};
    }
    TPertBar* release = project.rows[5]->PertBar();
    // The release node is reshaped and given texts in all its sections and a wider box, so the
    // picture shows each section filled.
    release->SetPertBarType(TPertBarType::pbtNoTimeSpan);
    release->TopSection()->SetText(QStringLiteral("6"));
    release->TopSection()->SetColor(0xE0F0FF);
    release->MainSection()->SetText(QStringLiteral("Release with a long name"));
    release->BottomSection()->SetText(QStringLiteral("1 Tag"));
    release->AdditionalSection()->SetItems({QStringLiteral("Notes"), QStringLiteral("Sign-off")});
    release->SetWidthAll(180);
    project.Link();
    // Design is drawn selected, so the picture also shows a selection.
    project.rows[1]->PertBar()->SetSelected(true);
    chart.SetGraphType(TGraphType::gtPert);
    const QImage& image = chart.Render();
    testutil::SaveScreenshot(image, QStringLiteral("sample-pert"));
    // Every node left ink in its box.
    for (TGanttRow* row : project.rows)
        EXPECT_NE(InkBounds(image, PaintedBar(row->PertBar()).Rect, chart.Color()), TRect());
}

TEST(NetworkSamples, DcaDiagramOfASmallProject)
{
    TNetworkChart chart(6);
    chart.DcaChartView()->SetAutoCreateDcaBars(true);
    TSampleProject project(chart);
    // Each end circle sits 123 px right of its start circle at the same height, so every
    // activity's own arrow is level.
    const TPoint places[] = {{40, 60}, {240, 60}, {440, 10}, {440, 130}, {640, 60}, {840, 60}};
    for (int i = 0; i < 6; ++i) {
        TDcaBar* a = chart.DataController()->AddDcabar(project.rows[i], nullptr);
        a->SetX(places[i].X);
        a->SetY(places[i].Y);
        a->DCAStartCircleNode()->SetX(places[i].X + 1);
        a->DCAStartCircleNode()->SetY(places[i].Y + 1);
        a->DCAEndCircleNode()->SetX(places[i].X + 124);
        a->DCAEndCircleNode()->SetY(places[i].Y + 1);
    }
    project.rows[3]->DcaBar()->SetColor(0xC0E0FF);
    project.Link();
    chart.SetGraphType(TGraphType::gtDca);
    const QImage& image = chart.Render();
    testutil::SaveScreenshot(image, QStringLiteral("sample-dca"));
    // Asserted first so the loop's indices 0 to 5 are valid.
    ASSERT_EQ(chart.DataController()->DcaConnectionsCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(PaintedLink(chart.DataController()->GetDcaConnection(i)).Points.empty()) << i;
}

TEST(NetworkSamples, AoaDiagramOfASmallProject)
{
    TNetworkChart chart(6);
    // No bars are added for this view; after SetGraphType each row is expected to have an AOA bar,
    // which the loop at the end asserts.
    TSampleProject project(chart);
    project.Link();
    // Day mode with 40-px cells starting the day before Mon, so the first task begins one cell in
    // from the left edge.
    chart.AOAChartView()->SetTimeMode(TGanttChartTimeMode::tmDay);
    chart.AOAChartView()->SetGanttCellWidth(40);
    chart.AOAChartView()->SetStartDate(Mon - 1);
    for (TGanttRow* row : project.rows)
        row->SetHeight(40);
    chart.SetGraphType(TGraphType::gtAOA);
    const QImage& image = chart.Render();
    testutil::SaveScreenshot(image, QStringLiteral("sample-aoa"));
    for (TGanttRow* row : project.rows) {
        // Stops before the end circle is read through a null bar.
        ASSERT_NE(row->AOABar(), nullptr);
        // Every row's end circle must have been given a positive event number.
        EXPECT_GT(chart.EventNumber(row->AOABar()->AOAEndCircleNode()), 0);
    }
}

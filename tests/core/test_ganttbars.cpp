/*
 * Covers the bars of a chart one behavior at a time. It checks what each kind starts with, how
 * bars are found by GUID, and what Assign copies. It also checks where the mouse hits a bar, what
 * hints and durations read, how dates follow working time, snapping and locks, how summaries move
 * and span their rows, and the sizes and settings of the PERT, DCA and AOA bars. Each test builds
 * its own TCountingChart, with rows from AddTopRow or AddChildRow and bars from AddBar. The
 * network bars sit in slots of their own on a row, filled by AddPert, AddDca and AddAOA, and each
 * DCA or AOA bar carries a start and an end circle node.
 */
#include <gtest/gtest.h>

#include "aoabars.h"
#include "chartfixture.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttresources.h"
#include "ganttshadowbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "helperpins.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "testutil.h"

using BT = TGanttBarType;

namespace {

// Monday 3 March 2025.
const TDateTime Monday = EncodeDate(2025, 3, 3);

// Returns null for a bar of another kind; each test casts a bar it has just added as that kind.
template <typename T>
T* As(TGanttBaseBar* bar)
{
    return dynamic_cast<T*>(bar);
}

// The row takes ownership of the new PERT bar; the returned pointer is the row's own.
TPertBar* AddPert(TGanttRow* row, TDateTime start = Monday, TDateTime end = Monday + 1)
{
    row->SetPertBar(std::make_unique<TPertBar>(start, end, row));
    return row->PertBar();
}

TDcaBar* AddDca(TGanttRow* row, TDateTime start = Monday, TDateTime end = Monday + 1)
{
    row->SetDcaBar(std::make_unique<TDcaBar>(start, end, row));
    return row->DcaBar();
}

// ganttBar becomes the AOA bar's linked Gantt bar, which is read back through AOAGuanlianBar.
TAOABar* AddAOA(TGanttRow* row, const TGanttBaseBar* ganttBar = nullptr)
{
    row->SetAOABar(std::make_unique<TAOABar>(Monday, Monday + 1, row, ganttBar));
    return row->AOABar();
}

// Weekends off.
void DeclareWeekends(TGanttCalendar* calendar)
{
    // One week exception per weekend day, each declared not working. With these, one working day
    // back from a Monday lands on the Friday before it.
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
}

} // namespace

// --- Kinds -----------------------------------------------------------------------------------

TEST(GanttBars, EveryKindIsMadeInARowWithItsOwnDefaultsAndAnswers)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    // The expected defaults for each kind: height, color, and whether the bar may be dragged
    // vertically or horizontally, resized, spread over several rows, and linked.
    struct Case {
        BT kind;
        int height;
        TColor color;
        bool vert, horz, resize, multi, links;
    } cases[] = {
        {BT::btTaskBar, 18, clRed, true, true, true, false, true},
        {BT::btSummaryBar, 18, clRed, false, false, true, false, true},
        {BT::btProgressBar, 10, clRed, true, true, true, false, true},
        {BT::btMileStoneBar, 18, clRed, true, true, false, false, true},
        {BT::btTextBar, 18, clRed, true, true, true, true, false},
        {BT::btImageBar, 18, clRed, true, true, true, true, true},
        {BT::btShadowTaskBar, 18, clNavy, false, false, false, false, false},
        {BT::btShadowProgressBar, 18, clRed, false, false, false, false, true},
    };
    // Each new bar is in the chart's GUID index as soon as AddBar returns.
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind).toStdString());
        TGanttBaseBar* bar = AddBar(row, c.kind, Monday, Monday + 2);
        EXPECT_EQ(bar->BarType(), c.kind);
        EXPECT_EQ(bar->Row(), row);
        EXPECT_EQ(bar->Owner(), &chart);
        EXPECT_EQ(bar->Height(), c.height);
        EXPECT_EQ(bar->Color(), c.color);
        EXPECT_EQ(bar->AllowVerticalDrag(), c.vert);
        EXPECT_EQ(bar->AllowHorizontalDrag(), c.horz);
        EXPECT_EQ(bar->AllowResize(), c.resize);
        EXPECT_EQ(bar->AllowMultiRow(), c.multi);
        EXPECT_EQ(bar->AllowConnections(), c.links);
        EXPECT_EQ(chart.FindBarByGUID(bar->GUID()), bar);
    }

    TPertBar* pert = AddPert(row);
    TDcaBar* dca = AddDca(row);
    // Its linked Gantt bar is the task bar, the first bar the table added.
    TAOABar* aoa = AddAOA(row, row->GetBar(0));
    EXPECT_EQ(pert->BarType(), BT::btPertBar);
    EXPECT_EQ(pert->Height(), 100);
    EXPECT_EQ(pert->Color(), clWhite);
    EXPECT_FALSE(pert->AllowResize());
    EXPECT_EQ(dca->BarType(), BT::btDcaBar);
    EXPECT_EQ(dca->Height(), 28);
    EXPECT_FALSE(dca->AllowConnections());
    EXPECT_EQ(aoa->BarType(), BT::btAOABar);
    EXPECT_EQ(aoa->AOAGuanlianBar(), row->GetBar(0));
    // The event circles belong to their activity: typed owner, no row, same chart.
    for (TCircleNode* circle : std::initializer_list<TCircleNode*>{dca->DCAStartCircleNode(), dca->DCAEndCircleNode(),
                                                                   aoa->AOAStartCircleNode(), aoa->AOAEndCircleNode()}) {
        EXPECT_EQ(circle->Row(), nullptr);
        EXPECT_EQ(circle->Owner(), &chart);
        EXPECT_EQ(circle->GetWidth(), 25);
        EXPECT_EQ(circle->Height(), 25);
        EXPECT_TRUE(circle->AllowMultiRow());
        EXPECT_TRUE(circle->AutomaticScheduling());
        EXPECT_EQ(circle->Text(), QStringLiteral("工作任务节点"));
        EXPECT_EQ(chart.FindBarByGUID(circle->GUID()), circle);
    }
    EXPECT_EQ(dca->DCAStartCircleNode()->OwnerDcaBar(), dca);
    EXPECT_EQ(dca->DCAStartCircleNode()->NodeType(), TNodeType::ntStart);
    EXPECT_EQ(dca->DCAEndCircleNode()->NodeType(), TNodeType::ntEnd);
    EXPECT_EQ(aoa->AOAEndCircleNode()->OwnerAOABar(), aoa);
    EXPECT_EQ(aoa->AOAEndCircleNode()->AOANodeType(), TAOANodeType::AOAntEnd);
    // Fifteen entries: the eight table bars, the PERT, DCA and AOA bars, and four circle nodes,
    // two for each DCA and AOA bar.
    EXPECT_EQ(chart.BarIndex()->Count(), 8 + 3 + 4);

    // Freed with their row: nothing is left behind in the index.
    chart.Rows().clear();
    RebuildRowLists(chart);
    EXPECT_EQ(chart.BarIndex()->Count(), 0);
}

TEST(GanttBars, MilestoneLastsTheMinimalDurationOfTheSnapMode)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    const TDateTime march10 = EncodeDate(2025, 3, 10);
    // The end passed in is ten days later and is ignored: a milestone ends one snap unit after its
    // start, which is a day, an hour or a minute below.
    TGanttBaseBar* milestone = AddBar(row, BT::btMileStoneBar, march10, EncodeDate(2025, 3, 20));
    EXPECT_EQ(milestone->StartDate(), march10);
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttDays);
    EXPECT_EQ(milestone->GetEndDate(), march10 + 1);
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    EXPECT_DOUBLE_EQ(milestone->GetEndDate(), march10 + OneHour);
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttMinutes);
    EXPECT_DOUBLE_EQ(milestone->GetEffectiveDuration(), OneMinute);
}

// --- GUID index ---------------------------------------------------------------------------------

TEST(GanttBarIndex, FindsRealBarsAndDragCopiesApartAndSkipsCopiesOutsideTheChart)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* task = AddBar(row, BT::btTaskBar, Monday, Monday + 3);
    TDcaBar* dca = AddDca(row);

    // Drag copies carry the GUID of their bar but are found only among the copies.
    row->AppendOpBar(TGanttRow::CopyBar(*task, row, true));
    row->SetOpDcaBar(std::unique_ptr<TDcaBar>(static_cast<TDcaBar*>(TGanttRow::CopyBar(*dca, row, true).release())));
    TGanttBaseBar* opTask = row->OpBars().back().get();
    EXPECT_EQ(chart.FindBarByGUID(task->GUID()), task);
    EXPECT_EQ(chart.FindOpBarByGUID(task->GUID()), opTask);
    // The DCA copy brings its circle nodes with it; the end node's copy is found among the copies
    // and is the row's Dca_EndCircleNode_OpBar.
    EXPECT_EQ(chart.FindOpBarByGUID(dca->DCAEndCircleNode()->GUID()), row->Dca_EndCircleNode_OpBar());
    EXPECT_EQ(chart.FindBarByGUID(dca->DCAEndCircleNode()->GUID()), dca->DCAEndCircleNode());
    // A copy has no OpBarRef until one is set.
    EXPECT_EQ(opTask->OpBarRef(), nullptr);
    opTask->SetOpBarRef(task);
    EXPECT_EQ(opTask->OpBarRef(), task);

    // An undo snapshot: rows outside the chart register nowhere, and freeing them leaves
    // the chart's bars found.
    auto snapshot = std::make_unique<TGanttRow>(&chart, nullptr);
    snapshot->Assign(row);
    ASSERT_EQ(snapshot->GetBar(0)->GUID(), task->GUID());
    // The snapshot's bars share the GUIDs, yet the index still returns the chart's own bars.
    EXPECT_EQ(chart.FindBarByGUID(task->GUID()), task);
    EXPECT_EQ(chart.FindBarByGUID(dca->DCAStartCircleNode()->GUID()), dca->DCAStartCircleNode());
    // Freeing the snapshot leaves the chart's bars in the index.
    snapshot.reset();
    EXPECT_EQ(chart.FindBarByGUID(task->GUID()), task);

    // A row move copies the row into the chart, then frees the source row: the copy is found.
    TGanttRow* moved = AddTopRow(chart);
    moved->Assign(row);
    const TGUID taskGUID = task->GUID();
    const TGUID circleGUID = dca->DCAStartCircleNode()->GUID();
    // Erasing the source row frees it; the index then maps the same GUIDs, for the task and the
    // circle node alike, to the bars of moved.
    chart.Rows().erase(chart.Rows().begin());
    RebuildRowLists(chart);
    EXPECT_EQ(chart.FindBarByGUID(taskGUID), moved->GetBar(0));
    EXPECT_EQ(chart.FindBarByGUID(circleGUID), moved->DcaBar()->DCAStartCircleNode());
    // The copy of a deleted bar is not a bar of the chart.
    EXPECT_EQ(chart.FindOpBarByGUID(taskGUID), nullptr);

    // A kept row that leaves the chart takes its bars out of the index, and back in.
    moved->SetBarIndex(nullptr);
    // With no index set, the row's bars are not found; handing the chart's index back puts them in
    // again.
    EXPECT_EQ(chart.FindBarByGUID(taskGUID), nullptr);
    moved->SetBarIndex(chart.BarIndex());
    EXPECT_EQ(chart.FindBarByGUID(taskGUID), moved->GetBar(0));

    // A new GUID re-keys the bar.
    TGanttBaseBar* bar = moved->GetBar(0);
    // Setting a new GUID drops the old key and adds the new one; a GUID that was never set finds
    // nothing.
    const TGUID fresh = CreateGUID();
    bar->SetGUID(fresh);
    EXPECT_EQ(chart.FindBarByGUID(taskGUID), nullptr);
    EXPECT_EQ(chart.FindBarByGUID(fresh), bar);
    EXPECT_EQ(chart.FindBarByGUID(CreateGUID()), nullptr);
}

TEST(GanttBarIndex, NetworkActivitiesFindTheirGanttBarByGUIDAfterItIsCopiedOrDeleted)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* task = AddBar(row, BT::btTaskBar, Monday, Monday + 3);
    AddAOA(row, task);
    TDcaBar* dca = AddDca(row);
    // Both activities link to the same task bar.
    dca->SetGuanlianBar(task);

    // The row is moved (copy, then the source row freed): the activities' copies find the
    // copied Gantt bar.
    TGanttRow* moved = AddTopRow(chart);
    // Assign copies the row, activities included. After the source row is erased, each copied
    // activity resolves its linked bar to the copied task bar, which is now the one under that
    // GUID.
    moved->Assign(row);
    chart.Rows().erase(chart.Rows().begin());
    RebuildRowLists(chart);
    EXPECT_EQ(moved->AOABar()->AOAGuanlianBar(), moved->GetBar(0));
    EXPECT_EQ(moved->DcaBar()->GuanlianBar(), moved->GetBar(0));

    // Once the bars are cleared, no bar is under the linked GUID, and both activities answer null.
    moved->ClearBars();
    EXPECT_EQ(moved->AOABar()->AOAGuanlianBar(), nullptr);
    EXPECT_EQ(moved->DcaBar()->GuanlianBar(), nullptr);
}

// --- Copies -----------------------------------------------------------------------------------

TEST(GanttBars, AssignCopiesEverySettingAndTheGUIDButKeepsTheTargetsRow)
{
    TCountingChart chart;
    TGanttRow* from = AddTopRow(chart);
    TGanttRow* to = AddTopRow(chart);
    TPicture picture;
    // A small picture loaded from inline bytes. The tests only check that it loads and that its
    // bytes come through the copy unchanged.
    ASSERT_TRUE(picture.LoadFromBytes(QByteArray::fromHex(
        "474946383961020001008100" "00ff0000" "0000ff" "000000000000" "2c000000000200010000" "0202440a003b")));
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(14);

    // Settings are made on each kind in turn: the task, text, image and milestone bars in the row,
    // then the PERT, DCA and AOA bars in their slots.
    auto* task = As<TGanttTaskBar>(AddBar(from, BT::btTaskBar, Monday, Monday + 2));
    task->SetLocked(true);
    task->SetColor(0x123456);
    task->SetBorderWidth(3);
    task->SetHintTitle(QStringLiteral("hint"));
    task->EditTextSettings([](TGanttTextSettings& t) {
        t.TextTop = QStringLiteral("[Dauer]");
        t.TextCenterTaskName = true;
    });
    task->MutableCPMData().GlobalBuffer = 2;
    task->MutableConnectionConstraints().MinStartDate = Monday;
    task->SetProgress(40);
    task->SetBufferTimeRight(1.5);
    task->SetEndShape(TBarShape::bsAmy);
    task->SetStartGlyph(picture);
    task->EditDrawOptions([&](TBarDrawOptions& o) { o.DrawStyle = TGanttBarDrawStyle::dsGradient; });
    task->SetIsMileStoneTaskBar(true);
    task->SetMileStoneTaskBarColor(0x00FF00);
    task->SetShowDurationText_unit(true);

    auto* text = As<TGanttTextBar>(AddBar(from, BT::btTextBar, Monday, Monday + 1));
    text->SetTitle(QStringLiteral("Title"));
    text->SetText(QStringLiteral("Text"));
    text->SetShowTitle(false);
    text->SetTransparent(true);
    text->SetFont(font);
    text->SetVerticalRowOffset(7);
    text->SetWidthMode(TBarWidthMode::bwmByWidth);

    auto* image = As<TGanttImageBar>(AddBar(from, BT::btImageBar, Monday, Monday + 1));
    image->SetPicture(picture);
    image->SetProportional(false);
    image->SetStringData1(QStringLiteral("logo"));

    auto* milestone = As<TGanttMileStoneBar>(AddBar(from, BT::btMileStoneBar, Monday, Monday));
    milestone->SetGlpyhTag(9);
    milestone->SetPicture(picture);

    TPertBar* pert = AddPert(from);
    pert->SetX(40);
    pert->SetPertBarType(TPertBarType::pbtNoTimeSpan);
    pert->MainSection()->SetText(QStringLiteral("main"));
    pert->AdditionalSection()->Items() << QStringLiteral("a") << QStringLiteral("b");

    TDcaBar* dca = AddDca(from);
    dca->SetDrawDcaBar_Frame(true);
    dca->SetText(QStringLiteral("activity"));
    dca->DCAEndCircleNode()->SetX(77);
    dca->DCAEndCircleNode()->SetTitle(QStringLiteral("end"));
    dca->SetGuanlianBar(task);

    TAOABar* aoa = AddAOA(from, task);
    aoa->SetShowTaskName(false);
    aoa->SetShowDurationText(false);
    aoa->SetShowDurationText_unit(true);
    aoa->SetTaskNameFont(font);
    aoa->SetTransparent(true);
    aoa->SetDrawAOABar_Frame(true);
    aoa->SetProgress(60);
    aoa->AOAStartCircleNode()->SetFont(font);

    // BarCount counts only the four bars made by AddBar; the PERT, DCA and AOA bars live in their
    // own slots and are checked through those below.
    to->Assign(from);
    ASSERT_EQ(to->BarCount(), 4);

    auto* taskCopy = As<TGanttTaskBar>(to->GetBar(0));
    EXPECT_EQ(taskCopy->Row(), to);
    // The copy has the source's GUID but the target's row.
    EXPECT_EQ(taskCopy->GUID(), task->GUID());
    EXPECT_TRUE(taskCopy->Locked());
    EXPECT_EQ(taskCopy->Color(), 0x123456);
    EXPECT_EQ(taskCopy->BorderWidth(), 3);
    EXPECT_EQ(taskCopy->HintTitle(), QStringLiteral("hint"));
    EXPECT_EQ(taskCopy->TextSettings().TextTop, QStringLiteral("[Dauer]"));
    EXPECT_TRUE(taskCopy->TextSettings().TextCenterTaskName);
    EXPECT_EQ(taskCopy->CPMData().GlobalBuffer, 2);
    EXPECT_EQ(taskCopy->ConnectionConstraints().MinStartDate, Monday);
    EXPECT_EQ(taskCopy->Progress(), 40);
    EXPECT_EQ(taskCopy->BufferTimeRight(), 1.5);
    EXPECT_EQ(taskCopy->EndShape(), TBarShape::bsAmy);
    EXPECT_EQ(taskCopy->StartGlyph().Bytes(), picture.Bytes());
    EXPECT_EQ(taskCopy->DrawOptions().DrawStyle, TGanttBarDrawStyle::dsGradient);
    EXPECT_TRUE(taskCopy->IsMileStoneTaskBar());
    EXPECT_EQ(taskCopy->MileStoneTaskBarColor(), 0x00FF00);
    EXPECT_TRUE(taskCopy->ShowDurationText_unit());

    auto* textCopy = As<TGanttTextBar>(to->GetBar(1));
    EXPECT_EQ(textCopy->Title(), QStringLiteral("Title"));
    EXPECT_EQ(textCopy->Text(), QStringLiteral("Text"));
    EXPECT_FALSE(textCopy->ShowTitle());
    EXPECT_TRUE(textCopy->Transparent());
    EXPECT_EQ(textCopy->VerticalRowOffset(), 7);
    EXPECT_EQ(textCopy->WidthMode(), TBarWidthMode::bwmByWidth);
    // Fonts are copied as values.
    text->SetFont(TFont());
    EXPECT_EQ(textCopy->Font(), font);

    auto* imageCopy = As<TGanttImageBar>(to->GetBar(2));
    EXPECT_EQ(imageCopy->Picture().Bytes(), picture.Bytes());
    EXPECT_FALSE(imageCopy->Proportional());
    EXPECT_EQ(imageCopy->StringData1(), QStringLiteral("logo"));

    auto* milestoneCopy = As<TGanttMileStoneBar>(to->GetBar(3));
    EXPECT_EQ(milestoneCopy->GlpyhTag(), 9);
    EXPECT_FALSE(milestoneCopy->Picture().Empty());

    ASSERT_NE(to->PertBar(), nullptr);
    EXPECT_EQ(to->PertBar()->X(), 40);
    EXPECT_EQ(to->PertBar()->MainSection()->Text(), QStringLiteral("main"));
    EXPECT_EQ(to->PertBar()->AdditionalSection()->Items().size(), 2);

    ASSERT_NE(to->DcaBar(), nullptr);
    EXPECT_TRUE(to->DcaBar()->DrawDcaBar_Frame());
    EXPECT_EQ(to->DcaBar()->Text(), QStringLiteral("activity"));
    EXPECT_EQ(to->DcaBar()->DCAEndCircleNode()->X(), 77);
    EXPECT_EQ(to->DcaBar()->DCAEndCircleNode()->Title(), QStringLiteral("end"));
    // The circle node keeps its GUID and now names the copied DCA bar as its owner.
    EXPECT_EQ(to->DcaBar()->DCAEndCircleNode()->GUID(), dca->DCAEndCircleNode()->GUID());
    EXPECT_EQ(to->DcaBar()->DCAEndCircleNode()->OwnerDcaBar(), to->DcaBar());
    // Linked bars are carried over as GUIDs, checked here for the DCA bar and below for the AOA
    // bar.
    EXPECT_EQ(to->DcaBar()->GuanlianBarGUID(), task->GUID());

    ASSERT_NE(to->AOABar(), nullptr);
    const TAOABar* aoaCopy = to->AOABar();
    EXPECT_FALSE(aoaCopy->ShowTaskName());
    EXPECT_FALSE(aoaCopy->ShowDurationText());
    EXPECT_TRUE(aoaCopy->ShowDurationText_unit());
    EXPECT_EQ(aoaCopy->TaskNameFont(), font);
    EXPECT_TRUE(aoaCopy->Transparent());
    EXPECT_TRUE(aoaCopy->DrawAOABar_Frame());
    EXPECT_EQ(aoaCopy->Progress(), 60);
    EXPECT_EQ(aoaCopy->AOAStartCircleNode()->Font(), font);
    EXPECT_EQ(aoaCopy->AOAGuanlianBarGUID(), task->GUID());
}

// --- Mouse regions, cursors, hints ------------------------------------------------------------

TEST(GanttBars, RegionsUseThreePixelEdgesAndCornersOnlyForMultiRowBars)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* task = AddBar(row, BT::btTaskBar, Monday, Monday + 1);
    TGanttBaseBar* text = AddBar(row, BT::btTextBar, Monday, Monday + 1);
    TGanttBaseBar* milestone = AddBar(row, BT::btMileStoneBar, Monday, Monday);
    using R = TBarMouseRegion;
    // The task bar gets only left and right edges. The text bar, which may span rows, also gets
    // top and bottom edges and four corners, and a point near two edges at once counts as the
    // corner.
    const TRect wide{100, 20, 200, 40};
    struct Case {
        TGanttBaseBar* bar;
        TRect rect;
        TPoint point;
        R region;
    } cases[] = {
        {task, wide, {150, 30}, R::bmrInner},
        {task, wide, {250, 30}, R::bmrOuter},
        {task, wide, {97, 30}, R::bmrLeft},     // 3 px out is still the edge
        {task, wide, {96, 30}, R::bmrOuter},    // 4 px is not
        {task, wide, {203, 30}, R::bmrRight},
        {task, wide, {150, 20}, R::bmrInner},   // no top edge for a one-row bar
        {task, {100, 20, 104, 40}, {102, 30}, R::bmrRight},  // both edges: the right one wins
        {text, wide, {150, 18}, R::bmrTop},
        {text, wide, {150, 42}, R::bmrBottom},
        {text, wide, {101, 21}, R::bmrTopLeft},
        {text, wide, {199, 39}, R::bmrBottomRight},
        {text, wide, {201, 19}, R::bmrTopRight},
        {text, wide, {99, 41}, R::bmrBottomLeft},
        {milestone, wide, {100, 30}, R::bmrInner},
        {milestone, wide, {203, 30}, R::bmrOuter},
    };
    for (const Case& c : cases) {
        // Each case paints its bar at the case's rect before asking, so one bar serves several
        // rects.
        SetPaintedRect(c.bar, c.rect);
        EXPECT_EQ(c.bar->GetRegion(c.point), c.region) << EnumName(c.bar->BarType()).toStdString() << " at "
                                                       << c.point.X << "," << c.point.Y;
    }
    // Cursors follow the region: the inside gives the drag cursor, edges and corners give the
    // matching size cursors, and outside gives none.
    SetPaintedRect(text, wide);
    EXPECT_EQ(text->GetCursor({150, 30}), TBarCursor::DragBar);
    EXPECT_EQ(text->GetCursor({101, 30}), TBarCursor::SizeWE);
    EXPECT_EQ(text->GetCursor({150, 41}), TBarCursor::SizeNS);
    EXPECT_EQ(text->GetCursor({201, 19}), TBarCursor::SizeNESW);
    EXPECT_EQ(text->GetCursor({101, 21}), TBarCursor::SizeNWSE);
    EXPECT_EQ(text->GetCursor({300, 30}), TBarCursor::None);
    // Once locked, the bar shows the invalid-drag cursor both outside it and on an edge.
    text->SetLocked(true);
    EXPECT_EQ(text->GetCursor({300, 30}), TBarCursor::DragBarInvalid);
    EXPECT_EQ(text->GetCursor({101, 30}), TBarCursor::DragBarInvalid);
}

TEST(GanttBars, HintShowsTheLastDayOnlyWhenSnappingToDays)
{
    // German formatting is pinned so that the dates and decimal commas in the expected texts come
    // out the same on every machine.
    TPinnedLocale locale("de_DE");
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* bar = AddBar(row, BT::btTaskBar, Monday, Monday + 2);
    SetPaintedRect(bar, {10, 20, 60, 38});
    // The start of the description: the from label and the start date, then the to label, with the
    // hint's own markers between them.
    const QString from = QStringLiteral("@@") + ResStr(TResId::rsHintFrom) + QStringLiteral("@b") +
                         FormatDayDateTime(Monday) + QStringLiteral("@d") + ResStr(TResId::rsHintTo) +
                         QStringLiteral("@b");
    struct Case {
        TSnapToTimeMode mode;
        TDateTime shownEnd;
    } cases[] = {
        {TSnapToTimeMode::sttDays, Monday + 1},
        {TSnapToTimeMode::sttHours, Monday + 2},
        {TSnapToTimeMode::sttMinutes, Monday + 2},
    };
    // With day snapping the hint shows the bar's last day, the day before its end; with hour or
    // minute snapping it shows the end itself.
    for (const Case& c : cases) {
        chart.OptionsSchedule()->SetSnapToTime(c.mode);
        TPoint position;
        QString title, description;
        ASSERT_TRUE(bar->GetHintText(position, title, description));
        // The hint sits 2 pixels in from the painted rect's left edge at 10 and 2 pixels above its
        // bottom at 38.
        EXPECT_EQ(position, (TPoint{12, 36}));
        EXPECT_EQ(title, ResStr(TResId::rsTaskBar));
        EXPECT_TRUE(description.startsWith(from + FormatDayDateTime(c.shownEnd) + QStringLiteral("\r\n@@")))
            << description.toStdString();
        // The description ends with the two-day duration and the plural day unit.
        EXPECT_TRUE(description.endsWith(QStringLiteral(": @b2 ") + ResStr(TResId::rsUnitDays)))
            << description.toStdString();
    }

    // Locking adds the fixed word to the title. With critical-path updating on, a buffer of only
    // 1e-9 counts as none, so the critical-path line is appended.
    bar->SetLocked(true);
    chart.OptionsSchedule()->SetUpdateCriticalPath(true);
    bar->MutableCPMData().GlobalBuffer = 1e-9;  // residue of working-time sums
    TPoint position;
    QString title, description;
    ASSERT_TRUE(bar->GetHintText(position, title, description));
    EXPECT_EQ(title, ResStr(TResId::rsTaskBar) + QLatin1Char(' ') + ResStr(TResId::rsFixed));
    EXPECT_TRUE(description.endsWith(QStringLiteral("\r\n \r\n@@") + ResStr(TResId::rsHintCriticalPath)));

    // Kinds without a title show no hint; a custom hint is shown as it is.
    TGanttBaseBar* text = AddBar(row, BT::btTextBar, Monday, Monday + 1);
    // A text bar's default hint has no title, so no hint is shown.
    EXPECT_FALSE(text->GetHintText(position, title, description));
    text->SetDefaultHint(false);
    text->SetHintTitle(QStringLiteral("T"));
    ASSERT_TRUE(text->GetHintText(position, title, description));
    EXPECT_EQ(title, QStringLiteral("T"));
    // With hints off, the call fails and sets the position to (-1, -1).
    text->SetHint(false);
    EXPECT_FALSE(text->GetHintText(position, title, description));
    EXPECT_EQ(position, (TPoint{-1, -1}));
}

TEST(GanttBars, RowsWriteDurationsInTheirDisplayModeWithTwoDecimals)
{
    TPinnedLocale locale("de_DE");
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    using M = TSpinDurationMode;
    // Each case gives the mode, the duration in days, and the number and text FormatDuration
    // returns. A day is 24 hours and a week 7 days, so 1.5 days is 36 hours and 10 days is 1.43
    // weeks. The singular unit goes with values up to 1, such as 0.5 day, and the plural goes with
    // larger ones.
    struct Case {
        M mode;
        double days;
        double number;
        QString text;
    } cases[] = {
        {M::dmDays, 3.5, 3.5, QStringLiteral("3,5 ") + ResStr(TResId::rsUnitDays)},
        {M::dmDays, 1, 1, QStringLiteral("1 ") + ResStr(TResId::rsUnitDay)},
        {M::dmDays, 0.5, 0.5, QStringLiteral("0,5 ") + ResStr(TResId::rsUnitDay)},
        {M::dmDays, 0.125, 0.12, QStringLiteral("0,12 ") + ResStr(TResId::rsUnitDay)},  // half to even
        {M::dmHours, 1.5, 36, QStringLiteral("36 ") + ResStr(TResId::rsUnitHours)},
        {M::dmWeeks, 7, 1, QStringLiteral("1 ") + ResStr(TResId::rsUnitWeek)},
        {M::dmWeeks, 10, 1.43, QStringLiteral("1,43 ") + ResStr(TResId::rsUnitWeeks)},
    };
    for (const Case& c : cases) {
        row->SetDurationDisplayMode(c.mode);
        double number = 0;
        QString text;
        row->FormatDuration(c.days, number, text);
        EXPECT_DOUBLE_EQ(number, c.number);
        EXPECT_EQ(text, c.text);
    }
}

TEST(GanttBars, DurationTextsOfTheRowsCellsKeepTheirDecimals)
{
    // LeadingNumberText keeps the leading digits, plus a comma or point when digits follow it, and
    // drops everything after.
    EXPECT_EQ(LeadingNumberText(QStringLiteral("3,5 Tage")), QStringLiteral("3,5"));
    EXPECT_EQ(LeadingNumberText(QStringLiteral("1.25 Wochen")), QStringLiteral("1.25"));
    EXPECT_EQ(LeadingNumberText(QStringLiteral("12 Tage")), QStringLiteral("12"));
    EXPECT_EQ(LeadingNumberText(QStringLiteral("7x")), QStringLiteral("7"));
    // A separator with no digit right after it ends the number.
    EXPECT_EQ(LeadingNumberText(QStringLiteral("3, 4")), QStringLiteral("3"));
    // Without a leading digit the result is 0.
    EXPECT_EQ(LeadingNumberText(QStringLiteral("Tag")), QStringLiteral("0"));

    TCountingChart chart;
    // Column 0 is plain text and column 1 is the automatic duration; the task-name column is added
    // later at index 2, and the cell numbers below follow that order.
    chart.Columns()->Add(TGanttColumnEditorType::etSingleLineText);
    chart.Columns()->Add(TGanttColumnEditorType::etAutoDuration);
    TGanttRow* row = AddTopRow(chart);
    auto* task = As<TGanttTaskBar>(AddBar(row, BT::btTaskBar, Monday, Monday + 1));
    TAOABar* aoa = AddAOA(row);
    // No task-name column: empty texts.
    EXPECT_EQ(task->TaskNameText(), QString());
    EXPECT_EQ(aoa->TaskName(), QString());
    EXPECT_EQ(task->DurationText(), QString());
    // The duration text is the cell's leading number; once the unit flag is on below, it is the
    // whole cell text.
    row->GetGanttCell(1)->SetText(QStringLiteral("3,5 Tage"));
    EXPECT_EQ(task->DurationText(), QStringLiteral("3,5"));
    EXPECT_EQ(aoa->DurationText(), QStringLiteral("3,5"));
    task->SetShowDurationText_unit(true);
    EXPECT_EQ(task->DurationText(), QStringLiteral("3,5 Tage"));

    // Only once a task-name column exists do the bars read their names from it.
    chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
    row->GetGanttCell(2)->SetText(QStringLiteral("Dig"));
    EXPECT_EQ(task->TaskNameText(), QStringLiteral("Dig"));
    EXPECT_EQ(aoa->TaskName(), QStringLiteral("Dig"));

    // A new task bar fills its texts from the default task-bar options: the task name on
    // the left, the duration on the right.
    auto* fresh = As<TGanttTaskBar>(AddBar(row, BT::btTaskBar, Monday, Monday + 1));
    // The new bar filled its texts when it was made, so they hold the cell values of that moment.
    EXPECT_TRUE(fresh->TextSettings().TextLeftTaskName);
    EXPECT_EQ(fresh->TextSettings().TextLeft, QStringLiteral("Dig"));
    EXPECT_TRUE(fresh->TextSettings().TextRightDurationText);
    EXPECT_EQ(fresh->TextSettings().TextRight, QStringLiteral("3,5"));
    EXPECT_FALSE(fresh->TextSettings().TextTopTaskName || fresh->TextSettings().TextTopDurationText);
}

// --- Working time, locks ---------------------------------------------------------------------

TEST(GanttBars, MinimalDurationIsEnsuredInWorkingTimeAndSnapped)
{
    TCountingChart chart;
    DeclareWeekends(chart.BaseCalendar());
    TGanttRow* row = AddTopRow(chart);
    // Day snapping applies to every check up to the switch to hours.
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttDays);

    // A zero-length bar on Monday: the start goes back one working day (over the weekend).
    TGanttBaseBar* bar = AddBar(row, BT::btTaskBar, Monday, Monday);
    // With false, the duration is made up by moving the start back; with true, below, by moving
    // the end forward.
    bar->EnsureMinDuration(false);
    EXPECT_EQ(bar->StartDate(), Monday - 3);
    EXPECT_EQ(bar->GetEndDate(), Monday);

    // From the start: a day of working time from Friday noon ends on Monday noon, which
    // rounds down to Monday 00:00.
    TGanttBaseBar* friday = AddBar(row, BT::btTaskBar, Monday + 4.5, Monday + 4.5);
    friday->EnsureMinDuration(true);
    EXPECT_EQ(friday->GetEndDate(), Monday + 7);

    // Long enough: nothing changes.
    TGanttBaseBar* week = AddBar(row, BT::btTaskBar, Monday, Monday + 5);
    week->EnsureMinDuration(true);
    EXPECT_EQ(week->GetEndDate(), Monday + 5);
    EXPECT_DOUBLE_EQ(week->GetEffectiveDuration(), 5);

    // With hour snapping and an explicit three-hour minimum, a bar starting at Monday noon ends at
    // 15:00 the same day.
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    TGanttBaseBar* hours = AddBar(row, BT::btTaskBar, Monday + 0.5, Monday + 0.5);
    hours->EnsureMinDurationOf(true, 3 * OneHour);
    EXPECT_DOUBLE_EQ(hours->GetEndDate(), Monday + 0.5 + 3 * OneHour);
}

TEST(GanttBars, SnappingCountsResidueBelowAFullHourAsThatHour)
{
    // one lies 1e-12 below 13:00, a residue; snapping the start to hours counts it as 13:00, not
    // 12:00.
    const TDateTime one = EncodeDateTime(2025, 5, 5, 13, 0, 0, 0) - 1e-12;
    const TDateTime d = EncodeDateTime(2025, 5, 5, 13, 45, 0, 0);
    EXPECT_DOUBLE_EQ(SnapStartDate(TSnapToTimeMode::sttHours, one), EncodeDateTime(2025, 5, 5, 13, 0, 0, 0));
    EXPECT_DOUBLE_EQ(SnapStartDate(TSnapToTimeMode::sttHours, d), EncodeDateTime(2025, 5, 5, 13, 0, 0, 0));
    EXPECT_DOUBLE_EQ(SnapStartDate(TSnapToTimeMode::sttDays, d), EncodeDate(2025, 5, 5));
    EXPECT_DOUBLE_EQ(SnapStartDate(TSnapToTimeMode::sttMinutes, d), d);
    // With hour snapping the end goes down, from 13:45 to 13:00. With day snapping, 13:45 goes up
    // to the next day while exactly noon stays on the same day.
    EXPECT_DOUBLE_EQ(SnapEndDate(TSnapToTimeMode::sttHours, d), EncodeDateTime(2025, 5, 5, 13, 0, 0, 0));
    EXPECT_DOUBLE_EQ(SnapEndDate(TSnapToTimeMode::sttDays, d), EncodeDate(2025, 5, 6));
    EXPECT_DOUBLE_EQ(SnapEndDate(TSnapToTimeMode::sttDays, EncodeDate(2025, 5, 5) + 0.5), EncodeDate(2025, 5, 5));
    EXPECT_DOUBLE_EQ(SnapEndDate(TSnapToTimeMode::sttDays, EncodeDate(2025, 5, 6) - 1e-12), EncodeDate(2025, 5, 6));
}

TEST(GanttBars, ALockedBarKeepsItsDatesWhateverMovesIt)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* bar = AddBar(row, BT::btTaskBar, Monday, Monday + 2);
    // While locked, the bar ignores every change that follows: the start, the end, a move within
    // the scroll range, and a ten-day minimum duration.
    bar->SetLocked(true);
    bar->SetStartDate(Monday + 5);
    bar->SetEndDate(Monday + 9);
    bar->SetOpActive(true);
    bar->SetDatesInScrollRange(2, Monday + 5, Monday + 7);
    bar->EnsureMinDurationOf(true, 10);
    EXPECT_EQ(bar->StartDate(), Monday);
    EXPECT_EQ(bar->GetEndDate(), Monday + 2);

    // Once unlocked, the same move within the scroll range takes effect.
    bar->SetLocked(false);
    bar->SetDatesInScrollRange(2, Monday + 5, Monday + 7);
    EXPECT_EQ(bar->StartDate(), Monday + 5);
    EXPECT_EQ(bar->GetEndDate(), Monday + 7);
}

TEST(GanttBars, MultiRowGeometryFollowsThePaintedRows)
{
    TCountingChart chart;
    TGanttRow* first = AddTopRow(chart);
    TGanttRow* second = AddTopRow(chart);
    TGanttRow* third = AddTopRow(chart);
    // Three rows, each 25 pixels high, at Y 100, 125 and 150.
    chart.Layout.Row(first).TableRect = TRect{0, 100, 500, 125};
    chart.Layout.Row(second).TableRect = TRect{0, 125, 500, 150};
    chart.Layout.Row(third).TableRect = TRect{0, 150, 500, 175};
    TGanttBaseBar* text = AddBar(first, BT::btTextBar, Monday, Monday + 1);

    // Y 110 is 10 pixels below the first row's top at 100.
    text->UpdateVerticalRowOffset(110);
    EXPECT_EQ(text->VerticalRowOffset(), 10);
    text->UpdateMultiRowHeight(160);  // 25 + 25 + 10, less the offset
    EXPECT_EQ(text->Height(), 50);
    text->UpdateMultiRowHeight(112);  // below the 10-pixel minimum
    EXPECT_EQ(text->Height(), 10);
    text->UpdateVerticalRowOffset(500);  // under no row
    EXPECT_EQ(text->VerticalRowOffset(), 0);

    // A bar of no row is left alone.
    auto loose = TGanttRow::CreateBar(BT::btTextBar, nullptr, Monday, Monday + 1);
    // The bar's offset of 3 and default height of 18 come through both updates unchanged.
    loose->SetVerticalRowOffset(3);
    loose->UpdateVerticalRowOffset(110);
    loose->UpdateMultiRowHeight(160);
    EXPECT_EQ(loose->VerticalRowOffset(), 3);
    EXPECT_EQ(loose->Height(), 18);
}

// --- Summary bar -------------------------------------------------------------------------------

struct SummaryTree : ::testing::Test {
    // The default member initializers build the row tree first; SetUp then rebuilds the row lists
    // before any bar is added.
    TCountingChart chart;
    // group -> (sub -> (leaf), other)
    TGanttRow* group = AddTopRow(chart);
    TGanttRow* sub = AddChildRow(group);
    TGanttRow* leaf = AddChildRow(sub);
    TGanttRow* other = AddChildRow(group);
    TGanttSummaryBar* groupSummary = nullptr;
    TGanttSummaryBar* subSummary = nullptr;
    TGanttBaseBar* leafTask = nullptr;
    TGanttBaseBar* otherTask = nullptr;
    TGanttBaseBar* otherProgress = nullptr;
    TGanttBaseBar* otherShadow = nullptr;

    void SetUp() override
    {
        RebuildRowLists(chart);
        DeclareWeekends(chart.BaseCalendar());
        leafTask = AddBar(leaf, BT::btTaskBar, Monday + 3, Monday + 7);    // Thu .. Mon: 2 working days
        otherTask = AddBar(other, BT::btTaskBar, Monday, Monday + 2);
        otherProgress = AddBar(other, BT::btProgressBar, Monday, Monday + 1);
        otherShadow = AddBar(other, BT::btShadowTaskBar, Monday, Monday + 2);
        subSummary = As<TGanttSummaryBar>(AddBar(sub, BT::btSummaryBar, Monday + 3, Monday + 7));
        groupSummary = As<TGanttSummaryBar>(AddBar(group, BT::btSummaryBar, Monday, Monday + 7));
    }
};

TEST_F(SummaryTree, MovingTheSummaryMovesEveryPlannedBarBelowKeepingItsWorkingTime)
{
    // Moving the group's summary one day later moves the bars below it, except the shadow bar, by
    // one day. The leaf goes from Thursday to Friday, and the other row's task and progress bars
    // from Monday to Tuesday. The call returns true.
    ASSERT_TRUE(groupSummary->RescheduleChilds(Monday + 1, Monday + 8, false));
    EXPECT_EQ(groupSummary->StartDate(), Monday + 1);
    EXPECT_EQ(groupSummary->GetEndDate(), Monday + 8);
    // Two levels down: Friday start, two working days end on Tuesday.
    EXPECT_EQ(leafTask->StartDate(), Monday + 4);
    EXPECT_EQ(leafTask->GetEndDate(), Monday + 8);
    // Bars moved through a summary are flagged with OpActiveSumBar.
    EXPECT_TRUE(leafTask->OpActiveSumBar());
    EXPECT_EQ(subSummary->StartDate(), Monday + 4);
    EXPECT_EQ(otherTask->StartDate(), Monday + 1);
    EXPECT_EQ(otherTask->GetEndDate(), Monday + 3);
    EXPECT_EQ(otherProgress->StartDate(), Monday + 1);
    // Shadow bars stay.
    EXPECT_EQ(otherShadow->StartDate(), Monday);
    EXPECT_FALSE(otherShadow->OpActiveSumBar());
}

TEST_F(SummaryTree, LockedBarsAndLockedSummariesHoldTheirPart)
{
    otherTask->SetLocked(true);
    subSummary->SetLocked(true);
    // The locked sub-summary keeps its own dates and those of the leaf below it; the unlocked
    // progress bar still moves.
    ASSERT_TRUE(groupSummary->RescheduleChilds(Monday + 1, Monday + 8, false));
    EXPECT_EQ(otherTask->StartDate(), Monday);
    EXPECT_EQ(leafTask->StartDate(), Monday + 3);  // under the locked sub-summary
    EXPECT_EQ(otherProgress->StartDate(), Monday + 1);

    // A locked summary refuses the move itself and returns false, and the progress bar keeps the
    // dates the first move gave it.
    groupSummary->SetLocked(true);
    EXPECT_FALSE(groupSummary->RescheduleChilds(Monday + 2, Monday + 9, false));
    EXPECT_EQ(groupSummary->StartDate(), Monday + 1);
    EXPECT_EQ(otherProgress->StartDate(), Monday + 1);
}

TEST_F(SummaryTree, DuringADragOnlyTheCopiesMove)
{
    // Copies of the whole subtree, as a drag makes them.
    for (TGanttRow* row : {group, sub, leaf, other})
        for (const auto& bar : row->Bars()) {
            // Each copy starts with its bar's start as its OpStart.
            row->AppendOpBar(TGanttRow::CopyBar(*bar, row, true));
            row->OpBars().back()->SetOpStart(bar->StartDate());
        }
    // The copy of the group's summary, found among its row's copies.
    TGanttSummaryBar* opGroup = group->GetOpSummaryBar();
    ASSERT_NE(opGroup, nullptr);
    // true moves only the copies: they shift as the real bars did in the first summary test, while
    // the real bars stay.
    ASSERT_TRUE(opGroup->RescheduleChilds(Monday + 1, Monday + 8, true));
    EXPECT_EQ(leaf->OpBars()[0]->StartDate(), Monday + 4);
    EXPECT_EQ(other->OpBars()[0]->StartDate(), Monday + 1);
    EXPECT_EQ(leafTask->StartDate(), Monday + 3);
    EXPECT_EQ(otherTask->StartDate(), Monday);
}

TEST_F(SummaryTree, SpanningSettlesNestedGroupsInOneCall)
{
    leafTask->SetStartDate(Monday + 14);
    leafTask->SetEndDate(Monday + 16);
    // One call spans the whole group. The sub-summary takes the leaf's new dates two weeks on, and
    // the group then runs from the Monday of otherTask to the leaf's end.
    ASSERT_TRUE(groupSummary->SpanChildren());
    EXPECT_EQ(subSummary->StartDate(), Monday + 14);
    EXPECT_EQ(subSummary->GetEndDate(), Monday + 16);
    EXPECT_EQ(groupSummary->StartDate(), Monday);
    EXPECT_EQ(groupSummary->GetEndDate(), Monday + 16);

    // A summary of a row without planned children keeps its dates; one of no row does nothing.
    TGanttRow* empty = AddTopRow(chart);
    AddChildRow(empty);
    auto* lonely = As<TGanttSummaryBar>(AddBar(empty, BT::btSummaryBar, Monday, Monday + 1));
    // The child row has no bars, so there is nothing to span: the call returns false and the dates
    // stay.
    EXPECT_FALSE(lonely->SpanChildren());
    EXPECT_EQ(lonely->StartDate(), Monday);
    // A summary with no row has no children to move.
    TGanttSummaryBar rowless(Monday, Monday + 1, nullptr);
    EXPECT_FALSE(rowless.RescheduleChilds(Monday + 3, Monday + 4, false));
    EXPECT_EQ(rowless.StartDate(), Monday);
}

// --- Network bars and their views -------------------------------------------------------------

TEST(NetworkBars, SizesOfNodesAndActivities)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TPertBar* pert = AddPert(row);
    // A detailed PERT node is 200 wide and 150 high; when it is not detailed it is 100 high.
    EXPECT_EQ(pert->GetWidth(), 200);
    EXPECT_EQ(pert->VisibleHeight(), 150);
    pert->SetDetailed(false);
    EXPECT_EQ(pert->VisibleHeight(), 100);

    // With these section widths, SetWidth(999) leaves the width at 200.
    pert->SetPertBarType(TPertBarType::pbtNoTimeSpan);
    pert->TopSection()->SetWidth(120);
    pert->MainSection()->SetWidth(200);
    pert->BottomSection()->SetWidth(150);
    pert->SetWidth(999);
    EXPECT_EQ(pert->GetWidth(), 200);
    // The three extra items add height only when detailed: the height stays 100, then becomes 163
    // once detailed.
    pert->AdditionalSection()->Items() << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("c");
    EXPECT_EQ(pert->VisibleHeight(), 100);
    pert->SetDetailed(true);
    EXPECT_EQ(pert->VisibleHeight(), 163);
    // SetWidthAll sets the main section to 5 and the additional section to 0.
    pert->SetWidthAll(5);
    EXPECT_EQ(pert->AdditionalSection()->Width(), 0);
    EXPECT_EQ(pert->MainSection()->Width(), 5);
    EXPECT_EQ(pert->AdditionalSection()->Alignment(), TAlignment::taRightJustify);

    // A DCA bar is 150 wide. When not detailed it is taller, 50 against 30; the time-span kind
    // gives 28, or 78 when detailed.
    TDcaBar* dca = AddDca(row);
    EXPECT_EQ(dca->GetWidth(), 150);
    EXPECT_EQ(dca->VisibleHeight(), 30);
    dca->SetDetailed(false);
    EXPECT_EQ(dca->VisibleHeight(), 50);
    dca->SetDcaBarType(TDcaBarType::dbtTimeSpan);
    EXPECT_EQ(dca->VisibleHeight(), 28);
    dca->SetDetailed(true);
    EXPECT_EQ(dca->VisibleHeight(), 78);
}

TEST(NetworkBars, LinkedColumnsAreTheChartsOwnByGUID)
{
    TCountingChart chart;
    TGanttColumn* column = chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
    TGanttRow* row = AddTopRow(chart);
    TPertBar* pert = AddPert(row);
    TDcaBar* dca = AddDca(row);
    // The bars hold a column by its GUID and look it up in their own chart's columns.
    EXPECT_EQ(pert->GetLinkedColumn(), nullptr);
    pert->SetLinkedColumn(column);
    pert->MainSection()->SetLinkedColumn(column);
    dca->SetLinkedColumn(column);
    EXPECT_EQ(pert->GetLinkedColumn(), column);
    EXPECT_EQ(pert->MainSection()->GetLinkedColumn(), column);
    EXPECT_EQ(dca->GetLinkedColumn(), column);

    TCountingChart elsewhere;
    TGanttColumn* foreign = elsewhere.Columns()->Add(TGanttColumnEditorType::etTaskName);
    pert->SetLinkedColumn(foreign);
    // A column of another chart is not taken: the GUID stays null and the lookup gives nothing.
    EXPECT_TRUE(pert->ColumnGUID().isNull());
    EXPECT_EQ(pert->GetLinkedColumn(), nullptr);
}

TEST(NetworkBars, ViewSettingsStartWithTheirDefaultsAndCaptionsFollowTheLanguage)
{
    TCountingChart chart;
    const TPertChartView* pert = chart.PertChartView();
    TDCAChartView* dca = chart.DcaChartView();
    // Each view starts from its defaults, and a caption set by hand replaces the resource text.
    EXPECT_EQ(pert->SpacingY(), 30);
    EXPECT_FALSE(pert->AutoCreatePertBars());
    EXPECT_EQ(pert->DragPertBarType(), TCreateNewPertBarType::nbPertBarTimeSpan);
    EXPECT_EQ(dca->SpacingY(), 10);
    EXPECT_TRUE(dca->AutoCreateDcaBars());
    EXPECT_TRUE(dca->AutoCreateNewRow());
    EXPECT_EQ(pert->PertCaption(), ResStr(TResId::rsPertTitle));
    EXPECT_EQ(dca->DcaSubCaption(), ResStr(TResId::rsDcaSubtitle));
    dca->SetDcaCaption(QStringLiteral("Mine"));
    EXPECT_EQ(dca->DcaCaption(), QStringLiteral("Mine"));
}

// --- Default options -------------------------------------------------------------------------

TEST(GanttBars, DefaultBarOptionsAreCopiedOnlyWhenTheyApply)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    auto* task = As<TGanttTaskBar>(AddBar(row, BT::btTaskBar, Monday, Monday + 1));
    TGanttDefaultTaskBarOptions* options = chart.OptionsView()->DefaultTaskBarOptions();
    options->Color = 0x112233;
    options->BorderWidth = 4;
    options->DrawStyle = TGanttBarDrawStyle::dsPattern;
    options->MileStoneTaskBarColor = 0x445566;

    // With ApplyOptions off, the task bar keeps its own red color and solid style.
    options->ApplyOptions = false;
    chart.ApplyDefaultBarOptions(task, options);
    EXPECT_EQ(task->Color(), clRed);
    EXPECT_EQ(task->DrawOptions().DrawStyle, TGanttBarDrawStyle::dsSolid);

    options->ApplyOptions = true;
    const int paints = chart.Paints;
    // Applying the options triggers no paint and leaves updates unblocked afterwards.
    chart.ApplyDefaultBarOptions(task, options);
    EXPECT_EQ(chart.Paints, paints);
    EXPECT_FALSE(chart.IsUpdateBlocked());
    EXPECT_EQ(task->Color(), 0x112233);
    EXPECT_EQ(task->BorderWidth(), 4);
    EXPECT_EQ(task->DrawOptions().DrawStyle, TGanttBarDrawStyle::dsPattern);
    EXPECT_EQ(task->MileStoneTaskBarColor(), 0x445566);
    // After applying, the text settings' font is the default text font.
    EXPECT_EQ(task->TextSettings().Font(), DefaultTextFont());

    TGanttDefaultTextBarOptions* textOptions = chart.OptionsView()->DefaultTextBarOptions();
    textOptions->ShowTitle = false;
    TFont title;
    title.SetSize(20);
    textOptions->SetTitleFont(title);
    auto* text = As<TGanttTextBar>(AddBar(row, BT::btTextBar, Monday, Monday + 1));
    // Text bars take the show-title flag and the title font from their own options.
    chart.ApplyDefaultBarOptions(text, textOptions);
    EXPECT_FALSE(text->ShowTitle());
    EXPECT_EQ(text->TitleFont(), title);

    // AOA bars take ShowTaskName from the AOA options.
    TGanttDefaultAOABarOptions* aoaOptions = chart.OptionsView()->DefaultAOABarOptions();
    aoaOptions->ShowTaskName = false;
    TAOABar* aoa = AddAOA(row);
    chart.ApplyDefaultBarOptions(aoa, aoaOptions);
    EXPECT_FALSE(aoa->ShowTaskName());
}

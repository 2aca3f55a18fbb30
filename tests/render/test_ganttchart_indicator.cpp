/*
 * Checks what the indicator column's item actions do to rows, the undo stack and the chart's
 * events. The first fixture calls DoIndicatorItemAction directly on a plain chart and logs item
 * events and data notices in their order. Quietly lets a test change its own setup or undo without
 * filling the log. The second fixture presses and releases the mouse on a shown sample chart's
 * indicator column, for the header, its border and a row's border, and collects the data notices.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "datetime.h"
#include "ganttchart.h"
#include "ganttlayout.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "renderfixture.h"
#include "messages.h"
#include "testutil.h"

namespace {

using Auto = TGanttIndicatorAutoItem;

// A chart with an indicator column and two rows made through the data controller, with an
// empty undo stack; Log records the item events and the data notices in their order.
class IndicatorAction : public ::testing::Test {
protected:
    // The items come from the new column's editor properties; each Click adds one more to them.
    // Undo and modified are cleared after the two rows, so each test starts with no captions and
    // an unmodified chart.
    void SetUp() override
    {
        column = chart.Columns()->Add(TGanttColumnEditorType::etIndicator);
        items = static_cast<TIndicatorEditorProperties*>(column->CellEditor())->Items();
        chart.DataController()->AddRow();
        chart.DataController()->AddRow();
        chart.UndoRedoStack()->Clear();
        chart.SetModified(false);
        Listen();
    }

    void Listen()
    {
        // Row() is called when the notice comes, not captured, so the sender check still holds
        // after undo has put new row objects in place.
        chart.OnDataModified = [this](TObject* sender, const QString& action) {
            Log << QStringLiteral("notice ") + action;
            EXPECT_EQ(sender, Row());
        };
        // Makes one handler per event name; name points at a string literal, so capturing the
        // pointer outlives the call.
        auto event = [this](const char* name) {
            return [this, name](TObject* sender) {
                Log << QString::fromLatin1(name);
                EXPECT_EQ(sender, Row());
            };
        };
        chart.OnIndicatorActionGoToBar = event("go to bar");
        chart.OnIndicatorActionAutoSchedule = event("auto schedule");
        chart.OnIndicatorActionEditNote = event("note");
    }

    // Runs a change of the test's own setting with nothing listening.
    template <typename Fn>
    void Quietly(Fn AFn)
    {
        // Only the data notice is detached; the item events stay set, and Listen sets both again
        // afterwards.
        chart.OnDataModified = nullptr;
        AFn();
        Listen();
    }

    // The first row; undo and redo put new row objects in place.
    TGanttRow* Row() const { return chart.GetGanttRow(0); }

    void Click(Auto ABehaviour)
    {
        TIndicatorItem* item = items->Add();
        item->SetAutoBehaviour(ABehaviour);
        chart.DoIndicatorItemAction(column, Row(), item);
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (const auto& entry : chart.UndoRedoStack()->UndoStack())
            captions << entry->Caption;
        return captions;
    }

    TGanttChart chart;
    TGanttColumn* column = nullptr;
    TIndicatorItems* items = nullptr;
    QStringList Log;
};

TEST_F(IndicatorAction, AutoSchedulingTogglesAsAChangeOfItsOwnThatUndoReverts)
{
    // The added row makes an rsInsertTask entry before the clicks, which is why it heads the
    // expected captions and the row count is 3 until the last undo.
    const QString caption = ResStr(TResId::rsRowModeAutoSchedule);
    // An earlier change with its own entry.
    Quietly([&] { chart.DataController()->AddRow(); });

    // The row starts with automatic scheduling on, so the first click turns it off and the second
    // on again; each click fires the event and then a notice with the caption.
    Click(Auto::giaAutoSchedule);
    EXPECT_FALSE(Row()->AutomaticScheduling());
    Click(Auto::giaAutoSchedule);
    EXPECT_TRUE(Row()->AutomaticScheduling());
    EXPECT_EQ(Log, QStringList({"auto schedule", "notice " + caption, "auto schedule", "notice " + caption}));
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsInsertTask), caption, caption}));

    // Each undo takes back one click, and only that; then the added row goes.
    TGanttUndoRedoStack* undo = chart.UndoRedoStack();
    Quietly([&] { undo->Undo(); });
    EXPECT_FALSE(Row()->AutomaticScheduling());
    Quietly([&] { undo->Undo(); });
    EXPECT_TRUE(Row()->AutomaticScheduling());
    EXPECT_EQ(chart.RowCount(), 3);
    Quietly([&] { undo->Undo(); });
    EXPECT_EQ(chart.RowCount(), 2);
}

TEST_F(IndicatorAction, ANoteEditedOnOkIsOneUndoableChange)
{
    const QString caption = ResStr(TResId::rsEditRowNote);
    // With MemoAnswers empty the memo dialog behaves as cancelled; each later answer is taken by
    // one Click.
    TScriptedMessageService messages;
    Row()->SetNote(QStringLiteral("old"));

    // Cancelled: nothing changes and nothing is told.
    Click(Auto::giaNote);
    EXPECT_EQ(Row()->Note(), QStringLiteral("old"));
    EXPECT_TRUE(Log.isEmpty());

    messages.MemoAnswers = {QStringLiteral("Call the supplier")};
    Click(Auto::giaNote);
    EXPECT_EQ(Row()->Note(), QStringLiteral("Call the supplier"));
    EXPECT_EQ(Log, QStringList({"note", "notice " + caption}));
    EXPECT_EQ(Captions(), QStringList({caption}));

    // OK on the same text is reported but leaves nothing to undo.
    messages.MemoAnswers = {QStringLiteral("Call the supplier")};
    // Second OK with unchanged text: the event and notice add two log lines, so there are four in
    // all, but no second undo entry appears.
    Click(Auto::giaNote);
    EXPECT_EQ(Log.size(), 4);
    EXPECT_EQ(Captions(), QStringList({caption}));

    Quietly([&] { chart.UndoRedoStack()->Undo(); });
    EXPECT_EQ(Row()->Note(), QStringLiteral("old"));
    Quietly([&] { chart.UndoRedoStack()->Redo(); });
    EXPECT_EQ(Row()->Note(), QStringLiteral("Call the supplier"));
}

// In a read-only column the auto-schedule, note and no-behaviour items change nothing, record
// nothing and leave the scripted memo answer untaken, which is why MemoAnswers still holds one;
// going to a bar still fires its event.
TEST_F(IndicatorAction, AReadOnlyColumnOnlyGoesToBars)
{
    TScriptedMessageService messages;
    messages.MemoAnswers = {QStringLiteral("not asked")};
    column->SetReadOnly(true);
    Click(Auto::giaAutoSchedule);
    Click(Auto::giaNote);
    Click(Auto::giaNothing);
    EXPECT_TRUE(Row()->AutomaticScheduling());
    EXPECT_EQ(messages.MemoAnswers.size(), 1u);
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_FALSE(chart.Modified());

    Click(Auto::giaGoToBar);
    EXPECT_EQ(Log, QStringList({"go to bar"}));
}

TEST_F(IndicatorAction, GoToBarStepsThroughTheRowsBarsAndChangesNoData)
{
    TGanttChartView* view = chart.GanttChartView();
    view->SetTimeMode(TGanttChartTimeMode::tmDay);
    const TDateTime away = EncodeDate(2024, 1, 1);
    // Scrolls the view far from every bar, so a jump shows as a changed start date.
    view->SetStartDate(away);

    // Only a text bar: no scrolling, but the event.
    Quietly([&] { chart.DataController()->AddTextBar(EncodeDate(2025, 2, 3), EncodeDate(2025, 2, 5), Row()); });
    chart.UndoRedoStack()->Clear();
    Click(Auto::giaGoToBar);
    EXPECT_EQ(view->StartDate(), away);

    const TDateTime starts[] = {EncodeDate(2025, 3, 3), EncodeDate(2025, 4, 7), EncodeDate(2025, 5, 5)};
    Quietly([&] {
        chart.DataController()->RemoveBarsFromRow(Row(), false);
        for (TDateTime start : starts)
            chart.DataController()->AddTaskBar(start, start + 2, Row());
    });
    chart.UndoRedoStack()->Clear();
    chart.SetModified(false);
    // Each click moves the view to the next task bar's start, and after the third it wraps to the
    // first. The log holds five events, one from the text-bar click and four here, and no click
    // makes an undo entry or marks the chart modified.
    for (TDateTime expected : {starts[0], starts[1], starts[2], starts[0]}) {
        Click(Auto::giaGoToBar);
        EXPECT_EQ(view->StartDate(), expected);
        EXPECT_FALSE(view->SkipMonthCheck());
    }
    EXPECT_EQ(Log, QStringList(5, QStringLiteral("go to bar")));
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_FALSE(chart.Modified());
}

} // namespace

// --- Clicks on the indicator column of a shown chart -------------------------------------------

namespace {

QPoint Q(int x, int y)
{
    return QPoint(x, y);
}

// A shown sample chart with five rows, painted, unmodified and with an empty undo stack.
class IndicatorColumnClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the action text is kept; these tests check how many notices came and their
        // captions, not their sender.
        chart.OnDataModified = [this](TObject*, const QString& action) { notices << action; };
        chart.show();
        chart.Render();
        chart.SetModified(false);
        chart.UndoRedoStack()->Clear();
    }

    // Moves to the point as an idle mouse does, then presses and releases at AReleaseAt.
    void Drag(int x, int y, int AReleaseAt_X, int AReleaseAt_Y)
    {
        // The idle move comes first so the chart knows what is under the mouse when the press
        // arrives; the Render after the release paints the result for the next step.
        chart.MouseMove(TShiftState(), x, y);
        QTest::mousePress(&chart, Qt::LeftButton, {}, Q(x, y));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(AReleaseAt_X, AReleaseAt_Y));
        chart.Render();
    }

    renderfixture::TSampleChart chart;
    TGanttIndicatorColumn* indicator = chart.IndicatorColumn();
    QStringList notices;
};

TEST_F(IndicatorColumnClicks, ThePressOnTheHeaderSelectsEveryRow)
{
    const TRect header = PaintedColumn(indicator).HeaderRect;
    const int x = (header.Left + header.Right) / 2, y = (header.Top + header.Bottom) / 2;
    // Press and release at the same point of the header: every row becomes selected and no data
    // notice is sent.
    Drag(x, y, x, y);
    for (const TGanttRow* row : chart.AbsoluteRows())
        EXPECT_TRUE(chart.Selection()->Selected(row));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(IndicatorColumnClicks, TheBorderIsDraggedWithinMinWidthAndMaxWidth)
{
    int resized = 0;
    chart.OnIndicatorColumnResized = [&](TObject* sender) {
        EXPECT_EQ(sender, indicator);
        ++resized;
    };
    const int y = (PaintedColumn(indicator).HeaderRect.Top + PaintedColumn(indicator).HeaderRect.Bottom) / 2;
    const struct {
        int By, Width;
    } drags[] = {{-40, 60}, {+70, 100}, {-200, 10}};
    for (const auto& d : drags) {
        // Read again on each pass because the previous drag moved the border.
        const int border = PaintedColumn(indicator).HeaderRect.Right;
        Drag(border, y, border + d.By, y);
        EXPECT_EQ(indicator->Width(), d.Width) << d.By;
    }
    EXPECT_EQ(resized, 3);
    EXPECT_EQ(notices, QStringList(3, ResStr(TResId::rsColumnWidth)));
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().size(), 3u);
}

TEST_F(IndicatorColumnClicks, ADoubleClickOnARowsBorderFitsTheSelectedRows)
{
    TGanttRow* row = chart.AbsoluteRows()[2];
    // Painted at 60 so the layout puts the border where the taller row ends; the fit must then
    // make the row shorter than that.
    row->SetHeight(60);
    chart.Render();
    chart.Selection()->SelectRow(row->VisibleIndex());
    const int y = chart.Drawer()->Layout().Get(row).TreeRect.Bottom;
    chart.MouseMove(TShiftState(), 10, y);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, Q(10, y));
    // The test library's double click leaves the button down for the tests after this one;
    // a user lets go of it.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(10, y));
    EXPECT_LT(row->Height(), 60);
    EXPECT_EQ(notices, QStringList{ResStr(TResId::rsRowHeight)});
}

} // namespace

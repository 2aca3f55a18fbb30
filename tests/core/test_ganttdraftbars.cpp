// Ghost bars of new-bar drags and the bar text settings.

#include <gtest/gtest.h>

#include "ganttdatacontroller.h"
#include "ganttdraftbars.h"
#include "schedulefixture.h"

namespace {

class DraftBarTest : public ScheduleTest {
protected:
    // Three painted rows of 25 pixels from y 40.
    void PaintRows()
    {
        for (int i = 0; i < 3; ++i) {
            TGanttRow* row = Row();
            chart.Layout.Row(row).TableRect = TRect(0, 40 + 25 * i, 500, 65 + 25 * i);
        }
    }
};

TEST_F(DraftBarTest, MultiRowKindsAndWorkingTime)
{
    TGanttRow* row = Row();
    TDraftGanttBar draft(row, Mon + 4, Mon + 7);  // Friday to Monday over the weekend
    EXPECT_EQ(draft.Owner(), &chart);
    EXPECT_EQ(draft.BarType(), TGanttBarType::btBaseBar);
    EXPECT_EQ(draft.Height(), 18);
    EXPECT_TRUE(draft.Visible());
    EXPECT_DOUBLE_EQ(draft.EffectiveDuration(), 1.0);

    const struct {
        TGanttBarType kind;
        bool multiRow;
    } kinds[] = {{TGanttBarType::btTextBar, true},          {TGanttBarType::btImageBar, true},
                 {TGanttBarType::btShadowTaskBar, true},    {TGanttBarType::btShadowProgressBar, true},
                 {TGanttBarType::btTaskBar, false},         {TGanttBarType::btMileStoneBar, false},
                 {TGanttBarType::btProgressBar, false},     {TGanttBarType::btBaseBar, false}};
    for (const auto& k : kinds) {
        draft.SetBarType(k.kind);
        EXPECT_EQ(draft.AllowMultiRow(), k.multiRow) << EnumName(k.kind).toStdString();
    }

    TDraftGanttBar loose(nullptr, Mon, Mon + 3);
    EXPECT_EQ(loose.EffectiveDuration(), 0);
}

TEST_F(DraftBarTest, HeightAndOffsetFollowThePaintedRows)
{
    PaintRows();
    TDraftGanttBar draft(chart.GetAbsoluteGanttRow(0), Mon, Mon + 1);
    draft.SetVerticalRowOffset(7);

    // Unlike a bar's, the ghost's height keeps no offset and no minimum.
    draft.UpdateMultiRowHeight(45);
    EXPECT_EQ(draft.Height(), 5);
    draft.UpdateMultiRowHeight(80);
    EXPECT_EQ(draft.Height(), 40);
    draft.UpdateMultiRowHeight(10);  // above the row: nothing covered, height kept
    EXPECT_EQ(draft.Height(), 40);

    draft.UpdateVerticalRowOffset(52);
    EXPECT_EQ(draft.VerticalRowOffset(), 12);
    draft.UpdateVerticalRowOffset(500);  // below every row: the offset stays
    EXPECT_EQ(draft.VerticalRowOffset(), 12);
}

TEST_F(DraftBarTest, NetworkGhostsStandAtTheNextFreePlace)
{
    TGanttRow* row = Row();
    TPoint pert, dca;
    chart.DataController()->FindFreePertPosition(pert);
    chart.DataController()->FindFreeDcaPosition(dca);

    TDraftPertBar pertDraft(row, Mon, Mon + 1);
    EXPECT_EQ(TPoint(pertDraft.X(), pertDraft.Y()), pert);
    EXPECT_EQ(pertDraft.Width(), 200);
    EXPECT_EQ(pertDraft.Height(), 100);
    EXPECT_EQ(pertDraft.PertBarType(), TPertBarType::pbtTimeSpan);

    TDraftDcaBar dcaDraft(row, Mon, Mon + 1);
    EXPECT_EQ(TPoint(dcaDraft.X(), dcaDraft.Y()), dca);
    EXPECT_EQ(dcaDraft.Width(), 150);
    EXPECT_EQ(dcaDraft.Height(), 28);
    EXPECT_EQ(dcaDraft.DcaBarType(), TDcaBarType::dbtNoTimeSpan);
    EXPECT_EQ(dcaDraft.Row(), row);
}

// A copied bar (drag copy, undo snapshot) must show the same texts as its source, so the
// flags that put the task name or the duration at a position travel with the texts.
TEST(GanttTextSettings, AssignCopiesFontTextsAndEveryFlag)
{
    TGanttTextSettings source(nullptr);
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(7);
    source.SetFont(font);
    source.TextLeft = QStringLiteral("[Balkenanfang]");
    source.TextCenter = QStringLiteral("[Dauer]");
    bool TGanttTextSettings::*flags[] = {
        &TGanttTextSettings::TextLeftTaskName,     &TGanttTextSettings::TextTopTaskName,
        &TGanttTextSettings::TextRightTaskName,    &TGanttTextSettings::TextBottomTaskName,
        &TGanttTextSettings::TextCenterTaskName,   &TGanttTextSettings::TextLeftDurationText,
        &TGanttTextSettings::TextTopDurationText,  &TGanttTextSettings::TextRightDurationText,
        &TGanttTextSettings::TextBottomDurationText, &TGanttTextSettings::TextCenterDurationText};
    for (auto flag : flags)
        source.*flag = true;

    TGanttTextSettings target(nullptr);
    target.Assign(source);
    EXPECT_TRUE(SameTextSettings(target, source));
    EXPECT_EQ(target.Font().Name, QStringLiteral("Tahoma"));
    for (auto flag : flags)
        EXPECT_TRUE(target.*flag);
}

} // namespace

#include <gtest/gtest.h>

#include <QTest>

#include "ganttchart.h"
#include "gantthint.h"

namespace {

THintInfo Hint(int x, int y, const QString& ATitle)
{
    THintInfo info;
    info.Position = TPoint(x, y);
    info.Title = ATitle;
    info.Description = QStringLiteral("from 3 March");
    return info;
}

} // namespace

TEST(HintController, AHintShowsOnlyOnceItsDelayHasPassedAndRepaints)
{
    TGanttChart chart;
    TGanttHintController* hint = chart.HintController();
    EXPECT_FALSE(hint->CanShowHint());

    hint->SetUpHint(nullptr, Hint(40, 50, QStringLiteral("Build")), 1000);
    EXPECT_TRUE(hint->Waiting());
    EXPECT_FALSE(hint->CanShowHint());
    EXPECT_EQ(hint->FHintPos, TPoint(40, 50));
    EXPECT_EQ(hint->FMessage, QStringLiteral("Build"));

    const int paints = chart.DrawedCtr();
    hint->HintTimerTimer();
    EXPECT_TRUE(hint->CanShowHint());
    EXPECT_FALSE(hint->Waiting());
    EXPECT_EQ(chart.DrawedCtr(), paints + 1);

    // Another hot object starts the delay again.
    hint->HideHint(true);
    EXPECT_EQ(chart.DrawedCtr(), paints + 2);
    EXPECT_EQ(hint->FHintPos, TPoint(-1, -1));
    hint->SetUpHint(nullptr, Hint(70, 50, QStringLiteral("Test")), 1000);
    EXPECT_FALSE(hint->CanShowHint());

    // A hint without a place never shows.
    hint->SetUpHint(nullptr, Hint(-1, -1, QStringLiteral("None")), 1000);
    hint->HintTimerTimer();
    EXPECT_FALSE(hint->CanShowHint());
}

TEST(HintController, HidingCancelsAHintStillWaitingForItsDelay)
{
    TGanttChart chart;
    TGanttHintController* hint = chart.HintController();
    hint->SetUpHint(nullptr, Hint(40, 50, QStringLiteral("Build")), 20);
    const int paints = chart.DrawedCtr();
    // A press (or an editor opening) before the delay ends: nothing shows afterwards.
    hint->HideHint(false);
    EXPECT_FALSE(hint->Waiting());
    QTest::qWait(60);
    EXPECT_FALSE(hint->CanShowHint());
    EXPECT_EQ(chart.DrawedCtr(), paints);

    // Hiding when nothing shows does not repaint.
    hint->HideHint(true);
    EXPECT_EQ(chart.DrawedCtr(), paints);

    // Left alone, the real timer shows it.
    hint->SetUpHint(nullptr, Hint(40, 50, QStringLiteral("Build")), 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->CanShowHint(); }, 10000));
}

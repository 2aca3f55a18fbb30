// A bar keeps only the texts its positions have: whatever is set reads back the same, through
// copies too, however the set of positions with a text changes from one setting to the next.

#include <gtest/gtest.h>

#include "chartfixture.h"
#include "ganttbasebars.h"

namespace {

std::string Texts(const TGanttTextSettings& t)
{
    QStringList parts;
    for (const TBarTextPosition& p : BarTextPositions)
        parts << t.*p.Text + QLatin1Char(t.*p.TaskName ? 'N' : '-') + QLatin1Char(t.*p.Duration ? 'D' : '-');
    return (parts.join(QLatin1Char('|')) + QLatin1Char('|') + t.Font().Name).toStdString();
}

} // namespace

TEST(BarTexts, WhatIsSetReadsBackThroughCopiesAndCountsInTheComparison)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* bar = AddBar(row, TGanttBarType::btTaskBar, 0, 1);
    TGanttTaskBar copy(0, 1, nullptr);

    struct Step {
        const char* Left;
        const char* Top;
        const char* Right;
        const char* Bottom;
        const char* Center;
        bool LeftName, RightDuration, CenterName;
        const char* Font;
    };
    // Each step changes which positions have a text, or only the texts, or only the flags.
    const Step steps[] = {
        {"", "", "", "", "", false, false, false, "Arial"},
        {"a", "", "", "", "", true, false, false, "Arial"},
        {"b", "", "", "", "", true, false, false, "Arial"},
        {"", "t", "r", "", "c", false, true, true, "Tahoma"},
        {"l", "t", "r", "u", "c", false, false, false, "Tahoma"},
        {"l", "", "", "", "c2", true, true, false, "Arial"},
        {"", "", "", "", "", false, false, true, "Arial"},
    };
    for (const Step& s : steps) {
        TGanttTextSettings wanted(nullptr);
        wanted.TextLeft = QString::fromLatin1(s.Left);
        wanted.TextTop = QString::fromLatin1(s.Top);
        wanted.TextRight = QString::fromLatin1(s.Right);
        wanted.TextBottom = QString::fromLatin1(s.Bottom);
        wanted.TextCenter = QString::fromLatin1(s.Center);
        wanted.TextLeftTaskName = s.LeftName;
        wanted.TextRightDurationText = s.RightDuration;
        wanted.TextCenterTaskName = s.CenterName;
        TFont font = wanted.Font();
        font.Name = QString::fromLatin1(s.Font);
        wanted.SetFont(font);

        const bool wasSame = copy.SameValues(*bar);
        bar->SetTextSettings(wanted);
        EXPECT_EQ(Texts(bar->TextSettings()), Texts(wanted));
        if (wasSame) {
            EXPECT_FALSE(copy.SameValues(*bar)) << Texts(wanted);
        }
        copy.Assign(*bar);
        EXPECT_EQ(Texts(copy.TextSettings()), Texts(wanted));
        EXPECT_TRUE(copy.SameValues(*bar)) << Texts(wanted);
    }
}

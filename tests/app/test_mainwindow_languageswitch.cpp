// Texts of the grid after the user picks another interface language: the default columns of a
// project not opened from a file show their whole header caption, and cells the chart writes
// speak the language chosen.

#include <QCheckBox>

#include "canvas.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "testutil.h"

namespace {

struct MainWindowLanguageSwitch : TLanguageMainWindow {
    // The caption's width as the header paints it: in the column's font, centred between a
    // 1-px inset on the left and the drop-down button on the right.
    int RoomLeft(const TGanttColumn* AColumn)
    {
        TCanvas* canvas = chart()->GetBackCanvas();
        const TFont keep = canvas->Font;
        canvas->Font = AColumn->Font();
        const int caption = canvas->TextWidth(AColumn->Caption());
        canvas->Font = keep;
        const int room = AColumn->Width() - 1 - (AColumn->ColumnMenueOptions().Visible() ? 20 : 0);
        return room - caption;
    }
};

} // namespace

TEST_F(MainWindowLanguageSwitch, DefaultColumnsShowTheirWholeCaptionInEveryLanguage)
{
    for (int language = 0; language < LanguageCount; ++language) {
        SwitchTo(language);
        chart()->Repaint();
        const QString code = LanguageCode(language);
        if (code == QLatin1String("ru")) {
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("header-fit-ru")));
        }
        for (int c = 0; c < chart()->Columns()->Count(); ++c) {
            const TGanttColumn* column = chart()->Columns()->Items(c);
            EXPECT_GE(RoomLeft(column), 0) << code.toStdString() << " \"" << column->Caption().toStdString() << "\"";
        }
    }
}

// A column the user widened keeps its width when the language changes.
TEST_F(MainWindowLanguageSwitch, LanguageSwitchKeepsAWiderColumn)
{
    TGanttColumn* predecessors = chart()->Columns()->Items(ColumnOfKind(chart(), TGanttColumnEditorType::etBeforeWork));
    predecessors->SetWidth(280);
    SwitchTo(EnglishLanguageIndex + 1);
    EXPECT_EQ(predecessors->Width(), 280);
}

// A milestone task row's duration is naught in the row's unit, in the interface language: also
// after the user came from the Chinese interface.
TEST_F(MainWindowLanguageSwitch, MilestoneDurationSpeaksTheInterfaceLanguage)
{
    constexpr int Chinese = 1;
    SwitchTo(Chinese);
    SwitchTo(EnglishLanguageIndex);
    chart()->Selection()->SelectRow(0);
    const auto tick = AnswerDialogs<TfrmRowEdit>([](TfrmRowEdit* dialog) {
        dialog->CheckBoxMileStoneTaskBar->setChecked(true);
        return mrOk;
    });
    QTest::mouseClick(RibbonCommand(*form, "scButton35"), Qt::LeftButton);
    const TGanttRow* row = chart()->AbsoluteRows()[0];
    ASSERT_TRUE(row->MileStoneTaskBar());
    const int duration = ColumnOfKind(chart(), TGanttColumnEditorType::etAutoDuration);
    ASSERT_GE(duration, 0);
    EXPECT_EQ(row->Cells(duration)->Text(), QStringLiteral("0 ") + ResStr(TResId::rsUnitDay));
    chart()->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("milestone-duration-en")));
}

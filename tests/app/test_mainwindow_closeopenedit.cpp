// Closing the window while a cell edit is open stores the edit first: the typed text is part of
// the project that the save question is about, and nothing typed is lost without a word.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "gantttreecelleditor.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

TEST_F(TShownMainWindow, ClosingWithACellEditOpenStoresTheEditAndAsksToSave)
{
    TGanttCell* name =
        chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), TGanttColumnEditorType::etTaskName));
    ASSERT_FALSE(form->Modified());
    TypeIntoCell(chart(), name, QStringLiteral("Typed"), false);
    ASSERT_TRUE(chart()->TreeCellEditor()->Active());
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-close-with-open-edit")));

    messages.Answers = {mrCancel};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.Asked.size(), 1) << messages.Asked.join('\n').toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(name->Text(), QStringLiteral("Typed"));
    EXPECT_TRUE(form->Modified());

    messages.Answers = {mrNo};
    EXPECT_TRUE(form->close());
}

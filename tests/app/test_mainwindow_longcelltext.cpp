// A cell whose text is far longer than any window shows: the row's best fit stays within what
// the chart can show, and the cell shows the part of the text its alignment puts in view.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

// Words of one to eleven letters, one paragraph.
QString Words(qsizetype ALength)
{
    QString text;
    text.reserve(ALength + 12);
    for (int n = 0; text.size() < ALength; ++n)
        text += QString(1 + n % 11, QChar(u'a' + n % 26)) + QLatin1Char(' ');
    return text;
}

using MainWindowLongCellText = TShownMainWindow;

}  // namespace

// Double-clicking the row's lower border in the indicator column fits the row to its texts:
// a text of 200,000 characters makes the row as tall as the chart, not taller.
TEST_F(MainWindowLongCellText, BestFitOfTheRowStaysWithinTheChart)
{
    TGanttChart* c = chart();
    while (c->AbsoluteRowCount() < 3)
        c->DataController()->AddRow();
    TGanttCell* cell = c->GetAbsoluteGanttRow(1)->GetGanttCell(0);
    cell->SetWordWrap(true);
    cell->SetText(Words(200000));
    c->Repaint();
    QApplication::processEvents();

    // The row selected by a click on its number, then its lower border double-clicked there.
    TGanttRow* row = c->GetAbsoluteGanttRow(1);
    const TRect r = c->Drawer()->Layout().Get(row).TreeRect;
    // An idle mouse passes over the number first, as the pointer of a user does.
    c->MouseMove(TShiftState(), 10, (r.Top + r.Bottom) / 2);
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(10, (r.Top + r.Bottom) / 2));
    ASSERT_EQ(c->Selection()->SelectedRows(), std::vector<TGanttRow*>{row});
    const QPoint at(10, r.Bottom);
    c->MouseMove(TShiftState(), at.x(), at.y());
    QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_GT(row->Height(), 100);
    EXPECT_LE(row->Height(), c->height());
    c->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main_window_long_cell_text")));
}

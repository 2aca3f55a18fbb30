/*
 * Checks one grid cell of the Gantt chart through its setters and the chart that owns it. SetValue
 * rewrites Text by the variant's kind, using the locale pinned for each case, while null and
 * unrecognised kinds leave Text as it was. A cell built with a chart takes its font and colour
 * from the chart's default cell options, and it counts a repaint on each change except while the
 * chart loads. The position is read back from the owning row. Assign copies value and look from
 * another cell, and cut and Paste move plain text through the system clipboard.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttoptions.h"
#include "helperpins.h"

// One conversion case: the locale pinned while the value is set, the value given to SetValue and
// the Text expected after it.
struct CellValueCase {
    const char* locale;
    QVariant value;
    QString text;
};

TEST(GanttCell, ValueRewritesTheTextByItsKind)
{
    // A date with a time of day, so the de_DE case shows that the short date text drops the 14:30.
    const QDateTime withTime(QDate(2025, 3, 5), QTime(14, 30));
    // Booleans become -1 and 0, the qint64 value lies outside the int range, and 1234567.25 shows
    // that no group separators are written.
    const CellValueCase cases[] = {
        {"en_US", QVariant(42), QStringLiteral("42")},
        {"en_US", QVariant(qint64(-9000000000)), QStringLiteral("-9000000000")},
        {"en_US", QVariant(2.5), QStringLiteral("2.5")},
        {"de_DE", QVariant(2.5), QStringLiteral("2,5")},
        {"en_US", QVariant(1234567.25), QStringLiteral("1234567.25")},
        {"en_US", QVariant(true), QStringLiteral("-1")},
        {"en_US", QVariant(false), QStringLiteral("0")},
        {"en_US", QVariant(QStringLiteral("abc")), QStringLiteral("abc")},
        {"de_DE", QVariant(withTime), QStringLiteral("05.03.25")},
        {"en_US", QVariant(withTime.date()), QStringLiteral("3/5/25")},
    };
    for (const auto& c : cases) {
        // The pin lasts only for this loop body, so the decimal comma and day-first order of de_DE
        // apply to that case alone.
        TPinnedLocale locale(c.locale);
        // With no chart and no row there is no default look and nothing to repaint, so only the
        // conversion is under test.
        TGanttCell cell(nullptr, nullptr);
        cell.SetValue(c.value);
        EXPECT_EQ(cell.Text(), c.text) << c.locale << " " << c.value.toString().toStdString();
        // The value is kept as given, not parsed back from the text.
        EXPECT_EQ(cell.Value(), c.value);
    }
}

TEST(GanttCell, NullAndUnknownValuesKeepTheTextButStillRepaint)
{
    // Counts each repaint in Paints.
    TCountingChart chart;
    TGanttCell cell(&chart, nullptr);
    cell.SetText(QStringLiteral("kept"));
    const int before = chart.Paints;
    cell.SetValue(QVariant());
    // Neither the null variant nor the image has a text form, so Text stays "kept", yet each call
    // still adds one paint: before + 2.
    cell.SetValue(QVariant::fromValue(QImage(2, 2, QImage::Format_RGB32)));
    EXPECT_EQ(cell.Text(), QStringLiteral("kept"));
    EXPECT_EQ(chart.Paints, before + 2);

    // While loading, a colour change adds no paint.
    chart.BeginLoading();
    cell.SetColor(0x0000FF);
    EXPECT_EQ(chart.Paints, before + 2);
}

TEST(GanttCell, NewCellTakesTheChartsDefaultLook)
{
    TCustomGanttChart chart;
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    // The defaults are set before the cell exists; the cell copies them when it is built.
    chart.OptionsView()->DefaultCellOptions()->SetFont(font);
    chart.OptionsView()->DefaultCellOptions()->SetColor(0x00EEEE);
    TGanttCell cell(&chart, nullptr);
    EXPECT_EQ(cell.Font().Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(cell.Color(), 0x00EEEE);
    EXPECT_TRUE(cell.WordWrap());
    EXPECT_EQ(cell.VertAlignment(), TCellVerticalAlign::cvaTop);
    EXPECT_TRUE(cell.Value().isNull());
}

TEST(GanttCell, AssignCopiesEverythingButTheDrawnRectangle)
{
    TGanttCell source(nullptr, nullptr);
    source.SetText(QStringLiteral("t"));
    source.SetValue(QVariant(7));
    source.SetWordWrap(false);
    source.SetColor(0x112233);
    source.SetVertAlignment(TCellVerticalAlign::cvaCenter);
    source.SetHorzAlignment(TCellHorzAlign::chaCenter);
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    source.SetFont(font);

    TGanttCell target(nullptr, nullptr);
    // Text is "7", not "t", because SetValue(7) rewrote the text after SetText.
    target.Assign(&source);
    EXPECT_EQ(target.Text(), QStringLiteral("7"));
    EXPECT_EQ(target.Value(), QVariant(7));
    // Undo restores cells with this copy: the word wrap must survive it.
    EXPECT_FALSE(target.WordWrap());
    EXPECT_EQ(target.Color(), 0x112233);
    EXPECT_EQ(target.VertAlignment(), TCellVerticalAlign::cvaCenter);
    EXPECT_EQ(target.HorzAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(target.Font().Name, QStringLiteral("Tahoma"));
    // Assigning from nullptr leaves the target unchanged.
    target.Assign(nullptr);
    EXPECT_EQ(target.Text(), QStringLiteral("7"));
}

TEST(GanttCell, PositionComesFromTheRow)
{
    TCustomGanttChart chart;
    for (int i = 0; i < 3; ++i)
        chart.Columns()->Add();
    AddTopRow(chart);
    // The second of two top rows is row 1 of the flattened list and, with nothing hidden, also
    // visible row 1.
    TGanttRow* row = AddTopRow(chart);
    EXPECT_EQ(row->GetGanttCell(2)->ColumnIndex(), 2);
    EXPECT_EQ(row->GetGanttCell(2)->AbsoluteRowIndex(), 1);
    EXPECT_EQ(row->GetGanttCell(2)->GetCellProperties().VisibleRowIndex, 1);

    TGanttRow* child = AddChildRow(row);  // not yet in the flattened list
    EXPECT_EQ(child->GetGanttCell(1)->AbsoluteRowIndex(), -1);
    // The column index comes from the cell's place in its row even while the row index is -1.
    EXPECT_EQ(child->GetGanttCell(1)->ColumnIndex(), 1);

    // A cell with a chart but no row reports -1 for all three indices.
    TGanttCell loose(&chart, nullptr);
    const TCellProperties p = loose.GetCellProperties();
    EXPECT_EQ(p.ColumnIndex, -1);
    EXPECT_EQ(p.AbsoluteRowIndex, -1);
    EXPECT_EQ(p.VisibleRowIndex, -1);
}

TEST(GanttCell, ClipboardCarriesPlainTextOnly)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    TGanttCell cell(nullptr, nullptr);
    cell.SetText(QStringLiteral("copied"));
    cell.SetValue(QVariant(3));
    // cut places the value's text, "3" rather than "copied", on the clipboard and then empties
    // both Text and Value.
    cell.cut();
    EXPECT_EQ(clipboard->text(), QStringLiteral("3"));
    EXPECT_TRUE(cell.Text().isEmpty());
    EXPECT_TRUE(cell.Value().isNull());

    clipboard->setText(QStringLiteral("pasted"));
    cell.SetValue(QVariant(9));
    // Paste replaces only Text; the value set just before stays 9.
    cell.Paste();
    EXPECT_EQ(cell.Text(), QStringLiteral("pasted"));
    EXPECT_EQ(cell.Value(), QVariant(9));

    // The clipboard owns this QMimeData; it holds an image and no text, so Paste leaves Text as it
    // was.
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    clipboard->setMimeData(image);
    cell.Paste();
    EXPECT_EQ(cell.Text(), QStringLiteral("pasted"));
}

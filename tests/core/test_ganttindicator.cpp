#include <gtest/gtest.h>

#include <map>

#include <QImage>

#include "canvas.h"
#include "controllerfixture.h"
#include "ganttindicator.h"
#include "ganttnumberwidth.h"

TEST(IndicatorColumn, ANewChartNumbersItsRowsInAWhiteColumnOf100Pixels)
{
    TCountingChart chart;
    const TGanttIndicatorColumn* column = chart.IndicatorColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Caption(), QStringLiteral("No"));
    EXPECT_TRUE(column->Visible());
    EXPECT_TRUE(column->Printable());
    EXPECT_EQ(column->Width(), 100);
    EXPECT_EQ(column->Color(), clWhite);
    EXPECT_EQ(column->HeaderColor(), clWhite);
    EXPECT_EQ(column->Numeration(), TRowNumeration::rnContinuous);
    EXPECT_EQ(column->MinWidth(), 10);
    EXPECT_EQ(column->MaxWidth(), 100);
    EXPECT_TRUE(column->AutoWidth());
    EXPECT_EQ(column->VertAlignment(), TCellVerticalAlign::cvaCenter);
    EXPECT_EQ(column->HorzAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(column->NodeCollapserAlign(), TNodeCollapserAlign::ncRight);
    EXPECT_EQ(column->TreeNodeIndentWidth(), 10);
    EXPECT_TRUE(column->AllowResize());
    EXPECT_FALSE(column->UseRowColorAsColor());
}

TEST(IndicatorColumn, SettersRepaintAndTheNumerationPicksTheRowsNumber)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    row->SetContinuousNumber(QStringLiteral("7"));
    row->SetHierarchicalNumber(QStringLiteral("1.2"));
    TGanttIndicatorColumn* column = chart.IndicatorColumn();
    EXPECT_EQ(row->Number(), QStringLiteral("7"));

    chart.Paints = 0;
    column->SetNumeration(TRowNumeration::rnHierarchical);
    EXPECT_EQ(row->Number(), QStringLiteral("1.2"));
    column->SetNumeration(TRowNumeration::rnNone);
    EXPECT_EQ(row->Number(), QString());
    TFont font;
    font.Color = clRed;
    column->SetFontRow(font);
    column->SetWidth(40);
    // Each numeration also fits the width, which repaints once more.
    EXPECT_EQ(chart.Paints, 6);
    EXPECT_EQ(column->FontRow().Color, clRed);

    // The plain fields wait for the chart's next update; a loading chart is not repainted.
    column->SetUseRowColorAsColor(true);
    column->SetNodeCollapserAlign(TNodeCollapserAlign::ncLeft);
    chart.BeginLoading();
    column->SetCaption(QStringLiteral("Nr."));
    EXPECT_EQ(chart.Paints, 6);
}

TEST(IndicatorColumn, AWidthBelowZeroIsStoredAsZero)
{
    TCountingChart chart;
    TGanttIndicatorColumn* column = chart.IndicatorColumn();
    const struct {
        int Given, Stored;
    } cases[] = {{-1, 0}, {-500, 0}, {0, 0}, {37, 37}, {1000, 1000}};
    for (const auto& c : cases) {
        column->SetWidth(c.Given);
        EXPECT_EQ(column->Width(), c.Stored) << c.Given;
    }
}

// --- Numbers and the fitted width, on rows made through the data controller ------------------

class IndicatorNumbering : public ControllerTest {
protected:
    TGanttIndicatorColumn* indicator() { return chart.IndicatorColumn(); }

    // The rows' numbers in the order of their names.
    QString Numbers(TRowNumeration ANumeration)
    {
        indicator()->SetNumeration(ANumeration);
        std::map<QString, QString> byName;
        for (const TGanttRow* row : chart.AbsoluteRows())
            byName[Name(row)] = row->Number();
        QStringList numbers;
        for (const auto& [name, number] : byName)
            numbers << (number.isEmpty() ? QStringLiteral("-") : number);
        return numbers.join(QLatin1Char(' '));
    }

    // A chain of ADepth rows, each the only child of the one before.
    void BuildChain(int ADepth)
    {
        TGanttRow* row = dc()->AddRow();
        for (int i = 1; i < ADepth; ++i)
            row = dc()->AddChildRow(row);
    }
};

TEST_F(IndicatorNumbering, RowsAreNumberedInTreeOrderAlsoWhenFoldedOrSorted)
{
    Build("A(B(C(D(E))) F) G(H) I");
    Row("B")->Collapse();
    Row("G")->Collapse();
    ASSERT_TRUE(Row("C")->Folded());
    EXPECT_EQ(Numbers(TRowNumeration::rnHierarchical), "1 1.1 1.1.1 1.1.1.1 1.1.1.1.1 1.2 2 2.1 3");
    EXPECT_EQ(Numbers(TRowNumeration::rnContinuous), "1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(Numbers(TRowNumeration::rnNone), "- - - - - - - - -");

    // A sorted grid lists the rows in another order; they keep their tree numbers.
    dc()->SortColumn(0, TColumnSortOrder::csDesc);
    ASSERT_EQ(Visible(), "I G H A F B C D E");
    EXPECT_EQ(Row("F")->HierarchicalNumber(), "1.2");
    EXPECT_EQ(Row("I")->ContinuousNumber(), "9");

    // Deleting a row renumbers the rows after it.
    dc()->DeleteRow(0);
    EXPECT_EQ(Numbers(TRowNumeration::rnHierarchical), "1 1.1 2");
    EXPECT_EQ(Numbers(TRowNumeration::rnContinuous), "1 2 3");
}

TEST_F(IndicatorNumbering, TheFittedWidthCountsTheDeepestNumbersAndTheirIndentation)
{
    Build("A(B(C)) D");
    const int continuous = indicator()->Width();
    EXPECT_LT(continuous, indicator()->MaxWidth()) << "a new chart's 100 pixels are fitted";

    // Three levels of indentation: each pixel more per level widens the column by three.
    indicator()->SetTreeNodeIndentWidth(15);
    indicator()->SetNumeration(TRowNumeration::rnContinuous);
    EXPECT_EQ(indicator()->Width(), continuous + 3 * 5);

    // "1.1.1" is wider than "3".
    indicator()->SetNumeration(TRowNumeration::rnHierarchical);
    EXPECT_GT(indicator()->Width(), continuous + 3 * 5);

    // A long caption and MinWidth are floors.
    indicator()->SetCaption(QStringLiteral("Task number in the plan"));
    dc()->Renumber();
    EXPECT_GT(indicator()->Width(), continuous + 3 * 5 + 20);
    indicator()->SetMinWidth(280);
    dc()->Renumber();
    EXPECT_EQ(indicator()->Width(), 280);
}

TEST_F(IndicatorNumbering, OnlyTheDeepestRowsAreMeasured)
{
    indicator()->SetTreeNodeIndentWidth(0);
    Build("A(B) C");
    const int fitted = indicator()->Width();
    // Long running numbers on the top level leave the column as wide as B's "2" needs.
    for (int i = 0; i < 120; ++i)
        dc()->AddRow();
    ASSERT_EQ(chart.AbsoluteRows().back()->Number(), QStringLiteral("123"));
    EXPECT_EQ(indicator()->Width(), fitted);

    // Without B the top level is the deepest: its three-digit numbers widen the column.
    dc()->DeleteChildRow(Row("A"), 0);
    EXPECT_GT(indicator()->Width(), fitted);
}

TEST_F(IndicatorNumbering, AppendedRowsAreFittedAsARenumberingWould)
{
    indicator()->SetTreeNodeIndentWidth(0);
    Build("A");
    const int one = indicator()->Width();
    for (int i = 0; i < 120; ++i) {
        dc()->AddRow();
        if (i == 60) {
            // A bigger row font between two appended rows.
            TFont font;
            font.SetSize(14);
            indicator()->SetFontRow(font);
        }
    }
    const int appended = indicator()->Width();
    EXPECT_GT(appended, one);
    dc()->Renumber();
    EXPECT_EQ(indicator()->Width(), appended);
}

TEST_F(IndicatorNumbering, TheFittedWidthPassesMaxWidthButStopsAt300)
{
    BuildChain(12);
    EXPECT_GT(indicator()->Width(), indicator()->MaxWidth());
    EXPECT_LT(indicator()->Width(), 300);
    dc()->Clear();
    BuildChain(40);
    EXPECT_EQ(indicator()->Width(), 300);
}

TEST_F(IndicatorNumbering, WithoutAutoWidthTheWidthStays)
{
    indicator()->SetAutoWidth(false);
    indicator()->SetWidth(64);
    BuildChain(12);
    indicator()->SetNumeration(TRowNumeration::rnHierarchical);
    EXPECT_EQ(indicator()->Width(), 64);
}

TEST_F(IndicatorNumbering, TheRowFontDecidesTheRowsBestFitHeight)
{
    Build("A");
    dc()->ApplyBestFit(Row("A"));
    const int plain = Row("A")->Height();
    TFont large;
    large.SetSize(40);
    indicator()->SetFontRow(large);
    dc()->ApplyBestFit(Row("A"));
    EXPECT_GT(Row("A")->Height(), plain + 20);
}

// --- The widest of many numbers -------------------------------------------------------------

// Whatever the font (tabular or proportional digits, whole or fractional advances), the widest
// number found without shaping most of them is the widest one measured one by one, after
// every count of numbers.
TEST(WidestNumber, EqualsMeasuringEveryNumber)
{
    struct TCase {
        const char* Family;
        int Size;
        TFontStyles Style;
    };
    const TCase fonts[] = {
        {"DejaVu Sans", 8, {}},
        {"DejaVu Sans", 9, {TFontStyle::fsBold}},
        {"DejaVu Serif", 11, {TFontStyle::fsItalic}},
        {"DejaVu Sans Mono", 10, {}},
        {"Noto Sans", 7, {TFontStyle::fsBold}},
        // Digits of different widths with fractional advances.
        {"Noto Serif CJK JP", 9, {}},
        {"Noto Serif CJK JP", 13, {TFontStyle::fsBold, TFontStyle::fsItalic}},
    };
    const std::vector<int> counts = {1, 9, 150, 151, 999, 1000, 4321, 12000};
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&image);
    for (const TCase& font : fonts) {
        canvas.Font.Name = QString::fromLatin1(font.Family);
        canvas.Font.SetSize(font.Size);
        canvas.Font.Style = font.Style;
        // Running numbers, hierarchical ones and texts of other characters.
        for (const int kind : {0, 1, 2}) {
            TWidestNumber widest;
            int measured = 0;
            size_t next = 0;
            for (int n = 1; next < counts.size(); ++n) {
                const QString text = kind == 0   ? QString::number(n)
                                     : kind == 1 ? QStringLiteral("%1.%2").arg(n % 37 + 1).arg(n / 37 + 1)
                                                 : QStringLiteral("A%1").arg(n);
                widest.Add(canvas, text);
                measured = std::max(measured, canvas.TextWidth(text));
                if (n == counts[next]) {
                    EXPECT_EQ(widest.Widest(), measured) << font.Family << " " << font.Size << " kind " << kind
                                                         << ", " << n << " numbers";
                    ++next;
                }
            }
        }
    }
}

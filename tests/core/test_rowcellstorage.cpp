// How rows and cells keep what they hold: the cells of a row made together, values kept in
// the cell, the rarely set row values, the number texts, and the date texts shared in a pass.

#include <gtest/gtest.h>

#include <QDateTime>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttrows.h"
#include "helperpins.h"
#include "schedulefixture.h"

namespace {

// Lists the texts in the row's current cell order, so one comparison checks both what the cells
// hold and where they sit after inserts, moves and deletes.
QStringList Texts(const TGanttRow* row)
{
    QStringList texts;
    for (const auto& cell : row->Cells())
        texts << cell->Text();
    return texts;
}

} // namespace

TEST(RowCellStorage, CellsMadeTogetherOutliveInsertsDeletesMovesAndCopies)
{
    TCustomGanttChart chart;
    for (int i = 0; i < 4; ++i)
        chart.Columns()->Add();
    // The four columns exist before the row is added, so the row starts with one cell per column.
    TGanttRow* row = AddTopRow(chart);
    ASSERT_EQ(row->CellCount(), 4);
    for (int i = 0; i < 4; ++i)
        row->GetGanttCell(i)->SetText(QString(QChar(u'A' + i)));

    // Cells of the row's block and cells made on their own, freed in every order.
    row->DeleteCell(1);
    row->InsertCell(0)->SetText(QStringLiteral("N"));
    row->AddCell()->SetText(QStringLiteral("E"));
    row->MoveCell(0, 3);
    EXPECT_EQ(Texts(row), (QStringList{"A", "C", "D", "N", "E"}));

    // The copy is assigned before the original's cells are deleted and cleared, so it must hold
    // cells of its own: it still reads all five texts and each of its cells names the copy as its
    // row.
    auto copy = std::make_unique<TGanttRow>(&chart);
    copy->Assign(row);
    row->DeleteCell(0);
    row->DeleteCell(3);
    row->ClearCells();
    EXPECT_EQ(row->CellCount(), 0);
    EXPECT_EQ(Texts(copy.get()), (QStringList{"A", "C", "D", "N", "E"}));
    for (const auto& cell : copy->Cells())
        EXPECT_EQ(cell->Row(), copy.get());
    // Deleting one of the copy's cells and then destroying the copy frees cells in yet another
    // order.
    copy->DeleteCell(2);
    copy.reset();

    // A row of more cells than one block holds.
    for (int i = 4; i < 300; ++i)
        chart.Columns()->Add();
    TGanttRow* wide = AddTopRow(chart);
    ASSERT_EQ(wide->CellCount(), 300);
    wide->GetGanttCell(299)->SetText(QStringLiteral("last"));
    // The copy keeps both the text and the column index of the very last cell, 299.
    auto wideCopy = std::make_unique<TGanttRow>(&chart);
    wideCopy->Assign(wide);
    EXPECT_EQ(wideCopy->GetGanttCell(299)->Text(), QStringLiteral("last"));
    EXPECT_EQ(wideCopy->GetGanttCell(299)->ColumnIndex(), 299);
}

TEST(RowCellStorage, EveryKindOfValueReadsBackCopiesAndComparesAsBefore)
{
    // Pinned for the whole test, so every text made from a value follows one locale.
    TPinnedLocale locale("de_DE");
    // 13.5/24 of a day is 13 h 30 min, so the date is 5 January 2026 at 13:30.
    const TDateTime date = EncodeDate(2026, 1, 5) + 13.5 / 24;
    const QDateTime local = ToQDateTime(date);
    // Each cell holds one kind of value; the last two hold the same date-time in both forms.
    std::vector<std::unique_ptr<TGanttCell>> cells;
    // Each cell has no chart and no row; the lambda sets its one value right after it is made.
    auto add = [&](auto set) {
        cells.push_back(std::make_unique<TGanttCell>(nullptr, nullptr));
        set(*cells.back());
    };
    add([](TGanttCell&) {});
    add([](TGanttCell& c) { c.SetValue(2.5); });
    // Two cells with equal doubles, so SameValue must also hold between distinct cells and not
    // only for a cell against itself.
    add([](TGanttCell& c) { c.SetValue(2.5); });
    add([](TGanttCell& c) { c.SetValue(0.0); });
    add([](TGanttCell& c) { c.SetValue(7); });
    // The string "2.5" must stay distinct from the double 2.5, and the null string variant below
    // is valid but null, unlike the empty variant of cell 0.
    add([](TGanttCell& c) { c.SetValue(QStringLiteral("2.5")); });
    add([](TGanttCell& c) { c.SetValue(QVariant(QMetaType(QMetaType::QString))); });
    add([&](TGanttCell& c) { c.SetDateValue(date, QStringLiteral("shown")); });
    add([&](TGanttCell& c) { c.SetValue(local); });

    // The date set through SetDateValue must read back as the same QDateTime as the one set
    // directly.
    const std::vector<QVariant> expected{QVariant(),  QVariant(2.5), QVariant(2.5),
                                         QVariant(0.0), QVariant(7), QVariant(QStringLiteral("2.5")),
                                         QVariant(QMetaType(QMetaType::QString)), QVariant(local),
                                         QVariant(local)};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant value = cells[i]->Value();
        EXPECT_EQ(value.typeId(), expected[i].typeId());
        EXPECT_EQ(value.isNull(), expected[i].isNull());
        EXPECT_EQ(value, expected[i]);
        // HasValue follows validity, so only cell 0, which was never set, has no value; the null
        // string still counts as one.
        EXPECT_EQ(cells[i]->HasValue(), expected[i].isValid());
        // The copy first holds a string, so Assign must replace it with the source's value and
        // text, including an empty value.
        TGanttCell copy(nullptr, nullptr);
        copy.SetValue(QStringLiteral("replaced"));
        copy.Assign(cells[i].get());
        EXPECT_EQ(copy.Value(), value);
        EXPECT_EQ(copy.Text(), cells[i]->Text());
        // SameValue must agree with QVariant equality for every pair, the two date forms included.
        for (size_t j = 0; j < cells.size(); ++j)
            EXPECT_EQ(cells[i]->SameValue(*cells[j]), value == cells[j]->Value()) << j;
    }
    // The date keeps its own text and is known by its date.
    EXPECT_EQ(cells[7]->Text(), QStringLiteral("shown"));
    // Only the cell set through SetDateValue is known by its date; cell 8 holds the same instant
    // as a QDateTime and still does not match.
    EXPECT_TRUE(cells[7]->HoldsDate(date));
    EXPECT_FALSE(cells[8]->HoldsDate(date));
    EXPECT_EQ(cells[7]->Value().toString(), QVariant(local).toString());

    // Any later value replaces the one before, of whatever kind.
    TGanttCell cell(nullptr, nullptr);
    // Steps: a date, then a string, then a double, after which the date is no longer held, then an
    // empty variant; ClearContent finally leaves no value.
    cell.SetDateValue(date, QString());
    cell.SetValue(QStringLiteral("x"));
    EXPECT_EQ(cell.Value(), QVariant(QStringLiteral("x")));
    cell.SetValue(3.0);
    EXPECT_EQ(cell.Value(), QVariant(3.0));
    EXPECT_FALSE(cell.HoldsDate(date));
    cell.SetValue(QVariant());
    EXPECT_FALSE(cell.Value().isValid());
    cell.SetDateValue(date, QString());
    cell.ClearContent();
    EXPECT_FALSE(cell.HasValue());
}

TEST(RowCellStorage, RarelySetRowValuesKeepEachOtherWhenOneIsCleared)
{
    TCustomGanttChart chart;
    TGanttRow* row = AddTopRow(chart);
    // The one bar runs from 100 to 102; NextGoToBarStart below reads its start.
    AddBar(row, TGanttBarType::btTaskBar, 100, 102);
    EXPECT_EQ(row->Note(), QString());
    EXPECT_EQ(row->Tag4(), 0);

    // Clearing the note and then Tag2 must leave the value set after each of them in place.
    row->SetNote(QStringLiteral("note"));
    row->SetTag2(5);
    row->SetNote(QString());
    EXPECT_EQ(row->Tag2(), 5);
    row->SetTag4(-3);
    row->SetTag2(0);
    EXPECT_EQ(row->Tag4(), -3);

    // Drag copies come and go without touching the rest.
    row->SetNote(QStringLiteral("kept"));
    // One drag copy is made for the row's one bar.
    row->CreateOpBars();
    ASSERT_EQ(row->OpBars().size(), 1u);
    // Clearing the note and Tag4 while drag copies exist must not drop them, and clearing the drag
    // copies must keep Tag.
    row->SetTag4(0);
    row->SetNote(QString());
    EXPECT_TRUE(row->HasOpBars());
    row->SetTag(1);
    row->ClearOpBars();
    EXPECT_FALSE(row->HasOpBars());
    EXPECT_EQ(row->Tag(), 1);

    // The only bar starts at 100; afterwards the row reports go-to bar 1, and that survives Tag
    // being reset.
    EXPECT_EQ(row->NextGoToBarStart(), 100);
    EXPECT_EQ(row->GoToBarID(), 1);
    row->SetTag(0);
    EXPECT_EQ(row->GoToBarID(), 1);
    // The copy's own note and Tag3 must be overwritten by the row's empty note and zero Tag3,
    // while the go-to bar id is carried over.
    auto copy = std::make_unique<TGanttRow>(&chart);
    copy->SetNote(QStringLiteral("replaced"));
    copy->SetTag3(8);
    copy->Assign(row);
    EXPECT_EQ(copy->GoToBarID(), 1);
    EXPECT_EQ(copy->Note(), QString());
    EXPECT_EQ(copy->Tag3(), 0);
}

TEST(RowCellStorage, NumberTextsReadBackAsTheyWereSet)
{
    TCustomGanttChart chart;
    TGanttRow* row = AddTopRow(chart);
    // The texts cover leading zeros, a negative, a value past the 32-bit signed range, and an
    // empty string beside a null one; each must read back as the same text.
    const QString texts[] = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("1.2"),
                             QStringLiteral("007"), QStringLiteral("-1"), QStringLiteral("123456789"),
                             QStringLiteral("2147483648"), QStringLiteral(""), QString(), QStringLiteral("7")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        row->SetHierarchicalNumber(text);
        // The continuous number is set to a different text each round, so a mix-up between the two
        // numbers would show.
        row->SetContinuousNumber(QStringLiteral("x") + text);
        auto copy = std::make_unique<TGanttRow>(&chart);
        copy->Assign(row);
        // The row and its copy are checked alike, including whether the hierarchical number is
        // null.
        for (const TGanttRow* r : std::initializer_list<const TGanttRow*>{row, copy.get()}) {
            EXPECT_EQ(r->HierarchicalNumber(), text);
            EXPECT_EQ(r->HierarchicalNumber().isNull(), text.isNull());
            EXPECT_EQ(r->ContinuousNumber(), QStringLiteral("x") + text);
        }
    }
}

namespace {

class SharedDateTexts : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        // Column 0 shows automatic starts and column 1 automatic ends.
        for (auto kind : {TGanttColumnEditorType::etAutoStart, TGanttColumnEditorType::etAutoEnd})
            chart.Columns()->Add(kind);
        chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    }
    void SetMode(int column, TAutoStartEndCellDisplayMode mode)
    {
        // The cast is valid only for the two automatic date columns added in SetUp.
        static_cast<TAutoDateEditProperties*>(chart.GetGanttColumn(column)->CellEditor())->SetDisplayMode(mode);
    }
    // A member, so the locale stays pinned for the fixture's whole lifetime, from SetUp onward.
    TPinnedLocale locale{"de_DE"};
};

} // namespace

TEST_F(SharedDateTexts, EachRowShowsItsOwnDayAndRowsOfOneDayShareTheText)
{
    // Tasks of a few hours over many days, so that days repeat, come back after others and
    // outnumber the texts a pass keeps.
    std::vector<TGanttRow*> rows;
    std::vector<TDateTime> starts;
    const TDateTime first = EncodeDate(2026, 1, 5);
    for (int i = 0; i < 400; ++i) {
        // 37 and 150 share no factor, so i*37 % 150 visits all 150 days in each run of 150 rows,
        // and 400 rows hit each day two or three times; i%3 adds 0, 6 or 12 hours. For example,
        // i=1 gives day 37 at 06:00 and i=5 gives day 35 at 12:00.
        const TDateTime start = first + (i * 37 % 150) + (i % 3) * 0.25;
        rows.push_back(Row());
        starts.push_back(start);
        // 0.125 of a day is three hours, so even the 12:00 starts end on the same day.
        Task(start, start + 0.125, rows.back());
    }
    for (auto mode : {TAutoStartEndCellDisplayMode::acdmDate, TAutoStartEndCellDisplayMode::acdmDateTime}) {
        SetMode(0, mode);
        SetMode(1, TAutoStartEndCellDisplayMode::acdmDays);
        // Recomputes the cell texts after the display modes change.
        chart.DataController()->RebuildRowAutoValues();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i]->GetGanttCell(0)->Text(), AutoStartEndCellText(mode, starts[i]));
            EXPECT_EQ(rows[i]->GetGanttCell(1)->Text(),
                      AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmDays, starts[i] + 0.125));
            EXPECT_EQ(rows[i]->GetGanttCell(0)->Value().toDateTime(), ToQDateTime(starts[i]));
            // Every task starts and ends on one day: in the modes of the day alone, one text.
            if (mode == TAutoStartEndCellDisplayMode::acdmDate) {
                // Comparing constData checks that both cells point at one shared string buffer,
                // not only at equal text.
                EXPECT_EQ(rows[i]->GetGanttCell(0)->Text().constData(), rows[i]->GetGanttCell(1)->Text().constData());
            }
        }
    }
}

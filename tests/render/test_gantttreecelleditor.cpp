#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "../core/helperpins.h"
#include "../core/schedulefixture.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsummarybar.h"
#include "gantttreecelleditor.h"
#include "ganttuicomps.h"
#include "ganttundoredo.h"
#include "messages.h"
#include "testutil.h"

using ET = TGanttColumnEditorType;

namespace {

// A chart on a host window with a Monday-to-Friday base calendar; the editor opens on cells
// as the last paint placed them.
class CellEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(1100, 600);
        chart->setGeometry(0, 0, 1100, 600);
        chart->SetTreeWidth(800);
        DeclareMondayToFriday(chart->BaseCalendar());
        host.show();
    }

    TGanttDataController* Controller() { return chart->DataController(); }
    TGanttTreeCellEditor* Editor() { return chart->TreeCellEditor(); }
    TGanttUndoRedoStack* Undo() { return chart->UndoRedoStack(); }
    int UndoCount() { return static_cast<int>(Undo()->UndoStack().size()); }

    TGanttColumn* AddColumn(ET kind)
    {
        TGanttColumn* column = chart->Columns()->Add(kind);
        column->SetWidth(130);
        return column;
    }

    // The model is built; what the test does next starts from a clean stack.
    void Ready()
    {
        Undo()->Clear();
        chart->SetModified(false);
        chart->Repaint();
    }

    QWidget* Open(TGanttCell* cell, QChar initial = QChar())
    {
        chart->Repaint();
        Editor()->CreateEditor(cell, initial);
        return Editor()->CellEditor;
    }

    QWidget host;
    TGanttChart* chart = new TGanttChart(&host);
    TPinnedLocale pin{"en_US"};
    TScriptedMessageService messages;
};

// The widget that gets the keys typed into a control: the duration control's inner edit,
// else the control (a picker hands them to its own edit).
QWidget* KeysOf(QWidget* control)
{
    if (auto* spin = qobject_cast<TGanttDurationSpin*>(control))
        return spin->Edit();
    return control;
}

// Types the text over the control's whole text, as a user would.
void TypeOver(QWidget* control, const QString& text)
{
    if (auto* picker = qobject_cast<QAbstractSpinBox*>(control))
        picker->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(KeysOf(control)))
        edit->selectAll();
    QTest::keyClicks(KeysOf(control), text);
}

void Press(QWidget* control, Qt::Key key)
{
    QTest::keyClick(KeysOf(control), key);
}

} // namespace

TEST_F(CellEditing, TypedTextIsPostedWithOneUndoEntryAndTheDataNotice)
{
    TGanttColumn* names = AddColumn(ET::etSingleLineText);
    names->SetWidth(130);
    TGanttRow* row = Controller()->AddRow();
    row->GetGanttCell(0)->SetText(QStringLiteral("Plan"));
    Ready();
    QStringList notices;
    chart->OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    int finished = 0;
    chart->OnCellFinishEditing = [&](TGanttCell*) { ++finished; };

    QWidget* control = Open(row->GetGanttCell(0));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(Editor()->Active());
    TypeOver(control, QStringLiteral("Bau"));
    Press(control, Qt::Key_Return);

    EXPECT_FALSE(Editor()->Active());
    EXPECT_EQ(Editor()->Cell(), nullptr);
    EXPECT_EQ(row->GetGanttCell(0)->Text(), QStringLiteral("Bau"));
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoStack().back()->Caption, QStringLiteral("Eingabe `Bau`"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Eingabe")});
    EXPECT_TRUE(chart->Modified());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(chart->IsUpdateBlocked());

    Undo()->Undo();
    EXPECT_EQ(chart->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Plan"));
}

namespace {

// A group G holding a group S of two linked tasks A (Mon-Tue) and B (Wed-Thu), with the
// automatic start, end and duration columns.
class ScheduledEditing : public CellEditing {
protected:
    void SetUp() override
    {
        CellEditing::SetUp();
        AddColumn(ET::etTaskName);
        start = AddColumn(ET::etAutoStart);
        end = AddColumn(ET::etAutoEnd);
        duration = AddColumn(ET::etAutoDuration);
        g = Controller()->AddRow();
        s = Controller()->AddChildRow(g);
        a = Controller()->AddChildRow(s);
        b = Controller()->AddChildRow(s);
        barA = Controller()->AddTaskBar(Mon, Mon + 2, a);
        barB = Controller()->AddTaskBar(Mon + 2, Mon + 4, b);
        Controller()->AddConnection(barA, barB, TBarConnectionType::bcFinishToStart, false);
        Controller()->RebuildSummaryBars();
        Controller()->RebuildRowAutoValues();
        Ready();
    }

    // Start and end of a row's first bar.
    static std::pair<TDateTime, TDateTime> Dates(const TGanttBaseBar* bar)
    {
        return {bar->StartDate(), bar->GetEndDate()};
    }

    TGanttColumn* start = nullptr;
    TGanttColumn* end = nullptr;
    TGanttColumn* duration = nullptr;
    TGanttRow *g = nullptr, *s = nullptr, *a = nullptr, *b = nullptr;
    TGanttBaseBar* barA = nullptr;
    TGanttBaseBar* barB = nullptr;
};

} // namespace

TEST_F(ScheduledEditing, TypedStartMovesTheBarsTheSuccessorsAndEverySummaryAndUndoesInOneStep)
{
    QWidget* control = Open(a->GetGanttCell(start->Index()));
    ASSERT_NE(qobject_cast<QDateTimeEdit*>(control), nullptr);
    TypeOver(control, QStringLiteral("6/7/24"));
    Press(control, Qt::Key_Return);

    // Friday and Monday: two working days as before; B follows behind the weekend.
    EXPECT_EQ(Dates(barA), std::make_pair(Mon + 4, Mon + 8));
    EXPECT_EQ(Dates(barB), std::make_pair(Mon + 8, Mon + 10));
    for (TGanttRow* group : {s, g}) {
        ASSERT_NE(group->GetSummaryBar(), nullptr);
        EXPECT_EQ(Dates(group->GetSummaryBar()), std::make_pair(Mon + 4, Mon + 10));
    }
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_FALSE(chart->IsUpdateBlocked());

    Undo()->Undo();
    TGanttRow* restoredA = chart->GetAbsoluteGanttRow(2);
    TGanttRow* restoredB = chart->GetAbsoluteGanttRow(3);
    EXPECT_EQ(Dates(restoredA->GetBar(0)), std::make_pair(Mon, Mon + 2));
    EXPECT_EQ(Dates(restoredB->GetBar(0)), std::make_pair(Mon + 2, Mon + 4));
    EXPECT_EQ(Dates(chart->GetAbsoluteGanttRow(0)->GetSummaryBar()), std::make_pair(Mon, Mon + 4));
}

TEST_F(ScheduledEditing, TypedEndOrDurationMovesTheBarTheSuccessorAndEverySummary)
{
    struct Case {
        const char* Name;
        int Column;
        const char* Typed;
        TDateTime EndA, StartB, EndB;
    } cases[] = {
        // Thursday is A's last day: four working days; B follows on Friday and Monday.
        {"end", end->Index(), "6/6/24", Mon + 4, Mon + 4, Mon + 8},
        // Three working days, in the row's unit (days). (Undo brings new columns: the cases
        // hold indices.)
        {"duration", duration->Index(), "3", Mon + 3, Mon + 3, Mon + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget* control = Open(a->GetGanttCell(c.Column));
        ASSERT_NE(control, nullptr);
        TypeOver(control, QString::fromLatin1(c.Typed));
        Press(control, Qt::Key_Return);

        EXPECT_EQ(Dates(barA), std::make_pair(Mon, c.EndA));
        EXPECT_EQ(Dates(barB), std::make_pair(c.StartB, c.EndB));
        for (TGanttRow* group : {s, g})
            EXPECT_EQ(Dates(group->GetSummaryBar()), std::make_pair(Mon, c.EndB));
        EXPECT_EQ(UndoCount(), 1);

        Undo()->Undo();
        a = chart->GetAbsoluteGanttRow(2);
        b = chart->GetAbsoluteGanttRow(3);
        s = chart->GetAbsoluteGanttRow(1);
        g = chart->GetAbsoluteGanttRow(0);
        barA = a->GetBar(0);
        barB = b->GetBar(0);
        EXPECT_EQ(Dates(barA), std::make_pair(Mon, Mon + 2));
        Ready();
    }
}

TEST_F(ScheduledEditing, PostingTheSameDateRecordsNothing)
{
    QWidget* control = Open(a->GetGanttCell(start->Index()));
    ASSERT_NE(control, nullptr);
    Press(control, Qt::Key_Return);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(chart->Modified());
    EXPECT_EQ(Dates(barA), std::make_pair(Mon, Mon + 2));
}

TEST_F(ScheduledEditing, HoursSnapOpenAPickerOfDateAndTime)
{
    chart->OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    auto* picker = qobject_cast<QDateTimeEdit*>(Open(a->GetGanttCell(start->Index())));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("dd.MM.yy HH:mm"));
    EXPECT_EQ(picker->text(), QStringLiteral("03.06.24 00:00"));
    picker->setDateTime(QDateTime(QDate(2024, 6, 4), QTime(8, 0)));
    Press(picker, Qt::Key_Return);
    EXPECT_EQ(barA->StartDate(), Mon + 1 + 8.0 / 24);
    // Sorting still reads the column's dates after a picker of date and time was made.
    auto* kind = start->CellEditor();
    EXPECT_LT(kind->Compare(a->GetGanttCell(start->Index())->Text(), b->GetGanttCell(start->Index())->Text()), 0);
}

TEST_F(CellEditing, APostThatFailsChangesNothingAndSaysWhy)
{
    AddColumn(ET::etSingleLineText);
    AddColumn(ET::etCurrencyEdit);
    AddColumn(ET::etAutoDuration);
    AddColumn(ET::etAutoStart);
    TGanttRow* row = Controller()->AddRow();
    row->GetGanttCell(0)->SetText(QStringLiteral("Plan"));
    row->GetGanttCell(1)->SetValue(5.0);
    struct Case {
        const char* Name;
        int Column;
        std::function<void(QWidget*)> Input;
    } cases[] = {
        // Two separators: no amount (the key filter lets the first three characters through).
        {"amount", 1, [](QWidget* c) { TypeOver(c, QStringLiteral("1.2.3")); }},
        {"duration", 2, [](QWidget* c) { TypeOver(c, QStringLiteral("1.234,5")); }},
        // The picker of date and time shows a text that is no date.
        {"date", 3,
         [](QWidget* c) {
             auto* picker = qobject_cast<QDateTimeEdit*>(c);
             picker->setMinimumDateTime(picker->dateTime());
             picker->setSpecialValueText(QStringLiteral("32.13.24 99:99"));
         }},
        {"validation", 0,
         [this](QWidget* c) {
             chart->OnCellValidate = [](TGanttCell*, QVariant&, QString&) {
                 throw std::runtime_error("Nicht erlaubt");
             };
             TypeOver(c, QStringLiteral("Bau"));
         }},
        // The row has no bar yet: the typed start makes one, whose event fails.
        {"scheduling", 3,
         [this](QWidget* c) {
             chart->OnAfterBarAdd = [](TGanttBaseBar*) { throw std::runtime_error("Kein Balken"); };
             auto* picker = qobject_cast<QDateTimeEdit*>(c);
             picker->setDate(QDate(2024, 6, 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        chart->OptionsSchedule()->SetSnapToTime(c.Column == 3 && QByteArray(c.Name) == "date"
                                                   ? TSnapToTimeMode::sttHours
                                                   : TSnapToTimeMode::sttDays);
        Ready();
        // A redo entry that a refused post must not take away.
        Undo()->PushUndo(QStringLiteral("before"));
        Undo()->Undo();
        ASSERT_EQ(Undo()->RedoStack().size(), 1u);
        chart->SetModified(false);
        messages.Asked.clear();
        TGanttRow* edited = chart->GetAbsoluteGanttRow(0);
        const QString oldText = edited->GetGanttCell(c.Column)->Text();
        const QVariant oldValue = edited->GetGanttCell(c.Column)->Value();

        QWidget* control = Open(edited->GetGanttCell(c.Column));
        ASSERT_NE(control, nullptr);
        c.Input(control);
        // A text that the column's own check refuses ends the edit at the cell's last good text;
        // other refusals leave the control open for the text to be put right.
        const bool checked = QByteArray(c.Name) == "validation";
        EXPECT_EQ(Editor()->PostEditor(0), checked);

        edited = chart->GetAbsoluteGanttRow(0);
        EXPECT_EQ(edited->GetGanttCell(c.Column)->Text(), oldText);
        EXPECT_EQ(edited->GetGanttCell(c.Column)->Value(), oldValue);
        EXPECT_EQ(edited->BarCount(), 0);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(Undo()->RedoStack().size(), 1u);
        EXPECT_FALSE(chart->Modified());
        EXPECT_EQ(messages.Asked.size(), 1);
        EXPECT_FALSE(chart->IsUpdateBlocked());
        EXPECT_EQ(chart->UpdateCount(), 0);
        if (!checked) {
            EXPECT_TRUE(Editor()->Active());
            EXPECT_EQ(Editor()->Cell(), edited->GetGanttCell(c.Column));
            Press(control, Qt::Key_Escape);
        }
        EXPECT_FALSE(Editor()->Active());
        chart->OnCellValidate = nullptr;
        chart->OnAfterBarAdd = nullptr;
    }
}

TEST_F(CellEditing, AmountsAndDurationsTakeEitherDecimalSeparator)
{
    TPinnedLocale german("de_DE");
    AddColumn(ET::etCurrencyEdit);
    AddColumn(ET::etAutoDuration);
    TGanttRow* row = Controller()->AddRow();
    // Ends snap to hours: half a day stays.
    chart->OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    Ready();
    for (const char* typed : {"12,5", "12.5"}) {
        SCOPED_TRACE(typed);
        for (int column : {0, 1}) {
            QWidget* control = Open(row->GetGanttCell(column));
            ASSERT_NE(control, nullptr);
            TypeOver(control, QString::fromLatin1(typed));
            Press(control, Qt::Key_Return);
            EXPECT_FALSE(Editor()->Active());
        }
        EXPECT_DOUBLE_EQ(row->GetGanttCell(0)->Value().toDouble(), 12.5);
        EXPECT_TRUE(row->GetGanttCell(0)->Text().contains(QStringLiteral("12,50"))) << row->GetGanttCell(0)->Text().toStdString();
        // The typed duration made a bar of twelve and a half days' working time.
        ASSERT_EQ(row->BarCount(), 1);
        EXPECT_DOUBLE_EQ(row->GetBar(0)->GetEffectiveDuration(), 12.5);
    }
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(CellEditing, KeysEventsAndUnchangedPosts)
{
    AddColumn(ET::etSingleLineText);
    TGanttRow* first = Controller()->AddRow();
    TGanttRow* second = Controller()->AddRow();
    first->GetGanttCell(0)->SetText(QStringLiteral("Plan"));
    Ready();
    TGanttCell* cell = first->GetGanttCell(0);
    std::vector<TGanttCell*> started, finished;
    bool allow = false;
    chart->OnCellAllowEdit = [&](TGanttCell*, bool& canEdit) { canEdit = allow; };
    chart->OnCellStartEditing = [&](TGanttCell* c) { started.push_back(c); };
    chart->OnCellFinishEditing = [&](TGanttCell* c) { finished.push_back(c); };

    // Refused: no control, no start.
    EXPECT_EQ(Open(cell), nullptr);
    EXPECT_TRUE(started.empty());
    allow = true;

    // Esc keeps the old text.
    QWidget* control = Open(cell);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(started, std::vector<TGanttCell*>{cell});
    TypeOver(control, QStringLiteral("Bau"));
    Press(control, Qt::Key_Escape);
    EXPECT_FALSE(Editor()->Active());
    EXPECT_EQ(cell->Text(), QStringLiteral("Plan"));
    EXPECT_TRUE(finished.empty());

    // Down posts an unchanged text: nothing recorded, but the post ends and the selection
    // moves to the cell below.
    chart->Selection()->SelectCell(cell);
    control = Open(cell);
    Press(control, Qt::Key_Down);
    EXPECT_EQ(finished, std::vector<TGanttCell*>{cell});
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(chart->Modified());
    EXPECT_FALSE(Editor()->Active());
    EXPECT_TRUE(chart->Selection()->Selected(second->GetGanttCell(0)));
    // The cell is forgotten: a second post does nothing.
    EXPECT_TRUE(Editor()->PostEditor(1));
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(chart->Selection()->Selected(second->GetGanttCell(0)));

    // A typed character starts the edit with it; opening another cell posts the open one.
    control = Open(cell, QLatin1Char('X'));
    EXPECT_EQ(qobject_cast<QLineEdit*>(control)->text(), QStringLiteral("X"));
    Open(second->GetGanttCell(0));
    EXPECT_EQ(cell->Text(), QStringLiteral("X"));
    EXPECT_EQ(Editor()->Cell(), second->GetGanttCell(0));
    EXPECT_EQ(UndoCount(), 1);

    // Freeing the edited cell closes the control.
    Controller()->DeleteRow(second);
    EXPECT_EQ(Editor()->Cell(), nullptr);
    EXPECT_FALSE(Editor()->Active());
}

TEST_F(CellEditing, DateColumnsShowTheTypedDateInTheirFormat)
{
    auto* kind = static_cast<TDateTimeEditorProperties*>(AddColumn(ET::etDateTime)->CellEditor());
    TGanttRow* row = Controller()->AddRow();
    Ready();
    struct Case {
        TDateTimeKind Kind;
        const char* Format;
        const char* Posted;
    } cases[] = {{TDateTimeKind::dtkDate, "yyyy-mm-dd", "2025-03-05"},
                 {TDateTimeKind::dtkDate, "", "3/5/25"},
                 {TDateTimeKind::dtkDateTime, "dd.mm.yyyy hh:nn", "05.03.2025 09:30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Posted);
        kind->SetKind(c.Kind);
        kind->SetFormat(QString::fromLatin1(c.Format));
        auto* picker = qobject_cast<QDateTimeEdit*>(Open(row->GetGanttCell(0)));
        ASSERT_NE(picker, nullptr);
        picker->setDateTime(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
        Press(picker, Qt::Key_Return);
        EXPECT_EQ(row->GetGanttCell(0)->Text(), QString::fromLatin1(c.Posted));
        // The picker opens again on the posted value.
        picker = qobject_cast<QDateTimeEdit*>(Open(row->GetGanttCell(0)));
        EXPECT_EQ(picker->date(), QDate(2025, 3, 5));
        Press(picker, Qt::Key_Escape);
    }
}

// A date typed over the picker's text is read as the user meant it, whatever the display
// form, or refused with a message; it never becomes another date.
TEST_F(CellEditing, ATypedDateIsReadAsMeantOrRefused)
{
    auto* kind = static_cast<TDateTimeEditorProperties*>(AddColumn(ET::etDateTime)->CellEditor());
    kind->SetFormat(QStringLiteral("yyyy-mm-dd"));
    TGanttRow* row = Controller()->AddRow();
    TGanttCell* cell = row->GetGanttCell(0);
    cell->SetValue(QDateTime(QDate(2025, 3, 5), QTime()));
    Ready();
    struct Case {
        const char* typed;
        const char* posted; // nullptr: refused, the cell keeps its date
    } cases[] = {{"15.12.2026", "2026-12-15"}, {"12/15/26", "2026-12-15"}, {"2026-1-7", "2026-01-07"},
                 {"7.1.26 14:00", "2026-01-07"}, {"31.04.2026", nullptr}, {"15/12/2026", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = cell->Text();
        messages.Asked.clear();
        QWidget* control = Open(cell);
        ASSERT_NE(qobject_cast<QDateTimeEdit*>(control), nullptr);
        TypeOver(control, QString::fromLatin1(c.typed));
        Press(control, Qt::Key_Return);
        if (c.posted) {
            EXPECT_TRUE(messages.Asked.isEmpty());
            EXPECT_EQ(cell->Text(), QString::fromLatin1(c.posted));
        } else {
            EXPECT_EQ(messages.Asked.size(), 1);
            EXPECT_TRUE(Editor()->Active()) << "the typed text stays for correcting";
            Press(Editor()->CellEditor, Qt::Key_Escape);
            EXPECT_EQ(cell->Text(), before);
        }
    }
}

TEST_F(CellEditing, TheChartOpensTheEditorOnCellsOfWritableColumns)
{
    AddColumn(ET::etSingleLineText);
    TGanttColumn* locked = AddColumn(ET::etSingleLineText);
    locked->SetReadOnly(true);
    TGanttRow* row = Controller()->AddRow();
    Ready();
    chart->InvokeTreeEditor(nullptr);
    chart->InvokeTreeEditor(row->GetGanttCell(1));
    EXPECT_FALSE(Editor()->Active());

    // The first typed character starts the text; the keys go on into the control.
    chart->InvokeTreeEditor(row->GetGanttCell(0), QLatin1Char('T'));
    ASSERT_TRUE(Editor()->Active());
    QTest::keyClicks(Editor()->CellEditor, "est");
    QTest::keyClick(Editor()->CellEditor, Qt::Key_Return);
    EXPECT_EQ(row->GetGanttCell(0)->Text(), QStringLiteral("Test"));
    EXPECT_EQ(UndoCount(), 1);
}

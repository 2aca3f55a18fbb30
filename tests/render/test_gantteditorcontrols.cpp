/*
 * Checks that each column editor kind builds the right Qt control for a cell. The control must be
 * parented to the host window and placed over the cell's drawn rectangle, shifted by the chart's
 * position. It must also be filled from the cell and report the keys it handles. The fixture
 * records one fixed drawn rectangle per cell. Open creates the editor through the column's cell
 * editor, checks that the editor remembers the cell, and hands ownership to a unique_ptr, so each
 * control is destroyed before the next one opens. Further tests cover completion lists, combo
 * items, spin limits, currency text, button editors, cases with no control, key handling, font and
 * date picker width.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QAbstractItemView>
#include <QTest>

#include "../core/chartfixture.h"
#include "ganttautoedit.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttindicator.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttoptions.h"
#include "../core/helperpins.h"
#include "imageencode.h"
#include "imagelist.h"
#include "testutil.h"

using ET = TGanttColumnEditorType;
using R = TCellEditorKeyReactionsEl;

namespace {

// A chart at (10, 20) inside a host window; the controls go into the host. The cell drawn
// at (50, 60)-(150, 85) gets a control at (60, 80)-(160, 105).
struct EditorControls : ::testing::Test {
    QWidget host;
    // Declared after host, so host already exists when the chart is given it as parent, and the
    // chart is deleted together with host.
    TGanttChart* chart = new TGanttChart(&host);
    // The cell's TRect spans 50..150 by 60..85, so 100 by 25; the chart's offset (10, 20) moves
    // its top-left to (60, 80).
    const QRect expected{60, 80, 100, 25};

    void SetUp() override
    {
        host.resize(800, 600);
        chart->setGeometry(10, 20, 600, 400);
        // The grid ends at x 300, so the cell at 50..150 lies in it, while
        // NoControlOutsideTheGridArea's cell at 310 lies beyond it.
        chart->SetTreeWidth(300);
        chart->IndicatorColumn()->SetVisible(false);
        // The cells keep the rectangles the tests give them.
        chart->BlockUpdate();
        // Showing the host lets the editors report isVisible and lets grabs paint them.
        host.show();
    }

    TGanttColumn* AddColumn(ET kind) { return chart->Columns()->Add(kind); }

    TGanttCell* DrawnCell(TGanttRow* row, int column)
    {
        TGanttCell* cell = row->GetGanttCell(column);
        // Editors take their place from this recorded rectangle; a cell without one gets no
        // control, as NoControlOutsideTheGridArea expects.
        chart->PaintLayout()->SetCellRect(cell, TRect(50, 60, 150, 85));
        return cell;
    }

    std::unique_ptr<QWidget> Open(TGanttColumn* column, TGanttCell* cell, TCellEditorKeyReactions& keys,
                                  QChar initial = QChar())
    {
        QWidget* editor = nullptr;
        // editor stays null when the kind or the cell's place yields no control, so the returned
        // pointer may be empty.
        column->CellEditor()->CreateEditor(editor, keys, initial, cell);
        EXPECT_EQ(column->CellEditor()->Cell(), cell);
        return std::unique_ptr<QWidget>(editor);
    }
};

QStringList CompletionList(QLineEdit* edit)
{
    auto* autoEdit = qobject_cast<TGanttAutoEdit*>(edit);
    // Gives an empty list both for a plain QLineEdit and for an auto-edit whose completion is off,
    // so one comparison covers either case.
    return autoEdit && autoEdit->AutoComplete() ? autoEdit->fItems : QStringList();
}

} // namespace

TEST_F(EditorControls, TextKindsOpenACompletionEditWithTheColumnsTexts)
{
    for (int i = 0; i < 4; ++i)
        AddTopRow(*chart);
    for (ET kind : {ET::etSingleLineText, ET::etTaskName}) {
        TGanttColumn* column = AddColumn(kind);
        const int c = column->Index();
        int r = 0;
        // "Plan" appears twice, so the expected completion list {"Plan", "Bau", "Test"} shows
        // duplicates dropped in first-seen order.
        for (const char* t : {"Plan", "Bau", "Plan", "Test"})
            chart->GetAbsoluteGanttRow(r++)->GetGanttCell(c)->SetText(QString::fromLatin1(t));
        // Row 1 holds "Bau", the text the edit must start with.
        TGanttCell* cell = DrawnCell(chart->GetAbsoluteGanttRow(1), c);

        TCellEditorKeyReactions keys;
        auto editor = Open(column, cell, keys);
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->parentWidget(), &host);
        EXPECT_EQ(edit->geometry(), expected);
        EXPECT_EQ(edit->text(), QStringLiteral("Bau"));
        EXPECT_TRUE(edit->isVisible());
        // Single-line editors claim Enter, Escape, Up and Down; the multi-line editor claims only
        // Escape.
        EXPECT_EQ(keys, (TCellEditorKeyReactions{R::cekrEnter, R::cekrEscape, R::cekrMoveUp, R::cekrMoveDown}));
        EXPECT_EQ(CompletionList(edit), (QStringList{"Plan", "Bau", "Test"}));
        EXPECT_EQ(column->CellEditor()->Text(editor.get()), QStringLiteral("Bau"));
        editor.reset();

        // A typed character starts the edit over.
        auto typed = Open(column, cell, keys, QChar('Z'));
        EXPECT_EQ(qobject_cast<QLineEdit*>(typed.get())->text(), QStringLiteral("Z"));
        typed.reset();

        // Completion is switched off through each kind's own properties class, so the cast must
        // match the column kind.
        if (kind == ET::etSingleLineText)
            static_cast<TSingleLineTextEditorProperties*>(column->CellEditor())->SetAutoComplete(false);
        else
            static_cast<TTaskNameEditorProperties*>(column->CellEditor())->SetAutoComplete(false);
        auto plain = Open(column, cell, keys);
        EXPECT_EQ(CompletionList(qobject_cast<QLineEdit*>(plain.get())), QStringList());
    }
}

TEST_F(EditorControls, ComboBoxOffersExactlyItsItems)
{
    TGanttColumn* column = AddColumn(ET::etComboBox);
    auto* kind = static_cast<TComboBoxEditorProperties*>(column->CellEditor());
    kind->SetItems({"Offen", "In Arbeit", "Fertig"});
    TGanttRow* row = AddTopRow(*chart);
    // This other row's text "Anders" must not appear: the combo offers only its configured items,
    // not the column's texts.
    AddTopRow(*chart)->GetGanttCell(0)->SetText(QStringLiteral("Anders"));
    TGanttCell* cell = DrawnCell(row, 0);
    // Differs from the item "In Arbeit" only in case; the editable combo keeps the cell's
    // spelling.
    cell->SetText(QStringLiteral("in arbeit"));

    // The second round opens after another cell changed, proving the list does not depend on the
    // column's cell texts.
    for (int round = 0; round < 2; ++round) {
        TCellEditorKeyReactions keys;
        auto editor = Open(column, cell, keys);
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->geometry(), expected);
        EXPECT_EQ(keys, (TCellEditorKeyReactions{R::cekrEnter, R::cekrEscape}));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, (QStringList{"Offen", "In Arbeit", "Fertig"}));
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->currentText(), QStringLiteral("in arbeit"));
        // A plain combo shows up to 999 rows at once; the image combo below uses 8.
        EXPECT_EQ(combo->maxVisibleItems(), 999);
        // Editing another cell of the column changes nothing of the list.
        chart->GetAbsoluteGanttRow(1)->GetGanttCell(0)->SetText(QStringLiteral("Neu"));
    }

    // As a drop-down list the combo is not editable, so "in arbeit" is matched to item 1, and Text
    // returns the item's spelling "In Arbeit".
    kind->Style = TComboBoxStyle::csDropDownList;
    TCellEditorKeyReactions keys;
    auto editor = Open(column, cell, keys);
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(kind->Text(editor.get()), QStringLiteral("In Arbeit"));
}

// The image list a file gave an image combo column keeps its pictures undecoded: the cell's
// open list draws them once they are decoded on a worker, never on the window's thread.
TEST_F(EditorControls, AnImageComboListDecodesAFilesPicturesOffTheWindowsThread)
{
    // Counts decodes done on the window's thread while it lives, read back at the end.
    testutil::TWindowThreadDecodes onWindowThread;
    QImage green(64, 64, QImage::Format_RGB32);
    green.fill(qRgb(30, 160, 60));
    TPicture kept;
    // TakeBytes keeps the encoded bytes; the image is decoded later, not here.
    ASSERT_EQ(kept.TakeBytes(EncodeImage(green)), TPicture::TLoad::Shown);
    TImageList images(16, 16);
    images.AddKept(kept);
    TGanttColumn* column = AddColumn(ET::etImageComboBox);
    auto* kind = static_cast<TImageComboBoxEditorProperties*>(column->CellEditor());
    kind->SetItems({QStringLiteral("Grün")});
    kind->SetImages(&images);
    TGanttCell* cell = DrawnCell(AddTopRow(*chart), 0);
    TCellEditorKeyReactions keys;
    auto editor = Open(column, cell, keys);
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QWidget* list = combo->view()->viewport();
    // The first grab paints the open list, which asks for the picture; the second grab, after
    // SettlePictures waits for the worker, shows it decoded.
    list->grab();
    testutil::SettlePictures();
    const QRect item = combo->view()->visualRect(combo->model()->index(0, 0));
    const QImage shown = list->grab(item).toImage();
    EXPECT_EQ(onWindowThread.Rows(), 0) << "the open list decoded a picture on the window's thread";
    // A pixel inside the item's picture must carry the green filled in above, proving the decoded
    // image reached the list.
    EXPECT_EQ(shown.pixelColor(2 + 8, shown.height() / 2), QColor(30, 160, 60));
    combo->hidePopup();
}

TEST_F(EditorControls, PredecessorOffersTheRowNumbersInOrder)
{
    TGanttColumn* column = AddColumn(ET::etBeforeWork);
    auto* kind = static_cast<TBeforeWorkEditorProperties*>(column->CellEditor());
    // A stale stored list that the editor must not offer.
    kind->SetItems({"stale"});
    TGanttRow* a = AddTopRow(*chart);
    // Row a gets two children and one more top row follows, four rows in all; RebuildRowLists puts
    // the children into AbsoluteRows.
    AddChildRow(a);
    AddChildRow(a);
    AddTopRow(*chart);
    RebuildRowLists(*chart);
    // Numbers 1 to 4 follow absolute row order, children right after their parent.
    int n = 0;
    for (TGanttRow* row : chart->AbsoluteRows())
        row->SetContinuousNumber(QString::number(++n));

    TCellEditorKeyReactions keys;
    auto editor = Open(column, DrawnCell(a, 0), keys);
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    // The list includes row a's own number.
    EXPECT_EQ(offered, (QStringList{"1", "2", "3", "4"}));
    // The list is the editor's: the column keeps what it stores.
    EXPECT_EQ(kind->Items, QStringList{"stale"});
}

TEST_F(EditorControls, IntegerSpinKeepsItsAssignedLimits)
{
    TGanttColumn* column = AddColumn(ET::etSpinEdit);
    auto* kind = static_cast<TSpinEditEditorProperties*>(column->CellEditor());
    TGanttCell* cell = DrawnCell(AddTopRow(*chart), 0);

    cell->SetText(QStringLiteral("-5"));
    TCellEditorKeyReactions keys;
    // With no limits assigned, the spin spans the whole int range, so -5 shows unchanged.
    auto free = Open(column, cell, keys);
    auto* spin = qobject_cast<QSpinBox*>(free.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), -5);
    EXPECT_EQ(spin->minimum(), INT_MIN);
    EXPECT_EQ(spin->maximum(), INT_MAX);
    EXPECT_EQ(keys, (TCellEditorKeyReactions{R::cekrEnter, R::cekrEscape}));
    free.reset();

    kind->SetMinValueAssigned(true);
    kind->SetMinValue(1);
    kind->SetMaxValueAssigned(true);
    kind->SetMaxValue(10);
    // "0" lies below the assigned minimum 1, so the spin opens at 1 and Text reports "1".
    cell->SetText(QStringLiteral("0"));
    auto limited = Open(column, cell, keys);
    spin = qobject_cast<QSpinBox*>(limited.get());
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(kind->Text(limited.get()), QStringLiteral("1"));
    spin->setValue(10);
    EXPECT_EQ(kind->Text(limited.get()), QStringLiteral("10"));
}

TEST_F(EditorControls, CurrencyPostsTheLocalesCurrencyFormWithItsSymbol)
{
    // The locale is pinned so separators and the currency form are fixed for the expected strings.
    TPinnedLocale pin("en_US");
    TGanttColumn* column = AddColumn(ET::etCurrencyEdit);
    auto* kind = static_cast<TCurrencyEditorProperties*>(column->CellEditor());
    kind->SetCurrency(QStringLiteral("USD"));
    TGanttCell* cell = DrawnCell(AddTopRow(*chart), 0);
    cell->SetValue(QVariant(1234.5));

    TCellEditorKeyReactions keys;
    auto editor = Open(column, cell, keys);
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    // The edit shows the bare number without symbol or grouping, while Text posts the locale's
    // currency form with two decimals.
    EXPECT_EQ(edit->text(), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(kind->DblValue(editor.get()), 1234.5);
    const QString posted = kind->Text(editor.get());
    EXPECT_EQ(posted, QLocale(QStringLiteral("en_US")).toCurrencyString(1234.5, QStringLiteral("USD"), 2));
    EXPECT_TRUE(posted.contains(QStringLiteral("1,234.50")));
    // AmountOf parses the posted form back to the same amount.
    EXPECT_DOUBLE_EQ(kind->AmountOf(posted), 1234.5);
    // An empty edit posts an empty text and a value of 0.
    edit->clear();
    EXPECT_EQ(kind->Text(editor.get()), QString());
    EXPECT_EQ(kind->DblValue(editor.get()), 0);
}

TEST_F(EditorControls, ButtonEditPlacesItsButtonBesideTheEdit)
{
    TGanttColumn* column = AddColumn(ET::etButtonEdit);
    auto* kind = static_cast<TButtonEditEditorProperties*>(column->CellEditor());
    kind->SetButtonCaption(QStringLiteral("…"));
    TObject* clickedBy = nullptr;
    column->OnButtonClicked = [&](TObject* sender) { clickedBy = sender; };
    TGanttCell* cell = DrawnCell(AddTopRow(*chart), 0);
    cell->SetText(QStringLiteral("path"));

    QWidget* editor = nullptr;
    QWidget* button = nullptr;
    TCellEditorKeyReactions keys;
    // The two-widget overload returns the edit and its button separately; both are owned below.
    kind->CreateEditor(editor, button, keys, QChar(), cell);
    std::unique_ptr<QWidget> ownEditor(editor), ownButton(button);
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    auto* push = qobject_cast<QPushButton*>(button);
    ASSERT_NE(push, nullptr);
    // The cell's 100 pixels split into an 80-wide edit at 60 and a 20-wide button at 140.
    EXPECT_EQ(editor->geometry(), QRect(60, 80, 80, 25));
    EXPECT_EQ(button->geometry(), QRect(140, 80, 20, 25));
    EXPECT_EQ(push->text(), QStringLiteral("…"));
    EXPECT_EQ(kind->Text(editor), QStringLiteral("path"));
    push->click();
    // The column, not the button, is passed as sender.
    EXPECT_EQ(clickedBy, column);

    QWidget* single = nullptr;
    // For this kind the single-widget overload throws EAbstractError instead of making a control.
    EXPECT_THROW(kind->CreateEditor(single, keys, QChar(), cell), EAbstractError);
}

TEST_F(EditorControls, MultiLineIndicatorAndImageComboBox)
{
    TGanttColumn* memoColumn = AddColumn(ET::etMultiLineText);
    TGanttColumn* flags = AddColumn(ET::etIndicator);
    TGanttColumn* pictures = AddColumn(ET::etImageComboBox);
    static_cast<TMultiLineTextEditorProperties*>(memoColumn->CellEditor())->SetScrollBars(TScrollStyle::ssVertical);
    static_cast<TImageComboBoxEditorProperties*>(pictures->CellEditor())->SetItems({"rot", "grün"});
    TGanttRow* row = AddTopRow(*chart);
    // Columns were added in order, so indices 0, 1 and 2 are the memo, indicator and image
    // columns.
    DrawnCell(row, 0)->SetText(QStringLiteral("line 1\nline 2"));
    DrawnCell(row, 2)->SetText(QStringLiteral("grün"));

    TCellEditorKeyReactions keys;
    auto memoEditor = Open(memoColumn, row->GetGanttCell(0), keys);
    auto* memo = qobject_cast<QPlainTextEdit*>(memoEditor.get());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(keys, TCellEditorKeyReactions{R::cekrEscape});
    // Sizes are compared because selectedText reports line breaks as U+2029; equal sizes show the
    // whole text selected.
    EXPECT_EQ(memo->textCursor().selectedText().size(), QStringLiteral("line 1\nline 2").size());
    // SetScrollBars(ssVertical) maps to an always-on vertical bar and no horizontal bar.
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memoColumn->CellEditor()->Text(memoEditor.get()), QStringLiteral("line 1\nline 2"));

    // An indicator column makes no control, yet it still sets the key reactions.
    auto none = Open(flags, DrawnCell(row, 1), keys);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(keys, (TCellEditorKeyReactions{R::cekrEnter, R::cekrEscape, R::cekrMoveUp, R::cekrMoveDown}));

    auto imageEditor = Open(pictures, row->GetGanttCell(2), keys);
    auto* combo = qobject_cast<QComboBox*>(imageEditor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->maxVisibleItems(), 8);
}

TEST_F(EditorControls, NoControlOutsideTheGridArea)
{
    TGanttColumn* column = AddColumn(ET::etSingleLineText);
    TGanttCell* cell = AddTopRow(*chart)->GetGanttCell(0);
    TCellEditorKeyReactions keys;
    // No rectangle was ever recorded for this cell, so there is no place for a control.
    EXPECT_EQ(Open(column, cell, keys), nullptr);  // never drawn

    chart->PaintLayout()->SetCellRect(cell, TRect(310, 60, 400, 85));  // right of the splitter
    EXPECT_EQ(Open(column, cell, keys), nullptr);

    // A chart that is not a widget has no window to host a control, so the editor stays null.
    TCustomGanttChart model;  // a chart that is no widget has no grid to edit in
    TGanttColumn* modelColumn = model.Columns()->Add();
    TGanttCell* modelCell = AddTopRow(model)->GetGanttCell(0);
    QWidget* editor = nullptr;
    modelColumn->CellEditor()->CreateEditor(editor, keys, QChar(), modelCell);
    EXPECT_EQ(editor, nullptr);
}

TEST_F(EditorControls, KeysReachTheBoundHandlerFirstAndTheCellFontFollows)
{
    TGanttColumn* column = AddColumn(ET::etComboBox);
    TGanttCell* cell = DrawnCell(AddTopRow(*chart), 0);
    // Size 20 differs from the default, so the check after the option change can tell the fonts
    // apart.
    TFont font = cell->Font();
    font.SetSize(20);
    cell->SetFont(font);

    TCellEditorKeyReactions keys;
    auto editor = Open(column, cell, keys);
    EXPECT_EQ(editor->font(), font.ToQFont());
    QWidget* widget = editor.get();
    std::vector<int> seen;
    // The bound handler sees each key before the control; setting key to 0 keeps the control from
    // acting on it.
    column->CellEditor()->BindEventsKeyDown(widget, [&](TObject*, int& key, Qt::KeyboardModifiers) {
        seen.push_back(key);
        if (key == Qt::Key_A)
            key = 0;  // swallowed
    });
    auto* combo = qobject_cast<QComboBox*>(widget);
    // Cleared first so the edit text shows only what the keys type.
    combo->setEditText(QString());
    QTest::keyClick(combo, Qt::Key_A);
    QTest::keyClick(combo, Qt::Key_B);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Return}));
    // A was swallowed and B arrived without Shift, leaving "b"; Return still reached the handler.
    EXPECT_EQ(combo->currentText(), QStringLiteral("b"));

    // With this option off the editor keeps its default font rather than the cell's.
    chart->OptionsView()->DefaultCellOptions()->SetUseFontForEditor(false);
    auto plain = Open(column, cell, keys);
    EXPECT_NE(plain->font(), font.ToQFont());
}

// A date picker over a narrow column still shows its whole date: the control is at least as
// wide as the text it shows, whatever the format.
TEST_F(EditorControls, ADatePickerIsAtLeastAsWideAsItsDate)
{
    TGanttColumn* column = AddColumn(ET::etDateTime);
    auto* kind = static_cast<TDateTimeEditorProperties*>(column->CellEditor());
    TGanttCell* cell = AddTopRow(*chart)->GetGanttCell(0);
    cell->SetValue(QDateTime(QDate(2025, 1, 17), QTime()));
    for (const char* format : {"d mmm yyyy", "dddd, d mmmm yyyy", "yyyy-mm-dd"}) {
        SCOPED_TRACE(format);
        kind->SetFormat(QString::fromLatin1(format));
        // The rectangle is set again each round, only 50 wide (50..100), narrower than the dates
        // shown.
        chart->PaintLayout()->SetCellRect(cell, TRect(50, 60, 100, 85));
        TCellEditorKeyReactions keys;
        auto editor = Open(column, cell, keys);
        auto* picker = qobject_cast<QDateTimeEdit*>(editor.get());
        ASSERT_NE(picker, nullptr);
        const QLineEdit* text = picker->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().contains(QStringLiteral("17"))) << text->text().toStdString();
        // Usable width is the line edit's width less its left and right text margins; it must hold
        // the text's full advance.
        const int room = text->width() - text->textMargins().left() - text->textMargins().right();
        EXPECT_GE(room, QFontMetrics(text->font()).horizontalAdvance(text->text()))
            << text->text().toStdString() << " in " << picker->width();
        // The left edge stays at 60, so any widening extends to the right.
        EXPECT_EQ(picker->x(), 60);
    }
}

/*
 * Opens the column dialog through EditColumn for each editor kind, then checks what OK and Cancel
 * write to the column, its cell editor, the cells, the undo stack and the modified flag. The
 * ColumnDialogs fixture builds columns and filled rows on top of TDialogFixture. Its Edit installs
 * a runner that applies a lambda's changes to the main column dialog and answers any nested
 * add-item dialog from the AddAnswers queue. Several tests instead build a TfrmCol_Edit directly
 * and call ShowData, PressOK and AssignValue themselves, which leaves no undo entry. The last
 * tests load pictures through TStandardDialogsGuard and check that a very large PNG is neither
 * decoded on the window thread nor shown wrongly.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>

#include <QListWidget>

#include "col_edit_frm.h"
#include "col_itemlist.h"
#include "dialogfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "hostilepictures.h"
#include "picturecache.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

using K = TGanttColumnEditorType;

struct ColumnDialogs : ::testing::Test, TDialogFixture {
    // A chart with two rows and one column of each given kind, cells filled with "r<row>c<col>".
    TGanttColumn* AddColumn(K AKind)
    {
        // Add returns the new column with the chosen kind's editor; the caption uses its index, so
        // a column at index 2 is captioned Col2.
        TGanttColumn* col = Chart.Columns()->Add(AKind);
        col->SetCaption(QStringLiteral("Col%1").arg(col->Index()));
        return col;
    }
    void FillCells()
    {
        // Counts the columns at the time of the call, so it must follow every AddColumn whose
        // cells should be filled; row 1, column 2 gets r1c2.
        for (int r = 0; r < 2; ++r) {
            TGanttRow* row = AddRow();
            for (int c = 0; c < Chart.Columns()->Count(); ++c)
                row->Cells(c)->SetText(QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
    // Captions the add-item dialog answers with, in order; an empty optional cancels it.
    std::deque<std::optional<QString>> AddAnswers;
    // Opens the column's dialog, lets AEdit change it and presses OK (or Cancel).
    bool Edit(TGanttColumn* AColumn, const std::function<void(TfrmCol_Edit&)>& AEdit, bool AOk = true)
    {
        TDialogRunnerGuard runner([&](QDialog* d) {
            if (auto* add = dynamic_cast<TfrmCol_ComboBoxEdit_Add*>(d)) {
                // A nested add dialog with no answer left is a test failure. It is then cancelled
                // rather than read past the queue's end.
                EXPECT_FALSE(AddAnswers.empty());
                std::optional<QString> answer = AddAnswers.empty() ? std::nullopt : AddAnswers.front();
                if (!AddAnswers.empty())
                    AddAnswers.pop_front();
                // An empty QString is still an answer: it is typed and confirmed, which adds an
                // empty item.
                if (answer)
                    add->Edit_Caption->setText(*answer);
                return answer ? mrOk : mrCancel;
            }
            // Any dialog other than the add dialog must be the column dialog.
            auto* dlg = dynamic_cast<TfrmCol_Edit*>(d);
            EXPECT_NE(dlg, nullptr);
            if (dlg && AEdit)
                AEdit(*dlg);
            return AOk ? mrOk : mrCancel;
        });
        return EditColumn(nullptr, &Chart, AColumn);
    }
};

// Clicks list row ARow of the dialog's item list (-1: a click that selects nothing).
void Click(TfrmCol_Edit& ADlg, int ARow)
{
    // ListClick is then called so the dialog reacts to the new row. With row -1 it sees no
    // selection, and the tests expect the rsColNoItemClicked message.
    ADlg.ItemList->ListBox_CellEditor_Items->setCurrentRow(ARow);
    ADlg.ItemList->ListClick();
}

QStringList ListTexts(const TfrmCol_Edit& ADlg)
{
    return ADlg.ItemList->Items();
}

QStringList Captions(const TGanttColumn* AColumn)
{
    QStringList captions;
    // Reads the column's own indicator items rather than the dialog's list, so a test can tell
    // whether a change has already reached the column.
    const TIndicatorItems* items = dynamic_cast<TIndicatorEditorProperties*>(AColumn->CellEditor())->Items();
    for (int i = 0; i < items->Count(); ++i)
        captions << items->Items(i)->Caption();
    return captions;
}

} // namespace

TEST_F(ColumnDialogs, OKWithoutChangesKeepsTheColumnAndItsEditorForEveryKind)
{
    // Walks every kind whose value runs from 0 through etTaskName.
    for (int k = 0; k <= static_cast<int>(K::etTaskName); ++k) {
        SCOPED_TRACE(k);
        TGanttColumn* col = AddColumn(static_cast<K>(k));
        // Each editor gets values other than its defaults, so an OK that replaced the editor with
        // a fresh one would fail the checks below.
        if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor()))
            e->Items = {QStringLiteral("a"), QStringLiteral("b")};
        if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(col->CellEditor())) {
            TGanttBarTypeSet bars = e->IncludeBars();
            bars.Include(TGanttBarType::btAOABar);
            e->SetIncludeBars(bars);
        }
        if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(col->CellEditor())) {
            e->SetMinValue(-3);
            e->SetMaxValue(70);
        }
        Settle();
        TEditorProperties* editor = col->CellEditor();
        EXPECT_FALSE(Edit(col, {}));
        EXPECT_EQ(col->PropertySelector(), static_cast<K>(k));
        // Pointer equality: the same editor object is kept, not an equal copy.
        EXPECT_EQ(col->CellEditor(), editor);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(Chart.Modified());
        if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor())) {
            EXPECT_EQ(e->Items.size(), 2);
        }
        if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(col->CellEditor())) {
            // The expected set is the one read above, with btAOABar added.
            EXPECT_EQ(e->IncludeBars(), (TGanttBarTypeSet{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                                         TGanttBarType::btAOABar}));
        }
        if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(col->CellEditor())) {
            EXPECT_EQ(e->MinValue(), -3);
            EXPECT_EQ(e->MaxValue(), 70);
        }
    }
}

TEST_F(ColumnDialogs, ChangingTheKindKeepsTheCellsAndGivesTheNewKindsDefaults)
{
    TGanttColumn* col = AddColumn(K::etComboBox);
    FillCells();
    dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor())->Items = {QStringLiteral("x")};
    Settle();
    const int c = col->Index();
    EXPECT_TRUE(Edit(col, [](TfrmCol_Edit& d) {
        d.CheckBoxCellEditorAutoComplete->setChecked(false); // goes to the old editor, then lost
        // The kind combo's indices follow the enum's values, so the enum value cast to int selects
        // that kind.
        d.ComboBox1->setCurrentIndex(static_cast<int>(K::etSingleLineText));
    }));
    EXPECT_EQ(col->PropertySelector(), K::etSingleLineText);
    EXPECT_NE(dynamic_cast<TSingleLineTextEditorProperties*>(col->CellEditor()), nullptr);
    // The cell text survives the kind change; c is the column's index, so row 0 still reads
    // r0c<c>.
    EXPECT_EQ(Chart.Rows()[0]->Cells(c)->Text(), QStringLiteral("r0c%1").arg(c));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified());

    EXPECT_TRUE(Edit(col, [](TfrmCol_Edit& d) { d.ComboBox1->setCurrentIndex(static_cast<int>(K::etComboBox)); }));
    auto* back = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor());
    ASSERT_NE(back, nullptr);
    // Switching back builds a new combo-box editor. The earlier item x is gone, and AutoComplete
    // is true although it was unchecked in the first edit.
    EXPECT_TRUE(back->Items.isEmpty());
    EXPECT_TRUE(back->AutoComplete);
    EXPECT_EQ(Chart.Rows()[1]->Cells(c)->Text(), QStringLiteral("r1c%1").arg(c));

    // Undo takes back only the second edit, leaving the single-line-text kind set by the first.
    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(Chart.Columns()->Items(c)->PropertySelector(), K::etSingleLineText);
}

TEST_F(ColumnDialogs, CommonSettingsAndCellTabsAreWritten)
{
    TGanttColumn* first = AddColumn(K::etSingleLineText);
    first->SetFixedTillHere(true);
    TGanttColumn* date = AddColumn(K::etDateTime);
    TGanttColumn* duration = AddColumn(K::etAutoDuration);
    auto* durationEditor = dynamic_cast<TAutoDurationEditorProperties*>(duration->CellEditor());
    TGanttBarTypeSet durationBars = durationEditor->IncludeBars();
    durationBars.Include(TGanttBarType::btDcaBar);
    durationEditor->SetIncludeBars(durationBars);
    Settle();

    const QString dateCaption = date->Caption();
    // The window title is the column's caption, read before the edit renames it.
    EXPECT_TRUE(Edit(date, [&](TfrmCol_Edit& d) {
        EXPECT_EQ(d.windowTitle(), dateCaption);
        d.Edit1->setText(QStringLiteral("Due"));
        // A width of -5 is stored as 0, as the check below expects.
        d.SpinEdit1->SetValue(-5);
        // Only one column holds fixed-till-here: checking it on the date column clears it on the
        // first column.
        d.CheckBoxFixedTillHere->setChecked(true);
        d.CheckBoxSort->setChecked(false);
        d.ComboBox_DefaultCellHorizontal->setCurrentIndex(2);
        d.ComboBoxKind->setCurrentIndex(2);       // "Time"
        d.ComboBoxDateFormat->setCurrentIndex(0); // "Full"
    }));
    EXPECT_EQ(date->Caption(), QStringLiteral("Due"));
    EXPECT_EQ(date->Width(), 0);
    EXPECT_TRUE(date->FixedTillHere());
    EXPECT_FALSE(first->FixedTillHere());
    EXPECT_FALSE(date->ColumnMenueOptions().Sorting());
    EXPECT_EQ(date->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaCenter);
    auto* de = dynamic_cast<TDateTimeEditorProperties*>(date->CellEditor());
    EXPECT_EQ(de->Kind(), TDateTimeKind::dtkTime);
    EXPECT_EQ(de->DateFormat(), TDTDateFormat::dfLong);
    // A second dialog opened on the same column must read back the indices just chosen, so kind
    // and format survive the round trip.
    TfrmCol_Edit again(nullptr, K::etDateTime);
    again.ShowData(date);
    EXPECT_EQ(again.ComboBoxKind->currentIndex(), 2);
    EXPECT_EQ(again.ComboBoxDateFormat->currentIndex(), 0);

    EXPECT_TRUE(Edit(duration, [](TfrmCol_Edit& d) {
        // The bar boxes are indexed by the bar type's enum value. Starting from the set read
        // earlier plus btDcaBar, unchecking btTaskBar and checking btPertBar leaves the summary,
        // PERT and DCA bars.
        d.IncludeBarBoxes[static_cast<std::size_t>(TGanttBarType::btTaskBar)]->setChecked(false);
        d.IncludeBarBoxes[static_cast<std::size_t>(TGanttBarType::btPertBar)]->setChecked(true);
    }));
    EXPECT_EQ(dynamic_cast<TAutoDurationEditorProperties*>(duration->CellEditor())->IncludeBars(),
              (TGanttBarTypeSet{TGanttBarType::btSummaryBar, TGanttBarType::btPertBar, TGanttBarType::btDcaBar}));
    // One undo entry per confirmed dialog: the date edit and the duration edit.
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(ColumnDialogs, CancelAndRefusedBoundsWriteNothing)
{
    TGanttColumn* spin = AddColumn(K::etSpinEdit);
    Settle();
    const QString caption = spin->Caption();
    EXPECT_FALSE(Edit(spin, [](TfrmCol_Edit& d) { d.Edit1->setText(QStringLiteral("changed")); }, false));
    EXPECT_EQ(spin->Caption(), caption);

    // Driven directly, without EditColumn, so each refusal can be seen on its own.
    TfrmCol_Edit dlg(nullptr, K::etSpinEdit);
    dlg.ShowData(spin);
    dlg.Edit1->setText(QStringLiteral("changed"));
    dlg.Edit_MaxValue->setText(QStringLiteral("12"));
    // Three refused minimums: an empty text, a lone minus sign, and 99,999,999,999, which is
    // larger than a 32-bit int can hold. Each refusal asks one message.
    for (const char* bad : {"", "-", "99999999999"}) {
        dlg.Edit_MinValue->setText(QLatin1String(bad));
        EXPECT_FALSE(dlg.PressOK()) << bad;
    }
    EXPECT_EQ(Messages.Asked.size(), 3);
    // The message names the field and what it needs.
    QString needed = ResStr(TResId::rsDlgFieldNeedsWholeNumber);
    // The resource text carries a %s placeholder, and the dialog puts the field name MinValue
    // there; the first message must match that.
    needed.replace(QStringLiteral("%s"), QStringLiteral("MinValue"));
    EXPECT_EQ(Messages.Asked.value(0), needed);
    dlg.Edit_MinValue->setText(QStringLiteral("-4"));
    EXPECT_TRUE(dlg.PressOK());
    // Once validation passes, AssignValue writes the values into the column; done outside
    // EditColumn, this leaves no undo entry.
    dlg.AssignValue(spin);
    auto* e = dynamic_cast<TSpinEditEditorProperties*>(spin->CellEditor());
    EXPECT_EQ(e->MinValue(), -4);
    EXPECT_EQ(e->MaxValue(), 12);
    EXPECT_EQ(UndoCount(), 0);
}

// The kind names and the scroll-bar list are texts of their own, apart from the same words
// elsewhere: French writes the scroll bars in the feminine of "barre", while the hatch patterns
// of the bar dialogs keep "Horizontal".
TEST_F(ColumnDialogs, KindCaptionsAndScrollBarListReadTheirOwnTexts)
{
    // Every check here is a non-fatal EXPECT, so the closing SetLanguage back to English is
    // reached even when a check fails, and later tests keep English texts.
    SetLanguage(4);
    TGanttColumn* col = AddColumn(K::etMultiLineText);
    TfrmCol_Edit dlg(nullptr, K::etMultiLineText);
    dlg.ShowData(col);
    EXPECT_EQ(dlg.windowTitle(), ResStr(TResId::rsColDlgMultiLineText));
    QStringList items;
    for (int i = 0; i < dlg.ComboBoxScrollBars->count(); ++i)
        items << dlg.ComboBoxScrollBars->itemText(i);
    EXPECT_EQ(items, (QStringList{u"Aucune"_qs, u"Horizontale"_qs, u"Verticale"_qs, u"Les deux"_qs}));
    EXPECT_EQ(ResStr(TResId::rsDlgHorizontal), u"Horizontal");
    SetLanguage(EnglishLanguageIndex);
}

TEST_F(ColumnDialogs, ScreenshotsOfThreeKinds)
{
    for (K kind : {K::etSingleLineText, K::etDateTime, K::etAutoDuration, K::etComboBox, K::etIndicator}) {
        TGanttColumn* col = AddColumn(kind);
        if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor()))
            e->Items = {QStringLiteral("Open"), QStringLiteral("In progress"), QStringLiteral("Done")};
        if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(col->CellEditor())) {
            // The first indicator gets a 16 x 16 dark-green glyph, so the screenshot shows a
            // picture; the second has a caption only.
            QImage flag(16, 16, QImage::Format_ARGB32);
            flag.fill(Qt::darkGreen);
            TIndicatorItem* item = e->Items()->Add();
            item->SetCaption(QStringLiteral("Done"));
            item->SetGlpyh(flag);
            e->Items()->Add()->SetCaption(QStringLiteral("Late"));
        }
        TfrmCol_Edit dlg(nullptr, kind);
        dlg.ShowData(col);
        // The text column shows its facade, the others their cell tab.
        if (kind != K::etSingleLineText)
            dlg.findChild<QTabWidget*>()->setCurrentIndex(2);
        EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_column_%1").arg(static_cast<int>(kind))));
    }
}

TEST_F(ColumnDialogs, ComboBoxItemsAreAWorkingCopyWrittenOnOK)
{
    TGanttColumn* col = AddColumn(K::etComboBox);
    FillCells();
    auto* editor = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor());
    editor->Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    Settle();

    // Cancel after adding, deleting and reordering keeps the items.
    AddAnswers = {QStringLiteral("x")};
    // Cancel after adding x, moving the first item down and deleting must leave the column's items
    // as they were.
    EXPECT_FALSE(Edit(col, [](TfrmCol_Edit& d) {
        d.ItemList->Add();
        Click(d, 0);
        d.ItemList->Down();
        d.ItemList->Delete();
    }, false));
    EXPECT_EQ(editor->Items, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(UndoCount(), 0);

    // A cell of this column is selected first, so the end of the test can check the in-place
    // editor for that cell.
    Chart.Selection()->SelectCell(Chart.Rows()[0]->Cells(col->Index()));
    // Three answers for the three Add calls below: an empty caption, a cancel and a duplicate a.
    AddAnswers = {QString(), std::nullopt, QStringLiteral("a")};
    EXPECT_TRUE(Edit(col, [&](TfrmCol_Edit& d) {
        EXPECT_EQ(ListTexts(d), (QStringList{"a", "b", "c"}));
        d.Edit2->setText(QStringLiteral("typed before a click")); // edits no item
        EXPECT_EQ(ListTexts(d), (QStringList{"a", "b", "c"}));
        Click(d, -1);
        EXPECT_EQ(Messages.Asked.value(0), ResStr(TResId::rsColNoItemClicked));
        Click(d, 1);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("b"));
        d.Edit2->setText(QStringLiteral("B2")); // every keystroke reaches the item
        d.Edit2->setText(QString());
        d.Edit2->setText(QStringLiteral("B"));
        d.ItemList->Add(); // empty
        d.ItemList->Add(); // cancelled
        d.ItemList->Add(); // a duplicate
        // B is the edited b. The empty entry and the second a were accepted, and the cancelled Add
        // added nothing.
        EXPECT_EQ(ListTexts(d), (QStringList{"a", "B", "c", "", "a"}));
        Click(d, 0);
        d.ItemList->Up(); // at the top: stays, and is the item being edited
        EXPECT_EQ(d.ItemList->EditIndex(), 0);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("a"));
        Click(d, 2);
        // c moves from row 2 to row 1 and stays the item being edited, so Edit2 still shows c.
        d.ItemList->Up();
        EXPECT_EQ(d.ItemList->EditIndex(), 1);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("c"));
        d.ItemList->Delete(); // removes "c"
        d.Edit2->setText(QStringLiteral("after delete")); // edits nothing
        d.ItemList->Delete(); // nothing selected
        EXPECT_EQ(Messages.Asked.value(1), ResStr(TResId::rsDlgSelectItemToDelete));
    }));
    // Trace: a, B, c, "", a; moving c up gives a, c, B, "", a; deleting c leaves the four items
    // here.
    EXPECT_EQ(editor->Items, (QStringList{"a", "B", "", "a"}));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified());
    // The in-place combo box of the selected cell opens with the new items.
    EXPECT_EQ(Chart.TreeCellEditor()->Cell(), Chart.Rows()[0]->Cells(col->Index()));
    auto* combo = qobject_cast<QComboBox*>(Chart.TreeCellEditor()->CellEditor.data());
    ASSERT_NE(combo, nullptr);
    // Four entries: the in-place combo box uses the items written on OK.
    EXPECT_EQ(combo->count(), 4);
    Chart.TreeCellEditor()->CancelEditor();

    const int c = col->Index(); // undo replaces the columns
    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(dynamic_cast<TComboBoxEditorProperties*>(Chart.Columns()->Items(c)->CellEditor())->Items,
              (QStringList{"a", "b", "c"}));
}

TEST_F(ColumnDialogs, IndicatorsChangeAtOnceAndCancelPutsThemBack)
{
    TGanttColumn* col = AddColumn(K::etIndicator);
    auto* editor = dynamic_cast<TIndicatorEditorProperties*>(col->CellEditor());
    editor->SetDrawStyle(TIndicatorDrawStyle::idsLeftAligned);
    Settle();

    // An empty column: no message, nothing to edit; OK without changes changes nothing.
    EXPECT_FALSE(Edit(col, [&](TfrmCol_Edit& d) {
        EXPECT_EQ(d.ItemList->ListBox_CellEditor_Items->count(), 0);
        EXPECT_EQ(d.ComboBoxDrawStyle->currentIndex(), 0); // "Left"
        d.Edit2->setText(QStringLiteral("nothing to edit"));
    }));
    EXPECT_TRUE(Messages.Asked.isEmpty());
    EXPECT_EQ(editor->DrawStyle(), TIndicatorDrawStyle::idsLeftAligned);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());

    // Adding writes to the column at once; Cancel puts the column back.
    AddAnswers = {QStringLiteral("A"), std::nullopt};
    // The first Add takes caption A and the second is cancelled. A is already in the column while
    // the dialog is open, and Cancel removes it again.
    EXPECT_FALSE(Edit(col, [&](TfrmCol_Edit& d) {
        d.ItemList->Add();
        d.ItemList->Add();
        EXPECT_EQ(Captions(col), QStringList{"A"});
    }, false));
    EXPECT_EQ(editor->Items()->Count(), 0);
    EXPECT_EQ(UndoCount(), 0);

    AddAnswers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_TRUE(Edit(col, [&](TfrmCol_Edit& d) {
        d.Edit1->setText(QStringLiteral("Flags"));
        for (int i = 0; i < 3; ++i)
            d.ItemList->Add();
        // Adding refreshes the list only: the caption typed above stays.
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("Flags"));
        // The list shows labels 0, 1 and 2 rather than the captions A, B and C. The labels move
        // with their items, as the swap below shows.
        EXPECT_EQ(ListTexts(d), (QStringList{"0", "1", "2"}));
        Click(d, 2);
        d.ItemList->Up();
        EXPECT_EQ(ListTexts(d), (QStringList{"0", "2", "1"}));
        // Moving the last item up swaps B and C in the column itself while the dialog is still
        // open.
        EXPECT_EQ(Captions(col), (QStringList{"A", "C", "B"}));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("C"));
        d.Edit2->setText(QStringLiteral("C2"));
        Click(d, 0);
        d.ItemList->Delete();
        d.Edit2->setText(QStringLiteral("after delete"));
        // C2 is the renamed C. A was deleted, and the text typed after the delete reached no item.
        EXPECT_EQ(Captions(col), (QStringList{"C2", "B"}));
    }));
    EXPECT_EQ(col->Caption(), QStringLiteral("Flags"));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified());

    // One undo entry takes back the caption and the indicators together.
    const int c = col->Index(); // undo replaces the columns
    Chart.UndoRedoStack()->Undo();
    const TGanttColumn* undone = Chart.Columns()->Items(c);
    EXPECT_NE(undone->Caption(), QStringLiteral("Flags"));
    EXPECT_TRUE(Captions(undone).isEmpty());
    Chart.UndoRedoStack()->Redo();
    EXPECT_EQ(Captions(Chart.Columns()->Items(c)), (QStringList{"C2", "B"}));
}

TEST_F(ColumnDialogs, IndicatorPicturesAreCopiedOnlyWhenConfirmed)
{
    TGanttColumn* col = AddColumn(K::etIndicator);
    auto* editor = dynamic_cast<TIndicatorEditorProperties*>(col->CellEditor());
    // One item with a red 8 x 8 inactive picture, plus a blue 16 x 16 PNG on disk to load.
    TIndicatorItem* item = editor->Items()->Add();
    QImage inactive(8, 8, QImage::Format_ARGB32);
    inactive.fill(Qt::red);
    item->SetGlyphInactive(inactive);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("glyph.png"));
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::blue);
    ASSERT_TRUE(glyph.save(file));
    Settle();

    TStandardDialogsGuard dialogs;
    // Two queued answers for the open-file dialog: the first returns the PNG, the second is
    // cancelled.
    dialogs.OpenFile(file).Cancel(TStdDialogKind::OpenFile);
    TfrmCol_Edit dlg(nullptr, K::etIndicator);
    dlg.ShowData(col);
    // The dialog is never confirmed, yet the check below reads the change on the column's item:
    // indicator pictures reach the column at once, like captions.
    dlg.Image3->LoadButton->click();
    // The loaded file is kept as a picture, decoded when drawn.
    EXPECT_EQ(editor->Items()->Items(0)->GlyphSource().Image().pixelColor(0, 0), QColor(Qt::blue));
    dlg.Image4->LoadButton->click(); // cancelled: the inactive picture stays
    EXPECT_EQ(editor->Items()->Items(0)->GlyphInactive().pixelColor(0, 0), QColor(Qt::red));
    dlg.Image4->DeleteButton->click();
    EXPECT_EQ(editor->Items()->Items(0)->GlyphInactiveSize(), QSize(0, 0));
}

namespace {

// A 1-bit PNG of AWidth x 20 pixels with a palette: its top ten rows red, the others blue.
QByteArray StripPng(quint32 AWidth)
{
    // Writes a 32-bit value most significant byte first; for example, 500,000 (0x0007A120) becomes
    // 00 07 A1 20.
    const auto be32 = [](quint32 AValue) {
        QByteArray bytes(4, '\0');
        for (int k = 0; k < 4; ++k)
            bytes[k] = static_cast<char>((AValue >> (24 - 8 * k)) & 0xFF);
        return bytes;
    };
    const QByteArray header = be32(AWidth) + be32(20) + QByteArray("\x01\x03\x00\x00\x00", 5);
    QByteArray rows;
    // At one bit per pixel a row takes the width divided by 8, rounded up: 500,000 pixels need
    // 62,500 bytes.
    const qsizetype rowBytes = (AWidth + 7) / 8;
    for (int y = 0; y < 20; ++y)
        rows += QByteArray(1, '\0') + QByteArray(rowBytes, y < 10 ? '\x00' : '\xFF');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + hostile::PngChunk("IHDR", header) +
           hostile::PngChunk("PLTE", QByteArray("\xFF\x00\x00\x00\x00\xFF", 6)) +
           hostile::PngChunk("IDAT", hostile::Deflated(rows)) + hostile::PngChunk("IEND", QByteArray());
}

} // namespace

// Columns > Options > Picture with a picture far wider than any picture is held at (500,000 x
// 20, held 4,096 x 1): the file picked is told a picture without decoding a row of it on the
// window's thread, and the box shows it scaled to fill it, red above blue, as it shows a small
// picture.
TEST_F(ColumnDialogs, APictureFarLargerThanHeldFillsThePreviewAndLoadsWithoutBlocking)
{
    TGanttColumn* col = AddColumn(K::etSingleLineText);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("strip.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(StripPng(500'000));
    }
    TStandardDialogsGuard dialogs;
    dialogs.OpenFile(file);
    TfrmCol_Edit dlg(nullptr, K::etSingleLineText);
    dlg.ShowData(col);
    // A shown, sized dialog gives the picture box a real viewport to fill. processEvents then lets
    // the layout and the tab switch take effect before loading.
    dlg.resize(520, 420);
    dlg.show();
    QTabWidget* tabs = dlg.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // Tab 1 holds the picture box.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();

    // Counts rows decoded on the window thread from here on; both checks below expect zero.
    testutil::TWindowThreadDecodes onWindowThread;
    dlg.Image1->LoadButton->click();
    EXPECT_EQ(onWindowThread.Rows(), 0) << "the file was decoded on the window's thread";
    ASSERT_FALSE(dlg.Image1->Picture().Empty());
    EXPECT_TRUE(dlg.Image1->FillsBox());
    testutil::SettlePictures();
    EXPECT_EQ(onWindowThread.Rows(), 0) << "the preview decoded the picture on the window's thread";
    const QImage shown = dlg.Image1->Image->pixmap().toImage();
    ASSERT_EQ(shown.size(), dlg.Image1->ScrollBox->viewport()->size());
    // More than 40 rows, so the samples at one fifth and four fifths of the height fall well
    // inside the red and blue halves; at 100 rows they are rows 20 and 80.
    ASSERT_GT(shown.height(), 40);
    // Left edge, middle and right edge, each inset a few pixels, so the scaled strip must fill the
    // whole width.
    for (const int x : {2, shown.width() / 2, shown.width() - 3}) {
        EXPECT_EQ(shown.pixelColor(x, shown.height() / 5), QColor(Qt::red)) << "x " << x;
        EXPECT_EQ(shown.pixelColor(x, shown.height() * 4 / 5), QColor(Qt::blue)) << "x " << x;
    }
    EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("column-dialog-picture-500000x20")));
}

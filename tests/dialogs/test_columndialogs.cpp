#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "col_edit_frm.h"
#include "dialogfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

using K = TGanttColumnEditorType;

struct ColumnDialogs : ::testing::Test, TDialogFixture {
    // A chart with two rows and one column of each given kind, cells filled with "r<row>c<col>".
    TGanttColumn* AddColumn(K AKind)
    {
        TGanttColumn* col = Chart.Columns()->Add(AKind);
        col->SetCaption(QStringLiteral("Col%1").arg(col->Index()));
        return col;
    }
    void FillCells()
    {
        for (int r = 0; r < 2; ++r) {
            TGanttRow* row = AddRow();
            for (int c = 0; c < Chart.Columns()->Count(); ++c)
                row->Cells(c)->SetText(QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
    // Opens the column's dialog, lets AEdit change it and presses OK (or Cancel).
    bool Edit(TGanttColumn* AColumn, const std::function<void(TfrmCol_Edit&)>& AEdit, bool AOk = true)
    {
        TDialogRunnerGuard runner([&](QDialog* d) {
            auto* dlg = dynamic_cast<TfrmCol_Edit*>(d);
            EXPECT_NE(dlg, nullptr);
            if (dlg && AEdit)
                AEdit(*dlg);
            return AOk ? mrOk : mrCancel;
        });
        return EditColumn(nullptr, &Chart, AColumn);
    }
};

} // namespace

TEST_F(ColumnDialogs, OKWithoutChangesKeepsTheColumnAndItsEditorForEveryKind)
{
    for (int k = 0; k <= static_cast<int>(K::etTaskName); ++k) {
        SCOPED_TRACE(k);
        TGanttColumn* col = AddColumn(static_cast<K>(k));
        if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor()))
            e->Items = {QStringLiteral("a"), QStringLiteral("b")};
        if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(col->CellEditor()))
            e->IncludeBars.Include(TGanttBarType::btAOABar);
        if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(col->CellEditor())) {
            e->MinValue = -3;
            e->MaxValue = 70;
        }
        Settle();
        TEditorProperties* editor = col->CellEditor();
        EXPECT_FALSE(Edit(col, {}));
        EXPECT_EQ(col->PropertySelector(), static_cast<K>(k));
        EXPECT_EQ(col->CellEditor(), editor);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(Chart.Modified);
        if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor())) {
            EXPECT_EQ(e->Items.size(), 2);
        }
        if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(col->CellEditor())) {
            EXPECT_EQ(e->IncludeBars, (TGanttBarTypeSet{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar,
                                                         TGanttBarType::btAOABar}));
        }
        if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(col->CellEditor())) {
            EXPECT_EQ(e->MinValue, -3);
            EXPECT_EQ(e->MaxValue, 70);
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
        d.ComboBox1->setCurrentIndex(static_cast<int>(K::etSingleLineText));
    }));
    EXPECT_EQ(col->PropertySelector(), K::etSingleLineText);
    EXPECT_NE(dynamic_cast<TSingleLineTextEditorProperties*>(col->CellEditor()), nullptr);
    EXPECT_EQ(Chart.Rows()[0]->Cells(c)->Text(), QStringLiteral("r0c%1").arg(c));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified);

    EXPECT_TRUE(Edit(col, [](TfrmCol_Edit& d) { d.ComboBox1->setCurrentIndex(static_cast<int>(K::etComboBox)); }));
    auto* back = dynamic_cast<TComboBoxEditorProperties*>(col->CellEditor());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Items.isEmpty());
    EXPECT_TRUE(back->AutoComplete);
    EXPECT_EQ(Chart.Rows()[1]->Cells(c)->Text(), QStringLiteral("r1c%1").arg(c));

    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(Chart.Columns()->Items(c)->PropertySelector(), K::etSingleLineText);
}

TEST_F(ColumnDialogs, CommonSettingsAndCellTabsAreWritten)
{
    TGanttColumn* first = AddColumn(K::etSingleLineText);
    first->SetFixedTillHere(true);
    TGanttColumn* date = AddColumn(K::etDateTime);
    TGanttColumn* duration = AddColumn(K::etAutoDuration);
    dynamic_cast<TAutoDurationEditorProperties*>(duration->CellEditor())->IncludeBars.Include(TGanttBarType::btDcaBar);
    Settle();

    const QString dateCaption = date->Caption();
    EXPECT_TRUE(Edit(date, [&](TfrmCol_Edit& d) {
        EXPECT_EQ(d.windowTitle(), dateCaption);
        d.Edit1->setText(QStringLiteral("Due"));
        d.SpinEdit1->SetValue(-5);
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
    EXPECT_FALSE(date->ColumnMenueOptions().Sorting);
    EXPECT_EQ(date->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaCenter);
    auto* de = dynamic_cast<TDateTimeEditorProperties*>(date->CellEditor());
    EXPECT_EQ(de->Kind, TDateTimeKind::dtkTime);
    EXPECT_EQ(de->DateFormat, TDTDateFormat::dfLong);
    TfrmCol_Edit again(nullptr, K::etDateTime);
    again.ShowData(date);
    EXPECT_EQ(again.ComboBoxKind->currentIndex(), 2);
    EXPECT_EQ(again.ComboBoxDateFormat->currentIndex(), 0);

    EXPECT_TRUE(Edit(duration, [](TfrmCol_Edit& d) {
        d.IncludeBarBoxes[static_cast<std::size_t>(TGanttBarType::btTaskBar)]->setChecked(false);
        d.IncludeBarBoxes[static_cast<std::size_t>(TGanttBarType::btPertBar)]->setChecked(true);
    }));
    EXPECT_EQ(dynamic_cast<TAutoDurationEditorProperties*>(duration->CellEditor())->IncludeBars,
              (TGanttBarTypeSet{TGanttBarType::btSummaryBar, TGanttBarType::btPertBar, TGanttBarType::btDcaBar}));
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(ColumnDialogs, CancelAndRefusedBoundsWriteNothing)
{
    TGanttColumn* spin = AddColumn(K::etSpinEdit);
    Settle();
    const QString caption = spin->Caption();
    EXPECT_FALSE(Edit(spin, [](TfrmCol_Edit& d) { d.Edit1->setText(QStringLiteral("changed")); }, false));
    EXPECT_EQ(spin->Caption(), caption);

    TfrmCol_Edit dlg(nullptr, K::etSpinEdit);
    dlg.ShowData(spin);
    dlg.Edit1->setText(QStringLiteral("changed"));
    dlg.Edit_MaxValue->setText(QStringLiteral("12"));
    for (const char* bad : {"", "-", "99999999999"}) {
        dlg.Edit_MinValue->setText(QLatin1String(bad));
        EXPECT_FALSE(dlg.PressOK()) << bad;
    }
    EXPECT_EQ(Messages.Asked.size(), 3);
    EXPECT_EQ(Messages.Asked.value(0), ResStr(TResId::rsColCannotConvert));
    dlg.Edit_MinValue->setText(QStringLiteral("-4"));
    EXPECT_TRUE(dlg.PressOK());
    dlg.AssignValue(spin);
    auto* e = dynamic_cast<TSpinEditEditorProperties*>(spin->CellEditor());
    EXPECT_EQ(e->MinValue, -4);
    EXPECT_EQ(e->MaxValue, 12);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(ColumnDialogs, ScreenshotsOfThreeKinds)
{
    for (K kind : {K::etSingleLineText, K::etDateTime, K::etAutoDuration}) {
        TGanttColumn* col = AddColumn(kind);
        TfrmCol_Edit dlg(nullptr, kind);
        dlg.ShowData(col);
        // The text column shows its facade, the others their cell tab.
        if (kind != K::etSingleLineText)
            dlg.findChild<QTabWidget*>()->setCurrentIndex(2);
        EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_column_%1").arg(static_cast<int>(kind))));
    }
}

/*
 * Edits one row through a form (height, colour, duration unit), four check boxes, one hidden
 * visibility box and a note memo. ShowData copies the row into the controls. Changes compares the
 * controls back against the row and its task bars. AssignValue writes them. Changes tells
 * beforehand whether AssignValue would alter anything, so an unchanged row can be left alone. The
 * milestone box governs both the row's own flag and the flag of each plain task bar of the row.
 */
#include "rowedit_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "ganttbasebars.h"
#include "ganttrows.h"

TfrmRowEdit::TfrmRowEdit(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsDlgRow);
    QWidget* c = Content();
    auto* form = new QFormLayout;
    // Height is bounded by the shared row-height range, so the spin box cannot offer a height
    // outside it.
    SpinEditHeight = new TSpinEdit(c, FieldRange::RowHeightMin, FieldRange::RowHeightMax);
    SpinEditHeight->setObjectName(QStringLiteral("SpinEditHeight"));
    form->addRow(ResStr(TResId::rsDlgHeight), PixelRow(c, SpinEditHeight));
    spdColor = NewSwatch(c, QStringLiteral("spdColor"));
    form->addRow(ResStr(TResId::rsDlgColorColon), spdColor);
    ComboBoxDurationUnit = new QComboBox(c);
    ComboBoxDurationUnit->setObjectName(QStringLiteral("ComboBoxDurationUnit"));
    // ShowData and DurationMode turn the combo index into a TSpinDurationMode by a plain cast, so
    // index i is enumerator value i; this hour, day, week order has to match the enumeration's
    // order.
    FillCombo(ComboBoxDurationUnit, {TResId::rsTimeScaleHour, TResId::rsDlgDay, TResId::rsTimeScaleWeek});
    form->addRow(ResStr(TResId::rsDlgDurationUnit), ComboBoxDurationUnit);
    ContentLayout()->addLayout(form);

    auto box = [c](const char* name, TResId caption) {
        auto* b = new QCheckBox(ResStr(caption), c);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    CheckBoxResize = box("CheckBoxResize", TResId::rsDlgResize);
    CheckBoxCollapsed = box("CheckBoxCollapsed", TResId::rsDlgCollapsed);
    CheckBoxAutomaticScheduling = box("CheckBoxAutomaticScheduling", TResId::rsDlgAutomaticScheduling);
    CheckBoxMileStoneTaskBar = box("CheckBoxMileStoneTaskBar", TResId::rsDlgMileStoneTaskBar);
    CheckBoxVisible = box("CheckBoxVisible", TResId::rsDlgVisible);
    // Hidden and never added to a layout, yet ShowData and AssignValue still carry the row's
    // visibility through it. OK therefore writes back the Visible flag the row already had.
    CheckBoxVisible->hide();
    for (QCheckBox* b : {CheckBoxResize, CheckBoxCollapsed, CheckBoxAutomaticScheduling, CheckBoxMileStoneTaskBar})
        ContentLayout()->addWidget(b);

    auto* notes = new QGroupBox(ResStr(TResId::rsDlgNotes), c);
    auto* notesLayout = new QVBoxLayout(notes);
    MemoNote = new QPlainTextEdit(notes);
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    notesLayout->addWidget(MemoNote);
    ContentLayout()->addWidget(notes, 1);
    resize(360, 420);
}

void TfrmRowEdit::ShowData(TGanttRow* ARow)
{
    CheckBoxVisible->setChecked(ARow->Visible());
    SpinEditHeight->SetValue(ARow->Height());
    CheckBoxCollapsed->setChecked(ARow->Collapsed());
    spdColor->SetColor(ARow->Color());
    ComboBoxDurationUnit->setCurrentIndex(static_cast<int>(ARow->DurationDisplayMode()));
    CheckBoxAutomaticScheduling->setChecked(ARow->AutomaticScheduling());
    MemoNote->setPlainText(ARow->Note());
    CheckBoxResize->setChecked(ARow->AllowResize());
    CheckBoxMileStoneTaskBar->setChecked(ARow->MileStoneTaskBar());
}

namespace {

TSpinDurationMode DurationMode(const QComboBox* ACombo)
{
    int i = ACombo->currentIndex();
    // An index outside 0..2, such as -1 when nothing is selected, falls back to days instead of
    // being cast to a value with no enumerator.
    return i >= 0 && i <= 2 ? static_cast<TSpinDurationMode>(i) : TSpinDurationMode::dmDays;
}

} // namespace

bool TfrmRowEdit::Changes(const TGanttRow* ARow) const
{
    // The memo keeps line feeds; a note read from a file may hold CR LF for the same text.
    QString note = ARow->Note();
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool changes = ARow->Visible() != CheckBoxVisible->isChecked() || ARow->Height() != SpinEditHeight->Value() ||
                   ARow->Collapsed() != CheckBoxCollapsed->isChecked() || ARow->Color() != spdColor->Color() ||
                   ARow->DurationDisplayMode() != DurationMode(ComboBoxDurationUnit) ||
                   ARow->AutomaticScheduling() != CheckBoxAutomaticScheduling->isChecked() ||
                   note != MemoNote->toPlainText() || ARow->AllowResize() != CheckBoxResize->isChecked() ||
                   ARow->MileStoneTaskBar() != CheckBoxMileStoneTaskBar->isChecked();
    // Runs only while nothing else differs. A row flag that matches the box still counts as a
    // change when one plain task bar disagrees. Example: row flag true, box checked, one btTaskBar
    // not a milestone gives true, and OK then brings that bar in line. Bars of another class or
    // bar type are not looked at.
    for (int i = 0; !changes && i < ARow->BarCount(); ++i)
        if (auto* bar = dynamic_cast<const TGanttTaskBar*>(ARow->Bar(i));
            bar && bar->BarType() == TGanttBarType::btTaskBar)
            changes = bar->IsMileStoneTaskBar() != CheckBoxMileStoneTaskBar->isChecked();
    return changes;
}

void TfrmRowEdit::AssignValue(TGanttRow* ARow)
{
    ARow->SetVisible(CheckBoxVisible->isChecked());
    ARow->SetHeight(SpinEditHeight->Value());
    // The box maps onto Collapse or Expand rather than a setter, and one of them is called on
    // every OK, whether or not the state differs.
    if (CheckBoxCollapsed->isChecked())
        ARow->Collapse();
    else
        ARow->Expand();
    ARow->SetColor(spdColor->Color());
    ARow->SetDurationDisplayMode(DurationMode(ComboBoxDurationUnit));
    // The duration cells speak the row's unit: rewritten now, before the repaints below, not at
    // the next change of a bar.
    ARow->UpdateAutoValues();
    ARow->SetAutomaticScheduling(CheckBoxAutomaticScheduling->isChecked());
    // An unchanged note keeps its stored line breaks.
    QString note = ARow->Note();
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (note != MemoNote->toPlainText())
        ARow->SetNote(MemoNote->toPlainText());
    ARow->SetAllowResize(CheckBoxResize->isChecked());
    // The row flag is set first, and the loop below copies it to the same set of bars Changes
    // inspects: those that are TGanttTaskBar with bar type btTaskBar.
    ARow->SetMileStoneTaskBar(CheckBoxMileStoneTaskBar->isChecked());
    for (int i = 0; i < ARow->BarCount(); ++i)
        if (auto* bar = dynamic_cast<TGanttTaskBar*>(ARow->Bar(i)); bar && bar->BarType() == TGanttBarType::btTaskBar)
            bar->SetIsMileStoneTaskBar(ARow->MileStoneTaskBar());
}

/*
 * Loads the chart's row-number column into the dialog's controls and writes them back. The
 * constructor builds one facade page with the caption, the cell and header colour swatches, the
 * width spin edit, two alignment combos and the two font groups. ShowData fills them from the
 * column. AssignValue compares every control with the column before writing any of it, so an
 * unchanged dialog writes nothing and returns false.
 */
#include "col_indicatorcolumnedit_frm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "ganttindicator.h"
#include "ganttsuite.h"

TfrmCol_IndicatorColumnEdit::TfrmCol_IndicatorColumnEdit(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsDlgNo);
    QWidget* page = AddPage(ResStr(TResId::rsDlgFacade));
    auto* pageLayout = new QVBoxLayout(page);
    auto* group = new QGroupBox(ResStr(TResId::rsDlgTitle), page);
    pageLayout->addWidget(group);
    auto* form = new QFormLayout(group);

    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    form->addRow(ResStr(TResId::rsDlgCaptionLine), Edit1);
    spdColor2 = NewSwatch(group, QStringLiteral("spdColor2"));
    form->addRow(ResStr(TResId::rsDlgColorColon), spdColor2);
    spdColor1 = NewSwatch(group, QStringLiteral("spdColor1"));
    form->addRow(ResStr(TResId::rsDlgHeaderColor), spdColor1);
    SpinEdit1 = new TSpinEdit(group, FieldRange::RowNumberWidthMin, FieldRange::RowNumberWidthMax);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    form->addRow(ResStr(TResId::rsDlgWidth), PixelRow(group, SpinEdit1));
    ComboBox_HorzAlignment = new QComboBox(group);
    ComboBox_HorzAlignment->setObjectName(QStringLiteral("ComboBox_HorzAlignment"));
    // The item order must match the alignment enum, because ShowData and AssignValue cast directly
    // between combo index and enum value; reordering these items would change which alignment each
    // entry sets.
    FillCombo(ComboBox_HorzAlignment, {TResId::rsDlgLeft, TResId::rsDlgRight, TResId::rsDlgCenter});
    form->addRow(ResStr(TResId::rsDlgHorzAlignment), ComboBox_HorzAlignment);
    ComboBox_VertAlignment = new QComboBox(group);
    ComboBox_VertAlignment->setObjectName(QStringLiteral("ComboBox_VertAlignment"));
    FillCombo(ComboBox_VertAlignment, {TResId::rsDlgUp, TResId::rsDlgDown, TResId::rsDlgCenter});
    form->addRow(ResStr(TResId::rsDlgVertAlignment), ComboBox_VertAlignment);

    pageLayout->addWidget(MakeFontGroup(page, ResStr(TResId::rsDlgFont), QStringLiteral("UI_font"), UI_font));
    pageLayout->addWidget(MakeFontGroup(page, ResStr(TResId::rsDlgRowFont), QStringLiteral("Row_Font"), Row_Font));
    pageLayout->addStretch(1);
}

void TfrmCol_IndicatorColumnEdit::ShowData(TCustomGanttChart* AGanttChart)
{
    TGanttIndicatorColumn* col = AGanttChart->IndicatorColumn();
    spdColor2->SetColor(col->Color());
    spdColor1->SetColor(col->HeaderColor());
    Edit1->setText(col->Caption());
    UI_font->SetFont(col->Font());
    Row_Font->SetFont(col->FontRow());
    SpinEdit1->SetValue(col->Width());
    // The enum value is used as the row index: value 2 selects the third item, Center.
    ComboBox_HorzAlignment->setCurrentIndex(static_cast<int>(col->HorzAlignment()));
    ComboBox_VertAlignment->setCurrentIndex(static_cast<int>(col->VertAlignment()));
}

bool TfrmCol_IndicatorColumnEdit::AssignValue(TCustomGanttChart* AGanttChart)
{
    TGanttIndicatorColumn* col = AGanttChart->IndicatorColumn();
    // currentIndex is -1 when the combo has no current item; clamping maps that to index 0 (Left,
    // and Up below) instead of casting -1 into the enum.
    const auto horz = static_cast<TCellHorzAlign>(std::max(0, ComboBox_HorzAlignment->currentIndex()));
    const auto vert = static_cast<TCellVerticalAlign>(std::max(0, ComboBox_VertAlignment->currentIndex()));
    // All eight values are compared first, so the caller learns whether anything differs and no
    // setter runs for an unchanged dialog; fonts are compared with their == operator.
    const bool changed = col->Color() != spdColor2->Color() || col->HeaderColor() != spdColor1->Color() ||
                         col->Caption() != Edit1->text() || col->Width() != SpinEdit1->Value() ||
                         col->HorzAlignment() != horz || col->VertAlignment() != vert ||
                         !(col->Font() == UI_font->Font()) || !(col->FontRow() == Row_Font->Font());
    if (!changed)
        return false;
    col->SetColor(spdColor2->Color());
    col->SetHeaderColor(spdColor1->Color());
    col->SetCaption(Edit1->text());
    col->SetWidth(SpinEdit1->Value());
    col->SetHorzAlignment(horz);
    col->SetVertAlignment(vert);
    col->SetFont(UI_font->Font());
    col->SetFontRow(Row_Font->Font());
    return true;
}

/*
 * Builds the page control shared by the bar dialogs and moves values between its controls and a
 * TGanttBaseBar. The TParts flags decide whether the colour swatch (with the Locked box beside it)
 * and the two date pickers are created. When they are not, their pointers stay null, and ShowBase,
 * AssignBase, AssignDates and CheckInput test for that and skip them. A derived dialog fills the
 * controls with ShowBase, checks them with CheckInput, then writes back with AssignBase and
 * AssignDates.
 */
#include "bareditbase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

#include "ganttbasebars.h"
#include "messages.h"

TBarEditBase::TBarEditBase(QWidget* AOwner, TResId ACaption, const TParts& AParts) : TPropertyDialog(AOwner)
{
    SetTitle(ACaption);
    PageControl1 = new QTabWidget(Content());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ContentLayout()->addWidget(PageControl1, 1);

    TabFacade = new QWidget;
    PageControl1->addTab(TabFacade, ResStr(TResId::rsDlgFacade));
    auto* facade = new QVBoxLayout(TabFacade);
    CheckBox_Locked = new QCheckBox(ResStr(TResId::rsDlgLocked));
    CheckBox_Locked->setObjectName(QStringLiteral("CheckBox_Locked"));
    if (AParts.ColorGroup) {
        auto* layout = new QGroupBox(ResStr(TResId::rsDlgLayout), TabFacade);
        auto* row = new QHBoxLayout(layout);
        row->addWidget(new QLabel(ResStr(TResId::rsDlgColorColon), layout));
        spdColor = NewSwatch(layout, QStringLiteral("spdColor"));
        row->addWidget(spdColor);
        row->addSpacing(16);
        row->addWidget(CheckBox_Locked);
        row->addStretch(1);
        facade->addWidget(layout);
    }
    // Height becomes this form's first row; rows added to FacadeForm later follow it, and all of
    // them sit above the border group.
    FacadeForm = new QFormLayout;
    facade->addLayout(FacadeForm);

    // The height and border-width spins are limited to the FieldRange bounds, so AssignBase only
    // passes values in those ranges.
    SpinEdit_Height = new TSpinEdit(TabFacade, FieldRange::BarHeightMin, FieldRange::BarHeightMax);
    SpinEdit_Height->setObjectName(QStringLiteral("SpinEdit_Height"));
    FacadeForm->addRow(ResStr(TResId::rsDlgHeight), PixelRow(TabFacade, SpinEdit_Height));

    auto* border = new QGroupBox(ResStr(TResId::rsDlgBorder), TabFacade);
    auto* borderRow = new QHBoxLayout(border);
    CheckBox_Border = new QCheckBox(ResStr(TResId::rsDlgVisible), border);
    CheckBox_Border->setObjectName(QStringLiteral("CheckBox_Border"));
    SpinEdit_BorderWidth = new TSpinEdit(border, FieldRange::BorderWidthMin, FieldRange::BorderWidthMax);
    SpinEdit_BorderWidth->setObjectName(QStringLiteral("SpinEdit_BorderWidth"));
    spdBorderColor = NewSwatch(border, QStringLiteral("spdBorderColor"));
    borderRow->addWidget(CheckBox_Border);
    borderRow->addWidget(new QLabel(ResStr(TResId::rsDlgWidth), border));
    borderRow->addWidget(SpinEdit_BorderWidth);
    borderRow->addWidget(new QLabel(ResStr(TResId::rsDlgPixel), border));
    borderRow->addWidget(new QLabel(ResStr(TResId::rsDlgColorColon), border));
    borderRow->addWidget(spdBorderColor);
    borderRow->addStretch(1);
    facade->addWidget(border);

    // Both pickers are created together or not at all, so the later code only tests the start
    // picker's pointer before using both.
    if (AParts.Dates) {
        auto* dates = new QFormLayout;
        DateTimePicker_Start = new TDateEdit(TabFacade);
        DateTimePicker_Start->setObjectName(QStringLiteral("DateTimePicker_Start"));
        DateTimePicker_End = new TDateEdit(TabFacade);
        DateTimePicker_End->setObjectName(QStringLiteral("DateTimePicker_End"));
        dates->addRow(ResStr(TResId::rsDlgStartDate), DateTimePicker_Start);
        dates->addRow(ResStr(TResId::rsDlgEndDate), DateTimePicker_End);
        facade->addLayout(dates);
    }
    facade->addStretch(1);

    TabText = new QWidget;
    PageControl1->addTab(TabText, ResStr(TResId::rsDlgText));
    auto* text = new QVBoxLayout(TabText);
    TextPositions = new TBarTextPositions(TabText, AParts.TextFlags);
    TextPositions->setObjectName(QStringLiteral("TextPositions"));
    text->addWidget(TextPositions);
    text->addWidget(MakeFontGroup(TabText, ResStr(TResId::rsDlgFont), QStringLiteral("UI_font"), UI_font));
    text->addStretch(1);
    // The dialog opens on the appearance page.
    PageControl1->setCurrentIndex(0);
}

void TBarEditBase::ShowBase(const TGanttBaseBar* ABar)
{
    if (spdColor)
        spdColor->SetColor(ABar->Color());
    CheckBox_Locked->setChecked(ABar->Locked());
    SpinEdit_Height->SetValue(ABar->Height());
    CheckBox_Border->setChecked(ABar->Border());
    SpinEdit_BorderWidth->SetValue(ABar->BorderWidth());
    spdBorderColor->SetColor(ABar->BorderColor());
    if (DateTimePicker_Start) {
        DateTimePicker_Start->ShowDate(ABar->StartDate());
        DateTimePicker_End->ShowDate(ABar->EndDate());
    }
    // The text positions and the font are both shown from one copy of the bar's text settings.
    const TGanttTextSettings texts = ABar->TextSettings();
    TextPositions->ShowData(texts);
    UI_font->SetFont(texts.Font());
}

void TBarEditBase::AssignBase(TGanttBaseBar* ABar) const
{
    ABar->SetLocked(CheckBox_Locked->isChecked());
    ABar->SetHeight(SpinEdit_Height->Value());
    if (spdColor)
        ABar->SetColor(spdColor->Color());
    ABar->SetBorder(CheckBox_Border->isChecked());
    ABar->SetBorderWidth(SpinEdit_BorderWidth->Value());
    ABar->SetBorderColor(spdBorderColor->Color());
    // The copy starts from the bar's current text settings, so anything the text page does not
    // edit is kept. Positions and font are laid over it, and the whole set is written back in one
    // call.
    TGanttTextSettings texts = ABar->TextSettings();
    TextPositions->AssignTo(texts);
    texts.SetFont(UI_font->Font());
    ABar->SetTextSettings(texts);
}

void TBarEditBase::AssignDates(TGanttBaseBar* ABar) const
{
    // Nothing is written when there are no pickers or neither day changed, so the stored dates
    // keep their exact times.
    if (!DateTimePicker_Start || (!DateTimePicker_Start->DayChanged() && !DateTimePicker_End->DayChanged()))
        return;
    // Both in one step, so that a far move is never measured against the other old date; the
    // stored end (not the reported one) stays when only the start moved.
    const TDateTime start = DateTimePicker_Start->ResultDate();
    // An unchanged end is taken as the old start plus the duration, which is the old end. A bar
    // from day 1 lasting 5 days keeps its end on day 6 even if the start moves to day 4.
    const TDateTime end = DateTimePicker_End->DayChanged() ? DateTimePicker_End->ResultDate()
                                                           : ABar->GetDuration() + ABar->StartDate();
    ABar->SetDates(start, end);
}

bool TBarEditBase::CheckInput()
{
    // The pickers' own check runs first; the start-against-end test only follows when it passes.
    if (!CheckDates({DateTimePicker_Start, DateTimePicker_End}))
        return false;
    // An end the user moved before the start would leave a bar of negative length; an end left
    // alone follows the start (AssignDates), so it cannot fall before it.
    if (DateTimePicker_End && DateTimePicker_End->DayChanged() &&
        DateTimePicker_End->ResultDate() < DateTimePicker_Start->ResultDate()) {
        MessageDlg(ResStr(TResId::rsDlgStartAfterEnd), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
        // Focus goes to the end picker, since the end is the value that has to be corrected.
        DateTimePicker_End->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

/*
 * Builds a one-page dialog for a task bar shown as a milestone: a colour swatch, the text-position
 * block and a font group. ShowData remembers the bar for the text previews and fills the controls.
 * AssignValue writes the colour, then starts from the bar's current text settings, lays the
 * positions and font over them and stores the whole set back. Text settings the dialog does not
 * show therefore keep their values.
 */
#include "taskbarmilestoneedit_frm.h"

#include <QGroupBox>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ganttbasebars.h"

TfrmTaskBarMileStoneEdit::TfrmTaskBarMileStoneEdit(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsDlgMileStoneTaskBar);
    QWidget* page = AddPage(ResStr(TResId::rsDlgMileStoneTaskBar));
    auto* lay = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    spdMileStoneTaskBarColor = NewSwatch(page, QStringLiteral("spdMileStoneTaskBarColor"));
    form->addRow(ResStr(TResId::rsDlgMileStoneTaskBarColor), spdMileStoneTaskBarColor);
    lay->addLayout(form);
    TextPositions = new TBarTextPositions(page, true);
    TextPositions->setObjectName(QStringLiteral("TextPositions"));
    // Empty texts until ShowData has set FBar.
    TextPositions->TaskNameText = [this] { return FBar ? FBar->TaskNameText() : QString(); };
    TextPositions->DurationText = [this] { return FBar ? FBar->DurationText() : QString(); };
    lay->addWidget(TextPositions);
    lay->addWidget(MakeFontGroup(page, ResStr(TResId::rsDlgFont), QStringLiteral("UI_font"), UI_font));
    lay->addStretch(1);
}

void TfrmTaskBarMileStoneEdit::ShowData(TGanttTaskBar* ABar)
{
    FBar = ABar;
    const TGanttTextSettings texts = ABar->TextSettings();
    TextPositions->ShowData(texts);
    spdMileStoneTaskBarColor->SetColor(ABar->MileStoneTaskBarColor());
    UI_font->SetFont(texts.Font());
}

void TfrmTaskBarMileStoneEdit::AssignValue(TGanttTaskBar* ABar)
{
    ABar->SetMileStoneTaskBarColor(spdMileStoneTaskBarColor->Color());
    TGanttTextSettings texts = ABar->TextSettings();
    TextPositions->AssignTo(texts);
    texts.SetFont(UI_font->Font());
    ABar->SetTextSettings(texts);
}

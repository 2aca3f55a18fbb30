/*
 * Builds the edit dialogs of the progress, milestone, image, text and summary bars on TBarEditBase
 * and moves values between each dialog and its bar. ShowData fills the controls from a bar.
 * AssignValue writes them back: first the base fields, then the kind's own fields, then
 * AssignDates for the kinds that have dates. The milestone and image dialogs add a picture tab.
 * The text dialog adds a size group, a transparency box and a content tab, and it compares the
 * body in stored form so that an untouched body is not written. The summary dialog keeps its bar
 * so that the text-position texts can ask it.
 */
#include "progressbaredit_frm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"

namespace {

// Adds a tab holding a picture preview named Image1 that fills the page, and returns the preview
// for ShowData and AssignValue.
TPicturePreview* AddPicturePage(QTabWidget* ATabs, TResId ACaption)
{
    auto* page = new QWidget;
    ATabs->addTab(page, ResStr(ACaption));
    auto* lay = new QVBoxLayout(page);
    auto* preview = new TPicturePreview(page, QString());
    preview->setObjectName(QStringLiteral("Image1"));
    lay->addWidget(preview, 1);
    return preview;
}

// The memo gives line feeds; bodies are stored with CR LF and no break after the last line.
QString StoredBody(const QString& AMemoText)
{
    QString s = AMemoText;
    // Line breaks are made plain first so that trailing ones can be chopped, then all become CR
    // LF; "a\r\nb\n\n" becomes "a\r\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

} // namespace

// --- Progress bar -----------------------------------------------------------------------------
TfrmProgressBarEdit::TfrmProgressBarEdit(QWidget* AOwner) : TBarEditBase(AOwner, TResId::rsProgressBar, {})
{
}

void TfrmProgressBarEdit::ShowData(TGanttProgressBar* ABar)
{
    ShowBase(ABar);
}

void TfrmProgressBarEdit::AssignValue(TGanttProgressBar* ABar)
{
    AssignBase(ABar);
    AssignDates(ABar);
}

// --- Milestone ---------------------------------------------------------------------------------
TfrmMilestoneBarEdit::TfrmMilestoneBarEdit(QWidget* AOwner) : TBarEditBase(AOwner, TResId::rsMilestone, {})
{
    Image1 = AddPicturePage(PageControl1, TResId::rsDlgPictures);
}

void TfrmMilestoneBarEdit::ShowData(TGanttMileStoneBar* ABar)
{
    ShowBase(ABar);
    Image1->SetPicture(ABar->Picture());
}

void TfrmMilestoneBarEdit::AssignValue(TGanttMileStoneBar* ABar)
{
    AssignBase(ABar);
    ABar->SetPicture(Image1->Picture());
    AssignDates(ABar);
}

// --- Image bar ---------------------------------------------------------------------------------
TfrmImageBarEdit::TfrmImageBarEdit(QWidget* AOwner) : TBarEditBase(AOwner, TResId::rsDlgImage, {})
{
    Image1 = AddPicturePage(PageControl1, TResId::rsDlgPicture);
}

void TfrmImageBarEdit::ShowData(TGanttImageBar* ABar)
{
    ShowBase(ABar);
    Image1->SetPicture(ABar->Picture());
}

void TfrmImageBarEdit::AssignValue(TGanttImageBar* ABar)
{
    AssignBase(ABar);
    ABar->SetPicture(Image1->Picture());
    AssignDates(ABar);
}

// --- Text bar ----------------------------------------------------------------------------------
TfrmTextBarEdit::TfrmTextBarEdit(QWidget* AOwner) : TBarEditBase(AOwner, TResId::rsDlgTextBar, {})
{
    // The size group's caption and pixel label read the same in every language.
    auto* size = new QGroupBox(QStringLiteral("尺寸"), TabFacade);
    auto* sizeRow = new QHBoxLayout(size);
    SpinEdit_Width = new TSpinEdit(size, FieldRange::TextBarWidthMin, FieldRange::TextBarWidthMax);
    SpinEdit_Width->setObjectName(QStringLiteral("SpinEdit_Width"));
    sizeRow->addWidget(new QLabel(ResStr(TResId::rsDlgWidth), size));
    sizeRow->addWidget(SpinEdit_Width, 1);
    sizeRow->addWidget(new QLabel(QStringLiteral("像素"), size));
    // The size group is inserted at index 1 of the appearance tab's layout, right after its first
    // widget; the cast requires that layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(TabFacade->layout())->insertWidget(1, size);
    CheckBox_Transparent = new QCheckBox(ResStr(TResId::rsDlgBrushClear), spdColor->parentWidget());
    CheckBox_Transparent->setObjectName(QStringLiteral("CheckBox_Transparent"));
    // The box joins the colour button's row at position 3, in that row's own parent widget and
    // layout.
    static_cast<QHBoxLayout*>(spdColor->parentWidget()->layout())->insertWidget(3, CheckBox_Transparent);

    auto* content = new QWidget;
    PageControl1->addTab(content, ResStr(TResId::rsDlgContent));
    auto* lay = new QVBoxLayout(content);
    auto* title = new QGroupBox(ResStr(TResId::rsDlgCaptionLine), content);
    auto* titleLayout = new QVBoxLayout(title);
    auto* titleRow = new QHBoxLayout;
    Edit_Title = new QLineEdit(title);
    Edit_Title->setObjectName(QStringLiteral("Edit_Title"));
    CheckBox_ShowTitle = new QCheckBox(ResStr(TResId::rsDlgVisible), title);
    CheckBox_ShowTitle->setObjectName(QStringLiteral("CheckBox_ShowTitle"));
    titleRow->addWidget(Edit_Title, 1);
    titleRow->addWidget(CheckBox_ShowTitle);
    titleLayout->addLayout(titleRow);
    titleLayout->addWidget(MakeFontGroup(title, ResStr(TResId::rsDlgFont), QStringLiteral("Title_Font"), Title_Font));
    lay->addWidget(title);
    auto* body = new QGroupBox(ResStr(TResId::rsDlgBody), content);
    auto* bodyLayout = new QVBoxLayout(body);
    Memo_Text = new QPlainTextEdit(body);
    Memo_Text->setObjectName(QStringLiteral("Memo_Text"));
    bodyLayout->addWidget(Memo_Text, 1);
    bodyLayout->addWidget(MakeFontGroup(body, ResStr(TResId::rsDlgFont), QStringLiteral("Body_Font"), Body_Font));
    // Only the body group gets a stretch factor, so the memo grows with the dialog while the title
    // group keeps its height.
    lay->addWidget(body, 1);
}

void TfrmTextBarEdit::ShowData(TGanttTextBar* ABar)
{
    ShowBase(ABar);
    SpinEdit_Width->SetValue(ABar->Width());
    CheckBox_Transparent->setChecked(ABar->Transparent());
    Edit_Title->setText(ABar->Title());
    CheckBox_ShowTitle->setChecked(ABar->ShowTitle());
    Title_Font->SetFont(ABar->TitleFont());
    // The text is kept as stored, CR LF and trailing breaks included, for the comparison in
    // AssignValue; the memo shows it with LF only.
    FShownText = ABar->Text();
    QString memo = ABar->Text();
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo_Text->setPlainText(memo);
    Body_Font->SetFont(ABar->Font());
}

void TfrmTextBarEdit::AssignValue(TGanttTextBar* ABar)
{
    AssignBase(ABar);
    ABar->SetWidth(SpinEdit_Width->Value());
    ABar->SetTitle(Edit_Title->text());
    ABar->SetShowTitle(CheckBox_ShowTitle->isChecked());
    // An untouched body keeps its stored bytes.
    const QString body = StoredBody(Memo_Text->toPlainText());
    // Both sides go through StoredBody, so a body that differs only in its break form or its
    // trailing breaks counts as untouched. If the stored text is "a\r\nb\r\n", the memo shows
    // "a\nb\n", and both sides become "a\r\nb"; the bar then keeps its trailing CR LF.
    if (body != StoredBody(FShownText))
        ABar->SetText(body);
    ABar->SetFont(Body_Font->Font());
    ABar->SetTitleFont(Title_Font->Font());
    ABar->SetTransparent(CheckBox_Transparent->isChecked());
    AssignDates(ABar);
}

// --- Summary bar -------------------------------------------------------------------------------
TfrmSummaryBarEdit::TfrmSummaryBarEdit(QWidget* AOwner)
    : TBarEditBase(AOwner, TResId::rsSummaryBar, {.ColorGroup = true, .Dates = false, .TextFlags = true})
{
    // The texts are asked through FBar only when needed; before ShowData sets it they are empty.
    TextPositions->TaskNameText = [this] { return FBar ? FBar->TaskNameText() : QString(); };
    TextPositions->DurationText = [this] { return FBar ? FBar->DurationText() : QString(); };
}

void TfrmSummaryBarEdit::ShowData(TGanttSummaryBar* ABar)
{
    // FBar is set before ShowBase runs, so any call to the two text functions during ShowBase
    // already sees this bar.
    FBar = ABar;
    ShowBase(ABar);
}

void TfrmSummaryBarEdit::AssignValue(TGanttSummaryBar* ABar)
{
    // Only the base fields are written; the base was built with Dates false, and AssignDates is
    // not called.
    AssignBase(ABar);
}

bool TfrmTextBarEdit::CheckInput()
{
    // The base checks come first; a refusal there stops before the title is looked at.
    if (!TBarEditBase::CheckInput())
        return false;
    // Trimming makes a title of only spaces count as empty.
    if (CheckBox_ShowTitle->isChecked() && Edit_Title->text().trimmed().isEmpty()) {
        // Edit_Title's parent is the caption group box, whose parent is the content tab page, so
        // this switches to that tab before the field is refused.
        PageControl1->setCurrentWidget(Edit_Title->parentWidget()->parentWidget());
        return RefuseField(Edit_Title, ResStr(TResId::rsDlgCaptionLine), TResId::rsDlgFieldNeedsText);
    }
    return true;
}

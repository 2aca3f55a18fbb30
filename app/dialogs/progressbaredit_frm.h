#pragma once

// The dialogs of the progress, milestone, image, text and summary bars. They share the
// appearance and text pages; the milestone and image bars add a picture page, the text bar
// its size, transparency and content, the summary bar has no dates and its texts may follow
// the row's task name or duration.

#include "bareditbase.h"

class QLineEdit;
class QPlainTextEdit;
class TGanttImageBar;
class TGanttMileStoneBar;
class TGanttProgressBar;
class TGanttSummaryBar;
class TGanttTextBar;

class TfrmProgressBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmProgressBarEdit(QWidget* AOwner);
    void ShowData(TGanttProgressBar* ABar);
    void AssignValue(TGanttProgressBar* ABar);
};

class TfrmMilestoneBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmMilestoneBarEdit(QWidget* AOwner);
    void ShowData(TGanttMileStoneBar* ABar);
    void AssignValue(TGanttMileStoneBar* ABar);
    TPicturePreview* Image1;
};

class TfrmImageBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmImageBarEdit(QWidget* AOwner);
    void ShowData(TGanttImageBar* ABar);
    void AssignValue(TGanttImageBar* ABar);
    TPicturePreview* Image1;
};

class TfrmTextBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmTextBarEdit(QWidget* AOwner);
    void ShowData(TGanttTextBar* ABar);
    void AssignValue(TGanttTextBar* ABar);
    TSpinEdit* SpinEdit_Width;
    QCheckBox* CheckBox_Transparent;
    QLineEdit* Edit_Title;
    QCheckBox* CheckBox_ShowTitle;
    TFontPreview* Title_Font;
    QPlainTextEdit* Memo_Text;
    TFontPreview* Body_Font;

protected:
    // A title line that is shown needs a title.
    bool CheckInput() override;

private:
    // The body as stored (line breaks CR LF) when ShowData ran, to keep it when unchanged.
    QString FShownText;
};

class TfrmSummaryBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmSummaryBarEdit(QWidget* AOwner);
    void ShowData(TGanttSummaryBar* ABar);
    void AssignValue(TGanttSummaryBar* ABar);

private:
    TGanttSummaryBar* FBar = nullptr;
};

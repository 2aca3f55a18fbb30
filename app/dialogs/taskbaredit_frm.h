#pragma once

// The task-bar dialog: fill style and colours, border, height, dates, the five texts and their
// font, progress, lock, buffers, end shapes, end pictures and the people assigned to the bar.

#include "bareditbase.h"

class QComboBox;
class QListWidget;
class QStackedWidget;
class TDrawStylePages;
class TGanttTaskBar;
class TPeopleTab;

class TfrmTaskBarEdit : public TBarEditBase {
    Q_OBJECT
public:
    explicit TfrmTaskBarEdit(QWidget* AOwner);
    ~TfrmTaskBarEdit() override;

    void ShowData(TGanttTaskBar* ABar);
    void AssignValue(TGanttTaskBar* ABar);
    TGanttTaskBar* Bar() const { return FBar; }

    // "Facade": the draw style chooses one of five colour pages.
    TDrawStylePages* DrawStyle;
    // "Data".
    TSpinEdit* SpinEdit_Progress;
    TColorSwatch* spdProgressColor;
    TSpinEdit* SpinEdit_BufferLeft;
    TSpinEdit* SpinEdit_BufferRight;
    // "Shape".
    QListWidget* ListBox_StartShape;
    QListWidget* ListBox_EndShape;
    TColorSwatch* spdStartShapeColor;
    TColorSwatch* spdEndShapeColor;
    QComboBox* ComboBox_StartShapeAlign;
    QComboBox* ComboBox_EndShapeAlign;
    // "Bild".
    TPicturePreview* Image_Start;
    TPicturePreview* Image_End;
    // "Human": nil until the people tab is built.
    TPeopleTab* People = nullptr;

private:
    TGanttTaskBar* FBar = nullptr;
    int FShownBufferLeft = 0;
    int FShownBufferRight = 0;
};

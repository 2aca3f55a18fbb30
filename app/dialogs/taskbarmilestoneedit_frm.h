#pragma once

// The dialog of a task bar drawn as a milestone mark: its colour and the five bar texts with
// their font. Nothing else of the bar is shown or changed.

#include "bartextpositions.h"
#include "dlgcontrols.h"

class TGanttTaskBar;

class TfrmTaskBarMileStoneEdit : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmTaskBarMileStoneEdit(QWidget* AOwner);
    void ShowData(TGanttTaskBar* ABar);
    void AssignValue(TGanttTaskBar* ABar);

    TColorSwatch* spdMileStoneTaskBarColor;
    TBarTextPositions* TextPositions;
    TFontPreview* UI_font;

private:
    TGanttTaskBar* FBar = nullptr;
};

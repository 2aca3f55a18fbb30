#pragma once

// What the bar dialogs share: the page control, the appearance page with colour, lock,
// height, border and the two date pickers, and the text page with the five bar texts and
// their font. Each bar dialog adds its own pages and values.

#include "bartextpositions.h"
#include "dlgcontrols.h"

class QCheckBox;
class QFormLayout;
class QTabWidget;
class TGanttBaseBar;

class TBarEditBase : public TPropertyDialog {
    Q_OBJECT
public:
    struct TParts {
        bool ColorGroup = true;    // "Layout" group with the colour swatch and "Locked"
        bool Dates = true;         // start and end pickers
        bool TextFlags = false;    // "Task Name" and "Dauer" boxes on the text page
    };
    TBarEditBase(QWidget* AOwner, TResId ACaption, const TParts& AParts);

    QTabWidget* PageControl1;
    QWidget* TabFacade;
    QWidget* TabText;
    QFormLayout* FacadeForm;
    // Nil when the dialog has no colour group.
    TColorSwatch* spdColor = nullptr;
    QCheckBox* CheckBox_Locked;
    TSpinEdit* SpinEdit_Height;
    QCheckBox* CheckBox_Border;
    TSpinEdit* SpinEdit_BorderWidth;
    TColorSwatch* spdBorderColor;
    // Nil without dates.
    TDateEdit* DateTimePicker_Start = nullptr;
    TDateEdit* DateTimePicker_End = nullptr;
    TBarTextPositions* TextPositions;
    TFontPreview* UI_font;

protected:
    // Fills the shared controls from the bar.
    void ShowBase(const TGanttBaseBar* ABar);
    // Writes Locked, Height, Color (with a colour group), Border, BorderWidth, BorderColor, the
    // five texts and the text font.
    void AssignBase(TGanttBaseBar* ABar) const;
    // Writes the dates: only a day the user changed, each keeping its time of day; a locked
    // bar keeps its dates.
    void AssignDates(TGanttBaseBar* ABar) const;
    bool CheckInput() override;
};

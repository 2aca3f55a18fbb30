#pragma once

// The dialog of the chart's row-number column: header caption, cell and header colours,
// width, alignments, header and row-number fonts.

#include "dlgcontrols.h"

class QComboBox;
class QLineEdit;
class TCustomGanttChart;

class TfrmCol_IndicatorColumnEdit : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmCol_IndicatorColumnEdit(QWidget* AOwner);

    void ShowData(TCustomGanttChart* AGanttChart);
    // True when the column changed.
    bool AssignValue(TCustomGanttChart* AGanttChart);

    QLineEdit* Edit1;
    TColorSwatch* spdColor2;
    TColorSwatch* spdColor1;
    TSpinEdit* SpinEdit1;
    QComboBox* ComboBox_HorzAlignment;
    QComboBox* ComboBox_VertAlignment;
    TFontPreview* UI_font;
    TFontPreview* Row_Font;
};

#pragma once

// The draw style of a task bar as the task-bar and chart options dialogs edit it: the list
// "Solid", "GradientHorizontal", "GradientVertical", "Pattern", "3D" and one page of colours
// per entry. Every swatch is filled from the current values, so that switching the style
// without picking colours writes the colours the bar has.

#include <QWidget>
#include <algorithm>

#include "canvas.h"
#include "colors.h"
#include "ganttconsts.h"

class QComboBox;
class QTabWidget;
class TColorSwatch;
class TPropertyDialog;

class TDrawStylePages : public QWidget {
    Q_OBJECT
public:
    TDrawStylePages(QWidget* AParent, TPropertyDialog* ADialog);

    QComboBox* ComboBox_DrawStyle;
    QTabWidget* PageControl_Colors;
    TColorSwatch* spdSolidColor;
    TColorSwatch* spdGradientHStart;
    TColorSwatch* spdGradientHEnd;
    TColorSwatch* spdGradientVStart;
    TColorSwatch* spdGradientVEnd;
    TColorSwatch* spdPatternColor;
    TColorSwatch* spdPatternPatternColor;
    QComboBox* ComboBox_Pattern;
    TColorSwatch* spd3DColor;

    // AOptions: the fill of a task bar or of the chart's default task-bar options; AColor: the
    // bar's colour.
    void ShowData(const TBarDrawOptions& AOptions, TColor AColor);
    // Writes the chosen style and only its colours; AColor takes the colour of the solid,
    // pattern and 3D styles.
    void AssignTo(TBarDrawOptions& AOptions, TColor& AColor) const;

    // The list entry of a draw style.
    static int StyleItem(TGanttBarDrawStyle AStyle, TGradientDirection ADirection);
    int Item() const;

private:
    void ShowStyle(int AItem, TColor AColor, TColor AGradientStart, TColor AGradientEnd, TColor APatternColor,
                   TBrushStyle ABrushStyle);
    int PatternItem() const;
    static TColor SwatchColor(const TColorSwatch* ASwatch);
};

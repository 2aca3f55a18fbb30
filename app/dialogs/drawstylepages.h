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

    // AOptions: anything with the draw-style fields of a task bar (its draw options, the
    // chart's default task-bar options); AColor: the bar's colour.
    template <class TOptions>
    void ShowData(const TOptions& AOptions, TColor AColor)
    {
        ShowStyle(StyleItem(AOptions.DrawStyle, AOptions.GradientDirection), AColor, AOptions.GradientStartColor,
                  AOptions.GradientEndColor, AOptions.PatternColor, AOptions.BrushStyle);
    }
    // Writes the chosen style and only its colours; AColor takes the colour of the solid,
    // pattern and 3D styles.
    template <class TOptions>
    void AssignTo(TOptions& AOptions, TColor& AColor) const
    {
        switch (Item()) {
        case 0:
            AOptions.DrawStyle = TGanttBarDrawStyle::dsSolid;
            AColor = SwatchColor(spdSolidColor);
            break;
        case 1:
        case 2: {
            const bool vertical = Item() == 2;
            AOptions.DrawStyle = TGanttBarDrawStyle::dsGradient;
            AOptions.GradientDirection = vertical ? TGradientDirection::gdVertical : TGradientDirection::gdHorizontal;
            AOptions.GradientStartColor = SwatchColor(vertical ? spdGradientVStart : spdGradientHStart);
            AOptions.GradientEndColor = SwatchColor(vertical ? spdGradientVEnd : spdGradientHEnd);
            break;
        }
        case 3:
            AOptions.DrawStyle = TGanttBarDrawStyle::dsPattern;
            AColor = SwatchColor(spdPatternColor);
            AOptions.PatternColor = SwatchColor(spdPatternPatternColor);
            AOptions.BrushStyle = static_cast<TBrushStyle>(PatternItem());
            break;
        case 4:
            AOptions.DrawStyle = TGanttBarDrawStyle::ds3D;
            AColor = SwatchColor(spd3DColor);
            break;
        default:
            break;
        }
    }

    // The list entry of a draw style.
    static int StyleItem(TGanttBarDrawStyle AStyle, TGradientDirection ADirection);
    int Item() const;

private:
    void ShowStyle(int AItem, TColor AColor, TColor AGradientStart, TColor AGradientEnd, TColor APatternColor,
                   TBrushStyle ABrushStyle);
    int PatternItem() const;
    static TColor SwatchColor(const TColorSwatch* ASwatch);
};

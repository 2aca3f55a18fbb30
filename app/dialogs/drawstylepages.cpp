/*
 * Builds the editor for a task bar's draw style: a combo of five styles above a tab widget with
 * one page of colour swatches per style. The combo index and the tab index use the same number, 0
 * to 4. ShowData maps a stored style and gradient direction to that number and fills every swatch,
 * not only those of the chosen page. AssignTo reads the number back and writes only the fields of
 * the chosen style. The swatches are made through the owning TPropertyDialog, so they share its
 * last-picked colour.
 */
#include "drawstylepages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dlgcontrols.h"

TDrawStylePages::TDrawStylePages(QWidget* AParent, TPropertyDialog* ADialog) : QWidget(AParent)
{
    // Zero margins let the widget sit flush inside whatever page holds it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* styleRow = new QFormLayout;
    ComboBox_DrawStyle = new QComboBox(this);
    ComboBox_DrawStyle->setObjectName(QStringLiteral("ComboBox_DrawStyle"));
    // This order is the numbering that StyleItem returns, that AssignTo's cases read and that the
    // tabs below follow: 0 solid, 1 horizontal gradient, 2 vertical gradient, 3 pattern, 4 3D.
    FillCombo(ComboBox_DrawStyle, {TResId::rsDlgDrawSolid, TResId::rsDlgGradientHorizontal,
                                   TResId::rsDlgGradientVertical, TResId::rsDlgPattern, TResId::rsDlg3D});
    styleRow->addRow(ResStr(TResId::rsDlgDrawStyleColon), ComboBox_DrawStyle);
    layout->addLayout(styleRow);
    PageControl_Colors = new QTabWidget(this);
    PageControl_Colors->setObjectName(QStringLiteral("PageControl_Colors"));
    layout->addWidget(PageControl_Colors);
    // Each call appends a parentless page, which addTab reparents, and returns the form layout
    // installed on that page.
    auto page = [this](const QString& caption) {
        auto* w = new QWidget;
        PageControl_Colors->addTab(w, caption);
        return new QFormLayout(w);
    };
    // Swatches start as children of the tab widget; adding them to a form row moves them onto that
    // row's page.
    auto swatch = [&](const char* name) { return ADialog->NewSwatch(PageControl_Colors, QLatin1String(name)); };
    // One page per drawing style, captioned as the style list names it.
    QFormLayout* solid = page(ResStr(TResId::rsDlgDrawSolid));
    spdSolidColor = swatch("spdSolidColor");
    solid->addRow(ResStr(TResId::rsDlgColorColon), spdSolidColor);
    QFormLayout* gradH = page(ResStr(TResId::rsDlgGradientHorizontal));
    spdGradientHStart = swatch("spdGradientHStart");
    spdGradientHEnd = swatch("spdGradientHEnd");
    gradH->addRow(ResStr(TResId::rsDlgGradientStart), spdGradientHStart);
    gradH->addRow(ResStr(TResId::rsDlgGradientEnd), spdGradientHEnd);
    QFormLayout* gradV = page(ResStr(TResId::rsDlgGradientVertical));
    spdGradientVStart = swatch("spdGradientVStart");
    spdGradientVEnd = swatch("spdGradientVEnd");
    gradV->addRow(ResStr(TResId::rsDlgGradientStart), spdGradientVStart);
    gradV->addRow(ResStr(TResId::rsDlgGradientEnd), spdGradientVEnd);
    QFormLayout* pattern = page(ResStr(TResId::rsDlgPattern));
    spdPatternColor = swatch("spdPatternColor");
    spdPatternPatternColor = swatch("spdPatternPatternColor");
    ComboBox_Pattern = new QComboBox(PageControl_Colors);
    ComboBox_Pattern->setObjectName(QStringLiteral("ComboBox_Pattern"));
    // The item index is cast straight to TBrushStyle in AssignTo and back in ShowStyle, so this
    // list must follow the TBrushStyle ordinals.
    FillCombo(ComboBox_Pattern, {TResId::rsDlgBrushSolid, TResId::rsDlgBrushClear, TResId::rsDlgHorizontal,
                                 TResId::rsDlgVertical, TResId::rsDlgForwardDiagonal, TResId::rsDlgBackwardDiagonal,
                                 TResId::rsDlgCross, TResId::rsDlgDiagonalCross});
    pattern->addRow(ResStr(TResId::rsDlgColorColon), spdPatternColor);
    pattern->addRow(ResStr(TResId::rsDlgPatternColorColon), spdPatternPatternColor);
    pattern->addRow(ResStr(TResId::rsDlgPatternStyleColon), ComboBox_Pattern);
    QFormLayout* threeD = page(ResStr(TResId::rsDlg3D));
    spd3DColor = swatch("spd3DColor");
    threeD->addRow(ResStr(TResId::rsDlgColorColon), spd3DColor);
    // Choosing a style turns to the tab with the same index. The tabs can still be browsed on
    // their own, but AssignTo goes only by the combo.
    connect(ComboBox_DrawStyle, &QComboBox::currentIndexChanged, PageControl_Colors, &QTabWidget::setCurrentIndex);
}

void TDrawStylePages::ShowData(const TBarDrawOptions& AOptions, TColor AColor)
{
    ShowStyle(StyleItem(AOptions.DrawStyle, AOptions.GradientDirection), AColor, AOptions.GradientStartColor,
              AOptions.GradientEndColor, AOptions.PatternColor, AOptions.BrushStyle);
}

void TDrawStylePages::AssignTo(TBarDrawOptions& AOptions, TColor& AColor) const
{
    // With no selection Item() is -1, which falls to default and writes nothing.
    switch (Item()) {
    case 0:
        AOptions.DrawStyle = TGanttBarDrawStyle::dsSolid;
        // Only AColor is written; the gradient and pattern fields of AOptions keep their values.
        AColor = SwatchColor(spdSolidColor);
        break;
    case 1:
    case 2: {
        // Both gradient entries share this code; the entry number picks the direction and the page
        // whose swatches are read. AColor is left unchanged.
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
        // Relies on ComboBox_Pattern listing the brush styles in ordinal order.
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

// Example: dsGradient with gdHorizontal gives 1, and with gdVertical gives 2. Every other style
// ignores ADirection.
int TDrawStylePages::StyleItem(TGanttBarDrawStyle AStyle, TGradientDirection ADirection)
{
    switch (AStyle) {
    case TGanttBarDrawStyle::dsSolid: return 0;
    case TGanttBarDrawStyle::dsGradient: return ADirection == TGradientDirection::gdVertical ? 2 : 1;
    case TGanttBarDrawStyle::dsPattern: return 3;
    case TGanttBarDrawStyle::ds3D: return 4;
    }
    // Reached only by a value outside the enumerators listed above; it falls back to the solid
    // entry.
    return 0;
}

int TDrawStylePages::Item() const
{
    return ComboBox_DrawStyle->currentIndex();
}

int TDrawStylePages::PatternItem() const
{
    // An unselected pattern list (-1) reads as its first entry.
    return std::max(0, ComboBox_Pattern->currentIndex());
}

TColor TDrawStylePages::SwatchColor(const TColorSwatch* ASwatch)
{
    return ASwatch->Color();
}

void TDrawStylePages::ShowStyle(int AItem, TColor AColor, TColor AGradientStart, TColor AGradientEnd,
                                TColor APatternColor, TBrushStyle ABrushStyle)
{
    ComboBox_DrawStyle->setCurrentIndex(AItem);
    PageControl_Colors->setCurrentIndex(AItem);
    // All three single-colour pages show the bar's colour, so switching among solid, pattern and
    // 3D keeps it.
    for (TColorSwatch* s : {spdSolidColor, spdPatternColor, spd3DColor})
        s->SetColor(AColor);
    // Both gradient directions get the same start and end colours, so switching the direction
    // keeps them.
    spdGradientHStart->SetColor(AGradientStart);
    spdGradientVStart->SetColor(AGradientStart);
    spdGradientHEnd->SetColor(AGradientEnd);
    spdGradientVEnd->SetColor(AGradientEnd);
    spdPatternPatternColor->SetColor(APatternColor);
    // The brush style's ordinal is used as the list index, matching the order of ComboBox_Pattern.
    ComboBox_Pattern->setCurrentIndex(static_cast<int>(ABrushStyle));
}

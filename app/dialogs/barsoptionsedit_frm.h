#pragma once

// The chart options dialog ("Standardeinstellungen"): the chart's colours, hot and selection
// colours, the critical-path marking, the default cell, the grid lines, the splitter, and the
// look with which new bars of every kind are made. The AOA arrow options sit on a page that is
// not shown and go back as they came.

#include <array>

#include "dlgcontrols.h"
#include "ganttconsts.h"

class QCheckBox;
class QComboBox;
class QTabWidget;
class TBarTextPositions;
class TDrawStylePages;
class TGanttChart;

class TfrmBarsOptionsEdit : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmBarsOptionsEdit(QWidget* AOwner);

    // Fills every control from the chart; ShowData is empty.
    void ShowData2(TGanttChart* AGanttChart);
    void ShowData(TGanttChart*) {}
    // Writes every control back, repainting once.
    void AssignValue(TGanttChart* AGanttChart);

    // The pen style of a critical-path list entry and back: "Clear", "Dash", "Dot", "DashDot",
    // "DashDotDot", "InsideFrame", "Solid"; -1 for a style without an entry.
    static TPenStyle PenStyleOfItem(int AItem);
    static int ItemOfPenStyle(TPenStyle AStyle);

    // The border of one bar kind.
    struct TBorder {
        QCheckBox* Show = nullptr;
        TColorSwatch* Color = nullptr;
        TSpinEdit* Width = nullptr;
    };

    QTabWidget* PageControl1;
    // Gantt
    TColorSwatch* spdColor3;
    TColorSwatch* spdColorHot;
    TColorSwatch* spdColorHotDarker;
    TColorSwatch* spdSelected;
    TColorSwatch* sbSelectionRangeColor;
    TColorSwatch* spdCriticalPathColor;
    QCheckBox* cbVisible;
    QComboBox* CBoxPenStyle;
    QCheckBox* CBUpdateCriticalPath;
    TFontPreview* GanttDefaultCellOptions_UI_font;
    TColorSwatch* spdDefaultCellOptionsColor;
    TColorSwatch* sbGridlineColor;
    TColorSwatch* sbGridlineBorderColor;
    TColorSwatch* sbGridProgressSplitlineColor;
    TColorSwatch* sbGridlineSoftColor;
    QCheckBox* cbDrawGridlinesSoft;
    TColorSwatch* SpeedButton13; // splitter colour
    TColorSwatch* SpeedButton12; // splitter hot colour
    TColorSwatch* SpeedButton11; // dot colour
    TColorSwatch* SpeedButton10; // hot dot colour
    TSpinEdit* SpinEdit6;        // splitter width
    // Task bar
    TDrawStylePages* cbDrawStyle;
    TBorder TaskBorder;
    TColorSwatch* sbProgressColor;
    TColorSwatch* spdFMileStoneTaskBarColor;
    TBarTextPositions* TaskTexts;
    // Image, milestone, progress and summary bars
    TColorSwatch* spdDefaultImageBarOptionscolor;
    TBorder ImageBorder;
    TColorSwatch* SpeedButton1;
    TBorder MileStoneBorder;
    TColorSwatch* SpeedButton4;
    TBorder ProgressBorder;
    TColorSwatch* SpeedButton6;
    TBorder SummaryBorder;
    TBarTextPositions* SummaryTexts;
    // Text bar
    TColorSwatch* SpeedButton8;
    QCheckBox* cbTransparent;
    TBorder TextBorder;
    TFontPreview* DefaultTextBarOptions_Titlefont;
    QCheckBox* cbShowTitle;
    TFontPreview* DefaultTextBarOptions_UI_font;
    // The AOA page, not shown
    QWidget* TabAOA;
    TFontPreview* DefaultAOABarOptions_TaskName_font;
    QCheckBox* cbShowTaskName;
    TFontPreview* DefaultAOABarOptions_Number_font;

private:
    QWidget* NewPage(TResId ACaption);
    TColorSwatch* Swatch(QWidget* AParent, const char* AName);
};

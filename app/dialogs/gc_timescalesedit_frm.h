#pragma once

// The time-scale dialogs: the list of the chart's bands (last band on top) with the selected
// band's settings and the chart-wide time-axis settings, and the small dialog that adds a band.
// The tool-bar buttons (add, delete, up, down, apply) change the chart at once; the opener
// keeps the settings as they were, for Cancel and for the undo entry.

#include "dlgcontrols.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class TGanttChart;
class TGanttTimeScales;

class TfrmGC_TimeScalesEdit_Add : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmGC_TimeScalesEdit_Add(QWidget* AOwner);
    QComboBox* ComboBox1; // time mode
    QComboBox* ComboBox2; // time format
};

class TfrmGC_TimeScalesEdit : public TPropertyDialog {
    Q_OBJECT
public:
    TfrmGC_TimeScalesEdit(QWidget* AOwner, TGanttChart* AChart);

    // The bands come from ATimeScales, the chart-wide values from the chart.
    void ShowData(TGanttTimeScales* ATimeScales);

    // The tool bar's actions.
    void Add();
    void Delete();
    void Up();
    void Down();
    // Writes the band's controls into the selected band and the chart-wide controls into the
    // views; nothing without a selected band.
    void Apply();
    // The band a list row shows: the rows run from the last band to the first.
    int BandOfRow(int ARow) const;

    QListWidget* ListBox1;
    QComboBox* ComboBox1; // time format
    QComboBox* ComboBox2; // time mode, shown only
    TSpinEdit* seHeight;
    TColorSwatch* spdColor2;
    QCheckBox* CheckBox1; // visible
    TFontPreview* UI_font;
    QComboBox* ComboBox3; // Gantt day space
    QComboBox* ComboBox5; // AOA day space
    QComboBox* ComboBox4; // cell width
    QCheckBox* CheckBox2; // Gantt time scale at the bottom
    QCheckBox* CheckBox4; // AOA time scale at the bottom
    QCheckBox* CheckBox3; // fixed scroll range
    QToolButton* AddSpeedButton;
    QToolButton* DeleteSpeedButton;
    QToolButton* UpSpeedButton;
    QToolButton* DownSpeedButton;
    QToolButton* OKSpeedButton;

private:
    void SelectRow(int ARow);
    TGanttChart* FChart;
    TGanttTimeScales* FTimeScales = nullptr;
    int FSelectedIndex = -1;
};

// Fills a list with the time formats, entry i = format ordinal i (the last format has none).
void FillTimeFormats(QComboBox* ACombo);
// Fills a list with the time modes, entry i = mode ordinal i.
void FillTimeModes(QComboBox* ACombo);

#pragma once

// The column dialog family: one dialog per column kind, sharing the header, flag, menu,
// alignment, kind and header-picture settings; the cell tab edits the settings of the
// column's cell editor for the kind the dialog was made for.

#include <QCheckBox>
#include <array>
#include <functional>

#include "dlgcontrols.h"
#include "ganttconsts.h"

class QComboBox;
class QLineEdit;
class TColItemList;
class TGanttColumn;
class TIndicatorItem;
class TImageList;
class TRegistryIniFile;
class QPushButton;

class TfrmCol_Edit : public TPropertyDialog {
    Q_OBJECT
public:
    TfrmCol_Edit(QWidget* AOwner, TGanttColumnEditorType AKind);

    TGanttColumnEditorType Kind() const { return FKind; }
    // Members captioned with the column's own caption rather than their kind's name.
    static bool CaptionedByColumn(TGanttColumnEditorType AKind);

    void ShowData(TGanttColumn* AColumn);
    // Writes every control back; a change of kind replaces the cell editor after the cell-tab
    // settings went to the old one, so those are discarded.
    void AssignValue(TGanttColumn* AColumn);
    // True when AssignValue would change the column (its cell editor included).
    bool Changes(const TGanttColumn* AColumn) const;

    // Facade
    QLineEdit* Edit1;
    TColorSwatch* spdColor2;
    TSpinEdit* SpinEdit1;
    QComboBox* ComboBox_HorzAlignment;
    QComboBox* ComboBox_VertAlignment;
    QComboBox* ComboBox1;
    QComboBox* ComboBox_DefaultCellHorizontal;
    QComboBox* ComboBox_DefaultCellVertical;
    QCheckBox* CheckBoxFixedTillHere;
    QCheckBox* CheckBoxFilter;
    QCheckBox* CheckBoxSort;
    TFontPreview* UI_font;
    QCheckBox* CheckBox3; // Edit Title
    QCheckBox* CheckBox4; // Resize
    QCheckBox* CheckBox5; // Auto Width
    QCheckBox* CheckBox1; // Print
    QCheckBox* CheckBox2; // Visible
    // Header picture
    TPicturePreview* Image1;
    QComboBox* ComboBox_HeaderGlyphHorz;
    QComboBox* ComboBox_HeaderGlyphVert;
    // Cell tab; only the controls of the dialog's kind exist, the others stay null.
    QCheckBox* CheckBoxCellEditorAutoComplete = nullptr;
    QLineEdit* Edit2 = nullptr; // button caption; the combo item's text; the indicator's caption
    QComboBox* ComboBoxScrollBars = nullptr;
    QComboBox* ComboBoxDateFormat = nullptr;
    QComboBox* ComboBoxKind = nullptr;
    QCheckBox* CheckBoxHandleTaskBars = nullptr;
    QCheckBox* CheckBoxShowCalWeeks = nullptr;
    QCheckBox* CheckBoxAsWorkingTime = nullptr;
    std::array<QCheckBox*, 10> IncludeBarBoxes{};
    QLineEdit* Edit_MaxValue = nullptr;
    QLineEdit* Edit_MinValue = nullptr;
    QLineEdit* EditCurrencyEdit = nullptr;
    // Combo box and indicator: the item list. The combo box's items are a working copy written
    // on OK; the indicators are changed in the column at once.
    TColItemList* ItemList = nullptr;
    QComboBox* ComboBoxDrawStyle = nullptr;
    QCheckBox* CheckBoxDefaultVisible = nullptr;
    QCheckBox* CheckBoxDrawVerticalLines = nullptr;
    QCheckBox* CheckBoxShowInactiveGlyph = nullptr;
    TPicturePreview* Image3 = nullptr; // the indicator's picture
    TPicturePreview* Image4 = nullptr; // its inactive picture
    // Image combo: the button that opens the image list editor on the shared image list, and
    // where that editor keeps its settings. The texts pair with the pictures by position.
    QPushButton* Button_ImageList = nullptr;
    TImageList* SharedImages = nullptr;
    TRegistryIniFile* ImageListIni = nullptr;
    void Button_ImageListClick();
    // True once the image list editor wrote to the shared image list (not undone by Cancel).
    bool ImagesApplied() const { return FImagesApplied; }

protected:
    // The spin-edit bounds must be whole numbers: refused with "This column cannot be
    // converted!" before anything is written.
    bool CheckInput() override;

private:
    void BuildCellTab(QWidget* APage);
    void BuildItemList(QWidget* APage, QLayout* ALayout);
    // Indicator: the list refilled from the column, entry 0 selected and shown.
    void FillIndicatorList();
    // The indicator being edited, or nil.
    TIndicatorItem* EditedIndicator() const;
    void ShowIndicator(int AIndex);
    void ChangeIndicators(const std::function<void()>& AChange);
    bool PictureChanged(const TGanttColumn* AColumn) const;

    TGanttColumnEditorType FKind;
    bool FPictureTouched = false;
    bool FImagesApplied = false;
    // The column ShowData showed (the indicator handlers work on it).
    TGanttColumn* FColumn = nullptr;
};

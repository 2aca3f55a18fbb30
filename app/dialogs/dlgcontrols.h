#pragma once

// What the property dialogs are built from: the shared editors (editcontrols.h), the field
// ranges, rows of fields and buttons, and the dialog frame with the OK and Cancel row.

#include <QDialog>
#include <QStyle>
#include <initializer_list>
#include <optional>

#include "editcontrols.h"
#include "ganttresources.h"
#include "standarddialogs.h"

class TUndoCaption;

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QTabWidget;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The ranges of the dialogs' pixel fields: what the painters can honour.
namespace FieldRange {
constexpr int BarHeightMin = 1, BarHeightMax = 500;
constexpr int BorderWidthMin = 0, BorderWidthMax = 50;
// A text bar of width 0 takes the width of its dates.
constexpr int TextBarWidthMin = 0, TextBarWidthMax = 10000;
constexpr int ColumnWidthMin = 0, ColumnWidthMax = 10000;
// The row-number column stays wide enough to be pressed, so that its dialog can be reached.
constexpr int RowNumberWidthMin = 10, RowNumberWidthMax = 1000;
constexpr int SplitterWidthMin = 1, SplitterWidthMax = 100;
constexpr int BandHeightMin = 1, BandHeightMax = 500;
constexpr int RowHeightMin = 1, RowHeightMax = 1000;
} // namespace FieldRange

// Refuses OK: tells that the field named ALabel needs ANeed (an interface text with "%s" for
// the field) and puts the keyboard into AField. Returns false, for CheckInput.
bool RefuseField(QWidget* AField, const QString& ALabel, TResId ANeed);

// --- Rows of fields and buttons ---------------------------------------------------------------
// A field followed by the label "Pixel".
QHBoxLayout* PixelRow(QWidget* AParent, QWidget* AField);
// A push button named AName appended to ARow.
QPushButton* AddButton(QWidget* AParent, QBoxLayout* ARow, const char* AName, const QString& ACaption);
// A flat tool button named AName with a standard picture and the hint AHint, appended to ARow.
QToolButton* AddToolButton(QWidget* AParent, QBoxLayout* ARow, const char* AName, QStyle::StandardPixmap APicture,
                           const QString& AHint);
// The add, delete, up and down buttons of a list ("AddSpeedButton" ...), appended to ARow.
struct TListButtons {
    QToolButton* Add;
    QToolButton* Delete;
    QToolButton* Up;
    QToolButton* Down;
};
TListButtons AddListButtons(QWidget* AParent, QBoxLayout* ARow);
// A check box named AName.
QCheckBox* NewCheck(QWidget* AParent, const char* AName, TResId ACaption);

// --- Combo boxes of words ---------------------------------------------------------------------
// Clears the combo, adds the texts in order (item index = enumeration ordinal) and selects 0.
void FillCombo(QComboBox* ACombo, std::initializer_list<TResId> AItems);

// --- The dialog frame -----------------------------------------------------------------------
// A modal property dialog: title bar with only the close box, the content above a white
// panel with OK (default) and Cancel at its right. OK first asks CheckInput, which shows its
// own message and keeps the dialog open by returning false. Escape does not close it.
class TPropertyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyDialog(QWidget* AOwner);

    // The area above the button panel.
    QWidget* Content() const { return FContent; }
    QVBoxLayout* ContentLayout() const { return FContentLayout; }
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // Presses OK: checks the input, then closes with mrOk; false when refused.
    bool PressOK();
    // The colour last chosen in this dialog's colour dialog.
    TColor* LastPickedColor() { return &FLastPickedColor; }
    // A page of the dialog's page control (made with the first page).
    QWidget* AddPage(const QString& ACaption);
    // A swatch of this dialog with the given object name.
    TColorSwatch* NewSwatch(QWidget* AParent, const QString& AName);
    // The title, an interface text.
    void SetTitle(TResId AId);
    // The caption of the undo entry of the dialog's changes: its title, in the language shown
    // whenever the caption is read.
    TUndoCaption UndoCaption() const;

protected:
    virtual bool CheckInput() { return true; }
    // Refuses with the message when any of the date edits holds no date.
    bool CheckDates(std::initializer_list<const TDateEdit*> AEdits);
    void keyPressEvent(QKeyEvent* AEvent) override;
    // Every text field of the dialog keeps only what a project can store (KeepTextsStorable).
    void showEvent(QShowEvent* AEvent) override;

private:
    QWidget* FContent;
    QVBoxLayout* FContentLayout;
    QTabWidget* FPages = nullptr;
    TColor FLastPickedColor = clBlack;
    std::optional<TResId> FTitleId;
};

#pragma once

// The small editors every property dialog is built from: the colour swatch, the font preview
// with its button, the picture preview with load and delete, the whole-number spin edit, the
// date edit that refuses unreadable dates, and the frame with the OK and Cancel row. The
// standard dialogs they open (colour, font, picture file) go through replaceable hooks, so
// that tests choose without a modal window.

#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QDateEdit>
#include <QStyle>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <optional>

#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "ganttresources.h"
#include "picture.h"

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

// --- Standard dialogs, replaceable by tests -------------------------------------------------
struct TStandardDialogs {
    // Runs the colour dialog starting at AColor; true and the chosen colour on OK.
    std::function<bool(QWidget* AParent, TColor& AColor)> PickColor;
    // Runs the font dialog preset with AFont; true and the chosen font on OK.
    std::function<bool(QWidget* AParent, TFont& AFont)> PickFont;
    // Runs the open-picture dialog; true and the file name on OK.
    std::function<bool(QWidget* AParent, QString& AFileName)> PickPictureFile;
};
// The hooks in use (Qt's dialogs by default).
TStandardDialogs& StandardDialogs();
// Installs hooks for the lifetime of the guard (tests).
class TStandardDialogsGuard {
public:
    explicit TStandardDialogsGuard(const TStandardDialogs& AHooks);
    ~TStandardDialogsGuard();
    TStandardDialogsGuard(const TStandardDialogsGuard&) = delete;
    TStandardDialogsGuard& operator=(const TStandardDialogsGuard&) = delete;

private:
    TStandardDialogs FPrevious;
};

// A TFont from the face, size and style Qt's font dialog returns; colour, charset, pitch and
// quality are kept from ABase.
TFont FontFromQFont(const QFont& AFont, const TFont& ABase);

// --- Colour swatch --------------------------------------------------------------------------
// A button whose 16 x 16 glyph shows the colour in its inner square (2,2)-(14,14). The colour
// (system colours included) is the swatch's value; a click runs the colour dialog and takes
// the chosen colour. Swatches of one dialog share the dialog's last chosen colour as the
// dialog's start (black the first time) unless they are preset with their own colour.
class TColorSwatch : public QToolButton {
    Q_OBJECT
public:
    // ALastPicked: the colour the dialog's colour dialog last returned, shared by the swatches
    // of one dialog; nullptr presets the dialog with the swatch's own colour.
    TColorSwatch(QWidget* AParent, TColor* ALastPicked);

    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);
    // Runs the colour dialog as a click does; true when a colour was taken.
    bool PickColor();
    // The glyph as painted.
    const QImage& Glyph() const { return FGlyph; }

signals:
    void ColorChanged(TColor AColor);

private:
    TColor FColor = clBlack;
    TColor* FLastPicked;
    QImage FGlyph;
};

// --- Font preview ---------------------------------------------------------------------------
// The product name shown in the working copy of one font of the object, and the button that
// edits it through the font dialog. Fonts are copied by value.
class TFontPreview : public QLabel {
    Q_OBJECT
public:
    explicit TFontPreview(QWidget* AParent);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& AFont);
    // Runs the font dialog preset with the preview's font; true when a font was taken.
    bool PickFont();

private:
    TFont FFont;
};

// A group with a preview and its "Schriftart" button; the preview is named APreviewName.
QGroupBox* MakeFontGroup(QWidget* AParent, const QString& ACaption, const QString& APreviewName,
                         TFontPreview*& APreview);

// --- Picture preview ------------------------------------------------------------------------
// A picture in a scroll box inside a group box, with a load and a delete button. A picture that
// fits the box fills it; a larger one keeps its natural size at the top left and scrolls.
class TPicturePreview : public QWidget {
    Q_OBJECT
public:
    TPicturePreview(QWidget* AParent, const QString& ACaption);

    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& APicture);
    // Loads a file; a file that cannot be read leaves the picture and shows a message.
    bool LoadFromFile(const QString& AFileName);
    void Clear();
    // Whether the picture is drawn filling the box (it fits) or at its natural size.
    bool FillsBox() const { return FFills; }

    QGroupBox* Group;
    QScrollArea* ScrollBox;
    QLabel* Image;
    QPushButton* LoadButton;
    QPushButton* DeleteButton;

signals:
    // The user loaded a picture (confirmed and readable) or deleted it with the buttons.
    void UserChanged();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Fit();
    TPicture FPicture;
    bool FFills = false;
};

// --- Spin edit ------------------------------------------------------------------------------
// A whole-number field. Equal bounds mean no bounds. A text that is not a whole number reads
// as the minimum; values are clamped into the range. Keys that cannot be part of a whole
// number are not taken; a number typed beyond a bound is taken and becomes the bound when the
// field is left ("150" in 0..100 gives 100, not 15).
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    TSpinEdit(QWidget* AParent, int AMinValue = 0, int AMaxValue = 0);
    int MinValue() const { return FMinValue; }
    int MaxValue() const { return FMaxValue; }
    // The value the field's text stands for.
    int Value() const;
    void SetValue(int AValue);

protected:
    QValidator::State validate(QString& AText, int& APos) const override;
    void fixup(QString& AText) const override;

private:
    int FMinValue;
    int FMaxValue;
};

// --- Date edit ------------------------------------------------------------------------------
// A date picker (with a drop-down calendar showing week numbers) that shows a date of the
// model and says whether the user changed it; text that is no date makes it invalid.
class TDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* AParent);
    // Shows the day of ADate and remembers the whole value.
    void ShowDate(TDateTime ADate);
    // The day shown, as midnight.
    TDateTime Date() const;
    void SetDay(TDateTime ADate);
    // The value to write back: the shown value as given when the day was not changed, else the
    // chosen day with the shown value's time of day, so that a date never loses its time.
    TDateTime ResultDate() const;
    bool DayChanged() const;
    // False while the text is not a readable date.
    bool Valid() const;

private:
    TDateTime FShown = 0;
};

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

private:
    QWidget* FContent;
    QVBoxLayout* FContentLayout;
    QTabWidget* FPages = nullptr;
    TColor FLastPickedColor = clBlack;
    std::optional<TResId> FTitleId;
};

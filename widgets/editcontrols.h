#pragma once

// The small editors the property dialogs and the page setup are built from: the colour
// swatch, the font preview with its button, the picture preview with load and delete, the
// whole-number spin edit, the date edit that refuses unreadable dates, and the OK and Cancel
// row. The standard dialogs they open go through the standard-dialogs service.

#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "picture.h"
#include "picturecache.h"

class QBoxLayout;
class QGroupBox;
class QPushButton;
class QScrollArea;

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
    // The user took a colour in the colour dialog (after ColorChanged).
    void ColorPicked(TColor AColor);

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
// fits the box fills it, and so does one larger than a picture is held at; a larger one keeps
// its natural size at the top left and scrolls. With KeepAspect set, every picture is scaled
// into the box with its aspect kept, centred. The box stays empty until the picture is decoded
// on a worker; a file loaded is told a picture without decoding it.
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
    void SetKeepAspect(bool AOn);

    QGroupBox* Group;
    QScrollArea* ScrollBox;
    QLabel* Image;
    QPushButton* LoadButton;
    QPushButton* DeleteButton;

signals:
    // The user loaded a picture (confirmed and readable) or deleted it with the buttons.
    void UserChanged();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Fit();
    void ShowImage();
    TPicture FPicture;
    QSize FShownSize;  // the size the picture is drawn at in the box
    bool FFills = false;
    bool FKeepAspect = false;
    TPicturesShown FShown{[this] { ShowImage(); }};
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

// --- OK and Cancel ---------------------------------------------------------------------------
// OK (the default button, named "btnOK") and Cancel ("btnCancel") at the right end of ARow;
// the caller connects them.
struct TOkCancelButtons {
    QPushButton* OK;
    QPushButton* Cancel;
};
TOkCancelButtons AddOkCancelButtons(QWidget* AParent, QBoxLayout* ARow);

// --- Texts a project can store ---------------------------------------------------------------
// From now on, the line edits, memos and table cells of AWindow turn a character that a project
// file cannot hold (see storabletext.h) into U+FFFD as soon as it is typed or pasted, so that
// what a dialog shows is what it stores; what they hold already is changed so now. A window's
// editors are guarded once, however often this runs.
void KeepTextsStorable(QWidget* AWindow);

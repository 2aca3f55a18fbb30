#pragma once

// Small in-place editor controls of the grid: a duration edit with a unit word and up and
// down buttons, an amount edit that limits its decimals, and a combo box that draws a
// picture before each item.
//
// The duration and the amount edit read numbers typed with "." or "," as the decimal
// separator; a text they cannot read marks the control invalid (red text and a tool tip)
// instead of being taken as 0 or dropped silently.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "ganttrows.h"

class QToolButton;
class TImageList;

class TGanttDurationSpin : public QWidget {
    Q_OBJECT
public:
    explicit TGanttDurationSpin(QWidget* AOwner = nullptr);

    // Rounded to two decimals, never below 0; setting it rewrites the text.
    double Value() const { return FValue; }
    void SetValue(double AValue);
    TSpinDurationMode DurationMode() const { return FDurationMode; }
    // Re-reads the typed value and rewrites the text in the new unit.
    void SetDurationMode(TSpinDurationMode Value);
    // The value in the locale's number format, a blank and the unit word (singular up to 1).
    QString Text() const;
    // The unit words, plural and singular (the language's texts by default).
    QString HoursString, DaysString, WeeksString;
    QString HourString, DayString, WeekString;
    // Sends the character to the inner edit as typed and reads the value.
    void SetChar(QChar AChar);
    // False while the typed text holds no number, a negative one or one it cannot read.
    bool Valid() const { return FValid; }
    QLineEdit* Edit() const { return FEdit; }
    QToolButton* UpButton() const { return FUpButton; }
    QToolButton* DownButton() const { return FDownButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The digits, "," and "." of the inner edit's text, read as the value; without a number,
    // or after a minus sign, the value stays as it was and the text is marked invalid.
    void ReadValue();
    void WriteText();
    void SetValid(bool AValid);
    // Two typed letters that begin a unit word switch to that unit.
    bool UnitByTyping(QChar AKey);
    void Layout();

    QString lastTwoCh;
    QChar LastKey = QLatin1Char('?');
    QToolButton* FUpButton;
    QToolButton* FDownButton;
    double FValue = 0;
    TSpinDurationMode FDurationMode = TSpinDurationMode::dmDays;
    QLineEdit* FEdit;
    bool FValid = true;
};

class TGanttCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TGanttCurrencyEdit(QWidget* AOwner = nullptr);

    // The most decimals typed in; 0 for no limit.
    int Digits() const { return FDigits; }
    void SetDigits(int Value) { FDigits = Value; }
    // The amount the text stands for, "." or "," as the separator; 0 for a text that is no
    // number (ReadValue tells which). Setting it writes the shortest form of the number.
    double Value() const;
    bool ReadValue(double& AValue) const;
    void SetValue(double AValue);
    // False while the text is not empty and no number (a pasted text, say).
    bool Valid() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether a typed character may go into the text.
    bool KeyAccepted(QChar AKey) const;
    void ShowValidity();

    int FDigits = 2;
};

class TGanttImageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TGanttImageComboBox(QWidget* AOwner = nullptr);

    // Referenced, not owned; setting it makes the items as high as a picture plus 2.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value) { FShowCaptions = Value; update(); }
    // The text and the item with that text (none when absent).
    void SetText(const QString& AText);

private:
    TImageList* FImages = nullptr;
    bool FShowCaptions = true;
};

#pragma once

// A flat push button of the chart component, as the print dialogs use it: an outer panel
// whose 1-pixel rim is the border, an inner face, a picture and a caption. It shows a
// normal, a hot (mouse over or input focus) and a pressed colour, a latched Down state and a
// greyed disabled state, and emits Click on a mouse release after a press on it, or on Enter.

#include <QWidget>

#include "colors.h"
#include "fonts.h"
#include "picture.h"

class QLabel;

// Fills the widget's background in the colour, the way a panel of that colour looks.
void SetPanelColor(QWidget* AWidget, TColor AColor);

class TGanttFlatButton : public QWidget {
    Q_OBJECT
public:
    explicit TGanttFlatButton(QWidget* AOwner = nullptr);

    // Face colours: normal, hot, and pressed or down.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ColorHot() const { return FColorHot; }
    void SetColorHot(TColor Value) { FColorHot = Value; }
    TColor ColorDown() const { return FColorDown; }
    void SetColorDown(TColor Value) { FColorDown = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(TColor Value) { FBorderColorHot = Value; }

    // Shown left of the caption, at its own size; copied.
    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& Value);
    // The class name until a dialog sets it.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);

    // Latched: the face shows ColorDown while the button is not hot.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // A disabled button is grey and ignores the mouse and keys.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    bool IsHot() const { return FIsHot; }
    // The face, and the picture and caption on it.
    QWidget* InnerPanel() const { return FInnerPanel; }
    QLabel* Image() const { return FImage; }
    QLabel* Label() const { return FLabel; }
    // The face colour shown now.
    TColor FaceColor() const;

signals:
    void Click();
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetHot(bool AHot);
    void Press();
    void Release();
    // Colours and the places of picture and caption, after every change of state.
    void UpdateLook();

    TColor FBorderColor = 0xD2D5DB;
    TColor FBorderColorHot = 0x6767BC;
    TPicture FPicture;
    bool FIsHot = false;
    TColor FColor = 0xFFFFFF;
    TColor FColorHot = 0x9F9FD5;
    TColor FColorDown = 0x6767BC;
    QWidget* FInnerPanel;
    QLabel* FImage;
    QLabel* FLabel;
    QString FCaption;
    TFont FFont;
    bool FDown = false;
    bool FTabStop = true;
    bool FEnabled = true;
    bool FDownPressed = false;
};

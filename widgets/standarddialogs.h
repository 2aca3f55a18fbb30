#pragma once

// The standard dialogs the editors open (colour, font, picture file), replaceable by tests.

#include <QString>
#include <functional>

#include "colors.h"
#include "fonts.h"

class QWidget;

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

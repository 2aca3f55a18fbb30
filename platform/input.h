#pragma once

// Mouse and keyboard state as the chart's input handlers see it: the modifier-and-button
// set, the pressed button and virtual key codes, converted from Qt's events in one place.

#include <Qt>

#include "sets.h"

enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual key codes of the keys the chart handles.
namespace VK {
constexpr int BACK = 0x08, TAB = 0x09, RETURN = 0x0D, SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12,
              ESCAPE = 0x1B, SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23, HOME = 0x24,
              LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, INSERT = 0x2D, DELETE_ = 0x2E,
              F2 = 0x71;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                             bool doubleClick = false);
TMouseButton MouseButtonFromQt(Qt::MouseButton button);
// The virtual key code of a Qt key (letters and digits map to their upper-case ASCII code);
// 0 for keys without one.
int VirtualKeyFromQt(int qtKey);

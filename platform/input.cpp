/*
 * Converts Qt's modifier flags, mouse buttons and key codes into the chart's shift set, its button
 * enum and Windows-style virtual key codes, each by a fixed mapping with no state.
 */
#include "input.h"

// Each flag is tested on its own, so several items can be set together. The Meta modifier and
// other buttons have no item and are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(TShiftStateItem::ssShift);
    if (modifiers & Qt::AltModifier)
        s.Include(TShiftStateItem::ssAlt);
    if (modifiers & Qt::ControlModifier)
        s.Include(TShiftStateItem::ssCtrl);
    if (buttons & Qt::LeftButton)
        s.Include(TShiftStateItem::ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(TShiftStateItem::ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(TShiftStateItem::ssMiddle);
    if (doubleClick)
        s.Include(TShiftStateItem::ssDouble);
    return s;
}

// Any other button, Qt::NoButton and the extra buttons among them, maps to mbLeft.
TMouseButton MouseButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

int VirtualKeyFromQt(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // Qt's codes of these keys are their ASCII codes
    // F1 to F12 map to 0x70 to 0x7B, so Key_F2 gives 0x71, which is VK::F2. F13 and above fall
    // through to the switch and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK::BACK;
    case Qt::Key_Tab:
    // Backtab, which Qt sends for Shift+Tab, is reported as TAB, and the Shift shows in the
    // modifiers.
    case Qt::Key_Backtab: return VK::TAB;
    case Qt::Key_Return:
    // The main Return key and the keypad Enter key give the same code.
    case Qt::Key_Enter: return VK::RETURN;
    case Qt::Key_Shift: return VK::SHIFT;
    case Qt::Key_Control: return VK::CONTROL;
    case Qt::Key_Alt: return VK::MENU;
    case Qt::Key_Escape: return VK::ESCAPE;
    case Qt::Key_Space: return VK::SPACE;
    case Qt::Key_PageUp: return VK::PRIOR;
    case Qt::Key_PageDown: return VK::NEXT;
    case Qt::Key_End: return VK::END;
    case Qt::Key_Home: return VK::HOME;
    case Qt::Key_Left: return VK::LEFT;
    case Qt::Key_Up: return VK::UP;
    case Qt::Key_Right: return VK::RIGHT;
    case Qt::Key_Down: return VK::DOWN;
    case Qt::Key_Insert: return VK::INSERT;
    case Qt::Key_Delete: return VK::DELETE_;
    // Every other key, punctuation among them, has no code here.
    default: return 0;
    }
}

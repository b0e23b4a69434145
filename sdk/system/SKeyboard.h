// SKeyboard: the state of keys and modifier keys, a per-key auto-repeat test,
// synthetic key strokes and mouse button events, the cursor's visibility and
// the table of key names by virtual-key code.
#pragma once

#include <cstdint>

#include "SString.h"

class SKeyboard {
public:
    // Bits of GetModifiers; the script class "Keyboard" names them SC_*.
    enum Modifiers { SC_NONE = 0, SC_SHIFT = 1, SC_CTRL = 2, SC_CTRLSHIFT = 3 };

    SKeyboard();
    virtual ~SKeyboard();

    // Empty for codes without a name and for 256 and above.
    static SString GetKeyName(uint32_t code);
    static bool IsKeyDown(int code);
    static int GetModifiers();
    // True at once while the key is held, then again each time the delay
    // given with the previous true answer has passed.
    bool AutoKeyDown(int code, int delayMs);

    static void DoKey(uint8_t code);
    static void DoKeyDown(uint8_t code);
    static void DoKeyUp(uint8_t code);

    // Mouse button events at the current cursor position.
    static void LeftClick();
    static void LeftDoubleClick();
    static void LeftDown();
    static void LeftUp();
    static void MiddleClick();
    static void MiddleDoubleClick();
    static void MiddleDown();
    static void MiddleUp();
    static void RightClick();
    static void RightDoubleClick();
    static void RightDown();
    static void RightUp();

    // Showing undoes one hide step; hiding always hides. Answers the display
    // count.
    static int ShowCursor(bool show);

private:
    uint32_t lastTime[256];
    uint16_t delay[256];
};

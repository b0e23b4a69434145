/*
 * Answers questions about keys from the system's live state and sends synthetic key strokes and
 * mouse button events. All objects share one table of key names, filled by the first constructor;
 * the static name lookup only reads it and finds no names before that. What an object holds itself
 * is the timing of its auto-repeat test, a last time and a delay per key code.
 */
#include "SKeyboard.h"

#include <windows.h>

#include <cstring>

#include "SStringArray.h"

namespace {

struct KeyName {
    int code;
    const char* name;
};

// Windows' virtual-key names without "VK_"; the digits, letters, keypad
// digits and function keys are filled in as runs.
const KeyName kNames[] = {
    {1, "LBUTTON"},   {2, "RBUTTON"},    {3, "CANCEL"},    {4, "MBUTTON"},   {8, "BACK"},
    {9, "TAB"},       {12, "CLEAR"},     {13, "RETURN"},   {16, "SHIFT"},    {17, "CONTROL"},
    {18, "MENU"},     {19, "PAUSE"},     {20, "CAPITAL"},  {27, "ESCAPE"},   {32, "SPACE"},
    {33, "PRIOR"},    {34, "NEXT"},      {35, "END"},      {36, "HOME"},     {37, "LEFT"},
    {38, "UP"},       {39, "RIGHT"},     {40, "DOWN"},     {41, "SELECT"},   {43, "EXECUTE"},
    {44, "SNAPSHOT"}, {45, "INSERT"},    {46, "DELETE"},   {47, "HELP"},     {91, "LWIN"},
    {92, "RWIN"},     {93, "APPS"},      {106, "MULTIPLY"}, {107, "ADD"},    {108, "SEPARATOR"},
    {109, "SUBTRACT"}, {110, "DECIMAL"}, {111, "DIVIDE"},  {144, "NUMLOCK"}, {145, "SCROLL"},
    {246, "ATTN"},    {247, "CRSEL"},    {248, "EXSEL"},   {249, "EREOF"},   {250, "PLAY"},
    {251, "ZOOM"},    {253, "PA1"},
};

// The process-wide table, filled once by the first constructor.
SStringArray& KeyNames()
{
    static SStringArray names;
    return names;
}

void FillKeyNames(SStringArray& names)
{
    // One empty entry per code from 0 to 255 lets the code serve as the index below, and codes
    // left out keep an empty name.
    names.Insert("", -1, 256);
    for (const KeyName& k : kNames) *names.SArray<SString*>::Get(k.code) = k.name;
    char text[8];
    for (int i = 0; i <= 9; ++i) {
        text[0] = char('0' + i);
        text[1] = 0;
        *names.SArray<SString*>::Get(48 + i) = text;
        wsprintfA(text, "NUM%d", i);
        *names.SArray<SString*>::Get(96 + i) = text;
    }
    for (int i = 0; i < 26; ++i) {
        text[0] = char('A' + i);
        text[1] = 0;
        *names.SArray<SString*>::Get(65 + i) = text;
    }
    // The virtual-key codes of the function keys start at 112, so F1 goes to 111 + 1 and F16 to
    // 127.
    for (int i = 1; i <= 16; ++i) {
        wsprintfA(text, "F%d", i);
        *names.SArray<SString*>::Get(111 + i) = text;
    }
}

void MouseEvents(const DWORD* events, int count)
{
    for (int i = 0; i < count; ++i) mouse_event(events[i], 0, 0, 0, 0);
}

// Each table holds two clicks in a row, so it serves all actions of its button: 2 events make a
// click, 4 a double click, 1 a press, and 1 from the second entry a release.
const DWORD kLeft[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
const DWORD kMiddle[] = {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN,
                         MOUSEEVENTF_MIDDLEUP};
const DWORD kRight[] = {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN,
                        MOUSEEVENTF_RIGHTUP};

}  // namespace

SKeyboard::SKeyboard()
{
    SStringArray& names = KeyNames();
    if (names.GetCount() == 0) FillKeyNames(names);
    memset(lastTime, 0, sizeof lastTime);
    memset(delay, 0, sizeof delay);
}

SKeyboard::~SKeyboard() {}

SString SKeyboard::GetKeyName(uint32_t code)
{
    const SStringArray& names = KeyNames();
    if (code >= uint32_t(names.GetCount())) return SString("");
    return names.Get(int(code));
}

bool SKeyboard::IsKeyDown(int code)
{
    // The high bit tells that the key is down now; the low bit, which hints at an earlier press,
    // is ignored.
    return (GetAsyncKeyState(code) & 0x8000) != 0;
}

int SKeyboard::GetModifiers()
{
    int bits = SC_NONE;
    if (IsKeyDown(VK_SHIFT)) bits |= SC_SHIFT;
    if (IsKeyDown(VK_CONTROL)) bits |= SC_CTRL;
    return bits;
}

bool SKeyboard::AutoKeyDown(int code, int delayMs)
{
    // The range test comes first, as the code indexes both 256-entry arrays.
    if (code < 0 || code > 255 || !IsKeyDown(code)) return false;
    uint32_t now = timeGetTime();
    // A last time of 0 means that the key has not fired yet. The unsigned difference stays right
    // when the millisecond clock wraps: 5 minus 0xFFFFFFFB is 10.
    if (lastTime[code] != 0 && now - lastTime[code] < delay[code]) return false;
    // The new delay counts from this answer on. It has to fit 16 bits, so 70000 becomes 65535 and
    // a negative one 0.
    delay[code] = uint16_t(delayMs < 0 ? 0 : (delayMs > 0xFFFF ? 0xFFFF : delayMs));
    lastTime[code] = now;
    return true;
}

void SKeyboard::DoKey(uint8_t code)
{
    DoKeyDown(code);
    DoKeyUp(code);
}

void SKeyboard::DoKeyDown(uint8_t code)
{
    keybd_event(code, 0, 0, 0);
}

void SKeyboard::DoKeyUp(uint8_t code)
{
    keybd_event(code, 0, KEYEVENTF_KEYUP, 0);
}

void SKeyboard::LeftClick() { MouseEvents(kLeft, 2); }
void SKeyboard::LeftDoubleClick() { MouseEvents(kLeft, 4); }
void SKeyboard::LeftDown() { MouseEvents(kLeft, 1); }
void SKeyboard::LeftUp() { MouseEvents(kLeft + 1, 1); }
void SKeyboard::MiddleClick() { MouseEvents(kMiddle, 2); }
void SKeyboard::MiddleDoubleClick() { MouseEvents(kMiddle, 4); }
void SKeyboard::MiddleDown() { MouseEvents(kMiddle, 1); }
void SKeyboard::MiddleUp() { MouseEvents(kMiddle + 1, 1); }
void SKeyboard::RightClick() { MouseEvents(kRight, 2); }
void SKeyboard::RightDoubleClick() { MouseEvents(kRight, 4); }
void SKeyboard::RightDown() { MouseEvents(kRight, 1); }
void SKeyboard::RightUp() { MouseEvents(kRight + 1, 1); }

int SKeyboard::ShowCursor(bool show)
{
    if (show) return ::ShowCursor(TRUE);
    int count;
    do {
        // The system keeps a display count and shows the cursor while it is 0 or more, so from 2
        // it takes three calls to reach -1.
        count = ::ShowCursor(FALSE);
    } while (count >= 0);
    return count;
}

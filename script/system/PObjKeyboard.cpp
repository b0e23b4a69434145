/*
 * Gives scripts the "Keyboard" class: key states, lock states, simulated strokes, an auto-repeat
 * test and the constants that name the keys. Most handlers ignore the object and ask the system or
 * SKeyboard's static functions, so two Keyboard objects give the same answers. AutoKeyDown is the
 * exception, as it works on the SKeyboard held by the object. Member rows and handlers are joined
 * by index in the table at the end.
 */
#include "PObjKeyboard.h"

#include <windows.h>

#include "SystemClassSupport.h"

namespace {

typedef PObjKeyboard P;

// The pattern ":_*" matches the names DefineConstants builds, an underscore and the key's name.
// The repeat time defaults to 500.
const PMemberParam kAutoKey[] = {
    Param(TYPE_INTEGER, "key", ":_*"), IntParam("duration", "500", 500),
};
const PMemberParam kKey[] = {Param(TYPE_INTEGER, "key", ":_*")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AutoKeyDown", TYPE_INTEGER, "bool", kAutoKey),           // 0
    Method("DoKey", TYPE_VOID, nullptr, kKey),                       // 1
    Method("DoKeyDown", TYPE_VOID, nullptr, kKey),                   // 2
    Method("DoKeyUp", TYPE_VOID, nullptr, kKey),                     // 3
    Method("GetShortcut", TYPE_INTEGER, ":SC_*"),                    // 4
    Method("IsAltDown", TYPE_INTEGER, "bool"),                       // 5
    Method("IsAltGrDown", TYPE_INTEGER, "bool"),                     // 6
    Method("IsCapsLock", TYPE_INTEGER, "bool"),                      // 7
    Method("IsControlDown", TYPE_INTEGER, "bool"),                   // 8
    Method("IsKeyDown", TYPE_INTEGER, "bool", kKey),                 // 9
    Method("IsLeftAltDown", TYPE_INTEGER, "bool"),                   // 10
    Method("IsLeftControlDown", TYPE_INTEGER, "bool"),               // 11
    Method("IsLeftShiftDown", TYPE_INTEGER, "bool"),                 // 12
    Method("IsNumLock", TYPE_INTEGER, "bool"),                       // 13
    Method("IsRightAltDown", TYPE_INTEGER, "bool"),                  // 14
    Method("IsRightControlDown", TYPE_INTEGER, "bool"),              // 15
    Method("IsRightShiftDown", TYPE_INTEGER, "bool"),                // 16
    Method("IsShiftDown", TYPE_INTEGER, "bool"),                     // 17
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Keeps the low 8 bits, so any integer gives a code in 0..255: 0x141 becomes 0x41 and -1 becomes
// 255. Only the simulated strokes use it; AutoKeyDown turns such codes away instead.
uint8_t KeyByte(const ArgCell* args)
{
    return (uint8_t)(PObject::GetArgInt(args, 0) & 0xFF);
}

// Common end of the held-key members, so that they all read a key through the same SKeyboard test.
bool ReturnHeld(void** result, int code)
{
    return PObject::ReturnBool(result, SKeyboard::IsKeyDown(code));
}

bool ReturnToggled(void** result, int code)
{
    // Bit 0 of GetKeyState is the toggle state, which flips with each press; whether the key is
    // held down is in the high bit. So Caps Lock can be on here with no finger on the key.
    return PObject::ReturnBool(result, (GetKeyState(code) & 1) != 0);
}

// Codes outside 0..255 have no repeat state: never due.
bool AutoKeyDown(P& self, ArgCell* args, void** result)
{
    // Kept in 64 bits until the range test is done. Narrowed first, a value such as 0x100000041
    // would turn into 0x41 and pass.
    int64_t key = PObject::GetArgInt(args, 0);
    if (key < 0 || key > 255)
        return true;
    int64_t duration = PObject::GetArgInt(args, 1);
    // Brings the delay into 0..65535: a negative one becomes 0, and a larger one keeps its low 16
    // bits, so 70000 becomes 4464. Without the sign test, -1 would turn into 65535, the longest
    // delay.
    int delay = duration < 0 ? 0 : (int)(duration & 0xFFFF);
    // The repeat state belongs to this object, so two Keyboard objects can time the same key apart
    // from each other.
    return PObject::ReturnBool(result, self.Keyboard().AutoKeyDown((int)key, delay));
}

bool DoKey(P& self, ArgCell* args, void** result)
{
    SKeyboard::DoKey(KeyByte(args));
    return true;
}

bool DoKeyDown(P& self, ArgCell* args, void** result)
{
    SKeyboard::DoKeyDown(KeyByte(args));
    return true;
}

bool DoKeyUp(P& self, ArgCell* args, void** result)
{
    SKeyboard::DoKeyUp(KeyByte(args));
    return true;
}

bool GetShortcut(P& self, ArgCell* args, void** result)
{
    // The answer is meant to be compared with the SC_ constants, which DefineConstants takes from
    // the same SKeyboard class.
    return PObject::ReturnInt(result, SKeyboard::GetModifiers());
}

bool IsAltDown(P& self, ArgCell* args, void** result)
{
    // VK_MENU is the Windows name for Alt and stands for either side; the left and right members
    // use VK_LMENU and VK_RMENU.
    return ReturnHeld(result, VK_MENU);
}

bool IsAltGrDown(P& self, ArgCell* args, void** result)
{
    // On layouts with AltGr, Windows reports that key as Ctrl and Alt together, so both are
    // tested. Holding Ctrl and Alt by hand gives true as well, and with AltGr down IsAltDown and
    // IsControlDown are also true.
    return PObject::ReturnBool(result, SKeyboard::IsKeyDown(VK_CONTROL) && SKeyboard::IsKeyDown(VK_MENU));
}

bool IsCapsLock(P& self, ArgCell* args, void** result)
{
    return ReturnToggled(result, VK_CAPITAL);
}

bool IsControlDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_CONTROL);
}

bool IsKeyDown(P& self, ArgCell* args, void** result)
{
    // The code goes on as a 32-bit number, not cut to a byte as in the DoKey members.
    return ReturnHeld(result, ArgInt32(args, 0));
}

bool IsLeftAltDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_LMENU);
}

bool IsLeftControlDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_LCONTROL);
}

bool IsLeftShiftDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_LSHIFT);
}

bool IsNumLock(P& self, ArgCell* args, void** result)
{
    return ReturnToggled(result, VK_NUMLOCK);
}

bool IsRightAltDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_RMENU);
}

bool IsRightControlDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_RCONTROL);
}

bool IsRightShiftDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_RSHIFT);
}

bool IsShiftDown(P& self, ArgCell* args, void** result)
{
    return ReturnHeld(result, VK_SHIFT);
}

// Same order as kMembers, since a handler is found by its row number; the check below sees only a
// difference in count.
const PMemberFunction<P> kHandlers[] = {
    AutoKeyDown, DoKey, DoKeyDown, DoKeyUp, GetShortcut, IsAltDown, IsAltGrDown, IsCapsLock,
    IsControlDown, IsKeyDown, IsLeftAltDown, IsLeftControlDown, IsLeftShiftDown, IsNumLock,
    IsRightAltDown, IsRightControlDown, IsRightShiftDown, IsShiftDown,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// One constant per named key, "_" and the key's name, in code order; then
// the answers of GetShortcut.
void PObjKeyboard::DefineConstants(PObjectDefinition* definition)
{
    // The first keyboard object fills the key-name table.
    SKeyboard names;
    // Runs through every one-byte code. Codes without a name get no constant, as a bare "_" would
    // otherwise be defined again and again.
    for (uint32_t code = 0; code < 256; code++) {
        SString name = SKeyboard::GetKeyName(code);
        if (name.GetLength() == 0)
            continue;
        // The constant's value is the key code itself, so a script can pass it straight to
        // IsKeyDown, DoKey or AutoKeyDown.
        SString constant = SString("_") + name;
        definition->AddConstant(constant.GetBuffer(), code, false, nullptr, false);
    }
    definition->AddConstant("SC_NONE", SKeyboard::SC_NONE, false, nullptr, false);
    definition->AddConstant("SC_CTRL", SKeyboard::SC_CTRL, false, nullptr, false);
    definition->AddConstant("SC_SHIFT", SKeyboard::SC_SHIFT, false, nullptr, false);
    definition->AddConstant("SC_CTRLSHIFT", SKeyboard::SC_CTRLSHIFT, false, nullptr, false);
}

// DefineConstants is passed as a function in the table, because the key names have to be built at
// run time and cannot stand in a constant array.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Keyboard", 0x024B4559, PObjKeyboard::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;

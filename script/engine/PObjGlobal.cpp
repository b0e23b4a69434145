/*
 * Gives scripts their global constants and functions. A constant table is copied into the class
 * definition, and a member table describes the functions; a function's position there is the
 * member index that the dispatcher switches on. A call reads its arguments from the cells, answers
 * conversions and other plain functions at once, then offers the member to the functions on
 * objects and last to those on the running program, which end in the base class. True means that
 * the member succeeded, even when it stored no result. Apart from one reused message box the
 * object adds no state of its own.
 */
#include "PObjGlobal.h"

#include <climits>
#include <stdlib.h>
#include <windows.h>
#include <shellapi.h>

#include "BuiltinMemberNames.h"
#include "PApp.h"
#include "PBug.h"
#include "PControlFrame.h"
#include "PObjDialog.h"
#include "PObjectDefinition.h"
#include "RegionalSettings.h"
#include "SMessageBox.h"
#include "SdkCommandLine.h"
#include "SdkStartup.h"
#include "SMd5.h"
#include "SSha1.h"
#include "SValue.h"

namespace {

// The low three bytes are the class's letters in ASCII: 0x43, 0x54, 0x52 read C, T, R. The member
// table uses both codes as result types, for the two functions that turn a window handle into an
// object.
const ClassTypeCode kControlType = 0x02435452;   // CTR
const ClassTypeCode kDialogType = 0x02444C47;    // DLG

// ---------------------------------------------------------------- constants

struct GlobalConstant {
    const char* name;
    // Selects the value field that DefineConstants reads; the other one is left 0 in the table.
    bool isFloat;
    int64_t intValue;
    double floatValue;
};

// Several groups are bit sets and must keep their bits apart. In BTN_* the low bits name the
// button (1 left, 2 middle, 4 right) and the higher ones the action (8 down, 16 up, 32 click, 64
// double click), so BTN_RDOWN is 8 + 4 = 12. AUTOSIZE_SIZE is WIDTH + HEIGHT, 4 + 64 = 68, and
// AUTOSIZE_HALF is 8 + 128 = 136. The MB_*, MBI_* and MBA_* numbers are those of the Windows
// MessageBox flags and answers, so they need no translation.
const GlobalConstant kConstants[] = {
    {"OK", false, 0, 0}, {"CANCEL", false, -1, 0}, {"QUIT", false, 1, 0},
    {"PI", true, 0, 3.141592653589793}, {"E", true, 0, 2.718281828459045},
    {"RAD_45", true, 0, 0.7853981633974483}, {"RAD_90", true, 0, 1.5707963267948966},
    {"RAD_135", true, 0, 2.356194490192345}, {"RAD_180", true, 0, 3.141592653589793},
    {"RAD_225", true, 0, 3.9269908169872414}, {"RAD_270", true, 0, 4.71238898038469},
    {"RAD_315", true, 0, 5.497787143782138}, {"RAD_360", true, 0, 6.283185307179586},
    {"MB_OK", false, 0, 0}, {"MB_OKCANCEL", false, 1, 0}, {"MB_YESNO", false, 4, 0},
    {"MB_YESNOCANCEL", false, 3, 0}, {"MB_RETRYCANCEL", false, 5, 0},
    {"MB_ABORTRETRYIGNORE", false, 2, 0},
    {"MBI_EXCLAMATION", false, 48, 0}, {"MBI_INFORMATION", false, 64, 0},
    {"MBI_QUESTION", false, 32, 0}, {"MBI_STOP", false, 16, 0},
    {"MBA_OK", false, 1, 0}, {"MBA_CANCEL", false, 2, 0}, {"MBA_YES", false, 6, 0},
    {"MBA_NO", false, 7, 0}, {"MBA_RETRY", false, 4, 0}, {"MBA_ABORT", false, 3, 0},
    {"MBA_IGNORE", false, 5, 0},
    {"BTN_LDOWN", false, 9, 0}, {"BTN_LUP", false, 17, 0}, {"BTN_LCLICK", false, 33, 0},
    {"BTN_LDBCLICK", false, 65, 0}, {"BTN_MDOWN", false, 10, 0}, {"BTN_MUP", false, 18, 0},
    {"BTN_MCLICK", false, 34, 0}, {"BTN_MDBCLICK", false, 66, 0},
    {"BTN_RDOWN", false, 12, 0}, {"BTN_RUP", false, 20, 0}, {"BTN_RCLICK", false, 36, 0},
    {"BTN_RDBCLICK", false, 68, 0},
    {"DRAW_TOPLEFT", false, 0, 0}, {"DRAW_TOPCENTER", false, 1, 0},
    {"DRAW_TOPRIGHT", false, 2, 0}, {"DRAW_MIDDLELEFT", false, 3, 0},
    {"DRAW_MIDDLERIGHT", false, 4, 0}, {"DRAW_BOTTOMLEFT", false, 5, 0},
    {"DRAW_BOTTOMCENTER", false, 6, 0}, {"DRAW_BOTTOMRIGHT", false, 7, 0},
    {"DRAW_CENTER", false, 8, 0}, {"DRAW_STRETCH", false, 9, 0}, {"DRAW_TILE", false, 10, 0},
    {"DRAW_FIT", false, 11, 0}, {"DRAW_FITZOOM", false, 12, 0},
    {"AUTOSIZE_NONE", false, 0, 0}, {"AUTOSIZE_CENTER", false, 1, 0},
    {"AUTOSIZE_RIGHT", false, 2, 0}, {"AUTOSIZE_WIDTH", false, 4, 0},
    {"AUTOSIZE_HALFHORZ", false, 8, 0}, {"AUTOSIZE_MIDDLE", false, 16, 0},
    {"AUTOSIZE_BOTTOM", false, 32, 0}, {"AUTOSIZE_HEIGHT", false, 64, 0},
    {"AUTOSIZE_HALFVERT", false, 128, 0}, {"AUTOSIZE_SIZE", false, 68, 0},
    {"AUTOSIZE_HALF", false, 136, 0},
    {"ALIGN_LEFT", false, 0, 0}, {"ALIGN_CENTER", false, 1, 0}, {"ALIGN_RIGHT", false, 2, 0},
    {"ALIGN_TOP", false, 0, 0}, {"ALIGN_MIDDLE", false, 16, 0}, {"ALIGN_BOTTOM", false, 32, 0},
    {"REGION_LOCAL", false, 0, 0}, {"REGION_US", false, 1, 0}, {"REGION_FR", false, 2, 0},
    {"CS_UTF8", false, 0, 0},
    {"CMP_DESCENDING", false, 1, 0}, {"CMP_INSENSITIVE", false, 2, 0},
    {"CMP_SAMETYPE", false, 256, 0},
};

// ---------------------------------------------------------------- member table

// Parameter rows: type, name, hint, has default, default text, Integer
// default, Float default.
const PMemberParam kText[] = {{TYPE_STRING, Named("text"), nullptr, false, nullptr, 0, 0}};
// A default is written twice, as text and as number, and the two must agree with the constant
// table: CS_UTF8 is 0 there and 0 here.
const PMemberParam kTextCharset[] = {
    {TYPE_STRING, Named("text"), nullptr, false, nullptr, 0, 0},
    {TYPE_INTEGER, Named("charset"), Named("CS_*"), true, "CS_UTF8", 0, 0}};
const PMemberParam kEnabled[] = {
    {TYPE_INTEGER, Named("enabled"), Named("bool"), true, "true", 1, 0}};
// Shared by the four Flag functions. BTN_* is a hint; the functions themselves work on any bits.
const PMemberParam kButtonValue[] = {
    {TYPE_INTEGER, Named("btn"), Named("BTN_*"), false, nullptr, 0, 0},
    {TYPE_INTEGER, Named("value"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kFloatValue[] = {{TYPE_FLOAT, Named("value"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kIntValue[] = {{TYPE_INTEGER, Named("value"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kStringValue[] = {{TYPE_STRING, Named("value"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kIndex[] = {{TYPE_INTEGER, Named("index"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kChar[] = {{TYPE_STRING, Named("char"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kHwnd[] = {{TYPE_INTEGER, Named("hWnd"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kPoint[] = {{TYPE_INTEGER, Named("x"), nullptr, false, nullptr, 0, 0},
                               {TYPE_INTEGER, Named("y"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kIdName[] = {{TYPE_STRING, Named("name"), Named("@ID"), false, nullptr, 0, 0}};
// With the default of 1, GetObjectRef answers with the object's top part rather than the part that
// was passed.
const PMemberParam kObjectReal[] = {
    {TYPE_POINTER, Named("obj"), nullptr, false, nullptr, 0, 0},
    {TYPE_INTEGER, Named("realObject"), Named("bool"), true, "true", 1, 0}};
const PMemberParam kObject[] = {{TYPE_POINTER, Named("obj"), nullptr, false, nullptr, 0, 0}};
// The order matters to ShowMessageBox, which reads text, title, button and icon as arguments 0 to
// 3. The icon's default 48 is the value of MBI_EXCLAMATION.
const PMemberParam kMessageBox[] = {
    {TYPE_STRING, Named("text"), nullptr, false, nullptr, 0, 0},
    {TYPE_STRING, Named("title"), nullptr, true, "", 0, 0},
    {TYPE_INTEGER, Named("button"), Named("MB_*"), true, "MB_OK", 0, 0},
    {TYPE_INTEGER, Named("icon"), Named("MBI_*"), true, "MBI_EXCLAMATION", 48, 0}};
const PMemberParam kIdObject[] = {{TYPE_INTEGER, Named("idObject"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kObjectText[] = {
    {TYPE_POINTER, Named("obj"), nullptr, false, nullptr, 0, 0},
    {TYPE_STRING, Named("value"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kRegion[] = {
    {TYPE_INTEGER, Named("region"), Named("REGION_*"), true, "REGION_LOCAL", 0, 0}};
const PMemberParam kMilliseconds[] = {{TYPE_INTEGER, Named("ms"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kArgb[] = {{TYPE_INTEGER, Named("alpha"), nullptr, false, nullptr, 0, 0},
                              {TYPE_INTEGER, Named("red"), nullptr, false, nullptr, 0, 0},
                              {TYPE_INTEGER, Named("green"), nullptr, false, nullptr, 0, 0},
                              {TYPE_INTEGER, Named("blue"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kRgb[] = {{TYPE_INTEGER, Named("red"), nullptr, false, nullptr, 0, 0},
                             {TYPE_INTEGER, Named("green"), nullptr, false, nullptr, 0, 0},
                             {TYPE_INTEGER, Named("blue"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kYuv[] = {{TYPE_INTEGER, Named("y"), nullptr, false, nullptr, 0, 0},
                             {TYPE_INTEGER, Named("u"), nullptr, false, nullptr, 0, 0},
                             {TYPE_INTEGER, Named("v"), nullptr, false, nullptr, 0, 0}};

}  // namespace

// One row per member, at the position of its member index (PObjGlobal::Member).
const PMemberRow PObjGlobal::Members[] = {
    {ROW_FUNCTION, Named("DebugClear"), TYPE_VOID, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("DebugInfo"), TYPE_VOID, nullptr, 1, kText},
    {ROW_FUNCTION, Named("DecodeChars"), TYPE_STRING, nullptr, 2, kTextCharset},
    {ROW_FUNCTION, Named("EnableApplicationLoop"), TYPE_VOID, nullptr, 1, kEnabled},
    {ROW_FUNCTION, Named("EncodeChars"), TYPE_STRING, nullptr, 2, kTextCharset},
    {ROW_FUNCTION, Named("Flag"), TYPE_INTEGER, Named("bool"), 2, kButtonValue},
    {ROW_FUNCTION, Named("FlagAdd"), TYPE_INTEGER, nullptr, 2, kButtonValue},
    {ROW_FUNCTION, Named("FlagSub"), TYPE_INTEGER, nullptr, 2, kButtonValue},
    {ROW_FUNCTION, Named("FlagToggle"), TYPE_INTEGER, nullptr, 2, kButtonValue},
    {ROW_FUNCTION, Named("FloatToInt"), TYPE_INTEGER, nullptr, 1, kFloatValue},
    {ROW_FUNCTION, Named("FloatToStr"), TYPE_STRING, nullptr, 1, kFloatValue},
    {ROW_FUNCTION, Named("FormatFloat"), TYPE_STRING, nullptr, 1, kFloatValue},
    {ROW_FUNCTION, Named("FormatInt"), TYPE_STRING, nullptr, 1, kIntValue},
    {ROW_FUNCTION, Named("GetApplicationDll"), TYPE_STRING, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("GetApplicationExe"), TYPE_STRING, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("GetApplicationFolder"), TYPE_STRING, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("GetApplicationShow"), TYPE_INTEGER, Named("bool"), 0, nullptr},
    {ROW_FUNCTION, Named("GetArgument"), TYPE_STRING, nullptr, 1, kIndex},
    {ROW_FUNCTION, Named("GetArgumentCount"), TYPE_INTEGER, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("GetChar"), TYPE_STRING, nullptr, 1, kIntValue},
    {ROW_FUNCTION, Named("GetCharValue"), TYPE_INTEGER, nullptr, 1, kChar},
    {ROW_FUNCTION, Named("GetControlFromHWND"), kControlType, nullptr, 1, kHwnd},
    {ROW_FUNCTION, Named("GetDialogFromHWND"), kDialogType, nullptr, 1, kHwnd},
    {ROW_FUNCTION, Named("GetHWNDFromPoint"), TYPE_INTEGER, nullptr, 2, kPoint},
    {ROW_FUNCTION, Named("GetID"), TYPE_STRING, nullptr, 1, kIdName},
    {ROW_FUNCTION, Named("GetLineChars"), TYPE_STRING, nullptr, 0, nullptr},
    {ROW_FUNCTION, Named("GetObjectRef"), TYPE_INTEGER, nullptr, 2, kObjectReal},
    {ROW_FUNCTION, Named("GetObjectTypeID"), TYPE_INTEGER, nullptr, 1, kObject},
    {ROW_FUNCTION, Named("GetObjectValue"), TYPE_STRING, nullptr, 1, kObject},
    {ROW_FUNCTION, Named("IntToFloat"), TYPE_FLOAT, nullptr, 1, kIntValue},
    {ROW_FUNCTION, Named("IntToStr"), TYPE_STRING, nullptr, 1, kIntValue},
    {ROW_FUNCTION, Named("IsSystemObject"), TYPE_INTEGER, Named("bool"), 1, kObject},
    {ROW_FUNCTION, Named("Md5"), TYPE_STRING, nullptr, 1, kText},
    {ROW_FUNCTION, Named("MessageBox"), TYPE_INTEGER, Named("MBA_*"), 4, kMessageBox},
    {ROW_FUNCTION, Named("NewFromID"), TYPE_POINTER, nullptr, 1, kIdObject},
    {ROW_FUNCTION, Named("QuitApplication"), TYPE_INTEGER, Named("bool"), 0, nullptr},
    {ROW_FUNCTION, Named("SetObjectValue"), TYPE_VOID, nullptr, 2, kObjectText},
    {ROW_FUNCTION, Named("SetRegionalFormat"), TYPE_VOID, nullptr, 1, kRegion},
    {ROW_FUNCTION, Named("Sha1"), TYPE_STRING, nullptr, 1, kText},
    {ROW_FUNCTION, Named("Sleep"), TYPE_VOID, nullptr, 1, kMilliseconds},
    {ROW_FUNCTION, Named("StrToFloat"), TYPE_FLOAT, nullptr, 1, kStringValue},
    {ROW_FUNCTION, Named("StrToInt"), TYPE_INTEGER, nullptr, 1, kStringValue},
    {ROW_FUNCTION, Named("ToARGB"), TYPE_INTEGER, nullptr, 4, kArgb},
    {ROW_FUNCTION, Named("ToRGB"), TYPE_INTEGER, nullptr, 3, kRgb},
    {ROW_FUNCTION, Named("ToYUV"), TYPE_INTEGER, nullptr, 3, kYuv},
};
// Compares the counts, not the order: two swapped rows would still compile, and a script would
// then reach the wrong function. A new member needs its row and its enum entry at the same
// position.
static_assert(sizeof(PObjGlobal::Members) / sizeof(PObjGlobal::Members[0]) ==
                  PObjGlobal::MEMBER_COUNT,
              "one member row per member index");

namespace {

// Any object of this file: its address names the module the engine is in.
const char g_moduleMark = 0;

// ---------------------------------------------------------------- process facts

// A command-line argument by a script's 64-bit index, without its quotes.
SString ArgumentAt(int64_t index)
{
    // The range is tested before the cast to int, which would otherwise wrap: index 4294967296
    // would become 0 and answer with argument 0 instead of an empty text.
    if (index < 0 || index > INT_MAX)
        return SString();
    return GetArgument(static_cast<int>(index), true);
}

// The file of the plug-in module the engine runs in: empty when the engine
// is linked into the program itself.
SString ApplicationDll()
{
    // The lookup goes by address, so it finds the module that holds g_moduleMark whatever its file
    // is called. The reference count is left unchanged, so there is no handle to release
    // afterwards.
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&g_moduleMark, &self);
    // GetModuleHandleA(nullptr) is the program's own file; the same handle means that the engine
    // is not in a separate module.
    if (!self || self == GetModuleHandleA(nullptr))
        return SString("");
    // Starts as an empty text, so that a lookup that writes nothing gives an empty result.
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    return SString(path);
}

// What the program's start gave the SDK (a module: what its runtime gave),
// not the process's start-up record, which a host program owns.
bool ApplicationShow()
{
    // 0 is SW_HIDE; any other show command, minimized ones included, counts as shown.
    return GetShowCommand() != 0;
}

}  // namespace

// ---------------------------------------------------------------- class setup

PObjGlobal::PObjGlobal(PObjectDefinition* definition)
    : PObject(definition), m_box(nullptr)
{
}

PObjGlobal::~PObjGlobal()
{
}

PObject* PObjGlobal::NewInstance(PObjectDefinition* definition)
{
    return new PObjGlobal(definition);
}

void PObjGlobal::DefineConstants(PObjectDefinition* definition)
{
    // The table decides the order in which the constants are added to the definition.
    for (const GlobalConstant& constant : kConstants) {
        if (constant.isFloat)
            definition->AddFloatConstant(constant.name, constant.floatValue, false, nullptr, false);
        else
            definition->AddConstant(constant.name, constant.intValue, false, nullptr, false);
    }
}

// ---------------------------------------------------------------- pure functions

bool PObjGlobal::Flag(int64_t buttons, int64_t value)
{
    // True when all bits of value are set, not just some: Flag(9, 1) is true, but Flag(9, 3) is
    // false because 9 & 3 is 1. A value of 0 is true for any buttons.
    return (buttons & value) == value;
}

// Switches a group of bits as one unit, unlike an exclusive or. From 1, toggling 3 finds the group
// incomplete and sets it whole, giving 3; toggling 3 again clears it to 0. An exclusive or would
// have turned the 1 into 2.
int64_t PObjGlobal::FlagToggle(int64_t buttons, int64_t value)
{
    if (value == 0)
        return buttons;
    if ((buttons & value) == value)
        return buttons & ~value;
    return buttons | value;
}

// Alpha takes the highest of four bytes and blue the lowest. The mask keeps a component from
// spilling into its neighbour: 256 counts as 0 and -1 as 255. The shift is done in 64 bits, so
// ToARGB(255, 255, 0, 0) is the positive number 4294901760.
int64_t PObjGlobal::ToARGB(int64_t alpha, int64_t red, int64_t green, int64_t blue)
{
    return ((alpha & 255) << 24) | ((red & 255) << 16) | ((green & 255) << 8) | (blue & 255);
}

// Red is the lowest byte here, as in a Windows COLORREF, which is the reverse of ToARGB:
// ToRGB(255, 0, 0) is 255 and ToRGB(0, 0, 255) is 16711680.
int64_t PObjGlobal::ToRGB(int64_t red, int64_t green, int64_t blue)
{
    return (red & 255) | ((green & 255) << 8) | ((blue & 255) << 16);
}

// Packs y highest and v lowest: ToYUV(1, 2, 3) is 65536 + 512 + 3 = 66051. It converts no colours,
// it just joins the bytes.
int64_t PObjGlobal::ToYUV(int64_t y, int64_t u, int64_t v)
{
    return ((y & 255) << 16) | ((u & 255) << 8) | (v & 255);
}

// Makes a text of one byte. Zero and negative values give an empty text, since a zero byte would
// end the text anyway; values above 255 are held at 255, so 300 gives the same character as 255,
// while 65 gives "A".
SString PObjGlobal::GetChar(int64_t value)
{
    if (value <= 0)
        return SString("");
    if (value > 255)
        value = 255;
    char text[2] = {(char)(unsigned char)value, 0};
    return SString(text);
}

// A negative duration sleeps not at all: measured as an unsigned span it
// would otherwise last about 49 days.
void PObjGlobal::Sleep(int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    // The cap of about 24.8 days keeps the cast below from wrapping, where 4294967296 would become
    // 0, and from reaching 0xFFFFFFFF, which Windows takes as an endless wait.
    if (milliseconds > 0x7FFFFFFF)
        milliseconds = 0x7FFFFFFF;
    ::Sleep((DWORD)milliseconds);
}

// ---------------------------------------------------------------- dispatcher

bool PObjGlobal::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    int member = memberIndex;
    // Functions that need neither an object argument nor the program object are answered here. An
    // index without a case leaves the switch and is tried by the two helpers below.
    switch (member) {
    case FLAG:
        return ReturnBool(result, Flag(GetArgInt(args, 0), GetArgInt(args, 1)));
    case FLAG_ADD:
        return ReturnInt(result, GetArgInt(args, 0) | GetArgInt(args, 1));
    // Clears the bits of value that are set and ignores the others: 9 minus 3 leaves 8. It is no
    // subtraction, so repeating it changes nothing.
    case FLAG_SUB:
        return ReturnInt(result, GetArgInt(args, 0) & ~GetArgInt(args, 1));
    case FLAG_TOGGLE:
        return ReturnInt(result, FlagToggle(GetArgInt(args, 0), GetArgInt(args, 1)));
    // The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    case FLOAT_TO_INT:
        return ReturnInt(result, (int64_t)GetArgFloat(args, 0));
    case FLOAT_TO_STR: {
        char text[NUMBER_TEXT_SIZE];
        FormatFloat(text, GetArgFloat(args, 0), false);
        return ReturnString(result, text);
    }
    case FORMAT_FLOAT: {
        SString text;
        text.SetFloatValueLocale(GetArgFloat(args, 0));
        return ReturnString(result, TextOf(text));
    }
    // The argument is cut to its low 32 bits before the regional formatting, so 4294967301 is
    // formatted as 5. IntToStr below takes the full 64 bits and does not use the regional format.
    case FORMAT_INT: {
        SString text;
        text.SetIntValueLocale((int)(int32_t)GetArgInt(args, 0));
        return ReturnString(result, TextOf(text));
    }
    case GET_CHAR:
        return ReturnString(result, TextOf(GetChar(GetArgInt(args, 0))));
    // The byte is read as unsigned, so characters above 127 give 128 to 255 instead of negative
    // numbers and GetChar can turn the result back. An empty text gives 0, its terminator.
    case GET_CHAR_VALUE:
        return ReturnInt(result, (unsigned char)GetArgString(args, 0)[0]);
    case GET_LINE_CHARS:
        return ReturnString(result, "\r\n");
    case INT_TO_FLOAT:
        return ReturnFloat(result, (double)GetArgInt(args, 0));
    case INT_TO_STR: {
        char text[NUMBER_TEXT_SIZE];
        FormatInt64(text, GetArgInt(args, 0));
        return ReturnString(result, text);
    }
    // This and StrToInt follow the C library: they read the leading number and stop at the first
    // character that does not fit. "12abc" gives 12 and "abc" gives 0, without an error.
    case STR_TO_FLOAT:
        return ReturnFloat(result, atof(GetArgString(args, 0)));
    case STR_TO_INT:
        return ReturnInt(result, _atoi64(GetArgString(args, 0)));
    case TO_ARGB:
        return ReturnInt(result, ToARGB(GetArgInt(args, 0), GetArgInt(args, 1),
                                        GetArgInt(args, 2), GetArgInt(args, 3)));
    case TO_RGB:
        return ReturnInt(result, ToRGB(GetArgInt(args, 0), GetArgInt(args, 1), GetArgInt(args, 2)));
    case TO_YUV:
        return ReturnInt(result, ToYUV(GetArgInt(args, 0), GetArgInt(args, 1), GetArgInt(args, 2)));
    // Both directions share one path and differ in the conversion that is applied to the local
    // copy. A charset other than 0 (CS_UTF8) returns the text unchanged.
    case DECODE_CHARS:
    case ENCODE_CHARS: {
        SString text(GetArgString(args, 0));
        if (GetArgInt(args, 1) == 0) {
            if (member == DECODE_CHARS)
                text.FromUtf8();
            else
                text.ToUtf8();
        }
        return ReturnString(result, TextOf(text));
    }
    case MD5:
        return ReturnString(result, TextOf(TextMD5(GetArgString(args, 0))));
    case SHA1:
        return ReturnString(result, TextOf(TextSHA1(GetArgString(args, 0))));
    case SET_REGIONAL_FORMAT:
        SetRegion((int)GetArgInt(args, 0));
        return true;
    case SLEEP:
        Sleep(GetArgInt(args, 0));
        return true;
    // The point is in screen coordinates, and a point without a window gives 0. The handle is
    // narrowed to 32 bits and sign-extended, which keeps its value because Windows handles have 32
    // significant bits; the script can pass the number back to the two functions below.
    case GET_HWND_FROM_POINT: {
        POINT point = {(LONG)GetArgInt(args, 0), (LONG)GetArgInt(args, 1)};
        return ReturnInt(result, (int32_t)(intptr_t)WindowFromPoint(point));
    }
    case GET_CONTROL_FROM_HWND: {
        PObject* control = ControlObjectOfHandle((HWND)(intptr_t)GetArgInt(args, 0));
        // A handle without a control object is no failure: the call succeeds and no result is
        // stored. The dialog lookup below behaves the same.
        return control ? ReturnObject(result, control) : true;
    }
    case GET_DIALOG_FROM_HWND: {
        PObject* dialog = PObjDialog::FromHandle((HWND)(intptr_t)GetArgInt(args, 0));
        return dialog ? ReturnObject(result, dialog) : true;
    }
    case MESSAGE_BOX:
        return ShowMessageBox(args, result);
    default:
        break;
    }
    // The object functions come first, and true ends the call there. With false the member goes on
    // to the program functions, whose default case hands it to PObject::Call.
    if (CallObjectFunction(member, args, result))
        return true;
    return CallProgramFunction(member, args, result);
}

// The functions on an object argument; a null object stores no result.
bool PObjGlobal::CallObjectFunction(int member, ArgCell* args, void** result)
{
    // This list and the switch below belong together. The switch treats whatever has no case as
    // SetObjectValue, so a function added to one must be added to the other as well.
    if (member != GET_OBJECT_REF && member != GET_OBJECT_TYPE_ID && member != GET_OBJECT_VALUE &&
        member != IS_SYSTEM_OBJECT && member != SET_OBJECT_VALUE)
        return false;
    PObject* object = GetArgObject(args, 0);
    // True rather than false: the member is dealt with here and must not go on to the program
    // functions.
    if (!object)
        return true;
    // An object can consist of several parts. The value functions and the system test work on the
    // top part, while the type code below is that of the part the script passed.
    PObject* top = object->GetTopPart();
    switch (member) {
    // The result is the address itself as a number. With realObject false two references to
    // different parts of one object can give different numbers; with true they are compared by
    // their top part.
    case GET_OBJECT_REF: {
        PObject* part = GetArgBool(args, 1) ? top : object;
        return ReturnInt(result, (int64_t)(uintptr_t)part);
    }
    // The code is the kind that NewFromID takes, so a script can create another object of the
    // class of a given one, if that class may be created.
    case GET_OBJECT_TYPE_ID:
        return ReturnInt(result, (int64_t)object->GetTypeCode());
    case GET_OBJECT_VALUE:
        return ReturnString(result, TextOf(top->GetObjectValue()));
    case IS_SYSTEM_OBJECT:
        return ReturnBool(result, top->IsSystemObject());
    default:  // SET_OBJECT_VALUE
        top->SetObjectValue(GetArgString(args, 1));
        return true;
    }
}

// The functions that read or change the running program.
bool PObjGlobal::CallProgramFunction(int member, ArgCell* args, void** result)
{
    // Fetched once for the cases below; GetIdentifier and NewFromId ask for it themselves.
    PApp* app = GetApp();
    switch (member) {
    // The trace calls are built into the diagnostic build alone. The other build still accepts
    // both debug functions and returns success, so a script that uses them runs unchanged.
    case DEBUG_CLEAR:
#if MIVOKA_DIAGNOSTIC
        app->DebugClear();
#endif
        return true;
    case DEBUG_INFO:
#if MIVOKA_DIAGNOSTIC
        app->DebugTrace(GetArgString(args, 0));
#endif
        return true;
    case ENABLE_APPLICATION_LOOP:
#if MIVOKA_DIAGNOSTIC
        // The diagnostic build refuses a call from a thread other than the one GetThreadId()
        // names: it records run error 3020 and fails before the loop setting is touched.
        if (GetCurrentThreadId() != GetThreadId()) {
            app->RaiseRunError(3020);
            return false;
        }
#endif
        // The sense is inverted: enabling the loop switches the blocking off, so
        // EnableApplicationLoop(false) passes true.
        app->SetBlockingLoop(!GetArgBool(args, 0));
        return true;
    case GET_APPLICATION_DLL:
        return ReturnString(result, TextOf(ApplicationDll()));
    case GET_APPLICATION_EXE:
        return ReturnString(result, TextOf(GetAppPath()));
    case GET_APPLICATION_FOLDER:
        return ReturnString(result, TextOf(app->GetFolder().Get()));
    case GET_APPLICATION_SHOW:
        return ReturnBool(result, ApplicationShow());
    case GET_ARGUMENT:
        return ReturnString(result, TextOf(ArgumentAt(GetArgInt(args, 0))));
    case GET_ARGUMENT_COUNT:
        return ReturnInt(result, GetArgumentCount());
    case GET_ID:
        return GetIdentifier(GetArgString(args, 0), result);
    case NEW_FROM_ID:
        return NewFromId((ClassTypeCode)GetArgInt(args, 0), result);
    case QUIT_APPLICATION:
        return ReturnBool(result, app->Quit());
    default:
        // The caller is not handed down to this helper, so the base class receives a null one.
        return PObject::Call((uint16_t)member, args, result, nullptr);
    }
}

// Resolves a name in two steps: the program's identifier list confirms it, then the main class's
// constant of that name supplies the text. A miss in either step, or a program without a main
// class, succeeds with no result.
bool PObjGlobal::GetIdentifier(const char* name, void** result)
{
    // The prefix is optional and removed once, so "ID_SAVE" and "SAVE" both look for "SAVE".
    if (strncmp(name, "ID_", 3) == 0)
        name += 3;
    PApp* app = GetApp();
    SStringArray& identifiers = app->GetIdentifiers();
    int index = identifiers.FastFind(name);
    PObjectDefinition* main = app->GetMainDefinition();
    if (index < 0 || !main)
        return true;
    // The name is taken from the list entry and not from the script's argument, so the spelling
    // stored in the list decides which constant is read.
    SValue* constant = main->GetConstant(identifiers.GetBuffer()[index]->GetData());
    if (!constant)
        return true;
    return ReturnString(result, TextOf(constant->GetString()));
}

// As the script's "new": the Constructor runs for a class of the source. A
// class that "new" refuses (Global, the pseudo classes, abstract bases) is
// refused here too, with no result.
bool PObjGlobal::NewFromId(ClassTypeCode code, void** result)
{
    PObjectDefinition* cls = GetApp()->FindDefinitionByTypeCode(code);
    // An unknown type code is treated like a refused class: success with no result, so the script
    // has to test what it received.
    if (!cls || !cls->IsCreatable() || !cls->GetFactory())
        return true;
    return ReturnObject(result, PObject::CreateObject(cls));
}

// The box object is reused from call to call, so its four settings are all written before it is
// shown; one left out would keep the value of the previous call. The answer is returned as an
// MBA_* number.
bool PObjGlobal::ShowMessageBox(ArgCell* args, void** result)
{
    m_box.SetText(GetArgString(args, 0));
    m_box.SetCaption(GetArgString(args, 1));
    m_box.SetButtons((UINT)GetArgInt(args, 2));
    m_box.SetIcon((UINT)GetArgInt(args, 3));
    return ReturnInt(result, m_box.Show());
}

// The script class "Global": the language's global constants and functions.
// A script calls them without a receiver; the program's start creates the
// one Global object of a running program.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "PObjectDefinition.h"
#include "SString.h"
#include "SMessageBox.h"

class PObjGlobal : public PObject {
public:
    // Member indexes, in the order of the member table (alphabetical).
    enum Member {
        DEBUG_CLEAR, DEBUG_INFO, DECODE_CHARS, ENABLE_APPLICATION_LOOP, ENCODE_CHARS,
        FLAG, FLAG_ADD, FLAG_SUB, FLAG_TOGGLE, FLOAT_TO_INT, FLOAT_TO_STR,
        FORMAT_FLOAT, FORMAT_INT, GET_APPLICATION_DLL, GET_APPLICATION_EXE,
        GET_APPLICATION_FOLDER, GET_APPLICATION_SHOW, GET_ARGUMENT, GET_ARGUMENT_COUNT,
        GET_CHAR, GET_CHAR_VALUE, GET_CONTROL_FROM_HWND, GET_DIALOG_FROM_HWND,
        GET_HWND_FROM_POINT, GET_ID, GET_LINE_CHARS, GET_OBJECT_REF, GET_OBJECT_TYPE_ID,
        GET_OBJECT_VALUE, INT_TO_FLOAT, INT_TO_STR, IS_SYSTEM_OBJECT, MD5, MESSAGE_BOX,
        NEW_FROM_ID, QUIT_APPLICATION, SET_OBJECT_VALUE, SET_REGIONAL_FORMAT, SHA1,
        SLEEP, STR_TO_FLOAT, STR_TO_INT, TO_ARGB, TO_RGB, TO_YUV,
        MEMBER_COUNT
    };

    explicit PObjGlobal(PObjectDefinition* definition);
    ~PObjGlobal() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    // The registry's setup of the class: the constants (no "ID" constant
    // for Global) and the member table.
    static void DefineConstants(PObjectDefinition* definition);
    static const PMemberRow Members[MEMBER_COUNT];

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    // The pure functions of the class, shared with the tests.
    static bool Flag(int64_t buttons, int64_t value);
    static int64_t FlagToggle(int64_t buttons, int64_t value);
    static int64_t ToARGB(int64_t alpha, int64_t red, int64_t green, int64_t blue);
    static int64_t ToRGB(int64_t red, int64_t green, int64_t blue);
    static int64_t ToYUV(int64_t y, int64_t u, int64_t v);
    static SString GetChar(int64_t value);
    static void Sleep(int64_t milliseconds);

private:
    bool CallObjectFunction(int member, ArgCell* args, void** result);
    bool CallProgramFunction(int member, ArgCell* args, void** result);
    bool GetIdentifier(const char* name, void** result);
    bool NewFromId(ClassTypeCode code, void** result);
    bool ShowMessageBox(ArgCell* args, void** result);

    // "MessageBox" shows through the SDK's replaceable box function.
    SMessageBox m_box;
};

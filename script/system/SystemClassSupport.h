// What the system classes share beyond the value classes' scheme: the checks
// of the diagnostic build on the object itself, on File arguments and on
// resource names, and the argument objects of other classes.
#pragma once

#include <limits.h>
#include <stdint.h>

#include <windows.h>
#include <commctrl.h>

#include "ArraySupport.h"
#include "ObjectArguments.h"
#include "PObject.h"
#include "ValueClassSupport.h"

class SFile;
class SFileMem;
class SStringArray;

// The verify bit of the program's options beside the value classes' ones
// (CHECK_FILE and CHECK_RESOURCE are theirs).
enum SystemCheckBit {
    CHECK_OBJECT = 1
};

enum SystemErrorCode {
    RUN_ERROR_NOT_INITIALIZED = 3013,
    RUN_ERROR_ALREADY_INITIALIZED = 3014,
    RUN_ERROR_NO_RESOURCE = 3021,
    RUN_ERROR_FILE_NOT_VALID = 3022
};

// Type codes of the argument classes the system classes read (File and
// StringArray are the array classes' ones).
const ClassTypeCode TYPE_TIMER = 0x0254494D;        // TIM
const ClassTypeCode TYPE_COLOR = 0x02434C52;        // CLR
const ClassTypeCode TYPE_MENU = 0x024D4E55;         // MNU
const ClassTypeCode TYPE_FONT = 0x02464E54;         // FNT
const ClassTypeCode TYPE_IMAGELIST = 0x02494C53;    // ILS
const ClassTypeCode TYPE_DIALOG = 0x02444C47;       // DLG
const ClassTypeCode TYPE_IMAGE = 0x02494D47;        // IMG
const ClassTypeCode TYPE_WAVE = 0x02574156;         // WAV
const ClassTypeCode TYPE_CURSOR = 0x02435552;       // CUR
const ClassTypeCode TYPE_PAINT = 0x02504E54;        // PNT

// A condition the program may ask the diagnostic build to report: with the
// check of bit on, the record of code naming argPosition (-1: the object
// itself) and a failed call; otherwise the member did nothing and succeeds.
inline bool CheckFailed(const PObject* self, int bit, int code, int argPosition)
{
    if (IsCheckOn(self, bit))
        return RaiseCallError(self, code, argPosition);
    return true;
}

// A member of an object that is not open, loaded or created.
inline bool NotInitialized(const PObject* self)
{
    return CheckFailed(self, CHECK_OBJECT, RUN_ERROR_NOT_INITIALIZED, -1);
}

// The list of the StringArray argument i, null when there is none.
SStringArray* StringListArg(const ArgCell* args, int i);

// The picture objects as every class takes them: the Image argument i (null
// when there is none), its picture when it has one, the native list of the
// ImageList argument, the font of the Font argument and the cursor of the
// Cursor argument (null when there is none or it holds nothing).
class PObjImage;
class SImage;
PObjImage* ImageArg(const ArgCell* args, int i);
SImage* PictureArg(const ArgCell* args, int i);
HIMAGELIST ImageListArg(const ArgCell* args, int i);
HFONT FontArg(const ArgCell* args, int i);
// The Font argument i itself (null when there is none), for members that
// read or make its face, size and style.
class PObjFont;
PObjFont* FontObjectArg(const ArgCell* args, int i);
HCURSOR CursorArg(const ArgCell* args, int i);

// The window of the Dialog argument i, null when there is none or when the
// dialog has no window.
HWND DialogWindowArg(const ArgCell* args, int i);

// An Integer argument used as a stream position or count: beyond the 32-bit
// range it reads as -1 (the end, or everything).
inline int ArgStreamInt(const ArgCell* args, int i)
{
    int64_t value = PObject::GetArgInt(args, i);
    return value < INT_MIN || value > INT_MAX ? -1 : (int)value;
}

// The 32-bit identifier of every script class and the category numbers the
// IDE groups classes by. The high byte of a code is its origin; built-in
// codes spell three ASCII letters in the low bytes.
#pragma once

#include <stdint.h>

typedef uint32_t ClassTypeCode;

enum ClassOrigin {
    ORIGIN_GLOBAL = 1,
    ORIGIN_BUILTIN = 2,
    ORIGIN_SOURCE = 3,
    ORIGIN_MODULE = 4
};

enum ClassCategory {
    CATEGORY_GLOBAL = 0,
    CATEGORY_SYSTEM = 1,
    CATEGORY_SERVICES = 2,
    CATEGORY_VALUES = 3,
    CATEGORY_ARRAYS = 4,
    CATEGORY_MATH = 5,
    CATEGORY_FILES = 6,
    CATEGORY_MEDIA = 7,
    CATEGORY_NETWORK = 8,
    CATEGORY_DIRECT3D = 9,
    CATEGORY_CONTROLS = 10,
    CATEGORY_EDITORS = 11,
    CATEGORY_EXTERNAL = 12,
    CATEGORY_SOURCE = 13
};

inline int TypeCodeOrigin(ClassTypeCode code) { return (int)(code >> 24); }

// The codes the engine itself has to recognise. The full list of built-in
// classes, with every code, is the registry table (BuiltinClasses.cpp).
enum : ClassTypeCode {
    TYPE_GLOBAL = 0x01474C42,          // GLB
    TYPE_VOID = 0x02564F49,            // VOI
    TYPE_POINTER = 0x02505452,         // PTR
    TYPE_THREAD = 0x02544844,          // THD
    TYPE_FLOAT = 0x02464C54,           // FLT
    TYPE_INTEGER = 0x02494E54,         // INT
    TYPE_STRING = 0x02535452,          // STR
    TYPE_UNISTRING = 0x02554E49,       // UNI
    TYPE_VALUE = 0x0256414C,           // VAL
    TYPE_APPLICATION = 0x03415050,     // APP
    TYPE_POKAPPLICATION = 0x03504F4B   // POK
};

// Code of the i-th class declared in the source. The low byte is taken
// modulo 255, so positions 0 and 255 collide; the registry refuses the
// second one, as the stored-program format expects.
inline ClassTypeCode SourceClassTypeCode(int index)
{
    return 0x03000000u | ((ClassTypeCode)(index / 256) << 8) | (ClassTypeCode)(index % 255);
}

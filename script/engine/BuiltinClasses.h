// The built-in classes in registration order. The order is part of the
// stored-program format: a built program names the members of built-in
// classes by the class's position here and the member's row, so rows are
// only ever filled in, never moved.
#pragma once

#include "ClassTypeCode.h"
#include "PObjectDefinition.h"

#ifndef MIVOKA_DIRECT3D
#define MIVOKA_DIRECT3D 1
#endif

struct PBuiltinClass {
    const char* name;
    ClassTypeCode typeCode;
    int category;
    int controlIndex;            // -1: no control
    bool creatable;
    bool pseudo;                 // Void and Pointer: no class behind the name
    PObjectFactory factory;      // null until the class is built
    // The class's own constants, added before its ID constant.
    void (*defineConstants)(PObjectDefinition* definition);
    const PMemberRow* members;   // the member table; empty until the class is built
    int memberCount;
};

// All built-in classes, the ten Direct3D classes last.
const PBuiltinClass* GetBuiltinClasses();
int GetBuiltinClassTableSize();
// How many of them this build registers: the release build without
// Direct3D stops before the Direct3D classes.
int GetRegisteredBuiltinCount();

// Fills an empty descriptor from its table row; the registry's DefineClass
// for every built-in class.
void DefineBuiltinClass(PObjectDefinition* definition, const PBuiltinClass& row);

// The catalogue of built-in classes a program context registers. The
// engine knows only its own rows; each class folder enters its rows (with
// their fixed positions and type codes), and each program assembles the set
// it needs before it makes a program context. The order is part of the
// stored-program format: a built program names the members of built-in
// classes by the class's position and the member's row, so rows are only
// ever filled in, never moved.
#pragma once

#include "ClassTypeCode.h"
#include "PObjectDefinition.h"

struct PBuiltinClass {
    int position;                // the registry position, fixed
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

// Room for every position the format knows.
const int kBuiltinClassPositions = 104;

// Enters rows at their positions; a row entered again replaces the earlier
// one (a factory-carrying row over its table-only twin). Rows outside the
// positions are ignored. Called at program start, before any program
// context exists.
void AddBuiltinClasses(const PBuiltinClass* rows, int count);
// The engine's own rows: Global, Void, Pointer and Dll.
void AddEngineClasses();
// The row at position; null when no folder entered it.
const PBuiltinClass* GetBuiltinClass(int position);
// The entered row of code; null when none.
const PBuiltinClass* FindBuiltinClass(ClassTypeCode code);
// How many classes a program context registers: the unbroken run of
// entered positions from 0.
int GetRegisteredBuiltinCount();

// Fills an empty descriptor from its row; the registry's DefineClass for
// every built-in class.
void DefineBuiltinClass(PObjectDefinition* definition, const PBuiltinClass& row);

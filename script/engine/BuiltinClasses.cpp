/*
 * Keeps a table of built-in class rows indexed by their fixed position, and fills class
 * definitions from those rows. Rows are entered first, through AddEngineClasses and
 * AddBuiltinClasses, and then looked up by position or type code. The table holds pointers, not
 * copies, so an entered array must stay alive and in place as long as lookups are made, as the
 * static kEngineRows does.
 */
#include "BuiltinClasses.h"

#include "PObjDll.h"
#include "PObjGlobal.h"

namespace {

// The gaps between positions are for rows entered from elsewhere. With just these four,
// GetRegisteredBuiltinCount gives 2, since position 2 is empty.
const PBuiltinClass kEngineRows[] = {
    {  0, "Global",       0x01474C42,  0, -1, false, false, PObjGlobal::NewInstance, PObjGlobal::DefineConstants, PObjGlobal::Members, PObjGlobal::MEMBER_COUNT},  // GLB
    {  1, "Void",         0x02564F49,  0, -1, true , true , nullptr, nullptr, nullptr, 0},  // VOI
    {  9, "Pointer",      0x02505452,  0, -1, true , true , nullptr, nullptr, nullptr, 0},  // PTR
    { 93, "Dll",          0x02444C4C, 12, -1, true , false, PObjDll::NewInstance, PObjDll::DefineConstants, PObjDll::Members, PObjDll::MEMBER_COUNT},  // DLL
};

// Static storage starts out as all nulls, and null marks a position nobody has entered.
const PBuiltinClass* g_catalogue[kBuiltinClassPositions];

}  // namespace

void AddBuiltinClasses(const PBuiltinClass* rows, int count)
{
    if (!rows)
        return;
    for (int i = 0; i < count; i++) {
        int position = rows[i].position;
        if (position >= 0 && position < kBuiltinClassPositions)
            g_catalogue[position] = &rows[i];
    }
}

void AddEngineClasses()
{
    AddBuiltinClasses(kEngineRows, (int)(sizeof(kEngineRows) / sizeof(kEngineRows[0])));
}

const PBuiltinClass* GetBuiltinClass(int position)
{
    if (position < 0 || position >= kBuiltinClassPositions)
        return nullptr;
    return g_catalogue[position];
}

const PBuiltinClass* FindBuiltinClass(ClassTypeCode code)
{
    for (int i = 0; i < kBuiltinClassPositions; i++) {
        // Empty positions are passed over, and if two rows shared a code the one at the lower
        // position would be found.
        if (g_catalogue[i] && g_catalogue[i]->typeCode == code)
            return g_catalogue[i];
    }
    return nullptr;
}

int GetRegisteredBuiltinCount()
{
    int count = 0;
    // Stops at the first gap: with 0, 1, 2 and 4 entered the count is 3. The bound is tested first
    // so that a full table is not read past its end.
    while (count < kBuiltinClassPositions && g_catalogue[count])
        count++;
    return count;
}

void DefineBuiltinClass(PObjectDefinition* definition, const PBuiltinClass& row)
{
    // The factory may be null, as it is for Void and Pointer.
    definition->SetFactory(row.factory);
    definition->SetCategory(row.category);
    definition->SetTypeCode(row.typeCode);
    definition->SetControlIndex(row.controlIndex);
    definition->SetName(row.name);
    // Every class that wraps a designer control (index 0 is the dialog
    // itself) is made of a "Control" part and its own.
    if (row.controlIndex > 0)
        definition->SetBaseName("Control");
    if (!row.creatable)
        definition->SetNotCreatable();
    if (row.defineConstants)
        row.defineConstants(definition);
    definition->AddIdConstant();
}

/*
 * Reads, writes and deletes Windows registry values and keys for scripts. Each handler turns its
 * root number into a key handle through GetRootKey and leaves through NoRoot if there is none.
 * Otherwise it passes the root, sub key and value name to SRegistry and returns the outcome. The
 * class adds no fields of its own, so the members do not depend on the order of calls.
 */
#include "PObjRegistry.h"

#include "SRegistry.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjRegistry P;

// Shared by Get, GetString and DeleteName, which therefore find the root number at position 2.
const PMemberParam kRead[] = {
    Param(TYPE_STRING, "subKey"), Param(TYPE_STRING, "valueName"),
    IntParam("hkey", "CURRENT_USER", 1, ":*"),
};
// The value takes position 2 here and in the next list, which moves the root number to 3. The
// handlers use these positions both to read the root and to report it.
const PMemberParam kSet[] = {
    Param(TYPE_STRING, "subKey"), Param(TYPE_STRING, "valueName"), Param(TYPE_INTEGER, "value"),
    IntParam("hkey", "CURRENT_USER", 1, ":*"),
};
const PMemberParam kSetString[] = {
    Param(TYPE_STRING, "subKey"), Param(TYPE_STRING, "valueName"), Param(TYPE_STRING, "value"),
    IntParam("hkey", "CURRENT_USER", 1, ":*"),
};
const PMemberParam kDeleteKey[] = {
    Param(TYPE_STRING, "subKey"), IntParam("hkey", "CURRENT_USER", 1, ":*"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Get", TYPE_INTEGER, nullptr, kRead),                 // 0
    Method("GetString", TYPE_STRING, nullptr, kRead),            // 1
    Method("Set", TYPE_INTEGER, "bool", kSet),                   // 2
    Method("SetString", TYPE_INTEGER, "bool", kSetString),       // 3
    Method("DeleteKey", TYPE_INTEGER, "bool", kDeleteKey),       // 4
    Method("DeleteName", TYPE_INTEGER, "bool", kRead),           // 5
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// Gives null for an unknown number. The predefined root keys are all non-null handles, so null is
// free to mark that case.
HKEY Root(const ArgCell* args, int i)
{
    return PObjRegistry::GetRootKey(PObject::GetArgInt(args, i));
}

// A root number that names no key: the member does nothing, and the
// diagnostic build reports it whatever the checks.
bool NoRoot(P& self, int argPosition)
{
#if MIVOKA_DIAGNOSTIC
    return RaiseCallError(&self, ERROR_PARAMETER_NOT_VALID, argPosition);
#else
    // The result cell is not written on this path.
    return true;
#endif
}

bool Get(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 2);
    if (!root)
        return NoRoot(self, 2);
    // The cast to unsigned keeps the upper half of the 64-bit result zero: a stored 0xFFFFFFFF
    // reaches the script as 4294967295 and not as -1.
    uint32_t value = (uint32_t)SRegistry::ReadInt(root, Text(args, 0), Text(args, 1));
    return PObject::ReturnInt(result, (int64_t)value);
}

bool GetString(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 2);
    if (!root)
        return NoRoot(self, 2);
    // The string read is a temporary that lives until the end of this statement, so its buffer is
    // valid while ReturnString runs.
    return PObject::ReturnString(result, SRegistry::ReadString(root, Text(args, 0), Text(args, 1)).GetBuffer());
}

bool Set(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 3);
    if (!root)
        return NoRoot(self, 3);
    return PObject::ReturnBool(result, SRegistry::WriteInt(root, Text(args, 0), Text(args, 1), ArgInt32(args, 2)));
}

bool SetString(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 3);
    if (!root)
        return NoRoot(self, 3);
    return PObject::ReturnBool(result, SRegistry::WriteString(root, Text(args, 0), Text(args, 1), Text(args, 2)));
}

bool DeleteKey(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 1);
    if (!root)
        return NoRoot(self, 1);
    return PObject::ReturnBool(result, SRegistry::DeleteKey(root, Text(args, 0)));
}

bool DeleteName(P& self, ArgCell* args, void** result)
{
    HKEY root = Root(args, 2);
    if (!root)
        return NoRoot(self, 2);
    return PObject::ReturnBool(result, SRegistry::DeleteValue(root, Text(args, 0), Text(args, 1)));
}

// Same order as kMembers. Set and SetString share a signature, so the compiler would not notice a
// swap.
const PMemberFunction<P> kHandlers[] = {Get, GetString, Set, SetString, DeleteKey, DeleteName};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// These numbers must agree with the cases of GetRootKey and with the default of 1 in the parameter
// lists.
void PObjRegistry::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("CURRENT_USER", 1, false, nullptr, false);
    definition->AddConstant("LOCAL_MACHINE", 2, false, nullptr, false);
    definition->AddConstant("CLASSES_ROOT", 3, false, nullptr, false);
    definition->AddConstant("CURRENT_CONFIG", 4, false, nullptr, false);
    definition->AddConstant("USERS", 5, false, nullptr, false);
}

HKEY PObjRegistry::GetRootKey(int64_t number)
{
    switch (number) {
    case 1: return HKEY_CURRENT_USER;
    case 2: return HKEY_LOCAL_MACHINE;
    case 3: return HKEY_CLASSES_ROOT;
    case 4: return HKEY_CURRENT_CONFIG;
    case 5: return HKEY_USERS;
    // Any other number, 0 and negatives included, ends in NoRoot.
    default: return nullptr;
    }
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Registry", 0x02524547, PObjRegistry::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;

/*
 * Binds the money value to script calls: each member row has a handler at the same index, and
 * kTable hands both lists to PValueClass. A handler gets the object, its argument cells and a
 * result slot. The arithmetic and the plain get and set come from NumberMembers, while the
 * handlers written here work on the object's SMoneyFormat and leave the stored double alone. Of
 * these, GetString alone brings the two together, rendering the value with the current format.
 */
#include "PObjMoney.h"

#include "NumberMembers.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjMoney M;
typedef NumberMembers<M> N;

const ClassTypeCode TYPE_MONEY = 0x024D4F4E;  // MON

const PMemberParam kValue[] = {Param(TYPE_FLOAT, "value")};
// Called without an argument, EnableEndSymbol gets 1 and so turns the flag on.
const PMemberParam kToEnd[] = {IntParam("toEnd", "true", 1, "bool")};
const PMemberParam kChar[] = {Param(TYPE_STRING, "char")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Add", TYPE_FLOAT, nullptr, kValue),             // 0
    Method("Div", TYPE_FLOAT, nullptr, kValue),             // 1
    Method("EnableEndSymbol", TYPE_VOID, nullptr, kToEnd),  // 2
    Method("Get", TYPE_FLOAT),                              // 3
    Method("GetDecimal", TYPE_STRING),                      // 4
    Method("GetDecimalCount", TYPE_INTEGER),                // 5
    Method("GetSeparator", TYPE_STRING),                    // 6
    Method("GetString", TYPE_STRING),                       // 7
    Method("GetSymbol", TYPE_STRING),                       // 8
    Method("IsEndSymbol", TYPE_INTEGER, "bool"),            // 9
    Method("Mult", TYPE_FLOAT, nullptr, kValue),            // 10
    Method("Set", TYPE_FLOAT, nullptr, kValue),             // 11
    Method("SetDecimal", TYPE_VOID, nullptr, kChar),        // 12
    Method("SetDecimalCount", TYPE_VOID, nullptr, kCount),  // 13
    Method("SetSeparator", TYPE_VOID, nullptr, kChar),      // 14
    Method("SetSymbol", TYPE_VOID, nullptr, kText),         // 15
    Method("Sub", TYPE_FLOAT, nullptr, kValue),             // 16
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

bool EnableEndSymbol(M& self, ArgCell* args, void** result)
{
    self.GetFormat().endSymbol = PObject::GetArgBool(args, 0);
    return true;
}

bool GetDecimal(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnChar(result, self.GetFormat().decimal);
}

bool GetDecimalCount(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetFormat().GetDecimalCount());
}

bool GetSeparator(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnChar(result, self.GetFormat().separator);
}

// Formats anew at each call and keeps no text, so a changed symbol or separator shows in the next
// GetString.
bool GetString(M& self, ArgCell* args, void** result)
{
    SString text = self.GetFormat().Format(self.GetValue());
    return PObject::ReturnString(result, text.GetBuffer());
}

bool GetSymbol(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.GetFormat().symbol.GetBuffer());
}

bool IsEndSymbol(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetFormat().endSymbol);
}

bool SetDecimal(M& self, ArgCell* args, void** result)
{
    self.GetFormat().decimal = PObject::GetArgChar(args, 0);
    return true;
}

// The count goes through the format's own setter, as it is read through its getter; the separator,
// the decimal mark and the symbol are plain fields written directly.
bool SetDecimalCount(M& self, ArgCell* args, void** result)
{
    self.GetFormat().SetDecimalCount(ArgInt32(args, 0));
    return true;
}

bool SetSeparator(M& self, ArgCell* args, void** result)
{
    self.GetFormat().separator = PObject::GetArgChar(args, 0);
    return true;
}

bool SetSymbol(M& self, ArgCell* args, void** result)
{
    self.GetFormat().symbol = PObject::GetArgString(args, 0);
    return true;
}

// In the order of kMembers.
const PMemberFunction<M> kHandlers[] = {
    N::Add, N::Div, EnableEndSymbol, N::Get, GetDecimal, GetDecimalCount,
    GetSeparator, GetString, GetSymbol, IsEndSymbol, N::Mult, N::Set,
    SetDecimal, SetDecimalCount, SetSeparator, SetSymbol, N::Sub,
};

// Catches a missing or surplus handler, not two in the wrong order: row 7, GetString, runs
// whatever stands eighth in kHandlers. A new member therefore goes to the end of both lists.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

template <>
const PValueClass<M>::Table PValueClass<M>::kTable = {
    "Money", TYPE_MONEY, nullptr, kMembers, kMemberCount, kHandlers,
};

// Emits the PValueClass members for this class here. The table's specialization is declared in the
// header, ahead of any use, so no generic kTable is instantiated in its place.
template class PValueClass<PObjMoney>;

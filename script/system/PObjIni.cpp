/*
 * Gives scripts the "Ini" class by wrapping one SIni document per object. The table at the end
 * joins the member rows, which describe names, types and parameters, with handlers at the same
 * index. A handler reads its arguments from the cells, works on self.Ini() and puts the script's
 * answer into result. Members that read, change or save entries first need a document that is not
 * closed, while the load, New and OpenPath members have no such test and can be called on a closed
 * one.
 */
#include "PObjIni.h"

#include <stdlib.h>

#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjIni P;

// A row names its parameter list from here, and the position in the list is the index the handler
// reads: "group" is cell 0 and "item" cell 1.
const PMemberParam kItem[] = {Param(TYPE_STRING, "group"), Param(TYPE_STRING, "item")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@text")};
// With no second argument, create counts as 1, so OpenPath is then called with the flag on.
const PMemberParam kOpenPath[] = {Param(TYPE_STRING, "path"), IntParam("create", "true", 1, "bool")};
const PMemberParam kGroup[] = {Param(TYPE_STRING, "group")};
const PMemberParam kSetFloat[] = {
    Param(TYPE_STRING, "group"), Param(TYPE_STRING, "item"), Param(TYPE_FLOAT, "value"),
};
const PMemberParam kSetInteger[] = {
    Param(TYPE_STRING, "group"), Param(TYPE_STRING, "item"), Param(TYPE_INTEGER, "value"),
};
const PMemberParam kSetString[] = {
    Param(TYPE_STRING, "group"), Param(TYPE_STRING, "item"), Param(TYPE_STRING, "value"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                                      // 0
    Method("GetFloat", TYPE_FLOAT, nullptr, kItem),                  // 1
    Method("GetInteger", TYPE_INTEGER, nullptr, kItem),              // 2
    Method("GetPath", TYPE_STRING),                                  // 3
    Method("GetString", TYPE_STRING, nullptr, kItem),                // 4
    Method("IsMemory", TYPE_INTEGER, "bool"),                        // 5
    Method("IsOpened", TYPE_INTEGER, "bool"),                        // 6
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                 // 7
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                 // 8
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),         // 9
    Method("New", TYPE_INTEGER, "bool"),                             // 10
    Method("OpenPath", TYPE_INTEGER, "bool", kOpenPath),             // 11
    Method("RemoveGroup", TYPE_INTEGER, "bool", kGroup),             // 12
    Method("RemoveGroupItems", TYPE_INTEGER, "bool", kGroup),        // 13
    Method("RemoveItem", TYPE_INTEGER, "bool", kItem),               // 14
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),                 // 15
    Method("SavePath", TYPE_INTEGER, "bool", kPath),                 // 16
    Method("SetFloat", TYPE_INTEGER, "bool", kSetFloat),             // 17
    Method("SetInteger", TYPE_INTEGER, "bool", kSetInteger),         // 18
    Method("SetString", TYPE_INTEGER, "bool", kSetString),           // 19
};

// Counted from the rows, so a new row changes the number by itself and the check below then
// demands a handler for it.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// The members that need an open document: false (with the object check)
// when it is closed.
bool IsClosed(P& self)
{
    // The mode is the only state tested, so a document in memory counts as open just like one
    // bound to a disk file.
    return self.Ini().GetMode() == SIni::CLOSED;
}

bool Close(P& self, ArgCell* args, void** result)
{
    // Has no closed test, so a script may close twice without getting the NotInitialized error.
    self.Ini().Close();
    return true;
}

bool GetFloat(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    // atof reads the longest number at the start of the text and ignores the rest: "12.5 mm" gives
    // 12.5, and text that starts with no number gives 0. The temporary string lives until the end
    // of the statement, so its buffer is valid for the whole conversion.
    return PObject::ReturnFloat(result, atof(self.Ini().GetString(Text(args, 0), Text(args, 1)).GetBuffer()));
}

bool GetInteger(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    // atoi reads decimal digits up to the first other character: "42px" gives 42, "3.9" gives 3
    // and "0x10" gives 0. A result of 0 therefore does not tell a stored zero from text that is no
    // number; GetString does.
    return PObject::ReturnInt(result, atoi(self.Ini().GetString(Text(args, 0), Text(args, 1)).GetBuffer()));
}

bool GetPath(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    return PObject::ReturnString(result, self.Ini().GetPath().GetBuffer());
}

bool GetString(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    // Hands over the stored text unconverted. The string must stay a temporary of this one
    // statement or a named local, since a buffer pointer kept past the statement would dangle.
    return PObject::ReturnString(result, self.Ini().GetString(Text(args, 0), Text(args, 1)).GetBuffer());
}

bool IsMemory(P& self, ArgCell* args, void** result)
{
    // A closed document is an error here, not a "no"; scripts that want to ask without an error
    // use IsOpened.
    if (IsClosed(self))
        return NotInitialized(&self);
    return PObject::ReturnBool(result, self.Ini().GetMode() == SIni::MEMORY);
}

bool IsOpened(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !IsClosed(self));
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The argument is a script File object, and the stream behind it is what SIni needs. Without
    // an open stream the call ends in a run error that names argument 0.
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ini().LoadFile(file));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath file(Text(args, 0), false, false, true);
    // A path that cannot be opened is no run error: the handler returns true but leaves result
    // unset. The bool a handler returns is separate from the script's answer, which travels
    // through result.
    if (!file.IsOpen())
        return true;
    // The stream is a local that ends with this call, and the document is loaded from it just as
    // LoadFile does from a script's File.
    return PObject::ReturnBool(result, self.Ini().LoadFile(&file));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    const char* name = Text(args, 0);
    // A name the program does not hold is a run error. The test comes first so that this case
    // stays apart from a resource that exists but fails to load, which below only leaves result
    // unset.
    if (!self.GetApp()->HasResource(name, RESOURCE_TEXT))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    // The resource is unpacked into a memory file, because SIni loads from an SFile and needs no
    // second way in for resources.
    SFileMem text;
    if (!self.GetApp()->LoadResource(&text, name, RESOURCE_TEXT))
        return true;
    return PObject::ReturnBool(result, self.Ini().LoadFile(&text));
}

bool New(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ini().CreateInMemory());
}

bool OpenPath(P& self, ArgCell* args, void** result)
{
    // The order turns round here: the script passes path, then create, while SIni takes the flag
    // first.
    return PObject::ReturnBool(result, self.Ini().OpenPath(PObject::GetArgBool(args, 1), Text(args, 0)));
}

bool RemoveGroup(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    // Scripts say group and item where SIni says section and key. This call removes the section
    // itself; RemoveGroupItems goes to ClearSection instead.
    return PObject::ReturnBool(result, self.Ini().RemoveSection(Text(args, 0)));
}

bool RemoveGroupItems(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    return PObject::ReturnBool(result, self.Ini().ClearSection(Text(args, 0)));
}

bool RemoveItem(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    return PObject::ReturnBool(result, self.Ini().RemoveKey(Text(args, 0), Text(args, 1)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    // The document is tested before the argument, so a closed document with a bad File reports the
    // closed document.
    if (IsClosed(self))
        return NotInitialized(&self);
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ini().SaveFile(file));
}

bool SavePath(P& self, ArgCell* args, void** result)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    // Takes a plain path, so unlike SaveFile it needs no File object opened by the script.
    return PObject::ReturnBool(result, self.Ini().SaveAs(Text(args, 0)));
}

// Shared end of the three setters: each turns its value into text, and the closed test and the
// write stand here once. The value is converted before the test, which costs a little work on a
// closed document but has no other effect.
bool SetValueText(P& self, ArgCell* args, void** result, const SString& value)
{
    if (IsClosed(self))
        return NotInitialized(&self);
    return PObject::ReturnBool(result, self.Ini().SetString(Text(args, 0), Text(args, 1), value.GetBuffer()));
}

bool SetFloat(P& self, ArgCell* args, void** result)
{
    return SetValueText(self, args, result, FloatToString(PObject::GetArgFloat(args, 2)));
}

bool SetInteger(P& self, ArgCell* args, void** result)
{
    // The number is narrowed to 32 bits before it becomes text, matching GetInteger, which reads
    // back through atoi into an int.
    return SetValueText(self, args, result, IntToString(ArgInt32(args, 2)));
}

bool SetString(P& self, ArgCell* args, void** result)
{
    return SetValueText(self, args, result, SString(Text(args, 2)));
}

// The order must follow kMembers exactly: row 4 is GetString, so entry 4 must be too. All handlers
// share one signature, so two swapped entries would still compile.
const PMemberFunction<P> kHandlers[] = {
    Close, GetFloat, GetInteger, GetPath, GetString, IsMemory, IsOpened, LoadFile, LoadPath,
    LoadResource, New, OpenPath, RemoveGroup, RemoveGroupItems, RemoveItem, SaveFile, SavePath,
    SetFloat, SetInteger, SetString,
};

// Compares the counts only; the order has to be checked by eye when a row is added at the end.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// The null stands where classes with named constants, such as Keyboard, give their
// DefineConstants; this class has none.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Ini", 0x02494E49, nullptr, kMembers, kMemberCount, kHandlers,
};

// Makes the compiler emit the template's members for this class here, where kTable is defined.
template class PValueClass<P>;

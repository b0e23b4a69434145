/*
 * Lets scripts work on an STable through the class "Table". A call reaches one of the small
 * handlers below, which unpacks the argument cells, calls the STable method on self's own table
 * and puts the answer into *result. The bool a handler returns is separate from that answer: it
 * tells whether the call itself went through. kMembers describes the members and kHandlers holds
 * their code; the two are matched by position alone, and kTable hands both to PValueClass. Loading
 * and saving by path or resource pass through an in-memory SFileMem, so one stream routine serves
 * every source.
 */
#include "PObjTable.h"

#include "ArraySupport.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "SFileMem.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjTable B;

const char* Text(const ArgCell* args, int i) { return PObject::GetArgString(args, i); }

// Taking the string by reference matters when an STable getter returns a temporary: it lives until
// the caller's whole return expression is done, so the buffer is still valid while ReturnString
// reads it.
bool ReturnText(void** result, const SString& text) { return PObject::ReturnString(result, text.GetBuffer()); }

// A Table argument, null for a missing one.
STable* TableArg(const ArgCell* args, int i)
{
    PObject* object = PObject::GetArgObject(args, i);
    // The type code has to be tested before the static_cast, which checks nothing at run time. An
    // object of another class is treated just like a missing one.
    if (!object || object->GetTypeCode() != TYPE_TABLE)
        return nullptr;
    return &static_cast<PObjTable*>(object)->GetTable();
}

// Picks the answer for a call without a usable table. With the check on, the error is raised for
// argument 0, which is where both Copy and FindItems take their table; with it off, the call
// counts as done and *result is not written.
bool MissingTable(B& self)
{
    return IsCheckOn(&self, CHECK_MISSING_OBJECT) ? RaiseCallError(&self, ERROR_MISSING_OBJECT, 0) : true;
}

bool Copy(B& self, ArgCell* args, void** result)
{
    STable* source = TableArg(args, 0);
    if (!source)
        return MissingTable(self);
    // Scripts choose only whether data is copied (copyData, true by default); the last argument is
    // fixed here and has no script parameter.
    return PObject::ReturnBool(result, self.GetTable().Copy(source, PObject::GetArgBool(args, 1), true));
}

bool DeleteField(B& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetTable().DeleteField(Text(args, 0)));
}

bool DeleteItem(B& self, ArgCell* args, void** result)
{
    // The count defaults to 1 in kDeleteItem, so a script that gives just an index removes a
    // single item. Like the other members declared TYPE_VOID, this one returns true and leaves
    // *result alone.
    self.GetTable().DeleteItem(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

// The script passes the table that receives the matches first, then field, sign, value and erase.
// What goes back through *result is the number STable reports, not the table. With the defaults of
// kFindItems the comparison is "==" against an empty value and erase is true.
bool FindItems(B& self, ArgCell* args, void** result)
{
    STable* target = TableArg(args, 0);
    if (!target)
        return MissingTable(self);
    int found = self.GetTable().FindItems(target, Text(args, 1), Text(args, 2), Text(args, 3),
                                          PObject::GetArgBool(args, 4));
    return PObject::ReturnInt(result, found);
}

bool Get(B& self, ArgCell* args, void** result)
{
    // Scripts name a cell as index, then field, while STable wants the field first, so the two are
    // exchanged: Get(2, "name") becomes Get("name", 2). GetData, GetStyle, Set, SetData and
    // SetStyle do the same exchange.
    return ReturnText(result, self.GetTable().Get(Text(args, 1), ArgInt32(args, 0)));
}

bool GetData(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetData(Text(args, 1), ArgInt32(args, 0)));
}

bool GetFieldCount(B& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTable().GetFieldCount());
}

bool GetFieldData(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetFieldData(Text(args, 0)));
}

bool GetFieldIndex(B& self, ArgCell* args, void** result)
{
    // Goes from a field's name to its index; GetFieldName below goes the other way.
    return PObject::ReturnInt(result, self.GetTable().GetFieldIndex(Text(args, 0)));
}

bool GetFieldName(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetFieldName(ArgInt32(args, 0)));
}

bool GetFieldStyle(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetFieldStyle(Text(args, 0), Text(args, 1)));
}

bool GetItemCount(B& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTable().GetItemCount());
}

bool GetItemData(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetItemData(ArgInt32(args, 0)));
}

bool GetItemStyle(B& self, ArgCell* args, void** result)
{
    // Item members have no field argument, so index and name pass through in script order, unlike
    // the cell members.
    return ReturnText(result, self.GetTable().GetItemStyle(ArgInt32(args, 0), Text(args, 1)));
}

bool GetStyle(B& self, ArgCell* args, void** result)
{
    // Three arguments arrive as index, field, name and leave as field, index, name; only the first
    // two change places.
    return ReturnText(result, self.GetTable().GetStyle(Text(args, 1), ArgInt32(args, 0), Text(args, 2)));
}

bool GetTableData(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetTableData());
}

bool GetTableStyle(B& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetTable().GetTableStyle(Text(args, 0)));
}

bool InsertField(B& self, ArgCell* args, void** result)
{
    // Returns the integer STable gives for the insertion. When the script leaves out the index,
    // kInsertField supplies -1, and it is passed on unchanged for STable to interpret.
    return PObject::ReturnInt(result, self.GetTable().InsertField(Text(args, 0), ArgInt32(args, 1)));
}

bool InsertItem(B& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTable().InsertItem(ArgInt32(args, 0)));
}

// Styles are always read and written; the empty separator (NUL) selects
// the table file format.
bool LoadStream(B& self, ArgCell* args, void** result, SFile* stream)
{
    // Arguments 1 and 2 are read here for LoadFile, LoadPath and LoadResource alike, so their
    // parameter lists must keep loadData and sepChar in those places; only argument 0, the source,
    // may differ between them.
    bool loaded = self.GetTable().LoadFile(stream, PObject::GetArgBool(args, 1), true, PObject::GetArgChar(args, 2));
    return PObject::ReturnBool(result, loaded);
}

bool LoadFile(B& self, ArgCell* args, void** result)
{
    // The stream belongs to the script's file object, so it is neither rewound nor closed here.
    // When there is no stream, FileGuard fills in answer and the table is not touched.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    return LoadStream(self, args, result, stream);
}

bool LoadPath(B& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    // The file is read into memory completely before parsing begins. A path that cannot be read
    // gives the script false as its result and leaves the table as it was.
    if (!bytes.LoadPath(Text(args, 0)))
        return PObject::ReturnBool(result, false);
    // Back to the first byte, so that LoadStream parses from the start of the data wherever
    // loading left the position.
    bytes.Seek(0);
    return LoadStream(self, args, result, &bytes);
}

bool LoadResource(B& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    bool answer;
    // Like FileGuard, the guard supplies the call's return value in answer when it says no, so
    // nothing may be parsed after a false.
    if (!LoadResourceGuarded(&self, Text(args, 0), RESOURCE_TABLE, &bytes, &answer))
        return answer;
    return LoadStream(self, args, result, &bytes);
}

bool New(B& self, ArgCell* args, void** result)
{
    self.GetTable().New();
    return true;
}

bool ResetItems(B& self, ArgCell* args, void** result)
{
    self.GetTable().ResetItems();
    return true;
}

// Returns the outcome instead of writing *result, unlike LoadStream, because SavePath still has a
// second step that can fail. Arguments 1 and 2 are saveData and sepChar for both callers.
bool SaveStream(B& self, ArgCell* args, SFile* stream)
{
    return self.GetTable().SaveFile(stream, PObject::GetArgBool(args, 1), true, PObject::GetArgChar(args, 2));
}

bool SaveFile(B& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    return PObject::ReturnBool(result, SaveStream(self, args, stream));
}

bool SavePath(B& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    // The table is first written to memory, and && lets the path be written only if that worked. A
    // table that fails to save therefore leaves an existing file at the path untouched.
    bool saved = SaveStream(self, args, &bytes) && SaveStreamToPath(Text(args, 0), bytes);
    return PObject::ReturnBool(result, saved);
}

bool Set(B& self, ArgCell* args, void** result)
{
    // The same exchange as in Get: Set(2, "name", "x") becomes Set("name", 2, "x"), the value
    // staying last.
    self.GetTable().Set(Text(args, 1), ArgInt32(args, 0), Text(args, 2));
    return true;
}

bool SetData(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetData(Text(args, 1), ArgInt32(args, 0), Text(args, 2));
    return true;
}

bool SetFieldData(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetFieldData(Text(args, 0), Text(args, 1));
    return true;
}

bool SetFieldName(B& self, ArgCell* args, void** result)
{
    // The one setter here that reports back: its row is declared as an integer shown as bool, so
    // the result has to be written.
    return PObject::ReturnBool(result, self.GetTable().SetFieldName(Text(args, 0), Text(args, 1)));
}

bool SetFieldStyle(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetFieldStyle(Text(args, 0), Text(args, 1), Text(args, 2));
    return true;
}

bool SetItemData(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetItemData(ArgInt32(args, 0), Text(args, 1));
    return true;
}

bool SetItemStyle(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetItemStyle(ArgInt32(args, 0), Text(args, 1), Text(args, 2));
    return true;
}

bool SetStyle(B& self, ArgCell* args, void** result)
{
    // With four arguments still only index and field change places; name and value follow in
    // script order.
    self.GetTable().SetStyle(Text(args, 1), ArgInt32(args, 0), Text(args, 2), Text(args, 3));
    return true;
}

bool SetTableData(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetTableData(Text(args, 0));
    return true;
}

bool SetTableStyle(B& self, ArgCell* args, void** result)
{
    self.GetTable().SetTableStyle(Text(args, 0), Text(args, 1));
    return true;
}

bool SortItems(B& self, ArgCell* args, void** result)
{
    // STable takes fieldFrom second, but scripts pass it last, after number and asc, so that it
    // can be left out. The order of reading is therefore 0, 3, 1, 2. With the defaults the sort is
    // not numeric, runs ascending and has an empty fieldFrom.
    self.GetTable().SortItems(Text(args, 0), Text(args, 3), PObject::GetArgBool(args, 1), PObject::GetArgBool(args, 2));
    return true;
}

// A single string in which each sign stands between its own escaped quotes, the signs being
// separated by blanks.
const char kSigns[] = "\"==\" \"!=\" \"<\" \">\" \"<=\" \">=\" \"?=\"";

// IntParam states a default twice, once as text and once as a number, here "true" and 1. The two
// must be changed together, or the description and the value used would differ.
const PMemberParam kCopy[] = {Param(TYPE_TABLE, "table"), IntParam("copyData", "true", 1, "bool")};
// Members with equal parameters share one list: kField serves DeleteField and GetFieldData, kIndex
// serves GetFieldName and GetItemData. Changing a shared list changes each member whose row names
// it.
const PMemberParam kField[] = {Param(TYPE_STRING, "field")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kDeleteItem[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "1", 1)};
const PMemberParam kFindItems[] = {Param(TYPE_TABLE, "result"), Param(TYPE_STRING, "field"),
                                   TextParam(TYPE_STRING, "sign", "==", kSigns),
                                   TextParam(TYPE_STRING, "value", ""), IntParam("erase", "true", 1, "bool")};
const PMemberParam kCell[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "field")};
const PMemberParam kFieldKey[] = {Param(TYPE_STRING, "field"), Param(TYPE_STRING, "name")};
const PMemberParam kItemKey[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "name")};
const PMemberParam kCellKey[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "field"),
                                 Param(TYPE_STRING, "name")};
// An index is optional here and in kInsertItem, whereas kIndex has no default and so makes it
// required.
const PMemberParam kInsertField[] = {Param(TYPE_STRING, "name"), IntParam("index", "-1", -1)};
const PMemberParam kInsertItem[] = {IntParam("index", "-1", -1)};
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), IntParam("loadData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kLoadPath[] = {Param(TYPE_STRING, "path"), IntParam("loadData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kLoadResource[] = {Param(TYPE_STRING, "name", "@table"),
                                      IntParam("loadData", "true", 1, "bool"),
                                      TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kSaveFile[] = {Param(TYPE_FILE, "file"), IntParam("saveData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kSavePath[] = {Param(TYPE_STRING, "path"), IntParam("saveData", "true", 1, "bool"),
                                  TextParam(TYPE_STRING, "sepChar", "")};
const PMemberParam kSet[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "field"), Param(TYPE_STRING, "value")};
const PMemberParam kSetData[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "field"),
                                 Param(TYPE_STRING, "data")};
const PMemberParam kFieldData[] = {Param(TYPE_STRING, "field"), Param(TYPE_STRING, "data")};
const PMemberParam kFieldName[] = {Param(TYPE_STRING, "field"), Param(TYPE_STRING, "name")};
const PMemberParam kFieldStyle[] = {Param(TYPE_STRING, "field"), Param(TYPE_STRING, "name"),
                                    Param(TYPE_STRING, "value")};
const PMemberParam kItemData[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "data")};
const PMemberParam kItemStyle[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "name"),
                                   Param(TYPE_STRING, "value")};
const PMemberParam kStyle[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "field"), Param(TYPE_STRING, "name"),
                               Param(TYPE_STRING, "value")};
const PMemberParam kData[] = {Param(TYPE_STRING, "data")};
const PMemberParam kTableStyle[] = {Param(TYPE_STRING, "name"), Param(TYPE_STRING, "value")};
const PMemberParam kSort[] = {Param(TYPE_STRING, "field"), IntParam("number", "false", 0, "bool"),
                              IntParam("asc", "true", 1, "bool"), TextParam(TYPE_STRING, "fieldFrom", "")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Copy", TYPE_INTEGER, "bool", kCopy),                    // 0
    Method("DeleteField", TYPE_INTEGER, "bool", kField),            // 1
    Method("DeleteItem", TYPE_VOID, nullptr, kDeleteItem),          // 2
    Method("FindItems", TYPE_INTEGER, nullptr, kFindItems),         // 3
    Method("Get", TYPE_STRING, nullptr, kCell),                     // 4
    Method("GetData", TYPE_STRING, nullptr, kCell),                 // 5
    Method("GetFieldCount", TYPE_INTEGER),                          // 6
    Method("GetFieldData", TYPE_STRING, nullptr, kField),           // 7
    Method("GetFieldIndex", TYPE_INTEGER, nullptr, kName),          // 8
    Method("GetFieldName", TYPE_STRING, nullptr, kIndex),           // 9
    Method("GetFieldStyle", TYPE_STRING, nullptr, kFieldKey),       // 10
    Method("GetItemCount", TYPE_INTEGER),                           // 11
    Method("GetItemData", TYPE_STRING, nullptr, kIndex),            // 12
    Method("GetItemStyle", TYPE_STRING, nullptr, kItemKey),         // 13
    Method("GetStyle", TYPE_STRING, nullptr, kCellKey),             // 14
    Method("GetTableData", TYPE_STRING),                            // 15
    Method("GetTableStyle", TYPE_STRING, nullptr, kName),           // 16
    Method("InsertField", TYPE_INTEGER, nullptr, kInsertField),     // 17
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsertItem),       // 18
    Method("LoadFile", TYPE_INTEGER, "bool", kLoadFile),            // 19
    Method("LoadPath", TYPE_INTEGER, "bool", kLoadPath),            // 20
    Method("LoadResource", TYPE_INTEGER, "bool", kLoadResource),    // 21
    Method("New", TYPE_VOID),                                       // 22
    Method("ResetItems", TYPE_VOID),                                // 23
    Method("SaveFile", TYPE_INTEGER, "bool", kSaveFile),            // 24
    Method("SavePath", TYPE_INTEGER, "bool", kSavePath),            // 25
    Method("Set", TYPE_VOID, nullptr, kSet),                        // 26
    Method("SetData", TYPE_VOID, nullptr, kSetData),                // 27
    Method("SetFieldData", TYPE_VOID, nullptr, kFieldData),         // 28
    Method("SetFieldName", TYPE_INTEGER, "bool", kFieldName),       // 29
    Method("SetFieldStyle", TYPE_VOID, nullptr, kFieldStyle),       // 30
    Method("SetItemData", TYPE_VOID, nullptr, kItemData),           // 31
    Method("SetItemStyle", TYPE_VOID, nullptr, kItemStyle),         // 32
    Method("SetStyle", TYPE_VOID, nullptr, kStyle),                 // 33
    Method("SetTableData", TYPE_VOID, nullptr, kData),              // 34
    Method("SetTableStyle", TYPE_VOID, nullptr, kTableStyle),       // 35
    Method("SortItems", TYPE_VOID, nullptr, kSort),                 // 36
};

// Counted from the rows, so a member added at the end of kMembers needs no number changed here.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// In the order of kMembers.
const PMemberFunction<B> kHandlers[] = {
    Copy, DeleteField, DeleteItem, FindItems, Get, GetData, GetFieldCount, GetFieldData,
    GetFieldIndex, GetFieldName, GetFieldStyle, GetItemCount, GetItemData, GetItemStyle,
    GetStyle, GetTableData, GetTableStyle, InsertField, InsertItem, LoadFile, LoadPath,
    LoadResource, New, ResetItems, SaveFile, SavePath, Set, SetData, SetFieldData,
    SetFieldName, SetFieldStyle, SetItemData, SetItemStyle, SetStyle, SetTableData,
    SetTableStyle, SortItems,
};

// Stops the build when a row is added without a handler or the reverse. It compares counts only:
// all handlers share one signature, so two exchanged entries would still compile, and each member
// would run the other's code.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

// Ties the script name and type code to the arrays above. They are static data of this unit, so
// the pointers stored here stay valid for the whole run.
template <>
const PValueClass<B>::Table PValueClass<B>::kTable = {
    "Table", TYPE_TABLE, nullptr, kMembers, kMemberCount, kHandlers,
};

// Generates the PValueClass members for PObjTable in this unit, after the kTable they depend on
// has been defined.
template class PValueClass<PObjTable>;

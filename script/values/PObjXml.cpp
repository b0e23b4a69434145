/*
 * Makes an XML document scriptable: it states the parameters, names and results of the members and
 * implements each as a free function over the SXml held in the object. A call reaches a handler by
 * member number; the handler reads its arguments by position, hands them to self.Document() and
 * puts the answer into result. Its own return value is separate and says whether the call itself
 * went through, so an operation the document refuses is normally an answer of false, not a failed
 * call. The table at the end joins the rows, the handlers and the constants for PValueClass. The
 * document is the only state the handlers share, so each one sees what earlier calls left in it.
 */
#include "PObjXml.h"

#include "ArraySupport.h"
#include "ObjectArguments.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SPath.h"

namespace {

typedef PObjXml X;

// The low three bytes are the ASCII letters of the tag in the comment: 0x58, 0x4D, 0x4C spell XML,
// and 0x46, 0x49, 0x4C below spell FIL.
const ClassTypeCode TYPE_XML = 0x02584D4C;   // XML
const ClassTypeCode TYPE_FILE = 0x0246494C;  // FIL

// The verify bits and run-time errors of the file and resource arguments.
const int CHECK_FILE = 4;
const int CHECK_RESOURCE = 8;
const int RUN_ERROR_FILE_NOT_VALID = 3022;

// A member's failure with an argument the program may ask to have checked:
// with the check on the call fails with its record, otherwise it answers
// false.
bool Rejected(X& self, int checkBit, int code, void** result)
{
    if (IsCheckOn(&self, checkBit))
        return RaiseCallError(&self, code, 0);
    return PObject::ReturnBool(result, false);
}

// Writes the whole document to a new file beside the target and puts it in
// the target's place only once it is complete: a failed save leaves the old
// file as it was.
bool SaveReplacing(X& self, const char* path)
{
    SPath target;
    int kind = target.Set(path);
    // Only a local or network path that names a file gets further. This stands before the text is
    // built and any file is opened, so a refused path leaves nothing behind.
    if ((kind != SPath::LOCAL && kind != SPath::NETWORK) || !target.IsFile())
        return false;
    // Held in a variable because the write and the length test after it must speak of the same
    // text.
    SString text = self.Document().GetText();
    SFileSave out(target.Get().GetBuffer());
    // A short write counts as a failure: of 1000 bytes, 999 written is false. Returning here skips
    // Commit, and without Commit the target is not replaced.
    if (!out.IsOpen() || out.Write(text.GetBuffer(), text.GetLength()) != text.GetLength())
        return false;
    // Comes last, and its answer is the answer of the save: a file written in full that cannot
    // take the target's place is still reported as false.
    return out.Commit();
}

// The handlers fetch arguments by position, so the order within each list is binding: reordering
// one means changing the index in every handler whose row uses it. ":ROOT" repeats the name of the
// constant that DefineConstants adds.
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id", ":ROOT")};
const PMemberParam kIdName[] = {Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_STRING, "name")};
const PMemberParam kIdIndex[] = {Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_INTEGER, "index")};
// The empty default of attrName is what the Insert handler tests to choose an insertion without an
// attribute.
const PMemberParam kInsert[] = {
    Param(TYPE_INTEGER, "idParent", ":ROOT"), Param(TYPE_STRING, "name"),
    TextParam(TYPE_STRING, "attrName", ""), TextParam(TYPE_STRING, "attrValue", ""),
};
const PMemberParam kInsertAttribute[] = {
    Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_STRING, "name"),
    TextParam(TYPE_STRING, "value", ""),
};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName")};
// The default is the root name the constructor uses too, so New without an argument gives the same
// root name as a fresh object.
const PMemberParam kRoot[] = {TextParam(TYPE_STRING, "root", "xml")};
const PMemberParam kParent[] = {Param(TYPE_INTEGER, "idParent", ":ROOT")};
const PMemberParam kTarget[] = {Param(TYPE_FILE, "trg")};
const PMemberParam kRename[] = {
    Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_STRING, "name"), Param(TYPE_STRING, "newname"),
};
const PMemberParam kValue[] = {
    Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_STRING, "name"), Param(TYPE_STRING, "value"),
};
const PMemberParam kContent[] = {Param(TYPE_INTEGER, "id", ":ROOT"), Param(TYPE_STRING, "content")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetAttributeCount", TYPE_INTEGER, nullptr, kId),              // 0
    Method("GetAttributeIndex", TYPE_INTEGER, nullptr, kIdName),          // 1
    Method("GetAttributeName", TYPE_STRING, nullptr, kIdIndex),           // 2
    Method("GetAttributeValue", TYPE_STRING, nullptr, kIdName),           // 3
    Method("GetChild", TYPE_INTEGER, ":ROOT", kIdName),                   // 4
    Method("GetContent", TYPE_STRING, nullptr, kId),                      // 5
    Method("GetCount", TYPE_INTEGER, nullptr, kId),                       // 6
    Method("GetName", TYPE_STRING, nullptr, kId),                         // 7
    Method("GetNext", TYPE_INTEGER, ":ROOT", kId),                        // 8
    Method("GetParent", TYPE_INTEGER, ":ROOT", kId),                      // 9
    Method("GetPrevious", TYPE_INTEGER, ":ROOT", kId),                    // 10
    Method("GetRootName", TYPE_STRING),                                   // 11
    Method("GetText", TYPE_STRING),                                       // 12
    Method("Insert", TYPE_INTEGER, ":ROOT", kInsert),                     // 13
    Method("InsertAttribute", TYPE_INTEGER, nullptr, kInsertAttribute),   // 14
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                      // 15
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                      // 16
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),              // 17
    Method("New", TYPE_VOID, nullptr, kRoot),                             // 18
    Method("Remove", TYPE_INTEGER, "bool", kId),                          // 19
    Method("RemoveAll", TYPE_INTEGER, "bool", kParent),                   // 20
    Method("RemoveAttribute", TYPE_INTEGER, "bool", kIdName),             // 21
    Method("SaveFile", TYPE_INTEGER, "bool", kTarget),                    // 22
    Method("SavePath", TYPE_INTEGER, "bool", kPath),                      // 23
    Method("SetAttributeName", TYPE_INTEGER, "bool", kRename),            // 24
    Method("SetAttributeValue", TYPE_INTEGER, "bool", kValue),            // 25
    Method("SetContent", TYPE_INTEGER, "bool", kContent),                 // 26
    Method("SetName", TYPE_INTEGER, "bool", kIdName),                     // 27
    Method("SetRootName", TYPE_VOID, nullptr, kName),                     // 28
    Method("SetText", TYPE_INTEGER, "bool", kText),                       // 29
};

// Taken from the rows, so it follows when a row is added; the rows 0 to 29 make it 30.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The id of the element a member works on, which is argument 0 in each list that has one. It goes
// to the document as it is, and the document decides what an id it does not have answers.
int Id(ArgCell* args)
{
    return ArgInt32(args, 0);
}

// Argument i as text. The handlers only read it and free nothing.
const char* Text(ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// The const reference takes a temporary as well as a stored text, and a temporary lives until the
// whole return expression is done, so the buffer is valid while ReturnString reads it. No length
// is passed on: the text ends at its first zero.
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

bool GetAttributeCount(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetAttributeCount(Id(args)));
}

bool GetAttributeIndex(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetAttributeIndex(Id(args), Text(args, 1)));
}

// Reaches the attribute by position, whereas GetAttributeValue goes by name; GetAttributeIndex
// turns a name into a position.
bool GetAttributeName(X& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Document().GetAttributeName(Id(args), ArgInt32(args, 1)));
}

bool GetAttributeValue(X& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Document().GetAttributeValue(Id(args), Text(args, 1)));
}

// The answer is an id again and can be argument 0 of the next call: GetChild(1, "item") starts at
// the root, since ROOT is 1.
bool GetChild(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetChild(Id(args), Text(args, 1)));
}

bool GetContent(X& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Document().GetContent(Id(args)));
}

bool GetCount(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetCount(Id(args)));
}

bool GetName(X& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Document().GetName(Id(args)));
}

bool GetNext(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetNext(Id(args)));
}

bool GetParent(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetParent(Id(args)));
}

bool GetPrevious(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Document().GetPrevious(Id(args)));
}

bool GetRootName(X& self, ArgCell* args, void** result)
{
    // GetRoot() is used without a null test, so the document must have a root whenever a script
    // can call. The constructor's New provides one before the first call.
    return ReturnText(result, self.Document().GetRoot()->GetName());
}

bool GetText(X& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Document().GetText());
}

bool Insert(X& self, ArgCell* args, void** result)
{
    // An empty attribute name means a plain insertion, and attrValue is then not read: Insert(1,
    // "item", "", "5") makes an item without an attribute and ignores the 5.
    const char* attribute = Text(args, 2);
    int id = *attribute
                 ? self.Document().InsertWithAttributes(Id(args), Text(args, 1), 1, attribute,
                                                        Text(args, 3))
                 : self.Document().Insert(Id(args), Text(args, 1));
    return PObject::ReturnInt(result, id);
}

bool InsertAttribute(X& self, ArgCell* args, void** result)
{
    // The answer is the position of the attribute, not an element id as from Insert.
    int index = self.Document().InsertAttribute(Id(args), Text(args, 1), Text(args, 2));
    return PObject::ReturnInt(result, index);
}

bool LoadFile(X& self, ArgCell* args, void** result)
{
    // The stream belongs to the script's file object, so it is neither closed nor deleted here.
    // Null means there is no open file to read; the call then ends in Rejected, with error 3022 if
    // bit 4 is on and a plain false if not.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return Rejected(self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, result);
    return PObject::ReturnBool(result, self.Document().LoadFile(stream));
}

bool LoadPath(X& self, ArgCell* args, void** result)
{
    SFilePath in(Text(args, 0), false, false, true);
    // A path that does not open answers false whatever checks are on, unlike the file argument of
    // LoadFile, and the document is not touched.
    if (!in.IsOpen())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Document().LoadFile(&in));
}

bool LoadResource(X& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    bool answer;
    // False means the helper has already settled the call: answer is what the handler must return,
    // and the document stays as it was. Since answer is read only on this path, it starts without
    // a value.
    if (!LoadResourceGuarded(&self, Text(args, 0), RESOURCE_TEXT, &bytes, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Document().LoadFile(&bytes));
}

bool New(X& self, ArgCell* args, void** result)
{
    // Void member: nothing goes into result, and true only says that the call went through.
    self.Document().New(Text(args, 0));
    return true;
}

bool Remove(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Document().Remove(Id(args)));
}

bool RemoveAll(X& self, ArgCell* args, void** result)
{
    // The id here is that of the parent, while Remove takes the id of the element itself.
    return PObject::ReturnBool(result, self.Document().RemoveAll(Id(args)));
}

bool RemoveAttribute(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Document().RemoveAttribute(Id(args), Text(args, 1)));
}

bool SaveFile(X& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return Rejected(self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, result);
    // Writes straight into the script's open stream. The rule of SaveReplacing, that the old file
    // stays until the new one is complete, holds only for SavePath.
    return PObject::ReturnBool(result, self.Document().SaveFile(stream));
}

bool SavePath(X& self, ArgCell* args, void** result)
{
    // An unsuitable path, a file that does not open, a short write and a failed commit all come
    // back as the same false.
    return PObject::ReturnBool(result, SaveReplacing(self, Text(args, 0)));
}

bool SetAttributeName(X& self, ArgCell* args, void** result)
{
    bool renamed = self.Document().SetAttributeName(Id(args), Text(args, 1), Text(args, 2));
    return PObject::ReturnBool(result, renamed);
}

bool SetAttributeValue(X& self, ArgCell* args, void** result)
{
    bool set = self.Document().SetAttributeValue(Id(args), Text(args, 1), Text(args, 2));
    return PObject::ReturnBool(result, set);
}

bool SetContent(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Document().SetContent(Id(args), Text(args, 1)));
}

bool SetName(X& self, ArgCell* args, void** result)
{
    // Shares kIdName with the lookups, but here the name is the new one to give, not one to search
    // for.
    return PObject::ReturnBool(result, self.Document().SetName(Id(args), Text(args, 1)));
}

bool SetRootName(X& self, ArgCell* args, void** result)
{
    self.Document().GetRoot()->SetName(Text(args, 0));
    return true;
}

bool SetText(X& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Document().SetText(Text(args, 0)));
}

// In the order of kMembers.
const PMemberFunction<X> kHandlers[] = {
    GetAttributeCount, GetAttributeIndex, GetAttributeName, GetAttributeValue, GetChild,
    GetContent, GetCount, GetName, GetNext, GetParent, GetPrevious, GetRootName, GetText, Insert,
    InsertAttribute, LoadFile, LoadPath, LoadResource, New, Remove, RemoveAll, RemoveAttribute,
    SaveFile, SavePath, SetAttributeName, SetAttributeValue, SetContent, SetName, SetRootName,
    SetText,
};

// Compares only the counts. The handlers all have one signature, so two of them swapped would
// still compile and scripts would call the wrong one; add a row and its handler together, both at
// the end.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

void PObjXml::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("ROOT", ROOT, false, nullptr, false);
}

// The fields follow the order of Table: name, type code, constants, rows, count, handlers. The
// last three describe the same members and must change together.
template <>
const PValueClass<X>::Table PValueClass<X>::kTable = {
    "Xml", TYPE_XML, PObjXml::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Generates DefineClass, DefineFunctions and Call for this class, which PValueClass.h only
// declares. Other sources that use the class link to the code made here.
template class PValueClass<PObjXml>;

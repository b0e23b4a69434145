/*
 * Binds the script class "Path" to one SPath per object. Handlers take their arguments from the
 * cells, call the SPath of the object they are given and pack its answer as a string, an integer
 * or a bool; reading and changing the path text is left to SPath. Rows, handlers and class table
 * are tied together by position, so a member number picks the row and the handler of the same
 * index. What a setter stores is what the later getters of the same object read.
 */
#include "PObjPath.h"

#include "ObjectArguments.h"
#include "PObjStringArray.h"
#include "PObjectDefinition.h"
#include "SStringArray.h"

namespace {

typedef PObjPath P;

// The rows of IsSame and IsSub declare their argument with this code, their handlers hand the same
// code to ArgAs, and the class table registers it, so the three uses must agree.
const ClassTypeCode TYPE_PATH = 0x02505448;         // PTH

// An optional parameter states its default twice, here as the text "true" and as the value 1. The
// two have to be changed together.
const PMemberParam kHasSlash[] = {IntParam("hasSlash", "true", 1, "bool")};
const PMemberParam kForceNoSlash[] = {IntParam("forceNoSlash", "false", 0, "bool")};
// An output argument: the script passes its own StringArray and GetParts hands it to SPath to
// receive the parts.
const PMemberParam kParts[] = {Param(TYPE_STRINGARRAY, "parts")};
const PMemberParam kSubFolder[] = {
    Param(TYPE_INTEGER, "index"), IntParam("forceNoSlash", "false", 0, "bool"),
};
const PMemberParam kPath[] = {Param(TYPE_PATH, "path")};
const PMemberParam kSub[] = {Param(TYPE_PATH, "path"), IntParam("onlyFolder", "false", 0, "bool")};
// The order here fixes the cell numbers JoinParts reads: index 0, count 1, excludeFile 2, sepChar
// 3. The default separator is a single backslash, escaped for C++.
const PMemberParam kJoin[] = {
    Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1),
    IntParam("excludeFile", "false", 0, "bool"), TextParam(TYPE_STRING, "sepChar", "\\"),
};
// Shared by Set and SetAsFolder, which take the same text and differ only in the SPath call they
// make.
const PMemberParam kText[] = {Param(TYPE_STRING, "path")};
const PMemberParam kFile[] = {Param(TYPE_STRING, "file")};
const PMemberParam kExtension[] = {Param(TYPE_STRING, "extension")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kFolder[] = {Param(TYPE_STRING, "folder")};
const PMemberParam kRoot[] = {Param(TYPE_STRING, "root")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("DisableSlash", TYPE_VOID, nullptr, kHasSlash),                  // 0
    Method("Get", TYPE_STRING),                                             // 1
    Method("GetFile", TYPE_STRING),                                         // 2
    Method("GetFileExtension", TYPE_STRING),                                // 3
    Method("GetFileName", TYPE_STRING),                                     // 4
    Method("GetFolder", TYPE_STRING),                                       // 5
    Method("GetLastSubFolder", TYPE_STRING, nullptr, kForceNoSlash),        // 6
    Method("GetParent", TYPE_STRING),                                       // 7
    Method("GetPartCount", TYPE_INTEGER),                                   // 8
    Method("GetParts", TYPE_INTEGER, nullptr, kParts),                      // 9
    Method("GetProtocol", TYPE_STRING),                                     // 10
    Method("GetRoot", TYPE_STRING),                                         // 11
    Method("GetRootAndFolder", TYPE_STRING),                                // 12
    Method("GetSubFolder", TYPE_STRING, nullptr, kSubFolder),               // 13
    Method("GetSubFolderCount", TYPE_INTEGER),                              // 14
    Method("GetType", TYPE_INTEGER, ":*"),                                  // 15
    Method("HasSlash", TYPE_INTEGER, "bool"),                               // 16
    Method("IsFile", TYPE_INTEGER, "bool"),                                 // 17
    Method("IsFolder", TYPE_INTEGER, "bool"),                               // 18
    Method("IsInternet", TYPE_INTEGER, "bool"),                             // 19
    Method("IsLocal", TYPE_INTEGER, "bool"),                                // 20
    Method("IsLocalOrNetwork", TYPE_INTEGER, "bool"),                       // 21
    Method("IsNetwork", TYPE_INTEGER, "bool"),                              // 22
    Method("IsRoot", TYPE_INTEGER, "bool"),                                 // 23
    Method("IsSame", TYPE_INTEGER, "bool", kPath),                          // 24
    Method("IsSub", TYPE_INTEGER, "bool", kSub),                            // 25
    Method("IsValid", TYPE_INTEGER, "bool"),                                // 26
    Method("JoinParts", TYPE_STRING, nullptr, kJoin),                       // 27
    Method("RemoveFileExtension", TYPE_INTEGER, "bool"),                    // 28
    Method("Set", TYPE_INTEGER, ":*", kText),                               // 29
    Method("SetAsFolder", TYPE_INTEGER, ":*", kText),                       // 30
    Method("SetFile", TYPE_INTEGER, ":*", kFile),                           // 31
    Method("SetFileExtension", TYPE_INTEGER, ":*", kExtension),             // 32
    Method("SetFileName", TYPE_INTEGER, ":*", kName),                       // 33
    Method("SetFolder", TYPE_INTEGER, ":*", kFolder),                       // 34
    Method("SetRoot", TYPE_INTEGER, ":*", kRoot),                           // 35
};

// Follows the rows by itself, 36 of them with numbers 0 to 35, and feeds both the check on the
// handlers and the class table.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Common exit of the members that answer with text. A temporary string passed in lives until the
// caller's whole return expression is done, so its buffer is still valid while ReturnString reads
// it.
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// A void member: the object's path is changed and result is left untouched.
bool DisableSlash(P& self, ArgCell* args, void** result)
{
    self.GetPath().DisableSlash(PObject::GetArgBool(args, 0));
    return true;
}

bool Get(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().Get());
}

bool GetFile(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetFile());
}

// Both flags are fixed here, so a script cannot choose the form in which the extension comes back.
bool GetFileExtension(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetFileExtension(false, true));
}

bool GetFileName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetFileName());
}

bool GetFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetFolder());
}

bool GetLastSubFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetLastSubFolder(PObject::GetArgBool(args, 0)));
}

bool GetParent(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetParent());
}

bool GetPartCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPath().GetPartCount());
}

// Gives two answers: the parts go into the caller's array, and SPath's number is the return value.
// Without an array the path is not asked at all.
bool GetParts(P& self, ArgCell* args, void** result)
{
    PObjStringArray* array = ArgAs<PObjStringArray>(args, 0, TYPE_STRINGARRAY);
    if (!array)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, self.GetPath().GetParts(&array->Array()));
}

// The SDK's protocol keeps its "://"; scripts get the name alone.
bool GetProtocol(P& self, ArgCell* args, void** result)
{
    SString protocol = self.GetPath().GetProtocol();
    int end = protocol.Find("://", 0, -1, false);
    return ReturnText(result, end >= 0 ? protocol.Left(end) : protocol);
}

bool GetRoot(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetRoot());
}

bool GetRootAndFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetPath().GetRootAndFolder());
}

// The index is handed on as it comes; what an index without a folder yields is decided by SPath.
bool GetSubFolder(P& self, ArgCell* args, void** result)
{
    SString folder = self.GetPath().GetSubFolder(ArgInt32(args, 0), PObject::GetArgBool(args, 1));
    return ReturnText(result, folder);
}

bool GetSubFolderCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPath().GetSubFolderCount());
}

// SPath's type number goes out unchanged, which is why DefineConstants registers the SPath
// enumerators themselves for scripts to compare with.
bool GetType(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPath().GetType());
}

// Like the other yes or no members, this answers through ReturnBool, while its row declares an
// Integer with the note "bool".
bool HasSlash(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().HasSlash());
}

bool IsFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsFile());
}

bool IsFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsFolder());
}

bool IsInternet(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsInternet());
}

bool IsLocal(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsLocal());
}

bool IsLocalOrNetwork(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsLocalOrNetwork());
}

bool IsNetwork(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsNetwork());
}

bool IsRoot(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsRoot());
}

// What counts as the same path is SPath's rule. If ArgAs yields no Path, the call ends in
// MissingObject for argument 0 before anything is compared.
bool IsSame(P& self, ArgCell* args, void** result)
{
    P* other = ArgAs<P>(args, 0, TYPE_PATH);
    if (!other)
        return MissingObject(&self, 0);
    return PObject::ReturnBool(result, self.GetPath().IsSame(other->GetPath()));
}

// The object's own path is the receiver and the argument is the parameter. The question has a
// direction, so the two must not be exchanged.
bool IsSub(P& self, ArgCell* args, void** result)
{
    P* other = ArgAs<P>(args, 0, TYPE_PATH);
    if (!other)
        return MissingObject(&self, 0);
    bool inside = self.GetPath().IsSub(other->GetPath(), PObject::GetArgBool(args, 1));
    return PObject::ReturnBool(result, inside);
}

bool IsValid(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().IsValid());
}

bool JoinParts(P& self, ArgCell* args, void** result)
{
    char separator = PObject::GetArgChar(args, 3);
    // SPath wants the count before the index, the script gives the index first, hence cell 1
    // before cell 0: a script call with index 1 and count 2 becomes JoinParts(2, 1, ...). A zero
    // separator character is replaced by the backslash, the same as the default in kJoin.
    SString text = self.GetPath().JoinParts(ArgInt32(args, 1), ArgInt32(args, 0),
                                            PObject::GetArgBool(args, 2),
                                            separator ? separator : '\\');
    return ReturnText(result, text);
}

// Unlike the getters above, this changes the stored path; the bool is SPath's own answer.
bool RemoveFileExtension(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().RemoveFileExtension());
}

// Replaces the whole path and hands back SPath's integer as it is, where the setters of single
// parts below answer through ReturnBool.
bool Set(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPath().Set(PObject::GetArgString(args, 0)));
}

// Same flow as Set, but through SPath's SetAsFolder, so the two may read the same text
// differently.
bool SetAsFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPath().SetAsFolder(PObject::GetArgString(args, 0)));
}

// First of the setters that replace one part of the stored path. They work on what Set or an
// earlier setter left there, so a script sets the whole path first and its parts afterwards.
bool SetFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().SetFile(PObject::GetArgString(args, 0)));
}

bool SetFileExtension(P& self, ArgCell* args, void** result)
{
    bool changed = self.GetPath().SetFileExtension(PObject::GetArgString(args, 0));
    return PObject::ReturnBool(result, changed);
}

bool SetFileName(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().SetFileName(PObject::GetArgString(args, 0)));
}

bool SetFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().SetFolder(PObject::GetArgString(args, 0)));
}

bool SetRoot(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetPath().SetRoot(PObject::GetArgString(args, 0)));
}

// In the order of kMembers.
const PMemberFunction<P> kHandlers[] = {
    DisableSlash, Get, GetFile, GetFileExtension, GetFileName, GetFolder, GetLastSubFolder,
    GetParent, GetPartCount, GetParts, GetProtocol, GetRoot, GetRootAndFolder, GetSubFolder,
    GetSubFolderCount, GetType, HasSlash, IsFile, IsFolder, IsInternet, IsLocal,
    IsLocalOrNetwork, IsNetwork, IsRoot, IsSame, IsSub, IsValid, JoinParts,
    RemoveFileExtension, Set, SetAsFolder, SetFile, SetFileExtension, SetFileName, SetFolder,
    SetRoot,
};

// Stops the build when a row is added without its handler or the other way round. It compares
// counts only: all handlers have one signature, so two exchanged entries still compile and would
// answer under each other's names.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

// Reached through the pointer in the class table. The values come straight from SPath, so a number
// returned by GetType can be compared with these names even if the enumerators are renumbered.
void PObjPath::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("INVALID", SPath::INVALID, false, nullptr, false);
    definition->AddConstant("LOCAL", SPath::LOCAL, false, nullptr, false);
    definition->AddConstant("NETWORK", SPath::NETWORK, false, nullptr, false);
    definition->AddConstant("INTERNET", SPath::INTERNET, false, nullptr, false);
}

// The entries are positional: name, type code, constants function, rows, row count, handlers. The
// header declares this specialization so that other files use this definition instead of
// instantiating the general one.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Path", TYPE_PATH, PObjPath::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Generates the members of PValueClass for this class in this object file. The declaration of the
// table's specialization in the header has to come before it.
template class PValueClass<PObjPath>;

/*
 * Exposes the SDisk object to scripts as the class Disk: folders, drives, files, attributes and
 * shell actions. A call is found by its member number, which indexes both kMembers, the script's
 * view of the signature, and kHandlers, the function that runs. A handler unpacks its arguments by
 * position with the small helpers Text, Flag, Letter and TimerArg, calls the SDisk method and
 * hands the answer back through result. The handler's own bool is separate from that answer: a
 * file operation that fails still ends with a normal return and a false result.
 */
#include "PObjDisk.h"

#include "PObjTimer.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjDisk P;

// Parameter lists are shared by rows of the same shape; this one serves four drive methods, so a
// change here changes the signature of them all.
const PMemberParam kLetter[] = {Param(TYPE_STRING, "letter")};
const PMemberParam kStrArray[] = {Param(TYPE_STRINGARRAY, "strArray")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kCopyFolder[] = {Param(TYPE_STRING, "src"), Param(TYPE_STRING, "trg")};
// An optional parameter gives its default twice, as script text and as a number, and the two have
// to agree: "true" goes with 1, "false" with 0.
const PMemberParam kCreateFolder[] = {
    Param(TYPE_STRING, "folder"), IntParam("subToo", "true", 1, "bool"),
};
const PMemberParam kDeleteFolder[] = {
    Param(TYPE_STRING, "folder"), IntParam("filesToo", "false", 0, "bool"),
};
const PMemberParam kFolder[] = {Param(TYPE_STRING, "folder")};
const PMemberParam kRenameFolder[] = {
    Param(TYPE_STRING, "curFolder"), Param(TYPE_STRING, "newFolder"),
};
const PMemberParam kCopyFile[] = {
    Param(TYPE_STRING, "srcPath"), Param(TYPE_STRING, "trgPath"),
    IntParam("overwrite", "true", 1, "bool"), IntParam("makeFolder", "false", 0, "bool"),
};
const PMemberParam kCreateFile[] = {
    Param(TYPE_STRING, "file"), IntParam("overwrite", "false", 0, "bool"),
    IntParam("folderToo", "false", 0, "bool"),
};
const PMemberParam kShortcut[] = {
    Param(TYPE_STRING, "path"), Param(TYPE_STRING, "src"),
    TextParam(TYPE_STRING, "description", ""), IntParam("folderToo", "false", 0, "bool"),
};
const PMemberParam kZip[] = {
    Param(TYPE_STRING, "zip"), Param(TYPE_STRINGARRAY, "files"), IntParam("iPart", "0", 0),
};
const PMemberParam kFile[] = {Param(TYPE_STRING, "file")};
// The write timer is a plain parameter, while create and access are declared with NullParam, so a
// script can leave out the dates it does not want.
const PMemberParam kDates[] = {
    Param(TYPE_STRING, "path"), Param(TYPE_TIMER, "write"), NullParam(TYPE_TIMER, "create"),
    NullParam(TYPE_TIMER, "access"), IntParam("isLocal", "true", 1, "bool"),
};
const PMemberParam kTempFile[] = {
    Param(TYPE_STRING, "folder"), TextParam(TYPE_STRING, "base", "tmp"),
    TextParam(TYPE_STRING, "extension", "tmp"),
};
// Same positions and defaults as kCopyFile, so the handlers for copying and moving read their
// arguments alike.
const PMemberParam kMoveFile[] = {
    Param(TYPE_STRING, "curPath"), Param(TYPE_STRING, "newPath"),
    IntParam("overwrite", "true", 1, "bool"), IntParam("makeFolder", "false", 0, "bool"),
};
const PMemberParam kRenameFile[] = {Param(TYPE_STRING, "curPath"), Param(TYPE_STRING, "newPath")};
const PMemberParam kExecute[] = {
    Param(TYPE_STRING, "path"), TextParam(TYPE_STRING, "args", ""),
    IntParam("wait", "false", 0, "bool"), IntParam("chgCurdir", "false", 0, "bool"),
    IntParam("show", "true", 1, "bool"),
};
// The number 5 is the value of Disk.SUBDIRS|Disk.FILES worked out by hand; it has to follow if
// those SDisk constants change.
const PMemberParam kFind[] = {
    Param(TYPE_STRINGARRAY, "files"), Param(TYPE_STRING, "path"),
    IntParam("flags", "Disk.SUBDIRS|Disk.FILES", 5, ":FILES :DIRS :SUBDIRS :NODIR_* :NOHIDDEN"),
};
const PMemberParam kSetAttribute[] = {
    Param(TYPE_STRING, "path"), IntParam("attribute", "0", 0, ":ATTRIBUTE_*"),
};
const PMemberParam kEmptyRecycle[] = {
    NullParam(TYPE_DIALOG, "parent"), IntParam("visible", "false", 0, "bool"),
    IntParam("hasConfirm", "false", 0, "bool"),
};
const PMemberParam kShellDelete[] = {
    Param(TYPE_STRING, "path"), NullParam(TYPE_DIALOG, "parent"),
    IntParam("visible", "false", 0, "bool"), IntParam("hasConfirm", "false", 0, "bool"),
};

// Indexes are member numbers of compiled programs, in the order of
// registration: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetCookiesFolder", TYPE_STRING),                             // 0
    Method("GetDesktopFolder", TYPE_STRING),                             // 1
    Method("GetDocumentFolder", TYPE_STRING),                            // 2
    Method("GetFavoritesFolder", TYPE_STRING),                           // 3
    Method("GetFontFolder", TYPE_STRING),                                // 4
    Method("GetProgramFilesFolder", TYPE_STRING),                        // 5
    Method("GetQuickLaunchFolder", TYPE_STRING),                         // 6
    Method("GetRecentFolder", TYPE_STRING),                              // 7
    Method("GetStartMenuFolder", TYPE_STRING),                           // 8
    Method("GetSystemFolder", TYPE_STRING),                              // 9
    Method("GetTempFolder", TYPE_STRING),                                // 10
    Method("GetWindowsFolder", TYPE_STRING),                             // 11
    Method("GetCurDrive", TYPE_STRING),                                  // 12
    Method("GetDriveFormat", TYPE_INTEGER, nullptr, kLetter),            // 13
    Method("GetDriveList", TYPE_INTEGER, nullptr, kStrArray),            // 14
    Method("GetDriveName", TYPE_STRING, nullptr, kLetter),               // 15
    Method("GetDriveSerial", TYPE_INTEGER, nullptr, kLetter),            // 16
    Method("GetDriveSpace", TYPE_INTEGER, nullptr, kPath),               // 17
    Method("GetFreeDriveSpace", TYPE_INTEGER, nullptr, kPath),           // 18
    Method("IsCDRomDrive", TYPE_INTEGER, "bool", kLetter),               // 19
    Method("CopyFolder", TYPE_INTEGER, "bool", kCopyFolder),             // 20
    Method("CreateFolder", TYPE_INTEGER, "bool", kCreateFolder),         // 21
    Method("DeleteFolder", TYPE_INTEGER, "bool", kDeleteFolder),         // 22
    Method("GetCurFolder", TYPE_STRING),                                 // 23
    Method("IsFolder", TYPE_INTEGER, "bool", kFolder),                   // 24
    Method("RenameFolder", TYPE_INTEGER, "bool", kRenameFolder),         // 25
    Method("CalculateCRC32", TYPE_INTEGER, nullptr, kPath),              // 26
    Method("CalculateMD5", TYPE_STRING, nullptr, kPath),                 // 27
    Method("CalculateSHA1", TYPE_STRING, nullptr, kPath),                // 28
    Method("CopyFile", TYPE_INTEGER, "bool", kCopyFile),                 // 29
    Method("CreateFile", TYPE_INTEGER, "bool", kCreateFile),             // 30
    Method("CreateShortcut", TYPE_INTEGER, "bool", kShortcut),           // 31
    Method("CreateZip", TYPE_INTEGER, "bool", kZip),                     // 32
    Method("DeleteFile", TYPE_INTEGER, "bool", kFile),                   // 33
    Method("GetFileDates", TYPE_INTEGER, "bool", kDates),                // 34
    Method("GetFileSize", TYPE_INTEGER, nullptr, kFile),                 // 35
    Method("GetSysTempFile", TYPE_STRING),                               // 36
    Method("GetTempFile", TYPE_STRING, nullptr, kTempFile),              // 37
    Method("IsFile", TYPE_INTEGER, "bool", kPath),                       // 38
    Method("MoveFile", TYPE_INTEGER, "bool", kMoveFile),                 // 39
    Method("RenameFile", TYPE_INTEGER, "bool", kRenameFile),             // 40
    Method("GetShortPath", TYPE_STRING, nullptr, kPath),                 // 41
    Method("Execute", TYPE_INTEGER, "bool", kExecute),                   // 42
    Method("Find", TYPE_INTEGER, nullptr, kFind),                        // 43
    Method("IsExist", TYPE_INTEGER, "bool", kPath),                      // 44
    Method("GetAttribute", TYPE_INTEGER, ":ATTRIBUTE_*", kPath),         // 45
    Method("HasReadOnlyAttribute", TYPE_INTEGER, "bool", kPath),         // 46
    Method("HasHiddenAttribute", TYPE_INTEGER, "bool", kPath),           // 47
    Method("HasSystemAttribute", TYPE_INTEGER, "bool", kPath),           // 48
    Method("SetAttribute", TYPE_INTEGER, nullptr, kSetAttribute),        // 49
    Method("ShellEmptyRecycle", TYPE_INTEGER, "bool", kEmptyRecycle),    // 50
    Method("ShellDelete", TYPE_INTEGER, "bool", kShellDelete),           // 51
    Method("ShellOpenFolder", TYPE_INTEGER, "bool", kFolder),            // 52
    Method("ShellExploreFolder", TYPE_INTEGER, "bool", kFolder),         // 53
};

// Taken from the table itself, so a row appended at the end counts at once; the check below
// kHandlers then asks for its handler.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The index i is the position in the row's parameter list, counted from 0; reordering a list means
// changing the numbers in its handler.
const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// Reads a parameter declared as an integer with the type hint "bool".
bool Flag(const ArgCell* args, int i)
{
    return PObject::GetArgBool(args, i);
}

// Takes the first character and ignores the rest, so "D", "D:" and "D:\temp" all name drive D. An
// empty text gives the NUL character, which goes on to SDisk as the letter.
char Letter(const ArgCell* args)
{
    return PObject::GetArgString(args, 0)[0];
}

// The handlers pass SDisk's returned string straight in. Such a temporary lives until the caller's
// statement ends, so the buffer stays valid for the whole ReturnString call.
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// This and the folder getters that follow take no arguments and do no checks of their own; the
// text SDisk answers goes to the script unchanged.
bool GetCookiesFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetCookiesFolder());
}

bool GetDesktopFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetDesktopFolder());
}

bool GetDocumentFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetDocumentFolder());
}

bool GetFavoritesFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetFavoritesFolder());
}

bool GetFontFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetFontFolder());
}

bool GetProgramFilesFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetProgramFilesFolder());
}

bool GetQuickLaunchFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetQuickLaunchFolder());
}

bool GetRecentFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetRecentFolder());
}

bool GetStartMenuFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetStartMenuFolder());
}

bool GetSystemFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetSystemFolder());
}

bool GetTempFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetTempFolder());
}

bool GetWindowsFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetWindowsFolder());
}

// Takes no letter, unlike the drive queries that follow: the answer depends on the state SDisk
// sees at the time of the call.
bool GetCurDrive(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetCurDrive());
}

// No drive format is known: every drive answers 0.
bool GetDriveFormat(P& self, ArgCell* args, void** result)
{
    // Neither the letter nor SDisk is consulted, and result is left unset.
    return true;
}

bool GetDriveList(P& self, ArgCell* args, void** result)
{
    SStringArray* list = StringListArg(args, 0);
    // The list is where the answer goes, so a missing one is an error naming argument 0, unlike in
    // Find, which accepts that case.
    if (!list)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, self.Disk().GetDriveList(list));
}

bool GetDriveName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetDriveName(Letter(args)));
}

bool GetDriveSerial(P& self, ArgCell* args, void** result)
{
    // Widened to 64 bits, the size in which script integers are returned.
    return PObject::ReturnInt(result, (int64_t)self.Disk().GetDriveSerial(Letter(args)));
}

bool GetDriveSpace(P& self, ArgCell* args, void** result)
{
    // The two space queries hand over the whole path, where the name, serial and CD-ROM queries
    // cut their argument down to one letter.
    return PObject::ReturnInt(result, self.Disk().GetDriveSpace(Text(args, 0)));
}

bool GetFreeDriveSpace(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Disk().GetFreeDriveSpace(Text(args, 0)));
}

bool IsCDRomDrive(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().IsCDRomDrive(Letter(args)));
}

bool CopyFolder(P& self, ArgCell* args, void** result)
{
    // Source first, target second, in the order of kCopyFolder; both are strings, so a swap would
    // compile and copy the wrong way.
    return PObject::ReturnBool(result, self.Disk().CopyFolder(Text(args, 0), Text(args, 1)));
}

bool CreateFolder(P& self, ArgCell* args, void** result)
{
    // The flag is subToo, which is on unless the script says otherwise.
    return PObject::ReturnBool(result, self.Disk().CreateFolder(Text(args, 0), Flag(args, 1)));
}

bool DeleteFolder(P& self, ArgCell* args, void** result)
{
    // The flag is filesToo. It is off by default, so a script has to ask for the files to be
    // deleted along with the folder.
    return PObject::ReturnBool(result, self.Disk().DeleteFolder(Text(args, 0), Flag(args, 1)));
}

bool GetCurFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetCurFolder());
}

bool IsFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().IsFolder(Text(args, 0)));
}

bool RenameFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().RenameFolder(Text(args, 0), Text(args, 1)));
}

bool CalculateCRC32(P& self, ArgCell* args, void** result)
{
    // The checksum comes back as an integer, while the MD5 and SHA1 handlers below return theirs
    // as text.
    return PObject::ReturnInt(result, (int64_t)self.Disk().CalculateCRC32(Text(args, 0)));
}

bool CalculateMD5(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().CalculateMD5(Text(args, 0)));
}

bool CalculateSHA1(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().CalculateSHA1(Text(args, 0)));
}

bool CopyFile(P& self, ArgCell* args, void** result)
{
    // Argument 2 is overwrite and argument 3 is makeFolder. Both are bools, so the compiler would
    // not notice them exchanged.
    return PObject::ReturnBool(
        result, self.Disk().CopyFile(Text(args, 0), Text(args, 1), Flag(args, 2), Flag(args, 3)));
}

bool CreateFile(P& self, ArgCell* args, void** result)
{
    // Here overwrite is off by default, the opposite of CopyFile and MoveFile, and the last flag
    // is folderToo.
    return PObject::ReturnBool(result,
                               self.Disk().CreateFile(Text(args, 0), Flag(args, 1), Flag(args, 2)));
}

bool CreateShortcut(P& self, ArgCell* args, void** result)
{
    // The description is argument 2 and defaults to an empty text; folderToo comes last.
    return PObject::ReturnBool(result, self.Disk().CreateShortcut(Text(args, 0), Text(args, 1),
                                                                  Text(args, 2), Flag(args, 3)));
}

bool CreateZip(P& self, ArgCell* args, void** result)
{
    SStringArray* files = StringListArg(args, 1);
    // Checked before the call, so without a file list SDisk is not asked to create an archive. The
    // 1 is the list's position among the arguments.
    if (!files)
        return MissingObject(&self, 1);
    int part = ArgInt32(args, 2);
    // A negative part number is raised to 0, the parameter's default: -3 becomes 0 and 2 stays 2.
    return PObject::ReturnBool(result, self.Disk().CreateZip(Text(args, 0), files, part < 0 ? 0 : part));
}

bool DeleteFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().DeleteFile(Text(args, 0)));
}

// Returns a pointer to the STimer inside the script's Timer object, so whatever is written through
// it shows up in the script's own object. Null stands for a missing argument.
STimer* TimerArg(const ArgCell* args, int i)
{
    PObjTimer* timer = ArgAs<PObjTimer>(args, i, TYPE_TIMER);
    return timer ? &timer->Timer() : nullptr;
}

bool GetFileDates(P& self, ArgCell* args, void** result)
{
    // The dates come back through the timers and the return value just tells whether the call
    // worked. An omitted create or access timer is passed on as a null pointer.
    bool found = self.Disk().GetFileDates(Text(args, 0), TimerArg(args, 1), TimerArg(args, 2),
                                          TimerArg(args, 3), Flag(args, 4));
    return PObject::ReturnBool(result, found);
}

bool GetFileSize(P& self, ArgCell* args, void** result)
{
    // The size is passed on as SDisk gives it, with no separate answer here for a path that cannot
    // be read.
    return PObject::ReturnInt(result, self.Disk().GetFileSize(Text(args, 0)));
}

bool GetSysTempFile(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetSysTempFile());
}

bool GetTempFile(P& self, ArgCell* args, void** result)
{
    // Folder, base name and extension, in that order; the last two are both "tmp" unless the
    // script names others.
    return ReturnText(result, self.Disk().GetTempFile(Text(args, 0), Text(args, 1), Text(args, 2)));
}

bool IsFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().IsFile(Text(args, 0)));
}

bool MoveFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(
        result, self.Disk().MoveFile(Text(args, 0), Text(args, 1), Flag(args, 2), Flag(args, 3)));
}

bool RenameFile(P& self, ArgCell* args, void** result)
{
    // Two texts and no overwrite flag, unlike MoveFile: what happens when the new path is taken is
    // left to SDisk.
    return PObject::ReturnBool(result, self.Disk().RenameFile(Text(args, 0), Text(args, 1)));
}

bool GetShortPath(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Disk().GetShortPath(Text(args, 0)));
}

bool Execute(P& self, ArgCell* args, void** result)
{
    // The script's last parameter is a plain yes or no, turned here into the Win32 show command
    // that SDisk takes as its last argument.
    int show = Flag(args, 4) ? SW_SHOW : SW_HIDE;
    // Argument 2 is wait and argument 3 is chgCurdir; both are off by default.
    return PObject::ReturnBool(result, self.Disk().Execute(Text(args, 0), Text(args, 1),
                                                           Flag(args, 2), Flag(args, 3), show));
}

// Without a list only the count is wanted.
bool Find(P& self, ArgCell* args, void** result)
{
    SStringArray* files = StringListArg(args, 0);
    // A null list is passed on as it is, and the flags go through unmasked, so the script
    // constants must have the values SDisk uses.
    return PObject::ReturnInt(result, self.Disk().Find(files, Text(args, 1), ArgInt32(args, 2)));
}

bool IsExist(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().IsExist(Text(args, 0)));
}

bool GetAttribute(P& self, ArgCell* args, void** result)
{
    // Gives the attributes as one combined number, to be tested against the ATTRIBUTE_ constants;
    // the three Has handlers below each answer for a single one.
    return PObject::ReturnInt(result, self.Disk().GetAttribute(Text(args, 0)));
}

bool HasReadOnlyAttribute(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().HasReadOnlyAttribute(Text(args, 0)));
}

bool HasHiddenAttribute(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().HasHiddenAttribute(Text(args, 0)));
}

bool HasSystemAttribute(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().HasSystemAttribute(Text(args, 0)));
}

bool SetAttribute(P& self, ArgCell* args, void** result)
{
    // The mask keeps the low three bits of the script's number: 9 becomes 1, and 8 becomes 0. The
    // row has no "bool" hint, so success is returned as the integer 1 or 0.
    return PObject::ReturnInt(result, self.Disk().SetAttribute(Text(args, 0), ArgInt32(args, 1) & 7) ? 1 : 0);
}

bool ShellEmptyRecycle(P& self, ArgCell* args, void** result)
{
    // The parent dialog comes first and may be left out. Both visible and hasConfirm are off by
    // default, so a plain call asks for an emptying without display or confirmation.
    return PObject::ReturnBool(
        result, self.Disk().ShellEmptyRecycle(DialogWindowArg(args, 0), Flag(args, 1), Flag(args, 2)));
}

bool ShellDelete(P& self, ArgCell* args, void** result)
{
    // The path comes first here, which moves the parent and the two flags one place further than
    // in ShellEmptyRecycle.
    return PObject::ReturnBool(result, self.Disk().ShellDelete(Text(args, 0), DialogWindowArg(args, 1),
                                                               Flag(args, 2), Flag(args, 3)));
}

bool ShellOpenFolder(P& self, ArgCell* args, void** result)
{
    // The show command is fixed; a script has no parameter for it, in contrast to Execute.
    return PObject::ReturnBool(result, self.Disk().ShellOpenFolder(Text(args, 0), SW_SHOWNORMAL));
}

bool ShellExploreFolder(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Disk().ShellExploreFolder(Text(args, 0), SW_SHOWNORMAL));
}

// The order has to match kMembers row by row. The functions share one type, so two exchanged names
// would compile and answer each other's calls.
const PMemberFunction<P> kHandlers[] = {
    GetCookiesFolder, GetDesktopFolder, GetDocumentFolder, GetFavoritesFolder, GetFontFolder,
    GetProgramFilesFolder, GetQuickLaunchFolder, GetRecentFolder, GetStartMenuFolder,
    GetSystemFolder, GetTempFolder, GetWindowsFolder, GetCurDrive, GetDriveFormat, GetDriveList,
    GetDriveName, GetDriveSerial, GetDriveSpace, GetFreeDriveSpace, IsCDRomDrive, CopyFolder,
    CreateFolder, DeleteFolder, GetCurFolder, IsFolder, RenameFolder, CalculateCRC32,
    CalculateMD5, CalculateSHA1, CopyFile, CreateFile, CreateShortcut, CreateZip, DeleteFile,
    GetFileDates, GetFileSize, GetSysTempFile, GetTempFile, IsFile, MoveFile, RenameFile,
    GetShortPath, Execute, Find, IsExist, GetAttribute, HasReadOnlyAttribute,
    HasHiddenAttribute, HasSystemAttribute, SetAttribute, ShellEmptyRecycle, ShellDelete,
    ShellOpenFolder, ShellExploreFolder,
};

// Compares the counts alone: it catches a forgotten handler, not a misplaced one.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

void PObjDisk::DefineConstants(PObjectDefinition* definition)
{
    // The names follow the patterns used in the parameter rows: ":ATTRIBUTE_*" covers the last
    // three and "NODIR_*" the four in the middle. A renamed constant would drop out of its
    // pattern.
    const struct {
        const char* name;
        int value;
    } constants[] = {
        {"FILES", SDisk::FILES},
        {"DIRS", SDisk::DIRS},
        {"SUBDIRS", SDisk::SUBDIRS},
        {"NODIR_FILES", SDisk::NODIR_FILES},
        {"NODIR_NOFILES", SDisk::NODIR_NOFILES},
        {"NODIR_SUBDIRS", SDisk::NODIR_SUBDIRS},
        {"NODIR_NOSUBDIRS", SDisk::NODIR_NOSUBDIRS},
        {"NOHIDDEN", SDisk::NOHIDDEN},
        {"ATTRIBUTE_READONLY", SDisk::ATTRIBUTE_READONLY},
        {"ATTRIBUTE_HIDDEN", SDisk::ATTRIBUTE_HIDDEN},
        {"ATTRIBUTE_SYSTEM", SDisk::ATTRIBUTE_SYSTEM},
    };
    // The values come straight from SDisk, so flags combined in a script can go to Find without
    // translation.
    for (const auto& c : constants)
        definition->AddConstant(c.name, c.value, false, nullptr, false);
}

// DefineConstants is handed over as a pointer for the class's registration; the table also ties
// kMembers to kHandlers under one count, which the check above has proved for both.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Disk", 0x0244534B, PObjDisk::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Instantiates the template's members in this file, where kTable and the file-local handlers it
// points to are defined.
template class PValueClass<P>;

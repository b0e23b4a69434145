/*
 * Gives scripts access to facts about the machine, its fonts, file associations and the end of the
 * Windows session. A member number selects a row of kMembers and the handler at the same position;
 * the handler takes its arguments from the cells, calls a global function that does the work and
 * passes an answer, if there is one, back through result. The only state is the list of loaded
 * font files: AddFontFile and RemoveFontFile both work on it, and the destructor unloads what is
 * still in it.
 */
#include "PObjSystem.h"

#include "PObjRectangle.h"
#include "SystemClassSupport.h"
#include "SystemFunctions.h"

namespace {

typedef PObjSystem P;

const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kRectangle[] = {Param(TYPE_RECTANGLE, "rectangle")};
const PMemberParam kStrings[] = {Param(TYPE_STRINGARRAY, "strings")};
const PMemberParam kAddresses[] = {Param(TYPE_STRINGARRAY, "addresses")};
const PMemberParam kInstall[] = {Param(TYPE_FILE, "file"), Param(TYPE_STRING, "filename")};
const PMemberParam kAssociation[] = {
    Param(TYPE_STRING, "ext"), TextParam(TYPE_STRING, "cmd", ""), TextParam(TYPE_STRING, "path", ""),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AddFontFile", TYPE_INTEGER, "bool", kPath),                  // 0
    Method("GetComputerName", TYPE_STRING),                              // 1
    Method("GetComputerUserName", TYPE_STRING),                          // 2
    Method("GetCountryName", TYPE_STRING),                               // 3
    Method("GetDesktopRect", TYPE_INTEGER, "bool", kRectangle),          // 4
    Method("GetFontNames", TYPE_INTEGER, nullptr, kStrings),             // 5
    Method("GetMacAddress", TYPE_STRING),                                // 6
    Method("GetMacAddresses", TYPE_INTEGER, nullptr, kAddresses),        // 7
    Method("GetScreenBits", TYPE_INTEGER),                               // 8
    Method("GetScreenHeight", TYPE_INTEGER),                             // 9
    Method("GetScreenWidth", TYPE_INTEGER),                              // 10
    Method("GetUserName", TYPE_STRING),                                  // 11
    Method("GetWindowsVersion", TYPE_INTEGER, ":OS_*"),                  // 12
    Method("InstallFontFile", TYPE_INTEGER, "bool", kInstall),           // 13
    Method("IsWindowsNT", TYPE_INTEGER, "bool"),                         // 14
    Method("Logoff", TYPE_VOID),                                         // 15
    Method("Reboot", TYPE_VOID),                                         // 16
    Method("RemoveFontFile", TYPE_INTEGER, "bool", kPath),               // 17
    Method("SetFileAssociation", TYPE_INTEGER, "bool", kAssociation),    // 18
    Method("Shutdown", TYPE_VOID),                                       // 19
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

bool AddFontFile(P& self, ArgCell* args, void** result)
{
    // The leading :: reaches the global function; without it the name would mean this handler. The
    // list passed along is how the object knows later which files to unload.
    return PObject::ReturnBool(result, ::AddFontFile(&self.LoadedFonts(), Text(args, 0)));
}

bool GetComputerName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, ::GetComputerName());
}

bool GetComputerUserName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, GetRegisteredOwner());
}

bool GetCountryName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, ::GetCountryName());
}

bool GetDesktopRect(P& self, ArgCell* args, void** result)
{
    PObjRectangle* rectangle = ArgAs<PObjRectangle>(args, 0, TYPE_RECTANGLE);
    if (!rectangle)
        return MissingObject(&self, 0);
    RECT area = GetMonitorWorkArea(nullptr);
    // The four values are edges, not a position and a size: an area from 100,50 to 900,650 is
    // stored as 100, 50, 900, 650, though it is 800 wide and 600 high.
    rectangle->Rect() = RectEdges{(int32_t)area.left, (int32_t)area.top, (int32_t)area.right, (int32_t)area.bottom};
    return PObject::ReturnBool(result, true);
}

bool GetFontNames(P& self, ArgCell* args, void** result)
{
    // The script supplies the list and the global function fills it; the result is the number that
    // function returns. Without a list the call ends through MissingObject and nothing is filled.
    SStringArray* list = StringListArg(args, 0);
    if (!list)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, ::GetFontNames(list));
}

bool GetMacAddress(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, ::GetMacAddress());
}

bool GetMacAddresses(P& self, ArgCell* args, void** result)
{
    SStringArray* list = StringListArg(args, 0);
    if (!list)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, ::GetMacAddresses(nullptr, list));
}

bool GetScreenBits(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, ::GetScreenBits());
}

bool GetScreenHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, GetMonitorHeight(nullptr));
}

bool GetScreenWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, GetMonitorWidth(nullptr));
}

bool GetUserName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, ::GetUserName());
}

bool GetWindowsVersion(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, ::GetWindowsVersion());
}

bool InstallFontFile(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // The font list is not passed here, so the destructor does not unload a font installed this
    // way.
    return PObject::ReturnBool(result, ::InstallFontFile(Text(args, 1), file));
}

bool IsWindowsNT(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, ::IsWindowsNT());
}

// Sets no result, so the script is not told whether the request was accepted. Reboot and Shutdown
// work the same way.
bool Logoff(P& self, ArgCell* args, void** result)
{
    ::Logoff();
    return true;
}

bool Reboot(P& self, ArgCell* args, void** result)
{
    ::Reboot();
    return true;
}

bool RemoveFontFile(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, ::RemoveFontFile(&self.LoadedFonts(), Text(args, 0)));
}

bool SetFileAssociation(P& self, ArgCell* args, void** result)
{
    // The global function takes the path before the command, while the script gives ext, cmd,
    // path; hence the order 0, 2, 1. Passing them straight through would swap two texts without a
    // compiler error.
    return PObject::ReturnBool(result, ::SetFileAssociation(Text(args, 0), Text(args, 2), Text(args, 1)));
}

bool Shutdown(P& self, ArgCell* args, void** result)
{
    ::Shutdown();
    return true;
}

// Positions must match the rows of kMembers, such as GetDesktopRect at 4; the assertion below sees
// only the count.
const PMemberFunction<P> kHandlers[] = {
    AddFontFile, GetComputerName, GetComputerUserName, GetCountryName, GetDesktopRect,
    GetFontNames, GetMacAddress, GetMacAddresses, GetScreenBits, GetScreenHeight,
    GetScreenWidth, GetUserName, GetWindowsVersion, InstallFontFile, IsWindowsNT, Logoff,
    Reboot, RemoveFontFile, SetFileAssociation, Shutdown,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjSystem::~PObjSystem()
{
    // Runs from the end because RemoveFontFile gets the list itself and may take the entry out.
    // With three fonts the indexes are 2, 1, 0, and dropping the last entry does not shift one
    // still to come.
    for (int i = m_fonts.GetCount() - 1; i >= 0; i--) {
        SString path = m_fonts.Get(i);
        ::RemoveFontFile(&m_fonts, path.GetBuffer());
    }
    // Clears entries that a failed unload may have left.
    m_fonts.Free();
}

void PObjSystem::DefineConstants(PObjectDefinition* definition)
{
    // These names make the numbers of GetWindowsVersion readable in a script; its row refers to
    // them with the hint :OS_*.
    const struct {
        const char* name;
        int value;
    } constants[] = {
        {"OS_95", OS_95}, {"OS_NT4", OS_NT4}, {"OS_98", OS_98}, {"OS_ME", OS_ME},
        {"OS_2K", OS_2K}, {"OS_XP", OS_XP}, {"OS_VISTA", OS_VISTA}, {"OS_SEVEN", OS_SEVEN},
        {"OS_UNKNOWN", OS_UNKNOWN},
    };
    for (const auto& c : constants)
        definition->AddConstant(c.name, c.value, false, nullptr, false);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "System", 0x02535953, PObjSystem::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;

/*
 * Defines the script class Binary on top of PControlClass. The three load members hand their
 * source to shared helpers, which get Show as the step that puts an opened stream into the viewer.
 * PControlClass::Call has checked for a window before a handler runs, so the handlers dereference
 * GetWindow directly.
 */
#include "PObjBinary.h"

#include "ControlClassMembers.h"
#include "StreamSourceMembers.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjBinary P;

const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool Show(SWnd& window, SFile* stream)
{
    return static_cast<SBinaryCtrl&>(window).LoadFile(stream);
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    return LoadFileMember(self, *self.GetWindow(), args, result, Show);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return LoadPathMember(self, *self.GetWindow(), args, result, Show);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    return LoadResourceMember(self, *self.GetWindow(), args, result, Show);
}

// Indexed by member number: the two nulls stand for Create and Destroy, which Call answers before
// it looks here.
const PControlMember<P> kHandlers[] = {nullptr, nullptr, LoadFile, LoadPath, LoadResource};

// The viewer shows no caption: the argument is taken and left unused.
bool CreateNative(SWnd* window, const PCreateRequest& request)
{
    return window->CreateChild(request.style, request.exStyle, request.rect, request.parent, 0);
}

}  // namespace

// Create and Destroy are rows 0 and 1, the defaults of the table, so they are not given. All five
// members are methods, so the method count equals the member count.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Binary", 0x0242494E, CATEGORY_CONTROLS, 1, nullptr, kRows, P::MEMBER_COUNT, kHandlers, 5,
    MakeControlWindow<P::_PBinaryCtrl>, CreateNative,
};

template class PControlClass<PObjBinary>;

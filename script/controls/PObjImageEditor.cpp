/*
 * Binds the script class to its window by filling kTable: the rows describe what a script can call
 * or receive, the handler list lines up with the methods among them, and MakeControlWindow and
 * CreateImageEditor supply the window. No method has handler code of its own here.
 */
#include "PObjImageEditor.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"

namespace {

typedef PObjImageEditor P;

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    kOnButtonRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// Create and Destroy are the frame's own.
const PControlMember<P> kHandlers[] = {nullptr, nullptr};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// The caption is accepted and not shown.
bool CreateImageEditor(SWnd* window, const PCreateRequest& request)
{
    // The downcast relies on kTable pairing this function with MakeControlWindow for
    // _PImageEditor.
    return static_cast<SImageEditor*>(window)->Create(request.style, request.exStyle, request.rect, request.parent,
                                                      0);
}

}  // namespace

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "ImageEditor", 0x02454431, CATEGORY_EDITORS, 12, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PImageEditor>, CreateImageEditor, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjImageEditor>;

#include "SystemClassSupport.h"

#include "PObjDialog.h"
#include "PObjStringArray.h"

SStringArray* StringListArg(const ArgCell* args, int i)
{
    PObjStringArray* list = ArgAs<PObjStringArray>(args, i, TYPE_STRINGARRAY);
    return list ? &list->Array() : nullptr;
}

HIMAGELIST ImageListArg(const ArgCell* args, int i)
{
    return nullptr;
}

HWND DialogWindowArg(const ArgCell* args, int i)
{
    PObjDialog* dialog = ArgAs<PObjDialog>(args, i, TYPE_DIALOG);
    PObjDialog::_PDialog* window = dialog ? dialog->GetWindow() : nullptr;
    return window ? window->GetHandle() : nullptr;
}

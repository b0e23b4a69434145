/*
 * Turns script arguments into the objects and Windows handles behind them. Each helper asks ArgAs
 * for an object of one type code, and those that go further test for null before stepping from
 * that object to what it holds.
 */
#include "SystemClassSupport.h"

#include "PApp.h"
#include "PObjCursor.h"
#include "PObjFont.h"
#include "PObjImage.h"
#include "PObjImageList.h"
#include "PObjDialog.h"
#include "PObjStringArray.h"

SStringArray* StringListArg(const ArgCell* args, int i)
{
    PObjStringArray* list = ArgAs<PObjStringArray>(args, i, TYPE_STRINGARRAY);
    // Points into the script object's own array, so it is good only while that object lives.
    return list ? &list->Array() : nullptr;
}

PObjImage* ImageArg(const ArgCell* args, int i)
{
    return ArgAs<PObjImage>(args, i, TYPE_IMAGE);
}

SImage* PictureArg(const ArgCell* args, int i)
{
    PObjImage* image = ImageArg(args, i);
    // An Image without a picture gives null just like a missing argument; a caller that must tell
    // the two apart uses ImageArg.
    return image && image->HasImage() ? &image->GetImage() : nullptr;
}

HIMAGELIST ImageListArg(const ArgCell* args, int i)
{
    PObjImageList* list = ArgAs<PObjImageList>(args, i, TYPE_IMAGELIST);
    return list ? list->GetList().GetHandle() : nullptr;
}

HFONT FontArg(const ArgCell* args, int i)
{
    PObjFont* font = ArgAs<PObjFont>(args, i, TYPE_FONT);
    return font ? font->GetHandle() : nullptr;
}

PObjFont* FontObjectArg(const ArgCell* args, int i)
{
    return ArgAs<PObjFont>(args, i, TYPE_FONT);
}

HCURSOR CursorArg(const ArgCell* args, int i)
{
    PObjCursor* cursor = ArgAs<PObjCursor>(args, i, TYPE_CURSOR);
    return cursor ? cursor->GetCursor().GetHandle() : nullptr;
}

HWND DialogWindowArg(const ArgCell* args, int i)
{
    PObjDialog* dialog = ArgAs<PObjDialog>(args, i, TYPE_DIALOG);
    PObjDialog::_PDialog* window = dialog ? dialog->GetWindow() : nullptr;
    return window ? window->GetHandle() : nullptr;
}

#include "SystemClassSupport.h"

#include "PApp.h"
#include "PObjCursor.h"
#include "PObjFont.h"
#include "PObjImage.h"
#include "PObjImageList.h"
#include "PObjDialog.h"
#include "PObjFile.h"
#include "PObjStringArray.h"
#include "SResource.h"

SFile* OpenFileArg(const ArgCell* args, int i)
{
    PObjFile* file = ArgAs<PObjFile>(args, i, TYPE_FILE);
    return file ? file->GetOpenFile() : nullptr;
}

SStringArray* StringListArg(const ArgCell* args, int i)
{
    PObjStringArray* list = ArgAs<PObjStringArray>(args, i, TYPE_STRINGARRAY);
    return list ? &list->Array() : nullptr;
}

PObjImage* ImageArg(const ArgCell* args, int i)
{
    return ArgAs<PObjImage>(args, i, TYPE_IMAGE);
}

SImage* PictureArg(const ArgCell* args, int i)
{
    PObjImage* image = ImageArg(args, i);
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

namespace {

// The package that holds name and the entry's name in it: the kind's folder
// before the name unless the name gives its own, any "package:" prefix gone.
SResource* FindEntry(const PObject* self, const char* name, int kind, SString* entry)
{
    PApp* app = self ? self->GetApp() : nullptr;
    if (!app || !name || !*name)
        return nullptr;
    SResource* package = app->FindResourcePackage(name);
    if (!package)
        return nullptr;
    SString path = app->GetResourcePath(name, kind);
    int colon = path.FindChar(':', 0, -1);
    *entry = colon >= 0 ? path.Mid(colon + 1, -1) : path;
    return entry->IsEmpty() ? nullptr : package;
}

}  // namespace

bool HasProgramResource(const PObject* self, const char* name, int kind)
{
    SString entry;
    SResource* package = FindEntry(self, name, kind, &entry);
    return package && package->HasEntry(entry.GetBuffer());
}

bool LoadProgramResource(const PObject* self, SFileMem* target, const char* name, int kind)
{
    SString entry;
    SResource* package = FindEntry(self, name, kind, &entry);
    return target && package && package->ReadEntry(target, entry.GetBuffer(), true);
}

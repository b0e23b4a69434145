// ide_docs: writes the documentation folder that the IDE's help opens, from
// the classes the IDE registers and the style sheet, script and pictures of
// the IDE program's resources. The build runs it after making the IDE
// program; the folder it replaces holds only what it wrote.
//
//   ide_docs <IDE program> <documentation folder>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <stdio.h>

#include "IdeClassSet.h"
#include "PApp.h"
#include "PBug.h"
#include "PDocsWriter.h"
#include "PSource.h"

namespace {

// The program context of a project without source: every registered class
// with its base classes and members, as the IDE's parser sees them.
bool LoadRegisteredClasses(PApp* app)
{
    PSource empty;
    SArray<PBug*> bugs;
    bool loaded = app->LoadProgram(nullptr, &empty, nullptr, false, false, false, &bugs);
    for (int i = 0; i < bugs.GetCount(); ++i) {
        SString text = bugs.Get(i)->GetMessageText();
        fprintf(stderr, "ide_docs: %s\n", text.GetBuffer() ? text.GetBuffer() : "");
    }
    bugs.DeleteAll();
    return loaded;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: ide_docs <IDE program> <documentation folder>\n");
        return 2;
    }
    HMODULE ide = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!ide) {
        fprintf(stderr, "ide_docs: %s cannot be read\n", argv[1]);
        return 1;
    }
    RegisterIdeClasses();
    // The pictures drawn here need GDI+; no window is made (the build may
    // run without a display).
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int code = 0;
    {
        PApp app;
        SString error;
        if (!LoadRegisteredClasses(&app)) {
            fprintf(stderr, "ide_docs: the registered classes do not load\n");
            code = 1;
        } else if (!PDocsWriter(ide).Write(&app, argv[2], &error)) {
            fprintf(stderr, "ide_docs: %s\n", error.GetBuffer() ? error.GetBuffer() : "");
            code = 1;
        }
    }
    Gdiplus::GdiplusShutdown(token);
    FreeLibrary(ide);
    return code;
}

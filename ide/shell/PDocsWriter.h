// PDocsWriter: the documentation folder beside the IDE, written from the
// class registry of a program context: the index (the class reference of
// every built-in and global class), a page per class and per own member of
// such a class, and the index's style sheet, script and pictures, taken from
// the IDE program's resources.
//
// The folder is made complete beside the old one and only then takes its
// place, so a failed run leaves the old documentation as it was. Page names
// that differ only in case would overwrite each other on Windows' disks:
// they fail the run, and the reason names both.
#pragma once

#include <windows.h>

#include "SString.h"

class PApp;
class SFileMem;
class SStringArray;

class PDocsWriter {
public:
    // resources: the module that holds the IDE's BINARY resources.
    explicit PDocsWriter(HINSTANCE resources);

    // Replaces folder (a path ending in a backslash); false with the reason.
    bool Write(PApp* app, const char* folder, SString* error);

    // The pages' file names in writing order; false when two differ only in
    // case (the reason names both).
    static bool ListPages(PApp* app, SStringArray* names, SString* error);

private:
    bool WritePages(PApp* app, const SString& folder, SString* error);
    bool WriteSupportFiles(const SString& folder, SString* error);
    bool LoadPicture(int id, int fromPicture, SFileMem* bytes);
    bool Save(const SString& path, SFileMem* bytes, SString* error);
    bool SaveText(const SString& path, const SString& text, SString* error);

    HINSTANCE m_resources;
};

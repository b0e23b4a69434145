/*
 * Builds paths from the program file's folder and searches two subfolders for plug-in modules.
 */
#include "IdeFolders.h"

#include "SDisk.h"
#include "SStringArray.h"
#include "SdkCommandLine.h"

SString GetIdeFolder()
{
    return GetProgramFileFolder();
}

SString GetIdeSubFolder(const char* relative)
{
    return GetIdeFolder() + (relative ? relative : "");
}

int ListInstalledModules(SStringArray* modules, const char* ideFolder)
{
    // A folder passed in must end with a backslash, since the patterns are appended directly.
    SString folder = ideFolder ? SString(ideFolder) : GetIdeFolder();
    // The list may already hold entries; only the new ones are counted.
    int before = modules->GetCount();
    SDisk disk;
    SStringArray found;
    disk.Find(&found, (folder + "Extensions\\*.ext").GetBuffer(), SDisk::FILES);
    for (int i = 0; i < found.GetCount(); i++)
        modules->Add(found.Get(i));
    // Emptied so that no extension is added twice.
    found.Free();
    disk.Find(&found, (folder + "PokApps\\*.pok").GetBuffer(), SDisk::FILES);
    for (int i = 0; i < found.GetCount(); i++)
        modules->Add(found.Get(i));
    return modules->GetCount() - before;
}

// A project written into the test's scratch folder: one source file,
// res\source\main.src, and a project file with the given application and
// versions elements.
#pragma once

#include <string>

#include "SDisk.h"
#include "TestFiles.h"
#include "TestPaths.h"

namespace scratchproject {

// The project file's path; an earlier project of the name is deleted first.
inline std::string MakeProject(const std::string& name, const std::string& source, const std::string& application,
                               const std::string& versions)
{
    std::string folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "res\\source").c_str(), true);
    testfiles::WriteAll(folder + "res\\source\\main.src", source);
    testfiles::WriteAll(folder + name + ".mvk",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                        "</general><application>" + application + "</application><versions>" + versions +
                        "</versions></xml>\r\n");
    return folder + name + ".mvk";
}

}  // namespace scratchproject

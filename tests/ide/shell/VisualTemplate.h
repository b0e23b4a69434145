// The Visual template project, as the build puts it beside the IDE program,
// copied into the test's scratch folder and opened in the main window; and
// the one routine of the template that holds code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PDoc.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "TestPaths.h"

namespace visualtemplate {

// The IDE program's folder, with its final backslash.
inline std::string IdeFolder()
{
    const std::string program = testpaths::IdeProgram();
    size_t slash = program.find_last_of("\\/");
    return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

inline std::string Source()
{
    return IdeFolder() + "Templates\\Visual\\Default\\";
}

// A fresh copy under the scratch folder's name; the folder, with its final
// backslash, goes to *folder. Called in ASSERT_NO_FATAL_FAILURE.
inline void Copy(const std::string& name, std::string* folder)
{
    *folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    disk.DeleteFolder(folder->c_str(), true);
    ASSERT_TRUE(disk.CopyFolder(Source().c_str(), folder->c_str()));
}

// The copy's project and its visual code opened in the window. Called in
// ASSERT_NO_FATAL_FAILURE.
inline void Open(PWndApp* app, const std::string& folder)
{
    ASSERT_TRUE(app->OpenProject((folder + "Default.mvk").c_str()));
    ASSERT_TRUE(app->OpenDocument(DOC_VISUAL, (folder + "res\\vcg.gen").c_str()));
}

// The close button's click handler, which closes the dialog: the first
// handler with code of the class's objects. Its object goes to *object.
inline PVisualRou* CodeHandler(PVisual* visual, PVisualObj** object = nullptr)
{
    PVisualDlg* dlg = visual->GetClass(0);
    for (int i = 0; i < dlg->GetObjectCount(); i++) {
        PVisualObj* owner = dlg->GetObjectAt(i);
        for (int h = 0; h < owner->GetHandlerCount(); h++) {
            if (owner->GetHandler(h)->GetCodeCount() == 0)
                continue;
            if (object)
                *object = owner;
            return owner->GetHandler(h);
        }
    }
    return nullptr;
}

}  // namespace visualtemplate

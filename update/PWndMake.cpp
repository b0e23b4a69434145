/*
 * Lets a publisher turn a folder into signed update files. OnMessage picks up the two edit fields
 * once the dialog is loaded and passes on dropped files and button clicks. Version and folder come
 * from the fields, the descriptor's path and the key from file dialogs, and the global
 * MakeUpdateFiles does the work.
 */
#include "PWndMake.h"

#include "DialogBuilder.h"
#include "SMessageBox.h"
#include "SSelector.h"
#include "SStringArray.h"
#include "SdkMessages.h"
#include "UpdateMaker.h"

PWndMake::PWndMake() : editVersion(nullptr), editFolder(nullptr), lastMessage("") {}

PWndMake::~PWndMake() {}

bool PWndMake::Create(SFile* dialogText)
{
    return CreateFromFile(dialogText, nullptr, nullptr, nullptr, false, 0, this, nullptr, nullptr, false);
}

void PWndMake::ShowError(const char* text)
{
    lastMessage = text;
    ShowSdkMessageBox(GetHandle(), text, "Error", MB_OK | MB_ICONINFORMATION);
}

void PWndMake::ChooseFolder()
{
    SSelector selector(GetHandle());
    SString folder = selector.BrowseFolder("Source files", "", false);
    // An empty result leaves the field as it was.
    if (!folder.IsEmpty() && editFolder)
        editFolder->SetText(TextOf(folder));
}

void PWndMake::OnFilesDropped(const SStringArray* paths)
{
    if (!paths || paths->GetCount() == 0 || !editFolder)
        return;
    // Only the first dropped path counts, and only if it is a folder.
    SString first = paths->Get(0);
    if (disk.IsFolder(TextOf(first)))
        editFolder->SetText(TextOf(first));
}

bool PWndMake::MakeUpdateFiles()
{
    if (!editVersion || !editFolder)
        return false;
    MakeRequest request;
    request.version = editVersion->GetText();
    request.folder = editFolder->GetText();
    SString error;
    // Checked before the file dialogs, so the user does not choose two files for input that is
    // refused anyway.
    if (!CheckMakeInput(TextOf(request.version), TextOf(request.folder), &error)) {
        ShowError(TextOf(error));
        return false;
    }
    SStringArray updateFilter;
    updateFilter.Add("Update files|*.upd");
    SSelector selector(GetHandle());
    // Leaving either dialog without a choice ends the call without an error box, and lastMessage
    // keeps its old text.
    if (!selector.SaveFile(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, &updateFilter, "", "", 1, ""))
        return false;
    request.descriptor = selector.GetSaveFile();
    SStringArray keyFilter;
    keyFilter.Add("Signing key|*.key");
    if (!selector.OpenFile(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, &keyFilter, "", "Signing key", 1) ||
        selector.GetFileCount() < 1)
        return false;
    request.keyPath = selector.GetFile(0);
    // The :: is needed: inside the class the plain name finds this method, which takes no
    // arguments.
    if (!::MakeUpdateFiles(request, &error)) {
        ShowError(TextOf(error));
        return false;
    }
    lastMessage = "";
    return true;
}

LRESULT PWndMake::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_DIALOGLOADED:
        editVersion = GetControlByName("EDIT_VERSION");
        editFolder = GetControlByName("EDIT_FOLDER");
        return 0;
    case SWM_FILES_DROPPED:
        OnFilesDropped(reinterpret_cast<const SStringArray*>(wParam));
        return 0;
    case SCM_BUTTON + 1: {
        SWnd* button = reinterpret_cast<SWnd*>(wParam);
        // The test for null keeps an empty wParam from matching a button that the dialog does not
        // have.
        if (button && button == GetControlByName("BTN_MAKE"))
            MakeUpdateFiles();
        else if (button && button == GetControlByName("BTN_FOLDER"))
            ChooseFolder();
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}

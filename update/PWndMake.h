// The make window: a version and a folder in, the signed update package and
// its descriptor out, through UpdateMaker. Files dropped on it fill the
// folder when the first names a folder.
#pragma once

#include "SDialog.h"
#include "SDisk.h"
#include "SString.h"

class SFile;
class SStringArray;

class PWndMake : public SDialog {
public:
    PWndMake();
    ~PWndMake() override;

    bool Create(SFile* dialogText);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The Make button's work; false when it stopped (with a message shown
    // unless the user cancelled a file dialog).
    bool MakeUpdateFiles();
    void ChooseFolder();
    void OnFilesDropped(const SStringArray* paths);
    // The last message shown (for tests).
    SString GetLastMessage() const { return lastMessage; }

private:
    void ShowError(const char* text);

    SDisk disk;
    SWnd* editVersion;
    SWnd* editFolder;
    SString lastMessage;
};

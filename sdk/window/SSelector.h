// SSelector: the dialogs through which a program asks the user for a folder,
// files to open, a file to save, a font, a colour, a system colour or a
// date. Each is modal for the owner window and answers whether the user
// confirmed; the answers stay in the selector until the next dialog of the
// same kind.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <string>

#include "SString.h"
#include "SStringArray.h"
#include "STimer.h"

// The system dialogs the selector runs. Tests and hosts without a person at
// the screen replace them; null members keep the system's.
struct SSelectorDialogs {
    BOOL(WINAPI* getOpenFileName)(OPENFILENAMEA* dialog);
    BOOL(WINAPI* getSaveFileName)(OPENFILENAMEA* dialog);
    BOOL(WINAPI* chooseFont)(CHOOSEFONTA* dialog);
    BOOL(WINAPI* chooseColor)(CHOOSECOLORA* dialog);
    PIDLIST_ABSOLUTE(WINAPI* browseForFolder)(BROWSEINFOA* dialog);
};
// Null restores the system's dialogs.
void SetSelectorDialogs(const SSelectorDialogs* dialogs);

class SSelector {
public:
    explicit SSelector(HWND owner = nullptr);
    virtual ~SSelector();

    void SetOwner(HWND window) { owner = window; }
    HWND GetOwner() const { return owner; }
    void SetAddBackslash(bool on) { addBackslash = on ? 1 : 0; }

    SString BrowseFolder(const char* title, const char* initialFolder, bool includeFiles);
    const SString& GetFolder() const { return folderResult; }
    bool OpenFile(DWORD flags, const SStringArray* filters, const char* initialFolder, const char* title,
                  int filterIndex);
    int GetFileCount() const { return files.GetCount(); }
    SString GetFile(int index) const;
    bool SaveFile(DWORD flags, const SStringArray* filters, const char* initialFolder, const char* title,
                  int filterIndex, const char* defaultExtension);
    const SString& GetSaveFile() const { return saveResult; }
    bool ChooseFont(SString* faceName, int* points, int* style);
    const SString& GetFontName() const { return fontName; }
    int GetFontSize() const { return fontSize; }
    int GetFontStyle() const { return fontStyle; }
    bool ChooseColor(COLORREF initial, bool fullOpen, bool preventFullOpen, bool anyColor);
    bool ChooseSystemColor(const char* title);
    COLORREF GetColor() const { return color; }
    bool ChooseDate(const STimer* initial);
    const STimer& GetDate() const { return date; }

    // The filter text of a filter list: each entry's first '|' made a NUL,
    // the entries one after the other, and one more NUL at the end.
    static std::string MakeFilterText(const SStringArray* filters);

private:
    SSelector(const SSelector&) = delete;
    SSelector& operator=(const SSelector&) = delete;

    void ReadMultipleSelection(const char* buffer, size_t size);

    HWND owner;
    BYTE addBackslash;
    SString folderResult;
    SStringArray files;
    SString saveResult;
    SString fontName;
    int fontSize;
    int fontStyle;
    COLORREF color;
    STimer date;
};

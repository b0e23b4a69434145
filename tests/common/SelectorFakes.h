// The selector's dialogs without a person at the screen: fakes of the system
// dialogs that record what they were given and answer what the test set,
// and a timer that acts on the thread's modal SDK window (the colour picker,
// the calendar) once its loop runs.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "SSelector.h"
#include "SWnd.h"

namespace selectorfakes {

// What the fake dialogs saw and what they answer.
struct FakeAnswers {
    bool confirm = true;
    std::string fileBuffer;  // copied into the dialog's name buffer
    OPENFILENAMEA seenFile = {};
    std::string seenFilter;  // the filter list with its NULs
    std::string seenFolder;  // copies: the caller's texts are gone after the call
    std::string seenTitle;
    LOGFONTA seenFont = {};
    LOGFONTA answerFont = {};
    INT answerPoints = 0;
    CHOOSECOLORA seenColor = {};
    COLORREF answerColor = 0;
    std::string folder;
};
inline FakeAnswers g_fake;

inline std::string FilterOf(const char* filter)
{
    std::string text;
    if (!filter)
        return text;
    while (*filter) {  // up to the empty string that ends the list
        size_t length = strlen(filter);
        text.append(filter, length + 1);
        filter += length + 1;
    }
    return text + '\0';
}

inline std::string CopyOf(const char* text)
{
    return text ? text : "(none)";
}

inline BOOL WINAPI FakeFileDialog(OPENFILENAMEA* dialog)
{
    g_fake.seenFile = *dialog;
    g_fake.seenFilter = FilterOf(dialog->lpstrFilter);
    g_fake.seenFolder = CopyOf(dialog->lpstrInitialDir);
    g_fake.seenTitle = CopyOf(dialog->lpstrTitle);
    if (!g_fake.confirm)
        return FALSE;
    memcpy(dialog->lpstrFile, g_fake.fileBuffer.data(), g_fake.fileBuffer.size());
    return TRUE;
}

inline BOOL WINAPI FakeFontDialog(CHOOSEFONTA* dialog)
{
    g_fake.seenFont = *dialog->lpLogFont;
    if (!g_fake.confirm)
        return FALSE;
    *dialog->lpLogFont = g_fake.answerFont;
    dialog->iPointSize = g_fake.answerPoints;
    return TRUE;
}

inline BOOL WINAPI FakeColorDialog(CHOOSECOLORA* dialog)
{
    g_fake.seenColor = *dialog;
    if (!g_fake.confirm)
        return FALSE;
    dialog->rgbResult = g_fake.answerColor;
    return TRUE;
}

inline PIDLIST_ABSOLUTE WINAPI FakeFolderDialog(BROWSEINFOA* dialog)
{
    g_fake.seenTitle = CopyOf(dialog->lpszTitle);
    if (!g_fake.confirm)
        return nullptr;
    return ILCreateFromPathA(g_fake.folder.c_str());
}

// Fresh answers and the fakes in place of the system's dialogs; Remove puts
// the system's back.
inline void Install()
{
    g_fake = FakeAnswers();
    SSelectorDialogs fakes = {FakeFileDialog, FakeFileDialog, FakeFontDialog, FakeColorDialog, FakeFolderDialog};
    SetSelectorDialogs(&fakes);
}

inline void Remove()
{
    SetSelectorDialogs(nullptr);
}

inline void (*g_act)(HWND window) = nullptr;

inline BOOL CALLBACK FindModal(HWND window, LPARAM found)
{
    SWnd* object = SWnd::FromHandle(window);
    if (object && object->IsModal()) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

inline void CALLBACK ActOnModal(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindModal, reinterpret_cast<LPARAM>(&found));
    if (found && g_act)
        g_act(found);
}

// act runs on the modal window shortly after the caller starts its dialog.
inline void Answer(void (*act)(HWND window))
{
    g_act = act;
    SetTimer(nullptr, 0, 20, ActOnModal);
}

}  // namespace selectorfakes

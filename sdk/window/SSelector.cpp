/*
 * Runs the system's folder, file, font and colour dialogs, and the SDK's own system colour and
 * date windows. The system dialogs are called through Pick, which prefers a replacement from
 * g_dialogs, a table shared by all selectors. A method fills a fresh structure, runs the dialog
 * and copies a confirmed answer into the members that the getters read. What stays after a cancel
 * differs: the folder, the file list and the save path are emptied before their dialog runs, the
 * font and the colour keep their last values, and the date is set with SetNow.
 */
#include "SSelector.h"

#include <cstring>
#include <vector>

#include "FontFunctions.h"
#include "SPath.h"
#include "SWndColor.h"
#include "SWndDate.h"

namespace {

const size_t kOpenBufferSize = 32768;
const size_t kSaveBufferSize = 40000;

// All members start null, which selects the system's functions.
SSelectorDialogs g_dialogs = {};

template <typename T>
T Pick(T replaced, T system)
{
    return replaced ? replaced : system;
}

// The folder can be expanded only once the dialog reports that it is initialized. BFFM_SETEXPANDED
// takes a wide path even when the ANSI function opened the dialog, hence the wide message and the
// conversion in BrowseFolder. TRUE says that the data is a path and not an item list.
int CALLBACK BrowseCallback(HWND window, UINT msg, LPARAM, LPARAM data)
{
    const wchar_t* folder = reinterpret_cast<const wchar_t*>(data);
    if (msg == BFFM_INITIALIZED && folder && *folder)
        SendMessageW(window, BFFM_SETEXPANDED, TRUE, reinterpret_cast<LPARAM>(folder));
    return 0;
}

std::wstring Widened(const SString& text)
{
    // The first call measures and the second converts. The length is passed explicitly, so no NUL
    // is counted, and an empty text or a failed conversion gives an empty string.
    int length = MultiByteToWideChar(CP_ACP, 0, text.GetBuffer(), text.GetLength(), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.GetBuffer(), text.GetLength(), &wide[0], length);
    return wide;
}

// The filter index the dialog takes (1-based) for the caller's 0-based one.
DWORD FilterIndex(const SStringArray* filters, int index)
{
    int count = filters ? filters->GetCount() : 0;
    // With three filters, index 1 becomes 2, while -1 and 3 fall back to the first.
    return index >= 0 && index < count ? DWORD(index + 1) : 1;
}

}  // namespace

void SetSelectorDialogs(const SSelectorDialogs* dialogs)
{
    // The table is copied, so the caller's structure may go away after the call.
    g_dialogs = dialogs ? *dialogs : SSelectorDialogs{};
}

SSelector::SSelector(HWND owner) : owner(owner), addBackslash(1), fontSize(0), fontStyle(0), color(0) {}

SSelector::~SSelector() {}

std::string SSelector::MakeFilterText(const SStringArray* filters)
{
    std::string text;
    // The entries "Text|*.txt" and "All" become Text NUL *.txt NUL All NUL NUL, then the closing
    // NUL. The result has NULs inside, so it must be kept as a std::string with its length. A null
    // list gives a single NUL.
    for (int i = 0; filters && i < filters->GetCount(); ++i) {
        SString entry = filters->Get(i);
        std::string part(entry.GetBuffer(), size_t(entry.GetLength()));
        size_t bar = part.find('|');
        if (bar == std::string::npos)
            part += '\0';  // a description with no pattern
        else
            part[bar] = '\0';
        text += part;
        text += '\0';
    }
    text += '\0';
    return text;
}

// ---------------------------------------------------------------- folders

SString SSelector::BrowseFolder(const char* title, const char* initialFolder, bool includeFiles)
{
    SString initial(initialFolder ? initialFolder : "");
    if (!initial.IsEmpty()) {
        SPath path;
        path.SetAsFolder(initial.GetBuffer());
        initial = path.GetRootAndFolder();
    }
    folderResult = "";
    // This allocator frees the item list the shell returns. It is fetched before the dialog opens,
    // so a chosen list can always be released.
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return folderResult;
    // The dialog gets a pointer into this string, so it must live until the dialog has closed.
    std::wstring wideInitial = Widened(initial);
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNFSANCESTORS | (includeFiles ? BIF_BROWSEINCLUDEFILES : 0);
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(wideInitial.c_str());
    PIDLIST_ABSOLUTE chosen = Pick(g_dialogs.browseForFolder, SHBrowseForFolderA)(&info);
    if (chosen) {
        char path[MAX_PATH] = {};
        // Fails for shell items that have no file system path; the folder then stays empty
        // although the user confirmed.
        if (SHGetPathFromIDListA(chosen, path)) {
            folderResult = path;
            int length = folderResult.GetLength();
            if (addBackslash && (length == 0 || folderResult.GetAt(length - 1) != '\\'))
                folderResult += '\\';
        }
        allocator->Free(chosen);
    }
    allocator->Release();
    return folderResult;
}

// ---------------------------------------------------------------- files

SString SSelector::GetFile(int index) const
{
    return index >= 0 && index < files.GetCount() ? files.Get(index) : SString("");
}

// Splits the dialog's answer, a run of NUL-terminated strings closed by an empty one. C:\Pics NUL
// a.png NUL b.png NUL NUL gives C:\Pics\a.png and C:\Pics\b.png. A single string is already the
// full path of the one chosen file.
void SSelector::ReadMultipleSelection(const char* buffer, size_t size)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < size && buffer[at]) {
        // The search is bounded by the rest of the buffer, so text without a closing NUL is not
        // read past the end.
        size_t length = strnlen(buffer + at, size - at);
        parts.emplace_back(buffer + at, length);
        at += length + 1;
    }
    if (parts.size() == 1) {
        files.Add(parts[0].c_str());
        return;
    }
    if (parts.empty())
        return;
    std::string folder = parts[0];
    // back() is valid here because the loop above collects only non-empty strings.
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    for (size_t i = 1; i < parts.size(); ++i) {
        SPath path;
        path.Set((folder + parts[i]).c_str());
        files.Add(path.Get());
    }
}

bool SSelector::OpenFile(DWORD flags, const SStringArray* filters, const char* initialFolder, const char* title,
                         int filterIndex)
{
    // The zeroed buffer also matters as input: its leading NUL tells the dialog that no file name
    // is preset.
    std::vector<char> buffer(kOpenBufferSize, '\0');
    std::string filter = MakeFilterText(filters);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters ? filter.c_str() : nullptr;
    dialog.nFilterIndex = FilterIndex(filters, filterIndex);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = DWORD(buffer.size());
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = title;
    // OFN_EXPLORER makes a multiple selection come back separated by NULs, the form
    // ReadMultipleSelection expects.
    dialog.Flags = flags | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    files.RemoveAll();
    // False stands for a cancel and also for a dialog error, such as a selection too long for the
    // buffer.
    if (!Pick(g_dialogs.getOpenFileName, GetOpenFileNameA)(&dialog))
        return false;
    // The dialog may fill the buffer to its last byte.
    buffer.back() = '\0';
    if (!(flags & OFN_ALLOWMULTISELECT)) {
        if (buffer[0])
            files.Add(buffer.data());
    } else {
        ReadMultipleSelection(buffer.data(), buffer.size());
    }
    return files.GetCount() > 0;
}

bool SSelector::SaveFile(DWORD flags, const SStringArray* filters, const char* initialFolder, const char* title,
                         int filterIndex, const char* defaultExtension)
{
    std::vector<char> buffer(kSaveBufferSize, '\0');
    std::string filter = MakeFilterText(filters);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = DWORD(buffer.size());
    dialog.lpstrFilter = filters ? filter.c_str() : nullptr;
    dialog.nFilterIndex = FilterIndex(filters, filterIndex);
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = defaultExtension;
    // The dialog itself asks before accepting an existing file, so a true result may name a file
    // that is already there.
    dialog.Flags = flags | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    saveResult = "";
    if (Pick(g_dialogs.getSaveFileName, GetSaveFileNameA)(&dialog)) {
        buffer.back() = '\0';
        saveResult = buffer.data();
    }
    return !saveResult.IsEmpty();
}

// ---------------------------------------------------------------- fonts and colours

bool SSelector::ChooseFont(SString* faceName, int* points, int* style)
{
    LOGFONTA font = {};
    // The arguments are input as well as output: they preset the dialog. A null one counts as
    // plain style, empty face or size 0.
    MakeLogFont(style ? *style : 0, &font, faceName ? faceName->GetBuffer() : "", points ? *points : 0);
    CHOOSEFONTA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    if (!Pick(g_dialogs.chooseFont, ::ChooseFontA)(&dialog))
        return false;
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    fontName = font.lfFaceName;
    // iPointSize is in tenths of a point and the division drops the fraction: 120 gives 12, 105
    // gives 10.
    fontSize = dialog.iPointSize / 10;
    // Only a weight of exactly FW_BOLD is reported as bold.
    fontStyle = (font.lfWeight == FW_BOLD ? FONT_BOLD : 0) | (font.lfItalic ? FONT_ITALIC : 0) |
                (font.lfUnderline ? FONT_UNDERLINE : 0) | (font.lfStrikeOut ? FONT_STRIKEOUT : 0);
    // The caller's variables are written only after a confirmed choice; a cancel leaves them as
    // they were.
    if (faceName)
        *faceName = fontName;
    if (points)
        *points = fontSize;
    if (style)
        *style = fontStyle;
    return true;
}

bool SSelector::ChooseColor(COLORREF initial, bool fullOpen, bool preventFullOpen, bool anyColor)
{
    // The dialog requires room for 16 custom colours and writes the user's changes there. The
    // array is local, so they are gone after the call.
    COLORREF custom[16];
    for (COLORREF& c : custom)
        c = RGB(255, 255, 255);
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = initial;
    dialog.lpCustColors = custom;
    // Only a plain RGB value can preset the dialog. The SDK's special values lie above 0xFFFFFF
    // and leave the starting colour to the dialog.
    dialog.Flags = (initial <= 0xFFFFFF ? CC_RGBINIT : 0) | (anyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) |
                   (fullOpen ? CC_FULLOPEN : 0) | (preventFullOpen ? CC_PREVENTFULLOPEN : 0);
    if (!Pick(g_dialogs.chooseColor, ::ChooseColorA)(&dialog))
        return false;
    color = dialog.rgbResult;
    return true;
}

bool SSelector::ChooseSystemColor(const char* title)
{
    if (!owner)
        return false;
    SWndColor picker;
    if (!picker.CreatePicker(owner))
        return false;
    picker.SetText(title ? title : "");
    // The answer is -1 when nothing was chosen. Otherwise the unsigned subtraction below wraps
    // around to the SDK value: 15 - 0x2000000 gives 0xFE00000F.
    int result = picker.DoModal(0, 0, false, nullptr, true);
    if (result == -1)
        return false;
    // The picker answers the system colour's index; the SDK's value of it is
    // 0xFE000000 + index.
    color = COLORREF(unsigned(result) - 0x2000000u);
    return true;
}

bool SSelector::ChooseDate(const STimer* initial)
{
    SWndDate calendar;
    if (calendar.CreateCalendar(owner, initial) && calendar.DoModal(0, 0, false, nullptr, true) == 1) {
        // The calendar is local, so its date and time are copied out before it goes.
        date.CopyDate(calendar.GetDate());
        date.CopyTime(calendar.GetDate());
        return true;
    }
    date.SetNow(true);
    return false;
}

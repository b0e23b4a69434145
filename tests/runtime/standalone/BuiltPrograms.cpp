/*
 * Finds programs below the folder named by MIVOKA_BUILT_PROGRAMS, reads the files they wrote and
 * answers the error box of one running as another process. Executable and Result both build their
 * paths through Folder, so the two agree on where a program lives. AnswerFatalErrorBox polls the
 * top-level windows through FindFatalErrorBox, then polls the box's children through BoxTexts, and
 * posts OK last, because the texts are gone once the box closes. ReportLines works on text already
 * read and touches no file.
 */
#include "BuiltPrograms.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "TestPaths.h"

namespace builtprograms {

namespace {

// The name is appended directly to what FromEnv returns, so that text has to end in a separator.
// The result ends in one itself.
std::string Folder(const std::string& name)
{
    return testpaths::FromEnv("MIVOKA_BUILT_PROGRAMS") + name + "\\release\\Release\\";
}

struct BoxSearch {
    DWORD process;
    HWND found;
};

// The process is compared as well as the title, so a box of the same title from another program is
// passed over. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindFatalErrorBox(HWND window, LPARAM context)
{
    BoxSearch* search = reinterpret_cast<BoxSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    if (owner != search->process || std::string(title) != "Fatal Error")
        return TRUE;
    search->found = window;
    return FALSE;
}

std::string BoxTexts(HWND box)
{
    std::string texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[512] = "";
        GetWindowTextA(child, text, sizeof text);
        texts += std::string(text) + "|";
    }
    return texts;
}

}  // namespace

std::string AnswerFatalErrorBox(unsigned long processId)
{
    BoxSearch search = {DWORD(processId), nullptr};
    // 600 rounds of 50 ms give the half minute.
    for (int waited = 0; waited < 600 && !search.found; waited++) {
        EnumWindows(FindFatalErrorBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    if (!search.found)
        return "";
    // The box is found while the system still fills it in: its message is
    // set after its buttons are made, and it shows only once complete.
    std::string texts;
    // At most 5 seconds (100 times 50 ms). If the message never appears, the last texts read are
    // returned and the box is still answered.
    for (int waited = 0; waited < 100; waited++) {
        texts = BoxTexts(search.found);
        if (IsWindowVisible(search.found) && texts.find("The program stopped") != std::string::npos)
            break;
        Sleep(50);
    }
    PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    return texts;
}

std::string Executable(const std::string& name)
{
    return Folder(name) + name + ".exe";
}

std::string Result(const std::string& name, const std::string& file)
{
    return ReadAll(Folder(name) + file);
}

// A last line without CRLF counts, a closing CRLF adds no empty line, and an empty line in between
// gives an empty string.
std::vector<std::string> ReportLines(const std::string& text)
{
    static const std::string kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 2;
        std::string decoded;
        unsigned bits = 0;
        int count = 0;
        for (char ch : line) {
            size_t value = kLetters.find(ch);
            // The "=" padding is not in the alphabet, so it ends the line here. Leftover bits that
            // make no full byte are dropped.
            if (value == std::string::npos)
                break;
            bits = bits << 6 | unsigned(value);
            count += 6;
            // For "TWFu", T (19) and W (22) give 12 bits, 1238; shifted right by the 4 left over
            // that is 77, "M". Old high bits stay in the word, but the mask hides them.
            if (count >= 8) {
                count -= 8;
                decoded += char((bits >> count) & 0xFF);
            }
        }
        lines.push_back(decoded);
    }
    return lines;
}

}  // namespace builtprograms

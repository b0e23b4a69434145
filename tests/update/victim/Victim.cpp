// The program an update replaces and restarts: started without arguments
// it writes "restarted.txt" beside itself; with a number it stays that many
// milliseconds first (a program the updater must wait for).
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 1) {
        Sleep(DWORD(atoi(argv[1])));
        return 0;
    }
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string marker(path, length);
    marker = marker.substr(0, marker.find_last_of('\\') + 1) + "restarted.txt";
    HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, "restarted", 9, &written, nullptr);
    CloseHandle(file);
    return 0;
}

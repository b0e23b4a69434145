// Serves a folder with SHttpServer on a free port for bench/run-http.sh: the
// port goes to a file, and the server runs until a stop file appears (or
// 300 s have passed).
#include <winsock2.h>

#include <cstdio>
#include <string>

#include "SHttpServer.h"
#include "SdkStartup.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: http_bench root port-file stop-file\n");
        return 2;
    }
    InitSdk(GetModuleHandleA(nullptr), SW_HIDE, true, false, false);
    SHttpServer server;
    server.SetRoot(argv[1]);
    if (!server.Listen(0)) {
        fprintf(stderr, "listen failed\n");
        return 1;
    }
    std::string temp = std::string(argv[2]) + ".part";
    FILE* out = fopen(temp.c_str(), "w");
    if (!out)
        return 1;
    fprintf(out, "%d\n", server.GetPort());
    fclose(out);
    MoveFileExA(temp.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 300000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    server.Close();
    UninitSdk();
    return 0;
}

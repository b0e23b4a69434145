// A Python peer (tests/peers/socket_peer.py) run as a Unix program through
// Wine. Wine does not wait for such a process, so the peer tells its port
// and pid in a ready file and its findings in a log file; the test ends a
// peer that is still running by its pid.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace peers {

inline std::string UnixPath(const std::string& windowsPath)
{
    std::string path = windowsPath;
    if (path.size() > 2 && path[1] == ':')
        path = path.substr(2);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

inline bool StartUnix(const std::string& commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // For a Unix program Wine gives no process handle and leaves the rest
    // of the structure unset: closing that "thread handle" would close some
    // other handle of this process.
    if (info.hProcess) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    return true;
}

inline bool ReadWhole(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// Pumps the thread's messages (the SDK's socket windows live on them) for up
// to ms, or until done answers true.
template <typename Done>
bool PumpUntil(Done done, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

inline void Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

class Peer {
public:
    Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { End(); }

    // Starts socket_peer.py with mode and arguments; false when it does not
    // report ready within 20 s.
    bool Start(const std::string& mode, const std::vector<std::string>& args)
    {
        std::vector<std::string> all(1, mode);
        all.insert(all.end(), args.begin(), args.end());
        return StartScript("socket_peer.py", all);
    }

    // Starts another peer of tests/peers that takes the same ready and log
    // files before its own arguments.
    bool StartScript(const std::string& script, const std::vector<std::string>& args)
    {
        static int serial = 0;
        std::string stem = testpaths::TempDir() + "peer" + std::to_string(GetCurrentProcessId()) + "_" +
                           std::to_string(++serial);
        m_ready = stem + ".ready";
        m_log = stem + ".log";
        DeleteFileA(m_ready.c_str());
        DeleteFileA(m_log.c_str());
        std::string line = "Z:\\usr\\bin\\python3 " + std::string(MIVOKA_PEERS_DIR) + "/" + script + " " +
                           UnixPath(m_ready) + " " + UnixPath(m_log);
        for (const std::string& arg : args)
            line += " \"" + arg + "\"";
        if (!StartUnix(line))
            return false;
        std::string ready;
        if (!PumpUntil([&] { return ReadWhole(m_ready, &ready); }, 20000))
            return false;
        std::istringstream fields(ready);
        fields >> m_port >> m_pid;
        return m_pid != 0;
    }

    int Port() const { return m_port; }

    // The peer's log lines once it has finished (pumping meanwhile).
    bool WaitLog(std::vector<std::string>* lines, DWORD ms)
    {
        std::string text;
        if (!PumpUntil([&] { return ReadWhole(m_log, &text); }, ms))
            return false;
        m_done = true;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            lines->push_back(line);
        return true;
    }

    // What a peer that runs on has logged so far.
    std::string LogNow() const
    {
        std::string text;
        ReadWhole(m_log, &text);
        return text;
    }

    void End()
    {
        if (m_pid && !m_done)
            StartUnix("Z:\\bin\\kill -9 " + std::to_string(m_pid));
        m_pid = 0;
    }

private:
    std::string m_ready;
    std::string m_log;
    int m_port = 0;
    int m_pid = 0;
    bool m_done = false;
};

}  // namespace peers

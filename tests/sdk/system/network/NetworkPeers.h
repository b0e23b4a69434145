// The Python peers of the network client tests and the bytes they serve.
#pragma once

#include <windows.h>

#include <string>

#include "PeerProcess.h"
#include "SFile.h"

namespace netpeers {

// The bytes http_peer.py serves for /data/N.
inline std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; i++)
        bytes[i] = static_cast<char>((i * 13 + (i >> 11)) & 255);
    return bytes;
}

inline std::string Contents(SFile& file)
{
    int size = file.GetSize();
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    file.Begin();
    if (size > 0)
        file.ReadBytes(&bytes[0], size);
    return bytes;
}

// A folder of the test's scratch space for the peers' files (Windows path
// with a final backslash).
inline std::string Folder(const char* name)
{
    std::string path = testpaths::TempDir() + name + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// One HTTP peer for a whole test suite: starting Python under Wine is slow.
class HttpPeer {
public:
    bool Start()
    {
        m_root = Folder("www");
        return m_peer.StartScript("http_peer.py", {peers::UnixPath(m_root)});
    }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_peer.Port()) + path;
    }
    int Port() const { return m_peer.Port(); }
    // Serves bytes as /file/name (and /raw/name as the whole answer).
    bool Put(const std::string& name, const std::string& bytes) { return WriteBytes(m_root + name, bytes); }
    std::string Log() const { return m_peer.LogNow(); }

private:
    peers::Peer m_peer;
    std::string m_root;
};

}  // namespace netpeers
